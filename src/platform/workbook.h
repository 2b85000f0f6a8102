#pragma once

// Spreadsheets and documents, read and written by a LibreOffice that runs unseen. It is started when first needed,
// with macros and link updates off, serves the whole run, and is started anew if it dies. Every call crosses to that
// process, so move blocks, not cells. A failure throws Error; a missing office throws NoOffice.
//
//     const Workbook book = Workbook::open(path);
//     const Sheet sheet = book.sheet(1);
//     for (const auto& row : sheet.read(sheet.used_range())) ...

#include <memory>
#include <optional>

#include "base/error.h"
#include "table/value.h"

namespace zelmina {

class NoOffice : public Error {
public:
    NoOffice() : Error("Произошла ошибка при обращении к офису") {}
};

// Rows and columns count from 1.
struct CellRange {
    int row = 1;
    int column = 1;
    int rows = 1;
    int columns = 1;
};

using CellRanges = std::vector<CellRange>;
// Rows of equal length.
using CellBlock = std::vector<std::vector<Value>>;

constexpr int no_colour = -1;  // other colours are 0xRRGGBB

// What is not given is left as it is.
struct CellFont {
    enum class Underline { none, single, twice };

    std::optional<QString> name = {};
    std::optional<double> size = {};  // in points
    std::optional<bool> bold = {}, italic = {}, strikeout = {}, shadow = {};
    std::optional<Underline> underline = {};
    std::optional<int> colour = {};
};

struct CellStyle {
    enum class Across { general, left, centre, right };
    enum class Down { general, top, centre, bottom };
    enum class Line { thin, medium };

    CellFont font = {};
    std::optional<Across> across = {};
    std::optional<Down> down = {};
    std::optional<bool> wrap = {}, shrink = {};
    std::optional<int> rotation = {};  // in degrees
    std::optional<int> fill = {};
    std::optional<QString> number_format = {};           // as an English Excel writes it: "#,##0.00", "General"
    std::optional<Line> borders = {}, bottom_line = {};  // around every cell, or only under it
};

// A4, fitted to one page's width. Margins are in points.
struct PageSetup {
    bool landscape = false;
    double side_margin = 0, top_margin = 0, bottom_margin = 0;
    int pages_wide = 1;                       // the columns are shrunk to fit so many pages side by side
    int pages_tall = 0;                       // at most; 0: any number
    int repeated_row = 0, repeated_rows = 1;  // printed on every page; 0: none
    int repeated_column = 0, repeated_columns = 1;
    QString page_label = {};  // at the top right, before the page's number
};

// Distances are in points.
struct SheetPicture {
    QString file;
    double left = 0, top = 0, width = 0, height = 0;  // a size of 0 follows from the picture's proportions
    int row = 1;                                      // in which its top lies; only told, never asked
};

// A handle: it works for as long as its workbook lives.
class Sheet {
public:
    QString name() const;
    void set_name(const QString& name) const;

    // From A1 to the last cell that holds anything.
    CellRange used_range() const;
    // Numbers and texts, of formulas their results; a date is its serial number, an empty cell is null.
    CellBlock read(const CellRange& range) const;
    // As the cell shows it.
    QString text(int row, int column) const;
    // The cells of the range whose formulas give an error value; read() gives them as empty.
    CellRanges error_cells(const CellRange& range) const;
    // Whether the user of the office would not see it among the tabs.
    bool is_hidden() const;
    void hide() const;
    // Text stays text, whatever it looks like. Cells keep their formats; a date or a logical gets one if it has none.
    void write(int row, int column, const CellBlock& block) const;
    // English function names, with ";" between arguments: "=SUM(D3:D12)". An empty text empties its cell.
    void write_formulas(int row, int column, const std::vector<QStringList>& block) const;

    // Parts of a cell's text, counted from 0. The other characters keep their fonts.
    void set_text_font(int row, int column, int from, int length, const CellFont& font) const;
    void erase_text(int row, int column, int from, int length) const;

    // Everything but the lines.
    CellStyle style(int row, int column) const;
    void set_style(const CellRanges& ranges, const CellStyle& style) const;
    void merge(const CellRange& range) const;
    // Thin borders around the cells of those rows of the range that hold anything; the others are left bare.
    void border_when_filled(const CellRange& range) const;
    // Gives the rows, in their first columns, the formats of a row of this or another sheet of the workbook.
    void copy_formats(const Sheet& source, int source_row, int columns, const std::vector<int>& rows) const;

    // New rows stand before `row`, formatted like the one above them.
    void insert_rows(int row, int count) const;
    void delete_rows(int row, int count) const;
    // Makes the rows copies of the one above them, contents and formats.
    void repeat_row_above(int row, int count, int columns) const;
    // Makes the rows as high as their texts need.
    void fit_rows(int row, int count) const;
    double row_height(int row) const;  // in points
    void set_row_height(int row, double points) const;
    // Sets each row from `first` on to the larger of its height and its entry of `least`, in points, in one request;
    // a row whose entry is 0 is left alone.
    void raise_rows(int first, const std::vector<double>& least) const;
    double column_width(int column) const;  // in characters
    void set_column_width(int column, double characters) const;
    void hide_column(int column) const;

    bool is_landscape() const;
    void set_page(const PageSetup& page) const;
    // The rows and the columns that begin a page, the first page's excepted, as the office lays out the sheet now.
    std::vector<int> row_page_breaks() const;
    std::vector<int> column_page_breaks() const;
    // From this row on the sheet is printed on a new page.
    void break_page_before(int row) const;

    double row_top(int row) const;  // in points
    double column_left(int column) const;
    // Their files last until the program ends.
    std::vector<SheetPicture> pictures() const;
    void add_picture(const SheetPicture& picture) const;

private:
    friend class Workbook;
    struct Remote;
    explicit Sheet(std::shared_ptr<const Remote> remote) : remote_(std::move(remote)) {}

    std::shared_ptr<const Remote> remote_;
};

class Workbook {
public:
    // With one empty sheet.
    static Workbook create();
    // A copy in memory: the file is neither locked nor changed.
    static Workbook open(const QString& path);

    int sheet_count() const;
    Sheet sheet(int number) const;  // from 1
    // The number of the sheet that the workbook opens on; 1 when the file does not say.
    int active_sheet() const;
    Sheet add_sheet(const QString& name) const;
    // The sheets after it move up by one; the handles of all sheets are worth nothing afterwards.
    void remove_sheet(int number) const;
    // The workbook will open at this cell of this sheet.
    void select(const Sheet& sheet, int row, int column) const;
    void hide_grid() const;

    // As .xls, .xlt, .xlsx, .xltx or .pdf, by the extension. It is written beside the file and renamed, so a failure
    // leaves the old one; rows or columns that the format has no room for are a failure.
    void save(const QString& path) const;

    static constexpr int xls_rows = 65536, xls_columns = 256;

private:
    struct Remote;
    explicit Workbook(std::shared_ptr<const Remote> remote) : remote_(std::move(remote)) {}

    std::shared_ptr<const Remote> remote_;
};

// The cells of all tables of a .doc or .rtf document as one block of text, a line for each row of a table, as wide as
// the widest row. A row with merged cells has fewer cells, and null after them.
CellBlock document_cells(const QString& path);

// Whether some user has the file open in an office suite, as the lock file beside it tells. A LibreOffice lock that
// this user left on this machine while no office of theirs runs is stale: it is removed, and the file is not open.
bool is_open_in_office(const QString& path);

// Who a LibreOffice lock says has the file open: its fields are the author's name, the system user, the host, the
// time and the profile, each with its commas and semicolons escaped by a backslash. Empty where the text says none.
struct OfficeLock {
    QString user;
    QString host;
};
OfficeLock read_office_lock(const QString& text);

}  // namespace zelmina

/*
 * Carries out work on one sheet of an office document through UNO calls: reading and writing
 * blocks of cells, styling them, handling rows and columns, setting up pages and placing pictures.
 * Callers count rows and columns from 1 and give lengths in points, or characters for column
 * widths; the office counts from 0 and takes hundredths of a millimetre, so values are converted
 * on the way in and back out. Remote's helpers turn ranges into office objects, and the methods
 * act on those objects inside guarded(). Cell styles are first gathered in a property list, then
 * set in one call for all the ranges concerned.
 */
#include "platform/office/uno.h"

#include "platform/cell_names.h"

namespace zelmina {

using namespace office;
using namespace css;

namespace {

// The office measures in hundredths of a millimetre.
constexpr double point = 2540.0 / 72;
// In the office's units, so a column ten characters wide measures 1960, or 19.6 mm.
constexpr double character = 196;  // a digit of Arial 10
// Any weight above the normal one is read as bold by style(), while writing bold gives exactly
// 150.
constexpr float bold_weight = 150, normal_weight = 100;
// write() takes this key to mean that a cell has no number format of its own yet.
constexpr sal_Int32 general_format = 0;

// Formats are given and told in English, and show figures and dates the Russian way on any machine:
// 42 991 000,00 and 28.12.2026.
const lang::Locale english("en", "US", ""), russian("ru", "RU", "");

// All that makes up a cell's look, in the alphabetical order that a call for several properties demands.
const rtl::OUString format_names[]{"BottomBorder2", "CellBackColor", "CharColor",     "CharFontName",  "CharHeight",
                                   "CharPosture",   "CharShadowed",  "CharStrikeout", "CharUnderline", "CharWeight",
                                   "HoriJustify",   "IsTextWrapped", "LeftBorder2",   "NumberFormat",  "ParaIndent",
                                   "RightBorder2",  "RotateAngle",   "ShrinkToFit",   "TopBorder2",    "VertJustify"};

// Rounds to the nearest whole unit: 72 points give 2540, and 16 points give 564 rather than 564.4.
// The value is made a sal_Int32 because an Any carries its exact type along.
Any in_units(double points) {
    return Any(sal_Int32(qRound(points * point)));
}

// Counts days from 30 December 1899, the day the office calls 0, so 1 January 1900 gives 2.
// Earlier dates come out negative.
double serial_number(QDate date) {
    return double(QDate(1899, 12, 30).daysTo(date));
}

// A cell holds only a number or a text, so truth values become 1 or 0, dates become day counts,
// and an empty value becomes an empty text. A date with a time adds the part of the day that has
// passed: noon is 43,200,000 of 86,400,000 milliseconds, which adds 0.5. The last two lines take
// whatever is left for a date with a time, so a new kind of value needs its own branch above them.
Any cell_content(const Value& value) {
    if (const auto* text = value.get_if<QString>()) return Any(to_uno(*text));
    if (const auto* number = value.get_if<Decimal>()) return Any(number->to_double());
    if (const auto* flag = value.get_if<bool>()) return Any(double(*flag));
    if (value.is_empty()) return Any(rtl::OUString());
    if (const auto* date = value.get_if<QDate>()) return Any(serial_number(*date));
    const auto time = value.as<QDateTime>();
    return Any(serial_number(time.date()) + time.time().msecsSinceStartOfDay() / 86'400'000.0);
}

// The reverse of cell_content(), but it cannot restore the kind: dates and truth values come back
// as plain decimals, since only the cell's format tells them apart. An empty text, or content that
// is neither number nor text, gives an empty value.
Value cell_value(const Any& content) {
    if (double number = 0; content >>= number) return Decimal::from_double(number);
    rtl::OUString text;
    return (content >>= text) && !text.isEmpty() ? Value(from_uno(text)) : Value();
}

// The format without which the value would be shown as a number.
const char* format_needed(const Value& value) {
    // Truth values travel as 1 and 0, and dates as day counts, so these kinds alone need a format.
    // Texts and ordinary numbers end with nullptr, which write() reads as nothing to set.
    if (value.kind() == Value::Kind::logical) return "BOOLEAN";
    if (value.is_empty()) return nullptr;
    if (value.kind() == Value::Kind::date) return "DD.MM.YYYY";
    return value.kind() == Value::Kind::date_time ? "DD.MM.YYYY HH:MM:SS" : nullptr;
}

// Builds the nested rows that the office takes for a whole range in one call. Each row keeps its
// own length here, while the callers measure the range by the first row, so all rows of a block
// must be equally long for the array to match the range.
template <class Cell, class Rows, class Convert>
Sequence<Sequence<Cell>> to_sequences(const Rows& block, const Convert& convert) {
    Sequence<Sequence<Cell>> rows(sal_Int32(block.size()));
    std::ranges::transform(block, rows.getArray(), [&](const auto& row) {
        Sequence<Cell> cells(sal_Int32(row.size()));
        std::ranges::transform(row, cells.getArray(), convert);
        return cells;
    });
    return rows;
}

// Only the fields that hold a value become properties, so the rest of a cell's font stays as it
// was, and a font with nothing set gives an empty list. The underline goes over by its number, so
// the order of CellFont::Underline has to follow the office's own: none, single, double.
Properties properties_of(const CellFont& font) {
    Properties list;
    if (font.name) list.push_back({"CharFontName", Any(to_uno(*font.name))});
    if (font.size) list.push_back({"CharHeight", Any(float(*font.size))});
    if (font.bold) list.push_back({"CharWeight", Any(*font.bold ? bold_weight : normal_weight)});
    if (font.italic) list.push_back({"CharPosture", Any(*font.italic ? awt::FontSlant_ITALIC : awt::FontSlant_NONE)});
    if (font.strikeout) list.push_back({"CharStrikeout", Any(sal_Int16(*font.strikeout))});
    if (font.shadow) list.push_back({"CharShadowed", Any(*font.shadow)});
    if (font.underline) list.push_back({"CharUnderline", Any(sal_Int16(*font.underline))});
    if (font.colour) list.push_back({"CharColor", Any(sal_Int32(*font.colour))});
    return list;
}

// The call wants the names in alphabetical order. Of two values of one name the later is set.
void set_at_once(const Object& cells, const Properties& properties) {
    // The map does the sorting, and assigning by key lets a later value replace an earlier one,
    // which is how a bottom line takes precedence over the borders in set_style(). The keys only
    // view the names, which must stay in place until the loop below has copied them.
    std::map<std::string_view, Any> ordered;
    for (const auto& [name, value] : properties) ordered[name] = value;
    Sequence<rtl::OUString> names(sal_Int32(ordered.size()));
    Sequence<Any> values(names.getLength());
    for (int index = 0; const auto& [name, value] : ordered) {
        // This reads up to a terminating zero, which a string view does not promise, so property
        // names must be whole zero-terminated strings and not parts of longer ones.
        names[index] = rtl::OUString::createFromAscii(name.data());
        values[index++] = value;
    }
    as<beans::XMultiPropertySet>(cells)->setPropertyValues(names, values);
}

// The widths are 0.26 mm for a thin line and 0.62 mm for any other. The colour and line style keep
// their zero values, which mean solid black.
Any border(CellStyle::Line line) {
    table::BorderLine2 drawn;
    drawn.LineWidth = line == CellStyle::Line::thin ? 26 : 62;
    return Any(drawn);
}

// Neighbouring rows make one range.
CellRanges runs_of(const std::vector<int>& rows, int column, int columns) {
    // Rows 4, 5, 6 and 9 give two ranges: three rows from 4, and one row at 9. Rows are joined
    // only to the last range, so they should come in ascending order; others still get covered,
    // but in more ranges, and a repeated row makes a range of its own.
    CellRanges runs;
    for (const int row : rows) {
        if (!runs.empty() && runs.back().row + runs.back().rows == row) {
            ++runs.back().rows;
        } else {
            runs.push_back({row, column, 1, columns});
        }
    }
    return runs;
}

// The address counts from 0 and its end row and end column belong to the range, so callers add 1
// both to get a position and to get a size.
table::CellRangeAddress address_of(const Object& cells) {
    return as<sheet::XCellRangeAddressable>(cells)->getRangeAddress();
}

// Indexes in the result count from the first row of the object given: for a whole sheet, row 5 is
// index 4, but for a range that starts at row 5 it is index 0.
Reference<table::XTableRows> rows_of(const Object& cells) {
    return as<table::XColumnRowRange>(cells)->getRows();
}

// Page styles belong to the document, not to a sheet, so a change to one shows on each sheet that
// uses its name.
Reference<container::XNameContainer> page_styles(const Object& document) {
    const auto families = as<style::XStyleFamiliesSupplier>(document)->getStyleFamilies();
    return as<container::XNameContainer>(families->getByName("PageStyles"));
}

Reference<drawing::XDrawPage> drawings(const Object& sheet) {
    return as<drawing::XDrawPageSupplier>(sheet)->getDrawPage();
}

Reference<graphic::XGraphicProvider> graphics() {
    return as<graphic::XGraphicProvider>(service("com.sun.star.graphic.GraphicProvider"));
}

// To fit a row's height the office lays out the text of each of its cells, and for each it looks up anew the
// characters that no line may begin or end with in the languages of the document, unless the document names them:
// that was two thirds of fitting a table's rows. While many rows are fitted they are named, as the office's own
// data of those languages gives them, so that the lines break as they would; then they are forgotten, and the
// document is saved as it was.
class NamedForbiddenCharacters {
public:
    // With fewer rows than the threshold nothing is fetched or named, and named_ stays an empty
    // reference. That does no harm in forget(), because added_ is then empty too and its loop
    // never touches the reference.
    NamedForbiddenCharacters(const Object& document, int rows) {
        if (rows < worth_naming) return;
        const Object settings = as<lang::XMultiServiceFactory>(document)->createInstance(
            rtl::OUString::createFromAscii("com.sun.star.sheet.DocumentSettings"));
        named_ = as<i18n::XForbiddenCharacters>(get<Object>(settings, "ForbiddenCharacters"));
        const auto languages = as<i18n::XLocaleData>(service("com.sun.star.i18n.LocaleData"));
        // The document has one language each for Western, Asian and complex scripts, and a cell's
        // text may mix them.
        for (const char* language : {"CharLocale", "CharLocaleAsian", "CharLocaleComplex"}) {
            const auto locale = get<lang::Locale>(document, language);
            // Characters that the document names itself are left alone and not recorded, so
            // forget() will not remove them. This also keeps a language that comes up twice from
            // being recorded twice.
            if (named_->hasForbiddenCharacters(locale)) continue;
            named_->setForbiddenCharacters(locale, languages->getForbiddenCharacters(locale));
            added_.push_back(locale);
        }
    }

    // Has to run after the rows are fitted, since the office looks the characters up while it lays
    // out the text.
    void forget() const {
        for (const lang::Locale& locale : added_) named_->removeForbiddenCharacters(locale);
    }

private:
    static constexpr int worth_naming = 100;  // naming them costs as much as fitting some tens of rows

    Reference<i18n::XForbiddenCharacters> named_;
    std::vector<lang::Locale> added_;
};

}  // namespace

// Objects that become part of the document, such as styles, shapes and text fields, are made by
// the document's own factory; services that stand apart from it come from service() instead.
Object Sheet::Remote::create(const char* service) const {
    return as<lang::XMultiServiceFactory>(document)->createInstance(rtl::OUString::createFromAscii(service));
}

// Turns a start and a size into zero-based first and last positions, with the column before the
// row as the address wants them. Row 5, column 2, with 3 rows and 4 columns, becomes columns 1 to
// 4 and rows 4 to 6.
Object Sheet::Remote::cells(const CellRanges& ranges) const {
    Sequence<table::CellRangeAddress> addresses(sal_Int32(ranges.size()));
    std::ranges::transform(ranges, addresses.getArray(), [&](const CellRange& range) {
        return table::CellRangeAddress(index, range.column - 1, range.row - 1, range.column + range.columns - 2,
                                       range.row + range.rows - 2);
    });
    const auto all = as<sheet::XSheetCellRangeContainer>(create("com.sun.star.sheet.SheetCellRanges"));
    // The false keeps the ranges as they are given, without joining neighbours.
    all->addRangeAddresses(addresses, false);
    return all;
}

Object Sheet::Remote::row(int number) const {
    return as<uno::XInterface>(rows_of(sheet)->getByIndex(number - 1));
}

// Follows the name that the sheet holds at this moment, so after set_page() it finds the sheet's
// own style.
Object Sheet::Remote::page_style() const {
    return as<uno::XInterface>(page_styles(document)->getByName(get<rtl::OUString>(sheet, "PageStyle")));
}

Object Sheet::Remote::column(int number) const {
    return as<uno::XInterface>(as<table::XColumnRowRange>(sheet)->getColumns()->getByIndex(number - 1));
}

// Moves past the first characters without selecting them, then stretches the selection over the
// wanted ones: from 3 with length 4 selects the fourth to the seventh character. Both numbers are
// narrowed to 16 bits, so neither may exceed 32,767.
Object Sheet::Remote::text_part(int row, int column, int from, int length) const {
    const auto cursor = as<text::XText>(sheet->getCellByPosition(column - 1, row - 1))->createTextCursor();
    cursor->gotoStart(false);
    cursor->goRight(sal_Int16(from), false);
    cursor->goRight(sal_Int16(length), true);
    return cursor;
}

// The code is read as English and stored as its Russian counterpart, so the caller writes
// "#,##0.00" and the cell shows a decimal comma. style() makes the opposite conversion.
sal_Int32 Sheet::Remote::format_key(const QString& number_format) const {
    const auto formats = as<util::XNumberFormatsSupplier>(document)->getNumberFormats();
    return formats->addNewConverted(to_uno(number_format), english, russian);  // or the key of one already there
}

QString Sheet::name() const {
    return guarded([&] { return from_uno(as<container::XNamed>(remote_->sheet)->getName()); });
}

void Sheet::set_name(const QString& name) const {
    guarded([&] { as<container::XNamed>(remote_->sheet)->setName(to_uno(name)); });
}

// The range starts at A1 even when the first cells are empty, so its sizes double as the numbers
// of the last used row and column: with D10 as the last cell it is 10 rows by 4 columns. An empty
// sheet gives the single cell A1.
CellRange Sheet::used_range() const {
    return guarded([&] {
        const auto cursor = remote_->sheet->createCursor();
        as<sheet::XUsedAreaCursor>(cursor)->gotoEndOfUsedArea(false);
        const table::CellRangeAddress last = address_of(cursor);
        return CellRange{1, 1, last.EndRow + 1, last.EndColumn + 1};
    });
}

// Looks only at formulas whose result is an error; a text that merely looks like one is not found.
// The office returns neighbouring cells as ranges, and no errors give an empty list.
CellRanges Sheet::error_cells(const CellRange& range) const {
    return guarded([&] {
        const auto found =
            as<sheet::XCellRangesQuery>(remote_->cells(range))->queryFormulaCells(sheet::FormulaResult::ERROR);
        CellRanges ranges;
        for (const table::CellRangeAddress& address : as<sheet::XSheetCellRanges>(found)->getRangeAddresses()) {
            ranges.push_back({address.StartRow + 1, address.StartColumn + 1, address.EndRow - address.StartRow + 1,
                              address.EndColumn - address.StartColumn + 1});
        }
        return ranges;
    });
}

bool Sheet::is_hidden() const {
    return guarded([&] { return !get<bool>(remote_->sheet, "IsVisible"); });
}

void Sheet::hide() const {
    guarded([&] { set(remote_->sheet, {{"IsVisible", Any(false)}}); });
}

// Fetches the range in one call. Formula cells give their results, and numbers come without their
// formats, unlike in text().
CellBlock Sheet::read(const CellRange& range) const {
    return guarded([&] {
        CellBlock block;
        const auto rows = as<sheet::XCellRangeData>(remote_->cells(range))->getDataArray();
        for (const Sequence<Any>& row : rows) {
            std::ranges::transform(row, std::back_inserter(block.emplace_back()), cell_value);
        }
        return block;
    });
}

// Gives the cell as it is displayed, with its number format applied, so a date comes as a
// formatted date and not as a day count.
QString Sheet::text(int row, int column) const {
    return guarded(
        [&] { return from_uno(as<text::XText>(remote_->sheet->getCellByPosition(column - 1, row - 1))->getString()); });
}

// Sets formats only where a value would otherwise show as a bare number, then sends all the values
// in one call.
void Sheet::write(int row, int column, const CellBlock& block) const {
    if (block.empty() || block.front().empty()) return;
    guarded([&] {
        const CellRange range{row, column, int(block.size()), int(block.front().size())};
        for (int across = 0; across < range.columns; ++across) {
            // Keyed by the address of the format's text, not by its characters. That groups rows
            // properly because format_needed() returns the same literal each time for one kind of
            // value. Rows are added from top to bottom, the order that runs_of() wants.
            std::map<const char*, std::vector<int>> needs;
            for (int down = 0; down < range.rows; ++down) {
                if (const char* format = format_needed(block[down][across])) needs[format].push_back(row + down);
            }
            for (const auto& [format, rows] : needs) {
                // The first row that needs this format speaks for all the others in the column. If
                // it already has a format, the whole group keeps what it has, so formats prepared
                // in a template are not overwritten.
                const auto first = remote_->cells(CellRange{rows.front(), column + across});
                if (get<sal_Int32>(first, "NumberFormat") != general_format) continue;
                set_style(runs_of(rows, column + across, 1), {.number_format = format});
            }
        }
        // Texts are stored as they are and not interpreted: one that begins with an equals sign
        // stays text. write_formulas() is the way to enter a formula.
        as<sheet::XCellRangeData>(remote_->cells(range))->setDataArray(to_sequences<Any>(block, cell_content));
    });
}

// Each text is taken as if typed into the cell, with English function names: "=SUM(A1:A3)" becomes
// a formula and "12" becomes a number.
void Sheet::write_formulas(int row, int column, const std::vector<QStringList>& block) const {
    if (block.empty() || block.front().empty()) return;
    guarded([&] {
        const CellRange range{row, column, int(block.size()), int(block.front().size())};
        as<sheet::XCellRangeFormula>(remote_->cells(range))
            ->setFormulaArray(to_sequences<rtl::OUString>(block, to_uno));
    });
}

void Sheet::set_text_font(int row, int column, int from, int length, const CellFont& font) const {
    guarded([&] { set(remote_->text_part(row, column, from, length), properties_of(font)); });
}

// Replaces only the selected characters, so the rest of the text keeps its fonts; setting the
// cell's text anew would lose them.
void Sheet::erase_text(int row, int column, int from, int length) const {
    guarded([&] { as<text::XTextRange>(remote_->text_part(row, column, from, length))->setString(""); });
}

// Fills every field it reads, so the result describes the cell completely except for its borders,
// which it leaves unset. Values beyond those that CellStyle can tell are brought down to its last:
// any underline past 2 reads as 2, and an alignment past 3 reads as 3. Rotation is kept in
// hundredths of a degree, so 9000 reads as 90.
CellStyle Sheet::style(int row, int column) const {
    return guarded([&] {
        const Object cell = remote_->cells(CellRange{row, column});
        const auto formats = as<util::XNumberFormatsSupplier>(remote_->document)->getNumberFormats();
        // The key may belong to the Russian form of the format, so the matching English one is
        // looked up and its code returned, in the form that format_key() accepts.
        const sal_Int32 key = get<sal_Int32>(cell, "NumberFormat");
        const Object format =
            formats->getByKey(as<util::XNumberFormatTypes>(formats)->getFormatForLocale(key, english));
        return CellStyle{
            .font = {.name = from_uno(get<rtl::OUString>(cell, "CharFontName")),
                     .size = get<float>(cell, "CharHeight"),
                     .bold = get<float>(cell, "CharWeight") > normal_weight,
                     .italic = get<awt::FontSlant>(cell, "CharPosture") != awt::FontSlant_NONE,
                     .strikeout = get<sal_Int16>(cell, "CharStrikeout") != 0,
                     .shadow = get<bool>(cell, "CharShadowed"),
                     .underline = CellFont::Underline(std::min<int>(get<sal_Int16>(cell, "CharUnderline"), 2)),
                     .colour = get<sal_Int32>(cell, "CharColor")},
            .across = CellStyle::Across(std::min(int(get<table::CellHoriJustify>(cell, "HoriJustify")), 3)),
            .down = CellStyle::Down(std::min(get<sal_Int32>(cell, "VertJustify"), 3)),
            .wrap = get<bool>(cell, "IsTextWrapped"),
            .shrink = get<bool>(cell, "ShrinkToFit"),
            .rotation = get<sal_Int32>(cell, "RotateAngle") / 100,
            .fill = get<sal_Int32>(cell, "CellBackColor"),
            .number_format = from_uno(get<rtl::OUString>(format, "FormatString")),
        };
    });
}

// Fields without a value add nothing to the list, and those properties of the cells stay as they
// are. Alignments are passed by number, so the order of the enumerators in CellStyle must follow
// the office's.
void Sheet::set_style(const CellRanges& ranges, const CellStyle& style) const {
    if (ranges.empty()) return;
    guarded([&] {
        Properties list = properties_of(style.font);
        if (style.across) list.push_back({"HoriJustify", Any(table::CellHoriJustify(*style.across))});
        if (style.down) list.push_back({"VertJustify", Any(sal_Int32(*style.down))});
        if (style.wrap) list.push_back({"IsTextWrapped", Any(*style.wrap)});
        if (style.shrink) list.push_back({"ShrinkToFit", Any(*style.shrink)});
        if (style.rotation) list.push_back({"RotateAngle", Any(sal_Int32(*style.rotation * 100))});
        if (style.fill) list.push_back({"CellBackColor", Any(sal_Int32(*style.fill))});
        if (style.number_format) list.push_back({"NumberFormat", Any(remote_->format_key(*style.number_format))});
        for (const char* side : {"LeftBorder2", "RightBorder2", "TopBorder2", "BottomBorder2"}) {
            if (style.borders) list.push_back({side, border(*style.borders)});
        }
        // Comes after the four sides on purpose: the name appears twice in the list when both are
        // set, and the later value wins.
        if (style.bottom_line) list.push_back({"BottomBorder2", border(*style.bottom_line)});
        // A single range and a collection have different types, so the first is converted to give
        // both branches the same one.
        const Object cells = ranges.size() == 1 ? Object(remote_->cells(ranges[0])) : remote_->cells(ranges);
        set_at_once(cells, list);
    });
}

// Adds a conditional format that draws thin borders around the cells of a row as soon as any cell
// of that row within the range is filled, and drops them when the row is emptied.
void Sheet::border_when_filled(const CellRange& range) const {
    guarded([&] {
        const rtl::OUString style_name = to_uno(u"Заполненная строка");
        const auto families = as<style::XStyleFamiliesSupplier>(remote_->document)->getStyleFamilies();
        const auto styles = as<container::XNameContainer>(families->getByName("CellStyles"));
        // The style is made once for the document and found by name afterwards. It joins the
        // document first, and its sides are then set on the object read back from there.
        if (!styles->hasByName(style_name)) {
            const Object style = remote_->create("com.sun.star.style.CellStyle");
            styles->insertByName(style_name, Any(as<style::XStyle>(style)));
            Properties sides;
            for (const char* side : {"BottomBorder2", "LeftBorder2", "RightBorder2", "TopBorder2"})
                sides.push_back({side, border(CellStyle::Line::thin)});
            set(as<uno::XInterface>(styles->getByName(style_name)), sides);
        }
        const Object cells = remote_->cells(range);
        // This is a copy of the range's conditions, so the new entry has no effect until the
        // property is set again at the end. Conditions that are already there are kept.
        const auto entries = get<Reference<sheet::XSheetConditionalEntries>>(cells, "ConditionalFormat");
        // Relative to the range's first row, as a formula of its top left cell.
        const QString row = QString::number(range.row);
        // For three columns from B, starting at row 5, this is COUNTA($B5:$D5)>0. The dollar signs
        // hold the columns for each cell of the row, while the row number moves along, so row 6
        // tests $B6:$D6.
        const QString formula =
            u"COUNTA($%1%2:$%3%2)>0"_s.arg(numtoexel(range.column), row, numtoexel(range.column + range.columns - 1));
        // The cell from which the formula's relative row is counted: the range's top left one,
        // with the column before the row.
        const table::CellAddress source(remote_->index, range.column - 1, range.row - 1);
        Sequence<beans::PropertyValue> condition(4);
        condition.getArray()[0] = {"Operator", 0, Any(sheet::ConditionOperator_FORMULA), {}};
        condition.getArray()[1] = {"Formula1", 0, Any(to_uno(formula)), {}};
        condition.getArray()[2] = {"StyleName", 0, Any(style_name), {}};
        condition.getArray()[3] = {"SourcePosition", 0, Any(source), {}};
        entries->addNew(condition);
        set(cells, {{"ConditionalFormat", Any(entries)}});
    });
}

// A range of one cell has nothing to merge and costs no call.
void Sheet::merge(const CellRange& range) const {
    if (range.rows * range.columns > 1) guarded([&] { as<util::XMergeable>(remote_->cells(range))->merge(true); });
}

// Copies the look of one row, from column 1 on, to all the given rows, together with merges across
// columns but without contents. The source may be another sheet.
void Sheet::copy_formats(const Sheet& source, int source_row, int columns, const std::vector<int>& rows) const {
    if (rows.empty()) return;
    guarded([&] {
        const Sequence<rtl::OUString> format_properties(format_names, std::size(format_names));
        const auto model = source.remote_->cells(CellRange{source_row, 1, 1, columns});
        // Splits the model row into stretches of equal format, so that each has one value for each
        // property and can be copied to all the rows by one call instead of cell by cell.
        const auto alike = as<sheet::XCellFormatRangesSupplier>(model)->getCellFormatRanges();
        for (sal_Int32 part = 0, count = alike->getCount(); part < count; ++part) {
            const auto cells = as<sheet::XSheetCellRange>(alike->getByIndex(part));
            const table::CellRangeAddress place = address_of(cells);
            const Object targets =
                remote_->cells(runs_of(rows, place.StartColumn + 1, place.EndColumn - place.StartColumn + 1));
            // The values come back in the order of the names asked for, so the same list of names
            // serves for setting them.
            as<beans::XMultiPropertySet>(targets)->setPropertyValues(
                format_properties, as<beans::XMultiPropertySet>(cells)->getPropertyValues(format_properties));

            // Properties do not carry merges, so these are repeated separately for each row.
            if (!as<util::XMergeable>(cells)->getIsMerged()) continue;
            const auto merged = source.remote_->sheet->createCursorByRange(cells);
            merged->collapseToMergedArea();
            // The stretch may cover less than the merged area, so the cursor is widened to the
            // whole of it first. An area from B to D has indexes 1 to 3, which gives a width of 3.
            // Only the width is used: each target is merged within its own row.
            const int width = address_of(merged).EndColumn - place.StartColumn + 1;
            for (const int row : rows) merge({row, place.StartColumn + 1, 1, width});
        }
    });
}

// The new rows take the place of the given one, which moves down with all below it.
void Sheet::insert_rows(int row, int count) const {
    guarded([&] { rows_of(remote_->sheet)->insertByIndex(row - 1, count); });
}

void Sheet::delete_rows(int row, int count) const {
    guarded([&] { rows_of(remote_->sheet)->removeByIndex(row - 1, count); });
}

// The filled range begins one row higher, with the row to copy: for row 5 and count 3 it covers
// rows 4 to 7. There must therefore be a row above. The simple mode repeats values instead of
// counting on, and relative references in formulas shift with each row.
void Sheet::repeat_row_above(int row, int count, int columns) const {
    guarded([&] {
        as<sheet::XCellSeries>(remote_->cells(CellRange{row - 1, 1, count + 1, columns}))
            ->fillSeries(sheet::FillDirection_TO_BOTTOM, sheet::FillMode_SIMPLE, sheet::FillDateMode_FILL_DATE_DAY, 0,
                         std::numeric_limits<double>::max());
    });
}

// Automatic fitting is switched on just for this request and is off afterwards, so later changes
// to cells do not set off a new layout of their rows.
void Sheet::fit_rows(int row, int count) const {
    guarded([&] {
        const NamedForbiddenCharacters named(remote_->document, count);
        set(remote_->document, {{"IsAdjustHeightEnabled", Any(true)}});
        set(rows_of(remote_->cells(CellRange{row, 1, count})), {{"OptimalHeight", Any(true)}});
        set(remote_->document, {{"IsAdjustHeightEnabled", Any(false)}});
        named.forget();
    });
}

// Heights are stored in whole units, so one set to 16 points reads back as about 15.99; compare
// with some tolerance.
double Sheet::row_height(int row) const {
    return guarded([&] { return get<sal_Int32>(remote_->row(row), "Height") / point; });
}

void Sheet::set_row_height(int row, double points) const {
    guarded([&] { set(remote_->row(row), {{"Height", in_units(points)}}); });
}

// The first entry belongs to row `first`, and each next one to the row below. Zero or less leaves
// its row alone, and a row that is already higher keeps its height: 0 and 30 from row 5 leave row
// 5 and bring row 6 to at least 30 points.
void Sheet::raise_rows(int first, const std::vector<double>& least) const {
    guarded([&] {
        const auto rows = rows_of(remote_->sheet);
        for (std::size_t at = 0; at < least.size(); ++at) {
            if (least[at] <= 0) continue;
            const Object row = as<uno::XInterface>(rows->getByIndex(first - 1 + sal_Int32(at)));
            set(row, {{"Height", in_units(std::max(get<sal_Int32>(row, "Height") / point, least[at]))}});
        }
    });
}

double Sheet::column_width(int column) const {
    return guarded([&] { return get<sal_Int32>(remote_->column(column), "Width") / character; });
}

// in_units() expects points, so the width is first divided by the factor that it multiplies by: 10
// characters are about 55.56 points, and end as 1960 units.
void Sheet::set_column_width(int column, double characters) const {
    guarded([&] { set(remote_->column(column), {{"Width", in_units(characters * character / point)}}); });
}

void Sheet::hide_column(int column) const {
    guarded([&] { set(remote_->column(column), {{"IsVisible", Any(false)}}); });
}

bool Sheet::is_landscape() const {
    return guarded([&] { return get<bool>(remote_->page_style(), "IsLandscape"); });
}

// Gives the sheet its page style, then the scale, the header and the repeated columns and rows.
// The style must exist and be assigned before the rest is set on it.
void Sheet::set_page(const PageSetup& page) const {
    guarded([&] {
        // Named by the sheet's position, so that each sheet has a style of its own and its margins
        // and scale do not spread to others. Calling again for the same position reuses the style.
        const rtl::OUString name = "Page" + rtl::OUString::number(remote_->index + 1);
        const auto styles = page_styles(remote_->document);
        if (!styles->hasByName(name)) {
            styles->insertByName(name, Any(as<style::XStyle>(remote_->create("com.sun.star.style.PageStyle"))));
        }
        set(remote_->sheet, {{"PageStyle", Any(name)}});

        // The header lies inside the top margin.
        constexpr double header = 16;
        // The top margin is reduced by the header's height: of 50 points, 34 stay as margin and 16
        // go to the header, so the cells still begin 50 points down.
        const auto style = as<uno::XInterface>(styles->getByName(name));
        // A4 in hundredths of a millimetre. The landscape flag does not turn the paper, so the
        // sides are exchanged as well.
        const awt::Size paper = page.landscape ? awt::Size(29700, 21000) : awt::Size(21000, 29700);
        set(style, {{"IsLandscape", Any(page.landscape)},
                    {"Size", Any(paper)},
                    {"LeftMargin", in_units(page.side_margin)},
                    {"RightMargin", in_units(page.side_margin)},
                    {"TopMargin", in_units(std::max(page.top_margin - header, 0.0))},
                    {"BottomMargin", in_units(page.bottom_margin)},
                    {"CenterHorizontally", Any(true)},

                    {"FooterIsOn", Any(false)},
                    {"HeaderIsOn", Any(true)},
                    {"HeaderBodyDistance", in_units(0)},
                    {"HeaderHeight", in_units(header)},
                    // 0 goes on from the pages of the sheets before.
                    {"FirstPageNumber", Any(sal_Int16(remote_->index == 0 ? 1 : 0))}});

        // With a fixed number of pages down, the office finds the scale itself, and page_starts()
        // then reports no breaks.
        if (page.pages_tall > 0) {
            set(style, {{"ScaleToPagesX", Any(sal_Int16(std::max(page.pages_wide, 1)))},
                        {"ScaleToPagesY", Any(sal_Int16(page.pages_tall))}});
        } else {
            // A scale of the office's own choice would leave the pages unknown until the sheet is printed, and with
            // them where the sheet's pages begin; so the columns' widths choose it here.
            const int columns = used_range().columns, pages = std::max(page.pages_wide, 1);
            // Widths of all columns, of the repeated ones together, and of the widest column that
            // is not repeated.
            double whole = 0, repeated = 0, widest = 0;
            for (int column = 1; column <= columns; ++column) {
                const double width = get<sal_Int32>(remote_->column(column), "Width");
                const bool is_repeated = page.repeated_column > 0 && column >= page.repeated_column &&
                                         column < page.repeated_column + page.repeated_columns;
                whole += width;
                if (is_repeated) {
                    repeated += width;
                } else {
                    // A column moves whole to the next page, so the blank strip it leaves is
                    // narrower than itself; the widest one bounds that loss.
                    widest = std::max(widest, width);
                }
            }
            // Each page after the first repeats some columns, and one that does not fit leaves room behind it.
            const double needed = whole + (pages - 1) * (repeated + widest);
            // Portrait A4 with side margins of 36 points leaves 21000 - 2540 = 18460 units, or
            // 36920 on two pages. If the columns take 40000, the repeated ones 3000 and the widest
            // other 4000, then 47000 are needed, and the scale is 78.
            const double room = pages * (paper.Width - 2 * page.side_margin * point);
            // The fraction is cut off, not rounded, so that the columns still fit. The scale never
            // enlarges the sheet and does not go below 10 percent, even if more pages are then
            // needed.
            const int scale = needed > room ? std::clamp(int(100 * room / needed), 10, 100) : 100;
            set(style, {{"PageScale", Any(sal_Int16(scale))}});
        }

        // Like the conditional formats, the header is a copy that must be set back once it is
        // changed.
        const auto content = get<Reference<sheet::XHeaderFooterContent>>(style, "RightPageHeaderContent");
        // A new page style shows the sheet's name here by default.
        content->getCenterText()->setString("");
        const auto right = content->getRightText();
        right->setString(to_uno(page.page_label));
        // The number is a field placed behind the label, so each printed page fills in its own.
        right->insertTextContent(
            right->getEnd(), as<text::XTextContent>(remote_->create("com.sun.star.text.TextField.PageNumber")), false);
        set(style, {{"RightPageHeaderContent", Any(content)}});

        const auto areas = as<sheet::XPrintAreas>(remote_->sheet);
        if (page.repeated_column > 0) {
            // Only the columns of this address matter; row 1 is there to make it a range.
            areas->setTitleColumns(
                address_of(remote_->cells(CellRange{1, page.repeated_column, 1, page.repeated_columns})));
            areas->setPrintTitleColumns(true);
        }
        // Zero means that no row repeats. This leaves the whole call, so any further setup has to
        // go above it.
        if (page.repeated_row == 0) return;
        areas->setTitleRows(address_of(remote_->cells(CellRange{page.repeated_row, 1, page.repeated_rows})));
    });
}

namespace {

// The office counts the first page's start among them, and lays out the empty cells beyond the used ones too. A
// sheet that is shrunk to so many pages it lays out only when it prints it, so that none are known before.
std::vector<int> page_starts(const Sequence<sheet::TablePageBreakData>& breaks, int used, const Object& page) {
    // Any of these being above zero means that the office chooses the scale at printing. The empty
    // result looks the same as that of a sheet which fits on one page.
    if (get<sal_Int16>(page, "ScaleToPagesX") > 0 || get<sal_Int16>(page, "ScaleToPagesY") > 0 ||
        get<sal_Int16>(page, "ScaleToPages") > 0) {
        return {};
    }
    std::vector<int> starts;
    for (const sheet::TablePageBreakData& at : breaks) {
        // Turns zero-based positions into row or column numbers. With 50 used rows, positions 0,
        // 30 and 60 give only 31: 0 starts the first page, and 60 lies beyond the cells.
        if (at.Position > 0 && at.Position < used) starts.push_back(at.Position + 1);
    }
    return starts;
}

}  // namespace

// Lists the rows at which the pages after the first begin, whether the break was set by hand or
// came from the layout.
std::vector<int> Sheet::row_page_breaks() const {
    const int used = used_range().rows;
    return guarded([&] {
        return page_starts(as<sheet::XSheetPageBreak>(remote_->sheet)->getRowPageBreaks(), used, remote_->page_style());
    });
}

std::vector<int> Sheet::column_page_breaks() const {
    const int used = used_range().columns;
    return guarded([&] {
        return page_starts(as<sheet::XSheetPageBreak>(remote_->sheet)->getColumnPageBreaks(), used,
                           remote_->page_style());
    });
}

void Sheet::break_page_before(int row) const {
    guarded([&] { set(remote_->row(row), {{"IsStartOfNewPage", Any(true)}}); });
}

// Measured from the top edge of the sheet, so it includes the heights of all rows above.
double Sheet::row_top(int row) const {
    return guarded([&] { return get<awt::Point>(remote_->cells(CellRange{row, 1}), "Position").Y / point; });
}

double Sheet::column_left(int column) const {
    return guarded([&] { return get<awt::Point>(remote_->cells(CellRange{1, column}), "Position").X / point; });
}

std::vector<SheetPicture> Sheet::pictures() const {
    return guarded([&] {
        std::vector<SheetPicture> found;
        const auto shapes = drawings(remote_->sheet);
        for (sal_Int32 index = 0; index < shapes->getCount(); ++index) {
            const auto shape = as<drawing::XShape>(shapes->getByIndex(index));
            // Charts, drawn shapes and other objects share the drawing page and are passed over.
            if (shape->getShapeType() != "com.sun.star.drawing.GraphicObjectShape") continue;
            const awt::Point corner = shape->getPosition();
            const awt::Size size = shape->getSize();
            // The loop below finds the row in which the picture begins by going down while the
            // next row starts no more than a point below the picture's top. The point absorbs
            // rounding: a picture at 99.5 counts as lying in a row that starts at 100. Each step
            // asks the office, so pictures far down the sheet take longer.
            SheetPicture picture{scratch_file("png"), corner.X / point, corner.Y / point, size.Width / point,
                                 size.Height / point};
            while (row_top(picture.row + 1) <= picture.top + 1) ++picture.row;
            // The picture is converted to PNG whatever its original format, to match the extension
            // of the scratch file.
            graphics()->storeGraphic(
                get<Reference<graphic::XGraphic>>(shape, "Graphic"),
                arguments({{"URL", Any(file_url(picture.file))}, {"MimeType", Any(rtl::OUString("image/png"))}}));
            found.push_back(picture);
        }
        return found;
    });
}

// A size of zero or less means that it is to be worked out. Without either, an image of 400 by 200
// pixels becomes 150 points high and 300 wide; with a height alone, the width follows in
// proportion, while a width alone does not alter the height.
void Sheet::add_picture(const SheetPicture& picture) const {
    guarded([&] {
        const auto image = graphics()->queryGraphic(arguments({{"URL", Any(file_url(picture.file))}}));
        if (!image.is()) throw Error("Не удалось прочитать рисунок " + picture.file);
        const auto pixels = get<awt::Size>(image, "SizePixel");
        // An image may tell no size in pixels, and the lower bound of 1 keeps the division valid.
        const double proportion = double(std::max(pixels.Width, 1)) / std::max(pixels.Height, 1);
        const double height = picture.height > 0 ? picture.height : pixels.Height * 0.75;  // at 96 to the inch
        const double width = picture.width > 0 ? picture.width : height * proportion;

        const auto shape = as<drawing::XShape>(remote_->create("com.sun.star.drawing.GraphicObjectShape"));
        drawings(remote_->sheet)->add(shape);
        set(shape, {{"Graphic", Any(image)}});
        // Size and position go in the office's units: 150 points become 5292.
        shape->setSize({qRound(width * point), qRound(height * point)});
        shape->setPosition({qRound(picture.left * point), qRound(picture.top * point)});
    });
}

}  // namespace zelmina

#pragma once

#include <set>

#include "base/dialogs.h"
#include "output/template_selection.h"
#include "output/template_tags.h"

namespace zelmina {

// The template filler: makes one workbook of one template, whose tags docs/templates.md describes.
//
//     CExportTableToExcel filler(u"f_127.xlt"_s, report_date, today);
//     filler.SetPath(templates, reports);
//     filler.SetText(1, organisation.full_name);
//     filler.set_tables(rows);
//     if (const auto workbook = filler.ExportToExel(dialogs)) ...
class CExportTableToExcel {
public:
    // How a table gets into the sheet. Both move it as one block.
    enum class Copy {
        fast,  // FORMATLINE takes no column; new rows are empty
        slow,  // FORMATLINE leaves its column alone; new rows repeat the one below the tag; texts are trimmed
    };

    // `date` names the workbook and fills the <DATE>= tags.
    CExportTableToExcel(QString template_name, QDate date, QDate today);

    // Whether zeros are printed as this text (never for a template whose name holds "387"); the slow copy prints
    // blank dates so in any case.
    void SetEnableNull(bool replaces_zeros, const QString& null_text);
    // The output folder must exist.
    void SetPath(const QString& templates, const QString& output);
    // There are 40 texts unless more are asked for. Both are false when they change nothing.
    bool SetMaxTEXT(int count);
    bool SetText(int number, const Value& value);
    // A condition for the rows of every <TableName>= tag.
    void SetFilterTable(RowTest condition) { filter_ = std::move(condition); }
    // What a table tag without a name prints, and where the named ones are found.
    void set_tables(Table main, TableSource others = {});
    // Sheets of the template, from 1, that the workbook is saved without, once they are filled.
    void leave_out_sheets(std::set<int> sheets) { left_out_ = std::move(sheets); }

    // "260401_f_127.xls"
    static QString output_name(const QString& template_name, QDate date);

    // The path of the saved workbook, which replaces an earlier one only when it is whole. Nothing, once the user is
    // told why, when the template cannot be opened or the earlier workbook is in use; any other failure throws.
    std::optional<QString> ExportToExel(Dialogs& dialogs, Copy copy = Copy::fast) const;

private:
    class Filling;

    std::optional<Workbook> open_template(Dialogs& dialogs) const;

    QString template_name_;
    QString template_folder_;
    QString output_folder_;
    TagValues tags_;
    int text_count_ = 40;
    bool replaces_zeros_ = true;
    QString null_text_;
    RowTest filter_;
    Table main_;
    TableSource others_;
    std::set<int> left_out_;
};

}  // namespace zelmina

/*
 * Turns a report into a filled template. The report's print_proc() supplies tables and texts, the
 * template's gaps are filled from the form's description, and the amounts are brought to the units
 * of the print. The result goes to the exporter together with a source that finds further tables
 * by name. The texts are laid down in layers, in which the first to set a number keeps it; only
 * the notes on missing figures overwrite.
 */
#include "reports/engine/print.h"

#include <algorithm>

#include <QRegularExpression>

#include "app/column_sets.h"
#include "output/requisites.h"
#include "output/template_filler.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/print_texts.h"
#include "storage/paths.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr IntColumn formatline{u"formatline"};

// Numbers of header texts.
constexpr int main_table_text = 8, units_text = 25, first_no_figures_text = 48, marked_tables = 4, text_count = 80;

// What the template states itself, be it caption, kind or width, is kept; the description only
// fills the gaps.
PrintColumn resolved(PrintColumn column, const ReportColumns& described) {
    // Takes the number off the front of a caption: "3. Сумма" prints as "Сумма".
    static const QRegularExpression number(R"(^\s*\d+\s*\.\s*)");
    const auto own = std::ranges::find(described, column.field, &ReportColumn::field);
    const bool is_known = own != described.end();
    if (column.caption.isEmpty() && is_known) column.caption = QString(own->caption).remove(number).simplified();
    if (column.kind != PrintColumn::Kind::as_described) return column;

    // A column counts as wordy by its field name, or when it is at least 200 pixels wide and has
    // no input mask. An amount stays an amount even then, since that is tested first.
    const bool is_wordy =
        column.field.name().contains(u"name") || (is_known && own->width >= 200 && own->input_mask.isEmpty());
    column.kind = is_known && own->is_amount ? PrintColumn::Kind::amount
                  : is_wordy                 ? PrintColumn::Kind::name
                                             : PrintColumn::Kind::code;
    constexpr int pixels_per_character = 6;
    if (column.width == 0 && is_known && column.kind == PrintColumn::Kind::code) {
        // A column of 90 pixels without a mask gets max(15, 1, 7) = 15 characters. A mask of 20
        // characters asks for at least 21.
        column.width = std::max({own->width / pixels_per_character, int(own->input_mask.size()) + 1, 7});
    }
    return column;
}

// The first that is filled wins: `kodform`, then `form_kod`, then the first seven characters of
// `parent_n`.
QString okud_of(const creport& report) {
    const FormRow& form = report.form();
    if (!is_blank(form.kodform)) return form.kodform.trimmed();
    return is_blank(form.form_kod) ? form.parent_n.left(7) : form.form_kod.trimmed();
}

// An OKUD code is seven digits: a form that the list keys as a variant of another ("0503127b") prints the code of
// the form it is a variant of, and a key that only begins as a code ("0503mbt", of a form that has none) prints
// nothing. Words, such as "Приложение 1", stand as they are.
QString printed_okud(const QString& code) {
    const auto digits = [](QStringView text) { return std::ranges::all_of(text, [](QChar c) { return c.isDigit(); }); };
    if (code.size() > 7 && digits(code.left(7))) return code.left(7);
    if (!code.isEmpty() && code.front().isDigit() && !digits(code)) return {};
    return code;
}

// Lines that count people, and columns that are no money (counts, percentages), keep their figures in thousands,
// rounded as the others are.
void put_in_units(Table& table, const PrintUnits& units, const FormDescription& form) {
    // Amounts in roubles with two decimals are printed as they are kept.
    if (!units.thousands && units.decimals == 2) return;
    Columns not_money;
    for (const ReportColumn& column : form.columns) {
        if (column.is_amount && !column.in_roubles) not_money.push_back(column.field);
    }
    for (const ColumnName& amount : amount_columns(table, {formatline})) {
        // The column is redefined before the figures are written, and keeps its own decimals where
        // it has more than the print asks for.
        table.alter_column(amount, number_field(amount, 28, std::max(units.decimals, table.field(amount).decimals)));
        const bool is_money = std::ranges::find(not_money, amount) == not_money.end();
        for (Row row : table) {
            // An empty cell stays empty and does not become a nought.
            if (row.value(amount).is_null()) continue;
            const bool in_roubles = units.thousands && is_money && !(form.counted_lines && form.counted_lines(row));
            // In thousands with one decimal, 1234567 becomes 1234.567 and then 1234.6. A count is
            // not divided, only rounded.
            row.set(amount, (row.value(amount).as<Decimal>() / (in_roubles ? 1000 : 1)).rounded(units.decimals));
        }
    }
}

// A name that begins with a zero is only a code that stands in for one.
void drop_coded_names(Table& table) {
    for (const Field& field : Fields(table.fields())) {
        if (!field.is_text() || !field.name.name().contains(u"name")) continue;
        const TextColumn name(field.name);
        table.update([&](ConstRow row) { return row[name].startsWith(u'0'); }, [&](Row row) { row[name] = ""; });
    }
}

// The official forms write their line codes with three digits, 010 and not 10. A form whose printout gives the codes
// as text already is left as it is, and so is a sheet that prints no line code.
void print_line_codes(PreparedPrint& print) {
    // Tables and sheets are paired by position, and whatever one list has beyond the other is left
    // alone.
    for (std::size_t sheet = 0; sheet < std::min(print.tables.size(), print.form.sheets.size()); ++sheet) {
        Table& table = print.tables[sheet];
        const std::vector<PrintColumn>& printed = print.form.sheets[sheet].columns;
        if (!table.has(col::str_num) || !table.field(col::str_num).is_numeric()) continue;
        if (std::ranges::find(printed, col::str_num, &PrintColumn::field) == printed.end()) continue;
        table = with_printed_line_codes(std::move(table));
    }
}

void mark_totals(Table& table) {
    if (table.has(formatline)) return;
    table.add_column(integer_field(formatline));
    // A row without a mark, or a table without that column, counts as no total.
    for (Row row : table) row[formatline] = row.get(col::calc_mark).value_or(false) ? 1 : 0;
}

// A template may also name the tables of the year folder.
TableSource tables_of(const PreparedPrint& print, const YearFolder& folder) {
    // The source refers to `print` and `folder`, so both have to live until the export is over. A
    // table of the printout is found by its number or by its own name, and comes before one of the
    // same name in the folder.
    return [&](const QString& name) -> std::optional<Table> {
        for (std::size_t number = 1; const Table& table : print.tables) {
            if (one_of(name, print_table_name(number++), table.name().toLower())) return table;
        }
        return folder.tables().contains(name) ? std::optional(folder.read(name)) : std::nullopt;
    };
}

}  // namespace

std::vector<PrintTemplate> print_templates_of(const creport& report) {
    const ReportColumns& described = report.description().columns;
    std::vector<PrintTemplate> templates = report.description().prints;
    for (PrintTemplate& form : templates) {
        if (form.templ_name.isEmpty()) form.templ_name = "f_" + form_code(report.form());
        if (form.title.isEmpty()) form.title = report.form().form_name.trimmed();
        if (form.okud.isEmpty()) form.okud = okud_of(report);
        for (PrintSheet& sheet : form.sheets) {
            // Settled before the loop, because the first column added would make the list look
            // filled and stop the rest.
            const bool lists_none = sheet.columns.empty();
            for (const ReportColumn& column : described) {
                if (lists_none && column.is_shown && column.is_exchanged) sheet.columns.push_back({column.field});
            }
            for (PrintColumn& column : sheet.columns) column = resolved(column, described);
        }
    }
    return templates;
}

QString print_table_name(std::size_t number) {
    return u"table%1"_s.arg(number);
}

bool says_how_often(const PrintTemplate& form) {
    // The code is shortened first, so that a variant such as "0503127b" counts as well.
    return one_of(printed_okud(form.okud), u"0503117", u"0503127", u"0503128", u"0503317");
}

PreparedPrint prepare_print(const creport& report, const Table& shown, const PrintUnits& units) {
    Printout printout = report.print_proc(shown);
    const std::vector<PrintTemplate> templates = print_templates_of(report);
    const auto named = std::ranges::find(templates, printout.templ_name, &PrintTemplate::templ_name);
    // A printout that names no listed template gets the layout of the first one; at() throws when
    // the form describes none.
    PreparedPrint print{named == templates.end() ? templates.at(0) : *named, printout.tables, printout.texts,
                        printout.sheets_left_out};
    // A name that is not in the list still decides which template is opened.
    if (!printout.templ_name.isEmpty()) print.form.templ_name = printout.templ_name;

    // Neither merge() nor the insert() below replaces a text that is there, so the report's own
    // texts win over the header's, and those over the general ones.
    print.texts.merge(header_texts(report, print.form));
    if (print.form.header != PrintTemplate::Header::district) {
        print.texts.insert({{okud_text, printed_okud(print.form.okud)},
                            {main_table_text, print_table_name(1)},
                            {units_text, units.thousands ? "тыс.руб." : "рубли"},
                            {okei_text, units.thousands ? "384" : "383"}});
    }
    print_line_codes(print);
    for (int number = 0; Table & table : print.tables) {
        put_in_units(table, units, report.description());
        if (number < marked_tables && !table.any(getAbsStr(table, {formatline}))) {
            // Texts 48 to 51 belong to the first four tables: an empty "table2" writes to 49. The
            // assignment replaces what the report may have put there.
            print.texts[first_no_figures_text + number] = "Показатели отсутствуют";
        }
        mark_totals(table);
        ++number;
    }
    // Only the first table has its names cleared, and there has to be one, or at() throws.
    drop_coded_names(print.tables.at(0));
    return print;
}

std::optional<QString> print_form(const creport& report, const Table& shown, const PrintUnits& units) {
    const Context& context = report.context();
    // The report has the last word on the units, through its print_units().
    const PreparedPrint print = prepare_print(report, shown, report.print_units(units));
    const QString file = print.form.templ_name + ".xlt";
    // The template is looked for before the exporter is set up, so that a missing one ends in a
    // message and no path.
    if (!file_exists(resolve_path(template_folder(context), file))) {
        context.dialogs().inform(
            {"Запустите в Сервисе обновление шаблонов.", "Нет шаблона " + print.form.templ_name, Icon::warning});
        return std::nullopt;
    }

    CExportTableToExcel filler(file, context.report_date(report.month()), context.clock().today());
    filler.SetEnableNull(print.form.dashes_for_zeros, "-");
    filler.SetPath(template_folder(context), make_folder(context.reports_folder()));
    filler.SetMaxTEXT(text_count);
    for (const auto& [number, text] : print.texts) filler.SetText(number, text);
    // The first table is handed over directly, the others only when the template asks for them by
    // name.
    filler.set_tables(print.tables.front(), tables_of(print, context.folder()));
    filler.leave_out_sheets(print.sheets_left_out);
    using Copy = CExportTableToExcel::Copy;
    return filler.ExportToExel(context.dialogs(), print.form.cell_by_cell ? Copy::slow : Copy::fast);
}

}  // namespace zelmina

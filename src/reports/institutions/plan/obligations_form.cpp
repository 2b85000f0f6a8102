#include "reports/institutions/plan/obligations_form.h"

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "reports/engine/control_line.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::obligations_738 {
namespace {

using col::c;
using scheme_col::str_voc;

constexpr TextColumn eco_name{u"eco_name"};
constexpr TextColumn line_code{u"str_voc"};  // of the exported following years
constexpr FlagColumn s_plan{u"s_plan"};  // of 0503127's scheme: "Настройка графы ассигнований для печати и выгрузки"
constexpr FlagColumn voc_itog{u"voc_itog"};  // of the expenses' first line: they print their long names

const QString exported_expenses = "f738_r", exported_sources = "f738_i", exported_following_years = "f738_3";

// The three sections share this layout, which lets whole_form append them to one table and copy
// the control line back into the last of them.
Table printed_structure() {
    Table lines{memo_field(col::k_name), text_field(col::schem_str, 10), integer_field(col::str_num),
                text_field(col::kod, 27), logical_field(col::calc_mark)};
    for (const ColumnName& amount : amounts) lines.add_column(amount_field(amount));
    return lines;
}

// The following years cover rasdel 4 to 6 while their enumerator is 4, so a plain comparison would
// lose a line with rasdel 5 or 6. The other two sections match their one number.
bool in_section(ConstRow line, Section section) {
    return section == following_years ? is_following_years(line) : line[col::rasdel] == section;
}

// The named lines of a section with nothing in them.
Table scheme_lines(const Table& scheme, Section section) {
    Table lines = printed_structure();
    for (ConstRow line : scheme) {
        // Lines without a name are passed over. The amounts are set to 0 below rather than left
        // unset, so the later sums and comparisons have numbers to work on.
        if (!in_section(line, section) || is_blank(line[col::k_name])) continue;
        Row row = lines.append();
        row.assign(line, {col::k_name, col::str_num, col::calc_mark});
        row[col::schem_str] = str_templ(line[str_voc]);
        for (const ColumnName& amount : amounts) row[AmountColumn(amount)] = 0;
    }
    return lines;
}

// A missing table, a table without rows and an unset flag all read as false.
bool first_flag(const creport& report, QStringView table, const FlagColumn& flag) {
    if (!report.context().folder().has(table)) return false;
    return report.context().folder().read(table).first(flag).value_or(false);
}

Table saved(const creport& report, QStringView table) {
    // The table returned here has no columns at all, which is why whole_form asks for a column
    // with has() before it reads the KOSGU or sums the plan.
    if (!report.context().folder().has(table)) return {};
    return report.context().folder().read(table, {.organisations = {{report.org_id()}}, .month = report.month()});
}

// An expense's code: administrator, section, target article and kind.
QString expense_code(ConstRow row) {
    // The slices take at most 4, 5, 11 and 4 characters, so the code has up to 24 and fits the 27
    // of the printed column. Only blanks at the outer ends are trimmed off.
    return QString(slice(row[col::ved], 1, 4) + slice(row[col::rasd], 1, 5) + slice(row[col::cst], 1, 11) +
                   slice(row[col::vid], 1, 4))
        .trimmed();
}

// Printed line n comes from row n, and later steps pair the two tables by index, so rows must not
// be skipped or reordered here. Lines taken from the scheme, when there are no rows, have no such
// partner.
Table printed_expenses(const Table& rows, const Table& scheme) {
    Table lines = printed_structure();
    const auto first = scheme.find(equals(col::rasdel, int(expenses)));
    const QString total_code = first ? str_templ((*first)[str_voc]) : QString();
    for (ConstRow row : rows) {
        Row line = lines.append();
        line.assign(row, Columns{col::str_num, col::calc_mark} + amounts);
        line[col::k_name] = row[eco_name];
        line[col::kod] = row[col::calc_mark] ? QString() : expense_code(row);
        line[col::schem_str] = row[col::calc_mark] ? total_code : u"200"_s;
    }
    return lines.empty() ? scheme_lines(scheme, expenses) : lines;
}

// Every source stands on the section's one line, whatever line the classifier gave a code chosen by hand.
Table printed_sources(const Table& rows, const Table& scheme) {
    Table lines = printed_structure();
    const auto first = scheme.find(equals(col::rasdel, int(sources)));
    const QString line_code = first ? str_templ((*first)[str_voc]) : QString();
    for (ConstRow row : rows) {
        Row line = lines.append();
        line.assign(row, Columns{col::k_name, col::str_num, col::kod, col::calc_mark} + amounts);
        line[col::schem_str] = line_code;
    }
    return lines.empty() ? scheme_lines(scheme, sources) : lines;
}

Table printed_following_years(const Table& rows, const Table& scheme) {
    Table lines = printed_structure();
    for (ConstRow row : rows) {
        Row line = lines.append();
        line.assign(row, Columns{col::k_name, col::str_num, col::calc_mark} + amounts);
        line[col::schem_str] = row[line_code];
    }
    return lines.empty() ? scheme_lines(scheme, following_years) : lines;
}

// An expense without a KOSGU prints the name that the classifier gives its kind of expense or, without one, its
// target article, where that name runs on beyond its first part; every other line keeps its own.
void print_long_names(Table& printed, const Table& expense_rows, const YearFolder& folder) {
    // Without the classifier's table the lookup is built over an empty one and finds nothing, so
    // the names stay as they were. Codes are trimmed on both sides, in the key and in the value
    // looked for.
    const auto entries = [&](QStringView table, const TextColumn& code) {
        return Lookup(folder.has(table) ? folder.read(table) : Table(), trimmed(code));
    };
    const Lookup kinds = entries(u"vid_ras", col::vid), articles = entries(u"statya", col::cst);
    const Columns kind_name{col::v_name, ColumnName(u"v_name1")},
        article_name{col::st_name, col::st_name1, ColumnName(u"st_name2")};
    for (Row line : printed) {
        // Scheme lines printed for an empty section have no expense row behind them, so the loop
        // ends where the rows do.
        if (line.index() >= expense_rows.size()) break;
        const ConstRow row = expense_rows[line.index()];
        if (!is_blank(row[col::eco_st])) continue;
        // The kind of expense decides alone when it is filled: if the classifier lacks it, the
        // target article is not tried.
        const bool by_kind = !is_blank(row[col::vid]);
        if (!by_kind && is_blank(row[col::cst])) continue;
        const auto entry = by_kind ? kinds.find({row[col::vid].trimmed()}) : articles.find({row[col::cst].trimmed()});
        const Columns& parts = by_kind ? kind_name : article_name;
        // parts[1] is the second column of the name. When it is blank the line keeps its own name,
        // even though the entry was found.
        if (entry && !is_blank(entry->get(TextColumn(parts[1])).value_or(QString())))
            line[col::k_name] = long_name(*entry, parts);
    }
}

// Keeps a control line that the table already holds from being counted into the new one.
bool is_control(ConstRow row) {
    return Decimal::leading(row[line_code]) == control_line;
}

}  // namespace

bool is_following_years(ConstRow line) {
    return line[col::rasdel] >= 4 && line[col::rasdel] <= 6;
}

// The section's own reasons work differently for the two columns: for the obligations being taken
// they are added to the comparison with the plan, for those taken they replace it.
ReportColumns amount_columns(const AmountColours& own) {
    // The comparison is strict, so equal amounts are not painted. The tests capture by value
    // because they outlive this call.
    const auto less = [](AmountColumn small, AmountColumn large) {
        return [=](ConstRow row) { return row[small] < row[large]; };
    };
    const auto negative = [](AmountColumn column) { return [=](ConstRow row) { return row[column] < 0; }; };
    const RowTest being_taken = [less, also = own.being_taken](ConstRow row) {
        return less(c[4], c[5])(row) || (also && also(row));
    };
    // Column 8 has two thresholds. With a plan of 100 and 60 taken, monetary obligations of 80
    // meet the yellow test (60 < 80) but not the red one (100 < 80); 120 would meet both. Columns
    // 10 and 11 are read-only.
    return {
        amount_column(c[4], u"4.Утверждено плановых назначений"),
        amount_column(c[5], u"5.Принимаемые обязательства").red_if(being_taken),
        amount_column(c[6], u"6.Принято обязательств ").yellow_if(own.taken ? own.taken : RowTest(less(c[4], c[6]))),
        amount_column(c[7], u"7.из них с применением конкурентных способов").red_if(less(c[6], c[7])),
        amount_column(c[8], u"8.Денежные обязательства").red_if(less(c[4], c[8])).yellow_if(less(c[6], c[8])),
        amount_column(c[9], u"9.Исполнено денежных обязательств").red_if(less(c[4], c[9])),
        amount_column(c[10], u"10.Не исполнено принятых обязательств").read_only().yellow_if(negative(c[10])),
        amount_column(c[11], u"11.Не исполнено принятых денежных обязательств").read_only().yellow_if(negative(c[11])),
    };
}

MemberSum members(Columns sum_by) {
    // Braced initialisers run in order, so sum_by is tested for emptiness before it is moved from.
    // Keep rows ahead of sum_by. Without a key only details are summed; with one, the empty test
    // lets all lines through.
    return {.consolidator = Consolidator::either,
            .report_month_only = true,
            .rule = {.same_kind = true},
            .rows = sum_by.empty() ? RowTest(is_detail) : RowTest(),
            .sum_by = std::move(sum_by),
            .summed = amounts};
}

PrintTemplate print_template() {
    const std::vector<PrintColumn> columns{
        print_name(col::k_name, u"Наименование показателя", 40),
        print_code(col::schem_str, u"Код строки"),
        print_code(col::kod, u"Код по бюджетной классификации", 24),
        print_amount(c[4], u"Утверждено плановых назначений"),
        print_amount(c[5], u"Обязательства|принимаемые"),
        print_amount(c[6], u"Обязательства|принятые"),
        print_amount(c[7], u"Обязательства|из них с применением конкурентных способов"),
        print_amount(c[8], u"Обязательства|денежные"),
        print_amount(c[9], u"Исполнено денежных обязательств"),
        print_amount(c[10], u"Не исполнено|принятых обязательств"),
        print_amount(c[11], u"Не исполнено|денежных обязательств")};
    // The sheets must stay in the order of the tables that whole_form returns, and templ_name is
    // the same in both.
    return {.templ_name = "f_738",
            .title = "ОТЧЕТ ОБ ОБЯЗАТЕЛЬСТВАХ УЧРЕЖДЕНИЯ",
            .okud = "0503738",
            .header = PrintTemplate::Header::institution,
            .sheets = {
                {.heading = "1. Обязательства текущего (отчетного) финансового года по расходам", .columns = columns},
                {.heading = "2. Обязательства текущего (отчетного) финансового года по выплатам источников "
                            "финансирования дефицита учреждения",
                 .columns = columns},
                {.heading = "3. Обязательства финансовых годов, следующих за текущим (отчетным) финансовым "
                            "годом",
                 .columns = columns}}};
}

Printout whole_form(const creport& report, Section open, const Table& shown) {
    const Table& scheme = report.scheme();
    const auto rows_of = [&](Section section, QStringView table) {
        return section == open ? shown : saved(report, table);
    };
    // Printed from the following years, the expenses leave out the lines that have nothing up to what is left of
    // the obligations taken.
    Table expense_rows = rows_of(expenses, u"kras_738");
    // The filter has to run before printed_expenses, since the steps below match printed lines
    // with expense rows by index. Column 11 is not tested, so an expense with an amount there
    // alone is left out.
    if (open == following_years)
        expense_rows = expense_rows.filter(holds_amounts({c[4], c[5], c[6], c[7], c[8], c[9], c[10]}));
    Table parts[] = {printed_expenses(expense_rows, scheme), printed_sources(rows_of(sources, u"kist_738"), scheme),
                     printed_following_years(rows_of(following_years, u"k_738"), scheme)};
    if (open == following_years && expense_rows.has(col::eco_st)) {
        const auto first = scheme.find(equals(col::rasdel, int(expenses)));
        if (first && first->get(voc_itog).value_or(false))
            print_long_names(parts[0], expense_rows, report.context().folder());
    }

    // Printed from the following years, the plan follows the setting of 0503127's column of appropriations: where
    // the expenses plan nothing in all, their lines of a KOSGU print none; where they do, the budget's first kind
    // prints no plan at all.
    const bool plan_by_0503127 = open == following_years && first_flag(report, u"templ27", s_plan);
    // Totals are excluded, otherwise the same plan would be counted more than once. Amounts keep
    // their signs: details of 50 and -50 give 0 and lead to the branch below.
    const Decimal planned = expense_rows.has(col::c[4]) ? expense_rows.sum(c[4], is_detail) : Decimal();
    if (plan_by_0503127 && planned == 0 && expense_rows.has(col::eco_st)) {
        for (Row line : parts[0]) {
            if (line.index() < expense_rows.size() && !is_blank(expense_rows[line.index()][col::eco_st]))
                line[c[4]] = 0;
        }
    }

    Table all = printed_structure();
    for (const Table& part : parts) all.append(part);
    const Row control = append_control_line(all, scheme, amounts,
                                            [](ConstRow row) { return is_total(row) && is_blank(row[col::kod]); });
    parts[2].append(control);
    if (plan_by_0503127 && planned != 0 && report.context().settings.qmembase.vidbud_bas == 1) {
        for (Table& part : parts) part.fill(c[4], 0);
        all.fill(c[4], 0);
    }

    Decimal filled;
    for (ConstRow row : all) {
        for (const AmountColumn& column : {c[4], c[5], c[6], c[7], c[8], c[9]}) filled += abs(row[column]);
    }
    if (filled == 0) {
        for (Table& part : parts) part.clear();
    }
    return {.templ_name = "f_738", .tables = {parts[0], parts[1], parts[2]}};
}

KeysystemsStep control_line_exported(const creport& report) {
    // The step keeps a reference to the report, which must therefore live until the step has run.
    return {"line 999", {}, [&report](Table rows, KeysystemsExport& run) {
                ExportTables& tables = run.other_tables;
                const QString& own = report.form().ei_alias;
                // The rows of this report join the other tables under their alias while the line
                // is made, so that they can be found by name like the rest. They are taken out
                // again at the end and returned, with whatever was added to them.
                tables[own] = std::move(rows);
                // Of the following years their total counts, since line 911 is a part of line 910.
                export_control_line(
                    tables,
                    {.counted = {{exported_expenses, is_detail},
                                 {exported_sources, is_detail},
                                 {exported_following_years,
                                  [](ConstRow row) { return is_total(row) && !is_control(row); }}},
                     .holder = exported_following_years,
                     .per = {col::month_n, col::inn, col::plat_mark},
                     .amounts = amounts,
                     .line_code = line_code,
                     .fields = {integer_field(col::month_n), text_field(col::inn, 20), text_field(col::org_name, 254),
                                text_field(col::plat_mark, 20), memo_field(ColumnName(u"mdk")),
                                text_field(line_code, 3), logical_field(col::calc_mark)},
                     .empty = {integer_field(col::str_num), text_field(col::kod, 20)}});
                return std::move(tables.extract(own).mapped());
            }};
}

}  // namespace zelmina::obligations_738

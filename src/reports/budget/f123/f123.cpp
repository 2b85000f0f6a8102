// 0503123, the report on cash flows.

#include "reports/budget/f123/f123.h"

#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/opening_balances.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace flow_col;

constexpr FlagColumn iskl{u"iskl"};        // исключить: the line is left out
constexpr FlagColumn flag{u"flag"};        // the line came with the КОСГУ of September 2018
constexpr FlagColumn fag0{u"fag0"};        // in that autumn it had to equal the sum of its sub-lines, `kont4`
constexpr FlagColumn voc_imp{u"voc_imp"};  // an import takes column 5 from last year's folder
constexpr IntColumn k_exp{u"k_exp"};       // the line's code in Keysystems

const Columns amounts{this_year, last_year};

// Keysystems knows the taxes and duties (line 301) under the КОСГУ of the other expenses that they belong to.
constexpr int taxes_line = 301;
constexpr QStringView taxes_code_in_keysystems = u"290";

// check() sets these marks and describe() colours them: 5 and 9 turn an amount yellow, the others
// red. The two amount columns have separate digits, so a finding in one does not colour the other.
constexpr ErrorDigit wrong_sign{1}, wrong_sign_last_year{2}, not_spread{7}, unusual{5}, unusual_last_year{9};

// A detail line marked "#" takes its sub-lines' sum where it has no amount of its own; an amount
// already there stands. Other lines follow their total mark.
Takes takes_by_sign(ConstRow line) {
    return is_detail(line) && line[col::znak].trimmed() == u"#" ? Takes::sum_where_empty : by_total_mark(line);
}

// Other programs write "0" where a line has no КОСГУ.
QString kosgu_of(ConstRow row) {
    // What follows the third character is ignored. "000" and "0" both count as no КОСГУ and give
    // an empty string, so they match a scheme line whose code is blank.
    const QString code = row[col::str_kod].trimmed().left(3);
    return Decimal::leading(code).is_zero() ? QString() : code;
}

// Builds the key by which rows of other programs meet scheme lines: line code, КОСГУ, start of the
// name. Without КОСГУ its place stays in the key, but empty. A length of 0 empties the name too,
// so names no longer matter. Rows and scheme must be keyed by the same function.
KeyOf by_code_and_name(int name_length, bool with_kosgu = true) {
    return [=](ConstRow row) {
        return Key{row[col::str_num], with_kosgu ? kosgu_of(row) : QString(),
                   row[col::k_name].trimmed().left(name_length)};
    };
}

}  // namespace

Table in_keysystems_lines(Table rows, const Table& scheme) {
    constexpr int name_length = 70;
    const Table exported = scheme.filter(std::not_fn(equals(k_exp, 0)));
    const KeyOf named = by_code_and_name(name_length, false), exact = by_code_and_name(name_length);
    // The two keys do different work: code and name decide whether a row stays, and the stricter
    // key with КОСГУ decides whether it is renumbered. A row known by name but with another КОСГУ
    // therefore stays under its own code.
    const Lookup known(exported, named), recoded(exported, exact);

    rows.erase_if([&](ConstRow row) { return !known.contains(named(row)); });
    for (Row row : rows) {
        if (const auto line = recoded.find(exact(row))) row[col::str_num] = (*line)[k_exp];
        // Tested after the recoding above, so the number compared is the one that the row leaves
        // with.
        if (row[col::str_num] == taxes_line) row[col::str_kod] = taxes_code_in_keysystems.toString();
    }
    return rows;
}

Table from_keysystems_lines(Table rows, const Table& scheme) {
    const QString own = scheme.first(col::str_kod, equals(col::str_num, taxes_line)).value_or(QString());
    rows.update(
        [](ConstRow row) {
            return row[col::str_num] == taxes_line && row[col::str_kod].trimmed() == taxes_code_in_keysystems;
        },
        [&](Row row) { row[col::str_kod] = own; });
    return rows;
}

void number_lines(Table& rows, const Table& scheme) {
    const RowTest has_no_number = equals(str_num1, 0);
    if (!rows.any(has_no_number)) return;
    // The first pass needs 50 characters of the name to agree, which separates lines sharing code
    // and КОСГУ. The second drops the name and reaches rows whose name is worded differently.
    // Since the test for 0 is repeated, it leaves the numbers given by the first pass alone.
    for (const KeyOf& key : {by_code_and_name(50), by_code_and_name(0)}) {
        const Lookup lines(scheme, key);
        rows.update(has_no_number, [&](Row row) {
            if (const auto line = lines.find(key(row))) row[str_num1] = (*line)[str_num1];
        });
    }
}

namespace {

// Fills and checks the form. Rows come from postings, an import or last year's lines; itog_click()
// then numbers them, lays them on the scheme, totals them and, on entry, has check() mark them.
// str_num1 ties these steps together, so a row without it finds no line.
class f_123 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }
    KeysystemsSteps keysystems_steps() override {
        return {{"lines of the export", {}, [this](Table rows, KeysystemsExport& run) {
                     return in_exported_lines(std::move(rows), run);
                 }}};
    }
    KristaMap krista_map() const override {
        return {.columns = {{col::str_num, col::str_num},
                            {col::k_name, col::k_name},
                            {this_year, this_year},
                            {col::str_kod, col::str_kod, KristaColumn::Conversion::text}}};
    }

private:
    Table in_exported_lines(Table rows, KeysystemsExport& run);
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { set_rows(lines_with_last_year(*this).value_or(blank_lines(*this))); }
    Table import_rows(Table rows, const ImportOptions&) override;

    // With checks_sub_lines() this splits 2018 in two: August has the older КОСГУ and no check of
    // sub-lines, September the reverse. In other years both are false.
    bool has_older_kosgu() const { return context().year() == 2018 && month() <= 8; }
    bool checks_sub_lines() const { return context().year() == 2018 && month() > 8; }
    void number_lines(Table& rows);
    void check(Table& lines) const;
};

const ReportClass<f_123> registered("f_123");

FormDescription f_123::describe() const {
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 30),
                key_column(col::k_name, u"1.Наименование показателя", 480),
                key_column(col::str_num, u"2.Код строки", 50),
                key_column(col::str_kod, u"3.Код по КОСГУ", 50),
                amount_column(this_year, u"4.За отчетный период")
                    .yellow_if(unusual)
                    .red_if(wrong_sign)
                    .red_if(not_spread),
                amount_column(last_year, u"5.За аналогичный период прошлого финансового года")
                    .yellow_if(unusual_last_year)
                    .red_if(wrong_sign_last_year),
            },
        .working_fields = {amount_field(col::kont4), logical_field(fag0)},
        .uni_key = {str_num1},
        .candkey = {str_num1},
        .vkl_maska = amounts,
        .members = {.consolidator = Consolidator::either_code, .sum_by = {str_num1}, .summed = amounts},
        .traits = {.shaded_as_totals = checks_sub_lines()
                                           ? RowTest([](ConstRow line) { return line.get(fag0).value_or(false); })
                                           : RowTest()},
        .prints = {{.templ_name = "f_123",
                    .title = "ОТЧЕТ О ДВИЖЕНИИ ДЕНЕЖНЫХ СРЕДСТВ",
                    .sheets = {{.columns = {{col::k_name},
                                            print_code(col::str_num, u"Код строки"),
                                            {col::str_kod},
                                            {this_year},
                                            {last_year}}}}}},
    };
}

Calculation f_123::from_postings() {
    std::function<void(Transaction&)> copies;
    // `copies` is filled by this call and must be handed on as on_save below, or the files read
    // would not be kept with the saved report.
    const Postings postings = cash_postings(*this, scheme(), copies);
    if (postings.empty()) return {};

    // The form's lines come first and the flows are appended as further rows with the same
    // str_num1; nothing is added together at this point.
    Table lines = lines_with_last_year(*this).value_or(blank_lines(*this));
    lines.append(cash_flows(*this, postings));
    Calculation calculation = Calculation::of(lines);
    calculation.on_save = copies;
    return calculation;
}

void f_123::number_lines(Table& rows) {
    // The qualification is needed: inside the class the member of the same name hides the free
    // function.
    zelmina::number_lines(rows, scheme());
    // Rows still at 0 matched no scheme line by either key. Total rows among them are not
    // reported, as their sums are made anew from details.
    tell_dropped(rows.filter(equals(str_num1, 0)).filter(is_detail));
}

Table f_123::itog_click(Table rows, const Totals& totals) {
    // Must come first: the rows are laid on the scheme by str_num1, which imported rows may lack.
    number_lines(rows);
    // Up to August 2018 the lines that came with the new КОСГУ are left out; in other periods
    // those marked `iskl` are.
    const Table in_force = scheme().filter(equals(has_older_kosgu() ? flag : iskl, false));
    Table lines = lay_on_scheme(rows, in_force, org_id(), str_num1).sorted_by({col::org_id, str_num1});
    // For lines with `fag0` in the autumn of 2018 the sum of column 4 goes to kont4, so that the
    // entered amount survives for check() to compare.
    total_within_masks(lines, amounts,
                       {.key = str_num1,
                        .amounts = amounts,
                        .takes = takes_by_sign,
                        .control_sums = {{this_year, col::kont4}},
                        .controlled = [&](ConstRow line) { return checks_sub_lines() && line[fag0]; }});
    if (totals.entry()) check(lines);
    // Control lines go after the check, which may still need them, and just when both columns and
    // kont4 are empty.
    lines.erase_if([](ConstRow line) {
        return is_control_line(line) && !has_amounts(line, {this_year, last_year, col::kont4});
    });
    return lines;
}

void f_123::check(Table& lines) const {
    // The changes of balances under their management are the financial body's alone.
    const auto managing_balances = [](const AmountColumn& column) {
        // The column is captured by value, because the test outlives this call. Both bounds belong
        // to the range: 461 and 464 with an amount are marked, 465 is not.
        return
            [=](ConstRow line) { return line[col::str_num] >= 461 && line[col::str_num] <= 464 && line[column] != 0; };
    };
    mark_rows(lines, wrong_sign, breaks_sign_rule(this_year));
    mark_rows(lines, wrong_sign_last_year, breaks_sign_rule(last_year));
    if (checks_sub_lines()) {
        mark_rows(lines, not_spread, [](ConstRow line) { return line[fag0] && line[this_year] != line[col::kont4]; });
    }
    mark_rows(lines, unusual, managing_balances(this_year));
    mark_rows(lines, unusual_last_year, managing_balances(last_year));
}

Table f_123::in_exported_lines(Table rows, KeysystemsExport&) {
    rows = in_keysystems_lines(std::move(rows), scheme());
    for (Row row : rows) {
        // Integer division picks codes 900 to 999, for example 910 / 100 = 9. It follows the
        // recoding because it must see the Keysystems codes, and precedes the sort, which goes by
        // section first.
        if (row[col::str_num] / 100 == 9) row[col::rasdel] = cash_balances;
    }
    return rows.sorted_by({col::rasdel, col::str_num});
}

Table f_123::import_rows(Table imported, const ImportOptions& options) {
    // The taxes come back from Keysystems under the code that they left with: they take their line's own again,
    // or the line would find no place in the form and its sum would fall out of the expenses.
    if (options.source == ImportSource::keysystems) imported = from_keysystems_lines(std::move(imported), scheme());
    const std::optional<Table> earlier = option(voc_imp) ? lines_with_last_year(*this) : std::nullopt;
    if (!earlier) return imported;
    // Column 5 of the import is dropped before last year's lines are appended, or both would
    // supply figures for it.
    Table merged = working_form(imported.without({last_year}));
    merged.append(*earlier);
    return merged;
}

}  // namespace

RowTest breaks_sign_rule(const AmountColumn& column) {
    return [column](ConstRow line) {
        // Zero breaks neither rule, and a line with any other mark, such as "#" or none, passes.
        // With "-", 5 breaks the rule and -5 does not.
        const QString znak = line[col::znak].trimmed();
        return (znak == u"-" && line[column] > 0) || (znak == u"+" && line[column] < 0);
    };
}

}  // namespace zelmina

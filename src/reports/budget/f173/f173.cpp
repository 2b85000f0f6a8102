// 0503173, the changes of the balance's currency: each line of the balance at the end of last year and at the start
// of this one, and the change by its reasons.

#include "reports/budget/f173/f173.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f175/obligation_lines.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/opening_balances.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

constexpr AmountColumn last_year_end = c[1], year_start = c[2], change = c[3];
const Columns amounts{c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
const Columns by_reason{c[4], c[5], c[6], c[7], c[8], c[9]};

constexpr ErrorDigit reasons_differ{1};      // the reasons do not add up to the change
constexpr ErrorDigit not_the_difference{8};  // the change is not the difference of the two balances

constexpr TextColumn str_num0{u"str_num0"};  // the lines of last year's balance that make column 1
constexpr FlagColumn voc_kons{u"voc_kons"};  // the consolidating organisation's form is the sum of the others'

constexpr int last_asset_line = 350;

// A line that the official balance lacks takes no part in the balances.
bool is_working_line(ConstRow row) {
    return row[col::chet].contains(u"**");
}

PrintSheet sheet(QStringView side) {
    return {.columns = {print_name(col::bal_name, side),
                        print_code(col::str_num, u"Код строки"),
                        {c[3], "Сумма изменений|всего"},
                        {c[4], "Сумма изменений|по кодам причин|01"},
                        {c[5], "Сумма изменений|по кодам причин|02"},
                        {c[6], "Сумма изменений|по кодам причин|03"},
                        {c[7], "Сумма изменений|по кодам причин|04"},
                        {c[8], "Сумма изменений|по кодам причин|05"},
                        {c[9], "Сумма изменений|по кодам причин|06"}}};
}

}  // namespace

namespace {

const ReportClass<f_173> registered("f_173");

}  // namespace

FormDescription f_173::describe() const {
    FormDescription form{
        .columns = {key_column(col::bal_name, u"1.Наименование", 254).from_scheme(),
                    key_column(col::chet, u"2.Код счета", 70).from_scheme(),
                    key_column(col::str_num, u"2.Код строки", 60)},
        .vkl_maska = amounts,
        .members = {.consolidator = option(voc_kons) ? std::optional(Consolidator::either) : std::nullopt,
                    .rule = {.same_kind = true},
                    .sum_by = {col::rasdel, col::str_num}},
        .saving = {.del_save = holds_amounts(totalled())},
        .prints = {{.templ_name = "f_173",
                    .title = "СВЕДЕНИЯ ОБ ИЗМЕНЕНИИ ОСТАТКОВ ВАЛЮТЫ БАЛАНСА",
                    .sheets = {sheet(u"АКТИВ"), sheet(u"ПАССИВ")}}},
    };
    form.columns.push_back(amount_column(c[1], u"1.На конец предыдущего года"));
    form.columns.push_back(amount_column(c[2], u"2.На начало отчетного года"));
    form.columns.push_back(amount_column(change, u"3.Сумма изменений, всего ")
                               .tint_if(Tint::confirmed, not_the_difference)
                               .red_if(reasons_differ));
    const QStringView reasons[] = {u"4. по коду причины 01 ", u"5. по коду причины 02  ", u"6. по коду причины 03 ",
                                   u"7. по коду причины 04 ", u"8. по коду причины 05 ",  u"9. по коду причины 06 "};
    for (std::size_t k = 0; k < by_reason.size(); ++k) form.columns.push_back(amount_column(by_reason[k], reasons[k]));
    form.columns.push_back(plain_column(col::rasdel, u"Раздел", 50).shown(false));
    return form;
}

Columns f_173::members_changes() const {
    return {change, c[4], c[5], c[6], c[7], c[8], c[9]};
}

Columns f_173::totalled() const {
    return amounts;
}

QString f_173::kind_of(int org_id, const Organisations& directory, const SupportKinds& kinds) const {
    if (org_id == 0 || org_id == this->org_id()) return vbd();
    const Organisation* organisation = directory.find(org_id);
    return organisation ? kinds.vbd(organisation->plat_mark) : vbd();
}

QString f_173::mask_of(const QString& mask, int org_id, const Organisations& directory,
                       const SupportKinds& kinds) const {
    const bool temporary = kind_of(org_id, directory, kinds) == digit_of(Funding::temporary_disposal);
    return QString(int(amounts.size()), mask.size() > (temporary ? 1 : 0) ? mask[temporary ? 1 : 0] : QChar(u'9'));
}

f_173::Balances f_173::balances() const {
    // The balances are kept under the organisation's row of budget activity, whatever the kind of this form.
    Balances found{.plat_mark = SupportKinds(folder()).b_plat_mark()};
    const OrganisationType type = context().OrgType();
    if (type == OrganisationType::financial_body && organisation().inn != context().KodB()) {
        found.tables = {"k_130", "k_140"};
    } else if (type < OrganisationType::financial_body) {
        found.tables = {"k_130"};
    } else {
        found.tables = {"k_120"};
    }
    const bool of_budget_activity = vbd() == digit_of(Funding::budget);
    found.opening = of_budget_activity ? c[3] : c[4];
    found.closing = of_budget_activity ? c[6] : c[7];
    return found;
}

Table f_173::balance_lines() const {
    const Balances balance = balances();
    const QStringList& tables = balance.tables;
    const AmountColumn opening = balance.opening, closing = balance.closing;
    const Organisations directory(folder());
    const Organisation* keeper = directory.find(organisation().inn, balance.plat_mark);
    Organisation balance_keeper = organisation();
    balance_keeper.plat_mark = balance.plat_mark;

    // Last year's lines that the official balance lacks are kept apart: a line of the scheme may name one that no
    // official line has, as the year's closing entries carry what the settlements with the financial body held into
    // the result of the years before.
    std::map<int, Decimal> this_year, last_year, last_years_working;
    if (keeper) {
        for (const QString& table : tables) {
            if (!folder().has(table)) continue;
            const Table rows = folder().read(table, {.organisations = {{keeper->id}}, .month = month()});
            for (ConstRow row : rows) {
                if (!is_working_line(row)) this_year[row[col::str_num]] += row[opening];
            }
        }
    }
    const YearFolder* then = context().last_year();
    if (then && then->has(tables.front())) {
        for (const QString& table : tables) {
            if (!then->has(table)) continue;
            const std::optional<Table> rows = rows_in_folder(*then, table, balance_keeper, 12);
            if (!rows) break;
            for (ConstRow row : *rows) {
                const int number = row[col::str_num];
                const Decimal amount = number == balance.reversed_last_year ? -row[closing] : row[closing];
                (is_working_line(row) ? last_years_working : last_year)[number] += amount;
            }
        }
    }

    Table lines = working_form(section_lines().structure());
    for (ConstRow line : section_lines()) {
        const int number = line[col::str_num];
        const QString sources = line.value(str_num0).is_empty() ? QString() : line[str_num0].trimmed();
        const bool has_last_year = !sources.isEmpty() && !is_working_line(line) && !last_year.empty();
        if (!this_year.contains(number) && !has_last_year) continue;
        Row row = lines.append();
        row[col::str_num] = number;
        row[col::rasdel] = line[col::rasdel];
        row[col::bal_name] = line[col::bal_name];
        row[col::chet] = line[col::chet];
        row[col::calc_mark] = line[col::calc_mark];
        if (const auto found = this_year.find(number); found != this_year.end()) row[year_start] = found->second;
        if (has_last_year) {
            const LineList list = LineList::of_earlier_report(sources, balance.code_width);
            Decimal sum;
            const auto closed = [&](int listed) {
                const auto official = last_year.find(listed);
                return official != last_year.end() ? official->second : last_years_working[listed];
            };
            for (const int added : list.added) sum += closed(added);
            for (const int subtracted : list.subtracted) sum -= closed(subtracted);
            row[last_year_end] = sum;
        }
    }
    return lines;
}

Calculation f_173::from_postings() {
    Table lines = balance_lines();
    // A consolidating organisation without the sum of the forms keeps its own balances, and its members' reasons.
    if (consolidates(context(), organisation())) {
        Table reasons = rows_of_members(context(), form().param_str, organisation(), month(), {.same_kind = true});
        Columns cleared;
        for (const ColumnName& column : amounts) {
            if (!contains(members_changes(), column)) cleared.push_back(column);
        }
        for (Row row : reasons) clear_amounts(row, cleared);
        lines.append(working_form(reasons));
        lines = lines.sum_by({col::rasdel, col::str_num}, amounts);
    } else if (keeps_entered_reasons()) {
        // The balances give the change, the accountant its reasons: those entered on a line stay with it.
        obligation_lines::keep_completed(lines, rows(), is_detail,
                                         {.same = {col::rasdel, col::str_num}, .amounts = by_reason});
    }
    return Calculation::of(own_form(lines.sorted_by({col::str_num})));
}

Table f_173::itog_click(Table rows, const Totals&) {
    const Organisations directory(folder());
    const SupportKinds kinds(folder());
    Table lines = lay_on_scheme(rows, section_lines(), org_id());
    // The first letter of the scheme's mask governs every kind of support but temporary disposal, the second that.
    for (Row line : lines) line[col::maska] = mask_of(line[col::maska], line[col::org_id], directory, kinds);
    // Only a computed line takes its sum; a line that is entered keeps its figures whatever its sign.
    total_by_links(lines, {.passes = link_passes(), .amounts = totalled(), .takes = by_sign_of_total});
    if (lines.any([](ConstRow line) { return !line[last_year_end].is_zero() || !line[year_start].is_zero(); })) {
        for (Row line : lines) line[change] = line[year_start] - line[last_year_end];
    }
    lines = lines.sorted_by({col::org_id, col::rasdel, col::str_num});
    if (control_line_by_balances()) {
        lines.erase_if([](ConstRow line) {
            return is_control_line(line) && !has_amounts(line, {last_year_end, year_start, change});
        });
    } else {
        drop_empty_control_lines(lines);
    }
    update_maska(lines, amounts);

    mark_rows(lines, reasons_differ, [](ConstRow line) {
        Decimal reasons;
        for (int k = 4; k <= 9; ++k) reasons += line[c[k]];
        return reasons != line[change];
    });
    mark_rows(lines, not_the_difference,
              [](ConstRow line) { return line[change] != line[year_start] - line[last_year_end]; });
    if (const auto wrong = lines.find([](ConstRow line) { return line[col::id] != 0; })) focus(wrong->index());
    return lines;
}

// A report without balances to start from has its blank lines, for figures entered by hand.
void f_173::new_templ() {
    Calculation calculation = calculateform();
    if (calculation.rows.empty()) calculation = Calculation::of(blank_lines(*this));
    take(std::move(calculation));
}

// Rows that come without the balances take them from this year's and last year's. The sender sends only the lines
// whose change it explains, but columns 1 and 2 are the whole balance: every line of it comes in, as a calculation
// gives it, or the totals of the sides would hold only the lines sent and the control line would show the rest.
// The totals then make each change the difference of the balances, so they are taken only when that difference is
// the change sent on every line: a report whose change the balances kept here do not give arrives as it was sent.
Table f_173::import_rows(Table rows, const ImportOptions&) {
    Decimal balances;
    for (ConstRow row : rows) balances += abs(Decimal(row[last_year_end])) + abs(Decimal(row[year_start]));
    if (balances != 0) return rows;
    const Lookup lines(balance_lines(), {col::str_num});
    const Lookup sent(rows, {col::str_num});
    const bool rewrites_a_change = rows.any([&](ConstRow row) {
        const auto line = lines.find({row[col::str_num]});
        const Decimal difference = line ? Decimal((*line)[year_start]) - Decimal((*line)[last_year_end]) : Decimal();
        return Decimal(row[change]) != difference;
    });
    if (rewrites_a_change) return rows;
    for (Row row : rows) {
        const auto line = lines.find({row[col::str_num]});
        row[last_year_end] = line ? Decimal((*line)[last_year_end]) : Decimal();
        row[year_start] = line ? Decimal((*line)[year_start]) : Decimal();
    }
    for (ConstRow line : lines.table()) {
        if (!sent.contains({line[col::str_num]})) rows.append(line);
    }
    return rows.sorted_by({col::str_num});
}

Printout f_173::print_proc(const Table& shown) const {
    Printout printout;
    // The balances are not printed: without the rows of zeros, a line whose change is 0 would be a row of dashes.
    const auto printed = [this](ConstRow line) {
        return !prints_changes_only() || zero_rows_shown() || !line[change].is_zero();
    };
    for (const bool assets : {true, false}) {
        Table lines = shown.filter(
            [&](ConstRow line) { return (int(line[col::str_num]) <= last_asset_line) == assets && printed(line); });
        for (Row line : lines) {
            if (line[col::bal_name].contains(u"I.") || line[col::bal_name].contains(u"IV.")) line[col::str_num] = 0;
        }
        printout.tables.push_back(with_printed_line_codes(lines));
    }
    return printout;
}

}  // namespace zelmina

// 0503320, the balance of execution of a consolidated budget: the members' balances 0503120 by the levels of their
// budgets, at the start of the year and at the end of the period, less what the budgets of the district owe each
// other.

#include <set>

#include <QRegularExpression>

#include "app/organisation_types.h"
#include "calc/by_level.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/consolidated/balance_corrections.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;
using namespace col320;

constexpr TextColumn bal_name{u"bal_name"};
constexpr TextColumn mask{u"mask"};  // of the scheme: "x" hides the exclusions at the start, then at the end

// At the start of the year: the consolidated budget, its exclusions, and the levels ГО, МР, ГП, СП, with a copy of
// the consolidated budget where the form has the budgets of a subject; the same at the end of the period.
const ConsolidatedColumns opening{.consolidated = c[5],
                                  .levels = {c[9], c[12], c[13], c[14]},
                                  .corrections = {c54, c55, c56},
                                  .excluded = c[6],
                                  .consolidated_copy = c[3]};
const ConsolidatedColumns closing{.consolidated = c[18],
                                  .levels = {c[22], c[25], c[26], c[27]},
                                  .corrections = {c67, c68, c69},
                                  .excluded = c[19],
                                  .consolidated_copy = c[16]};

const Columns masked{c[5],  c[6],  c[9],  c[12], c[13], c[14], c[18], c[19], c[22],
                     c[25], c[26], c[27], c54,   c55,   c56,   c67,   c68,   c69};

// The row mask: the line's level mark on its consolidated and level columns, the scheme's `mask` on the exclusions.
QString row_mask(ConstRow line) {
    const QString level = slice(line[col::maska].trimmed(), 1, 1);
    const QString start = slice(line[mask], 1, 1), end = slice(line[mask], 2, 1);
    return level + start + level.repeated(5) + end + level.repeated(4) + start.repeated(3) + end.repeated(3);
}

// Lines whose amounts cannot be negative: assets, and the payables that are never in debit.
bool may_not_be_negative(ConstRow line) {
    const int number = line[col::str_num];
    const QString account = line[col::chet];
    return (number >= 10 && number <= 14) || number == 40 || (number >= 50 && number <= 94) || number == 110 ||
           (number >= 170 && number <= 203) || u"30402*30301*30403"_s.contains(slice(account, 2, 5)) ||
           u"206*208*302"_s.contains(slice(account, 2, 3));
}

// The sign checks of a column, by its mark: a negative amount where none may be, anything on the lines that must
// be empty (534, and in December the result of the cash operations, 333).
struct SignCheck {
    AmountColumn column;
    CellMark mark;
    bool closing;
};

const std::array sign_checks{
    SignCheck{c[5], {u'1'}, false},  SignCheck{c[9], {u'2'}, false},  SignCheck{c[12], {u'3'}, false},
    SignCheck{c[13], {u'4'}, false}, SignCheck{c[14], {u'5'}, false}, SignCheck{c[18], {u'6'}, true},
    SignCheck{c[22], {u'7'}, true},  SignCheck{c[25], {u'8'}, true},  SignCheck{c[26], {u'9'}, true},
    SignCheck{c[27], {u'0'}, true},
};

constexpr ErrorDigit opening_excluded_too_much{2}, closing_excluded_too_much{3};

CellMark mark_of(const AmountColumn& column) {
    return std::ranges::find(sign_checks, column, &SignCheck::column)->mark;
}

class k_320 : public creport {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }
};

const ReportClass<k_320> registered("k_320");

FormDescription k_320::describe() const {
    const auto level = [](const AmountColumn& column, QStringView caption, RowTest also = {}) {
        return amount_column(column, caption).red_if([column, also](ConstRow row) {
            return mark_of(column)(row) || (also && also(row));
        });
    };
    LevelMap by_level = into_levels(c[3], opening.levels);
    for (const LevelPlacement& placement : into_levels(c[6], closing.levels)) by_level.push_back(placement);
    std::vector<PrintColumn> printed{print_name(bal_name, u"Наименование показателя"),
                                     print_codes(col::chet, u"Код счета бюджетного учета", 24),
                                     print_code(col::str_num, u"Код строки")};
    for (PrintColumn& column : printed_side(opening, u"На начало года|")) printed.push_back(std::move(column));
    for (PrintColumn& column : printed_side(closing, u"На конец отчетного периода|"))
        printed.push_back(std::move(column));
    FormDescription form{
        .columns =
            {
                key_column(bal_name, u"1.Наименование показателя", 230),
                key_column(col::chet, u"2.Код счета", 130),
                key_column(col::str_num, u"3.Код строки", 50),
                amount_column(c[3], u"3. Конс. БС РФ").shown(false),
                amount_column(c[4], u"4. Суммы, подлежащие исключению").shown(false),
                amount_column(c[5], u"5.Начало: конс. БС РФ").read_only().red_if(mark_of(c[5])),
                amount_column(c[6], u"6. Суммы, подлежащие исключению ").read_only().red_if(opening_excluded_too_much),
                amount_column(c[7], u"7. Бюджет субъекта").shown(false),
                amount_column(c[8], u"8. Бюджеты городов федерального значения").shown(false),
                level(c[9], u"9.Начало: бюджеты городских округов"),
                amount_column(c[10], u"10. Бюджеты ГО с внутригородским делением").shown(false),
                amount_column(c[11], u"11. Бюджеты внутригородских районов").shown(false),
                level(c[12], u"12.Начало:бюджеты муниципальных районов", opening_excluded_too_much),
                level(c[13], u"13.Начало: бюджеты ГП", opening_excluded_too_much),
                level(c[14], u"14.Начало: бюджеты СП", opening_excluded_too_much),
                amount_column(c[15], u"15. Бюджет ТГВФ").shown(false),
                amount_column(c[16], u"16. Конс. БС РФ").shown(false),
                amount_column(c[17], u"17. Суммы, подлежащие исключению").shown(false),
                amount_column(c[18], u"18.Конец: конс. БС РФ").read_only().red_if(mark_of(c[18])),
                amount_column(c[19], u"19. Суммы, подлежащие исключению").read_only().red_if(closing_excluded_too_much),
                amount_column(c[20], u"20. Бюджет субъекта").shown(false),
                amount_column(c[21], u"21. Бюджеты городов федерального значения").shown(false),
                level(c[22], u"22.Конец: бюджеты городских округов"),
                amount_column(c[23], u"23. Бюджеты ГО с внутригородским делением ").shown(false),
                amount_column(c[24], u"24. Бюджеты внутригородских районов").shown(false),
                level(c[25], u"25.Конец: бюджеты муниципальных районов", closing_excluded_too_much),
                level(c[26], u"26.Конец: бюджеты ГП ", closing_excluded_too_much),
                level(c[27], u"27.Конец: бюджеты СП ", closing_excluded_too_much),
                amount_column(c[28], u"28. Бюджет ТГВФ").shown(false),
                amount_column(c54, u"12. Корректировка МР начало Ф.125").not_exchanged(),
                amount_column(c55, u"13. Корректировка ГП начало Ф.125").not_exchanged(),
                amount_column(c56, u"14. Корректировка СП начало Ф.125").not_exchanged(),
                amount_column(c67, u"25. Корректировка МР конец Ф.125").not_exchanged(),
                amount_column(c68, u"26. Корректировка ГП конец Ф.125").not_exchanged(),
                amount_column(c69, u"27. Корректировка СП конец Ф.125").not_exchanged(),
            },
        .working_fields = {text_field(mask, 2)},
        .vkl_maska = masked,
        .members =
            members_by_level(*this, Consolidator::budget, u"k_120", by_level, {col::str_num}, on_lines_of(scheme())),
        .prints = {{.templ_name = "f_320",
                    .title = "БАЛАНС ИСПОЛНЕНИЯ КОНСОЛИДИРОВАННОГО БЮДЖЕТА",
                    .sheets = {{.heading = "АКТИВ", .columns = printed}, {.heading = "ПАССИВ", .columns = printed}}}},
    };
    form.columns = without_consolidation(std::move(form.columns));
    return form;
}

Calculation k_320::from_members() {
    Columns kept{col::org_id, col::month_n, col::str_num};
    for (const ConsolidatedColumns* side : {&opening, &closing}) kept = kept + side->levels.names();
    Table rows = own_form(members_rows().select(kept));
    if (context().OrgType() == OrganisationType::budgets) {
        std::set<int> with_balance;
        for (ConstRow row : context().folder().read(u"k_120", {.month = month()}))
            with_balance.insert(row[col::org_id]);
        rows.append(own_form(balance_corrections(context(), organisation(), month(), scheme(), with_balance)));
    }
    return Calculation::of(summed(rows));
}

Table k_320::itog_click(Table rows, const Totals& totals) {
    Table lines = lay_on_scheme(rows, scheme(), org_id()).sorted_by({col::org_id, col::str_num});
    const Lookup marks(scheme(), {col::str_num});
    lines.alter_column(col::maska, text_field(col::maska, int(masked.size())));
    for (Row line : lines) {
        const auto marked = marks.find({line[col::str_num]});
        line[col::maska] = marked ? row_mask(*marked) : QString();
    }
    // Only a total line takes the sum of its parts; a line of accounts keeps its members' amounts, whatever its sign.
    total_by_links(lines, {.amounts = amount_columns(lines), .takes = by_sign_of_total});
    // Derived after the totals, so that a line that keeps the larger of its own and its parts' amounts stays whole.
    for (Row line : lines) {
        opening.derive(line);
        closing.derive(line);
    }
    drop_balanced_control_lines(lines, amount_columns(lines), {&opening, &closing});

    clear_cell_marks(lines);
    const bool december = month() == 12;
    for (const SignCheck& check : sign_checks) {
        mark_cells(lines, check.mark, [&](ConstRow line) {
            const Decimal amount = line[check.column];
            const int number = line[col::str_num];
            return (amount < 0 && may_not_be_negative(line)) || (amount != 0 && number == 534) ||
                   (amount != 0 && check.closing && december && number == 333);
        });
    }
    for (Row line : lines) line[col::id] = 0;
    mark_rows(lines, opening_excluded_too_much, [](ConstRow line) { return opening.excludes_too_much(line); });
    mark_rows(lines, closing_excluded_too_much, [](ConstRow line) { return closing.excludes_too_much(line); });
    const auto wrong = lines.find([](ConstRow line) { return line[col::id] != 0; });
    if (wrong && totals.entry()) focus(wrong->index());
    return lines;
}

// Assets and liabilities are two tables of one sheet; lines of accounts marked "**" are for the screen only. A line's
// accounts are printed a blank apart, so that they wrap between one and the next.
Printout k_320::print_proc(const Table& shown) const {
    static const QRegularExpression comma(R"(\s*,\s*)");
    const bool all_accounts = option(FlagColumn(u"voc_prn"));
    Table printed = shown.filter([&](ConstRow line) { return all_accounts || !line[col::chet].contains(u"**"); });
    printed.alter_column(col::chet, memo_field(col::chet));
    for (Row line : printed) line[col::chet] = QString(line[col::chet]).replace(comma, u", "_s);
    return {
        .tables = {with_printed_line_codes(printed.filter([](ConstRow line) { return line[col::str_num] <= 350; })),
                   with_printed_line_codes(printed.filter([](ConstRow line) { return line[col::str_num] > 350; }))}};
}

}  // namespace
}  // namespace zelmina

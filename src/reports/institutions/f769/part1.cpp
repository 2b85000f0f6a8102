// 0503769 part 1: the receivables or payables of an institution by account and budget code, with the debt at the
// start of the year, its increase and decrease, the debt at the end and that of the same date last year.

#include "reports/institutions/f769/part1.h"

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/expense_pairs.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f169/closing_balances.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina::f769 {
namespace {

using namespace debt_col;

const ReportClass<b_7691> registered("b_7691");

constexpr TextColumn vfo{u"vfo"}, vid{u"vid"}, priz{u"priz"};
constexpr FlagColumn show_flag2{u"show_flag2"};

const Columns current_amounts{c2, c3, c4, c55, c5, c6, c77, c7, c8, c9, c10, c11};
const Columns last_year_amounts{c12, c13, c14};
// The amounts whose presence makes a line's code matter.
const Columns moving_amounts{c2, c5, c6, c7, c8, c9, c55, c77};

bool has_code(ConstRow row) {
    return !row[kodbk].trimmed().isEmpty();
}

QString group_of(ConstRow row) {
    return slice(row[col::kod], 2, 3);
}

QString account_of(ConstRow row) {
    return slice(row[col::kod], 2, 5);
}

bool is_of_class_4(QStringView kod) {
    return slice(kod, 2, 1) == u"4";
}

// Accounts of other settlements and of payments to budgets, which carry no code of their own.
bool is_without_code(ConstRow row) {
    return one_of(account_of(row), u"21005", u"30406");
}

RowTest exceeds_positive(const AmountColumn& part, const AmountColumn& whole) {
    return [=](ConstRow row) { return row[part] > row[whole] && row[whole] >= 0; };
}

RowTest digit_or_mark(int digit, char16_t mark) {
    return [=](ConstRow row) { return (digit != 0 && ErrorDigit{digit}(row)) || (mark != 0 && CellMark{mark}(row)); };
}

// An amount that is red on its letter and on the broken balance of its line (digit 7).
ReportColumn moving(const AmountColumn& field, QStringView caption, char16_t mark) {
    return amount_column(field, caption).red_if(digit_or_mark(7, mark));
}

}  // namespace

FormDescription b_7691::describe() const {
    const RowTest wrong_account = [](ConstRow row) { return ErrorDigit{8}(row) || ErrorDigit{4}(row); };
    const RowTest wrong_code = [](ConstRow row) {
        return ErrorDigit{3}(row) || ErrorDigit{8}(row) || ErrorDigit{6}(row);
    };
    // A wrong code warns at the save when it is the line's only fault and the line moves money; a line that has
    // other faults as well shows them in its cells instead.
    const RowTest code_missing = [](ConstRow row) {
        return !row[col::calc_mark] && row[col::id] == 3 &&
               (has_amounts(row, debt_amounts) || slice(row[col::kod], 1, 3).toInt() != 0);
    };
    const QString side = side_of(*this);
    return {
        .columns =
            {
                hidden_column(rasdeln),
                hidden_column(dk),
                key_column(rasdell, u"Раздел кода БК", 33),
                // The labels of the totals by synthetic account break into two lines, so that the figures keep
                // their room.
                key_column(col::kod, u"1.Код счета", 200).picker().red_if(wrong_account).wrapped(),
                key_column(kodbk, u"Код БК", 140).picker().red_if(wrong_code),
                moving(c2, u"2.Сумма задолженности на начало года", u'A'),
                amount_column(c3, u"3.Сумма долгосрочной задолженности на начало года")
                    .yellow_if(exceeds_in_size(c3, c2))
                    .red_if(digit_or_mark(7, u'B')),
                amount_column(c4, u"4.Сумма просроченной задолженности на начало года")
                    .yellow_if(exceeds_in_size(c4, c2))
                    .red_if(digit_or_mark(7, u'C')),
                moving(c55, u"5.Увеличение задолженности, ВСЕГО", u'N').yellow_if(CellMark{u'P'}),
                moving(c5, u"5.Увеличение задолженности, ден.расчеты", u'D'),
                amount_column(c6, u"6.Увеличение задолженности, неден.расчеты")
                    .red_if([](ConstRow row) { return ErrorDigit{7}(row) || ErrorDigit{1}(row); })
                    .yellow_if(CellMark{u'E'}),
                moving(c77, u"7.Уменьшение задолженности, ВСЕГО", u'O').yellow_if(CellMark{u'Q'}),
                moving(c7, u"7.Уменьшение задолженности, ден.расчеты", u'F'),
                amount_column(c8, u"8.Уменьшение задолженности, неден.расчеты")
                    .red_if([](ConstRow row) { return ErrorDigit{7}(row) || ErrorDigit{2}(row); })
                    .yellow_if(CellMark{u'G'}),
                moving(c9, u"9.Сумма задолженности на конец отчетного периода", u'H'),
                amount_column(c10, u"10.Сумма долгосрочной задолженности на конец отчетного периода")
                    .yellow_if(exceeds_positive(c10, c9))
                    .red_if(CellMark{u'I'}),
                amount_column(c11, u"11.Сумма просроченной задолженности на конец отчетного периода")
                    .yellow_if(exceeds_positive(c11, c9))
                    .red_if(CellMark{u'J'}),
                amount_column(c12, u"12.На конец аналогичного периода прошлого года").red_if(CellMark{u'K'}),
                amount_column(c13, u"13.На конец аналогичного периода прошлого года, долгосрочная")
                    .red_if(CellMark{u'L'})
                    .red_if(exceeds_in_size(c13, c12)),
                amount_column(c14, u"14.На конец аналогичного периода прошлого года, просроченная")
                    .red_if(CellMark{u'M'})
                    .red_if(exceeds_in_size(c14, c12)),
                hidden_column(col::str_num).not_exchanged(),
                hidden_column(col::rasdel),
                hidden_column(chet),
            },
        .working_fields = {text_field(col::maska, 15)},
        .uni_key = {chet, dk, rasdeln, col::kod, col::rasdel, kodbk},
        .candkey = {dk, rasdeln, chet, col::kod, col::rasdel, kodbk, rasdell},
        .vkl_maska = debt_amounts,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .same_kind = true},
                    .rows = [side](ConstRow row) { return is_detail(row) && row[dk] == side && row[rasdeln] == 1; }},
        .saving = {.del_save_kont =
                       [](ConstRow row) {
                           return row[rasdeln] != 1 || (!has_amounts(row, debt_amounts) &&
                                                        (row[col::kod].trimmed().isEmpty() || !has_code(row)));
                       },
                   .kont_save = code_missing,
                   .refusal = {"Не заполнен код БК или \nне соответствует вид задолжености", "Контроль при записи"},
                   .soer = "(Код БК не соответствует установкам схемы отчета)",
                   .checks_totals = true,
                   .only_warns = true},
        .traits = {.add_row_tip = "Добавить запись по выбранным коду счета, коду БК"},
        .prints = prints(),
    };
}

// The consolidated report of a budget, whose lines have no codes.
bool b_7691::is_budgets_own() const {
    return context().consolidates_budgets() && organisation().inn.trimmed() == context().KodB();
}

// The totals and the checks. The same lines, however often totalled, come out the same.
Table b_7691::itog_click(Table rows, const Totals& totals) {
    const DebtScheme part = DebtScheme::of(scheme());
    Table details = normalised(rows.filter(is_detail), part);
    details = details.sum_by({col::org_id, col::rasdel, chet, col::str_num, col::kod, kodbk, rasdell}, debt_amounts);
    const QString ordinary = part.lines.first(col::maska, equals(col::str_num, 10)).value_or(QString());
    const QString of_class_4 = part.lines.first(col::maska, equals(col::str_num, 500)).value_or(QString());
    for (Row line : details) {
        line[col::maska] = is_of_class_4(line[col::kod]) ? of_class_4 : ordinary;
        line[rasdeln] = 1;
        line[dk] = side_of(*this);
        line[col::month_n] = month();
        line[col::calc_mark] = false;
    }
    Table lines = with_totals(details, part);
    lines.append(details);
    lines = lines.sorted_by({col::org_id, chet, col::rasdel, col::str_num, col::kod, kodbk, rasdell});
    update_maska(lines, debt_amounts);
    for (Row line : lines) line[col::id] = 0;

    check_codes(lines, part);
    check_accounts(lines, part);
    mark_amounts(lines, totals);
    // Side by side, the organisations are compared by their lines and their grand totals only.
    if (totals.cross()) {
        lines.erase_if([](ConstRow line) { return !one_of(line[col::rasdel], int(detail), int(all_debts)); });
    }
    return lines;
}

// A view of several reports takes their lines and grand totals; the totals of the accounts are made anew where the
// view shows them.
bool b_7691::is_consolidated(ConstRow row, const ConsolidationOptions&) const {
    return one_of(row[col::rasdel], int(detail), int(all_debts));
}

// Codes in their full length, keys from the accounts, and last year's figures on lines of their own without a code.
Table b_7691::normalised(Table details, const DebtScheme& part) const {
    const QString kppp = context().kppp().trimmed();
    const bool chief = part.chief_administrator && part.keeps_codes && part.keeps_administrator && !kppp.isEmpty();
    const bool budgets_own = is_budgets_own();
    for (Row row : details) {
        QString code = row[kodbk].trimmed();
        if (code.size() == 17) code = "000" + code;
        if (code.isEmpty() && row[rasdell] == 0) code = no_code.toString();
        if (chief && code.size() == 20) code = overlay(code, 1, kppp.left(3));
        if (!has_amounts(row, current_amounts) && has_amounts(row, last_year_amounts)) code = QString();
        if (budgets_own) code = QString();
        row[kodbk] = code;
        if (row[col::str_num] == 0) row[col::str_num] = 1;
        row[chet] = account_key(row[col::kod]);
    }
    // A line that has both years' figures hands last year's to a line of its account without a code.
    QSet<QString> mixed;
    const auto key = [](ConstRow row) {
        return row[col::kod] + u'|' + row[kodbk] + u'|' + row[dk] + u'|' + QString::number(row[rasdell]);
    };
    for (ConstRow row : details) {
        if (has_code(row) && has_amounts(row, current_amounts) && has_amounts(row, last_year_amounts))
            mixed.insert(key(row));
    }
    Table moved = details.structure();
    for (Row row : details) {
        if (!mixed.contains(key(row)) || !has_amounts(row, last_year_amounts)) continue;
        const Row copy = moved.append(row);
        for (const ColumnName& column : current_amounts) copy[AmountColumn(column)] = 0;
        copy[kodbk] = QString();
        for (const ColumnName& column : last_year_amounts) row[AmountColumn(column)] = 0;
    }
    details.append(moved);
    return details;
}

// The totals of each account, synthetic account and of all debts, and those of 401 40 and 401 60, which the grand
// total leaves out with the rest of class 4.
Table b_7691::with_totals(const Table& details, const DebtScheme& part) const {
    const int account_line = scheme().first(col::str_num, equals(col::rasdel, 7)).value_or(0);
    const auto grand = scheme().find(equals(col::rasdel, 10));
    const QString ordinary = part.lines.first(col::maska, equals(col::str_num, 10)).value_or(QString());
    const QString of_class_4 = part.lines.first(col::maska, equals(col::str_num, 500)).value_or(QString());
    Table totals = details.structure();
    const auto add = [&](const Table& covered, Role role, const QString& caption, const QString& key, int line,
                         const QString& mask) {
        for (const Table& own : covered.group_by({col::org_id})) {
            const Row total = totals.append();
            for (const ColumnName& column : debt_amounts) total[AmountColumn(column)] = own.sum(column);
            total[col::org_id] = own.front()[col::org_id];
            total[col::month_n] = month();
            total[dk] = side_of(*this);
            total[rasdeln] = 1;
            total[rasdell] = 0;
            total[col::rasdel] = role;
            total[col::kod] = caption;
            total[chet] = key;
            total[col::str_num] = line;
            total[col::calc_mark] = true;
            total[col::maska] = mask;
        }
    };
    const Table ordinary_details = details.filter([](ConstRow row) { return !is_of_class_4(row[col::kod]); });
    for (const Table& account : ordinary_details.group_by([](ConstRow row) { return row[col::kod].left(6); })) {
        const QString head = account.front()[col::kod].left(6);
        add(account, of_account, "Итого по коду счета: " + head + "000", head + "999", account_line, ordinary);
    }
    for (const Table& account : ordinary_details.group_by([](ConstRow row) { return row[col::kod].left(4); })) {
        const QString head = account.front()[col::kod].left(4);
        add(account, of_synthetic, "Итого по коду синтетического счета: " + head + "00000", head + "99999", 1,
            ordinary);
    }
    add(ordinary_details, all_debts, grand ? (*grand)[col::k_name] : QString(), "033333333",
        grand ? (*grand)[col::str_num] : 0, ordinary);
    for (const auto& [kind, role] : {std::pair{u"4014"_s, of_40140}, std::pair{u"4016"_s, of_40160}}) {
        add(details.filter([&](ConstRow row) { return slice(row[col::kod], 2, 4) == kind; }), role,
            "Всего по счету 0" + kind + "0000", "0" + kind + "0999", 1, of_class_4);
    }
    return totals;
}

// Digit 3: a code that is missing, malformed or not one that the scheme's settings admit for the line.
void b_7691::check_codes(Table& lines, const DebtScheme& part) const {
    const bool budgets_own = is_budgets_own();
    if (part.keeps_codes) {
        const bool by_section = part.length(1) == 4;
        const bool of_second_kind = vbd() == digit_of(Funding::own_income);
        mark_rows(lines, ErrorDigit{3}, [&](ConstRow row) {
            if (!is_detail(row)) return false;
            const QString code = row[kodbk].trimmed();
            const bool coded = row[rasdell] != 0 && row[col::rasdel] == detail;
            if (of_second_kind && by_section && row[col::kod].contains(u"20521") && !code.isEmpty() &&
                slice(code, 4, 4) != u"0113") {
                return true;
            }
            if (!has_amounts(row, moving_amounts)) return false;
            if (coded && code.size() != 20) return true;
            if (by_section && row[rasdell] == 1 && !code.isEmpty() && slice(code, 4, 4) == u"0000" &&
                !is_without_code(row)) {
                return true;
            }
            if (part.kosgu) {
                if (coded && !is_without_code(row) && code.count(u'0') == code.size()) return true;
                if (is_without_code(row) && !code.isEmpty() &&
                    (slice(code, 4, 4) != u"0000" || code.right(3) != u"000")) {
                    return true;
                }
            }
            return false;
        });
    }
    if (budgets_own) {
        for (Row line : lines) {
            if (!is_detail(line)) continue;
            line[kodbk] = QString();
            line[col::id] = 0;
        }
    }
    // Settlements by other than cash belong to advances and payables only.
    mark_rows(lines, ErrorDigit{1}, [](ConstRow row) {
        return is_detail(row) && !row[c6].is_zero() && !one_of(group_of(row), u"206", u"302");
    });
    mark_rows(lines, ErrorDigit{2}, [](ConstRow row) {
        return is_detail(row) && !row[c8].is_zero() && !one_of(group_of(row), u"206", u"302");
    });
}

// Digits 4, 8 and 6: the account is not admitted for the code's section, the code's ending not for the account, or
// the expense's section and kind make no pair that the classifier lists.
void b_7691::check_accounts(Table& lines, const DebtScheme& part) const {
    const DebtSide side = side_terms(folder(), side_of(*this));
    const Table analytics = folder().read(u"pril69").filter([&](ConstRow row) {
        return row[vfo].trimmed() == vbd() && row[priz].trimmed().isEmpty() && row[col::rasdel] != 3;
    });
    QSet<QString> analysed;
    for (ConstRow row : analytics) analysed.insert(slice(row[col::chet].trimmed(), 2, 8));
    QSet<QString> pairs;
    for (ConstRow account : folder().read(u"pbchet1")) {
        const QString chet = account[col::chet].trimmed();
        const QString of_class = account_class(chet);
        if (!account[show_flag2] || !analysed.contains(slice(chet, 2, 8))) continue;
        if (of_class != side.class_digit && of_class != u"4" && !side.lists(chet, true)) continue;
        for (const int digit : account_part::section_digits(account[col::rasdel])) {
            pairs.insert(QString::number(digit) + slice(chet, 2, 8));
        }
    }
    const Columns admitted_amounts{c2, c3, c4, c55, c5, c6, c77, c7, c8, c9, c10, c11, c12};
    mark_rows(lines, ErrorDigit{4}, [&](ConstRow row) {
        return is_detail(row) && has_amounts(row, admitted_amounts) &&
               !pairs.contains(QString::number(row[rasdell]) + slice(account_key(row[col::kod]), 2, 8));
    });
    if (!part.keeps_codes) return;

    for (const int section : {1, 2}) {
        mark_rows(lines, ErrorDigit{8}, [&](ConstRow row) {
            if (!is_detail(row) || row[rasdell] != section || !has_code(row) || !has_amounts(row, debt_amounts) ||
                is_without_code(row)) {
                return false;
            }
            const auto found = analytics.find([&](ConstRow entry) {
                return entry[col::rasdel] == section &&
                       slice(entry[col::chet].trimmed(), 2, 8) == slice(row[col::kod], 2, 8);
            });
            if (!found || (section == 2 && is_blank((*found)[vid]))) return false;
            return !occurs(row[kodbk].trimmed().right(3), (*found)[vid]);
        });
    }
    if (!part.kosgu || part.length(2) != 4) return;
    const SectionKinds kinds(folder(), folder().read(u"pril6").filter(is_detail));
    mark_rows(lines, ErrorDigit{6}, [&](ConstRow row) {
        if (!is_detail(row) || row[rasdell] != 2 || !has_code(row) || !has_amounts(row, current_amounts) ||
            is_without_code(row)) {
            return false;
        }
        return !kinds.admits(slice(row[kodbk], 4, 4), row[kodbk].trimmed().right(3));
    });
}

// The balance of each line, and the letters of single cells: negative debts on accounts of settlements, long-term
// and overdue payables of incomes on the creditors' side, an old debt that December does not show as overdue, and
// advances and payables whose turnovers are not what their non-monetary parts say.
void b_7691::mark_amounts(Table& lines, const Totals& totals) const {
    clear_cell_marks(lines);
    // A view sums saved reports, whose debts at the end are what each institution saved.
    settle_closing_balances(lines, context(), organisation().inn,
                            totals.entry() ? SettledLines::of_report : SettledLines::as_saved);

    const bool is_december = month() == 12;
    const bool is_creditors = side_of(*this) == creditors;
    const std::pair<AmountColumn, char16_t> letters[] = {
        {c2, u'A'},  {c3, u'B'},  {c4, u'C'},  {c5, u'D'},  {c6, u'E'},  {c7, u'F'},  {c8, u'G'}, {c9, u'H'},
        {c10, u'I'}, {c11, u'J'}, {c12, u'K'}, {c13, u'L'}, {c14, u'M'}, {c55, u'N'}, {c77, u'O'}};
    for (const auto& [column, letter] : letters) {
        const bool of_last_year = one_of(column, c12, c13, c14);
        const bool of_parts = one_of(column, c3, c4, c10, c11);
        mark_cells(lines, CellMark{letter}, [&, column = column](ConstRow row) {
            if (of_last_year && !is_december) return false;
            if (one_of(group_of(row), u"205", u"206", u"208", u"209", u"302", u"303") && row[column] < 0) return true;
            if (is_creditors && of_parts &&
                one_of(account_of(row), u"20511", u"20521", u"20531", u"20541", u"20561", u"20582") &&
                !row[column].is_zero()) {
                return true;
            }
            return is_december && column == c11 && !row[c2].is_zero() && row[c55].is_zero() && row[c77].is_zero() &&
                   row[c11] != row[c2] && slice(row[col::maska], 12, 1) == u"9";
        });
    }
    const RowTest payables_off = [](ConstRow row) { return group_of(row) == u"302" && row[c55] != row[c6]; };
    const RowTest advances_off = [](ConstRow row) { return group_of(row) == u"206" && row[c77] != row[c8]; };
    mark_cells(lines, CellMark{u'P'}, payables_off);
    mark_cells(lines, CellMark{u'E'}, payables_off);
    mark_cells(lines, CellMark{u'G'}, advances_off);
    mark_cells(lines, CellMark{u'Q'}, advances_off);
    mark_rows(lines, ErrorDigit{1}, [](ConstRow row) { return group_of(row) == u"206" && !row[c6].is_zero(); });
    mark_rows(lines, ErrorDigit{5}, [](ConstRow row) { return !cell_marks(row).isEmpty(); });
}

}  // namespace zelmina::f769

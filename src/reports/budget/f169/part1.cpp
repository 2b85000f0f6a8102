// 0503169 part 1: the receivables or the payables by account and budget code, with the debt at the start of the
// year, its increase and decrease, the debt at the end and that of the same date last year.

#include "reports/budget/f169/part1.h"

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/budget/f169/closing_balances.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f169 {
namespace {

using namespace debt_col;
using account_part::synthetic;

const ReportClass<f_1691> registered("f_1691");

constexpr TextColumn vfo{u"vfo"}, vid{u"vid"}, priz{u"priz"}, rasd{u"rasd"};
constexpr FlagColumn show_flag2{u"show_flag2"};

// The debt lines and their totals: `rasdel` of a line.
enum Role { detail = 0, of_account = 2, of_synthetic = 3, all_debts = 4, of_40140 = 5, of_40160 = 6 };

// These two lists decide whether a line speaks of this year, of last year or of both;
// shape_codes() clears one list or the other when it splits a line of both kinds.
const Columns current_amounts{c2, c3, c4, c55, c5, c6, c77, c7, c8, c9, c10, c11};
const Columns last_year_amounts{c12, c13, c14};

bool has_current(ConstRow row) {
    return has_amounts(row, current_amounts);
}

bool has_last_year(ConstRow row) {
    return has_amounts(row, last_year_amounts);
}

bool is_of_class_4(QStringView account) {
    return account_class(account) == u"4";
}

bool has_code(ConstRow row) {
    return !row[kodbk].trimmed().isEmpty();
}

// A code that says something: the twenty "0" of a section without codes do not.
bool has_real_code(ConstRow row) {
    return has_code(row) && row[kodbk] != no_code;
}

// The synthetic account without the chart's digit in front: "120581560" gives "205". On a total
// line, whose account column holds a caption, it gives letters that match no group.
QString group_of(ConstRow row) {
    return slice(row[col::kod], 2, 3);
}

// The cell of an amount is red on its error digit and its own mark; `warning`, where given, makes it yellow.
ReportColumn money(const AmountColumn& field, QStringView caption, int digit, char16_t mark, char16_t warning = 0) {
    // A digit or mark of 0 means that the column has no such test, so it must be ruled out before
    // ErrorDigit or CellMark is built from it.
    const RowTest is_wrong = [digit, mark](ConstRow row) {
        return (digit != 0 && ErrorDigit{digit}(row)) || (mark != 0 && CellMark{mark}(row));
    };
    ReportColumn column = amount_column(field, caption).red_if(is_wrong);
    if (warning != 0) column = std::move(column).yellow_if(CellMark{warning});
    return column;
}

// The pairs of a code's section and an account that the side admits, by the chart and the table of analytic codes.
class AdmissiblePairs {
public:
    // An account is admitted when the table of analytic codes lists it for `vbd` and the chart
    // shows it for this side. Both tables are read here once, so that admits() is a mere lookup
    // for each line.
    AdmissiblePairs(const YearFolder& folder, const DebtSide& side, const QString& vbd) {
        QSet<QString> analysed;
        for (ConstRow row : folder.read(u"pril69")) {
            // Entries with something in `priz` and those of section 3 do not count as a listing.
            if (row[vfo].trimmed() == vbd && row[priz].trimmed().isEmpty() && row[col::rasdel] != 3) {
                analysed.insert(slice(row[col::chet].trimmed(), 2, 8));
            }
        }
        for (ConstRow account : folder.read(u"pbchet")) {
            const QString chet = account[col::chet].trimmed();
            const QString of_class = account_class(chet);
            if (!account[show_flag2] || !analysed.contains(slice(chet, 2, 8))) continue;
            // The class may be the side's own or 4; an account of another class passes if its
            // group, such as "303", stands in the side's list.
            if (of_class != side.class_digit && of_class != u"4" && !occurs(slice(chet, 2, 3), side.list)) continue;
            // One chart row can serve several sections, and each of them makes a pair of its own.
            for (const int digit : account_part::section_digits(account[col::rasdel])) {
                pairs_.insert(QString::number(digit) + slice(chet, 2, 8));
            }
        }
    }

    bool admits(ConstRow row) const {
        // The key must be built just as in the constructor: section 1 and the account "120581560"
        // give "1" + "20581560". The account's own first character is left out, so accounts that
        // differ in it alone are the same here.
        return pairs_.contains(QString::number(row[rasdell]) + slice(row[col::kod], 2, 8));
    }

private:
    QSet<QString> pairs_;
};

}  // namespace

FormDescription f_1691::describe() const {
    // Digit 8 stands in this test and in the next: an ending that does not suit the account
    // reddens both the account and the code, since either may be the wrong one.
    const RowTest wrong_account = [](ConstRow row) {
        return ErrorDigit{3}(row) || ErrorDigit{8}(row) || ErrorDigit{4}(row);
    };
    const RowTest wrong_code = [](ConstRow row) {
        return ErrorDigit{9}(row) || ErrorDigit{6}(row) || ErrorDigit{8}(row);
    };
    // Digit 9 comes from check(), so saving relies on the totals having been made. Lines with the
    // calculation mark and lines without current amounts do not hold it up.
    const RowTest lacks_code = [](ConstRow row) {
        return !row[col::calc_mark] && ErrorDigit{9}(row) && has_current(row);
    };
    // The letters and digits given to the columns are the ones that check() and mark_amounts()
    // set; a change on one side needs the same change on the other. The second key goes by `chet`,
    // which merged() fills with the account's nine characters and with_totals() with a made-up
    // key, so totals and accounts stay apart.
    return {
        .columns =
            {
                hidden_column(rasdeln),
                hidden_column(dk),
                key_column(rasdell, u"Раздел кода БК", 33),
                // The labels of the totals by synthetic account break into two lines, so that the figures keep
                // their room.
                key_column(col::kod, u"1.Код счета", 200).picker().red_if(wrong_account).wrapped(),
                key_column(kodbk, u"Код БК", 130).picker().red_if(wrong_code),
                money(c2, u"2.Сумма задолженности на начало года", 7, u'A'),
                money(c3, u"3.Сумма долгосрочной задолженности на начало года", 0, u'B')
                    .red_if(exceeds_in_size(c3, c2)),
                amount_column(c4, u"4.Сумма просроченной задолженности на начало года")
                    .red_if(exceeds_in_size(c4, c2))
                    .yellow_if(CellMark{u'C'}),
                money(c55, u"5.Увеличение задолженности, ВСЕГО", 7, u'N', u'P'),
                money(c5, u"5.Увеличение задолженности, ден.расчеты", 0, u'D'),
                money(c6, u"6.Увеличение задолженности, неден.расчеты", 1, u'E', u'P'),
                money(c77, u"7.Уменьшение задолженности, ВСЕГО", 7, u'O', u'Q'),
                money(c7, u"7.Уменьшение задолженности, ден.расчеты", 0, u'F'),
                money(c8, u"8.Уменьшение задолженности, неден.расчеты", 2, u'G', u'Q'),
                money(c9, u"9.Сумма задолженности на конец отчетного периода", 7, u'H'),
                money(c10, u"10.Сумма долгосрочной задолженности на конец отчетного периода", 0, u'I')
                    .red_if(exceeds_in_size(c10, c9)),
                amount_column(c11, u"11.Сумма просроченной задолженности на конец отчетного периода")
                    .red_if(exceeds_in_size(c11, c9))
                    .yellow_if(CellMark{u'J'}),
                money(c12, u"12.На конец аналогичного периода прошлого года", 0, u'K'),
                money(c13, u"13.На конец аналогичного периода прошлого года, долгосрочная", 0, u'L')
                    .red_if(exceeds_in_size(c13, c12)),
                money(c14, u"14.На конец аналогичного периода прошлого года, просроченная", 0, u'M')
                    .red_if(exceeds_in_size(c14, c12)),
                amount_column(ckor55, u"5.Исключено гр.5 Всего ф.0503125")
                    .read_only()
                    .not_exchanged()
                    .red_if(CellMark{u'8'}),
                amount_column(ckor77, u"5.Исключено гр.7 Всего ф.0503125")
                    .read_only()
                    .not_exchanged()
                    .red_if(CellMark{u'9'}),
                hidden_column(col::str_num).not_exchanged(),
                hidden_column(col::rasdel),
                hidden_column(chet).not_exchanged(),
            },
        .uni_key = {dk, rasdeln, col::kod, col::rasdel, kodbk, rasdell},
        .candkey = {dk, rasdeln, chet, kodbk, rasdell},
        .vkl_maska = debt_amounts,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.same_kind = true},
                    .rows = [side = side_of(*this)](
                                ConstRow row) { return is_detail(row) && row[dk] == side && row[rasdeln] == 1; }},
        .saving = {.del_save_kont = [](ConstRow row) { return row[rasdeln] != 1; },
                   .kont_save = lacks_code,
                   .refusal = {"Не заполнен код БК или \nне соответствует вид задолженности",
                               "Запись не может быть осуществлена"},
                   .checks_totals = true},
        .traits = {.add_row_tip = "Добавить запись по выбранным коду счета, коду БК"},
        .prints = prints(),
    };
}

// The totals and checks.
Table f_1691::itog_click(Table rows, const Totals& totals) {
    const Table part = part_lines(scheme(), 1);
    // A section that the scheme does not list counts as one without codes, and merged() then gives
    // its lines the twenty "0".
    const auto section_keeps_codes = [&](int section) {
        return part.first(scheme_col::voc_bk, equals(col::rasdel, section)).value_or(false);
    };
    // How many characters of the code the scheme keeps on the accounts 401 of a section, or 0
    // where it has no such line.
    const auto width_on_401 = [&](int section) {
        return part
            .first(scheme_col::kol_zn,
                   [&](ConstRow line) { return line[col::rasdel] == section && line[col::k_name].contains(u"401"); })
            .value_or(0);
    };

    // Totals from an earlier run are dropped and made anew; kept, they would be added up with the
    // details that they already cover.
    Table details = rows.filter(is_detail);
    // Codes are shaped before lines are summed, because merged() tells lines apart by code: two
    // codes that become equal here must fall into one line there.
    shape_codes(details, section_keeps_codes, width_on_401(1), width_on_401(2));
    Table lines = with_totals(details);
    lines.append(merged(details, section_keeps_codes));
    // Sorting by `chet` puts each total in its place, thanks to the keys that with_totals()
    // chooses. The organisation and side come first, so the lines of several reports do not mix.
    lines = lines.sorted_by({col::org_id, dk, chet, kodbk, rasdell});
    for (Row line : lines) {
        for (const ColumnName& column : debt_amounts) {
            // Totals are cleared by the same rule as details. Their mask follows the class of
            // their key, which is the class of the lines they cover, so a total does not keep an
            // amount that its details lose.
            if (is_masked(line, debt_amounts, column)) line[AmountColumn(column)] = 0;
        }
    }
    // This comes before mark_amounts() because it settles the closing balances, and the marks look
    // at the sign of the debt at the end.
    check(lines, section_keeps_codes, totals);
    mark_amounts(lines);
    // The details and the total of all debts are what is_consolidated() takes too. The others go
    // last, once the checks and marks are done.
    if (totals.cross()) lines.erase_if([](ConstRow line) { return !one_of(line[col::rasdel], detail, all_debts); });
    return lines;
}

// A view of several reports side by side takes their lines and the debts' totals; the totals of the accounts are
// made anew where a view shows them.
bool f_1691::is_consolidated(ConstRow row, const ConsolidationOptions&) const {
    return one_of(row[col::rasdel], detail, all_debts);
}

// The marks of single cells: negative debts on the accounts of settlements, overdue debts that December does not
// show as such, and turnovers of advances and payables that are not what their parts say.
void f_1691::mark_amounts(Table& lines) const {
    const bool is_december = month() == 12;
    const auto group_of_line = [](ConstRow row) { return slice(row[col::kod], 2, 3); };
    // The letter of each column must be the one that describe() gives its cell. C and J show
    // yellow there, the others red.
    const std::pair<AmountColumn, char16_t> letters[] = {
        {c2, u'A'},  {c3, u'B'},  {c4, u'C'},  {c5, u'D'},  {c6, u'E'},  {c7, u'F'},  {c8, u'G'}, {c9, u'H'},
        {c10, u'I'}, {c11, u'J'}, {c12, u'K'}, {c13, u'L'}, {c14, u'M'}, {c55, u'N'}, {c77, u'O'}};
    // Marks are added to what a line already has, so those of an earlier run must go before the
    // new ones are set.
    clear_cell_marks(lines);
    for (const auto& [column, letter] : letters) {
        const bool of_last_year = one_of(column, c12, c13, c14);
        const bool of_turnover = one_of(column, c5, c6, c7, c8, c55, c77);
        // The columns for the same date last year are tested in December alone.
        if (of_last_year && !is_december) continue;
        // A debt of -100 at the end on group 205 gets H. A total cannot match: its account column
        // holds a caption such as "Всего задолженности", whose second to fourth characters are no
        // group.
        mark_cells(lines, CellMark{letter}, [&, column = column](ConstRow row) {
            const QString group = group_of_line(row);
            // Negative turnovers are let through on 206 and 302, where the marks P and Q compare a
            // turnover with its part instead.
            if (of_turnover && one_of(group, u"206", u"302")) return false;
            return one_of(group, u"205", u"206", u"208", u"209", u"302", u"303") && row[column] < 0;
        });
    }
    if (is_december) {
        mark_cells(lines, CellMark{u'J'}, [](ConstRow row) {
            if (!is_detail(row) || slice(row[col::maska], 12, 1) != u"9") return false;
            const QString account = slice(row[col::kod], 2, 5);
            // On these two accounts an overdue debt at the end is itself what gets marked,
            // whatever the opening debt was.
            if (one_of(account, u"20581", u"20551")) return !row[c11].is_zero();
            // A debt that stood all year without turnover is expected to be overdue in full: with
            // 500 at the start and no movement, 500 in column 11 passes and 0 is marked. A line
            // without an opening debt is not looked at.
            return !row[c2].is_zero() && row[c55].is_zero() && row[c77].is_zero() && row[c11] != row[c2];
        });
    }
    // On 302 the whole increase should be the non-cash one: 100 in all with 80 non-cash is marked,
    // and both cells turn yellow.
    mark_cells(lines, CellMark{u'P'},
               [&](ConstRow row) { return group_of_line(row) == u"302" && row[c55] != row[c6]; });
    // The same for the decrease on 206.
    mark_cells(lines, CellMark{u'Q'},
               [&](ConstRow row) { return group_of_line(row) == u"206" && row[c77] != row[c8]; });
    mark_rows(lines, ErrorDigit{1}, [&](ConstRow row) { return group_of_line(row) == u"206" && !row[c6].is_zero(); });
    // Digit 5 gathers the marks set so far, so it must follow them. The marks 8 and 9 come after
    // it and colour their cells without raising this digit.
    mark_rows(lines, ErrorDigit{5}, [](ConstRow row) { return !cell_marks(row).isEmpty(); });
    // The excluded turnover is marked where the whole turnover of the line is negative; totals are
    // tested as well, since nothing here asks for the account.
    mark_cells(lines, CellMark{u'8'}, [](ConstRow row) { return !row[ckor55].is_zero() && row[c55] < 0; });
    mark_cells(lines, CellMark{u'9'}, [](ConstRow row) { return !row[ckor77].is_zero() && row[c77] < 0; });
}

// Brings every detail's code to the form that the scheme asks for, in two passes: the first
// decides which lines have a code and splits off last year's figures, the second rewrites the
// codes that remain. `width_1` and `width_2` are the lengths kept on the accounts 401 of sections
// 1 and 2.
void f_1691::shape_codes(Table& details, const std::function<bool(int)>& keeps_codes, int width_1, int width_2) const {
    const bool keeps_sub_kind = scheme().first(scheme_col::voc_kodp).value_or(false);
    const QString chief = chief_administrator_code(scheme(), context().kppp());
    for (Row row : details) {
        if (!keeps_sub_kind && one_of(row[rasdell], 1, 3) && has_code(row)) {
            // Characters 14 to 17 are zeroed: "18210102010011000110" becomes
            // "18210102010010000110". Section 2 is left alone, as these places mean something else
            // in an expense code.
            row[kodbk] = overlay(row[kodbk], 14, u"0000");
        }
        if (!has_code(row) && has_last_year(row) && !row[col::kod].contains(u"Итого")) row[col::rasdel] = detail;
        // A line with nothing but last year's figures loses its code, so that merged() sums such
        // lines by account and section.
        if (!has_current(row) && has_last_year(row)) row[kodbk] = QString();
        // This follows the step above, so a line of section 0 has the twenty "0" even when it
        // holds last year's figures alone.
        if (row[rasdell] == 0) row[kodbk] = no_code.toString();
    }
    // Last year's figures stand on lines of their own, without a code.
    Table split = details.structure();
    // A line with 300 at the end and 200 for last year becomes two: one with the code and 300, one
    // without a code and with 200. Copies gather in `split` and are appended after the loop, so
    // the table does not grow while it is being walked.
    for (Row row : details) {
        if (!has_code(row) || !has_current(row) || !has_last_year(row)) continue;
        const Row copy = split.append(row);
        clear_amounts(copy, current_amounts);
        copy[kodbk] = QString();
        clear_amounts(row, last_year_amounts);
    }
    details.append(split);

    for (Row row : details) {
        const QString account = row[col::kod];
        const int section = row[rasdell];
        // Sections without codes are passed over, since merged() overwrites their codes anyway;
        // lines of last year have no code to put an administrator in.
        if (!chief.isEmpty() && has_code(row) && (section == 0 || keeps_codes(section))) {
            row[kodbk] = overlay(row[kodbk], 1, chief);
        }
        if (!has_code(row) || !account.contains(u"401")) continue;
        // A width of 17 means that the code stays whole.
        if (section == 1 && width_1 != 17) row[kodbk] = reduced_code(row[kodbk], width_1);
        // The administrator, section and subsection stay, with the last three characters:
        // "00107021234567890244" becomes "00107020000000000244". The ten "0" keep the length at
        // 20, which check() demands.
        if (section == 2 && width_2 == 7) row[kodbk] = row[kodbk].left(7) + "0000000000" + row[kodbk].right(3);
    }
}

QString f_1691::mask_of(QStringView account) const {
    // One line of the scheme stands for all accounts of class 4 and another for the rest. Where
    // the scheme lacks it, the mask is empty.
    const int line = is_of_class_4(account) ? 500 : 10;
    return part_lines(scheme(), 1).first(col::maska, equals(col::str_num, line)).value_or(QString());
}

// mask_of() for many lines: it tells only the accounts of class 4 from the others, so each of the two masks is looked
// up in the scheme once.
std::function<QString(QStringView)> f_1691::masks() const {
    // The cache is held by a shared pointer, so copies of the function use the same two masks. The
    // function also keeps `this` and must not outlive the report.
    return [this, found = std::make_shared<std::array<std::optional<QString>, 2>>()](QStringView account) {
        std::optional<QString>& mask = (*found)[is_of_class_4(account)];
        if (!mask) mask = mask_of(account);
        return *mask;
    };
}

// The lines of the totals, each after the lines that it covers.
Table f_1691::with_totals(const Table& details) const {
    Table totals = details.structure();
    const auto mask = masks();
    // Makes one total for each organisation, month and side found among the covered lines, so a
    // view of several reports gets separate totals, and nothing covered means no total.
    const auto add = [&](const Table& covered, Role role, const QString& caption, const QString& key) {
        for (const Table& own : covered.group_by({col::org_id, col::month_n, dk})) {
            const Row total = totals.append();
            for (const ColumnName& column : debt_amounts + debt_exclusions) {
                total[AmountColumn(column)] = own.sum(column);
            }
            total.assign(own.front(), {col::org_id, col::month_n, dk});
            // Lines that do not name their organisation yet belong to this report's own.
            if (total[col::org_id] == 0) total[col::org_id] = org_id();
            total[col::kod] = caption;
            // The key is made to sort after the accounts covered: "120581999" follows "120581560",
            // and "120599999" follows all of 1205.
            total[chet] = key;
            total[col::rasdel] = role;
            total[rasdeln] = 1;
            total[rasdell] = 0;
            total[col::str_num] = 1;
            total[col::calc_mark] = true;
            // The mask is taken by the key and not by the caption, from which no class of account
            // can be read.
            total[col::maska] = mask(key);
        }
    };
    // Accounts of class 4 stay out of the totals by account and of all debts; 4014 and 4016 get
    // totals of their own below.
    const Table not_of_class_4 = details.filter([](ConstRow row) { return !is_of_class_4(row[col::kod]); });
    for (const Table& account : not_of_class_4.group_by([](ConstRow row) { return row[col::kod].left(6); })) {
        const QString head = account.front()[col::kod].left(6);
        add(account, of_account, "Итого по коду счета: " + head + "000", head + "999");
    }
    for (const Table& account : not_of_class_4.group_by([](ConstRow row) { return row[col::kod].left(4); })) {
        const QString head = account.front()[col::kod].left(4);
        add(account, of_synthetic, "Итого по синтетическому коду счета: " + head + "00000", head + "99999");
    }
    // With the chart digit 1 the key is "133333333": after the groups 205 to 304 and before the
    // accounts 401, which this total does not cover.
    add(not_of_class_4, all_debts, "Всего задолженности", chart_digit + u"33333333"_s);
    for (const auto& [kind, role] : {std::pair{u"4014"_s, of_40140}, std::pair{u"4016"_s, of_40160}}) {
        add(details.filter([&](ConstRow row) { return slice(row[col::kod], 2, 4) == kind; }), role,
            "Всего по счету 0" + kind + "0000", chart_digit + kind + "0999");
    }
    return totals;
}

// Lines of one account, section and code are one line; a section without codes keeps none.
Table f_1691::merged(Table details, const std::function<bool(int)>& keeps_codes) const {
    // The month is part of this key, and `rasdel` too, though all lines given here are details.
    const Columns key{col::org_id, col::month_n, dk, col::rasdel, rasdell, col::kod, kodbk};
    Table lines = details.sum_by(key);
    const auto mask = masks();
    for (Row line : lines) {
        // Codes of a section that keeps none are replaced, those of last year's lines included.
        // Section 0 is left as shape_codes() made it.
        if (one_of(line[rasdell], 1, 2, 3) && !keeps_codes(line[rasdell])) line[kodbk] = no_code.toString();
        line[col::maska] = mask(line[col::kod]);
        // The sort in itog_click() and the second key of describe() go by this field, so it must
        // be filled for every line.
        line[chet] = line[col::kod].left(9);
        line[rasdeln] = 1;
    }
    // Summed again, because lines told apart by a code that was just replaced now coincide: two
    // lines of 100 and 50 in a section without codes become one of 150.
    lines = lines.sum_by({col::org_id, dk, col::kod, col::rasdel, rasdell, kodbk});
    lines.fill(col::str_num, 1);
    return lines;
}

// Sets the error digits that colour the cells and, for digit 9, stop the saving. The closing
// balances are settled midway, before the tests of amounts that follow.
void f_1691::check(Table& lines, const std::function<bool(int)>& keeps_codes, const Totals& totals) const {
    const QString side = side_of(*this);
    // Narrows a test to detail lines, so that sums in the totals do not raise the same error a
    // second time.
    const auto in_details = [](RowTest test) { return [=](ConstRow row) { return is_detail(row) && test(row); }; };
    for (Row line : lines) line[col::id] = 0;

    // A code of 17 characters with a debt at the end is an error, and so is an empty one. Last
    // year's lines pass, as shape_codes() took their codes away.
    mark_rows(lines, ErrorDigit{9}, in_details([&](ConstRow row) {
                  const int section = row[rasdell];
                  return one_of(section, 1, 2, 3) && keeps_codes(section) && row[kodbk].trimmed().size() != 20 &&
                         !has_last_year(row) && has_current(row);
              }));
    if (side == debtors) {
        // Digit 6 also serves check_expense_pairs(). The two do not meet on a line: this test
        // takes section 1 and that one section 2.
        mark_rows(lines, ErrorDigit{6},
                  [](ConstRow row) { return row[rasdell] == 1 && slice(row[kodbk], 4, 3) == u"219"; });
    }
    // A view sums saved reports, whose debts at the end are what each member saved.
    settle_closing_balances(lines, context(), organisation().inn,
                            totals.entry() ? SettledLines::of_report : SettledLines::as_saved);
    // Non-cash increase belongs to 302 alone; on 205, say, any amount in column 6 is marked.
    mark_rows(lines, ErrorDigit{1},
              in_details([](ConstRow row) { return !row[c6].is_zero() && group_of(row) != u"302"; }));
    // Non-cash decrease is admitted on 206 as well as on 302.
    mark_rows(lines, ErrorDigit{2},
              in_details([](ConstRow row) { return !row[c8].is_zero() && !one_of(group_of(row), u"206", u"302"); }));
    if (month() == 12) {
        // In December the account 30406 should show neither balances nor turnovers, nor a debt for
        // last year.
        mark_rows(lines, ErrorDigit{3}, in_details([](ConstRow row) {
                      return row[col::kod].contains(u"30406") && has_amounts(row, {c2, c55, c77, c9, c12});
                  }));
    }
    const AdmissiblePairs pairs(folder(), DebtSide::of(side, folder().read(u"templ30")), vbd());
    // Last year's amounts count here too, so a line without a code is still tested by its section
    // and account. A line with no amounts at all passes.
    mark_rows(lines, ErrorDigit{4},
              in_details([&](ConstRow row) { return has_amounts(row, debt_amounts) && !pairs.admits(row); }));
    check_endings(lines, keeps_codes);
    check_expense_pairs(lines);
}

// The ending of a code, its last three characters, must be one that the table of analytic codes lists for the
// account: the group of incomes, the kind of expense.
void f_1691::check_endings(Table& lines, const std::function<bool(int)>& keeps_codes) const {
    const Table analytics = folder().read(u"pril69").filter([](ConstRow row) { return row[vfo].trimmed() == u"1"; });
    // Section 3 has no endings to test.
    for (const int section : {1, 2}) {
        if (!keeps_codes(section)) continue;
        // The endings of the first entry of each account.
        QHash<QString, QString> endings_of;
        for (ConstRow entry : analytics) {
            if (entry[col::rasdel] != section) continue;
            const QString account = slice(entry[col::chet].trimmed(), 2, 8);
            // Without this condition insert() would replace the first entry's endings with those
            // of a later one.
            if (!endings_of.contains(account)) endings_of.insert(account, entry[vid]);
        }
        mark_rows(lines, ErrorDigit{8}, [&](ConstRow row) {
            if (row[rasdell] != section || !has_real_code(row) || !has_current(row)) return false;
            const auto found = endings_of.constFind(slice(row[col::kod], 2, 8));
            // An account that the table does not list is not judged here; the pairs of digit 4
            // deal with it.
            if (found == endings_of.cend()) return false;
            const QString& endings = *found;
            // An empty list of endings means "any" for expenses. For incomes it admits none, and
            // the code is marked.
            if (section == 2 && is_blank(endings)) return false;
            return !occurs(row[kodbk].trimmed().right(3), endings);
        });
    }
}

// An expense code's section and kind of expense must make a pair that the classifier admits, unless the section is
// one that no pair names.
void f_1691::check_expense_pairs(Table& lines) const {
    // `pairs` holds the admitted combinations and `named` the sections that occur in them, which
    // tells an unlisted kind of expense from a section that the classifier does not treat at all.
    QSet<QString> pairs, named;
    for (ConstRow pair : folder().read(u"pril6").filter(is_detail)) {
        pairs.insert(pair[rasd].trimmed() + u'|' + pair[vid].trimmed());
        named.insert(pair[rasd].trimmed());
    }
    QSet<QString> exempt;
    for (ConstRow section : folder().read(u"rasdel").filter(is_detail)) {
        const QString code = section[rasd].trimmed();
        // "0000" is kept out of the exempt, so a code without a section passes only if a pair
        // names it.
        if (code != u"0000" && !named.contains(code)) exempt.insert(code);
    }
    mark_rows(lines, ErrorDigit{6}, [&](ConstRow row) {
        if (row[rasdell] != 2 || !has_real_code(row) || !has_current(row)) return false;
        // Characters 4 to 7 are the section: "00107020000000000244" gives "0702" and the kind
        // "244", sought as "0702|244".
        const QString section = slice(row[kodbk], 4, 4);
        return !exempt.contains(section) && !pairs.contains(section + u'|' + row[kodbk].trimmed().right(3));
    });
}

// "Расчет" of an organisation that is not the consolidating one: from its postings, with last year's closing
// balances as the same date's of last year.
Calculation f_1691::from_postings() {
    Calculation calculation = zapot(context(), calculation_order());
    // Any other end means that there are no new rows to put in place, so the result goes back
    // untouched.
    if (calculation.end != Calculation::End::replaced && calculation.end != Calculation::End::emptied) {
        return calculation;
    }
    Table rows = calculation.rows.filter(equals(dk, side_of(*this)));
    // Last year's rows are added before own_form(), so that they pass through it together with
    // those from the postings.
    rows.append(last_years_balances());
    calculation.rows = own_form(rows);
    // The end is judged anew: the choice of one side may leave nothing of a full calculation, and
    // last year's debts may fill an empty one.
    calculation.end = calculation.rows.empty() ? Calculation::End::emptied : Calculation::End::replaced;
    return calculation;
}

// Last year's debts at the end of the month, as this year's columns 12 to 14.
Table f_1691::last_years_balances() const {
    const std::optional<Table> saved = last_year_rows(context(), u"g_169", organisation(), month());
    Table rows = creport::rows().structure();
    // Without a saved report of last year the result is an empty table of the right columns, which
    // the caller can append as it is.
    if (!saved) return rows;
    const QString side = side_of(*this);
    for (ConstRow last : *saved) {
        // Totals are left out because itog_click() makes them anew, and lines without a debt at
        // the end would bring nothing into columns 12 to 14.
        if (!is_detail(last) || last[dk] != side || last[rasdeln] != 1 || !has_amounts(last, {c9, c10, c11})) continue;
        const Row row = rows.append();
        // The budget code is not taken over: last year's figures stand by account and section, as
        // shape_codes() also leaves them.
        row.assign(last, {dk, rasdeln, col::rasdel, rasdell, col::kod});
        row[c12] = last[c9];
        row[c13] = last[c10];
        row[c14] = last[c11];
        // The new row belongs to this report, whatever organisation number the saved one had.
        row[col::org_id] = org_id();
        row[col::month_n] = month();
        row[col::str_num] = 1;
    }
    return rows;
}

}  // namespace zelmina::f169

// Отчет о движении денежных средств учреждения (0503723): what came to the institution's cash accounts and what
// went out of them, by the KOSGU of the other side, and the change of their balances. Column 4 is calculated from
// the postings by the rules that the scheme's lines hold, or added up from the members' forms; column 5 is the
// institution's report of the same month of last year.

#include <QRegularExpression>

#include "app/lookups.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/postings/postings.h"
#include "calc/postings/scheme_rules.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "reports/institutions/f723/cash_postings.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;

constexpr IntColumn str_num1{u"str_num1"};  // the line's key: what the totals name
constexpr IntColumn str_num0{u"str_num0"};  // last year's line whose column 4 is this one's column 5
constexpr TextColumn kosgu{u"kosgu"};       // a list of KOSGU codes that section 2 compares in place of `str_kod`
constexpr TextColumn str_123{u"str_123"};   // of the expense kind, for the conditions
constexpr FlagColumn iskl{u"iskl"};         // "Исключить для просмотра"
constexpr FlagColumn voc_imp{u"voc_imp"};   // "Гр.5 из базы прошлого года при импорте"
constexpr IntColumn k_exp{u"k_exp"};        // "Код строки Кейсистемс"; 0: the line does not go there
constexpr FlagColumn new_kosgu{u"flag"};  // "Новые КОСГУ": lines that the classification of September 2018 added
constexpr FlagColumn fag0{u"fag0"};       // "Контроль записи": an entered amount that its lines must make
constexpr CellMark wrong_sign_4{u'1'}, wrong_sign_5{u'2'}, disagrees_with_lines{u'7'};
const Columns amounts{c[4], c[5]};

constexpr QStringView closing_result = u"40130";

QString middle(QStringView account) {
    return slice(account, 2, 5);
}

// Whether the KOSGU of a side is the line's: its code, or one of its list.
bool kosgu_of_line(ConstRow line, const QString& code, const QString& source) {
    const QString listed = line[kosgu].trimmed();
    if (!listed.isEmpty()) return f723::lists_kosgu(listed, code);
    const QString own = line[col::str_kod].trimmed();
    return own == code.trimmed() || own == source.trimmed().right(3);
}

// Receipts: the other side is the income itself (401), a receivable (205, 209) or a tax settlement (303), whose codes
// the line's KOSGU names; "2X" takes every receivable of the group. A borrowing (301) carries a source code, not an
// income code, and comes to the line of its account's KOSGU.
bool receipt_fits(ConstRow line, ConstRow posting, const PostingSide& other) {
    const QString account = posting[other.account];
    const QString code = posting[other.income];
    const QString own = line[col::str_kod].trimmed();
    const QString group = slice(account, 2, 3);
    if (group == u"301") return own == slice(account, 7, 3);
    if (code.trimmed().isEmpty()) return false;
    if (group == u"401") return middle(account) != closing_result && own == slice(account, 7, 3);
    if (group == u"205" || group == u"209") {
        if (own.contains(u'X')) return slice(own, 2, 1) == slice(account, 5, 1);
        return slice(own, 2, 2) == slice(account, 5, 2);
    }
    if (middle(account) == u"30303" || middle(account) == u"30304") return slice(own, 1, 2) == slice(code, 15, 2);
    return false;
}

// Whether a posting comes to a line by the side on which it meets the line's cash accounts.
bool admitted(ConstRow line, const RuleMatch& match) {
    const PostingSide& other = match.side.opposite();
    const QString own = line[col::str_kod].trimmed();
    switch (int(line[col::rasdel])) {
        case 1: return !own.isEmpty() && receipt_fits(line, match.posting, other);
        case 2:
            return !own.isEmpty() && middle(match.other_account()) != closing_result &&
                   kosgu_of_line(line, match.posting[other.kosgu], match.posting[other.source]);
        case 3: return (own.isEmpty() || own.contains(u'*')) && middle(match.other_account()) != closing_result;
        default: return false;
    }
}

// The rules of the lines: each five-digit account of a line's list on either side. In sections 1 and 2 a match on
// the debit takes `kk` and one on the credit `dd`, since the line counts the other side; section 3 counts the cash
// accounts themselves.
SchemeRules rules_of(const Table& lines) {
    static const QRegularExpression account("[0-9]{5}");
    SchemeRules rules{u"templ723"_s, lines, {u"chet"_s}, scheme_col::usl};
    rules.rules.source = "Схема templ723";
    for (ConstRow line : lines) {
        const bool own_side = line[col::rasdel] == 3;
        const int dd = line.get(scheme_col::dd).value_or(0), kk = line.get(scheme_col::kk).value_or(0);
        for (const QRegularExpressionMatch& found : account.globalMatch(line[col::chet])) {
            // A rule's code begins with the digit of the kind of support, which is not compared.
            const QString code = u'0' + found.captured();
            rules.rules.rules.push_back({u"д"_s, code, own_side ? dd : kk, {}, line.index()});
            rules.rules.rules.push_back({u"к"_s, code, own_side ? kk : dd, {}, line.index()});
        }
    }
    return rules;
}

class b_723 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    KeysystemsSteps keysystems_steps() override;
    // The printed lines carry the form's codes of three digits: 010, 020 ... 999.
    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The report of 2018 changed its lines in September: before, the new KOSGU's lines are left out, and from then
    // on the lines that the scheme excludes, and a controlled line is compared with the sum of its lines.
    bool before_new_kosgu() const { return context().year() == 2018 && month() < 9; }
    bool checks_entered() const { return context().year() == 2018 && month() >= 9; }
    Table lines_in_view() const {
        const FlagColumn left_out = before_new_kosgu() ? new_kosgu : iskl;
        return scheme().filter([left_out](ConstRow line) { return !line.get(left_out).value_or(false); });
    }
    // A row for each line but the control line, with last year's column 4 of its line as column 5; none when last
    // year's folder has no such report of this month.
    Table last_year_column() const;
    void tell_notices(const Table& found);
};

const ReportClass<b_723> registered("b_723");

FormDescription b_723::describe() const {
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 30),
                key_column(col::k_name, u"1.Наименование показателя", 254),
                key_column(col::str_num, u"2.Код строки", 50),
                key_column(col::str_kod, u"3.Код по КОСГУ", 50),
                amount_column(c[4], u"4.За отчетный период").red_if([](ConstRow row) {
                    return wrong_sign_4(row) || disagrees_with_lines(row);
                }),
                amount_column(c[5], u"5.За аналогичный период прошлого финансового года").red_if(wrong_sign_5),
                hidden_column(str_num1).not_exchanged(),
            },
        .working_fields = {number_field(col::kont4, 20, 2), logical_field(fag0)},
        .uni_key = {str_num1},
        .candkey = {col::org_id, str_num1},
        .vkl_maska = amounts,
        .members = {.consolidator = Consolidator::either_code,
                    .rule = {.once_per_institution = true},
                    .sum_by = {str_num1},
                    .summed = amounts},
        .saving = {.del_save =
                       [](ConstRow row) { return row[str_num1] != 0 || !row[c[4]].is_zero() || !row[c[5]].is_zero(); }},
        .traits = {.shaded_as_totals = checks_entered()
                                           ? RowTest([](ConstRow line) { return line.get(fag0).value_or(false); })
                                           : RowTest()},
        // The section orders the lines on the screen alone: the form has no column of it.
        .prints = {{.templ_name = "f_723",
                    .title = "ОТЧЕТ О ДВИЖЕНИИ ДЕНЕЖНЫХ СРЕДСТВ УЧРЕЖДЕНИЯ",
                    .okud = "0503723",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.columns = {{col::k_name}, {col::str_num}, {col::str_kod}, {c[4]}, {c[5]}}}}}},
    };
}

// Keysystems knows the lines by numbers of its own: only the lines that have one go there, under it. Its third section
// takes the lines of the 900s, and line 301 goes under KOSGU 290.
KeysystemsSteps b_723::keysystems_steps() {
    return {{"Keysystems line numbers", {}, [this](Table rows, KeysystemsExport&) {
                 const Table lines = scheme().filter([](ConstRow line) { return line.get(k_exp).value_or(0) != 0; });
                 const auto named = [](ConstRow row) {
                     return Key{row[col::str_num], row[col::k_name].trimmed().left(70)};
                 };
                 const auto coded = [](ConstRow row) {
                     return Key{row[col::str_num], row[col::str_kod].trimmed(), row[col::k_name].trimmed().left(70)};
                 };
                 const Lookup by_name(lines, named), by_code(lines, coded);
                 rows = rows.filter([&](ConstRow row) { return by_name.contains(named(row)); });
                 for (Row row : rows) {
                     if (const auto line = by_code.find(coded(row))) row[col::str_num] = (*line)[k_exp];
                     const int number = row[col::str_num];
                     if (number >= 900 && number <= 999) row[col::rasdel] = 3;
                     if (number == 301) row[col::str_kod] = u"290"_s;
                 }
                 return rows.sorted_by({col::rasdel, col::str_num});
             }}};
}

Table b_723::last_year_column() const {
    const std::optional<Table> last_year = last_year_rows(context(), form().param_str, organisation(), month());
    if (!last_year) return {};
    const Table taken = last_year->filter([](ConstRow row) { return is_detail(row) && !row[c[4]].is_zero(); });
    if (taken.empty()) return {};
    const Lookup earlier(taken, {col::str_num});
    Table lines = scheme().filter([](ConstRow line) { return line[col::str_num] != control_line_999; });
    lines.add_columns({amount_field(c[4]), amount_field(c[5])});
    for (Row line : lines) {
        const auto found = earlier.find({line.get(str_num0).value_or(0)});
        line.set(c[4], Decimal());
        line.set(c[5], found ? (*found)[c[4]] : Decimal());
    }
    return own_form(lines);
}

void b_723::new_templ() {
    const Table last_year = last_year_column();
    if (!last_year.empty()) {
        set_rows(last_year);
    } else {
        Table lines = own_form(scheme().filter([](ConstRow line) { return line[col::str_num] != control_line_999; }));
        for (Row line : lines) clear_amounts(line, amounts);
        set_rows(lines);
    }
    run_totals();
}

// The amounts that the user may want on another line: the VAT paid, the income of KOSGU 131 and of 189.
void b_723::tell_notices(const Table& found) {
    const Lookup lines(scheme(), {str_num1});
    const auto first_chet = [&](const RowTest& test) {
        const auto line = scheme().find(test);
        return line ? (*line)[col::chet] : QString();
    };
    const auto kod_of = [&](ConstRow row) {
        const auto line = lines.find({row[str_num1]});
        return line ? (*line)[col::str_kod].trimmed() : QString();
    };
    const QString vat_accounts = first_chet([](ConstRow line) { return line[col::str_kod].trimmed() == u"121"; });
    Decimal vat = 0;
    for (ConstRow row : found) {
        if (middle(row[nd]) == u"30304" && !vat_accounts.isEmpty() && vat_accounts.contains(middle(row[nk])) &&
            kod_of(row) == u"121") {
            vat += row[c[4]];
        }
    }
    const auto income_of = [&](const QString& code, int line_code) {
        const QString accounts = first_chet([&](ConstRow line) { return line[col::str_num] == line_code; });
        Decimal sum = 0;
        if (accounts.isEmpty()) return sum;
        for (ConstRow row : found) {
            if (kod_of(row) != code) continue;
            if (accounts.contains(middle(row[nd]))) sum += row[c[4]];
            if (accounts.contains(middle(row[nk]))) sum += row[c[4]];
        }
        return sum;
    };
    const QString move = "\nПри необходимости перенесите эту сумму на другую строку отчета";
    const auto notice = [&](const QString& text, const Decimal& sum) {
        if (!sum.is_zero()) tell({text + sum.to_string(2) + move, "Ф.0503723. "});
    };
    notice("По коду стр.041 рассчитана сумма уплаченного НДС ", vat);
    notice("По коду стр.051 рассчитана сумма доxодов по КОСГУ 131 ", income_of(u"131"_s, 51));
    notice("По коду стр.189 рассчитана сумма доxодов по КОСГУ 189 ", income_of(u"189"_s, 124));
}

Calculation b_723::from_postings() {
    const QString inn = organisation().inn.trimmed();
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    if (!file_exists(file)) return {};
    if (!f723::marks_returns(file)) {
        tell(f723::old_turnover_file());
        return Calculation::failure();
    }
    const Postings postings = f723::cash_postings(file, month(), inn);
    if (postings.empty()) return {};

    // Every kind of support counts in column 4.
    Table lines = scheme().filter([](ConstRow line) { return !line[col::chet].trimmed().isEmpty(); });
    lines.add_columns(
        {text_field(scheme_col::gr1, 20), text_field(scheme_col::gr2, 20), text_field(scheme_col::gr3, 20)});
    lines.fill(scheme_col::gr1, u"0123456789"_s);
    const SchemeRules rules = rules_of(lines);
    const Lookup kinds(read_if_present(folder(), u"vid_ras").filter(is_detail), trimmed(col::vid));
    SchemeMatching how{
        .groups = {{.columns = {c[4], c[5], c[5]}}},
        .accounts = [](QStringView account, QStringView code) { return account.startsWith(code); },
        .fields = {text_field(str_123, 10)},
        .describe =
            [&](Row row, const RuleMatch& match) {
                if (rules.line_of(match.rule)[col::rasdel] != 2) return;
                const auto kind = kinds.find({match.posting[match.side.opposite().kind].trimmed()});
                if (kind && (*kind).has(str_123)) row[str_123] = (*kind).value(str_123).to_string();
            },
        .key = {nd, nk},
        // Lines may share a printed code; each is its own by its key.
        .line = str_num1,
    };
    how.admits = [&](const RuleMatch& match) { return admitted(rules.line_of(match.rule), match); };
    Table found = match_scheme(context(), postings.rows(), rules, how);
    tell_notices(found);

    Table calculated = rows().structure();
    for (ConstRow row : found) {
        const Row added = calculated.append();
        added[str_num1] = row[str_num1];
        added[c[4]] = row[c[4]];
    }
    calculated.append(last_year_column());
    Calculation calculation = Calculation::of(own_form(calculated.sum_by({str_num1}, amounts)));
    calculation.on_save = copies_on_save({file}, context().folder());
    return calculation;
}

// What a line does with the sum of its lines, by `znak`: only a total takes it, with "=" or no sign; ">=" keeps the
// larger, "#" what was entered; the signs "+" and "-" only say what the line may hold.
Takes taken_by(ConstRow line) {
    const QString znak = line[col::znak].trimmed();
    if (znak == u"#") return Takes::sum_where_empty;
    if (znak == u">=") return Takes::larger;
    return (znak.isEmpty() || znak == u"=") && line[col::calc_mark] ? Takes::sum : Takes::nothing;
}

Table b_723::itog_click(Table rows, const Totals& totals) {
    // Rows that came without their keys, from another program, find their lines by code, KOSGU and name.
    if (!rows.empty() && !rows.any([](ConstRow row) { return row[str_num1] != 0; })) {
        const auto keys = [](ConstRow row, int pass) {
            Key key{row[col::str_num]};
            if (pass < 3) key.push_back(slice(row[col::str_kod], 1, 3));
            if (pass < 2) key.push_back(row[col::k_name].trimmed().left(50));
            return key;
        };
        for (const int pass : {1, 2, 3}) {
            const Lookup lines(scheme(), [&keys, pass](ConstRow line) { return keys(line, pass); });
            for (Row row : rows) {
                if (row[str_num1] != 0) continue;
                if (const auto line = lines.find(keys(row, pass))) row[str_num1] = (*line)[str_num1];
            }
        }
    }
    Table lines = lay_on_scheme(rows, lines_in_view(), org_id(), str_num1);
    // The sums of the controlled lines are the totals' own, never what an earlier run left.
    if (!lines.has(col::kont4)) lines.add_column(number_field(col::kont4, 20, 2));
    lines.fill(col::kont4, 0);
    const bool checks = checks_entered() && lines.has(fag0);
    LinkTotals how{.passes = 5, .key = str_num1, .amounts = amounts, .takes = taken_by};
    if (checks) {
        how.control_sums = {{c[4], col::kont4}};
        how.controlled = [](ConstRow line) { return line[fag0]; };
    }
    total_by_links(lines, how);
    update_maska(lines, amounts);
    if (totals.entry()) {
        lines.fill(col::month_n, month());
        for (Row line : lines) line[col::org_id] = org_id();
    }
    clear_cell_marks(lines);
    const auto breaks_sign = [](const AmountColumn& column) {
        return [column](ConstRow line) {
            const QString znak = line[col::znak].trimmed();
            return (znak == u"-" && line[column] > 0) || (znak == u"+" && line[column] < 0);
        };
    };
    mark_cells(lines, wrong_sign_4, breaks_sign(c[4]));
    mark_cells(lines, wrong_sign_5, breaks_sign(c[5]));
    if (checks) {
        mark_cells(lines, disagrees_with_lines,
                   [](ConstRow line) { return line[fag0] && line[c[4]] != line[col::kont4]; });
    }
    // The control line stays while it holds anything: amounts that cancel out are no balance.
    lines.erase_if([](ConstRow line) {
        return line[col::str_num] == control_line_999 && line[c[4]].is_zero() && line[c[5]].is_zero() &&
               line[col::kont4].is_zero();
    });
    return lines.sorted_by({col::org_id, str_num1});
}

// With the scheme's option, the imported column 5 gives way to last year's report, whatever the rows came from, an
// exchange package too. Only the imported rows change: the report is written by the save that follows.
Table b_723::import_rows(Table rows, const ImportOptions&) {
    if (!option(voc_imp)) return rows;
    const Table last_year = last_year_column();
    if (last_year.empty()) return rows;
    for (Row row : rows) row[c[5]] = 0;
    rows.append(working_form(last_year));
    for (Row row : rows) row[str_num1] = 0;
    return rows.sum_by({col::str_num}, amounts);
}

}  // namespace
}  // namespace zelmina

/*
 * Works out which accounts a side of the form admits and gives budget codes their final shape.
 * DebtSide takes its list from the balance's scheme, DebtAccounts combines it with the chart and
 * the analysed accounts, and drop_inadmissible clears the rows by the result. For the codes,
 * prepare has to run before shape: it fills the `kod_ot` that shape puts in place of an income
 * code.
 */
#include "calc/debt_terms.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "base/text.h"
#include "calc/scheme_options.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using namespace debt_col;

constexpr TextColumn vfo{u"vfo"};
constexpr FlagColumn show_flag2{u"show_flag2"};

}  // namespace

QString debt_account(QStringView account) {
    // "240110120" is of class 4 and gives "140110120"; "220511560" is of class 2 and gives
    // "120511000".
    return chart_digit + slice(account, 2, 5) + (account_class(account) == u"4" ? slice(account, 7, 3) : u"000"_s);
}

void totals_of_turnovers(Table& rows) {
    // Increases and decreases are decided separately: one pair may be moved while the other
    // already has its totals.
    for (const auto& [total, part] : {std::pair{c55, c5}, std::pair{c77, c7}}) {
        if (rows.any([total = total](ConstRow row) { return !row[total].is_zero(); })) continue;
        for (Row row : rows) {
            row[total] = row[part];
            row[part] = 0;
        }
    }
}

DebtSide DebtSide::of(QStringView dk, const Table& templ30) {
    const bool is_creditors = dk == creditors;
    DebtSide side{dk.toString(), is_creditors ? "3" : "2", is_creditors ? "кредиторской" : "дебиторской", {}};
    for (ConstRow line : templ30) {
        const QString text = line.get(scheme_col::chet1).value_or(QString());
        if (text.contains(dk)) side.list += text.trimmed() + u',';
    }
    return side;
}

bool DebtSide::lists(QStringView account, bool by_list_alone) const {
    if (!by_list_alone && is_creditors() && account_class(account) == u"4") return true;
    const QString group = slice(account, 2, 3);
    // A blank group is never listed, whatever the list holds.
    return !is_blank(group) && occurs(group, list);
}

bool DebtSide::is_natural_for(QStringView account) const {
    const QString of_class = account_class(account);
    return is_creditors() ? of_class == u"3" || of_class == u"4" : of_class == u"2";
}

DebtAccounts DebtAccounts::of(const YearFolder& folder, const DebtSide& side, QStringView vbd) {
    return DebtAccounts(folder.read(u"pbchet"), folder.read(u"pril69"), side, vbd);
}

DebtAccounts::DebtAccounts(const Table& pbchet, const Table& pril69, const DebtSide& side, QStringView vbd,
                           bool results_on_either_side) {
    // Characters 2 to 9 of the accounts that `pril69` has for this kind of support; the first
    // digit is left out of all comparisons here.
    QSet<QString> analysed;
    for (ConstRow row : pril69) {
        if (row[vfo].trimmed() == vbd.trimmed()) analysed.insert(slice(row[col::chet].trimmed(), 2, 8));
    }
    for (ConstRow account : pbchet) {
        if (!account[show_flag2]) continue;
        const QString chet = account[col::chet].trimmed();
        // Entered before the tests of side and analysis, so shows can be true of an account that
        // admits refuses.
        shown_.insert(slice(chet, 2, 5));
        const QString of_class = account_class(chet);
        const bool of_side =
            of_class == side.class_digit || ((side.is_creditors() || results_on_either_side) && of_class == u"4");
        if ((of_side || side.lists(chet)) && analysed.contains(slice(chet, 2, 8))) admitted_.insert(slice(chet, 2, 8));
    }
}

bool DebtAccounts::admits_beginning(QStringView account) const {
    // A set finds whole entries only, so a beginning has to be compared with each of them.
    const QString beginning = slice(account, 2, 7);
    return std::ranges::any_of(admitted_, [&](const QString& admitted) { return admitted.startsWith(beginning); });
}

QStringList drop_inadmissible(Table& rows, const DebtAccounts& accounts, QStringView vbd, const Columns& amounts) {
    const auto admitted = [&](ConstRow row) {
        const QString account = row[col::kod].trimmed();
        // A row "140110120" is looked up as "140110000", while the row itself keeps its КОСГУ.
        return accounts.admits(account_class(account) == u"4" ? account.left(6) + "000" : account);
    };
    QStringList refused;
    for (ConstRow row : rows) {
        const QString account = vbd.toString() + row[col::kod].mid(1);
        const bool has_amounts = std::ranges::any_of(
            amounts, [&](const ColumnName& column) { return !row[AmountColumn(column)].is_zero(); });
        // A refused row without amounts goes unreported, since no figure is lost with it.
        if (!admitted(row) && has_amounts && !refused.contains(account)) refused << account;
    }
    refused.sort();
    rows.erase_if([&](ConstRow row) { return !admitted(row); });
    return refused;
}

DebtCodes DebtCodes::of(const Table& part_lines, bool keeps_administrator) {
    return {.keeps_codes = part_lines.first(scheme_col::voc_bk).value_or(false),
            .keeps_administrator = keeps_administrator,
            .keeps_sub_kind = part_lines.first(scheme_col::voc_kodp).value_or(false),
            .lengths = CodeLengths(part_lines, col::rasdel)};
}

void DebtCodes::prepare(Table& rows, const Table& dohod) const {
    // Each reporting code by the last code of the dictionary that reports under it. Where two such codes share their
    // characters 4 to 20, the one later in the dictionary answers, the same in every run.
    QHash<QString, std::size_t> last_of_each;  // kod_ot → the place of the last code that reports under it
    for (std::size_t place = 0; place < dohod.size(); ++place) {
        if (const QString reported = dohod[place][col::kod_ot]; !reported.isEmpty()) last_of_each[reported] = place;
    }
    std::vector<std::size_t> places(last_of_each.cbegin(), last_of_each.cend());
    // QHash has no dependable order. Sorted by place, a later code overwrites an earlier one that
    // has the same 17 characters.
    std::ranges::sort(places);
    QHash<QString, QString> reporting;
    for (const std::size_t place : places) {
        reporting.insert(slice(dohod[place][col::kod], 4, 17), dohod[place][col::kod_ot]);
    }
    rows.add_column(text_field(col::kod_ot, 20));
    for (Row row : rows) {
        const QString code = row[kodbk];
        const auto found = reporting.constFind(slice(code, 4, 17));
        if (found != reporting.cend()) {
            row[col::kod_ot] = *found;
        } else if (row[rasdell] == 1 && !code.isEmpty()) {
            // An income code that the dictionary does not know reports under itself, with
            // characters 14 to 17 set to zeros.
            row[col::kod_ot] = overlay(code, 14, u"0000");
        }
        // Blanks go only after the lookup, which needs the characters in their original positions.
        // Longer codes are cut to 20, and an empty code stays empty.
        const QString cleaned = without_blanks(code);
        row[kodbk] = cleaned.isEmpty() ? cleaned : cleaned.leftJustified(20, u'0', true);
    }
}

void DebtCodes::shape(Table& rows) const {
    for (Row row : rows) {
        if (!keeps_codes) {
            row[rasdell] = 0;
            row[kodbk] = no_code.toString();
            continue;
        }
        QString code = row[kodbk];
        if (code.isEmpty()) continue;
        if (!keeps_administrator) code = overlay(code, 1, u"000");
        const int section = row[rasdell];
        code = lengths.reduce(code, section);
        const QString reported = row.get(col::kod_ot).value_or(QString());
        // Replaces all that follows the administrator, so the reduction by lengths has no effect
        // on such a code. The first three characters come from `code`, where the administrator may
        // already be "000".
        if (section == 1 && !keeps_sub_kind && !reported.isEmpty()) code = code.left(3) + slice(reported, 4, 17);
        row[kodbk] = code.leftJustified(20, u'0', true);
    }
}

}  // namespace zelmina

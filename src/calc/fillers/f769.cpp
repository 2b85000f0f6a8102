// The filler of 0503769 part 1: an institution's receivables and payables by account, budget code and
// counterparty, from its postings on the accounts of the chart that the form shows.
//
// Each account is seen from both sides, as a debt of the form's side and as one of the other, and the two are then
// balanced against each other (debt_sides.h); only the form's side is kept.

#include <QHash>

#include "app/codes.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/fillers/fillers.h"
#include "calc/fillers/institution_debt_sides.h"
#include "calc/fillers/source_codes.h"
#include "calc/institution_debts.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/requests.h"

namespace zelmina {
namespace {

using namespace post;
using namespace debt_col;
using namespace institution_debts;
using account_part::synthetic;

constexpr FlagColumn show_flag2{u"show_flag2"};
constexpr TextColumn grouping{u"grouping"};  // the code of the posting's side, whatever the scheme keeps of it
constexpr TextColumn party{u"n_org"};

const Fields side_fields{integer_field(col::org_id), integer_field(col::month_n),
                         integer_field(rasdeln),     text_field(dk, 1),
                         integer_field(col::rasdel), integer_field(rasdell),
                         text_field(grouping, 40),   text_field(col::kod, 9),
                         text_field(chet, 9),        text_field(party, 254),
                         text_field(kodbk, 20),      amount_field(c2),
                         amount_field(c55),          amount_field(c5),
                         amount_field(c6),           amount_field(c77),
                         amount_field(c7),           amount_field(c8),
                         amount_field(c9),           amount_field(c10),
                         amount_field(c11),          amount_field(c12),
                         amount_field(c13),          amount_field(c14)};

QString class_of(QStringView account) {
    return slice(account, 2, 1);
}

// The amounts of a side row: those of the form but the long-term and overdue debts at the start of the year.
const Columns side_amounts{c2, c55, c5, c6, c77, c7, c8, c9, c10, c11, c12, c13, c14};

bool has_balance_or_movement(ConstRow row) {
    return std::ranges::any_of(Columns{c2, c9, c5, c6, c7, c8},
                               [&](const ColumnName& column) { return !row[AmountColumn(column)].is_zero(); });
}

QString or_zeros(const QString& text, int width) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QString(width, u'0') : padded(trimmed, width);
}

// What the form needs to know of its run.
struct Terms {
    QString side, opposite, class_digit;
    DebtSide list;
    QString monetary;
    QString kind_digits;
    QSet<QString> shown;  // the synthetic accounts of the form's side in the chart, flagged for it
    DebtScheme scheme;

    // Whether a view of a posting on this account is taken at all.
    bool takes(QStringView account) const {
        if (account.isEmpty() || !kind_digits.contains(account.left(1))) return false;
        const QString of_class = class_of(account);
        if (of_class == class_digit && shown.contains(slice(account, 2, 5))) return true;
        if (list.lists(account, true)) return true;
        return list.is_creditors() && of_class == u"4";
    }
};

// The section and code of one side of a posting, as the form shows it and as its lines are grouped.
struct SideCode {
    int section = 3;
    QString code;  // without the administrator
};

SideCode code_of(ConstRow posting, const PostingSide& side) {
    if (!posting[side.income].trimmed().isEmpty()) return {1, posting[side.income].trimmed() + "   "};
    if (!posting[side.kind].trimmed().isEmpty()) {
        return {2, or_zeros(posting[side.section], 4) + or_zeros(posting[side.article], 10) +
                       padded(posting[side.kind].trimmed(), 3) + or_zeros(posting[side.kosgu], 3)};
    }
    return {3, posting[side.source].trimmed() + "   "};
}

// One set of side rows: the postings' views of the accounts as debts of `dk`.
Table side_rows(const Table& postings, const Terms& terms, const QString& of_side, const FillerRun& run,
                const std::function<bool(ConstRow, const PostingSide&)>& left_out) {
    const bool is_own = of_side == terms.side;
    Table rows(side_fields);
    for (ConstRow posting : postings) {
        for (const PostingSide& side : both_sides) {
            const QString account = posting[side.account].trimmed();
            if (!terms.takes(account) || left_out(posting, side)) continue;
            const QString other = posting[side.opposite().account].trimmed();
            const QString of_class = class_of(account);
            // A debit adds to a debtor's debt and takes from a creditor's.
            const int sign = (side.is_debit() == (of_side == debtors)) ? 1 : -1;
            const Decimal amount = posting[gsum];

            const Row row = rows.append();
            row[col::org_id] = run.orgid();
            row[col::month_n] = run.month;
            row[rasdeln] = 1;
            row[dk] = of_side;
            row[col::kod] =
                stored_digit + slice(account, 2, 5) + (is_own && of_class == u"4" ? slice(account, 7, 3) : u"000"_s);
            row[chet] = stored_digit + slice(account, 2, 5);
            const SideCode code = code_of(posting, side);
            const QString administrator = posting[side.administrator].trimmed();
            row[grouping] = (administrator.isEmpty() ? u"000"_s : padded(administrator, 3)) + code.code;
            if (terms.scheme.keeps_codes) {
                row[rasdell] = code.section;
                row[kodbk] =
                    ((!terms.scheme.keeps_administrator || administrator.isEmpty()) ? u"000"_s
                                                                                    : padded(administrator, 3)) +
                    code.code;
            }
            row[party] = posting[side.party];
            row[c9] = amount * sign;
            if (other.isEmpty()) row[c2] = amount * sign;
            if (other.isEmpty()) continue;
            const bool monetary = occurs(synthetic(other), terms.monetary);
            const bool debit_grows = of_class == u"2";
            const bool credit_grows = of_class == u"3" || (is_own && of_class == u"4");
            const bool grows = side.is_debit() ? debit_grows : credit_grows;
            const bool falls = side.is_debit() ? (of_class == u"3" || (is_own && of_class == u"4")) : of_class == u"2";
            if (grows) row[monetary ? c5 : c6] = amount;
            if (falls) row[monetary ? c7 : c8] = amount;
        }
    }
    return rows;
}

// Each set summed by its line and counterparty, with the balances that cannot stand on its side taken out.
Table reduced(const Table& rows, const Terms& terms, bool is_own) {
    Table sums =
        rows.sum_by({col::org_id, col::month_n, rasdeln, dk, col::rasdel, rasdell, grouping, col::kod, party, kodbk},
                    {c2, c55, c5, c6, c77, c7, c8, c9, c10, c11, c12, c13, c14});
    sums = sums.filter(has_balance_or_movement);
    for (Row row : sums) {
        if (!terms.list.lists(row[col::kod], true)) continue;
        for (const AmountColumn& balance : {c2, c9, c12, c13, c14}) {
            if (row[balance] < 0) row[balance] = 0;
        }
    }
    sums = sums.sum_by({col::org_id, col::month_n, rasdeln, dk, col::rasdel, rasdell, kodbk, col::kod, party},
                       {c2, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14});
    for (Row row : sums) {
        row[c55] = row[c5] + row[c6];
        row[c77] = row[c7] + row[c8];
        if (!row[c2].is_zero() || !row[c9].is_zero()) continue;
        const QString of_class = class_of(row[col::kod]);
        const bool foreign = (of_class == u"2" && row[dk] == creditors) || (of_class == u"3" && row[dk] == debtors);
        const bool natural = (of_class == u"2" && row[dk] == debtors) || (of_class == u"3" && row[dk] == creditors);
        if (foreign || (natural && row[c5] + row[c6] != row[c7] + row[c8])) {
            for (const AmountColumn& column : {c5, c6, c7, c8}) row[column] = 0;
            if (foreign && !is_own) {
                row[c55] = 0;
                row[c77] = 0;
            }
        }
    }
    return sums;
}

// Postings that the form cannot place for want of a section, listed for the user to mend the turnover file or the
// directory of organisations: an income on an account of incomes with neither the file's section nor the
// organisation's, and an expense on an account of expenses without its section. The calculation goes on.
void list_missing_sections(const FillerRun& run, const Table& postings, const QString& kind_digits) {
    if (!postings.any([](ConstRow posting) { return posting[prik].contains(u"33"); })) return;
    QHash<QString, QString> sections_of;  // of the synthetic accounts that the form takes, their code sections
    for (ConstRow account : run.table(u"pbchet1")) {
        if (account[show_flag2])
            sections_of.insert(synthetic(account[col::chet].trimmed()), QString::number(account[col::rasdel]));
    }
    const auto lacks_section = [&](ConstRow posting, const PostingSide& of) {
        const QString account = posting[of.account].trimmed();
        if (account.isEmpty() || !kind_digits.contains(account.left(1))) return false;
        const QString key = synthetic(account);
        const auto found = sections_of.find(key);
        if (found == sections_of.end() || one_of(key, r30406, u"21005")) return false;
        const QString given = posting[rasd769].trimmed();
        const bool income =
            found->contains(u'1') && !is_blank(posting[of.income]) && (given.isEmpty() || given.toLongLong() == 0);
        const bool expense = found->contains(u'2') && !is_blank(posting[of.kind]) && is_blank(posting[of.section]);
        return income || expense;
    };
    const Table missing = postings.filter(
        [&](ConstRow posting) { return lacks_section(posting, debit_side) || lacks_section(posting, credit_side); });
    if (missing.empty()) return;
    const std::vector<ListedColumn> columns{{nd, "Дебет"},
                                            {nk, "Кредит"},
                                            {gsum, "Сумма"},
                                            {rasdd, "Доход (Дт)"},
                                            {rasdr, "Раздел (Дт)"},
                                            {cst, "Целевая статья (Дт)"},
                                            {cstv, "Вид расходов (Дт)"},
                                            {rasdd1, "Доход (Кт)"},
                                            {rasdr1, "Раздел (Кт)"},
                                            {cst1, "Целевая статья (Кт)"},
                                            {cstv1, "Вид расходов (Кт)"}};
    run.context.dialogs().list({.title = "Не заполнен раздел расxодов или раздел, подраздел в классификаторе "
                                         "организаций по ИНН " +
                                         run.finn + ", вид фин.обеспечения " + run.fplat,
                                .rows = missing,
                                .columns = columns});
}

}  // namespace

Filling zap769(FillerRun& run) {
    if (run.orgid() == 0) return Filling::no_data();
    const QString side = run.side.isEmpty() ? debtors.toString() : run.side;
    Terms terms{.side = side,
                .opposite = (side == debtors ? creditors : debtors).toString(),
                .class_digit = side == debtors ? u"2"_s : u"3"_s,
                .list = side_terms(run.context.folder(), side),
                .scheme = DebtScheme::of(run.table(u"templ769"))};
    terms.monetary = terms.scheme.monetary_accounts();
    // The digits that the kind of support admits, as the directory of kinds has them.
    const SupportKind* kind = run.kinds.find(run.fplat);
    terms.kind_digits = kind && !kind->vbdi.isEmpty() ? kind->vbdi : run.kind.vbd;
    for (ConstRow account : run.table(u"pbchet1")) {
        if (account[show_flag2]) terms.shown.insert(synthetic(account[col::chet].trimmed()));
    }

    // The run has each posting under every kind that it fits; the institution's are those of its own.
    Table postings = run.q01
                         .filter({col::plat_mark, prik, nd, nk},
                                 [&](ConstRow posting) {
                                     if (posting[col::plat_mark] != run.fplat) return false;
                                     const QString instruction = posting[prik].trimmed();
                                     return (instruction.isEmpty() || instruction.contains(u"33")) &&
                                            !occurs(synthetic(posting[nd]), strio) &&
                                            !occurs(synthetic(posting[nk]), strio);
                                 })
                         .rows();
    if (postings.empty()) return Filling::no_data();

    // Settlements with other creditors that come in and go out alike are no debt.
    QSet<std::size_t> marked;
    Decimal debited, credited;
    for (ConstRow posting : postings) {
        const QString debit = posting[nd], credit = posting[nk];
        const bool by_debit = debit.contains(r30406);
        const bool by_credit = credit.contains(r30406) && !posting[gsum].is_zero() && !debit.isEmpty() &&
                               !credit.isEmpty() && !debit.startsWith(u'1') && !credit.startsWith(u'1');
        if (!by_debit && !by_credit) continue;
        marked.insert(posting.index());
        if (by_debit) debited += posting[gsum];
        if (credit.contains(r30406)) credited += posting[gsum];
    }
    const bool nets_30406 = debited == credited && !debited.is_zero();

    one_source_code(postings, terms.shown);
    const QString section = section_of_expenses(run.table(u"org"), run.table(u"rasdel"), run.orgid());
    if (section.isEmpty()) list_missing_sections(run, postings, terms.kind_digits);
    for (Row posting : postings) {
        for (const PostingSide& of : both_sides) {
            const QString account = posting[of.account].trimmed();
            if (!terms.kind_digits.contains(account.left(1))) continue;
            // An income is reported under the expense section that the file gives it, else the institution's.
            const QString given = posting[rasd769].trimmed();
            const QString income_section = !given.isEmpty() && given.toLongLong() != 0 ? given.left(4) : section;
            if (!income_section.isEmpty() && !posting[of.income].trimmed().isEmpty()) {
                posting[of.income] = overlay(posting[of.income], 1, income_section.left(4));
            }
            if (slice(account, 2, 4) == u"4016" && !posting[of.kosgu].trimmed().isEmpty()) {
                posting[of.account] = account.left(6) + posting[of.kosgu].trimmed();
            }
        }
    }

    const auto own_left_out = [&](ConstRow posting, const PostingSide& of) {
        return nets_30406 && marked.contains(posting.index()) && synthetic(posting[of.account]) == r30406;
    };
    Table rows = reduced(side_rows(postings, terms, side, run, own_left_out), terms, true);
    rows.append(
        reduced(side_rows(postings, terms, terms.opposite, run, [](ConstRow, const PostingSide&) { return false; }),
                terms, false));
    balance_debt_sides(rows, terms.list, side);

    for (Row row : rows) {
        if (!one_of(slice(row[col::kod], 2, 3), u"206", u"302")) {
            row[c6] = 0;
            row[c8] = 0;
        }
    }
    terms.scheme.shape(rows);
    const bool temporary = terms.kind_digits.contains(u'3');
    const auto disposal = run.table(u"pbchet1").find([](ConstRow row) { return row[col::chet].contains(u"30401"); });
    const bool without_30401_codes = temporary && disposal && (*disposal)[col::rasdel] == 0;

    const DebtAccounts admitted = side_accounts(run.context.folder(), terms.list, run.kind.vbd);
    Table kept = run.context.folder().structure(u"g_769");
    for (ConstRow row : rows) {
        // A debt that came and went other than in money keeps its turnovers, though its parts are no longer shown.
        if (row[dk] != side || !has_amounts(row, side_amounts) || !admitted.admits(account_key(row[col::kod])))
            continue;
        const Row line = kept.append(row);
        if (without_30401_codes && row[col::kod].contains(u"30401")) {
            line[rasdell] = 0;
            line[kodbk] = no_code.toString();
        }
        if (one_of(slice(row[col::kod], 2, 5), u"21005", u"30406")) line[kodbk] = no_code.toString();
        line[col::str_num] = 1;
        line[col::rasdel] = 0;
        line[chet] = account_key(row[col::kod]);
    }
    return {.rows = kept,
            .organisations = {run.orgid()},
            .replaced = [side](ConstRow row) { return row[rasdeln] == 1 && row[dk] == side; },
            .counted = !rows.empty(),
            .netdan = kept.empty()};
}

}  // namespace zelmina

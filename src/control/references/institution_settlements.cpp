/*
 * Sets the balances on account 30406 in two forms side by side, by institution and account, and
 * subtracts one form from the other. The rows of both forms are appended to one table, each
 * filling just its own form's amounts, and a sum by INN and account then brings them onto one
 * line. The summary adds up that result over the institutions, so it needs the detailed table as
 * input.
 */
#include "control/references/institution_settlements.h"

#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisation_types.h"
#include "app/organisations.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/account_codes.h"
#include "calc/columns.h"
#include "control/references/institution_rows.h"

namespace zelmina {
namespace {

using namespace reference_col;

// The deviations are left out of the summed columns, as they are worked out anew after each
// summing.
const Columns amounts{targeted_725, targeted_710, other_725, other_710};

// Needs otkl1 and otkl2 in the table already. The sign is 0503725 less 0503710: 100 against 120
// gives -20.
void add_deviations(Table& rows) {
    for (Row row : rows) {
        row[otkl1] = row[targeted_725] - row[targeted_710];
        row[otkl2] = row[other_725] - row[other_710];
    }
}

// Without a line of the account in either scheme neither form can hold it.
bool schemes_name_304(const Context& context) {
    return std::ranges::any_of(std::array{u"templ710", u"templ725"}, [&](const char16_t* scheme) {
        return read_if_present(context.folder(), scheme).any([](ConstRow line) {
            return line[col::chet].contains(u"30406");
        });
    });
}

}  // namespace

Table settlements_304_by_institution(const Context& context, const ReferenceScope& scope) {
    const Organisations directory(context.folder());
    const SupportKinds kinds(context.folder());
    const QString budget = kinds.b_plat_mark();
    const QString state_task = kinds.plat_mark(Funding::state_assignment);
    const QStringList targeted{kinds.plat_mark(Funding::other_purposes), kinds.plat_mark(Funding::capital_investment)};
    const QStringList other{state_task, kinds.plat_mark(Funding::own_income)};

    QSet<QString> inns;
    // An id that the directory does not hold is passed over.
    for (const int id : scope.ids()) {
        if (const Organisation* one = directory.find(id)) inns.insert(one->inn.trimmed());
    }
    std::vector<int> of_710, of_725;
    QSet<int> of_targeted_kinds;  // the rows of 0503725 that report targeted funds; the others report the rest
    QHash<int, QString> inn_of;
    QHash<QString, QString> name_of;
    for (const Organisation& one : directory.all()) {
        const QString inn = one.inn.trimmed(), kind = one.plat_mark.trimmed();
        if (!inns.contains(inn) || kind == budget) continue;
        inn_of.insert(one.id, inn);
        of_710.push_back(one.id);
        // The closing form is looked for under every kind but the budget's, 0503725 under the four
        // kinds listed above alone.
        if (targeted.contains(kind) || other.contains(kind)) of_725.push_back(one.id);
        if (targeted.contains(kind)) of_targeted_kinds.insert(one.id);
        // The first row's name stands until a row of the state assignment replaces it, wherever
        // that row comes in the directory.
        if (!name_of.contains(inn) || kind == state_task) name_of.insert(inn, one.org_name.trimmed());
    }

    Table rows{text_field(col::inn, 12),   text_field(col::chet, 9), amount_field(targeted_725),
               amount_field(targeted_710), amount_field(other_725),  amount_field(other_710)};
    // 0503710 holds the whole institution under each kind's row that it is saved under: that of the state assignment
    // is read where it has one.
    const Selection closing{
        .organisations = once_per_institution(context, of_710, {u"klik_710"_s, u"k_710"_s}, scope.month()),
        .month = scope.month()};
    for (ConstRow row : closing_rows(context, closing, u"klik_710", u"k_710", [](ConstRow) { return true; })) {
        if (row[col::calc_mark] || !row[col::chet].contains(u"30406")) continue;
        // One row feeds both activities: columns 2 and 3 give the targeted amount, 4 and 5 the
        // other. The account goes through the same function as below, so that the two forms meet
        // under one key.
        rows.append({{col::inn, inn_of.value(row[col::org_id])},
                     {col::chet, account_part::under_no_kind(row[col::chet])},
                     {targeted_710, row[col::c[2]] - row[col::c[3]]},
                     {other_710, row[col::c[4]] - row[col::c[5]]}});
    }
    const QString kind_of_row = u"f_chet"_s;
    for (ConstRow row :
         read_if_present(context.folder(), u"m_725", {.organisations = of_725, .month = scope.month()})) {
        const QString account = row[TextColumn(kind_of_row)].trimmed();
        if (row[col::calc_mark] || slice(account, 2, 5) != u"30406") continue;
        const QChar digit = account.isEmpty() ? QChar() : account[0];
        const Decimal balance = row[col::c[6]] - row[col::c[7]];
        // Each kind's form speaks for its own activities: an account of another kind's digit counts nowhere.
        const bool by_targeted_kind = of_targeted_kinds.contains(row[col::org_id]);
        // Account 530406000 on a targeted kind's row goes to targeted_725; the same account on a
        // state assignment's row is skipped.
        const bool of_targeted = by_targeted_kind && (digit == u'5' || digit == u'6');
        const bool of_other = !by_targeted_kind && (digit == u'2' || digit == u'4');
        if (!of_targeted && !of_other) continue;
        rows.append({{col::inn, inn_of.value(row[col::org_id])},
                     {col::chet, account_part::under_no_kind(account)},
                     {of_targeted ? targeted_725 : other_725, balance}});
    }

    // No rows is an error only when the schemes lack the account as well; otherwise an empty table
    // is returned.
    if (rows.empty() && !schemes_name_304(context)) {
        throw Error(
            u"В схемах ф.0503710 и ф.0503725 нет счета 030406000: расчетов по нему в отчетах нет, сверять "
            u"нечего."_s);
    }
    Table result = rows.sum_by({col::inn, col::chet}, amounts);
    result.add_column(text_field(col::org_name, 254));
    result.add_column(amount_field(otkl1));
    result.add_column(amount_field(otkl2));
    result.add_column(logical_field(col::calc_mark));  // each row is an institution's account: none is a total
    for (Row row : result) {
        row[col::org_name] = name_of.value(row[col::inn]);
        row[col::calc_mark] = false;
    }
    add_deviations(result);
    return result;
}

Table settlements_304_summary(const Table& by_institution) {
    Table rows = by_institution.sum_by({col::chet}, amounts)
                     .select({col::chet, targeted_725, targeted_710, otkl1, other_725, other_710, otkl2});
    // An empty summary goes back without a total line and without the calc_mark column.
    if (rows.empty()) return rows;
    rows.add_column(logical_field(col::calc_mark));
    Row total = rows.append({{col::chet, u"ИТОГО"_s}, {col::calc_mark, true}});
    // Summed from the institutions' rows, since `rows` already contains the total line itself.
    for (const ColumnName& column : amounts) total[AmountColumn(column)] = by_institution.sum(column);
    // Comes after the total is filled, so that its line gets deviations too.
    add_deviations(rows);
    return rows;
}

}  // namespace zelmina

#include "control/references/financial_result.h"

#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisation_types.h"
#include "base/text.h"
#include "calc/columns.h"
#include "control/references/institution_rows.h"

namespace zelmina {
namespace {

using namespace reference_col;

constexpr std::array amounts{b321, b110, c321, c110, p321, p110};
const QString total = u"ИТОГО"_s;

// A sub-account of 040100000: the digit of the kind of support, then 401.
bool on_401(QStringView account) {
    return account.trimmed().mid(1, 3) == u"401";
}

bool on_401_row(ConstRow row) {
    return on_401(row[col::chet]);
}

// A line of the report on financial results lists its accounts without that digit: "40120211,40120210".
bool line_on_401(QStringView accounts) {
    return accounts.trimmed().startsWith(u"401");
}

// Incomes and the other expenses are compared by their group, the other expenses in detail: "121" gives "120" and
// "296" gives "290". Both forms are read so.
QString compared_code(QStringView kosgu) {
    const QString code = kosgu.trimmed().toString();
    return code.startsWith(u'1') || code.startsWith(u"29") ? code.left(2) + u'0' : code;
}

// Of an account row of 0503110: its КОСГУ, at characters 7 to 9.
QString budget_code_of(QStringView account) {
    return compared_code(slice(account.trimmed(), 7, 3));
}

// The institutions' forms name their lines by the groups of КОСГУ ("12X"), but for the operations with assets.
QString institutions_code_of(QStringView kosgu) {
    const QString code = kosgu.trimmed().toString();
    if (code.size() != 3 || code.startsWith(u"17")) return code;
    return code.left(2) + u'X';
}

// What a row of 0503110 holds on the account: an expense is debit minus credit, anything else credit minus debit.
Decimal balance(ConstRow row, const AmountColumn& debit, const AmountColumn& credit) {
    return row[col::rasdel] == 2 ? row[debit] - row[credit] : row[credit] - row[debit];
}

class Rows {
public:
    Table table{integer_field(col::org_id), text_field(section, 1), text_field(col::kod, 5),
                amount_field(b321),         amount_field(b110),     amount_field(c321),
                amount_field(c110),         amount_field(p321),     amount_field(p110)};

    void add(int org_id, const QString& code, std::initializer_list<std::pair<AmountColumn, Decimal>> values) {
        Row row = table.append({{col::org_id, org_id}, {section, code.left(1)}, {col::kod, code}});
        for (const auto& [column, value] : values) row[column] = value;
    }
};

// The rows of the month that these organisations saved; all of them for the consolidated budget's own forms.
Table saved(const Context& context, const ReferenceScope& scope, QStringView table, bool of_everyone = false) {
    Selection rows = scope.rows();
    if (of_everyone) rows.organisations.reset();
    return read_if_present(context.folder(), table, rows);
}

void add_budget_rows(Rows& rows, const Context& context, const ReferenceScope& all, ResultForms forms) {
    const bool consolidated = forms == ResultForms::consolidated;
    // The budget's own certificate is set against the results of those that keep one: a chief administrator's is
    // kept in the grouped table, and its results would show whole as a difference.
    const ReferenceScope scope =
        forms == ResultForms::own ? all.making_each_of(context.folder(), {u"k_121", u"k_110"}) : all;
    const Table first = saved(context, scope, consolidated ? u"k_321" : u"k_121", consolidated);
    for (ConstRow row : first) {
        // The totals of the groups are left to the lines they sum.
        const QString code = row[col::str_kod].trimmed();
        if (row[col::calc_mark] || code.size() != 3 || !line_on_401(row[col::chet])) continue;
        const Decimal amount =
            consolidated ? row[col::c[10]] + row[col::c[13]] + row[col::c[14]] + row[col::c[15]] : row[col::c[4]];
        rows.add(row[col::org_id], compared_code(code), {{b321, amount}});
    }
    const Table second = forms == ResultForms::own ? saved(context, scope, u"k_110")
                         : forms == ResultForms::consolidated
                             ? saved(context, scope, u"kkon_110", true)
                             : closing_rows(context, scope.rows(), u"klik_110", u"kgr_110", on_401_row);
    for (ConstRow row : second) {
        if (row[col::calc_mark] || !on_401(row[col::chet])) continue;
        rows.add(row[col::org_id], budget_code_of(row[col::chet]), {{b110, balance(row, col::c[2], col::c[3])}});
    }
}

// Both forms are of the whole institution, which saves them under one of its rows, or in an older folder under each
// with the same figures: they are read once for each institution whose row of any kind is chosen.
void add_institutions_rows(Rows& rows, const Context& context, const ReferenceScope& scope) {
    const std::vector<int> institutions = rows_of_institutions(context, scope, false);
    const auto once = [&](const QStringList& tables) {
        return Selection{.organisations = once_per_institution(context, institutions, tables, scope.month()),
                         .month = scope.month()};
    };
    for (ConstRow row : read_if_present(context.folder(), u"k_721", once({u"k_721"_s}))) {
        const QString code = row[col::str_kod].trimmed();
        // Only the incomes (1XX) and the expenses (2XX) are on account 040100000: the lines of the operations with
        // assets and liabilities, coded by their KOSGU too, are not.
        if (row[col::calc_mark] || !(code.startsWith(u'1') || code.startsWith(u'2'))) continue;
        // The line that the income of the operations with assets brings into the services' income.
        const Decimal sign = row[col::str_num] == 302 ? -1 : 1;
        rows.add(row[col::org_id], row[col::str_num] == 302 ? u"13X"_s : institutions_code_of(code),
                 {{b321, sign * row[col::c[4]]}, {c321, sign * row[col::c[5]]}, {p321, sign * row[col::c[6]]}});
    }
    for (ConstRow row : closing_rows(context, once({u"klik_710"_s, u"k_710"_s}), u"klik_710", u"k_710", on_401_row)) {
        if (row[col::calc_mark] || !on_401(row[col::chet])) continue;
        const QString account = row[col::chet].trimmed();
        const Decimal other = balance(row, col::c[4], col::c[5]);
        rows.add(row[col::org_id], institutions_code_of(slice(account, 7, 3)),
                 {{b110, balance(row, col::c[2], col::c[3])},
                  {c110, account.startsWith(u'4') ? other : Decimal()},
                  {p110, account.startsWith(u'2') ? other : Decimal()}});
    }
    // What was charged to the cost of work and services: the income it came from, and the expense it is.
    for (ConstRow row : read_if_present(context.folder(), u"k_7103", once({u"k_7103"_s}))) {
        if (row[col::calc_mark]) continue;
        const QString account = row[col::chet].trimmed(), kosgu = row[TextColumn(u"eco_st")].trimmed();
        const Decimal charged = row[col::c[4]] + row[col::c[5]];
        const Decimal task = account.startsWith(u'4') ? charged : Decimal();
        const Decimal income = account.startsWith(u'2') ? charged : Decimal();
        rows.add(row[col::org_id], slice(account, 7, 2) + u'X', {{c110, task}, {p110, income}});
        const bool non_financial = kosgu == u"340" || kosgu == u"310" || kosgu == u"320";
        rows.add(row[col::org_id], non_financial ? u"27X"_s : institutions_code_of(kosgu),
                 {{c110, task}, {p110, income}});
    }
}

void add_differences(Table& rows) {
    for (Row row : rows) {
        row[b321_110] = row[b321] - row[b110];
        row[c321_110] = row[c321] - row[c110];
        row[p321_110] = row[p321] - row[p110];
        if (row[col::calc_mark]) continue;
        QString pairs;
        if (row[b321_110] != 0) pairs += u'1';
        if (row[c321_110] != 0) pairs += u'2';
        if (row[p321_110] != 0) pairs += u'3';
        row[pr] = pairs;
    }
}

// The rows, and a total of each section; a section without rows has one too when the other has rows.
Table with_totals(Table rows, bool by_organisation) {
    const Columns summed(amounts.begin(), amounts.end());
    Table totals = rows.sum_by(by_organisation ? Columns{col::org_id, section} : Columns{section}, summed);
    QSet<int> organisations;
    for (ConstRow row : rows) organisations.insert(row[col::org_id]);
    for (const int org_id : organisations) {
        for (const QStringView part : {u"1", u"2"}) {
            Row row = rows.append(
                {{col::org_id, org_id}, {section, part.toString()}, {col::kod, total}, {col::calc_mark, true}});
            const std::optional<ConstRow> of = totals.find(
                [&](ConstRow sum) { return sum[section] == part && (!by_organisation || sum[col::org_id] == org_id); });
            for (const AmountColumn& column : amounts) row[column] = of ? (*of)[column] : Decimal();
        }
        if (!by_organisation) break;
    }
    return rows;
}

}  // namespace

ResultForms result_forms(const ReferenceSituation& situation, const ReferenceScope& scope) {
    if (!situation.of_budget_kind()) return ResultForms::institutions;
    const QString alone = scope.alone() ? scope.organisations().front().inn.trimmed() : QString();
    const bool budget_itself = !alone.isEmpty() && alone == situation.budget_code;
    const OrganisationType type = situation.type;
    if (type > OrganisationType::financial_body && (alone.size() == 8 || alone.isEmpty())) return ResultForms::own;
    if (type == OrganisationType::financial_body && situation.budget_kind > 1 && (budget_itself || alone.isEmpty())) {
        return ResultForms::own;
    }
    if (!alone.isEmpty() &&
        (type > OrganisationType::financial_body ||
         (type == OrganisationType::financial_body && situation.budget_kind == 1 && budget_itself))) {
        return ResultForms::consolidated;
    }
    return ResultForms::grouped;
}

std::pair<QString, QString> result_form_numbers(ResultForms forms) {
    switch (forms) {
        case ResultForms::consolidated: return {u"321"_s, u"110"_s};
        case ResultForms::institutions: return {u"721"_s, u"710"_s};
        default: return {u"121"_s, u"110"_s};
    }
}

Table financial_result_by_organisation(const Context& context, const ReferenceScope& scope, ResultForms forms) {
    Rows rows;
    if (forms == ResultForms::institutions)
        add_institutions_rows(rows, context, scope);
    else
        add_budget_rows(rows, context, scope, forms);

    QSet<QString> scheme_codes;
    for (ConstRow line :
         read_if_present(context.folder(), forms == ResultForms::institutions ? u"templ721" : u"templ21")) {
        if (!is_blank(line[col::str_kod])) scheme_codes.insert(line[col::str_kod].trimmed());
    }
    Table result = rows.table.filter([&](ConstRow row) { return scheme_codes.contains(row[col::kod].trimmed()); });
    result = result.sum_by({col::org_id, section, col::kod}, Columns(amounts.begin(), amounts.end()));
    for (const Field& field : {logical_field(col::calc_mark), amount_field(b321_110), amount_field(c321_110),
                               amount_field(p321_110), text_field(pr, 3)}) {
        result.add_column(field);
    }
    result = with_totals(std::move(result), true);
    add_differences(result);
    return result.sorted_by({col::org_id, section, col::kod});
}

Table financial_result_summary(const Table& by_organisation) {
    Table rows = by_organisation.filter([](ConstRow row) { return !row[col::calc_mark]; });
    rows = rows.sum_by({section, col::kod}, Columns(amounts.begin(), amounts.end()));
    rows.erase_if([](ConstRow row) {
        return std::ranges::all_of(amounts, [&](const AmountColumn& column) { return row[column] == 0; });
    });
    if (rows.empty()) return rows.without({col::org_id});
    rows.fill(col::org_id, 0);
    rows = with_totals(std::move(rows), false);
    add_differences(rows);
    return rows.sorted_by({section, col::kod}).without({col::org_id});
}

QString financial_result_key(ConstRow row) {
    return row[section].trimmed() + row[col::kod].trimmed();
}

}  // namespace zelmina

// 0503125: the checks that colour its cells.

#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f125/f125.h"
#include "table/lookup.h"

namespace zelmina::f125 {
namespace {

using namespace account_part;

void mark_settled(Table& rows, ErrorDigit error, const RowTest& fails) {
    mark_rows(rows, error, [&](ConstRow row) { return is_detail(row) && is_settled(row) && fails(row); });
}

// A budget settles with those of the other levels. Nothing when any element will do.
std::optional<QStringList> admitted_elements(const Context& context, const Organisation& organisation) {
    using enum BudgetLevel;
    BudgetLevel level = none;  // a district or a settlement
    if (context.OrgType() == OrganisationType::budgets && organisation.inn != context.KodB()) {
        level = BudgetLevel(organisation.innsv.toInt());
    } else if (context.OrgType() == OrganisationType::financial_body && context.budget_level() != city_district) {
        level = context.budget_level();
    } else {
        return std::nullopt;
    }
    QStringList elements{"01", "02", "04"};
    if (one_of(level, rural_settlement, urban_settlement)) elements << "05";
    if (one_of(level, municipal_district, urban_settlement)) elements << "10";
    if (one_of(level, municipal_district, rural_settlement)) elements << "13";
    return elements;
}

QString reporting_inn(const YearFolder& folder, const QString& inn) {
    const Organisations directory(folder);
    const Organisation* own = directory.find(inn, SupportKinds(folder).b_plat_mark());
    return own && !is_blank(own->inn_kontr) ? own->inn_kontr.trimmed() : inn;
}

// What is received free of charge comes in as an asset, and what is given away goes out.
bool moves_asset_backwards(ConstRow row) {
    const QString group = slice(row[korrch], 2, 3), movement = slice(row[korrch], 7, 1);
    if (one_of(group, u"106", u"108")) return false;
    return (row[col::chet].contains(u"40110") && movement == u"4" && group != u"104") ||
           (row[col::chet].contains(u"40120") && movement == u"3");
}

void check_expense_kinds(Table& rows, ConstRow account, const YearFolder& folder) {
    if (account[col::rasdel] != 2 || kosgu(account[col::chet]) == u"000") return;
    const TextColumn kind = account[kod_korrch] ? col::vid : col::vid110;
    const Lookup pairs(folder.read(u"pril5"), {kind, col::eco_st});
    mark_settled(rows, wrong_expense_kind, [&](ConstRow row) {
        // A row without an expense kind is already marked for its code.
        const QString own_kind = row[col::kod].mid(17);
        return !own_kind.isEmpty() && !pairs.contains({own_kind, account[scheme_col::filtt].trimmed()});
    });
}

}  // namespace

RowTest has_known_income_code(const YearFolder& folder) {
    const auto key = [](ConstRow row) { return classification_of(row[col::kod]); };
    const Lookup codes(folder.read(u"dohod", {.columns = {col::kod, col::calc_mark}, .where = is_detail}), key);
    return [=](ConstRow row) { return row[col::rasdel] != 1 || codes.contains({key(row)}); };
}

void f_125::check_rows(Table& rows, bool in_entry) {
    const ConstRow account = this->account();
    if (const auto elements = admitted_elements(context(), organisation());
        elements && in_entry && account[has_element]) {
        mark_settled(rows, wrong_element, [&](ConstRow row) { return !elements->contains(row[vidb]); });
    }
    if (one_of(account_code().left(8), u"14011015", u"14012025")) {
        mark_settled(rows, not_accrual, settlement_condition(context(), scheme(), monetary_line));
    }
    mark_settled(rows, wrong_correspondent, [](ConstRow row) { return row[korrch] == row[col::chet]; });
    if (account[has_own_inn] && organisation().inn.size() == 10) {
        mark_settled(rows, wrong_own_inn, std::not_fn(equals(inn1251, reporting_inn(folder(), organisation().inn))));
    }
    mark_settled(rows, unknown_code, [](ConstRow row) { return row[col::kod].isEmpty(); });
    mark_settled(rows, wrong_correspondent, moves_asset_backwards);

    if (const auto lack = lack_of_section_kinds(folder())) return tell(*lack);
    const SectionKinds pairs(folder(), folder().read(u"pril6"));
    mark_settled(rows, unknown_code,
                 [&](ConstRow row) { return row[col::rasdel] == 2 && !pairs.admits(row[col::kod]); });
    mark_settled(rows, unknown_code, std::not_fn(has_known_income_code(folder())));
    check_expense_kinds(rows, account, folder());
    if (account[has_correspondent]) mark_settled(rows, no_correspondent, equals(korrch, QString()));

    // The cursor goes to the first row that a check has marked, and with no mark to the top.
    const auto in_error = std::as_const(rows).find([](ConstRow row) { return row[col::id] != 0; });
    if (!rows.empty()) focus(in_error ? in_error->index() : 0);
}

}  // namespace zelmina::f125

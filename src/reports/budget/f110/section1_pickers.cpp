// Section 1 of 0503110: choosing accounts, and the codes that an account admits.

#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f110/section1.h"
#include "table/amounts.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;

PickRequest result_accounts(const Table& chart) {
    Table accounts = chart.select({col::id, col::rasdel, col::chet, ColumnName(u"ch_name")}).structure();
    for (ConstRow account : chart) {
        if (!account[col::show_flag] || is_total(account) || !synthetic(account[col::chet]).startsWith(u"401"))
            continue;
        // An account whose rasdel0 is 12 is offered twice, under part 1 and under part 2, and
        // take_choice() puts the chosen part onto the line together with the account.
        for (const int part : section_digits(account[rasdel0])) {
            const Row entry = accounts.append(account);
            entry[col::rasdel] = part;
            entry[col::chet] = overlay(account[col::chet], 1, u"1");
        }
    }
    return {.form_voc = "FVoc_Chet", .rows = accounts.sorted_by({col::chet, col::rasdel})};
}

bool is_group_code_of(const QString& account, const QString& code) {
    if (account == u"140110172") return one_of(code, asset_sales, other_property_income);
    // For example 00020000000000000000 on 140110182. When this fails, the account still meets the
    // next test, as it begins with 14011018 too.
    if (account == u"140110182" && slice(code, 4, 2) == u"20" && code.contains(QString(14, u'0'))) return true;
    if (account.startsWith(u"14011018")) return code == other_income;
    return one_of(account, u"140110121", u"140110122", u"140110123") && code == property_income;
}

void shorten(Row code, const Scheme& scheme) {
    // Here kol_zn counts the characters kept after the administrator. At 2, subsection 0113
    // becomes 0100 and the article and kind are zeroed; at 4, 0113 stays, the article is zeroed
    // and the kind depends on keeps_expense_kind(); at 14 all three stay whole.
    const int kol_zn = scheme.rule(expenses).kol_zn;
    if (!scheme.keeps_administrator()) code[col::ved] = "000";
    if (kol_zn < 3) code[col::rasd] = code[col::rasd].left(2) + "00";
    if (kol_zn < 5) code[col::cst] = "0000000000";
    if (kol_zn < 3 || (kol_zn < 12 && !scheme.keeps_expense_kind())) code[col::vid] = "000";
}

// Only the expenses of the year are tied to expense kinds; `entry` is the line's account in the chart.
PickRequest expense_codes(const YearFolder& folder, const Scheme& scheme, const QString& account, const Table& chart,
                          std::optional<ConstRow> entry) {
    const Table all = folder.read(u"ras_cl").filter(is_detail).select(expense_code_parts + Columns{col::eco_name});
    const bool takes_any = !account.contains(u"40120") || (entry && is_blank((*entry)[admitted_codes]));
    const QSet<QString> kinds =
        entry ? admitted_kinds(*entry, kinds_and_kosgu(folder.read(u"pril5"))) : QSet<QString>();
    // A 40120 account missing from the chart has an empty set of kinds and gets none of these
    // codes; a blank list, in contrast, admits all.
    Table codes = all.filter([&](ConstRow code) { return takes_any || kinds.contains(code[col::vid]); });
    for (Row code : codes) shorten(code, scheme);

    // What is given away or used free of charge is known only by its subsection.
    if (one_of(account, u"140120224", u"140120241", u"140120242", u"140120251")) {
        Table subsections = all.without({col::eco_name});
        drop_article_and_kind(subsections);
        codes.append(subsections);
    }
    // The whole chart is searched, not the line's account alone: one 40120 account that lists 000
    // puts the code of zeros on offer.
    if (chart.any(
            [](ConstRow row) { return row[col::chet].contains(u"40120") && row[admitted_codes].contains(u"000"); })) {
        set_expense_code(codes.append(), QString(20, u'0'));
    }
    // Shortening can make different classifier rows alike, so repeats are removed by the code's
    // parts, without regard to the name.
    return {.form_voc = "FVoc_Ras_cl", .rows = codes.distinct(expense_code_parts).sorted_by(expense_code_parts)};
}

void take_choice(Row line, ConstRow chosen, bool is_account) {
    if (is_account) return line.assign(chosen, {col::chet, col::rasdel});
    // An expense is chosen as separate parts and has to be put together; the other codes come
    // whole.
    line[col::kod] = line[col::rasdel] == expenses ? expense_code(chosen) : chosen[col::kod];
}

}  // namespace

PickRequest f_110::codes_for(ConstRow line) const {
    const QString account = line[col::chet];
    const Table chart = folder().read(u"pbchet");
    const auto entry = chart.find([&](ConstRow row) { return of_any_kind(row[col::chet]) == of_any_kind(account); });
    if (line[col::rasdel] == expenses) return expense_codes(folder(), section_scheme(), account, chart, entry);

    const QString list = entry ? (*entry)[admitted_codes].trimmed() : QString();
    if (line[col::rasdel] == sources) {
        const auto is_listed = [items = list.split(u',')](ConstRow code) {
            // An item of the list may match characters 4 to 7 of the code or its ending,
            // characters 18 to 20.
            return items.contains(slice(code[col::kod], 4, 4)) || items.contains(slice(code[col::kod], 18, 3));
        };
        return cut_codes(sources, [&](ConstRow code) { return list.isEmpty() || is_listed(code); }, {});
    }
    const auto is_offered = [&](ConstRow code) {
        // Returns 218 and 219 are withheld from 14011015, where is_unknown_income() marks them
        // once they hold amounts. The list narrows the offer only when it is three characters
        // long: 130 does, while 130,131 has seven and does not, which leaves the ending to
        // income_endings().
        const bool is_return = account.startsWith(u"14011015") && one_of(slice(code[col::kod], 4, 3), u"218", u"219");
        return !is_return && (list.size() != 3 || slice(code[col::kod], 18, 3) == list);
    };
    return cut_codes(incomes, is_offered, [&](ConstRow code) { return is_group_code_of(account, code[col::kod]); });
}

CodePicker f_110::picker(const TextColumn& column) const {
    const bool is_account = column == col::chet;
    // Runs when a choice is asked for, after picker() has returned, so column and is_account are
    // captured by value, and the section itself must still be alive then.
    const auto offer = [this, column, is_account](std::optional<ConstRow> current,
                                                  bool replaces) -> std::optional<PickOffer> {
        if (!current) return std::nullopt;
        if (!is_account && !has_code_part(*current)) return PickOffer{.refusal = needs_coded_part};
        PickRequest request = is_account ? result_accounts(folder().read(u"pbchet")) : codes_for(*current);
        // One account may be offered under several parts, so the line's own can be chosen again.
        if (replaces) request.replaced_code = is_account ? QString() : (*current)[column];
        return PickOffer{.request = request,
                         .take = [is_account](Row line, ConstRow chosen) { take_choice(line, chosen, is_account); }};
    };
    return {.offer = offer,
            .inherited = {col::rasdel, col::chet, col::str_num, col::maska},
            .fills_current = [column](ConstRow row) { return is_detail(row) && row[column].isEmpty(); },
            .order = CodePicker::Order::candkey};
}

}  // namespace zelmina::f110

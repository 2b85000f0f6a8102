/*
 * Selects the saved settlements that a consolidated form is to leave out and tells the caller
 * where to book them. `mapped_settlements` reads the month's rows of the head and its members,
 * `map_settlements` filters them by the rule and joins them to the accounts of `templ25`, and the
 * caller reads the joined `z_text` through `ExclusionMapping`. Netting comes after that, on rows
 * that still carry `sit_gr6` and `sit_gr7`. The remaining functions read the same scheme and rows
 * for pickers, total lines and cash settlements.
 */
#include "calc/settlements.h"

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/budget_consolidation.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "expr/expression.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace settlement_col;
using Account = SettlementRule::Account;
using Parties = SettlementRule::Parties;

constexpr FlagColumn voc_kons{u"voc_kons"}, voc_0{u"voc_0"};

// Renames the rule's mapping column to `z_text`, so that the join can carry one fixed name
// whichever `z_` column the rule uses. When the rule needs `voc_kons` and the option is off, no
// account is left for a row to find.
Table mapped_accounts(const Table& scheme, const SettlementRule& rule) {
    const bool is_switched_off = rule.needs_voc_kons && !option_of(scheme, voc_kons);
    Table accounts = scheme.filter([&](ConstRow account) {
        const QString text = account[rule.mapping].trimmed();
        return !is_switched_off && !is_blank(account[col::chet]) && !text.isEmpty() &&
               (rule.tail_alone_selects || !text.startsWith(u'*'));
    });
    accounts.rename_column(rule.mapping, z_text);
    accounts.add_column(logical_field(voc_0));  // older schemes lack it
    return accounts;
}

// Both sides of the join must build their key here with the same `how`. Apart from `f_chet`, the
// first character is dropped and the next eight are kept, so "120551561" and "220551561" both give
// "20551561".
QString account_key(const QString& account, Account how) {
    return how == Account::f_chet ? account.trimmed() : account.trimmed().mid(1, 8);
}

// A counterparty without a territory lies in none, and without the budget's own no counterparty lies in it. The
// first five digits of the ОКТМО name a district or a city district, all eight a settlement within it.
bool in_territory(const QString& party_okato, const QString& own_okato, int digits = 5) {
    const QString party = party_okato.trimmed(), own = own_okato.trimmed();
    return !party.isEmpty() && !own.isEmpty() && slice(party, 1, digits) == slice(own, 1, digits);
}

bool is_settlement(BudgetLevel level) {
    return one_of(level, BudgetLevel::rural_settlement, BudgetLevel::urban_settlement);
}

// The counterparty is a participant of the budget of this level and ОКТМО. A district's participants may stand in any
// of its settlements; a settlement's budget is that settlement's alone, and its neighbour's is another budget.
bool is_within_budget(ConstRow row, BudgetLevel level, const QString& budget_okato) {
    // A budget without a level has no participants, whatever the row's element says.
    return level != BudgetLevel::none && level_of_element(row[vidb].toInt()) == level &&
           in_territory(row[okato], budget_okato, is_settlement(level) ? 8 : 5);
}

// The budget that each member's report consolidates: the level of its `org_sv` row and its own ОКТМО.
class MemberBudgets {
public:
    explicit MemberBudgets(const YearFolder& folder) : levels_(folder), directory_(folder) {}

    // A member that the directory does not know counts as not within its own budget, so its row
    // goes on to the element and territory tests.
    bool is_within_own_budget(ConstRow row) const {
        const Organisation* member = directory_.find(row[col::org_id]);
        return member && is_within_budget(row, levels_.of(member->id), member->okato);
    }

private:
    MemberLevels levels_;
    Organisations directory_;
};

bool is_party(ConstRow row, Parties parties, const QString& own_okato, BudgetLevel own_level,
              const MemberBudgets* members) {
    // Text such as "05" becomes 5, and blank or non-numeric text becomes 0: such a row passes
    // `not_of_higher_budgets` but fails the tests for local budgets.
    const int element = row[vidb].toInt();
    if (parties == Parties::any) return true;
    if (parties == Parties::not_of_higher_budgets) return !one_of(element, 1, 2, 4);
    if (parties == Parties::of_the_budget_itself) return is_within_budget(row, own_level, own_okato);
    // `members` must not be null for this kind of parties; `map_settlements` creates it for that
    // case alone.
    if (parties == Parties::of_other_budgets && members->is_within_own_budget(row)) return false;
    return one_of(element, 5, 10, 13) && (parties == Parties::of_local_budgets || in_territory(row[okato], own_okato));
}

bool is_admitted(const Context& context, ConstRow row, const SettlementRule& rule, const MemberBudgets* members) {
    if (row[col::calc_mark] && !rule.with_totals) return false;
    if (rule.left_out_by && row[*rule.left_out_by]) return false;
    if (rule.needs_correspondent && is_blank(row[korrch])) return false;
    // Concerns only organisation types up to the chief administrator in the order of the enum. A
    // row of another chapter is still admitted when characters 7 to 9 of `f_chet` are "000".
    if (rule.own_chapter && context.OrgType() <= OrganisationType::chief_administrator &&
        row[kod_ppp].trimmed() != context.kppp() && slice(row[f_chet], 7, 3) != u"000") {
        return false;
    }
    return is_party(row, rule.parties, rule.territory.isEmpty() ? context.okat() : rule.territory,
                    context.budget_level(), members);
}

}  // namespace

// "-140120251*-410" gives sign -1, body "140120251" and tail "*-410". The sign is removed before
// the "*" is sought, and a later "-" belongs to the tail. Empty text gives sign 1 with an empty
// body and tail.
ExclusionMapping ExclusionMapping::parse(QStringView text) {
    text = text.trimmed();
    const bool is_negative = text.startsWith(u'-');
    if (is_negative) text = text.mid(1);
    const qsizetype tail = text.contains(u'*') ? text.indexOf(u'*') : text.size();
    return {is_negative ? -1 : 1, text.left(tail).trimmed().toString(), text.mid(tail).toString()};
}

std::vector<ExclusionMapping> ExclusionMapping::items(QStringView text) {
    std::vector<ExclusionMapping> found;
    for (const QStringView item : text.split(u',')) {
        if (!is_blank(item)) found.push_back(parse(item));
    }
    return found;
}

// An empty body, as a mapping with only a tail has, also leaves the row's own account. The "000"
// counts wherever it stands in the body.
QString ExclusionMapping::target(const QString& own_account) const {
    return body.isEmpty() || body.contains(u"000") ? own_account : body;
}

// The result depends on whether netting has been done: a debit of 50 and a credit of 50 are
// settled before `net_settlements`, but become zero and zero if the row's account nets them.
bool is_settled(ConstRow row) {
    return !row[settlement_col::debit].is_zero() || !row[settlement_col::credit].is_zero();
}

bool ExclusionMapping::reverses(QStringView code) const {
    const QString ending = slice(code, 18, 3);
    // Without the test for a blank ending, a code that is too short would be sought as a bare "-"
    // and match any tail that has one. A tail "*-410-440" reverses both endings.
    return !is_blank(ending) && tail.contains(u"-"_s + ending);
}

bool lists_line_code(QStringView text, int line) {
    return text.trimmed().contains(u"%1"_s.arg(line, 3, 10, QChar(u'0')));
}

Table map_settlements(const Context& context, const Table& rows, const SettlementRule& rule) {
    const Table scheme = context.folder().read(u"templ25");
    const Lookup accounts(mapped_accounts(scheme, rule),
                          [&](ConstRow account) { return account_key(account[col::chet], rule.account); });
    // Only `chet_of_any_kind` looks up the row by `chet`; the other two kinds use the account of
    // the form.
    const TextColumn own_account = rule.account == Account::chet_of_any_kind ? col::chet : f_chet;

    std::optional<MemberBudgets> members;
    if (rule.parties == Parties::of_other_budgets) members.emplace(context.folder());
    Table admitted =
        rows.filter([&](ConstRow row) { return is_admitted(context, row, rule, members ? &*members : nullptr); });
    // The condition is tested before the join, so it sees the saved row's columns and not those of
    // the account.
    if (rule.condition_of_line != 0) {
        admitted = admitted.filter(settlement_condition(context, scheme, rule.condition_of_line));
    }
    return join(admitted, [&](ConstRow row) { return account_key(row[own_account], rule.account); }, accounts,
                {z_text, sit_gr6, sit_gr7, kod_chet, kod_korrch, kitog, voc_0});
}

Table mapped_settlements(const Context& context, const Organisation& head, int month, const SettlementRule& rule) {
    std::vector<int> organisations = members_of(context, head);
    organisations.push_back(head.id);
    const Table saved = context.folder().read(u"m_125", {.organisations = organisations, .month = month});
    // A participant of the budget reports for its chapter, whose own consolidation has already left out what the
    // chapter's members settled with each other: those settlements are not the budget's to leave out again.
    const Organisations directory(context.folder());
    // Rows of the head are never dropped by this test. A member's row is dropped when its
    // counterparty has the member's own chapter.
    const auto within_chapter = [&](ConstRow row) {
        if ((rule.parties != Parties::of_the_budget_itself && !rule.chapters_settled) || row[col::org_id] == head.id)
            return false;
        const Organisation* member = directory.find(row[col::org_id]);
        // A member without a chapter must not match here, or its rows with a blank `kod_ppp` would
        // be taken for settlements inside a chapter.
        return member && !is_blank(member->kod_ppp) && row[kod_ppp].trimmed() == member->kod_ppp.trimmed();
    };
    return map_settlements(context, saved, rule).filter([&](ConstRow row) {
        // `voc_0` exists only after the join, so this filter has to follow the mapping. On a
        // marked account the head's rows stay and the members' go; on others it is the reverse.
        // With `follows_voc_0` off, no row of the head stays.
        return (row[col::org_id] == head.id) == (rule.follows_voc_0 && row[voc_0]) && !within_chapter(row);
    });
}

void net_settlements(Table& rows) {
    const auto net = [](Row row, const AmountColumn& into, const AmountColumn& from) {
        row[into] -= row[from];
        row[from] = 0;
    };
    for (Row row : rows) {
        // With a debit of 30 and a credit of 100 this gives a debit of -70 and a credit of 0. If
        // `sit_gr6` is filled too, the next step turns that into a credit of 70, the same as
        // `sit_gr6` alone would give.
        if (!is_blank(row[sit_gr7])) net(row, debit, credit);
        if (!is_blank(row[sit_gr6])) net(row, credit, debit);
    }
}

void gather_on_one_side(Table& totals, ConstRow account) {
    const QString to_credit = account[sit_gr6].trimmed(), to_debit = account[sit_gr7].trimmed();
    const bool is_debit = one_of(to_debit, u"6", u"-6");
    // Other text, blank included, leaves both sides as they are, whereas `net_settlements` acts on
    // whatever text is not blank. With a debit of 30 and a credit of 100, "7" gives a credit of
    // 130 and "-7" one of 70.
    if (!is_debit && !one_of(to_credit, u"7", u"-7")) return;
    const int sign = (is_debit ? to_debit : to_credit).startsWith(u'-') ? -1 : 1;
    const auto [into, from] = is_debit ? std::pair(debit, credit) : std::pair(credit, debit);
    for (Row total : totals) {
        total[into] += total[from] * sign;
        total[from] = 0;
    }
}

bool takes_30406_by_side(const YearFolder& folder) {
    const Table rules = read_if_present(folder, u"ndnk");
    const auto takes = [&](QStringView side, QStringView prefix) {
        // The first rule found for the side and prefix decides, and finding none counts as no.
        // Both sides must be set for the whole to hold.
        return rules.first(IntColumn(u"f125"), [&](ConstRow rule) {
            return rule[TextColumn(u"dk")] == side && rule[TextColumn(u"bch")].trimmed().startsWith(prefix);
        }) == 1;
    };
    return takes(u"к", u"03040673") && takes(u"д", u"03040683");
}

PickRequest settlement_code_request(ConstRow account, const QString& form_voc, const RowTest& offered) {
    using Mark = PickRequest::KosguMark;
    // When both flags are ticked, the correspondent account wins.
    const Mark mark = account[kod_korrch] ? Mark::correspondent_account
                      : account[kod_chet] ? Mark::account
                                          : Mark::none;
    return {.form_voc = form_voc, .filter = offered, .kosgu_mark = mark};
}

RowTest offered_income_or_source_codes(ConstRow account, bool keeps_administrator, bool keeps_sub_kind) {
    const QString groups = account[scheme_col::filtt].trimmed();
    return [=](ConstRow entry) {
        const QString code = entry[col::kod], reported = entry[col::kod_ot];
        if (is_total(entry) || (!groups.isEmpty() && !occurs(slice(code, 18, 3), groups))) return false;
        if (keeps_sub_kind) return keeps_administrator || code.startsWith(u"000");
        // With the administrator kept, the first three characters are ignored: a code that differs
        // from its `kod_ot` only there is offered, but would not be if the administrator were
        // dropped.
        return keeps_administrator ? code.mid(3) == reported.mid(3) : code == reported;
    };
}

RowTest offered_accounts(const ColumnName& column, const QString& own_account) {
    if (column == korrch) {
        return [](ConstRow entry) {
            return !entry.get(col::calc_mark).value_or(false) && slice(entry[col::chet], 2, 1) != u"5";
        };
    }
    // Compares characters 2 to 6, so for the own account "120551561" the entries with "20551" in
    // that place are offered, whatever their first digit.
    return [own = slice(own_account, 2, 5)](ConstRow entry) { return slice(entry[col::chet], 2, 5) == own; };
}

RowTest settlement_condition(const Context& context, const Table& templ25, int line) {
    const QString text = templ25.first(v_chet, equals(col::str_num, line)).value_or(QString());
    if (is_blank(text)) return [](ConstRow) { return true; };
    // The expression is parsed once here and kept in the test, not parsed again for each row.
    return
        [condition = Expression(text), names = context.names()](ConstRow row) { return condition.holds(row, names); };
}

Table cash_settlements(const Context& context, int org_id, int month, int rasdel) {
    Table rows = read_if_present(context.folder(), u"m_125", {.organisations = {{org_id}}, .month = month});
    rows.erase_if([](ConstRow row) { return row[col::calc_mark] || row[korrch].isEmpty(); });
    if (rows.empty()) return rows;

    const Table scheme = context.folder().read(u"templ25");
    rows = rows.filter([&](ConstRow row) {
        // Income transfers on 20551 are kept under one account for the whole article.
        const int compared = rasdel == 1 && row[f_chet].contains(u"20551") ? 8 : 20;
        // A row is kept once however many accounts fit it, unlike the join in `map_settlements`,
        // which gives a row for each.
        return scheme.any([&](ConstRow account) {
            return account[col::rasdel] == rasdel &&
                   slice(account[col::chet].trimmed(), 1, compared) == slice(row[f_chet].trimmed(), 1, compared);
        });
    });
    return rows.filter(settlement_condition(context, scheme, monetary_line));
}

}  // namespace zelmina

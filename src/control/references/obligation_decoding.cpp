#include "control/references/obligation_decoding.h"

#include <QHash>
#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "app/turnover_files.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/fillers/debt_marks.h"
#include "calc/fillers/f738.h"
#include "calc/postings/postings.h"
#include "calc/postings/rule_matcher.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using namespace reference_col;
using namespace post;

constexpr AmountColumn amount{u"c9"};  // what a row adds, on whichever side
// What the conditions of 0503738's scheme see: the side's account, the line's factors and the amounts by side.
constexpr TextColumn ndd{u"ndd"};
constexpr IntColumn dd{u"dd"}, kk{u"kk"};
constexpr AmountColumn c8d{u"c8d"}, c8k{u"c8k"};
// And what those of 0503128's account rules see of the amounts by side.
constexpr AmountColumn c9d{u"c9d"}, c9k{u"c9k"};
// What a candidate carries beyond its posting: the parts of its code, the note, and these.
Fields candidate_fields(Fields more = {}) {
    Fields fields{text_field(col::ved, 3), text_field(col::rasd, 4),   text_field(col::cst, 10),
                  text_field(col::vid, 3), text_field(col::eco_st, 3), text_field(note, 254),
                  text_field(n_org, 254)};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}
const Columns code_parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};

// The postings of the month, which hold the year so far, from the file that the report on obligations is filled from.
Postings postings_of(const Context& context, const Organisation& organisation, int month) {
    const QString file = turnover_file(main_fil(context, organisation.inn).dfoxusf, organisation.inn);
    if (!file_exists(file)) throw Error(u"Не найден файл с исходными данными "_s + file, u"Возврат"_s);
    return Postings::read(file, month);
}

// The rows a side of a posting gives under a rule: the amount on its own side.
RuleAmounts sided(std::function<Decimal(const RuleMatch&)> of_match) {
    return {{by_debit, by_credit, amount}, [of_match](Row row, const RuleMatch& match) {
                const Decimal value = of_match(match);
                row.set(match.side.is_debit() ? by_debit : by_credit, value);
                row.set(amount, value);
            }};
}

// "**", "??" and "##" weigh a debt's balances against its turnovers; "##" leaves its amount on the credit.
Table weighed(Table rows, const TextColumn& marks, int org_id) {
    // Only an unpaid balance on the credit is a candidate of "**"; another one-sided row is neither taken nor weighed.
    rows.erase_if(
        [&](ConstRow row) { return occurs(u"**", row[marks]) && !row[prost].isEmpty() && row[by_credit] <= 0; });
    if (!rows.has(col::org_id)) rows.add_column(integer_field(col::org_id));
    rows.fill(col::org_id, org_id);
    Table result = weighed_by_marks(
        rows, {.amount = amount, .marks = marks, .overpaid_balance_counts_as_none = true, .credit = by_credit});
    for (Row row : result) {
        if (!occurs(u"##", row[marks])) continue;
        row[by_credit] = row[amount];
        row[by_debit] = Decimal();
    }
    return result;
}

// The note of a marked rule follows its mark.
void note_after_mark(Table& rows, const TextColumn& marks) {
    for (Row row : rows) row[note] = row[marks].mid(3).trimmed();
}

// The kinds of support whose accounts 0503128 reads: the digits of the kind that makes it; none, every account.
QString digits_of_0503128(const Context& context) {
    for (const SupportKind& kind : SupportKinds(context.folder()).all()) {
        if (kind.ot_form.contains(u"128") || kind.ot_form1.contains(u"128")) return kind.vbdi.trimmed();
    }
    return {};
}

// A one-sided group that an opposite one of the same account, code and counterparty cancels is left out.
Table without_cancelling(const Table& groups) {
    const auto key = [](ConstRow group, const PostingSide& side) {
        QString code;
        for (const TextColumn PostingSide::*part : {&PostingSide::administrator, &PostingSide::section,
                                                    &PostingSide::article, &PostingSide::kind, &PostingSide::kosgu}) {
            code += group[side.*part].trimmed();
        }
        return Key{group[side.account].trimmed(), code, group[side.party].trimmed()};
    };
    // Only a key that has a debit-only group is weighed: its credit-only groups alone stay whatever they sum to.
    struct Sums {
        bool has_debit = false;
        Decimal debit, credit;
    };
    std::unordered_map<Key, Sums, KeyHash> sums;
    for (ConstRow group : groups) {
        if (group[nk].isEmpty() && group[nd].trimmed().size() > 8) {
            Sums& of_key = sums[key(group, debit_side)];
            of_key.has_debit = true;
            of_key.debit += group[gsum];
        }
        if (group[nd].isEmpty() && group[nk].trimmed().size() > 8) sums[key(group, credit_side)].credit += group[gsum];
    }
    return groups.filter([&](ConstRow group) {
        const PostingSide* side = group[nk].isEmpty() ? &debit_side : group[nd].isEmpty() ? &credit_side : nullptr;
        if (!side) return true;
        const auto found = sums.find(key(group, *side));
        return found == sums.end() || !found->second.has_debit || found->second.debit != found->second.credit;
    });
}

Table of_0503128(const Context& context, const Organisation& organisation, int month) {
    const QString digits = digits_of_0503128(context);
    const Postings postings = postings_of(context, organisation, month)
                                  .filter(Columns{nd, nk, rasdr, rasdr1, prik, bo_next}, [](ConstRow posting) {
                                      return (!posting[rasdr].isEmpty() || !posting[rasdr1].isEmpty()) &&
                                             !touches(posting, r40103) && posting[prik].trimmed() == u"191" &&
                                             posting[bo_next].isEmpty();
                                  });
    const Columns key =
        accounts + administrators + Columns{rasdr, rasdr1, cst, cst1, cstv, cstv1, st, st1, n_org_d, n_org_k};
    Table groups = postings.summed_by(key);
    // The kind of expense and the КОСГУ count by their first three characters, before one-sided groups are weighed
    // against each other: a detail of either that the file adds makes no debt of its own.
    for (Row group : groups) {
        for (const TextColumn& part : {cstv, cstv1, st, st1}) group[part] = group[part].left(3);
    }
    groups = without_cancelling(groups.sum_by(key, {gsum}));

    const auto admits = [&](const RuleMatch& match) {
        const QString account = match.account();
        if (!digits.isEmpty() && !digits.contains(account.left(1))) return false;
        return !match.other_account().contains(r30406);
    };
    const auto describe = [](Row row, const RuleMatch& match) {
        const ConstRow posting = match.posting;
        const bool debit_coded = !posting[rasdr].isEmpty();
        // The administrator is the debit's wherever the debit has an expense code; the rest is the side's own.
        const PostingSide& coded = match.side.is_debit() ? (debit_coded ? debit_side : credit_side)
                                                         : (posting[rasdr1].isEmpty() ? debit_side : credit_side);
        row[col::ved] = posting[debit_coded ? adm : adm1];
        row[col::rasd] = posting[coded.section];
        row[col::cst] = posting[coded.article];
        row[col::vid] = posting[coded.kind].left(3);
        row[col::eco_st] = posting[coded.kosgu].left(3);
        row[n_org] = posting[match.side.party];
    };
    // Column 9 is the rule's ±9; another column of the same rule adds nothing here.
    const RuleAmounts ninth =
        sided([](const RuleMatch& match) { return std::abs(match.rule.value) == 9 ? match.amount() : Decimal(); });
    const Table ndnk = read_if_present(context.folder(), u"ndnk");
    if (account_rules(ndnk, u"1282").rules.empty() && account_rules(ndnk, u"128").rules.empty())
        throw Error(u"В настройке плана счетов нет счетов гр.9 ф.0503128 (f1282, f128)."_s);
    Table rows = match_rules(context, groups, account_rules(ndnk, u"1282"),
                             {.admits = admits,
                              .fields = candidate_fields({amount_field(c9d), amount_field(c9k)}),
                              .describe = describe,
                              .amounts = ninth,
                              .before_conditions =
                                  [](Table& found) {
                                      for (Row row : found) {
                                          row[c9d] = row[by_debit];
                                          row[c9k] = row[by_credit];
                                      }
                                  }})
                     .rows;
    Table marked = match_rules(context, groups, account_rules(ndnk, u"128"),
                               {.admits = admits,
                                .fields = candidate_fields(),
                                .describe = describe,
                                .amounts = ninth,
                                .tests_conditions = false})
                       .rows;
    // "##": a debit under the mark lends its note to the turnovers of the same mark.
    const TextColumn marks{u"u128"};
    if (const auto debit = marked.find([&](ConstRow row) { return occurs(u"##", row[marks]) && row[by_debit] != 0; })) {
        const QString text = (*debit)[marks];
        for (Row row : marked) {
            if (occurs(u"##", row[marks]) && row[prost].isEmpty()) row[marks] = text;
        }
    }
    Table taken = weighed(std::move(marked), marks, organisation.id);
    note_after_mark(taken, marks);
    rows.append(taken);
    return rows;
}

// The rules of column 8 of 0503738's expenses: a rule for each side of each line of its scheme that has a factor.
AccountRules rules_738(const Table& lines, const IntColumn& debit, const IntColumn& credit, const TextColumn& condition,
                       QStringView suffix) {
    AccountRules rules{suffix.toString(), {}, u"Схема ф.0503738"_s};
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const ConstRow line = lines[at];
        const QString accounts = line[TextColumn(u"chet8")].trimmed();
        if (accounts.isEmpty()) continue;
        for (const auto& [side, factor] : {std::pair{u"д"_s, debit}, {u"к"_s, credit}}) {
            if (const int value = line.get(factor).value_or(0); value != 0)
                rules.rules.push_back({side, u'0' + accounts, value, condition_of(line[condition]), at});
        }
    }
    return rules;
}

Table of_0503738(const Context& context, const Organisation& organisation, int month) {
    const Postings postings =
        postings_of(context, organisation, month).filter(Columns{prik, bo_next, mes}, [month](ConstRow posting) {
            return posting[prik].trimmed() == u"33" && posting[bo_next].isEmpty() && posting[mes].toInt() == month;
        });
    if (postings.empty()) return {};
    const Table groups = postings.summed_by(accounts + administrators +
                                            Columns{rasdr, rasdr1, cst, cst1, cstv, cstv1, st, st1, n_org_d, n_org_k});
    const Table lines = read_if_present(context.folder(), u"templ738").filter(equals(col::rasdel, 2));

    // The file holds every kind of the institution's activity; a kind that makes 0503738 makes it of the accounts
    // that begin with its digits. Under any other kind, or one that admits no digits, every account is read.
    const SupportKinds support(context.folder());
    const SupportKind* kind = support.find(organisation.plat_mark);
    const QString digits = kind && kind->makes(u"0503738") ? kind->vbdi.trimmed() : QString();
    const auto admits = [digits](const RuleMatch& match) {
        const QString side = match.account();
        return !match.posting[match.side.kind].isEmpty() && !side.startsWith(u'1') &&
               (digits.isEmpty() || (!side.isEmpty() && digits.contains(side.front()))) &&
               !match.other_account().contains(r30406);
    };
    const auto describe = [](Row row, const RuleMatch& match) {
        const ConstRow posting = match.posting;
        const PostingSide& side = match.side;
        row[col::ved] = posting[side.administrator];
        row[col::rasd] = posting[side.section];
        row[col::cst] = posting[side.article];
        row[col::vid] = posting[side.kind].left(3);
        row[col::eco_st] = posting[side.kosgu].left(3);
        row[n_org] = posting[side.party];
        row[ndd] = match.account();
        row[dd] = match.side.is_debit() ? match.rule.value : 0;
        row[kk] = match.side.is_debit() ? 0 : match.rule.value;
    };
    const Fields fields = candidate_fields(
        {text_field(ndd, 12), integer_field(dd), integer_field(kk), amount_field(c8d), amount_field(c8k)});
    const RuleAmounts factored = sided([](const RuleMatch& match) { return match.posting[gsum] * match.rule.value; });
    const Columns summed{ndd, post::ndnk, n_org, dd, kk, col::ved, col::rasd, col::cst, col::vid, col::eco_st, nd, nk};
    const TextColumn usl8{u"usl8"}, usl81{u"usl81"};

    // Its own rules: the conditions see the posting's two accounts, the side's account as `ndd`, and its amounts.
    const AccountRules own = rules_738(lines, IntColumn(u"dd8"), IntColumn(u"kk8"), usl8, u"sl8");
    const AccountRules marked_rules = rules_738(lines, IntColumn(u"dd81"), IntColumn(u"kk81"), usl81, u"sl81");
    if (own.rules.empty() && marked_rules.rules.empty())
        throw Error(u"В схеме ф.0503738 нет счетов гр.8 раздела расходов."_s);
    Table rows = match_rules(context, groups, own,
                             {.admits = admits,
                              .fields = fields,
                              .describe =
                                  [&](Row row, const RuleMatch& match) {
                                      describe(row, match);
                                      row[nd] = match.posting[nd];
                                      row[nk] = match.posting[nk];
                                  },
                              .amounts = factored,
                              .summed_by = summed,
                              .before_conditions =
                                  [](Table& found) {
                                      for (Row row : found) {
                                          row[c8d] = row[by_debit];
                                          row[c8k] = row[by_credit];
                                      }
                                  }})
                     .rows;
    // The rows carry the condition that chose them; the note is the one written after it in the scheme.
    QHash<QString, QString> notes;
    for (ConstRow line : lines) notes.insert(condition_of(line[usl8]), note_of(line[usl8]));
    for (Row row : rows) {
        row[note] = notes.value(row[usl8].trimmed(), row[usl8].trimmed());
        row[nd] = row[ndd];
    }
    // The marked rules name a group of accounts by its three digits.
    Table marked =
        match_rules(context, groups, marked_rules,
                    {.accounts = [](QStringView account, QStringView rule) { return account.left(3) == rule; },
                     .admits = admits,
                     .fields = fields,
                     .describe = describe,
                     .amounts = factored,
                     .summed_by = summed,
                     .tests_conditions = false})
            .rows;
    Table taken = weighed(std::move(marked), usl81, organisation.id);
    note_after_mark(taken, usl81);
    rows.append(taken);

    QSet<QString> kinds;
    for (ConstRow line : read_if_present(context.folder(), u"templ737")) {
        if (line[col::rasdel] == 2 && !line[col::calc_mark]) kinds.insert(line[col::str_kod].trimmed());
    }
    return rows.filter([&](ConstRow row) { return kinds.contains(row[col::vid].trimmed()); });
}

}  // namespace

Table decoded_obligations(const Context& context, const Organisation& organisation, DecodedColumn column, int month) {
    const Table found = column == DecodedColumn::of_0503128 ? of_0503128(context, organisation, month)
                                                            : of_0503738(context, organisation, month);
    Table rows{text_field(nd, 12),     text_field(correspondent, 13), text_field(col::kod, 30),
               text_field(n_org, 254), amount_field(by_debit),        amount_field(by_credit),
               text_field(note, 254),  logical_field(col::calc_mark), text_field(TextColumn(u"sort"), 12)};
    for (ConstRow row : found) {
        if (row[nd].trimmed().isEmpty() || (row[by_debit] == 0 && row[by_credit] == 0)) continue;
        QStringList parts;
        for (const ColumnName& part : code_parts) parts << row.value(part).as<QString>().trimmed();
        rows.append({{nd, row[nd].trimmed()},
                     {correspondent, row[post::ndnk].trimmed()},
                     {col::kod, parts.join(u' ')},
                     {n_org, row[n_org].trimmed()},
                     {by_debit, row[by_debit]},
                     {by_credit, row[by_credit]},
                     {note, row[note]},
                     {TextColumn(u"sort"), row[nd].trimmed()}});
    }
    const Table details = rows;
    for (const Table& group : details.group_by([](ConstRow row) { return row[nd].left(4); })) {
        const QString head = group.front()[nd].left(4);
        rows.append({{nd, head},
                     {col::kod, u"ВСЕГО по счету"_s},
                     {by_debit, group.sum(by_debit)},
                     {by_credit, group.sum(by_credit)},
                     {col::calc_mark, true},
                     {TextColumn(u"sort"), head + u"99999"_s}});
    }
    if (!details.empty()) {
        rows.append({{col::kod, u"ВСЕГО "_s},
                     {by_debit, Decimal()},
                     {by_credit, details.sum(by_debit) + details.sum(by_credit)},
                     {col::calc_mark, true},
                     {TextColumn(u"sort"), u"999999999"_s}});
    }
    return rows.sorted_by({TextColumn(u"sort"), correspondent, col::kod, n_org}).without({TextColumn(u"sort")});
}

}  // namespace zelmina

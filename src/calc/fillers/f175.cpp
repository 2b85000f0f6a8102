// The fillers of 0503175, the obligations accepted and not fulfilled: what the rules of 0503128 take as accepted less
// what they take as executed, by account, budget code, counterparty and the month in which it was accepted. What was
// executed settles the earliest months first. Expense codes come under the rules of `f1282`, source codes under those
// of `f1283`.

#include <array>
#include <memory>
#include <optional>
#include <ranges>
#include <unordered_map>

#include <QHashFunctions>

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/fillers/fillers.h"
#include "calc/fillers/obligations.h"
#include "calc/month_year.h"
#include "calc/postings/readings.h"
#include "calc/scheme_options.h"
#include "expr/expression.h"
#include "table/amounts.h"
#include "table/sums_by_key.h"

namespace zelmina {
namespace {

using namespace post;

constexpr IntColumn rasdeln{u"rasdeln"};  // the section of the report, in the scheme
constexpr TextColumn kodbk{u"kodbk"}, inn_175{u"inn_175"}, kod_name{u"kod_name"};
constexpr TextColumn arisen{u"c3"};  // MMYYYY
constexpr AmountColumn unfulfilled = col::c[2];
constexpr AmountColumn accepted{u"accepted"}, executed{u"executed"};

constexpr int expenses = 2, sources = 3;
constexpr int executed_column = 10;

// What a report section takes of the scheme: the beginning of its accounts and its administrators, for each part.
struct SectionScheme {
    QString account_stem[4];
    QString administrator[4];
};

SectionScheme scheme_of(const FillerRun& run, int section) {
    const Table& scheme = run.table(u"templ75");
    const bool keeps_administrator = scheme.first(scheme_col::voc_adm).value_or(false);
    SectionScheme taken;
    for (const int part : {expenses, sources}) {
        const auto line =
            scheme.find([&](ConstRow row) { return row[rasdeln] == section && row[col::rasdel] == part; });
        taken.account_stem[part] = line ? (*line)[col::chet].left(6) : QString();
        taken.administrator[part] = common_administrator(
            keeps_administrator, line && line->get(scheme_col::voc_adm1).value_or(false), run.context.kppp());
    }
    return taken;
}

// The month and year of a posting's date; a year of two digits is of this century.
QString month_year_of(const QDate& date) {
    if (!date.isValid()) return {};
    const int year = date.year() < 100 ? 2000 + date.year() : date.year();
    if (year < 0 || year > 9999)
        return QString("%1%2").arg(date.month(), 2, 10, QChar(u'0')).arg(year, 4, 10, QChar(u'0'));
    // Written digit by digit: each candidate of a section has its month, and there are hundreds of thousands.
    const auto digit = [](int number) { return QChar(u'0' + number % 10); };
    const int month = date.month();
    const QChar digits[6]{digit(month / 10), digit(month),     digit(year / 1000),
                          digit(year / 100), digit(year / 10), digit(year)};
    return QString(digits, 6);
}

// `ved` is the posting's administrator, which the rules' conditions may read as they do in 0503128.
Fields candidate_fields() {
    return {text_field(col::chet, 9),     text_field(kodbk, 20),      text_field(arisen, 6),  text_field(inn_175, 12),
            text_field(col::k_name, 254), integer_field(col::rasdel), text_field(col::ved, 3)};
}

bool is_taken(ConstRow posting) {
    return is_turnover(posting) && usl191(posting) && !touches(posting, r30406) && !touches(posting, r40103);
}

// Which of the month's postings a section reads before its rules weigh them. Where it reads none, there is nothing to
// calculate from and the report stays as it is; where it reads some, the report is what the rules make of them, and
// empty when they make nothing: an obligation calculated before is not left standing by a month that no longer has it.
enum class Read { expenses, expenses_and_sources, any_coded_or_not };

bool reads_postings(const FillerRun& run, Read read) {
    switch (read) {
        case Read::expenses:
            return run.q01.any(accounts + Columns{rasdr, rasdr1, prik}, [](ConstRow posting) {
                return is_taken(posting) && has_code(posting, &PostingSide::section);
            });
        case Read::expenses_and_sources:
            return run.q01.any(accounts + source_codes + Columns{rasdr, rasdr1, prik}, [](ConstRow posting) {
                return is_taken(posting) &&
                       (has_code(posting, &PostingSide::section) || has_code(posting, &PostingSide::source));
            });
        case Read::any_coded_or_not: return run.q01.any(accounts + Columns{prik}, is_taken);
    }
    return false;
}

// The account digits that the kind of 0503128 admits, on the side opposite to the rule's.
std::function<bool(const RuleMatch&)> admitted_kinds(const FillerRun& run, bool by_kind) {
    const QString digits = kind_of_0503128(run).vbdi.trimmed();
    return [digits, by_kind](const RuleMatch& match) {
        if (!by_kind || digits.isEmpty()) return true;
        const QString first = match.other_account().left(1);
        return digits.size() == 1 ? first == digits : occurs(first, digits);
    };
}

// What the candidates of a section are told apart by beyond account and code: the counterparty and the month in
// which the obligation arose (sections 1 and 2), the month alone (section 3), or neither (section 4).
enum class Apart { party_and_month, month, nothing };

// The postings that a section reads, and what they are summed by: what it tells apart and whatever the rules'
// conditions read. The fewer the columns, the fewer the sums that are matched: a section that reads only the month of
// a date sums the postings of one month together, unless a condition reads the date itself.
struct SectionPostings {
    Postings postings;
    Columns key;

    Table summed() const { return postings.summed_by(key); }
};

SectionPostings read_for(Postings postings, Columns key, const AccountRules& rules, Apart apart) {
    for (const ColumnName& column : Columns{inn_d, inn_k, n_org_d, n_org_k}) {
        if (apart == Apart::party_and_month || rules.mention(column)) key.push_back(column);
    }
    if (apart != Apart::nothing || rules.mention(dv)) key.push_back(dv);
    if (apart != Apart::nothing && !rules.mention(dv)) {
        postings.update({dv}, [](Row posting) {
            const QDate date = posting[dv];
            if (date.isValid()) posting[dv] = QDate(date.year(), date.month(), 1);
        });
    }
    return {std::move(postings), std::move(key)};
}

// The parts of an expense code as a posting gives them.
struct CodeParts {
    QString administrator, section, article, kind;
    bool operator==(const CodeParts&) const = default;
};
struct CodePartsHash {
    std::size_t operator()(const CodeParts& parts) const {
        return qHashMulti(0, parts.administrator, parts.section, parts.article, parts.kind);
    }
};

// The candidates of a month are many, but their codes and months are few: each is written once.
class Descriptions {
public:
    template <class Make>
    const QString& code(const CodeParts& parts, const Make& make) {
        const auto [known, is_new] = codes_.try_emplace(parts);
        if (is_new) known->second = make(parts);
        return known->second;
    }
    QString month_year(const QDate& date) {
        if (!date.isValid()) return {};
        const auto [known, is_new] = months_.try_emplace(date.toJulianDay());
        if (is_new) known->second = month_year_of(date);
        return known->second;
    }

private:
    std::unordered_map<CodeParts, QString, CodePartsHash> codes_;
    std::unordered_map<qint64, QString> months_;
};

// What a candidate is told apart by: the part of the classification, the account and the code, and as `apart` says the
// month in which the obligation arose and the counterparty. What `apart` leaves out stays empty.
struct CandidateCells {
    int part = 0;
    QString account, code, administrator, arisen, party_inn, party;
};

void describe(Row row, const CandidateCells& cells, Apart apart) {
    row[col::rasdel] = cells.part;
    row[col::chet] = cells.account;
    row[kodbk] = cells.code;
    row[col::ved] = cells.administrator;
    if (apart == Apart::nothing) return;
    row[arisen] = cells.arisen;
    if (apart == Apart::month) return;
    row[inn_175] = cells.party_inn;
    row[col::k_name] = cells.party;
}

void describe_party(CandidateCells& cells, const RuleMatch& match, Apart apart, Descriptions& descriptions) {
    if (apart == Apart::nothing) return;
    cells.arisen = descriptions.month_year(match.posting[dv]);
    if (apart == Apart::month) return;
    cells.party_inn = match.posting[match.side.party_inn].trimmed();
    cells.party = match.posting[match.side.party].trimmed();
}

using Describe = std::function<CandidateCells(const RuleMatch&)>;

// A match described by its code, and then as `apart` says by its posting's month and counterparty.
Describe with_party(Describe coded, Apart apart, std::shared_ptr<Descriptions> descriptions) {
    return [coded = std::move(coded), apart, descriptions = std::move(descriptions)](const RuleMatch& match) {
        CandidateCells made = coded(match);
        describe_party(made, match, apart, *descriptions);
        return made;
    };
}

// The candidates of one part of the classification: its rules, the postings that they read, and how a match is
// described.
struct PartCandidates {
    AccountRules rules;
    SectionPostings read;
    Table postings;  // summed, unless the caller sums them itself
    Describe cells;
    Describe coded;  // the part, account and code alone, which the month and counterparty leave as they are
    bool by_kind;    // of the support that 0503128 is made for
};

enum class Summed { now, by_caller };

// The rules of expenses are those of `f1282`; sections 3 and 4 read those of `f128` too.
PartCandidates expense_part(const FillerRun& run, const SectionScheme& scheme, Apart apart, Summed summed = Summed::now,
                            QStringView suffix = u"1282") {
    AccountRules rules = account_rules(run.table(u"ndnk"), suffix);
    SectionPostings read = read_for(
        run.q01.filter(accounts + Columns{rasdr, rasdr1, prik},
                       [](ConstRow posting) { return is_taken(posting) && has_code(posting, &PostingSide::section); }),
        owner + accounts + administrators + expense_codes + Columns{st, st1}, rules, apart);
    Table postings = summed == Summed::now ? read.summed() : Table();
    const auto descriptions = std::make_shared<Descriptions>();
    const auto code_of = [scheme](const CodeParts& parts) {
        const QString administrator =
            scheme.administrator[expenses].isEmpty() ? padded(parts.administrator, 3) : scheme.administrator[expenses];
        return administrator + padded(parts.section, 4) + padded(parts.article, 10) + padded(parts.kind, 3).left(3);
    };
    // The administrator is the debit side's wherever that side has an expense code, whichever side the rule reads,
    // as 0503128 takes it: the control finds the obligations under the codes of 0503128.
    Describe coded = [scheme, descriptions, code_of](const RuleMatch& match) {
        const PostingSide& side = match.side_with(&PostingSide::section);
        const QString administrator = match.posting[match.posting[rasdr].isEmpty() ? adm1 : adm];
        return CandidateCells{expenses, scheme.account_stem[expenses] + match.posting[side.kosgu].left(3),
                              descriptions->code({administrator, match.posting[side.section],
                                                  match.posting[side.article], match.posting[side.kind]},
                                                 code_of),
                              administrator};
    };
    Describe cells = with_party(coded, apart, descriptions);
    return {std::move(rules), std::move(read), std::move(postings), std::move(cells), std::move(coded), true};
}

// A source code keeps all its 17 characters after the administrator.
PartCandidates source_part(const FillerRun& run, const SectionScheme& scheme, Apart apart,
                           Summed summed = Summed::now) {
    AccountRules rules = account_rules(run.table(u"ndnk"), u"1283");
    SectionPostings read = read_for(
        run.q01.filter(accounts + source_codes + Columns{prik},
                       [](ConstRow posting) { return is_taken(posting) && has_code(posting, &PostingSide::source); }),
        owner + accounts + administrators + source_codes, rules, apart);
    Table postings = summed == Summed::now ? read.summed() : Table();
    const auto descriptions = std::make_shared<Descriptions>();
    Describe coded = [scheme](const RuleMatch& match) {
        QString code = match.posting[match.side.source].trimmed();
        if (code.isEmpty()) code = match.posting[match.side.opposite().source].trimmed();
        const QString own = padded(match.posting[match.posting[ist].trimmed().isEmpty() ? adm1 : adm], 3);
        return CandidateCells{sources, scheme.account_stem[sources] + code.right(3),
                              (scheme.administrator[sources].isEmpty() ? own : scheme.administrator[sources]) +
                                  code.leftJustified(17, u'0', true),
                              own};
    };
    Describe cells = with_party(coded, apart, descriptions);
    return {std::move(rules), std::move(read), std::move(postings), std::move(cells), std::move(coded), false};
}

Table candidates_of(const FillerRun& run, const PartCandidates& part, RuleAmounts amounts, Apart apart) {
    return match_rules(run.context, part.postings, part.rules,
                       {.admits = admitted_kinds(run, part.by_kind),
                        .fields = candidate_fields(),
                        .kept = owner,
                        .describe = [&](Row row, const RuleMatch& match) { describe(row, part.cells(match), apart); },
                        .amounts = std::move(amounts)})
        .rows;
}

Table expense_candidates(const FillerRun& run, const SectionScheme& scheme, RuleAmounts amounts, Apart apart) {
    return candidates_of(run, expense_part(run, scheme, apart), std::move(amounts), apart);
}

// The rules of `f128` as sections 3 and 4 read them after those of `f1282`: their conditions are not theirs to
// weigh, and every posting that they fit counts. None where no rule has that column.
std::optional<PartCandidates> by_128(const FillerRun& run, const SectionScheme& scheme, Apart apart, Summed summed) {
    if (account_rules(run.table(u"ndnk"), u"128").rules.empty()) return std::nullopt;
    PartCandidates part = expense_part(run, scheme, apart, summed, u"128");
    for (AccountRule& rule : part.rules.rules) rule.condition.clear();
    return part;
}

Table source_candidates(const FillerRun& run, const SectionScheme& scheme, RuleAmounts amounts, Apart apart) {
    return candidates_of(run, source_part(run, scheme, apart), std::move(amounts), apart);
}

// What sections 1 and 2 settle: by obligation and month, what was accepted and what was executed.
struct ObligationSums {
    bool any_candidates = false;
    Table sums;
    AmountColumn accepted = {};
    // The beginnings of the section's accounts, for each part, where the sums' accounts still lack them.
    std::array<QString, 4> account_stem = {};
};

constexpr AmountColumn accepted_7{u"accepted_7"}, accepted_9{u"accepted_9"};
const Columns obligation{col::org_id, col::month_n, col::rasdel, col::chet, kodbk, inn_175, col::k_name};

ObligationSums obligation_sums(const FillerRun& run, const SectionScheme& scheme, const RuleAmounts& amounts) {
    Table candidates = expense_candidates(run, scheme, amounts, Apart::party_and_month);
    candidates.append(source_candidates(run, scheme, amounts, Apart::party_and_month));
    if (candidates.empty()) return {};
    return {true, run.with_organisations(candidates, kind_of_0503128(run).plat_mark)
                      .sum_by(obligation + Columns{arisen}, amounts.columns)};
}

// The tally's number of a text made once for each different value of a column of the postings, and handed to each
// posting that has it.
class NumberedOnce {
public:
    NumberedOnce(SumsByKey& tally, std::size_t column, Postings::Cells cells, std::function<QString(const Value&)> make)
        : tally_(tally), column_(column), cells_(cells), make_(std::move(make)), numbers_(cells_.values().size()) {}

    std::uint32_t operator[](std::size_t posting) {
        std::optional<std::uint32_t>& number = numbers_[cells_.place(posting)];
        if (!number) number = tally_.number(column_, make_(cells_[posting]));
        return *number;
    }

private:
    SumsByKey& tally_;
    std::size_t column_;
    Postings::Cells cells_;
    std::function<QString(const Value&)> make_;
    std::vector<std::optional<std::uint32_t>> numbers_;
};

// Adds the amounts of each match of rules without a condition to the tally, posting by posting, in the order of
// for_each_match(). Whether and how a posting matches depends on its accounts and codes alone, so the rules are
// matched and the codes described once for each kind of posting by those; each posting then adds its own month,
// counterparty (where `apart` tells them apart; else it stays blank) and amount, and each different month and
// counterparty is written and numbered once. A rule whose number is none of `numbered` adds zeros.
// The key of the tally is that of the sums that sections 1 and 2 settle: the obligation, then its month. A kind's
// owner is the organisation of its INN under the kind of support of 0503128, or under its own where 0503128 names
// none; an owner missing from the directory is matched all the same, and its amounts are left out. Returns whether
// anything was matched.
bool tally_each_posting(const FillerRun& run, const PartCandidates& part, const AccountRules& plain,
                        const std::vector<std::pair<int, AmountColumn>>& numbered, const QString& plat_mark,
                        Apart apart, SumsByKey& tally) {
    const Columns of_each{gsum, dv, inn_d, inn_k, n_org_d, n_org_k};
    Columns of_kind;
    for (const ColumnName& column : part.read.key) {
        if (!contains(of_each, column)) of_kind.push_back(column);
    }
    const Postings& postings = part.read.postings;
    const Postings::Kinds kinds = postings.kinds(of_kind);

    // The key's columns: the organisation and the month of the report, the part, account and code, the
    // counterparty's INN and name, then the month that the obligation arose in.
    enum { at_party_inn = 5, at_party, at_arisen, width };
    struct KindMatch {
        std::array<std::uint32_t, at_party_inn> key;  // the numbers of the kind's cells
        std::size_t column;                           // of `numbered`
        bool negative;
    };
    // For each side, the matches of each kind whose owner is in the directory.
    std::array<std::vector<std::vector<KindMatch>>, 2> matches;
    for (auto& of_side : matches) of_side.resize(kinds.rows.size());
    const std::size_t at_inn = kinds.rows.position_of(col::inn), at_plat_mark = kinds.rows.position_of(col::plat_mark);
    const std::uint32_t month = tally.number(1, run.month);
    bool matched = false;
    for_each_match(kinds.rows, plain, {.admits = admitted_kinds(run, part.by_kind)}, [&](const RuleMatch& match) {
        matched = true;
        const int owner = run.org_id(match.posting.value(at_inn).as<QString>(),
                                     plat_mark.isEmpty() ? match.posting.value(at_plat_mark).as<QString>() : plat_mark);
        if (owner == 0) return;
        const auto column =
            std::ranges::find_if(numbered, [&](const auto& to) { return to.first == std::abs(match.rule.value); });
        const CandidateCells cells = part.coded(match);
        matches[match.side.is_debit() ? 0 : 1][match.posting.index()].push_back(
            {{tally.number(0, owner), month, tally.number(2, cells.part), tally.number(3, cells.account),
              tally.number(4, cells.code)},
             std::size_t(column - numbered.begin()),
             match.rule.value < 0});
    });

    const Postings::Cells amounts = postings.cells(gsum);
    NumberedOnce arisen(tally, at_arisen, postings.cells(dv),
                        [](const Value& date) { return month_year_of(date.as<QDate>()); });
    const auto trimmed = [](const Value& text) { return text.as<QString>().trimmed(); };
    std::vector<std::array<NumberedOnce, 2>> party_inn, party;
    if (apart == Apart::party_and_month) {
        party_inn.push_back({NumberedOnce(tally, at_party_inn, postings.cells(inn_d), trimmed),
                             NumberedOnce(tally, at_party_inn, postings.cells(inn_k), trimmed)});
        party.push_back({NumberedOnce(tally, at_party, postings.cells(n_org_d), trimmed),
                         NumberedOnce(tally, at_party, postings.cells(n_org_k), trimmed)});
    }
    const std::uint32_t no_party_inn = tally.number(at_party_inn, QString()),
                        no_party = tally.number(at_party, QString());
    std::vector<Decimal> put(numbered.size());
    std::array<std::uint32_t, width> key;
    for (std::size_t side = 0; side < matches.size(); ++side) {
        for (std::size_t posting = 0; posting < postings.size(); ++posting) {
            for (const KindMatch& match : matches[side][kinds.of_posting[posting]]) {
                const Decimal amount = amounts[posting].as<Decimal>();
                std::ranges::fill(put, Decimal());
                if (match.column < put.size()) put[match.column] = match.negative ? -amount : amount;
                std::ranges::copy(match.key, key.begin());
                key[at_arisen] = arisen[posting];
                key[at_party_inn] = party_inn.empty() ? no_party_inn : party_inn.front()[side][posting];
                key[at_party] = party.empty() ? no_party : party.front()[side][posting];
                tally.add_numbered(key, put);
            }
        }
    }
    return matched;
}

// Adds to the tally the candidates of rules with conditions, made as rows of the postings summed by what the part
// reads, so that the conditions see them whole; only the postings that such a rule can match are summed. Returns
// whether any candidate passed.
bool tally_conditioned(const FillerRun& run, const PartCandidates& part, AccountRules conditioned,
                       const std::vector<std::pair<int, AmountColumn>>& numbered, const QString& plat_mark, Apart apart,
                       SumsByKey& tally) {
    PartCandidates with_conditions = part;
    with_conditions.rules = std::move(conditioned);
    // A posting's sum holds the postings of its accounts, so those that no such rule fits are left out whole.
    with_conditions.postings =
        part.read.postings
            .filter(accounts, [&](ConstRow posting) { return fits_a_rule(posting, with_conditions.rules); })
            .summed_by(part.read.key);
    const Columns key = obligation + Columns{arisen};
    std::vector<Value> cells_of_key(key.size());
    std::vector<Decimal> put(numbered.size());
    bool matched = false;
    for (ConstRow candidate : candidates_of(run, with_conditions, by_number(numbered), apart)) {
        matched = true;
        const int owner =
            run.org_id(candidate[col::inn], plat_mark.isEmpty() ? QString(candidate[col::plat_mark]) : plat_mark);
        if (owner == 0) continue;
        cells_of_key[0] = owner;
        cells_of_key[1] = run.month;
        for (std::size_t column = 2; column < key.size(); ++column) cells_of_key[column] = candidate.value(key[column]);
        for (std::size_t column = 0; column < numbered.size(); ++column)
            put[column] = candidate[numbered[column].second];
        tally.add(cells_of_key, put);
    }
    return matched;
}

// The tally of the sums by obligation and month, before any addition.
SumsByKey obligation_tally(const std::vector<std::pair<int, AmountColumn>>& numbered) {
    const Columns key = obligation + Columns{arisen};
    Fields fields{integer_field(col::org_id), integer_field(col::month_n)};
    const Table candidates(candidate_fields());
    for (std::size_t column = 2; column < key.size(); ++column) fields.push_back(candidates.field(key[column]));
    Fields amounts;
    for (const auto& [number, column] : numbered) amounts.push_back(amount_field(column));
    return SumsByKey(std::move(fields), std::move(amounts));
}

// The sums that sections 1 and 2 share, without a row for each candidate: a month has hundreds of thousands of them
// and far fewer obligations. Each match of a rule without a condition adds its amounts to its obligation and month
// as it is found, posting by posting: the sums come to the same as those of the postings summed first, which are
// hardly fewer, since a posting of a counterparty and a month has few others like it. The candidates of rules with
// conditions are made as rows of the summed postings so that their conditions see them whole, and those that pass
// are added in the same way; only the postings that such a rule can match are summed. The rules of other columns of
// 0503128 would add only sums of zero, which no section shows: their candidates are made only when nothing else was
// matched, to tell whether any was.
ObligationSums tallied_obligation_sums(const FillerRun& run) {
    const std::vector<std::pair<int, AmountColumn>> numbered{
        {7, accepted_7}, {9, accepted_9}, {executed_column, executed}};
    // The organisation and the month of the report take the place of the owner's INN and kind of support, as
    // with_organisations() gives them, so that the sums come in the order that both sections settle them in.
    SumsByKey tally = obligation_tally(numbered);
    const QString plat_mark = kind_of_0503128(run).plat_mark;
    bool matched = false;
    std::vector<PartCandidates> idle_parts;
    for (const PartCandidates& part : {expense_part(run, SectionScheme{}, Apart::party_and_month, Summed::by_caller),
                                       source_part(run, SectionScheme{}, Apart::party_and_month, Summed::by_caller)}) {
        // A rule of another column adds nothing to these sums, but makes the calculation count.
        const auto adds = [&](const AccountRule& rule) {
            return std::ranges::any_of(numbered, [&](const auto& to) { return to.first == std::abs(rule.value); });
        };
        AccountRules plain = part.rules, conditioned = part.rules, idle = part.rules;
        std::erase_if(plain.rules, [&](const AccountRule& rule) { return !adds(rule) || !rule.condition.isEmpty(); });
        std::erase_if(conditioned.rules,
                      [&](const AccountRule& rule) { return !adds(rule) || rule.condition.isEmpty(); });
        std::erase_if(idle.rules, adds);
        if (!idle.rules.empty()) {
            PartCandidates of_idle = part;
            of_idle.rules = std::move(idle);
            // Their conditions are parsed as the others are, though nothing is matched.
            PartCandidates parsed = of_idle;
            parsed.postings = Postings().rows(part.read.key + Columns{gsum});
            candidates_of(run, parsed, by_number(numbered), Apart::party_and_month);
            idle_parts.push_back(std::move(of_idle));  // summed only if they are matched
        }

        matched |= tally_each_posting(run, part, plain, numbered, plat_mark, Apart::party_and_month, tally);
        if (!conditioned.rules.empty())
            matched |= tally_conditioned(run, part, std::move(conditioned), numbered, plat_mark, Apart::party_and_month,
                                         tally);
    }
    if (!matched && std::ranges::all_of(idle_parts, [&](PartCandidates& part) {
            part.postings = part.read.summed();
            return candidates_of(run, part, by_number(numbered), Apart::party_and_month).empty();
        })) {
        return {};
    }
    return {true, tally.sums()};
}

// Section 1 takes the accepted obligations (the monetary ones where `ndnk` says they are the same), section 2 the
// monetary ones; both less what was executed. Both differ in nothing else but the accounts and the administrator of
// their scheme: so the sums of both columns of accepted obligations are worked out once, without the scheme, which
// each section then lays on. Unless a rule's condition reads the account, the code or the amounts, which it must see
// as the section makes them.
ObligationSums obligation_sums(const FillerRun& run, int section) {
    const SectionScheme scheme = scheme_of(run, section);
    const int accepted_column = section == 2 || run.option(u"ndnk", scheme_col::voc_dbo) ? 9 : 7;
    const Table& ndnk = run.table(u"ndnk");
    const bool conditions_see_section = std::ranges::any_of(std::array{u"1282", u"1283"}, [&](const char16_t* suffix) {
        const AccountRules rules = account_rules(ndnk, suffix);
        return std::ranges::any_of(Columns{col::chet, kodbk, accepted, executed},
                                   [&](const ColumnName& column) { return rules.mention(column); });
    });
    if (conditions_see_section) {
        ObligationSums found =
            obligation_sums(run, scheme, by_number({{accepted_column, accepted}, {executed_column, executed}}));
        found.accepted = accepted;
        return found;
    }

    const SupportKind kind = kind_of_0503128(run);
    ObligationSums found = TurnoverReadings::remembered<ObligationSums>({u"unfulfilled obligations"_s,
                                                                         {run.q01},
                                                                         {ndnk},
                                                                         run.context.names().key(),
                                                                         {kind.vbdi, kind.plat_mark, run.month}},
                                                                        [&] { return tallied_obligation_sums(run); });
    found.accepted = accepted_column == 9 ? accepted_9 : accepted_7;
    if (!found.any_candidates) return found;  // then the sums have no columns to lay the scheme on
    // Without an administrator of the scheme each obligation stays one, and the sums keep the order of the section's
    // accounts: their stems are laid on as the section settles them, and the shared sums are not copied to be written.
    if (std::ranges::all_of(scheme.administrator, &QString::isEmpty)) {
        std::ranges::copy(scheme.account_stem, found.account_stem.begin());
        return found;
    }
    for (Row row : found.sums) {
        const int part = row[col::rasdel];
        row[col::chet] = scheme.account_stem[part] + row[col::chet];
        // An administrator of the scheme takes the place of the posting's, which is three characters.
        if (!scheme.administrator[part].isEmpty()) row[kodbk] = scheme.administrator[part] + row[kodbk].mid(3);
    }
    // The stem of a part's accounts keeps the sums apart and in their order; an administrator of the scheme in place of
    // the postings' may make one obligation of several, which are summed again.
    if (std::ranges::any_of(scheme.administrator,
                            [](const QString& administrator) { return !administrator.isEmpty(); }))
        found.sums = found.sums.sum_by(obligation + Columns{arisen}, {found.accepted, executed});
    return found;
}

Filling unfulfilled_obligations(FillerRun& run, int section) {
    Table rows{integer_field(col::org_id),  integer_field(col::month_n),  integer_field(col::rasdel),
               integer_field(col::str_num), text_field(col::chet, 9),     text_field(kodbk, 20),
               amount_field(unfulfilled),   text_field(arisen, 6),        text_field(TextColumn(u"c4"), 6),
               text_field(inn_175, 12),     text_field(col::k_name, 254), text_field(col::kod, 10),
               text_field(kod_name, 254),   logical_field(col::calc_mark)};
    const ObligationSums found = obligation_sums(run, section);
    if (!found.any_candidates) {
        if (!reads_postings(run, Read::expenses_and_sources)) return {};
        return {.rows = rows, .organisations = {run.own_id()}};
    }
    const Table& sums = found.sums;
    const AmountColumn& taken_as_accepted = found.accepted;

    // The account of each sum as the section shows it. The sums come in order of their accounts within a part, so the
    // account of a sum is mostly that of the one before, whose cell it shares.
    const std::size_t at_part = sums.position_of(col::rasdel), at_account = sums.position_of(col::chet);
    const Field& account_field = sums.field(col::chet);
    const bool stems_to_lay =
        std::ranges::any_of(found.account_stem, [](const QString& stem) { return !stem.isEmpty(); });
    std::vector<Value> accounts;
    if (stems_to_lay) {
        accounts.reserve(sums.size());
        const Value* last_given = nullptr;
        int last_part = 0;
        for (ConstRow sum : sums) {
            const Value& given = sum.value(at_account);
            const int part = sum.value(at_part).as<int>();
            if (!last_given || part != last_part || !given.is_identical(*last_given)) {
                accounts.push_back(account_field.stored(found.account_stem[part] + given.as<QString>()));
            } else {
                accounts.push_back(accounts.back());
            }
            last_given = &given;
            last_part = part;
        }
    }
    const auto account_of = [&](std::size_t sum) -> const Value& {
        return stems_to_lay ? accounts[sum] : sums[sum].value(at_account);
    };
    // What was executed settles the earliest obligations first. The sums come in key order, so the months of one
    // obligation lie together. Neighbouring sums mostly differ in the counterparty, which is compared first.
    std::vector<std::size_t> of_obligation;
    for (const ColumnName& column : obligation | std::views::reverse) {
        if (column != col::chet) of_obligation.push_back(sums.position_of(column));
    }
    const auto same_obligation = [&](std::size_t sum, std::size_t other) {
        return std::ranges::all_of(
                   of_obligation,
                   [&](std::size_t position) { return sums[sum].value(position) == sums[other].value(position); }) &&
               account_of(sum) == account_of(other);
    };
    const std::size_t at_executed = sums.position_of(executed), at_accepted = sums.position_of(taken_as_accepted),
                      at_arisen = sums.position_of(arisen);
    const auto amount = [&](std::size_t sum, std::size_t position) { return sums[sum].value(position).as<Decimal>(); };
    std::vector<std::size_t> by_month;
    for (std::size_t first = 0, end = 0; first < sums.size(); first = end) {
        Decimal settled = amount(first, at_executed);
        by_month.assign(1, first);
        for (end = first + 1; end < sums.size() && same_obligation(end, first); ++end) {
            settled += amount(end, at_executed);
            by_month.push_back(end);
        }
        // Most obligations arose in one month: only those of several are put in order.
        if (by_month.size() > 1) {
            std::ranges::stable_sort(by_month, [&](std::size_t left, std::size_t right) {
                return is_earlier_month_year(sums[left].value(at_arisen).as<QString>(),
                                             sums[right].value(at_arisen).as<QString>());
            });
        }
        for (const std::size_t month : by_month) {
            const Decimal owed = amount(month, at_accepted);
            const Decimal paid = owed > 0 ? std::min(owed, std::max(settled, Decimal(0))) : Decimal(0);
            settled -= paid;
            if (owed - paid <= 0) continue;
            const Row row = rows.append(sums[month]);
            if (stems_to_lay) row[col::chet] = accounts[month].as<QString>();
            row[unfulfilled] = owed - paid;
            row[col::str_num] = 1;
        }
    }
    return {.rows = rows, .organisations = {run.own_id()}, .counted = true};
}

// Section 3: the obligations accepted beyond the appropriations (column 6 of 0503128 against column 4), or beyond
// the limits (column 5) where the saved 0503128 has no appropriations. Each account's rows are dated by its earliest
// month, and only the excesses remain.
Filling beyond_appropriations(FillerRun& run) {
    const SectionScheme scheme = scheme_of(run, 3);
    const Table saved = run.saved(
        u"kras_128", {.organisations = {{run.own_id()}}, .month = run.month, .where = equals(col::calc_mark, false)});
    const int appropriations = saved.sum(col::c[4]) == 0 ? 5 : 4;
    const std::vector<std::pair<int, AmountColumn>> numbered{{appropriations, accepted}, {6, executed}};
    // The candidates are tallied by account, code and month as sections 1 and 2 tally theirs, without a row for each.
    // The rules of the other columns add nothing, but their candidates' months count among those of an account.
    SumsByKey tally = obligation_tally(numbered);
    const QString plat_mark = kind_of_0503128(run).plat_mark;
    bool matched = false;
    for (const PartCandidates& part : {expense_part(run, scheme, Apart::month, Summed::by_caller),
                                       source_part(run, scheme, Apart::month, Summed::by_caller)}) {
        AccountRules plain = part.rules, conditioned = part.rules;
        std::erase_if(plain.rules, [](const AccountRule& rule) { return !rule.condition.isEmpty(); });
        std::erase_if(conditioned.rules, [](const AccountRule& rule) { return rule.condition.isEmpty(); });
        matched |= tally_each_posting(run, part, plain, numbered, plat_mark, Apart::month, tally);
        if (!conditioned.rules.empty())
            matched |= tally_conditioned(run, part, std::move(conditioned), numbered, plat_mark, Apart::month, tally);
    }
    if (const std::optional<PartCandidates> of_128 = by_128(run, scheme, Apart::month, Summed::by_caller))
        matched |= tally_each_posting(run, *of_128, of_128->rules, numbered, plat_mark, Apart::month, tally);
    // Every posting of the month is one that section 3 reads, whether it has a code or not.
    if (!matched && !reads_postings(run, Read::any_coded_or_not)) return {};

    Table sums = tally.sums();
    const Columns account_key{col::org_id, col::rasdel, col::chet};
    std::unordered_map<Key, QString, KeyHash> earliest;
    for (ConstRow row : sums) {
        const QString date = row[arisen].trimmed();
        if (date.isEmpty()) continue;
        auto [found, added] = earliest.try_emplace(row.key(account_key), date);
        if (!added && is_earlier_month_year(date, found->second)) found->second = date;
    }
    for (Row row : sums) {
        if (const auto found = earliest.find(row.key(account_key)); found != earliest.end())
            row[arisen] = found->second;
    }
    sums = sums.sum_by({col::org_id, col::month_n, col::rasdel, col::chet, kodbk, arisen}, {accepted, executed});

    Table rows{integer_field(col::org_id),       integer_field(col::month_n),      integer_field(col::rasdel),
               integer_field(col::str_num),      text_field(col::chet, 9),         text_field(kodbk, 20),
               amount_field(col::c[2]),          amount_field(col::c[3]),          amount_field(col::c[4]),
               text_field(TextColumn(u"c5"), 6), text_field(TextColumn(u"c6"), 6), logical_field(col::calc_mark)};
    for (ConstRow sum : sums) {
        if (sum[executed] <= sum[accepted]) continue;
        const Row row = rows.append();
        row.assign(sum, {col::org_id, col::month_n, col::rasdel, col::chet, kodbk});
        row[TextColumn(u"c5")] = sum[arisen];
        row[col::c[2]] = sum[executed] - sum[accepted];
        row[col::str_num] = 1;
    }
    return {.rows = rows, .organisations = {run.own_id()}, .counted = matched};
}

// Section 4: what was put to competitive procedures (the credit of the accounts that column 6 of 0503128 nets) and
// what their contracts accepted (column 8), by account and expense code.
Filling competitive_savings(FillerRun& run) {
    const SectionScheme scheme = scheme_of(run, 4);
    // What was put to competition is what the rules of column 6 add, not what the contracts and the savings then take
    // back: else the saving would net itself away.
    const RuleAmounts amounts{{accepted, executed}, [](Row row, const RuleMatch& match) {
                                  if (match.rule.value == 6) row.set(accepted, match.amount());
                                  if (std::abs(match.rule.value) == 8) row.set(executed, match.amount());
                              }};
    Table candidates = expense_candidates(run, scheme, amounts, Apart::nothing);
    if (const std::optional<PartCandidates> of_128 = by_128(run, scheme, Apart::nothing, Summed::now))
        candidates.append(candidates_of(run, *of_128, amounts, Apart::nothing));
    Table rows{integer_field(col::org_id),   integer_field(col::month_n), integer_field(col::rasdel),
               integer_field(col::str_num),  text_field(col::chet, 9),    text_field(kodbk, 20),
               amount_field(col::c[2]),      amount_field(col::c[3]),     amount_field(col::c[4]),
               logical_field(col::calc_mark)};
    if (candidates.empty()) {
        if (!reads_postings(run, Read::expenses)) return {};
        return {.rows = rows, .organisations = {run.own_id()}};
    }
    const Table sums = run.with_organisations(candidates, kind_of_0503128(run).plat_mark)
                           .sum_by({col::org_id, col::month_n, col::rasdel, col::chet, kodbk}, {accepted, executed});
    for (ConstRow sum : sums) {
        if (sum[accepted] == 0 && sum[executed] == 0) continue;
        const Row row = rows.append();
        row.assign(sum, {col::org_id, col::month_n, col::rasdel, col::chet, kodbk});
        row[col::c[2]] = sum[accepted];
        row[col::c[3]] = sum[executed];
        row[col::str_num] = 1;
    }
    return {.rows = rows, .organisations = {run.own_id()}, .counted = true};
}

}  // namespace

Filling zap1751(FillerRun& run) {
    return unfulfilled_obligations(run, 1);
}

Filling zap1752(FillerRun& run) {
    return unfulfilled_obligations(run, 2);
}

Filling zap1753(FillerRun& run) {
    return beyond_appropriations(run);
}

Filling zap1754(FillerRun& run) {
    return competitive_savings(run);
}

}  // namespace zelmina

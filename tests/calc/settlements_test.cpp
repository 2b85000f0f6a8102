/*
 * Settlement rows are selected by rules that combine a mapping column of the scheme, the
 * counterparty's budget and territory, and the marks on the row. The selection tests store
 * organisations, scheme and rows in the context, set the budget's own codes in its settings, and
 * compare the names of the admitted rows. The remaining tests cover the pieces around this:
 * parsing of mapping texts, netting of debit against credit, the choice of codes to offer, and
 * templates that assemble a code from parts of another.
 */
#include "calc/settlements.h"

#include <gmock/gmock.h>

#include "app/organisations.h"
#include "base/error.h"
#include "calc/code_template.h"
#include "calc/scheme_options.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace settlement_col;
using testing::ElementsAre;
using Parties = SettlementRule::Parties;

TEST(ExclusionMapping, HasASignABodyAndATail) {
    // A leading minus gives the sign -1, and the tail begins at the first asterisk and keeps it.
    // The body may be empty, as in -*510*610, where only the tail says anything.
    const std::pair<QString, ExclusionMapping> cases[] = {
        {"140120251", {1, "140120251"}},
        {" -140120251*-410", {-1, "140120251", "*-410"}},
        {"-*510*610", {-1, "", "*510*610"}},
    };
    for (const auto& [text, mapping] : cases) EXPECT_EQ(ExclusionMapping::parse(text), mapping) << text.toStdString();

    // Spaces around an item are trimmed, and the trailing comma adds no empty item.
    EXPECT_THAT(ExclusionMapping::items(u"250, -410*660,"),
                ElementsAre(ExclusionMapping{1, "250"}, ExclusionMapping{-1, "410", "*660"}));
    // A full code replaces the account. One ending in 000 leaves the last digits to the account,
    // so 130404310 keeps its 310.
    EXPECT_EQ(ExclusionMapping::parse(u"-140120241").target("140110189"), "140120241");
    EXPECT_EQ(ExclusionMapping::parse(u"-130404000").target("130404310"), "130404310");
}

TEST(Settlements, EachRuleAdmitsItsOwnRows) {
    StarterContext t;
    t.context.settings.qmembud.ved_bud = "901";
    t.context.settings.qmembud.okato_bud = "98601000";
    t.put(u"org", {col::id, col::inn, ColumnName(u"krn")}, {"1|901|", "2|9801000023|", "3|9801000030|0"});
    t.put(u"templ25", {col::chet, z_121, ColumnName(u"voc_0"), col::str_num, v_chet},
          {"140120251|-140120251", "130404000|130404000|T", "140110151|*510", "140110189",
           "|||540|subs(korrch,2,5)<>'30405'"});
    // Most rows differ from `inner` in the one property that a rule tests. No case expects
    // `april`, which is of another month, or `outside`, whose organisation has krn 0.
    t.put(u"m_125",
          {col::k_name, col::org_id, col::month_n, f_chet, korrch, kod_ppp, vidb, okato, i121, col::calc_mark},
          {"inner|2|3|140120251|110134410|901|10|98601405", "cash|2|3|140120251|130405251|902|05|98602000",
           "region|2|3|140120251|110134410|901|02", "kept|2|3|140120251|110134410|901|||T",
           "total|2|3|140120251|110134410|901||||T", "balance|2|3|140120251", "other kind|2|3|340120251|110134410",
           "tail|2|3|140110151|120551660", "unmapped|2|3|140110189|110134310", "april|2|4|140120251|110134410",
           "outside|3|3|140120251|110134410", "head's|1|3|140120251|110134410", "own|1|3|130404000|110134410",
           "member's|2|3|130404000|110134410", "no territory|2|3|140120251|110134410|901|10|"});

    // The names must come in the order of the stored rows. With own_chapter, `cash` drops out for
    // its kod_ppp 902, yet `own` stays although it has none. The condition of the line removes
    // `cash` as well, because characters 2 to 6 of its korrch are 30405. An explicit territory
    // replaces the one from the settings. The last rule relaxes several tests at once and so lets
    // in `total`, `balance`, `other kind` and `tail`; ignoring voc_0 swaps `own` for `member's`.
    const std::pair<SettlementRule, Lines> cases[] = {
        {{z_121}, {"inner", "cash", "region", "kept", "own", "no territory"}},
        {{.mapping = z_121, .needs_voc_kons = true}, {}},
        {{.mapping = z_121, .left_out_by = i121, .own_chapter = true}, {"inner", "region", "own", "no territory"}},
        {{.mapping = z_121, .parties = Parties::not_of_higher_budgets},
         {"inner", "cash", "kept", "own", "no territory"}},
        {{.mapping = z_121, .parties = Parties::of_local_budgets}, {"inner", "cash", "no territory"}},
        {{.mapping = z_121, .parties = Parties::of_own_budget}, {"inner"}},
        {{.mapping = z_121, .parties = Parties::of_own_budget, .territory = "98602000"}, {"cash"}},
        {{.mapping = z_121, .condition_of_line = non_monetary_line},
         {"inner", "region", "kept", "own", "no territory"}},
        {{.mapping = z_121,
          .tail_alone_selects = true,
          .account = SettlementRule::Account::f_chet_of_any_kind,
          .needs_correspondent = false,
          .with_totals = true,
          .follows_voc_0 = false},
         {"inner", "cash", "region", "kept", "total", "balance", "other kind", "tail", "member's", "no territory"}},
    };
    const Organisation head = Organisations(t.folder()).at(1);
    for (const auto& [rule, expected] : cases) {
        EXPECT_EQ(lines_of(mapped_settlements(t.context, head, 3, rule), {col::k_name}), expected);
    }
    // Without the budget's own ОКТМО no counterparty lies in its territory, not even one without an ОКТМО.
    t.context.settings.qmembud.okato_bud = "";
    EXPECT_TRUE(mapped_settlements(t.context, head, 3, {.mapping = z_121, .parties = Parties::of_own_budget}).empty());
}

// A budget's own participants are those of its element within its ОКТМО: anywhere in the district for the district's
// budget, only within the settlement itself for a settlement's. A neighbouring settlement is another budget.
TEST(Settlements, ABudgetsOwnParticipantsLieWithinItsOwnTerritory) {
    StarterContext t;
    t.put(u"org", {col::id, col::inn}, {"1|9801", "2|9802"});
    t.put(u"templ25", {col::chet, z_110}, {"140120251|140120251"});
    // The accounts are the same in all these rows, so only vidb and okato can tell them apart.
    t.put(
        u"m_125", {col::k_name, col::org_id, col::month_n, f_chet, korrch, vidb, okato},
        {"district|2|3|140120251|130251730|05|98601000", "district in a settlement|2|3|140120251|130251730|05|98601410",
         "settlement|2|3|140120251|130251730|10|98601410", "neighbour|2|3|140120251|130251730|10|98601405",
         "other district|2|3|140120251|130251730|05|98602000"});
    // For the district, vidb must be 05 and 98601410 counts as inside 98601000. For a settlement,
    // vidb must be 10 and the territory must agree beyond the first five digits: 98601405 is not
    // part of 98601410.
    const std::tuple<BudgetLevel, QString, Lines> cases[] = {
        {BudgetLevel::municipal_district, "98601000", {"district", "district in a settlement"}},
        {BudgetLevel::rural_settlement, "98601410", {"settlement"}},
        {BudgetLevel::rural_settlement, "98601405", {"neighbour"}},
    };
    const Organisation head = Organisations(t.folder()).at(1);
    for (const auto& [level, territory, expected] : cases) {
        // Level and territory are set together before each call, since the selection reads both
        // from the context.
        t.context.settings.qmembase.set_type(OrganisationType::financial_body, level);
        t.context.settings.qmembud.okato_bud = territory;
        EXPECT_EQ(lines_of(mapped_settlements(t.context, head, 3,
                                              {.mapping = z_110, .parties = Parties::of_the_budget_itself}),
                           {col::k_name}),
                  expected)
            << territory.toStdString();
    }
}

// The cash flows name a line by its three digits anywhere in the text; the execution report's tail reverses the
// codes of one КОСГУ.
TEST(ExclusionMapping, EachFormReadsItsOwnColumn) {
    // The number is padded to three digits before the search: 10 is sought as 010, and 20 as 020,
    // which is found at the start of 0200.
    EXPECT_TRUE(lists_line_code(u" -010,0200", 10));
    EXPECT_TRUE(lists_line_code(u"010,0200", 20));
    EXPECT_FALSE(lists_line_code(u"010,0200", 100));
    EXPECT_TRUE(lists_line_code(u"4100", 410));

    const ExclusionMapping tail = ExclusionMapping::parse(u"140120251*-410");
    // The tail -410 is compared with the end of the code, so 150 does not match; a mapping without
    // a tail reverses nothing.
    EXPECT_TRUE(tail.reverses(u"92120240014100000410"));
    EXPECT_FALSE(tail.reverses(u"92120240014100000150"));
    EXPECT_FALSE(ExclusionMapping::parse(u"140120251").reverses(u"92120240014100000410"));
}

TEST(Settlements, NettingFollowsTheMarksOfTheAccount) {
    // Without marks both sums stay. A 6 leaves the balance on the debit side, 100 - 30 = 70, and a
    // 7 on the credit side, 30 - 100 = -70, so a balance may be negative. When both marks are
    // filled, sit_gr6 wins.
    Table rows = table_of({amount_field(debit), amount_field(credit), text_field(sit_gr6, 2), text_field(sit_gr7, 2)},
                          {"100|30||", "100|30||-6", "100|30|-7|", "100|30|7|6"});
    net_settlements(rows);
    EXPECT_THAT(lines_of(rows, {debit, credit}), ElementsAre("100|30", "70|0", "0|-70", "0|-70"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

TEST(Settlements, TheCodePickerOffersWhatTheSchemeKeeps) {
    // Each row breaks a different condition: `zero` and `other` differ from kod_ot only in the
    // first three digits, `moved` differs after them, `510` ends in another group and `total` is a
    // computed row.
    const Table codes = table_of(
        {text_field(col::k_name, 10), text_field(col::kod, 20), text_field(col::kod_ot, 20),
         logical_field(col::calc_mark)},
        {"own|90110000000000000120|90110000000000000120|F", "zero|00010000000000000120|90110000000000000120|F",
         "zero own|00010000000000000130|00010000000000000130|F", "other|90210000000000000120|90110000000000000120|F",
         "moved|90110000000000000130|90120000000000000130|F", "510|90110000000000000510|90110000000000000510|F",
         "total|90110000000000000120|90110000000000000120|T"});
    const auto offered = [&](const QString& groups, bool administrator, bool sub_kind) {
        const Table account = table_of({text_field(scheme_col::filtt, 20)}, {groups.toStdString()});
        return lines_of(codes.filter(offered_income_or_source_codes(account[0], administrator, sub_kind)),
                        {col::k_name});
    };
    // With both flags set only the group and the total mark exclude a code. Without administrator
    // the first three digits of kod must be 000.
    EXPECT_THAT(offered("120,130", true, true), ElementsAre("own", "zero", "zero own", "other", "moved"));
    EXPECT_THAT(offered("120,130", false, true), ElementsAre("zero", "zero own"));
    // Without sub_kind the digits after the third must equal those of kod_ot, which drops `moved`.
    // With neither flag the whole code must be equal.
    EXPECT_THAT(offered("120,130", true, false), ElementsAre("own", "zero", "zero own", "other"));
    EXPECT_THAT(offered("120,130", false, false), ElementsAre("own", "zero own"));
    // An empty list of groups admits any ending, so `510` appears, but `total` is still left out.
    EXPECT_THAT(offered("", false, false), ElementsAre("own", "zero own", "510"));
}

TEST(CodeTemplate, JoinsPiecesOfTheCodeAndTexts) {
    // A bracket holds a start position, counted from 1, and a length, not an end: (18-3) gives
    // characters 18 to 20, here 150. A plus inside quotes is plain text, and a missing closing
    // bracket at the end is tolerated.
    const std::tuple<QString, QString, QString> cases[] = {
        {"(1-20)", "90120230024050000150", "90120230024050000150"},
        {"(1-3)+'000'+(18-3)", "90120230024050000150", "901000150"},
        {" ( 4 - 2 ) + \"x+y\" ", "90120230024050000150", "20x+y"},
        {"(18-5)", "90120230024050000150", "150"},  // beyond the end of the code
        {"(1-3", "901", "901"},
    };
    for (const auto& [text, code, made] : cases)
        EXPECT_EQ(CodeTemplate(text).applied(code), made) << text.toStdString();
}

TEST(CodeTemplate, RefusesWhatIsNotATemplate) {
    // The error comes from the constructor, before any code is supplied. Pieces need a plus
    // between them, a quote must be closed, and position 0 does not exist.
    for (const QString text : {"(1,3)", "(a-3)", "(1-3)'000'", "'000", "(0-3)", "kod"}) {
        EXPECT_THROW(CodeTemplate{text}, Error) << text.toStdString();
    }
}

}  // namespace
}  // namespace zelmina

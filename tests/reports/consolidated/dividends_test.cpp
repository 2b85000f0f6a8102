// 0503374, the consolidated budget's income from the profit of unitary enterprises and from dividends.

#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn okopf{u"okopf"};
constexpr IntColumn kolich{u"kolich"};

class Form374 : public ReportsTest {
protected:
    Form374() { consolidate_as_budget(); }
    const Columns payer{col::rasdel, col::str_num, okopf, col::kod, c[4], c[6], c[7], c[8], col::calc_mark};
};

TEST_F(Form374, TheMembersPayersByCodeAndLegalFormWithTheirNumber) {
    // The administrator and the sub-kind are not kept: the two codes are one.
    store(u"g_174", school, payer,
          {"1|11|65|90111107014051000120|10|20|25|999|F", "2|21|12267|90111101050050000120|0|100|100|0|F",
           "1|10|||10|20|25|5|T", "1|11|65|90111107014051000120|0|0|0|70|F"});
    store(u"g_174", library, payer, {"1|11|65|90211107014052000120|5|10|10|5|F"});
    store(u"g_174", outsider, payer, {"1|11|65|90111107014051000120|1000|0|0|1000|F"});  // krn "0"
    store(u"g_174", chief, payer, {"1|11|65|90111107014051000120|7000|0|0|7000|F"});

    const auto report = open("0503374", chief);
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), {col::rasdel, col::str_num, okopf, col::kod, kolich, c[4], c[6], c[7], c[8]}),
        ElementsAre("1|10|||2|15|30|35|10", "1|11|65|00011107014050000120|2|15|30|35|10", "2|20|||1|0|100|100|0",
                    "2|21|12267|00011101050050000120|1|0|100|100|0", "3|30|||0|15|130|135|10"));
}

// With the settings' administrator in place of the members' own, two members paying the same income under their
// own administrators are one line of two payers: 10 + 5 at the start, 20 + 10 accrued, 25 + 10 received.
TEST_F(Form374, MembersOfTwoAdministratorsAreOneLineUnderTheSettingsAdministrator) {
    set_option(u"templ374", ColumnName(u"voc_adm1"), true);
    set_option(u"templ374", ColumnName(u"voc_adm"), true);
    context.settings.qmembud.ved_bud = "992";
    store(u"g_174", school, payer, {"1|11|65|18211107014051000120|10|20|25|0|F"});
    store(u"g_174", library, payer, {"1|11|65|90111107014052000120|5|10|10|0|F"});
    const auto report = open("0503374", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)),
                         {col::rasdel, col::str_num, okopf, col::kod, kolich, c[4], c[6], c[7], c[8]}),
                ElementsAre("1|11|65|99211107014050000120|2|15|30|35|10"));
}

// An accrual reduced by 30 with 30 received is reported, though its amounts add up to nought; a line with nothing
// but its debt at the end is not.
TEST_F(Form374, AMembersLineCountsByAnyOfItsAmounts) {
    store(u"g_174", school, payer, {"1|11|65|90111107014051000120|0|-30|30|0|F"});
    store(u"g_174", library, payer, {"1|11|65|90111107014051000120|0|0|0|70|F"});
    const auto report = open("0503374", chief);
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), {col::rasdel, col::str_num, col::kod, kolich, c[4], c[6], c[7], c[8]}),
        ElementsAre("1|10||1|0|-30|30|-60", "1|11|00011107014050000120|1|0|-30|30|-60", "3|30||0|0|-30|30|-60"));
}

// With nothing from the members the form still has its grand total, empty: the totals run after every calculation.
TEST_F(Form374, NothingFromTheMembersLeavesTheGrandTotalAlone) {
    const auto report = open("0503374", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::str_num, okopf, col::kod, kolich, c[4], c[6], c[7], c[8]}),
                ElementsAre("3|30|||0|0|0|0|0"));
}

// A code chosen by a double click is totalled at once: with the administrator taken from the settings it stands
// under the settings' administrator, and the cursor goes to the top. A total line's code opens nothing.
TEST_F(Form374, AReplacedCodeIsTotalledAtOnce) {
    set_option(u"templ374", ColumnName(u"voc_adm1"), true);
    set_option(u"templ374", ColumnName(u"voc_adm"), true);
    context.settings.qmembud.ved_bud = "992";
    const Columns typed{col::rasdel, col::str_num, okopf, col::kod, kolich, c[4], c[6], c[7]};
    store(u"g_374", chief, typed, {"1|11|65|99211107014050000120|1|10|20|25", "2|21|65|99211101050050000120|1|0|7|7"});
    const auto report = open("0503374", chief);
    const auto row_of = [&](const char* code) { return report->rows().find(equals(col::kod, QString(code)))->index(); };

    dialogs.will_pick(table_of({text_field(col::kod, 20)}, {"00011107015050000120"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    const Outcome replaced = report->replace_code(row_of("99211107014050000120"), col::kod);
    EXPECT_EQ(replaced.focus, 0u);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {col::rasdel, col::kod, c[8]}),
                ElementsAre("1|99211107015050000120|5", "2|99211101050050000120|0"));

    const std::size_t total = report->rows().find(equals(col::calc_mark, true))->index();
    const Lines before = lines_of(report->rows(), typed);
    report->replace_code(total, col::kod);
    EXPECT_TRUE(dialogs.pick_requests.size() == 1u);
    EXPECT_EQ(lines_of(report->rows(), typed), before);
}

// The consolidating body's calculation replaces what was typed with the members' lines; any other organisation's
// only totals what it typed, each line's debt at the end being its debt at the start plus accrued less received.
TEST_F(Form374, OnlyTheConsolidatingBodyReplacesWhatWasTyped) {
    const Columns typed{col::rasdel, col::str_num, okopf, col::kod, kolich, c[4], c[6], c[7], c[8]};
    store(u"g_374", school, typed, {"1|11|65|00011107014050000120|1|10|20|25|0"});
    store(u"g_374", chief, typed, {"1|11|65|00011107014050000120|1|10|20|25|0"});
    const Columns shown{col::rasdel, col::kod, kolich, c[4], c[6], c[7], c[8]};

    const auto own = open("0503374", school);
    own->calculate();
    EXPECT_THAT(lines_of(own->rows(), shown),
                ElementsAre("1||1|10|20|25|5", "1|00011107014050000120|1|10|20|25|5", "3||0|10|20|25|5"));

    const auto body = open("0503374", chief);
    body->calculate();
    EXPECT_THAT(lines_of(body->rows(), shown), ElementsAre("3||0|0|0|0|0"));
}

// Only a member of the budget's kind of financial support is summed, whatever the kind under which the body of the
// budget itself stands; nor one left out by `krn`. By hand: the school's 20 alone, in both cases.
TEST_F(Form374, OnlyTheMembersOfTheBudgetsKindArePayers) {
    for (const char* body_kind : {"БД", "ПДД"}) {
        SCOPED_TRACE(body_kind);
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
            {"1|7700000001|БД|Школа", "2|7700000002|ПДД|Библиотека", "3|7700000003|БД|Архив|0",
             std::string("4|901|") + body_kind + "|Свод|0"});
        store(u"g_174", school, payer, {"1|11|65|90111107014051000120|0|20|20|0|F"});
        store(u"g_174", library, payer, {"1|11|65|90111107014051000120|0|300|300|0|F"});
        store(u"g_174", outsider, payer, {"1|11|65|90111107014051000120|0|4000|4000|0|F"});
        const auto report = open("0503374", chief);
        report->calculate();
        EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::kod, kolich, c[6], c[7]}),
                    ElementsAre("1||1|20|20", "1|00011107014050000120|1|20|20", "3||0|20|20"));
    }
}

// The debt at the start is 100, with no code and no number of payers: both cells are red, the legal form that is
// there is not, and the save is refused.
TEST_F(Form374, ALineWithAmountsButWithoutItsCodeOrNumberIsNotSaved) {
    store(u"g_374", chief, {col::rasdel, col::str_num, okopf, col::kod, kolich, c[4]}, {"1|11|65||0|100"});
    const auto report = open("0503374", chief);
    const ConstRow line = *report->rows().find([](ConstRow row) { return !row[col::calc_mark]; });
    const auto tint = [&](const ColumnName& field) {
        const auto& columns = report->description().columns;
        return cell_tint(report->description(), *std::ranges::find(columns, field, &ReportColumn::field), line);
    };
    EXPECT_EQ(tint(col::kod), Tint::error);
    EXPECT_EQ(tint(kolich), Tint::error);
    EXPECT_NE(tint(okopf), Tint::error);
    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Не заполнен код БК, ОКОПФ или Количество");
}

}  // namespace
}  // namespace zelmina

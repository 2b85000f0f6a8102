/*
 * Checks how the chosen node and the ticked rows of the form list become export requests, and how
 * the typed settings are kept between runs. krista_ticked reduces the rows to form numbers, and
 * KristaSettings::requests splits those numbers between the budget and institutions drivers,
 * copying the settings into each request. The tests that need a context build a StarterContext of
 * their own, and load and save work against it.
 */
#include "exchange/krista/krista_settings.h"

#include "app/form_list.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::ElementsAre;

TEST(KristaSettings, TheNodeOfTheTreeChoosesTheFormsThatGo) {
    // The whole node has to match: 0503m1 begins like 0503m, and 0503kons shares 0503k with
    // 0503kv, yet both give one_form, as an empty node does.
    const std::pair<const char*, KristaChoice> cases[] = {
        {"0503m", KristaChoice::monthly},   {"0503kv", KristaChoice::quarterly},  {"0503121", KristaChoice::one_form},
        {"0503m1", KristaChoice::one_form}, {"0503kons", KristaChoice::one_form}, {"", KristaChoice::one_form},
    };
    for (const auto& [node, chosen] : cases) EXPECT_EQ(krista_choice(QString::fromUtf8(node)), chosen) << node;
}

// The export list ticks 0503725 and 0503125 account by account: Криста is sent 0503725, once, and not 0503125.
TEST(KristaSettings, TheTickedAccountsOfAFormSendTheFormOnce) {
    const auto row = [](const char* form_num, const char* form_name, const char* parent_n) {
        FormRow form;
        form.form_num = QString::fromUtf8(form_num);
        form.form_name = QString::fromUtf8(form_name);
        form.parent_n = QString::fromUtf8(parent_n);
        return form;
    };
    // A row for an account has the account in form_num and its form in parent_n; a row for a form
    // has its own number in form_num and a group in parent_n.
    const std::vector<FormRow> ticked{
        row("0503721", "ф.0503721", "0503720"),   row("420531000", "420531000", "0503725"),
        row("140110151", "140110151", "0503125"), row("440110131", "440110131", "0503725"),
        row("b_0503730", "Баланс", "0503730"),    row("0503725", "ф.0503725", "0503700"),
    };
    // Six rows give three forms. 420531000 and 440110131 both stand for their parent 0503725,
    // which is also ticked itself, and 140110151 drops out with its parent 0503125. b_0503730
    // keeps its prefix and is not replaced by its parent.
    EXPECT_THAT(krista_ticked(ticked), ElementsAre("0503721", "0503725", "b_0503730"));
    EXPECT_TRUE(krista_ticked({row("140110151", "140110151", "0503125")}).empty());

    StarterContext t;
    const auto requests = KristaSettings{}.requests(t.context, {.forms = krista_ticked(ticked), .month = 12});
    // Without a budget form there is no budget request. The assertion also stops the test before
    // requests[0] could be read from an empty list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].driver, KristaDriver::institutions);
    EXPECT_THAT(requests[0].forms, ElementsAre("0503721", "0503725", "b_0503730"));
}

TEST(KristaSettings, TheStationKeepsWhatWasTypedForItsNextRun) {
    StarterContext t;
    // Nothing has been saved yet, so load takes the account from these settings; the other values
    // checked below are its defaults.
    t.context.settings.qmembud.lich_bud = u"03123000450"_s;
    const KristaSettings first = KristaSettings::load(t.context);
    EXPECT_EQ(first.facial_account, "03123000450");
    EXPECT_EQ(first.grouping, 1);
    EXPECT_TRUE(first.accounts_from_directory);
    EXPECT_FALSE(first.consolidated);
    // The joined text is empty only if all four conditions are, so one check covers them.
    EXPECT_EQ(first.condition + first.condition_125 + first.condition_1250 + first.condition_1251, "");

    KristaSettings typed = first;
    typed.folder = u"/out/krista/"_s;
    // Differs from lich_bud above, so reading 77 back shows that a saved account wins over the one
    // in the context's settings.
    typed.facial_account = u"77"_s;
    typed.consolidated = true;
    typed.accounts_from_directory = false;
    typed.grouping = 3;
    typed.condition = u"and org.sv_id = 2"_s;
    // condition_125 stays empty while condition_1251 is filled; their names are close, and a
    // mix-up between the two would show after loading.
    typed.condition_1251 = u"kod = '10'"_s;
    // The gap in second place must survive, because a code counts by its position. The codes are
    // also out of numeric order, so sorting them would show.
    typed.empty_codes = {u"00085000000000000000"_s, {}, u"00079000000000000000"_s, u"00090000000000000000"_s};
    typed.save(t.context);
    const KristaSettings kept = KristaSettings::load(t.context);
    EXPECT_EQ(kept.folder, "/out/krista/");
    EXPECT_EQ(kept.facial_account, "77");
    EXPECT_TRUE(kept.consolidated);
    EXPECT_FALSE(kept.accounts_from_directory);
    EXPECT_EQ(kept.grouping, 3);
    EXPECT_EQ(kept.condition, "and org.sv_id = 2");
    EXPECT_EQ(kept.condition_125, "");
    EXPECT_EQ(kept.condition_1251, "kod = '10'");
    EXPECT_THAT(kept.empty_codes,
                ElementsAre("00085000000000000000", "", "00079000000000000000", "00090000000000000000"));
    // Another station has its own.
    const Context other = t.station(u"PC2"_s, u"boris"_s);
    // An empty folder and grouping 1 are the defaults again, not the /out/krista/ and 3 saved
    // above.
    EXPECT_EQ(KristaSettings::load(other).folder, "");
    EXPECT_EQ(KristaSettings::load(other).grouping, 1);
}

TEST(KristaSettings, TheBudgetsFormsAndTheInstitutionsGoThroughTheirOwnDescriptions) {
    StarterContext t;
    // The region, the account and the codes have spaces around them here, and the requests must
    // carry them trimmed: " 45 " becomes "45".
    t.context.settings.qmembud.kodra_bud = u" 45 "_s;
    KristaSettings settings;
    settings.facial_account = u" 77 "_s;
    settings.grouping = 2;
    settings.condition = u"and exp_kr"_s;
    settings.empty_codes = {u" 00085000000000000000"_s, u"00096000000000000000 "_s, {}, u"00090000000000000000"_s};
    const auto requests = settings.requests(t.context, {.forms = {u"140110151"_s, u"0503121"_s, u"b_0503730"_s,
                                                                  u"0503164"_s, u"0503737_2"_s, u"s_0503830"_s},
                                                        .month = 12,
                                                        .node = u"0503kv"_s,
                                                        .organisation = 5});
    // The account of 0503125 is no form of its own.
    ASSERT_EQ(requests.size(), 2u);
    // The budget request comes first, although b_0503730 was ticked before 0503164. Inside each
    // request the forms keep the order they were given in, so b_0503730 stands ahead of 0503737_2.
    EXPECT_EQ(requests[0].driver, KristaDriver::budget);
    EXPECT_THAT(requests[0].forms, ElementsAre("0503121", "0503164"));
    EXPECT_EQ(requests[1].driver, KristaDriver::institutions);
    EXPECT_THAT(requests[1].forms, ElementsAre("b_0503730", "0503737_2", "s_0503830"));
    // Both requests carry the same settings; the split concerns the driver and the forms alone.
    for (const KristaRequest& request : requests) {
        EXPECT_EQ(request.facial_account, "77");
        EXPECT_EQ(request.region, "45");
        EXPECT_EQ(request.grouping, 2);
        EXPECT_EQ(request.condition, "and exp_kr");
        // The lines of 0503182 without a code go under those typed for them.
        EXPECT_THAT(request.empty_codes,
                    ElementsAre("00085000000000000000", "00096000000000000000", "", "00090000000000000000"));
        EXPECT_EQ(request.chosen, KristaChoice::quarterly);
        EXPECT_EQ(request.organisation, 5);
        // The one organisation given to requests fills both fields.
        EXPECT_EQ(request.organisation_114, 5);
        EXPECT_EQ(request.year, ZELMINA_YEAR);
        // December's report is dated the first day of the next year.
        EXPECT_EQ(request.report_date, "01.01." + QString::number(ZELMINA_YEAR + 1));
    }

    // A month of budget forms only, and the districts' accounts of the year folder for 0503137.
    write_dbf(resolve_path(t.context.BasePath(), u"prim2.dbf"_s),
              table_of({text_field(TextColumn(u"lic_ch"), 20), text_field(TextColumn(u"reg"), 5)}, {"111|45"}));
    // With month 3 the report date is the first day of April in the same year, so the year moves
    // on for December but not here.
    const auto march = settings.requests(t.context, {.forms = {u"0503137_d"_s}, .month = 3, .node = u"0503m"_s});
    ASSERT_EQ(march.size(), 1u);
    EXPECT_EQ(march[0].driver, KristaDriver::budget);
    EXPECT_EQ(march[0].report_date, "01.04." + QString::number(ZELMINA_YEAR));
    EXPECT_EQ(march[0].chosen, KristaChoice::monthly);
    // The request holds the path of the table, not its rows.
    EXPECT_EQ(march[0].regions, resolve_path(t.context.BasePath(), u"prim2.dbf"_s));
    // Filled settings alone make no request; an empty list of forms gives an empty result.
    EXPECT_TRUE(settings.requests(t.context, {.forms = {}}).empty());
}

}  // namespace
}  // namespace zelmina

/*
 * Runs the control over a few hand-written rows and checks which formulas it takes, what status it
 * ends with and what it tells the user. The fixture saves figures and formulas in a year folder; a
 * test then adjusts settings, tables or the request, and goes either through a ControlRun, to look
 * at what was selected, or through mdkst and mdkuf, to look at the finished result. Settings,
 * folder and dialogs are shared by the steps within a test, so a later step also sees what an
 * earlier one saved, dropped or changed.
 */
#include "control/control.h"

#include "formulas_fixture.h"

namespace zelmina {
namespace {

// Every formula of these tests deviates when it is taken.
class ControlRuns : public FormulasTest {
protected:
    // The first value of a saved row is the organisation. Organisation 1 has figures on three
    // forms, 9 on k_121 alone and 2 on none, so a run over 2 has nothing to deviate and can end
    // clean.
    ControlRuns() {
        save(u"k_121", "str_num|c4", {"1|10|1", "9|10|1"});
        save(u"k_128", "str_voc|c4", {"1|900|1"});
        save(u"k_130", "str_num|c3", {"1|10|1"});
        set_formulas("kodf|nstr|signal", {"f_121|10|+"});
    }

    // Lists the numbers of the deviating formulas, which here amounts to the numbers of those
    // taken; a formula that was filtered out is simply absent.
    Lines taken(const ControlRequest& asked) { return deviations(test_budget(asked), "nn"); }

    void drop(QStringView table) {
        folder().transact([&](Transaction& change) { change.drop(table); });
    }
};

TEST_F(ControlRuns, TheKindOfBudgetFollowsWhoIsChosen) {
    // Organisation 1 carries this INN: for a financial body it gives "12", where organisation 2,
    // with another INN, gives "1".
    context.settings.qmembud.inn_bud = "9801000016";
    // 13 is a settlement's budget, whose reports the financial body's folder holds under its own code.
    put(u"org", columns("id|inn|plat_mark"), {"1|9801000016|БД", "2|22|БД", "5|901|БД", "9|9801|БД", "13|9802|БД"});
    using enum OrganisationType;
    // The digits depend on the type and the choice together: 13 gives "3" to a financial body but
    // "1" to a recipient, and 5 gives a chief administrator "0" alone but "1" when chosen along
    // with 1.
    const std::vector<std::tuple<OrganisationType, std::vector<int>, QString>> cases{{recipient, {1}, "1"},
                                                                                     {chief_administrator, {5}, "0"},
                                                                                     {chief_administrator, {1, 5}, "1"},
                                                                                     {financial_body, {9}, "3"},
                                                                                     {financial_body, {1}, "12"},
                                                                                     {financial_body, {2}, "1"},
                                                                                     {financial_body, {2, 9}, "12"},
                                                                                     {financial_body, {13}, "3"},
                                                                                     {financial_body, {5}, "1"},
                                                                                     {recipient, {13}, "1"},
                                                                                     {budgets, {2}, "3"}};
    for (const auto& [type, ids, digits] : cases) {
        context.settings.qmembase.orgtyp_bas = int(type);
        EXPECT_EQ(ControlRun(context, request(ids), sink, ControlRun::Of::budget_reports).prvidbud, digits)
            << int(type) << ' ' << ids.back();
    }

    // All organisations of the list are asked for, and the list holds one: none is chosen, but its INN is the run's.
    context.settings.qmembase.orgtyp_bas = int(financial_body);
    ControlRequest all = request({2});
    // With idmy left as it was, the same list gave "1" in the cases above; zero turns it into
    // "12".
    all.idmy = 0;
    const ControlRun of_all(context, all, sink, ControlRun::Of::budget_reports);
    EXPECT_EQ(of_all.prvidbud, "12");
    EXPECT_EQ(of_all.cur_inn, "22");
    EXPECT_EQ(of_all.innmy, "");
}

TEST_F(ControlRuns, TakesTheFormulasOfItsPeriodBudgetAndExportedForms) {
    // Formulas 2, 3 and 4 each differ from 1 in one column, bn, kv or vidbud, so each shows that
    // one filter at work. Formula 5 mixes periods between its rows and is still taken for the year
    // by its first. The vidbud values "01" and "1" both match.
    set_formulas("nn|bn|kv|vidbud|kodf|nstr|signal",
                 {"1|1|кг|01|f_121|10|+", "2|0|кг|01|f_121|10|+", "3|1|п|01|f_121|10|+", "4|1|кг|23|f_121|10|+",
                  "5|1|г|1|f_121|10|+", "5|1|м|1|f_127|1|+", "6|1|г|1|f_130|10|+"});
    EXPECT_THAT(taken(request({1})), ElementsAre("1", "5", "6"));
    EXPECT_THAT(taken(request({1}, ControlPeriod::half_yearly)), ElementsAre("3"));

    ControlRequest exporting = request({1});
    // One part of a form is enough: formula 5 stays because f127_d is sent though f127_r is not,
    // and formula 6, on f_130, stays through f230 though f130 is not sent.
    exporting.exported = {{"f127_d", true}, {"f127_r", false}, {"f130", false}, {"f230", true}};
    EXPECT_THAT(taken(exporting), ElementsAre("1", "5", "6"));
    // Now neither form has a part that is sent, so 5 and 6 go. Formula 1 stays because f_121 is
    // not in the list at all, and an unlisted form excludes nothing.
    exporting.exported = {{"f127_d", false}, {"f130", false}};
    EXPECT_THAT(taken(exporting), ElementsAre("1"));
}

TEST_F(ControlRuns, TheConsolidatedReportIsOfTheBudgetsOwnOrganisationAndKindAlone) {
    // Organisation 1 is the one asked for, but its 5 must not appear: the run replaces the choice
    // with organisation 9, whose 1 is the expected deviation.
    save(u"k_321", "str_num|c7", {"9|10|1", "1|10|5"});
    Lines rows;
    // The kind must equal 3 once trimmed: " 3 " passes, while "13" and "31", which merely contain
    // the digit, do not.
    for (const auto& [number, vidbud] :
         std::vector<std::pair<std::string, std::string>>{{"1", "3"}, {"2", "13"}, {"3", "31"}, {"4", " 3 "}}) {
        rows.push_back(number + "|" + vidbud + "|f_321|10|+");
        rows.push_back(number + "|" + vidbud + "|f_321|20|=");
    }
    set_formulas("nn|vidbud|kodf|nstr|signal", rows);
    ControlRun run(context, request({1}), sink, ControlRun::Of::consolidated_report);
    ASSERT_EQ(run.request.chosen.size(), 1);
    EXPECT_EQ(run.request.chosen.front().id, 9);
    EXPECT_THAT(deviations(test_consolidated_formulas(run), "nn|org_id|suma"), ElementsAre("1|9|1", "4|9|1"));
}

// The consolidated report's quarter of March leaves out the formulas that share a number with a quarterly operand of
// 0503369 when that form is not reported for a quarter; the export leaves out every formula with a row on a form that
// it does not send, in whichever period that row is.
TEST_F(ControlRuns, TheConsolidatedReportLeavesOutFormulasOfFormsThatAreNotMadeOrNotSent) {
    set_formulas("nn|kv|kodf|nstr|signal",
                 {"1|к|f_387|010|+", "1|к|f_387|020|=", "1|г|f_369д|205|+", "2|к|f_387|010|+",
                  "2|к|f_387|020|=", "2|к|f_369д|205|+", "3|к|f_387|010|+", "3|к|f_387|020|=", "3|г|f_321|10|+"});
    // March and June hold the same figure, so a difference between the two months comes from the
    // form's kv_inc and not from the data.
    put(u"k_387", columns("month_n|org_id|ctr|c5"), {"3|9|010|1", "6|9|010|1"});
    put(u"klassot", columns("form_num|kv_inc"), {"0503369|F"});
    // Hides the fixture's function of the same name: this one tests the consolidated report for a
    // quarter ending in the given month.
    const auto taken = [&](int month, const std::vector<ExportedForm>& exported = {}) {
        context.settings.qmembase.month_bas = month;
        ControlRequest asked = request({9}, ControlPeriod::quarterly);
        asked.exported = exported;
        ControlRun run(context, asked, sink, ControlRun::Of::consolidated_report);
        Lines numbers = deviations(test_consolidated_formulas(run), "nn");
        // A formula may deviate on several rows. std::unique drops neighbouring repeats only, so
        // this relies on the rows of one formula standing together.
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
    };
    EXPECT_THAT(taken(3), ElementsAre("1", "3"));
    EXPECT_THAT(taken(6), ElementsAre("1", "2", "3"));
    // Formula 3 goes although its f_321 row is annual and the run quarterly.
    EXPECT_THAT(taken(3, {{"f321", false}}), ElementsAre("1"));
    EXPECT_THAT(taken(3, {{"f321", false}, {"f321", true}, {"f387", true}}), ElementsAre("1", "3"));
    EXPECT_THAT(taken(6, {{"f387", false}}), IsEmpty());
}

TEST_F(ControlRuns, InMarchAFormThatIsNotQuarterlyTakesItsFormulasAway) {
    // Formula 1 would deviate through f_121 alone, so its absence in March shows that the f_128.3
    // row takes the whole formula away, not just its own operand.
    set_formulas("nn|kodf|nstr|signal", {"1|f_121|10|+", "1|f_128.3|900|+", "2|f_121|10|+"});
    put(u"k_121", columns("month_n|org_id|str_num|c4"), {"3|1|10|1", "6|1|10|1"});
    put(u"klassot", columns("form_num|kv_inc"), {"0503128|F"});
    context.settings.qmembase.month_bas = 3;
    EXPECT_THAT(taken(request({1}, ControlPeriod::quarterly)), ElementsAre("2"));
    context.settings.qmembase.month_bas = 6;
    EXPECT_THAT(taken(request({1}, ControlPeriod::quarterly)), ElementsAre("1", "2"));
}

TEST_F(ControlRuns, OnlyACleanRunSaysSo) {
    EXPECT_EQ(mdkst(context, request({1}, ControlPeriod::half_yearly), sink).status, ControlStatus::deviations);
    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_EQ(mdkst(context, request({2}), sink).status, ControlStatus::clean);
    EXPECT_EQ(mdkuf(context, request({1}), sink).status, ControlStatus::clean);
    // The messages of both runs are still in the list, in the order of the calls; the run with
    // deviations above added none.
    EXPECT_THAT(dialogs.messages, ElementsAre("Контроль выполнен успешно:             По пр.191 ошибок нет",
                                              "Контроль выполнен успешно:            В УФиНП ошибок нет"));
}

TEST_F(ControlRuns, ARunThatDidNotHappenSaysWhy) {
    const auto expect_not_run = [&](const ControlResult& result, const char* reason) {
        EXPECT_EQ(result.status, ControlStatus::not_run);
        EXPECT_TRUE(result.rows.empty());
        // Empties the list as it reads it, so that the next case is matched against its own
        // message alone.
        EXPECT_THAT(std::exchange(dialogs.messages, {}), ElementsAre(HasSubstr(reason)));
    };
    set_formulas("nn|kodf|nstr|usl00", {"7|f_121|99|suma>"});
    expect_not_run(mdkst(context, request({2}), sink), "условии формулы 7");

    // Replaces the formulas, since the broken condition of formula 7 would otherwise remain in
    // force for the next run.
    set_formulas("kodf|nstr", {"s_130|10"});
    drop(u"g_130");
    expect_not_run(mdkst(context, request({2}), sink), "g_130");

    context.settings.qmembud.kodb_bud = "7777";
    expect_not_run(mdkuf(context, request({9}), sink), "нет организаций");

    // The missing g_130 and the changed kodb_bud still stand, yet the messages below are about the
    // formulas: their absence is reported ahead of the other two reasons.
    drop(immdk);
    drop(immdk1);
    expect_not_run(mdkst(context, request({2}), sink), "Нет файла контрольных соотношений.");
    expect_not_run(mdkuf(context, request({9}), sink), "Выполните в Сервисе Обновление схем отчетов");
}

TEST_F(ControlRuns, AfterAStopOnlyTheExportTestsTheFormulas) {
    save(u"kdoh_127", "str_num|plan|fact", {"1|1|5|5", "2|1|5|5"});  // and no sources
    dialogs.will_answer("Продолжить МДК?", Answer::no);
    const ControlResult declined = mdkst(context, request({1}), sink);
    EXPECT_EQ(declined.status, ControlStatus::stopped);
    EXPECT_FALSE(declined.evaluated);
    EXPECT_EQ(declined.findings.size(), 1);

    // Both organisations fail the same preliminary check. The formulas are tested all the same,
    // and a deviation, as for 1, takes precedence in the status; 2 has no figures for them and
    // stays stopped.
    for (const auto& [id, status] : {std::pair(1, ControlStatus::deviations), std::pair(2, ControlStatus::stopped)}) {
        ControlRequest exporting = request({id});
        exporting.caller = ControlCaller::export_window;
        CollectingSink pages(dialogs);
        const ControlResult result = mdkst(context, exporting, pages);
        EXPECT_EQ(result.status, status);
        EXPECT_TRUE(result.evaluated);
        EXPECT_THAT(std::exchange(dialogs.messages, {}), ElementsAre(HasSubstr("Возврат")));
    }
}

// From the export the consolidated report hands over what its checks list and goes on, but a check that can only
// be shown stops it, and its formulas are not tested.
TEST_F(ControlRuns, TheConsolidatedReportFromTheExportStopsOnlyAtACheckThatIsShown) {
    ControlRequest exporting = request({9}, ControlPeriod::monthly);
    exporting.caller = ControlCaller::export_window;
    save(u"kist_317", "kod|c7|c13|c20|c26", {"9|00001050201050000510|10|9.99|0|0"});
    CollectingSink listed(dialogs);
    const ControlResult going_on = mdkuf(context, exporting, listed);
    EXPECT_TRUE(going_on.evaluated);
    ASSERT_EQ(listed.pages().size(), 1);
    EXPECT_EQ(listed.pages().front().page, "q317u317");
    // Besides showing that the run went on silently, an empty list here means that the message
    // expected at the end comes from the second run.
    EXPECT_THAT(dialogs.messages, IsEmpty());

    // The kist_317 row is still saved, so the second run differs from the first by this row alone,
    // and it is what stops the run before the formulas.
    save(u"kras_317", "kod|c6|c19", {"9|00001040000000000244|1|2"});
    CollectingSink shown(dialogs);
    const ControlResult stopped = mdkuf(context, exporting, shown);
    EXPECT_EQ(stopped.status, ControlStatus::stopped);
    EXPECT_FALSE(stopped.evaluated);
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Возврат")));
}

}  // namespace
}  // namespace zelmina

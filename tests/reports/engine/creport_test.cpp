/*
 * Runs report objects through whole working sessions against real year tables: rows are stored, a
 * report is opened for an organisation and a month, edited, saved, deleted or recalculated by a
 * batch, and the tables, outcomes and dialogs are then read back. Reports are reached through
 * open() or make_report(); glob_itog() covers many of them at once, and export_by_description()
 * turns their rows into a described layout. Rows are written as values joined by "|" in the order
 * of the columns named beside them, and store() without a month means March. Answers to dialogs
 * are queued before the call that asks. Tests of stations depend on object lifetime, since a
 * loaded report holds its claim until it is destroyed.
 */
#include "app/status_stamps.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "calc/totals/list_totals.h"
#include "dictionaries/editor.h"
#include "reports/engine/batch.h"
#include "reports/engine/export_by_description.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

// Twenty-digit codes whose first three digits are the administrator, 182 and 901 here; several
// tests below replace or cut off exactly those three.
const std::string tax = "18210102010010000110", services = "90111301995050000130";
// The order matters: a stored row such as tax + "|3|1" is read against it as code, plan 3, fact 1,
// and the remainder that a save works out is then 3 - 1 = 2.
const Columns income{col::kod, col::plan, col::k_fact};
// Four parts of the code come first and the amount last, so "901|0104|0110100001|121|5" is
// administrator, section, target item, kind of expense and a fact of 5.
const Columns expense = expense_code_parts + Columns{col::k_fact};
const TextColumn regim{u"regim"};

class Engine : public ReportsTest {
protected:
    // The classifier is searched with 000 in place of the administrator, so the first three digits
    // of the code asked for make no difference: 18210102010010000110 finds 00010102010010000110. A
    // code that the dictionary does not hold gives an empty table, not an error.
    Table classifier_rows(const QString& code) {
        return folder().read(u"dohod", {.where = equals(col::kod, "000" + code.mid(3))});
    }
};

// Three neighbouring reports share one table: the school's for February, the library's for March
// and the school's for March. Only the last is opened, so the first two must come through the save
// and the deletion untouched.
TEST_F(Engine, SavingReplacesOnlyThisReportAndLogsAndStampsIt) {
    store(u"kdoh_127", school, income, {tax + "|1|1"}, 2);
    store(u"kdoh_127", library, income, {tax + "|2|2"});
    store(u"kdoh_127", school, income, {tax + "|3|3"});
    const auto report = open("0503127_d");
    // Row 0 is the total line, which loading has added, so the only detail stands at index 1.
    report->edit(1, col::k_fact, 2.5_dec);
    // An edit lives in the report object alone; the table still shows the 3 that was stored.
    EXPECT_THAT(lines_of(stored(u"kdoh_127"), {col::k_fact}), ElementsAre("3"));

    const Outcome saved = report->save_click();
    ASSERT_TRUE(saved.done);
    EXPECT_EQ(saved.focus, 0u);  // the total line, at the top
    EXPECT_FALSE(report->changed());
    // The first two records belong to the other reports and keep the remainder of 0 they were
    // stored with. The last two are the saved total and its detail, both with 3 - 2.5 = 0.5, which
    // shows that the total line is written as a record of its own.
    EXPECT_THAT(lines_of(folder().read(u"kdoh_127"), {col::org_id, col::month_n, col::k_fact, col::saldo}),
                ElementsAre("1|2|1|0", "2|3|2|0", "1|3|2.5|0.5", "1|3|2.5|0.5"));
    EXPECT_EQ(stored(u"kdoh_127").front()[col::klient], "PC1 # anna  10/04/2026  09:30:00");
    EXPECT_THAT(lines_of(folder().read(u"protocol"), {regim, col::inn}), ElementsAre("запись (3)|7700000001"));
    EXPECT_EQ(folder().read(u"data_mdk").size(), 1u);

    // Deletion only marks the records. A plain read then finds the two other reports, while a read
    // with the deleted ones still sees the rows, with the station that deleted them written into
    // their stamp.
    report->delete_click();
    EXPECT_EQ(folder().read(u"kdoh_127").size(), 2u);
    EXPECT_THAT(lines_of(folder().read(u"kdoh_127", {.with_deleted = true}), {col::klient}).back(),
                HasSubstr("Удален PC1"));
}

// The journal compares the last save with the last export: a report emptied and saved since has changed, although a
// report of zeros leaves no rows.
TEST_F(Engine, AReportSavedEmptyIsStampedAsSaved) {
    const Columns entered{col::str_num, col::c[4]};
    store(u"k_121", school, entered, {"21|100"});
    // The first save gives the report a stamp in data_mdk, so that the second one has something to
    // renew.
    ASSERT_TRUE(open("0503121")->save_click().done);
    ASSERT_FALSE(stored(u"k_121").empty());

    // An hour passes, so the second save can be told from the first by its time: 10:30 and not
    // 09:30.
    clock.advance(3600);
    const auto report = open("0503121");
    const std::vector<int> lines = report->rows().values(col::str_num);
    report->edit(std::ranges::find(lines, 21) - lines.begin(), col::c[4], 0);
    ASSERT_TRUE(report->save_click().done);
    EXPECT_TRUE(stored(u"k_121").empty());
    // A single row is expected after two saves: the stamp of the form is renewed in place, even
    // though the second save left nothing in the table of the report itself.
    EXPECT_THAT(lines_of(folder().read(u"data_mdk"), {TextColumn{u"form_num"}, stamp_column(Stamp::saved)}),
                ElementsAre(QString("0503121|%1-04-10T10:30:00").arg(ZELMINA_YEAR).toStdString()));
}

TEST_F(Engine, ASaveThatFailsAtItsLastStepKeepsTheSavedReport) {
    store(u"kdoh_127", school, income, {tax + "|3|3"});
    const auto report = open("0503127_d");
    report->edit(1, col::k_fact, 4);
    // The file is spoilt only after the report has been opened and edited, so that loading
    // succeeds and the save gets as far as its stamp before it fails.
    write_file(resolve_path(files.year_path(), "data_mdk.dbf"), "damaged");

    EXPECT_THROW(report->save_click(), Error);
    // The save holds as a whole or not at all: the old amount is still stored, the journal has no
    // line, and the report still counts as changed, so the accountant can try again without losing
    // the edit.
    EXPECT_THAT(lines_of(stored(u"kdoh_127"), {col::k_fact}), ElementsAre("3"));
    EXPECT_TRUE(folder().read(u"protocol").empty());
    EXPECT_TRUE(report->changed());
}

TEST_F(Engine, ARefusedSaveSaysWhyInTheWindowAndIsListedApartInABatch) {
    // The target item 011010000 has nine characters where the library's 0110100001 has ten; this
    // is the row that makes the school's save refuse.
    store(u"kras_127", school, expense, {"901|0104|011010000|121|5"});
    store(u"kras_127", library, expense, {"901|0104|0110100001|121|6"});
    store(u"kdoh_127", library, income, {tax + "|3|3"});
    // A refusal is an Outcome with done unset and one message, not an exception; errors of the
    // tables, and saves from a station that only views, throw Error instead.
    const Outcome refused = open("0503127_r")->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].title, "Запись не может быть осуществлена");

    // One refused report does not stop the batch. The library's two reports are totalled and
    // listed first, and the school's follows under a heading of its own with the reason in
    // brackets.
    EXPECT_EQ(glob_itog(context, {.month = march}).text,
              "Пересчитаны итоги для ИНН:\n7700000002.БД: 0503127-ДОХОДЫ, 0503127-РАСХОДЫ\n\n"
              "Не сохранены отчеты для ИНН:\n7700000001.БД: 0503127-РАСХОДЫ(Нет кода)");
    // The refused report keeps its single stored row, with no total lines added to it.
    EXPECT_EQ(stored(u"kras_127").size(), 1u);
    EXPECT_EQ(stored(u"kras_127", library).first(col::fact, equals(col::str_num, 4500000)), -3);

    store(u"kist_127", library, {col::str_num, col::k_fact}, {"8120000|6"});
    // With a form open the entries name no forms, only the INN and the kind of support, and a
    // remark on the report follows in brackets.
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503127_i")}).text,
              "Пересчитаны итоги для ИНН:\n7700000002.БД(ош.999)");
    // The organisation has nothing saved here, and a batch that finds no report says so instead of
    // giving an empty heading.
    EXPECT_EQ(glob_itog(context, {.month = march, .gid = {outsider}}).text, "Отчеты не созданы");
}

// Before rewriting reports a batch names the stations at work on them: on the open form, or on the one organisation
// asked for, or on anything when it runs over many. Those who only view them are left out.
TEST_F(Engine, ABatchWarnsOfTheStationsAtWorkOnWhatItRewrites) {
    const Context boris = station("PC2", "boris"), vera = station("PC3", "vera"), gleb = station("PC4", "gleb");
    const TextColumn stanc{u"stanc"}, zelm{u"zelm"};
    const FlagColumn prosmotr{u"prosmotr"};
    const std::string today = clock.today().toString(Qt::ISODate).toStdString();
    // The last value is the mark of a station that only views. Gleb has it set, so he must appear
    // in none of the lists below, although his claim is on the school's incomes.
    put(u"current", {stanc, col::klient, zelm, col::inn, DateColumn(u"dat"), prosmotr},
        {"PC2|boris|0503127-ДОХОДЫ|7700000002|" + today + "|F", "PC3|vera|0503127-РАСХОДЫ|7700000001|" + today + "|F",
         "PC4|gleb|0503127-ДОХОДЫ|7700000001|" + today + "|T"});
    store(u"kdoh_127", school, income, {tax + "|3|1"});

    // The school alone brings up Vera and not Boris, who is at work on the library. The INN in the
    // second case ends with a space and still matches. With a form open, only claims on that form
    // count, whatever their organisation, so Vera's expenses drop out; with two organisations and
    // no form, both stations are named.
    const struct {
        BatchRequest request;
        std::string listed;
    } cases[] = {
        {{.month = march, .gid = {school}}, " PC3#vera"},
        {{.month = march, .ginn = "7700000002 "}, " PC2#boris"},
        {{.month = march, .open_form = context.forms().at(u"0503127_d")}, " PC2#boris"},
        {{.month = march, .gid = {school, library}}, " PC2#boris PC3#vera"},
    };
    for (const auto& [request, listed] : cases) {
        // The answer is chosen by a piece of the question's text, so it has to be queued anew for
        // every round.
        dialogs.will_answer("станциях", Answer::no);
        EXPECT_TRUE(glob_itog(context, request).declined) << listed;
        ASSERT_FALSE(dialogs.questions.empty());
        EXPECT_EQ(dialogs.questions.back().text.toStdString(), "ЗЕЛМИНА открыта на локальных станциях \n" + listed);
        EXPECT_EQ(dialogs.questions.back().title, "Продолжить?");
        // No is the answer offered by default, so a hasty Enter does not rewrite reports that
        // others have open.
        EXPECT_EQ(dialogs.questions.back().preselected, Answer::no);
    }
    EXPECT_THAT(lines_of(stored(u"kdoh_127"), {col::saldo}), ElementsAre("0")) << "declined, nothing is totalled";
    // Boris is not named this time, because the batch touches the school alone; the queued answer
    // fits only a question that lists Vera.
    dialogs.will_answer("PC3#vera", Answer::yes);
    EXPECT_EQ(glob_itog(context, {.month = march, .gid = {school}}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД: 0503127-ДОХОДЫ");
    // Once agreed to, the batch writes the total line, marked T, ahead of the detail, and gives
    // both the remainder 3 - 1 = 2.
    EXPECT_THAT(lines_of(stored(u"kdoh_127"), {col::calc_mark, col::saldo}), ElementsAre("T|2", "F|2"));
    // No one is at work on the archive's reports.
    EXPECT_EQ(glob_itog(context, {.month = march, .gid = {outsider}}).text, "Отчеты не созданы");
}

// A station at work on an account of 0503125 is named by the form's number and the account, as its claim has it.
TEST_F(Engine, ABatchOverAnAccountWarnsOfThoseAtWorkOnThatAccount) {
    const std::vector<FormRow>& forms = context.forms().rows();
    // The accounts in the list of forms come from the data, so the test takes the first one
    // standing under 0503125 instead of naming it.
    const auto found = std::ranges::find_if(
        forms, [](const FormRow& form) { return form.parent_n == u"0503125" && form.is_account(); });
    ASSERT_NE(found, forms.end());
    const FormRow& account = *found;
    const Context boris = station("PC2", "boris");
    const std::string today = clock.today().toString(Qt::ISODate).toStdString();
    // The claim joins the form's number, three spaces and the caption of the account. No viewing
    // flag is given here, and the station still counts as one at work.
    put(u"current", {TextColumn(u"stanc"), col::klient, TextColumn(u"zelm"), col::inn, DateColumn(u"dat")},
        {"PC2|boris|0503125   " + account.form_name.trimmed().toStdString() + "|7700000002|" + today});

    // The piece of text to match includes the name of the station, so the answer is used only if
    // the batch has recognised the claim as one on this account.
    dialogs.will_answer("станциях \n PC2#boris", Answer::no);
    EXPECT_TRUE(glob_itog(context, {.month = march, .open_form = account}).declined);
}

// Organisations are taken when they are among the ids and of the INN asked for, both; over forms, only those whose
// kind of support is known. The open form is totalled for every organisation that saved it, listed by INN alone.
TEST_F(Engine, ABatchTakesTheOrganisationsAskedForInInnOrder) {
    store(u"kdoh_127", school, income, {tax + "|3|1"});
    store(u"kdoh_127", library, income, {tax + "|2|2"});
    store(u"kdoh_127", outsider, income, {tax + "|1|1"});
    const QString heading = "Пересчитаны итоги для ИНН:\n";
    const QString school_entry = "7700000001.БД: 0503127-ДОХОДЫ", library_entry = "7700000002.БД: 0503127-ДОХОДЫ";
    const auto income_form = context.forms().at(u"0503127_d");

    // The second case asks for the library by id and the school by INN, which no organisation
    // satisfies together. In the fourth the ids are given library first, yet the school is listed
    // first by its INN. The fifth asks for a form that nobody has saved.
    const struct {
        BatchRequest request;
        QString text;
    } cases[] = {
        {{.month = march, .gid = {school}}, heading + school_entry},
        {{.month = march, .gid = {library}, .ginn = "7700000001"}, "Отчеты не созданы"},
        {{.month = march, .ginn = "7700000002"}, heading + library_entry},
        {{.month = march, .gid = {library, school}}, heading + school_entry + ";\n" + library_entry},
        {{.month = march, .gid = {school}, .gform = "0503123"}, "Отчеты не созданы"},
        {{.month = march, .open_form = income_form}, heading + "7700000001.БД, 7700000002.БД, 7700000003.БД"},
        {{.month = march, .gid = {outsider, library}, .open_form = income_form},
         heading + "7700000002.БД, 7700000003.БД"},
    };
    for (const auto& [request, text] : cases) EXPECT_EQ(glob_itog(context, request).text, text) << text.toStdString();

    // A kind of support that no row of the kinds knows makes no form.
    folder().transact([&](Transaction& change) {
        // The library gets a kind of support that the table of kinds does not have; its saved
        // report stays where it is.
        change.update(u"org", {.where = equals(col::id, library)}, [](Row row) { row[col::plat_mark] = "ЖЖ"; });
    });
    // Over all forms the library now drops out silently, since its forms can only be found through
    // its kind.
    EXPECT_EQ(glob_itog(context, {.month = march, .gid = {school, library}}).text, heading + school_entry);
    // With the form already given there is nothing to look up, so the same library is totalled and
    // listed under its unknown kind.
    EXPECT_EQ(glob_itog(context, {.month = march, .gid = {library}, .open_form = income_form}).text,
              heading + "7700000002.ЖЖ");
}

// A financial body keeps the certificate 0503110 under both its balances, 0503140 and 0503130: the list tells the two
// by their balances, and a form whose caption is its own stays as it is.
TEST_F(Engine, ABatchTellsTwoFormsOfOneCaptionByTheFormsTheyStandUnder) {
    // Which forms exist depends on the type of the organisation, so the list has to be rebuilt
    // after the type is changed; until then the batch would go by the forms of the former type.
    context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
    context.rebuild_forms();
    const Columns certificate{IntColumn(u"rasds"), col::chet, col::kod, col::c[2]};
    // The same row goes into both tables, so nothing but the form it stands under can tell the two
    // entries apart.
    store(u"kfo_110", school, certificate, {"1|140110000|" + tax + "|5"});
    store(u"kgr_110", school, certificate, {"1|140110000|" + tax + "|5"});
    store(u"kdoh_127", school, income, {tax + "|3|1"});

    const QString certificate_caption = "ф.0503110.1 (Справка по заключению счетов бюджетного учета / Раздел 1)";
    // Each repeated caption is followed by the balance it belongs to, 0503140 for one table and
    // 0503130 for the other, while the income report keeps its plain caption.
    EXPECT_EQ(glob_itog(context, {.month = march, .gid = {school}}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД: 0503127-ДОХОДЫ, " + certificate_caption + " к ф.0503140, " +
                  certificate_caption + " к ф.0503130");
}

// The accounts of 0503125 come after the form's number once, in the order of the list; an account that is not shown
// has no form to recalculate.
TEST_F(Engine, ABatchListsTheShownAccountsOf0503125UnderItsNumber) {
    using namespace settlement_col;
    // Only the first and the third account are marked to be shown. The list is built right after
    // this and before any rows are stored, so 130406000 stays hidden even though it gets data
    // below.
    put(u"templ25", {col::chet, FlagColumn(u"show_flag")}, {"130404000|T", "130406000|F", "140120000|T"});
    context.rebuild_forms();
    const Columns settlement{col::rasdel, col::kod, f_chet, col::chet, korrch, kod_ppp, vidb, col::c[6]};
    const std::string wages = "90101040110100001121";
    // All three accounts receive a row, so an account left out of the listing is left out for
    // being hidden and not for being empty.
    store(u"m_125", school, settlement,
          {"2|" + wages + "|130404000|130404310|110134310|901|05|7",
           "2|" + wages + "|130406000|130406310|110134310|901|05|8",
           "2|" + wages + "|140120000|140120241|110536440|901|05|9"});
    store(u"kdoh_127", school, income, {tax + "|3|1"});

    // The number 0503125 is written once with its accounts after a colon, and the next form
    // follows after a comma.
    EXPECT_EQ(glob_itog(context, {.month = march, .gid = {school}}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД: 0503125:130404000, 140120000, 0503127-ДОХОДЫ");

    // A kind that makes both certificates: the institution's accounts are not taken for the budget's. Building the
    // list anew shows the account that has data.
    folder().transact([&](Transaction& change) {
        change.update(u"org_vbd", {.where = equals(col::plat_mark, "БД")},
                      [](Row row) { row[TextColumn(u"ot_form1")] = "0503725"; });
    });
    put(u"templ725", {col::chet, FlagColumn(u"show_flag")}, {"120511000|T"});
    store(u"m_725", school, settlement, {"2|" + wages + "|120511000|120511510|110134310|901|05|4"});
    // This second rebuild runs when the rows are already stored, and that is what brings 130406000
    // into the list: its flag is still F, but it has data now.
    context.rebuild_forms();
    EXPECT_EQ(glob_itog(context, {.month = march, .gid = {school}}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД: 0503125:130404000, 130406000, 140120000, "
              "0503127-ДОХОДЫ, 0503725:120511000");
}

TEST_F(Engine, ABatchDoesNotCalculateOverTheReportsOfAnOrganisationThatForbidsIt) {
    const IntColumn line{u"str_num1"};
    store(u"m_123", school, {line, col::c[4]}, {"410|3"});
    store(u"m_123", chief, {line, col::c[4]}, {"410|5"});
    const auto calculated_by_chief = [&](bool iskl_ras) {
        folder().transact([&](Transaction& change) {
            change.update(u"org", {}, [&](Row row) { row[FlagColumn(u"iskl_ras")] = iskl_ras; });
        });
        glob_itog(context, {.month = march, .gid = {chief}, .calcform = true, .gform = "0503123"});
        return stored(u"m_123", chief).sum(col::c[4], equals(line, 410));
    };
    // The forbidding case has to come first: the second call writes the school's 3 over the
    // chief's 5, and there would be no own figure left to protect.
    EXPECT_EQ(calculated_by_chief(true), 5);
    EXPECT_EQ(calculated_by_chief(false), 3);
}

TEST_F(Engine, ASecondStationOnlyViewsWhatTheFirstEdits) {
    // The first report is held by a pointer that can be reset, because its claim lasts as long as
    // the object does.
    auto first = open("0503127_d");
    Context other = station("PC2", "boris");
    const auto second = make_report(other, other.forms().at(u"0503127_d"), {school, march});
    second->load();
    // Loading succeeds for the second station and only turns the report into one for viewing;
    // saving and deleting then throw, so a caller has to look at view_only() beforehand.
    EXPECT_TRUE(second->view_only());
    EXPECT_THROW(second->save_click(), Error);
    EXPECT_THROW(second->delete_click(), Error);

    // Destroying the first report gives up its claim, but the second learns of it only by loading
    // again; a report that is already loaded does not change its mode by itself.
    first.reset();
    second->load();
    EXPECT_FALSE(second->view_only());
}

// Every other report object, and the picker, claims what it works on while the window's report stays claimed.
TEST_F(Engine, TheWindowsReportStaysClaimedWhileOtherReportObjectsComeAndGo) {
    store(u"kdoh_127", school, income, {tax + "|3|3"});
    store(u"kdoh_127", library, income, {tax + "|2|2"});
    const auto window = open("0503127_d");
    ASSERT_FALSE(window->view_only());
    Context other = station("PC2", "boris");
    // Loads the report on Boris's station and tells whether it came up for viewing only. The
    // report is destroyed on return, so the check itself leaves no claim behind to disturb the
    // next round.
    const auto seen_from_other_station = [&](int org_id) {
        const auto report = make_report(other, other.forms().at(u"0503127_d"), {org_id, march});
        report->load();
        return report->view_only();
    };
    // Loads the incomes of the school and the library as one report over several members, the way
    // an export does, and lets it go at once.
    const auto of_others = [&](Caller caller) {
        const auto report = make_report(context, context.forms().at(u"0503127_d"),
                                        {.month = march, .caller = caller, .members = {school, library}});
        report->load();
    };
    const struct {
        const char* what;
        // Each piece of work touches the school, the library or a dictionary from Anna's own
        // station, which is where a claim of the window could be taken over or given up by
        // mistake.
        std::function<void()> work;
    } others[] = {
        {"batch",
         [&] {
             // Boris has no form open, so the batch asks nothing.
             glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503127_d")});
         }},
        {"export", [&] { of_others(Caller::exporting); }},
        {"import", [&] { ASSERT_TRUE(open("0503127_d", library, Caller::importing)->save_click().done); }},
        {"picker",
         [&] {
             // The picker is told that a report is open behind it and works within the same
             // context; its release must give up the dictionary without giving up the report.
             DictionaryEditor picker(context, EditorRequest{.table = "dohod", .report_open = true});
             picker.open();
             picker.release();
         }},
    };
    for (const auto& [what, work] : others) {
        work();
        // Both directions are checked after each piece of work: the school is still held by the
        // window, and the library, which was only passed through, is free again.
        EXPECT_TRUE(seen_from_other_station(school)) << what;
        EXPECT_FALSE(seen_from_other_station(library)) << what;
    }
    // The batch logs one line for each organisation and the import one for its save; the export
    // and the picker change no report and leave no line.
    EXPECT_THAT(lines_of(folder().read(u"protocol"), {regim, col::inn}),
                ElementsAre("пересчет (3)|7700000001", "пересчет (3)|7700000002", "импорт|7700000002"));
    // The claim has to be good for more than keeping others out: after all that work the window
    // can still save, and Anna has a single record among the current ones, for the school.
    ASSERT_TRUE(window->save_click().done);
    EXPECT_THAT(lines_of(folder().read(u"current", {.where = equals(col::klient, "anna")}), {regim, col::inn}),
                ElementsAre("запись (3)|7700000001"));
}

TEST_F(Engine, ALoadThatFailsLeavesTheOpenReportItsOwner) {
    store(u"kdoh_127", school, income, {tax + "|3|3"});
    const auto report = open("0503127_d");
    // Spoilt after the first load, so only the move to the library fails.
    write_file(resolve_path(files.year_path(), "kdoh_127.dbf"), "damaged");
    EXPECT_THROW(report->load({library, march}), Error);
    // The failed load must not leave the report half switched: rows of one organisation under the
    // id of another would be saved into the wrong report. The two rows are the total and the
    // detail of the school.
    EXPECT_EQ(report->org_id(), school);
    EXPECT_EQ(report->rows().size(), 2u);
}

TEST_F(Engine, ALoadThatFailsInItsTotalsKeepsOtherStationsOffTheOpenReport) {
    store(u"kdoh_127", library, income, {tax + "|3|3"});
    const auto report = open("0503127_d");
    // Here the table of the report is whole and the dictionary is spoilt, so the load fails later
    // than in the test above, when the library's rows are being totalled.
    write_file(resolve_path(files.year_path(), "dohod.dbf"), "damaged");
    EXPECT_THROW(report->load({library, march}), Error);

    Context other = station("PC2", "boris");
    const auto second = make_report(other, other.forms().at(u"0503127_d"), {school, march});
    // The school is still refused to Boris, so the claim on the open report is not given up until
    // the new report has been loaded completely.
    second->load();
    EXPECT_TRUE(second->view_only());
}

TEST_F(Engine, AResultOfExecutionThatNoLongerHoldsIsAChange) {
    // Replaces the school's incomes by one row and saves them as an import does. The amounts begin
    // with their own "|", because they are joined straight to the code.
    const auto save_incomes = [&](const std::string& amounts) {
        const auto incomes = open("0503127_d", school, Caller::importing);
        incomes->take_imported(rows_of(incomes->rows(), {col::kod, col::k_fact, col::b_fact}, {tax + amounts}), {});
        incomes->save_click();
    };
    store(u"kras_127", school, expense, {"901|0104|0110100001|121|170"});
    // The surplus of 130 becomes a deficit of 130, or a part of it moves to another column.
    for (const char* amounts : {"|40|0", "|270|30"}) {
        // Both rounds start from the same saved state, otherwise the second would be compared with
        // the deficit left by the first.
        save_incomes("|300|0");
        open("0503127_r")->save_click();
        // Only the incomes are saved again. The expense report is not touched, so the change it
        // shows on opening can come from nothing but its result line.
        save_incomes(amounts);
        EXPECT_TRUE(open("0503127_r")->changed()) << amounts;
    }
}

TEST_F(Engine, ACalculationThatOnlyRenewsTheTotalsIsAChange) {
    folder().transact([&](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, school)}, [](Row row) { row[col::inn] = "Прочие"; });
    });
    store(u"kras_127", school, expense, {"901|0104|0110100001|121|170"});
    const auto report = open("0503127_r");
    report->save_click();
    // Calculating straight after a save arrives at the same totals, which must not be taken for a
    // change.
    report->calculate();
    EXPECT_FALSE(report->changed());
    // The incomes appear behind the back of the open expense report; calculating again brings 300
    // into its result line, while its own detail of 170 stays as it was.
    store(u"kdoh_127", school, {col::str_num, col::k_fact, col::fact}, {"1000100|300|300"});
    report->calculate();
    EXPECT_TRUE(report->changed());
}

TEST_F(Engine, RowsThatASaveMergesGetTheRemainderOfTheirSum) {
    set_scheme_options(u"templ27", {}, "voc_kodp");
    const auto report = open("0503127_d", school, Caller::importing);
    // The two codes differ in the fourteenth digit alone and fall together under the option set
    // above. Their row gets plan 100 + 0 and fact 0 + 30, and the remainder 100 - 30 = 70 is that
    // of the merged amounts.
    report->take_imported(rows_of(report->rows(), income, {tax + "|100|0", "18210102010011000110|0|30"}), {});
    report->save_click();
    EXPECT_THAT(lines_of(stored(u"kdoh_127"), {col::plan, col::fact, col::saldo}),
                ElementsAre("100|30|70", "100|30|70"));
    // The import stamps its own saves when it has made them all.
    EXPECT_TRUE(folder().read(u"data_mdk").empty());
    EXPECT_THAT(lines_of(folder().read(u"protocol"), {regim}), ElementsAre("импорт"));
}

TEST_F(Engine, ASaveWritesOverDeletedRecordsKeepingTheirIdsBeforeTheTableGrows) {
    // The ids 41 and 42 serve as marks on the physical records, so that the test can see which of
    // them are taken again later.
    store(u"kdoh_127", library, {col::kod, col::plan, col::id}, {tax + "|2|41", services + "|1|42"});
    open("0503127_d", library)->delete_click();
    set_scheme_options(u"templ27", {}, "voc_kodp");
    const auto report = open("0503127_d", school, Caller::importing);
    report->take_imported(rows_of(report->rows(), income, {tax + "|100|0", services + "|10|0"}), {});
    ASSERT_TRUE(report->save_click().done);

    // The total line and two details: two records reused, one added.
    const Table saved = folder().read(u"kdoh_127", {.with_deleted = true});
    // The first two records change from the library's to the school's and keep their ids; the
    // third is new and has 0. The total line, 100 + 10 = 110, takes the first record, as rows are
    // written in the order of the report.
    EXPECT_THAT(lines_of(saved, {col::org_id, col::month_n, col::plan, col::id}),
                ElementsAre("1|3|110|41", "1|3|100|42", "1|3|10|0"));
    // A reused record must not keep the stamp of its deletion, so all three carry that of the
    // save.
    for (ConstRow row : saved) EXPECT_EQ(row[col::klient], "PC1 # anna  10/04/2026  09:30:00");

    // Saved again as it stands, the report takes the records that it has just given up.
    report->edit(2, col::plan, 20);
    ASSERT_TRUE(report->save_click().done);
    // There are still three records with the same ids in the same order, so saving over and over
    // does not make the table grow.
    EXPECT_THAT(lines_of(folder().read(u"kdoh_127", {.with_deleted = true}), {col::plan, col::id}),
                ElementsAre("120|41", "100|42", "20|0"));
}

TEST_F(Engine, ANewReportTakesTheLinesAndPerhapsThePlanOfTheLatestMonth) {
    store(u"kdoh_127", school, income, {tax + "|70|30"}, 1);
    // The month and the code lines come over either way, and the fact starts from 0; the second
    // answer decides only whether the plan of 70 comes with them.
    for (const auto& [keep_plan, expected] : {std::pair{Answer::yes, "3|70|0"}, {Answer::no, "3|0|0"}}) {
        const auto report = open("0503127_d");
        // The date in the question is the first day after the reported month, so January is
        // offered as 01/02. The question about the plan comes second and only makes sense once the
        // lines are accepted.
        dialogs.will_answer("из отчета на 01/02/2026г.?", Answer::yes);
        dialogs.will_answer("Выполнить перенос плана?", keep_plan);
        report->create();
        EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::month_n, col::plan, col::fact}),
                    ElementsAre(expected));
    }
}

TEST_F(Engine, ANewReportOffersTheLatestEarlierMonthAndElseOpensThePicker) {
    store(u"kdoh_127", school, income, {tax + "|70|30"}, 3);
    store(u"kdoh_127", school, income, {tax + "|90|50"}, 9);
    // January has no earlier report, so the picker opens without a question. April is offered
    // March, as 01/04, and falls back on the picker when that is declined. October is offered
    // September and not March, as 01/10, and needs no picker.
    const struct {
        int month;
        const char* offer;  // none: nothing is asked
        Answer answer;
        std::size_t picked;
    } cases[] = {
        {1, nullptr, Answer::no, 1},
        {4, "Выполнить перенос схемы  из отчета на 01/04/2026г.?", Answer::no, 1},
        {10, "Выполнить перенос схемы  из отчета на 01/10/2026г.?", Answer::yes, 0},
    };
    for (const auto& test : cases) {
        dialogs.pick_requests.clear();
        dialogs.questions.clear();
        const auto report = make_report(context, context.forms().at(u"0503127_d"), {school, test.month});
        report->load();
        if (test.offer) dialogs.will_answer(test.offer, test.answer);
        if (test.answer == Answer::yes) dialogs.will_answer("Выполнить перенос плана?", Answer::no);
        // An empty choice closes the picker with nothing taken, which is enough to show that it
        // was opened.
        if (test.picked) dialogs.will_pick(std::nullopt);
        report->create();
        EXPECT_EQ(dialogs.pick_requests.size(), test.picked) << test.month;
        // The counts come to 0, 1 and 2 questions: none without an earlier report, one when the
        // lines are declined, and a second about the plan when they are accepted.
        EXPECT_EQ(dialogs.questions.size(), test.offer ? 1u + (test.answer == Answer::yes) : 0u) << test.month;
        if (test.answer == Answer::yes) {
            EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::month_n, col::kod}), ElementsAre("10|" + tax));
        }
    }

    // Sources of financing start from the lines of their scheme, without the picker.
    const auto sources = make_report(context, context.forms().at(u"0503127_i"), {school, 1});
    sources->load();
    dialogs.pick_requests.clear();
    sources->create();
    EXPECT_TRUE(dialogs.pick_requests.empty());
    EXPECT_FALSE(sources->rows().empty());
}

TEST_F(Engine, ThePickerAddsNewCodesAndReplacesOneKeepingItsAmounts) {
    store(u"kdoh_127", school, income, {"00010102010010000110|70|30"});
    const auto report = open("0503127_d");
    // Reads the details anew at every call, since each step below changes the rows.
    const auto details = [&] { return lines_of(report->rows().filter(is_detail), income); };

    dialogs.will_pick(classifier_rows(tax.c_str()));
    // The classifier returns 00010102010010000110 for the tax code, which the report already has
    // on this very row; a code may stand in the report once, so the replacement is refused and the
    // row stays.
    EXPECT_EQ(report->replace_code(1, col::kod).messages.at(0).text, "Код существует в отчете.");
    // The picked column is wider than that of the report: 21 characters against a code of 20. Such
    // a code is an error naming the column, and it is not cut short, because the shortened code
    // would be a different one.
    dialogs.will_pick(table_of({text_field(col::kod, 30)}, {tax + "7"}));
    EXPECT_THAT(error_of([&] { report->add_codes(); }), HasSubstr("«" + tax + "7» не помещается в колонку kod"));

    dialogs.will_pick(classifier_rows(services.c_str()));
    dialogs.will_answer("Заменить код?", Answer::yes);
    // Replacing changes only the code, and 70 and 30 stay on the row. It also frees the former
    // code, which is why the same tax code can be added just below.
    report->replace_code(1, col::kod);
    dialogs.will_pick(classifier_rows(tax.c_str()));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes();
    // The added code comes with zero amounts and takes its place in the order of codes, ahead of
    // the row that was there first.
    EXPECT_THAT(details(), ElementsAre("00010102010010000110|0|0", "00011301995050000130|70|30"));

    EXPECT_FALSE(report->remove_row(0).done);
    report->remove_row(2);
    EXPECT_THAT(details(), ElementsAre("00010102010010000110|0|0"));
    // The argument is a place among the removed rows and not in the report; only one row has been
    // removed, so it is 0. The amounts come back with it.
    report->restore_row(0);
    EXPECT_THAT(details().back(), HasSubstr("|70|30"));
}

// The accountant pressed "-" in the report: leaving it asks whether to save, even when the line could not go, on a
// total line or with no line chosen at all.
TEST_F(Engine, ARemovalRefusedOnATotalLineStillCountsAsAChange) {
    store(u"kdoh_127", school, income, {tax + "|70|30"});
    // Row 0 is the total line, and the empty value stands for no line chosen.
    for (const std::optional<std::size_t> pressed_on : {std::optional<std::size_t>(0), std::optional<std::size_t>()}) {
        const auto report = open("0503127_d");
        ASSERT_TRUE(report->save_click().done);  // with its totals, so that nothing is left to change
        // A copy, so that the comparison after the refused removal is made with the rows as they
        // were.
        const Table before = report->rows();
        ASSERT_FALSE(report->changed());
        ASSERT_TRUE(before[0][col::calc_mark]);

        EXPECT_FALSE(report->remove_row(pressed_on).done);
        EXPECT_TRUE(report->changed()) << pressed_on.has_value();
        // The mark of a change is all that the refusal leaves: the rows are equal to the copy, and
        // nothing waits among the removed ones to be restored.
        EXPECT_EQ(report->rows(), before);
        EXPECT_TRUE(report->removed_rows().empty());
    }
}

// A restored row takes its place again, between the same neighbours, before any totals have run: the result line
// stays at the end, where the print takes it from.
TEST_F(Engine, RemovedRowsComeBackWhereTheyWere) {
    store(u"kras_127", school, expense,
          {"901|0104|0110100001|121|5", "901|0104|0110100001|129|6", "901|0104|0110100001|244|7",
           "901|0113|0110100002|244|8"});
    const auto report = open("0503127_r");
    const Columns shown{col::str_num, col::vid, col::k_fact};
    const std::vector<std::string> laid_out = lines_of(report->rows(), shown);
    // Finds a detail by its kind of expense and its section. Both are needed, since 244 stands in
    // 0104 and in 0113, and the place has to be found anew each time because every removal shifts
    // the rows below it.
    const auto index_of = [&](const char* vid, const char* rasd) {
        const auto found = report->rows().find(
            [&](ConstRow row) { return row[col::vid] == vid && row[col::rasd] == rasd && !row[col::calc_mark]; });
        return found->index();
    };
    // No incomes are stored, so the result is 0 - (5 + 6 + 7 + 8) = -26.
    ASSERT_EQ(laid_out.back(), "4500000||-26");

    const struct {
        const char* name;
        // Each number counts removals: 0 is the row 129, 1 the row 121, and 2 the row 244 of
        // section 0113.
        std::vector<std::size_t> restored;  // in the order of removal
    } orders[] = {{"as removed", {0, 1, 2}}, {"backwards", {2, 1, 0}}, {"middle first", {1, 2, 0}}};
    for (const auto& [name, restored] : orders) {
        // The row 129 goes first, and then 121 from directly above it, so the neighbour that one
        // of them remembers may itself be away when it is restored.
        report->remove_row(index_of("129", "0104"));
        report->remove_row(index_of("121", "0104"));  // its neighbour, now at the same place
        report->remove_row(index_of("244", "0113"));  // the last detail, before the result line
        for (std::size_t done = 0; done < restored.size(); ++done) {
            std::size_t at = restored[done];
            // Turns the number of a removal into its present place in the list of removed rows,
            // which closes up after each restoration: one is taken off for every lower number
            // already restored. For "middle first" the places are 1, then 2 - 1 = 1, then 0; for
            // "as removed" they are 0, 0, 0.
            for (std::size_t before = 0; before < done; ++before) at -= restored[before] < restored[done];
            report->restore_row(at);
        }
        // The comparison covers the total lines too, so the restored rows have to fit between
        // them, with the result line still last. Each order starts from this same layout, which
        // the round before has to have brought back.
        EXPECT_EQ(lines_of(report->rows(), shown), laid_out) << name;
    }
}

TEST_F(Engine, AmountsPutOnATotalCodeDoNotLeaveUnnoticed) {
    store(u"kdoh_127", school, income, {tax + "|70|30"});
    const auto report = open("0503127_d");
    // The picked code is that of a group, which the report fills by adding up the codes below it,
    // and not one that a detail is entered on.
    dialogs.will_pick(classifier_rows("00010100000000000000"));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(1, col::kod);
    // Totalling hands such a row back in a listing with its code and amounts, so that the 70 and
    // 30 entered on it can be put elsewhere.
    const Outcome totalled = report->total();
    ASSERT_EQ(totalled.listings.size(), 1u);
    EXPECT_THAT(lines_of(totalled.listings[0].rows, income), ElementsAre("00010100000000000000|70|30"));
}

TEST_F(Engine, APartnersReportIsDeletedOnlyByTheSaveThatReplacesIt) {
    store(u"kist_127", school, income, {tax + "|3|3"});
    const auto report = open("0503127_d");
    // Takes the rows of the other table into the open report. Until the save they exist in both
    // places, so leaving the report without saving loses nothing.
    report->perenos_zelm("kist_127");
    EXPECT_EQ(stored(u"kist_127").size(), 1u);
    report->save_click();
    EXPECT_TRUE(stored(u"kist_127").empty());
    // Only details are summed; with the total lines the same 3 would be counted more than once.
    EXPECT_EQ(stored(u"kdoh_127").sum(col::fact, is_detail), 3);
}

// "+" adds a line under a detail, in its place of the scheme; a total line gets none.
TEST_F(Engine, ARowIsAddedUnderADetailAndNeverUnderATotal) {
    store(u"kdoh_127", school, {col::str_num, col::kod, col::plan}, {"1000100|" + tax + "|5"});
    const auto report = open("0503127_d");
    // The places are looked up because loading puts total lines among the stored rows.
    const std::size_t total = report->rows().find(is_total)->index();
    const std::size_t detail = report->rows().find(is_detail)->index();
    const std::size_t before = report->rows().size();

    const Outcome refused = report->add_row(total);
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Текущая строка не должна быть итоговой");
    EXPECT_EQ(refused.messages[0].title, "Прерывание");
    EXPECT_EQ(report->rows().size(), before);

    // The detail stands on the line of its code, whatever line it was saved on, and the new row on the same.
    const std::string line = std::to_string(report->rows()[detail][col::str_num]);
    EXPECT_TRUE(report->add_row(detail).done);
    ASSERT_EQ(report->rows().size(), before + 1);
    // The new row must stand directly below the one it was added from, at the next index, and
    // bring only the number of its line: its code is empty and its plan is 0.
    const std::vector<std::size_t> added{detail, detail + 1};
    EXPECT_THAT(lines_of(report->rows().take(added), {col::str_num, col::kod, col::plan}),
                ElementsAre(line + "|" + tax + "|5", line + "||0"));
}

// A form over a scheme of its own, whose columns the test describes.
class OverScheme : public creport {
public:
    using creport::creport;
    using creport::from_voc_sxem;
    // Both lists are read by describe(), so they have to be filled after the object is made and
    // before load() is called on it.
    ReportColumns columns;
    Columns vkl_maska;

private:
    FormDescription describe() const override { return {.columns = columns, .vkl_maska = vkl_maska}; }
};

// Puts a scheme of one row, sx_own, into the year's folder, and builds reports over it from
// columns that each test chooses for itself.
struct SchemeColumns : Engine {
    SchemeColumns() {
        const Table scheme = table_of({integer_field(scheme_col::str_voc), text_field(ColumnName(u"str317"), 3),
                                       number_field(proc, 5, 1), number_field(kolvo, 4), text_field(col::maska, 7),
                                       logical_field(voc_adm), date_field(dat), text_field(col::k_name, 40)},
                                      {"10|010|1.5|2|x|T||Доходы"});
        folder().transact([&](Transaction& change) { change.create(u"sx_own", scheme); });
    }

    // Starts from the income form and changes only its scheme, so the rows still have the
    // structure of kdoh_127 and the notices name that table. The lists are set before load(),
    // which works by the description.
    std::unique_ptr<OverScheme> report(const ReportColumns& columns, const Columns& vkl_maska = {}) {
        FormRow form = context.forms().at(u"0503127_d");
        form.sxema = "sx_own";
        auto made = std::make_unique<OverScheme>(context, form, Scope{school, march});
        made->columns = columns;
        made->vkl_maska = vkl_maska;
        made->load();
        return made;
    }

    // Writes a column as its type letter with width and decimals, for instance "N(6,2)", and "-"
    // when the rows do not have it, so that absence can be compared like any other kind.
    static std::string field_of(const Table& rows, const ColumnName& name) {
        if (!rows.has(name)) return "-";
        const Field& field = rows.field(name);
        return std::string(1, char(field.type)) + "(" + std::to_string(field.width) + "," +
               std::to_string(field.decimals) + ")";
    }

    // The column nowhere is in neither the scheme nor the rows; the others are given to the scheme
    // by the constructor.
    static constexpr ColumnName proc{u"vyp_proc"}, kolvo{u"kolvo"}, voc_adm{u"voc_adm"}, dat{u"dat"},
        nowhere{u"nowhere"};
};

// The rows get the described columns that the base table lacks and the scheme has, in the scheme's kind: its line
// as three characters, a percentage with two decimals, any other number whole.
TEST_F(SchemeColumns, TheRowsGetTheDescribedColumnsThatOnlyTheSchemeHas) {
    const ReportColumns described{key_column(col::schem_str, u"2.Код строки", 30),
                                  plain_column(proc, u"%", 40),
                                  plain_column(kolvo, u"Кол.", 40),
                                  plain_column(voc_adm, u"Адм.", 40),
                                  plain_column(dat, u"Дата", 60),
                                  plain_column(nowhere, u"Нет", 40),
                                  key_column(col::k_name, u"Наименование", 200)};
    const Table rows = report(described)->rows();
    // The mask is asked for as well, although it is not among the described columns.
    const Columns asked{col::schem_str, proc, kolvo, voc_adm, dat, nowhere, col::k_name, col::maska};
    std::vector<std::string> fields;
    for (const ColumnName& name : asked) fields.push_back(field_of(rows, name));
    // The percentage widens from one decimal in the scheme to two. The date is not brought over
    // although the scheme has it, and a column found nowhere is passed over quietly.
    EXPECT_THAT(fields, ElementsAre("C(3,0)", "N(6,2)", field_of(table_of({integer_field(kolvo)}, {}), kolvo), "L(1,0)",
                                    "-", "-", "C(254,0)", "C(7,0)"));

    // The mask of the form's own columns is as wide as their list; the scheme's does not widen it.
    EXPECT_EQ(field_of(report(described, {col::plan, col::k_fact, col::b_fact})->rows(), col::maska), "C(3,0)");
    // The line of the scheme appears in the rows only when the form describes it, even though
    // every scheme here has one.
    EXPECT_EQ(field_of(report({key_column(col::k_name, u"Наименование", 200)})->rows(), col::schem_str), "-");
}

// An amount is summed whatever its source; a column of the scheme's comes from the source even where the rows have
// it; a column that should exist by now and is missing is named, once, by what has to be run.
TEST_F(SchemeColumns, TotalsTakeFromTheSchemeWhatItsColumnsSayAndNameWhatIsMissing) {
    const auto dated = [](ReportColumn column, QDate dbeg, QDate dend = {}) {
        column.dbeg = dbeg, column.dend = dend;
        return column;
    };
    // The clock stands at 10 April, so a column due from 1 January should exist by now, one due
    // from 1 May is not awaited yet, and one that ended on 1 April is not awaited any longer.
    const QDate past(ZELMINA_YEAR, 1, 1), future(ZELMINA_YEAR, 5, 1);
    const ColumnName in_scheme{u"new_s"}, in_rows{u"new_r"}, later{u"later"}, ended{u"ended"}, undated{u"undated"};
    const auto made = report(
        {amount_column(col::plan, u"План").from_scheme(), key_column(col::k_name, u"Наименование", 200).from_scheme(),
         key_column(col::kod, u"Код", 150), dated(plain_column(in_scheme, u"С", 40).from_scheme(), past),
         dated(plain_column(in_rows, u"Р", 40), past), dated(plain_column(later, u"П", 40).from_scheme(), future),
         dated(plain_column(ended, u"К", 40), past, QDate(ZELMINA_YEAR, 4, 1)),
         plain_column(undated, u"Б", 40).from_scheme()});
    // Loading may give notices of its own; they are dropped so that only those of the calls below
    // are compared.
    dialogs.notices.clear();
    // The source has none of the dated columns, so each of them is tested for being named or
    // passed over.
    const Table source = table_of(
        {text_field(col::k_name, 40), text_field(col::kod, 20), amount_field(col::plan), integer_field(col::str_num)},
        {});
    // The name is taken because it is marked as coming from the scheme, and the line number comes
    // along undescribed. The plan bears the same mark but is an amount, and the code has no such
    // mark, so both stay out.
    const Columns taken = made->from_voc_sxem(source, ReportColumn::Source::scheme);
    EXPECT_THAT(taken, testing::Contains(col::k_name));
    EXPECT_THAT(taken, testing::Contains(col::str_num));
    EXPECT_THAT(taken, testing::Not(testing::Contains(col::plan)));
    EXPECT_THAT(taken, testing::Not(testing::Contains(col::kod)));
    // Only the two columns in force are named. The one expected from the scheme asks for the
    // schemes to be renewed, the other for the structure to be corrected; a column with no date is
    // never reported.
    EXPECT_THAT(dialogs.notices, ElementsAre("  Не обновлены схемы отчета (ошибка -QKDOH_127.NEW_S)",
                                             "  Не выполнена корректировка структуры (ошибка -QKDOH_127.NEW_R)"));

    dialogs.notices.clear();
    // The same rows taken as a dictionary: the scheme is not what is being read, so both columns
    // now ask for the structure to be corrected. The notices come again, since each call checks
    // for itself.
    made->from_voc_sxem(source, ReportColumn::Source::dictionary);
    EXPECT_THAT(dialogs.notices, ElementsAre("  Не выполнена корректировка структуры (ошибка -QKDOH_127.NEW_S)",
                                             "  Не выполнена корректировка структуры (ошибка -QKDOH_127.NEW_R)"));
}

// The totals of a report opened in the window are checked against those saved: a total that the lines no longer make
// is a change to be saved. A batch leaves the saved report as it is.
TEST_F(Engine, AReportWhoseSavedTotalsTheLinesNoLongerMakeOpensChanged) {
    store(u"kdoh_127", school, income, {tax + "|100|40.01"});
    EXPECT_TRUE(open("0503127_d")->changed()) << "saved without its totals";
    ASSERT_TRUE(open("0503127_d")->save_click().done);
    EXPECT_FALSE(open("0503127_d")->changed());

    // Shifts the stored totals by one kopeck and leaves the detail at 40.01, which makes the
    // smallest difference that the check on opening has to notice.
    folder().transact([&](Transaction& change) {
        change.update(u"kdoh_127", {.where = is_total},
                      [](Row row) { row[col::k_fact] = row[col::k_fact] + 0.01_dec; });
    });
    EXPECT_TRUE(open("0503127_d")->changed()) << "a kopeck more in a total";
    EXPECT_FALSE(open("0503127_d", school, Caller::batch)->changed());
    // Opened for a batch, the report shows the altered 40.02 as stored and not a total made anew
    // from the details.
    EXPECT_THAT(lines_of(open("0503127_d", school, Caller::batch)->rows().filter(is_total), {col::k_fact}),
                testing::Contains("40.02"));
}

TEST_F(Engine, ExportsByADescription) {
    const Table bindings = table_of({text_field(ColumnName(u"imf1"), 20), text_field(ColumnName(u"imf2"), 20),
                                     text_field(ColumnName(u"shablon"), 20), text_field(ColumnName(u"shablonuf"), 20),
                                     text_field(ColumnName(u"usl"), 20)},
                                    {"ef127_d|doh|cnd_127"});
    // The export asked for as f127_d is bound in fil_kris under the same name with an e before it,
    // next to the name of the table and that of the description file.
    folder().transact([&](Transaction& change) { change.create(u"fil_kris", bindings); });
    const auto describe = [&](const QByteArray& table) {
        // The file and the table are named in capitals while the binding has small letters, so
        // both have to be found whatever the case. The second table in the text shows where
        // reading stops: its field kod must not reach the export.
        write_file(files.year_path() + "/CND_127.XML",
                   "<table tablename=\"" + table +
                       ".dbf\">\n<f tablefieldname=\"adm\" type=\"Integer\">\n"
                       "<f tablefieldname=\"plan\" type=\"Double\">\n<f tablefieldname=\"none\" type=\"Double\">\n"
                       "<table tablename=\"next.dbf\">\n<f tablefieldname=\"kod\" type=\"String20\">");
    };
    const Table rows =
        table_of({text_field(ColumnName(u"lic_ch"), 10), text_field(col::kod, 20), amount_field(col::plan)},
                 {"7|" + tax + "|1.5", "7|04811201010010000120|2"});
    const auto report = open("0503127_d");

    describe("DOH");
    // The source has no column adm, so its value is the first three digits of the code, 048 as the
    // number 48, and the rows are ordered by it ahead of 182. The account comes first without
    // being described, and the field none is 0.
    EXPECT_THAT(lines_of(export_by_description(*report, "f127_d", rows).value()),
                ElementsAre("7|48|2|0", "7|182|1.5|0"));
    // A description without the table that the binding names gives no export at all, which a
    // caller has to tell from an export with no rows.
    describe("other");
    EXPECT_FALSE(export_by_description(*report, "f127_d", rows));
}

// Splits the two things an export needs, a row of bindings and a description file, so that a test
// can vary either.
class ExportByDescription : public Engine {
protected:
    // Each call makes the table of bindings anew, so a later test case does not see the rows of
    // the one before. Values left off the end of a row stay empty.
    void bind(const Lines& rows) {
        const Table bindings = table_of({text_field(ColumnName(u"imf1"), 20), text_field(ColumnName(u"imf2"), 20),
                                         text_field(ColumnName(u"shablon"), 20),
                                         text_field(ColumnName(u"shablonuf"), 20), text_field(ColumnName(u"usl"), 20)},
                                        rows);
        folder().transact([&](Transaction& change) { change.create(u"fil_kris", bindings); });
    }

    // A description of one table whose fields are given as name and type.
    void describe(const QString& file, const QString& table, const std::vector<std::pair<QString, QString>>& fields) {
        QString text = "<root>\n<table tablename=\"" + table + ".dbf\">\n";
        for (const auto& [name, type] : fields) text += "\t<f tablefieldname=\"" + name + "\" type=\"" + type + "\">\n";
        write_file(files.year_path() + "/" + file + ".XML", (text + "</table>\n</root>\n").toUtf8());
    }

    // Gives each column as its name with C for text or N for anything else, in the order of the
    // export, so that one comparison covers both the order and the kind.
    static Lines layout_of(const Table& exported) {
        Lines columns;
        for (const Field& field : exported.fields())
            columns.push_back(field.name.name().toStdString() + (field.is_text() ? "C" : "N"));
        return columns;
    }
};

// Each described field becomes its type, and only the extra columns that the source has are added.
TEST_F(ExportByDescription, ConvertsEachFieldToItsDescribedType) {
    bind({"ef127_d|doh|cnd_127"});
    // The list has fields that call for care: kod names two types and becomes text, ved comes
    // twice but is written once, and a field named 0 gives no column.
    describe("cnd_127", "doh",
             {{"ved", "Integer"},
              {"kod", "Double String20"},
              {"plan", "String16"},
              {"okato", "Integer"},
              {"fact", "Double"},
              {"name", "Integer"},
              {"when", "Integer"},
              {"0", "Integer"},
              {"ved", "Integer"}});
    // The amounts are rounded away from nought, -1.5 to -2 and 2.5 to 3, and set to the right of
    // 16 characters. The okato is filled with noughts on the right to eight digits, 4620 to
    // 46200000. A text under Integer becomes its rounded number, 12.5 to 13, and 0 when it is not
    // a number, as with x.
    const Table rows = table_of(
        {text_field(col::lic_ch, 10), text_field(col::kod, 20), amount_field(col::plan),
         text_field(ColumnName(u"okato"), 11), text_field(ColumnName(u"name"), 10), date_field(ColumnName(u"when")),
         number_field(col::str_num, 7), text_field(col::plat_mark, 5), text_field(ColumnName(u"rasdel"), 2)},
        {"7|18210102010010000110|-1.5|46241|x||20|БД|1", "7|04811201010010000120|2.5|4620|12.5||10|БД|1"});
    const Table exported = export_by_description(*open("0503127_d"), "f127_d", rows).value();
    // Neither a date under Integer nor a Double without a source column is lost: the date is left out, the
    // Double is written as nought. No fchet or ctr_, since the source has no f_chet or ctr, and no rasdel, which
    // is not a number there.
    EXPECT_THAT(layout_of(exported),
                ElementsAre("lic_chC", "vedN", "kodC", "planC", "okatoN", "factN", "nameN", "plat_markC", "str_numN"));
    // Ordered by lic_ch, ved, kod, plan, okato and fact: the code 048 comes before 182.
    EXPECT_THAT(lines_of(exported), ElementsAre("7|48|04811201010010000120|               3|46200000|0|13|БД|10",
                                                "7|182|18210102010010000110|              -2|46241000|0|0|БД|20"));
}

TEST_F(ExportByDescription, ABudgetsBodyTakesItsOwnDescriptionWhereOneIsBound) {
    describe("cnd_a", "doh", {{"plan", "Double"}});
    describe("cnd_b", "doh", {{"k_fact", "Double"}});
    describe("cnd_u", "doh", {{"fact", "Double"}});
    const Table rows = table_of(
        {text_field(col::lic_ch, 10), amount_field(col::plan), amount_field(col::k_fact), amount_field(col::fact)},
        {"7|1|2|3"});
    // The table takes the layout of the first description; a later one adds its rows by the names they share.
    struct Case {
        Lines bindings;
        OrganisationType type;
        Lines exported;
    };
    // A budgets body with its own description bound uses that alone and exports the fact, 3. Any
    // other type takes the ordinary ones: cnd_a sets the layout and gives the plan, 1, while the
    // row of cnd_b has only k_fact, which that layout lacks, so its plan is 0. Without a
    // description of its own, the budgets body does the same.
    for (const Case& each : std::vector<Case>{
             {{"ef127_d|doh|cnd_a|", "ef127_d|doh|cnd_b|cnd_u"}, OrganisationType::budgets, {"7|3"}},
             {{"ef127_d|doh|cnd_a|", "ef127_d|doh|cnd_b|cnd_u"}, OrganisationType::chief_administrator, {"7|1", "7|0"}},
             {{"ef127_d|doh|cnd_a|", "ef127_d|doh|cnd_b|"}, OrganisationType::budgets, {"7|1", "7|0"}},
         }) {
        bind(each.bindings);
        // Set before the report is opened, since both the report and the export work from this
        // context.
        context.settings.qmembase.orgtyp_bas = int(each.type);
        EXPECT_THAT(lines_of(export_by_description(*open("0503127_d"), "f127_d", rows).value()),
                    testing::ElementsAreArray(each.exported))
            << int(each.type);
    }
}

TEST_F(ExportByDescription, PartsOfAnExpenseCodeAreDerivedEitherWay) {
    bind({"ef127_r|ras|cnd_r"});
    describe("cnd_r", "ras", {{"ved", "Integer"}, {"rasd", "String4"}, {"vid", "String3"}, {"kod", "String23"}});
    // The whole code is cut by position: 002, then 0104, ten characters of target item, 121 and
    // 211. The administrator is described as Integer, so 002 is written as 2.
    const Table whole =
        table_of({text_field(col::lic_ch, 10), text_field(col::kod, 23)}, {"7|00201040110100001121211"});
    EXPECT_THAT(lines_of(export_by_description(*open("0503127_r"), "f127_r", whole).value()),
                ElementsAre("7|2|0104|121|00201040110100001121211"));

    // The other way round, the parts are joined into the described code of 23 characters; the last
    // part has four, 2110, and only 211 goes into the code.
    const Table parts = table_of({text_field(col::lic_ch, 10), text_field(col::ved, 3), text_field(col::rasd, 4),
                                  text_field(col::cst, 10), text_field(col::vid, 3), text_field(col::eco_st, 4)},
                                 {"7|901|0104|0110100001|121|2110"});
    EXPECT_THAT(
        lines_of(export_by_description(*open("0503127_r"), "f127_r", parts).value(), {col::lic_ch, col::ved, col::kod}),
        ElementsAre("7|901|90101040110100001121211"));
}

// A settlement's export keeps its accounts' codes without the administrator and the kind of income or expense.
TEST_F(ExportByDescription, ASettlementsExportCutsItsWholeCodes) {
    // The condition at the end of the binding is the account, and the report opened below is the
    // one of that account; the place for a description of a budgets body is left empty.
    bind({"ef125|set|cnd_125|" + std::string("|120551660")});
    describe("cnd_125", "set", {{"kod", "String20"}});
    const Table rows = table_of({text_field(col::lic_ch, 10), text_field(col::kod, 20)},
                                {"7|90111105035050000120", "7|901", "8|0104011010000112"});
    // A full code of 20 digits loses three at each end and keeps 14. Shorter values, the bare 901
    // and a code of 16 digits, are written as they are, since cutting by position would take away
    // digits of another meaning.
    EXPECT_THAT(lines_of(export_by_description(*open("120551660"), "f125", rows).value()),
                ElementsAre("7|11105035050000", "7|901", "8|0104011010000112"));
}

}  // namespace
}  // namespace zelmina

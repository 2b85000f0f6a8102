#include "service/settings_editor.h"

#include "app/form_list.h"
#include "delivery/archives.h"
#include "platform/password.h"
#include "service/client_rights.h"
#include "service/fixture.h"
#include "service/service_commands.h"
#include "table/columns.h"

namespace zelmina {
namespace {

constexpr int year = ZELMINA_YEAR;

struct SettingsEditorTest : testing::Test {
    DemoFolder files;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(year, 12, 28), QTime(9, 30))};
    std::unique_ptr<zelmina::Run> run =
        main11({{}, files.path(), files.path() + "/zelm" + this_yy, &dialogs, &clock, {"PC1", "anna"}});
    Context& context = run->context;
    SettingsEditor editor{*run};
};

TEST_F(SettingsEditorTest, ApplyStoresTheEditsInAnOlderTableAndAddsTheConsolidatingOrganisationOnce) {
    context.folder().transact([](Transaction& change) {
        change.create(u"membud",
                      Table{text_field(ColumnName(u"name_bud"), 254), text_field(ColumnName(u"kodra_bud"), 4)});
    });
    editor.draft.qmembud = {.name_bud = "  Отдел", .kodra_bud = "123456", .ved_bud = "803", .ruk_cb = "Петрова"};
    editor.draft.qmembase.puthpg_bas = files.year_path();
    for (int time = 0; time < 2; ++time) EXPECT_EQ(editor.apply(), FormFate::closes);

    EXPECT_EQ(context.settings, load_settings(context.folder()));
    EXPECT_EQ(context.settings.qmembud,
              (Membud{.name_bud = "Отдел", .kodra_bud = "1234", .ved_bud = "803", .ruk_cb = "Петрова"}));
    EXPECT_EQ(context.settings.qmembase.puthpg_bas, files.last_year_path() + u'/');
    EXPECT_THAT(
        lines_of(context.folder().read(u"org").filter(equals(col::inn, "803")), {col::plat_mark, ColumnName(u"krn")}),
        ElementsAre("БД|0", "ВР|0", "ГМЗ|0", "ПДД|0"));
}

// Appendix 9 belongs to the regional budget: it comes into the tree with that kind of budget and goes with another.
TEST_F(SettingsEditorTest, ApplyGivesTheTreeTheFormsOfTheNewKindOfBudgetAtOnce) {
    for (const auto& [kind, shown] : {std::pair{2, false}, {1, true}, {2, false}}) {
        editor.draft.qmembase.orgtyp_bas = int(OrganisationType::administrator);
        editor.draft.qmembase.vidbud_bas = kind;
        ASSERT_EQ(editor.apply(), FormFate::closes) << kind;
        const FormRow& appendix = context.forms().at(u"pril9");
        EXPECT_EQ(std::pair(appendix.form_inc, appendix.exp_inc), std::pair(shown, shown)) << kind;
    }
}

// The name box may break the name into lines; the headers of the prints and the consolidated report's row take it as
// one line, with a blank where a line broke between two words.
TEST_F(SettingsEditorTest, TheOrganisationsNameGoesIntoPrintsAndItsConsolidatedReportAsOneLine) {
    editor.draft.qmembud.name_bud = "Отдел\r\nобразования\x02";
    editor.draft.qmembud.ved_bud = "803";
    EXPECT_EQ(editor.apply(), FormFate::closes);
    EXPECT_EQ(context.OrgName(), "Отдел образования");
    EXPECT_THAT(lines_of(context.folder().read(u"org").filter(equals(col::inn, "803")), {ColumnName(u"full_name")}),
                testing::AllOf(testing::SizeIs(4), testing::Each(std::string("Отдел образования"))));

    for (const auto& [typed, line] : {std::pair{"Отдел \nобразования", "Отдел образования"},
                                      {"\n Отдел\n\n", "Отдел"},
                                      {"\x01Отдел\x01 района", "Отдел района"}}) {
        EXPECT_EQ(Membud{.name_bud = typed}.one_line_name(), line) << typed;
    }
}

// The blanks around a text go before it is fitted to its column, so that none of its own characters is lost.
TEST_F(SettingsEditorTest, ApplyTrimsATextBeforeCuttingItToItsColumn) {
    editor.draft.qmembud.kodra_bud = "   12345678901 ";
    editor.draft.qmembux.kpp_bux = "  7701010010";
    EXPECT_EQ(editor.apply(), FormFate::closes);
    EXPECT_EQ(context.settings.qmembud.kodra_bud, "1234567890");
    EXPECT_EQ(context.settings.qmembux.kpp_bux, "770101001");
    EXPECT_EQ(load_settings(context.folder()).qmembud.kodra_bud, "1234567890");
}

// The job titles of an older table stay the usual ones until a new version's structure brings their columns; the
// accounting office's signatories come with their titles into a table that lacks them, a hundred characters each.
TEST_F(SettingsEditorTest, ApplyGivesAnOlderTableTheAccountingOfficesColumnsOnlyAndNeverTheJobTitles) {
    const auto titles = [&] {
        std::vector<std::string> fields;
        const Table stored = context.folder().structure(u"membud");
        for (const Field& field : stored.fields()) {
            if (field.name.name().endsWith(u'_') || field.name.name().endsWith(u"_cb"))
                fields.push_back(u"%1 %2"_s.arg(field.name.name()).arg(field.width).toStdString());
        }
        return fields;
    };
    const Fields early{text_field(ColumnName(u"name_bud"), 254), text_field(ColumnName(u"ruk_bud"), 50)};
    for (const bool with_office : {false, true}) {
        Table stored(early);
        if (with_office)
            stored.add_columns({text_field(ColumnName(u"ruk_cb"), 100), text_field(ColumnName(u"buh_cb"), 100)});
        stored.append({{ColumnName(u"name_bud"), "Школа"}, {ColumnName(u"ruk_bud"), "Иванов"}});
        context.folder().transact([&](Transaction& change) { change.create(u"membud", stored); });
        editor.draft = load_settings(context.folder());
        // Titles for columns that the table lacks.
        editor.draft.qmembud.ruk_ = "Руководитель";
        editor.draft.qmembud.rukcb_ = "Руководитель Централизованной бухгалтерии";
        for (int time = 0; time < 2; ++time) ASSERT_EQ(editor.apply(), FormFate::closes) << with_office;

        if (with_office) {
            EXPECT_THAT(titles(), ElementsAre("ruk_cb 100", "buh_cb 100")) << "nothing is added";
        } else {
            EXPECT_THAT(titles(), ElementsAre("ruk_cb 100", "buh_cb 100", "rukcb_ 100", "buhcb_ 100"));
        }
        const Membud stored_own = load_settings(context.folder()).qmembud;
        EXPECT_EQ(std::pair(stored_own.name_bud, stored_own.ruk_bud), std::pair(u"Школа"_s, u"Иванов"_s));
        EXPECT_EQ(stored_own.ruk_title(), "Руководитель");
    }
}

TEST_F(SettingsEditorTest, ACheckThatStopsApplyStoresNothing) {
    const Settings before = context.settings;
    editor.draft.qmembase = {.month_bas = 0, .god_bas = year + 3, .isklpg_bas = 0};
    dialogs.will_answer("Вернуться к установкам?", Answer::yes);
    EXPECT_EQ(editor.apply(), FormFate::stays);
    editor.draft.qmembase.god_bas = year;
    EXPECT_EQ(editor.apply(), FormFate::stays);
    editor.draft.qmembase.month_bas = 2;
    QDir(files.last_year_path()).removeRecursively();
    dialogs.will_answer("Выбрать?", Answer::yes);
    EXPECT_EQ(editor.apply(), FormFate::stays);
    EXPECT_EQ(load_settings(context.folder()), before);

    dialogs.will_answer("Выбрать?", Answer::cancel);
    EXPECT_EQ(editor.apply(), FormFate::closes);
    EXPECT_EQ(context.settings.qmembase.isklpg_bas, 1);
}

TEST_F(SettingsEditorTest, CancelDropsTheDraftButWaitsWhileTheDatabaseIsMissing) {
    const Settings before = context.settings;
    editor.draft.qmembud.inn_bud = "7799999999";
    const QString container = context.BasePath() + "/zebase.dbc";
    ASSERT_TRUE(QFile::rename(container, container + ".away"));
    EXPECT_EQ(editor.cancel(), FormFate::stays);
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("/zebase.dbc не найдена")));

    ASSERT_TRUE(QFile::rename(container + ".away", container));
    EXPECT_EQ(editor.cancel(), FormFate::closes);
    EXPECT_EQ(context.settings, before);
    EXPECT_EQ(load_settings(context.folder()), before);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// A cancelled choice of the database shows nothing and keeps last year's base; the bases of the finance and planning
// programs are emptied. Each dialog's button says what it chooses.
TEST_F(SettingsEditorTest, CancelledChoicesOfTheDatabasesKeepTheYearFolderAndLastYearsBase) {
    editor.draft.qmembase.puthpg_bas = folder_text(files.last_year_path());
    editor.draft.qmembase.vemof8_bas = "C:/Vemofin8/BUDGET.dbc";
    editor.draft.qmembase.vemo8_bas = "C:/Vemo8/b2006/";
    const Membase before = editor.draft.qmembase;
    for (int time = 0; time < 4; ++time) dialogs.will_choose(std::nullopt);
    EXPECT_EQ(editor.choose_container(), FormFate::stays);
    editor.choose_last_year();
    editor.choose_finance_base();
    editor.choose_plan_base();

    EXPECT_FALSE(editor.is_switched());
    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_EQ(editor.draft.qmembase.puthpg_bas, before.puthpg_bas);
    EXPECT_EQ(editor.draft.qmembase.vemof8_bas, "");
    EXPECT_EQ(editor.draft.qmembase.vemo8_bas, "");
    std::vector<std::string> buttons;
    for (const PathRequest& request : dialogs.path_requests) buttons.push_back(request.button.toStdString());
    EXPECT_THAT(buttons, ElementsAre("Выбор базы", "Выбор базы", "Выбрать", "Выбрать"));
}

// Only the structure archive of this year is installed, so last year's folder cannot be corrected from its own.
TEST_F(SettingsEditorTest, AContainerThatDoesNotOpenIsCorrectedFromTheArchiveOfItsFolder) {
    install_archives(files.path());
    const QString container = files.last_year_path() + "/zebase.dbc";
    write_file(container, "damaged");

    dialogs.will_choose(container);
    dialogs.will_answer("Выполнить корректировку структуры?", Answer::no);
    EXPECT_EQ(editor.choose_container(), FormFate::closes);
    EXPECT_THAT(dialogs.messages, IsEmpty());

    dialogs.will_choose(container);
    dialogs.will_answer("Выполнить корректировку структуры?", Answer::yes);
    EXPECT_EQ(editor.choose_container(), FormFate::closes);
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Нет изменений.")));
    EXPECT_EQ(editor.folder().path(), context.BasePath());
}

// Turning the year to a folder that does not open ends the settings as choosing its container does: they do not stay
// open on the former folder as if the year had been chosen.
TEST_F(SettingsEditorTest, AYearWhoseFolderDoesNotOpenClosesTheSettings) {
    install_archives(files.path());
    write_file(files.last_year_path() + "/zebase.dbc", "damaged");
    dialogs.will_answer("Выполнить корректировку структуры?", Answer::no);
    EXPECT_EQ(editor.choose_year(year - 1), FormFate::closes);
    EXPECT_EQ(editor.folder().path(), context.BasePath());
    EXPECT_EQ(editor.choose_year(year), FormFate::stays);
}

TEST_F(SettingsEditorTest, AnotherYearIsFoundOrMadeAndTakesTheSessionOnlyOnApply) {
    install_archives(files.path());
    editor.choose_year(year - 3);
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Нет базы данных")));
    EXPECT_EQ(editor.draft.qmembase.god_bas, year);

    editor.choose_year(year - 1);
    EXPECT_EQ(editor.folder().path(), files.last_year_path());
    EXPECT_EQ(editor.cancel(), FormFate::quits);
    editor.choose_year(year);
    EXPECT_FALSE(editor.is_switched());

    editor.choose_year(year + 1);
    EXPECT_EQ(context.year(), year);
    const QString next_program = files.path() + "/zelm" + two_digits(year + 1);
    write_file(next_program, {});
    // The station's scratch files go with the former year; its export's requisites stay.
    const QString scratch = context.TmpDir() + "/q20.dbf", unpacked = context.TmpDir() + "/IMP/01000016.dbf",
                  requisites = context.TmpDir() + "/exp_1.dbf";
    for (const QString& file : {scratch, unpacked, requisites}) {
        make_folder(QFileInfo(file).path());
        write_file(file, "x");
    }
    EXPECT_EQ(editor.apply(), FormFate::quits);
    EXPECT_FALSE(file_exists(scratch) || file_exists(unpacked));
    EXPECT_TRUE(file_exists(requisites));
    EXPECT_EQ(editor.successor(), next_program);
    EXPECT_EQ(context.year(), year + 1);
    EXPECT_EQ(load_zemem(files.path())->zept, year_folder_in(files.path(), year + 1) + u'/');
    EXPECT_EQ(context.folder().read(u"current").size(), 1u);
    EXPECT_EQ(context.last_year()->read(u"current").size(), 0u);
}

// Only a folder named by its year has a folder of another year beside it. In one named otherwise the year stays the
// folder's own, which Apply stores: its data stays of that year, whatever the spinner was turned to.
TEST_F(SettingsEditorTest, AFolderNotNamedByItsYearKeepsItsYear) {
    const QString renamed = files.path() + "/base";
    ASSERT_TRUE(QDir().rename(files.last_year_path(), renamed));
    dialogs.will_choose(renamed + "/zebase.dbc");
    ASSERT_EQ(editor.choose_container(), FormFate::stays);
    ASSERT_EQ(editor.draft.qmembase.god_bas, year - 1);

    editor.choose_year(year);
    EXPECT_EQ(editor.folder().path(), resolve_path(renamed));
    EXPECT_EQ(editor.draft.qmembase.god_bas, year - 1);
    EXPECT_FALSE(folder_exists(files.path() + "/bas" + QString::number(year)));
}

TEST_F(SettingsEditorTest, ServiceWorkWaitsUntilOtherSessionsAreClosedOrStruckOff) {
    const Station boris{"PC2", "boris"};
    {
        // Boris's program has ended without closing its session: its row stays, its hold on the folder has gone.
        Workplace elsewhere = context.workplace;
        elsewhere.station = boris;
        Session(Context(std::make_shared<YearFolder>(files.year_path()), context.settings, elsewhere)).open();
    }
    EXPECT_EQ(ServiceCommands(editor, 12, [] {}).check_tables(), FormFate::stays);
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("на локальных станциях\nPC2#boris")));
    EXPECT_TRUE(ServiceCommands(editor, 12, [&] { Session(context).strike_off(boris); }).protocol());
}

// Without its log a folder keeps no account of sessions, and its rows of open sessions hold nobody back.
TEST_F(SettingsEditorTest, AFolderWithoutItsLogLetsServiceWorkGoOnWhateverSessionsItLists) {
    Workplace elsewhere = context.workplace;
    elsewhere.station = {"PC2", "boris"};
    Session(Context(std::make_shared<YearFolder>(files.year_path()), context.settings, elsewhere)).open();
    context.folder().transact([](Transaction& change) { change.drop(u"protocol"); });

    bool shown = false;
    EXPECT_TRUE(ServiceCommands(editor, 12, [&] { shown = true; }).protocol());
    EXPECT_FALSE(shown);
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

// The structure and scheme buttons act once for each opening of the form, also when the first press went no further,
// and change nothing before the user has agreed. A correction brings the schemes after it and ends the session.
TEST_F(SettingsEditorTest, TheStructureAndSchemeButtonsActOnceAndEndTheSessionWhenTheyHaveWorked) {
    install_archives(files.path());
    // The stations' sessions come and go meanwhile.
    const auto data = [&] {
        auto tables = tables_of(context.folder());
        for (const char* register_of_sessions : {"current", "registr"}) tables.erase(register_of_sessions);
        return tables;
    };
    const auto before = data();
    const auto protocol = [&] { return lines_of(context.folder().read(u"protocol"), {ColumnName(u"zelm")}); };
    const Lines logged = protocol();
    {
        ServiceCommands commands(editor, 12, [] {});
        editor.draft.qmembase.god_bas = year + 1;
        EXPECT_EQ(commands.correct_structure(), FormFate::stays);
        editor.draft.qmembase.god_bas = year;
        EXPECT_EQ(commands.correct_structure(), FormFate::stays);
        EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Установленный год не соответствует")));

        Context other = context;
        other.workplace.station = {"PC2", "boris"};
        Session(other).open();
        EXPECT_EQ(commands.update_schemes(), FormFate::stays);
        Session(other).close();
        EXPECT_EQ(commands.update_schemes(), FormFate::stays);
        EXPECT_EQ(dialogs.messages.size(), 2u);
        EXPECT_THAT(dialogs.messages.back(), HasSubstr("Закройте ЗЕЛМИНА"));
    }
    {
        ServiceCommands commands(editor, 12, [] {});
        dialogs.will_answer("Выполнить корректировку структуры", Answer::no);
        EXPECT_EQ(commands.correct_structure(), FormFate::stays);
        EXPECT_EQ(commands.correct_structure(), FormFate::stays);
        EXPECT_EQ(dialogs.questions.size(), 1u);
    }
    EXPECT_TRUE(data() == before);

    ServiceCommands commands(editor, 12, [] {});
    dialogs.will_answer("Выполнить корректировку структуры", Answer::yes);
    EXPECT_EQ(commands.correct_structure(), FormFate::quits);
    Lines added = protocol();
    added.erase(added.begin(), added.begin() + std::ptrdiff_t(logged.size()));
    EXPECT_THAT(added, ElementsAre(testing::StartsWith("Корректировка структуры из файла"),
                                   testing::StartsWith("Схемы отчётов установлены из файла")));
}

TEST(ClientRightsTest, ARowIsChangedByItsPasswordOrByTheFirstAdministrator) {
    using Rights = ClientRights;
    constexpr FlagColumn vkl_adm{u"vkl_adm"}, vkl_read{u"vkl_read"};
    constexpr TextColumn parol{u"parol"};
    StarterContext t;
    Context boris = t.station("PC2", "boris");
    EXPECT_EQ(Rights(boris, t.folder()).view(), Rights::View::open);
    t.put(u"registr", {col::klient, vkl_adm, parol}, {"anna|T|one", "boris|T|two", "vera|F|three"});
    const auto stored = [&] { return lines_of(t.folder().read(u"registr"), {col::klient, vkl_adm, vkl_read}); };
    const auto apply = [](Rights& rights, std::size_t row, const char* password, const FlagColumn& ticked) {
        rights.edit(row, Rights::nparol, password);
        for (const FlagColumn& box : {ticked, Rights::primeni}) rights.edit(row, box, true);
        rights.apply();
    };

    Rights ordinary(boris, boris.folder());
    EXPECT_FALSE(ordinary.rows().has(parol));
    apply(ordinary, 0, "two", vkl_read);
    apply(ordinary, 0, "", Rights::removed);
    apply(ordinary, 1, " two ", vkl_read);
    EXPECT_THAT(stored(), ElementsAre("anna|T|F", "boris|F|T", "vera|F|F"));
    EXPECT_TRUE(boris.rights.vkl_read);
    apply(ordinary, 1, "two", Rights::removed);

    Rights administrator(t.context, t.folder());
    administrator.edit(1, Rights::new_parol, "four");
    apply(administrator, 1, "", vkl_adm);
    EXPECT_THAT(stored(), ElementsAre("anna|T|F", "vera|T|F"));
    const QString digest = t.folder().read(u"registr").back()[parol];
    EXPECT_TRUE(digest != "four" && password_matches("four", digest));
}

// Only the first administrator in the register's order manages it; a register of administrators alone is open to
// each of them, without a password and without changing one.
TEST(ClientRightsTest, TheFirstAdministratorAloneManagesTheRegisterThatAllAdministratorsOpen) {
    using enum ClientRights::View;
    constexpr FlagColumn vkl_adm{u"vkl_adm"}, vkl_read{u"vkl_read"}, vkl_corr{u"vkl_corr"};
    constexpr TextColumn parol{u"parol"};
    StarterContext t;
    Context boris = t.station("PC2", "boris"), vera = t.station("PC3", "vera");
    const auto put = [&](const char* admins) {
        t.put(u"registr", {col::klient, vkl_adm, parol},
              {std::string("anna|") + admins[0] + "|one", std::string("boris|") + admins[1] + "|two",
               std::string("vera|") + admins[2] + "|three"});
    };
    struct Case {
        const char* admins;  // of anna, boris and vera
        ClientRights::View anna, boris, vera;
    };
    for (const Case& c : {Case{"TTT", open, open, open}, Case{"FTT", ordinary, administrator, ordinary},
                          Case{"TFT", administrator, ordinary, ordinary}, Case{"FFF", ordinary, ordinary, ordinary}}) {
        SCOPED_TRACE(c.admins);
        put(c.admins);
        EXPECT_EQ(ClientRights(t.context, t.folder()).view(), c.anna);
        EXPECT_EQ(ClientRights(boris, boris.folder()).view(), c.boris);
        EXPECT_EQ(ClientRights(vera, vera.folder()).view(), c.vera);
    }
    const auto stored = [&] {
        return lines_of(t.folder().read(u"registr"), {col::klient, vkl_adm, vkl_corr, vkl_read});
    };

    // Open: every row unlocks untyped, a deletion needs "Применить", and no password can be set.
    put("TTT");
    ClientRights all(boris, boris.folder());
    EXPECT_FALSE(all.rows().has(ClientRights::new_parol));
    all.edit(0, vkl_corr, true);
    all.edit(0, ClientRights::primeni, true);
    all.edit(2, ClientRights::removed, true);
    all.apply();
    EXPECT_THAT(stored(), ElementsAre("anna|T|T|F", "boris|T|F|F", "vera|T|F|F"));

    // The administrator's row of a client renamed in the grid matches none in the register and is not written, and
    // one's own INNs for calculation reach the main window at once.
    put("FTF");
    ClientRights first(boris, boris.folder());
    first.edit(0, col::klient, "zoe");
    first.edit(1, col::inn, " 7701000001 ");
    for (const std::size_t row : {0, 1}) {
        first.edit(row, vkl_read, true);
        first.edit(row, ClientRights::primeni, true);
    }
    first.apply();
    EXPECT_THAT(stored(), ElementsAre("anna|F|F|F", "boris|F|F|T", "vera|F|F|F"));
    EXPECT_EQ(boris.rights.smeta_inn, "7701000001");
    EXPECT_TRUE(boris.rights.vkl_read);
}

}  // namespace
}  // namespace zelmina

/*
 * Checks what dictionaries take over from last year's folder and when they offer to. A test puts
 * rows into the past folder with had and into the present one with fill, runs a new editor's
 * update or transfer, and compares the present table or the messages. The editors find the past
 * folder through a path in the settings, which some tests clear or point elsewhere.
 */
#include "fixture.h"

namespace zelmina {
namespace {

class LastYear : public DictionaryTest {
protected:
    // Members are initialised before the constructor's body runs, so path_ already names the
    // folder here.
    LastYear() { context.settings.qmembase.puthpg_bas = path_; }

    void had(QStringView table, const QString& names, const Lines& lines) {
        // fill asks the folder that it fills for the table's structure, so last year's folder
        // first gets an empty table shaped like this year's.
        last_year_.transact([&](Transaction& change) { change.create(table, folder().structure(table)); });
        fill(last_year_, table, names, lines);
    }

private:
    // This must stay above last_year_, which is built from it: members are initialised in the
    // order of their declaration.
    QString path_ = make_folder(year_folder_in(files.path(), ZELMINA_YEAR - 1));
    YearFolder last_year_{path_, {.durable = false}};
};

TEST_F(LastYear, OrganisationsComeOnceWithTheirLinksFoundByCode) {
    had(u"ved_cl", "id ved vidb", {"1|901|05", "2|802|02", "3|803|"});
    had(u"org_sv", "id inn", {"1|7700", "2|3"});
    had(u"rasdel", "id rasd", {"5|0104", "6|9999"});
    // The ids are last year's, and the links are found again by code. Organisation 11 has sv_id 2,
    // which is inn 3 and has id 1 here; ved_id 1 is 901, id 2 here; rasd_id 5 is 0104, id 6 here.
    // For organisation 12 neither 802, which did not come over, nor 9999 is found, so both links
    // become 0. The deleted 13 does not come.
    had(u"org", "id inn plat_mark org_name sv_id ved_id rasd_id",
        {"11|1|БД| Детский\tсад        №1|2|1|5", "12|2|БД|Школа|1|2|6", "*13|3|БД|Клуб|0|0|0"});
    fill(u"ved_cl", "ved", {"100"});
    fill(u"org_sv", "inn", {"3"});
    fill(u"rasdel", "id rasd", {"6|0104"});

    EXPECT_EQ(editor_of("org").update(), DictionaryEditor::AfterUpdate::close);
    EXPECT_EQ(editor_of("org").update(), DictionaryEditor::AfterUpdate::close);
    editor_of("org").transfer();

    EXPECT_THAT(stored(u"ved_cl", "id ved"), ElementsAre("1|100", "2|901"));
    EXPECT_THAT(stored(u"org_sv", "id inn"), ElementsAre("1|3", "2|7700"));
    EXPECT_THAT(stored(u"org", "id inn org_name sv_id ved_id rasd_id"),
                ElementsAre("1|1|Детскийсад №1|1|2|6", "2|2|Школа|2|0|0"));
}

// Names pasted from other programs lose their control characters, the unused code 152 and the no-break space; of a
// run of blanks, three halvings leave one for up to eight and two for nine. A kind that is here already stays as it is.
TEST_F(LastYear, TransferredNamesLoseWhatOtherProgramsPutInThem) {
    // Both lines have inn 1, so a kind is told by inn and plat_mark together. The nine blanks in
    // the last name shrink from 9 to 5, 3 and 2.
    had(u"org", "inn plat_mark org_name full_name",
        {"1|БД|Своё|Своё",
         "1|ПДД|\x01"
         "А\x1c"
         "Б\x1d"
         "В\x1e"
         "Г\x1f"
         "Д\x7f"
         "Е\u0098Ж\u00a0З|\r\nСад         №1\n"});
    fill(u"org", "inn plat_mark org_name", {"1|БД|Наше"});

    EXPECT_EQ(editor_of("org").update(), DictionaryEditor::AfterUpdate::close);
    EXPECT_THAT(stored(u"org", "plat_mark org_name full_name"), ElementsAre("БД|Наше|", "ПДД|АБВГДЕЖЗ|Сад  №1"));
}

TEST_F(LastYear, OrganisationsAreNotTakenFromAnotherYear) {
    context.settings.qmembase.puthpg_bas = folder().path();

    EXPECT_EQ(editor_of("org").update(), DictionaryEditor::AfterUpdate::stay);
    EXPECT_THAT(dialogs.messages, ElementsAre("Возврат: Установите путь к базе данных прошлого года"));
}

TEST_F(LastYear, ExpenseCodesAreOfferedInJanuaryToAnEmptyTable) {
    // The link 77 becomes 4, the id that the same article has here. The second line stays behind:
    // its article has seven digits and is not in this year's table.
    had(u"ras_cl", "ved rasd cst vid cst_id", {"901|0104|0100000010|121|77", "901|0104|0020400|121|78"});
    fill(u"statya", "id cst", {"4|0100000010"});
    fill(u"ras_cl", "ved", {});
    const auto offered = [&](int month) {
        return DictionaryEditor(context, EditorRequest{"ras_cl", month}).offers_transfer();
    };
    EXPECT_TRUE(offered(1));
    EXPECT_FALSE(offered(2));

    editor_of("ras_cl").transfer();

    EXPECT_THAT(stored(u"ras_cl", "cst cst_id"), ElementsAre("0100000010|4"));
    EXPECT_FALSE(offered(1));
}

TEST_F(LastYear, TargetArticlesComeOnlyWithTenDigitsThatAreNotAllNought) {
    fill(u"statya", "cst", {"9900000000"});
    EXPECT_FALSE(DictionaryEditor(context, EditorRequest{"statya", 1}).offers_transfer());  // no table last year
    // The ten digits are counted without the blanks around them, yet the leading blank is stored
    // with the code. Unlike the expense codes, these are offered although the table has a row.
    had(u"statya", "cst", {"0100000010", "0000000000", "0020400", " 0200000020 "});
    EXPECT_TRUE(DictionaryEditor(context, EditorRequest{"statya", 1}).offers_transfer());

    editor_of("statya").transfer();

    EXPECT_THAT(stored(u"statya", "cst"), ElementsAre("9900000000", "0100000010", " 0200000020"));
}

TEST_F(LastYear, RequisitesFillOnlyTheBlanks) {
    // A blank telephone or mail is filled, but full_name stays empty although last year had one.
    // Inn 9 is no organisation here and is left out, while inn 2 gets a line with nothing to fill
    // it.
    had(u"org_rek", "inn full_name tel2 mail2", {"1|Старое|111|a@b", "9|Чужая|999|c@d"});
    fill(u"org", "inn", {"1", "2"});
    fill(u"org_rek", "inn tel2", {"1|222"});

    editor_of("org_rek").transfer();

    EXPECT_THAT(stored(u"org_rek", "inn full_name tel2 mail2"), ElementsAre("1||222|a@b", "2|||"));
}

TEST_F(LastYear, RequisitesTellTheEndOnlyWhenLastYearHadAny) {
    fill(u"org", "inn", {"1"});
    fill(u"org_rek", "inn tel2 mail2", {"1|222|x@y"});
    had(u"org_rek", "inn tel2 mail2", {});
    editor_of("org_rek").transfer();
    EXPECT_THAT(dialogs.messages, IsEmpty());

    // Nothing is left to fill in this line, and the end is announced all the same: what counts is
    // that last year's table has a row.
    had(u"org_rek", "inn tel2 mail2", {" 1 |111|a@b"});
    editor_of("org_rek").transfer();
    EXPECT_THAT(dialogs.messages, ElementsAre("Операция закончена"));
    EXPECT_THAT(stored(u"org_rek", "inn tel2 mail2"), ElementsAre("1|222|x@y"));

    context.settings.qmembase.puthpg_bas.clear();
    editor_of("org_rek").transfer();
    EXPECT_EQ(dialogs.messages.back(), "В Сервисе не установлен путь к базе данных прошлого года");
}

// The scheme of 0503387 is offered in January alone, and only when last year's folder holds it.
TEST_F(LastYear, TheSchemeOf387IsOfferedInJanuaryFromAFolderThatHasIt) {
    const auto offered = [&](int month) {
        return DictionaryEditor(context, EditorRequest{"templ487", month}).offers_transfer();
    };
    EXPECT_FALSE(offered(1));

    had(u"templ487", "k_name", {"Прошлогодняя"});
    EXPECT_TRUE(offered(1));
    EXPECT_FALSE(offered(2));
    EXPECT_FALSE(offered(12));

    context.settings.qmembase.puthpg_bas.clear();
    EXPECT_FALSE(offered(1));
}

TEST_F(LastYear, TheSchemeOf387IsReplacedButNeverByNothing) {
    fill(u"templ487", "k_name", {"Нынешняя"});
    had(u"templ487", "k_name", {});
    editor_of("templ487").transfer();
    EXPECT_THAT(stored(u"templ487", "k_name"), ElementsAre("Нынешняя"));

    had(u"templ487", "k_name", {"Б", "А"});
    editor_of("templ487").transfer();
    // A second transfer replaces the rows again instead of adding to them, and last year's order
    // is kept.
    editor_of("templ487").transfer();
    EXPECT_THAT(stored(u"templ487", "k_name"), ElementsAre("Б", "А"));
}

}  // namespace
}  // namespace zelmina

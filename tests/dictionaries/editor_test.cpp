/*
 * Runs DictionaryEditor through its two uses, editing a classifier table and picking rows from
 * one, and checks both what it shows and what the tables then hold. A test fills tables with
 * "|"-separated lines, opens an editor on them, calls it as a window would, and compares shown and
 * stored rows; a leading "*" makes a record deleted. Questions are answered through dialogs, so an
 * answer has to be queued before the call that asks. A second station changes the same folder
 * where a test needs a conflict. Row numbers given to the editor are positions in rows(), which
 * need not match the order on screen.
 */
#include <QFile>

#include "app/form_list.h"
#include "fixture.h"

namespace zelmina {
namespace {

using Editor = DictionaryTest;

// Gives the position of the option, the number that set_option and is_option_on take. A caption
// that the table does not offer gives options.size(), which the section box test uses to prove
// that a box is absent; such a number must not be passed on to the editor.
std::size_t option_of(const DictionaryEditor& editor, const QString& caption) {
    const CatalogOptions& options = editor.catalog().options;
    return std::ranges::find(options, caption, &CatalogOption::caption) - options.begin();
}

// Three failures with three messages: protocol has no description for the editor, edizm is
// described but its table has been dropped, and rasdel is there but cut to half its length.
TEST_F(Editor, SaysWhyATableCannotBeOpened) {
    folder().transact([](Transaction& change) { change.drop(u"edizm"); });
    const QString cut_short = resolve_path(folder().path(), "rasdel.dbf");
    // An assertion, because with the file left whole the last expectation below would test
    // nothing.
    ASSERT_TRUE(QFile::resize(cut_short, QFileInfo(cut_short).size() / 2));

    EXPECT_EQ(error_of([&] { editor_of("protocol"); }), "Схема не описана");
    EXPECT_EQ(error_of([&] { editor_of("edizm"); }),
              "Классификатор единиц измерения\nНет данных.Выполните корректировку структуры.");
    EXPECT_THAT(error_of([&] { editor_of("rasdel"); }), HasSubstr("rasdel.dbf"));
}

// The title ends in one full stop whether or not a mode follows it, so adding the mode must not
// double the stop.
TEST_F(Editor, CaptionSaysTheModeAfterOneFullStop) {
    DictionaryEditor editor = editor_of("vid_ras");
    EXPECT_EQ(editor.caption(), "Классификатор видов расходов бюджета.");
    editor.begin_edit_mode();
    EXPECT_EQ(editor.caption(), "Классификатор видов расходов бюджета. (режим редактирования)");

    // The empty replaced_code still makes this a request for replacement, so the caption gains the
    // instruction in front of the title.
    const DictionaryEditor replacing(context, PickRequest{.form_voc = "FVoc_Vid", .replaced_code = ""});
    EXPECT_EQ(replacing.caption(),
              "Выполните ДвЩелМыши по выбранному для замены коду.     Классификатор видов расходов бюджета.");
}

TEST_F(Editor, SavesOnlyTheCellsThatWereChangedAndAgreedTo) {
    // Школа is stored first, as row 0, and Сад second, as row 1, while the list shows them the
    // other way round. Every set_cell below goes by the stored position.
    fill(u"org", "inn plat_mark org_name okato lic_ch", {"2|БД|Школа|20|л2", "1|БД|Сад|10|л1"});
    DictionaryEditor editor = editor_of("org");

    editor.begin_edit_mode();
    editor.set_cell(1, col::org_name, "Отказ");
    // Refusing drops the changed cell, so the list returns to the stored name and the second
    // session starts with nothing pending.
    dialogs.will_answer("Сохранить изменения?", Answer::no);
    editor.finish_edit_mode();
    EXPECT_THAT(shown(editor, "org_name"), ElementsAre("Сад", "Школа"));

    editor.begin_edit_mode();
    editor.set_cell(0, col::org_name, "Лицей");
    // The other station changes okato while this editor holds an unsaved name in the same record.
    // Had the save written whole records, the old 20 would replace the 99.
    station("PC2", "boris").folder().transact([](Transaction& change) {
        set_column(change, u"org", TextColumn(u"okato"), "99");
    });
    editor.set_option(0, true);  // reads the table again
    dialogs.will_answer("Сохранить изменения?", Answer::yes);
    editor.close();

    // The record with account л2 was Школа: it gets the new name from this editor and keeps 99
    // from the other station. The T in voc_sort comes from the option, which is stored in both
    // rows.
    EXPECT_THAT(stored(u"org", "org_name okato lic_ch voc_sort"), ElementsAre("Лицей|99|л2|T", "Сад|99|л1|T"));
    EXPECT_THAT(shown(editor, "org_name"), ElementsAre("Лицей", "Сад"));
    // Edit mode was entered twice, but the session whose changes were refused leaves no line here.
    EXPECT_THAT(stored(u"protocol", "zelm regim"), ElementsAre("Организации|режим редактирования"));
    editor.close();  // nothing is left to ask about
}

TEST_F(Editor, DoesNotWriteOverARecordThatAnotherStationReplaced) {
    fill(u"klas161", "kod k_name", {"01|Первая", "02|Вторая"});
    DictionaryEditor editor = editor_of("klas161");
    editor.set_cell(0, col::k_name, "Моя");
    editor.set_cell(1, col::k_name, "Тоже моя");
    // Filling again replaces the records: position 0 now holds id 7, so id 1 is gone, while id 2
    // is still in position 1.
    fill(u"klas161", "id kod k_name", {"7|07|Чужая", "2|02|Вторая"});

    dialogs.will_answer("Сохранить изменения?", Answer::yes);
    // The failed close drops the cell meant for id 1 and keeps the one for id 2. That is why the
    // next close asks again and then succeeds.
    EXPECT_THAT(error_of([&] { editor.close(); }), HasSubstr("на другой станции"));
    dialogs.will_answer("Сохранить изменения?", Answer::yes);
    editor.close();

    EXPECT_THAT(stored(u"klas161", "k_name"), ElementsAre("Чужая", "Тоже моя"));
}

// The check of the database drops deleted records, so those behind them get new numbers; their ids still name them.
TEST_F(Editor, KeepsTheCellsOfRecordsThatAPackMoved) {
    fill(u"klas161", "kod k_name", {"*01|Снятая", "02|Вторая", "03|Третья"});
    DictionaryEditor editor = editor_of("klas161");
    editor.begin_edit_mode();
    // Positions change with a pack or a new fill, so the row is looked up anew for each edit. The
    // result of find is used unchecked, so the code has to be in the table. Cells are trimmed
    // before they are compared.
    const auto row_of = [&](const QString& kod) {
        return editor.rows().find([&](ConstRow row) { return row[col::kod].trimmed() == kod; })->index();
    };
    editor.set_cell(row_of("02"), col::k_name, "Моя");
    editor.set_cell(row_of("03"), col::k_name, "Тоже моя");
    // The pack removes position 0, so "02" moves from 1 to 0 and "03" from 2 to 1. A save by
    // position would put "Моя" into "03" and find no row for the other cell; matching by id puts
    // both in their places.
    station("PC2", "boris").folder().transact([](Transaction& change) { change.pack(u"klas161"); });

    dialogs.will_answer("Сохранить изменения?", Answer::yes);
    editor.finish_edit_mode();
    EXPECT_THAT(stored(u"klas161", "id kod k_name"), ElementsAre("2|02|Моя", "3|03|Тоже моя"));

    // A record that is gone for good still stops the save, and its cell alone is dropped, also when another
    // record has taken its id.
    editor.begin_edit_mode();
    editor.set_cell(row_of("02"), col::k_name, "Снова моя");
    editor.set_cell(row_of("03"), col::k_name, "Потеряна");
    // Id 3 now belongs to code 04, so an equal id is not enough to accept the cell "Потеряна". Id
    // 2 still has code 02 and only moved to position 1, so its cell survives for the second save.
    fill(u"klas161", "id kod k_name", {"3|04|Чужая", "2|02|Моя"});
    dialogs.will_answer("Сохранить изменения?", Answer::yes);
    EXPECT_THAT(error_of([&] { editor.finish_edit_mode(); }), HasSubstr("на другой станции"));
    dialogs.will_answer("Сохранить изменения?", Answer::yes);
    editor.finish_edit_mode();
    EXPECT_THAT(stored(u"klas161", "id kod k_name"), ElementsAre("3|04|Чужая", "2|02|Снова моя"));
}

// The form list in the context is built from klassot, so a saved change must reach context.forms()
// without the program being started again. The row comes from the table as the fixture provides
// it.
TEST_F(Editor, RebuildsTheFormListFromTheSavedComposition) {
    DictionaryEditor editor = editor_of("klassot");
    const std::size_t row = editor.rows().find(equals(TextColumn(u"form_num"), "0503121"))->index();
    // The cell is set without begin_edit_mode; a pending change is enough for close to ask.
    editor.set_cell(row, TextColumn(u"exp_stat"), "2,5");
    dialogs.will_answer("Сохранить изменения?", Answer::yes);
    editor.close();

    EXPECT_EQ(context.forms().at(u"0503121").exp_stat(), "2,5");
}

TEST_F(Editor, ChangesNothingForAClientWhoOnlyViews) {
    fill(u"ndnk", "bch dk u123", {"120211510|д|своё"});
    // The right has to be set before the editor is made, since the test expects it to hold from
    // the opening on.
    context.rights.vkl_read = true;
    DictionaryEditor editor = editor_of("ndnk");
    // Opening can itself write, as templ27 does to the conditions of ndnk in a later test. For a
    // viewer it must leave the stored rows as they were.
    editor.open();

    EXPECT_FALSE(editor.has_edit_mode());
    EXPECT_EQ(error_of([&] { editor.set_option(0, true); }), "Функция недоступна");
    EXPECT_THAT(stored(u"ndnk", "u123 voc_adm1"), ElementsAre("своё|F"));
}

TEST_F(Editor, CreatesAndEditsOrganisations) {
    fill(u"org_sv", "id inn", {"8|3"});
    fill(u"org", "inn plat_mark org_name lic_ch voc_sort", {"1|БД|Сад|л1|T", "*2|БД|Школа|л2|F"});
    DictionaryEditor editor = editor_of("org");
    // Sets both parts of the key and tries to save, returning the message of the refusal or "no
    // error". A refused record stays open, so the next call goes on with the same one.
    const auto apply = [&](const QString& inn, const QString& kind) {
        editor.set_record_cell(col::inn, inn);
        editor.set_record_cell(col::plat_mark, kind);
        return error_of([&] { editor.apply_record(); });
    };

    editor.create_record(0);
    EXPECT_EQ(apply("3", ""), "Реквизиты записи не определены.");
    // An organisation is identified by inn and plat_mark together: "1" with "БД" is taken by Сад,
    // while "1" with "ПДД" two lines below is free.
    EXPECT_EQ(apply("1", "БД"), "В классификаторе есть запись с данным кодом.");
    // The superior organisation is entered by its inn; saving stores its id as well, so inn 3
    // gives sv_id 8 in the result.
    editor.set_record_cell(TextColumn(u"sv_inn"), "3");
    EXPECT_EQ(apply("1", "ПДД"), "no error");
    // The key matches the deleted Школа, so that record comes back under id 2 instead of a new one
    // being added. The name entered, here blank, replaces the old one, while the account л2
    // remains. The blank sv_inn shows that the form was emptied after the save before it.
    EXPECT_EQ(apply("2", "БД"), "no error");

    editor.edit_record(0);
    // Part of the key is fixed once the record exists; the calls below pass the same "БД" and
    // change the inn alone.
    EXPECT_FALSE(editor.record()->is_editable(*editor.catalog().find_column(col::plat_mark)));
    EXPECT_EQ(apply("2", "БД"), "В классификаторе есть запись с данным кодом.");
    EXPECT_EQ(apply("4", "БД"), "no error");

    // A saved edit closes the record, whereas a saved creation leaves a fresh one open for the
    // next entry.
    EXPECT_FALSE(editor.record());
    EXPECT_THAT(lines_of(editor.rows(), named("id inn plat_mark org_name lic_ch sv_id sv_inn voc_sort")),
                ElementsAre("1|4|БД|Сад|л1|0||T", "2|2|БД||л2|0||T", "3|1|ПДД|||8|3|T"));
}

// Reasons are codes of text: "01", "1" and "001" are three codes, whatever blanks surround them, in the editor
// and for the reports that pick them.
TEST_F(Editor, CodesThatDifferInLeadingZerosAreDifferentCodes) {
    fill(u"klas161", "kod k_name", {"01|Первая", "1|Одна", "*001|Снятая"});
    DictionaryEditor editor = editor_of("klas161");
    const auto apply = [&](const QString& kod) {
        editor.set_record_cell(col::kod, kod);
        return error_of([&] { editor.apply_record(); });
    };

    editor.create_record(std::nullopt);
    editor.set_record_cell(col::k_name, "Новая");
    // A code of blanks counts as none. The name set above survives this refusal and the next, and
    // is saved with "001".
    EXPECT_EQ(apply("   "), "Реквизиты записи не определены.");
    // The blanks around the code are dropped before the comparison, so this is the "01" of the
    // first record.
    EXPECT_EQ(apply(" 01 "), "В классификаторе есть запись с данным кодом.");
    EXPECT_EQ(apply("001"), "no error");   // the deleted one comes back
    EXPECT_EQ(apply("0001"), "no error");  // on a blank record again

    // Row 1 is the code "1". It cannot become "001", which has just been restored, but "02" is
    // free.
    editor.edit_record(1);
    EXPECT_EQ(apply("001"), "В классификаторе есть запись с данным кодом.");
    EXPECT_EQ(apply("02"), "no error");
    EXPECT_THAT(stored(u"klas161", "id kod k_name"), ElementsAre("1|01|Первая", "2|02|Одна", "3|001|Новая", "4|0001|"));

    // The report holds "001" as an ordinary line and "02" as a total. Only the ordinary line ticks
    // its code, so the picker returns id 3 alone; a match by number would also have ticked "01"
    // and "0001".
    const Table report = table_of({text_field(col::kod, 5), logical_field(col::calc_mark)}, {"001|F", "02|T"});
    const DictionaryEditor picker(context, PickRequest{.form_voc = "FKlas_161", .report = report});
    EXPECT_THAT(lines_of(picker.picked().value(), named("id")), ElementsAre("3"));
    DictionaryEditor replacing(context, PickRequest{.form_voc = "FKlas_161", .replaced_code = "001"});
    // Row 2 is the code "001" itself. It cannot replace itself, so choose refuses it and accepts
    // row 3.
    EXPECT_EQ(replacing.starting_row(), 2);
    EXPECT_FALSE(replacing.choose(2));
    EXPECT_TRUE(replacing.choose(3));
    EXPECT_THAT(lines_of(replacing.picked().value(), named("kod")), ElementsAre("0001"));
}

// The form that names programmes groups their articles by the first five characters, so a saved code keeps no more;
// a code whose programme is already there is a twin of it.
TEST_F(Editor, AProgrammeArticleIsSavedAsItsProgramme) {
    fill(u"statya1", "cst k_name", {"0110100000|Школы"});
    DictionaryEditor editor = editor_of("statya1");
    const auto apply = [&](const QString& cst) {
        // Each call begins a new record, so nothing is carried over from a refused one.
        editor.create_record(std::nullopt);
        editor.set_record_cell(col::cst, cst);
        editor.set_record_cell(col::k_name, "Новая");
        return error_of([&] { editor.apply_record(); });
    };

    // The first five characters are kept and the rest becomes zeros: "04201R3040" is saved as
    // "0420100000".
    EXPECT_EQ(apply("04201R3040"), "no error");
    // Cut the same way, "0110112345" becomes "0110100000", which the table already holds. The
    // comparison therefore has to come after the shortening.
    EXPECT_EQ(apply("0110112345"), "В классификаторе есть запись с данным кодом.");
    EXPECT_THAT(stored(u"statya1", "cst k_name"), ElementsAre("0110100000|Школы", "0420100000|Новая"));
}

TEST_F(Editor, TakesAnExpenseAdditionWithoutItsOwnCodeButNotWithoutAKind) {
    // The four parts of the key are given entries in their own classifiers, and dop_cl is emptied
    // so that the records below are its only ones.
    fill(u"ved_cl", "ved", {"901"});
    fill(u"rasdel", "rasd", {"0104"});
    fill(u"statya", "cst", {"0100000010"});
    fill(u"vid_ras", "vid", {"121"});
    fill(u"dop_cl", "ved", {});
    DictionaryEditor editor = editor_of("dop_cl");
    const auto apply = [&](const QString& vid, const QString& kod_dop) {
        editor.set_record_cell(col::ved, "901");
        editor.set_record_cell(col::rasd, "0104");
        editor.set_record_cell(col::cst, "0100000010");
        editor.set_record_cell(col::vid, vid);
        editor.set_record_cell(TextColumn(u"kod_dop"), kod_dop);
        return error_of([&] { editor.apply_record(); });
    };

    editor.create_record(std::nullopt);
    // The addition's own code may stay blank, but the kind may not, as the next call shows.
    EXPECT_EQ(apply("121", ""), "no error");
    EXPECT_EQ(apply("", "000000000007"), "Реквизиты записи не определены.");
    // A blank code takes part in the comparison like any other: the same four parts with a blank
    // code are a twin of the first record, while the same four with code 7 are not.
    EXPECT_EQ(apply("121", ""), "В классификаторе есть запись с данным кодом.");
    EXPECT_EQ(apply("121", "000000000007"), "no error");

    EXPECT_THAT(stored(u"dop_cl", "ved rasd cst vid kod_dop"),
                ElementsAre("901|0104|0100000010|121|", "901|0104|0100000010|121|000000000007"));
}

TEST_F(Editor, CopiesAnIncomeCodeOntoAFreeLineBetweenTheSameTotals) {
    struct Case {
        const char* what;
        Lines others;  // besides the copied row, whose line is 50
        std::string expected;
        int next_copy_from;  // the line that the record keeps for the next copy: the new one, or the copied one
    };
    const Case cases[] = {
        {"upwards", {"a|51|F|0", "*b|52|F|0", "t|100|T|0"}, "18210102010011000110|52|F|7", 52},
        {"downwards when the total follows", {"t|47|T|0", "a|49|F|0", "u|51|T|0"}, "18210102010011000110|48|F|7", 48},
        {"no room", {"t|49|T|0", "a|51|F|0", "u|52|T|0"}, "Нет свободного номера строки.", 50},
        {"no total below the next one", {"u|51|T|0", "v|200|T|0"}, "Нет свободного номера строки.", 50},
    };
    // Each case is copied because the line to be copied is put in front of its others, and the
    // cases are constant.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        c.others.insert(c.others.begin(), "00010102010010000110|50|F|7");
        fill(u"dohod", "kod str_num calc_mark itog6", c.others);
        DictionaryEditor editor = editor_of("dohod");
        // The original record can be copied but not edited.
        EXPECT_EQ(error_of([&] { editor.edit_record(0); }), "Исходную запись корректировать нельзя.");
        editor.create_record(0);
        // Two parts of the entry are taken, the first three digits and the four before the last
        // three; the rest stays as in the copied code. So 000 1010201001 0000 110 becomes 182
        // 1010201001 1000 110, and the nines are dropped.
        editor.set_record_cell(col::kod, "18299999999991000999");
        // Too short to be a code, this entry changes nothing, and the record keeps the code made
        // above.
        editor.set_record_cell(col::kod, "777");

        const std::string error = error_of([&] { editor.apply_record(); });
        // The new record is the last one stored. When the save is refused, the message is compared
        // instead, so one column of the cases serves both outcomes.
        EXPECT_EQ(error == "no error" ? stored(u"dohod", "kod str_num calc_mark itog6").back() : error, c.expected);
        EXPECT_EQ(int(editor.record()->table().front()[col::str_num]), c.next_copy_from);
    }
}

TEST_F(Editor, DeletesWhatNothingRefersToAndRestoresWhatHasNoTwin) {
    fill(u"org_sv", "inn", {"занят", "свободен", "*свободен"});
    // Live org 1 refers to "занят", which blocks its deletion. The one that refers to "свободен"
    // is itself deleted and blocks nothing.
    fill(u"org", "inn sv_id", {"1|1", "*2|2"});
    DictionaryEditor editor = editor_of("org_sv");
    const auto remove = [&](std::size_t row, Answer answer) {
        // The question comes before the check for references, so an answer is queued even for the
        // deletion that is refused.
        dialogs.will_answer("Выполнить удаление текущей строки?", answer);
        return error_of([&] { editor.delete_or_restore(row); });
    };

    EXPECT_THAT(remove(0, Answer::yes), HasSubstr("используется в таблице org"));
    remove(1, Answer::no);
    // Row 2 has a live twin in row 1, so it cannot come back until that one is deleted. Restoring
    // asks no question, hence no answer is queued here or below.
    EXPECT_EQ(error_of([&] { editor.delete_or_restore(2); }), "Код есть в классификаторе");
    remove(1, Answer::yes);
    editor.delete_or_restore(2);

    EXPECT_THAT(stored(u"org_sv", "id"), ElementsAre("1", "3"));
    // The refused deletion, the deletion and the restoration; neither the declined question nor the twin.
    EXPECT_THAT(stored(u"protocol", "regim"), ElementsAre("удаление", "удаление", "удаление"));
    editor.shows_deleted = true;
    EXPECT_THAT(shown(editor, "id _deleted"), ElementsAre("1|F", "2|T", "3|F"));
}

TEST_F(Editor, DeletesAnOrganisationOnlyTogetherWithItsReports) {
    fill(u"org", "inn plat_mark org_name", {"1|БД|Сад", "2|БД|Школа"});
    // Organisation 1 has two report rows and organisation 2 has one, in each of two tables, so the
    // test can tell a complete removal from one that takes too much or stops at the first table.
    const Table saved = table_of({integer_field(col::org_id), integer_field(col::month_n)}, {"1|3", "2|3", "1|4"});
    folder().transact([&](Transaction& change) {
        change.create(u"kras_127", saved);
        change.create(u"m_mbt", saved);
    });
    DictionaryEditor editor = editor_of("org");

    // Part of the question is enough to match it.
    dialogs.will_answer("удаление текущей строки", Answer::yes);
    EXPECT_THAT(error_of([&] { editor.delete_or_restore(0); }), HasSubstr("kras_127"));
    dialogs.will_answer("всех отчётов для организации Сад/БД", Answer::no);
    editor.delete_all_data(0);
    EXPECT_EQ(stored(u"kras_127", "org_id").size(), 3);

    // Two questions follow each other, the first for the reports and the second for the
    // organisation's own row. Refusing the first, as above, leaves everything in place and the
    // second is not asked.
    dialogs.will_answer("всех отчётов для организации Сад/БД", Answer::yes);
    dialogs.will_answer("удаление текущей строки", Answer::yes);
    editor.delete_all_data(0);
    for (const auto table : {u"kras_127", u"m_mbt"}) EXPECT_THAT(stored(table, "org_id"), ElementsAre("2"));
    EXPECT_THAT(stored(u"org", "id"), ElementsAre("2"));
}

TEST_F(Editor, RemovesEveryExpenseAdditionButLeavesThemRestorable) {
    fill(u"dop_cl", "ved rasd cst vid kod_dop",
         {"901|0104|0100000010|121|1", "*901|0104|0100000010|121|2", "901|0104|0100000010|244|"});
    DictionaryEditor editor = editor_of("dop_cl");
    dialogs.will_answer("всех записей классификатора", Answer::no);
    // Without a row the command applies to the whole classifier.
    editor.delete_all_data(std::nullopt);
    EXPECT_THAT(stored(u"dop_cl", "id"), ElementsAre("1", "3"));

    dialogs.will_answer("всех записей классификатора", Answer::yes);
    editor.delete_all_data(std::nullopt);
    EXPECT_THAT(stored(u"dop_cl", "id"), IsEmpty());
    EXPECT_THAT(shown(editor, "id"), IsEmpty());
    editor.shows_deleted = true;
    // The records are marked deleted, not removed: all three are still listed, including the one
    // that was deleted beforehand.
    EXPECT_THAT(shown(editor, "id _deleted"), ElementsAre("1|T", "2|T", "3|T"));
}

TEST_F(Editor, KeepsOneRowOfRequisitesForEachInn) {
    fill(u"org", "inn plat_mark full_name", {"1|БД|Сад", "1|ПДД|Сад", "2|БД|Школа", "*3|БД|Клуб"});
    // Inn 1 belongs to two organisations but gets a single new row with a blank kpp. Inn 2 keeps
    // the name and kpp entered for it, although org names it differently. Inn 3 belongs to a
    // deleted organisation, so its row is no longer shown.
    fill(u"org_rek", "inn full_name kpp", {"2|Своё имя|22", "3|Клуб|33"});

    EXPECT_THAT(shown(editor_of("org_rek"), "inn full_name kpp"), ElementsAre("1|Сад|", "2|Своё имя|22"));
}

TEST_F(Editor, ShowsExpenseCodesUnderHeadings) {
    fill(u"rasdel", "rasd r_name", {"0104|Администрации"});
    // A name made of zeros alone counts as none, so the heading of this article is blank.
    fill(u"statya", "cst st_name", {"0100000010|000"});
    fill(u"vid_ras", "vid v_name", {"121|Оплата труда"});
    // A total that a later update brought stands after the others, yet the wider group still heads the narrower.
    fill(u"eco_cl", "eco_st eco_name calc_mark", {"210|Труд|T", "220|Услуги|T", "211|Зарплата|F", "200|Расходы|T"});
    // Three codes give two ordinary lines: KOSGU 212, which eco_cl does not hold, is not shown. A
    // kind found in vid_ras gives its own name to the line, while 244 is not there and "Своё"
    // stays.
    fill(u"ras_cl", "ved rasd cst vid eco_st eco_name",
         {"901|0104|0100000010|121|211|", "901|0104|0100000010|121|212|", "901|0113|0100000020|244||Своё"});
    DictionaryEditor editor = editor_of("ras_cl");

    // The headings of the section and the article stand before their codes, those of the KOSGU and
    // the kind after them. Total 220 has no code here and gives no heading, nor does section 0113,
    // which rasdel does not hold.
    EXPECT_THAT(shown(editor, "rasd cst vid eco_st eco_name calc_mark"),
                ElementsAre("0104||||Администрации|T", "0104|0100000010||||T", "0104|0100000010|121|211|Оплата труда|F",
                            "0104|0100000010|121|200|Расходы|T", "0104|0100000010|121|210|Труд|T",
                            "0104|0100000010|121||Оплата труда|T", "0113|0100000020|244||Своё|F"));
    editor.shows_totals = false;
    EXPECT_THAT(shown(editor, "vid"), ElementsAre("121", "244"));
}

// A total heads every code whose KOSGU begins with its first two digits, and the total of the hundred heads them all;
// a code of a longer kind is named by its three-digit kind, while the heading of that longer kind finds no name.
TEST_F(Editor, HeadsExpenseCodesByTheirFirstDigits) {
    fill(u"rasdel", "rasd r_name calc_mark", {"0100|Общегосударственные вопросы|T", "0104|0000|F"});
    fill(u"statya", "cst st_name", {"0100000010|Аппарат"});
    fill(u"vid_ras", "vid v_name", {"121|Оплата труда", "244|Закупка"});
    fill(u"eco_cl", "eco_st eco_name calc_mark", {"200|Расходы|T", "220|Услуги|T", "221|Связь|T", "226|Прочие|F"});
    fill(u"ras_cl", "ved rasd cst vid eco_st eco_name",
         {"901|0104|0100000010|24401|226|Своё", "901|0104|0100000010|121|000|Своё"});

    // 221 heads 226 because both begin with 22, and 200 heads it as the total of the hundred. Kind
    // 24401 takes its name from 244 on the ordinary line, replacing "Своё". KOSGU 000 brings no
    // heading, not even one for kind 121.
    EXPECT_THAT(shown(editor_of("ras_cl"), "rasd cst vid eco_st eco_name calc_mark"),
                ElementsAre("0104|||||T", "0104|0100000010|||Аппарат|T", "0104|0100000010|121|000|Оплата труда|F",
                            "0104|0100000010|24401|226|Закупка|F", "0104|0100000010|24401|200|Расходы|T",
                            "0104|0100000010|24401|220|Услуги|T", "0104|0100000010|24401|221|Связь|T",
                            "0104|0100000010|24401|||T"));
}

TEST_F(Editor, OptionsWriteTheirSectionAndThePostingConditions) {
    fill(u"templ27", "rasdel", {"1", "2", "2", "3"});
    // Both rows have an amount for the same form, but only the first has a blank condition. The
    // second carries a user's own text, which none of the steps below may touch.
    fill(u"ndnk", "bch dk f1271b u1271b", {"150411000|д|4|", "150411000|к|-4|своё"});
    DictionaryEditor scheme = editor_of("templ27");

    scheme.open();
    // Opening the scheme is enough to write the default condition into the blank cell.
    EXPECT_THAT(stored(u"ndnk", "u1271b"), ElementsAre("subs(kod,1,3)==allt(mainobject.kppp)", "своё"));
    // Planning income in full removes the default condition again, and sets voc_all in every row
    // of the scheme.
    scheme.set_option(option_of(scheme, "Расчет плана по доходам в полном объеме"), true);
    scheme.set_option(option_of(scheme, "Расходы"), true);

    EXPECT_THAT(stored(u"ndnk", "u1271b"), ElementsAre("", "своё"));
    // The subtotal option writes to the two rows of section 2 alone, which is why the income box
    // of section 1 stays off.
    EXPECT_THAT(stored(u"templ27", "voc_itog voc_all"), ElementsAre("F|T", "T|T", "T|T", "F|T"));
    EXPECT_TRUE(scheme.is_option_on(option_of(scheme, "Расходы")));
    EXPECT_FALSE(scheme.is_option_on(option_of(scheme, "Доходы")));
}

TEST_F(Editor, TheIncomeBoxesOfTempl28StayOffWhateverIsStored) {
    // Every setting is stored as T, so a box that shows off does so by rule and not because of its
    // data.
    fill(u"templ28", "rasdel voc_itog voc_adm1", {"1|T|T", "2|T|T"});
    const DictionaryEditor scheme = editor_of("templ28");
    const std::pair<const char*, bool> boxes[] = {
        {"Доходы", false}, {"АДМ Доходов", false}, {"Расходы", true}, {"ГРБС Расходов", true}};
    for (const auto& [caption, usable] : boxes) {
        EXPECT_EQ(scheme.is_option_enabled(option_of(scheme, caption)), usable) << caption;
        EXPECT_EQ(scheme.is_option_on(option_of(scheme, caption)), usable) << caption;
    }
}

// A box stands for the live rows of its section alone: where a scheme has no sources left, their box shows off
// and switching it writes nothing, not even into the deleted row of the sources.
TEST_F(Editor, SectionBoxesOfASchemeWithoutSourcesStayOffAndWriteNothing) {
    fill(u"templ10", "rasds rasdel chet voc_adm1", {"1|1|140110000|T", "1|2|140120000|F", "*1|3|130405000|T"});
    fill(u"templ24", "str_num rasdel voc_itog", {"10|1|F", "20|2|T", "*30|3|T"});
    struct Case {
        const char* table;
        const char* column;
        std::vector<std::pair<const char*, bool>> boxes;
        Lines stored;
    };
    const Case cases[] = {
        {"templ10",
         "voc_adm1",
         {{"АДМ Доходов", true}, {"ГРБС Расходов", false}, {"АДМ ИФДБ", false}},
         {"T", "F", "T"}},
        {"templ24", "voc_itog", {{"Доходы", false}, {"Расходы", true}, {"ИФДБ", false}}, {"F", "T", "T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        DictionaryEditor scheme = editor_of(c.table);
        for (const auto& [caption, on] : c.boxes)
            EXPECT_EQ(scheme.is_option_on(option_of(scheme, caption)), on) << caption;
        // The last box in each case has to be that of the sources, whose single row is deleted.
        scheme.set_option(option_of(scheme, c.boxes.back().first), true);

        EXPECT_FALSE(scheme.is_option_on(option_of(scheme, c.boxes.back().first)));
        // Reads every record, deleted ones included, because stored leaves those out and would not
        // show a write into them.
        EXPECT_EQ(lines_of(folder().read(QString(c.table), every_record), named(c.column)), c.stored);
    }
    // The closing certificate has no subtotals to offer, and the certificate of consolidated receipts neither kind of
    // box.
    const DictionaryEditor closing = editor_of("templ10");
    // The caption is not found, so option_of gives the number of options.
    EXPECT_EQ(option_of(closing, "Расходы"), closing.catalog().options.size());
    const DictionaryEditor receipts = editor_of("templ84");
    EXPECT_EQ(option_of(receipts, "Расходы"), receipts.catalog().options.size());
    EXPECT_EQ(option_of(receipts, "ГРБС Расходов"), receipts.catalog().options.size());
}

// The box shows the setting of the first live row, so a row that comes back must not bring back an old setting.
TEST_F(Editor, ARestoredRowTakesTheSettingsThatWereSwitchedWhileItWasDeleted) {
    fill(u"templ27", "str_num rasdel voc_itog", {"1|1|F", "2|2|F", "3|2|F", "4|3|F"});
    fill(u"org", "inn plat_mark org_name voc_sort", {"1|БД|Сад|F", "2|БД|Школа|F"});
    struct Case {
        const char* table;
        const char* option;
        std::size_t row;
        const char* column;
        Lines expected;
    };
    const Case cases[] = {
        {"templ27", "Расходы", 1, "voc_itog", {"F", "T", "T", "F"}},
        {"org", "Сортировать по краткому наименованию", 0, "voc_sort", {"T", "T"}},
    };
    for (const Case& c : cases) {
        DictionaryEditor editor = editor_of(c.table);
        dialogs.will_answer("Выполнить удаление текущей строки?", Answer::yes);
        // Deletes the row and, two lines below, brings it back. Only the deletion asks, so one
        // answer serves both calls.
        editor.delete_or_restore(c.row);
        editor.set_option(option_of(editor, c.option), true);
        editor.delete_or_restore(c.row);

        // In templ27 the restored row 1 is again the first of section 2. Had it kept its old F,
        // the box would show off while row 2 holds T.
        EXPECT_THAT(stored(QString(c.table), c.column), testing::ElementsAreArray(c.expected)) << c.table;
        EXPECT_TRUE(editor.is_option_on(option_of(editor, c.option))) << c.table;
    }
}

TEST_F(Editor, FundsInTransitRewriteOnlyTheirOwnAccounts) {
    fill(u"ndnk", "bch dk", {"120211510|д", "120211510|к", "120212610|к", "120211610|к", "120111510|д"});
    DictionaryEditor editor = editor_of("ndnk");
    // Switches the option and returns the first character of two conditions for each row, with a
    // blank standing for an empty one. Each row thus takes three characters, such as "(A|", and
    // the whole table can be compared as one text.
    const auto conditions = [&](bool counted) {
        editor.set_option(option_of(editor, "Учитывать средства в пути в ИФДБ"), counted);
        QString initials;  // "(" begins the condition against transit, "A" the one against closing
        for (ConstRow row : editor.rows()) {
            initials += padded(row[TextColumn(u"u123")], 1) + padded(row[TextColumn(u"u1243")], 1) + "|";
        }
        return initials;
    };

    EXPECT_EQ(conditions(false), "((|  |((|  |  |");
    // Counting the funds replaces the condition against transit with the one against closing. Row
    // 3, 120212610, keeps the first in u123 and changes only u1243, and the account in the last
    // row is never touched.
    EXPECT_EQ(conditions(true), "AA|AA|(A|AA|  |");
    // Switching back restores the first and third rows, but the second and fourth, blank at the
    // start, keep the condition against closing.
    EXPECT_EQ(conditions(false), "((|AA|((|AA|  |");
}

// A command of an option writes over the unsaved cells that it changes; the other unsaved cells stay.
TEST_F(Editor, MarkingEveryArticleFederalOverridesAnUnsavedTick) {
    fill(u"statya", "cst st_name voc_fed", {"0100000590|Культура|F", "0110100590|Школы|T", "0200000190|Спорт|F"});
    DictionaryEditor editor = editor_of("statya");
    const FlagColumn voc_fed{u"voc_fed"};
    const TextColumn st_name{u"st_name"};
    editor.set_cell(1, voc_fed, false);
    editor.set_cell(2, st_name, "Физкультура");
    // This option acts as a command: it marks every article even though false is passed. The
    // unsaved F in row 1 is overwritten, while the unsaved name in row 2 is kept for the save
    // below.
    editor.set_option(option_of(editor, "Проставить все федеральные статьи"), false);

    EXPECT_THAT(shown(editor, "voc_fed st_name"), ElementsAre("T|Культура", "T|Школы", "T|Физкультура"));
    dialogs.will_answer("Сохранить изменения?", Answer::yes);
    editor.close();
    EXPECT_THAT(stored(u"statya", "voc_fed st_name"), ElementsAre("T|Культура", "T|Школы", "T|Физкультура"));
}

// Where the classifier holds no tools of its own, the tools that support staff unlock start a record from the
// current row in the tables whose copying is switched on and locked, and from nothing in the others.
TEST_F(Editor, UnlockedToolsCopyTheCurrentRowWhereCopyingIsLockedOn) {
    const std::pair<const char*, bool> tables[] = {
        {"rasdel", true}, {"eco_cl", true}, {"tspgs", true},   {"edizm", true}, {"klassot", true},  {"pril5", true},
        {"pril6", true},  {"pril69", true}, {"pbchet", false}, {"ndnk", false}, {"klas324", false}, {"templ17", false},
    };
    for (const auto& [table, copies] : tables) {
        SCOPED_TRACE(table);
        DictionaryEditor editor = editor_of(table);
        // Totals and deleted rows are passed over, since the check needs an ordinary record to
        // copy from.
        const auto row = editor.rows().find([](ConstRow row) { return is_live(row) && !is_total(row); });
        ASSERT_TRUE(row);
        editor.unlock_tools();
        editor.create_record(row->index());
        // Looks for a column in which the source row has a value. With a column that is blank in
        // the source, a copied and an empty record would look the same.
        const auto filled = std::ranges::find_if(
            editor.columns(), [&](const CatalogColumn& column) { return !row->value(column.name()).is_empty(); });
        ASSERT_NE(filled, editor.columns().end());
        EXPECT_EQ(editor.record()->table().front().value(filled->name()).is_empty(), !copies);
    }
}

TEST_F(Editor, FilterOptionsExcludeEachOtherAndFollowTheCursor) {
    fill(u"pbchet", "chet show_flag show_flag2", {"1|T|F", "2|F|T", "2|T|T", "3|F|F"});
    DictionaryEditor chart = editor_of("pbchet");
    chart.set_option(1, true);
    // Switching on the first filter switches off the second. Account 2 is doubled: the T in its
    // second row does not bring it through this filter, and without a filter it is listed once.
    chart.set_option(0, true);
    EXPECT_THAT(shown(chart, "chet"), ElementsAre("1"));
    EXPECT_FALSE(chart.is_option_on(1));
    chart.set_option(0, false);
    EXPECT_THAT(shown(chart, "chet"), ElementsAre("1", "2", "3"));

    fill(u"ndnk", "bch f121 f1271b f127bn3", {"1|1|0|0", "2|0|4|0", "3|0|0|-6"});
    DictionaryEditor rules = editor_of("ndnk");
    // The cursor stands on f1272b, which is blank in every row, yet the filter goes by all columns
    // of that form: f1271b keeps row 2 and f127bn3 keeps row 3, where -6 counts as filled. Row 1
    // is filled for another form and disappears.
    rules.set_option(option_of(rules, "Показать только заполненные строки"), true, ColumnName(u"f1272b"));
    EXPECT_THAT(shown(rules, "bch"), ElementsAre("2", "3"));
    EXPECT_EQ(rules.highlighted_columns().size(), 7);

    // A condition is no rule: every row stays, and the conditions of the same form still stand out.
    rules.set_option(option_of(rules, "Показать только заполненные строки"), false);
    // The column under the cursor is taken when the option is switched on, so it has to go off
    // before it can follow the cursor to a condition.
    rules.set_option(option_of(rules, "Показать только заполненные строки"), true, ColumnName(u"u1272b"));
    EXPECT_THAT(shown(rules, "bch"), ElementsAre("1", "2", "3"));
    EXPECT_TRUE(rules.is_option_on(option_of(rules, "Показать только заполненные строки")));
    const Columns conditions = rules.highlighted_columns();
    EXPECT_EQ(conditions.size(), 7);
    EXPECT_TRUE(
        std::ranges::all_of(conditions, [](const ColumnName& column) { return column.view().startsWith(u"u127"); }));
}

// The settlement scheme opens on the account of the open report, whose total lines carry the numbers of the
// scheme's totals; those may come before the account's own number.
TEST_F(Editor, TheSettlementSchemeOpensOnTheAccountOfTheOpenReport) {
    fill(u"templ25", "str_num chet calc_mark", {"10|120211000|F", "500||T", "510||T", "600|130404000|F"});
    const Table structure = folder().structure(u"templ25");
    // Opens the scheme as from a report with these lines and returns the account it stands on. No
    // starting row gives nullopt, which keeps it apart from a total row, whose account is blank.
    const auto opened_on = [&](const Lines& report_lines) -> std::optional<std::string> {
        const Table report = rows_of(structure, named("str_num calc_mark"), report_lines);
        const DictionaryEditor scheme(
            context, EditorRequest{.table = "templ25", .report_open = true, .report_line = report_line_of(report)});
        const auto row = scheme.starting_row();
        if (!row) return std::nullopt;
        return scheme.rows()[*row][col::chet].toStdString();
    };
    EXPECT_EQ(opened_on({"600|F", "600|F", "500|T", "510|T"}), "130404000");
    EXPECT_EQ(opened_on({"0|F", "600|F"}), "130404000");
    EXPECT_EQ(opened_on({"500|T", "510|T"}), std::nullopt);
    EXPECT_EQ(opened_on({}), std::nullopt);
}

class Picker : public DictionaryTest {
protected:
    Picker() {
        fill(u"dohod", "kod str_num calc_mark",
             {"00010000000000000000|1|T", "00010102010010000110|3|F", "00011105013050000120|2|F", "*удален|4|F"});
    }

    // Reads the picked rows as line numbers. The picker must have a result by then, since value()
    // fails on an empty one.
    static Lines picked(const DictionaryEditor& picker) { return lines_of(picker.picked().value(), named("str_num")); }
};

TEST_F(Picker, ReturnsTheTickedRowsAndStoresNothing) {
    const Table report = folder().read(u"dohod", {.where = [](ConstRow row) { return row[col::str_num] != 2; }});
    DictionaryEditor picker(context, PickRequest{.form_voc = "FVoc_Dohod",
                                                 .report = report,
                                                 .shown = {col::kod},
                                                 .kosgu_mark = PickRequest::KosguMark::account});
    QStringList captions;
    for (const CatalogColumn& column : picker.columns()) captions << column.caption;
    EXPECT_THAT(captions, ElementsAre("Код дохода", "Вкл. в отчет", "КОСГУ в счет"));
    EXPECT_THAT(picked(picker), ElementsAre("3"));

    picker.set_cell(2, voc::rep_kosgu, true);
    EXPECT_FALSE(picker.choose(2));
    // Ticks are not changes to the table: no question is queued, and the selection outlives close.
    picker.close();
    EXPECT_THAT(picked(picker), ElementsAre("2", "3"));

    // With neither a report nor a code to replace there is nothing to pick, so the result is
    // empty.
    EXPECT_FALSE(DictionaryEditor(context, PickRequest{"FVoc_Dohod"}).picked());
}

TEST_F(Picker, ReplacesACodeByAnotherThatIsNoTotal) {
    DictionaryEditor picker(context, PickRequest{.form_voc = "FVoc_Dohod", .replaced_code = "00010102010010000110"});
    EXPECT_EQ(picker.starting_row(), 1);
    // Row 0 is a total and row 1 the code being replaced. Both are refused and leave no result
    // behind.
    EXPECT_FALSE(picker.choose(0));
    EXPECT_FALSE(picker.choose(1));
    EXPECT_FALSE(picker.picked());
    EXPECT_TRUE(picker.choose(2));
    EXPECT_THAT(picked(picker), ElementsAre("2"));

    // No row has this code, but row 2 differs from it in the first three digits alone, those of
    // the administrator, and is taken as its variant.
    const PickRequest of_other_administrator{.form_voc = "FVoc_Dohod", .replaced_code = "90111105013050000120"};
    EXPECT_EQ(DictionaryEditor(context, of_other_administrator).starting_row(), 2);

    // Of the administrators' variants the list opens on the first that it shows, which goes by line number.
    fill(u"dohod", "kod str_num calc_mark", {"18211105013050000120|9|F", "90211105013050000120|2|F"});
    EXPECT_EQ(DictionaryEditor(context, of_other_administrator).starting_row(), 1);
}

TEST_F(Picker, ReplacesByAnyCodeWhenNoneIsGivenAndTakesTwinsAlong) {
    // An empty code still asks for a replacement, so choose works, but there is no row to start on
    // and none to refuse as identical.
    DictionaryEditor any(context, PickRequest{.form_voc = "FVoc_Dohod", .replaced_code = ""});
    EXPECT_EQ(any.starting_row(), std::nullopt);
    EXPECT_FALSE(any.choose(0));  // a total
    EXPECT_FALSE(any.choose(3));  // deleted
    EXPECT_TRUE(any.choose(1));
    EXPECT_THAT(picked(any), ElementsAre("3"));

    // An administrator may be replaced by itself, and both rows of a doubled code go back.
    fill(u"ved_cl", "ved", {"901", "802", "901"});
    DictionaryEditor same(context, PickRequest{.form_voc = "FVoc_Ved", .replaced_code = "901"});
    EXPECT_TRUE(same.choose(2));
    // The chosen row comes first and its twin after it, whatever their stored order.
    EXPECT_THAT(lines_of(same.picked().value(), named("id ved")), ElementsAre("3|901", "1|901"));
}

TEST_F(Picker, OffersPreparedRowsThroughTheFilter) {
    const Table rows = table_of({text_field(col::kod, 20), integer_field(col::str_num)}, {"в|9", "б|8", "а|7"});
    DictionaryEditor picker(
        context,
        PickRequest{
            .form_voc = "FVoc_Dohod", .report = rows, .filter = std::not_fn(equals(col::str_num, 8)), .rows = rows});

    EXPECT_THAT(shown(picker, "kod"), ElementsAre("а", "в"));
    EXPECT_THAT(picked(picker), ElementsAre("7", "9"));
}

}  // namespace
}  // namespace zelmina

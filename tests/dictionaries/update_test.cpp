/*
 * Checks how an editor brings a dictionary up to date from a delivered file. A test fills the
 * table in the starter folder, makes the file with deliver, runs update and compares the rows and
 * the message with its counts. The file has to be in place before update runs, and the update
 * mode, where one is set, belongs to that editor alone.
 */
#include "fixture.h"

namespace zelmina {
namespace {

class DictionaryUpdate : public DictionaryTest {
protected:
    QString file_of(const QString& table) { return make_folder(folder().path() + "/newvoc") + "/" + table + "v.dbf"; }

    // Deletion marks are set by a year folder, so the file is made in this one and moved.
    void deliver(const QString& table, const QString& names, const Lines& lines) {
        // The file holds just the id and the named fields, so a test can deliver one without, say,
        // ddata.
        const Table structure = folder().structure(table).select(named("id " + names));
        // The empty table comes first because fill takes the structure from the folder.
        folder().transact([&](Transaction& change) { change.create(u"delivered", structure); });
        fill(u"delivered", names, lines);
        copy_file(folder().path() + "/delivered.dbf", file_of(table));
    }
};

TEST_F(DictionaryUpdate, AddsOverwritesRevivesAndWithdraws) {
    fill(u"vid_ras", "vid v_name str_123 itt",
         {"*111|Двойник|1|10", "111|Старое|2|10", "*112|Удален|3|10", "113|Лишний|4|10", "244|Занят|5|10"});
    fill(u"ras_cl", "vid", {"244"});
    deliver(
        "vid_ras", "vid v_name ddata itt",
        {"853|Новый|2026-01-01|0", " 111|Новое|2026-02-03|0", " 112|Вернули||0", "*113|||0", "*244|||0", "*999|||0"});

    editor_of("vid_ras").update();

    // The codes that " 111" and " 112" matched stay as the reports hold them.
    EXPECT_THAT(stored(u"vid_ras", "id vid v_name str_123 ddata itt"),
                ElementsAre("2|111|Новое|2|2026-02-03|10", "3|112|Вернули|3|2026-02-03|10", "5|244|Занят|5||10",
                            "6|853|Новый|0|2026-02-03|10"));
    EXPECT_THAT(dialogs.messages,
                ElementsAre("Выполнено обновление!: Добавлены    1 , обновлены    2 , удалены    1 записи.",
                            HasSubstr("используются:\n244")));
}

TEST_F(DictionaryUpdate, WritesTheDateOnlyWhereTheFileCarriesOne) {
    // A blank date in the file clears the stored 2025-05-05; without the column the stored date
    // stays.
    const std::pair<QString, Lines> cases[] = {
        {"vid v_name ddata", {"111|Новое|", "222|Второе|"}},
        {"vid v_name", {"111|Новое", "222|Второе"}},
    };
    const Lines expected[] = {{"111|Новое|", "222|Второе|"}, {"111|Новое|2025-05-05", "222|Второе|"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        fill(u"vid_ras", "vid v_name ddata", {"111|Старое|2025-05-05"});
        deliver("vid_ras", cases[i].first, cases[i].second);
        editor_of("vid_ras").update();
        EXPECT_EQ(stored(u"vid_ras", "vid v_name ddata"), expected[i]) << cases[i].first.toStdString();
    }
}

TEST_F(DictionaryUpdate, WithdrawsWithoutARuleOnlyWhereTheCatalogAllows) {
    fill(u"pril6", "rasd vid", {"0104|121"});
    deliver("pril6", "rasd vid", {"*0104|121", "*0105|244"});
    fill(u"klas161", "kod", {"01"});
    deliver("klas161", "kod", {"*01"});

    // This one runs first, so its message is the front one. It counts one withdrawal, although the
    // file withdraws two codes.
    editor_of("pril6").update();
    editor_of("klas161").update();

    EXPECT_THAT(stored(u"pril6", "vid"), IsEmpty());
    // The withdrawn code that the table never had is not counted.
    EXPECT_EQ(dialogs.messages.front(),
              "Выполнено обновление!: Добавлены    0 , обновлены    0 , удалены    1 записи.");
    EXPECT_THAT(stored(u"klas161", "kod"), ElementsAre("01"));
}

TEST_F(DictionaryUpdate, TakesWhatTheModeAdmits) {
    deliver("statya", "cst st_name obnov", {"1|фед|", "2|обл|М Ф № 5", "3|фед|", "4|обл|МФ№5"});
    // The tens decide about codes that are here already: 10, 12 and 14 overwrite them, 20, 22 and
    // 24 only add new ones. The units choose the lines: 0 takes all four, 2 those with an empty
    // obnov, and 4 those marked МФ№5, with or without blanks inside.
    const std::pair<int, Lines> cases[] = {
        {10, {"1|фед", "2|обл", "3|фед", "4|обл"}},
        {20, {"1|", "2|", "3|фед", "4|обл"}},
        {12, {"1|фед", "2|", "3|фед"}},
        {22, {"1|", "2|", "3|фед"}},
        {14, {"1|", "2|обл", "4|обл"}},
        {24, {"1|", "2|", "4|обл"}},
    };
    for (const auto& [itt, expected] : cases) {
        // Each mode starts from the same two codes without names.
        fill(u"statya", "cst", {"1", "2"});
        DictionaryEditor editor = editor_of("statya");
        editor.set_update_mode(itt);
        editor.update();
        EXPECT_EQ(stored(u"statya", "cst st_name"), expected) << itt;
    }
    editor_of("statya").update();
    EXPECT_EQ(dialogs.messages.back(), "Для обновления нет записей");
}

class IncomeUpdate : public DictionaryUpdate {
protected:
    IncomeUpdate() {
        fill(u"dohod", "kod str_num k_name obnov",
             {"18210102010010000110|6|Старое|а", "00010102010010000110|5|Старое|а", "00099900000000000000|9|Отменен|а",
              "90110102010010000110|7|Старое|а"});
        deliver("dohod", "kod str_num k_name obnov",
                {"00010102010010000110|100|Новое|б", "00011105013050000120|200|Аренда|б"});
    }
};

TEST_F(IncomeUpdate, CarriesVariantsAlongAndMarksWhatTheFileLacks) {
    editor_of("dohod").update();

    // The codes 182… and 901… differ from the file's 000… in the first three digits only. They
    // take its name and mark and are numbered on from its 100 in table order, as 101 and 102. The
    // code that the file lacks gets a question mark before its old mark.
    EXPECT_THAT(stored(u"dohod", "kod str_num k_name obnov"),
                ElementsAre("18210102010010000110|101|Новое|б", "00010102010010000110|100|Новое|б",
                            "00099900000000000000|9|Отменен|?а", "90110102010010000110|102|Новое|б",
                            "00011105013050000120|200|Аренда|б"));
}

TEST_F(IncomeUpdate, OfNewCodesOnlyDoesNotDoubtTheCodesThatTheFileHas) {
    DictionaryEditor editor = editor_of("dohod");
    editor.set_update_mode(20);
    editor.update();

    EXPECT_THAT(stored(u"dohod", "str_num obnov"), ElementsAre("6|а", "5|а", "9|?а", "7|а", "200|б"));
}

TEST_F(IncomeUpdate, CleanUpEmptiesTheClassifierOnlyWhenItCanRefillIt) {
    DictionaryEditor editor = editor_of("dohod");
    editor.offer_clean_up();  // nothing is in doubt yet
    editor.update();
    const QByteArray whole = read_file(file_of("dohod"));

    // The shortened file must be refused before anything is deleted: the four codes and the one
    // that the update added are still there.
    write_file(file_of("dohod"), whole.left(whole.size() - 200));
    dialogs.will_answer("Выполнить чистку классификатора?", Answer::yes);
    EXPECT_THAT(error_of([&] { editor.offer_clean_up(); }), HasSubstr("dohodv.dbf"));
    EXPECT_EQ(stored(u"dohod", "kod").size(), 5);

    write_file(file_of("dohod"), whole);
    dialogs.will_answer("Выполнить чистку классификатора?", Answer::yes);
    dialogs.messages.clear();
    editor.offer_clean_up();
    EXPECT_THAT(stored(u"dohod", "id str_num"), ElementsAre("2|100", "5|200"));
    // The classifier was emptied first, so both codes of the file come into it anew, under their old ids.
    EXPECT_THAT(dialogs.messages,
                testing::Contains("Выполнено обновление!: Добавлены    2 , обновлены    0 , удалены    0 записи."));
}

}  // namespace
}  // namespace zelmina

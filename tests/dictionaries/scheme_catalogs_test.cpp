/*
 * Holds the catalogs, which describe the dictionaries and the report schemes, against the tables
 * that are delivered with the program. The tests on the StarterCatalogs fixture open editors over
 * a starter folder and switch the option boxes, then read the folder to see which rows were
 * written. The plain tests need no folder: they compare the fields that a catalog names with the
 * delivered tables, and pass old and new scheme rows through carry_over to see which settings
 * survive an update.
 */
#include "app/context.h"
#include "app/form_list.h"
#include "delivery/starter_tables.h"
#include "dictionaries/editor.h"
#include "dictionaries/keep_rules.h"
#include "storage/year_folder.h"
#include "support/folders.h"
#include "support/scripted_dialogs.h"
#include "support/tables.h"

namespace zelmina {
namespace {

// The names are split at single blanks, and their order is the order of the values in the piped
// lines.
Columns columns_named(const char* names) {
    Columns columns;
    for (const QString& name : QString(names).split(u' ')) columns.push_back(ColumnName(name));
    return columns;
}

class StarterCatalogs : public testing::Test {
protected:
    // The order of these members matters: the folder needs the starter's path, and the context is
    // given the folder and the addresses of the dialogs and the clock. Since destruction runs the
    // other way, the context goes before what it points to.
    const StarterFolder starter;
    std::shared_ptr<YearFolder> folder =
        std::make_shared<YearFolder>(starter.year_path(), YearFolder::Options{.durable = false});
    ScriptedDialogs dialogs;
    SystemClock clock;
    Context context{folder, load_settings(*folder), {.dialogs = &dialogs, .clock = &clock}};
};

TEST_F(StarterCatalogs, EveryOneOpensWithAllItsRows) {
    // The form list names its dictionaries by param_str, so a node of class f_voc without a
    // catalog would be an entry with nothing behind it. Nodes of other classes are passed over.
    for (const FormRow& node : context.forms().rows()) {
        if (node.class_name != NodeClass::f_voc) continue;
        EXPECT_TRUE(find_catalog(node.param_str)) << node.param_str.toStdString();
    }
    for (const Catalog& catalog : all_catalogs()) {
        SCOPED_TRACE(catalog.table.toStdString());
        DictionaryEditor editor(context, EditorRequest{catalog.table});
        editor.open();

        const Table shown = editor.rows().filter(editor.shown_rows()).sorted_by(editor.order());
        // The editor may show more rows than the table stores, but fewer would mean that its
        // filter hides some as soon as it opens.
        EXPECT_GE(shown.size(), folder->read(catalog.table).size());
        for (const CatalogColumn& column : editor.columns()) {
            EXPECT_TRUE(shown.has(column.name())) << column.name().name().toStdString();
        }
        // The editor is closed and released before the next catalog is opened, so that nothing it
        // holds reaches the next turn of the loop.
        editor.close();
        editor.release();
    }
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(StarterCatalogs, SectionBoxesOf164ReachTheSourcesInSectionFour) {
    // The lines are added to the delivered ones, so the expectation covers the whole table:
    // wherever the flag is set, the section must be 4. Contains is needed beside Each, because
    // Each also holds for an empty list and would pass if the box had written nothing.
    const Columns columns = columns_named("rasdel voc_adm1");
    folder->transact([&](Transaction& change) {
        change.append(u"templ64", rows_of(starter_table(u"templ64"), columns, {"2|F", "3|F", "4|F"}));
    });
    DictionaryEditor editor(context, EditorRequest{"templ64"});
    const auto& options = editor.catalog().options;

    // A box is addressed by its place among the catalog's options, and looking it up by caption
    // keeps the test independent of their order. A caption that is not found would give the number
    // of options, one past the last box.
    editor.set_option(std::ranges::find(options, u"АДМ ИФДБ"_s, &CatalogOption::caption) - options.begin(), true);

    const Table switched = folder->read(u"templ64").filter(equals(FlagColumn(u"voc_adm1"), true));
    EXPECT_THAT(lines_of(switched, columns), testing::AllOf(testing::Contains("4|T"), testing::Each("4|T")));
}

// 0503175 has no incomes; the other two boxes reach a code section in every section of the report.
TEST_F(StarterCatalogs, SectionBoxesOf175ReachACodeSectionInEveryPart) {
    // The table is emptied first, so the full result can be compared. The line "1|1|T" belongs to
    // the incomes and has its flag set, yet their box is neither enabled nor on. Switching on the
    // expenses writes T into code section 2 of parts 1 and 4 and leaves "1|3|F" alone, which is
    // why the box for the sources stays off.
    const Columns columns = columns_named("rasdeln rasdel voc_adm1");
    folder->transact([&](Transaction& change) {
        change.erase(u"templ75", {});
        change.append(u"templ75", rows_of(starter_table(u"templ75"), columns, {"1|2|F", "1|3|F", "4|2|F", "1|1|T"}));
    });
    DictionaryEditor editor(context, EditorRequest{"templ75"});
    const auto& options = editor.catalog().options;
    const auto box = [&](const QString& caption) {
        return std::size_t(std::ranges::find(options, caption, &CatalogOption::caption) - options.begin());
    };
    EXPECT_FALSE(editor.is_option_enabled(box("АДМ Доходов")));
    EXPECT_FALSE(editor.is_option_on(box("АДМ Доходов")));

    editor.set_option(box("ГРБС Расходов"), true);

    EXPECT_TRUE(editor.is_option_on(box("ГРБС Расходов")));
    EXPECT_FALSE(editor.is_option_on(box("АДМ ИФДБ")));
    EXPECT_EQ(lines_of(folder->read(u"templ75"), columns), (Lines{"1|2|T", "1|3|F", "4|2|T", "1|1|T"}));
}

// The box for the Keysystems export shows the setting of the first line and writes it into every line at once.
TEST_F(StarterCatalogs, IndivisibleLinesBoxOf177ShowsTheFirstLineAndWritesEveryLine) {
    const Columns columns = columns_named("str_num voc_null1");
    // The first line differs from the other two on purpose: a box that looked at any line or at
    // the last one would show as on here.
    folder->transact([&](Transaction& change) {
        change.erase(u"templ77", {});
        change.append(u"templ77", rows_of(starter_table(u"templ77"), columns, {"10|F", "20|T", "999|T"}));
    });
    DictionaryEditor editor(context, EditorRequest{"templ77"});
    editor.open();
    const auto& options = editor.catalog().options;
    const std::size_t box =
        std::ranges::find(options, u"Обнулить классификацию по неделимым строкам"_s, &CatalogOption::caption) -
        options.begin();
    // The index is used on the next line, so a caption that was not found has to end the test
    // before it reads past the options.
    ASSERT_LT(box, options.size());
    EXPECT_EQ(options[box].group, u"Для экспорта в Кейсистемс"_s);
    EXPECT_FALSE(editor.is_option_on(box));

    editor.set_option(box, true);

    EXPECT_TRUE(editor.is_option_on(box));
    EXPECT_EQ(lines_of(folder->read(u"templ77"), columns), (Lines{"10|T", "20|T", "999|T"}));
    // The editor keeps rows of its own, loaded when it was opened, so both these and the stored
    // table have to show the new setting.
    EXPECT_EQ(lines_of(editor.rows().filter(editor.shown_rows()), columns), (Lines{"10|T", "20|T", "999|T"}));
    EXPECT_THAT(dialogs.messages, IsEmpty());
    editor.close();
    editor.release();
}

// The editor tolerates a field that a table lacks, so a misspelt name would only show as an empty column, a dead
// check box or a setting lost at the next scheme update.
TEST(SchemeCatalogs, NameOnlyFieldsThatTheDeliveredSchemesHave) {
    for (const Catalog& catalog : all_catalogs()) {
        // Only the tables of report schemes are examined here; the test of the starter settings
        // takes the remaining ones.
        if (!catalog.table.startsWith(u"temp")) continue;
        SCOPED_TRACE(catalog.table.toStdString());
        const Table scheme = starter_table(catalog.table);

        // Gathers the names that are used without a field description: the key, the order, the
        // columns of the boxes, and the keys by which the keep rules find an old line. They are
        // checked for presence alone, whereas the grid's columns must agree in kind as well.
        Columns named = catalog.key + catalog.order;
        for (const CatalogColumn& column : catalog.columns) {
            // The next line asks the scheme for this very field, so a missing one ends the whole
            // test here instead of being counted as one more failure.
            ASSERT_TRUE(scheme.has(column.name())) << column.name().name().toStdString();
            EXPECT_EQ(scheme.field(column.name()).kind(), column.field.kind()) << column.name().name().toStdString();
            if (column.keep) named = named + column.keep->key;
        }
        for (const CatalogOption& option : catalog.options) {
            named.push_back(option.column);
            if (option.keep) named = named + option.keep->key;
        }
        for (const ColumnName& name : named) EXPECT_TRUE(scheme.has(name)) << name.name().toStdString();
    }
}

// A dictionary's box above the grid stores its setting in every row and shows it from the first one; a delivered
// row without it carries the setting off when it comes first, as after next year's transfer of the full articles.
TEST(StarterSettings, AreDeliveredInEveryRowOfTheirDictionary) {
    for (const Catalog& catalog : all_catalogs()) {
        if (catalog.table.startsWith(u"temp")) continue;
        const Table delivered = starter_table(catalog.table);
        for (const CatalogOption& option : catalog.options) {
            // One value for the whole table can be expected only of a box without a section and
            // without a key in its keep rule. A box bound to a section writes just some of the
            // rows, and a box without a column has nothing to compare.
            if (option.column.empty() || option.section || (option.keep && !option.keep->key.empty())) continue;
            // A table delivered without rows has no distinct value at all, so it would fail the
            // comparison with 1 although nothing in it disagrees.
            if (!delivered.has(option.column) || delivered.empty()) continue;
            EXPECT_EQ(delivered.distinct({option.column}).size(), 1u)
                << catalog.table.toStdString() << ": " << option.column.name().toStdString();
        }
    }
}

TEST(SchemeCatalogs, KeepTheUsersSettingsOverASchemeUpdate) {
    // One update of a scheme: the user's lines before it, the lines delivered with it and the
    // lines expected after it, all written by the same column names. A column that is not named is
    // not compared, so a case speaks only for the fields it lists.
    struct Case {
        const char* what;
        const char* table;
        int month;
        const char* columns;
        Lines old_rows, delivered, expected;
    };
    const Case cases[] = {
        {"by account, whatever its new line number; the mapping is the new one",
         "templ25",
         11,
         "str_num chet show_flag ras_korr z_127",
         {"1|130404000|T|130405000|old"},
         {"1|120551000|F||new", "2|130404000|F||new"},
         {"1|120551000|F||new", "2|130404000|T|130405000|new"}},
        {"the annual report starts without the monthly limit on accounts",
         "templ25",
         12,
         "str_num chet show_flag ras_korr",
         {"1|130404000|T|130405000"},
         {"1|130404000|F|"},
         {"1|130404000|T|"}},
        {"thresholds by part, an option from the first line",
         "templ75",
         3,
         "str_num rasdeln limit voc_128",
         {"2|2|700|F", "1|1|500|T"},
         {"1|1|0|F", "2|2|0|F", "3|2|0|F", "4|3|9|F"},
         {"1|1|500|T", "2|2|700|T", "3|2|700|T", "4|3|9|T"}},
        {"subtotals of the expenses only",
         "templ28",
         3,
         "str_num rasdel voc_itog voc_plan",
         {"1|2|T|T", "2|3|T|T"},
         {"1|2|F|F", "2|3|F|F"},
         {"1|2|T|F", "2|3|F|F"}},
        {"code lists by the printed line code",
         "templ487",
         3,
         "str_num ctr cst ist",
         {"10|00100|9900100000|old"},
         {"10|00050||new", "20|00100||new"},
         {"10|00050||new", "20|00100|9900100000|new"}},
        {"the print of unexecuted assignments only from line 1, codes line by line, the order by articles never",
         "templ17",
         3,
         "str_num str_voc rasdel voc_prn1 voc_sort voc_prn kod",
         {"1|1|1|T|T|T|00010000000000000000", "2|10|2|T|T|T|00001000000000000000"},
         {"1|1|1|F|F|F|", "2|10|2|F|F|F|", "3|20|2|F|F|F|"},
         {"1|1|1|T|F|T|00010000000000000000", "2|10|2|F|F|T|00001000000000000000", "3|20|2|F|F|T|"}},
        // The result of execution marked "-" tells the consolidated execution that the budget plans a deficit; the
        // sources' total alone keeps its plan from the members' reports.
        {"a line's code and plan mark stay its own, beside the lines of its section",
         "templ17",
         3,
         "str_num rasdel kod it_plan",
         {"2000000|2|00096000000000000000|F", "4500000|2|-|F", "5000010|3||T", "5200020|3|00001000000000000000|F"},
         {"2000000|2||F", "4500000|2||F", "5000010|3||F", "5200020|3||F"},
         {"2000000|2|00096000000000000000|F", "4500000|2|-|F", "5000010|3||T", "5200020|3|00001000000000000000|F"}},
        {"the consolidation switch only from line 999 to line 999",
         "templs20",
         3,
         "str_num voc_kons voc_ost",
         {"10|F|T", "999|F|T"},
         {"10|T|F", "20|T|F", "999|T|F"},
         {"10|T|T", "20|T|T", "999|F|T"}},
        {"an institution's account keeps only its import code in December, and never its place in the tree",
         "templ725",
         12,
         "str_num chet pr_den1 ras_korr v_kosgu show_flag",
         {"1|120551000|T|130405000|150|T"},
         {"1|120551000|F|||F"},
         {"1|120551000|F||150|F"}},
        {"of the consolidated execution only the target articles",
         "templ317",
         3,
         "str_num rasdel voc_cst voc_510 voc_obor",
         {"1|1|T|T|T"},
         {"1|1|F|F|F"},
         {"1|1|T|F|F"}},
        {"the digits and the deviation of the execution only from a section 9, though another line has its code",
         "templ64",
         3,
         "rasdel str_num kol_zn sumst proc_1 voc_las",
         {"1|10|5|3|30|T", "9|10|8|4|30|F", "9|700|6|2|30|F"},
         {"1|10|14|0|25|F", "2|200|17|0|25|F", "4|700|0|0|0|F"},
         {"1|10|8|4|25|T", "2|200|17|0|25|T", "4|700|6|2|0|T"}},
        {"transfers by part; the zeroed articles only from a part 9, which the form has not",
         "templ324",
         3,
         "rasdel str_num voc_adm proc_ot voc_null voc_sum",
         {"1|1|F|0|T|T", "3|1|T|7|T|T"},
         {"1|1|T|0|F|F", "2|1|T|0|F|F", "3|1|T|5|F|F"},
         {"1|1|F|0|F|T", "2|1|T|0|F|T", "3|1|T|7|F|T"}},
        {"the codes of the indivisible lines only from line 999",
         "templ77",
         3,
         "str_num vid eco_st voc_null1 voc_kbk",
         {"10|111|211|T|T", "999|119|213|T|T"},
         {"10|||F|F", "999|||F|F"},
         {"10|||F|T", "999|119|213|T|T"}},
        {"the debts' code switches only from a section 20, the thresholds by part, the print never",
         "templ769",
         3,
         "rasdeln rasdel str_num voc_kosgu voc_bk limit voc_name voc_adm",
         {"1|2|1|T|T|500|T|F", "2|20|2|T|F|700|T|F"},
         {"1|2|1|F|F|0|F|T", "2|20|2|F|T|0|F|T"},
         {"1|2|1|F|F|500|F|F", "2|20|2|T|F|700|F|F"}},
        {"the sections of the closing certificate only from a code section 10",
         "templ710",
         3,
         "rasds rasdel str_num chet voc_rasd voc_obor",
         {"1|2|1|130405000|T|T", "1|10|2|130405000|T|T"},
         {"1|2|1|130405000|F|F", "1|10|2|130405000|F|F"},
         {"1|2|1|130405000|F|T", "1|10|2|130405000|T|T"}},
        {"the obligations' head code by code section; a section switch of the form never",
         "templ775",
         3,
         "rasdeln rasdel str_num voc_adm1 limit voc_rasd voc_1",
         {"1|2|1|T|300|T|T", "1|3|2|F|300|T|T"},
         {"1|2|1|F|0|F|F", "2|3|2|T|0|F|F", "3|2|3|F|0|F|F"},
         {"1|2|1|T|300|F|T", "2|3|2|F|0|F|T", "3|2|3|T|0|F|T"}},
    };
    // The case of templ75 shows two kinds of rule at once. The limit goes by part: 700 reaches
    // both lines of part 2, and part 4, which is new, keeps its delivered 9. The flag voc_128 goes
    // from one old line to every new one, and that line is the one with the lowest str_num, not
    // the one stored first, since the result is T.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Table structure = starter_table(QString(c.table));
        const Columns columns = columns_named(c.columns);

        // The catalog is dereferenced without a check, so a case may only name a table that has
        // one. The old rows come before the delivered ones; exchanged, the call would still
        // compile and carry the settings the wrong way.
        const Table updated = carry_over(*find_catalog(QString(c.table)), rows_of(structure, columns, c.old_rows),
                                         rows_of(structure, columns, c.delivered), c.month);

        EXPECT_EQ(lines_of(updated, columns), c.expected);
    }
}

}  // namespace
}  // namespace zelmina

#include "ui/exchange/map_dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTableView>

#include "delivery/demo/municipality.h"
#include "exchange/import/map_settings.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "ui/grid/grid.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

constexpr TextColumn set_id{u"set_id"}, repkey{u"repkey"};
constexpr IntColumn tip{u"tip"};

// Each entry of a field's drop-down lists names the column once, beside its caption: the type of the value, and, with
// the report shown in the main window, the column of the report that receives it.
TEST(MapDialog, TheListsOfAFieldNameEachColumnOnceBesideItsCaption) {
    DemoContext demo(demo::Role::school);
    const auto report =
        make_report(demo.context, demo.context.forms().at(u"0503127_d"_s), {demo::school.id, 12, Caller::window});
    report->load();
    MapSettings map(demo.context, {.key = "0503127_d", .caption = "Парус", .type = 2}, report.get());
    const auto offered = [](Grid& grid, int line, const ColumnName& column) {
        grid.set_current(line, column);
        grid.view()->setFocus();
        press_key(*grid.view(), Qt::Key_F2);
        QComboBox* list = nullptr;
        for (QComboBox* editor : grid.findChildren<QComboBox*>()) {
            if (editor->isVisible()) list = editor;
        }
        QStringList items;
        for (int item = 0; list && item < list->count(); ++item) items << list->itemText(item);
        if (list) press_key(*list, Qt::Key_Escape);
        return items;
    };

    Modals modals;
    modals.will_drive("Настройки отчета. Парус", [&](QWidget& dialog) {
        Grid& grid = *dialog.findChild<Grid*>();
        EXPECT_THAT(offered(grid, 3, ColumnName(u"f_typ")), ElementsAre("C  текст", "N  сумма"));
        const QStringList columns = offered(grid, 3, ColumnName(u"col_im"));
        ASSERT_FALSE(columns.isEmpty());
        EXPECT_EQ(columns.front(), u"k_name  1.Наименование показателя");
        EXPECT_TRUE(columns.contains(u"plan  4.Утвержденные бюджетные назначения"));
        press(dialog, "Отменить");
    });
    EXPECT_FALSE(edit_map(nullptr, map));
}

// For whoever keeps the maps: after Ctrl+Q a right click opens the stored field rows, and while the map being set up
// holds no row, F5 there copies the map under the cursor into it and closes the settings unsaved.
TEST(MapDialog, AfterTheServiceChordCopiesAStoredMapIntoAnEmptyOne) {
    DemoContext demo(demo::Role::school);
    const auto map_rows = [&](QStringView table, const TextColumn& key, const QString& wanted, int type) {
        return demo.folder().read(table,
                                  {.where = [&](ConstRow row) { return row[key] == wanted && row[tip] == type; }});
    };
    const Columns fields{ColumnName(u"f_num"), ColumnName(u"col_num"), ColumnName(u"f_typ"), ColumnName(u"col_im")};
    // Парус's map of 0503127's expenses is to be that of its incomes.
    MapSettings map(demo.context, {.key = "0503127_r", .caption = "Парус", .type = 2});
    ASSERT_TRUE(map.is_empty());

    Modals modals;
    modals.will_drive("Настройки отчета. Парус", [&](QWidget& dialog) {
        QAbstractButton& stored = button(dialog, "Исходные настройки");
        Q_EMIT stored.customContextMenuRequested({});  // without the chord nothing opens
        press_key(dialog, Qt::Key_Q, Qt::ControlModifier);
        modals.will_drive("F5 -копировать в текущие настройки", [&](QWidget& view) {
            Grid& grid = *view.findChild<Grid*>();
            const auto incomes = grid.rows().find(
                [](ConstRow row) { return row[set_id] == u"0503127_d" && row[tip] == map_source::parus; });
            ASSERT_TRUE(incomes);
            grid.set_current(incomes->index());
            press_key(view, Qt::Key_F5);
        });
        Q_EMIT stored.customContextMenuRequested({});
    });
    EXPECT_FALSE(edit_map(nullptr, map));

    EXPECT_THAT(lines_of(map_rows(u"xl_comp", set_id, "0503127_r", 2), fields),
                ElementsAre("1|1|C|k_name", "2|2|C|schem_str", "3|3|C|kod", "4|4|N|plan", "5|5|N|k_fact",
                            "6|6|N|b_fact", "7|7|N|n_fact", "8|8|N|fact", "9|9|N|saldo"));
    EXPECT_THAT(lines_of(map_rows(u"xl_set", repkey, "0503127_r", 2), {ColumnName(u"vid"), ColumnName(u"begkey")}),
                ElementsAre("0503127_r|Наименование показателя"));
    // The map that was copied stays as it was.
    EXPECT_EQ(map_rows(u"xl_comp", set_id, "0503127_d", 2).size(), 9u);
}

// A right click on "Отменить" lists the field rows being edited; what is typed there is saved with the dialog.
TEST(MapDialog, ARightClickOnCancelShowsTheWorkingListWhichIsSavedWithTheDialog) {
    DemoContext demo(demo::Role::school);
    MapSettings map(demo.context, {.key = "0503127_d", .caption = "Парус", .type = 2});
    ASSERT_EQ(map.fields.size(), 9u);

    Modals modals;
    modals.will_drive("Настройки отчета. Парус", [&](QWidget& dialog) {
        modals.will_drive("Рабочая копия xl_comp", [&](QWidget& view) {
            Grid& grid = *view.findChild<Grid*>();
            EXPECT_EQ(grid.rows().size(), 9u);
            EXPECT_EQ(grid.rows()[1][TextColumn(u"f_name")], u"поле2");
            grid.set_current(1, ColumnName(u"col_num"));
            grid.setFocus();
            type(view, "7\n");
            view.close();
        });
        Q_EMIT button(dialog, "Отменить").customContextMenuRequested({});
        EXPECT_EQ(dialog.findChild<Grid*>()->rows()[1][IntColumn(u"col_num")], 7);
        press(dialog, "Применить");
    });
    EXPECT_TRUE(edit_map(nullptr, map));
    const Table stored =
        demo.folder().read(u"xl_comp", {.where = [](ConstRow row) {
                               return row[set_id] == u"0503127_d" && row[tip] == 2 && row[IntColumn(u"f_num")] == 2;
                           }});
    EXPECT_THAT(lines_of(stored, {ColumnName(u"col_num")}), ElementsAre("7"));
}

}  // namespace
}  // namespace zelmina

// Opens every node of the tree under every tab, in the working folder of each role, as a new user would.

#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

#include "app/organisations.h"
#include "app/settings.h"
#include "app/turnover_files.h"
#include "delivery/archives.h"
#include "reports/engine/registry.h"
#include "service/operational_data.h"
#include "storage/year_folder.h"
#include "support/demo_month.h"
#include "ui/main/form_tree.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

class TreeWalk : public testing::TestWithParam<demo::Role> {
protected:
    const DemoFolder demo{GetParam()};
    Modals modals;
    WindowStation station{demo};
};

// A month of the year: its export in res/ and «Отчетная дата» set to the first of the next month, as the tour says.
bool set_to_month(const DemoFolder& demo, int month) {
    copy_the_months_export(demo.path(), month);
    YearFolder folder(demo.year_path(), {.durable = false});
    Settings settings = load_settings(folder);
    settings.qmembase.month_bas = month;
    save_settings(folder, settings);
    return true;
}

// The ends of the first three quarters, in the roles whose quarter is consolidated.
class TreeWalkInQuarter : public testing::TestWithParam<std::tuple<demo::Role, int>> {
protected:
    const DemoFolder demo{std::get<0>(GetParam())};
    const int month = std::get<1>(GetParam());
    const bool set = set_to_month(demo, month);
    Modals modals;
    WindowStation station{demo};
};

// The next year as «СЕРВИС» opens it, the year raised by one and applied, with its January calculated for each of
// the folder's organisations from the file that the accounting program has exported for it.
class TreeWalkInNextYear : public testing::TestWithParam<demo::Role> {
protected:
    TreeWalkInNextYear() {
        modals.will_drive("Настройки", [](QWidget& window) {
            window.findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly)->setCurrentIndex(1);
            auto* year = window.findChild<QSpinBox*>();
            year->stepUp();
            Q_EMIT year->editingFinished();
            press(window, "Применить");
        });
        station.click_node(u"FSet");
        station.clock.advance(14 * 24 * 3600);  // the second week of January
        station.beforehand([](Context& context, ScriptedDialogs& dialogs) {
            const QString copies = context.workplace.dfoxusf_0 + u'/' + QString::number(context.year());
            for (const Organisation& organisation : Organisations(context.folder()).all()) {
                if (QFile::exists(turnover_file(copies, organisation.inn)))
                    dialogs.will_answer("Расчет будет выполнен из резервной копии файла", Answer::yes);
                calculate_all_reports(context, &organisation);
            }
        });
    }

    const DemoFolder demo{GetParam()};
    const bool archives = (install_archives(demo.path()), true);
    Modals modals;
    WindowStation station{demo};
};

std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + " / ";
    return text;
}

std::vector<QTreeWidgetItem*> items_of(QTreeWidget& tree) {
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) items.push_back(*it);
    return items;
}

void expect_every_form_of_every_tab_opens(WindowStation& station, Modals& modals) {
    show_window(station.window);
    auto* tree = station.window.findChild<FormTree*>();
    auto* tabs = station.window.findChild<QTabBar*>();
    const QBrush grey = tree->palette().brush(QPalette::Disabled, QPalette::Text);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QString caption = tabs->tabText(tab);
        station.click_tab(caption);
        auto* list = station.window.findChild<QTreeWidget*>("org_list");
        ASSERT_GT(list->topLevelItemCount(), 0) << caption.toStdString();
        const QString inn = list->topLevelItem(0)->text(1);
        station.click_organisation(inn);
        tree->expandAll();
        int reports = 0;
        for (QTreeWidgetItem* item : items_of(*tree)) {
            if (item->childCount() > 0) continue;
            const QString name = item->text(0);
            SCOPED_TRACE(caption.toStdString() + ": " + name.toStdString());
            EXPECT_NE(item->foreground(0), grey) << caption.toStdString() << ": " << name.toStdString();
            const std::vector<FormRow> rows = station.run.context.forms().rows();
            const auto form =
                std::ranges::find_if(rows, [&](const FormRow& row) { return tree->item_of(row) == item; });
            ASSERT_NE(form, rows.end());
            if (form->class_name != NodeClass::base_frame) continue;
            ++reports;
            modals.messages.clear();
            station.window.command([&] { station.window.choose_node(*form); });
            EXPECT_TRUE(station.window.report() != nullptr)
                << caption.toStdString() << ": " << name.toStdString() << " " << joined(modals.messages);
            if (station.window.report()) {
                EXPECT_NE(station.window.report()->org_id(), 0) << name.toStdString();
                // What the demo has saved is as «Итоги» leaves it: leaving it untouched asks nothing.
                EXPECT_FALSE(station.window.report()->changed()) << caption.toStdString() << ": " << name.toStdString();
            }
            EXPECT_TRUE(modals.messages.empty())
                << caption.toStdString() << ": " << name.toStdString() << " " << joined(modals.messages);
            // The header gives the form's whole title, however long, in the room beside the view bar.
            if (station.window.report()) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                const auto* header = station.window.findChild<QLabel*>("title");
                const QRect room = header->contentsRect();
                const QRect needed = header->fontMetrics().boundingRect(
                    QRect(room.topLeft(), QSize(room.width(), 1000)), Qt::TextWordWrap, header->text());
                EXPECT_EQ(header->text(), form->label().simplified()) << caption.toStdString();
                EXPECT_LE(needed.height(), room.height()) << caption.toStdString() << ": " << name.toStdString();
            }
            // The caption names the form, the organisation and its INN; on "все" the report is only looked at.
            const QString title = station.window.windowTitle();
            EXPECT_TRUE(title.endsWith(u' ' + inn)) << title.toStdString();
            EXPECT_EQ(title.startsWith(u"Вкладка \"Все\" в режиме просмотра. "), caption == u"все")
                << title.toStdString();
        }
        EXPECT_GT(reports, 0) << caption.toStdString();
    }
}

// The editors of the dictionaries and schemes, the settings and the panel of operational data: whatever a node of
// the tree opens beside the reports opens in every role, under every tab, without a word of refusal.
void expect_every_other_node_of_every_tab_opens(WindowStation& station, Modals& modals) {
    show_window(station.window);
    auto* tree = station.window.findChild<FormTree*>();
    auto* tabs = station.window.findChild<QTabBar*>();
    const std::vector<FormRow> rows = station.run.context.forms().rows();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QString caption = tabs->tabText(tab);
        station.click_tab(caption);
        tree->expandAll();
        // An editor may build the tree anew, so the nodes are read before any is chosen.
        std::vector<FormRow> nodes;
        for (QTreeWidgetItem* item : items_of(*tree)) {
            const auto form =
                std::ranges::find_if(rows, [&](const FormRow& row) { return tree->item_of(row) == item; });
            if (item->childCount() == 0 && form != rows.end() &&
                one_of(form->class_name, NodeClass::f_voc, NodeClass::fset, NodeClass::f_oper_data_cont)) {
                nodes.push_back(*form);
            }
        }
        EXPECT_FALSE(nodes.empty()) << caption.toStdString();
        for (const FormRow& form : nodes) {
            const std::string where = caption.toStdString() + ": " + form.form_name.trimmed().toStdString();
            bool opened = false;
            const bool is_modal = form.class_name != NodeClass::f_oper_data_cont;
            if (is_modal) {
                modals.will_drive("", [&](QWidget& window) {
                    opened = true;
                    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
                        dialog->reject();
                    } else {
                        window.close();
                    }
                });
            }
            modals.messages.clear();
            station.window.command([&] { station.window.choose_node(form); });
            EXPECT_TRUE(is_modal ? opened : station.window.state().panel_shown) << where;
            EXPECT_TRUE(modals.messages.empty()) << where << " " << joined(modals.messages);
        }
    }
}

TEST_P(TreeWalk, EveryFormOfEveryTabOpens) {
    expect_every_form_of_every_tab_opens(station, modals);
}

TEST_P(TreeWalk, EveryOtherNodeOfEveryTabOpens) {
    expect_every_other_node_of_every_tab_opens(station, modals);
}

// March as the tour has it made, and June and September as a new accountant makes them.
TEST_P(TreeWalkInQuarter, EveryFormOfEveryTabOpens) {
    ASSERT_EQ(station.window.context().ReportMonth(), month);
    expect_every_form_of_every_tab_opens(station, modals);
}

TEST_P(TreeWalkInQuarter, EveryOtherNodeOfEveryTabOpens) {
    expect_every_other_node_of_every_tab_opens(station, modals);
}

TEST_P(TreeWalkInNextYear, EveryFormOfEveryTabOpens) {
    ASSERT_EQ(std::pair(station.run.context.year(), station.window.month()), std::pair(ZELMINA_YEAR + 1, 1));
    // The library has executed January, so its empty assignments of the sources are created as «Создать отчет»
    // creates them: with no earlier month of the year to take over, in the code picker, which it leaves.
    if (GetParam() == demo::Role::library) {
        modals.will_drive("Источники финансирования дефицита бюджета", [](QWidget& window) { window.close(); });
    }
    expect_every_form_of_every_tab_opens(station, modals);
}

TEST_P(TreeWalkInNextYear, EveryOtherNodeOfEveryTabOpens) {
    expect_every_other_node_of_every_tab_opens(station, modals);
}

INSTANTIATE_TEST_SUITE_P(Roles, TreeWalkInNextYear, testing::Values(demo::Role::library, demo::Role::budgets));

INSTANTIATE_TEST_SUITE_P(Roles, TreeWalkInQuarter,
                         testing::Combine(testing::Values(demo::Role::financial_body, demo::Role::budgets),
                                          testing::Values(3, 6, 9)));

INSTANTIATE_TEST_SUITE_P(Roles, TreeWalk,
                         testing::Values(demo::Role::chief_administrator, demo::Role::financial_body,
                                         demo::Role::school, demo::Role::library, demo::Role::culture_house,
                                         demo::Role::sports_school, demo::Role::budgets));

}  // namespace
}  // namespace zelmina

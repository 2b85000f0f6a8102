/*
 * Builds a running program over a test folder and turns a test's requests into clicks and signals
 * on the main window's own widgets. List rows and tabs are clicked at the centre of their
 * rectangle, so a click takes the same way through Qt as a user's.
 */
#include "ui/support/station.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTabBar>

#include "storage/paths.h"
#include "storage/year_folder.h"
#include "ui/dictionaries/open_editor.h"
#include "ui/main/form_tree.h"

namespace zelmina {
namespace {

// The context keeps the addresses of `dialogs` and `clock`, so both must outlive it. Stations on
// one folder share the postings path, but each machine has a TmpDir of its own under it.
Context opened(const TestFolder& files, const Station& who, Dialogs& dialogs, const Clock& clock) {
    const auto year = std::make_shared<YearFolder>(files.year_path(), YearFolder::Options{.durable = false});
    Context context(year, load_settings(*year),
                    {.dialogs = &dialogs,
                     .clock = &clock,
                     .station = who,
                     .WorkDir = files.path(),
                     .TmpDir = make_folder(files.postings_path() + u'/' + who.machine),
                     .dfoxusf = files.postings_path(),
                     .dfoxusf_0 = files.postings_path()});
    zeadmin(context);
    return context;
}

void click(QTreeWidget& list, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers) {
    if (!item) throw Error("The list does not show it");
    // A row out of view has its rectangle outside the viewport, where the click would miss.
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualItemRect(item).center());
}

}  // namespace

// The members' order of declaration matters: `dialogs` and `clock` before `run`, and `run` before
// `window`.
WindowStation::WindowStation(const TestFolder& folder, const Station& who)
    : run(opened(folder, who, dialogs, clock), FileClaim(folder.postings_path() + u'/' + who.machine + "/claim")),
      window(run) {
    dialogs.set_main_window(&window);
    dialogs.code_picker = std::bind_front(pick_codes, std::ref(run.context));
    show_window(window);
}

void WindowStation::click_organisation(QStringView inn, Qt::KeyboardModifiers modifiers) {
    auto* list = window.findChild<QTreeWidget*>("org_list");
    click(*list, list->findItems(inn.toString(), Qt::MatchExactly, 1).value(0), modifiers);
}

void WindowStation::click_node(QStringView form_num) {
    auto* tree = window.findChild<FormTree*>();
    click(*tree, tree->item_of(run.context.forms().at(form_num)), {});
}

void WindowStation::click_tab(const QString& caption) {
    auto* tabs = window.findChild<QTabBar*>();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->tabText(tab) == caption) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    }
}

void WindowStation::choose_item(const QString& combo_box, int item) {
    auto* box = window.findChild<QComboBox*>(combo_box);
    box->setCurrentIndex(item);
    // setCurrentIndex does not emit `activated`, which Qt keeps for a user's choice.
    Q_EMIT box->activated(item);
}

void WindowStation::beforehand(const std::function<void(Context&, ScriptedDialogs&)>& work) const {
    ScriptedDialogs quiet;
    Context context = run.context;
    // Only the copy gets the quiet dialogs. They end with this call, so `work` must not keep the
    // context.
    context.workplace.dialogs = &quiet;
    work(context, quiet);
}

bool WindowStation::can_press(const QString& name) {
    return button(window, name).isEnabled();
}

}  // namespace zelmina

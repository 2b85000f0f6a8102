#pragma once

#include "support/folders.h"
#include "support/scripted_dialogs.h"
#include "ui/common/widget_dialogs.h"
#include "ui/main/main_window.h"
#include "ui/main/report_frame.h"
#include "ui/support/user.h"

namespace zelmina {

// A running program with its main window on the screen, driven as a user would.
//
//     const DemoFolder demo;
//     Modals modals;
//     WindowStation station(demo);
//     station.click_organisation(demo::school.inn);
//     station.click_node(u"0503127_d");
class WindowStation {
public:
    explicit WindowStation(const TestFolder& folder, const Station& who = {"PC1", "anna"});

    FixedClock clock{QDateTime(QDate(ZELMINA_YEAR, 12, 28), QTime(9, 30))};
    WidgetDialogs dialogs;
    Run run;
    MainWindow window;

    Grid& grid() const { return window.frame().grid(); }

    void click_organisation(QStringView inn, Qt::KeyboardModifiers modifiers = {});
    void click_node(QStringView form_num);
    void click_tab(const QString& caption);
    // In the combo box of this object name.
    void choose_item(const QString& combo_box, int item);
    void press(const QString& name) { zelmina::press(window, name); }
    bool can_press(const QString& name);
    // Runs `work` on a copy of the station's context whose dialogs show nothing: what the accountant did before
    // the test begins, such as saving the demo's reports.
    void beforehand(const std::function<void(Context&, ScriptedDialogs&)>& work) const;
};

}  // namespace zelmina

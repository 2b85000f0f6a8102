#pragma once

#include <QMainWindow>
#include <QPointer>
#include <set>

#include "reports/engine/consolidation.h"
#include "service/startup.h"
#include "ui/main/window_state.h"

class QLabel;
class QSplitter;
class QStackedWidget;
class QTreeWidgetItem;

namespace zelmina {

class Calculator;
class FormTree;
class MainToolBar;
class OrganisationPanel;
class ReportFrame;

// The window through which the user works: for whom, in which month, on which form. What it opens beside its
// report is in commands/, a function each, and is written against the public members here.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(Run& run);
    ~MainWindow() override;

    // What is done once the window is on the screen: the calculation that the command line asks for, and notices.
    void start();

    Run& run() const { return run_; }
    Context& context() const { return run_.context; }
    WindowState state() const;
    int month() const { return month_; }
    // Null while none is chosen.
    const Organisation* organisation() const;
    // The kind of support of the chosen tab; null on "все".
    const SupportKind* kind() const;
    // Those selected in the list, or all that take part in consolidation.
    std::vector<Organisation> chosen_organisations() const;
    // The node chosen last, a group too; while a report is open, that report.
    const std::optional<FormRow>& chosen_form() const { return chosen_form_; }
    // Whether an organisation was clicked after the node: the status bar then speaks of the organisation.
    bool organisation_chosen_last() const { return organisation_chosen_last_; }
    // Null while none is open.
    creport* report() const;
    // In "Свод": how many of the consolidated organisations have saved the report of the month.
    std::size_t reported_members() const { return reported_members_; }
    // Made when it is first wanted: the window starts with none open.
    ReportFrame& frame() const;
    // Where the report or a panel is shown.
    QWidget& work_area() const;
    OrganisationPanel& organisation_panel() const { return *panel_; }

    // Runs something that the user asked for: takes what is being typed, shows a failure, and refreshes the window.
    void command(const std::function<void()>& work);

    // These do what the user's click does. All of them first offer to save, and change nothing when the user
    // cancels or the save is refused.
    void choose_node(const FormRow& form, bool is_group = false);
    void choose_tab(int tab);
    void choose_organisation(int id);
    void choose_month(int month);
    bool close_report();

    // Reads the organisations and builds the tree anew, after anything that may have changed them.
    void reload();
    // Shows it in place of a report until another node is chosen, and then deletes it.
    void show_panel(QWidget* panel);
    // While this modeless window is open several organisations can be selected; it is closed with the main window
    // and by choosing a form. It must delete itself on closing.
    void attach_control_window(QWidget* window);
    // The control leaves the list as the clearing button does: no organisation chosen, no filter and no marks. That
    // is then the last choice, so the status line speaks of it rather than of the node chosen before.
    void forget_control_choice();
    // Closes the window and the session without the closing question.
    void quit();

Q_SIGNALS:
    // After every command: the tab, the organisation, the month or the node may be another.
    void refreshed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // main_window.cpp
    void lay_out();
    void make_frame();
    void connect_panels();
    void connect_tool_bar();
    void restore_memory();
    void save_memory() const;
    void refresh();
    void show_status_hint();
    void show_calculator(bool on);

    // navigation.cpp
    Scope entry_scope(int org_id, int month) const;
    bool offer_saving(const QString& question = " Сохранить изменения? ");
    bool makes_way_for(const FormRow& form, bool is_group);
    void open_node(const FormRow& form);
    void open_report(const FormRow& form);
    void edit_table(const QString& table);
    void fold(const QTreeWidgetItem* group);
    void clear_organisations();
    void mark_organisations(bool on);
    void close_step();

    // consolidation_mode.cpp
    std::set<int> organisations_with_report() const;
    std::optional<Scope> consolidation_scope(const std::set<int>& selected);
    void enter_consolidation();
    void start_consolidation(const std::set<int>& selected);
    void leave_consolidation();
    void consolidate(std::optional<Layout> layout = {});

    // report_commands.cpp
    bool save_report();
    void total_report();
    void recalculate_saved_reports();
    void delete_report();
    void calculate_report();
    void show_tables();

    Run& run_;
    int month_;
    bool consolidating_ = false;
    std::size_t reported_members_ = 0;
    bool quitting_ = false;
    std::optional<FormRow> chosen_form_;
    bool organisation_chosen_last_ = false;

    MainToolBar* tools_;
    OrganisationPanel* panel_;
    FormTree* tree_;
    ReportFrame* frame_ = nullptr;
    bool pinned_ = false;  // the view bar's pin, while there is no frame
    QLabel* hint_;
    QStackedWidget* host_;
    QSplitter* left_;
    QLabel* status_;
    QLabel* mode_label_;
    QPointer<QWidget> shown_panel_;
    QPointer<QWidget> control_window_;
    Calculator* calculator_ = nullptr;
};

}  // namespace zelmina

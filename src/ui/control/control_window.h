#pragma once

#include <QFrame>

class QAction;
class QLabel;
class QStackedWidget;
class QTabBar;

namespace zelmina {

class ControlPage;
class Grid;
class MainWindow;
class ResultArea;
class TreasuryPage;

// "Междокументный контроль". It lies over the main window's work area, so the organisations stay at hand. Each page
// is a strip of buttons that puts its tables into the one result area below.
class ControlWindow : public QFrame {
    Q_OBJECT

public:
    explicit ControlWindow(MainWindow& window);
    // Leaves no organisation chosen.
    ~ControlWindow() override;

    void open();
    ResultArea& area() const { return *area_; }
    QString help_key() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc takes a step back, as the exit buttons do: from a search to its table, from the postings behind a check of
    // 0503125 to the check, from the lines found to the page, from the page out of the control.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLayout* create_heading();
    void add_page(const QString& caption, QWidget* page);
    void fill_switches();
    void turn_to(int page);
    void fit_page();
    void refresh();

    MainWindow& window_;
    QLabel* title_;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    ResultArea* area_;
    ControlPage* control_page_;
    TreasuryPage* treasury_page_;
    Grid* switches_;
    QLabel* hint_;
    QAction* close_ = nullptr;
    bool has_run_ = false;
};

}  // namespace zelmina

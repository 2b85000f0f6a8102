#pragma once

#include <QWidget>

#include "control/chosen_control.h"

class QButtonGroup;

namespace zelmina {

class MainWindow;
class ResultArea;

// The page "МДК": chooses the period, runs the control for the organisations chosen in the main window, and shows
// its deviations.
class ControlPage : public QWidget {
    Q_OBJECT

public:
    ControlPage(MainWindow& window, ResultArea& area);

    // The control that a run would make now.
    ControlInstruction instruction() const;
    // The caption while no result is shown: the control that a run would make now, or the one just made and the
    // organisation that it controlled, until its result is left or the kind of support changes.
    QString caption() const;
    // What stands where a result would, when a run has shown none: what the run came to, as long as its caption
    // stays. Empty before a run, while a result is shown and once it is left.
    const QString& outcome() const { return outcome_; }
    // Whether that run passed.
    bool has_passed() const { return has_passed_; }

Q_SIGNALS:
    void run_started();
    // Of the caption or of the outcome.
    void caption_changed();

private:
    void follow_tab();
    ControlRequest request() const;
    void run_current();
    void run_with_last_year();
    void show(const ControlResult& result, const QString& title);
    void forget_run();
    // The control and the one organisation chosen.
    QString title_of_result(const ControlRequest& asked) const;

    MainWindow& window_;
    ResultArea& area_;
    QButtonGroup* periods_;
    int tab_ = -1;
    QString run_caption_;
    QString outcome_;
    bool has_passed_ = false;
};

}  // namespace zelmina

#pragma once

#include <QWidget>
#include <array>

#include "ui/control/references/reference_check.h"

class QHBoxLayout;
class QPushButton;

namespace zelmina {

class MainWindow;
class ResultArea;
struct ControlView;

// The page "Справки": one or two rows of buttons, each comparing a fixed pair of saved forms for the organisations
// chosen in the main window. A check over several organisations is read by its keys and goes down to their
// organisations.
class ReferencePage : public QWidget {
public:
    ReferencePage(MainWindow& window, ResultArea& area);

    // Shows the buttons that the situation in the main window offers.
    void lay_out();
    // The button of a check, by its position in the table.
    QPushButton* button(std::size_t check) const { return buttons_[check]; }

private:
    struct Run;
    ReferenceSituation situation() const;
    void arrange_rows();
    void face_run(const ReferenceCheck& check, const ReferenceRun& run, bool by_organisation);
    void run(const ReferenceCheck& check, bool other);
    void show_first(const std::shared_ptr<const Run>& run, const std::optional<QString>& key);
    void show_second(const std::shared_ptr<const Run>& run, const QString& key);
    ControlView view_of(const ReferenceLevel& level) const;
    void tell_if_clean(const ReferenceLevel& level) const;

    MainWindow& window_;
    ResultArea& area_;
    std::vector<ReferenceCheck> checks_;
    std::vector<QPushButton*> buttons_;
    // The captions that runs gave their buttons, kept while the main window's kind and organisation stay as they
    // were then (`faced_for`).
    std::vector<std::optional<ButtonFace>> faced_;
    QString faced_for_;
    std::optional<QString> laid_for_kind_;  // the kind of support that the buttons were last laid out for
    bool by_number_ = false;
    std::array<QHBoxLayout*, 2> rows_{};
    static constexpr std::size_t buttons_in_one_row = 8;
};

}  // namespace zelmina

#pragma once

// The SKIF export window: the export's settings, kept in the year folder's `ustskif.mem` when it closes, and a
// button for each transfer that the organisation type makes.
//
//     SkifWindow window(context, main_window);
//     window.exec();

#include <QDialog>
#include <QElapsedTimer>

#include "exchange/skif/skif_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelmina {

class Context;

class SkifWindow : public QDialog {
public:
    SkifWindow(const Context& context, QWidget* parent = nullptr);

    const skif::SkifSettings& settings() const { return settings_; }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field(QString skif::SkifSettings::*setting);
    void choose_folder();
    void take_fields();
    void refresh();
    void transfer(int which);
    void clear_report_code();

    const Context& context_;
    skif::SkifSettings settings_;
    skif::SkifDates dates_;
    std::vector<std::pair<QString skif::SkifSettings::*, QLineEdit*>> fields_;
    std::array<QLineEdit*, 3> posts_{};
    QLineEdit* folder_ = nullptr;
    QComboBox* report_code_ = nullptr;
    // A press on the list opens its items under the pointer, so the second press of a double click lands on them.
    QElapsedTimer report_code_pressed_;
    bool swallow_release_ = false;
    QLabel* report_label_ = nullptr;
    QLabel* report_legend_ = nullptr;
    QPushButton* terminal_ = nullptr;   // Command1
    QPushButton* skif3_ = nullptr;      // Command3, in its place
    QPushButton* per_form_ = nullptr;   // Command4, never shown
    QLabel* per_form_label_ = nullptr;  // Label19
};

}  // namespace zelmina

#pragma once

// "Экспорт в Криста": the settings of the export to the budget system of Криста, kept for the station's next run,
// and the run itself over the forms that the export window has ticked.
//
//     KristaWindow window(context, {.forms = ticked, .month = 12, .node = u"0503kv"_s, .organisation = 2});
//     window.exec();

#include <QDialog>
#include <array>

#include "exchange/krista/krista_settings.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace zelmina {

class KristaWindow : public QDialog {
public:
    KristaWindow(const Context& context, KristaSettings::Chosen chosen, QWidget* parent = nullptr);

    const KristaSettings& settings() const { return settings_; }

protected:
    void done(int result) override;

private:
    QLineEdit* field(QString KristaSettings::*setting, int width = 160);
    void take_fields();
    void keep();
    void choose_folder();
    void run();

    const Context& context_;
    const KristaSettings::Chosen chosen_;
    KristaSettings settings_;
    std::vector<std::pair<QString KristaSettings::*, QLineEdit*>> fields_;
    QButtonGroup* report_ = nullptr;
    QButtonGroup* accounts_ = nullptr;
    QComboBox* grouping_ = nullptr;
    std::array<QLineEdit*, 4> empty_codes_{};  // of the lines 10, 200, 450 and 500
};

}  // namespace zelmina

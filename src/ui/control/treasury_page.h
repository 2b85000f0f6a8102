#pragma once

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;

namespace zelmina {

class MainWindow;
class ResultArea;
struct Act;
struct ActRequest;

// The page "Контроль с ФК": the acts of the month's reports against the treasury's files and against Криста.
class TreasuryPage : public QWidget {
public:
    TreasuryPage(MainWindow& window, ResultArea& area);

    // Keeps the page's choices for the year folder, with the folder of the last file chosen for an act when one is
    // given, else with the folder that the year folder already holds. Throws when the file cannot be written.
    void keep_choices(const std::optional<QString>& folder = std::nullopt) const;

private:
    ActRequest request() const;
    void show_cash_act();
    void show_levels_act();
    void show_krista_act();
    void show_levels(const Act& act);
    void show_shown_deviations();

    MainWindow& window_;
    ResultArea& area_;
    QComboBox* sources_;
    QCheckBox* sub_kinds_;
    QCheckBox* all_rows_;
};

}  // namespace zelmina

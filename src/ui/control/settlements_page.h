/*
 * Gathers the user's choices, runs a check with them and hands its table to the shared result
 * area, whose old view is closed first.
 */
#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace zelmina {

class MainWindow;
class ResultArea;
enum class ConsolidationLevel;

// The page "Форма 0503125": the checks of the settlements that the organisations report in 0503125.
class SettlementsPage : public QWidget {
public:
    SettlementsPage(MainWindow& window, ResultArea& area);

private:
    void show_scheme();
    // With at_once, which a right click passes at level 3, the check is asked not to rebuild the
    // scheme.
    void run_by_scheme(bool by_kosgu, bool at_once = false);
    void follow_level();
    // 0 unless exactly one organisation is chosen.
    int chosen_alone() const;
    void remember() const;
    void forget() const;
    void recall();

    MainWindow& window_;
    ResultArea& area_;
    QButtonGroup* levels_;
    QCheckBox* monetary_;
    QCheckBox* non_monetary_;
    QComboBox* codes_;
    QCheckBox* imports_;
    QPushButton* keep_ = nullptr;
    // Moves only when a package was unpacked, so a failed pick keeps the old folder.
    QString package_folder_;
};

}  // namespace zelmina

#pragma once

#include <QWidget>

#include "calc/postings/postings.h"

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace zelmina {

class Grid;
class MainWindow;
class ToolBar;

// "Оперативные данные": the postings behind the chosen organisation's reports, and the commands that act on a whole
// month. It lies in the main window in place of a report.
class OperationalDataPanel : public QWidget {
    Q_OBJECT

public:
    explicit OperationalDataPanel(MainWindow& window);

    // What the commands show, under them. The help is laid over it and leaves the commands, which it tells of, in view.
    QWidget& body() const { return *body_; }

private:
    enum class Shown { nothing, statement, overview, result };

    ToolBar* make_command_bar();
    ToolBar* make_grid_bar();
    QComboBox* add_account_box(ToolBar& bar, const QString& caption);
    void set_shown(Shown shown);
    void filter_by_accounts();
    std::optional<std::vector<int>> organisations_in_view() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc takes a step back, as "Выход" and "Закрыть" do: from the list shown to the commands, from them out of the
    // panel.
    void keyPressEvent(QKeyEvent* event) override;

    void show_statement();
    void calculate_all();
    void total_all();
    void show_overview();

    MainWindow& window_;
    Postings calculated_;  // those of the last calculation from this panel
    Table statement_;

    QWidget* body_;
    Grid* grid_;
    QPlainTextEdit* result_;
    QLabel* hint_;  // while the panel shows nothing
    ToolBar* grid_bar_ = nullptr;
    QAction* close_ = nullptr;
    QComboBox* debit_ = nullptr;
    QComboBox* credit_ = nullptr;
    QList<QAction*> account_boxes_;
};

}  // namespace zelmina

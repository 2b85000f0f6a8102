#pragma once

#include <QWidget>

namespace zelmina {

class MainWindow;
class ResultArea;
struct ControlView;

// The page "Формулы МДК": the formula tables, the turnover files and the OKATO codes.
// After Ctrl+E a viewer lets the marks "Прием" and "Передача" be typed over.
class FormulasPage : public QWidget {
public:
    struct Viewer;

    FormulasPage(MainWindow& window, ResultArea& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString table_of(const Viewer& viewer) const;
    void show_formulas(const Viewer& viewer);
    void show_turnover(bool briefly);
    void show_okato();
    void write_edits_to(const QString& table, ControlView& view) const;

    MainWindow& window_;
    ResultArea& area_;
    bool after_edit_chord_ = false;
};

}  // namespace zelmina

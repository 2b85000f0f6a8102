#pragma once

#include <QDialog>

#include "exchange/export/export_memory.h"
#include "exchange/export/export_run.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelmina {

class ExportList;
class KeysystemsPage;
class PageFrame;
class RequisitesGrid;

// "Экспорт отчетов": a window over one ExportRun. Every action goes through command(), which afterwards makes the
// controls show what holds.
class exp_form : public QDialog {
    Q_OBJECT

public:
    // The mode and the format of `start` give way to those that the window remembers.
    exp_form(Context& context, ExportStart start, QWidget* parent = nullptr);
    ~exp_form() override;

    bool has_reports() const { return run_.has_reports(); }
    PageFrame& pages() const { return *pages_; }

    void done(int result) override;

private:
    QLayout* make_top_line();
    QLayout* make_choice_line();
    QLayout* make_sending_line();
    void command(const std::function<void()>& work);
    void change_run(const std::function<void()>& change);
    void refresh();
    void show_settings_page();
    void open_tax_settings();
    bool shows_keysystems_settings() const;
    void show_position();

    void choose_folder();
    void send();
    void mail();
    void open_krista();

    Context& context_;
    ExportMemory memory_;
    ExportRun run_;
    int month_;
    QString chosen_node_;  // of the main window's tree of forms
    QString sent_file_;

    PageFrame* pages_;
    ExportList* list_;
    RequisitesGrid* requisites_;
    KeysystemsPage* keysystems_;
    QLabel* no_settings_;
    QWidget* tax_settings_;
    QLabel* position_;
    QActionGroup* formats_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QComboBox* period_ = nullptr;
    QCheckBox* lists_all_ = nullptr;
    QCheckBox* with_printed_ = nullptr;
    QLabel* package_name_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QAction* saves_memory_ = nullptr;
    QPushButton* prepare_ = nullptr;
    QPushButton* control_ = nullptr;
    QPushButton* send_ = nullptr;
};

}  // namespace zelmina

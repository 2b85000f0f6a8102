#pragma once

#include <QDialog>

#include "exchange/import/import_memory.h"
#include "exchange/import/report_import.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelmina {

class Grid;
class ImportCorrections;
class PageFrame;
class RequisitesGrid;

// "Импорт отчетов": a window over one ReportImport. Every action goes through command(), which afterwards makes the
// controls show what holds. Its second variant offers no "УФНС" and neither box of the 0503168 and 0503127 imports,
// and reads with the second variant's rules; nothing opens it.
class imp_form : public QDialog {
    Q_OBJECT

public:
    imp_form(Context& context, ImportTarget target, QWidget* parent = nullptr,
             ImportVariant variant = ImportVariant::first);
    ~imp_form() override;

    PageFrame& pages() const { return *pages_; }
    // The main window's organisations or its tree of forms are out of date.
    bool changed_lists() const { return import_.changed_lists(); }
    std::optional<std::size_t> open_report_focus() const { return import_.open_report_focus(); }

    void done(int result) override;

private:
    QLayout* make_top_line();
    QLayout* make_reading_line();
    QLayout* make_option_line();
    void connect_corrections();

    void command(const std::function<void()>& work);
    void refresh();
    void show_position();
    void show_rows();
    void go_to_inn(int page, const QString& inn);

    bool is_offered(ImportSource source) const;
    ImportChoices choices() const;
    void choose_source(ImportSource source);
    void list_versions();
    void choose_folder();
    void open_map();
    void save_memory() const;

    void read(bool diagnostic);
    void start_mail_client() const;
    void save();

    Context& context_;
    ImportVariant variant_;
    ImportMemory memory_;
    ReportImport import_;
    bool has_read_own_workbook_ = false;  // the own format has read a workbook, whose map it keeps until closed
    bool has_read_ = false;  // "Получить" has been pressed: the list offers "Сохранить" from then on

    PageFrame* pages_;
    Grid* list_;
    RequisitesGrid* requisites_;
    QLabel* no_settings_;
    ImportCorrections* corrections_;
    QLabel* position_;
    QActionGroup* sources_ = nullptr;
    QAction* zero_rows_ = nullptr;
    QAction* saves_memory_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QPushButton* save_ = nullptr;
    QCheckBox* all_kinds_ = nullptr;
    QCheckBox* excel_ = nullptr;
    QWidget* map_choice_ = nullptr;
    QComboBox* version_ = nullptr;
    QComboBox* way_ = nullptr;
    QCheckBox* keep_existing_ = nullptr;
    QCheckBox* only_own_ppp_ = nullptr;
};

}  // namespace zelmina

#pragma once

#include <QDialog>

#include "app/context.h"
#include "output/layout_catalogue.h"
#include "output/report_generator.h"

class QComboBox;
class QRadioButton;

namespace zelmina {

// The report generator: the quick report of a table, and the user's own layouts for it, which are listed under the
// table's name.
//
//     FORMEXL(context, {.rows = summary, .title = form.form_name}, this).exec();
class FORMEXL : public QDialog {
public:
    FORMEXL(const Context& context, GeneratorData data, QWidget* parent = nullptr);

private:
    void add_command(const QString& text, const QString& tip, void (FORMEXL::*command)());
    void fill_list(int current);
    void browse(const QString& title);
    GeneratorData chosen_data() const;
    // Empty, once the user has been asked to name it, when the chosen entry names no workbook.
    QString chosen_layout();

    void report_by_layout();
    void edit_layout();
    void write_layout();
    void pass_table();
    void make_quick_report();

    const Context& context_;
    GeneratorData data_;
    LayoutCatalogue catalogue_;
    Table entries_;
    QComboBox* list_;
    QRadioButton* as_text_;
};

}  // namespace zelmina

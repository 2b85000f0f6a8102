#pragma once

#include "reports/engine/consolidation.h"
#include "ui/common/tool_bar.h"

class QCheckBox;
class QComboBox;

namespace zelmina {

class ExpenseLevelsPanel;

// The choices for the next consolidation. Only those that concern the open form are shown, and those that are
// not shown do not count.
class ConsolidationBar : public ToolBar {
    Q_OBJECT

public:
    explicit ConsolidationBar(QWidget* parent = nullptr);

    // Offers the form's columns and options, with the defaults of its scheme.
    void set_report(const creport& report);
    void set_linear();

    bool is_cross() const { return cross_->isChecked(); }
    // Empty while none is chosen.
    ColumnName column() const;
    QString column_caption() const;
    ConsolidationOptions options() const;
    // Shows the choices as the form has made them for its consolidation.
    void show_options(const ConsolidationOptions& options);

Q_SIGNALS:
    void layout_changed();
    void recalculation_wanted();
    void months_wanted();

private:
    void create_layout_choice();
    void create_form_options();
    void create_settlement_options();
    QCheckBox* add_box(QList<QAction*>& group, const QString& text, const QString& tip = {}, bool on = false);
    void follow_layout();

    QAction* linear_;
    QAction* cross_;
    QComboBox* col_comb_;
    QAction* ks_check_;
    QAction* by_months_;
    QAction* ch317_;
    QAction* conditions_;
    ExpenseLevelsPanel* levels_;
    QCheckBox* administrator_;
    QCheckBox* sub_kind_;
    QCheckBox* by_reasons_;
    QList<QCheckBox*> elements_;
    QCheckBox* only_line_500_;
    QCheckBox* columns_apart_;
    std::map<int, QCheckBox*> excluded_from_;
    QList<QAction*> for_incomes_, for_expenses_, for_reasons_, for_settlements_;
    FormTraits traits_;
};

}  // namespace zelmina

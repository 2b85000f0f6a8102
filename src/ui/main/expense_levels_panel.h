#pragma once

#include <QWidget>

#include "calc/totals/expense_levels.h"

class QCheckBox;
class QGridLayout;
class QLabel;

namespace zelmina {

// Which subtotals a consolidation of expenses has: a row of boxes for each level of the classification.
class ExpenseLevelsPanel : public QWidget {
public:
    explicit ExpenseLevelsPanel(QWidget* parent = nullptr);

    // As a form starts with it; `voc_itog` is its scheme's flag of intermediate totals. The target article has ten
    // characters from 2016 and had seven before, which the year's row says.
    void reset(bool voc_itog, int year);
    void set_conditions(bool on);
    ExpenseLevels levels() const;

private:
    enum Level { total, section, subsection, article, article5, article3, article2, level_count };
    // The level's own total lines, then its breakdowns.
    using BoxRow = std::array<QCheckBox*, 4>;

    BoxRow add_row(const QString& label, const QString& tip, int first_box, QLabel** name = nullptr);
    void interlock(const BoxRow& row);

    QGridLayout* layout_;
    BoxRow kept_;
    std::array<BoxRow, level_count> rows_;
    BoxRow kinds_;
    BoxRow kosgu_;
    QLabel* whole_article_ = nullptr;
    bool voc_itog_ = false;
    bool conditions_ = false;
};

}  // namespace zelmina

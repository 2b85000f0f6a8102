/*
 * Lays out the expense levels as a grid of check boxes and reads them back as ExpenseLevels. In a
 * level's row box 0 stands for its own totals and boxes 1 to 3 for breakdowns; rows without box 0
 * hold a null there. The constructor builds the grid, reset gives the defaults for a report, and
 * set_conditions decides whether the panel can be used.
 */
#include "ui/main/expense_levels_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <span>

namespace zelmina {
namespace {

// Rows that start at box 1 have a null in place 0, which is skipped here.
void tick(std::span<QCheckBox* const> boxes, bool on) {
    for (QCheckBox* box : boxes) {
        if (box) box->setChecked(on);
    }
}

}  // namespace

ExpenseLevelsPanel::ExpenseLevelsPanel(QWidget* parent) : QWidget(parent), layout_(new QGridLayout(this)) {
    layout_->setColumnMinimumWidth(1, 40);
    const QString whole_article = "Целевая статья с учетом программы и подпрограммы";
    kept_ = add_row("Показывать", "Строки групп, подгрупп и видов расходов", 1);
    // The order of these rows is both their order on the screen and the index by which Level finds
    // them; a moved row would be read as another level.
    rows_ = {
        add_row("Итог", "Итого расходов", 0),
        add_row("Раз", "Раздел", 0),
        add_row("Пр", "Подраздел", 0),
        add_row("ЦС10", whole_article, 0, &whole_article_),
        add_row("ЦС5", "Целевая статья с учетом программы", 0),
        add_row("ЦС3", "Целевая статья", 0),
        add_row("ЦС2", "Целевая статья", 0),
    };
    kinds_ = add_row("Вид расходов", "Вид расходов", 1);
    kosgu_ = add_row("КОСГУ", "КОСГУ", 1);
    const QStringList kinds{"ВР1", "ВР2", "ВР"};
    const QStringList kosgu{"группа КОСГУ", "статья КОСГУ", "подстатья КОСГУ"};
    for (int box = 1; box <= 3; ++box) {
        kept_[box]->setText(kinds[box - 1]);
        kinds_[box]->setText(kinds[box - 1]);
        kosgu_[box]->setText(QString(box, u'Х'));
        kosgu_[box]->setToolTip(kosgu[box - 1]);
    }
    for (int line = 0; line < 2; ++line) add_row(line == 0 ? "Прочие" : "", "На расчет свода не влияют", 1);
    // The total row stays out of this: its own box is ticked by reset and disabled below, so the
    // user cannot clear it.
    for (Level level : {section, subsection, article, article5, article3}) interlock(rows_[level]);
    rows_[total][0]->setEnabled(false);
}

ExpenseLevelsPanel::BoxRow ExpenseLevelsPanel::add_row(const QString& label, const QString& tip, int first_box,
                                                       QLabel** name_label) {
    const int line = layout_->rowCount();
    auto* name = new QLabel(label);
    if (name_label) *name_label = name;
    name->setToolTip(tip);
    layout_->addWidget(name, line, 0);
    BoxRow row{};
    for (int box = first_box; box < int(row.size()); ++box) {
        row[box] = new QCheckBox;
        row[box]->setToolTip(tip);
        // Column 0 holds the label, so box 0 goes to column 1 and box 3 to column 4. Rows without
        // box 0 leave column 1 empty and their boxes stay aligned with the others.
        layout_->addWidget(row[box], line, box + 1);
    }
    return row;
}

// A level has breakdowns only while it has totals of its own.
void ExpenseLevelsPanel::interlock(const BoxRow& row) {
    // Clicked comes from the user alone, so the ticks that reset and set_conditions make do not
    // set off the interlock.
    connect(row[0], &QCheckBox::clicked, this, [row](bool on) {
        if (!on) tick(row, false);
    });
    for (QCheckBox* breakdown : std::span(row).subspan(1)) {
        connect(breakdown, &QCheckBox::clicked, this, [row](bool on) {
            if (on) row[0]->setChecked(true);
        });
    }
}

void ExpenseLevelsPanel::reset(bool voc_itog, int year) {
    // From 2016 on the caption is "ЦС10"; for 2015 and earlier it is "ЦС7".
    whole_article_->setText(year > 2015 ? "ЦС10" : "ЦС7");
    voc_itog_ = voc_itog;
    for (const BoxRow& row : rows_) tick(row, false);
    tick(kept_, true);
    tick(kinds_, true);
    tick(kosgu_, false);
    rows_[total][0]->setChecked(true);
    for (Level level : {section, subsection, article}) rows_[level][0]->setChecked(voc_itog);
    // Comes last, because it relies on voc_itog_ and may clear ticks set above.
    set_conditions(voc_itog);
}

void ExpenseLevelsPanel::set_conditions(bool on) {
    conditions_ = on;
    // Open conditions are told by the dark red of every level, as a pressed switch of the tool bar is.
    setStyleSheet(on ? "QLabel, QCheckBox { color: rgb(128, 0, 0) }" : QString());
    // A form whose scheme sets voc_itog keeps the panel usable, ticks included, even after the
    // conditions are switched off. Otherwise switching them off disables it.
    setEnabled(on || voc_itog_);
    if (isEnabled()) return;
    for (Level level : {section, subsection, article}) tick(rows_[level], false);
    tick(std::span(rows_[total]).subspan(1), false);
}

ExpenseLevels ExpenseLevelsPanel::levels() const {
    // Boxes are read by place, so this mapping depends on the numbering of add_row.
    const auto on = [this](Level level, int box) { return rows_[level][box]->isChecked(); };
    return {
        .conditions = conditions_,
        .chi1 = on(total, 1),
        .chi2 = on(total, 2),
        .chi3 = on(total, 3),
        .chr0 = on(section, 0),
        .chr1 = on(section, 1),
        .chr2 = on(section, 2),
        .chr3 = on(section, 3),
        .chp0 = on(subsection, 0),
        .chp3 = on(subsection, 3),
        .chc0 = on(article, 0),
        .chc05 = on(article5, 0),
        .chc03 = on(article3, 0),
        .chc02 = on(article2, 0),
        .chc3 = on(article, 3),
        .chc35 = on(article5, 3),
        .chc33 = on(article3, 3),
        .chc32 = on(article2, 3),
        .ch01 = kinds_[1]->isChecked(),
        .ch02 = kinds_[2]->isChecked(),
        .ch0 = kinds_[3]->isChecked(),
        .check2 = kept_[1]->isChecked(),
        .check3 = kept_[2]->isChecked(),
        .check4 = kept_[3]->isChecked(),
        .ch3 = kosgu_[3]->isChecked(),
    };
}

}  // namespace zelmina

#include "ui/main/expense_levels_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "ui/support/user.h"

namespace zelmina {
namespace {

// The box of a level's row: 0 for the level's own totals, 1 to 3 for its breakdowns.
QCheckBox& box(const ExpenseLevelsPanel& panel, const QString& level, int column) {
    auto* layout = panel.findChild<QGridLayout*>();
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        if (label->text() != level) continue;
        int line = 0, first = 0, lines = 0, columns = 0;
        layout->getItemPosition(layout->indexOf(label), &line, &first, &lines, &columns);
        return *qobject_cast<QCheckBox*>(layout->itemAtPosition(line, column + 1)->widget());
    }
    throw std::invalid_argument(level.toStdString());
}

// A scheme without intermediate totals starts with the section, subsection and target article off and locked; one
// with them, with those levels on and the conditions open. The expense kinds and what is kept are on either way.
TEST(ExpenseLevels, StartAsTheSchemesIntermediateTotalsSay) {
    ExpenseLevelsPanel panel;
    panel.reset(false, 2026);
    ExpenseLevels levels = panel.levels();
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_FALSE(levels.conditions || levels.chr0 || levels.chp0 || levels.chc0);
    EXPECT_TRUE(levels.ch01 && levels.ch02 && levels.ch0 && levels.check2 && levels.check3 && levels.check4);
    EXPECT_NO_THROW(box(panel, "ЦС10", 0));

    panel.reset(true, 2015);
    levels = panel.levels();
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_TRUE(levels.conditions && levels.chr0 && levels.chp0 && levels.chc0);
    EXPECT_FALSE(levels.chr1 || levels.chc3 || levels.ch3);
    // Before 2016 the target article had seven characters.
    EXPECT_TRUE(box(panel, "ЦС7", 0).isChecked());

    // Open conditions colour the levels dark red; closed, they are black again.
    const auto colour = [&] {
        QCheckBox& level = box(panel, "ЦС7", 0);
        level.ensurePolished();
        return level.palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(colour(), QColor(128, 0, 0));
    save_shot(panel, "-levels.png");
    panel.set_conditions(false);
    EXPECT_NE(colour(), QColor(128, 0, 0));
}

// A breakdown needs its level's own totals: the user's ticking one ticks the level, unticking the level unticks its
// breakdowns. Values set by the program move nothing else.
TEST(ExpenseLevels, ABreakdownAndItsLevelGoTogetherWhenTheUserTicksThem) {
    ExpenseLevelsPanel panel;
    panel.reset(true, 2026);
    box(panel, "ЦС5", 3).click();
    EXPECT_TRUE(panel.levels().chc05 && panel.levels().chc35);
    box(panel, "ЦС5", 0).click();
    EXPECT_FALSE(panel.levels().chc05 || panel.levels().chc35);

    box(panel, "Раз", 1).click();
    EXPECT_TRUE(panel.levels().chr1);
    box(panel, "Раз", 0).click();
    EXPECT_FALSE(panel.levels().chr0 || panel.levels().chr1);
    box(panel, "Раз", 2).click();
    EXPECT_TRUE(panel.levels().chr0 && panel.levels().chr2);

    box(panel, "ЦС3", 3).setChecked(true);
    EXPECT_FALSE(panel.levels().chc03);

    // Without intermediate totals, closing the conditions again takes the levels that they opened.
    panel.reset(false, 2026);
    panel.set_conditions(true);
    box(panel, "Пр", 0).click();
    EXPECT_TRUE(panel.levels().chp0);
    panel.set_conditions(false);
    EXPECT_FALSE(panel.levels().chp0);
}

}  // namespace
}  // namespace zelmina

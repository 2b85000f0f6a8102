/*
 * Checks how a row of captions scrolls when it is too narrow for all of them, and how a choice is
 * reported. The fixture narrows a shown row, and each test then drives it by set_current, arrow
 * clicks, resizing, the mouse or keys, and reads back which captions are visible. The row only
 * signals a choice; its current caption changes when set_current is called.
 */
#include "ui/common/tab_row.h"

#include <QSignalSpy>
#include <QToolButton>

#include "ui/support/user.h"

namespace zelmina {
namespace {

// Ten captions of one width, of which four and a half fit beside the arrows.
class TenCaptions : public testing::Test {
protected:
    void SetUp() override {
        for (int n = 0; n < 10; ++n) row.insert(n, u"0503%1_r"_s.arg(120 + n));
        row.resize(row.sizeHint().width(), row.sizeHint().height());
        show_window(row);
        // Measured while every caption fits; the widths and positions expected later are multiples
        // of it.
        tab = row.tab_rect(0).width();
        const QList<QToolButton*> arrows = row.findChildren<QToolButton*>();
        // A fatal failure here ends SetUp and skips the test body, so the null arrows are never
        // used.
        ASSERT_EQ(arrows.size(), 2);
        back = arrows[0], forth = arrows[1];
        EXPECT_FALSE(back->isVisible()) << "all captions fit";
        // Multiplying before dividing keeps the half caption: a tab of 90 gives 405, where 9 / 2
        // taken first would give 360.
        row.resize(tab * 9 / 2 + back->width() + forth->width(), row.height());
    }
    // The captions in sight: each one whole, side by side from the left edge, clear of the arrows.
    std::pair<int, int> shown() const {
        // Counting from zero suits only a row without kept captions, since those would push the
        // first scrolled one to the right.
        int left = 0;
        for (int index = row.first_shown(); index <= row.last_shown(); ++index) {
            EXPECT_EQ(row.tab_rect(index).left(), left) << index;
            EXPECT_EQ(row.tab_rect(index).width(), tab) << index;
            left += tab;
        }
        EXPECT_LE(left, back->x());
        // With the row at either end this asks for index -1 or one past the last, which must also
        // give an empty rectangle.
        EXPECT_TRUE(row.tab_rect(row.first_shown() - 1).isEmpty());
        EXPECT_TRUE(row.tab_rect(row.last_shown() + 1).isEmpty());
        return {row.first_shown(), row.last_shown()};
    }

    TabRow row;
    int tab = 0;
    QToolButton* back = nullptr;
    QToolButton* forth = nullptr;
};

TEST_F(TenCaptions, TheChosenCaptionIsBroughtInWholeAndTheArrowsStepByOneCaption) {
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(shown(), std::pair(0, 3));
    EXPECT_FALSE(back->isEnabled());

    row.set_current(9);
    EXPECT_EQ(shown(), std::pair(6, 9));
    EXPECT_FALSE(forth->isEnabled());

    back->click();
    EXPECT_EQ(shown(), std::pair(5, 8));
    EXPECT_EQ(row.current(), 9) << "the arrows only scroll";
    forth->click();
    // The first click already reached the end, so this one must change nothing.
    forth->click();
    EXPECT_EQ(shown(), std::pair(6, 9));

    row.set_current(2);
    EXPECT_EQ(shown(), std::pair(2, 5));
    row.set_current(0);
    EXPECT_EQ(shown(), std::pair(0, 3));
}

// No room is left empty at the right while captions are hidden at the left.
TEST_F(TenCaptions, AWiderRowTakesBackTheCaptionsHiddenAtTheLeft) {
    row.set_current(9);
    row.resize(tab * 7 + back->width() + forth->width(), row.height());
    // Seven of ten captions fit, so three stay hidden: 3 to 9.
    EXPECT_EQ(shown(), std::pair(3, 9));

    row.remove(0);
    EXPECT_EQ(row.current(), 8);
    EXPECT_EQ(shown(), std::pair(2, 8));

    row.resize(row.sizeHint().width(), row.height());
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(row.first_shown(), 0);
    EXPECT_EQ(row.last_shown(), 8);
}

// The list and the settings of an exchange window stay at the left while the forms' pages scroll after them.
TEST_F(TenCaptions, TheCaptionsKeptInSightNeverScrollAway) {
    row.keep_in_sight(2);
    row.set_current(9);
    EXPECT_EQ(row.tab_rect(0), QRect(0, 0, tab, row.height()));
    EXPECT_EQ(row.tab_rect(1), QRect(tab, 0, tab, row.height()));
    // Four whole captions fit and two places are taken by the kept ones, which leaves two for 8
    // and 9.
    EXPECT_EQ(row.tab_rect(8).left(), 2 * tab);
    EXPECT_EQ(row.tab_rect(9).left(), 3 * tab);
    EXPECT_TRUE(row.tab_rect(7).isEmpty());
    EXPECT_LE(row.tab_rect(9).right(), back->x());

    // Six clicks go from 8 back to 2; the other four must have no effect.
    for (int n = 0; n < 10; ++n) back->click();
    EXPECT_EQ(row.first_shown(), 2) << "the arrows scroll only the others";
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(row.tab_rect(2).left(), 2 * tab);
    EXPECT_TRUE(row.tab_rect(9).isEmpty());
    EXPECT_EQ(row.tab_rect(1), QRect(tab, 0, tab, row.height())) << "and leave the kept ones where they stand";

    row.set_current(9);
    const QSignalSpy chosen(&row, &TabRow::chosen);
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.tab_rect(1).center());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);

    row.set_current(1);
    EXPECT_EQ(row.first_shown(), 8) << "choosing a kept caption scrolls nothing";
    // The two kept captions, one scrolled caption and both arrows must always have room.
    EXPECT_GE(row.minimumSizeHint().width(), 3 * tab + back->width() + forth->width());
}

TEST_F(TenCaptions, TheMouseAndTheArrowKeysChooseACaption) {
    const QSignalSpy pressed(&row, &TabRow::pressed), chosen(&row, &TabRow::chosen);
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.tab_rect(2).center());
    EXPECT_EQ(pressed.size(), 1);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    EXPECT_EQ(row.current(), -1) << "the owner decides";

    row.set_current(9);
    row.setFocus();
    press_key(row, Qt::Key_Right);
    // Still one, so neither set_current nor the Right key has emitted chosen.
    EXPECT_EQ(chosen.size(), 1) << "there is none to the right of the last";
    press_key(row, Qt::Key_Left);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 8);
    // Keys emit chosen without pressed, which still counts only the mouse click.
    EXPECT_EQ(pressed.size(), 1);
}

}  // namespace
}  // namespace zelmina

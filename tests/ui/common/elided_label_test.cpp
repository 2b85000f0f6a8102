/*
 * Checks that a label too narrow for its text shows the beginning of it closed by an ellipsis, and
 * the full text again once widened.
 */
#include "ui/common/elided_label.h"

#include "ui/support/user.h"

namespace zelmina {
namespace {

TEST(ElidedLabel, ALongTitleEndsInAnEllipsisWhereItsRoomEndsAndComesBackWhole) {
    const QString title =
        "ф.0503190(Сведения о вложениях в объекты недвижимого имущества, объектах незавершенного "
        "строительства)";
    ElidedLabel label;
    label.set_whole_text(title, "tip");
    show_window(label);
    label.resize(label.fontMetrics().horizontalAdvance(title) / 2, 20);
    EXPECT_TRUE(label.text().endsWith(u'…'));
    // Chopping the one-character ellipsis must leave an exact beginning of the title.
    EXPECT_TRUE(title.startsWith(label.text().chopped(1)));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.width());
    EXPECT_EQ(label.toolTip(), "tip");

    label.resize(label.fontMetrics().horizontalAdvance(title) + 20, 20);
    EXPECT_EQ(label.text(), title);
}

}  // namespace
}  // namespace zelmina

#include "ui/common/icons.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace zelmina {
namespace {

// The lightness of the darkest point of the glyph as the tool bar shows it, on white.
int darkest_on_white(const QIcon& glyph, QIcon::Mode mode) {
    QImage shown(24, 24, QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter(&shown).drawPixmap(0, 0, glyph.pixmap(24, mode));
    int darkest = 255;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) darkest = std::min(darkest, QColor(shown.pixel(x, y)).lightness());
    }
    return darkest;
}

// A button that cannot be pressed must look so, the dark glyphs (the printer) as much as the coloured ones.
TEST(Icons, AGlyphOfAButtonThatCannotBePressedIsFadedWhateverItsColour) {
    for (const Glyph glyph : {Glyph::print, Glyph::calculator, Glyph::journal, Glyph::remove, Glyph::scheme}) {
        const int normal = darkest_on_white(icon(glyph), QIcon::Normal);
        const int disabled = darkest_on_white(icon(glyph), QIcon::Disabled);
        EXPECT_LT(normal, 130) << int(glyph);
        EXPECT_GT(disabled, normal + 60) << int(glyph);
    }
}

}  // namespace
}  // namespace zelmina

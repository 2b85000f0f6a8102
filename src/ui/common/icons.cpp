#include "ui/common/icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <array>
#include <map>
#include <sstream>

namespace zelmina {
namespace {

constexpr QRgb ink = 0x3b4756;
constexpr QRgb blue = 0x1f6fc0;
constexpr QRgb green = 0x1e8449;
constexpr QRgb red = 0xc0392b;
constexpr QRgb amber = 0xb9770e;
constexpr qreal disabled_opacity = 0.45;

// Outlines lie on a square of 24: M x y moves, L x y draws a line, Q cx cy x y a curve, Z closes, R x y w h is a
// rectangle and O x y r a circle. The body is tinted; the lines are drawn over it.
struct Drawing {
    QRgb colour;
    const char* body;
    const char* lines;
};

constexpr const char* page = "M 5 3 L 14 3 L 19 8 L 19 21 L 5 21 Z";
constexpr const char* folder = "M 3 5 L 9 5 L 11 8 L 21 8 L 21 19 L 3 19 Z";
constexpr const char* book = "M 12 6 Q 8 3 3 5 L 3 19 Q 8 17 12 20 Q 16 17 21 19 L 21 5 Q 16 3 12 6 Z";

Drawing drawing(Glyph glyph) {
    switch (glyph) {
        case Glyph::program:
            return {green, "R 2 2 20 20", "M 8 8 Q 12 4 15 7 Q 17 11 11 12 Q 18 12 16 16 Q 13 20 8 16"};
        case Glyph::save: return {blue, "M 4 4 L 17 4 L 20 7 L 20 20 L 4 20 Z", "R 8 4 7 5 R 8 13 8 7"};
        case Glyph::remove:
            return {red, "M 6 7 L 18 7 L 17 21 L 7 21 Z", "M 4 7 L 20 7 R 9 3 6 4 M 10 11 L 10 17 M 14 11 L 14 17"};
        case Glyph::create: return {green, page, "M 12 10 L 12 18 M 8 14 L 16 14"};
        case Glyph::open: return {amber, "M 6 11 L 22 11 L 19 19 L 3 19 Z", "M 3 19 L 3 5 L 9 5 L 11 8 L 19 8 L 19 11"};
        case Glyph::edit: return {amber, "M 4 20 L 5 15 L 16 4 L 20 8 L 9 19 Z", "M 14 6 L 18 10"};
        case Glyph::copy: return {ink, "R 9 8 11 13", "M 9 16 L 4 16 L 4 3 L 15 3 L 15 8"};
        case Glyph::paste: return {amber, "R 5 5 14 16", "R 9 3 6 4 M 9 12 L 15 12 M 9 16 L 15 16"};
        case Glyph::cut: return {red, "O 7 18 3 O 17 18 3", "M 9 15 L 17 3 M 15 15 L 7 3"};
        case Glyph::refresh:
            return {green, "", "M 19 9 Q 17 4 12 4 Q 4 4 4 12 Q 4 20 12 20 Q 18 20 20 14 M 20 4 L 20 9 L 15 9"};
        case Glyph::print:
            return {ink, "M 7 17 L 3 17 L 3 9 L 21 9 L 21 17 L 17 17 L 17 14 L 7 14 Z", "R 7 3 10 6 R 7 14 10 7"};
        case Glyph::excel: return {green, "R 4 4 16 16", "M 9 8 L 15 16 M 15 8 L 9 16"};
        case Glyph::manual: return {blue, book, "M 12 6 L 12 20"};
        case Glyph::journal: return {ink, "O 12 12 9", "M 12 7 L 12 12 L 16 14"};
        case Glyph::scheme: return {amber, "O 8 15 4.5", "M 11.5 12 L 20 3.5 M 17 7 L 20 10 M 14 10 L 16 12"};
        case Glyph::calculator:
            return {ink, "R 5 3 14 18", "R 8 6 8 3 O 9 13 .4 O 12 13 .4 O 15 13 .4 O 9 17 .4 O 12 17 .4 O 15 17 .4"};
        case Glyph::calendar: return {blue, "R 4 5 16 15", "M 4 10 L 20 10 M 8 3 L 8 7 M 16 3 L 16 7 M 8 15 L 16 15"};
        case Glyph::filter: return {blue, "M 3 4 L 21 4 L 14 12 L 14 20 L 10 18 L 10 12 Z", ""};
        case Glyph::find: return {blue, "O 10 10 6.5", "M 15 15 L 21 21"};
        case Glyph::sum: return {ink, "", "M 18 7 L 18 4 L 6 4 L 13 12 L 6 20 L 18 20 L 18 17"};
        case Glyph::sort:
            return {ink, "", "M 6 4 L 6 20 M 3 17 L 6 20 L 9 17 M 13 6 L 15 6 M 13 12 L 18 12 M 13 18 L 21 18"};
        case Glyph::ascending: return {blue, "M 4 18 L 12 6 L 20 18 Z", "M 9 15 L 12 11 L 15 15 Z"};
        case Glyph::descending: return {blue, "M 4 6 L 12 18 L 20 6 Z", "M 9 9 L 12 13 L 15 9 Z"};
        case Glyph::pin: return {ink, "M 9 3 L 15 3 L 15 10 L 18 14 L 6 14 L 9 10 Z", "M 12 14 L 12 22 M 7 3 L 17 3"};
        case Glyph::plus: return {green, "", "M 12 5 L 12 19 M 5 12 L 19 12"};
        case Glyph::minus: return {red, "", "M 5 12 L 19 12"};
        case Glyph::select_all: return {green, "R 4 4 16 16", "M 8 12 L 11 16 L 16 8"};
        case Glyph::clear: return {ink, "M 3 15 L 14 4 L 21 11 L 12 20 L 8 20 Z", "M 8 10 L 15 17 M 12 20 L 21 20"};
        case Glyph::help:
            return {blue, "O 12 12 9", "M 9 9.5 Q 9 7 12 7 Q 15 7 15 9.5 Q 15 11 12 12 L 12 13.5 O 12 17 .3"};
        case Glyph::total: return {amber, "R 4 3 16 18", "M 12 7 L 12 13 O 12 17 .3"};
        case Glyph::undo: return {blue, "", "M 9 4 L 4 9 L 9 14 M 4 9 L 14 9 Q 20 9 20 14 Q 20 19 14 19 L 10 19"};
        case Glyph::close: return {red, "", "M 6 6 L 18 18 M 18 6 L 6 18"};
        case Glyph::folder: return {amber, folder, ""};
        case Glyph::form: return {blue, page, "M 9 12 L 15 12 M 9 16 L 15 16"};
        case Glyph::dictionary: return {green, book, "M 12 6 L 12 20"};
        case Glyph::settings:
            return {ink, "O 8 7 2.5 O 16 17 2.5", "M 3 7 L 5 7 M 11 7 L 21 7 M 3 17 L 13 17 M 19 17 L 21 17"};
    }
    return {ink, "", ""};
}

QPainterPath outline(const char* commands) {
    QPainterPath path;
    std::istringstream in(commands);
    in.imbue(std::locale::classic());
    double x = 0, y = 0, a = 0, b = 0;
    for (char command = 0; in >> command;) {
        if (command == 'M' && in >> x >> y) path.moveTo(x, y);
        if (command == 'L' && in >> x >> y) path.lineTo(x, y);
        if (command == 'Q' && in >> a >> b >> x >> y) path.quadTo(a, b, x, y);
        if (command == 'R' && in >> x >> y >> a >> b) path.addRoundedRect(x, y, a, b, 1, 1);
        if (command == 'O' && in >> x >> y >> a) path.addEllipse({x, y}, a, a);
        if (command == 'Z') path.closeSubpath();
    }
    return path;
}

QPixmap painted(const Drawing& drawing, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 24.0, side / 24.0);
    QColor tint(drawing.colour);
    painter.setPen(QPen(tint, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    tint.setAlpha(48);
    painter.fillPath(outline(drawing.body), tint);
    painter.drawPath(outline(drawing.body));
    painter.drawPath(outline(drawing.lines));
    return pixmap;
}

constexpr std::array sides{16, 20, 24, 48};

// The side that an icon of pixmaps at all the sides would take for a size: the smallest that covers it, else the
// largest.
int side_for(const QSize& size) {
    const qint64 area = qint64(size.width()) * size.height();
    const auto covering = std::ranges::find_if(sides, [&](int side) { return side * side >= area; });
    return covering == sides.end() ? sides.back() : *covering;
}

// A window shows each glyph at one or two sides, and painting all four of each was a tenth of the program's start:
// a side is painted when it is first asked for. It is held in an icon of pixmaps, which scales it and tints it for
// the modes as it would if it held them all: what is shown is the same.
class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(Glyph glyph) : glyph_(glyph) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual(side_for(size), side_for(size));
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap shown = painted_for(size).pixmap(size, 1.0, mode, state);
        if (mode != QIcon::Disabled) return shown;
        // The style greys a glyph by its lightness, which leaves the dark ones (the printer, the calculator) as dark
        // as when they can be pressed; a faded glyph is told apart whatever its colour.
        QPixmap faded(shown.size());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(disabled_opacity);
        painter.drawPixmap(0, 0, shown);
        return faded;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
        for (int side : sides) sizes.append({side, side});
        return sizes;
    }

    bool isNull() override { return false; }
    QString key() const override { return "zelmina_glyph"; }
    QIconEngine* clone() const override { return new GlyphEngine(*this); }

private:
    const QIcon& painted_for(const QSize& size) {
        const int side = side_for(size);
        if (!painted_.contains(side)) {
            painted_.insert(side);
            sides_.addPixmap(painted(drawing(glyph_), side));
        }
        return sides_;
    }

    Glyph glyph_;
    QIcon sides_;
    QSet<int> painted_;
};

}  // namespace

// A tree has hundreds of lines with a few glyphs, so each glyph's icon is made once and shared. The pixmaps go with
// the application, which must outlive them.
QIcon icon(Glyph glyph) {
    static std::map<Glyph, QIcon>* icons = nullptr;
    if (!icons) {
        icons = new std::map<Glyph, QIcon>;
        qAddPostRoutine([] { delete std::exchange(icons, nullptr); });
    }
    const auto known = icons->find(glyph);
    if (known != icons->end()) return known->second;
    return (*icons)[glyph] = QIcon(new GlyphEngine(glyph));
}

}  // namespace zelmina

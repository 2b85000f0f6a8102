#include "ui/common/look.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include "ui/common/icons.h"

namespace zelmina {

void set_up_look() {
    // The widths of all columns are given for this font.
    QFont font({"Arial", "Liberation Sans"});
    font.setPixelSize(13);
    QApplication::setFont(font);
    QApplication::setWindowIcon(icon(Glyph::program));

    // Cells have fixed light colours that mean something, so the text over them must be dark on any desktop.
    QPalette palette(QColor(0xf4, 0xf5, 0xf7), QColor(0xf1, 0xf3, 0xf6));
    palette.setColor(QPalette::Highlight, QColor(0x1f, 0x6f, 0xc0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Mid, QColor(0xc4, 0xc9, 0xd1));
    palette.setColor(QPalette::PlaceholderText, Qt::gray);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa4, 0xa9, 0xb1));
    QApplication::setPalette(palette);

    auto* russian = new QTranslator(qApp);
    if (russian->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(russian);
    }
}

void leave_room_in_buttons(QWidget& widget) {
    widget.setStyleSheet(widget.styleSheet() + "QPushButton { padding: 3px 12px }");
}

void place_in_corner(QWidget& window) {
    window.adjustSize();
    window.move(window.parentWidget()->window()->geometry().bottomRight() - window.rect().bottomRight() -
                QPoint(36, 76));
}

}  // namespace zelmina

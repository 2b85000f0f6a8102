#include "ui/common/look.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QLibraryInfo>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "base/text.h"
#include "ui/common/icons.h"

namespace zelmina {
namespace {

// An icon that is read from its files when it is first painted or measured.
class IconReadLater : public QIconEngine {
public:
    explicit IconReadLater(std::function<QIcon()> read) : read_(std::move(read)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        read().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // The icon's pixmap for a size has the size that it takes for it.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return read().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return read().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return "zelmina_read_later"; }
    QIconEngine* clone() const override { return new IconReadLater(*this); }

private:
    const QIcon& read() {
        if (read_) icon_ = std::exchange(read_, nullptr)();
        return icon_;
    }

    std::function<QIcon()> read_;
    QIcon icon_;
};

// The platform's style, but for the pictures that widgets take when they are made and show only later: the arrow of
// a tool bar whose buttons do not fit, and the clearing cross of a field, shown once it holds text. Each picture is
// a file, and reading the first one loads the libraries of every image format, which was a twentieth of the
// program's start.
class Look : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override {
        if (!one_of(picture, SP_ToolBarHorizontalExtensionButton, SP_ToolBarVerticalExtensionButton,
                    SP_LineEditClearButton)) {
            return QProxyStyle::standardIcon(picture, option, widget);
        }
        const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
        return QIcon(new IconReadLater([platform = QPointer<QStyle>(baseStyle()), picture, direction] {
            QStyleOption directed;
            directed.direction = direction;
            return platform ? platform->standardIcon(picture, &directed) : QIcon();
        }));
    }
};

// Qt's own Russian texts lack the kinds of entries that the file dialogs list, so their column «Тип» would say
// "Folder". Files are named by their kind of content, which needs nothing here.
class FileKinds : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const QHash<QByteArray, QString> kinds{{"Folder", "Папка"}, {"File Folder", "Папка"},
                                                      {"Drive", "Диск"},   {"Shortcut", "Ярлык"},
                                                      {"Alias", "Ярлык"},  {"Unknown", "Неизвестно"}};
        return kinds.value(source);
    }
};

}  // namespace

void set_up_look() {
    QApplication::setStyle(new Look);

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
    QApplication::installTranslator(new FileKinds(qApp));
}

void leave_room_in_buttons(QWidget& widget) {
    widget.setStyleSheet(widget.styleSheet() + "QPushButton { padding: 3px 12px }");
}

namespace {

QString hint_style(bool framed, bool failed) {
    return QString(failed ? "color: #c41313" : "color: #8a94a1") + "; font-size: 17px" +
           (framed ? "; background: palette(base); border: 1px solid palette(mid)" : "");
}

}  // namespace

QLabel* hint_label(const QString& text, bool framed) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setProperty("framed", framed);
    label->setStyleSheet(hint_style(framed, false));
    return label;
}

void set_hint_failed(QLabel& hint, bool failed) {
    hint.setStyleSheet(hint_style(hint.property("framed").toBool(), failed));
}

void place_in_corner(QWidget& window) {
    window.adjustSize();
    window.move(window.parentWidget()->window()->geometry().bottomRight() - window.rect().bottomRight() -
                QPoint(36, 76));
}

void centre_over_parent(QWidget& window) {
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QRect screen = (parent ? parent->screen() : window.screen())->availableGeometry();
    QRect placed = window.rect();
    placed.moveCenter(parent ? parent->geometry().center() : screen.center());
    placed.moveRight(std::min(placed.right(), screen.right()));
    placed.moveBottom(std::min(placed.bottom(), screen.bottom()));
    placed.moveLeft(std::max(placed.left(), screen.left()));
    placed.moveTop(std::max(placed.top(), screen.top()));
    window.move(placed.topLeft());
}

}  // namespace zelmina

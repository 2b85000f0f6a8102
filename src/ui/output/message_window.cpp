/*
 * Shows a notice of at most three lines in a small fixed window. vx_wait reads its options, closes
 * an earlier window of the same name and builds a new one in the size that window_size works out.
 * It then either shows the window and returns, or adds an Ok button and stays until the dialog is
 * closed.
 */
#include "ui/output/message_window.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QVBoxLayout>
#include "base/text.h"

namespace zelmina {
namespace {

constexpr int line_height = 20, button_row = 30, character_width = 8;

// With LEN a longest line of 40 characters gives 44 * 8 = 352 across, and 31 * 8 = 248 is the
// least. A waiting window for "a", a blank and "b" is 3 * 20 + 30 = 90 high, or 70 with MINI. One
// that does not wait is 120 high whatever its lines.
QSize window_size(const QStringList& lines, const QString& options, bool waits) {
    qsizetype longest = 0;
    for (const QString& line : lines) longest = std::max(longest, line.size());
    // A line of blanks shows nothing, so it takes no room either.
    const qsizetype counted = options.contains(u"MINI")
                                  ? std::ranges::count_if(lines, [](const QString& line) { return !is_blank(line); })
                                  : lines.size();
    const int characters = options.contains(u"LEN") ? std::max(int(longest) + 4, 31) : 60;
    return {characters * character_width, waits ? int(counted) * line_height + button_row : 6 * line_height};
}

QLabel* line_label(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(label->font().family(), 10, QFont::Bold, true));
    return label;
}

}  // namespace

void vx_wait(const QStringList& given, const QString& par, const QString& wind_name) {
    const QStringList lines = given.mid(0, 3);
    const QString options = par.toUpper(), name = is_blank(wind_name) ? u"VX_MESSAGE"_s : wind_name;
    const bool waits = !options.contains(u"NOWA");
    // Closing an earlier window that still waits also ends its exec().
    for (QWidget* earlier : QApplication::topLevelWidgets()) {
        if (earlier->objectName() == name) earlier->close();
    }

    auto* window = new QDialog(nullptr, Qt::WindowStaysOnTopHint);
    // No pointer is kept here, so a window left on the screen has to free itself when it closes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(name);
    window->setWindowTitle("Внимание!");
    window->setFixedSize(window_size(lines, options, waits));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(5, 2, 5, 2);
    layout->setSpacing(0);
    for (const QString& line : lines) {
        if (!is_blank(line)) layout->addWidget(line_label(line));
    }

    QApplication::beep();
    if (!waits) return window->show();
    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    auto* button = new QPushButton("Ok");
    button->setFixedSize(80, 24);
    QObject::connect(button, &QPushButton::clicked, window, &QDialog::accept);
    layout->addWidget(separator);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    window->exec();
}

}  // namespace zelmina

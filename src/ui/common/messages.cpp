#include "ui/common/messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "base/error.h"
#include "base/text.h"

namespace zelmina {
namespace {

// Beyond this many characters a message is laid out wide.
constexpr int long_text = 400;
constexpr int wide_message = 820;
// More than half of any screen holds.
constexpr int most_shown = 10000;
// The box is only as wide as its text and the frame's own margins, which leave a short line touching the right edge:
// the text keeps on its right about the room that the box leaves on its left.
constexpr int right_margin = 24;

// The beginning of `text` that takes at most `room` pixels when wrapped at `width`: the whole text when it fits, else
// ended at a line or at the comma between two items, so that no name is cut in the middle, or failing that at a word.
QString fitting_beginning(const QString& text, const QFontMetrics& metrics, int width, int room) {
    const auto fits = [&](qsizetype length) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, text.left(length)).height() <= room;
    };
    if (fits(text.size())) return text;
    for (const QString& breaks : {u"\n,;"_s, u" "_s, QString()}) {
        QList<qsizetype> ends;
        for (qsizetype at = 1; at < text.size(); ++at) {
            if (breaks.isEmpty() || breaks.contains(text[at])) ends.push_back(at);
        }
        // The longest beginning that fits, found by halving the list of ends.
        qsizetype low = 0, high = ends.size();
        while (low < high) {
            const qsizetype middle = (low + high) / 2;
            if (fits(ends[middle])) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (low > 0) return text.left(ends[low - 1]);
    }
    return {};
}

// The width of the widest line that holds a path of a file or a folder; 0 when none does.
int widest_line_with_path(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        const bool has_path =
            std::ranges::any_of(words, [](const QString& word) { return word.count(u'/') + word.count(u'\\') > 1; });
        if (has_path) widest = std::max(widest, metrics.horizontalAdvance(line) + 8);
    }
    return widest;
}

// A form's number reads as one word with the «ф.» before it: an invisible joiner keeps a line from ending between them.
QString with_forms_kept_whole(QString text) {
    static const QRegularExpression form_mark(u"(ф\\.)(?=\\d)"_s);
    return text.replace(form_mark, u"\\1\u2060"_s);
}

QMessageBox::Icon box_icon(Icon icon) {
    switch (icon) {
        case Icon::information: return QMessageBox::Information;
        case Icon::question: return QMessageBox::Question;
        case Icon::warning: return QMessageBox::Warning;
        case Icon::error: return QMessageBox::Critical;
        case Icon::none: break;
    }
    return QMessageBox::NoIcon;
}

class MessageBox : public QMessageBox {
public:
    MessageBox(QWidget* parent, const Message& message) : QMessageBox(parent) {
        setWindowTitle(message.title.isEmpty() ? QString("Зелмина") : message.title);
        setIcon(box_icon(message.icon));
        setTextFormat(Qt::PlainText);
        // A long list would push the buttons off the screen: the box shows as much of it as half the screen
        // holds, and the whole of it under the details, which then need the room.
        const QRect screen = parent ? parent->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
        const bool is_long = message.text.size() > long_text;
        const int width = std::min(wide_message, screen.width() * 2 / 3);
        const QString shown = with_lists_breakable(with_forms_kept_whole(message.text));
        const QString beginning = fitting_beginning(shown.left(most_shown), fontMetrics(), width, screen.height() / 2);
        const bool cut = beginning != shown;
        setText(cut ? beginning + "…" : beginning);
        if (cut) setDetailedText(message.text);
        // A title may be the message's second half, and must not be cut by the frame's buttons.
        const int title_width = std::min(fontMetrics().horizontalAdvance(message.title) * 5 / 4 + 120, 440);
        auto* label = findChild<QLabel*>("qt_msgbox_label");
        if (label) label->setContentsMargins(0, 0, right_margin, 0);
        if (label && label->sizeHint().width() < title_width) label->setMinimumWidth(title_width);
        // A path broken at its slashes reads as two; its line is kept whole when the box can be that wide.
        const int path_widest = widest_line_with_path(beginning, fontMetrics());
        const int path_line = path_widest > 0 ? path_widest + right_margin : 0;
        if (label && label->sizeHint().width() < std::min(path_line, width)) {
            label->setMinimumWidth(std::min(path_line, width));
        }
        // A long list, as the result of a batch, reads as lines of a page rather than as a narrow column.
        if (label && (is_long || cut)) {
            label->setMinimumWidth(width);
            if (auto* details = findChild<QTextEdit*>()) details->setFixedHeight(screen.height() / 3);
        }
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~MessageBox() override { QApplication::restoreOverrideCursor(); }

    void add(StandardButton button, const QString& text) { addButton(button)->setText(text); }
};

class Notice : public QLabel {
public:
    Notice(QWidget* window, const QString& text) : QLabel(text, window) {
        setObjectName("notice");
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet("background: #2f3b4a; color: white; border-radius: 6px; padding: 10px 20px");
        setWordWrap(sizeHint().width() > window->width());
        adjustSize();
        move((window->width() - width()) / 2, window->height() - height() - 56);
        show();
        qApp->installEventFilter(this);
        QTimer::singleShot(std::chrono::seconds(6), this, &QObject::deleteLater);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) hide();
        return false;
    }
};

}  // namespace

void show_message(QWidget* parent, const Message& message) {
    MessageBox box(parent, message);
    box.add(QMessageBox::Ok, "ОК");
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

Answer ask_question(QWidget* parent, const Question& question) {
    MessageBox box(parent, {question.text, question.title, question.icon});
    box.add(QMessageBox::Yes, "Да");
    box.add(QMessageBox::No, "Нет");
    if (question.can_cancel) box.add(QMessageBox::Cancel, "Отмена");
    constexpr std::array buttons{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    box.setDefaultButton(buttons[int(question.preselected)]);
    box.setEscapeButton(question.can_cancel ? QMessageBox::Cancel : QMessageBox::No);
    const int pressed = box.exec();
    if (pressed == QMessageBox::Yes) return Answer::yes;
    return pressed == QMessageBox::No || !question.can_cancel ? Answer::no : Answer::cancel;
}

void show_notice(QWidget* parent, const QString& text) {
    if (!parent) return;
    delete parent->window()->findChild<QLabel*>("notice", Qt::FindDirectChildrenOnly);
    new Notice(parent->window(), text);
}

void withdraw_notice(const QString& text) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (QLabel* notice : window->findChildren<QLabel*>("notice", Qt::FindDirectChildrenOnly)) {
            if (notice->text() == text) delete notice;
        }
    }
}

bool run_command(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const Cancelled& stop) {
        show_notice(parent, stop.message());
    } catch (const Error& error) {
        show_message(parent, {error.message(), error.title().isEmpty() ? "Прерывание" : error.title(), Icon::warning});
    } catch (const std::exception& fault) {
        show_message(parent, {QString("Внутренняя ошибка программы: %1").arg(fault.what()), "Прерывание", Icon::error});
    }
    return false;
}

QString with_lists_breakable(const QString& text) {
    static const QRegularExpression long_word(u"[^\\s,]*(?:,[^\\s,]+){3,}"_s);
    QString breakable;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& word : long_word.globalMatch(text)) {
        if (word.capturedLength() < 40) continue;
        breakable += text.mid(from, word.capturedStart() - from) + word.captured().replace(u',', u",\u200B"_s);
        from = word.capturedEnd();
    }
    return breakable + text.mid(from);
}

QString wrapped_tip(const QString& text) {
    // A tip of its own narrows a text to a few words a line: it is broken here into lines of a readable width.
    constexpr qsizetype width = 80;
    if (text.isEmpty()) return text;
    QStringList lines{QString()};
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        while (!word.isEmpty()) {
            QString& line = lines.back();
            if (!line.isEmpty() && line.size() + 1 + word.size() > width) lines.append(QString());
            if (!lines.back().isEmpty()) lines.back() += u' ';
            qsizetype taken = std::min(word.size(), width - lines.back().size());
            // A list of codes is cut after one of its commas.
            if (const qsizetype comma = word.lastIndexOf(u',', taken - 1); taken < word.size() && comma > 0) {
                taken = comma + 1;
            }
            lines.back() += word.left(taken);
            word.remove(0, taken);
        }
    }
    return "<p style=\"white-space:pre\">" + lines.join(u'\n').toHtmlEscaped() + "</p>";
}

}  // namespace zelmina

#include "ui/grid/grid_header.h"

#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QToolTip>
#include <cmath>

#include "ui/common/messages.h"
#include "ui/grid/grid_model.h"

namespace zelmina {
namespace {

constexpr int margin = 3;
constexpr int most_lines = 6;
constexpr int icon_size = 12;

// A word wider than its column is broken rather than cut.
int wrapping(const QFontMetrics& metrics, const QString& caption, int width) {
    const bool words_fit = metrics.boundingRect(0, 0, width, 0, Qt::TextWordWrap, caption).width() <= width;
    return words_fit ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
}

int text_height(const QFontMetrics& metrics, const QString& caption, int width) {
    return metrics.boundingRect(0, 0, width, 0, wrapping(metrics, caption, width), caption).height();
}

// The room that a header gives a caption: as many lines as it takes, at most `most_lines`. A line may be higher than
// the font's spacing, as one that holds a word joiner is, which the font takes from another.
int most_height(const QFont& font, const QString& caption, int width) {
    const QFontMetrics metrics(font);
    QTextLayout layout(caption, font);
    QTextOption option;
    option.setWrapMode(wrapping(metrics, caption, width) == Qt::TextWordWrap ? QTextOption::WordWrap
                                                                             : QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && lines < most_lines; line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
        ++lines;
    }
    layout.endLayout();
    return std::max(most_lines * metrics.lineSpacing(), int(std::ceil(height)));
}

// A note goes under the caption, smaller and grey, so that it reads as said of the caption, not as a part of it.
QFont note_font(QFont font) {
    font.setItalic(true);
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

QColor note_colour(const QPalette& palette) {
    const QColor text = palette.windowText().color(), fill = palette.window().color();
    return QColor((text.red() + fill.red()) / 2, (text.green() + fill.green()) / 2, (text.blue() + fill.blue()) / 2);
}

}  // namespace

// A number after a dot stays with it ("гр.2"); a word after a colon may go onto the next line ("Начало:бюджеты"), so
// that a caption written without a blank there is not broken inside its word.
QString header_caption(QString caption) {
    static const QRegularExpression dot_before_digit(u"\\.(?=\\d)"_s), colon_before_letter(u":(?=\\p{L})"_s);
    caption.replace(dot_before_digit, u".\u2060"_s);            // a word joiner, which shows nothing
    return caption.replace(colon_before_letter, u":\u200B"_s);  // a space of no width, which shows nothing either
}

QString plain_caption(QString caption) {
    return caption.remove(QChar::SoftHyphen).remove(u'\u200B');
}

int narrowest_caption(const QFont& font, const QString& caption, const QString& note) {
    const QFontMetrics metrics(font), small(note_font(font));
    const QString text = header_caption(caption);
    const auto widest_word = [](const QFontMetrics& some, const QString& words) {
        return words.isEmpty() ? 0 : some.boundingRect(0, 0, 1, 0, Qt::TextWordWrap, words).width();
    };
    const auto height = [&](int width) {
        return text_height(metrics, text, width) + (note.isEmpty() ? 0 : text_height(small, note, width));
    };
    const int widest = std::max(metrics.horizontalAdvance(text), small.horizontalAdvance(note));
    int width = std::max(widest_word(metrics, text), widest_word(small, note));
    while (width < widest && height(width) > most_lines * metrics.lineSpacing()) ++width;
    return width + 2 * margin;
}

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setMinimumSectionSize(20);
}

QString GridHeader::caption(int column) const {
    return header_caption(model()->headerData(column, Qt::Horizontal).toString());
}

QString GridHeader::note(int column) const {
    return model()->headerData(column, Qt::Horizontal, header_note_role).toString();
}

int GridHeader::note_height(int column, int width) const {
    const QString text = note(column);
    return text.isEmpty() ? 0 : text_height(QFontMetrics(note_font(font())), text, width);
}

void GridHeader::fit_height(const std::vector<int>& widths) {
    int needed = fontMetrics().height();
    for (int column = 0; column < int(widths.size()); ++column) {
        const int width = widths[column] - 2 * margin;
        const QString text = caption(column);
        needed = std::max(needed, std::min(text_height(fontMetrics(), text, width) + note_height(column, width),
                                           most_height(font(), text, width)));
    }
    needed += 3 * margin;
    if (std::exchange(height_, needed) != needed) Q_EMIT geometriesChanged();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int column) const {
    const auto described = [&](int role) { return model()->headerData(column, Qt::Horizontal, role); };
    const QVariant background = described(Qt::BackgroundRole);
    const QColor fill = background.isValid() ? background.value<QColor>() : palette().window().color();
    painter->save();
    painter->fillRect(rect, selectionModel()->currentIndex().column() == column ? fill.darker(108) : fill);
    painter->setPen(palette().mid().color());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const QRect room = rect.adjusted(margin, margin, -margin, -margin);
    const QString text = caption(column);
    const int noted = note_height(column, room.width());
    const int spare = room.height() - text_height(fontMetrics(), text, room.width()) - noted;
    // The caption and its note stand together in the middle; what does not fit is cut at the caption's end.
    QRect said = room.adjusted(0, 0, 0, -noted);
    if (spare > 0) said.adjust(0, spare / 2, 0, -(spare - spare / 2));
    painter->setPen(palette().windowText().color());
    painter->setFont(described(Qt::FontRole).value<QFont>().resolve(font()));
    const Qt::Alignment alignment = Qt::AlignHCenter | (spare >= 0 ? Qt::AlignVCenter : Qt::AlignTop);
    painter->drawText(said, int(alignment) | wrapping(fontMetrics(), text, room.width()), text);
    if (noted > 0) {
        const QFont small = note_font(font());
        painter->setFont(small);
        painter->setPen(note_colour(palette()));
        const QRect under(room.left(), said.bottom() + 1, room.width(), noted);
        painter->drawText(under, int(Qt::AlignHCenter) | wrapping(QFontMetrics(small), note(column), room.width()),
                          note(column));
    }
    const QRect corner(rect.right() - icon_size - 1, rect.bottom() - icon_size - 1, icon_size, icon_size);
    described(Qt::DecorationRole).value<QIcon>().paint(painter, corner);
    painter->restore();
}

// Beyond the last column the header is of the grid's own background, not a strip of its captions' colour.
void GridHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    int end = 0;
    for (int column = 0; column < count(); ++column) {
        if (!isSectionHidden(column)) end = std::max(end, sectionViewportPosition(column) + sectionSize(column));
    }
    if (end >= viewport()->width()) return;
    QPainter painter(viewport());
    painter.fillRect(QRect(end, 0, viewport()->width() - end, viewport()->height()), palette().base());
}

bool GridHeader::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int column = logicalIndexAt(help->pos());
    const QString noted = note(column);
    const QString tip = noted.isEmpty() ? caption(column) : caption(column) + " (" + noted + ")";
    QToolTip::showText(help->globalPos(), wrapped_tip(tip), this);
    return true;
}

}  // namespace zelmina

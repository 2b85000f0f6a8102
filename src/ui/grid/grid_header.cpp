#include "ui/grid/grid_header.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/common/messages.h"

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

}  // namespace

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setMinimumSectionSize(20);
}

QString GridHeader::caption(int column) const {
    return model()->headerData(column, Qt::Horizontal).toString();
}

void GridHeader::fit_height(const std::vector<int>& widths) {
    int needed = fontMetrics().height();
    for (int column = 0; column < int(widths.size()); ++column) {
        needed = std::max(needed, text_height(fontMetrics(), caption(column), widths[column] - 2 * margin));
    }
    needed = std::min(needed, most_lines * fontMetrics().lineSpacing()) + 3 * margin;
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
    const bool fits = text_height(fontMetrics(), text, room.width()) <= room.height();
    const Qt::Alignment alignment = Qt::AlignHCenter | (fits ? Qt::AlignVCenter : Qt::AlignTop);
    painter->setPen(palette().windowText().color());
    painter->setFont(described(Qt::FontRole).value<QFont>().resolve(font()));
    painter->drawText(room, int(alignment) | wrapping(fontMetrics(), text, room.width()), text);
    const QRect corner(rect.right() - icon_size - 1, rect.bottom() - icon_size - 1, icon_size, icon_size);
    described(Qt::DecorationRole).value<QIcon>().paint(painter, corner);
    painter->restore();
}

bool GridHeader::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), wrapped_tip(caption(logicalIndexAt(help->pos()))), this);
    return true;
}

}  // namespace zelmina

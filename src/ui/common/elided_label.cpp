/*
 * Shortens the kept whole text afresh when a new text or size comes, so a label made wider regains
 * its words.
 */
#include "ui/common/elided_label.h"

namespace zelmina {

void ElidedLabel::set_whole_text(const QString& text, const QString& tip) {
    whole_ = text;
    setToolTip(tip);
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    setText(fontMetrics().elidedText(whole_, Qt::ElideRight, contentsRect().width()));
}

}  // namespace zelmina

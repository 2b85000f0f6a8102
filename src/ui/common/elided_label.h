#pragma once

#include <QLabel>

namespace zelmina {

// One line of text that ends in "…" where its room ends, instead of being cut in the middle of a letter; the whole
// text is its tool tip.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    void set_whole_text(const QString& text, const QString& tip);
    const QString& whole_text() const { return whole_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString whole_;
};

}  // namespace zelmina

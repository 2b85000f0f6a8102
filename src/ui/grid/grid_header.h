#pragma once

#include <QHeaderView>

namespace zelmina {

// A caption as the header lays it out: "гр.2" and "ф.0503775.1" are one word each, never broken after the dot before
// a number; "Начало:бюджеты" is two, which may break after the colon.
QString header_caption(QString caption);

// A caption without the grid's hints of where to break it, for a place that breaks text in its own way or not at all
// (a window's title, a workbook's header).
QString plain_caption(QString caption);

// The narrowest column in which the header shows `caption`, with `note` under it, broken only between words and in no
// more lines than it has.
int narrowest_caption(const QFont& font, const QString& caption, const QString& note = {});

// Centred captions wrapped to their columns, each with its column's note under it; the header is as high as the
// longest needs.
class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit GridHeader(QWidget* parent);

    // Columns scrolled out of sight count too, so that the height holds while the grid scrolls.
    void fit_height(const std::vector<int>& widths);
    QSize sizeHint() const override { return {length(), height_}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int column) const override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QString caption(int column) const;
    QString note(int column) const;
    int note_height(int column, int width) const;

    int height_ = 0;
};

}  // namespace zelmina

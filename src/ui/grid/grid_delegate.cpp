#include "ui/grid/grid_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTextLayout>
#include <QToolTip>

#include "base/error.h"
#include "ui/common/messages.h"
#include "ui/grid/cell_text.h"
#include "ui/grid/column_widths.h"

namespace zelmina {
namespace {

constexpr int text_margin = cell_text_margin;

// "не более 21 цифры", "не более 15 цифр".
QString at_most(int count, const QString& one, const QString& many) {
    return QString("не более %1 %2").arg(count).arg(count % 10 == 1 && count % 100 != 11 ? one : many);
}

// Edits a text, a number or a date.
class CellEditor : public QLineEdit {
public:
    CellEditor(QWidget* parent, const Field& field, const QString& mask, const Value& value)
        : QLineEdit(parent), field_(field), mask_(mask) {
        if (field.is_numeric()) {
            take_number(value.as<Decimal>());
        } else if (field.is_text()) {
            take_text(value.as<QString>());
        } else {
            mask_ = field.kind() == Value::Kind::date ? u"99/99/9999"_s : u"99/99/9999 99:99:99"_s;
            take_text(unmasked_text(value.to_string(), mask_));
        }
        settled_ = displayText();
    }

    void conceal() {
        setEchoMode(Password);
        setStyleSheet("lineedit-password-character: 42");
    }

    // Nothing while the text is as it was opened or last taken, so that passing through a cell changes nothing.
    std::optional<Value> take_value() {
        const QString typed = echoMode() == Password ? text() : displayText();
        if (std::exchange(settled_, typed) == typed) return std::nullopt;
        if (field_.is_text()) return fitting_text(unmasked_text(typed, mask_));
        if (!field_.is_numeric()) return typed_moment(unmasked_text(displayText(), mask_));
        if (const auto number = typed_number(text())) return fitting_number(*number);
        throw Error(QString("«%1» не является числом.").arg(text()));
    }

protected:
    // A decimal point typed into a number that has one goes over to its kopecks, which the digits typed next
    // replace: typed over a part of the roubles of 600.50, "600.5" is 600.50, where the refused second point would
    // have made it 6 005.50 without a word.
    void keyPressEvent(QKeyEvent* event) override {
        if (field_.is_numeric() && one_of(event->text(), u"."_s, u","_s)) {
            if (hasSelectedText()) del();
            static const QRegularExpression point(u"[.,]"_s);
            if (const int at = text().indexOf(point); at >= 0) {
                int end = at + 1;
                while (end < text().size() && text()[end].isDigit()) ++end;
                setSelection(end, at + 1 - end);
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    // The whole digits are not counted as they are typed: a digit too many would be lost without a word.
    void take_number(const Decimal& number) {
        const NumberShape shape = number_shape(field_, mask_);
        const QString fraction = shape.decimals > 0 ? uR"(([.,]\d{0,%1})?)"_s.arg(shape.decimals) : QString();
        const QRegularExpression pattern(uR"(\s*-?(\d\s?)*%1\s*)"_s.arg(fraction),
                                         QRegularExpression::UseUnicodePropertiesOption);
        setText(number.to_string(field_.decimals));
        setValidator(new QRegularExpressionValidator(pattern, this));
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    void take_text(const QString& text) {
        setInputMask(line_edit_mask(mask_, text));
        setText(inputMask().isEmpty() ? text : masked_text(text, mask_));
    }

    Decimal fitting_number(const Decimal& number) const {
        const int whole_digits = number_shape(field_, mask_).whole_digits;
        const QString digits = abs(number).to_string(0);
        if (digits.size() > whole_digits) {
            throw Error(QString("Число %1 не помещается в ячейку: в ней %2 до запятой.")
                            .arg(text().simplified(), at_most(whole_digits, "цифры", "цифр")));
        }
        return number;
    }

    QString fitting_text(const QString& text) const {
        if (field_.type == FieldType::text && text.size() > field_.width) {
            throw Error(
                QString("Текст не помещается в ячейку: в ней %1.").arg(at_most(field_.width, "знака", "знаков")));
        }
        return text;
    }

    Value typed_moment(const QString& digits) const {
        if (digits.isEmpty()) return field_.empty_value();
        const QDate date = QDate::fromString(digits.left(8), u"ddMMyyyy");
        const QTime time = QTime::fromString(digits.mid(8).leftJustified(6, u'0'), u"HHmmss");
        if (!date.isValid() || !time.isValid()) throw Error(QString("Неверная дата: %1.").arg(displayText()));
        return field_.kind() == Value::Kind::date ? Value(date) : Value(QDateTime(date, time));
    }

    Field field_;
    QString mask_;
    QString settled_;
};

QComboBox* choice_list(QWidget* parent, const std::vector<GridChoice>& choices, const Value& value) {
    auto* list = new QComboBox(parent);
    for (const GridChoice& choice : choices) list->addItem((choice.value.to_string() + "  " + choice.text).trimmed());
    const auto current = std::ranges::find(choices, value, &GridChoice::value);
    list->setCurrentIndex(current == choices.end() ? -1 : int(current - choices.begin()));
    // A plain list under the cell, its lines as far apart as the grid's own, so that the codes are told apart.
    list->setStyleSheet("QComboBox { combobox-popup: 0 } QAbstractItemView::item { min-height: 21px; padding: 0 4px }");
    list->setMaxVisibleItems(20);
    list->view()->setMinimumWidth(std::min(list->view()->sizeHintForColumn(0) + 24, 600));
    return list;
}

void paint_check_box(QPainter* painter, const QStyleOptionViewItem& option, bool checked) {
    QStyleOptionButton box;
    box.palette = option.palette;
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    const int side = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
    box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {side, side}, option.rect);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
}

// A line break of the stored text is a space in the grid.
QString one_line(QString text) {
    return text.replace(QChar::LineSeparator, u' ');
}

struct TextLine {
    int start = 0;
    int length = 0;
};

// The lines of a text broken at its spaces to a width, and inside a word longer than the width.
std::vector<TextLine> wrapped_lines(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    std::vector<TextLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        lines.push_back({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

int shown_lines(const std::vector<TextLine>& lines, int most_lines) {
    const int count = std::max(1, int(lines.size()));
    return most_lines > 0 ? std::min(count, most_lines) : count;
}

// Line by line, so that where more lines are left than are shown, the last one shown ends with "…" rather than
// with a line cut through its letters.
void paint_wrapped(QPainter* painter, const QRect& room, Qt::Alignment alignment, const QString& text,
                   const QFont& font, int most_lines) {
    const std::vector<TextLine> lines = wrapped_lines(font, text, room.width());
    const QFontMetrics metrics(font);
    const int shown = shown_lines(lines, most_lines);
    const int height = (shown - 1) * metrics.lineSpacing() + metrics.height();
    int top = room.top() + std::max(0, (room.height() - height) / 2);
    for (int line = 0; line < shown && line < int(lines.size()); ++line, top += metrics.lineSpacing()) {
        const bool is_cut = line == shown - 1 && shown < int(lines.size());
        const QString words =
            is_cut ? metrics.elidedText(text.mid(lines[line].start).simplified(), Qt::ElideRight, room.width())
                   : text.mid(lines[line].start, lines[line].length).trimmed();
        painter->drawText(QRect(room.left(), top, room.width(), metrics.height()),
                          int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine, words);
    }
}

// The room that a cell paints its text in: a column that the right edge of the view cuts shows its values cut
// with "…" there, not the beginning of a figure that reads as a whole one.
QRect text_room(const QStyleOptionViewItem& option, bool wraps) {
    QRect room = option.rect.adjusted(text_margin, 0, -text_margin, 0);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!wraps && view) room.setRight(std::min(room.right(), view->viewport()->width() - 1 - text_margin));
    return room;
}

}  // namespace

// A text that paint() draws on one line takes one: the layout, which does not round the widths of the letters as
// the font's metrics do, may break a text that is exactly as wide as its room.
int wrapped_height(const QFont& font, const QString& text, int width, int line_height, int most_lines) {
    const QString line = one_line(text);
    const int room = width - 2 * text_margin;
    if (QFontMetrics(font).horizontalAdvance(line) <= room) return line_height;
    const int shown = shown_lines(wrapped_lines(font, line, room), most_lines);
    return (shown - 1) * QFontMetrics(font).lineSpacing() + line_height;
}

// The cursor is a frame and its line a tint, so that the colours of the cells still show.
void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& cell) const {
    QStyleOptionViewItem option = given;
    initStyleOption(&option, cell);
    const QModelIndex current = static_cast<const QAbstractItemView*>(option.widget)->currentIndex();
    const QColor accent = option.palette.color(QPalette::Active, QPalette::Highlight);
    painter->save();
    painter->fillRect(option.rect, option.backgroundBrush);
    if (current.row() == cell.row()) {
        painter->fillRect(option.rect, QColor(accent.red(), accent.green(), accent.blue(), 36));
    }
    if (option.features & QStyleOptionViewItem::HasCheckIndicator) {
        paint_check_box(painter, option, option.checkState == Qt::Checked);
    } else {
        const GridColumn& column = model_.columns()[cell.column()];
        const QRect room = text_room(option, column.wraps);
        const QString line = one_line(option.text);
        painter->setFont(option.font);
        painter->setPen(option.palette.text().color());
        if (column.wraps && option.fontMetrics.horizontalAdvance(line) > room.width()) {
            paint_wrapped(painter, room, option.displayAlignment, line, option.font, column.most_lines);
        } else {
            painter->drawText(room, int(option.displayAlignment) | Qt::TextSingleLine,
                              fitted_text(line, option.fontMetrics, room.width()));
        }
    }
    if (current == cell) {
        const QColor frame = option.widget->hasFocus() ? accent : option.palette.dark().color();
        painter->setPen(QPen(frame, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& cell) const {
    const GridColumn& column = model_.columns()[cell.column()];
    const ConstRow row = model_.row_at(cell.row());
    const Value& value = row.value(column.column);
    if (column.choices.empty()) {
        auto* editor =
            new CellEditor(parent, model_.rows().field(column.column), model_.mask(row, cell.column()), value);
        if (column.secret) editor->conceal();
        return editor;
    }
    QComboBox* list = choice_list(parent, column.choices, value);
    connect(list, &QComboBox::activated, this,
            [this, list] { Q_EMIT const_cast<GridDelegate*>(this)->commitData(list); });
    return list;
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& cell) const {
    const GridColumn& column = model_.columns()[cell.column()];
    const std::size_t row = model_.row_at(cell.row()).index();
    run_command(editor->window(), [&] {
        if (const auto* list = qobject_cast<QComboBox*>(editor)) {
            const int chosen = list->currentIndex();
            if (chosen >= 0) entered({row, column.column, column.choices[chosen].value, chosen});
        } else if (const auto value = static_cast<CellEditor*>(editor)->take_value()) {
            entered({row, column.column, *value});
        }
    });
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
    editor->setGeometry(option.rect.adjusted(-1, -1, 1, 1));
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& cell) {
    const QString text = cell.data().toString();
    const bool wraps = model_.columns()[cell.column()].wraps;
    const QRect room = text_room(option, wraps);
    // Whatever room a row leaves around its lines, they are more than it holds where their least height exceeds it.
    const bool is_cut = wraps ? wrapped_height(option.font, text, option.rect.width(), option.fontMetrics.height()) >
                                    option.rect.height()
                              : option.fontMetrics.horizontalAdvance(text) > room.width();
    QToolTip::showText(event->globalPos(), is_cut ? wrapped_tip(with_lists_breakable(text)) : QString(), view);
    return true;
}

bool GridDelegate::eventFilter(QObject* watched, QEvent* event) {
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    const bool leaves_line = qobject_cast<QLineEdit*>(watched) && one_of(key, Qt::Key_Up, Qt::Key_Down);
    if (!leaves_line && !one_of(key, Qt::Key_Return, Qt::Key_Enter)) {
        return QStyledItemDelegate::eventFilter(watched, event);
    }
    auto* editor = static_cast<QWidget*>(watched);
    Q_EMIT commitData(editor);
    if (!editor->isHidden()) Q_EMIT closeEditor(editor);
    left_by(key);
    return true;
}

}  // namespace zelmina

/*
 * Lets the grid itself show the effect of a condition while it is typed. Each change goes through
 * `apply`, which hands the grid the filters found at the opening plus the one that `condition`
 * reads from the fields. Accepting leaves that state or clears all filters, rejecting restores the
 * former ones, and both take the cursor back to the row it was on when the dialog opened.
 */
#include "ui/grid/filter_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <QEvent>
#include "ui/common/look.h"
#include "ui/common/messages.h"
#include "ui/grid/cell_text.h"
#include "ui/grid/grid.h"

namespace zelmina {

using Sign = ColumnFilter::Sign;

FilterDialog::FilterDialog(Grid& grid, int column, Form form)
    : QDialog(&grid),
      grid_(grid),
      column_(column),
      form_(form),
      kind_(grid.model().kind(column)),
      former_(grid.model().filters()),
      row_(grid.current_row()),
      text_(new QLineEdit),
      sign_(new QComboBox),
      position_(new QSpinBox),
      keep_(new QPushButton("!")) {
    fill_signs();
    lay_out();
    // Comes after `lay_out`, whose tool tips, range and enabled state it overrides, and before the
    // signals are connected: choosing a sign here would otherwise count as the user's change and
    // filter the grid at once.
    if (form == Form::filttext) simplify();
    show_count();
    connect(text_, &QLineEdit::textEdited, this, &FilterDialog::apply);
    connect(sign_, &QComboBox::currentIndexChanged, this, [this] {
        text_->setFocus();
        apply();
    });
    // The displayed text must be read with the mask it was typed under, not with that of the new
    // position, so the lambda carries the last mask along; it starts empty because the field has
    // no input mask until the position first changes. Setting a text from code emits no
    // `textEdited`, hence the explicit `apply`.
    connect(position_, &QSpinBox::valueChanged, this, [this, typed_with = QString()]() mutable {
        const QString typed = unmasked_text(text_->displayText(), std::exchange(typed_with, mask()));
        text_->setInputMask(line_edit_mask(mask(), typed));
        text_->setText(masked_text(typed, mask()));
        text_->selectAll();
        if (!typed.isEmpty()) apply();
    });
}

void FilterDialog::fill_signs() {
    using Signs = std::array<std::pair<const char*, Sign>, 4>;
    constexpr Signs for_numbers{{{">", Sign::greater}, {"<", Sign::less}, {"=", Sign::equal}, {"#", Sign::unequal}}};
    constexpr Signs for_others{{{"Найти", Sign::contains},
                                {"Исключить", Sign::excludes},
                                {"Пусто", Sign::empty},
                                {"Не пусто", Sign::not_empty}}};
    for (const auto& [text, sign] : kind_ == Value::Kind::number ? for_numbers : for_others) {
        sign_->addItem(text, int(sign));
    }
    // Carries no data, which is how `condition` and `accept` tell it from the signs.
    sign_->addItem("Отменить");
}

void FilterDialog::lay_out() {
    text_->setToolTip("Значение фильтра");
    text_->setPlaceholderText(kind_ == Value::Kind::number ? "0" : grid_.model().columns()[column_].caption);
    text_->setMinimumWidth(260);
    sign_->setToolTip("Вид поиска");
    position_->setToolTip("Номер позиции");
    position_->setRange(0, 254);
    position_->setEnabled(kind_ == Value::Kind::text);
    keep_->setToolTip("Установить фильтр");
    keep_->setDefault(true);
    auto* cancel = new QPushButton("Отменить");
    connect(keep_, &QPushButton::clicked, this, &FilterDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &FilterDialog::reject);

    auto* layout = new QHBoxLayout(this);
    for (QWidget* widget : std::initializer_list<QWidget*>{sign_, text_, position_, keep_, cancel}) {
        layout->addWidget(widget);
    }
    position_->setVisible(kind_ != Value::Kind::number);
    text_->setFocus();
    if (form_ == Form::ffiltr11) place_in_corner(*this);
}

void FilterDialog::simplify() {
    setWindowTitle("Поиск по фильтру ");
    text_->setToolTip("Значение фильтра. ДвЩелМыши -отменить фильтр.");
    text_->installEventFilter(this);
    position_->setToolTip("Номер позиции поиска");
    position_->setMaximum(999);
    position_->setEnabled(true);
    keep_->setText("Установить фильтр");
    keep_->setToolTip("Выход с сохранением фильтра");
    sign_->setToolTip("Знаки: = > < для числа");
    // Cuts the list after its third entry: numbers keep >, < and =. For other kinds the list is
    // hidden below and stays on its first entry, the search for a text.
    sign_->setMaxCount(3);
    sign_->setCurrentText("=");
    sign_->setVisible(kind_ == Value::Kind::number);
}

bool FilterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_ || event->type() != QEvent::MouseButtonDblClick) return QDialog::eventFilter(watched, event);
    text_->clear();
    // Accepting right after this clears the filters without a notice. `former_` is left alone, so
    // `reject` can still bring the old ones back.
    touched_ = false;
    grid_.set_filters({});
    return true;
}

// From a position on, the fragment is typed with the grouping that the column has there.
QString FilterDialog::mask() const {
    return mask_from(grid_.model().columns()[column_].mask, position_->value());
}

std::optional<ColumnFilter> FilterDialog::condition() const {
    if (!sign_->currentData().isValid()) return std::nullopt;
    const GridColumn& column = grid_.model().columns()[column_];
    QString text = unmasked_text(text_->displayText(), mask()).trimmed();
    if (form_ == Form::filttext && text.isEmpty()) return std::nullopt;
    // Digits typed in groups are compared without their blanks: "40 12" looks for "4012".
    if (column.column.view().startsWith(u"kod") || column.mask.contains(u"9 9")) text.remove(u' ');
    const ColumnFilter filter{column_, Sign(sign_->currentData().toInt()), text, position_->value(),
                              typed_number(text).value_or(0).rounded(std::max(2, grid_.model().units().decimals))};
    return filter.is_condition() ? std::optional(filter) : std::nullopt;
}

void FilterDialog::apply() {
    touched_ = true;
    // Starts from the former filters, not from those now in the grid, so each keystroke replaces
    // the condition of the last one instead of adding to it.
    std::vector<ColumnFilter> filters = former_;
    if (const auto added = condition()) filters.push_back(*added);
    grid_.set_filters(std::move(filters));
    // The line under the cursor may have gone: the grid shows the rows that pass from the first of them.
    if (!grid_.model().shown_rows().empty()) {
        grid_.set_current(grid_.model().shown_rows().front(), grid_.model().columns()[column_].column);
    }
    show_count();
}

void FilterDialog::show_count() {
    if (form_ == Form::ffiltr11) setWindowTitle(QString("Всего записей %1").arg(grid_.model().rowCount()));
}

void FilterDialog::return_to_row() {
    // Without a current row at the opening, or when that row does not pass the filters, the cursor
    // goes to the first line.
    grid_.set_current(row_.value_or(0), grid_.model().columns()[column_].column);
}

void FilterDialog::accept() {
    // The newer form asks only for a sign, so an empty text still keeps the former filters; the
    // older one needs a complete condition. In the other cases, also when nothing was touched, "!"
    // removes every filter, the former ones included.
    if (touched_ && (form_ == Form::filttext ? condition().has_value() : sign_->currentData().isValid())) {
        show_notice(&grid_, QString("Найдено записей %1").arg(grid_.model().rowCount()));
    } else {
        grid_.set_filters({});
    }
    return_to_row();
    QDialog::accept();
}

void FilterDialog::reject() {
    grid_.set_filters(former_);
    return_to_row();
    QDialog::reject();
}

}  // namespace zelmina

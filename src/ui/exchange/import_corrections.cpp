/*
 * Builds the correction line out of an INN half and a month half, and shows a half only while the
 * import calls for it. offer() fills both from the import, and withdraw() and withdraw_inn() take
 * them away. The buttons change nothing in the import: they send signals, and the receiver makes
 * the replacement and then calls show_replaced() to have the INNs listed again. No reference to
 * the import is kept; a method that needs it gets it as an argument.
 */
#include "ui/exchange/import_corrections.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "exchange/import/report_import.h"
#include "exchange/package/layout.h"
#include "ui/exchange/controls.h"

namespace zelmina {
namespace {

// Each field stands after its caption.
QWidget* line_of(std::initializer_list<std::pair<QString, QWidget*>> fields) {
    auto* half = new QWidget;
    auto* line = new QHBoxLayout(half);
    line->setContentsMargins({});
    for (const auto& [caption, field] : fields) {
        if (!caption.isEmpty()) line->addWidget(new QLabel(caption));
        line->addWidget(field);
    }
    line->addStretch();
    return half;
}

// The style draws a caption up to the button's edges; these stand among fields and want room around their words.
QPushButton* roomy(QPushButton* button) {
    button->setMinimumWidth(button->sizeHint().width() + 4 * button->fontMetrics().averageCharWidth());
    return button;
}

}  // namespace

ImportCorrections::ImportCorrections(QWidget* parent) : QWidget(parent) {
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins({});
    // Both halves exist by now, since the header's member initialisers call make_inn_half() and
    // make_month_half(). There the field pointers must stay declared before the halves, or their
    // own nullptr initialisers would run later and wipe what those methods stored.
    lines->addWidget(inn_half_);
    lines->addWidget(month_half_);
    withdraw();
}

QWidget* ImportCorrections::make_inn_half() {
    found_inn_ = new QComboBox;
    found_inn_->setFixedWidth(380);
    wanted_inn_ = new QLineEdit;
    wanted_inn_->setFixedWidth(130);
    replace_inn_ = roomy(push_button("Замена ИНН", {}));
    replaced_inn_ = new QLabel;
    replaced_inn_->setTextFormat(Qt::PlainText);

    // activated comes only from the user's choice, so filling the box in code sends no inn_chosen.
    // currentIndexChanged comes in both cases and keeps the button's state right after clear()
    // too.
    connect(found_inn_, &QComboBox::activated, this, [this] { Q_EMIT inn_chosen(chosen_inn()); });
    connect(found_inn_, &QComboBox::currentIndexChanged, this, &ImportCorrections::enable_buttons);
    connect(wanted_inn_, &QLineEdit::textChanged, this, &ImportCorrections::enable_buttons);
    connect(replace_inn_, &QPushButton::clicked, this,
            [this] { Q_EMIT inn_replaced(chosen_inn(), wanted_inn_->text()); });
    return line_of(
        {{"ИНН в отчетах", found_inn_}, {"Выбранный ИНН", wanted_inn_}, {{}, replace_inn_}, {{}, replaced_inn_}});
}

QWidget* ImportCorrections::make_month_half() {
    // The range stays at Qt's default of 0 to 99, so a found month outside 1 to 12 can still be
    // shown.
    found_month_ = new QSpinBox;
    found_month_->setReadOnly(true);
    found_month_->setButtonSymbols(QSpinBox::NoButtons);
    wanted_month_ = new QSpinBox;
    wanted_month_->setRange(1, 12);
    QPushButton* replace = roomy(push_button("Заменить месяц в отчетах на отчетный месяц", {}));

    connect(replace, &QPushButton::clicked, this, [this] {
        found_month_->setValue(wanted_month_->value());
        Q_EMIT month_replaced(wanted_month_->value());
    });
    return line_of({{"Месяц в отчетах", found_month_}, {"Отчетный месяц ", wanted_month_}, {{}, replace}});
}

void ImportCorrections::offer(const ReportImport& import, int report_month) {
    // An import without senders cannot be corrected by a month, so it leaves that half hidden even
    // though it cannot be saved.
    const bool other_inn = import.has_other_senders(), other_month = !import.senders().empty() && !import.can_save();
    wanted_inn_->setText(import.target().organisation.inn);
    list_senders(import);
    // A single INN is chosen outright. Among several, findData() looks for the own code and gives
    // -1 if it is absent, which leaves nothing chosen and the button grey.
    found_inn_->setCurrentIndex(found_inn_->count() == 1 ? 0 : found_inn_->findData(import.own_code()));
    wanted_month_->setValue(report_month);
    found_month_->setValue(import.month());

    inn_half_->setVisible(other_inn);
    month_half_->setVisible(other_month);
    setVisible(other_inn || other_month);
}

void ImportCorrections::withdraw() {
    month_half_->hide();
    withdraw_inn();
}

void ImportCorrections::withdraw_inn() {
    found_inn_->clear();
    replaced_inn_->clear();
    inn_half_->hide();
    // isHidden() asks about this half alone; isVisible() would also be false while the window
    // itself is not on screen.
    if (month_half_->isHidden()) hide();
}

void ImportCorrections::show_replaced(const ReportImport& import, const QString& found) {
    // Taken before list_senders() empties the box and loses it.
    const int position = found_inn_->currentIndex();
    list_senders(import);
    const int wanted = found_inn_->findData(import.written_inn(wanted_inn_->text()));
    // If the new INN is not listed, the choice stays near its old place: position 2 in a list that
    // shrank to two entries becomes 1. An empty list gives -1, no choice.
    found_inn_->setCurrentIndex(wanted >= 0 ? wanted : std::min(position, found_inn_->count() - 1));
    replaced_inn_->setText("Заменен ИНН " + found);
}

QString ImportCorrections::chosen_inn() const {
    return found_inn_->currentData().toString();
}

void ImportCorrections::list_senders(const ReportImport& import) {
    found_inn_->clear();
    for (const Table senders = import.senders(); ConstRow sender : senders) {
        found_inn_->addItem(sender[col::inn] + "   " + sender[package_col::org_name], sender[col::inn]);
    }
}

void ImportCorrections::enable_buttons() {
    replace_inn_->setEnabled(found_inn_->currentIndex() >= 0 && !is_blank(wanted_inn_->text()));
}

}  // namespace zelmina

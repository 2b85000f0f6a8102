#include "ui/exchange/tax_file_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/text.h"

namespace zelmina {
namespace {

void show_whether_missing(QLineEdit& field) {
    const bool missing =
        field.text().trimmed().isEmpty() || (field.property("number").toBool() && field.text().toInt() == 0);
    field.setStyleSheet(missing ? u"QLineEdit { background: rgb(255,111,111); }"_s
                                : u"QLineEdit { background: white; }"_s);
}

// A click into the blanks of a mask leaves the cursor past the digits, where a key typed goes nowhere: the key goes
// in after the digits instead.
class TypedAtTheEnd : public QObject {
public:
    using QObject::QObject;

    // The field is watched until its very end: the focus it gives up while it is being destroyed comes here from a
    // widget that is no longer a line edit, so only a key press is taken for one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && !field->hasSelectedText()) {
            const auto end = int(field->text().size());
            if (field->cursorPosition() > end) field->setCursorPosition(end);
        }
        return false;
    }
};

}  // namespace

TaxFileDialog::TaxFileDialog(const TaxFileSettings& settings, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Экспорт БУХГАЛТЕРСКОЙ ОТЧЕТНОСТИ в ФНС ");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    setLayout(form);
    const auto number = [](int value) { return value == 0 ? QString() : QString::number(value); };
    add_field("Идентификатор получателя", settings.recipient, {});
    add_field("Идентификатор конечного получателя", settings.final_recipient, {});
    for (QLineEdit* date : {add_field("Год формирования файла", number(settings.year), "0000"),
                            add_field("Месяц формирования файла", number(settings.month), "00"),
                            add_field("День формирования файла", number(settings.day), "00")}) {
        date->setProperty("number", true);
        show_whether_missing(*date);
    }
    add_field("Идентификационный номер файла", settings.file_number, "0000");
    add_field("Отчетный период", settings.period, "00", "34 - год");
    add_field("Номер корректировки", settings.correction, "00");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText("Закрыть");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* TaxFileDialog::add_field(const QString& label, const QString& value, const QString& mask,
                                    const QString& tip) {
    auto* field = new QLineEdit(this);
    if (!mask.isEmpty()) field->setInputMask(mask);
    field->setText(value);
    field->setToolTip(tip);
    field->setMinimumWidth(mask.isEmpty() ? 260 : 60);
    if (!mask.isEmpty()) {
        field->setMaximumWidth(80);
        field->installEventFilter(new TypedAtTheEnd(field));
    }
    connect(field, &QLineEdit::editingFinished, field, [field] { show_whether_missing(*field); });
    show_whether_missing(*field);
    // The required values are marked as such.
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(new QLabel("*** ", this));
    row->addStretch();
    static_cast<QFormLayout*>(layout())->addRow(label, row);
    fields_.push_back(field);
    return field;
}

TaxFileSettings TaxFileDialog::settings() const {
    const auto text = [&](std::size_t field) { return fields_.at(field)->text(); };
    return {.recipient = text(0),
            .final_recipient = text(1),
            .year = text(2).toInt(),
            .month = text(3).toInt(),
            .day = text(4).toInt(),
            .file_number = text(5).trimmed(),
            .period = text(6).trimmed(),
            .correction = text(7).trimmed()};
}

void edit_tax_file_settings(const Context& context, QWidget* parent, const QWidget* over) {
    TaxFileDialog dialog(TaxFileSettings::load(context), parent);
    if (over) {
        // It takes the page's place, so that no empty page is seen around it.
        dialog.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        dialog.setGeometry(QRect(over->mapToGlobal(QPoint(0, 0)), over->size()));
    }
    dialog.exec();
    dialog.settings().save(context);
}

}  // namespace zelmina

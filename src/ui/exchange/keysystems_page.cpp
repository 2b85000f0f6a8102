#include "ui/exchange/keysystems_page.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "base/text.h"
#include "ui/common/messages.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

const QColor empty_colour(255, 111, 111), differing_colour(186, 237, 197);

struct SwitchColumns {
    const char16_t* of_scheme;
    const char16_t* exported;
    const char* caption;
    std::optional<bool> KeysystemsFlags::*flag;
};
constexpr std::array<SwitchColumns, 4> switch_columns{{
    {u"voc_adm", u"vvv_adm", "АДБ/ГРБС", &KeysystemsFlags::vvv_adm},
    {u"voc_adm1", u"vvv_adm1", "АДМ из Сервиса", &KeysystemsFlags::vvv_adm1},
    {u"voc_kodp", u"vvv_kodp", "Подвид доходов", &KeysystemsFlags::vvv_kodp},
    {u"voc_itog", u"vvv_itog", "Промежут. итоги", &KeysystemsFlags::vvv_itog},
}};
const TextColumn form_num(u"form_num");

bool is_period_code(const QString& text) {
    return one_of(text.trimmed(), u"3", u"4", u"5");
}

// Runs its check when the user leaves the field, by a key, a click or Return, also when nothing was typed into it,
// which is when a line edit no longer tells that its editing is finished. A key that the check refuses does not
// leave the field; a click elsewhere has moved the focus already, and the check brings it back. The field's leaving
// for a message or a list of its own, or because its page is put away, is no leaving.
class WhenLeft : public QObject {
public:
    WhenLeft(QLineEdit* field, std::function<bool()> check) : QObject(field), check_(std::move(check)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || !field->isVisible()) return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (one_of(key, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter)) return !check_();
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (!one_of(reason, Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::TabFocusReason,
                        Qt::BacktabFocusReason) &&
                !check_()) {
                // Once the window is active again after the message.
                QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
            }
        }
        return false;
    }

private:
    std::function<bool()> check_;
};

}  // namespace

KeysystemsPage::KeysystemsPage(const Context& context, const QString& chosen_node, QWidget* parent)
    : QWidget(parent),
      context_(context),
      caption_(new QLabel),
      name_(new QPlainTextEdit),
      grid_(new Grid),
      form_(new QFormLayout) {
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    form_->setLabelAlignment(Qt::AlignRight);

    add_field("Вид источника отчетности", "ВИД=", &KeysystemsSettings::form_fk_vid, {}, true,
              "Для ГРБС - 3, УФ и НП - 5");
    add_field("Код источника", "ИСТ=", &KeysystemsSettings::form_fk_ist, "9999999999", true,
              "Код бюджетополучателя в Кейсистемс");
    // The accounting reports are also sent for the half-year.
    const QString periods =
        chosen_node.contains(u"0503a") ? u"3-мес, 4-кварт, 5-год,6-полугод."_s : u"3-мес, 4-кварт, 5-год"_s;
    QLineEdit* period = add_field("Периодичность", "ПРД=", &KeysystemsSettings::form_fk_prd, "9", true, periods);
    add_field("Регламентная дата", "РДТ=", &KeysystemsSettings::form_fk_rdt, "99.99.9999", true);
    add_field("Элемент бюджета", "ВБ=", &KeysystemsSettings::form_fk_vb, "99", true);
    add_field("№ версии файла отчета", {}, &KeysystemsSettings::form_fk_vv, "99", true);
    add_field("Код бюджета", {}, &KeysystemsSettings::form_fk_krn, "9999", false);
    add_field("Код адм., ГРБС", {}, &KeysystemsSettings::form_fk_rkr, "999", false);
    name_->setFixedSize(270, 64);
    name_->setTabChangesFocus(true);
    form_->addRow("*** Наименование организации", name_);
    connect(name_, &QPlainTextEdit::textChanged, this, [this] {
        mark(*name_, is_blank(name_->toPlainText()));
        save();
    });
    // Checked at every leaving, whether typed into or not: a period that is no code cannot be left.
    period->installEventFilter(new WhenLeft(period, [this, period] {
        if (is_period_code(period->text())) {
            set_caption(period->text(), true);
            return true;
        }
        show_message(this,
                     {"3 -месячная отчетность,\n4 -квартальная отчетность,\n5 -годовая отчетность.", "Прерывание."});
        return false;
    }));

    grid_->on_edit = [this](const GridEdit& edit) {
        for (const SwitchColumns& each : switch_columns) {
            if (edit.column != ColumnName(each.exported)) continue;
            switches_.at(edit.row).exported.*each.flag =
                edit.value.get_if<bool>() ? std::optional(edit.value.as<bool>()) : std::nullopt;
        }
        show_switches();
    };

    auto* fields = new QVBoxLayout;
    fields->addWidget(caption_);
    fields->addLayout(form_);
    fields->addWidget(new QLabel("*** отмечены поля, обязательные для заполнения"));
    fields->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(grid_, 1);
}

QLineEdit* KeysystemsPage::add_field(const QString& label, const QString& key, QString KeysystemsSettings::*value,
                                     const QString& mask, bool required, const QString& tip) {
    auto* field = new QLineEdit;
    // The mask's digits, each of which may be left out while typing.
    if (!mask.isEmpty()) {
        QString pattern = QRegularExpression::escape(mask).replace(u"9"_s, u"\\d?"_s);
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    }
    field->setToolTip(tip);
    field->setFixedWidth(150);
    auto* line = new QHBoxLayout;
    line->addWidget(field);
    if (!key.isEmpty()) line->addWidget(new QLabel(key));
    line->addStretch();
    form_->addRow((required ? "*** " : "") + label, line);
    fields_.emplace_back(field, value);
    // Kept as typed, also emptied or before a date's mask is filled, since the files carry what the field shows; a
    // required field left empty shows that it is missing.
    connect(field, &QLineEdit::textEdited, this, [this] { save(); });
    field->installEventFilter(new WhenLeft(field, [this, field, required] {
        if (required) mark(*field, is_blank(field->text()));
        return true;
    }));
    return field;
}

void KeysystemsPage::show_for(const QString& inn, int month, ControlPeriod period,
                              const std::vector<OfferedForm>& forms, bool with_switches) {
    switches_ = with_switches ? keysystems_switches(context_, forms) : std::vector<FormSwitches>{};
    show_switches();
    grid_->setVisible(with_switches);
    inn_ = inn;
    const KeysystemsSettings saved = KeysystemsSettings::load(context_);
    settings_ = saved.offered(context_, inn, period, month);
    for (const auto& [field, value] : fields_) field->setText(settings_.*value);
    name_->blockSignals(true);
    name_->setPlainText(settings_.form_fk_org);
    name_->blockSignals(false);
    for (const auto& [field, value] : fields_) {
        const bool optional = value == &KeysystemsSettings::form_fk_krn || value == &KeysystemsSettings::form_fk_rkr;
        mark(*field, !optional && is_blank(field->text()));
    }
    mark(*name_, is_blank(name_->toPlainText()));
    // The caption names the period that the field offers and the export writes, not the one of an earlier export.
    set_caption(settings_.form_fk_prd, false);
}

// The scheme's switches beside those of the export; a switch that the composition table leaves unset has no box.
void KeysystemsPage::show_switches() {
    Fields fields{text_field(form_num, 20)};
    for (const SwitchColumns& each : switch_columns) {
        fields.push_back(logical_field(ColumnName(each.of_scheme)));
        fields.push_back(logical_field(ColumnName(each.exported)));
    }
    Table rows(fields);
    for (const FormSwitches& each : switches_) {
        Row row = rows.append();
        row[form_num] = each.form_num;
        for (const SwitchColumns& column : switch_columns) {
            row.set(ColumnName(column.of_scheme), (each.of_scheme.*column.flag).value_or(false));
            const std::optional<bool> exported = each.exported.*column.flag;
            row.set(ColumnName(column.exported), exported ? Value(*exported) : Value());
        }
    }
    GridColumns columns{{.column = form_num, .caption = "Код отчетной формы", .width = 160}};
    for (const SwitchColumns& each : switch_columns) {
        const ColumnName scheme(each.of_scheme), exported(each.exported);
        // An unset switch of the export takes the scheme's, and so differs from nothing.
        const auto differs = [scheme, exported](ConstRow row) {
            const Value& export_switch = row.value(exported);
            return !export_switch.is_null() && row.value(scheme) != export_switch ? differing_colour
                                                                                  : QColor(Qt::white);
        };
        columns.push_back(
            {.column = scheme, .caption = QString(each.caption) + "\n(отчет)", .width = 65, .colour = differs});
        columns.push_back({.column = exported,
                           .caption = QString(each.caption) + "\n(экспорт)",
                           .width = 65,
                           .editable = [exported](ConstRow row) { return !row.value(exported).is_null(); },
                           .colour = differs});
    }
    grid_->set_content(std::move(rows), std::move(columns));
}

void KeysystemsPage::mark(QWidget& field, bool empty) const {
    QPalette look = field.palette();
    look.setColor(QPalette::Base, empty ? empty_colour : QColor(Qt::white));
    field.setPalette(look);
}

void KeysystemsPage::set_caption(const QString& period_code, bool in_format_words) {
    const auto caption = [&](const QString& kind, bool format_words) {
        return "Экспорт " + kind + " ОТЧЕТНОСТИ " + (format_words ? "в формате ФК " : "") + "по ИНН " + inn_;
    };
    const QString code = period_code.trimmed();
    caption_->setText(caption(code == u"3" ? "МЕСЯЧНОЙ" : code == u"5" ? "ГОДОВОЙ" : "КВАРТАЛЬНОЙ", in_format_words));
    // The caption grows once the period is checked; the fields make room for its longest form from the start, so
    // that the switches beside them do not move while the user goes from field to field.
    caption_->setMinimumWidth(caption_->fontMetrics().horizontalAdvance(caption("КВАРТАЛЬНОЙ", true)));
}

void KeysystemsPage::save() {
    for (const auto& [field, value] : fields_) {
        settings_.*value = field->text().trimmed();
    }
    settings_.form_fk_org = name_->toPlainText().left(254);
    run_command(this, [this] { settings_.save(context_); });
}

}  // namespace zelmina

#include "ui/exchange/skif_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/context.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "exchange/skif/skif_transfers.h"

namespace zelmina {
namespace {

using skif::SkifSettings;
using skif::Transfer;

const QString mark = u"*** "_s;

bool above_3(const Context& context) {
    return int(context.OrgType()) > 3;
}

// The budget's code and name are kept as blanks until they are given; a field that showed them would take what is
// typed after them, and the files name the budget without them anyway.
QString shown(const QString& setting) {
    return is_blank(setting) ? QString() : setting;
}

}  // namespace

SkifWindow::SkifWindow(const Context& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context),
      settings_(SkifSettings::load(context)),
      dates_(skif::SkifDates::of(context)) {
    setWindowTitle(dates_.title());
    auto* layout = new QVBoxLayout(this);

    auto* place = new QHBoxLayout;
    folder_ = field(&SkifSettings::folder);
    folder_->setMinimumWidth(420);
    place->addWidget(new QLabel(mark + u"Путь для экспорта в СКИФ"_s));
    place->addWidget(folder_, 1);
    auto* browse = new QPushButton(u"Обзор"_s);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &SkifWindow::choose_folder);
    place->addWidget(browse);
    layout->addLayout(place);

    auto* columns = new QHBoxLayout;
    auto* budget = new QGroupBox(u"Бюджет"_s);
    auto* budget_form = new QFormLayout(budget);
    budget_form->addRow(mark + u"Код бюджета"_s, field(&SkifSettings::budget_code));
    QLineEdit* name = field(&SkifSettings::budget_name);
    name->setMinimumWidth(260);
    budget_form->addRow(mark + u"Наименование бюджета"_s, name);
    budget_form->addRow(mark + u"Код администратора"_s, field(&SkifSettings::administrator));
    report_code_ = new QComboBox;
    report_code_->addItems({u"ДМС"_s, u"МНЦП"_s});
    report_code_->setCurrentIndex(report_code_->findText(settings_.report_code));
    report_code_->installEventFilter(this);
    report_code_->view()->viewport()->installEventFilter(this);
    connect(report_code_, &QComboBox::activated, this, [this] { settings_.report_code = report_code_->currentText(); });
    report_label_ = new QLabel(mark + u"Код отчета"_s);
    budget_form->addRow(report_label_, report_code_);
    report_legend_ =
        new QLabel(u"***     ДМС - для УФ и НП областного бюджета,\nМНЦП - для министерств и департаментов"_s);
    budget_form->addRow(report_legend_);
    columns->addWidget(budget);

    auto* file = new QGroupBox(u"Файл"_s);
    auto* file_form = new QFormLayout(file);
    file_form->addRow(u"Периодичность"_s, field(&SkifSettings::period));
    file_form->addRow(u"Код источника данных"_s, field(&SkifSettings::source_code));
    file_form->addRow(u"Вид бюджета"_s, field(&SkifSettings::budget_kind));
    file_form->addRow(u"Вид источника данных"_s, field(&SkifSettings::source_kind));
    file_form->addRow(u"Код единицы измерения"_s, field(&SkifSettings::unit));
    auto* date = new QLineEdit(dates_.shown);
    date->setReadOnly(true);
    file_form->addRow(u"Регламентная дата"_s, date);
    columns->addWidget(file);
    layout->addLayout(columns);

    auto* signatories = new QGroupBox(u"Подписи"_s);
    auto* posts = new QFormLayout(signatories);
    const QString captions[] = {u"Должность руководителя"_s, u"Должность гл. бухгалтера"_s,
                                u"Должность руководителя ФЭС"_s};
    for (int k = 0; k < 3; ++k) {
        posts_[k] = new QLineEdit(settings_.posts[k]);
        posts->addRow(captions[k], posts_[k]);
    }
    layout->addWidget(signatories);
    layout->addWidget(new QLabel(u"*** отмечены поля, обязательные для заполнения"_s));

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& caption, int which) {
        auto* pressed = new QPushButton(caption);
        pressed->setAutoDefault(false);
        pressed->setMinimumHeight(40);
        connect(pressed, &QPushButton::clicked, this, [this, which] { transfer(which); });
        buttons->addWidget(pressed);
        return pressed;
    };
    terminal_ = button(u"Передача годового отчета в Скиф-терминал"_s, int(Transfer::terminal));
    skif3_ = button(u"Передача годового отчета в Скиф3"_s, int(Transfer::skif3));
    per_form_ = button(u"Передача годового отчета\nв Скиф3"_s, int(Transfer::per_form));
    per_form_label_ = new QLabel(u"Для УФ и НП"_s);
    buttons->addWidget(per_form_label_);
    button(u"Передача бухгалтерского отчета в Скиф-терминал"_s, int(Transfer::accounting));
    layout->addLayout(buttons);

    // The transfer by forms is kept out of sight, as the window has always had it.
    per_form_->hide();
    per_form_->setEnabled(false);
    per_form_label_->hide();
    const bool terminal = above_3(context_);
    terminal_->setVisible(terminal);
    terminal_->setEnabled(terminal);
    skif3_->setVisible(!terminal);
    skif3_->setEnabled(!terminal);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    refresh();
}

QLineEdit* SkifWindow::field(QString SkifSettings::*setting) {
    auto* edit = new QLineEdit(shown(settings_.*setting));
    edit->setMinimumWidth(160);
    fields_.emplace_back(setting, edit);
    return edit;
}

void SkifWindow::take_fields() {
    for (const auto& [setting, edit] : fields_) settings_.*setting = edit->text();
    for (int k = 0; k < 3; ++k) settings_.posts[k] = posts_[k]->text();
}

void SkifWindow::refresh() {
    for (const auto& [setting, edit] : fields_) edit->setText(shown(settings_.*setting));
    const bool asked = !above_3(context_);
    report_code_->setVisible(asked);
    report_label_->setVisible(asked);
    report_legend_->setVisible(asked);
    if (!asked) settings_.report_code.clear();
    report_code_->setCurrentIndex(report_code_->findText(settings_.report_code));
}

void SkifWindow::choose_folder() {
    take_fields();
    const auto chosen = context_.dialogs().choose_path(
        {.kind = PathRequest::Kind::folder, .title = u"Путь для экспорта в СКИФ"_s, .start = settings_.folder});
    if (chosen) settings_.folder = chosen->endsWith(u'/') || chosen->endsWith(u'\\') ? *chosen : *chosen + u'/';
    try {
        settings_.save(context_);
    } catch (const Error& failure) {
        context_.dialogs().inform({.text = failure.message(), .title = u"Ошибка"_s, .icon = Icon::error});
    }
    refresh();
}

void SkifWindow::transfer(int which) {
    take_fields();
    skif::run_transfer(context_, settings_, Transfer(which));
    refresh();
}

void SkifWindow::clear_report_code() {
    report_code_->setCurrentIndex(-1);
    settings_.report_code.clear();
}

// A double click on the report's code clears it: the first press opens the list, whose items then take the second
// press, which must not choose one.
bool SkifWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == report_code_) {
        if (event->type() == QEvent::MouseButtonPress) report_code_pressed_.start();
        if (event->type() == QEvent::MouseButtonDblClick) {
            clear_report_code();
            return true;
        }
    } else if (watched == report_code_->view()->viewport()) {
        // The window system may make that press a double click of the list's own.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            swallow_release_ =
                report_code_pressed_.isValid() && report_code_pressed_.elapsed() < QApplication::doubleClickInterval();
            report_code_pressed_.invalidate();
            if (swallow_release_) {
                report_code_->hidePopup();
                clear_report_code();
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonRelease && swallow_release_) {
            swallow_release_ = false;
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SkifWindow::done(int result) {
    take_fields();
    try {
        settings_.save(context_);
    } catch (const Error& failure) {
        context_.dialogs().inform({.text = failure.message(), .title = u"Ошибка"_s, .icon = Icon::error});
    }
    QDialog::done(result);
}

}  // namespace zelmina

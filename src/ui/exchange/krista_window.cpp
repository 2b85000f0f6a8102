/*
 * Shows the chosen month and forms with the stored export settings, and lets the user edit those
 * settings and write the files. The constructor fills the controls from settings_; from then on
 * the controls hold the current values, and take_fields() copies them back before anything uses
 * them. keep() does that copy and then saves, and it runs before an export, after a folder is
 * picked and when the dialog closes. The export builds its requests from settings_ and reports the
 * outcome in messages.
 */
#include "ui/exchange/krista_window.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/context.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "storage/paths.h"
#include "ui/common/look.h"

namespace zelmina {
namespace {

// Two choices side by side, the first with id 1 and the second with id 2.
QButtonGroup* pair_of(QWidget* owner, QFormLayout& form, const QString& caption, const QString& first,
                      const QString& second) {
    // Both pairs end up in one group box, where radio buttons would otherwise exclude one another
    // as a single set of four. A group for each pair keeps the two choices independent. The group
    // is no widget and no layout adopts it, so the owner deletes it.
    auto* group = new QButtonGroup(owner);
    auto* line = new QHBoxLayout;
    for (const QString& text : {first, second}) {
        auto* option = new QRadioButton(text);
        // The count is taken before the button joins the group: 0 + 1 gives id 1, then 1 + 1 gives
        // id 2. The constructor and take_fields() rely on these ids.
        group->addButton(option, int(group->buttons().size()) + 1);
        line->addWidget(option);
    }
    line->addStretch();
    form.addRow(caption, line);
    return group;
}

// Ten to a line, so that a long list does not stretch the window.
QString listed(const std::vector<QString>& forms) {
    QString text;
    for (std::size_t n = 0; n < forms.size(); ++n) {
        // With 12 forms the break comes at n = 10, before the eleventh, so the second line holds
        // two.
        if (n > 0) text += n % 10 == 0 ? u",\n"_s : u", "_s;
        text += forms[n];
    }
    return text;
}

}  // namespace

KristaWindow::KristaWindow(const Context& context, KristaSettings::Chosen chosen, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context),
      chosen_(std::move(chosen)),
      settings_(KristaSettings::load(context)) {
    setWindowTitle(u"Экспорт в Криста"_s);
    // The parameter was moved into chosen_, so it must not be read from here on.
    const std::vector<QString> forms = krista_forms(chosen_.forms);
    auto* layout = new QVBoxLayout(this);

    // The month is padded to two digits, so 3 shows as 03. The list of forms goes in last, so that
    // nothing in it can be taken for a place marker.
    auto* what = new QLabel(u"Отчетный месяц: %1.%2\nФормы: %3"_s.arg(chosen_.month, 2, 10, QChar(u'0'))
                                .arg(context.year())
                                .arg(forms.empty() ? u"не отмечены"_s : listed(forms)));
    layout->addWidget(what);

    auto* place = new QHBoxLayout;
    place->addWidget(new QLabel(u"Папка для файлов"_s));
    place->addWidget(field(&KristaSettings::folder, 420), 1);
    auto* browse = new QPushButton(u"Обзор"_s);
    // Buttons in a dialog are auto-default unless told otherwise; with this off, Return keeps
    // going to the export button.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &KristaWindow::choose_folder);
    place->addWidget(browse);
    layout->addLayout(place);

    auto* run_box = new QGroupBox(u"Выгрузка"_s);
    auto* form = new QFormLayout(run_box);
    form->addRow(u"Лицевой счет"_s, field(&KristaSettings::facial_account));
    report_ = pair_of(this, *form, u"Отчет"_s, u"собственный"_s, u"консолидированный бюджета"_s);
    report_->button(settings_.consolidated ? 2 : 1)->setChecked(true);
    accounts_ = pair_of(this, *form, u"Лицевые счета строк"_s, u"из справочника организаций"_s, u"наш лицевой счет"_s);
    // The true setting is the first option here, but the second in the pair above. take_fields()
    // tests for the same ids, so reordering the captions means changing both places.
    accounts_->button(settings_.accounts_from_directory ? 1 : 2)->setChecked(true);
    grouping_ = new QComboBox;
    grouping_->addItems({u"1 - строки каждой организации"_s, u"2 - суммы по лицевым счетам и уровням бюджета"_s,
                         u"3 - суммы под нашим лицевым счетом"_s});
    // Groupings count from 1 and list entries from 0: grouping 3 selects index 2, and
    // take_fields() adds the 1 back.
    grouping_->setCurrentIndex(settings_.grouping - 1);
    form->addRow(u"Группировка"_s, grouping_);
    layout->addWidget(run_box);

    auto* conditions = new QGroupBox(u"Дополнительные условия отбора строк (пусто - все строки месяца)"_s);
    auto* terms = new QFormLayout(conditions);
    terms->addRow(u"Большинство форм"_s, field(&KristaSettings::condition, 420));
    terms->addRow(u"0503164 и формы консолидированного отчета"_s, field(&KristaSettings::condition_125, 420));
    terms->addRow(u"0503168, 0503169, 0503173, 0503178"_s, field(&KristaSettings::condition_1250, 420));
    terms->addRow(u"0503182, 0503382, 0503314"_s, field(&KristaSettings::condition_1251, 420));
    layout->addWidget(conditions);

    auto* codes = new QGroupBox(u"Коды строк 0503182 и 0503382, у которых код не указан"_s);
    auto* code_line = new QHBoxLayout(codes);
    // Matched to the stored codes by position, so the third caption, 450, belongs to
    // empty_codes[2]. A change of order here would attach saved codes to other rows.
    constexpr std::array<const char*, 4> lines{"10", "200", "450", "500"};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        code_line->addWidget(new QLabel(u"Строка "_s + QString::fromLatin1(lines[n])));
        empty_codes_[n] = new QLineEdit(settings_.empty_codes[n]);
        empty_codes_[n]->setMaxLength(20);
        // Wide enough for the 20 characters allowed and one more, with a few pixels for the frame.
        empty_codes_[n]->setMinimumWidth(QFontMetrics(empty_codes_[n]->font()).horizontalAdvance(u'0') * 21 + 12);
        code_line->addWidget(empty_codes_[n], 1);
    }
    layout->addWidget(codes);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* start = new QPushButton(u"Выгрузить"_s);
    start->setDefault(true);
    start->setMinimumWidth(120);
    // With no forms to export the settings can still be edited, and closing keeps them.
    start->setEnabled(!forms.empty());
    connect(start, &QPushButton::clicked, this, &KristaWindow::run);
    buttons->addWidget(start);
    auto* close = new QPushButton(u"Закрыть"_s);
    close->setAutoDefault(false);
    close->setMinimumWidth(120);
    // Rejecting also passes through done(), so closing this way saves the edits instead of
    // dropping them.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The final size must be known before the window is centred.
    adjustSize();
    centre_over_parent(*this);
}

// Ties the new edit to its setting in fields_, which is how take_fields() finds it. The edit has
// no parent until the caller puts it in a layout.
QLineEdit* KristaWindow::field(QString KristaSettings::*setting, int width) {
    auto* edit = new QLineEdit(settings_.*setting);
    edit->setMinimumWidth(width);
    fields_.emplace_back(setting, edit);
    return edit;
}

void KristaWindow::take_fields() {
    for (const auto& [setting, edit] : fields_) settings_.*setting = edit->text();
    settings_.consolidated = report_->checkedId() == 2;
    settings_.accounts_from_directory = accounts_->checkedId() == 1;
    settings_.grouping = grouping_->currentIndex() + 1;
    for (std::size_t n = 0; n < empty_codes_.size(); ++n) settings_.empty_codes[n] = empty_codes_[n]->text();
}

// A failed save is reported and goes no further: settings_ already holds the new values, so an
// export can still use them and the dialog can still close.
void KristaWindow::keep() {
    take_fields();
    try {
        settings_.save(context_);
    } catch (const Error& failure) {
        context_.dialogs().inform({.text = failure.message(), .title = u"Ошибка"_s, .icon = Icon::error});
    }
}

void KristaWindow::choose_folder() {
    // Lets the folder dialog start from the path now in the field, even if it has not been saved.
    take_fields();
    const auto picked = context_.dialogs().choose_path(
        {.kind = PathRequest::Kind::folder, .title = u"Папка для файлов Криста"_s, .start = settings_.folder});
    if (!picked) return;
    // The picked path goes into the edit, not into settings_, because keep() reads the edits again
    // and would overwrite it with the old text.
    for (const auto& [setting, edit] : fields_) {
        if (setting == &KristaSettings::folder) edit->setText(*picked);
    }
    keep();
}

// The files are those of the descriptions whose tables have rows; a description that fails is reported with the
// others and does not stop them.
void KristaWindow::run() {
    keep();
    const QString folder = settings_.folder.trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return context_.dialogs().inform(
            {.text = (folder.isEmpty() ? u"Не определена папка экспорта"_s : u"Недоступна папка экспорта"_s) + u"\n"_s +
                     folder,
             .title = u"Прерывание"_s});
    }
    std::vector<KristaRequest> requests = settings_.requests(context_, chosen_);
    // The setting stays as typed, so the requests are given the trimmed path that was just
    // checked.
    for (KristaRequest& request : requests) request.report_folder = folder;
    const KristaRunResult result = run_krista_exports(context_, requests);
    // No return here: files may have been written despite the failures, and the outcome is still
    // reported below.
    if (!result.failures.empty()) {
        const QStringList failures(result.failures.begin(), result.failures.end());
        context_.dialogs().inform({.text = failures.join(u'\n'), .title = u"Ошибка"_s, .icon = Icon::error});
    }
    // A ticked form that sends nothing is named with its reason, beside the files or in place of them.
    std::vector<QString> lines = krista_passed_over({.forms = krista_forms(chosen_.forms),
                                                     .consolidated = settings_.consolidated,
                                                     .chosen = krista_choice(chosen_.node)});
    if (!result.without_rows.empty())
        lines.push_back(
            krista_without_rows(result.without_rows, {.accounts_from_directory = settings_.accounts_from_directory,
                                                      .grouping = settings_.grouping,
                                                      .facial_account = settings_.facial_account}));
    if (!result.unsent.empty()) lines.push_back(krista_unsent(result.unsent, !result.failures.empty()));
    if (!result.unsent_kinds.empty()) lines.push_back(krista_unsent_kinds(result.unsent_kinds));
    // Starts with a blank line to stand apart from the sentence it is appended to, and is empty
    // when there is nothing to add.
    const QString passed_over =
        lines.empty() ? QString() : u"\n\n"_s + QStringList(lines.begin(), lines.end()).join(u'\n');
    if (result.written.empty()) return context_.dialogs().inform({.text = u"Экспорт не состоялся"_s + passed_over});
    QStringList names;
    for (const QString& path : result.written) names << QFileInfo(path).fileName();
    context_.dialogs().inform(
        {.text = u"В папке "_s + folder + u" сформированы файлы для передачи: "_s + names.join(u", "_s) + passed_over,
         .title = u"Передача выполнена"_s});
}

void KristaWindow::done(int result) {
    keep();
    QDialog::done(result);
}

}  // namespace zelmina

/*
 * Lets the user choose what to export, for which period and organisations, and then prepare,
 * control and send it. run_ holds the choice and the preparation, memory_ what is remembered
 * between sessions, and the widgets show both. Work goes through command(), which ends in
 * refresh(); a step that alters the choice or the preparation goes through change_run(), which
 * first takes away the prepared pages and afterwards builds them again. The settings page is one
 * tab whose content show_settings_page() swaps to suit the target.
 */
#include "ui/exchange/export_window.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "base/text.h"
#include "exchange/export/side_files.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "exchange/package/layout.h"
#include "ui/common/icons.h"
#include "ui/common/look.h"
#include "ui/common/messages.h"
#include "ui/common/tab_row.h"
#include "ui/common/tool_bar.h"
#include "ui/exchange/controls.h"
#include "ui/exchange/export_list.h"
#include "ui/exchange/export_pages.h"
#include "ui/exchange/keysystems_page.h"
#include "ui/exchange/krista_window.h"
#include "ui/exchange/page_frame.h"
#include "ui/exchange/requisites_grid.h"
#include "ui/exchange/skif_window.h"
#include "ui/exchange/tax_file_dialog.h"

namespace zelmina {
namespace {

// Tab 0 is the list and tab 1 the settings; tabs from 2 on belong to a preparation and go with it.
constexpr int settings_page = 1, first_prepared_page = 2;

ExportStart as_remembered(ExportStart start, ExportMemory& memory) {
    start.target = memory.target;
    start.mode = memory.current().mode;
    return start;
}

}  // namespace

// run_ starts from memory_, and list_ looks at run_, so the members must be initialised in that
// order. A zero start.month means the context's report month.
exp_form::exp_form(Context& context, ExportStart start, QWidget* parent)
    : QDialog(parent),
      context_(context),
      memory_(ExportMemory::load(context)),
      run_(context, as_remembered(start, memory_)),
      month_(start.month ? start.month : context.ReportMonth()),
      chosen_node_(start.chosen_node),
      pages_(new PageFrame(this)),
      list_(new ExportList(run_, this)),
      requisites_(new RequisitesGrid(context, RequisitesTable::Owner::exporting, this)),
      keysystems_(new KeysystemsPage(context, start.chosen_node, this)),
      no_settings_(new QLabel("Настройки этого формата недоступны в этой версии программы.", this)),
      tax_settings_(new QWidget(this)),
      position_(new QLabel(this)) {
    position_->setObjectName("position");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    no_settings_->setAlignment(Qt::AlignCenter);
    no_settings_->hide();
    keysystems_->hide();
    tax_settings_->hide();
    pages_->addTab(list_, "Список форм");
    pages_->addTab(requisites_, "Настройки");
    // However many forms follow, the list and the settings stay in sight.
    pages_->tab_row()->keep_in_sight(first_prepared_page);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(make_top_line());
    layout->addLayout(make_choice_line());
    layout->addLayout(make_sending_line());
    layout->addWidget(pages_, 1);
    layout->addWidget(position_);
    // Connected only after the three lines are made: refresh() touches their widgets, and the
    // first addTab() above already changes the current page.
    connect(pages_, &PageFrame::currentChanged, position_, [this](int page) {
        // The switches are those of the forms ticked by now.
        if (page == settings_page && shows_keysystems_settings()) show_settings_page();
        refresh();
    });
    connect(pages_, &PageFrame::tabBarClicked, this, [this](int page) {
        if (page == settings_page && run_.target() == ExportTarget::tax_service) open_tax_settings();
    });
    for (Grid* grid : {static_cast<Grid*>(list_), static_cast<Grid*>(requisites_)}) {
        connect(grid, &Grid::current_changed, position_, [this] { show_position(); });
    }

    show_settings_page();
    list_->show_forms(memory_.lists_all);
    refresh();
    resize(1240, 660);
    centre_over_parent(*this);
    list_->setFocus();
}

// The pages look at the run, which goes before the window's children do.
exp_form::~exp_form() {
    // Deleting the pages can change the current one; with signals on, refresh() would then run in
    // the middle of the destruction.
    pages_->blockSignals(true);
    delete pages_;
}

QLayout* exp_form::make_top_line() {
    auto* formats = new ToolBar;
    formats_ = new QActionGroup(this);
    for (const char* caption : {"Вемотракс", "TXT Кейсистемс", "XML ФНС", "Единый сайт"}) {
        // The target's number comes from the caption's place: the third caption is added when the
        // group holds 2 actions and becomes target 3, which refresh() finds again at index 2. The
        // captions must keep the order of ExportTarget.
        const auto target = ExportTarget(formats_->actions().size() + 1);
        QAction* format = formats_->addAction(formats->add_toggle({}, caption));
        connect(format, &QAction::triggered, this, [this, target] {
            // A click on the format already chosen must not throw away its preparation.
            if (target == run_.target()) return;
            change_run([&] {
                memory_.choose(target);
                run_.choose_target(target);
            });
            show_settings_page();
            // Chosen while the page of settings is in view, the tax service shows its own rather than an empty page.
            if (target == ExportTarget::tax_service && pages_->currentIndex() == settings_page) open_tax_settings();
        });
    }
    formats_->actions().back()->setToolTip("bus.gov.ru");

    auto* own = new ToolBar;
    // The annual files for SKIF are made by a window of their own, from the saved reports of the year.
    connect(own->add_button({}, "СКИФ", "Экспорт отчетов в ПП «СКИФ»"), &QAction::triggered, this,
            [this] { command([this] { SkifWindow(context_, this).exec(); }); });
    // The files for Криста are written straight from the saved forms ticked in the list.
    connect(own->add_button({}, "Криста", "Экспорт отмеченных отчетов в Криста"), &QAction::triggered, this,
            [this] { command([this] { open_krista(); }); });
    saves_memory_ = own->add_toggle(icon(Glyph::pin), "Сохранять установки экрана", {}, true);
    connect(saves_memory_, &QAction::triggered, this,
            [this](bool on) { command([&] { memory_.save(context_, on); }); });
    own->on_right_click(saves_memory_, [this] { command([&] { ExportMemory::erase(context_); }); });
    return top_line(*this, formats, *pages_, own, context_, "EXP_FORM");
}

QLayout* exp_form::make_choice_line() {
    auto* line = new QHBoxLayout;
    modes_ = new QButtonGroup(this);
    for (const char* caption : {"по организациям", "по сводным ИНН", "свод"}) {
        auto* mode = new QRadioButton(caption);
        // The size is read before the button is added, so the ids are 1, 2 and 3. They must match
        // the values of ExportMode, into which the handler below casts them.
        modes_->addButton(mode, int(modes_->buttons().size()) + 1);
        line->addWidget(mode);
    }
    modes_->button(int(ExportMode::by_consolidated_inn))->setEnabled(has_consolidated_inns(context_.folder()));
    connect(modes_, &QButtonGroup::idClicked, this, [this](int mode) {
        if (ExportMode(mode) == run_.organisations().mode) return;
        change_run([&] { run_.choose_mode(ExportMode(mode)); });
        show_settings_page();
        // Taken from the run, not from the button, so that a mode the run did not accept is not
        // remembered.
        memory_.current().mode = run_.organisations().mode;
    });

    period_ = new QComboBox;
    period_->setToolTip("Вид отчета");
    period_->addItem("Месячный отчет", int(ControlPeriod::monthly));
    period_->addItem("Квартальный отчет", int(ControlPeriod::quarterly));
    period_->addItem("Полугодовой отчет", int(ControlPeriod::half_yearly));
    period_->addItem("Годовой отчет", int(ControlPeriod::annual));
    // activated also fires when the same item is picked again; the preparation is then kept, and
    // only the settings page is shown anew.
    connect(period_, &QComboBox::activated, this, [this] {
        const auto period = ControlPeriod(period_->currentData().toInt());
        if (period != run_.period()) change_run([&] { run_.choose_period(period); });
        show_settings_page();
    });

    lists_all_ = new QCheckBox("Все отчеты");
    lists_all_->setToolTip("Правая кнопка мыши снимает отметки со всех форм списка");
    lists_all_->setChecked(memory_.lists_all);
    connect(lists_all_, &QCheckBox::clicked, this,
            [this](bool on) { command([&] { list_->show_forms(memory_.lists_all = on); }); });
    on_right_click(lists_all_, [this] { command([&] { list_->clear_listed_ticks(); }); });
    with_printed_ = new QCheckBox("Выгрузить Excel отчеты в отдельную папку");
    with_printed_->setToolTip("Копировать отчеты в формате Excel, созданные при печати отчетов, в отдельную папку");

    for (QWidget* widget : std::initializer_list<QWidget*>{period_, lists_all_}) {
        line->addSpacing(16);
        line->addWidget(widget);
    }
    line->addStretch();
    line->addWidget(with_printed_);
    line->addWidget(package_name_ = new QLabel);
    return line;
}

QLayout* exp_form::make_sending_line() {
    prepare_ = push_button("Подготовить", "Выбор отчетных форм");
    control_ = push_button("МДК", "Повторить междокументный контроль");
    control_->setCheckable(true);
    send_ = push_button("Отправить", "Размещение выходных форм в папку экспорта");

    connect(prepare_, &QPushButton::clicked, this, [this] {
        change_run([this] {
            // The page's switches must reach the run before prepare(). The official site shows the
            // same page without switches, and so it is left out here.
            if (run_.target() == ExportTarget::keysystems) {
                run_.set_keysystems_switches(keysystems_->switches());
                keysystems_->keep();
            }
            run_.prepare();
        });
    });
    // The click toggles the checkable button, but the refresh() that follows sets it again by the
    // control's outcome: down means errors.
    connect(control_, &QPushButton::clicked, this, [this] { change_run([this] { run_.control(); }); });
    connect(send_, &QPushButton::clicked, this, [this] { command([this] { send(); }); });
    on_right_click(send_, [this] { command([this] { mail(); }); });

    auto* line = new QHBoxLayout;
    folder_ = add_folder_field(*line, "Папка экспорта", "Выбор папки экспорта",
                               [this] { command([this] { choose_folder(); }); });
    for (QPushButton* step : {prepare_, control_, send_}) {
        step->setMinimumWidth(step == send_ ? 190 : 120);
        line->addWidget(step);
    }
    return line;
}

// Runs the work under run_command() and then refreshes the window. An open cell edit in the
// requisites is completed first, so that the work reads what the user has typed. refresh() stands
// outside run_command(), so that it also follows work that failed.
void exp_form::command(const std::function<void()>& work) {
    run_command(this, [&] {
        requisites_->finish_editing();
        work();
    });
    refresh();
}

// The pages are made anew of whatever the change leaves, also when it fails.
void exp_form::change_run(const std::function<void()>& change) {
    pages_->remove_pages_from(first_prepared_page);
    // An archive sent earlier no longer matches the changed run, so mail() must ask for a new
    // sending.
    sent_file_.clear();
    command(change);
    command([this] {
        list_->show_forms(memory_.lists_all);
        if (run_.prepared()) add_prepared_pages(*pages_, context_, run_);
        // The old pages are gone by now, so each grid here is new and gets connected once. A page
        // without a grid is passed over.
        for (int page = first_prepared_page; page < pages_->count(); ++page) {
            if (const Grid* grid = pages_->grid(page)) {
                connect(grid, &Grid::current_changed, position_, [this] { show_position(); });
            }
        }
        // A form that was left out must not go unnoticed behind the pages of the others.
        if (run_.prepared() && !run_.prepared()->failures.isEmpty()) pages_->setCurrentIndex(0);
    });
}

// Writes the state of the run and of the memory into the widgets. setChecked() and
// setCurrentIndex() do not emit the triggered, clicked and activated signals that the handlers
// listen to, so this starts no further change.
void exp_form::refresh() {
    const ExportTarget target = run_.target();
    const bool is_prepared = run_.prepared(), has_errors = is_prepared && run_.controlled().failed();
    setWindowTitle(run_.title());
    formats_->actions().at(int(target) - 1)->setChecked(true);
    modes_->button(int(run_.organisations().mode))->setChecked(true);
    period_->setCurrentIndex(period_->findData(int(run_.period())));
    lists_all_->setVisible(pages_->currentIndex() == 0);
    set_caption_look(*lists_all_, memory_.lists_all ? QColor(128, 64, 64) : QColor());
    with_printed_->setVisible(one_of(target, ExportTarget::keysystems, ExportTarget::tax_service) &&
                              run_.period() == ControlPeriod::annual);
    package_name_->setVisible(target == ExportTarget::package);
    package_name_->setText("Имя архива: " + sent_package_name(context_, run_.organisations().owner.inn));
    folder_->setText(memory_.current().folder);

    // While a prepared page is in view the button is off; the user goes back to the list or the
    // settings first.
    prepare_->setEnabled(pages_->currentIndex() < first_prepared_page);
    control_->setEnabled(is_prepared);
    control_->setChecked(has_errors);
    set_caption_look(*control_, has_errors ? alarm_colour : QColor(0, 125, 0), has_errors);
    send_->setEnabled(is_prepared);
    send_->setText(has_errors ? "Отправить с ош.МДК" : "Отправить");
    set_caption_look(*send_, has_errors ? alarm_colour : QColor());
    show_position();
}

// Puts the page that suits the target into the one settings tab. For the tax service that is an
// empty widget, which only lies behind its dialog.
void exp_form::show_settings_page() {
    QWidget* page = no_settings_;
    if (run_.target() == ExportTarget::package) page = requisites_;
    if (run_.target() == ExportTarget::tax_service) page = tax_settings_;
    if (shows_keysystems_settings()) {
        const bool with_switches = run_.target() == ExportTarget::keysystems;
        // The files of a consolidated INN are sent under it, and so it is what the settings are for.
        const ExportedOrganisations& exported = run_.organisations();
        // In the mode by_consolidated_inn with a key, the settings are those of the key; with an
        // empty key, or in another mode, those of the owner's INN.
        const QString inn = exported.mode == ExportMode::by_consolidated_inn && !exported.key.isEmpty()
                                ? exported.key
                                : exported.owner.inn;
        keysystems_->show_for(inn, month_, run_.period(), run_.forms(), with_switches);
        // What the user sees offered is what the files are to carry.
        if (pages_->currentIndex() == settings_page) keysystems_->keep();
        page = keysystems_;
    }
    pages_->replace_page(settings_page, page);
}

// The tax service's settings are a dialog of their own, over the page, once the page is in view; the list comes back
// when it closes.
void exp_form::open_tax_settings() {
    // The zero timer waits until the click is fully handled, as tabBarClicked comes before the tab
    // changes; currentWidget() is then the settings page. Going back to the list stands outside
    // the command, and so it also follows a failure.
    QTimer::singleShot(0, this, [this] {
        command([this] { edit_tax_file_settings(context_, this, pages_->currentWidget()); });
        pages_->setCurrentIndex(0);
    });
}

// The official site's export asks for the same settings as the Keysystems files.
bool exp_form::shows_keysystems_settings() const {
    return one_of(run_.target(), ExportTarget::keysystems, ExportTarget::official_site);
}

// A prepared page is named, since there may be more of them than their captions can show at once.
void exp_form::show_position() {
    const int page = pages_->currentIndex();
    const QString table = page < first_prepared_page ? QString() : "Отчет: " + pages_->tabText(page) + "    ";
    position_->setText(pages_->position().isEmpty() ? QString() : table + pages_->position());
}

void exp_form::choose_folder() {
    QString& folder = memory_.current().folder;
    // folder refers into memory_, so the choice is held there at once; when no path comes back,
    // the old one stays.
    folder = context_.dialogs().choose_path({PathRequest::Kind::folder, "Выбрать", folder}).value_or(folder);
}

void exp_form::send() {
    // The tax service's files cannot be made before the user has said whom they are for, nor with a date, number,
    // period or correction that the dialog was closed without: the converter takes them as the dialog saved them.
    if (run_.target() == ExportTarget::tax_service && !TaxFileSettings::load_as_saved(context_).is_complete()) {
        // Nothing is sent in this round, even if the dialog is filled in: the user presses the
        // button again.
        edit_tax_file_settings(context_, this);
        pages_->setCurrentIndex(0);
        return;
    }
    // A hidden check box keeps its tick, so visibility is tested too: a tick made for the annual
    // report must not count for a monthly one.
    const Sent sent = run_.send({memory_.current().folder, with_printed_->isVisible() && with_printed_->isChecked()});
    // The files cannot name their sender without the settings: the user fills them in first.
    if (!sent.done && shows_keysystems_settings() && !KeysystemsSettings::load(context_).is_complete()) {
        pages_->setCurrentIndex(settings_page);
    }
    if (!sent.done) return;
    // Only the package's archive is kept for mail(); for the other targets sent_file_ stays empty
    // and mailing ends in the notice.
    if (run_.target() == ExportTarget::package) sent_file_ = sent.files.front();
    list_->show_forms(memory_.lists_all);
    pages_->setCurrentIndex(0);
}

void exp_form::open_krista() {
    KristaSettings::Chosen chosen{.month = month_, .node = chosen_node_, .organisation = run_.organisations().owner.id};
    std::vector<FormRow> ticked;
    for (const OfferedForm& offered : run_.forms()) {
        if (offered.exp_inc) ticked.push_back(offered.form);
    }
    chosen.forms = krista_ticked(ticked);
    KristaWindow(context_, std::move(chosen), this).exec();
}

void exp_form::mail() {
    if (sent_file_.isEmpty()) return show_notice(this, "Сначала отправьте архив в папку экспорта");
    const RequisitesTable& entered = requisites_->requisites();
    hand_over_to_mail(entered.value_of("pr_mail"),
                      {entered.value_of("to_inn"), entered.value_of("to_im"), run_.title()}, sent_file_);
}

// Closing by the button, by Esc or by the window frame ends here. Saving and closing the run are
// separate commands, so that a failed save does not leave the run open. Each command refreshes the
// window, so the run must still answer refresh() after close().
void exp_form::done(int result) {
    command([this] {
        if (saves_memory_->isChecked()) memory_.save(context_, true);
    });
    command([this] { run_.close(); });
    QDialog::done(result);
}

}  // namespace zelmina

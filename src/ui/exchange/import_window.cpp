/*
 * Runs the import window: the user picks a source and a folder, reads the reports, looks through
 * them, corrects the INN or the month, and saves. User actions mostly go through command(), which
 * ends an open edit, does the work and then lets refresh() set the controls from memory_ and
 * import_. The pages keep a fixed order of list, settings, previews and status, and the code finds
 * them by index. Preview pages look into import_, so read() removes them before reading and the
 * destructor deletes them before import_ goes.
 */
#include "ui/exchange/import_window.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/context.h"
#include "base/error.h"
#include "exchange/import/map_settings.h"
#include "exchange/import/maps.h"
#include "platform/shell.h"
#include "storage/paths.h"
#include "ui/common/icons.h"
#include "ui/common/look.h"
#include "ui/common/messages.h"
#include "ui/common/tab_row.h"
#include "ui/common/tool_bar.h"
#include "ui/exchange/controls.h"
#include "ui/exchange/import_corrections.h"
#include "ui/exchange/import_pages.h"
#include "ui/exchange/map_dialog.h"
#include "ui/exchange/requisites_grid.h"

namespace zelmina {
namespace {

// These indexes follow the order of the addTab() calls in the constructor; add_preview_pages()
// appends whatever comes after them.
constexpr int list_page = 0, settings_page = 1, first_preview_page = 2;

// The buttons appear in this order, and open_map() takes the caption of the map dialog from here.
constexpr std::pair<ImportSource, const char*> source_buttons[] = {
    {ImportSource::package, "Вемотракс"},     {ImportSource::parus, "Парус"},
    {ImportSource::one_c_other, "1C"},        {ImportSource::krista, "Криста"},
    {ImportSource::keysystems, "Кейсистемс"}, {ImportSource::tax_service, "УФНС"}};

// A box that does not apply is neither shown nor ticked.
void offer_box(QCheckBox& box, bool applies) {
    box.setVisible(applies);
    if (!applies) box.setChecked(false);
}

QString excel_tip(ImportSource source, bool ticked) {
    if (source == ImportSource::krista) {
        return ticked ? "Импорт из Кристы в формате Excel" : "Импорт из Кристы в формате XML";
    }
    return ticked ? "Импорт из УРМ в формате Excel" : "Импорт из Вемотракс .zip";
}

// A list of nothing to choose from says that the maps hold for any, and is grey.
void fill(QComboBox& box, const QStringList& items, const QString& chosen) {
    box.clear();
    box.addItems(items);
    // indexOf() gives -1 for a choice that is no longer on offer, which leaves the box without a
    // selection and its currentText() empty.
    box.setCurrentIndex(items.indexOf(chosen));
    box.setEnabled(!items.isEmpty());
    box.setPlaceholderText(items.isEmpty() ? u"любой"_s : QString());
}

// Why a source is grey: its files hold one form, which the import puts into the report that is open.
QString not_offered_tip(const QString& source) {
    return source + ": файл этой программы содержит одну форму. Откройте отчет в главном окне, затем нажмите «Импорт».";
}

}  // namespace

imp_form::imp_form(Context& context, ImportTarget target, QWidget* parent, ImportVariant variant)
    : QDialog(parent),
      context_(context),
      variant_(variant),
      memory_(ImportMemory::load(context)),
      import_(context, std::move(target)),
      pages_(new PageFrame(this)),
      list_(new Grid(this)),
      requisites_(new RequisitesGrid(context, RequisitesTable::Owner::importing, this)),
      no_settings_(new QLabel("Для этой формы и этого формата настроек нет.", this)),
      corrections_(new ImportCorrections(this)),
      position_(new QLabel(this)) {
    // The file is the first window's too, which may remember a source that this one lacks.
    if (variant_ == ImportVariant::second && memory_.source == ImportSource::tax_service) {
        memory_.source = ImportSource::package;
    }
    const Organisation& whose = import_.target().organisation;
    setWindowTitle("Импорт отчетов. " + whose.inn + ' ' + whose.org_name);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    no_settings_->setAlignment(Qt::AlignCenter);
    no_settings_->hide();
    pages_->addTab(list_, "Список форм");
    pages_->addTab(requisites_, "Настройки");
    // However many forms follow, the list and the settings stay in sight.
    pages_->tab_row()->keep_in_sight(first_preview_page);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(make_top_line());
    layout->addLayout(make_reading_line());
    layout->addLayout(make_option_line());
    layout->addWidget(corrections_);
    layout->addWidget(pages_, 1);
    layout->addWidget(position_);
    connect_corrections();
    // The label is the context of these connections, so they end with it.
    connect(list_, &Grid::current_changed, position_, [this] { show_position(); });
    connect(requisites_, &Grid::current_changed, position_, [this] { show_position(); });
    // Turning to a tab may mean asking for a map; open_map() returns at once unless the tab is the
    // settings page.
    connect(pages_, &PageFrame::currentChanged, position_, [this] { command([this] { open_map(); }); });

    show_import_list(*list_, import_.list(), false);
    // Without an open report most sources are not offered, so the remembered one gives way to the
    // package. The three make_..._line() calls must come earlier, because choose_source() fills
    // their boxes.
    choose_source(import_.target().open_report ? memory_.source : ImportSource::package);
    // choose_source() was called directly here and not through command(), so the controls have to
    // be refreshed by hand.
    refresh();
    resize(1240, 660);
    centre_over_parent(*this);
    list_->setFocus();
}

// The pages look at the import, which goes before the window's children do.
imp_form::~imp_form() {
    // Deleting the tabs can change the current page, and currentChanged would then run command()
    // on a window that is half gone.
    pages_->blockSignals(true);
    delete pages_;
}

QLayout* imp_form::make_top_line() {
    auto* formats = new ToolBar;
    sources_ = new QActionGroup(this);
    for (const auto& [source, caption] : source_buttons) {
        if (variant_ == ImportVariant::second && source == ImportSource::tax_service) continue;
        QAction* button = sources_->addAction(formats->add_toggle({}, caption));
        // refresh() compares this number with the current source to decide which button is
        // pressed.
        button->setData(int(source));
        button->setEnabled(is_offered(source));
        // A disabled button still shows its tip, which says why it cannot be pressed.
        if (!button->isEnabled()) button->setToolTip(not_offered_tip(caption));
        // triggered comes from the user and not from setChecked(), so refresh() can set the
        // buttons without choosing a source again.
        connect(button, &QAction::triggered, this, [this, source] { command([&] { choose_source(source); }); });
    }

    auto* own = new ToolBar;
    zero_rows_ = own->add_toggle({}, "0.00", "Включить нулевые строки", true);
    connect(zero_rows_, &QAction::triggered, this, [this] { command([this] { show_rows(); }); });
    saves_memory_ = own->add_toggle(icon(Glyph::pin), "Сохранять установки экрана", {}, true);
    connect(saves_memory_, &QAction::triggered, this, [this] { command([this] { save_memory(); }); });
    own->on_right_click(saves_memory_, [this] {
        // Or closing the window would write them again.
        saves_memory_->setChecked(false);
        command([this] { ImportMemory::erase(context_); });
    });
    return top_line(*this, formats, *pages_, own, context_, "IMP_FORM");
}

QLayout* imp_form::make_reading_line() {
    all_kinds_ = new QCheckBox("Все ВФО", this);
    all_kinds_->setChecked(true);
    // With a report open the box is out of sight but keeps its state, which choices() still passes
    // on.
    all_kinds_->setVisible(!import_.target().open_report);
    excel_ = new QCheckBox("Excel", this);
    QPushButton* receive = push_button("Получить", "Прочитать отчеты для просмотра");
    save_ = push_button("Сохранить", {});

    // clicked and not toggled: refresh() may clear a box itself through offer_box(), and must not
    // be called again by that.
    for (QCheckBox* box : {all_kinds_, excel_}) connect(box, &QCheckBox::clicked, this, &imp_form::refresh);
    connect(receive, &QPushButton::clicked, this, [this] { command([this] { read(false); }); });
    // A right click reads with the diagnostic flag set. The package source has no such reading, so
    // there the click does nothing.
    on_right_click(receive, [this] {
        if (memory_.source != ImportSource::package) command([this] { read(true); });
    });
    connect(save_, &QPushButton::clicked, this, [this] { command([this] { save(); }); });

    auto* line = new QHBoxLayout;
    folder_ = add_folder_field(*line, "Папка импорта", "Выбор папки импорта",
                               [this] { command([this] { choose_folder(); }); });
    line->addWidget(all_kinds_);
    line->addWidget(excel_);
    for (QPushButton* step : {receive, save_}) {
        step->setMinimumWidth(120);
        line->addWidget(step);
    }
    return line;
}

QLayout* imp_form::make_option_line() {
    map_choice_ = new QWidget(this);
    auto* lists = new QHBoxLayout(map_choice_);
    lists->setContentsMargins({});
    const auto add_list = [lists](const char* caption, const char* tip) {
        auto* box = new QComboBox;
        box->setToolTip(tip);
        box->setMinimumWidth(150);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        lists->addWidget(new QLabel(caption));
        lists->addWidget(box);
        lists->addSpacing(16);
        return box;
    };
    version_ = add_list("Номер версии отчетности", "Номер версии");
    way_ = add_list("Способ выгрузки ", "Способ выгрузки");
    connect(version_, &QComboBox::activated, this, [this] {
        // The choice goes into the memory first, because list_versions() takes the version from
        // there, fills the box again and asks for the ways of that version.
        memory_.current().version = version_->currentText();
        command([this] { list_versions(); });
    });

    auto* line = new QHBoxLayout;
    line->addWidget(map_choice_);
    line->addWidget(keep_existing_ = new QCheckBox("Не удалять существующий отчет", this));
    // Spelt letter for letter as the users know it, with a Latin "x".
    line->addWidget(only_own_ppp_ = new QCheckBox("Импорт доxодов только по коду ППП из Сервиса", this));
    line->addStretch();
    return line;
}

void imp_form::connect_corrections() {
    // The handlers below capture by copy because this lambda is a local and is gone by the time a
    // signal arrives. After a correction the preview grids get their rows and filters anew. The
    // list is shown with its column "Сохранить", since corrections are offered only after a
    // reading.
    const auto correct = [this](const std::function<void()>& correction) {
        command([&] {
            correction();
            show_rows();
            show_import_list(*list_, import_.list(), true);
        });
    };
    connect(corrections_, &ImportCorrections::inn_chosen, this, [this](const QString& inn) {
        go_to_inn(pages_->currentIndex(), inn);
        pages_->currentWidget()->setFocus();
    });
    connect(corrections_, &ImportCorrections::inn_replaced, this,
            [=, this](const QString& found, const QString& wanted) {
                correct([&] { import_.replace_inn(found, wanted); });
                // This follows the finished command, so import_ already has the new INN.
                // show_replaced() chooses an entry in the rebuilt box, and the pages then turn to
                // that INN; go_to_inn() passes over the list and the settings, so the loop may
                // start at 0.
                corrections_->show_replaced(import_, found);
                for (int page = 0; page < pages_->count(); ++page) go_to_inn(page, corrections_->chosen_inn());
            });
    connect(corrections_, &ImportCorrections::month_replaced, this,
            [=, this](int month) { correct([&] { import_.replace_month(month); }); });
}

void imp_form::command(const std::function<void()>& work) {
    run_command(this, [&] {
        // A value still being typed in the requisites has to be in place before the work reads
        // them.
        requisites_->finish_editing();
        work();
    });
    // Outside run_command(), so that the controls are set by what holds after the work and not by
    // a step inside it.
    refresh();
}

void imp_form::refresh() {
    const ImportTarget& target = import_.target();
    const ImportSource source = memory_.source;
    for (QAction* button : sources_->actions()) button->setChecked(button->data() == int(source));
    folder_->setText(memory_.current().folder);
    save_->setEnabled(import_.can_save());
    map_choice_->setVisible(has_map_versions(source));

    const bool is_package = source == ImportSource::package;
    // The boxes are settled before the tips and caption colours below are made from their ticks.
    // For the package source, Excel is offered only if the form number has "175_1".
    offer_box(*excel_, source == ImportSource::krista || (is_package && target.form_number_has(u"175_1")));
    const bool first = variant_ == ImportVariant::first;
    offer_box(*keep_existing_, first && source == ImportSource::one_c_other && target.form_number_has(u"168"));
    offer_box(*only_own_ppp_, first && is_package && target.form_number_has(u"127_d"));
    excel_->setToolTip("Формат отчета. " + excel_tip(source, excel_->isChecked()));
    all_kinds_->setToolTip(all_kinds_->isChecked() ? "Отчеты для всех видов финансового обеспечения"
                                                   : "Отчеты по выбранному виду финансового обеспечения");
    save_->setToolTip(target.open_report ? "Перенести строки в открытый отчет" : all_kinds_->toolTip());
    // A ticked box gets a dark red caption; an invalid colour brings back the usual look.
    for (QCheckBox* box : {all_kinds_, excel_}) set_caption_look(*box, box->isChecked() ? QColor(128, 0, 0) : QColor());
    show_position();
}

void imp_form::show_position() {
    const int page = pages_->currentIndex();
    // A preview or status page is named by its tab. On the requisites page the next line puts the
    // path of their file there instead, and on the list the position stands alone.
    QString where = page < first_preview_page ? QString() : "Отчет: " + pages_->tabText(page) + "    ";
    if (pages_->currentWidget() == requisites_) where = "Файл: " + requisites_->requisites().path().toLower() + "  ";
    position_->setText(where + pages_->position());
}

// The preview pages follow the import's rows and the switch "0.00".
void imp_form::show_rows() {
    // Relies on add_preview_pages() having added one grid for each page of the import in the same
    // order. With three previews they stand at 2, 3 and 4, and the index left after the loop, 5,
    // is that of the status page.
    int index = first_preview_page;
    for (const PreviewPage& page : import_.pages()) {
        pages_->grid(index)->update_rows(page.rows);
        // An empty RowTest means no filter: with "0.00" pressed, rows without amounts are shown as
        // well.
        pages_->grid(index)->set_base_filter(zero_rows_->isChecked() ? RowTest() : rows_with_figures(page));
        pages_->set_alarming(index++, page.suspect);
    }
    if (import_.status()) pages_->grid(index)->update_rows(*import_.status());
}

void imp_form::go_to_inn(int page, const QString& inn) {
    if (page < first_preview_page) return;
    Grid& grid = *pages_->grid(page);
    // A page without this INN keeps its current row.
    if (const auto row = grid.rows().find(equals(col::inn, inn))) grid.set_current(row->index());
}

// Other programs' files hold one form each; only Криста writes all the accounts of 0503125 at once.
bool imp_form::is_offered(ImportSource source) const {
    const ImportTarget& target = import_.target();
    return target.open_report || source == ImportSource::package ||
           (source == ImportSource::krista && target.form_number_has(u"125"));
}

ImportChoices imp_form::choices() const {
    return {.options = {.source = memory_.source,
                        .excel_variant = excel_->isChecked(),
                        .keep_existing = keep_existing_->isChecked(),
                        .only_own_ppp = only_own_ppp_->isChecked(),
                        .way = way_->currentText()},
            .folder = folder_->text(),
            .version = version_->currentText(),
            .all_kinds = all_kinds_->isChecked(),
            .variant = variant_};
}

// The source is stored first, since list_versions() and open_map() both read it from the memory.
// Of the corrections only the INN half goes when the source is not the package; the month half
// stays. open_map() comes last, so that a source chosen while the settings page is in front leads
// straight to its map.
void imp_form::choose_source(ImportSource source) {
    memory_.source = source;
    if (source != ImportSource::package) corrections_->withdraw_inn();
    list_versions();
    pages_->replace_page(settings_page,
                         source == ImportSource::package ? static_cast<QWidget*>(requisites_) : no_settings_);
    open_map();
}

void imp_form::list_versions() {
    const bool has_versions = has_map_versions(memory_.source);
    const int type = map_type({memory_.source});
    const QStringList versions = has_versions ? map_versions(context_, import_.target(), type) : QStringList();
    // A reference into the memory: a remembered version that is not among those found for this
    // form is cleared there too. This must come before map_ways(), which is asked for the ways of
    // exactly this version.
    QString& version = memory_.current().version;
    if (!versions.contains(version)) version.clear();
    fill(*version_, versions, version);
    fill(*way_, has_versions ? map_ways(context_, import_.target(), type, version) : QStringList(),
         way_->currentText());
}

void imp_form::choose_folder() {
    QString& folder = memory_.current().folder;
    // The dialog opens in the remembered folder if that still exists, and otherwise in the working
    // folder. Cancelling it gives no value, and value_or() then keeps the folder as it was.
    const QString start = !folder.isEmpty() && folder_exists(folder) ? folder : context_.WorkDir();
    folder = context_.dialogs().choose_path({PathRequest::Kind::folder, "Выбрать", start}).value_or(folder);
}

// For a format with maps, the page "Настройки" is the way to the chosen form's map.
void imp_form::open_map() {
    if (pages_->currentIndex() != settings_page) return;
    // The second window's own format keeps its requisites there, also with the box "Excel" and after a workbook.
    if (variant_ == ImportVariant::second && memory_.source == ImportSource::package) return;
    const ImportChoices chosen = choices();
    int type = map_type(chosen.options);
    // Once a workbook of the package source has been read, its map is the one to open, even if the
    // box "Excel" has been cleared since.
    if (memory_.source == ImportSource::package && has_read_own_workbook_) type = map_source::own_workbook;
    const auto key = map_key(context_, import_.target(), type);
    // Without a key there is no map to edit, and the user stays on the settings page with whatever
    // it shows.
    if (!key) return;
    // Back to the list before the dialog opens, so that the next click on "Настройки" changes the
    // page again and reopens the map. This change sends currentChanged and so calls open_map()
    // once more, which returns at its first line because the settings page is no longer current.
    pages_->setCurrentIndex(list_page);
    const auto button = std::ranges::find(source_buttons, memory_.source, &std::pair<ImportSource, const char*>::first);
    MapSettings map(context_,
                    {.key = *key,
                     .caption = button == std::end(source_buttons) ? QString() : QString(button->second),
                     .type = type,
                     .version = chosen.version,
                     .way = chosen.options.way},
                    import_.target().open_report);
    edit_map(this, map);
}

void imp_form::save_memory() const {
    memory_.save(context_, {saves_memory_->isChecked(), excel_->isChecked(), all_kinds_->isChecked()});
}

void imp_form::read(bool diagnostic) {
    // The corrections and the preview pages describe the previous reading. The pages refer to the
    // import's tables, so they must be gone before import_.read() replaces them.
    corrections_->withdraw();
    pages_->remove_pages_from(first_preview_page);
    ImportChoices chosen = choices();
    chosen.diagnostic = diagnostic;
    // The flag is only ever set, never cleared: one workbook reading counts for as long as the
    // window lives.
    has_read_own_workbook_ |= chosen.options.source == ImportSource::package && chosen.options.excel_variant;
    // Narrower than the source alone: with the box "Excel" ticked there is neither a mail program
    // to start nor a correction to offer.
    const bool is_package = chosen.options.source == ImportSource::package && !chosen.options.excel_variant;
    if (is_package) start_mail_client();

    has_read_ = true;
    // It has a run_command() of its own inside that of command(), so that a reading that stops
    // still lets the steps below show what was read.
    run_command(this, [&] { import_.read(chosen); });
    // The import may have taken its files from another folder than the one given; that folder then
    // becomes the remembered one.
    if (!import_.chosen_in().isEmpty()) memory_.current().folder = import_.chosen_in();
    if (is_package) corrections_->offer(import_, context_.ReportMonth());
    // The list must know its height before it scrolls to an error. Its column "Сохранить" stays from the first
    // reading on, also after one that stopped.
    layout()->activate();
    show_import_list(*list_, import_.list(), has_read_);
    add_preview_pages(*pages_, import_);
    // The grids are new after each reading, so their signals have to be connected again. The loop
    // takes in the status page too.
    for (int page = first_preview_page; page < pages_->count(); ++page) {
        connect(pages_->grid(page), &Grid::current_changed, position_, [this] { show_position(); });
    }
    // Only now that the pages exist can the switch "0.00" be applied to them.
    show_rows();

    // With a report open and at least one form ticked for saving, the first preview is brought to
    // the front; otherwise the list is.
    const bool has_own_page =
        import_.target().open_report && import_.list().rows().any(equals(import_col::exp_inc, true));
    pages_->setCurrentIndex(has_own_page ? first_preview_page : list_page);
    pages_->currentWidget()->setFocus();
}

// It fetches the mail into the import folder; the reading does not wait for it.
void imp_form::start_mail_client() const {
    const QString stored = requisites_->requisites().value_of("pr_mail");
    // An empty setting means that no mail program is wanted, which is no reason for a notice.
    if (is_blank(stored)) return;
    // A path typed without its folder is one of the working folder's.
    const QString program = QDir(context_.WorkDir()).absoluteFilePath(resolve_path(stored));
    const ShellOptions options{.folder = QFileInfo(program).path(), .parameters = {"received", folder_->text()}};
    if (shellexe(program, options) != ShellResult::started) {
        // A failed start is only reported; the reading goes on with the files already in the
        // folder.
        context_.dialogs().notice("Не удалось запустить почтовую программу " + program);
    }
}

void imp_form::save() {
    // The window closes only if save() returns true; otherwise it stays open with everything that
    // was read. accept() leads to done(), which stores the screen settings.
    if (import_.save(choices())) accept();
}

void imp_form::done(int result) {
    // Closing goes through command() as well, so an edit still open in the requisites is finished
    // whether or not the screen settings are kept. It has to happen before QDialog::done() closes
    // the window.
    command([this] {
        if (saves_memory_->isChecked()) save_memory();
    });
    QDialog::done(result);
}

}  // namespace zelmina

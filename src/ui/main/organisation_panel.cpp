/*
 * Shows the organisations as a tab bar of kinds, a list and a filter row. A click on a tab, a row,
 * the marking or the clearing button is only announced by a signal; the owner answers through the
 * setters, so a refused choice leaves tab_ and org_id_ as they were. The filter is applied here
 * directly. The list is always rebuilt by fill_list from listed_, filter_, marked_ and org_id_, so
 * these must be up to date before it runs.
 */
#include "ui/main/organisation_panel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <QEvent>
#include <QMouseEvent>
#include "base/text.h"
#include "ui/common/icons.h"
#include "ui/common/messages.h"

namespace zelmina {
namespace {

enum ListColumn { mark_column, inn_column, kind_column, name_column };
// The position of "Сводный ИНН" among the items that create_filter adds; the two must change
// together.
constexpr int consolidated_inn_choice = 2;

// The id lies in the mark column's user data, put there by fill_list, and can be read even while
// that column is hidden.
int id_of(const QTreeWidgetItem* item) {
    return item->data(mark_column, Qt::UserRole).toInt();
}

QToolButton* small_button(const QIcon& picture, const QString& tip) {
    auto* button = new QToolButton;
    button->setIcon(picture);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// The list and the filter row must exist before reload, which fills the one and sets the tabs from
// the directory.
OrganisationPanel::OrganisationPanel(const Context& context, QWidget* parent)
    : QWidget(parent), context_(context), tabs_(new QTabBar), list_(new QTreeWidget) {
    tabs_->setDrawBase(false);
    tabs_->setStyleSheet("QTabBar::tab:selected { font-weight: bold }");
    connect(tabs_, &QTabBar::currentChanged, this, &OrganisationPanel::tab_wanted);
    create_list();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(list_, 1);
    layout->addLayout(create_filter());
    reload();
}

void OrganisationPanel::create_list() {
    list_->setObjectName("org_list");
    list_->setToolTip("Список организаций. ПрКнМыши -краткий список");
    list_->setColumnCount(name_column + 1);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setMinimumSectionSize(8);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(name_column, QHeaderView::Stretch);
    // Key events reach the list itself and mouse events its viewport, so eventFilter has to watch
    // both.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
}

QLayout* OrganisationPanel::create_filter() {
    filter_text_ = new QLineEdit;
    filter_text_->setObjectName("org_txt");
    filter_text_->setToolTip("Поиск по фильтру");
    filter_text_->setPlaceholderText("Фильтр");
    filter_text_->setClearButtonEnabled(true);
    // However narrow the left half is made, the box shows a consolidated INN whole beside its clear button.
    filter_text_->setMinimumWidth(filter_text_->fontMetrics().horizontalAdvance(QString(12, u'0')) + 36);
    filter_column_ = new QComboBox;
    filter_column_->setObjectName("Combo1");
    filter_column_->addItems({"ИНН", "Наименование", "Сводный ИНН"});
    // With no choice, as with "ИНН" or "Наименование", the text is sought in the INNs and the names alike.
    filter_column_->setCurrentIndex(-1);
    filter_column_->setToolTip("Выбор колонки для фильтра");
    // Each choice is read whole in the narrowest left half.
    filter_column_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    marking_ = small_button({}, "Отметить организации, у которых есть отчет\nПрКнМыши -закрепить режим");
    marking_->setText("+");
    marking_->setCheckable(true);
    marking_->setContextMenuPolicy(Qt::CustomContextMenu);
    QToolButton* select_all = small_button(icon(Glyph::select_all), "Выделить весь список для свода");
    QToolButton* clear = small_button(icon(Glyph::clear), "Отмена выбора всех организаций");

    // textEdited and activated come only from the user's own action, so setting the box or the
    // column from code does not run change_filter again.
    connect(filter_text_, &QLineEdit::textEdited, this, &OrganisationPanel::change_filter);
    connect(filter_column_, &QComboBox::activated, this, &OrganisationPanel::change_filter);
    // A click marks anew and leaves the marks on; only the right button switches them off, and on again.
    connect(marking_, &QToolButton::clicked, this, [this] { Q_EMIT marking_wanted(true); });
    connect(marking_, &QWidget::customContextMenuRequested, this,
            [this] { Q_EMIT marking_wanted(!marking_->isChecked()); });
    connect(select_all, &QToolButton::clicked, this, &OrganisationPanel::select_shown);
    connect(clear, &QToolButton::clicked, this, &OrganisationPanel::clearing_wanted);

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(filter_text_, 1);
    for (QWidget* each : std::initializer_list<QWidget*>{filter_column_, select_all, clear, marking_}) {
        layout->addWidget(each);
    }
    return layout;
}

// The choice is announced once the key or the button is let go, since it may bring up a question. The right button
// chooses nothing: it neither moves the selection nor takes another organisation.
bool OrganisationPanel::eventFilter(QObject* watched, QEvent* event) {
    if (one_of(event->type(), QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        return true;
    }
    // By the release the press has already moved the selection, while org_id_ still holds the
    // former choice. With 5 chosen and the row of 7 clicked, organisation_wanted(7) goes out. When
    // several can be selected, a selection is not a change of organisation.
    if (one_of(event->type(), QEvent::MouseButtonRelease, QEvent::KeyRelease) && !is_multiple()) {
        const std::set<int> ids = selected();
        if (!ids.empty() && *ids.begin() != org_id_) {
            // A second click counts only with the mouse and on the chosen row itself; the position
            // is in the viewport's coordinates, hence the check of watched.
            Q_EMIT organisation_wanted(*ids.begin());
        } else if (org_id_ && watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
            const QTreeWidgetItem* item = list_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (item && id_of(item) == org_id_) Q_EMIT organisation_clicked_again();
        }
    }
    return false;
}

void OrganisationPanel::reload() {
    // While the directory names no kind there is only the tab "все", which shows and edits nothing: the first
    // organisations entered bring the tab of their kind, on which their reports are made.
    const bool had_kinds = !kinds_.empty();
    // Copied now because show_tab overwrites filter_.kind.
    const QString former = filter_.kind;
    kinds_ = kinds_in_use(context_.folder());
    listed_ = listed_organisations(context_);

    // Removing and adding tabs moves the current one, which would otherwise be announced as the
    // user's wish.
    const QSignalBlocker quiet(tabs_);
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (const SupportKind& each : kinds_) {
        tabs_->setTabToolTip(tabs_->addTab(each.plat_mark), each.vbd + u'.' + each.k_name.trimmed());
    }
    tabs_->setTabToolTip(tabs_->addTab("все"), "Вкладка предназначена только для просмотра отчетов");
    show_tab(had_kinds ? tab_of(former) : 0);
}

// The tabs follow kinds_ index by index, with "все" after them. A kind not found gives the size of
// kinds_, so with three kinds the answer is 3, the tab "все".
int OrganisationPanel::tab_of(const QString& plat_mark) const {
    return int(std::ranges::find(kinds_, plat_mark, &SupportKind::plat_mark) - kinds_.begin());
}

// The pointer leads into listed_ and does not outlive the next reload.
const Organisation* OrganisationPanel::organisation() const {
    const auto found = std::ranges::find(listed_, org_id_, &Organisation::id);
    return org_id_ == 0 || found == listed_.end() ? nullptr : &*found;
}

// The filter includes the kind of the present tab, so the tab must be set before this is asked.
// Zero means that no such organisation is shown.
int OrganisationPanel::shown_with_inn(const QString& inn) const {
    const auto found =
        std::ranges::find_if(listed_, [&](const auto& each) { return each.inn == inn && filter_.passes(each); });
    return found == listed_.end() ? 0 : found->id;
}

std::set<int> OrganisationPanel::selected() const {
    std::set<int> ids;
    for (const QTreeWidgetItem* item : list_->selectedItems()) ids.insert(id_of(item));
    return ids;
}

bool OrganisationPanel::is_multiple() const {
    return list_->selectionMode() != QAbstractItemView::SingleSelection;
}

// A click moves the bar before tab_ changes. If the bar stands on 2 while tab_ is 0, set_tab(0)
// must still bring the bar back.
void OrganisationPanel::set_tab(int tab) {
    if (tab != tab_ || tab != tabs_->currentIndex()) show_tab(tab);
}

void OrganisationPanel::show_tab(int tab) {
    const QSignalBlocker quiet(tabs_);
    tab_ = std::clamp(tab, 0, tabs_->count() - 1);
    tabs_->setCurrentIndex(tab_);
    filter_.kind = kind() ? kind()->plat_mark : QString();
    // The filter has its new kind by now, so an organisation of another kind is dropped here; no
    // signal tells of it.
    if (!organisation() || !filter_.passes(*organisation())) org_id_ = 0;
    fill_list();
}

// Emits nothing, so it can be called in answer to organisation_wanted. An id that the filter hides
// is kept, though no row is then current.
void OrganisationPanel::set_organisation(int id) {
    org_id_ = id;
    list_->clearSelection();
    // With none chosen the list has no current row either, so that nothing there looks chosen.
    QTreeWidgetItem* chosen = nullptr;
    for (int line = 0; line < list_->topLevelItemCount() && !chosen; ++line) {
        if (id_of(list_->topLevelItem(line)) == id) chosen = list_->topLevelItem(line);
    }
    list_->setCurrentItem(chosen);
}

void OrganisationPanel::set_multiple(bool multiple) {
    if (multiple == is_multiple()) return;
    list_->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Going back to single selection leaves only the row of org_id_ selected, whatever was
    // selected before.
    set_organisation(org_id_);
}

// No value switches the button off; an empty set leaves it on, though no row is marked.
void OrganisationPanel::set_marked(std::optional<std::set<int>> ids) {
    marking_->setChecked(ids.has_value());
    // The old set is compared with the new one already in marked_, so the list is rebuilt only
    // when the marks differ.
    if (std::exchange(marked_, ids.value_or(std::set<int>())) != marked_) fill_list();
}

void OrganisationPanel::clear_filter() {
    filter_text_->clear();
    filter_column_->setCurrentIndex(-1);
    // The kind belongs to the tab and stays; the text and the column choice return to their
    // defaults.
    filter_ = {filter_.kind};
    fill_list();
}

void OrganisationPanel::fill_list() {
    // Taken before the list is cleared. Rows that the filter hides lose their place in a multiple
    // selection, while a single choice comes back from org_id_.
    const std::set<int> were_selected = is_multiple() ? selected() : std::set{org_id_};
    list_->clear();
    // Marked rows go first, each part in the order of listed_: with 4, 7, 9 listed and 9 marked,
    // the list reads 9, 4, 7.
    for (const bool marked : {true, false}) {
        for (const Organisation& each : listed_) {
            if (marked_.contains(each.id) != marked || !filter_.passes(each)) continue;
            auto* item = new QTreeWidgetItem(list_, {marked ? "+" : "", each.inn, each.plat_mark, each.org_name});
            item->setData(mark_column, Qt::UserRole, each.id);
            item->setToolTip(name_column, wrapped_tip(each.org_name));
            // NoUpdate keeps the move of the current row from touching the selection, which the
            // next line restores row by row.
            if (each.id == org_id_) list_->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            item->setSelected(were_selected.contains(each.id));
        }
    }
    list_->setColumnHidden(mark_column, marked_.empty());
    list_->setColumnHidden(kind_column, kind() != nullptr);
}

// The new filter is tried on the chosen organisation before it replaces filter_. While held_ is
// set, one that would hide the organisation is refused, and filter_ and the list stay as they are.
void OrganisationPanel::change_filter() {
    const OrganisationFilter wanted{filter_.kind, filter_text_->text().trimmed(),
                                    filter_column_->currentIndex() == consolidated_inn_choice};
    const bool hides_chosen = organisation() && !wanted.passes(*organisation());
    if (hides_chosen && held_) {
        // The box gets its text back once it has finished with the keystroke, so that it does not show the
        // keystroke's state (its clear button) over the text restored.
        QMetaObject::invokeMethod(
            this,
            [this] {
                filter_text_->setText(filter_.text);
                show_message(this, {"Фильтр противоречит выбранным данным", "Прерывание"});
            },
            Qt::QueuedConnection);
        return;
    }
    filter_ = wanted;
    fill_list();
    // Here org_id_ still names the hidden organisation; it changes only when the answer to the
    // signal sets another.
    if (hides_chosen) Q_EMIT organisation_wanted(0);
}

void OrganisationPanel::select_shown() {
    // Without filter text the button does nothing; for select_orgs an empty selection already
    // means all that take part in consolidation.
    if (filter_.text.isEmpty()) return;
    if (!is_multiple()) return show_message(this, {"Для выделения всего списка нажмите кнопку \"Свод\"", "Внимание"});
    list_->selectAll();
}

}  // namespace zelmina

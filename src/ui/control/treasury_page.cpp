/*
 * Offers the buttons and choices from which a reconciliation act is drawn up, and puts the
 * finished act into the result area. A click runs through the main window's command wrapper,
 * closes the view in the area, and hands the act's function the context and a request put together
 * from the widgets. When no act comes back nothing new is shown. Otherwise the act's rows go to
 * the area with columns built for them, the deviation tick box is applied as a filter, and after
 * that the cursor goes to the first deviating row.
 */
#include "ui/control/treasury_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "base/text.h"
#include "control/treasury/acts.h"
#include "control/treasury/cash_act.h"
#include "control/treasury/krista_act.h"
#include "control/treasury/levels_act.h"
#include "exchange/window_memory.h"
#include "ui/common/look.h"
#include "ui/control/result_area.h"
#include "ui/control/result_columns.h"
#include "ui/main/main_window.h"

namespace zelmina {
namespace {

using namespace act_col;

constexpr QColor total_row{216, 208, 200};
const QString memory_file = u"mdkfmem.mem"_s;
const QString last_folder = u"mdkfakts"_s;  // of the last file chosen for an act
const QString amount_mask = u"99 999 999 999 999.99"_s;
// The code column of an act without rows, whose caption would otherwise stand squeezed into two lines; an act with
// rows takes the width of its codes and totals.
int code_width(const Table& rows) {
    return rows.empty() ? 200 : 0;
}

QColor row_colour(ConstRow row) {
    // QColor() is an invalid colour and stands for a row that gets no colour of its own.
    return has_total_mark(row) ? total_row : QColor();
}

// Green where the column's deviation is not 0, grey where it is.
std::function<QColor(ConstRow)> deviation_of(const AmountColumn& deviation) {
    // The column is captured by value: the function is called long after this one has returned,
    // when the referenced argument may be gone.
    return [deviation](ConstRow row) { return row[deviation] != 0 ? deviation_to_correct : total_row; };
}

GridColumns cash_act_columns(const Table& rows) {
    return {
        {col::kod, "Код БК", code_width(rows)},
        {col::fact, "Сумма 0503117", 0, amount_mask},
        {act_col::sumofk, "Сумма 0503151", 0, amount_mask},
        {.column = act_col::otkl, .caption = "Отклонение", .mask = amount_mask, .colour = deviation_of(act_col::otkl)},
        {.column = act_col::pri, .caption = "Примечание", .width = 300, .editable = always}};
}

// Five leading columns, then a block for each budget level: amount, treasury amount and deviation,
// with a note as well when there are two levels. Two levels make 5 + 2 × 4 = 13 columns, three
// make 5 + 3 × 3 = 14.
GridColumns levels_act_columns(int levels, const Table& rows) {
    // The second name depends on the number of levels, and the third is reached only when there
    // are three. The loop below indexes this list, so levels must not exceed 3.
    const QStringList level_names{u"МР"_s, levels == 2 ? u"МО"_s : u"ГП"_s, u"СП"_s};
    const auto editable_colour = [](ConstRow row) { return has_total_mark(row) ? total_row : QColor(Qt::white); };
    // With two levels the fixed cells are grey in total rows and ordinary rows alike, which sets
    // them off from the white cells that can be typed in. With three levels only the total rows
    // are coloured.
    const auto fixed_colour = [levels](ConstRow row) {
        return levels == 2 ? QColor(212, 208, 200) : has_total_mark(row) ? total_row : QColor();
    };
    GridColumns columns{
        {.column = npp, .caption = "№ п/п", .width = 50, .frozen = true, .colour = fixed_colour},
        {.column = col::kod, .caption = "Код БК", .width = code_width(rows), .frozen = true, .colour = fixed_colour},
        {.column = col::fact, .caption = "Всего 0503317", .mask = amount_mask, .colour = fixed_colour},
        {.column = sumofk, .caption = "Всего 0503152", .mask = amount_mask, .colour = fixed_colour},
        {.column = otkl0, .caption = "Отклонение всего", .mask = amount_mask, .colour = deviation_of(otkl0)}};
    for (int level = 0; level < levels; ++level) {
        const QString name = level_names[level];
        columns.push_back(
            {.column = fact_of[level], .caption = name + u" 0503317"_s, .mask = amount_mask, .colour = fixed_colour});
        // This amount can be typed over, and nothing here recomputes the deviation beside it. That
        // is left to the recount tool that show_levels attaches to the view.
        columns.push_back({.column = sumofk_of[level],
                           .caption = name + u" 0503152"_s,
                           .mask = amount_mask,
                           .editable = always,
                           .colour = editable_colour});
        columns.push_back({.column = otkl_of[level],
                           .caption = u"Отклонение "_s + name,
                           .mask = amount_mask,
                           .colour = deviation_of(otkl_of[level])});
        if (levels == 2) {
            columns.push_back({.column = pri_of[level],
                               .caption = "Примечание",
                               .width = 160,
                               .editable = always,
                               .colour = editable_colour});
        }
    }
    return columns;
}

GridColumns krista_act_columns() {
    // The code stays in sight while the nine amounts beside it scroll: on a common screen they do not all fit.
    GridColumns columns{{.column = col::ved, .caption = "ГРБС", .width = 44, .frozen = true},
                        {.column = col::rasd, .caption = "РПр", .width = 44, .frozen = true},
                        {.column = col::cst, .caption = "ЦСР", .width = 90, .frozen = true},
                        {.column = col::vid, .caption = "ВР", .width = 36, .frozen = true},
                        {.column = col::eco_st, .caption = "КОСГУ", .width = 46, .frozen = true}};
    const std::array names{u"Утверждено"_s, u"Лимиты"_s, u"Исполнено"_s};
    // names, reported, sum_of and otkl_of are read with one index, so their order must agree:
    // index 1 puts limit and sum_of[1] under the caption "Лимиты". A change to one list has to be
    // made in all four.
    const std::array reported{col::plan, limit, col::k_fact};
    for (std::size_t at = 0; at < 3; ++at) {
        columns.push_back({reported[at], names[at] + u" 0503127"_s, 0, amount_mask});
        columns.push_back({sum_of[at], names[at] + u" Криста"_s, 0, amount_mask});
        columns.push_back({.column = otkl_of[at],
                           .caption = u"Отклонение "_s + names[at],
                           .mask = amount_mask,
                           .colour = deviation_of(otkl_of[at])});
    }
    return columns;
}

}  // namespace

// The combo box and the two tick boxes are created without a parent. Adding them to the layout
// makes them children of the page, which then deletes them.
TreasuryPage::TreasuryPage(MainWindow& window, ResultArea& area)
    : window_(window),
      area_(area),
      sources_(new QComboBox),
      sub_kinds_(new QCheckBox("С подвидами доходов")),
      all_rows_(new QCheckBox("Вкл. отклонение 0.00")) {
    leave_room_in_buttons(*this);
    auto* layout = new QHBoxLayout(this);
    // The click handler outlives this lambda, so it copies the method pointer and takes nothing by
    // reference but the page itself.
    const auto add_button = [&](const QString& text, const QString& tip, void (TreasuryPage::*work)()) {
        auto* button = new QPushButton(text);
        button->setToolTip(tip);
        connect(button, &QPushButton::clicked, this, [this, work] { window_.command([&] { (this->*work)(); }); });
        layout->addWidget(button);
        return button;
    };
    // The types are compared by rank: a financial body and the types above it get the two treasury
    // acts, the types below it get the Криста act. This is settled once, when the page is built.
    const bool reports_for_budget = window.context().OrgType() >= OrganisationType::financial_body;
    QPushButton* cash =
        add_button("117-151", "Акт сверки с ОФК по ф.0503117 и ф.0503151", &TreasuryPage::show_cash_act);
    cash->setVisible(reports_for_budget);
    QPushButton* levels =
        add_button("317-152", "Акт сверки с ОФК по ф.05031317 и ф.0503152", &TreasuryPage::show_levels_act);
    levels->setVisible(reports_for_budget);

    QPushButton* krista = add_button("127-Криста", "Акт сверки с Кристой по ф.0503127", &TreasuryPage::show_krista_act);
    krista->setVisible(!reports_for_budget);

    layout->addSpacing(12);
    // Nothing is chosen when the form opens: the acts ask for a source until one is.
    auto* source = new QLabel("Источник отчета:");
    source->setBuddy(sources_);
    layout->addWidget(source);
    sources_->addItems(treasury_source_names());
    // Adding items to an empty combo box makes the first one current, so the choice has to be
    // cleared after the items are in.
    sources_->setCurrentIndex(-1);
    sources_->setPlaceholderText("не выбран");
    // In the placeholder's usual grey the box would look disabled; it is the first thing that the acts ask for.
    QPalette look = sources_->palette();
    look.setColor(QPalette::PlaceholderText, look.color(QPalette::Text));
    sources_->setPalette(look);
    sources_->setToolTip("Источник отчетов 0503151, 0503152, Криста");
    sources_->setMinimumWidth(130);
    layout->addWidget(sources_);
    sub_kinds_->setToolTip("Для акта сверки 317-152");
    layout->addWidget(sub_kinds_);
    // Ticked before the signal is connected, so that building the page does not start the filter
    // command.
    all_rows_->setChecked(true);
    layout->addWidget(all_rows_);
    layout->addStretch();
    connect(all_rows_, &QCheckBox::toggled, this, [this] { window_.command([this] { show_shown_deviations(); }); });
}

// The file dialogs of the acts open in the folder of the last treasury file or Криста workbook chosen, which the
// year folder keeps for every station; the page's choices are kept beside it.
ActRequest TreasuryPage::request() const {
    const std::vector<Organisation> chosen = window_.chosen_organisations();
    const WindowMemory memory(window_.context(), memory_file, WindowMemory::Place::year_folder);
    // One chosen organisation is passed by its id; none or several give 0. The box counts from 0
    // and has -1 for no choice, so adding 1 turns no choice into 0 and the second item into 2; the
    // order of the names must therefore match the values of TreasurySource. The folder callback
    // holds this page, so the request must not outlive it.
    return {.org_id = chosen.size() == 1 ? chosen.front().id : 0,
            .source = TreasurySource(sources_->currentIndex() + 1),
            .keeps_sub_kind = sub_kinds_->isChecked(),
            .start_folder = memory.value(last_folder).toString(),
            .remember_folder = [this](const QString& folder) { keep_choices(folder); }};
}

void TreasuryPage::keep_choices(const std::optional<QString>& folder) const {
    WindowMemory kept(window_.context(), memory_file, WindowMemory::Place::year_folder);
    // Every key is set anew on each call, so without a new folder the stored one is read and put
    // back.
    kept.setValue(last_folder, folder ? *folder : kept.value(last_folder).toString());
    // Kept with the same shift by one as in request, so 0 stands for no choice.
    kept.setValue(u"mdkf1"_s, sources_->currentIndex() + 1);
    kept.setValue(u"mdkfkpr"_s, sub_kinds_->isChecked());
    kept.write();
}

void TreasuryPage::show_levels_act() {
    // Closed before the act is drawn up: if that fails or gives no act, an older act cannot be
    // taken for the new one.
    area_.close_view();
    const std::optional<Act> act = levels_act(window_.context(), request());
    if (act) show_levels(*act);
}

void TreasuryPage::show_krista_act() {
    area_.close_view();
    const std::optional<Act> act = krista_act(window_.context(), request());
    if (!act) return;
    // Total rows are recognised here by calc_mark, not by has_total_mark as in the other two acts,
    // and the view is not offered for printing.
    area_.show_view({.title = act->title,
                     .rows = act->rows,
                     .columns = krista_act_columns(),
                     .colour = [](ConstRow row) { return row[col::calc_mark] ? total_row : QColor(); },
                     .prints = false});
    show_shown_deviations();
    if (const auto first = first_deviation(act->rows)) area_.grid().set_current(*first);
}

void TreasuryPage::show_levels(const Act& act) {
    // The year of the open context decides how many levels the act has, and with that its columns.
    const int levels = budget_levels(window_.context().year());
    ControlView view{
        .title = act.title, .rows = act.rows, .columns = levels_act_columns(levels, act.rows), .prints_to_excel = true};
    // The tool keeps its own copy of the act, because the reference passed in may end before the
    // tool is used. A recount replaces the rows of a copy, keeps the title, and comes back through
    // this function, which gives the new view a tool of its own.
    view.tool = ViewTool{"Пересчет итогов", "Пересчет итогов", [this, act](const Table& rows) {
                             Act recounted = act;
                             recounted.rows = recount_levels_act(window_.context(), rows);
                             show_levels(recounted);
                         }};
    area_.show_view(std::move(view));
    show_shown_deviations();
    if (const auto first = first_deviation(act.rows)) area_.grid().set_current(*first);
}

// Unticked, only the rows that deviate.
void TreasuryPage::show_shown_deviations() {
    const ControlView* view = area_.view();
    // The box can be ticked while no act is on screen.
    if (!view) return;
    // An empty function lifts the filter.
    if (all_rows_->isChecked()) return area_.set_filter({});
    // The page does not remember which act is shown; the deviation columns in its rows tell. The
    // order of the tests matters, since the levels act has both a total deviation and deviations
    // by level: the total is tried first and alone decides.
    if (view->rows.has(otkl)) return area_.set_filter([](ConstRow row) { return row[otkl] != 0; });
    if (view->rows.has(otkl0)) return area_.set_filter([](ConstRow row) { return row[otkl0] != 0; });
    if (view->rows.has(otkl_of[0])) {
        // Three deviations that do not depend on one another: a row stays when at least one of
        // them is not 0.
        area_.set_filter(
            [](ConstRow row) { return row[otkl_of[0]] != 0 || row[otkl_of[1]] != 0 || row[otkl_of[2]] != 0; });
    }
}

void TreasuryPage::show_cash_act() {
    area_.close_view();
    const std::optional<Act> act = cash_act(window_.context(), request());
    if (!act) return;
    // The rows go to cash_act_columns as well, because the width of the code column depends on
    // whether there are any.
    area_.show_view({.title = act->title,
                     .rows = act->rows,
                     .columns = cash_act_columns(act->rows),
                     .colour = row_colour,
                     .prints_to_excel = true,
                     // The notes take the width that the amounts leave.
                     .filling = act_col::pri});
    show_shown_deviations();
    // Comes after the filter, so that the cursor is placed among the rows that remain. An act
    // without deviations leaves it where it was.
    if (const auto first = first_deviation(act->rows)) area_.grid().set_current(*first);
}

}  // namespace zelmina

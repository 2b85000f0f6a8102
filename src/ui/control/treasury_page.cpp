#include "ui/control/treasury_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "base/text.h"
#include "control/treasury/acts.h"
#include "control/treasury/cash_act.h"
#include "ui/control/result_area.h"
#include "ui/control/result_columns.h"
#include "ui/main/main_window.h"

namespace zelmina {
namespace {

constexpr QColor total_row{216, 208, 200};
const QString amount_mask = u"99 999 999 999 999.99"_s;

bool is_total_row(ConstRow row) {
    return row[act_col::pr] == u"1";
}

QColor row_colour(ConstRow row) {
    return is_total_row(row) ? total_row : QColor();
}

// Green where the column's deviation is not 0, grey where it is.
std::function<QColor(ConstRow)> deviation_of(const AmountColumn& deviation) {
    return [deviation](ConstRow row) { return row[deviation] != 0 ? deviation_to_correct : total_row; };
}

GridColumns cash_act_columns() {
    return {
        {col::kod, "Код БК", 190},
        {col::fact, "Сумма 0503117", 0, amount_mask},
        {act_col::sumofk, "Сумма 0503151", 0, amount_mask},
        {.column = act_col::otkl, .caption = "Отклонение", .mask = amount_mask, .colour = deviation_of(act_col::otkl)},
        {.column = act_col::pri, .caption = "Примечание", .width = 300, .editable = always}};
}

}  // namespace

TreasuryPage::TreasuryPage(MainWindow& window, ResultArea& area)
    : window_(window),
      area_(area),
      sources_(new QComboBox),
      sub_kinds_(new QCheckBox("С подвидами доходов")),
      all_rows_(new QCheckBox("Вкл. отклонение 0.00")) {
    auto* layout = new QHBoxLayout(this);
    const auto add_button = [&](const QString& text, const QString& tip, void (TreasuryPage::*work)()) {
        auto* button = new QPushButton(text);
        button->setToolTip(tip);
        connect(button, &QPushButton::clicked, this, [this, work] { window_.command([&] { (this->*work)(); }); });
        layout->addWidget(button);
        return button;
    };
    const bool reports_for_budget = window.context().OrgType() >= OrganisationType::financial_body;
    QPushButton* cash =
        add_button("117-151", "Акт сверки с ОФК по ф.0503117 и ф.0503151", &TreasuryPage::show_cash_act);
    cash->setVisible(reports_for_budget);

    layout->addSpacing(12);
    sources_->addItems(treasury_source_names());
    sources_->setCurrentIndex(-1);
    sources_->setPlaceholderText("Источник");
    sources_->setToolTip("Источник отчетов 0503151, 0503152, Криста");
    sources_->setMinimumWidth(130);
    layout->addWidget(sources_);
    sub_kinds_->setToolTip("Для акта сверки 317-152");
    layout->addWidget(sub_kinds_);
    all_rows_->setChecked(true);
    layout->addWidget(all_rows_);
    layout->addStretch();
    connect(all_rows_, &QCheckBox::toggled, this, [this] { window_.command([this] { show_shown_deviations(); }); });
}

// Unticked, only the rows that deviate.
void TreasuryPage::show_shown_deviations() {
    const ControlView* view = area_.view();
    if (!view || !view->rows.has(act_col::otkl)) return;
    if (all_rows_->isChecked()) return area_.set_filter({});
    area_.set_filter([](ConstRow row) { return row[act_col::otkl] != 0; });
}

void TreasuryPage::show_cash_act() {
    area_.close_view();
    const std::vector<Organisation> chosen = window_.chosen_organisations();
    const std::optional<Act> act = cash_act(window_.context(), {.org_id = chosen.size() == 1 ? chosen.front().id : 0,
                                                                .source = TreasurySource(sources_->currentIndex() + 1),
                                                                .keeps_sub_kind = sub_kinds_->isChecked()});
    if (!act) return;
    area_.show_view({.title = act->title,
                     .rows = act->rows,
                     .columns = cash_act_columns(),
                     .colour = row_colour,
                     .prints_to_excel = true});
    show_shown_deviations();
    if (const auto first = act->rows.find([](ConstRow row) { return row[act_col::otkl] != 0; })) {
        area_.grid().set_current(first->index());
    }
}

}  // namespace zelmina

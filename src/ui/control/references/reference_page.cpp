#include "ui/control/references/reference_page.h"

#include <QBoxLayout>
#include <QPushButton>
#include <numeric>

#include "base/dialogs.h"
#include "control/references/reference_scope.h"
#include "ui/control/references/reference_checks.h"
#include "ui/control/result_area.h"
#include "ui/main/main_window.h"

namespace zelmina {

// A first level as it was computed, kept for the way back.
struct ReferencePage::Run {
    const ReferenceCheck& check;
    bool other;  // the variant of the right click, which has no way down
    ReferenceRun taken;
    ReferenceLevel first;
};

ReferencePage::ReferencePage(MainWindow& window, ResultArea& area)
    : window_(window), area_(area), checks_(reference_checks()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(2);
    for (QHBoxLayout*& row : rows_) {
        row = new QHBoxLayout;
        row->setSpacing(2);
        layout->addLayout(row);
    }
    for (const ReferenceCheck& check : checks_) {
        auto* button = new QPushButton(this);
        connect(button, &QPushButton::clicked, this, [this, &check] { window_.command([&] { run(check, false); }); });
        if (check.other) {
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(button, &QWidget::customContextMenuRequested, this,
                    [this, &check] { window_.command([&] { run(check, true); }); });
        }
        buttons_.push_back(button);
    }
    lay_out();
}

ReferenceSituation ReferencePage::situation() const {
    const std::optional<FormRow>& node = window_.chosen_form();
    const bool consolidated = node && node->form_num.contains(u"kons", Qt::CaseInsensitive);
    const SupportKind* kind = window_.kind();
    ReferenceSituation situation =
        situation_of(window_.context(), kind ? kind->plat_mark : u"все"_s, window_.organisation(), consolidated);
    if (window_.month() > 0) situation.shown_month = window_.month();
    return situation;
}

namespace {

// What the captions that runs gave their buttons were given for.
QString choice_of(const ReferenceSituation& situation) {
    return situation.kind + u'|' + situation.chosen_inn;
}

}  // namespace

// A button named after the forms that its last run compared keeps that name until another kind or organisation is
// chosen in the main window.
void ReferencePage::lay_out() {
    const ReferenceSituation situation = this->situation();
    if (choice_of(situation) != faced_for_) faced_.assign(checks_.size(), std::nullopt);
    if (laid_for_kind_ && *laid_for_kind_ != situation.kind) by_number_ = true;
    laid_for_kind_ = situation.kind;
    for (std::size_t at = 0; at < checks_.size(); ++at) {
        ButtonFace face = checks_[at].face(situation);
        if (const std::optional<ButtonFace>& run = faced_[at]) {
            face.caption = run->caption;
            face.tip = run->tip;
        }
        QPushButton* button = buttons_[at];
        button->setText(face.caption);
        button->setToolTip(face.tip);
        if (face.width > 0) button->setMinimumWidth(face.width);
        button->setVisible(face.shown);
    }
    arrange_rows();
}

// A long row of buttons is split in two, so that every caption stays whole at the width of a laptop's screen. The
// buttons first stand in the order of the checks; once another kind has been chosen, in the order of their numbers.
void ReferencePage::arrange_rows() {
    std::vector<std::size_t> order(checks_.size());
    std::iota(order.begin(), order.end(), 0);
    if (by_number_) std::ranges::sort(order, {}, [this](std::size_t at) { return checks_[at].number; });
    std::vector<QPushButton*> shown;
    for (std::size_t at : order) {
        if (!buttons_[at]->isHidden()) shown.push_back(buttons_[at]);
    }
    const std::size_t first_row = shown.size() > buttons_in_one_row ? (shown.size() + 1) / 2 : shown.size();
    for (QHBoxLayout* row : rows_) {
        while (QLayoutItem* item = row->takeAt(0)) delete item;
    }
    for (std::size_t at = 0; at < shown.size(); ++at) rows_[at < first_row ? 0 : 1]->addWidget(shown[at]);
    for (QHBoxLayout* row : rows_) row->addStretch();
}

void ReferencePage::run(const ReferenceCheck& check, bool other) {
    ReferenceRun taken{.context = window_.context(),
                       .situation = situation(),
                       .scope = ReferenceScope(window_.chosen_organisations(), window_.context().ReportMonth())};
    if (check.applies && !check.applies(taken)) return;
    area_.close_view();
    if (taken.scope.organisations().empty()) {
        return window_.context().dialogs().inform({"Не выбраны организации", " "});
    }
    face_run(check, taken, false);
    ReferenceLevel first = other ? check.other(taken) : check.first(taken);
    if (first.nothing_when_empty && first.rows.empty()) return;
    auto kept = std::make_shared<const Run>(Run{check, other, std::move(taken), std::move(first)});
    show_first(kept, std::nullopt);
    tell_if_clean(kept->first);
}

void ReferencePage::face_run(const ReferenceCheck& check, const ReferenceRun& run, bool by_organisation) {
    if (!check.faces_its_run) return;
    ReferenceSituation situation = run.situation;
    const ReferenceScope& scope = run.scope;
    situation.chosen_inn = scope.alone() && !by_organisation ? scope.organisations().front().inn.trimmed() : QString();
    const ButtonFace face = check.face(situation);
    const std::size_t at = std::size_t(&check - checks_.data());
    if (const QString choice = choice_of(run.situation); choice != faced_for_) {
        faced_.assign(checks_.size(), std::nullopt);
        faced_for_ = choice;
    }
    faced_[at] = face;
    buttons_[at]->setText(face.caption);
    buttons_[at]->setToolTip(face.tip);
}

// A check's amounts are never typed into: each column is as wide as the widest figure of the check, so that at the
// width of a laptop's screen every pair of amounts compared stands in sight.
ControlView ReferencePage::view_of(const ReferenceLevel& level) const {
    GridColumns columns = level.columns;
    for (GridColumn& column : columns) {
        if (column.mask == reference_amount_mask) column.fits_figures = true;
    }
    return {.title = level.title,
            .rows = level.rows,
            .columns = std::move(columns),
            .colour = level.colour,
            .prints_to_excel = true,
            // The sum of a column leaves out the rows that a check marks as its totals; a check that does not mark
            // them would count them twice.
            .has_sums = level.rows.has(col::calc_mark),
            .filling = level.filling,
            .filling_wraps = level.filling_wraps};
}

void ReferencePage::tell_if_clean(const ReferenceLevel& level) const {
    if (level.clean.isEmpty() || !level.differs || level.rows.any(level.differs)) return;
    window_.context().dialogs().inform({level.clean, " "});
}

void ReferencePage::show_first(const std::shared_ptr<const Run>& run, const std::optional<QString>& key) {
    ControlView view = view_of(run->first);
    const ReferenceCheck& check = run->check;
    if (check.second && !run->other && !run->taken.scope.alone()) {
        view.go_down = [this, run](std::size_t row) { show_second(run, run->check.key(run->first.rows[row])); };
    }
    area_.show_view(std::move(view));
    if (!key) return;
    const Table& rows = run->first.rows;
    std::size_t at = 0;
    while (at < rows.size() && check.key(rows[at]) != *key) ++at;
    if (at < rows.size())
        area_.grid().set_current(at);
    else if (!rows.empty())
        area_.grid().set_current(rows.size() - 1);
}

void ReferencePage::show_second(const std::shared_ptr<const Run>& run, const QString& key) {
    face_run(run->check, run->taken, true);
    auto second = std::make_shared<const ReferenceLevel>(run->check.second(run->taken, key));
    ControlView view = view_of(*second);
    view.go_back = [this, run, second, key] {
        const std::optional<std::size_t> row = area_.grid().current_row();
        show_first(run, row && run->check.key_back ? run->check.key_back(second->rows[*row]) : key);
    };
    area_.show_view(std::move(view));
    tell_if_clean(*second);
}

}  // namespace zelmina

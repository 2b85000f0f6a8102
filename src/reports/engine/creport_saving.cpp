// The commands that change the year folder.

#include "app/row_terms.h"
#include "app/session.h"
#include "app/status_stamps.h"
#include "base/error.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/creport.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

ReportAction action_of(Caller caller) {
    switch (caller) {
        case Caller::window: return ReportAction::saved;
        case Caller::start_up: return ReportAction::calculated_at_start;
        case Caller::importing: return ReportAction::imported;
        default: return ReportAction::recalculated;
    }
}

}  // namespace

// A batch or an import has asked the user about the other stations already.
void creport::check_right_to_write() const {
    if (context_.rights.vkl_read || (in_window() && view_only_)) {
        throw Error("Отчет открыт в режиме просмотра и не может быть изменен.");
    }
}

QString creport::save_stamp() const {
    const QDateTime now = context_.clock().now();
    return context_.station().id() + "  " + date_text(now.date()) + "  " + time_text(now.time());
}

bool creport::passes_save_check() {
    const SavePolicy& policy = description_.saving;
    clean_texts(rows_, policy.cleaned_texts);
    const bool drops_first = policy.del_save_kont && !policy.drops_when_saving;
    if (drops_first) rows_.erase_if(policy.del_save_kont);
    if (policy.checks_totals) run_totals();
    if (!in_window() && policy.marks_in_batch && rows_.find(policy.marks_in_batch)) mark(policy.soer);

    // A row that the save would drop refuses nothing.
    const auto blocks = [&](ConstRow row) {
        return policy.kont_save(row) && (drops_first || !policy.del_save_kont || !policy.del_save_kont(row));
    };
    const auto blocking = policy.kont_save ? std::as_const(rows_).find(blocks) : std::nullopt;
    bool passes = true;
    if (blocking && !in_window()) {
        mark(policy.soer);
        passes = policy.saves_in_batch || policy.only_warns;
    } else if (blocking) {
        if (!policy.refusal.text.isEmpty()) tell(policy.refusal);
        focus(blocking->index());
        passes = policy.only_warns;
    }
    if (passes && policy.del_save_kont && !drops_first) rows_.erase_if(policy.del_save_kont);
    return passes;
}

// An entered line that the save leaves out must not be in the totals that it stores: it leaves the report, and the
// totals are worked out again without it.
void creport::drop_unsaved_lines() {
    const RowTest& saved = description_.saving.del_save;
    if (!saved) return;
    const Columns amounts = amount_columns(rows_, {col::gsum1});
    const auto unsaved = [&](ConstRow row) { return is_detail(row) && !saved(row) && has_amounts(row, amounts); };
    if (rows_.erase_if(unsaved) > 0) run_totals();
}

Table creport::rows_to_save() const {
    Table rows = rows_.filter(description_.saving.del_save).without({col::id, col::klient});
    rows.add_column(text_field(col::klient, 254));
    rows.fill(col::klient, save_stamp());
    return rows;
}

Outcome creport::save_click() {
    return command([&] {
        if (!org_id()) return;
        check_right_to_write();
        outcome_.done = passes_save_check();
        if (!outcome_.done) return;
        const std::size_t entered = count_filled_details(rows_);
        run_totals();
        // Totals work out a row's remainders before they merge it with its like; what is saved must hold for the sum.
        if (count_filled_details(rows_) < entered) run_totals();
        drop_unsaved_lines();

        const Table rows = rows_to_save();
        folder().transact([&](Transaction& change) {
            change.replace(form_.param_str, own_rows(month()), rows, {col::id});
            for (const auto& [table, where] : replaced_) {
                change.erase(table, {.organisations = {{org_id()}}, .month = month(), .where = where});
            }
            for (const auto& work : on_save_) work(change);
            log(action_of(scope_.caller));
            // An import stamps what it has saved itself. The stamp is of the report as it stands, so that one whose
            // lines all came to nothing and were not kept is still known to have changed.
            if (scope_.caller != Caller::importing) {
                f_data_mdk(context_, Stamp::saved, form_, rows_, {.owner = organisation_});
            }
        });
        replaced_.clear();
        on_save_.clear();
        changed_ = false;
        saved_ = true;
        if (!rows_.empty()) {
            const std::optional<std::size_t> row = row_after_save(description_, rows_);
            focus(row.value_or(0));
            outcome_.focus_is_start = !row;
        }
    });
}

void creport::delete_click() {
    if (!org_id()) return;
    check_right_to_write();
    const QString stamp = "Удален " + save_stamp();
    folder().transact([&](Transaction& change) {
        change.update(form_.param_str, own_rows(month()), [&](Row row) {
            if (row.has(col::klient)) row[col::klient] = stamp;
        });
        change.erase(form_.param_str, own_rows(month()));
        log(ReportAction::deleted);
    });
    rows_.clear();
    removed_.clear();
    removed_at_.clear();
    replaced_.clear();
    on_save_.clear();
    changed_ = false;
    saved_ = false;
}

Outcome creport::perenos_zelm(const QString& partner_table, const RowTest& where) {
    return command([&] {
        Table rows = rows_;
        rows.append(saved_section(partner_table).filter(where).without({col::id, col::klient}));
        set_rows(rows);
        run_totals();
        replace_partner_on_save(partner_table, where);
    });
}

}  // namespace zelmina

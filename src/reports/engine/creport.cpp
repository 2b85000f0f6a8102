// A report's life: loading, totals and calculation.

#include "reports/engine/creport.h"

#include "app/row_terms.h"
#include "app/session.h"
#include "base/error.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/outcome_channel.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

// Change whenever an amount or the administrator of a total line does, also when an amount only changes its sign or
// moves to another column.
std::vector<Decimal> check_values(const Table& rows, const Fields& never_saved, const RowTest& counted) {
    // Two numbers for each amount column, in column order, then one for the administrators: lists
    // are compared position by position.
    Columns amounts = amount_columns(rows);
    for (const Field& field : never_saved) std::erase(amounts, field.name);
    std::erase_if(amounts, [](const ColumnName& column) { return column.view().contains(u"gsum"); });

    const Table totals = rows.filter(is_total).filter(counted);
    std::vector<Decimal> values;
    for (const ColumnName& amount : amounts) {
        Decimal size;
        for (ConstRow row : totals) size += abs(row[AmountColumn(amount)]);
        // Size and sum catch different changes. Totals 5 and -5 becoming 7 and -7 keep the sum 0
        // but raise the size from 10 to 14; 100 becoming -100 keeps the size and flips the sum.
        values.insert(values.end(), {size.rounded(2), totals.sum(amount).rounded(2)});
    }
    Decimal& administrators = values.emplace_back();
    for (ConstRow row : totals) {
        for (const TextColumn& code : {col::kod, col::ved}) {
            // Only the first three characters count, as a number: codes that start with 075 and
            // 092 add 75 + 92 = 167.
            if (row.has(code)) administrators += Decimal::leading(row.value(code).to_string().left(3));
        }
    }
    return values;
}

}  // namespace

std::size_t creport::count_filled_details(const Table& rows) {
    const Columns amounts = amount_columns(rows, {col::gsum1});
    // Calculated lines are left out, so run_totals() can compare the counts before and after to
    // see whether details were merged.
    return rows.count([&](ConstRow row) { return !row[col::calc_mark] && has_amounts(row, amounts); });
}

creport::creport(Context& context, FormRow form, Scope scope)
    : context_(context), form_(std::move(form)), scope_(std::move(scope)) {}

creport::~creport() = default;

// Runs the work of one command, with its rows and save queue put back if it throws. It starts by
// clearing outcome_, so a command run inside another would lose what the outer one had told so
// far.
Outcome creport::command(const std::function<void()>& work) {
    const auto before = std::tuple(rows_, removed_, removed_at_, replaced_, on_save_, changed_);
    outcome_ = {};
    current_row_.reset();
    pointed_row_.reset();
    current_column_ = {};
    if (in_window()) totalled_.reset();
    try {
        work();
    } catch (...) {
        std::tie(rows_, removed_, removed_at_, replaced_, on_save_, changed_) = before;
        // These totals may have been made by the work that was just undone.
        totalled_.reset();
        throw;
    }
    // Hands the outcome over and leaves the member empty.
    return std::exchange(outcome_, {});
}

Outcome creport::load() {
    return load(scope_);
}

// Two layers of rollback: command() puts the rows back, and the catch here puts back whose report
// they are.
Outcome creport::load(Scope scope) {
    const auto before = std::tuple(scope_, organisation_, vbd_, description_, view_only_);
    // Read before the work, since register_as_open() creates the claim when there is none.
    const bool was_open = claim_.has_value();
    try {
        return command([&] {
            scope_ = std::move(scope);
            organisation_ = org_id() ? Organisations(folder(), std::vector{org_id()}).at(org_id())
                                     : Organisation{.plat_mark = scope_.tab};
            vbd_ = SupportKinds(folder()).vbd(organisation_.plat_mark);
            update_voc();

            // The empty table sets the columns first: saved_rows() fits what it reads to the
            // structure of rows_.
            rows_ = working_structure();
            removed_ = rows_;
            removed_at_.clear();
            // Claimed first, so that no other station can save it between the reading and the claim.
            register_as_open(false);
            if (org_id()) rows_ = saved_rows(month());
            // Set before after_load(), which may lay out rows that nobody has saved.
            saved_ = !rows_.empty();
            replaced_.clear();
            on_save_.clear();
            pending_ = {};
            changed_ = false;

            if (org_id()) after_load();
            if (in_window() && !rows_.empty()) kont_itog();
        });
    } catch (...) {
        // The rows are those of the report that was open, and must never be saved under another one's name.
        std::tie(scope_, organisation_, vbd_, description_, view_only_) = before;
        // Runs after the fields are restored, because the claim is built from them.
        if (was_open) register_as_open(view_only_);
        throw;
    }
}

Outcome creport::apply_pending() {
    return command([&] {
        // Emptied before the action runs, so it can't run twice and may itself propose another.
        if (const auto action = std::exchange(pending_, {})) action();
    });
}

// A report that was only viewed stays so, since its rows may be older than what another station has saved since.
void creport::register_as_open(bool only_views) {
    const FormClaim claim{.label = form_.label(),
                          .inn = organisation_.inn,
                          .plat_mark = organisation_.plat_mark,
                          .all_kinds = scope_.all_kinds,
                          .only_views = only_views};
    if (claim_) {
        claim_->renew(claim);
    } else {
        claim_.emplace(context_, claim);
    }
    // The claim decides, not the argument: it may allow viewing only even where editing was asked
    // for.
    view_only_ = claim_->view_only();
}

void creport::log(ReportAction action) const {
    // After release_claim() there is no claim to log through, so the session takes the same label,
    // INN and kind directly.
    if (claim_) return claim_->log(action, month());
    Session(context_).log({form_.label(), organisation_.inn, organisation_.plat_mark}, action, month());
}

// Totals that differ from the saved ones mean that the scheme or the lines have changed since.
void creport::kont_itog() {
    // Taken first, because run_totals() replaces the saved totals in rows_. The flag is only ever
    // raised here, so a change made by after_load() survives equal totals.
    const std::vector<Decimal> saved = check_values(rows_, description_.working_fields, {});
    run_totals();
    if (check_values(rows_, description_.working_fields, description_.saving.del_save) != saved) changed_ = true;
}

Selection creport::own_rows(std::optional<int> month) const {
    Selection selection{.organisations = org_id() ? std::vector{org_id()} : scope_.members, .month = month};
    if (!form_.selector.empty() || description_.dop_usl_vib) {
        // The test captures this report, so the selection must not outlive it.
        selection.where = [this](ConstRow row) {
            return form_.selector.matches(row) && (!description_.dop_usl_vib || description_.dop_usl_vib(row));
        };
    }
    return selection;
}

Table creport::saved_rows(std::optional<int> month) const {
    const Table saved = folder().read(form_.param_str, own_rows(month)).without({col::id});
    // The order matters: working_form() adds the working columns, as_loaded() fills them, and only
    // then are the rows sorted, by values that may just have been filled.
    return as_loaded(working_form(saved)).sorted_by(description_.candkey);
}

// Entry and by-month totals get the rows under their own organisations, the latter for all months.
// Others get them under organisation 0; a cross table with ks_check gets both, so a row of 100
// from organisation 5 appears once under 0 and once under 5.
Table creport::saved_section(QStringView table, const Totals& totals) const {
    const bool by_month = totals.mode == Totals::Mode::by_month;
    const Table own = folder().read(table, {.organisations = own_rows({}).organisations,
                                            .month = by_month ? std::nullopt : std::optional(month())});
    if (totals.entry() || by_month) return own;

    Table merged = own;
    merged.fill(col::org_id, 0);
    if (totals.cross() && totals.options.ks_check) merged.append(own);
    return merged;
}

Table creport::working_form(const Table& rows) const {
    Table fitted = rows_.structure();
    fitted.append(rows);
    return fitted;
}

// Overwrites the organisation and month whatever the rows held, unlike claim_unowned(), which
// fills only a null organisation.
Table creport::own_form(const Table& rows) const {
    Table own = working_form(rows);
    own.fill(col::org_id, org_id());
    own.fill(col::month_n, month());
    for (Row row : own) form_.selector.mark(row);
    return own;
}

void creport::claim_unowned(Table& rows) const {
    for (Row row : rows) {
        if (row.value(col::org_id).is_null()) row[col::org_id] = org_id();
    }
}

void creport::set_rows(const Table& rows) {
    rows_ = own_form(rows);
    changed_ = true;
}

void creport::restore_rows(const Table& rows, bool changed) {
    rows_ = own_form(rows);
    changed_ = changed;
}

void creport::run_totals() {
    // Totals are skipped only if the last ones were final and the rows are still identical to what
    // they left.
    if (!totalled_ || !totalled_->final || !rows_.is_identical(totalled_->rows)) {
        totalled_.reset();
        const std::size_t entered = count_filled_details(rows_);
        // What these totals tell is kept apart, so that it can be told again.
        const Outcome before = std::exchange(outcome_, {});
        // Works on a copy, so rows_ keeps its content if itog_click() throws.
        Table rows = rows_;
        rows.fill(col::id, 0);
        try {
            rows_ = own_form(itog_click(std::move(rows), {}));
            if (description_.dynamic999) drop_empty_control_lines(rows_);
        } catch (...) {
            // Even on failure, the earlier messages come first and those of the totals follow.
            told_again(std::exchange(outcome_, before));
            throw;
        }
        // Fewer filled details than before means a merge: 5 in and 4 out is not final, so the next
        // call totals again, while 5 in and 5 out can be reused.
        totalled_ = Totalled{
            .rows = rows_, .told = std::exchange(outcome_, before), .final = count_filled_details(rows_) >= entered};
    }
    // Fresh and reused totals both report through here, so a caller can't tell them apart by the
    // messages.
    told_again(totalled_->told);
    removed_.clear();
    removed_at_.clear();
}

void creport::told_again(const Outcome& told) {
    outcome_.add(told);
    // The mark, focus and pending text replace earlier ones only where these totals gave some.
    if (!told.soer.isEmpty()) outcome_.soer = told.soer;
    if (told.focus) outcome_.focus = told.focus;
    if (told.pending) outcome_.pending = told.pending;
}

Outcome creport::total() {
    return command([&] {
        const OutcomeChannel channel(context_, outcome_);
        const Table before = rows_;
        run_totals();
        // Totals alone are no change, so the comparison decides.
        if (rows_ != before) changed_ = true;
    });
}

// Uses command() to collect what the form tells, but keeps the result in a local table. The rows
// are fitted to the columns of rows_, so the report must be loaded first.
Table creport::totalled(const Table& rows, const Totals& totals, Outcome& outcome) {
    // Totals of other rows may leave the form otherwise than its own would.
    totalled_.reset();
    Table result = working_form(rows.without({col::id}));
    const Outcome told = command([&] {
        const bool by_0503317 = totals.options.ch317 && description_.traits.codes;
        result = working_form(by_0503317 ? itog_click317(result, totals.options.with_administrator)
                                         : itog_click(result, totals));
    });
    if (description_.dynamic999) drop_empty_control_lines(result);
    outcome.add(told);
    return result;
}

Outcome creport::calculate(Calculation::End* end) {
    Calculation::End ended = Calculation::End::unchanged;
    const Outcome outcome = command([&] {
        // The organisation's setting stops only a calculation started in the window; `end` then
        // reports unchanged.
        if (in_window() && organisation_.iskl_ras) {
            outcome_.done = false;
            return tell({"В  <НСИ. Организации> установлен режим \"Не выполнять расчет.\"", "Прерывание."});
        }
        Calculation calculation;
        {
            const OutcomeChannel channel(context_, outcome_);
            calculation = calculateform();
        }
        // Noted before take() consumes the calculation.
        ended = calculation.end;
        take(std::move(calculation));
    });
    if (end) *end = ended;
    return outcome;
}

Outcome creport::take_calculation(Calculation calculation) {
    return command([&] { take(std::move(calculation)); });
}

// Shared by calculate() and take_calculation(). A failed calculation returns before touching the
// rows; an unchanged one keeps them but still has them totalled.
void creport::take(Calculation calculation, Totalling totalling) {
    using End = Calculation::End;
    outcome_.done = calculation.end != End::failed;
    if (!outcome_.done) return;

    tell_dropped(calculation.dropped);
    // Nothing calculated where there was no report leaves it absent: there is nothing to save, and a save would file
    // a report of zeros that nothing gave.
    const bool stays_empty = rows_.empty() && calculation.rows.empty();
    if (calculation.end != End::unchanged && !stays_empty) set_rows(calculation.rows);
    if (calculation.end == End::replaced) {
        // Only queued here, like the on_save work below: the year folder doesn't change until the
        // save.
        replaced_.insert(replaced_.end(), calculation.replaced.begin(), calculation.replaced.end());
    }
    if (calculation.on_save) on_save_.push_back(std::move(calculation.on_save));
    if (totalling == Totalling::now && (!rows_.empty() || description_.totals_when_empty)) {
        // Needed for an unchanged calculation, where set_rows() has not marked the report and only
        // the totals may differ.
        const Table before = rows_;
        run_totals();
        if (rows_ != before) changed_ = true;
    }
    if (rows_.empty() && in_window()) {
        // What the totals left of the calculated rows is nothing: the form is not calculated after all.
        for (const QString& notice : calculation.notices) dialogs().withdraw_notice(notice);
        // Skipped when the calculation has already told the user itself.
        if (!calculation.told) tell({"Для расчёта нет данных", "Возврат"});
    }
}

void creport::tell_dropped(const Table& rows) {
    Listing listing{.title = form_.form_name.trimmed() + ": кодов нет в классификаторе, строки исключены из отчета",
                    .rows = with_amounts(rows)};
    // Dropped rows without amounts take no figures out of the report, so they alone give no
    // message.
    if (listing.rows.empty()) return;
    if (!in_window() && org_id()) listing.title += " (ИНН " + organisation_.inn + ")";
    for (const ReportColumn& column : description_.columns) {
        // The listing follows the form's shown columns, leaving out those that the dropped rows
        // lack.
        if (column.is_shown && rows.has(column.field)) {
            listing.columns.push_back({column.field, column.caption, column.width});
        }
    }
    tell_rows(listing);
}

}  // namespace zelmina

// 0503175, sections 1 and 2: the budget obligations and the monetary obligations that an organisation accepted and
// has not fulfilled, one row per account, budget code, month of origin and counterparty, with the reason. Expenses
// come in part 2 of the budget classification, sources in part 3. A consolidating organisation collects its members'
// rows; the others calculate from postings, or from their saved 0503128; section 2 may copy section 1. Items at or
// below the reporting threshold are left out. A save is never refused: an incomplete row is only pointed out.

#include <unordered_set>

#include "app/codes.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/obligation_columns.h"
#include "calc/reporting_threshold.h"
#include "calc/zapot.h"
#include "reports/budget/f175/obligation_lines.h"
#include "reports/budget/f175/obligation_section.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;

constexpr FlagColumn voc_128{u"voc_128"}, voc_1{u"voc_1"};
constexpr TextColumn kodbk{u"kodbk"}, inn_175{u"inn_175"}, kod_name{u"kod_name"};
using namespace obligation_lines::listed;
using obligation_lines::blank, obligation_lines::is_item;
using obligation_lines::expenses, obligation_lines::grand_total, obligation_lines::item_line, obligation_lines::sources;

const QString account_caption = "Итого по коду счета: ";

using obligation_lines::wrong_kosgu_kind, obligation_lines::wrong_section_kind;
constexpr ErrorDigit lacks_code{3}, starred_date{4}, unknown_reason{5};

// The rows that agree in these are one obligation to one counterparty: the totals merge them.
const Columns obligation_key{col::rasdel, col::chet, kodbk, arisen, due, inn_175, col::kod, col::k_name};
const Columns item_key = Columns{col::org_id} + obligation_key;

bool counts(ConstRow row) {
    return is_item(row) && row[unfulfilled] != 0;
}

// Sections 1 and 2 differ only in their scheme lines, their reasons, their source in 0503128 and their template.
class UnfulfilledObligations : public ObligationSection {
public:
    UnfulfilledObligations(Context& context, FormRow form, Scope scope, int section)
        : ObligationSection(context, std::move(form), std::move(scope), section, {.counted = counts}) {}

    KeysystemsSteps keysystems_steps() override;

protected:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    // Section 1 offers an empty report its first rows in place of codes.
    void open_voc(const std::optional<CodeCell>& cell) override {
        if (section() == 1 && rows().empty()) return newstr(std::nullopt, {});
        creport::open_voc(cell);
    }
    Table import_rows(Table rows, const ImportOptions& options) override;
    Printout print_proc(const Table& shown) const override;

    // The rows of the calculation when no other source gives them: section 2 may copy section 1.
    virtual std::optional<Table> from_other_section() { return std::nullopt; }

    ReportingThreshold threshold() const { return ReportingThreshold::of(context(), own_lines()); }
    RowTest incomplete() const;
    Table finished(Table rows, const Table& saved) const;
    Table from_0503128() const;
};

RowTest UnfulfilledObligations::incomplete() const {
    return [](ConstRow row) {
        return counts(row) && (blank(row, kodbk) || blank(row, col::chet) || blank(row, arisen) || blank(row, due) ||
                               blank(row, col::kod) || blank(row, kod_name) || row[inn_175].trimmed().size() < 10);
    };
}

FormDescription UnfulfilledObligations::describe() const {
    const auto marked = [](CellMark mark) { return [mark](ConstRow row) { return mark(row); }; };
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 33),
                key_column(col::chet, u"1.Код счета бюджетного учета", 90)
                    .picker(obligation_lines::account_picker(
                        folder(), [this](int part) { return scheme_account(part); }, CodePicker::Added::at_end))
                    .red_if([](ConstRow row) { return counts(row) && blank(row, col::chet); })
                    .red_if(wrong_kosgu_kind),
                key_column(kodbk, u"1.Код БК", 130)
                    .picker(obligation_lines::budget_code_picker(folder()))
                    .red_if(wrong_kosgu_kind)
                    .red_if(wrong_section_kind)
                    .red_if(lacks_code),
                amount_column(unfulfilled, u"2.Не исполнено обязательств").red_if(below_threshold),
                key_column(arisen, u"3.Дата возникновения обязательства", 80)
                    .frozen(false)
                    .editable()
                    .mask(dat_mask)
                    .red_if(marked(bad_arisen)),
                key_column(due, u"4.Дата исполнения по правовому основанию", 80)
                    .frozen(false)
                    .editable()
                    .mask(dat_mask)
                    .red_if(marked(bad_due)),
                key_column(inn_175, u"5.ИНН контрагента", 100).frozen(false).editable().red_if(marked(bad_inn)),
                // The counterparty is read by its whole name.
                plain_column(col::k_name, u"6.Наименование контрагента", 100).wrapped().red_if(marked(lacks_name)),
                plain_column(col::kod, u"7.Код причины неисполнения", 80)
                    .read_only()
                    .picker(obligation_lines::reason_picker("FKlas_175", section()))
                    .red_if(marked(lacks_reason))
                    .red_if(unknown_reason),
                key_column(kod_name, u"8.Пояснение причины неисполнения", 200)
                    .frozen(false)
                    .editable()
                    .picker(obligation_lines::reason_picker("FKlas_175", section()))
                    .red_if(marked(lacks_explanation)),
            },
        .uni_key = {col::rasdel, col::chet, kodbk, arisen, due, inn_175, col::kod, col::k_name},
        .candkey = {col::org_id, col::rasdel, col::str_num, col::chet, kodbk, arisen, due, inn_175, col::kod,
                    col::k_name},
        .vkl_maska = {col::chet, unfulfilled, arisen, due, inn_175, col::k_name, col::kod, kod_name},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either, .report_month_only = true, .rows = counts},
        .saving = {.kont_save = incomplete(),
                   .refusal = {"Возможно:\nневерный номер (код) счета или\nне заполнены графы 3, 4, 5, 7, 8",
                               "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .only_warns = true},
        .prints = {{.templ_name = section() == 1 ? "f_175_1" : "f_175_2",
                    .title = "СВЕДЕНИЯ О ПРИНЯТЫХ И НЕИСПОЛНЕННЫХ ОБЯЗАТЕЛЬСТВАХ ПОЛУЧАТЕЛЯ БЮДЖЕТНЫХ СРЕДСТВ",
                    .sheets = {{.heading = section() == 1
                                               ? "Раздел 1. Сведения о неисполненных бюджетных обязательствах"
                                               : "Раздел 2. Сведения о неисполненных денежных обязательствах",
                                .columns = print_columns(u"Номер (код) счета бюджетного учета", inn_175)}}}},
    };
}

Table UnfulfilledObligations::itog_click(Table rows, const Totals&) {
    // Administrators as the scheme keeps them.
    obligation_lines::put_administrators(rows, [this](int part) { return administrator(part); });
    const std::unordered_set<Key, KeyHash> starred = obligation_lines::take_stars(rows, arisen, item_key);

    Table lines = rows.filter(is_item);
    lines.fill(col::str_num, item_line);
    lines = lines.sum_by(item_key + Columns{col::month_n, col::str_num}, {unfulfilled});
    lines.fill(col::calc_mark, false);
    obligation_lines::append_totals(lines, counts, {.amounts = {unfulfilled}}, account_caption);
    add_empty_parts(lines);
    // Each account's total after its rows, "Всего" last.
    lines = lines.sorted_by({col::org_id, col::rasdel, col::chet, col::calc_mark, kodbk, arisen, inn_175});
    lay_masks(lines);

    const auto is_expense = [](ConstRow row) { return counts(row) && row[col::rasdel] == expenses; };
    QSet<QString> reasons;
    for (ConstRow reason : folder().read(u"klas175", {.where = equals(col::rasdel, section())})) {
        reasons.insert(reason[col::kod].trimmed());
    }
    lines.fill(col::id, 0);
    mark_wrong_kinds(lines, is_expense);
    mark_rows(lines, lacks_code, [](ConstRow row) { return counts(row) && blank(row, kodbk); });
    mark_rows(lines, starred_date, [&](ConstRow row) { return is_item(row) && starred.contains(row.key(item_key)); });
    mark_rows(lines, unknown_reason,
              [&](ConstRow row) { return counts(row) && !reasons.contains(row[col::kod].trimmed()); });

    mark_incomplete(lines, threshold(), inn_175);
    return lines;
}

// What the user completed of an obligation stays with it: a calculated row takes the dates of execution,
// counterparty and reason of the saved row of the same account, budget code, month of origin and counterparty.
// A row that has no such saved row keeps its own. The threshold then leaves out the small items.
Table UnfulfilledObligations::finished(Table rows, const Table& saved) const {
    obligation_lines::keep_completed(
        rows, saved, counts,
        {.same = {col::rasdel, col::chet, kodbk, arisen, inn_175}, .texts = {due, col::k_name, col::kod, kod_name}});
    rows.erase_if([](ConstRow row) { return row[unfulfilled] == 0; });
    threshold().leave_out_small(rows, obligation_key, unfulfilled);
    return rows;
}

Calculation UnfulfilledObligations::from_members() {
    Table rows = members_rows();
    for (const int part : {expenses, sources}) {
        const QString taken = administrator(part);
        if (taken.isEmpty()) continue;
        for (Row row : rows) {
            if (row[col::rasdel] == part && !blank(row, kodbk)) row[kodbk] = with_administrator(row[kodbk], taken);
        }
    }
    rows = own_form(rows);
    threshold().leave_out_small(rows, obligation_key, unfulfilled);
    return Calculation::of(finished(rows, saved_rows(month())));
}

// The unfulfilled obligations of the saved 0503128, for the user to give their accounts. Their codes take the
// administrator of the scheme before the threshold weighs them: lines of 0503128 that differ only in the administrator
// are one obligation of the report, whose sum is what the threshold tests.
Table UnfulfilledObligations::from_0503128() const {
    const AmountColumn taken = section() == 1 ? obligation_col::unfulfilled : obligation_col::unpaid;
    const Selection saved{.organisations = {{org_id()}}, .month = month(), .where = is_detail};
    const Table expenses_saved = folder().read(u"kras_128", saved), sources_saved = folder().read(u"kist_128", saved);
    Table rows = working_form(Table());
    const auto add = [&](ConstRow line, int part, const QString& code) {
        rows.append({{col::org_id, org_id()},
                     {col::month_n, month()},
                     {col::rasdel, part},
                     {col::str_num, item_line},
                     {kodbk, code},
                     {unfulfilled, line[taken]}});
    };
    for (ConstRow line : expenses_saved) {
        if (line[taken] > 0) add(line, expenses, expense_code(line));
    }
    for (ConstRow line : sources_saved) {
        if (line[taken] > 0) add(line, sources, line[col::kod].trimmed());
    }
    obligation_lines::put_administrators(rows, [this](int part) { return administrator(part); });
    return rows;
}

Calculation UnfulfilledObligations::from_postings() {
    const Table saved = saved_rows(month());
    if (std::optional<Table> copied = from_other_section()) return Calculation::of(finished(*copied, saved));
    // With the postings at hand the saved 0503128 is not read: where the month has none with a code, the report stays
    // as it is; where it has some that give no obligation, it is left empty.
    if (!option(voc_128) && has_turnover_file()) {
        Calculation calculation = zapot(context(), calculation_order());
        if (calculation.end == Calculation::End::failed || calculation.end == Calculation::End::unchanged) {
            return calculation;
        }
        calculation.rows = finished(working_form(calculation.rows), saved);
        calculation.end = calculation.rows.empty() ? Calculation::End::emptied : Calculation::End::replaced;
        return calculation;
    }
    // Without a saved 0503128 of the month there is no obligation to report: the report is left empty.
    return Calculation::of(finished(from_0503128(), saved));
}

// The dates are printed as month and year, "03.2026".
Printout UnfulfilledObligations::print_proc(const Table& shown) const {
    return {.tables = {obligation_lines::with_printed_dates(shown, {arisen, due})}};
}

// Other programs give the account of 26 characters with the code in it, dates with dots, and "0" or nothing for an
// unknown counterparty. A package of our own brings the rows as they were saved, each in its part of the
// classification; section 1 gives its unknown counterparties ten zeros as well, section 2 takes it as it stands.
Table UnfulfilledObligations::import_rows(Table rows, const ImportOptions& options) {
    const bool foreign = options.source >= ImportSource::parus && options.source <= ImportSource::keysystems;
    if (!foreign && section() == 2) return rows;
    for (Row row : rows) {
        if (foreign) {
            obligation_lines::split_long_account(row, kodbk);
            for (const TextColumn& date : {arisen, due}) row[date] = QString(row[date]).remove(u'.');
        } else {
            for (const TextColumn& date : {arisen, due}) {
                const QString text = row[date].trimmed();
                if (text.size() == 8) row[date] = QString(text).remove(u'.').mid(2, 6);
            }
        }
        row[col::str_num] = item_line;
        row[inn_175] = row[inn_175].trimmed();
        if (row[unfulfilled] != 0 && (row[inn_175].isEmpty() || row[inn_175] == u"0")) {
            row[inn_175] = "0000000000";
        }
    }
    if (foreign) obligation_lines::put_parts_of_kosgu(folder(), rows);
    return rows;
}

// Keysystems takes the items without totals, with an INN of ten characters.
KeysystemsSteps UnfulfilledObligations::keysystems_steps() {
    return {{"items without totals", {}, [](Table rows, KeysystemsExport&) {
                 Table items = rows.filter(is_item);
                 for (Row row : items) row[inn_175] = row[inn_175].left(10);
                 return items;
             }}};
}

class f_1751 : public UnfulfilledObligations {
public:
    f_1751(Context& context, FormRow form, Scope scope)
        : UnfulfilledObligations(context, std::move(form), std::move(scope), 1) {}
};

class f_1752 : public UnfulfilledObligations {
public:
    f_1752(Context& context, FormRow form, Scope scope)
        : UnfulfilledObligations(context, std::move(form), std::move(scope), 2) {}

private:
    // The monetary obligations as section 1 has them, under the accounts of section 2 and without reasons. Their
    // codes take the administrators of this section before the threshold weighs them and the saved rows give them
    // back what the user completed: lines of section 1 that differ only in the administrator are then one obligation.
    std::optional<Table> from_other_section() override {
        if (!option(voc_1)) return std::nullopt;
        const QString stem = own_lines().first(col::chet).value_or(QString());
        Table rows =
            working_form(folder().read(u"g1_175", {.organisations = {{org_id()}}, .month = month(), .where = counts}));
        for (Row row : rows) {
            row[col::chet] = vbd() + slice(stem, 2, 5) + slice(row[col::chet], 7, 3);
            row[col::kod] = QString();
            row[kod_name] = QString();
        }
        obligation_lines::put_administrators(rows, [this](int part) { return administrator(part); });
        return rows;
    }
};

const ReportClass<f_1751> section_1("f_1751");
const ReportClass<f_1752> section_2("f_1752");

}  // namespace
}  // namespace zelmina

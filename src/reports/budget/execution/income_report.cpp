/*
 * Brings income rows to the lines of the income classifier, totals them and prepares them for
 * printing, and takes in codes that an import brings. Rows are first folded by administrator and
 * sub-kind and placed on the classifier; the total of incomes is then counted from the detail
 * rows. The total is recognised by its line number, which is found in one place for counting and
 * for loading, so both agree on the row. On import, one test of unknown codes decides both what
 * the user is offered and what is added to the classifier.
 */
#include "reports/budget/execution/income_report.h"

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/totals/code_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/import_choices.h"
#include "table/lookup.h"

namespace zelmina {

using namespace scheme_col;
using namespace settlement_col;

KeyOf IncomeReport::cross_key(const Totals& totals) const {
    // Reports that are totalled anew have their codes shaped alike, so two administrators can keep a row each.
    const bool shaped_alike = totals.mode == Totals::Mode::by_organisation && totals.options.ks_check;
    return shaped_alike ? KeyOf{col::str_num, col::kod} : KeyOf{col::str_num};
}

// Used for the rows and for their total alike, so the total's code carries an administrator on the
// same terms as the rows above it.
bool IncomeReport::keeps_administrator(const Totals& totals) const {
    return totals.entry() ? option(voc_adm) : totals.options.with_administrator;
}

Table IncomeReport::shaped(Table details, const Table& classifier, const Totals& totals) {
    set_administrator(details, col::kod, administrator(keeps_administrator(totals)));
    // Entry and consolidation take this choice from different options, and the fold runs only when
    // sub-kinds are not kept. It comes before the rows are put on the classifier, which then sees
    // the folded codes.
    if (!(totals.entry() ? option(voc_kodp) : totals.options.with_sub_kind)) SubKindFold(classifier).apply(details);
    details.fill(col::schem_str, "");
    return on_classifier(details, classifier);
}

Table IncomeReport::itog_dohod(const Table& details, const Table& classifier) {
    // The notice does not end the calculation: an empty table goes on through the totals below.
    if (details.empty()) dialogs().notice("Для расчета нет данных");
    const Recoded totals = total_by_codes(context(), details,
                                          {.codes = {CodeKind::income, month(), option(voc_kodp)},
                                           .hierarchy = classifier,
                                           .taken = from_voc_sxem(classifier, ReportColumn::Source::dictionary)});
    tell_dropped(totals.dropped);
    return totals.rows;
}

int IncomeReport::total_line() const {
    // A scheme without lines for this section falls back on the constant.
    return section_lines().first(col::str_num).value_or(vvsdoh45);
}

Table IncomeReport::as_loaded(Table rows) const {
    // The same expression as in with_total_line(), so a loaded total shows the code it had when it
    // was counted.
    const QString printed = str_templ1(section_lines().first(str_voc).value_or(0));
    rows.update([line = total_line()](ConstRow row) { return is_total(row) && row[col::str_num] == line; },
                [&](Row total) { total[col::schem_str] = printed; });
    return rows;
}

Table IncomeReport::with_total_line(Table lines, const Table& classifier, const Totals& totals) const {
    const int line = total_line();
    const int printed_code = section_lines().first(str_voc).value_or(0);
    const auto entry = classifier.find(equals(col::str_num, line));
    const auto label = [&](Row total) {
        if (entry) total.assign(*entry, {col::kod, col::k_name});
        // After the assignment, which replaces the whole code with the classifier's. Without an
        // entry the total keeps the code it came with, and only the administrator is set.
        total[col::kod] = with_administrator(total[col::kod], administrator(keeps_administrator(totals)));
        total[col::str_num] = line;
        total[col::schem_str] = str_templ1(printed_code);
        if (total.has(col::maska)) total[col::maska] = mask_of_line(printed_code);
    };

    // An earlier total has to go first. It would not be counted as a detail, but the merge below
    // would add it to the new one: 100 and 100 on one line with one code would become 200.
    lines.erase_if([&](ConstRow row) { return is_total(row) && row[col::str_num] == line; });
    // Only details are summed, since intermediate totals already contain them and would count the
    // same money twice.
    lines.append(subtotals(lines, {.over = is_detail, .label = label}));
    return lines.sum_by({col::org_id, col::str_num, col::kod});
}

Table IncomeReport::printed(const Table& shown) const {
    return printed(shown, Lookup(classifier(), {col::str_num}), {col::str_num}, /*unnamed_without=*/true);
}

Table IncomeReport::printed(const Table& shown, const Lookup& names, const KeyOf& key, bool unnamed_without) const {
    Table rows = shown;
    rows.alter_column(col::k_name, memo_field(col::k_name));
    for (Row row : rows) {
        // The entry's name wins over the row's own. The printed line code is set for each row,
        // whether an entry was found or not.
        if (const auto entry = names.find(key(row))) {
            row[col::k_name] = long_name(*entry);
        } else if (unnamed_without) {
            row[col::k_name] = QString();
        }
        row[col::schem_str] = str_templ(row[col::schem_str]);
    }
    return rows;
}

Table IncomeReport::itog_click317(Table rows, bool keeps_administrator) {
    Table lines = CodedReport::itog_click317(std::move(rows), keeps_administrator);
    // Set on the lines that the base method returns, so it must come after that call; forms
    // without `saldo` skip it.
    if (lines.has(col::saldo)) set_remainders(lines, remainder(Remainder::up_to_plan));
    return lines;
}

void IncomeReport::add_settlement_control(Table& details) const {
    // The rows already there count as zero in this column, which leaves its sum to the settlements
    // alone.
    details.fill(col::gsum1, 0);
    for (ConstRow settlement : cash_settlements()) {
        // Digits 7 to 9 of the corresponding account are compared with the last three of the
        // 20-digit code. For accounts with 20551 two digits are enough: 151 and 150 then match as
        // 15, while with three they would not.
        const int compared = settlement[f_chet].contains(u"20551") ? 2 : 3;
        if (slice(settlement[korrch], 7, compared) != slice(settlement[col::kod], 18, compared)) continue;
        // Credit less debit, so money given back lowers the income: a credit of 100 and a debit of
        // 30 give 70, the reverse gives -70.
        const Row control = details.append({{col::gsum1, settlement[credit] - settlement[debit]}});
        control.assign(settlement, {col::org_id, col::month_n, col::kod});
    }
}

FormDescription IncomeReport::income_form(const ReportColumns& amounts) {
    ReportColumns columns{
        key_column(col::k_name, u"1.Наименование показателя", 254),
        key_column(col::schem_str, u"2.Код строки", 30).from_scheme(),
        key_column(col::kod, u"3.Код дохода по БК", 150).mask(dohod_mask).picker().red_if(wrong_budget_level),
    };
    columns.insert(columns.end(), amounts.begin(), amounts.end());
    return {
        .columns = columns,
        .working_fields = execution_working_fields(),
        .uni_key = {col::kod},
        .candkey = {col::org_id, col::str_num, col::kod},
        .dynamic999 = false,
        .saving = {.del_save = [](ConstRow row) { return is_detail(row) || !row[col::schem_str].isEmpty(); }},
        .carry_over = {.keeps_amounts = false, .plan = {col::plan}},
        .traits = {.codes = CodeKind::income},
    };
}

void IncomeReport::mark_wrong_budget_levels(Table& lines) {
    const QString admitted = own_budget_level() + "01*02";
    // Characters 12 and 13 of the code hold the budget level. Totals are never marked.
    mark_rows(lines, wrong_budget_level,
              [&](ConstRow row) { return is_detail(row) && !occurs(slice(row[col::kod], 12, 2), admitted); });
}

RowTest IncomeReport::has_unknown_code() const {
    // The lookup is built once and moves into the test, which can therefore be used after this
    // method returns. A code is known if the classifier has it either as it stands or without its
    // sub-kind; an empty code is not reported as unknown.
    return [known = Lookup(classifier(), {col::kod})](ConstRow row) {
        const QString code = row[col::kod].trimmed();
        return !code.isEmpty() && !known.contains({without_subkind(code)}) && !known.contains({code});
    };
}

void IncomeReport::offer_unknown_codes(ImportPreview& preview) const {
    const RowTest is_unknown = has_unknown_code();
    if (!preview.rows.any(is_unknown)) return;
    offer_codes(preview, {.code = col::kod, .caption = "Вкл. код"},
                [&](ConstRow row) { return is_unknown(row) && row[col::kod].trimmed().size() == 20; });
}

void IncomeReport::accept_codes(const Table& imported) const {
    const Table accepted = imported.filter([](ConstRow row) { return is_accepted(row, col::kod); });
    if (accepted.empty()) return;
    folder().transact([&](Transaction& change) {
        // Tested against the classifier again, so a ticked code that it already has is not added a
        // second time, and one ticked on several rows is added once. The imported `id` is left out
        // because it belongs to another table.
        change.append(classifier_name(CodeKind::income, context().year(), month()),
                      accepted.filter(has_unknown_code()).distinct({col::kod}).without({col::id}));
    });
}

Table IncomeReport::of_detail_codes(const Table& imported) const {
    // Both sides are compared by income_kind(), so a row matches whatever its administrator and
    // sub-kind are.
    const Lookup known(classifier().filter(is_detail), income_kind);
    return imported.filter([&](ConstRow row) { return known.contains(income_kind(row)); });
}

ReportColumn income_column(const AmountColumn& amount, QStringView caption) {
    // `amount` is captured by value because the test is called long after the argument may be
    // gone.
    return amount_column(amount, caption).red_if([amount](ConstRow row) {
        return slice(row[col::kod], 4, 3) == u"208" && row[amount] > 0;
    });
}

Key income_kind(ConstRow row) {
    return {without_subkind(row[col::kod])};
}

}  // namespace zelmina

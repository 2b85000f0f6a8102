/*
 * Computes the section on sources of financing and prepares it for export. total_lines() turns
 * entered rows into the finished section: it merges them by line, sets totals and remainders,
 * rolls them up and links them with the incomes and expenses it is given. Masks decide which
 * amounts a line may show, and apply_masks() finds one for rows that have none. The export works
 * through the ordered steps of sources_steps(), each of which takes the rows the previous one
 * returned. The option voc_otkl governs in both paths whether a line without a plan may have a
 * remainder.
 */
#include "reports/budget/f127/sources_127.h"

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/section_totals.h"
#include "reports/budget/f127/f127.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;

constexpr int total_of_sources = 500;
constexpr int increase_of_balances = 710;
constexpr int decrease_of_balances = 720;
// Rows printed under this line are taken out of the export by its last step.
constexpr int control_line = 999;

}  // namespace

// The test for an exceeded plan is left to the caller, which also completes the description, for
// instance with the consolidator.
FormDescription Sources127::sources_form(const RowTest& plan_is_exceeded) {
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 254),
                key_column(col::schem_str, u"2.Код строки", 50),
                key_column(col::kod, u"3.Код ИФДБ по БК", 150)
                    .role(ReportColumn::Role::none)
                    .mask(ist_mask)
                    .picker()
                    .red_if(wrong_budget_level),
                amount_column(col::plan, u"4.Утвержденные бюджетные назначения").yellow_if(plan_is_exceeded),
                amount_column(col::k_fact, u"5.Исполнено через финансовые органы"),
                amount_column(col::b_fact, u"6.Исполнено через банковские счета"),
                amount_column(col::n_fact, u"7.Исполнено через некассовые операции"),
                amount_column(col::fact, u"8.Итого исполнено").read_only(),
                settlement_control_column(),
                amount_column(col::saldo, u"9.Неисполненные назначения").read_only(),
            },
        .working_fields = execution_working_fields(),
        .uni_key = {col::kod},
        .vkl_maska = masked_127,
        .carry_over = {.keeps_amounts = false, .plan = {col::plan}},
        .traits = {.codes = CodeKind::sources},
        .prints = {source_print_127()},
    };
}

Table Sources127::total_lines(Table lines, const Table& ist_fin, const Table& incomes, const Table& expenses,
                              const Totals& totals) {
    lines = with_known_codes(lines, ist_fin);
    // One report's plan and execution of a line may come in two rows: of one code, as an import leaves them, or of
    // two codes that the classifier puts on that line (two sub-kinds, two administrators). What is left is that of
    // their sums. A consolidation sums the members' remainders.
    if (totals.entry()) lines = lines.sum_by({col::org_id, col::str_num});
    for (Row line : lines) {
        total_execution(line);
        line[col::saldo] = unexecuted(line[col::plan], line[col::fact], remainder(Remainder::where_planned));
    }
    lines = rolled_up(lines, ist_fin);
    // The masks must be in place here, because the link of the sections below works with
    // col::maska.
    apply_masks(lines);

    lines = itog_click123(scheme(), {incomes, expenses, lines}, col::maska).sorted_by({col::org_id, col::str_num});
    complete_from_classifier(lines, ist_fin);
    set_administrator(lines, col::kod, administrator());
    // The masks are applied again because the rows have since been linked and completed from the
    // classifier, and may now have a line or a code to find a mask by.
    apply_masks(lines);
    return lines;
}

// A row without a mask of its own has that of the line under which it is printed.
void Sources127::apply_masks(Table& lines) const {
    for (Row line : lines) {
        if (line[col::maska].isEmpty() && printed_code(line)) line[col::maska] = mask_of_line(printed_code(line));
        if (!line[col::maska].isEmpty()) continue;
        if (line[col::kod].endsWith(u"510")) line[col::maska] = mask_of_line(increase_of_balances, mask_column());
        if (line[col::kod].endsWith(u"610")) line[col::maska] = mask_of_line(decrease_of_balances, mask_column());
    }
    update_maska(lines, masked_127);
    for (Row line : lines) {
        // Where the mask closes the total, it is not computed anew, or the amount would come back.
        if (!is_masked(line, masked_127, col::fact)) total_execution(line);
        // An execution of 30 without a plan leaves 0, not -30, unless voc_otkl is on.
        if (!option(voc_otkl) && line[col::plan] == 0) line[col::saldo] = 0;
    }
}

// The order counts: the layout brings in the lines that later steps complete, and the last step
// fills in printed lines before it erases rows by them.
KeysystemsSteps Sources127::sources_steps() {
    return {
        {"the layout of 0503317",
         {},
         [this](Table rows, KeysystemsExport& run) {
             return refilled(rows, in_layout_of_0503317(working_form(rows), run.flags));
         }},
        {"codes and lines of the groups",
         {},
         [this](Table rows, KeysystemsExport&) {
             give_codes_and_lines(rows, classifier());
             return rows;
         }},
        common_administrator(),
        {"sub-kinds folded", flag_is(&KeysystemsFlags::vvv_kodp, false),
         [this](Table rows, KeysystemsExport&) {
             // Folding changes codes and sums rows, so it runs on a working form whose result is
             // then put back into the export.
             return refilled(rows, without_sub_kinds(working_form(rows), classifier()));
         }},
        {"printed lines",
         {},
         [this](Table rows, KeysystemsExport&) {
             const Lookup by_line(classifier(), {col::str_num});
             for (Row row : rows) {
                 const auto entry = by_line.find({row[col::str_num]});
                 // A printed line that is already there is kept; the classifier fills only blank
                 // ones.
                 if (entry && row[col::schem_str].isEmpty()) row[col::schem_str] = str_templ((*entry)[col::str428]);
             }
             rows.erase_if([](ConstRow row) { return printed_code(row) == control_line; });
             return rows;
         }},
    };
}

// A row without a code has one of zeros; one without a line has that of the code's group.
void Sources127::give_codes_and_lines(Table& rows, const Table& ist_fin) {
    const Lookup by_group(ist_fin.filter(is_detail), [](ConstRow entry) { return entry[col::kod].right(3); });
    for (Row row : rows) {
        // The zeros go in before the lookup, which takes the last three characters and so finds
        // 000 for such a row.
        if (row[col::kod].isEmpty()) row[col::kod] = QString(20, u'0');
        const auto entry = by_group.find({row[col::kod].right(3)});
        if (entry && row[col::str_num] == 0) row[col::str_num] = (*entry)[col::str428];
    }
}

// 0503317 has neither the lines without a code nor their share of the total, so both come from this report.
Table Sources127::in_layout_of_0503317(const Table& rows, const KeysystemsFlags& flags) {
    const auto is_grand_total = [](ConstRow row) { return printed_code(row) == total_of_sources; };
    // Without the flag the report's own rows are the starting point, and the steps below just
    // replace the total with itself.
    Table lines = flags.vvv_itog == true ? working_form(itog_click317(rows, flags.vvv_adm == true)) : rows;
    lines.erase_if(is_grand_total);

    // Built after the total is erased, so it lists the lines the layout has. A line without a code
    // is then added only if it is missing, and no line comes twice.
    const Lookup present(lines, {col::str_num});
    lines.append(rows.filter([&](ConstRow row) {
        return is_grand_total(row) || (row[col::kod].isEmpty() && !present.contains({row[col::str_num]}));
    }));
    // This follows the append, as the total has just come from there. Five digits and 15 zeros
    // make a full code of 20.
    lines.update([&](ConstRow row) { return is_grand_total(row) && is_total(row) && row[col::kod].isEmpty(); },
                 [](Row row) { row[col::kod] = u"00090"_s + QString(15, u'0'); });
    return lines;
}

Table Sources127::without_sub_kinds(Table rows, const Table& ist_fin) const {
    SubKindFold(ist_fin.filter(is_detail)).apply(rows);
    // Once the sub-kinds are folded, codes that differed by them alone are equal: plans of 60 and
    // 40 on the same line become one row of 100.
    rows = rows.sum_by({col::schem_str, col::kod});
    for (Row row : rows) {
        // Masks and remainders are set anew for the merged rows. The total of sources keeps its
        // summed remainder, since it also covers lines that have rules of their own, but without a
        // plan it too drops to 0 unless voc_otkl is on.
        row[col::maska] = mask_of_line(printed_code(row));
        if (printed_code(row) != total_of_sources) row[col::saldo] = row[col::plan] - row[col::fact];
        if (!option(voc_otkl) && row[col::plan] == 0) row[col::saldo] = 0;
    }
    update_maska(rows, masked_127);
    return rows;
}

}  // namespace zelmina

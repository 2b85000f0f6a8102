// The appendix on the use of inter-budget transfers (0503242): for each transfer that the budget received, under the
// region's code of it, the balance at 1 January, what came in, what was spent under each of the budget's own expense
// codes, and what is left.

#include "reports/budget/f242/f242.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::transfers {
namespace {

// A line here is either received or spent, told apart by which of the two groups of codes is
// filled, and the transfer code in dkd ties both kinds together. Lines come from postings, from
// member budgets or from the dictionaries through picker. itog_click brings them to one shape: it
// normalises dkd, sets the amount mask, merges like lines and rebuilds the totals with their
// closing balance. open_voc decides which picker is used, and print_proc fills in long names for
// the printout. The pickers and itog_click share the masks "99x9" and "xx99", so a change to the
// order of the amounts touches both.
const Columns received_code{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
const Columns spent_code{rasd1, cst1, vid1, eco_st1};
// The order matters: the N-th character of a line's mask governs the N-th amount here. So "99x9"
// on a received line blocks sum2, and "xx99" on a spent line blocks ost1 and sum1.
const Columns amounts{ost1, sum1, sum2, ost2};
// Begins with a Cyrillic letter, which sorts after digits, so the grand total falls below the
// transfers whose codes start with a digit.
const QString grand_total_code = QStringLiteral("ИТОГО     ");

// The section alone decides: a line with a blank rasd1 is not spent, even if another expense code
// is filled.
bool is_spent(ConstRow row) {
    return !row[rasd1].trimmed().isEmpty();
}

// The received code joined, as a transfer code without blanks would begin.
QString joined_received(ConstRow row) {
    // Blank parts add nothing, so a line without received codes gives an empty string; picker and
    // print_proc test for that before they compare or look up.
    QString code;
    for (const ColumnName& column : received_code) code += row[TextColumn(column)].trimmed();
    return code;
}

class f_242 : public TransferReport {
public:
    using TransferReport::TransferReport;

    Printout print_proc(const Table& shown) const override;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    Calculation from_postings() override {
        return calculated_from_postings(*this, [this](const Message& m) { tell(m); });
    }
    Calculation from_members() override;
    void open_voc(const std::optional<CodeCell>& cell) override;
    CodePicker picker(bool received) const;
};

const ReportClass<f_242> registered("f_242");

ReportColumn code_column(const TextColumn& field, QStringView caption, int width, QStringView mask) {
    return key_column(field, caption, width).mask(mask);
}

// The received columns open picker(true), the expense columns picker(false). The received kind of
// expense gets no picker here, which is why open_voc treats that column apart. The unique key
// needs both groups of codes beside dkd, because the received and spent lines of one transfer
// share their dkd.
FormDescription f_242::describe() const {
    const QString articles(10, u'N'), spent_articles(10, u'A');
    return {
        .columns =
            {
                key_column(col::k_name, u"1. Наименование межбюджетных трансфертов", 254),
                code_column(col::ved, u"3. Получено. ГРБС", 30, u"999").picker(picker(true)),
                code_column(col::rasd, u"4,5. Получено. Р,Пр", 30, u"9999").picker(picker(true)),
                code_column(col::cst, u"6. Получено. ЦСР", 72, articles).picker(picker(true)),
                key_column(col::vid, u"7. Получено. ВР", 30),
                code_column(col::eco_st, u"8. Получено. КОСГУ", 30, u"999").picker(picker(true)),
                code_column(rasd1, u"10,11. Израсходовано. Р,Пр", 30, u"9999").picker(picker(false)).red_if(unpaired),
                code_column(cst1, u"12. Израсходовано. ЦСР", 72, spent_articles).picker(picker(false)),
                key_column(vid1, u"13. Израсходовано. ВР", 30).picker(picker(false)).red_if(unpaired),
                code_column(eco_st1, u"14. Израсходовано. КОСГУ", 30, u"999").picker(picker(false)),
                amount_column(ost1, u"2. Остаток на 01.01"),
                amount_column(sum1, u"9. Получено"),
                amount_column(sum2, u"15. Израсходовано"),
                amount_column(ost2, u"16. Остаток на начало месяца"),
                plain_column(pri, u"17. Примечание", 150),
                // The funds code ends the transfer code: the code breaks into lines rather than lose it.
                plain_column(dkd, u"18. Дополнительный код, переданный из бухгалтерии", 150).wrapped(),
            },
        .uni_key = Columns{dkd} + spent_code + received_code,
        .vkl_maska = amounts,
        .dynamic999 = false,
        .members = {.consolidator = context().OrgType() == OrganisationType::budgets
                                        ? std::optional(Consolidator::budget_code)
                                        : std::nullopt,
                    .rule = {.left_out = MemberRule::LeftOut::nobody}},
        .carry_over = {.keeps_amounts = false},
        .prints = {{.templ_name = "f_242",
                    .title = "ОТЧЕТ об использовании межбюджетных трансфертов",
                    .sheets = {{.columns = {print_name(col::k_name, u"Наименование межбюджетных трансфертов", 30),
                                            {ost1, "Остаток на 1 января"},
                                            print_code(col::ved, u"Получено|ГРБС", 5),
                                            print_code(col::rasd, u"Получено|Р, Пр", 6),
                                            print_code(col::cst, u"Получено|ЦСР", 12),
                                            print_code(col::vid, u"Получено|ВР", 5),
                                            print_code(col::eco_st, u"Получено|КОСГУ", 6),
                                            {sum1, "Получено|сумма"},
                                            print_code(rasd1, u"Израсходовано|Р, Пр", 6),
                                            print_code(cst1, u"Израсходовано|ЦСР", 12),
                                            print_code(vid1, u"Израсходовано|ВР", 5),
                                            print_code(eco_st1, u"Израсходовано|КОСГУ", 6),
                                            {sum2, "Израсходовано|сумма"},
                                            {ost2, "Остаток"},
                                            print_name(pri, u"Примечание", 14)}}}}},
    };
}

// Blocked amounts are zeroed before anything is summed, so that the totals are the sums of the lines shown.
Table f_242::itog_click(Table rows, const Totals&) {
    // Totals from an earlier run are dropped and built again below; kept, they would be summed as
    // if they were details.
    Table details = rows.filter(is_detail);
    for (Row row : details) {
        // Different spacing of one code becomes one spelling; without this, sum_by and subtotals
        // would see separate transfers.
        row[dkd] = transfer_code_laid_out(row[dkd]);
        // A received line has to have a name, because the last loop clears the received codes of a
        // line whose name is blank.
        if (!row[col::ved].trimmed().isEmpty() && row[col::k_name].trimmed().isEmpty()) row[col::k_name] = no_name;
        // The received section is tested first, so a line with both sections filled gets the
        // received mask; a line with neither gets an empty one.
        row[col::maska] = !row[col::rasd].trimmed().isEmpty() ? u"99x9"_s : is_spent(row) ? u"xx99"_s : QString();
    }
    update_maska(details, amounts);
    details = details.sum_by(Columns{col::org_id, col::month_n, dkd} + received_code + spent_code, {ost1, sum1, sum2});
    // The closing balance is worked out for totals; a detail shows one side of the movement, so
    // its ost2 is zero.
    details.fill(ost2, Decimal());
    details.fill(col::calc_mark, false);

    // With 100 at the start, 500 received and 450 spent, the total shows 100 + 500 - 450 = 150.
    const auto balance = [](Row total) { total[ost2] = total[ost1] + total[sum1] - total[sum2]; };
    Table lines = subtotals(details, {.key = {dkd}, .label = [&](Row total) {
                                          total[col::k_name] = u"ИТОГО по виду субвенции"_s;
                                          balance(total);
                                      }});
    // A temporary key for the sort below. Within a transfer the received line has a blank section
    // and comes first, the spent lines follow by section, and "9999" puts the total last. The
    // grand total is appended after this loop and does without the key, as its dkd already sets it
    // apart.
    for (Row total : lines) total[rasd1] = u"9999"_s;
    lines.append(subtotals(details, {.label = [&](Row total) {
                               total[dkd] = grand_total_code;
                               total[col::k_name] = u"ИТОГО "_s;
                               balance(total);
                           }}));
    lines.append(details);
    lines = lines.sorted_by({col::org_id, dkd, rasd1, cst1, vid1, eco_st1});
    std::size_t position = 0;
    for (Row line : lines) {
        // The sort is done, so the temporary section goes; left in place, it would make is_spent
        // true for a total.
        if (is_total(line)) line[rasd1] = QString();
        // Totals carry a name, so the test for a blank name would not catch them.
        if (is_total(line) || line[col::k_name].trimmed().isEmpty()) {
            for (const ColumnName& column : received_code) line.set(column, QString());
        }
        // Numbers run from 1 through the whole table, totals included, and therefore follow the
        // sort.
        line[col::str_num] = int(++position);
    }
    lines.fill(col::id, 0);
    mark_unpaired(folder(), lines, {}, [this](const Message& message) { tell(message); });
    return lines;
}

// The budgets' appendices, code by code; the totals are made anew.
Calculation f_242::from_members() {
    // Received lines have blank expense codes, so those of one transfer merge into one line, while
    // spent lines stay apart by expense code.
    return Calculation::of(
        members_rows().filter(is_detail).sum_by(Columns{dkd} + spent_code, {ost1, sum1, sum2, ost2}));
}

// A double click replaces the code of its column; the tool bar's button adds lines of the codes chosen. The received
// kind of expense takes no double click, but the button adds received codes there as in the other received columns.
void f_242::open_voc(const std::optional<CodeCell>& cell) {
    // There is no line to inherit from yet, so the report starts with a received line and the mask
    // that goes with it.
    if (rows().empty()) return start_with_line(u"99x9"_s, picker(true));
    // No cell means that the button was pressed. The picker is passed by hand, and false asks for
    // a new line instead of a replacement.
    if (!cell && current_column() == col::vid) return pick_codes(picker(true), current_row(), false);
    creport::open_voc(cell);
}

// Works in two steps: the offer lambda looks at the current line and decides whether and what to
// offer, then offer.take writes the chosen code into a line. Where replaces is true, *current is
// read without a test, so there must be a current line. The lambda captures this, so a picker must
// not outlive its report.
CodePicker f_242::picker(bool received) const {
    const auto offer = [this, received](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        // On a spent line, received codes are not offered once some line carries received codes
        // that join to the same transfer code. Both sides are compared without blanks, since dkd
        // has blanks between its parts.
        if (received && current && is_spent(*current)) {
            const QString code = without_blanks((*current)[dkd]);
            if (rows().any(
                    [&](ConstRow row) { return !joined_received(row).isEmpty() && joined_received(row) == code; }))
                return std::nullopt;
        }
        PickOffer offer;
        if (received) {
            offer.request = {.form_voc = "FVoc_Dop", .filter = is_detail};
            if (replaces) {
                QString code;
                for (const ColumnName& column : received_code) code += (*current)[TextColumn(column)];
                offer.request.replaced_code = code;
            }
            offer.take = [replaces](Row row, ConstRow chosen) {
                // The chosen KOSGU is not copied: the line keeps its own, which ends the new dkd.
                // The assignment has to come first, because dkd is put together from the codes it
                // has just written.
                row.assign(chosen, {col::ved, col::rasd, col::cst, col::vid, col::k_name});
                row[dkd] = row[col::ved].trimmed() + u' ' + row[col::rasd].trimmed() + u' ' + row[col::cst].trimmed() +
                           u' ' + row[col::vid].trimmed() + u' ' + row[col::eco_st].trimmed();
                if (!replaces) row[col::maska] = u"99x9"_s;
            };
            return offer;
        }
        Table codes = folder().read(u"ras_cl").filter(is_detail);
        // From 2016 codes that differ in KOSGU alone are offered once.
        if (context().year() >= 2016) codes = codes.distinct({col::ved, col::rasd, col::cst, col::vid});
        offer.request = {.form_voc = "FVoc_Ras_cl", .rows = codes};
        if (replaces) {
            // The report has no administrator column for expenses, so zeros and a blank hold that
            // place before the section.
            offer.request.replaced_code =
                u"000 "_s + (*current)[rasd1] + (*current)[cst1] + (*current)[vid1] + (*current)[eco_st1];
        }
        offer.take = [replaces](Row row, ConstRow chosen) {
            row[rasd1] = chosen[col::rasd];
            row[cst1] = chosen[col::cst];
            row[vid1] = chosen[col::vid];
            // A new line has inherited the current line's received codes and name. They are
            // cleared below, or itog_click would take the line for a received one and block its
            // spending. The inherited dkd stays and keeps the line under its transfer.
            if (replaces) return;
            for (const ColumnName& column : {col::ved, col::rasd, col::cst, col::vid, col::k_name}) {
                row.set(column, QString());
            }
            row[col::maska] = u"xx99"_s;
        };
        return offer;
    };
    return {.offer = offer,
            .inherited = {col::org_id, col::month_n, dkd, col::ved, col::rasd, col::cst, col::vid, col::eco_st,
                          col::k_name, pri}};
}

// A name too long for one cell goes on in the dictionary's second part.
Printout f_242::print_proc(const Table& shown) const {
    const Lookup names(folder().read(u"dop_cl"), [](ConstRow code) { return joined_received(code); });
    Table rows = shown;
    // The column becomes a memo before the loop, since a name joined from two parts may exceed a
    // field of fixed width.
    rows.alter_column(col::k_name, memo_field(col::k_name));
    for (Row row : rows) {
        if (is_total(row) || joined_received(row).isEmpty()) continue;
        if (const auto name = names.find({joined_received(row)}); name && !(*name)[col::k_name1].trimmed().isEmpty()) {
            row[col::k_name] = long_name(*name, {col::k_name, col::k_name1});
        }
    }
    return {.tables = {rows}};
}

}  // namespace
}  // namespace zelmina::transfers

// The report on the receipt and spending of inter-budget transfers (0503mbt): for each code of the region's target
// funds, what the budget received under which income code, what it spent under which expense code, what is left and
// what share of the receipts is used.

#include <QScopeGuard>

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f242/mbt.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina::transfers::mbt {
namespace {

// Receipts and spending stand on separate lines under one target-funds code: a line holds either
// an income code in col::kod or an expense code in spent_code, and this decides its mask.
// itog_click rebuilds masks, merged details, totals, shares, order and line numbers from the
// detail lines. The income and expense pickers fill one side of a line and clear the other.
// open_voc uses them to start a line beside the current one when a code of the other side is asked
// for, and tells the picker so through splitting_. lacks_codes supplies the test that the form
// applies on saving.
const Columns spent_code{ved1, rasd1, cst1, vid1, eco_st1};
// Mask characters follow this order: "9x99" on a received line blocks sum2, and "x999" on a spent
// line blocks sum1.
const Columns amounts{sum1, sum2, sum3, proc_};

// The expense section decides, not a missing income code, so a line with neither side filled is
// treated as received.
bool is_spent(ConstRow row) {
    return !row[rasd1].trimmed().isEmpty();
}

// Handed to mark_unpaired as the test of its lines. A share in proc_ does not by itself make a
// line count.
bool moves(ConstRow row) {
    return !row[sum1].is_zero() || !row[sum2].is_zero() || !row[sum3].is_zero();
}

class f_mbt : public TransferReport {
public:
    using TransferReport::TransferReport;

    Printout print_proc(const Table& shown) const override;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    Calculation from_postings() override {
        return calculated_from_postings(*this, [this](const Message& message) { tell(message); });
    }
    Calculation from_members() override;
    void open_voc(const std::optional<CodeCell>& cell) override;
    CodePicker picker(const ColumnName& column) const;

    bool before_2016() const { return context().year() < 2016; }
    mutable bool splitting_ = false;  // a code of the other side is chosen for the current line
    // KOSGU tells lines apart up to 2015 and is left out of the key from 2016. describe uses this
    // one key both for uniqueness and for merging, so a change here affects both.
    Columns line_key() const {
        Columns key{kod_dop, dkd, col::kod, ved1, rasd1, cst1, vid1};
        if (before_2016()) key.push_back(eco_st1);
        return key;
    }
};

const ReportClass<f_mbt> registered("f_mbt");

// A received line has a target-funds code and an income code; a spent one, a whole expense code instead.
RowTest lacks_codes(bool with_kosgu) {
    // True means that the line is refused. Totals, and lines with neither receipts nor spending,
    // pass whatever their codes. A received line that lacks its income code needs no test of its
    // own: its expense codes are blank, so the last check catches it. with_kosgu is captured by
    // value, because the test goes on living in the form's description after this function
    // returns.
    return [with_kosgu](ConstRow row) {
        if (is_total(row) || (row[sum1].is_zero() && row[sum2].is_zero())) return false;
        if (row[kod_dop].trimmed().isEmpty()) return true;
        if (!row[col::kod].trimmed().isEmpty()) return false;
        Columns spent{ved1, rasd1, cst1, vid1};
        if (with_kosgu) spent.push_back(eco_st1);
        return std::ranges::any_of(spent,
                                   [&](const ColumnName& code) { return row[TextColumn(code)].trimmed().isEmpty(); });
    };
}

// A column with a picker passes its own name, and picker sorts these names into kinds. The
// candidate key of organisation and line number relies on itog_click, which numbers the lines
// without repeats.
FormDescription f_mbt::describe() const {
    return {
        .columns =
            {
                key_column(kod_dop, u"1. Код целевых средств", 80).picker(picker(kod_dop)),
                key_column(kod_c, u"2. Код цели", 38).picker(picker(kod_c)),
                key_column(col::k_name, u"3. Наименование межбюджетных трансфертов", 254).picker(picker(col::k_name)),
                key_column(col::kod, u"4. КБК доходов", 129).picker(picker(col::kod)),
                key_column(ved1, u"6. КБК расходов. ГРБС", 30).mask(u"999").picker(picker(ved1)),
                key_column(rasd1, u"6. КБК расходов. РПр", 30).mask(u"9999").picker(picker(rasd1)).red_if(unpaired),
                key_column(cst1, u"6. КБК расходов. ЦСР", 72).picker(picker(cst1)),
                key_column(vid1, u"6. КБК расходов. ВР", 30).picker(picker(vid1)).red_if(unpaired),
                key_column(eco_st1, u"6. КБК расходов. КОСГУ", 30).picker(picker(eco_st1)),
                amount_column(sum1, u"5. Сумма поступлений"),
                amount_column(sum2, u"7. Сумма расходов"),
                amount_column(sum3, u"8. Остаток "),
                amount_column(proc_, u"9. % использования", 70),
                plain_column(pri, u"10. Примечание", 150),
                plain_column(dkd, u"Классификация расходов обл. бюджета", 150),
            },
        .uni_key = line_key(),
        .candkey = Columns{col::org_id, col::str_num},
        .merged_by = line_key(),
        .vkl_maska = amounts,
        .dynamic999 = false,
        .members = {.consolidator = context().OrgType() == OrganisationType::budgets
                                        ? std::optional(Consolidator::budget_code)
                                        : std::nullopt,
                    .rule = {.left_out = MemberRule::LeftOut::nobody}},
        .saving = {.kont_save = lacks_codes(before_2016()),
                   .refusal = {"Ошибка заполнения КБК", "Прерывание"},
                   .soer = "(ош.КБК)"},
        .carry_over = {.keeps_amounts = false},
        .prints = {{.templ_name = "f_mbt",
                    .title = "ОТЧЕТ о поступлении и расходовании межбюджетных трансфертов",
                    .sheets = {{.columns = {print_code(kod_dop, u"Код целевых средств", 12),
                                            print_code(kod_c, u"Код цели", 8),
                                            print_name(col::k_name, u"Наименование межбюджетных трансфертов", 30),
                                            print_code(col::kod, u"КБК доходов", 22),
                                            {sum1, "Сумма поступлений"},
                                            print_code(ved1, u"КБК расходов|ГРБС", 5),
                                            print_code(rasd1, u"КБК расходов|РПр", 6),
                                            print_code(cst1, u"КБК расходов|ЦСР", 12),
                                            print_code(vid1, u"КБК расходов|ВР", 5),
                                            print_code(eco_st1, u"КБК расходов|КОСГУ", 6),
                                            {sum2, "Сумма расходов"},
                                            {sum3, "Остаток"},
                                            {proc_, "% использования"},
                                            print_name(pri, u"Примечание", 14)}}},
                    .cell_by_cell = true}},
    };
}

// The share of the receipts that is spent, in per cent; a share too wide for its column is an error of the save.
Decimal used_share(ConstRow total) {
    // Without receipts the share is zero, as there is nothing to divide by. Otherwise 200 spent
    // out of 300 received gives 200 * 100 / 300 = 66.67, and spending above the receipts gives
    // more than 100.
    if (total[sum1].is_zero()) return {};
    return mul_div(total[sum2], 100, total[sum1]).rounded(2);
}

// Blocked amounts are zeroed before anything is summed, so that the totals are the sums of the lines shown.
Table f_mbt::itog_click(Table rows, const Totals&) {
    Table details = rows.filter(is_detail);
    for (Row row : details) {
        // A line without an organisation is given the report's own; left blank, it would form a
        // group apart in the sums.
        if (!row.get(col::org_id)) row[col::org_id] = org_id();
        row[kod_dop] = row[kod_dop].trimmed();
        // The mask follows from the codes, whatever a picker has set before, and must be in place
        // before update_maska applies it.
        row[col::maska] = is_spent(row) ? u"x999"_s : u"9x99"_s;
    }
    update_maska(details, amounts);
    details = details.sum_by(
        {col::org_id, col::month_n, kod_dop, kod_c, dkd, col::kod, ved1, rasd1, cst1, vid1, eco_st1}, amounts);
    details.fill(col::calc_mark, false);

    // The remainder and the share are worked out from the total's own sums, replacing anything
    // summed into these columns, since the shares of single lines do not add up. With 1000
    // received and 250 spent, sum3 is 750 and the share 25.
    const auto balance = [](Row total) {
        total[sum3] = total[sum1] - total[sum2];
        total[proc_] = used_share(total);
        total[col::maska] = u"9999"_s;
    };
    Table lines = subtotals(details, {.key = {kod_dop}, .label = [&](Row total) {
                                          total[col::k_name] = u"ИТОГО по "_s + total[kod_dop].trimmed();
                                          balance(total);
                                      }});
    lines.append(subtotals(details, {.label = [&](Row total) {
                               // Begins with a Cyrillic letter and so sorts after target codes
                               // that start with a digit, which puts the grand total at the end
                               // although a code's total heads its lines.
                               total[kod_dop] = u"ВСЕГО "_s;
                               balance(total);
                           }}));
    lines.append(details);
    // A code's total heads its lines: for the order, their target codes are followed by "*", the total's is empty.
    lines = lines.sorted_by([](ConstRow line) {
        // Even a blank kod_c becomes "*", which sorts after the empty string of the total, so no
        // detail can come before it. Organisation and target funds lead the key and keep the
        // groups whole.
        return Key{line[col::org_id], line[kod_dop],  is_total(line) ? QString() : line[kod_c] + u'*',
                   line[dkd],         line[col::kod], line[ved1],
                   line[rasd1],       line[cst1],     line[vid1],
                   line[eco_st1]};
    });
    std::size_t position = 0;
    for (Row line : lines) {
        // A total may span several of the region's codes and therefore shows none.
        if (is_total(line)) line[dkd] = QString();
        // One count runs through the whole table, so no two lines share a number, as the candidate
        // key in describe requires.
        line[col::str_num] = int(++position);
    }
    lines.fill(col::id, 0);
    mark_unpaired(folder(), lines, moves, [this](const Message& message) { tell(message); });
    return lines;
}

// The budgets' reports, line by line; the totals are made anew.
Calculation f_mbt::from_members() {
    // The share is left out, since percentages of several budgets cannot be added. Income and
    // expense codes are both in the key, so the receipts and the spending of one target code stay
    // on separate lines.
    return Calculation::of(members_rows().filter(is_detail).sum_by(
        {kod_dop, kod_c, ved1, rasd1, cst1, vid1, eco_st1, col::kod}, {sum1, sum2, sum3}));
}

// An income code chosen on a spent line, or an expense code on a received one, goes into a new line beside it. On a
// total only the target funds are chosen, whatever other column the user is in.
void f_mbt::open_voc(const std::optional<CodeCell>& cell) {
    // The button passes no cell, so the user's current place is used instead. That row may lie
    // outside the table, hence the range test before rows is indexed.
    const std::optional<std::size_t> row = cell ? std::optional(cell->row) : current_row();
    const ColumnName& column = cell ? cell->column : current_column();
    if (row && *row < rows().size() && is_total(rows()[*row]) && !column.empty() &&
        !one_of(column, kod_dop, kod_c, col::k_name)) {
        return tell({"Выберите неитоговую строку", "Прерывание"});
    }
    if (cell) {
        const ConstRow current = rows()[cell->row];
        const bool is_expense_code = one_of(cell->column, ved1, rasd1, cst1, vid1, eco_st1);
        // An income code crosses if the line has an expense section, an expense code if the line
        // has an income code. A line with neither side filled crosses in neither case and takes
        // the code in place.
        const bool crosses =
            cell->column == col::kod ? is_spent(current) : is_expense_code && !current[col::kod].trimmed().isEmpty();
        if (crosses) {
            // The flag must be up while pick_codes runs, because the offer reads it then. The
            // guard lowers it on leaving the block, also when an exception is thrown. The final
            // false asks for a new line.
            splitting_ = true;
            const auto done = qScopeGuard([this] { splitting_ = false; });
            return pick_codes(picker(cell->column), cell->row, false);
        }
    }
    // An empty report starts with the target funds, which lacks_codes demands of received and
    // spent lines alike.
    if (rows().empty()) return start_with_line(u"9x99"_s, picker(kod_dop));
    creport::open_voc(cell);
}

// An income code on a spent line, or an expense code on a received one, makes a line of its own beside it.
CodePicker f_mbt::picker(const ColumnName& column) const {
    enum class Kind { funds, income, expense };
    // Whatever is neither a funds column nor the income code counts as expense, so a further
    // column with a picker has to be given its kind here.
    const Kind kind = one_of(column, kod_dop, kod_c, col::k_name) ? Kind::funds
                      : column == col::kod                        ? Kind::income
                                                                  : Kind::expense;
    const auto offer = [this, kind](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        PickOffer offer;
        // When a line is split, pick_codes is asked for a new line, yet the code of the current
        // one is still passed to the dictionary. In this picker replaces affects nothing but
        // replaced_code, so raising it does not turn the addition into a replacement. A current
        // line must exist whenever it is true.
        replaces = replaces || splitting_;
        switch (kind) {
            case Kind::funds:
                offer.request = {.form_voc = "FVoc_Dop", .filter = is_detail};
                if (replaces) offer.request.replaced_code = (*current)[kod_dop] + (*current)[kod_c];
                // Income and expense codes are left alone, so the line stays on its side. dkd is
                // put together from the chosen entry's four parts, with no funds code after the
                // last blank.
                offer.take = [](Row row, ConstRow chosen) {
                    row.assign(chosen, {kod_dop, kod_c, col::k_name});
                    row[dkd] = chosen[col::ved].trimmed() + u' ' + chosen[col::rasd].trimmed() + u' ' +
                               chosen[col::cst].trimmed() + u' ' + chosen[col::vid].trimmed() + u' ';
                    row[col::maska] = u"9x99"_s;
                };
                break;
            case Kind::income:
                // Places 18 and 19 are counted with the administrator's three digits at the front
                // of the income code.
                offer.request = {.form_voc = "FVoc_Dohod", .filter = [](ConstRow code) {
                                     return is_detail(code) && slice(code[col::kod], 18, 2) == u"15";
                                 }};
                if (replaces) offer.request.replaced_code = (*current)[col::kod];
                // Clearing the expense code makes is_spent false, so itog_click gives the line the
                // received mask and its receipts are kept.
                offer.take = [](Row row, ConstRow chosen) {
                    row[col::kod] = chosen[col::kod];
                    for (const ColumnName& code : spent_code) row.set(code, QString());
                    row[col::maska] = u"9x99"_s;
                };
                break;
            case Kind::expense: {
                // The dictionary is read when the offer is made, not when the picker is built.
                // Entries that agree in these four parts are offered once.
                offer.request = {.form_voc = "FVoc_Ras_cl",
                                 .rows = folder().read(u"ras_cl").filter(is_detail).distinct(
                                     {col::ved, col::rasd, col::cst, col::vid})};
                if (replaces) {
                    offer.request.replaced_code = (*current)[ved1] + (*current)[rasd1] + (*current)[cst1] +
                                                  (*current)[vid1] + (*current)[eco_st1];
                }
                // The income code has to go: if it stayed, itog_click would still see a spent
                // line, but lacks_codes would accept it without looking at its expense codes.
                // KOSGU is not among the codes taken, so eco_st1 keeps what the line had.
                offer.take = [](Row row, ConstRow chosen) {
                    row[ved1] = chosen[col::ved];
                    row[rasd1] = chosen[col::rasd];
                    row[cst1] = chosen[col::cst];
                    row[vid1] = chosen[col::vid];
                    row[col::kod] = QString();
                    row[col::maska] = u"x999"_s;
                };
                break;
            }
        }
        return offer;
    };
    // A new line starts with the codes of the current one, both sides included, and offer.take
    // then clears the side that was not chosen. Amounts are not in the list, so they are not
    // carried into the new line.
    return {.offer = offer,
            .added = CodePicker::Added::after_current,
            .inherited = {col::org_id, col::month_n, kod_dop, kod_c, col::k_name, dkd, col::kod, ved1, rasd1, cst1,
                          vid1, eco_st1, pri}};
}

// The report is printed whole, whatever lines the grid hides; funds codes without their dots.
Printout f_mbt::print_proc(const Table&) const {
    // this-> is needed because inside its own initialiser the name rows already means the local
    // table.
    Table rows = this->rows();
    // remove changes a string in place, so it works on a temporary copy whose result is assigned
    // back.
    for (Row row : rows) row[kod_dop] = QString(row[kod_dop]).remove(u'.');
    return {.tables = {rows}};
}

}  // namespace
}  // namespace zelmina::transfers::mbt

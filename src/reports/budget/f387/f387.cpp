// The reference table to the report on the execution of the consolidated budget (0503387) of one organisation, and
// its regional variant (0503387m): per line, what is approved and executed, the federal funds of it, and what the
// consolidation excludes. Each organisation enters the columns that the level of its budget admits.

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/derived/reference_by_level.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f387/reference_calculation.h"
#include "reports/budget/f387/reference_table.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/field.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace col387;
using namespace reference;

constexpr ErrorDigit checked_elsewhere{1};  // set by the control of the reports against each other
// itog_click sets this on a line whose f4 is below zero whatever totals.entry() says, as that call
// stands outside the check.
constexpr ErrorDigit negative_federal{2};

// What the two variants do differently.
struct Variant {
    bool controlled_lines;    // lines whose breakdown must equal them, with control sums and a refused save
    bool headings;            // the scheme's lines without a code are shown
    int passes;               // of the totals links
    bool ratios;              // lines that are averages per month of a quotient of two others
    bool empties_quarterly;   // a new report empties the quarterly lines outside the ends of quarters
    bool quarterly_exported;  // the export takes quarterly lines in every month
    const ReferenceLayout& keysystems;
    const ReportColumns& (*keysystems_shown)();  // the columns of that layout as the export shows them
};

// Both forms share this behaviour. describe() lays out columns and prints, itog_click() puts rows
// on the scheme's lines, totals and marks them, and print_proc() and keysystems_steps() move the
// amounts into the wide layout. What differs is read from the Variant, except from_postings(),
// which the derived classes give.
class ReferenceForm : public creport, public ExchangeHooks {
public:
    ReferenceForm(Context& context, FormRow form, Scope scope, const Variant& variant)
        : creport(context, std::move(form), std::move(scope)), variant_(variant) {}

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    std::optional<ReportColumns> keysystems_columns(const Table& laid_out) const override;
    KristaMap krista_map() const override;

protected:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { set_rows(new_report()); }
    Table new_report() const;
    // "Расчет" of the budget or the chief administrator: the members' lines, else the form's own calculation.
    Calculation from_members() override {
        // Rows whose code the scheme lacks drop out in summed_on_lines, so members that hold
        // nothing but such codes also lead to from_postings(). Emptying quarterly lines clears
        // amounts but keeps the rows, so it does not cause that fallback.
        const Table sum = summed_on_lines(*this, summed(members_rows()), variant_.empties_quarterly);
        return sum.empty() ? from_postings() : Calculation::of(own_form(sum));
    }
    Table import_rows(Table rows, const ImportOptions&) override { return with_lines_of_scheme(std::move(rows)); }

    // What makes the totals mark a cell.
    RowTest marked(AmountColumn column) const;
    Table with_lines_of_scheme(Table rows) const;
    Table with_names(const Table& exported, Table layout) const;

    // Held by reference, so the variant must outlive the form; the derived classes pass constants
    // of namespace scope.
    const Variant& variant_;
};

// The cells that the totals found wrong, by their column's number: 4 `c4`, 5 `f4`, 6 `c5`, 7 `f5`.
constexpr CellMark c4_wrong{u'4'}, f4_wrong{u'5'}, c5_wrong{u'6'}, f5_wrong{u'7'};

const Fields working_fields{text_field(col::maska, 8), logical_field(flag), text_field(col::znak, 2),
                            amount_field(kont4),       amount_field(kont5), amount_field(kont6),
                            amount_field(kont7)};

// Any column other than c4, f4 and c5 falls through to kont7, so pass none but the four that are
// controlled. The pairs must agree with links.control_sums in itog_click, or marked() would
// compare a column with another one's sum.
AmountColumn control_sum_of(const ColumnName& column) {
    if (column == ColumnName(c4)) return kont4;
    if (column == ColumnName(f4)) return kont5;
    return column == ColumnName(c5) ? kont6 : kont7;
}

// Positions count from 1, and each must hold a 9. A mask "99000000" passes {1, 2} and fails {1,
// 5}; a null mask reads as an empty string and passes neither.
bool opened(ConstRow row, std::initializer_list<int> positions) {
    const QString maska = row.get(col::maska).value_or("");
    return std::ranges::all_of(positions, [&](int position) { return slice(maska, position, 1) == u"9"; });
}

// Builds the test for one column, which mark_cells then applies to the rows. At level none no cell
// is marked. c5 has no comparison of its own below, so it can be found wrong only by the checks
// under `controlled`.
RowTest ReferenceForm::marked(AmountColumn column) const {
    if (level_of(*this) == BudgetLevel::none) return [](ConstRow) { return false; };
    const bool controlled = variant_.controlled_lines;
    const bool quarter_end = is_quarter_end(month());
    const QString name = column.name();
    return [=](ConstRow row) {
        if (controlled && row.get(flag).value_or(false)) {
            const QString znak = row[col::znak].trimmed();
            const Decimal sum = row.get(control_sum_of(column)).value_or(0), own = row[column];
            // With ">=" any difference counts, a shortfall as well as an excess: an own amount of
            // 100 is marked against a breakdown of 90 and of 110.
            if (znak.contains(u">=") && sum != own) return true;
            // A bare ">" objects to equality: 100 against 100 is marked, while 0 against 0 is
            // merely an empty line and passes.
            if (znak == u">" && sum == own && sum != 0) return true;
        }
        // The column plays no part in this test, so a single amount in a quarterly line outside a
        // quarter's end marks all four checked cells of it.
        if (controlled && !quarter_end && is_quarterly(row) && has_amounts(row, amounts)) return true;
        // With c4 = 100 and f4 = 120 the mark falls on f4; with c4 = 100 and c5 = 130 it falls on
        // c4, the approved side. Each comparison needs the mask to open both of its columns, since
        // a closed one has been zeroed and would look like an excess of the other.
        if (name == u"f4")
            return (row[f4] > row[c4] && opened(row, {1, 2})) || (row[f4] < row[f5] && opened(row, {2, 6}));
        if (name == u"f5") return row[f5] > row[c5] && opened(row, {5, 6});
        if (name == u"c4") return row[c4] < row[c5] && opened(row, {1, 5});
        return false;
    };
}

FormDescription ReferenceForm::describe() const {
    ReportColumns columns;
    if (variant_.controlled_lines) columns.push_back(key_column(col387::rasdel, u"1.Раздел", 30));
    columns.insert(columns.end(),
                   {key_column(col::k_name, u"1.Наименование показателя", 254), key_column(ctr, u"2.Код строки", 50),
                    key_column(rasd0, u"3.РзПр", 50), key_column(vid0, u"4.ВР", 50)});
    const RowTest found_elsewhere =
        variant_.controlled_lines ? RowTest(checked_elsewhere) : [](ConstRow) { return false; };
    columns.push_back(amount_column(c4, u"5.Утверждено").red_if(c4_wrong).red_if(found_elsewhere));
    columns.insert(columns.end(), {amount_column(f4, u"6.в т.ч. средства ФБ").red_if(f4_wrong).red_if(negative_federal),
                                   amount_column(c7, u"7.Суммы, подлежащие исключению, план"),
                                   amount_column(c8, u"8.Суммы, подлежащие исключению, план, ФБ"),
                                   amount_column(c5, u"25.Исполнено").red_if(c5_wrong),
                                   amount_column(f5, u"26.в т.ч. средства ФБ").red_if(f5_wrong),
                                   amount_column(c27, u"27.Суммы, подлежащие исключению, факт"),
                                   amount_column(c28, u"28.Суммы, подлежащие исключению, факт, ФБ")});

    // The two prints are reached below as front() and back(), so the narrow sheet must stay first
    // and the wide one last. del_save tests the control sums too, so a line with zero amounts of
    // its own but a breakdown under it still counts as holding amounts.
    FormDescription form{
        .columns = std::move(columns),
        .working_fields = working_fields,
        .uni_key = {col::str_num},
        .vkl_maska = amounts,
        .counted_lines = counts_people(scheme()),
        .members = {.sum_by = {ctr}},
        .saving = {.del_save = holds_amounts(amounts + Columns{kont4, kont5, kont6, kont7})},
        .prints =
            {{.templ_name = "f_387m1",
              .title = "СПРАВОЧНАЯ ТАБЛИЦА к отчету об исполнении консолидированного бюджета",
              .okud = "0503387",
              .sheets =
                  {{.columns =
                        {{col::k_name}, {ctr}, {rasd0}, {vid0}, {c4}, {f4}, {c7}, {c8}, {c5}, {f5}, {c27}, {c28}}}},
              .dashes_for_zeros = false},
             {.templ_name = "f_3871",
              .title = "СПРАВОЧНАЯ ТАБЛИЦА к отчету об исполнении консолидированного бюджета",
              .okud = "0503387",
              .sheets = {{.columns = {{col::k_name}, {ctr}, {rasd0}, {vid0}}}},
              .dashes_for_zeros = false}},
    };
    // The form numbers its columns with gaps, where the levels of a consolidated table stand: each is printed under
    // the number that its caption gives it.
    for (PrintColumn& printed : form.prints.front().sheets.front().columns) {
        const auto described = std::ranges::find(form.columns, printed.field, &ReportColumn::field);
        // The number is the caption's text before its first dot: "25.Исполнено" gives 25. A
        // caption without a leading number would give 0.
        printed = numbered(printed, described->caption.section(u'.', 0, 0).toInt());
    }
    PrintSheet& wide = form.prints.back().sheets.front();
    // These are names of the wide layout, where c5 is the approved amount and c25 the executed
    // one; in the form's own rows the same two are c4 and c5. print_proc fills the cells to match,
    // so both places must change together.
    const std::vector<std::pair<AmountColumn, const char*>> captions{{c5, "Утверждено|конс. бюджет"},
                                                                     {c6, "Утверждено|в т.ч. ФБ"},
                                                                     {c7, "Утверждено|исключить"},
                                                                     {c8, "Утверждено|исключить ФБ"},
                                                                     {c9, "Утверждено|бюджет субъекта"},
                                                                     {c10, "Утверждено|субъекта ФБ"},
                                                                     {c13, "Утверждено|ГО"},
                                                                     {c14, "Утверждено|ГО ФБ"},
                                                                     {c19, "Утверждено|МР"},
                                                                     {c20, "Утверждено|МР ФБ"},
                                                                     {c21, "Утверждено|ГП"},
                                                                     {c22, "Утверждено|ГП ФБ"},
                                                                     {c23, "Утверждено|СП"},
                                                                     {c24, "Утверждено|СП ФБ"},
                                                                     {c25, "Исполнено|конс. бюджет"},
                                                                     {c26, "Исполнено|в т.ч. ФБ"},
                                                                     {c27, "Исполнено|исключить"},
                                                                     {c28, "Исполнено|исключить ФБ"},
                                                                     {c29, "Исполнено|бюджет субъекта"},
                                                                     {c30, "Исполнено|субъекта ФБ"},
                                                                     {c33, "Исполнено|ГО"},
                                                                     {c34, "Исполнено|ГО ФБ"},
                                                                     {c39, "Исполнено|МР"},
                                                                     {c40, "Исполнено|МР ФБ"},
                                                                     {c41, "Исполнено|ГП"},
                                                                     {c42, "Исполнено|ГП ФБ"},
                                                                     {c43, "Исполнено|СП"},
                                                                     {c44, "Исполнено|СП ФБ"}};
    for (const auto& [column, caption] : captions) wide.columns.push_back(print_amount(column, QString(caption)));

    if (!variant_.controlled_lines || !option(FlagColumn(u"voc_117")))
        form.members.consolidator = Consolidator::either_code;
    if (variant_.controlled_lines) {
        // Blanks are removed from the sign first, so "> =" counts as ">=". One unequal pair is
        // enough: c4 = 500 with kont4 = 480 leaves the line unresolved even if the other three
        // agree.
        const RowTest unresolved = [](ConstRow row) {
            if (!row.get(flag).value_or(false) || QString(row[col::znak]).remove(u' ') != u">=") return false;
            return row[kont4] != row[c4] || row[kont5] != row[f4] || row[kont6] != row[c5] || row[kont7] != row[f5];
        };
        form.saving.kont_save = unresolved;
        form.saving.refusal = {"Выделенные суммы должны быть расписаны по строкам",
                               "Запись не может быть осуществлена"};
        form.saving.soer = "(Расписать суммы по з/плате)";
        form.saving.checks_totals = true;
        form.saving.saves_in_batch = true;
    }
    return form;
}

Table ReferenceForm::itog_click(Table rows, const Totals& totals) {
    const BudgetLevel level = level_of(*this);
    Table lines = on_lines(rows, scheme(), org_id(), month());
    // zero_closed is given no level, just the rows, so the mask has to be written before it;
    // opened() reads the mask again when cells are marked.
    for (Row line : lines) line[col::maska] = level_mask(line, level);
    // What the level closes adds to no total either, so that totals made twice are the totals made once.
    zero_closed(lines);

    LinkTotals links{.passes = variant_.passes, .amounts = amounts, .feeds = feeds_totals, .takes = by_sign_of_total};
    if (variant_.controlled_lines) {
        links.control_sums = {{c4, kont4}, {f4, kont5}, {c5, kont6}, {f5, kont7}};
        links.controlled = [](ConstRow line) { return line.get(flag).value_or(false); };
    }
    // total_by_links runs for one pass at a time, so that the ratio lines of a pass are worked out
    // before the next pass can add them up. In a single call for all passes, later totals would
    // take those lines too early.
    for (int pass = 1; pass <= variant_.passes; ++pass) {
        links.first_pass = links.passes = pass;
        total_by_links(lines, links);
        if (!variant_.ratios) continue;
        std::vector<RatioLines::Divided> divided;
        // Approved amounts stand for the whole year and executed ones for the months so far, hence
        // the two divisors: in March the first group is divided by 12 and the second by 3.
        for (const AmountColumn& approved : {c4, f4, c7, c8}) divided.push_back({approved, 12});
        for (const AmountColumn& executed : {c5, f5, c27, c28}) divided.push_back({executed, month()});
        ratio_lines(lines, {.passes = {pass}, .divided = divided});
    }

    // Headings join after the totals, with zero amounts, so they take no part in the sums.
    if (variant_.headings && !totals.cross()) {
        for (ConstRow heading : scheme().filter([](ConstRow line) { return line[ctr].trimmed().isEmpty(); })) {
            const Row row = lines.append({{col::org_id, rows.empty() ? org_id() : rows.front()[col::org_id]}});
            for (const ColumnName& column :
                 {ColumnName(col387::rasdel), ColumnName(col::str_num), ColumnName(col::k_name),
                  ColumnName(col::calc_mark), ColumnName(col::znak)}) {
                if (lines.has(column) && heading.has(column)) row.set(column, heading.value(column));
            }
            for (const ColumnName& amount : amounts) row.set(amount, Decimal(0));
        }
    }
    lines = lines.sorted_by({col::org_id, col::str_num});
    // The links may have put sums into cells that the level closes, so these are zeroed a second
    // time.
    zero_closed(lines);
    if (lines.has(col::id)) lines.fill(col::id, 0);
    // Old marks go first; otherwise a cell that has since been put right would stay red. When the
    // totals are not for an entry, the four column marks are cleared and not set again.
    clear_cell_marks(lines);
    if (totals.entry()) {
        for (const auto& [mark, column] : {std::pair{c4_wrong, c4}, {f4_wrong, f4}, {c5_wrong, c5}, {f5_wrong, f5}})
            mark_cells(lines, mark, marked(column));
    }
    mark_rows(lines, negative_federal, [](ConstRow line) { return line[f4] < 0; });
    return lines;
}

// Last month's approved amounts of the scheme's lines and its exclusions of any line come into a new month; so do
// quarterly lines at the end of a quarter only, in the form that empties them.
Table ReferenceForm::new_report() const {
    Table rows = this->rows().structure();
    for (ConstRow line : scheme()) {
        const Row row = rows.append();
        for (const ColumnName& column :
             {ColumnName(col387::rasdel), ColumnName(col::k_name), ColumnName(ctr), ColumnName(rasd0), ColumnName(vid0),
              ColumnName(col::calc_mark), ColumnName(col::str_num)}) {
            if (rows.has(column) && line.has(column)) row.set(column, line.value(column));
        }
        if (!variant_.controlled_lines && rows.has(col387::rasdel)) row.set(col387::rasdel, QString());
        row[kod_id] = 1;
        for (const ColumnName& amount : amounts) row.set(amount, Decimal(0));
    }
    if (month() > 1) {
        const Table lines = coded_lines(scheme());
        Table carried = carried_plan_and_exclusions(
            saved_rows(month() - 1), [&](ConstRow row) { return lines.any(equals(ctr, row[ctr].trimmed())); });
        if (variant_.empties_quarterly && !is_quarter_end(month())) {
            for (Row row : carried) {
                // The first character of the code decides: in February "210" is cleared and "110"
                // is kept. An empty code yields an empty string, which sorts before "2", so its
                // row is kept as well.
                if (slice(row[ctr].trimmed(), 1, 1) >= u"2") clear_amounts(row, amounts);
            }
        }
        // Carried rows are added beside the zero rows, not written into them, so own_form can
        // receive the same code twice.
        rows.append(carried);
    }
    return own_form(rows);
}

Table ReferenceForm::with_lines_of_scheme(Table rows) const {
    const Lookup lines(coded_lines(scheme()), [](ConstRow line) { return Key{line[ctr].trimmed()}; });
    for (Row row : rows) {
        const auto line = lines.find({row[ctr].trimmed()});
        // Zero stands for a code that the scheme does not have. Such a row stays, with its own
        // name, and keysystems_steps later drops it by this zero.
        row[col::str_num] = line ? int((*line)[col::str_num]) : 0;
        if (!line) continue;
        for (const ColumnName& column :
             {ColumnName(col::calc_mark), ColumnName(col::k_name), ColumnName(col387::rasdel)}) {
            if (row.has(column) && line->has(column) &&
                (variant_.controlled_lines || column != ColumnName(col387::rasdel)))
                row.set(column, line->value(column));
        }
    }
    return rows;
}

Printout ReferenceForm::print_proc(const Table& shown) const {
    const Lookup lines(scheme(), {col::str_num});
    // Rows without a line in the scheme are not printed. This is also what lets the loop below use
    // its lookup result without testing it.
    Table printed = shown.filter([&](ConstRow row) { return lines.find({row[col::str_num]}).has_value(); });
    // A whole name may be longer than one field holds.
    printed.alter_column(col::k_name, memo_field(col::k_name));
    for (Row row : printed) row[col::k_name] = long_name(*lines.find({row[col::str_num]}));
    if (!option(FlagColumn(u"voc_prin"))) return {.templ_name = "f_387m1", .tables = {printed}};

    // The organisation's amounts in the columns of its level, as the consolidated table has them.
    const BudgetLevel level = level_of(*this);
    // The exclusions are taken out here and written back from the printed rows at the end, as they
    // keep their columns whatever the level.
    Table wide = printed.without(exclusions);
    const Table spread = place_by_level(
        printed, [&](ConstRow) { return level; }, layout_0503387().levels);
    for (const ColumnName& column : layout_0503387().amounts) wide.add_column(amount_field(column));
    // The three tables are matched by index, so no step before this loop may filter or sort one of
    // them alone.
    for (std::size_t k = 0; k < printed.size(); ++k) {
        const Row row = wide[k];
        const ConstRow own = printed[k];
        for (const ColumnName& column : targets_of(layout_0503387().levels)) row.set(column, spread[k].value(column));
        // The amounts move to other numbers: c4 = 100 and c5 = 80 become c5 = 100 and c25 = 80.
        // They are read from `own` because row[c5] has just been overwritten by the time the
        // executed amount is needed.
        row[c5] = own[c4];
        row[c6] = own[f4];
        row[c25] = own[c5];
        row[c26] = own[f5];
        for (const AmountColumn& excluded : {c7, c8, c27, c28}) row[excluded] = own[excluded];
    }
    return {.templ_name = "f_3871", .tables = {wide}};
}

KristaMap ReferenceForm::krista_map() const {
    return {
        .columns = {{ctr, ctr, KristaColumn::Conversion::leading_zeros, 5}, {c4, c4}, {f4, f4}, {c10, c5}, {f10, f5}}};
}

// Keysystems takes the table in the layout of the consolidated one, each amount in the columns of the budget's level.
KeysystemsSteps ReferenceForm::keysystems_steps() {
    // The step captures this, so it must run while the form lives. It ends in one of three ways:
    // an empty table exports nothing, a message is followed by the rows in the form's own layout,
    // or the table comes back laid out by level.
    return {
        {"by budget level", {}, [this](Table rows, KeysystemsExport& run) -> Table {
             // Nothing to export: the form has no page and gives Keysystems nothing.
             if (rows.empty()) return Table();
             // Taken before the INN column is overwritten, first with the shared INN and then with
             // the level, so that the finished table can get it back.
             const QString noted = rows.has(col::inn) ? rows.front()[col::inn].trimmed() : organisation().inn;
             if (context().settings.qmembase.vidbud_bas == 0 && context().OrgType() != OrganisationType::budgets) {
                 dialogs().inform({"В Сервисе не установлен вид бюджета. Ф.0503387 не будет сформирована", "Возврат"});
                 return rows;
             }
             // Organisations of one INN, such as an institution's kinds of support, export under it.
             if (!run.shared_inn.isEmpty() && rows.has(col::inn)) rows.fill(col::inn, run.shared_inn);
             Table members = with_lines_of_scheme(rows);
             // Left out are codes foreign to the scheme, lines without amounts and, unless the
             // variant exports them in every month, quarterly lines between the ends of quarters:
             // such a line goes in May and stays in June.
             members.erase_if([&](ConstRow row) {
                 return row[col::str_num] == 0 || !has_amounts(row, amounts) ||
                        (!variant_.quarterly_exported && !is_quarter_end(month()) && is_quarterly(row));
             });
             if (members.empty()) return Table();
             const auto in_force = levels_in_force(folder());
             if (!in_force) {
                 dialogs().inform({"Выполните в Сервисе Обновление схем отчетов", "Возврат"});
                 return rows;
             }
             if (!members.has(col::org_id)) members.add_column(integer_field(col::org_id));
             if (!members.has(col::month_n)) members.add_column(integer_field(col::month_n));
             // The export opens the form for no organisation of its own: the rows say whose they are, and the
             // first row's organisation gives the level.
             const Organisations directory(folder());
             for (Row row : members) {
                 const Organisation* whose =
                     row.has(col::plat_mark) ? directory.find(row[col::inn].trimmed(), row[col::plat_mark].trimmed())
                                             : nullptr;
                 row[col::org_id] = whose ? whose->id : org_id();
             }
             members.fill(col::month_n, month());
             // This must follow the search in the directory, which needs a real INN. From here the
             // column carries the number of the level into by_budget_level, until the laid out
             // table gets the noted INN back.
             members.fill(col::inn, QString::number(int(level_of(*this, noted))));
             Table laid_out = with_names(rows, by_budget_level(members, scheme(), *in_force, variant_.keysystems));
             if (laid_out.has(col::inn)) laid_out.fill(col::inn, noted);
             // Under the one INN each organisation keeps its own name and kind of support.
             const Lookup member_of(members, {col::org_id});
             // Runs after with_names, which writes the first row's organisation on the whole
             // table; here its name and kind of support give way to each member's own.
             for (Row row : laid_out) {
                 const auto member = member_of.find({row[col::org_id]});
                 for (const ColumnName& column : {ColumnName(col::org_name), ColumnName(col::plat_mark)}) {
                     if (member && laid_out.has(column) && member->has(column)) row.set(column, member->value(column));
                 }
             }
             return laid_out;
         }}};
}

// Where the steps could not lay the table out by levels, it keeps the form's columns.
std::optional<ReportColumns> ReferenceForm::keysystems_columns(const Table& laid_out) const {
    // An export that was refused returns rows in the form's own layout, which lack columns of the
    // wide one; a single missing column is enough to give none.
    if (!std::ranges::all_of(variant_.keysystems.amounts,
                             [&](const ColumnName& column) { return laid_out.has(column); }))
        return std::nullopt;
    return variant_.keysystems_shown();
}

// The consolidated layout as the export table: each line with its name, mark and, where the form shows sections, its
// section from the scheme, and what the export table says of the organisation (its INN, name, kind of support) as its
// first row says it.
Table ReferenceForm::with_names(const Table& exported, Table layout) const {
    const Lookup lines(scheme(), {col::str_num});
    Columns from_scheme{col::k_name, col::calc_mark};
    if (variant_.controlled_lines) from_scheme.emplace_back(col387::rasdel);
    for (const ColumnName& column : from_scheme) {
        if (!layout.has(column) && scheme().has(column)) layout.add_column(scheme().field(column));
    }
    for (Row row : layout) {
        const auto line = lines.find({row[col::str_num]});
        if (!line) continue;
        for (const ColumnName& column : from_scheme) {
            if (layout.has(column) && line->has(column)) row.set(column, line->value(column));
        }
        // Must follow the loop, which has just written the scheme's k_name into the same cell.
        if (layout.has(col::k_name)) row[col::k_name] = long_name(*line);
    }
    return with_organisation_of(exported, std::move(layout));
}

// The two quarterly settings agree: between the ends of quarters these lines are emptied in a new
// report and left out of the export.
const Variant of_0503387{.controlled_lines = true,
                         .headings = true,
                         .passes = 5,
                         .ratios = false,
                         .empties_quarterly = true,
                         .quarterly_exported = false,
                         .keysystems = layout_0503387(),
                         .keysystems_shown = consolidated_columns};
// Quarterly lines keep their amounts here and are exported in every month, so those two settings
// belong together. Each of the three passes is followed by the ratio lines.
const Variant of_0503387m{.controlled_lines = false,
                          .headings = false,
                          .passes = 3,
                          .ratios = true,
                          .empties_quarterly = false,
                          .quarterly_exported = true,
                          .keysystems = layout_0503387m(),
                          .keysystems_shown = regional_columns};

class f_487m : public ReferenceForm {
public:
    f_487m(Context& context, FormRow form, Scope scope)
        : ReferenceForm(context, std::move(form), std::move(scope), of_0503387) {}

private:
    Calculation from_postings() override {
        // Without anything to calculate from, reference_from_sources gives no table, and the user
        // gets a new report with last month's carried amounts instead of an empty result.
        const std::optional<Table> calculated = reference_from_sources(*this);
        return Calculation::of(own_form(calculated ? *calculated : new_report()));
    }
};

class f_587m : public ReferenceForm {
public:
    f_587m(Context& context, FormRow form, Scope scope)
        : ReferenceForm(context, std::move(form), std::move(scope), of_0503387m) {}

private:
    Calculation from_postings() override {
        // Nothing but carried rows is calculated here. After January, a month with no saved
        // amounts takes last month's approved ones; otherwise this month's exclusions are kept.
        // With neither, the result is an empty Calculation, not a new report as in f_487m.
        const std::optional<Table> carried = regional_carried(*this);
        return carried ? Calculation::of(own_form(*carried)) : Calculation{};
    }
};

const ReportClass<f_487m> registered("f_487m");
const ReportClass<f_587m> registered_regional("f_587m");

}  // namespace
}  // namespace zelmina

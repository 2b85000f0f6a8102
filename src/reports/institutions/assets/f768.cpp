// 0503768, the movement of an institution's non-financial assets: for each group of asset accounts the balance at
// the start of the year, what came and what went, and the balance at the end; section 3 holds the off-balance
// accounts. The consolidating organisation adds up the others' forms of its kind of support; any other institution
// calculates it from its postings. A new form opens with last December's closing balances.

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/budget/f168/asset_movement.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/opening_balances.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace asset_movement;

// The sums of the lines of section 2 that add into a line which may not be less than they are. Those of a line
// spread over section 3 are the shared `parts_...`, and its mark is `spread`.
constexpr AmountColumn bounded_start{u"kont41"}, bounded_came{u"kont51"}, bounded_went{u"kont61"};
constexpr AmountColumn bounded_end{u"kont71"};
constexpr IntColumn disagrees{u"kont"};
constexpr FlagColumn bounded{u"flag1"};  // "Контроль записи по разделу 2": not less than its lines of section 2
constexpr TextColumn maskvfo{u"maskvfo"};    // a digit for each kind of support: "9" where the line applies
constexpr IntColumn prasd{u"prasd"};         // подраздел
constexpr FlagColumn voc_kons{u"voc_kons"};  // "Включить 3 раздел для конс. отчета"

// In a 1C file the lines from this one on keep their figures in columns of their own.
constexpr int one_c_lines_from = 450;

const Columns added_up = movement + Columns{excluded_came, excluded_went};
const Columns control_columns{parts_at_start, parts_came,   parts_went,   parts_at_end,
                              bounded_start,  bounded_came, bounded_went, bounded_end};

bool is_off_balance(ConstRow line) {
    return line[col::chet].trimmed().size() == 2;
}

// Which digit of the scheme's `maskvfo` belongs to the kind of support.
int position_of_kind(QStringView vbd) {
    if (vbd == u"2") return 1;
    if (vbd == u"4") return 2;
    if (vbd == u"5") return 3;
    if (vbd == u"6") return 4;
    return 5;
}

// Only an "x" closes a column of the mask: a place left blank, as on a line added to the scheme by hand, keeps
// what was typed there.
bool is_closed(ConstRow line, int position) {
    return mask_part(line, position, 1) == u"x";
}

// What a line's masks leave of its amounts: a closed column of receipts moves to the disposals, which lose what
// came; a line that does not apply to the kind of support is closed whole.
void apply_masks(Row line, QStringView vbd) {
    QString own = slice(line[maskvfo], position_of_kind(vbd), 1);
    if (own == u" ") own = u"9"_s;
    line[maskvfo] = own;
    if (is_closed(line, 2)) {
        line[went] -= abs(line[came]);
        line[came] = 0;
    }
    const std::pair<int, AmountColumn> closed[] = {{3, came_free}, {4, found}, {6, went_free}, {7, lost}, {5, went}};
    for (const auto& [position, column] : closed) {
        if (is_closed(line, position)) line[column] = 0;
    }
    if (own != u"9") {
        for (const ColumnName& column : movement) line.set(column, Decimal());
        line[col::maska] = u"xxxxxxxx"_s;
    }
}

void find_closing_balances(Row line) {
    const auto rule = end_rule(line, is_off_balance(line));
    if (!rule) return;
    line[at_end] = closing_balance(*rule, line[at_start], line[came], line[went]);
    line[parts_at_end] = closing_balance(*rule, line[parts_at_start], line[parts_came], line[parts_went]);
}

// The checks of the cells, a digit for each column from 4 to 11.
void check_cells(Table& lines) {
    clear_cell_marks(lines);
    const auto differs = [](const AmountColumn& own, const AmountColumn& spread_sum, const AmountColumn& bounded_sum) {
        return [=](ConstRow line) {
            return (line[spread] && line[spread_sum] != line[own]) || (line[bounded] && line[bounded_sum] > line[own]);
        };
    };
    const auto parts_exceed = [](ConstRow line) {
        return mask_part(line, 2, 3) != u"xxx" && abs(line[came]) < abs(line[came_free]) + abs(line[found]);
    };
    const auto disposals_exceed = [](ConstRow line) {
        return mask_part(line, 5, 3) != u"xxx" && mask_part(line, 2, 3) != u"xxx" &&
               abs(line[went]) < abs(line[went_free]) + abs(line[lost]);
    };
    const auto start_fails = differs(at_start, parts_at_start, bounded_start);
    const auto end_fails = differs(at_end, parts_at_end, bounded_end);
    const std::pair<char16_t, RowTest> checks[] = {
        {u'1', [=](ConstRow line) { return start_fails(line) || line[at_start] < 0; }},
        {u'2', differs(came, parts_came, bounded_came)},
        {u'3', parts_exceed},
        {u'4', parts_exceed},
        {u'5', differs(went, parts_went, bounded_went)},
        {u'6', disposals_exceed},
        {u'7', disposals_exceed},
        {u'8', [=](ConstRow line) { return end_fails(line) || line[at_end] < 0; }},
    };
    for (const auto& [digit, fails] : checks) mark_cells(lines, CellMark{digit}, fails);
}

class b_768 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override {
        return {{"the lines of the scheme", {}, [this](Table rows, KeysystemsExport&) {
                     const Lookup named(scheme().filter([](ConstRow line) { return !is_blank(line[col::k_name]); }),
                                        {col::str_num});
                     return rows.filter([&](ConstRow row) { return named.contains({row[col::str_num]}); });
                 }}};
    }
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;

    bool at_top_level() const;
    bool shows_off_balance() const { return !at_top_level() || option(voc_kons); }
    Table last_december() const;
};

const ReportClass<b_768> registered("b_768");

FormDescription b_768::describe() const {
    const auto grey_unless = [](ReportColumn column, RowTest red, RowTest yellow = {}) {
        if (red) column = std::move(column).red_if(red);
        if (yellow) column = std::move(column).yellow_if(yellow);
        return std::move(column).tint_if(Tint::inactive, [](ConstRow row) { return !is_blank(row[col::znak]); });
    };
    const auto digit = [](char16_t mark) { return CellMark{mark}; };
    const auto sums_members = [this] {
        return MemberSum{.consolidator = Consolidator::either,
                         .rule = {.same_kind = true},
                         .rows = [off_balance = shows_off_balance()](
                                     ConstRow row) { return off_balance || row[col::rasdel] != off_balance_section; },
                         .sum_by = {col::rasdel, prasd, col::str_num},
                         .summed = added_up};
    };
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 30),
                key_column(col::k_name, u"1.Наименование", 220),
                key_column(col::chet, u"2.Код счета", 70),
                key_column(col::str_num, u"3.Код строки", 30),
                grey_unless(amount_column(at_start, u"4.Наличие на начало года"), digit(u'1')),
                grey_unless(amount_column(came, u"5.Поступление (увеличение) всего"), digit(u'2')),
                grey_unless(amount_column(came_free, u"6.получено безвозмездно"), {}, digit(u'3')),
                grey_unless(amount_column(found, u"7.оприходовано неучтеных (восстановлено в учете)"), {}, digit(u'4')),
                grey_unless(amount_column(went, u"8.Выбытие (уменьшение) всего"), digit(u'5')),
                grey_unless(amount_column(went_free, u"9.передано безвозмездно"), digit(u'6')),
                grey_unless(amount_column(lost, u"10.в результате недостач, хищений"), digit(u'7')),
                grey_unless(amount_column(at_end, u"11.Наличие на конец года").read_only(), digit(u'8')),
                plain_column(parts_came, {}, 50).read_only(),
                hidden_column(maskvfo).not_exchanged(),
                hidden_column(spread).not_exchanged(),
                hidden_column(bounded).not_exchanged(),
            },
        .working_fields = {amount_field(parts_at_start), amount_field(parts_came), amount_field(parts_went),
                           amount_field(parts_at_end), amount_field(bounded_start), amount_field(bounded_came),
                           amount_field(bounded_went), amount_field(bounded_end), integer_field(disagrees),
                           amount_field(excluded_came), amount_field(excluded_went)},
        .uni_key = {col::rasdel, prasd, col::str_num},
        .candkey = {col::org_id, col::rasdel, prasd, col::str_num},
        .vkl_maska = movement,
        .dynamic999 = false,
        .members = sums_members(),
        .saving = {.kont_save = unspread,
                   .refusal = {"Выделенные суммы должны быть расписаны по строкам",
                               "Запись не может быть осуществлена"},
                   .soer = "(Расписать суммы по забалансу)",
                   .checks_totals = true,
                   .saves_in_batch = true},
        .prints = {{.templ_name = "f_768",
                    .title = "СВЕДЕНИЯ О ДВИЖЕНИИ НЕФИНАНСОВЫХ АКТИВОВ УЧРЕЖДЕНИЯ",
                    .okud = "0503768",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.heading = "1. Движение нефинансовых активов",
                                .columns = printed_columns(col::str_num)},
                               {.heading = "2. Движение основных средств по группам",
                                .columns = printed_columns(col::str_num)},
                               {.heading = "3. Движение материальных ценностей на забалансовых счетах",
                                .columns = printed_columns(col::str_num)}}}},
    };
}

// The budget's own consolidation leaves the off-balance section out, unless the scheme says otherwise.
bool b_768::at_top_level() const {
    const QString inn = organisation().inn.trimmed();
    const OrganisationType type = context().OrgType();
    const bool first_kind = context().settings.qmembase.vidbud_bas == 1;
    if (inn.isEmpty()) return false;
    if (type == OrganisationType::budgets) return inn == context().KodB();
    if (type == OrganisationType::financial_body) return first_kind && inn == context().KodB();
    const bool administrator = type == OrganisationType::administrator || type == OrganisationType::chief_administrator;
    return administrator && first_kind && inn == context().kppp();
}

Table b_768::itog_click(Table rows, const Totals&) {
    Table lines = movement_lines(rows, scheme(), org_id(), shows_off_balance());
    for (Row line : lines) {
        for (const ColumnName& column : control_columns) line.set(column, Decimal());
        apply_masks(line, vbd());
    }

    // Both kinds of controlled line keep the sums of their parts; each keeps only those of its own control.
    total_by_links(lines, {.passes = 3,
                           .amounts = added_up,
                           .takes = [](ConstRow line) { return by_sign(line, true); },
                           .control_sums = {{at_start, parts_at_start},
                                            {came, parts_came},
                                            {went, parts_went},
                                            {at_end, parts_at_end},
                                            {at_start, bounded_start},
                                            {came, bounded_came},
                                            {went, bounded_went},
                                            {at_end, bounded_end}},
                           .controlled = [](ConstRow line) { return line[spread] || line[bounded]; }});
    for (Row line : lines) {
        const Columns unused = line[spread]    ? Columns{bounded_start, bounded_came, bounded_went, bounded_end}
                               : line[bounded] ? Columns{parts_at_start, parts_came, parts_went, parts_at_end}
                                               : control_columns;
        if (!(line[spread] && line[bounded])) {
            for (const ColumnName& column : unused) line.set(column, Decimal());
        }
        find_closing_balances(line);
        line[disagrees] = unspread(line) ? 1 : 0;
        if (receipts_closed(line)) line[parts_came] = 0;
    }
    update_maska(lines, movement);
    lines.fill(col::month_n, month());
    check_cells(lines);
    return lines;
}

Printout b_768::print_proc(const Table& shown) const {
    const auto section = [&](int number) {
        return shown.filter([=](ConstRow row) { return row[col::rasdel] == number && row[prasd] != 0; });
    };
    return {.tables = {section(1), section(2), section(3)}};
}

// Last December's closing balances of the organisation's lines; none where there is nothing to carry.
Table b_768::last_december() const {
    const std::optional<Table> december = last_year_rows(context(), form().param_str, organisation());
    if (!december) return {};
    return december->filter([](ConstRow row) { return is_detail(row) && !row[at_end].is_zero(); });
}

void b_768::new_templ() {
    Table lines = blank_lines(*this);
    const Table december = last_december();
    if (december.empty() ||
        !dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий год?"})) {
        set_rows(lines);
        return;
    }
    const Lookup earlier(december, {col::str_num});
    const Lookup sources(section_lines(), {col::str_num});
    constexpr ColumnName str_num0{u"str_num0"};
    for (Row line : lines) {
        const auto scheme_line = sources.find({line[col::str_num]});
        const QString named = scheme_line ? (*scheme_line).value(str_num0).to_string().trimmed() : QString();
        if (named.isEmpty()) continue;
        const LineList list = LineList::of_earlier_report(named);
        for (const int code : list.added) {
            for (ConstRow row : earlier.all({code})) line[at_start] += row[at_end];
        }
        for (const int code : list.subtracted) {
            for (ConstRow row : earlier.all({code})) line[at_start] -= row[at_end];
        }
    }
    set_rows(lines);
    run_totals();
}

// 1C keeps the lines from 450 on in columns of its own.
void b_768::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source != ImportSource::one_c_other) return;
    for (Row row : preview.rows) {
        if (row[col::str_num] < one_c_lines_from) continue;
        from_one_c_columns(row);
    }
}

// The settlements that a member left out of its receipts and disposals are its own: the sum starts without them.
Calculation b_768::from_members() {
    Table rows = summed(members_rows());
    for (const AmountColumn& column : {excluded_came, excluded_went}) {
        if (rows.has(column)) rows.fill(column, 0);
    }
    return Calculation::of(rows);
}

Calculation b_768::from_postings() {
    return zapot(context(), calculation_order());
}

}  // namespace
}  // namespace zelmina

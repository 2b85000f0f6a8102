// The attachments of the explanatory note, and the consolidated forms of the budget that go with them. The
// consolidated forms are sent whole under our own facial account; the others as their organisations' rows.

#include "exchange/krista/krista_blocks.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina::krista {
namespace {

using col::c;

// The own form's table, or in the consolidated report the consolidated one.
QString version(const Preparation& p, const QString& own, const QString& consolidated) {
    return p.consolidated() ? consolidated : own;
}

enum class Kind { none, numbered, of_two };

std::optional<Table> grouped_rows(Preparation& p, const Table& base, const QString& condition, const Columns& tested,
                                  const RowTest& keep, const std::vector<Shaped>& columns, Kind kind,
                                  const OutputTable& output) {
    Table rows = shape(p.month(base, tested, keep, condition), columns);
    if (kind == Kind::numbered) rows = with_kind_numbers(rows, p.kinds());
    if (kind == Kind::of_two) rows = with_kind_of_two(rows, p.second_kind());
    return grouped(p.accounts(rows), output, p.run);
}

void prepare(Preparation& p, const Table& base, const QString& condition, const Columns& tested, const RowTest& keep,
             const std::vector<Shaped>& columns, Kind kind, const OutputTable& output) {
    if (auto rows = grouped_rows(p, base, condition, tested, keep, columns, kind, output)) p.put(std::move(*rows));
}

Shaped text_of(const ColumnName& column, int width) {
    return keep(column, text_field(column, width));
}

Shaped whole_of(const ColumnName& column) {
    return keep(column, integer_field(column));
}

Shaped administrator(const TextColumn& code) {
    return computed(code_number(kc::adm), [code](ConstRow row) { return number_in(slice(row[code], 1, 3)); });
}

// Characters 4 to 17 of a code, as a text of 30.
Shaped code_part(int width = 30) {
    return computed(text_field(col::kod, width), [](ConstRow row) { return slice(row[col::kod], 4, 14); });
}

Shaped account_number() {
    return computed(code_number(col::chet), [](ConstRow row) { return number_in(account_of(row)); });
}

QString zeros(int count) {
    return QString(count, u'0');
}

// Block "64": the income, expense and source sections of 0503164 (0503364), with codes for the totals.
void execution_analysis(Preparation& p) {
    const Table base = p.base(version(p, u"g_164"_s, u"g_364"_s));
    const QString condition = joined_conditions({p.request.condition, p.request.condition_125});
    const std::vector<std::pair<std::vector<int>, QString>> sections{
        {{1}, u"qf164d1"_s}, {{2, 3}, u"qf164r1"_s}, {{4}, u"qf164i1"_s}};
    for (const auto& [numbers, name] : sections) {
        Table rows = shape(
            p.month(
                base, {c[3], c[4], c[5]},
                [&](ConstRow row) { return std::ranges::find(numbers, row[col::rasdel]) != numbers.end(); }, condition),
            {whole_of(col::str_num), text_of(col::kod, 20),
             computed(text_field(kc::adm, 3), [](ConstRow row) { return slice(row[col::kod], 1, 3); }), keep(c[3]),
             keep(c[4]), keep(c[5]), keep_as(kc::pric, c[6], amount_field(kc::pric)),
             keep(col::calc_mark, logical_field(col::calc_mark)), keep_as(c[6], kc::proc_ot, amount_field(c[6])),
             fixed(small_number(kc::kod1, 3), 0), whole_of(col::rasdel)});
        for (Row row : rows) {
            const bool total = row[col::calc_mark];
            const bool empty = row[col::kod].trimmed().isEmpty();
            const int line = row[col::str_num];
            const int section = row[col::rasdel];
            if (section == 1 && total && empty) row[col::kod] = u"00085000000000000000"_s;
            if ((section == 2 || section == 3) && total && line == 200) row[col::kod] = u"00096"_s + zeros(15);
            if ((section == 2 || section == 3) && total && line == 450) row[col::kod] = u"00079"_s + zeros(15);
            if (section == 4 && total && empty && line == 500) row[col::kod] = u"00090000000000000000"_s;
            if (section == 4 && total && empty && line == 520) row[col::kod] = u"00001000000000000000"_s;
            if (section == 4 && line == 720) row[col::str_num] = 700;
        }
        rows = with_kind_of_two(p.accounts(rows), p.second_kind());
        // The form's c6, sent as `pric`, is its percentage of execution: a group takes one row's, as it does
        // with the calculated marks.
        if (auto table = grouped(rows,
                                 {name,
                                  {kind_number, col::str_num, kc::adm, col::kod},
                                  {c[3], c[4], c[5]},
                                  {c[6], kc::pric, col::calc_mark, kc::kod1}},
                                 p.run)) {
            p.put(std::move(*table));
        }
    }
}

// Codes for the lines 10, 200, 450 and 500 that have none, and the expense codes in full.
void complete_codes(Table& rows, const std::array<QString, 4>& codes) {
    for (Row row : rows) {
        if (row[col::kod].trimmed().isEmpty()) {
            const int line = row[col::str_num];
            if (line == 10) row[col::kod] = codes[0];
            if (line == 200) row[col::kod] = codes[1];
            if (line == 450) row[col::kod] = codes[2];
            if (line == 500) row[col::kod] = codes[3];
        }
        const QString code = row[col::kod].trimmed();
        if (row[col::rasdel] == 2 && code.size() != 20) row[col::kod] = code.rightJustified(20, u'0');
    }
}

void execution_182(Preparation& p) {
    Table rows = month_rows(p.base(u"g_182"_s), p.run.month, {c[3], c[4], c[5]});
    rows = shape(
        with_directory(p.month_alone(rows, {}, {}, p.request.condition_1251).without({facial_account}), p.directory()),
        {whole_of(col::rasdel), whole_of(col::str_num), text_of(col::kod, 20), fixed(small_number(kc::kod1, 3), 0),
         keep(c[3]), keep(c[4]), keep(c[5]), keep_as(kc::pric, c[6], amount_field(kc::pric)),
         keep_as(c[6], kc::proc_ot, amount_field(c[6]))});
    complete_codes(rows, p.request.empty_codes);
    // Unsummed rows keep their order within a line, which the numbering below follows.
    const OutputTable layout{u"q16"_s,
                             {col::rasdel, col::str_num, col::kod, kc::kod1},
                             {c[3], c[4], c[5], kc::pric},
                             {c[6]},
                             {col::rasdel, col::str_num}};
    auto all = grouped(p.accounts(rows), layout, p.run);
    if (!all) return;
    number_repeats(*all, kc::kod1, col::str_num, Value(0));
    const std::vector<std::pair<std::vector<int>, QString>> sections{
        {{1}, u"qf182d1"_s}, {{2, 3}, u"qf182r1"_s}, {{4}, u"qf182i1"_s}};
    for (const auto& [numbers, name] : sections) {
        Table part = in_sections(*all, col::rasdel, numbers);
        part.set_name(name);
        p.put(part);
    }
}

// Block "382": 0503382 under our account, its expense codes cut into their parts.
void execution_382(Preparation& p) {
    Table rows =
        shape(p.month_alone(p.base(u"g_382"_s), {c[3], c[4], c[5]}, {}, p.request.condition_1251),
              {keep(facial_account, text_field(facial_account, 30)), whole_of(col::rasdel), whole_of(col::str_num),
               text_of(col::kod, 20), keep(c[3]), keep(c[4]), keep(c[5]), keep(c[6]), keep(kc::proc_ot)});
    complete_codes(rows, p.request.empty_codes);
    const auto part = [](int from, int length) {
        return [=](ConstRow row) { return number_in(slice(row[col::kod], from, length)); };
    };
    const std::vector<Shaped> tail{keep(c[3]), keep(c[4]), keep(c[5]), keep(c[6]), keep(kc::proc_ot)};
    const std::vector<Shaped> coded =
        std::vector<Shaped>{
            keep(facial_account, text_field(facial_account, 30)), whole_of(col::str_num),
            computed(code_number(kc::adm), part(1, 3)),
            computed(text_field(col::kod, 17), [](ConstRow row) { return slice(row[col::kod], 4, 17); })} +
        tail;
    const std::vector<Shaped> expenses =
        std::vector<Shaped>{
            keep(facial_account, text_field(facial_account, 30)), whole_of(col::str_num),
            computed(code_number(kc::adm), part(1, 3)),           computed(code_number(col::rasd), part(4, 4)),
            computed(code_number(col::cst), part(8, 7)),          computed(code_number(col::vid), part(15, 3)),
            computed(code_number(col::eco_st), part(18, 3))} +
        tail;
    const auto put = [&](const QString& name, const std::vector<int>& sections, const std::vector<Shaped>& columns) {
        Table table = shape(in_sections(rows, col::rasdel, sections), columns);
        table = table.without({col::org_id});
        table.set_name(name);
        p.put(table);
    };
    put(u"q382d"_s, {1}, coded);
    put(u"q382r"_s, {2, 3}, expenses);
    put(u"q382i"_s, {4}, coded);
}

// A table of a consolidated form under our account, straight from the month's rows.
void direct(Preparation& p, const Table& base, const QString& name, const QString& condition, const Columns& tested,
            const RowTest& keep, const std::vector<Shaped>& columns) {
    Table rows = shape(p.month_alone(base, tested, keep, condition),
                       std::vector<Shaped>{prepared::keep(facial_account, text_field(facial_account, 30))} + columns);
    rows = rows.without({col::org_id});
    rows.set_name(name);
    p.put(rows);
}

void consolidated_314(Preparation& p) {
    const Columns tested{c[9], c[6], c[12]};
    const QString condition = p.request.condition_1251;
    direct(
        p, p.base(u"kdoh_314"_s), u"qdox314"_s, condition, tested,
        [](ConstRow row) { return !row[col::calc_mark] || row[col::kod].trimmed() == u"00085000000000000000"; },
        std::vector<Shaped>{keep_as(col::str_num, ColumnName(u"str314"), integer_field(col::str_num)),
                            text_of(col::kod, 20)} +
            kept_amounts(4, 12));
    const auto part = [](int from, int length) {
        return [=](ConstRow row) { return number_in(slice(row[col::kod], from, length)); };
    };
    direct(
        p, p.base(u"kras_314"_s), u"qras314"_s, condition, tested,
        [](ConstRow row) { return !row[col::calc_mark] || one_of(slice(row[col::kod], 4, 2), u"79"_s, u"96"_s); },
        std::vector<Shaped>{keep_as(col::str_num, ColumnName(u"str314"), integer_field(col::str_num)),
                            computed(code_number(kc::adm), part(1, 3)), computed(code_number(col::rasd), part(4, 4)),
                            computed(code_number(col::cst), part(8, 7)), computed(code_number(col::vid), part(15, 3)),
                            computed(code_number(col::eco_st), part(18, 3))} +
            kept_amounts(4, 12));
    const Lookup lines(p.base(u"ist_fin"_s), [](ConstRow row) { return row[col::kod].trimmed(); });
    direct(
        p, p.base(u"kist_314"_s), u"qist314"_s, condition, tested,
        [](ConstRow row) { return !row[col::calc_mark] || slice(row[col::kod], 4, 2) == u"90"; },
        std::vector<Shaped>{computed(integer_field(col::str_num),
                                     [&](ConstRow row) -> Value {
                                         const auto line = lines.find({row[col::kod].trimmed()});
                                         return line ? line->value(ColumnName(u"str428")) : Value();
                                     }),
                            text_of(col::kod, 20)} +
            kept_amounts(4, 12));
}

std::vector<Shaped> line_and_code(int first, int last) {
    return std::vector<Shaped>{whole_of(col::str_num), number_of_text(kc::str_kod, kc::str_kod)} +
           kept_amounts(first, last);
}

// The results and the cash flows of a territory's budgets keep each level's amount in the form's own column, those
// of the budgets from c8 to c16 (c4 to c7 are the consolidation, the exclusions and their copies): a line goes when
// one of its levels holds an amount.
Columns levels_of_budgets() {
    return amounts(8, 16);
}

void consolidated_323(Preparation& p) {
    const QString condition = p.request.condition_125;
    const Table flows = p.base(u"k_323"_s);
    const auto lines = [](int from, int to) {
        return [=](ConstRow row) { return row[col::str_num] >= from && row[col::str_num] <= to; };
    };
    const Columns tested = levels_of_budgets();
    direct(p, flows, u"q3231"_s, condition, tested, lines(INT_MIN, 199), line_and_code(4, 23));
    direct(p, flows, u"q3232"_s, condition, tested, lines(200, 360), line_and_code(4, 23));
    direct(p, flows, u"q3233"_s, condition, tested, lines(361, INT_MAX), line_and_code(4, 23));
    // No form keeps the consolidated table of 0503323: without it the flows go all the same, and its page is empty.
    Fields consolidated{integer_field(col::org_id), integer_field(col::month_n), text_field(col::kod, 10)};
    for (int n = 3; n <= 9; ++n) consolidated.push_back(amount_field(c[n]));
    direct(p, p.base_if_present(u"kons_323"_s).value_or(Table(consolidated)), u"q3234"_s, condition, amounts(3, 9), {},
           std::vector<Shaped>{number_of_text(col::kod, col::kod)} + kept_amounts(3, 9));
}

// The tables of consolidated settlements of 0503320 and 0503321 keep each level of budgets in the column of its
// number in the form, up to their total in c12: c5 the urban districts, c8 the municipal districts, c9 and c10 the
// urban and the rural settlements. Every one of them goes, and a line goes when one of them holds an amount.
void consolidated_settlements(Preparation& p, const QString& table, const QString& name) {
    direct(p, p.base(table), name, p.request.condition_125, amounts(3, 12), {},
           std::vector<Shaped>{number_of_text(col::kod, col::kod)} + kept_amounts(3, 12));
}

void consolidated_321(Preparation& p) {
    const QString condition = p.request.condition_125;
    direct(p, p.base(u"k_321"_s), u"q321"_s, condition, levels_of_budgets(), {}, line_and_code(4, 23));
    consolidated_settlements(p, u"kons_321"_s, u"q321t"_s);
}

// The territory's balance keeps the start of the year in c5 to c15 and the end of the period in c18 to c28, its
// certificate of off-balance accounts in c5 to c14 and c16 to c25: a line goes when it holds an amount at either
// date, so that one that the year closed goes with its start.
void consolidated_320(Preparation& p) {
    const QString condition = p.request.condition_125;
    direct(p, p.base(u"k_320"_s), u"q3201"_s, condition, amounts(5, 15) + amounts(18, 28), {},
           std::vector<Shaped>{whole_of(col::str_num)} + kept_amounts(3, 42));
    direct(p, p.base(u"g_320"_s), u"q3202"_s, condition, amounts(5, 14) + amounts(16, 25), {},
           std::vector<Shaped>{text_of(kc::bal_name, 254), whole_of(col::str_num)} + kept_amounts(4, 39));
    consolidated_settlements(p, u"kons_320"_s, u"q320t"_s);
}

void consolidated_372(Preparation& p) {
    direct(p, p.base(u"g_372"_s), u"q372"_s, p.request.condition_125, {c[2], c[3]}, not_computed,
           {administrator(col::kod), code_part(), account_number(), keep(c[2]), keep(c[3]), keep(c[4])});
}

// The debts at the start of the year (c2, of which overdue c3) and at the end of the period (c4, of which overdue
// c5): a line goes when it holds one of them, so that a debt that arose during the year goes with its end.
void consolidated_369(Preparation& p) {
    const Table debts = p.base(u"g_369"_s);
    const std::vector<Shaped> columns{
        computed(text_field(col::kod, 50), [](ConstRow row) { return QString(row[col::kod]).remove(u"Итого:"_s); }),
        keep(c[2]),
        computed(amount_field(c[3]),
                 [](ConstRow row) { return row[c[2]].is_zero() ? Value(row[c[3]]) : Value(Decimal()); }),
        keep(c[4]), keep(c[5])};
    const auto put = [&](const QString& name, const QString& condition, const QString& side, const QString& digit) {
        direct(
            p, debts, name, condition, {c[2], c[3], c[4]},
            [side](ConstRow row) { return !row[col::calc_mark] && row[kc::dk].trimmed() == side; }, columns);
        for (Row row : p.kept(name)) row[col::kod] = digit + row[col::kod].trimmed().mid(1);
    };
    put(u"q3691"_s, p.request.condition_125, u"д"_s, u"1"_s);
    put(u"q3692"_s, p.request.condition_125, u"к"_s, u"1"_s);
    put(u"q3691v"_s, p.request.condition_1251, u"д"_s, u"2"_s);
    put(u"q3692v"_s, p.request.condition_1251, u"к"_s, u"2"_s);
}

void consolidated_368(Preparation& p) {
    const Table assets = p.base(u"g_468"_s);
    const Columns tested{c[4], c[6], c[10], c[13], c[17], c[20], c[23], c[25]};
    const auto section = [](int number) { return equals(col::rasdel, number); };
    const std::vector<Shaped> columns = std::vector<Shaped>{whole_of(col::str_num)} + kept_amounts(3, 26);
    direct(p, assets, u"q3681"_s, p.request.condition_125, tested, section(1), columns);
    direct(p, assets, u"q368v1"_s, p.request.condition_1251, tested, section(1), columns);
    direct(p, assets, u"q3682"_s, p.request.condition_125, tested, section(2), columns);
    direct(p, assets, u"q368v2"_s, p.request.condition_1251, tested, section(2), columns);
}

// A line of the changes goes with the balance at the end of the last year and at the start of this one (c1, c2)
// and with each of its reasons, 01 to 06 (c4 to c9).
void balance_changes(Preparation& p) {
    const QString condition = p.request.condition_1250;
    prepare(p, p.base(version(p, u"g_173"_s, u"g_373"_s)), condition, {c[3], c[4], c[5]}, {},
            {whole_of(col::rasdel), whole_of(col::str_num), keep(c[3]), keep(c[4]), keep(c[5]),
             amount_of_text(c[6], c[6]), amount_of_text(c[7], c[7]), keep(c[8]), keep(c[1]), keep(c[2]), keep(c[9])},
            Kind::numbered,
            {u"qf1730"_s,
             {kind_number, level, col::rasdel, col::str_num, c[6], c[7]},
             {c[5], c[3], c[4], c[8], c[1], c[2], c[9]}});
    prepare(p, p.base(version(p, u"g2_173"_s, u"g2_373"_s)), condition, {c[2]}, {},
            {whole_of(col::rasdel), number_of_text(col::chet, col::chet), keep(c[2]), number_of_text(c[3], c[3]),
             number_of_text(c[4], c[4]), keep(c[5], text_field(c[5], 254))},
            Kind::numbered, {u"qf1731"_s, {kind_number, level, col::rasdel, col::chet, c[3], c[4]}, {c[2]}, {c[5]}});
}

void receivables_176(Preparation& p) {
    const bool consolidated = p.consolidated();
    const std::vector<Shaped> columns =
        consolidated
            ? std::vector<Shaped>{whole_of(col::str_num), keep(c[3]), keep(c[4]), keep(c[5])}
            : std::vector<Shaped>{whole_of(col::str_num), keep_as(c[3], ColumnName(u"total_sum"), amount_field(c[3])),
                                  keep_as(c[4], ColumnName(u"bud"), amount_field(c[4])),
                                  keep_as(c[5], ColumnName(u"nebud"), amount_field(c[5]))};
    const Columns tested = consolidated ? Columns{c[3], c[4], c[5]}
                                        : Columns{ColumnName(u"total_sum"), ColumnName(u"bud"), ColumnName(u"nebud")};
    prepare(p, p.base(version(p, u"g_176"_s, u"g_376"_s)), p.request.condition, tested, {}, columns, Kind::none,
            {u"qf1761"_s, {col::str_num}, {c[5], c[3], c[4]}});
}

std::vector<Shaped> no_codes() {
    return {fixed(code_number(kc::adm), 0), fixed(code_number(col::cst), 0), fixed(code_number(col::vid), 0),
            fixed(code_number(col::eco_st), 0)};
}

void results_162(Preparation& p) {
    prepare(
        p, p.base(u"g_162"_s), p.request.condition, amounts(4, 7), not_computed,
        std::vector<Shaped>{number_of_text(col::rasd, col::kod), text_of(col::k_name, 254), text_of(kc::ed_izm, 20)} +
            no_codes() + kept_amounts(4, 7),
        Kind::none,
        {u"qf1621"_s, {col::rasd}, amounts(4, 7), {kc::adm, col::cst, col::vid, col::eco_st, col::k_name, kc::ed_izm}});
}

void results_163(Preparation& p) {
    prepare(p, p.base(u"g_163"_s), p.request.condition, amounts(2, 4), not_computed,
            std::vector<Shaped>{whole_of(col::rasdel), number_of_text(col::rasd, col::kod)} + no_codes() +
                kept_amounts(2, 4) + std::vector<Shaped>{keep(c[5], text_field(c[5], 254))},
            Kind::none,
            {u"qf1630"_s, {col::rasdel, col::rasd}, amounts(2, 4), {kc::adm, col::cst, col::vid, col::eco_st, c[5]}});
}

void programmes_166(Preparation& p) {
    prepare(p, p.base(u"g_166"_s), p.request.condition, {c[4], c[5]}, not_computed,
            {text_of(kc::st_name, 254), number_of_text(col::cst, col::cst), text_of(col::k_name, 254), keep(c[4]),
             keep(c[5]), keep(c[6], text_field(c[6], 254))},
            Kind::none, {u"qf1661"_s, {col::cst}, {c[5], c[4]}, {kc::st_name, col::k_name, c[6]}, {kc::st_name}});
}

void cash_178(Preparation& p) {
    prepare(p, p.base(u"g_178"_s), p.request.condition_1250, amounts(3, 6), not_computed,
            std::vector<Shaped>{whole_of(col::rasdel), text_of(kc::bchet, 254),
                                computed(text_field(col::chet, 9),
                                         [](ConstRow row) { return slice(row[col::chet], 1, 9).trimmed(); })} +
                kept_amounts(3, 6),
            Kind::numbered,
            {u"qf1781"_s, {kind_number, level, col::rasdel, kc::bchet, col::chet}, {c[5], c[3], c[4], c[6]}});
}

// The form keeps its lines by number: a table without a code column sends the line as the code, so that
// lines stay apart when summed.
void activity_161(Preparation& p) {
    const Table base = p.base(version(p, u"g_161"_s, u"g_361"_s));
    const Shaped code = base.has(col::kod) ? number_of_text(col::kod, col::kod)
                                           : computed(code_number(col::kod),
                                                      [](ConstRow row) -> Value { return Decimal(row[col::str_num]); });
    prepare(p, base, p.request.condition, amounts(2, 15), {}, std::vector<Shaped>{code} + kept_amounts(2, 16),
            Kind::none, {u"qf1611"_s, {col::kod}, amounts(2, 15), {amount(16)}});
}

// A date as the number of its day, month and year: 5 March 2026 is 5032026; no date is 0.
Shaped date_number(const ColumnName& column) {
    return computed(code_number(column), [column](ConstRow row) -> Value {
        const QDate date = row.has(column) ? row.value(column).as<QDate>() : QDate();
        if (!date.isValid()) return 0;
        return Decimal(date.day()) * 1000000 + Decimal(date.month()) * 10000 + Decimal(date.year());
    });
}

void borrowings_172(Preparation& p) {
    prepare(p, p.base(u"g_172"_s), p.request.condition, {c[2], c[3]}, not_computed,
            {administrator(col::kod), code_part(), account_number(), keep(c[2]), keep(c[3]), keep(c[4]), keep(c[5]),
             date_number(c[6]), date_number(c[7]), keep(c[8])},
            Kind::none, {u"qf1721"_s, {kc::adm, col::kod, col::chet}, {c[2], c[3]}, amounts(4, 8)});
}

// A debt goes with all the amounts of its line, also one that arose or was settled within the year and so has
// nothing at its start.
void debts_169(Preparation& p) {
    std::vector<Shaped> columns{
        text_of(col::kod, 50), administrator(kc::kodbk),
        computed(text_field(kc::kodbk, 14), [](ConstRow row) { return slice(row[kc::kodbk], 4, 14); }),
        text_of(kc::dk, 1), whole_of(col::rasdel)};
    Columns summed;
    for (const ColumnName& debt : debt_amounts()) {
        columns.push_back(keep(debt, amount_field(debt)));
        if (debt != c[4] && debt != c[5]) summed.push_back(debt);
    }
    Table rows = with_kind_of_two(
        shape(p.month(p.base(u"g_169"_s), debt_amounts(), not_computed, p.request.condition_1250), columns),
        p.second_kind());
    // The account begins with the digit of its kind of support before the debts are summed, so that two accounts
    // that differ in their first digit alone are one debt.
    for (Row row : rows) row[col::kod] = QString::number(row[kind_number]) + row[col::kod].mid(1);
    if (auto table =
            grouped(p.accounts(rows),
                    {u"qf169"_s, {kind_number, kc::dk, col::kod, kc::adm, kc::kodbk, c[4], c[5]}, summed}, p.run)) {
        p.put(std::move(*table));
    }
}

// A line of assets goes with its receipts, its disposals and its balance at the end of the year (c4 to c11), also
// one that was only bought or only disposed of.
void assets_168(Preparation& p) {
    prepare(p, p.base(u"g_268"_s), p.request.condition_1250, amounts(4, 11), {},
            std::vector<Shaped>{whole_of(col::rasdel), whole_of(col::str_num)} + kept_amounts(4, 11), Kind::of_two,
            {u"qf168it"_s, {kind_number, col::rasdel, col::str_num}, amounts(4, 11)});
}

void disposals_177(Preparation& p) {
    const auto code = [](const TextColumn& column) {
        return computed(code_number(column), [column](ConstRow row) { return number_in(row[column]); });
    };
    prepare(p, p.base(version(p, u"g_177"_s, u"g_377"_s)), p.request.condition, {c[4]}, {},
            {text_of(col::eco_name, 254), whole_of(col::str_num), code(col::ved),
             computed(code_number(col::rasd),
                      [](ConstRow row) { return row[col::str_num] == 900 ? Value(9600) : number_in(row[col::rasd]); }),
             code(col::cst), code(col::vid), code(col::eco_st), keep(c[4]), keep(c[5], text_field(c[5], 254))},
            Kind::none,
            {u"qf177i"_s,
             {col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st},
             {c[4]},
             {col::eco_name, c[5]}});
}

void investments_171(Preparation& p) {
    const bool consolidated = p.consolidated();
    // An account without the digit of budget activity in front is sent with it.
    const auto account = [](ConstRow row) {
        const QString own = account_of(row);
        const bool without_digit = row.has(col::chet) ? own.startsWith(u'0') : slice(row[col::kod], 18, 1) == u"0";
        return number_in(without_digit ? u"1"_s + own.right(8) : own);
    };
    prepare(p, p.base(version(p, u"g_171"_s, u"g_371"_s)), p.request.condition, {c[2]}, not_computed,
            {consolidated ? fixed(code_number(kc::adm), 0) : administrator(col::kod), code_part(),
             computed(code_number(col::chet), account), keep(c[2]), keep(c[3], text_field(c[3], 254)),
             keep(c[4], text_field(c[4], 10))},
            Kind::none, {u"qf171i"_s, {kc::adm, col::kod, col::chet}, {c[2]}, {c[3], c[4]}});
}

}  // namespace

const std::vector<Block>& note_blocks() {
    static const std::vector<Block> blocks{
        {{{u"0503164"_s}, {u"0503364"_s}}, Gate::any, execution_analysis},
        {{{u"0503182"_s}}, Gate::any, execution_182},
        {{{u"0503382"_s}}, Gate::any, execution_382, true},
        {{{u"0503314"_s}}, Gate::any, consolidated_314, true},
        {{{u"0503323"_s}}, Gate::any, consolidated_323, true},
        {{{u"0503321"_s}}, Gate::any, consolidated_321, true},
        {{{u"0503320"_s}}, Gate::any, consolidated_320, true},
        {{{u"0503372"_s}}, Gate::any, consolidated_372, true},
        {{{u"0503369"_s}}, Gate::any, consolidated_369, true},
        {{{u"0503368"_s}}, Gate::any, consolidated_368, true},
        {{{u"0503173"_s}, {u"0503373"_s}}, Gate::any, balance_changes},
        {{{u"0503176"_s}, {u"0503376"_s}}, Gate::any, receivables_176},
        {{{u"0503162"_s}}, Gate::any, results_162},
        {{{u"0503163"_s}}, Gate::any, results_163},
        {{{u"0503166"_s}}, Gate::any, programmes_166},
        {{{u"0503178"_s}}, Gate::any, cash_178},
        {{{u"0503161"_s}, {u"0503361"_s}}, Gate::any, activity_161},
        {{{u"0503172"_s}}, Gate::any, borrowings_172},
        {{{u"0503169"_s}}, Gate::any, debts_169},
        {{{u"0503168"_s}}, Gate::any, assets_168},
        {{{u"0503177"_s}, {u"0503377"_s}}, Gate::any, disposals_177},
        {{{u"0503171"_s}, {u"0503371"_s}}, Gate::any, investments_171},
    };
    return blocks;
}

}  // namespace zelmina::krista

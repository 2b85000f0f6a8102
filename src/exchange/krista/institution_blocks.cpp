// The institutions' forms: the certificate of consolidated settlements, the balances, the closing certificate,
// the results, the plan's execution and the attachments of the explanatory note.

#include "base/error.h"
#include "exchange/krista/krista_blocks.h"
#include "expr/expression.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina::krista {
namespace {

using col::c;

// The administrator as a number, the code from its fourth character, and the account: the codes of 0503771 and
// 0503772.
std::vector<Shaped> code_and_account() {
    return {computed(code_number(kc::adm), [](ConstRow row) { return number_in(slice(row[col::kod], 1, 3)); }),
            computed(text_field(col::kod, 14), [](ConstRow row) { return slice(row[col::kod], 4, 14); }),
            computed(code_number(col::chet), [](ConstRow row) { return number_in(account_of(row)); })};
}

// The common course: the month's rows, their columns, the kind of support where the form has one, the
// facial accounts, the grouping.
std::optional<Table> grouped_rows(Preparation& p, const Table& base, const Columns& tested, const RowTest& keep,
                                  const std::vector<Shaped>& columns, bool kind, const OutputTable& output) {
    Table rows = shape(p.month(base, tested, keep, p.request.condition), columns);
    if (kind) rows = with_kind_numbers(rows, p.kinds());
    return grouped(p.accounts(rows), output, p.run);
}

void prepare(Preparation& p, const QString& table, const Columns& tested, const RowTest& keep,
             const std::vector<Shaped>& columns, bool kind, const OutputTable& output) {
    if (auto rows = grouped_rows(p, p.base(table), tested, keep, columns, kind, output)) p.put(std::move(*rows));
}

// 0503725 keeps the settlements of every account in one table; the scheme says which accounts are sent and
// which settlements are monetary.
void settlements(Preparation& p) {
    const Table scheme = p.base(u"templ725"_s);
    QSet<QString> accounts;
    for (ConstRow line : scheme)
        if (line.get(FlagColumn(u"voc_den1")).value_or(false) && !line[col::calc_mark])
            accounts.insert(line[col::chet].trimmed());
    if (accounts.isEmpty()) return;

    const auto line_530 = scheme.find(equals(col::str_num, 530));
    const QString monetary = line_530 ? (*line_530)[TextColumn(u"v_chet")].trimmed() : QString();
    if (monetary.isEmpty()) {
        throw Error(
            u"Форма 0503725 не выгружается в Кристу: в схеме templ725 у строки 530 нет условия денежных "
            u"расчетов (v_chet)."_s);
    }
    const Expression is_monetary(monetary);
    const Table month = p.month(
        p.base(u"m_725"_s), {c[6], c[7]},
        [&](ConstRow row) { return !row[col::calc_mark] && accounts.contains(row[kc::f_chet].trimmed()); },
        p.request.condition);
    const auto whole = [](const QString& text) { return Value(number_of(text).rounded(0)); };
    Table rows = shape(
        month,
        {
            computed(small_number(kc::den, 1), [&](ConstRow row) { return is_monetary.holds(row) ? 0 : 1; }),
            keep(col::k_name, text_field(col::k_name, 254)),
            computed(code_number(kc::kod_ppp), [&](ConstRow row) { return whole(row[kc::kod_ppp]); }),
            computed(code_number(ColumnName(u"ppp")), [&](ConstRow row) { return whole(slice(row[col::kod], 1, 3)); }),
            computed(text_field(col::kod, 14), [](ConstRow row) { return slice(row[col::kod], 4, 14); }),
            computed(code_number(col::chet), [&](ConstRow row) { return whole(row[col::chet]); }),
            computed(code_number(ColumnName(u"st")), [&](ConstRow row) { return whole(slice(row[col::chet], 7, 3)); }),
            computed(code_number(ColumnName(u"vedd")),
                     [&](ConstRow row) { return whole(slice(row[kc::korrch], 1, 1)); }),
            computed(code_number(kc::korrch), [&](ConstRow row) { return whole(slice(row[kc::korrch], 2, 5)); }),
            computed(code_number(ColumnName(u"f_st")),
                     [&](ConstRow row) { return whole(slice(row[kc::korrch], 7, 3)); }),
            keep(col::str_num, integer_field(col::str_num)),
            keep(kc::f_chet, text_field(kc::f_chet, 9)),
            keep(c[6]),
            keep(c[7]),
        });
    const Columns codes{kc::f_chet,         col::str_num,      col::k_name, ColumnName(u"ppp"),  col::kod,
                        col::chet,          ColumnName(u"st"), kc::kod_ppp, ColumnName(u"vedd"), kc::korrch,
                        ColumnName(u"f_st")};
    // The same settlement of one organisation, split over several rows of the form, is one row.
    rows = with_kind_numbers(rows.sum_by(Columns{col::org_id, kc::den, kind_name} + codes, {c[6], c[7]}), p.kinds());
    p.group(p.accounts(rows), {u"qf7251"_s, codes + Columns{kind_number}, {c[6], c[7]}, {level, kc::den}});
}

void damages(Preparation& p) {
    prepare(p, u"g_776"_s, amounts(3, 5), {},
            std::vector<Shaped>{keep(col::str_num, integer_field(col::str_num))} + kept_amounts(3, 5), false,
            {u"qf7761"_s, {col::str_num}, amounts(3, 5)});
}

void cash_balances(Preparation& p) {
    const auto selected = [](ConstRow row) {
        return !row[col::calc_mark] || row[col::rasdel] == 9 || occurs(u"Итого", row[kc::bchet]);
    };
    const auto account = [](ConstRow row) {
        const QString caption = row[kc::bchet];
        return occurs(u"Итого", caption) || occurs(u"Всего", caption) ? u"0"_s : slice(row[col::chet], 1, 9).trimmed();
    };
    prepare(
        p, u"g_779"_s, amounts(3, 6), selected,
        std::vector<Shaped>{keep(col::rasdel, integer_field(col::rasdel)), keep(kc::bchet, text_field(kc::bchet, 60)),
                            computed(text_field(col::chet, 9), account)} +
            kept_amounts(3, 6),
        true, {u"qf7791"_s, {kind_number, level, col::rasdel, kc::bchet, col::chet}, amounts(3, 6)});
}

void plan_execution(Preparation& p) {
    Table rows = shape(
        p.month(p.base(u"k_737"_s), amounts(4, 10), {}, p.request.condition),
        std::vector<Shaped>{keep(col::str_num, integer_field(col::str_num)), number_of_text(kc::str_kod, kc::str_kod)} +
            kept_amounts(4, 10) + std::vector<Shaped>{keep(col::rasdel, integer_field(col::rasdel))});
    rows = with_kind_numbers(rows, p.kinds());
    const auto all =
        grouped(p.accounts(rows),
                {u"q01"_s, {kind_number, level, col::rasdel, col::str_num, kc::str_kod}, amounts(4, 10)}, p.run);
    if (!all) return;
    const std::array names{u"qdox7371"_s, u"qras7371"_s, u"qist7371"_s};
    for (int section = 1; section <= 3; ++section) {
        Table part = in_sections(*all, col::rasdel, {section});
        part.set_name(names[section - 1]);
        p.put(part);
    }
}

void subdivisions(Preparation& p) {
    prepare(p, u"g_761"_s, amounts(3, 6), {},
            {keep(col::k_name, text_field(col::k_name, 254)), keep(col::kod, text_field(col::kod, 30)), keep(c[3]),
             keep(c[4]), keep(c[5]), keep(c[6]), keep(c[7], text_field(c[7], 254))},
            false, {u"qf7611"_s, {col::kod}, amounts(3, 6), {col::k_name, c[7]}});
}

void subsidies(Preparation& p) {
    prepare(p, u"g_766"_s, {c[4], c[5]}, {},
            {keep(kc::st_name, text_field(kc::st_name, 254)), number_of_text(col::cst, col::cst),
             keep(col::k_name, text_field(col::k_name, 254)), keep(c[4]), keep(c[5]), keep(c[6], text_field(c[6], 10))},
            false, {u"qf7661"_s, {col::cst}, {c[4], c[5]}, {kc::st_name, col::k_name, c[6]}});
}

// Rows of two kinds of support are kept apart: each kind's file takes its own.
// The changes go with the balance at the end of the last year and at the start of this one (c1, c2) and with each
// of their reasons, 01 to 06 (c4 to c9).
void balance_changes(Preparation& p) {
    prepare(p, u"g_773"_s, amounts(3, 5), {},
            std::vector<Shaped>{keep(col::str_num, integer_field(col::str_num))} + kept_amounts(1, 9), true,
            {u"qf7731"_s, {col::str_num, kind_number}, amounts(1, 9)});
    prepare(p, u"g2_773"_s, {c[2]}, {},
            {number_of_text(col::chet, col::chet), keep(c[2]), number_of_text(c[3], c[3]), number_of_text(c[4], c[4]),
             keep(c[5], text_field(c[5], 254))},
            true, {u"qf7732"_s, {col::chet, c[3], c[4], kind_number}, {c[2]}, {c[5]}, {col::chet}});
}

// A date as eight characters: the year in four, right-aligned, then the month and the day.
QString date_digits(ConstRow row, const ColumnName& column) {
    const QDate date = row.has(column) ? row.value(column).as<QDate>() : QDate();
    if (!date.isValid()) return u"   00000"_s;
    return QString("%1%2%3")
        .arg(date.year(), 4)
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

void borrowings(Preparation& p) {
    prepare(p, u"g_772"_s, {c[2], c[3]}, not_computed,
            code_and_account() +
                std::vector<Shaped>{keep(c[2]), keep(c[3]), keep(c[4]), keep(c[5]),
                                    computed(text_field(c[6], 8), [](ConstRow row) { return date_digits(row, c[6]); }),
                                    computed(text_field(c[7], 8), [](ConstRow row) { return date_digits(row, c[7]); }),
                                    keep(c[8])},
            false, {u"qf7721"_s, {kc::adm, col::kod, col::chet}, {c[2], c[3]}, amounts(4, 8)});
}

// A debt goes with all the amounts of its line, also one that arose or was settled within the year and so has
// nothing at its start.
void debts(Preparation& p) {
    std::vector<Shaped> columns{
        keep(col::kod, text_field(col::kod, 50)),
        computed(code_number(kc::adm), [](ConstRow row) { return number_in(slice(row[kc::kodbk], 1, 3)); }),
        computed(text_field(kc::kodbk, 14), [](ConstRow row) { return slice(row[kc::kodbk], 4, 14); }),
        keep(kc::dk, text_field(kc::dk, 1)), computed(small_number(col::rasdel, 1), [](ConstRow row) {
            return row[col::rasdel] == 3 ? 1 : row[col::rasdel] == 4 ? 2 : 0;
        })};
    Columns summed;
    for (const ColumnName& debt : debt_amounts()) {
        columns.push_back(keep(debt, amount_field(debt)));
        if (debt != c[4] && debt != c[5]) summed.push_back(debt);
    }
    Table rows = with_kind_numbers(
        shape(p.month(p.base(u"g_769"_s), debt_amounts(), not_computed, p.request.condition), columns), p.kinds());
    // The account's first digit is the kind of support that the debt is reported under; a row of an unknown
    // kind keeps its own. Two rows whose accounts differ in that digit alone are one debt, and are summed as one.
    for (Row row : rows) {
        if (const auto kind = row.get(kind_number)) row[col::kod] = QString::number(*kind) + row[col::kod].mid(1);
    }
    if (auto table = grouped(
            p.accounts(rows),
            {u"qf76900"_s, {kind_number, kc::dk, col::kod, kc::adm, kc::kodbk, col::rasdel, c[4], c[5]}, summed},
            p.run)) {
        p.put(std::move(*table));
    }
}

// A line of assets goes with its receipts, its disposals and its balance at the end of the period (c4 to c11), also
// one that was only bought or only disposed of.
void asset_movements(Preparation& p) {
    prepare(p, u"g_768"_s, amounts(4, 11), {},
            std::vector<Shaped>{keep(col::rasdel, integer_field(col::rasdel)),
                                keep(col::str_num, integer_field(col::str_num))} +
                kept_amounts(4, 11) +
                std::vector<Shaped>{computed(text_field(ColumnName(u"prim1"), 1), [](ConstRow) { return u" "_s; })},
            true, {u"qf768it10"_s, {kind_number, col::rasdel, col::str_num}, amounts(4, 11), {ColumnName(u"prim1")}});
}

void investments(Preparation& p) {
    prepare(p, u"g_771"_s, {c[2]}, not_computed,
            code_and_account() +
                std::vector<Shaped>{keep(c[2]), keep(c[3], text_field(c[3], 254)), keep(c[4], text_field(c[4], 10))},
            false, {u"qf7711"_s, {kc::adm, col::kod, col::chet}, {c[2]}, {c[3], c[4]}});
}

// An organisation that has 0503810 for the month sends it in place of its 0503710; the others send their 0503710.
void closing(Preparation& p) {
    const Table separating = p.base(u"klik_710"_s);
    QSet<int> separated;
    for (ConstRow row : month_rows(separating, p.run.month, amounts(2, 5))) separated.insert(row[col::org_id]);
    Table both = p.base(u"k_710"_s).filter([&](ConstRow row) { return !separated.contains(row[col::org_id]); });
    both.append(separating.filter([&](ConstRow row) { return separated.contains(row[col::org_id]); }));
    const std::vector<Shaped> codes{
        computed(code_number(kc::adm), [](ConstRow row) { return number_in(slice(row[col::kod], 1, 3)); }),
        computed(text_field(col::kod, 14), [](ConstRow row) { return slice(row[col::kod], 4, 14); }),
        number_of_text(col::chet, col::chet)};
    if (auto rows = grouped_rows(p, both, amounts(2, 5), not_computed, codes + kept_amounts(2, 13), false,
                                 {u"qf7101"_s, {kc::adm, col::kod, col::chet}, amounts(2, 13), {col::org_id, level}})) {
        p.put(std::move(*rows));
    }
}

void results(Preparation& p) {
    prepare(
        p, u"k_721"_s, amounts(4, 7), [](ConstRow row) { return row[col::str_num] != 999; },
        std::vector<Shaped>{keep(col::str_num, integer_field(col::str_num)), number_of_text(kc::str_kod, kc::str_kod)} +
            kept_amounts(4, 7),
        false, {u"qf7211"_s, {col::str_num, kc::str_kod}, amounts(4, 7)});
}

// A balance and its certificate of off-balance accounts, whose lines take their names from the scheme.
void balance(Preparation& p, const QString& table, const QString& reference, const QString& stem) {
    prepare(p, table, amounts(3, 10), [](ConstRow row) { return row[col::str_num] != 999; },
            std::vector<Shaped>{keep(col::str_num, integer_field(col::str_num))} + kept_amounts(3, 10), false,
            {u"qf%1it1"_s.arg(stem), {col::str_num}, amounts(3, 10)});

    const Lookup lines(p.base(u"temps730"_s), {col::str_num});
    Table rows = shape(p.month(p.base(reference), amounts(4, 9), {}, p.request.condition),
                       std::vector<Shaped>{keep(col::str_num, integer_field(col::str_num))} + kept_amounts(4, 9));
    rows.add_column(text_field(col::k_name, 254));
    for (Row row : rows) {
        if (const auto line = lines.find({row.value(col::str_num)})) row[col::k_name] = (*line)[kc::bal_name];
    }
    p.group(p.accounts(rows), {u"qf%1s1"_s.arg(stem), {col::str_num}, amounts(4, 9), {col::k_name}});
}

void institution_balance(Preparation& p) {
    balance(p, u"k_730"_s, u"g_730"_s, u"730"_s);
}

void separating_balance(Preparation& p) {
    balance(p, u"k_830"_s, u"g_830"_s, u"830"_s);
}

// Rows of two kinds of support are kept apart: each kind's file takes its own.
void obligations(Preparation& p) {
    const auto code = [](const TextColumn& column) {
        return computed(code_number(column), [column](ConstRow row) { return number_in(row[column]); });
    };
    prepare(p, u"kras_738"_s, amounts(4, 11), not_computed,
            std::vector<Shaped>{computed(small_number(col::str_num, 3), [](ConstRow) { return 200; }), code(col::ved),
                                computed(code_number(col::rasd),
                                         [](ConstRow row) {
                                             return row[col::rasd].trimmed().isEmpty() ? Value(9600)
                                                                                       : number_in(row[col::rasd]);
                                         }),
                                code(col::cst), code(col::vid), code(col::eco_st)} +
                kept_amounts(4, 11),
            true,
            {u"qf7381"_s,
             {col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st, kind_number},
             amounts(4, 11)});
}

}  // namespace

const std::vector<Block>& institution_blocks() {
    static const std::vector<Block> blocks{
        {{{u"0503725"_s}}, Gate::any, settlements},
        {{{u"0503776"_s}}, Gate::any, damages},
        {{{u"0503779"_s}}, Gate::any, cash_balances},
        {{{u"0503737"_s}}, Gate::any, plan_execution},
        {{{u"0503761"_s}}, Gate::any, subdivisions},
        {{{u"0503766"_s}}, Gate::any, subsidies},
        {{{u"0503773"_s}}, Gate::any, balance_changes},
        {{{u"0503772"_s}}, Gate::any, borrowings},
        {{{u"0503769"_s}}, Gate::any, debts},
        {{{u"0503768"_s}}, Gate::any, asset_movements},
        {{{u"0503771"_s}}, Gate::any, investments},
        {{{u"0503710"_s}, {u"0503810"_s}}, Gate::any, closing},
        {{{u"0503721"_s}}, Gate::any, results},
        {{{u"0503730"_s, u"b_"_s}}, Gate::any, institution_balance},
        {{{u"0503830"_s}}, Gate::any, separating_balance},
        {{{u"0503738"_s}}, Gate::any, obligations},
    };
    return blocks;
}

}  // namespace zelmina::krista

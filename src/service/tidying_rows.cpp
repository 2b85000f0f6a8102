#include <QSet>

#include "app/column_sets.h"
#include "base/text.h"
#include "dictionaries/stored_rows.h"
#include "service/tidying.h"
#include "table/amounts.h"
#include "table/columns.h"

namespace zelmina {
namespace {

Columns named(std::initializer_list<const char16_t*> names) {
    return {names.begin(), names.end()};
}

Columns numbered(int first, int last) {
    return {col::c.begin() + first, col::c.begin() + last + 1};
}

// The lines of the change of balances are kept even when they are zero.
bool is_balance_line(ConstRow row) {
    return QString::number(row[col::str_num]).startsWith(u'8');
}

Tidying erasing(const QString& table, const Columns& columns, const RowTest& test) {
    return {table, [=](const TableEdits& tables) { tables.erase(table, columns, test); }};
}

Tidying changing(const QString& table, const Columns& columns, const RowChange& change) {
    return {table, [=](const TableEdits& tables) { tables.update(table, columns, change); }};
}

Tidying empty_rows(const QString& table, const Columns& amounts, const RowTest& kept = {}) {
    return erasing(table, amounts + Columns{col::org_id}, [=](ConstRow row) {
        if (row[col::org_id] == 0) return true;
        // A later edition of the form may have further amounts, and they count too.
        return !has_amounts(row, amounts) && !has_amounts(row, amount_columns(row.table())) && !(kept && kept(row));
    });
}

Tidying empty_consolidated_rows(const QString& table) {
    return {table, [=](const TableEdits& tables) {
                const RowTest worth_keeping = getAbsStr(tables.read(table, {}));
                tables.erase(table, {col::org_id},
                             [&](ConstRow row) { return row[col::org_id] == 0 || !worth_keeping(row); });
            }};
}

std::vector<Tidying> empty_report_rows() {
    const Columns plan_and_fact{col::plan, col::fact};
    const Columns execution = plan_and_fact + Columns{col::k_fact, col::b_fact, col::n_fact};
    return {empty_rows("m_125", numbered(6, 7), is_total),
            empty_rows("kdoh_127", execution),
            empty_rows("kist_127", execution, is_balance_line),
            empty_rows("kras_127", execution + named({u"limit"})),
            empty_rows("dras_127", plan_and_fact),
            empty_rows("mdoh_124", numbered(4, 5)),
            empty_rows("mist_124", numbered(4, 7)),
            empty_rows("mras_124", numbered(4, 7)),
            empty_rows("kras_128", numbered(4, 12)),
            empty_rows("kist_128", numbered(4, 12)),
            empty_rows("k_128", numbered(4, 12)),
            empty_rows("mdoh_117", plan_and_fact),
            empty_rows("mist_117", plan_and_fact, is_balance_line),
            empty_rows("mras_117", plan_and_fact),
            empty_rows("dras_117", plan_and_fact),
            empty_consolidated_rows("kdoh_317"),
            empty_consolidated_rows("kist_317"),
            empty_consolidated_rows("kras_317"),
            empty_rows("k_387m", named({u"c4", u"c5", u"f4", u"f5"})),
            empty_rows("k1_324", numbered(5, 13)),
            empty_rows("k2_324", numbered(4, 4)),
            empty_rows("k_242", named({u"ost1", u"sum1", u"sum2"})),
            empty_rows("pril4", numbered(6, 10) + numbered(13, 17)),
            empty_rows("g_173", numbered(1, 9)),
            empty_rows("g_178", numbered(3, 6)),
            empty_rows("g_172", numbered(2, 3)),
            empty_rows("g_130", numbered(4, 5)),
            empty_rows("g_120", numbered(4, 5)),
            empty_rows("g_140", numbered(4, 5)),
            empty_rows("m_123", numbered(4, 5)),
            empty_rows("m_mbt", named({u"sum1", u"sum2", u"sum3"}))};
}

// A row's account takes the KOSGU of its form's account.
Tidying settlement_codes() {
    static constexpr TextColumn f_chet{u"f_chet"}, kod_ppp{u"kod_ppp"}, okato{u"okato"};
    return changing("m_125", {col::chet, f_chet, kod_ppp, okato}, [](Row row) {
        const QString kosgu = slice(row[f_chet], 7, 3);
        if (kosgu.toInt() != 0 && slice(row[col::chet], 2, 5) == slice(row[f_chet], 2, 5)) {
            row[col::chet] = slice(row[col::chet], 1, 6) + kosgu;
        }
        for (const TextColumn& column : {kod_ppp, okato}) row[column] = row[column].trimmed();
    });
}

void unlink_missing_budget_levels(const TableEdits& tables) {
    constexpr IntColumn sv_id{u"sv_id"};
    if (!tables.has(u"org_sv", {col::id})) return;
    const std::vector<int> levels = tables.read(u"org_sv", {}).values(col::id);
    tables.update(u"org", {sv_id}, [&](Row row) {
        if (std::ranges::count(levels, int(row[sv_id])) == 0) row[sv_id] = 0;
    });
}

// A code with an administrator of four characters exists only for the rows of `k_242` that use it.
void remove_unused_additional_codes(const TableEdits& tables) {
    const Columns code{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
    if (!tables.has(u"k_242", code)) return;
    QSet<QString> used;
    for (ConstRow row : tables.read(u"k_242", code)) used << key_text(row, code);
    tables.erase(u"dop_cl", code, [&](ConstRow row) {
        return row[col::ved].trimmed().size() == 4 && !used.contains(key_text(row, code));
    });
}

}  // namespace

std::vector<Tidying> row_clean_ups(int year) {
    static constexpr TextColumn kodbk{u"kodbk"};
    std::vector<Tidying> steps = empty_report_rows();
    QStringList without_kosgu{"kras_127", "kras_128", "mras_117", "k2_324"};
    if (year == 2016) without_kosgu << "mras_124";
    for (const QString& table : without_kosgu) {
        steps.push_back(changing(table, {col::eco_st}, [](Row row) { row[col::eco_st] = QString(); }));
    }
    steps.insert(steps.end(),
                 {erasing("vid_ras", {col::vid}, [](ConstRow row) { return is_blank(row[col::vid]); }),
                  erasing("statya", {col::cst}, [](ConstRow row) { return row[col::cst].trimmed().size() != 10; }),
                  settlement_codes(),
                  changing("g_169", {kodbk},
                           [](Row row) { row[kodbk] = QString(row[kodbk]).remove(u' ').leftJustified(20, u'0'); }),
                  {"org", unlink_missing_budget_levels},
                  {"dop_cl", remove_unused_additional_codes}});
    return steps;
}

}  // namespace zelmina

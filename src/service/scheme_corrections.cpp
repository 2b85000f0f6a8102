#include "service/scheme_corrections.h"

#include <QFile>
#include <QSet>

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "dictionaries/stored_rows.h"
#include "storage/paths.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr TextColumn f_chet{u"f_chet"};

void fill_empty_requisites(const TableEdits& tables) {
    const Columns details{ColumnName(u"full_name"), ColumnName(u"okato"), ColumnName(u"kod_ppp")};
    const Columns columns = details + Columns{col::inn};
    if (!tables.has(u"org_rek") || !tables.has(u"org", columns) || !tables.read(u"org_rek", {}).empty()) return;
    const Table organisations = tables.read(u"org", columns).select(columns);
    Table requisites = organisations.structure();
    for (const Table& same_inn : organisations.group_by({col::inn})) {
        const Row row = requisites.append(same_inn.front());
        for (const ColumnName& column : details) row.set(column, same_inn.sorted_by({column}).back().value(column));
    }
    tables.transaction().append(u"org_rek", requisites);
}

void set_default_thresholds(const TableEdits& tables, QStringView scheme, int part) {
    constexpr IntColumn rasdeln{u"rasdeln"};
    const std::pair<ColumnName, Value> defaults[]{{ColumnName(u"limit"), 100'000}, {ColumnName(u"niveau"), "02"}};
    for (const auto& [column, value] : defaults) {
        const Table rows = tables.read(scheme, {rasdeln, column}).filter(equals(rasdeln, part));
        if (!rows.empty() && rows.front().value(column).is_empty()) {
            set_column(tables.transaction(), scheme, column, value, equals(rasdeln, part));
        }
    }
}

// Line 30 of the scheme names the account that has taken the place of 4011018x.
void move_other_income_account(const TableEdits& tables, const Table& scheme) {
    const auto account = scheme.first(col::chet, equals(col::str_num, 30));
    if (!account) return;
    tables.update(u"m_125", {col::chet, f_chet}, [&](Row row) {
        if (slice(row[col::chet], 2, 7) != u"4011018") return;
        row[col::chet] = *account;
        row[f_chet] = *account;
    });
}

QSet<QString> detail_codes(const Table& classifier, const std::function<QString(ConstRow)>& code) {
    QSet<QString> codes;
    for (ConstRow row : classifier.filter(std::not_fn(is_total))) codes << code(row);
    return codes;
}

// An account of the scheme has one section, or two digits: the sections among which the code decides.
void assign_settlement_sections(const TableEdits& tables, const Table& scheme) {
    const Columns columns{f_chet, col::rasdel, col::kod, col::calc_mark};
    if (!tables.read(u"m_125", columns).any([](ConstRow row) { return row[col::rasdel] == 0 && !is_total(row); }))
        return;

    const auto income_code = [](ConstRow row) { return classification_of(row[col::kod]); };
    const QSet<QString> incomes = detail_codes(tables.read(u"dohod", {col::kod}), income_code);
    const QSet<QString> expenses = detail_codes(
        tables.read(u"ras_cl", {col::rasd, col::cst, col::vid}),
        [](ConstRow row) { return row[col::rasd].trimmed() + row[col::cst].trimmed() + row[col::vid].trimmed(); });
    const Lookup accounts(scheme, trimmed(col::chet));
    tables.update(u"m_125", columns, [&](Row row) {
        const auto lines = accounts.all({row[f_chet].trimmed()});
        for (ConstRow line : lines) {
            if (one_of(line[col::rasdel], 1, 2, 3)) row[col::rasdel] = line[col::rasdel];
        }
        for (ConstRow line : lines) {
            for (const QChar digit : QString::number(line[col::rasdel]).left(2)) {
                const bool fits = (digit == u'1' && incomes.contains(income_code(row))) ||
                                  (digit == u'2' && expenses.contains(code_proper(row)));
                if (fits && row[col::rasdel] == 0) row[col::rasdel] = digit.digitValue();
            }
        }
    });
}

void assign_participant_types(const TableEdits& tables, const Context& context) {
    constexpr TextColumn tipuch{u"tipuch"};  // тип участника бюджетного процесса
    const Columns columns{col::inn, tipuch};
    const auto is_filled = [&](ConstRow row) { return !is_blank(row[tipuch]); };
    if (context.OrgType() > OrganisationType::financial_body || tables.read(u"org_rek", columns).any(is_filled)) return;
    const QString own_type = context.OrgType() == OrganisationType::administrator         ? "РБС"
                             : context.OrgType() == OrganisationType::chief_administrator ? "ГРБС"
                                                                                          : "";
    tables.update(u"org_rek", columns,
                  [&](Row row) { row[tipuch] = context.is_consolidating(row[col::inn]) ? own_type : u"ПБС"_s; });
}

void number_cash_flow_lines(const TableEdits& tables, QStringView form, QStringView scheme) {
    constexpr IntColumn str_num1{u"str_num1"};
    const Columns columns{col::str_num, col::str_kod, str_num1};
    if (!tables.read(form, columns).any(equals(str_num1, 0))) return;
    const KeyOf key = [&](ConstRow row) { return QString::number(row[col::str_num]) + row[col::str_kod].trimmed(); };
    const Lookup lines(tables.read(scheme, columns), key);
    tables.update(form, columns, [&](Row row) {
        if (const auto line = lines.find(key(row))) row[str_num1] = (*line)[str_num1];
    });
}

}  // namespace

void remove_withdrawn_updates(const QString& year_folder) {
    for (const char* table : {"pril5v", "pril6v", "dop_clv"}) {
        QFile::remove(resolve_path(year_folder, u"NEWVOC/%1.dbf"_s.arg(table)));
    }
}

bool lacks_expense_kind_totals(const YearFolder& folder) {
    return folder.has(u"vid_ras") && !folder.read(u"vid_ras").any(is_total);
}

void new_sxem(const TableEdits& tables) {
    for (const char* form : {"725", "710", "738"}) tables.transaction().remove_file(u"CND_FNS_%1.xml"_s.arg(form));
    fill_empty_requisites(tables);
}

void new_sxem1(const TableEdits& tables, const Context& context, int month) {
    for (const auto scheme : {u"templ75", u"templ775"}) set_default_thresholds(tables, scheme, 1);
    for (const auto scheme : {u"templ75", u"templ775", u"templ69", u"templ769"})
        set_default_thresholds(tables, scheme, 2);
    if (month == 1) {
        tables.set(u"templ25", ColumnName(u"voc_kons"), false);
        tables.set(u"templ27", ColumnName(u"voc_lim"), true);
    }
    const Table settlement_scheme = tables.read(u"templ25", {col::str_num, col::chet, col::rasdel});
    move_other_income_account(tables, settlement_scheme);
    assign_settlement_sections(tables, settlement_scheme);
    assign_participant_types(tables, context);
    if (context.year() == 2018) {
        number_cash_flow_lines(tables, u"m_123", u"templ23");
        number_cash_flow_lines(tables, u"k_723", u"templ723");
        number_cash_flow_lines(tables, u"k_323", u"templ323");
    }
}

}  // namespace zelmina

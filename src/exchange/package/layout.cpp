/*
 * Settles what a package and its entries are called and which columns an export table has. The
 * name depends on the kind of organisation this station serves and on whether the INN is its own
 * or a subordinate's; the sending and the expecting side each have their own function for it. The
 * table's structure is put together from the loaded report, the organisation directory and a few
 * fixed fields.
 */
#include "exchange/package/layout.h"

#include "base/text.h"
#include "reports/engine/creport.h"

namespace zelmina {
namespace {

constexpr int local_budget_length = 8;  // the district's code and then the budget's own

// An INN without its region, in the eight letters that a file's name once had.
QString without_region(const QString& inn) {
    // Positions count from 1: "7701234567" gives "01234567".
    return slice(inn, 3, 8).trimmed();
}

// An empty INN, or one of the station's own, means the station itself. A financial body also goes
// by its KodB, so that code is not a subordinate either.
bool is_subordinate(const Context& context, const QString& inn) {
    if (inn.isEmpty() || one_of(inn, context.kppp(), context.inn())) return false;
    if (context.OrgType() == OrganisationType::budgets)
        return inn.size() == local_budget_length && inn.startsWith(context.KodB());
    return context.OrgType() != OrganisationType::financial_body || inn != context.KodB();
}

QString package_code(const Context& context, const QString& inn) {
    // For a local budget the district's four characters are cut off: "12345678" gives "5678".
    if (is_subordinate(context, inn)) return inn.size() == local_budget_length ? inn.sliced(4) : without_region(inn);
    // Relies on the order of the OrganisationType values.
    if (context.OrgType() >= OrganisationType::financial_body) return context.KodB();
    return context.inn().size() > 9 ? without_region(context.inn()) : context.inn();
}

// The receiver may lack the sender's target articles, and takes their names from the package.
bool carries_article_names(const QString& ei_alias) {
    return ei_alias.contains(u"f117_r") || ei_alias.contains(u"f127_r");
}

}  // namespace

QString package_table_entry(QStringView ei_alias) {
    return ei_alias.toString().toLower() + ".dbf";
}

QString package_note_entry(QStringView templ_name) {
    return templ_name.toString() + ".xls";
}

QString sent_package_name(const Context& context, const QString& inn) {
    return package_code(context, inn.trimmed()) + ".zip";
}

QString expected_package_name(const Context& context, const QString& inn) {
    const QString code = inn.trimmed();
    if (context.OrgType() == OrganisationType::budgets && code.size() > 4) return code.sliced(4) + ".zip";
    return (code.size() < 9 ? code : without_region(code)) + ".zip";
}

Columns exchanged_columns(const creport& report) {
    Columns columns;
    for (const ReportColumn& column : report.description().columns) {
        // A field that the description lists twice is taken once, at its first place; one that the
        // loaded rows lack is passed over.
        if (column.is_exchanged && report.rows().has(column.field) && !contains(columns, column.field)) {
            columns.push_back(column.field);
        }
    }
    return columns;
}

Table export_structure(const creport& report) {
    using namespace package_col;
    const Table& working = report.rows();
    const Table org = report.context().folder().structure(u"org");
    // Fields are copied from the tables that the values come from, so their definitions agree.
    Table table({working.field(col::month_n), org.field(col::inn), org.field(org_name), org.field(col::plat_mark),
                 logical_field(col::calc_mark), text_field(mdk, 254)},
                report.form().ei_alias);
    for (const ColumnName& column : exchanged_columns(report)) table.add_column(working.field(column));
    if (working.has(col::str_num)) table.add_column(working.field(col::str_num));
    if (carries_article_names(report.form().ei_alias)) {
        table.add_columns({text_field(st_name, 254), text_field(st_name1, 254)});
    }
    return table;
}

}  // namespace zelmina

/*
 * Builds display tables from saved files, each as a fresh copy that the caller owns. The scheme
 * switches go from the offered options to a form with data, and from there to the form's scheme.
 * Formula tables are read whole, sorted, and then have their codes rewritten by table name.
 * Postings are appended to one fixed layout, which also decides the columns read from the files,
 * and are cleaned up after both files are in.
 */
#include "control/listings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "app/codes.h"
#include "app/form_list.h"
#include "app/lookups.h"
#include "app/turnover_files.h"
#include "base/error.h"
#include "base/text.h"
#include "control/formula_control.h"
#include "control/line_codes.h"
#include "control/result.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

// Scheme switches.

bool is_made_here(const Context& context, const FormRow& form) {
    // Splitting leaves whole statuses, so "3,4(1)" gives "3" and "4(1)", and a search for "4" does
    // not find "4(1)".
    static const QRegularExpression separators("[,*]");
    const QStringList statuses = form.org_type.split(separators);
    if (context.OrgType() == OrganisationType::budgets) return statuses.contains(u"5") || statuses.contains(u"4");
    return statuses.contains(u"3") ||
           (context.OrgType() == OrganisationType::financial_body &&
            statuses.contains(context.budget_level() == BudgetLevel::city_district ? u"4(1)" : u"4"));
}

// Rows in the table are not enough: one of them must have a positive organisation id and pass the
// form's selector. A table filled only for another selector counts as no data.
bool has_data(const Context& context, const FormRow& form, int month) {
    const Columns telling{col::org_id,        ColumnName(u"f_chet"),  ColumnName(u"dk"),
                          ColumnName(u"tip"), ColumnName(u"rasdeln"), ColumnName(u"rasds")};
    return read_if_present(context.folder(), form.param_str, {.columns = telling, .month = month})
        .any([&](ConstRow row) { return row[col::org_id] > 0 && form.selector.matches(row); });
}

// The form itself or, when it is made by accounts, the first of them that has data.
const FormRow* form_with_data(const Context& context, const QString& form_num, int month) {
    // The order of the form list decides which form wins. `has_data` reads a table, so it stands
    // last, after the tests that need only the form's own row.
    for (const FormRow& form : context.forms().rows()) {
        const bool is_meant = form.form_num == form_num || (form.is_account() && form.parent_n == form_num);
        if (is_meant && !form.sxema.isEmpty() && !form.ei_alias.isEmpty() && is_made_here(context, form) &&
            has_data(context, form, month)) {
            return &form;
        }
    }
    return nullptr;
}

// Formulas.

void replace_codes(Table& rows, const TextColumn& column, const std::map<QString, QString>& texts,
                   const RowTest& test = {}) {
    // The column is widened to 10 characters before anything is written, as a replacement such as
    // a date can be longer than the code it replaces.
    rows.alter_column(column, text_field(column, 10));
    for (Row row : rows) {
        // One lookup for each row keeps replacements from chaining. With "13" to "16" and "16" to
        // "20" in the same map, a "13" ends as "16" and is not taken on to "20".
        const auto text = texts.find(row[column].trimmed());
        if (text != texts.end() && (!test || test(row))) row[column] = text->second;
    }
}

// Turnover files.

Table empty_turnover() {
    // A column added here is also asked for from the turnover files, because `add_postings` reads
    // the columns of this layout.
    const auto text = [](const char16_t* name, int width) { return text_field(ColumnName(name), width); };
    const auto date = [](const char16_t* name) { return date_field(ColumnName(name)); };
    return {text(u"mes", 2),     text(u"nd", 12),
            text(u"nk", 12),     number_field(ColumnName(u"gsum"), 16, 2),
            text(u"adm", 3),     text(u"rasdd", 20),
            text(u"adm1", 3),    text(u"rasdd1", 20),
            text(u"rasdr", 5),   text(u"cst", kolscst + 1),
            text(u"cstv", 9),    text(u"st", 4),
            text(u"rasdr1", 5),  text(u"cst1", kolscst + 1),
            text(u"cstv1", 9),   text(u"st1", 4),
            text(u"ist", 20),    text(u"ist1", 20),
            text(u"rk", 3),      text(u"dopkod", 4),
            text(u"dkd", 30),    text(u"dkdr", 30),
            text(u"dkd1", 30),   text(u"dkdr1", 30),
            text(u"rasddr", 22), text(u"rasddr1", 22),
            text(u"im", 254),    text(u"grbs", 3),
            text(u"grbs1", 3),   text(u"ved", 4),
            text(u"okato", 20),  text(u"n_org", 100),
            text(u"nd0", 10),    date(u"dd0"),
            date(u"dv"),         text(u"bchet", 23),
            text(u"nbank", 3),   text(u"v_b", 8),
            date(u"dgash"),      text(u"formo", 40),
            text(u"inn", 17),    text(u"korg", 40),
            text(u"org", 250),   logical_field(col::calc_mark),
            text(u"col_p", 1),   text(u"prik", 4)};
}

void add_postings(Table& rows, const QString& file) {
    if (QFileInfo::exists(file)) rows.append(read_dbf(file, {.columns = rows.columns()}));
}

}  // namespace

Table scheme_switches(const Context& context, int month) {
    using namespace switch_col;
    constexpr std::array switches{voc_adm, voc_adm1, voc_kodp, voc_itog};
    Table rows{text_field(form_num, 20)};
    for (const FlagColumn& column : switches) rows.add_column(logical_field(column));

    // A blank option in `klassot` means that the form does not offer it. A row with all options
    // blank is passed over before any search for data, which would read tables.
    for (const Table composition = read_if_present(context.folder(), u"klassot"); ConstRow offer : composition) {
        const auto is_offered = [&](const FlagColumn& column) { return offer.get(column).has_value(); };
        if (std::ranges::none_of(switches, is_offered)) continue;
        const FormRow* form = form_with_data(context, offer[form_num].trimmed(), month);
        if (!form) continue;

        // Section 0, also used when `rasdel` is blank, takes the scheme's first line whatever its
        // section. Otherwise the first line of that section gives the values.
        const int section = offer.get(col::rasdel).value_or(0);
        const Table scheme = read_if_present(context.folder(), form->sxema);
        const auto in_section = [&](ConstRow line) { return section == 0 || line.get(col::rasdel) == section; };
        // The row carries the form number of the offer, even when the data and the scheme came
        // from one of the forms by accounts.
        const Row row = rows.append({{form_num, offer[form_num]}});
        // False stands for an option switched off, one not offered and one without a scheme line
        // alike.
        for (const FlagColumn& column : switches)
            row[column] = is_offered(column) && scheme.first(column, in_section) == true;
    }
    return rows;
}

Table formula_listing(const Context& context, QStringView table, int month) {
    using namespace control_col;
    // Sorting comes first, while the codes are still as saved; the replacements below change texts
    // and not the order of rows.
    Table rows = context.folder().read(table).sorted_by({nin});
    if (table == u"mdk") {
        ControlTables tables(context.folder(), month);
        show_line_codes(rows, tables, context.year());
    } else if (one_of(table, u"mdkgod", u"mdkgod33")) {
        // As the runs show them; the listing of the institutions' formulas leaves a "4" as it is.
        std::map<QString, QString> dates = period_dates(context.year(), month);
        if (table == u"mdkgod33") dates.erase("4");
        replace_codes(rows, ngod, dates);
    } else if (table == u"mdkufgod") {
        // For 2024, "0" becomes "2023" and "1" becomes "2024". The column numbers in `ngr` are
        // changed only on the rows of form f_317.
        replace_codes(rows, ngod, {{"0", QString::number(context.year() - 1)}, {"1", QString::number(context.year())}});
        replace_codes(rows, ngr, {{"18", "22"}, {"17", "21"}, {"16", "20"}, {"13", "16"}}, equals(kodf, "f_317"));
    }
    return rows;
}

// An `Error` from the organisation's own file goes on to the caller. One from the budget's file is
// shown as a warning, and the postings already read are still returned.
Table turnover_listing(const Context& context) {
    const QString& folder = context.workplace.dfoxusf;
    Table rows = empty_turnover();
    if (!context.inn().isEmpty()) add_postings(rows, turnover_file(folder, context.inn()));
    try {
        if (!context.KodB().isEmpty()) add_postings(rows, budget_turnover_file(folder, context.KodB()));
    } catch (const Error& error) {
        context.dialogs().inform({.text = error.message(), .icon = Icon::warning});
    }

    // Rows blank in both `nd` and `nk` are dropped; a row with one of them filled stays.
    rows.erase_if([](ConstRow row) { return is_blank(row[TextColumn(u"nd")]) && is_blank(row[TextColumn(u"nk")]); });
    for (const TextColumn& code : {TextColumn(u"adm"), TextColumn(u"adm1"), TextColumn(u"rk")}) {
        rows.update([&](ConstRow row) { return is_blank(row[code]); }, [&](Row row) { row[code] = u"000"_s; });
    }
    // Whatever mark a file held is cleared, so each listing starts with no row marked.
    rows.fill(col::calc_mark, false);
    return rows;
}

}  // namespace zelmina

/*
 * Reads options and labels out of the report's scheme, rewrites codes before lines are grouped,
 * and finds what a new report can start from. The option readers answer false for an absent column
 * or value, so a caller can use them without testing the scheme first. The code functions take the
 * options as plain arguments, which lets a part apply one choice to many lines. An earlier month's
 * lines replace the rows in hand only once the user has agreed to them; otherwise the rows stay as
 * they were.
 */
#include "reports/budget/f324/f324.h"

#include "app/row_terms.h"
#include "calc/zapot.h"
#include "table/amounts.h"

namespace zelmina::f324 {

QString grand_total_name(const Table& scheme, int section) {
    return scheme.first(col::k_name, equals(col::rasdel, section)).value_or(QString());
}

bool section_option(const Table& scheme, int section, const FlagColumn& option) {
    if (!scheme.has(option)) return false;
    return scheme.first(option, equals(col::rasdel, section)).value_or(false);
}

bool scheme_option(const Table& scheme, const FlagColumn& option) {
    if (!scheme.has(option)) return false;
    return scheme.first(option).value_or(false);
}

QString totalled_administrator(const QString& code, bool voc_adm, bool voc_adm1, const QString& kppp) {
    // This test comes first, so without `voc_adm` the zeros win over `voc_adm1`: 07320225027
    // becomes 00020225027.
    if (!voc_adm && !code.isEmpty()) return u"000"_s + code.mid(3);
    if (voc_adm1 && !kppp.isEmpty()) return kppp.rightJustified(3, u'0') + code.mid(3);
    return code;
}

QString summed_administrator(const QString& code, bool voc_adm, bool voc_adm1, const QString& kppp) {
    if (!voc_adm && !code.isEmpty()) return u"000"_s + code.mid(3);
    if (voc_adm && voc_adm1 && !kppp.isEmpty()) return kppp + code.mid(3);
    return code;
}

QString without_programme(const QString& article, bool keeps_empty) {
    if (keeps_empty && article.trimmed().isEmpty()) return article;
    // 0123456789 gives 0000056789. Characters after the tenth are dropped, and an empty article
    // that is not kept turns into 00000.
    return u"00000"_s + article.mid(5, 5);
}

Calculation TransferPart::from_postings() {
    if (!org_id()) return {};
    return zapot(context(), calculation_order());
}

bool TransferPart::sums_others() const {
    return vbd() == digit_of(Funding::budget) && consolidates(context(), organisation());
}

bool TransferPart::holds_saved_lines(const RowTest& counts) const {
    return folder().read(form().param_str, {.organisations = {{org_id()}}, .month = month()}).any(counts);
}

bool TransferPart::starts_from_earlier(const RowTest& counts, const Columns& key, const Columns& cleared) {
    const bool carries_sums = scheme_option(scheme(), voc_sum);
    const QString with_sums = carries_sums ? u" с переносом сумм "_s : QString();
    struct Source {
        int month;
        QString question;
        bool own;
    };
    const std::vector<Source> sources{
        {month() - 3, "Сформировать отчет из данных прошлого квартала" + with_sums + "?", true},
        {month() - 1, "Сформировать отчет из данных прошлого месяца" + with_sums + "?", true},
        {month(), "Сформировать отчет из данных текущего месяца?", false}};
    for (const Source& source : sources) {
        // The search stays within the year: in February the first source is month -1 and is
        // skipped, while January is still offered.
        if (source.month < 1) continue;
        Table rows = folder().read(form().param_str, {.month = source.month});
        rows = rows.filter([&](ConstRow row) { return (row[col::org_id] == org_id()) == source.own; });
        if (!rows.any(counts)) continue;
        // A refused question moves on to the next source, so up to three may be asked.
        if (!dialogs().confirm({source.question})) continue;
        rows = own_form(rows.distinct(key)).sorted_by(key);
        for (Row row : rows) {
            if (!source.own) {
                clear_amounts(row, amount_columns(rows));
            } else if (!carries_sums) {
                clear_amounts(row, cleared);
            }
            row[col::id] = 0;
            row[col::str_num] = 1;
        }
        set_rows(rows);
        return true;
    }
    return false;
}

}  // namespace zelmina::f324

// 0503771 by hand: the pickers of accounts, budget codes and kinds of investment.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "reports/institutions/f771/f771.h"

namespace zelmina::f771 {
namespace {

// Read from the scheme line of the sources section and compared with the last three characters of
// a source code; a blank value admits them all.
constexpr TextColumn filtt1{u"filtt1"};  // the КОСГУ of the sources offered

// The code that an entry of the expense classifier gives: administrator, section, article and kind.
QString expense_code(ConstRow entry) {
    // The widths add up to the 20 characters that the form demands of a code: 001, 0702, ten
    // characters of article and 244 give 001, 0702, the article, 244 in one string.
    return slice(entry[col::ved], 1, 3) + slice(entry[col::rasd], 1, 4) + slice(entry[col::cst], 1, 10) +
           slice(entry[col::vid], 1, 3);
}

// The expense codes cut to what the section keeps, once for each administrator.
Table cut_expense_codes(const Table& classifier, int kept) {
    // The filter gives a table of its own, so the zeros written below do not touch the classifier
    // passed in.
    Table codes = classifier.filter(is_detail);
    for (Row code : codes) {
        const QString section = code[col::rasd];
        // Whole fields are blanked, not single characters: with 2 kept, section 0702 becomes 0700;
        // with 3 or more it stays 0702. The fields keep their width, so the code built from them
        // stays at 20 characters.
        code[col::rasd] = kept == 0 ? "0000" : kept <= 2 ? slice(section, 1, 2) + "00" : section;
        if (kept < 5) code[col::cst] = QString(10, u'0');
        if (kept < 12) code[col::vid] = "000";
    }
    // With nothing kept the codes differ at most by administrator, and one row is offered in all,
    // not one for each of them.
    if (kept == 0) return codes.distinct({}).filter([](ConstRow code) { return code.index() == 0; });
    // Codes that became equal above are shown once: with 2 kept, 0702 and 0709 of one
    // administrator are both 0700.
    return codes.distinct([](ConstRow code) { return Key{slice(code[col::ved], 1, 3), expense_code(code)}; });
}

}  // namespace

// Builds the picker that describe() attaches to a column. The offer runs later, when the user
// picks, so it holds the column by value and reads the scheme and the dictionaries afresh at that
// moment; it also holds this, so the report must outlive the picker.
CodePicker b_771::picker(const ColumnName& column) const {
    const auto offer = [this, column](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        // The section decides which list fits, so a total or a row without a section gets none.
        if (!current || is_total(*current) || (*current)[col::rasdel] == 0) return std::nullopt;
        const int section = (*current)[col::rasdel];
        const QString account = (*current)[col::chet];

        if (column == col::chet) {
            Table accounts = folder().read(u"pbchet").filter(is_detail);
            // The first digit becomes the report's own kind and the last three become zeros, the
            // shape that from_postings gives its accounts: with kind 4, 120451000 turns into
            // 420451000. Accounts that become equal are then offered once.
            for (Row entry : accounts) entry[col::chet] = vbd() + slice(entry[col::chet], 2, 5) + "000";
            const QString groups = account_groups();
            return PickOffer{.request = {.form_voc = "FVoc_Chet",
                                         .filter =
                                             [groups](ConstRow entry) {
                                                 return groups.isEmpty() ||
                                                        occurs(slice(entry[col::chet], 2, 3), groups);
                                             },
                                         .rows = accounts.distinct({col::chet})},
                             .take = [](Row row, ConstRow entry) { row[col::chet] = entry[col::chet]; }};
        }
        if (column == kind_name || column == kind_code) {
            // The kind depends on the account already on the row, so it can only be replaced
            // there, not start a new row.
            if (!replaces) return std::nullopt;
            if (account.isEmpty())
                return PickOffer{.refusal = Message{"Не заполнен код счета и код БК в гр.1", "Возврат"}};
            // Digits 2 to 4 of the account: 420451000 gives 204, and only kinds listed under 204
            // are shown.
            const QString group = slice(account, 2, 3);
            return PickOffer{.request = {.form_voc = "FKlas_171",
                                         .filter =
                                             [group](ConstRow entry) {
                                                 return is_detail(entry) && entry[col::chet].trimmed() == group;
                                             }},
                             .take = [](Row row, ConstRow entry) {
                                 // Name and code are written together, whichever of the two
                                 // columns was picked from, so they cannot disagree.
                                 row[kind_name] = entry[col::k_name];
                                 row[kind_code] = entry[col::kod];
                             }};
        }
        if (column != col::kod) return std::nullopt;
        if (section == of_expenses) {
            return PickOffer{.request = {.form_voc = "FVoc_Ras_cl",
                                         .rows = cut_expense_codes(folder().read(u"ras_cl"),
                                                                   std::min(kept_characters(section), 14))},
                             .take = [](Row row, ConstRow entry) { row[col::kod] = expense_code(entry); }};
        }
        if (section != of_sources) return std::nullopt;
        Table sources = folder().read(u"ist_fin").filter(is_detail);
        // Padding gives every code characters 18 to 20, which the filter reads, and the full
        // length that the form checks.
        for (Row entry : sources) entry[col::kod] = entry[col::kod].leftJustified(20, u'0');
        const QString groups = scheme().first(filtt1, equals(col::rasdel, of_sources)).value_or(QString()).trimmed();
        const int kept = std::min(kept_characters(section), 14);
        return PickOffer{.request = {.form_voc = "FVoc_Ist",
                                     .filter =
                                         [groups](ConstRow entry) {
                                             return groups.isEmpty() || occurs(slice(entry[col::kod], 18, 3), groups);
                                         },
                                     .rows = sources.distinct({col::kod}).sorted_by({col::kod}),
                                     .shown = {col::kod, col::k_name, col::calc_mark}},
                         .take = [replaces, kept](Row row, ConstRow entry) {
                             const QString code = entry[col::kod];
                             // With 14 kept, 00101050000000000510 replaces the code as
                             // 00101050000000000000: 3 characters of administrator, 14 kept, 3
                             // zeros. A code that does not replace one goes in uncut.
                             row[col::kod] = replaces ? code.left(3) + code.mid(3, kept).leftJustified(17, u'0') : code;
                         }};
    };
    return {.offer = offer,
            .added = CodePicker::Added::at_end,
            .inherited = {col::rasdel, col::chet, col::kod, col::str_num, col::calc_mark, col::org_id, col::month_n},
            .fills_current = [](ConstRow row) { return row[col::kod].isEmpty(); },
            .order = CodePicker::Order::candkey};
}

}  // namespace zelmina::f771

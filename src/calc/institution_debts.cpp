/*
 * Reads the options of the debts scheme and cuts the codes of detail rows to what they allow.
 * `DebtScheme::of` must come first, since `shape` relies on the lines, options and lengths it
 * stores. The last two functions build the terms and accounts of one side from the tables of a
 * year's folder.
 */
#include "calc/institution_debts.h"

#include "app/lookups.h"
#include "app/row_terms.h"
#include "calc/scheme_options.h"
#include "storage/year_folder.h"

namespace zelmina::institution_debts {
namespace {

using namespace debt_col;

constexpr TextColumn k_chet{u"k_chet"};
constexpr FlagColumn voc_kosgu{u"voc_kosgu"};  // the codes keep their КОСГУ or kind of expense

const QString ten_zeros(10, u'0');
const QString seventeen_zeros(17, u'0');

}  // namespace

DebtScheme DebtScheme::of(const Table& templ769) {
    DebtScheme scheme;
    scheme.lines = templ769.filter(equals(rasdeln, 1));
    // An option with no value to read counts as off, so an empty scheme keeps no codes and `shape`
    // blanks them.
    const auto first = [&](const FlagColumn& option) { return scheme.lines.first(option).value_or(false); };
    scheme.keeps_codes = first(scheme_col::voc_bk);
    scheme.keeps_administrator = first(scheme_col::voc_adm);
    scheme.chief_administrator = first(scheme_col::voc_adm1);
    scheme.kosgu = first(voc_kosgu);
    scheme.lengths = CodeLengths(scheme.lines, col::rasdel);
    return scheme;
}

// Asked for each section, whereas the `kosgu` field holds one answer for the whole scheme. A
// section without lines gives false.
bool DebtScheme::keeps_kosgu(int section) const {
    return lines.first(voc_kosgu, equals(col::rasdel, section)).value_or(false);
}

QString DebtScheme::monetary_accounts() const {
    // The list stands on the line whose template of accounts is nine characters long, in whichever part.
    return lines.first(k_chet, [](ConstRow line) { return !is_blank(line[k_chet]); }).value_or(QString());
}

void DebtScheme::shape(Table& rows, bool incomes) const {
    for (Row row : rows) {
        if (row[col::rasdel] != 0) continue;
        if (!keeps_codes) {
            row[rasdell] = 0;
            row[kodbk] = QString(20, u' ');
            continue;
        }
        const int section = row[rasdell];
        if (section == 1 && !incomes) {
            // A sum of saved reports keeps their income codes, but not the administrators that the scheme leaves out.
            if (!keeps_administrator && !row[kodbk].trimmed().isEmpty()) row[kodbk] = overlay(row[kodbk], 1, u"000");
            continue;
        }
        // Codes are cut by fixed positions below, so a short one is first padded to 20 characters.
        QString code = row[kodbk].leftJustified(20, u' ');
        if (!keeps_administrator) code = overlay(code, 1, u"000");
        const QString ending = keeps_kosgu(section) ? code.mid(17, 3) : u"000"_s;
        const int kept = length(section);
        if (section == 1) {
            code = kept == 0 ? seventeen_zeros : code.left(17) + ending;
        } else if (section == 2) {
            // Both kept forms fill 20 characters. A length of 4 gives 7 + 10 + 3: the
            // administrator with the next four characters, ten zeros, the ending. A length of 10
            // gives 3 + 4 + 10 + 3, with zeros in place of those four characters.
            code = kept == 4    ? code.left(7) + ten_zeros + ending
                   : kept == 10 ? code.left(3) + u"0000"_s + code.mid(7, 10) + ending
                                : seventeen_zeros + ending;
        } else if (section == 3) {
            // A length of 14 fills the code exactly, as 3 + 14 + 3; a longer one would run past 20
            // characters, hence the cut.
            code = kept == 0 ? seventeen_zeros + ending : (code.left(3) + code.mid(3, kept) + ending).left(20);
        }
        row[kodbk] = code;
    }
}

DebtSide side_terms(const YearFolder& folder, QStringView dk) {
    return DebtSide::of(dk, read_if_present(folder, u"templ730"));
}

DebtAccounts side_accounts(const YearFolder& folder, const DebtSide& side, QStringView vbd,
                           bool results_on_either_side) {
    return DebtAccounts(folder.read(u"pbchet1"), folder.read(u"pril69"), side, vbd, results_on_either_side);
}

}  // namespace zelmina::institution_debts

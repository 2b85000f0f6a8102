#pragma once

// The shaping of budget classification codes. An income or source code has 20 characters: administrator (1-3),
// classification (4-13, the budget level at 12-13), sub-kind (14-17) and analytic group (18-20).

#include <QSet>

#include "table/table.h"

namespace zelmina {

class Lookup;

// The kind of expense under which an institution pays for a financial asset it buys (a security, a share): no expense,
// and so no obligation and no debt of an expense.
inline constexpr QStringView financial_asset_kind = u"000";
inline bool is_financial_asset_kind(QStringView kind) {
    return kind.trimmed() == financial_asset_kind;
}

// What the administrator part of every code becomes: "000" when administrators are not kept, `kppp` when the chief
// administrator's code is to stand in their place, and empty when codes stay as they are.
QString common_administrator(bool keeps_administrator, bool takes_kppp, const QString& kppp);

// Writes it over the first three characters of the codes that are not empty; an empty one changes nothing.
QString with_administrator(const QString& code, const QString& administrator);
void set_administrator(Table& rows, const TextColumn& code, const QString& administrator);

// Some code begins with an administrator; there are codes, and all of them begin with "000".
bool names_administrators(const Table& rows, const TextColumn& code);
bool lacks_administrators(const Table& rows, const TextColumn& code);
// Tells the user that a saved plan has its administrators otherwise than the calculation keeps them.
QString plan_disagreement(const TextColumn& code, bool keeps_administrator);

// Turns the sub-kind of a code into "0000", unless the classifier reports under that very code.
class SubKindFold {
public:
    explicit SubKindFold(const Table& classifier);

    QString operator()(const QString& code) const;
    void apply(Table& rows) const;

private:
    QSet<QString> reporting_codes_;
};

// The same for every code that is not empty.
void drop_sub_kind(Table& rows);

// The entry of a classifier that is looked up by the code without its administrator (characters 4 to 20): the
// code's own, else the one of its kind with the sub-kind "0000".
std::optional<ConstRow> classifier_entry(const Lookup& classifier, QStringView code);

// Administrator, section, target article and kind as one code of 20 characters, and back.
QString expense_code(ConstRow row);
void set_expense_code(Row row, QStringView code);

// Expense codes to offer in the picker of their classifier, which shows a code by its parts: an empty table with the
// classifier's columns, and the row of a code of 20 characters added to it with its KOSGU and name.
Table expense_code_offers();
void offer_expense_code(Table& offers, QStringView code, const QString& kosgu, const QString& name);

// The classifier of a section of codes (1 income, 2 expenses, 3 sources): the table that holds it and the name under
// which the code picker opens it. Any other section is taken for sources.
struct SectionClassifier {
    QString table;
    QString form_voc;
};
SectionClassifier section_classifier(int section);

// Turns the target articles and kinds that are not empty into zeros.
void drop_article_and_kind(Table& rows);

inline const Columns expense_code_parts{col::ved, col::rasd, col::cst, col::vid};

// The classification of an income or a source without its administrator and its sub-kind: characters 4 to 13
// and 18 to 20, by which a code is found in `dohod` and `ist_fin` whatever its administrator and sub-kind.
inline QString classification_of(QStringView code) {
    return slice(code, 4, 10) + slice(code, 18, 3);
}

// Code reduction by `kol_zn`: a code keeps its administrator and `kept` characters after it, and the rest of its 20
// becomes "0". Blanks inside the kept part stay; a code that is empty stays empty.
//
//     reduced_code(u"90101130000000110244", 4) == u"90101130000000000000"
QString reduced_code(QStringView code, int kept);

// The same for an expense code, which is cut by whole parts, the dropped ones turned into zeros: `kept` 0 keeps only
// the administrator, 1 or 2 the first two characters of the section, 3 or 4 the section, 5 to 11 the section and
// the target article, 12 and more everything.
//
//     expense_code_kept(u"90107021234567890244", 5) == u"90107021234567890000"
QString expense_code_kept(QStringView code, int kept);

// How many characters each section of codes keeps (1 income, 2 expenses, 3 sources), as the lines of a scheme say
// in `kol_zn`: the first line of each section counts, and a section without a line keeps none.
class CodeLengths {
public:
    CodeLengths() = default;
    // `lines` are those of one part of the scheme; `section` is the column that numbers the sections.
    CodeLengths(const Table& lines, const IntColumn& section);

    int of(int section) const;
    // The code of a row of that section, reduced. A section outside 1 to 3 leaves it as it is.
    QString reduce(QStringView code, int section) const;

private:
    std::array<int, 4> kept_ = {};
    std::array<bool, 4> known_ = {};
};

// The codes of a section's classifier (`section_classifier`) as a form keeps them, for its code picker: the
// administrator "000" where the form keeps none, the code proper cut to the characters that the section keeps, and
// each code so made once, under the name of its first row. Picking one then gives the line the code that it shows.
Table codes_as_kept(const Table& codes, int section, bool keeps_administrator, const CodeLengths& lengths);

}  // namespace zelmina

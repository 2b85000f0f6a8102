#pragma once

// What the sections of 0503172 share: the scheme line of a section, the shaping of source codes and the reading of
// the turnover file's postings on the accounts of credits and debt.

#include "calc/postings/postings.h"
#include "reports/engine/creport.h"
#include "reports/engine/report_column.h"

namespace zelmina::debt {

inline constexpr IntColumn rasdeln{u"rasdeln"};  // the section of the form

// What a section's line of the scheme says: how many characters of a source code it keeps, the group of accounts
// (characters 2 to 4) and the analytic groups of codes (characters 18 to 20) that it admits.
struct SectionLine {
    int kol_zn = 0;
    QString accounts;
    QString code_groups;

    // Whether the account is of the line's group.
    bool holds(QStringView account) const;
};

// The postings that have an account of one of the lines, as rows of `columns`: few of a month's are.
Table postings_of(const Postings& postings, const std::vector<SectionLine>& lines, const Columns& columns);

// The first line of the section, and of its data marker when one is given; none: nothing kept, nothing admitted.
SectionLine section_line(const Table& scheme, int section, std::optional<int> marker = std::nullopt);

// The administrator part that the scheme's first line gives every code: "000" where codes keep none, the chief
// administrator's code where it stands in their place, and empty where each keeps its own.
QString common_part(const creport& report);
// The chief administrator's code when the scheme puts it in place of every administrator; otherwise empty.
QString chief_part(const creport& report);

// A code rebuilt as the consolidation and the import do: the common administrator part (or the code's own), then
// `kept` characters of the source code padded with "0" to 17.
QString shaped_code(const creport& report, const QString& code, int kept);

// In the entry view a typed code loses its blanks, and one of other than 20 characters becomes its last nine,
// padded on the left with "0" to 20. Where the scheme says so, every code then takes the chief administrator's code.
QString normalised_code(const QString& code);

// The organisation's postings of the month that the instruction admits, or none when it has no turnover file. A
// financial body whose budget has a file of its own takes balances without a counterparty as 0.
std::optional<Postings> debt_postings(const creport& report, const Columns& columns);

// A side's account as the form keeps it: its first six characters and "000".
QString synthetic(const QString& account);

// The total line "Всего" of a section, for each organisation of the detail lines, with their balances summed.
void append_totals(Table& lines, int section, int marker, const Columns& balances);

// What a double click on the account of a line offers: the detail accounts of `chart` whose group (characters 2 to
// 4) occurs in `groups` (any without groups), under the report's kind of support and without their analytic code.
// `also` changes the line besides its account.
CodePicker account_picker(const creport& report, QStringView chart, const QString& groups,
                          std::function<void(Row)> also = {});
// What a double click on the code of a line offers: the sources of financing whose analytic group (characters 18 to
// 20) occurs in the groups that `groups` gives for the line (any without groups), taken in as `shaped` makes them.
CodePicker source_picker(const creport& report, std::function<QString(ConstRow line)> groups,
                         std::function<QString(const QString& chosen)> shaped);
// A chosen source code with its own administrator and `kept` characters of its source padded with "0" to 17; the
// chief administrator's code in place of its own where one is given.
QString picked_code(const QString& chosen, int kept, const QString& chief = {});

}  // namespace zelmina::debt

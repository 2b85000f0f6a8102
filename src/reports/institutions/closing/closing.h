#pragma once

// The arithmetic of the first part of the certificate on the closing of accounts: its lines from postings, the
// shaping of their codes, the lines that the scheme lays out, the totals and the checks of the codes. Kept apart from
// the report so that each step can be shown on a few rows.
//
// A line is an account (`chet`, nine characters: the kind of support, the synthetic account, the KOSGU) with, in
// sections 1 to 3, a budget code (`kod`, twenty characters: administrator, section and subsection, target article,
// KOSGU or expense kind). `c2`/`c3` are the debit and credit of the activity with targeted funds, `c4`/`c5` those of
// the state task and income-earning activity; `c6` to `c13` are the closing entries that follow from them. The
// correction columns `ckorbd` to `ckorvk` are summed with them and never entered.

#include <array>

#include "base/dialogs.h"
#include "table/table.h"

namespace zelmina {

class SectionKinds;

namespace closing {

inline constexpr AmountColumn ckorbd{u"ckorbd"}, ckorbk{u"ckorbk"}, ckorvd{u"ckorvd"}, ckorvk{u"ckorvk"};

struct Caption {
    AmountColumn field;
    QStringView text;
};
// The shown amount columns, in order, then the correction columns.
std::span<const Caption> captions();
std::span<const Caption> correction_captions();
// `c2` to `c17`, which the netting and the closing entries work on.
const Columns& amounts();
// Those and the correction columns: what is summed.
const Columns& summed();
// The columns that a line's mask blocks: `c2` to `c13`.
const Columns& masked();

// What the scheme says of codes and lines. The section options are read from the first line of each section of the
// first part, the others from the scheme's first line.
struct SchemeRules {
    bool keeps_administrator = false;   // voc_adm: the administrator part stays, else it becomes "000"
    bool nets = false;                  // voc_obor: each side of a line is netted against the other
    std::array<bool, 4> kosgu = {};     // of sections 0 to 3: codes keep their KOSGU or expense kind
    std::array<bool, 4> sections = {};  // voc_rasd of sections 1 to 3: codes keep their section and subsection
    std::array<int, 4> lengths = {};    // kol_zn of sections 1 to 3, at most 14
    bool kosgu30404 = false, kosgu30406 = false;  // accounts 304 04 and 304 06 keep their KOSGU

    static SchemeRules of(const Table& scheme);
};

// Whether the certificate reads a posting of the month: the institution's own, under instruction 33n, on neither
// side an account of settlements between the institution's own activities (`strio`).
bool is_read(ConstRow posting, const QString& inn);

// The scheme's part-1 lines reached by the institution's postings under instruction 33n, by account and code as the
// postings have them, with the section of expenses `rasd769` that each posting names. Postings with account
// 040130000 on either side are the closing entries themselves and are left out, and so are those on the accounts of
// settlements between the institution's own activities (`strio`). A line's condition `usl00` is tested on each found
// row, the sum of the postings of one debit `nd`, credit `nk`, code and section of expenses, which it may name; one
// that cannot be evaluated throws an Error naming the line.
Table from_postings(const Table& postings, const QString& inn, const Table& scheme);

// How the codes of found rows are shaped before they become lines.
struct CodeShaping {
    SchemeRules rules;
    QString chief_administrator = {};  // the administrator that every code takes; empty: each keeps its own
    QString own_section = {};          // the organisation's section and subsection, four digits
    bool consolidating = false;        // the rows are the members' sums, not postings
};

// The found rows (of postings or of the members) with their codes as the scheme keeps them, summed by part, section,
// account and code. Rows without any amount are left out.
Table shaped(Table found, const CodeShaping& shaping);

// The lines that the scheme lays out in every report: each part-1 line shown, and a line that keeps the KOSGU once
// for each account of the budget's chart `pbchet` whose KOSGU belongs to the line's section in `tspgs`.
Table scheme_lines(const Table& scheme, const Table& budget_chart, const Table& kosgu);

// The lines of a new report: the same, with the accounts of the institutions' chart `pbchet1` in place of the
// budget's, a line of section 0 for every account that one of the KOSGU lines has.
Table new_lines(const Table& scheme, const Table& chart, const Table& kosgu);

// The rows with the closing entries, a total line per account, the lines that the chart `pbchet1` admits for their
// kind of support, the scheme's masks, and last the grand total, which counts the lines that the chart leaves out
// and the amounts that the masks clear as well.
Table totalled(const Table& rows, const Table& scheme, const Table& chart, const SchemeRules& rules);

// The account of the total line above a detail line.
QString total_account(const QString& account);

// What the checks of the codes read.
struct CodeChecks {
    const Table& chart;                   // pbchet1
    const Table& pril5;                   // KOSGU and the expense kinds that go with it
    const SectionKinds* kinds = nullptr;  // sections and the expense kinds that go with them; none: not checked
    bool marks_accounts = true;           // digits 1, 3 and 6; not on the budget's own consolidated certificate
    bool keeps_income_sections = false;   // section 1's voc_rasd: a code without a section is wrong (digit 7)
};

// Digits of the error code `id`:
//   1  an expense whose section and expense kind `pril6` does not pair
//   3  an expense kind that goes with no KOSGU of the account; an income whose KOSGU the account does not list
//   6  the chart lists no KOSGU for the account, which exempts an income from digit 3
//   7  an income code without its section and subsection where the scheme keeps them
void check_codes(Table& lines, const CodeChecks& checks);

// A line of a coded section that has amounts but no code: the save refuses it.
bool lacks_code(ConstRow line);

}  // namespace closing
}  // namespace zelmina

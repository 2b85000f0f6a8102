#pragma once

// The analytic detail of credits and debt, one line for each account, source code, kind of debt instrument, document,
// repayment date and counterparty: section 3 of the budget's 0503172 and of the institution's 0503772. Both keep
// credits granted (data marker 2) and debt (3) in one table and break down the balances of their sections 1 and 2;
// what differs between them, a form says by overriding.

#include "calc/columns.h"
#include "reports/budget/f172/debt_codes.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::debt {

inline constexpr int analytic_section = 3, credits = 2, debts = 3, grand_total = 9;
inline constexpr TextColumn instrument{u"c2"}, document{u"c3"}, party_code{u"c8"}, party_name{u"c9"};
inline constexpr DateColumn document_date{u"c4"}, repayment{u"c7"};
inline constexpr AmountColumn year_start = col::c[5], period_end = col::c[6];
inline constexpr ErrorDigit start_differs{2}, end_differs{3};

// The balances of a line, and what tells one line of the detail from another.
const Columns& analytic_balances();
const Columns& analytic_key();
// The columns of a posting that the detail reads.
const Columns& analytic_posting_columns();

// A detail line with a balance at either date.
bool has_analytic_balance(ConstRow row);
// Whether a line lacks its kind of instrument, document number or date, or repayment date.
bool lacks_texts(ConstRow row);

class Analytics : public creport, public ExchangeHooks {
public:
    using creport::creport;

protected:
    // The columns, keys and consolidation; the form adds its save policy and print.
    FormDescription analytic_description(QStringView party_code_caption) const;
    // The printed columns of the detail.
    static std::vector<PrintColumn> analytic_print_columns(QStringView party_code_caption);

    Calculation from_members() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // A new report with last December's lines of the detail, when there are any and the user wants them; otherwise
    // the calculation.
    void open_with(std::optional<Table> carried);

    // One line for each side of a posting on the accounts of credits (claims, debit balances plus) or debt (credit
    // balances plus); a posting with one account is the balance it brought into the year. Summed by the key and the
    // counterparty's name; lines without balances are dropped.
    Table from_turnover(const Postings& postings) const;
    // Each line of the saved sections 1 and 2 of `table`, with their balances, to be broken down by document and
    // counterparty.
    Table from_sections(QStringView table) const;
    // What the user completed stays with the lines that a calculation lays out again: the kind of instrument and the
    // counterparty's code, which no posting gives, come from the line of the report as it stands with the same
    // account and source code, and of several such the one that agrees best in its document, repayment date and
    // counterparty. The administrator is left out of the comparison, since the totals may have put another there.
    Table with_completion(Table lines) const;
    // Marks, for each account and code, the lines whose balances differ from those of the same account and code in
    // the saved sections 1 and 2 of `table`; `with_totals`: the total lines of both sections count too.
    void reconcile(Table& lines, QStringView table, bool with_totals) const;

    // A code made of an administrator and `kept` characters of a source code padded with "0" to 17, as the scheme's
    // first line keeps administrators.
    virtual QString made_code(const QString& administrator, const QString& source, int kept) const;
    // The code of an imported line, which keeps what the file holds however the calculation codes its lines.
    virtual QString imported_code(const QString& administrator, const QString& source, int kept) const {
        return made_code(administrator, source, kept);
    }
    // The code of a saved line of sections 1 and 2 that becomes a line of the detail.
    virtual QString laid_out_code(const QString& code, int marker) const {
        Q_UNUSED(marker);
        return code;
    }
    // How many characters of a source code the members' lines keep.
    virtual int members_kept() const { return kept(); }
    // Of the first line of section 2: what the picker and the import keep of a code.
    int kept() const;

    // The chart that the accounts are picked from.
    virtual QStringView chart() const { return u"pbchet"; }
    virtual CodePicker code_picker() const = 0;
    CodePicker instrument_picker() const;
};

}  // namespace zelmina::debt

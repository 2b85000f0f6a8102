#pragma once

// 0503123, the report on cash flows: what it shares with its two analytic parts.

#include "calc/postings/postings.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/fixed_lines.h"

namespace zelmina {

namespace flow_col {

inline constexpr IntColumn str_num1{u"str_num1"};  // calculation number: the key of a line, since codes may repeat
inline constexpr AmountColumn this_year = col::c[4], last_year = col::c[5];

// Of the scheme `templ23`.
inline constexpr TextColumn kosgu{u"kosgu"};      // the further КОСГУ codes that the line takes
inline constexpr IntColumn dd{u"dd"}, kk{u"kk"};  // the factors of the two sides

// Of the analytic parts.
inline constexpr TextColumn line_code{u"str_voc"};
inline constexpr AmountColumn amount = col::c[5];
inline constexpr AmountColumn kont7{u"kont7"};  // контроль: what the saved 0503123 holds for the row

}  // namespace flow_col

// The sections of 0503123.
inline constexpr int cash_receipts = 1, cash_payments = 2, cash_balances = 3;

// The test that an amount is above zero on a line whose `znak` is "-", or below it on one with "+".
RowTest breaks_sign_rule(const AmountColumn& column);

// The month's postings that may be cash flows, with their КОСГУ completed and without the transfers through the cash
// desk. They have their accounts and codes, and the columns that the scheme's conditions name. `copies` keeps the files
// read in the year folder, when the report made from them is saved.
Postings cash_postings(const creport& report, const Table& templ23, std::function<void(Transaction&)>& copies);

// Where a posting with the financial body has an expense code on that side and no КОСГУ in `kosgu`, the account's.
void complete_kosgu(Postings& postings, const PostingSide& side, const TextColumn& kosgu);

// Whether this side of the posting is on one of the listed accounts, and the posting is no closing entry.
bool is_flow_on(ConstRow posting, const PostingSide& side, const QString& accounts);

// The columns of postings that a condition reads.
Columns columns_of_condition(const QString& condition);

// Column 4 by the rules of the scheme: `str_num1` and `c4`, a row for each line that postings reach.
Table cash_flows(const creport& report, const Postings& postings);

// The rows of an export table of cash flows as Keysystems numbers them: only those of the lines that the scheme
// gives a Keysystems code (`k_exp`), known by line code and name; where the КОСГУ matches too, the row takes that
// code. Keysystems books the other payments of line 301 under КОСГУ 290.
Table in_keysystems_lines(Table rows, const Table& scheme);
// The rows read from such a file as the form keeps them: the taxes of line 301 take the КОСГУ of their line again.
Table from_keysystems_lines(Table rows, const Table& scheme);

// Rows read from another program have no calculation numbers (`str_num1`): each row without one takes that of the
// scheme's line of its code and КОСГУ, its name telling apart the lines that share them. A row of no line keeps none.
void number_lines(Table& rows, const Table& scheme);

// A list of rows under the lines of a scheme, which explains figures of the saved 0503123.
class CashFlowAnalytics : public creport {
public:
    using creport::creport;

    // The picker itself says what is wrong with a total line.
    bool mdblclick(ConstRow row, const ColumnName& column) const override {
        return row.value(column).get_if<QString>();
    }

protected:
    Table saved_cash_flows() const { return saved_section(u"m_123"); }

    // The cell that codes are picked for: the one that was clicked, or the current one. Nothing, and the user is
    // told, when it is in a total line or there is none.
    std::optional<CodeCell> cell_to_pick_for(const std::optional<CodeCell>& clicked);

    // Codes are chosen for the cell by the picker that its column declares, or else by other_columns().
    void open_voc(const std::optional<CodeCell>& clicked) override;
    virtual std::optional<CodePicker> other_columns() const { return std::nullopt; }

    // A picker whose entries give a row their `fields`: the first chosen replaces those of the row, or each makes a
    // new row of the same line after it, with the row's `inherited` columns.
    struct Offered {
        PickRequest request;
        Columns fields;
    };
    static CodePicker codes_picker(std::function<Offered(ConstRow current)> offered, const Columns& inherited);

    void focus_on_first_error(const Table& lines);
};

// Парус and 1С, whose workbooks have printed line codes and no calculation numbers.
bool is_foreign_workbook(ImportSource source);

}  // namespace zelmina

#pragma once

// What the Криста export's preparation of one form has at hand: the run's request, the tables of the year folder,
// the steps of exchange/prepared/export_rows.h and the tables that it has made so far.

#include "exchange/krista/krista_run.h"
#include "exchange/prepared/export_rows.h"

namespace zelmina::krista {

using namespace prepared;

// The seven-character number of a form, 0503 and three digits, and what stands before and after it in the form
// list's key: "b_" + "0503730" + "", "" + "0503137" + "_d", "" + "0503710" + "2".
struct FormNumber {
    QString prefix;
    QString number;
    QString suffix;
};
std::optional<FormNumber> form_number(QStringView form_num);

// The forms that a block serves: a whole form number, and where given the prefix that the key must have and
// the start of its suffix.
struct FormTest {
    QString number;
    QString prefix = {};
    QString suffix = {};

    bool holds(const FormNumber& form) const;
};

class Preparation {
public:
    Preparation(const KristaSources& sources, const KristaRequest& request);

    const KristaRequest& request;
    const RowsRun run;

    // A table of the year folder; a missing one throws, naming it and the form.
    Table base(const QString& name) const;
    std::optional<Table> base_if_present(const QString& name) const;
    bool consolidated() const { return request.consolidated; }
    int organisation_type() const { return sources_.organisation_type; }
    const QString& second_kind() const { return sources_.second_kind; }
    const Table& directory() const { return directory_; }
    const Table& kinds() const { return kinds_; }

    // The rows of the month with at least one of the amounts not zero that pass `keep`, with their
    // organisation's columns, that meet the condition (a fragment of the request).
    Table month(const Table& base, const Columns& amounts, const RowTest& keep, const QString& condition) const;
    // The same without the directory, for the forms that are sent under our account alone.
    Table month_alone(const Table& base, const Columns& amounts, const RowTest& keep, const QString& condition) const;

    Table accounts(const Table& shaped) const { return with_facial_accounts(shaped, run); }
    // Grouped as the run says, and kept; nothing when the grouping is unknown.
    std::optional<Table> group(const Table& rows, const OutputTable& table);
    // Kept under its name, in place of a table of the same name made before.
    void put(Table table);
    // A table kept before under this name, to be changed where it stands.
    Table& kept(const QString& name);

    std::vector<Table> take() && { return std::move(tables_); }
    // The forms all of whose tables are empty, in the order in which they were prepared.
    std::vector<QString> forms_without_rows() const;
    const std::vector<std::pair<QString, QString>>& made() const { return made_; }

    QString form;  // the form being prepared, for messages

private:
    const KristaSources& sources_;
    Table directory_;
    Table kinds_;
    std::vector<Table> tables_;
    std::vector<std::pair<QString, QString>> made_;  // each form and the name of a table that it made
};

// The request's condition fragments joined into one condition, each without the "and" or ".and." that leads it.
QString joined_conditions(std::initializer_list<QString> fragments);

// Whether a block of budget forms runs for the node of the tree that the export is made for.
// `consolidated`: not monthly either, and only with the budget's consolidated report.
enum class Gate { any, not_monthly, quarterly, consolidated };

struct Block {
    std::vector<FormTest> forms;
    Gate gate;
    void (*prepare)(Preparation&);
    // The form's rows are taken as they stand and all sent under our account, without the directory.
    bool under_our_account = false;
};

// The blocks in the order in which they test each chosen form.
const std::vector<Block>& budget_blocks();       // the budget's forms and balances
const std::vector<Block>& note_blocks();         // the explanatory note's attachments and the consolidated forms
const std::vector<Block>& institution_blocks();  // the institutions' forms

// Common fields of the tables of the pages.
Field code_number(const ColumnName& name);  // the number of a code, N(20)
Field small_number(const ColumnName& name, int width);

// Texts as numbers: the whole number that a code's text begins with.
Value number_in(QStringView text);
// A cell as text, a number as its digits; empty when the table lacks the column.
QString text_in(ConstRow row, const ColumnName& column);
// The number of the text in a column, as a column of the page.
Shaped number_of_text(const ColumnName& name, const ColumnName& source);
// The same with its fraction kept to the kopeck, for a column that holds an amount.
Shaped amount_of_text(const ColumnName& name, const ColumnName& source);
Shaped fixed(const Field& field, Value value);

// The account of a row of a form of codes and accounts (0503171, 0503172, 0503771 ...): its own column where the
// form's table keeps one, otherwise the last nine characters of the code, after which an older layout kept it.
QString account_of(ConstRow row);

// "010" for line 10, "140" for line 140.
QString line_text(int line);

// The amount columns c<first> to c<last>, and the same kept as the form has them.
AmountColumn amount(int number);
Columns amounts(int first, int last);
std::vector<Shaped> kept_amounts(int first, int last);
std::vector<Shaped> operator+(std::vector<Shaped> left, const std::vector<Shaped>& right);

bool not_computed(ConstRow row);

// The amounts of the forms of debts (0503169, 0503769) as their tables keep them: at the start of the year (c2, of
// which long-term c3 and overdue c4), their increase (c55, through money c5 and otherwise c6) and decrease (c77, c7,
// c8), at the end of the period (c9 to c11) and at the same date a year before (c12 to c14).
Columns debt_amounts();

}  // namespace zelmina::krista

namespace zelmina::krista::kc {

// Columns of the tables of the pages that the forms' own tables do not declare.
inline constexpr TextColumn adm{u"adm"};            // the administrator, characters 1 to 3 of a code
inline constexpr IntColumn pst{u"pst"};             // the number of a row within its line or account
inline constexpr IntColumn kod1{u"kod1"};           // the same, in the tables of 0503164 and 0503182
inline constexpr AmountColumn pric{u"pric"};        // the form's column 6, under the name the system reads
inline constexpr AmountColumn proc_ot{u"proc_ot"};  // the percentage of execution
inline constexpr IntColumn den{u"den"};             // 0 for a monetary settlement, 1 for any other
inline constexpr TextColumn kod_ppp{u"kod_ppp"};    // a subdivision's code
inline constexpr TextColumn korrch{u"korrch"};      // the correspondent account
inline constexpr TextColumn f_chet{u"f_chet"};      // the account of a per-account form
inline constexpr TextColumn bchet{u"bchet"};        // a bank or personal account, or a total's caption
inline constexpr TextColumn dk{u"dk"};              // "д" debtors, "к" creditors
inline constexpr TextColumn kodbk{u"kodbk"};        // the budget classification code of a debt
inline constexpr TextColumn st_name{u"st_name"};
inline constexpr TextColumn ed_izm{u"ed_izm"};
inline constexpr TextColumn bal_name{u"bal_name"};
inline constexpr TextColumn str_kod{u"str_kod"};
inline constexpr TextColumn reg{u"reg"};  // the district's code
inline constexpr IntColumn str_num1{u"str_num1"};

}  // namespace zelmina::krista::kc

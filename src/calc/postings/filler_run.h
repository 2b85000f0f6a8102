#pragma once

#include <map>

#include "app/context.h"
#include "app/organisations.h"
#include "calc/calculation.h"
#include "calc/postings/postings.h"
#include "calc/postings/staged_rows.h"
#include "storage/selection.h"

namespace zelmina {

class Transaction;

// Which of the month's postings a form is filled from, when it is calculated for one organisation.
enum class PostingChoice {
    own_kind,            // those of its kind of support, without the rows that repeat others
    with_repeats,        // the same, with those rows
    all_kinds,           // the form has a column for each kind of support, or sums them all
    settlements,         // its own kind, and a financial body's balances by counterparty besides its transfers
    targeted_transfers,  // the same, with the federal transfers in place of those balances of 20551
};

// What is to be calculated from postings.
struct FillerRequest {
    QString fali = {};       // the base table of the form, in lower case; empty: all forms
    QString finn = {};       // the organisation; empty: every INN in the file of the settings' own
    QString fplat = {};      // its kind of support
    QString f_name125 = {};  // the account of 0503125; empty: all of them
    QString side = {};       // of a form with a debtors' and a creditors' side: "д" or "к"; empty: both
    int month = 0;
    PostingChoice choice = PostingChoice::own_kind;
};

// One calculation: the month's postings, read once, and what all its fillers know.
//
// Its changes of saved reports are only staged: a later filler sees them through saved(), and whoever ran it saves
// them with the reports' totals, or not at all.
class FillerRun : public FillerRequest {
public:
    FillerRun(const Context& workplace, const FillerRequest& request);

    const Context& context;
    Organisations organisations;
    SupportKinds kinds;

    QString grinn;       // the INN of the run
    QString grkrn;       // its budget code
    QString plat_mark1;  // the kind of support of the budget itself, Funding::budget
    SupportKind kind;    // the kind `fplat`, with the digits that the month's postings have in `vbdi`
    QString fot, fil;    // the organisation's turnover file, and the budget's own when it exists
    bool pruf = false;   // a financial body has merged the budget's own file

    Postings q255;                  // the month as prepared: all INNs and kinds
    Postings q01;                   // those selected for the run, with their kind of support
    Postings q02g;                  // the same, for the user: without balance companions, with the checks' marks
    Postings q324;                  // those for 0503324
    std::optional<Postings> qf125;  // a financial body's balances by counterparty
    Table qfk;                      // the expense codes that may be reported, as the last expense check left them
    // The postings of the budget's other organisations that 0503124 takes as the run's own; no other form sees them.
    Postings borrowed;

    // What the calculation of one form leaves for its save to delete.
    std::vector<ReplacedReport> replaced;

    bool all_forms() const { return fali.isEmpty(); }

    // 0 when the directory has no such row.
    int org_id(QStringView inn, QStringView plat_mark) const;
    int orgid() const { return org_id(finn, fplat); }
    int orgid1() const { return org_id(grinn, plat_mark1); }
    // A run without an INN has no organisation of its own but that of the settings.
    int own_id() const { return finn.isEmpty() ? orgid1() : orgid(); }
    // Whether the month has a posting of the organisation, whatever its instruction. A form whose rules read none of
    // them, those of instruction 191 alone among them, is emptied; only a month without them leaves it as it was.
    bool has_own_postings() const;
    // Gives rows their `month_n`, and the `org_id` of their `inn` with this kind of support, or with their own
    // `plat_mark`. Rows of an unknown organisation are dropped.
    Table with_organisations(Table rows, const QString& plat_mark = {}) const;

    // A scheme or a classifier, read once for all the forms that the station calculates until the table is written.
    // Not for those that a calculation adds to: `ved_cl`, `statya`, `ras_cl`.
    const Table& table(QStringView name) const;
    // An option of a scheme or of `ndnk`, from its first row or the first of a section. Null and absent are off.
    bool option(QStringView table, const FlagColumn& option, int section = 0) const;
    // What the conditions of a scheme's lines may name besides the columns of the row they test: the run's month
    // (`cur_mon`, and as two digits `grmes`), year (`grgod1`), organisation (`cur_org`, `cur_inn`, `cur_plat`), the
    // digits of the kinds of support it reports (`vvi`), and the accounts `r30406` and `r40103`.
    Names condition_names(const QString& digits) const;

    // Rows of a base table as they will be once saved. The selection must take whole rows.
    Table saved(QStringView table, const Selection& selection) const;
    void replace(QStringView table, const Selection& selection, const Table& rows = {});
    // Further work for the same transaction as the reports.
    void at_commit(StagedRows::Work work) { staged.add_work(std::move(work)); }

    StagedRows staged;

private:
    mutable std::map<QString, Table> tables_;
};

// The distinct `org_id` of the rows, ascending.
std::vector<int> organisations_of(const Table& rows);

}  // namespace zelmina

/*
 * Decides which forms a run calculates and takes each of them through the same steps. A constant
 * table pairs a saved table with its filler, precondition, code check and choice of postings, and
 * `dispatch` walks it from top to bottom, so the order of the entries is the order of calculation.
 * For an entry that is asked for, the precondition comes first, then the code check, the filler
 * and `write_back`, which hands the rows back or stages them. The two lookups at the end answer
 * from the same table which columns and postings a form needs, so that a form is described in one
 * place.
 */
#include "calc/fillers/dispatch.h"

#include "app/form_list.h"

#include "calc/columns.h"
#include "calc/fillers/preconditions.h"
#include "calc/postings/code_checks.h"
#include "calc/scheme_options.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

// Which of `provdoh`, `provras` and `provist` goes before the filler.
enum class Check { none, incomes, expenses, sources };
// Counts only in a run of all forms; a form that is named alone is made in any month, as
// `is_asked_for` returns before it looks here.
enum class InAllForms { always, in_december, never };

// Entries are written with designated initialisers, which must follow the order of declaration, so
// a new field has to be placed where the entries can name it in turn. `table` is the key of the
// lookups and must stay unique; `code` may repeat, as the three parts of 0503127 show.
struct Entry {
    QStringView table;
    QStringView code = {};  // how an all-forms run names it
    Filler filler = nullptr;
    Check check = Check::none;
    QStringView scheme = {};               // whose `voc_adm` the check follows; none: the same as the entry before
    bool (*before)(FillerRun&) = nullptr;  // warns or asks; false skips the form
    InAllForms in_all_forms = InAllForms::always;
    bool of_financial_body = false;  // only for a financial body and budgets
    bool may_lack_table = false;     // a year folder without its table goes without the form, and says nothing
    bool reads_only_codes = false;   // no counterparties or texts: alone, it reads the file faster
    Columns (*reads)() = nullptr;    // else, when it reads only these besides what every form does
    PostingChoice postings = PostingChoice::own_kind;
};

// The codes, counterparties and texts of both sides.
Columns columns_of_debts() {
    using namespace post;
    // The names need `post` in scope only here; the entries keep a pointer to this function, so
    // the sets are put together when a form asks for them and not while the constant table is
    // built.
    return income_codes + source_codes + Columns{n_org_d, n_org_k, im};
}

// The same, and the expense section that a newer file gives an income.
Columns columns_of_institution_debts() {
    return columns_of_debts() + Columns{post::rasd769};
}

// A form comes after those whose saved rows it reads.
// clang-format off
constexpr Entry entries[] = {
    {.table = u"kdoh_127", .code = u"0503127", .filler = zap127d, .check = Check::incomes,
     .scheme = u"templ27", .reads_only_codes = true},
    {.table = u"kras_127", .code = u"0503127", .filler = zap127r, .check = Check::expenses,
     .scheme = u"templ27", .before = warn_of_total_kinds_127, .reads_only_codes = true},
    {.table = u"kist_127", .code = u"0503127", .filler = zap127i, .check = Check::sources,
     .scheme = u"templ27", .reads_only_codes = true},
    {.table = u"bras_127", .code = u"0503127b", .filler = zap127br, .check = Check::expenses,
     .scheme = u"templ27"},
    {.table = u"bras_128", .code = u"0503128b", .filler = zap128br, .check = Check::expenses,
     .scheme = u"templ28"},

    {.table = u"mdoh_184", .code = u"0503184", .filler = zap184d, .check = Check::incomes,
     .scheme = u"templ84"},
    {.table = u"kras_128", .code = u"0503128", .filler = zap128r, .check = Check::expenses,
     .before = warn_of_total_kinds_128},
    {.table = u"kist_128", .code = u"0503128", .filler = zap128i, .check = Check::sources},
    {.table = u"k_128", .code = u"0503128", .filler = zap1283},

    {.table = u"mdoh_124", .code = u"0503124", .filler = zap124d, .check = Check::incomes,
     .scheme = u"templ24", .of_financial_body = true},
    {.table = u"mras_124", .code = u"0503124", .filler = zap124r, .check = Check::expenses,
     .scheme = u"templ24", .before = warn_of_total_kinds_124, .of_financial_body = true},
    {.table = u"mist_124", .code = u"0503124", .filler = zap124i, .check = Check::sources,
     .scheme = u"templ24", .of_financial_body = true},

    {.table = u"k_130", .code = u"0503130", .filler = zap130, .before = may_replace_230,
     .postings = PostingChoice::all_kinds},
    {.table = u"k_230", .filler = zap230, .before = may_replace_130, .in_all_forms = InAllForms::never,
     .postings = PostingChoice::all_kinds},
    {.table = u"g_130", .code = u"0503130s", .filler = zap130s<130>, .before = has_balance<130>,
     .postings = PostingChoice::all_kinds},
    {.table = u"g_230", .filler = zap130s<230>, .before = has_balance<230>, .in_all_forms = InAllForms::never,
     .postings = PostingChoice::all_kinds},
    {.table = u"k_140", .code = u"0503140", .filler = zap140, .postings = PostingChoice::with_repeats},
    {.table = u"g_140", .code = u"0503140s", .filler = zap130s<140>, .before = has_balance<140>,
     .postings = PostingChoice::with_repeats},
    {.table = u"k_121", .code = u"0503121", .filler = zap121, .postings = PostingChoice::all_kinds},
    {.table = u"k1_324", .code = u"0503324", .filler = zap3241, .postings = PostingChoice::targeted_transfers},
    {.table = u"k2_324", .code = u"0503324", .filler = zap3242, .postings = PostingChoice::targeted_transfers},
    {.table = u"g_268", .code = u"0503168", .filler = zap268},
    {.table = u"k_737", .code = u"0503737", .filler = zap737, .before = has_current_layout,
     .in_all_forms = InAllForms::never},
    {.table = u"kras_738", .code = u"0503738", .filler = zap738r, .in_all_forms = InAllForms::never},
    {.table = u"kist_738", .code = u"0503738", .filler = zap738i, .before = has_current_layout,
     .in_all_forms = InAllForms::never},
    {.table = u"k_738", .code = u"0503738", .filler = zap7383, .in_all_forms = InAllForms::never},
    {.table = u"g_768", .code = u"0503768", .filler = zap768, .in_all_forms = InAllForms::never},
    {.table = u"g_169", .filler = zap169, .in_all_forms = InAllForms::never, .reads = columns_of_debts,
     .postings = PostingChoice::with_repeats},
    {.table = u"g_769", .filler = zap769, .in_all_forms = InAllForms::never, .reads = columns_of_institution_debts,
     .postings = PostingChoice::all_kinds},
    {.table = u"g1_175", .code = u"0503175", .filler = zap1751, .in_all_forms = InAllForms::never},
    {.table = u"g2_175", .code = u"0503175", .filler = zap1752, .in_all_forms = InAllForms::never},
    {.table = u"g3_175", .code = u"0503175", .filler = zap1753, .in_all_forms = InAllForms::never},
    {.table = u"g4_175", .code = u"0503175", .filler = zap1754, .in_all_forms = InAllForms::never},
    {.table = u"g1_775", .code = u"0503775", .filler = zap7751, .before = has_current_layout, .in_all_forms = InAllForms::never},
    {.table = u"g2_775", .code = u"0503775", .filler = zap7752, .before = has_current_layout, .in_all_forms = InAllForms::never},
    {.table = u"g3_775", .code = u"0503775", .filler = zap7753, .before = has_current_layout, .in_all_forms = InAllForms::never},
    {.table = u"g4_775", .code = u"0503775", .filler = zap7754, .before = has_current_layout, .in_all_forms = InAllForms::never},
    {.table = u"m_125", .code = u"0503125", .filler = zap125, .check = Check::incomes,
     .before = has_account_125, .postings = PostingChoice::settlements},

    {.table = u"kfo_110", .code = u"0503110(140)", .filler = zap110fo, .before = check_closing_entries,
     .in_all_forms = InAllForms::in_december, .postings = PostingChoice::all_kinds},
    {.table = u"kgr_110", .code = u"0503110(130)", .filler = zap110gr, .before = check_closing_entries_if_alone,
     .in_all_forms = InAllForms::in_december, .postings = PostingChoice::all_kinds},
    {.table = u"g_171", .code = u"0503171", .filler = zap171, .before = check_closing_entries_if_alone,
     .in_all_forms = InAllForms::in_december, .may_lack_table = true},
    {.table = u"g_178", .code = u"0503178", .filler = zap178, .before = check_closing_entries_if_alone,
     .in_all_forms = InAllForms::in_december, .may_lack_table = true},
    {.table = u"klik_110", .filler = zap110lik, .before = check_closing_entries_if_alone,
     .in_all_forms = InAllForms::never, .postings = PostingChoice::all_kinds},
};
// clang-format on

constexpr QStringView listing_order[] = {u"0503121", u"0503124",      u"0503125",  u"0503127b", u"0503127",
                                         u"0503128", u"0503128b",     u"0503130",  u"0503130s", u"0503110(130)",
                                         u"0503140", u"0503110(140)", u"0503140s", u"0503168",  u"0503171",
                                         u"0503178", u"0503184",      u"0503324"};

// The test for a financial body comes first and so holds for a form named alone too. In a run of
// all forms, `kfo_110` is left out in month 11 and made in month 12, while `k_230` is made only
// when it is named.
bool is_asked_for(const FillerRun& run, const Entry& entry) {
    // Relies on the order of the values of `OrganisationType`: those up to and including
    // `chief_administrator` do not get the form.
    if (entry.of_financial_body && run.context.OrgType() <= OrganisationType::chief_administrator) return false;
    if (!run.all_forms()) return run.fali == entry.table;
    return entry.in_all_forms == InAllForms::always ||
           (entry.in_all_forms == InAllForms::in_december && run.month == 12);
}

// Incomes and sources are checked once in a run. Expenses are checked for each form, which needs its own `qfk`.
class CodeChecks {
public:
    // Keeps its state between entries, so one object has to serve the whole run.
    void run_for(FillerRun& run, const Entry& entry) {
        // An entry without a scheme leaves the value read before. In a run of all forms `kras_128`
        // and `kist_128` thus follow `templ84`, read for `mdoh_184` just above them; moving
        // entries changes which scheme they follow.
        if (!entry.scheme.isEmpty()) vadm_ = run.option(entry.scheme, scheme_col::voc_adm);
        // `exchange` sets the flag and gives its old value, so the first entry of incomes runs the
        // check and later ones do not. The left operand guards it: an entry of another kind does
        // not touch the flag. In a run of all forms the check therefore uses the `voc_adm` of
        // `templ27`, as `kdoh_127` comes first.
        if (entry.check == Check::incomes && !std::exchange(incomes_done_, true)) provdoh(run, vadm_);
        if (entry.check == Check::sources && !std::exchange(sources_done_, true)) provist(run, vadm_);
        if (entry.check == Check::expenses) provras(run, vadm_);
    }

private:
    bool vadm_ = false, incomes_done_ = false, sources_done_ = false;
};

}  // namespace

// No table and an empty table differ here. Without a table the function returns at once and the
// saved rows stay; an empty table still replaces them, so that a form with nothing left to show
// loses its old rows.
Calculation write_back(FillerRun& run, QStringView table, const Filling& filling, WriteTarget target) {
    if (!filling.rows) return {};
    if (target == WriteTarget::base_tables) {
        // The filler's own list is added to the organisations found in the rows, since one that
        // has no rows this time would otherwise keep those of the last calculation.
        std::vector<int> organisations = organisations_of(*filling.rows);
        organisations.insert(organisations.end(), filling.organisations.begin(), filling.organisations.end());
        // Names organisation 0 and gives no new rows, so nothing takes the place of what is
        // selected.
        run.replace(table, {.organisations = {{0}}});
        if (filling.replaces_monthless) run.replace(table, {.month = 0});
        // `where` narrows what is replaced. Section 1 of 0503110 passes `rasds` equal to 1, and
        // rows of the same table with another `rasds` stay.
        run.replace(table, {.organisations = organisations, .month = run.month, .where = filling.replaced},
                    *filling.rows);
    }
    // The rows are returned for both targets, so a caller that had them staged can still show
    // them.
    return Calculation::of(*filling.rows);
}

// `result.calculation` is overwritten by each form that is filled, while the codes in `counted`
// build up over the whole run.
Dispatched dispatch(FillerRun& run, WriteTarget target) {
    Dispatched result;
    CodeChecks checks;
    QList<QStringView> counted;
    for (const Entry& entry : entries) {
        if (!is_asked_for(run, entry)) continue;
        // Calculated alone, a form that is not to be made has said why or asked.
        if (entry.before && !entry.before(run)) {
            // Only `told` changes; the rows of the form calculated before stay in the result.
            result.calculation.told = !run.all_forms();
            continue;
        }
        // Stands after the precondition, whose messages therefore appear even where the table is
        // absent, and before the check and the filler, which are spared.
        if (entry.may_lack_table && !run.context.folder().has(entry.table)) continue;
        // Must precede the filler: `expense_lines` keeps only codes found in `run.qfk`, and each
        // expense form needs its own.
        checks.run_for(run, entry);

        const Filling filling = entry.filler(run);
        // `write_back` makes a new `Calculation`, so `told` and the notices have to be set after
        // it; set before, they would be lost.
        result.calculation = write_back(run, entry.table, filling, target);
        result.calculation.told = filling.told;
        if (filling.counted) counted << entry.code;
        // Rows of none leave nothing calculated, as a filler that says so does: the report says there is nothing to
        // calculate, and neither the filler's notice nor ours says that it is done.
        const bool gave_none = filling.rows && filling.rows->empty();
        // Either sign is enough. `zap121` sets `netdan` when it finds no sums at all, but it may
        // also find sums that reach no line, and then only the empty table shows it.
        if (filling.netdan || gave_none) continue;
        QStringList notices;
        if (!filling.notice.isEmpty()) notices << filling.notice;
        // In a run of all forms only the fillers' own notices are shown. For a form alone the
        // caption comes from the list of forms; if it is not found there, the table's name is
        // used, as K_121 for `k_121`.
        if (!run.all_forms()) {
            const FormRow* form = run.context.forms().find_report(run.fali, run.side, run.f_name125);
            notices << "Расчёт формы " + (form ? form->caption() : run.fali.toUpper()) + " выполнен.";
        }
        for (const QString& notice : notices) run.context.dialogs().notice(notice);
        result.calculation.notices = notices;
    }
    // Walking the fixed list gives the codes in its order and each of them once: rows in
    // `kdoh_127`, `kras_127` and `kist_127` add "0503127," a single time. A code that is missing
    // from `listing_order` is not reported, so a new form for runs of all forms needs its place
    // there too.
    for (const QStringView code : listing_order) {
        if (counted.contains(code)) result.rasform += code.toString() + u',';
    }
    return result;
}

// An empty result means all columns, so an unknown table or an entry that declares nothing is read
// in full. `reads` is asked first and wins over `reads_only_codes`. A filler that starts to use
// another column needs it added here or in its entry.
Columns columns_read_for(QStringView fali) {
    using namespace post;
    const auto entry = std::ranges::find(entries, fali, &Entry::table);
    if (entry != std::end(entries) && entry->reads) return entry->reads();
    if (entry == std::end(entries) || !entry->reads_only_codes) return {};
    // The expense codes are read for any form, so only the name is added.
    if (entry->check == Check::expenses) return {col::st_name};
    if (entry->check == Check::sources) return source_codes;
    // Reached by incomes alone, as `kdoh_127` is the one remaining entry with `reads_only_codes`.
    // It takes the codes of sources along with those of incomes.
    return income_codes + source_codes + Columns{dkd, dkd1, dkdr, dkdr1};
}

// The choice has to fit what the filler works on: `zap121` starts from `of_all_kinds`, and its
// entry asks for `all_kinds`. A table without an entry gets the default of `Entry`.
PostingChoice postings_for(QStringView fali) {
    const auto entry = std::ranges::find(entries, fali, &Entry::table);
    return entry == std::end(entries) ? PostingChoice::own_kind : entry->postings;
}

}  // namespace zelmina

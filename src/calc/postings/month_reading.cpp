// Reading the month: the organisation's turnover file and the budget's own.

#include "app/codes.h"
#include "app/turnover_files.h"
#include "base/error.h"
#include "calc/postings/preparation.h"
#include "calc/postings/readings.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "table/requests.h"

namespace zelmina {
namespace {

using namespace post;

// The organisations of this budget may be calculated from its own file alone.
constexpr QStringView budget_without_own_files = u"1042";

// Added to the columns a form asks for, because the preparation tests, changes or lists them even
// when the form has no use for them.
const Columns always_read = accounts + administrators + expense_codes +
                            Columns{col::inn, korg, org, krn, gsum, dv, prik, st, st1, n_org, bchet, grbs};

bool refuse(const FillerRun& run, const QString& reason) {
    run.context.dialogs().inform({reason});
    return false;
}

// Sets `fot` and `fil` and decides whether the run can go on. An existing own file is enough.
// Without it the run continues on the budget's file alone, if the organisation may do without its
// own and the budget's exists; otherwise the user is told why and the result is false.
bool find_files(FillerRun& run) {
    const QString& folder = run.context.workplace.dfoxusf;
    // A code of four characters is a budget's, not an organisation's INN. With `grkrn` "1042", a
    // run for "1042" gets the budget's file, and one for "2001" does not.
    const bool is_budget = run.grinn.size() == 4;
    run.fot = own_turnover_file(folder, run.grinn);
    // The budget's own file joins the runs of its own participants, never that of another budget, such as a
    // settlement's, whose file the financial body has received.
    const bool is_other_budget = is_budget && run.grinn != run.grkrn;
    if (!run.grkrn.isEmpty() && !is_other_budget && file_exists(budget_turnover_file(folder, run.grkrn))) {
        run.fil = budget_turnover_file(folder, run.grkrn);
    }
    for (const QString& file : {run.fot, run.fil}) {
        if (!file.isEmpty()) check_turnover_year(run.context, file);
    }
    if (file_exists(run.fot)) return true;

    const bool is_chapter_code = run.finn.size() == 3;
    // Comes before the test of `fil`: an organisation that needs its own file is refused even when
    // the budget's file exists, and has_needed_file() has then already told the user.
    if (!has_needed_file(run)) return false;
    if (run.fil.isEmpty()) {
        return refuse(run, run.finn.isEmpty() ? "Не сформирован файл с отчётными данными"
                                              : "Расчёт для данной организации не предусмотрен.");
    }
    // An empty file with the budget file's fields stands in for the organisation's own, so
    // read_month() reads no postings from it. A chapter code gets none, and read_month() then
    // starts from empty postings.
    if (!is_chapter_code) write_dbf(run.fot, Table(read_dbf_fields(run.fil)));
    return true;
}

bool find_kind(FillerRun& run) {
    if (run.plat_mark1.isEmpty()) return refuse(run, "См. НСИ \"Виды финансового обеспечения\"");
    // A run without an organisation, or with a kind that the classifier lacks, goes on with a
    // `kind` that holds only the mark. The mark is set after the copy, which would overwrite it.
    const SupportKind* kind = run.finn.isEmpty() ? nullptr : run.kinds.find(run.fplat);
    if (kind) run.kind = *kind;
    run.kind.plat_mark = run.fplat;
    // Only a warning. The digits of the classifier are tested here and no more: read_month()
    // replaces `vbdi` with those found in the month.
    if (kind && kind->vbdi.isEmpty()) {
        run.context.dialogs().inform(
            {"В классификаторе видов финансового обеспечения не определен ВФО для расчета", "Внимание"});
    }
    return true;
}

void fill_empty(Postings& postings, const TextColumn& column, const QString& text) {
    // Most files fill the column in every posting.
    if (!postings.may_hold(column, [](const Value& value) { return value.as<QString>().isEmpty(); })) return;
    // may_hold() only says that a blank is possible, so each posting is still tested.
    postings.update({column}, [&](Row posting) {
        if (posting[column].isEmpty()) posting[column] = text;
    });
}

// The copy lets a backup of the year folder show what the reports were made from, so it is saved with them.
void keep_with_reports(FillerRun& run, const QString& file) {
    for (const auto& [name, source] : files_to_copy(file, run.context.BasePath())) run.staged.keep_file(name, source);
}

bool is_chapter(const FillerRun& run) {
    // A three-character code counts as a chapter only if the directory knows it and its first row
    // there is not in consolidation.
    const std::vector<Organisation> rows = run.organisations.with_inn(run.finn);
    return run.finn.size() == 3 && !rows.empty() && !rows.front().in_consolidation();
}

// What the month's postings are made from besides the files: the same for every form of one organisation.
struct MonthOf {
    QString grinn, grkrn, finn;
    bool has_budget_file = false;  // the budget's own file joins, or is the organisation's own
    bool is_chapter = false;
    bool pruf = false;

    // The key under which the prepared month is remembered. A field that the preparation reads but
    // that is missing here would let one run receive the month prepared for another.
    Key values() const { return {grinn, grkrn, finn, has_budget_file, is_chapter, pruf}; }
};

// The month as read, and what the user is to be shown of it.
struct PreparedMonth {
    // The listing is remembered along with the postings, so that a form which reuses the month can
    // still show it.
    Postings postings;
    std::optional<Listing> old_articles;
    QString kind_digits;
};

void fill_empty_codes(Postings& postings) {
    for (const TextColumn& column : {adm, adm1, rk}) fill_empty(postings, column, "000");
}

Postings own_postings(Postings postings, const MonthOf& of) {
    // Only the organisation's own file passes through here. Its instructions are tagged before the
    // budget's postings join, so these have no influence on how its kinds 2 and 3 are tagged.
    fill_empty_codes(postings);
    tag_instructions(postings);
    fill_empty(postings, krn, of.grkrn);
    return postings;
}

// `budget` is absent when the budget's file is the organisation's own and already stands in
// `month`. The selection by chapter and the mark `uf` are needed in that case too.
void merge_budget_postings(Postings& month, std::optional<Postings> budget, const MonthOf& of) {
    if (budget) {
        fill_empty_codes(*budget);
        // Postings that the budget's file keeps under the budget code become those of the run's
        // INN; those of other organisations keep theirs.
        budget->update({col::inn}, [&](Row posting) {
            if (posting[col::inn].trimmed() == of.grkrn) posting[col::inn] = of.grinn;
        });
        month.append(*budget);
    }
    if (of.is_chapter) {
        // The chapter is recognised by the administrator of either side, so a posting between two
        // chapters belongs to both. The INN is overwritten only after the selection, since what
        // remains is all the chapter's.
        month = month.filter(administrators,
                             [&](ConstRow posting) { return one_of(of.finn, posting[adm], posting[adm1]); });
        month.fill(col::inn, of.finn);
    }
    month.fill(uf, of.pruf ? "1" : "");
}

bool has_old_article(ConstRow posting, const PostingSide& side) {
    // An article of another length than `kolscst` counts, longer ones included; an empty one does
    // not.
    return !posting[side.article].isEmpty() && posting[side.article].trimmed().size() != kolscst;
}

// Takes out the postings with outdated articles and returns them as a listing, or nothing when the
// month stays whole. The tests go from cheap to costly: the values of the two columns first, then
// the postings.
std::optional<Listing> drop_old_articles(Postings& postings) {
    const auto is_old_article = [](const Value& article) {
        const QString text = article.as<QString>();
        return !text.isEmpty() && text.trimmed().size() != kolscst;
    };
    if (!postings.may_hold(cst, is_old_article) && !postings.may_hold(cst1, is_old_article)) return std::nullopt;
    // An outdated article matters only beside an account of more than three characters on the same
    // side. If no posting has that, nothing is dropped. As soon as one has it, the postings with
    // an outdated article on either side go, those with short accounts among them.
    const bool matters = postings.any(accounts + Columns{cst, cst1}, [](ConstRow posting) {
        return std::ranges::any_of(both_sides, [&](const PostingSide& side) {
            return has_old_article(posting, side) && posting[side.account].trimmed().size() > 3;
        });
    });
    if (!matters) return std::nullopt;

    const RowTest is_old = [](ConstRow posting) {
        return has_old_article(posting, debit_side) || has_old_article(posting, credit_side);
    };
    Listing listing{
        "В данных бухгалтерского учета обнаружены устаревшие целевые статьи (длина меньше 10 знаков). "
        "Данные по этим статьям будут исключены из расчета отчетов",
        postings.filter({cst, cst1}, is_old)
            .rows({nd, nk, gsum, adm, rasdr, cst, cstv, st, adm1, rasdr1, cst1, cstv1, st1, dv}),
        {{nd, "Дебет"},
         {nk, "Кредит"},
         {gsum, "Сумма"},
         {adm, "ГРБС (Дт)"},
         {rasdr, "Раздел (Дт)"},
         {cst, "Целевая статья (Дт)"},
         {cstv, "Вид расходов (Дт)"},
         {st, "КОСГУ (Дт)"},
         {adm1, "ГРБС (Кт)"},
         {rasdr1, "Раздел (Кт)"},
         {cst1, "Целевая статья (Кт)"},
         {cstv1, "Вид расходов (Кт)"},
         {st1, "КОСГУ (Кт)"},
         {dv, "Дата выписки"}}};
    // The listing above must be made before this, since the filter removes its rows.
    postings = postings.filter({cst, cst1}, std::not_fn(is_old));
    return listing;
}

void complete_kosgu(Postings& postings) {
    for (const PostingSide& side : both_sides) {
        postings.update({side.kind, side.kosgu}, [&](Row posting) {
            // A kind of expense marks the side as having an expense code, so its blank KOSGU
            // becomes an explicit "000". A side without a kind stays blank.
            if (posting[side.kosgu].isEmpty() && !posting[side.kind].isEmpty()) posting[side.kosgu] = "000";
        });
    }
}

// The forms know the kind of expense without its sub-kind.
void cut_expense_kinds(Postings& postings) {
    for (const PostingSide& side : both_sides) {
        // For example, "24401" becomes "244".
        postings.update({side.kind}, [&](Row posting) { posting[side.kind] = posting[side.kind].left(3); });
    }
}

// Older files name one counterparty for both sides.
void complete_counterparties(Postings& postings) {
    // The whole month is judged at once: one posting with a counterparty for a side is enough to
    // leave the others as they are.
    if (postings.any({n_org_d, n_org_k}, [](ConstRow posting) { return has_code(posting, &PostingSide::party); }))
        return;
    postings.update({n_org, n_org_d, n_org_k}, [](Row posting) {
        posting[n_org_d] = posting[n_org];
        posting[n_org_k] = posting[n_org];
    });
}

// The first characters of the accounts posted under instruction 191, without "0", each once and in
// ascending order. Accounts beginning with 3, 1, 0 and 1 give "13". Sorting makes the result
// independent of the order of the postings.
QString kind_digits(const Postings& postings) {
    QString digits;
    for (const Table entries = postings.distinct(accounts + Columns{prik}); ConstRow entry : entries) {
        if (entry[prik].trimmed() != u"191") continue;
        for (const PostingSide& side : both_sides) {
            const QString digit = entry[side.account].left(1);
            // An empty account adds nothing, because a string always contains the empty one.
            if (digit != u"0" && !digits.contains(digit)) digits += digit;
        }
    }
    std::ranges::sort(digits);
    return digits;
}

// Whether any posting's tag was changed.
bool tag(Postings& postings, const QString& instruction, QStringView digits, bool only_untagged) {
    bool changed = false;
    postings.update(accounts + Columns{prik}, [&](Row posting) {
        // One side is enough. A posting with kind 1 on one side and kind 4 on the other therefore
        // fits both instructions and keeps the one tagged last.
        const bool fits = occurs(posting[nd].left(1), digits) || occurs(posting[nk].left(1), digits);
        if (!fits || posting[prik].trimmed() == instruction || (only_untagged && !posting[prik].isEmpty())) return;
        posting[prik] = instruction;
        changed = true;
    });
    return changed;
}

}  // namespace

bool needs_own_turnover_file(const Context& context, const QString& inn) {
    const QString code = inn.trimmed();
    // A run without an INN, a chapter code of three characters and the one budget named above can
    // do without the file.
    return !code.isEmpty() && code.size() != 3 && context.KodB() != budget_without_own_files;
}

bool has_needed_file(const FillerRun& run) {
    // The path is made from `grinn` though the need is judged by `finn`: the two differ only when
    // `finn` is empty, and then no file is needed.
    const QString file = own_turnover_file(run.context.workplace.dfoxusf, run.grinn);
    if (!needs_own_turnover_file(run.context, run.finn) || file_exists(file)) return true;
    report_missing_file(run.context, run.finn, file);
    return false;
}

void report_missing_file(const Context& context, const QString& inn, const QString& file) {
    context.dialogs().inform(
        {"Для ИНН " + inn.trimmed() + "\nне сформирован файл с отчётными данными \n" + file, "Прерывание"});
}

// Kinds 2 and 3 are kept under both instructions, so they follow the rest of the file.
void tag_instructions(Postings& postings) {
    // Kinds 0 and 1 get 191 and kinds 4 to 9 get 33 even over another tag; for 2 and 3 only blanks
    // are filled. The flags tell whether a tag was changed, not whether such postings exist.
    const bool has_budget = tag(postings, "191", u"01", false);
    const bool has_institution = tag(postings, "33", u"456789", false);
    // If only the first call changed tags, blank kinds 2 and 3 become 191; if only the second did,
    // 33. If both did, they stay blank, which usl191() and usl33() both accept. If neither did,
    // 191 wins, because this line runs first and the next finds no blanks left.
    if (!has_institution) tag(postings, "191", u"23", true);
    if (!has_budget) tag(postings, "33", u"23", true);
}

// Finds the files, reads them, prepares the month and leaves it in `q255`. On false the user has
// been told the reason and `q255` is unchanged.
bool read_month(FillerRun& run, const Columns& columns) {
    if (!find_files(run) || !find_kind(run)) return false;

    // An empty request stays empty: adding `always_read` would narrow the reading to just those
    // columns.
    const Columns wanted = columns.empty() ? columns : always_read + columns;
    // For the budget itself both paths can name one file. Reading it twice would double its sums.
    const bool has_own = file_exists(run.fot), reads_budget = !run.fil.isEmpty() && run.fil != run.fot;
    // The first element is always the organisation's, empty postings if it has no file; a second
    // one is the budget's. The preparation relies on this order.
    std::vector<Postings> read{has_own ? Postings::read(run.fot, run.month, wanted) : Postings()};
    if (has_own) keep_with_reports(run, run.fot);
    if (reads_budget) {
        read.push_back(Postings::read(run.fil, run.month, wanted));
        keep_with_reports(run, run.fil);
    }
    // Must be settled before `of` is built, because it becomes part of the key and of the mark
    // `uf`.
    if (!run.fil.isEmpty()) run.pruf = run.context.OrgType() > OrganisationType::chief_administrator;
    const MonthOf of{run.grinn, run.grkrn, run.finn, !run.fil.isEmpty(), !run.fil.isEmpty() && is_chapter(run),
                     run.pruf};

    // Every form of a calculation prepares the same month of the same organisation.
    const PreparedMonth prepared =
        TurnoverReadings::remembered<PreparedMonth>({u"the month's postings"_s, read, {}, {}, of.values()}, [&] {
            PreparedMonth month{has_own ? own_postings(read.front(), of) : Postings()};
            if (of.has_budget_file) {
                // Runs after own_postings(), so only the organisation's postings have been tagged
                // by then.
                merge_budget_postings(month.postings, read.size() > 1 ? std::optional(read.back()) : std::nullopt, of);
            }
            complete_kosgu(month.postings);
            // The postings left out are listed as the file gives them.
            month.old_articles = drop_old_articles(month.postings);
            cut_expense_kinds(month.postings);
            complete_counterparties(month.postings);
            month.kind_digits = kind_digits(month.postings);
            return month;
        });
    // Outside the remembered work, so the user sees the listing also when the month was not
    // prepared anew.
    if (prepared.old_articles) run.context.dialogs().list(*prepared.old_articles);
    run.q255 = prepared.postings;
    // find_kind() copied the classifier's digits; from here on `vbdi` holds what the month really
    // uses.
    run.kind.vbdi = prepared.kind_digits;
    return true;
}

}  // namespace zelmina

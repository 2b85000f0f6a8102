// The fillers of section 1 of 0503110: the balances of the accounts that are closed at the end of the year.

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/closing_marks.h"
#include "calc/columns.h"
#include "calc/fillers/account_levels.h"
#include "calc/fillers/fillers.h"
#include "calc/fillers/preconditions.h"
#include "calc/scheme_options.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using account_part::synthetic;

// Both kinds of certificate read their lines and options from this one table; `imot` tells which
// balance a line serves.
constexpr QStringView scheme = u"templ10";
// Read only for lines without a code, in `drop_unwanted_kosgu`.
constexpr FlagColumn keeps_kosgu{u"kosgu"};

// The kind of code that a line is kept under: its `rasdel`.
enum Part { no_code, incomes, expenses, sources, grand_total = 9 };

constexpr AmountColumn by_debit = col::c[2], by_credit = col::c[3];
const Columns both_columns{by_debit, by_credit};
// Rows that agree in all of these become one line of the section. `chet` is the posting's account,
// so one line of the scheme can give several rows.
const Columns line_key{col::org_id, col::str_num, col::chet, col::rasds, col::rasdel, col::kod};

// `imot` is searched and not compared, so one line may serve both balances. The balance is
// captured by value because the test also goes into the closing marks, which are used only at the
// commit.
RowTest serves(const QString& balance) {
    return [balance](ConstRow line) { return line[col::rasds] == 1 && occurs(balance, line[scheme_col::imot]); };
}

// The postings summed by organisation, accounts and codes, those that `by_accounts` keeps. It reads the accounts alone,
// which each sum keeps as its postings have them, so all are summed and then the sums chosen: the two certificates of
// a calculation, each leaving out the postings of other accounts, thus share one sum of the month.
Table posting_groups(const FillerRun& run, const RowTest& by_accounts) {
    const Table groups = run.q02g.filter({prik}, usl191)
                             .summed_by(Columns{col::inn} + accounts + administrators + income_codes + source_codes +
                                        expense_codes + Columns{st, st1})
                             .filter(by_accounts);
    // Organisations are added to the finished sums, which are kept by `inn`; `on_lines` needs
    // their `org_id`.
    return run.with_organisations(groups, run.plat_mark1);
}

// The code of a posting's side on a line of this part; nothing keeps the side off the line.
using CodeOnLine = std::function<std::optional<QString>(ConstRow posting, const PostingSide& side, int part)>;

// Each side of a posting, on every line of its account.
Table on_lines(const Table& groups, const Table& lines, const CodeOnLine& code_of) {
    // Lines and postings meet on the same six characters of the account, so an account matches
    // whatever its ending, and the row keeps the ending that the posting has.
    const Lookup by_account(lines, [](ConstRow line) { return slice(line[col::chet], 1, 6); });
    Table rows{integer_field(col::org_id), integer_field(col::month_n),   integer_field(col::str_num),
               text_field(col::chet, 9),   integer_field(col::rasds),     integer_field(col::rasdel),
               text_field(col::kod, 23),   logical_field(col::calc_mark), amount_field(by_debit),
               amount_field(by_credit)};
    // Both sides are taken in turn, so a posting between two listed accounts gives a row to each,
    // one with a debit and one with a credit.
    for (const PostingSide& side : both_sides) {
        for (ConstRow group : groups) {
            const QString account = group[side.account];
            // The comparison is of text: it passes over accounts whose first character is "2" or
            // higher.
            if (account.isEmpty() || account >= u"2") continue;
            // An account may have several lines, one for each kind of code. Each asks for the code
            // by its own `rasdel`, and the answer decides which of them the posting reaches.
            for (ConstRow line : by_account.all({slice(account, 1, 6)})) {
                const std::optional<QString> code = code_of(group, side, line[col::rasdel]);
                // Nothing and an empty code differ: an empty string is a valid answer, for lines
                // without a code, and keeps the row.
                if (!code) continue;
                rows.append({{col::org_id, group[col::org_id]},
                             {col::month_n, group[col::month_n]},
                             {col::chet, account},
                             {col::kod, *code},
                             {side.is_debit() ? by_debit : by_credit, group[gsum]}})
                    .assign(line, {col::str_num, col::rasds, col::rasdel, col::calc_mark});
            }
        }
    }
    return rows;
}

// The marking waits for the commit, when the caller's tables are gone, so the rows and the marks
// are copied into the callback.
void mark_on_commit(FillerRun& run, const Table& rows, const ClosingMarks& marks) {
    if (rows.empty()) return;
    run.at_commit([rows, marks](Transaction& change, const StagedRows&) { mark_closed_accounts(change, rows, marks); });
}

// Sums once more, because callers may hand over rows that agree in the whole key, such as accounts
// that became equal when their endings were replaced by zeros.
Filling as_section_1(const FillerRun& run, const Table& detailed) {
    Table rows = detailed.sum_by(line_key, both_columns);
    // Comes after the sum, since `on_lines` fills only one side of a row: there is nothing to set
    // off until a line's debit and credit have met.
    if (run.option(scheme, scheme_col::voc_obor)) {
        for (Row row : rows) fold_to_larger(row, by_debit, by_credit);
    }
    // The organisation is named even when no rows are left, so that its old section goes. Only
    // rows with `rasds` 1 are replaced; other sections of the table stay.
    return {.rows = rows, .organisations = {run.orgid1()}, .replaced = equals(col::rasds, 1), .counted = !rows.empty()};
}

// The codes of the budget's cash result. Its account has a line for incomes or expenses, and one for sources.
std::optional<QString> treasury_code(ConstRow posting, const PostingSide& side, int part, bool keeps_subkind) {
    const QString administrator = padded(posting[side.administrator], 3);
    // Both source codes have to be filled; one alone leaves the posting with incomes or expenses.
    const bool is_of_sources = !posting[ist].isEmpty() && !posting[ist1].isEmpty() && !touches(posting, u"40210900");
    // On a line of sources other postings are kept off. The code is the administrator's 3
    // characters and 17 of the source, 4 of them replaced by zeros.
    if (part == sources) {
        return is_of_sources ? std::optional(administrator + overlay(posting[side.source].left(17), 11, u"0000"))
                             : std::nullopt;
    }
    if (!one_of(part, incomes, expenses)) return QString();

    const QString code = part == incomes ? posting[side.income].left(17) : side_expense_code(posting, side);
    // A posting of sources that has no income or expense code belongs to the line of sources
    // alone. Any other posting with a blank code stays here with the blank, so that its amount is
    // not lost.
    if (is_of_sources && is_blank(code)) return std::nullopt;
    // The subkind is blotted out with zeros only for incomes on this one account; expenses and
    // other accounts keep the code as it is.
    const bool loses_subkind = !keeps_subkind && part == incomes && posting[side.account] == u"140210000";
    return administrator + (loses_subkind ? overlay(code, 11, u"0000") : code);
}

// The codes of an organisation's own accounts, cut as the scheme says.
class CutCodes {
public:
    explicit CutCodes(const FillerRun& run) : vadm_(run.option(scheme, scheme_col::voc_adm)) {
        const Table& lines = run.table(scheme);
        // Takes the first shown line of the part that names the account. No such line, or a
        // negative number, gives 0: nothing of the head is kept and zeros stand in its place.
        const auto length = [&](int part, QStringView account) {
            const auto is_it = [&](ConstRow line) {
                return line[col::rasdel] == part && line[col::show_flag] && occurs(account, line[col::chet]);
            };
            return std::max(0, lines.first(scheme_col::kol_zn, is_it).value_or(0));
        };
        // Indexed by `Part`, so the order has to be that of `no_code`, `incomes`, `expenses`,
        // `sources`.
        kept_ = {0, length(incomes, u"140110000"), length(expenses, u"140120000"), length(sources, u"1401")};
        keeps_kind_ = lines.first(scheme_col::vidr, equals(col::chet, "140120000")).value_or(false);
    }

    std::optional<QString> operator()(ConstRow posting, const PostingSide& side, int part) const {
        if (part == no_code) return QString();
        const TextColumn& named_by = part == incomes ? side.income : part == sources ? side.source : side.section;
        // A side without a code of this part stays off the line. An account with lines for incomes
        // and for expenses thus sends each posting to the line whose code it has.
        if (posting[named_by].isEmpty()) return std::nullopt;

        const QString code =
            named_by == side.section ? side_expense_code(posting, side) + posting[side.kosgu] : posting[named_by];
        const QString whole = (vadm_ ? padded(posting[side.administrator], 3) : u"000"_s) + cut(code, part);
        // The result is 20 characters long: a shorter code is filled with zeros on the right, a
        // longer one loses its end, which for an expense code may be the `kosgu` added above.
        return whole.trimmed().leftJustified(20, u'0', true);
    }

private:
    // With 10 characters kept, 11105035101000120 becomes 11105035100000120: the head is filled up
    // to 14 with zeros and the three characters after them are put back. With 0 kept, only those
    // three remain behind 14 zeros.
    QString cut(const QString& code, int part) const {
        // Also guards the index: a `rasdel` of 9 would reach beyond the four lengths.
        if (part > sources) return code;
        const QString head = code.left(kept_[part]);
        // Here the head is followed directly by the rest of the code, with no zeros between. A
        // length of 4 is the exception and takes the layout below.
        if (part == expenses && keeps_kind_ && kept_[part] != 4) return head + code.mid(14);
        return head.leftJustified(14, u'0', true) + code.mid(14, 3);
    }

    bool vadm_, keeps_kind_ = false;
    std::array<int, 4> kept_{};
};

// Accounts that differed only in their ending become equal here and are not summed again;
// `as_section_1` does that afterwards.
void drop_unwanted_kosgu(const FillerRun& run, Table& rows) {
    const Lookup without_kosgu(
        run.table(scheme).filter([](ConstRow line) { return line[col::rasdel] == no_code && !line[keeps_kosgu]; }),
        [](ConstRow line) { return synthetic(line[col::chet]); });
    for (Row row : rows) {
        if (row[col::rasdel] == no_code && without_kosgu.contains({synthetic(row[col::chet])})) {
            row[col::chet] = overlay(row[col::chet], 7, u"000");
        }
    }
}

// The certificate goes with the balance that the organisation has for the month.
bool has_other_balance(const FillerRun& run, int other) {
    const Selection own{.organisations = {{run.orgid1()}}, .month = run.month};
    // A run of all forms does not look for the other balance, and `close_own_accounts` goes ahead.
    if (run.all_forms() || run.saved(QString("k_%1").arg(other), own).empty()) return false;
    run.context.dialogs().inform(
        {QString("Обнаружен баланс ф.0503%1. Ф.0503110 делается к балансу 0503%1. ").arg(other), "Внимание!"});
    return true;
}

Filling close_own_accounts(FillerRun& run) {
    const Table groups = posting_groups(
        run, [](ConstRow posting) { return !corrects_past_years(posting) && !touches(posting, r40103); });
    // Debit and credit are summed apart, so an account turned over by 100 on both sides still has
    // amounts and stays.
    Table rows = with_amounts(on_lines(groups, run.table(scheme).filter(serves("130")), CutCodes(run))
                                  .sum_by({col::org_id, col::chet, col::rasdel, col::kod}, both_columns));
    // Must come before the endings are dropped: the marks are to find the accounts as they were
    // posted, and the callback has its own copy of the rows.
    mark_on_commit(run, rows, {.lines = serves("130"), .of_any_kind = true});
    drop_unwanted_kosgu(run, rows);
    return as_section_1(run, rows);
}

}  // namespace

bool check_closing_entries(FillerRun& run) {
    // The grand total is left out because it stands for no account that can be closed.
    const Lookup closed(run.table(scheme).filter([](ConstRow line) { return line[col::rasdel] != grand_total; }),
                        [](ConstRow line) { return synthetic(line[col::chet]); });
    QStringList found;
    // The table is named in the loop's head so that it outlives the rows drawn from it. Each pair
    // of accounts is looked at once, however many postings have it.
    for (const Table pairs = run.q02g.distinct(accounts + Columns{prik}); ConstRow pair : pairs) {
        if (!usl191(pair) || corrects_past_years(pair) || !is_turnover(pair)) continue;
        for (const PostingSide& side : both_sides) {
            // A posting is reported when one side is `r40103` and the account on the other has no
            // line in the scheme.
            if (synthetic(pair[side.opposite().account]) == r40103 &&
                !closed.contains({synthetic(pair[side.account])})) {
                found << pair[side.account].trimmed();
            }
        }
    }
    found.sort();
    found.removeDuplicates();
    if (!found.isEmpty()) {
        run.context.dialogs().inform({"Найдены проводки по закрытию счетов, которые не закрываются: " +
                                          found.join(u',') + ". Удалите эти проводки и повторите расчет отчетов.",
                                      "Внимание", Icon::warning});
    }
    // The message only warns: the form is calculated whatever was found.
    return true;
}

Filling zap110fo(FillerRun& run) {
    const Table& lines = run.table(scheme);
    const auto is_of_receipts = [](ConstRow line) {
        return line[col::rasdel] == incomes && line[col::chet] == u"140210000";
    };
    // Only a length of exactly 10 on the first such line drops the subkind. A scheme without that
    // line gives an empty value, which is not 10, and keeps it.
    const bool keeps_subkind = lines.first(scheme_col::kol_zn, is_of_receipts) != 10;

    // Unlike the certificate for an organisation's own accounts, this one does not leave out
    // corrections of past years.
    const Table groups = posting_groups(run, [](ConstRow posting) { return !touches(posting, r40203); });
    const Table rows = with_amounts(
        on_lines(groups, lines.filter(serves("140")), [&](ConstRow posting, const PostingSide& side, int part) {
            return treasury_code(posting, side, part, keeps_subkind);
        }));
    mark_on_commit(run, rows, {.lines = serves("140")});
    return as_section_1(run, rows);
}

// Beside the other balance the certificate is not made, and the user is not told that it was.
Filling zap110gr(FillerRun& run) {
    return has_other_balance(run, 230) ? Filling::stopped() : close_own_accounts(run);
}

Filling zap110lik(FillerRun& run) {
    return has_other_balance(run, 130) ? Filling::stopped() : close_own_accounts(run);
}

}  // namespace zelmina

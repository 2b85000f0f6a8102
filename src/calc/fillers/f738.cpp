// The filler of 0503738's expenses, an institution's obligations by expense kind. The section's lines of the scheme
// name the accounts of each column: the plan, the obligations being taken and taken, those taken by competitive
// procurement (from one account to another), the monetary obligations and what was paid of them. A column is read
// on the debit with the factor `dd`N and on the credit with `kk`N; payments take the codes of the other side.

#include "calc/fillers/f738.h"
#include "calc/fillers/debt_marks.h"
#include "calc/postings/rule_matcher.h"
#include "calc/postings/scheme_rules.h"
#include "expr/expression.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using namespace scheme_738;
using col::c;

// Collects the expense obligations as many partial rows, each with an amount in one column, and
// sums them by expense kind at the end. `zap738r` runs every rule of `column_rules` over the lines
// of section 2 and the grouped postings, and `complete_match` finishes or removes each row. The
// monetary obligations in `c[8]` are then either supplemented with debts weighed by marks or
// replaced by figures from 0503769. Only after that are the detailed codes blanked to zeros,
// because the earlier steps still tell rows apart by them.
constexpr FlagColumn voc_adm{u"voc_adm"}, voc_dbo{u"voc_dbo"};
constexpr FlagColumn voc_769{u"voc_769"};  // "Гр.8 из гр.9 ф.0503769"
// Factors for the debit and the credit side of the debts that `marked_candidates` collects. One
// that is not zero is enough for the line to take part.
constexpr IntColumn dd81{u"dd81"}, kk81{u"kk81"};
constexpr TextColumn usl81{u"usl81"};  // "**", "??" or "##": how the balances of debts weigh against their turnovers
constexpr TextColumn eco_name{u"eco_name"};
// All expense rows carry this one line number, so the final sum tells them apart by kind and
// administrator, not by line of the scheme.
constexpr int expense_line = 2000001;

// The postings are summed by these columns before matching. Whatever a rule, a condition or a row
// reads from a posting must be listed here, or postings that differ in it would be merged.
const Columns read{nd,     nk,   prik,  adm, rasdr,   cst,     cstv,   st,     adm1,
                   rasdr1, cst1, cstv1, st1, n_org_d, n_org_k, col_p1, bo_next};

// Characters 2 to 6 of an account: the synthetic account without its kind of support.
QString synthetic(QStringView account) {
    return slice(account, 2, 5);
}

// A column's rule: which side matches, whose codes the row takes, and how the line's accounts are compared.
struct ColumnRule {
    // Rules for the two sides may fill the same column; their amounts meet in the final sum.
    AmountColumn column;
    // Also decides whether the factor is kept in `dd` or `kk` and whose counterparty goes into
    // `n_org`.
    bool matches_debit;
    // Differs from `matches_debit` for payments alone: the cash account is matched, while the
    // expense codes stand on the opposite side.
    bool codes_of_debit;
    std::function<bool(ConstRow line, ConstRow posting)> fits;
    IntColumn factor;
    // The line's column that holds a condition. Without one, each posting that fits is kept.
    std::optional<TextColumn> condition = {};
    bool without_following_years = false;  // obligations of next years are not monetary obligations of this one
};

// Compares five characters of both accounts, so "430211000" fits "230211000": the kind of support
// is tested separately by the caller. The blank test keeps a line without an account from matching
// an empty side of a posting.
bool fits_account(ConstRow line, const TextColumn& list, QStringView account) {
    return !is_blank(line[list]) && synthetic(line[list]) == synthetic(account);
}

// The length of the line's code sets the precision: "302" takes "430211000" by its characters 2 to
// 4, "30211" by characters 2 to 6. A code of any other length, a blank one included, matches
// nothing.
bool fits_group(ConstRow line, QStringView account) {
    const QString code = line[chet8].trimmed();
    if (code.size() == 3) return slice(account, 2, 3) == code;
    return code.size() == 5 && synthetic(account) == code;
}

// Here the search goes the other way: the posting's account is looked for in the line's list, so
// one line can name several accounts. "420111000" is found in "20111,20134".
bool occurs_in_list(ConstRow line, QStringView account) {
    return !is_blank(line[chet9]) && occurs(synthetic(account), line[chet9]);
}

std::vector<ColumnRule> column_rules() {
    const auto on = [](const TextColumn& list, bool debit) {
        return [list, debit](ConstRow line, ConstRow posting) {
            return fits_account(line, list, posting[debit ? nd : nk]);
        };
    };
    // A debit rule and its credit counterpart are independent, so a posting between two accounts
    // of one line gives two rows, weighed by `dd`N and `kk`N. Column 7 has a single rule, because
    // it needs both sides at once.
    return {
        {c[4], true, true, on(chet4, true), dd4},
        {c[5], true, true, on(chet5, true), dd5},
        {c[6], true, true, on(chet6, true), dd6},
        {c[7], true, true,
         [](ConstRow line, ConstRow posting) {
             return fits_account(line, chet7d, posting[nd]) && fits_account(line, chet7k, posting[nk]);
         },
         dd7},
        {c[8], true, true, [](ConstRow line, ConstRow posting) { return fits_group(line, posting[nd]); }, dd8, usl8,
         true},
        {c[9], true, false, [](ConstRow line, ConstRow posting) { return occurs_in_list(line, posting[nd]); }, dd9,
         usl9d},
        {c[4], false, false, on(chet4, false), kk4},
        {c[5], false, false, on(chet5, false), kk5},
        {c[6], false, false, on(chet6, false), kk6},
        {c[8], false, false, [](ConstRow line, ConstRow posting) { return fits_group(line, posting[nk]); }, kk8, usl8,
         true},
        {c[9], false, true, [](ConstRow line, ConstRow posting) { return occurs_in_list(line, posting[nk]); }, kk9,
         usl9k},
    };
}

// The layout shared by the matched rows and the marked debts, which lets `zap738r` append one to
// the other. The accounts, factors, counterparty and `col_p1` serve the conditions and the
// weighing and are not keys of the final sum.
Table expense_rows() {
    Table rows{integer_field(col::org_id),
               integer_field(col::month_n),
               integer_field(col::str_num),
               text_field(col::ved, 3),
               text_field(col::rasd, 4),
               text_field(col::cst, 10),
               text_field(col::vid, 3),
               text_field(col::eco_st, 3),
               text_field(eco_name, 254),
               text_field(nd, 12),
               text_field(nk, 12),
               text_field(n_org, 254),
               integer_field(scheme_col::dd),
               integer_field(scheme_col::kk),
               text_field(col_p1, 1),
               logical_field(col::calc_mark)};
    for (int k = 4; k <= 11; ++k) rows.add_column(amount_field(c[k]));
    return rows;
}

// The monetary obligations of the lines whose marks weigh debts: each side of a posting on the line's group of
// accounts, under the side's codes and counterparty, a balance where the other side is empty. The matched account is
// kept in `nd`, the other in `nk`.
Table marked_candidates(const Table& lines, const Table& postings, const std::function<bool(QStringView)>& of_kind) {
    Table rows = expense_rows();
    rows.add_columns({text_field(prost, 1), text_field(usl81, 100)});
    for (const bool debit : {false, true}) {
        const TextColumn& matched = debit ? nd : nk;
        const TextColumn& other = debit ? nk : nd;
        const PostingSide& codes = debit ? debit_side : credit_side;
        for (ConstRow line : lines) {
            const int factor = factor_of(line, debit ? dd81 : kk81);
            const QString group = line[chet8].trimmed();
            // Lines with a five-character code stay out of the weighing, though `fits_group`
            // accepts them. If just one factor is set, the other side still gives rows, with an
            // amount of zero.
            if ((factor_of(line, dd81) == 0 && factor_of(line, kk81) == 0) || group.size() != 3) continue;
            for (ConstRow posting : postings) {
                if (slice(posting[matched], 2, 3) != group || is_blank(posting[codes.kind]) ||
                    !of_kind(posting[matched]) || posting[other].contains(r30406))
                    continue;
                Row row = rows.append();
                row[col::ved] = posting[codes.administrator];
                row[col::rasd] = posting[codes.section];
                row[col::cst] = posting[codes.article];
                row[col::vid] = posting[codes.kind].left(3);
                row[col::eco_st] = posting[codes.kosgu];
                row[nd] = posting[matched];
                row[nk] = posting[other];
                row[n_org] = posting[debit ? n_org_d : n_org_k];
                row[scheme_col::dd] = debit ? factor : 0;
                row[scheme_col::kk] = debit ? 0 : factor;
                // Keeps balances apart from turnovers in the sum below, since `usl81` weighs one
                // against the other.
                row[prost] = is_blank(posting[other]) ? u"1"_s : QString();
                row[usl81] = line[usl81];
                row[col::calc_mark] = false;
                row[c[8]] = posting[gsum] * factor;
            }
        }
    }
    return rows.sum_by({prost, nd, nk, n_org, scheme_col::dd, scheme_col::kk, col::ved, col::rasd, col::cst, col::vid,
                        col::eco_st, usl81},
                       {c[8]});
}

// With `voc_769` the monetary obligations are what 0503769 owes at the end of the period, less the accruals of the
// following years, plus what was paid.
Table with_payables_of_0503769(const FillerRun& run, Table rows, const Postings& month) {
    // Adds an amount known by its kind alone. The other codes are zeros of the same width that
    // `zap738r` writes later, so the row merges with the matched rows of that kind; if
    // administrators are kept, it stays under "000".
    const auto added = [&](const QString& kind, const Decimal& amount) {
        Row row = rows.append();
        row[col::org_id] = run.orgid();
        row[col::month_n] = run.month;
        row[col::str_num] = expense_line;
        row[col::ved] = u"000"_s;
        row[col::rasd] = u"0000"_s;
        row[col::cst] = u"0000000000"_s;
        row[col::vid] = kind;
        row[col::eco_st] = u"000"_s;
        row[col::calc_mark] = false;
        for (int k = 4; k <= 11; ++k) row[c[k]] = 0;
        row[c[8]] = amount;
    };
    // The rules have already filled this column from the postings. It is emptied first so that the
    // debts of 0503769 replace those amounts and are not added to them.
    rows.fill(c[8], 0);
    // Reads the saved rows of 0503769 for the same organisation and month, so that form has to be
    // calculated and saved before this one.
    const Table debts = run.saved(u"g_769", {.organisations = {{run.orgid()}}, .month = run.month});
    for (ConstRow debt : debts) {
        // Only credit debts of section 2 count, without those whose account has 401 in characters
        // 2 to 4.
        if (debt[TextColumn(u"dk")].trimmed() != u"к" || debt[IntColumn(u"rasdell")] != 2 ||
            slice(debt[col::kod], 2, 3) == u"401")
            continue;
        added(slice(debt[TextColumn(u"kodbk")], 18, 3), debt[c[9]]);
    }
    const Table following = month
                                .filter({nd, nk, bo_next, cstv1},
                                        [](ConstRow posting) {
                                            return !is_blank(posting[bo_next]) && !is_blank(posting[cstv1]) &&
                                                   !posting[nd].contains(u"40130000") &&
                                                   !posting[nk].contains(u"40130000");
                                        })
                                .summed_by({cstv1});
    // An accrual for following years is part of the debt but not of this year's obligations, hence
    // the minus.
    for (ConstRow accrual : following) added(accrual[cstv1].left(3), -accrual[gsum]);
    rows = rows.sum_by({col::ved, col::rasd, col::cst, col::vid}, Columns{c[4], c[5], c[6], c[7], c[8], c[9]});
    // Payments are added once per summed row. A kind with 100 owed, 20 accrued for following years
    // and 50 paid comes to 100 - 20 + 50 = 130, even if these stand in separate rows until the
    // final sum.
    for (Row row : rows) row[c[8]] += row[c[9]];
    return rows;
}

}  // namespace

Filling filled_738(int org_id, const Table& rows, const QString& section) {
    // Postings that give no row leave nothing calculated: the report says so, and is not said to be done.
    return {.rows = rows,
            .organisations = {org_id},
            .counted = !rows.empty(),
            .netdan = rows.empty(),
            .notice = rows.empty() ? QString() : "Выполнен расчёт формы 0503738 (" + section + "). "};
}

// Finishes a row that the caller has just appended to `found`. The caller sets the codes and the
// counterparty first, because the condition is evaluated on the row itself. If the condition fails
// the row is erased, so it must not be used after the call.
void complete_match(Table& found, Row row, ConstRow posting, bool debit, int factor, const AmountColumn& column,
                    const std::optional<Expression>& condition, const Names& names) {
    row[nd] = posting[nd];
    row[nk] = posting[nk];
    row[scheme_col::dd] = debit ? factor : 0;
    row[scheme_col::kk] = debit ? 0 : factor;
    // The table decides which marks it keeps: `expense_rows` has `col_p1` but no `bo_next`.
    for (const TextColumn& mark : {col_p1, bo_next}) {
        if (found.has(mark)) row[mark] = posting[mark];
    }
    row[column] = posting[gsum] * factor;
    if (condition && !condition->holds(row, names))
        found.erase_if([at = row.index()](ConstRow r) { return r.index() == at; });
}

// Takes the part before the first "&&", or the whole text if there is none: "A && B" gives "A".
QString condition_of(const QString& text) {
    return text.section(u"&&"_s, 0, 0).trimmed();
}

// The counterpart of `condition_of`: "A && B" gives "B". A text without "&&" is returned whole by
// both.
QString note_of(const QString& text) {
    const qsizetype mark = text.indexOf(u"&&");
    return (mark < 0 ? text : text.mid(mark + 2)).trimmed();
}

// An absent column and a text with nothing before "&&" both mean no condition, and
// `complete_match` then keeps the row.
std::optional<Expression> line_condition(ConstRow line, const std::optional<TextColumn>& column) {
    const QString text = column ? condition_of(line[*column]) : QString();
    return text.isEmpty() ? std::nullopt : std::optional<Expression>(Expression(text));
}

// An empty factor counts as 0. The match still gives a row, but with a zero amount, and the filter
// in `zap738r` drops it.
int factor_of(ConstRow line, const IntColumn& factor) {
    return line.get(factor).value_or(0);
}

// Takes the institution's postings whose `prik` is blank or mentions 33. They are not summed yet,
// so each caller can group them by the columns it needs.
Postings postings_738(const FillerRun& run) {
    return run.q255.filter({col::inn, prik}, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == run.finn && (is_blank(posting[prik]) || posting[prik].contains(u"33"));
    });
}

// The first digits of accounts that belong to the institution's kind of support. With "45",
// accounts beginning with 4 or 5 pass.
QString admitted_digits(const FillerRun& run) {
    const SupportKind* kind = run.kinds.find(run.fplat);
    return kind ? kind->vbdi.trimmed() : QString();
}

Filling zap738r(FillerRun& run) {
    const int org_id = run.orgid();
    if (org_id == 0) return Filling::no_data();
    if (!run.has_own_postings()) return Filling::no_data();
    const Postings month = postings_738(run);

    const QString digits = admitted_digits(run);
    const Table& scheme = run.table(u"templ738");
    const Table lines = scheme.filter(equals(col::rasdel, 2));
    const Table postings = month.summed_by(read);
    const bool keeps_administrators = run.option(u"templ738", voc_adm);
    const Names names = run.condition_names(digits);

    Table found = expense_rows();
    const auto of_kind = [&](QStringView account) { return !account.isEmpty() && occurs(account.left(1), digits); };
    for (const ColumnRule& rule : column_rules()) {
        const TextColumn& matched = rule.matches_debit ? nd : nk;
        const TextColumn& other = rule.matches_debit ? nk : nd;
        // Payments are tested on the kind of the debit, whichever side pays; the others on the side they match.
        const TextColumn& kind_side = rule.column == c[9] ? nd : matched;
        const PostingSide& codes = rule.codes_of_debit ? debit_side : credit_side;
        for (ConstRow line : lines) {
            const int factor = factor_of(line, rule.factor);
            // Parsed once per line, outside the loop over postings, as the text is the same for
            // all of them.
            const std::optional<Expression> condition = line_condition(line, rule.condition);
            for (ConstRow posting : postings) {
                if (!of_kind(posting[kind_side]) || is_blank(posting[codes.kind]) || !rule.fits(line, posting))
                    continue;
                // An empty other side means a balance, which only the monetary obligations of
                // column 8 may take. Postings against `r30406` are left out of every column.
                if (posting[other].contains(r30406) || (rule.column != c[8] && is_blank(posting[other]))) continue;
                if (rule.without_following_years && !is_blank(posting[bo_next])) continue;
                Row row = found.append();
                row[col::org_id] = org_id;
                row[col::month_n] = run.month;
                row[col::str_num] = expense_line;
                row[col::ved] = posting[codes.administrator];
                row[col::rasd] = posting[codes.section];
                row[col::cst] = posting[codes.article];
                row[col::vid] = posting[codes.kind].left(3);
                row[col::eco_st] = posting[codes.kosgu];
                // The counterparty belongs to the matched side even for payments, whose codes come
                // from the opposite one.
                row[n_org] = posting[rule.matches_debit ? n_org_d : n_org_k];
                row[col::calc_mark] = false;
                complete_match(found, row, posting, rule.matches_debit, factor, rule.column, condition, names);
            }
        }
    }

    if (!run.option(u"templ738", voc_769)) {
        Table weighed = weighed_by_marks(marked_candidates(lines, postings, of_kind),
                                         {.amount = c[8], .marks = usl81, .overpaid_balance_counts_as_none = true});
        // `marked_candidates` leaves these three empty. They are keys of the final sum, so without
        // them the weighed debts would not merge with the matched rows.
        weighed.fill(col::org_id, org_id);
        weighed.fill(col::month_n, run.month);
        weighed.fill(col::str_num, expense_line);
        found.append(weighed);
    } else {
        found = with_payables_of_0503769(run, found, month);
    }

    // Expense kinds that the plan of the institution's activity has.
    QSet<QString> admitted;
    // Lines of section 2 that are marked as calculated, or have no code, admit no kind.
    for (ConstRow line : run.table(u"templ737")) {
        if (line[col::rasdel] == 2 && !line[col::calc_mark] && !is_blank(line[TextColumn(u"str_kod")]))
            admitted << line[TextColumn(u"str_kod")].trimmed();
    }
    for (Row row : found) {
        // Equal codes let the final sum merge everything into one row per kind, or per
        // administrator and kind if the option keeps administrators.
        if (!keeps_administrators) row[col::ved] = u"000"_s;
        row[col::rasd] = u"0000"_s;
        row[col::cst] = u"0000000000"_s;
        row[col::eco_st] = u"000"_s;
    }
    const Columns amounts{c[4], c[5], c[6], c[7], c[8], c[9]};
    Table rows =
        found
            .filter([&](ConstRow row) {
                // Partial rows are tested before they are summed, so a kind with 100 and -100
                // keeps a row of zeros.
                return admitted.contains(row[col::vid].trimmed()) &&
                       std::ranges::any_of(amounts, [&](const ColumnName& k) { return row[AmountColumn(k)] != 0; });
            })
            .sum_by({col::org_id, col::month_n, col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st,
                     col::calc_mark},
                    amounts);
    rows.add_columns({amount_field(c[10]), amount_field(c[11]), text_field(eco_name, 254)});
    const Lookup kinds(run.table(u"vid_ras"), {col::vid});
    QStringList unnamed;
    for (Row row : rows) {
        const auto named = kinds.find({row[col::vid]});
        if (named)
            row[eco_name] = (*named)[TextColumn(u"v_name")];
        else
            unnamed << row[col::vid].trimmed();
        // Works on the final sums: `c[8]` has to be complete before it overwrites the obligations
        // taken in `c[6]`.
        if (run.option(u"ndnk", voc_dbo)) row[c[6]] = row[c[8]];
    }
    if (!unnamed.isEmpty()) {
        run.context.dialogs().inform(
            {"Видов расходов " + unnamed.join(u',') + " нет в классификаторе видов расходов."});
        // Kinds missing from the classifier are reported to the user together and then left out.
        // If no row remains, `filled_738` reports that there is no data.
        rows.erase_if([](ConstRow row) { return is_blank(row[eco_name]); });
    }
    return filled_738(org_id, rows, u"расходы"_s);
}

}  // namespace zelmina

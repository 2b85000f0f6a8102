/*
 * Shared row work for the sections on budget obligations: the first rows of a new report, the
 * pickers of accounts, codes and reasons, the totals, and the carrying of what was entered over to
 * recalculated rows. The functions keep no state between calls: they change the table they are
 * given or return a new one, and read reference lists from the year folder. Items and totals are
 * told apart by `calc_mark`, and expenses and sources by `rasdel`, so both must be set before
 * totals are added. A section first puts the administrators and takes the stars off its dates,
 * then sums equal rows, and then appends totals, since the first two steps change the cells by
 * which rows are summed.
 */
#include "reports/budget/f175/obligation_lines.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <set>

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/month_year.h"
#include "calc/postings/rule_matcher.h"
#include "calc/reporting_threshold.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina::obligation_lines {

// Starts from the rows of `structure` and adds an item for each KOSGU of expenses, then one for
// each ending of a source account. An account is the first six characters of the one given plus
// three of the ending: "050211000" with KOSGU "221" gives "050211221". Budget codes and amounts
// are not filled in here.
Table new_report_rows(const YearFolder& folder, const Table& structure, int org_id, int month,
                      const QString& expense_account, const QString& source_account) {
    Table lines = structure;
    const QString expense_stem = expense_account.left(6);
    for (ConstRow kosgu : folder.read(u"eco_cl", {.where = is_detail})) {
        const QString code = kosgu[col::eco_st].trimmed();
        // A blank code would leave an account of six characters, and "000" one that names no
        // KOSGU.
        if (code.isEmpty() || code == u"000") continue;
        lines.append({{col::org_id, org_id},
                      {col::month_n, month},
                      {col::rasdel, expenses},
                      {col::str_num, item_line},
                      {col::chet, expense_stem + code.left(3)}});
    }
    // Several rules may end in the same three characters; the set leaves one row for each ending.
    QSet<QString> endings;
    for (ConstRow rule : whole_account_rules(folder.read(u"ndnk"), u"1283")) {
        endings.insert(rule[post::bch].trimmed().right(3));
    }
    // A QSet has no fixed order, so the endings are sorted to give every new report its rows in
    // the same order.
    QStringList sorted(endings.begin(), endings.end());
    sorted.sort();
    const QString source_stem = source_account.left(6);
    for (const QString& ending : sorted) {
        lines.append({{col::org_id, org_id},
                      {col::month_n, month},
                      {col::rasdel, sources},
                      {col::str_num, item_line},
                      {col::chet, source_stem + ending}});
    }
    return lines;
}

// `current` must be the index of an existing row. The new row takes its organisation, month, part
// and account but not its budget code or amounts. The line number and mark are set as for an item,
// so a row inserted below a total does not become a total itself. Returns the index of the new
// row.
std::size_t insert_below(Table& lines, std::size_t current) {
    const Row row = lines.insert(current + 1);
    // The insertion is below `current`, so that index still names the row to copy from.
    row.assign(lines[current], {col::org_id, col::month_n, col::rasdel, col::chet});
    row[col::str_num] = item_line;
    row[col::calc_mark] = false;
    return row.index();
}

}  // namespace zelmina::obligation_lines

namespace zelmina::obligation_lines {

namespace {

// The accounts that a part offers: for expenses its stem and every KOSGU of expenses, for sources its stem and every
// ending of a source account that the rules of sources know; with the names of the KOSGU or the rules. With
// `other_years` each comes also for the next year, the one after, the year after that and later years (the fifth
// character "2", "3", "4" and "9").
Table accounts_of_part(const YearFolder& folder, int part, const QString& account, bool other_years) {
    const QString stem = account.left(6);
    // In the columns of the chart of accounts, whose window shows them.
    const TextColumn name{u"ch_name"};
    Table accounts{text_field(col::chet, 9), text_field(name, 254)};
    if (part == expenses) {
        for (ConstRow kosgu : folder.read(u"eco_cl", {.where = is_detail})) {
            const QString code = kosgu[col::eco_st].trimmed();
            if (code.isEmpty() || code == u"000") continue;
            accounts.append({{col::chet, stem + code.left(3)}, {name, kosgu[col::eco_name]}});
        }
    } else {
        for (ConstRow rule : whole_account_rules(folder.read(u"ndnk"), u"1283")) {
            accounts.append({{col::chet, stem + rule[post::bch].trimmed().right(3)}, {name, rule[TextColumn(u"im")]}});
        }
    }
    if (other_years) {
        // The other years are made from a copy, because the loop appends to `accounts` and must
        // not go on to the rows it has just added.
        const Table this_year = accounts;
        for (const QChar year : {u'2', u'3', u'4', u'9'}) {
            for (ConstRow entry : this_year) {
                const Row added = accounts.append(entry);
                // For the year "2", "050211221" becomes "050221221".
                added[col::chet] = overlay(entry[col::chet], 5, QString(year));
            }
        }
    }
    // Codes cut to three characters, or rules with the same ending, can come to one account, which
    // is offered once.
    return accounts.distinct({col::chet});
}

}  // namespace

// The date columns are replaced by wider ones, since a date with its dot takes seven characters
// instead of six. The cells are then filled by position, so `printed` must keep the rows of `rows`
// in their order.
Table with_printed_dates(const Table& rows, const Columns& dates) {
    Table printed = rows.without(dates);
    for (const ColumnName& date : dates) printed.add_columns({text_field(TextColumn(date), 10)});
    for (std::size_t index = 0; index < rows.size(); ++index) {
        for (const ColumnName& date : dates) {
            const TextColumn column(date.view());
            const QString text = rows[index][column].trimmed();
            // "032026" becomes "03.2026"; a text of another length, an empty one included, is
            // printed as it stands.
            printed[index][column] = text.size() == 6 ? text.left(2) + u'.' + text.mid(2) : text;
        }
    }
    return printed;
}

}  // namespace zelmina::obligation_lines

namespace zelmina::obligation_lines {

// An empty administrator leaves the codes of its part as they are. Blank codes stay blank, so that
// a section can still point them out as lacking. Call it before summing: rows whose codes become
// equal here are then merged.
void put_administrators(Table& rows, const std::function<QString(int part)>& administrator) {
    const TextColumn kodbk{u"kodbk"};
    for (const int part : {expenses, sources}) {
        const QString taken = administrator(part);
        if (taken.isEmpty()) continue;
        for (Row row : rows) {
            if (!row[col::calc_mark] && row[col::rasdel] == part && !is_blank(row[kodbk])) {
                row[kodbk] = with_administrator(row[kodbk], taken);
            }
        }
    }
}

// Adds a total for each organisation, part and account, then a grand total for each organisation.
// With counted items of 100 and 50 under one expense account and 30 under sources, the account's
// total is 150 and the grand total 180; the sources get a total of their own only with
// `sources_by_account`.
void append_totals(Table& lines, const RowTest& counted, const TotalsLayout& layout, const QString& caption) {
    // Taken before anything is appended, so that the new totals are not summed in their turn.
    const Table filled = lines.filter(counted);
    const Table accounts = layout.sources_by_account ? filled : filled.filter(equals(col::rasdel, expenses));
    for (const Table& account : accounts.group_by({col::org_id, col::rasdel, col::chet})) {
        const Row total = lines.append();
        total.assign(account.front(), {col::org_id, col::month_n, col::rasdel, col::chet});
        total[TextColumn(u"kodbk")] = caption;
        total[col::str_num] = total_line;
        for (const ColumnName& amount : layout.amounts) total.set(amount, account.sum(AmountColumn(amount)));
        total[col::calc_mark] = true;
    }
    // Without columns of its own the grand total covers the same amounts as the totals by account.
    const Columns& grand = layout.grand.empty() ? layout.amounts : layout.grand;
    // With `grand_of_any_rows` an organisation gets its grand total even when none of its items is
    // counted. The filter on `calc_mark` keeps out the account totals appended above.
    const Table owners = layout.grand_of_any_rows ? lines.filter(equals(col::calc_mark, false)) : filled;
    for (const Table& own : owners.group_by({col::org_id})) {
        const Row total = lines.append({{col::org_id, own.front()[col::org_id]},
                                        {col::month_n, own.front()[col::month_n]},
                                        {col::rasdel, grand_total},
                                        {col::chet, QString("Всего")},
                                        {col::str_num, total_line},
                                        {col::calc_mark, true}});
        for (const ColumnName& amount : grand) {
            const AmountColumn column(amount);
            // `own` may hold items that are not counted, so they are filtered out again before
            // summing.
            total.set(amount, own.filter(counted).sum(column));
        }
    }
}

}  // namespace zelmina::obligation_lines

namespace zelmina::obligation_lines {

// The picker keeps a reference to `folder`, which must outlive it; `account` is copied. The
// accounts are read when the offer is made, for the part of the current row.
CodePicker account_picker(const YearFolder& folder, std::function<QString(int part)> account, CodePicker::Added added,
                          bool other_years) {
    return {.offer = [&folder, account, other_years](std::optional<ConstRow> current,
                                                     bool replaces) -> std::optional<PickOffer> {
                // From the tool bar an account's total adds accounts of its part as well as its rows do.
                if (!current || (replaces && (*current)[col::calc_mark])) return std::nullopt;
                const int part = (*current)[col::rasdel];
                // The grand total belongs to neither part, so nothing is offered from it, even
                // from the tool bar.
                if (part != expenses && part != sources) return std::nullopt;
                // From the tool bar the accounts chosen are added, and no code is replaced.
                std::optional<QString> replaced;
                if (replaces) replaced = (*current)[col::chet];
                return PickOffer{.request = {.form_voc = "FVoc_Chet",
                                             .replaced_code = replaced,
                                             .rows = accounts_of_part(folder, part, account(part), other_years)},
                                 .take = [](Row row, ConstRow chosen) {
                                     row[col::chet] = chosen[col::chet];
                                     // A row added from an account's total inherits the total's
                                     // line number, which is replaced here by that of an item.
                                     row[col::str_num] = item_line;
                                 }};
            },
            .added = added,
            .inherited = {col::org_id, col::month_n, col::rasdel, col::str_num},
            .focus = CodePicker::Focus::last_row};
}

// Offers the codes that fit the account of the current row: both parts compare its last three
// characters with their lists. As with the accounts, `folder` is held by reference and must
// outlive the picker.
CodePicker budget_code_picker(const YearFolder& folder) {
    return {
        .offer = [&folder](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
            // From the tool bar an account's total adds codes under its account as well as its rows do.
            if (!current || (replaces && (*current)[col::calc_mark])) return std::nullopt;
            const int part = (*current)[col::rasdel];
            const QString ending = (*current)[col::chet].trimmed().right(3);
            std::optional<QString> replaced;
            if (replaces) replaced = (*current)[TextColumn(u"kodbk")];
            const auto offer = [&](const QString& form_voc, const Table& rows, std::function<QString(ConstRow)> code) {
                return PickOffer{.request = {.form_voc = form_voc, .replaced_code = replaced, .rows = rows},
                                 .take =
                                     [code](Row row, ConstRow chosen) {
                                         // The codes were chosen for an account, so a row without
                                         // one gets no code.
                                         if (!row[col::chet].trimmed().isEmpty())
                                             row[TextColumn(u"kodbk")] = code(chosen);
                                         row[col::str_num] = item_line;
                                     },
                                 // The report's own `kod` and name are its reason and its counterparty.
                                 .apart = {col::kod, col::k_name}};
            };
            if (part == sources) {
                // Of the sources, those are offered whose code holds the account's ending in its
                // own last place for it.
                const Table codes =
                    folder.read(u"ist_fin", {.where = [&](ConstRow source) {
                                    return is_detail(source) && slice(source[col::kod], 18, 3) == ending;
                                }});
                return offer("FVoc_Ist", codes.distinct({col::kod}),
                             [](ConstRow chosen) { return chosen[col::kod].trimmed(); });
            }
            if (part != expenses) return std::nullopt;
            // Expenses are matched in two steps: the pairs give the kinds of expense allowed for
            // the KOSGU, and the classification gives the codes of those kinds. If "221" is paired
            // with "242" and "244", an account ending in "221" is offered the codes of these two
            // kinds.
            QSet<QString> kinds;
            for (ConstRow pair : folder.read(u"pril5")) {
                if (pair[col::eco_st].trimmed() == ending) kinds.insert(pair[col::vid].trimmed());
            }
            const Table codes =
                folder.read(u"ras_cl", {.where = [&](ConstRow code) {
                                return is_detail(code) && kinds.contains(code[col::vid].trimmed().left(3));
                            }});
            return offer("FVoc_Ras_cl", codes.distinct({col::ved, col::rasd, col::cst, col::vid}), [](ConstRow chosen) {
                return chosen[col::ved].trimmed() + chosen[col::rasd].trimmed() + chosen[col::cst].trimmed() +
                       chosen[col::vid].trimmed().left(3);
            });
        },
        .inherited = {col::org_id, col::month_n, col::rasdel, col::chet, col::str_num},
        .focus = CodePicker::Focus::last_row};
}

// Works on an existing item only and adds no rows. The code and its name are written together, so
// that the two cells keep to the same reason.
CodePicker reason_picker(const QString& form_voc, int section) {
    return {.offer = [form_voc, section](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
                if (!replaces || !current || (*current)[col::calc_mark]) return std::nullopt;
                return PickOffer{.request = {.form_voc = form_voc,
                                             .replaced_code = (*current)[col::kod],
                                             .filter =
                                                 [section](ConstRow reason) {
                                                     return reason[col::rasdel] == section && !reason[col::calc_mark];
                                                 },
                                             .shown = {col::kod, col::k_name}},
                                 .take = [](Row row, ConstRow chosen) {
                                     row[col::kod] = chosen[col::kod];
                                     row[TextColumn(u"kod_name")] = chosen[col::k_name];
                                 }};
            },
            .added = CodePicker::Added::none};
}

// An account of 26 characters is 17 of the budget code followed by 9 of the account proper.
// "01130000000000244050211221" gives the code "00001130000000000244", filled up to twenty
// characters with "000", and the account "050211221". A code already entered is kept. Other
// lengths are left alone, so a second call changes nothing.
void split_long_account(Row row, const TextColumn& code) {
    const QString account = row[col::chet].trimmed();
    if (account.size() != 26) return;
    if (row[code].trimmed().isEmpty()) row[code] = "000" + account.left(17);
    row[col::chet] = account.right(9);
}

// Finds the part of a row by the last three characters of its account. A row whose KOSGU is not in
// the list keeps the part it had.
void put_parts_of_kosgu(const YearFolder& folder, Table& rows) {
    QHash<QString, int> parts;
    for (ConstRow kosgu : folder.read(u"tspgs", {.where = is_detail})) {
        const int part = kosgu[col::rasdel];
        const QString code = kosgu[TextColumn(u"st")].trimmed();
        // Where a code is listed under both parts, the one read last holds, as `insert` replaces
        // the value.
        if ((part == expenses || part == sources) && !code.isEmpty()) parts.insert(code, part);
    }
    for (Row row : rows) {
        const auto part = parts.constFind(row[col::chet].trimmed().right(3));
        if (part != parts.cend()) row[col::rasdel] = *part;
    }
}

// Rows are paired where the columns of `same` are equal, and `closest` decides between several
// candidates. One row before may serve several calculated rows, but a calculated row takes from
// one row before at most; entries of a row before that no calculated row takes are not carried
// over.
void keep_completed(Table& rows, const Table& before, const RowTest& counted, const Completion& completion) {
    const Lookup earlier(before.filter(counted), completion.same);
    struct Match {
        std::size_t row;
        ConstRow earlier;
        int agreed;      // in how many of the cells of `closest` that the calculation filled
        bool very_same;  // in all of them
    };
    std::vector<Match> matches;
    std::map<std::size_t, int> best;  // the most that any calculated row agrees with a row before
    for (Row row : rows) {
        if (!counted(row)) continue;
        for (ConstRow other : earlier.all(completion.same(row))) {
            int agreed = 0, filled = 0;
            for (const ColumnName& column : completion.closest) {
                // A cell that the calculation left empty says nothing of likeness, so it counts
                // neither for nor against. With no filled cells, or no `closest` at all, 0 of 0
                // agree and the pair is `very_same`.
                if (row.value(column).is_empty()) continue;
                ++filled;
                if (row.value(column) == other.value(column)) ++agreed;
            }
            matches.push_back({row.index(), other, agreed, agreed == filled});
            // `try_emplace` leaves an earlier figure in place, and the next line raises it if this
            // row agrees better.
            int& most = best.try_emplace(other.index(), agreed).first->second;
            most = std::max(most, agreed);
        }
    }
    // A row before goes to the calculated rows that agree with it best, and of those that come to a calculated row,
    // it takes the first that agrees with it most.
    std::map<std::size_t, const Match*> taken;
    // `taken` points into `matches`, which must not grow from here on.
    for (const Match& match : matches) {
        // If a row before agrees with one calculated row in two cells and with another in one, its
        // best is 2 and the second pair is dropped.
        if (match.agreed < best[match.earlier.index()]) continue;
        const auto [at, added] = taken.try_emplace(match.row, &match);
        if (!added && match.agreed > at->second->agreed) at->second = &match;
    }
    std::map<std::size_t, int> comes_to;  // how many calculated rows a row before comes to
    for (const auto& [index, match] : taken) ++comes_to[match->earlier.index()];
    std::set<std::size_t> amounts_kept;
    for (const auto& [index, match] : taken) {
        const Row row = rows[index];
        const auto keep = [&](const ColumnName& column) {
            const Value& held = match->earlier.value(column);
            // An empty entry does not wipe out what the calculation filled in.
            if (!held.is_empty()) row.set(column, held);
        };
        // When a row before comes to two calculated rows, both take its texts except the columns
        // of `alone`, which neither takes.
        const bool alone = comes_to[match->earlier.index()] == 1;
        for (const ColumnName& column : completion.texts) {
            if (alone || std::ranges::find(completion.alone, column) == completion.alone.end()) keep(column);
        }
        // Amounts need full agreement and are given once for each row before, to the first such
        // calculated row; repeated, they would be counted twice in the totals. The insertion comes
        // second in the condition, so a pair that agrees in part does not use up that one turn.
        if (match->very_same && amounts_kept.insert(match->earlier.index()).second) {
            std::ranges::for_each(completion.amounts, keep);
        }
    }
}

bool is_item(ConstRow row) {
    return !row[col::calc_mark];
}

// Spaces alone count as blank.
bool blank(ConstRow row, const TextColumn& column) {
    return row[column].trimmed().isEmpty();
}

// Removes the stars from the dates and returns the keys of the rows whose date began with one.
// Call it before summing, or "*032026" and "032026" would stay separate lines. After summing, a
// line can be looked up by the same key, and is found if at least one of its rows was starred.
std::unordered_set<Key, KeyHash> take_stars(Table& rows, const TextColumn& date, const Columns& key) {
    std::unordered_set<Key, KeyHash> starred;
    for (Row row : rows) {
        const bool marked = row[date].startsWith(u'*');
        row[date] = QString(row[date]).remove(u'*');
        // The key is taken after the star is gone: `key` may include the date, and the summed
        // lines hold it without the star.
        if (marked) starred.insert(row.key(key));
    }
    return starred;
}

namespace listed {

// A row whose amount the threshold leaves out gets one mark for the row and is not checked
// further. The other items with an amount are checked cell by cell.
void mark_incomplete(Table& lines, const ReportingThreshold& limit, const TextColumn& inn) {
    mark_rows(lines, below_threshold,
              [&](ConstRow row) { return row[unfulfilled] != 0 && limit.leaves_out(row[unfulfilled]); });
    // Marks of an earlier pass go first, so that a cell filled in since does not stay marked.
    clear_cell_marks(lines);
    const auto checked = [&](ConstRow row) {
        return is_item(row) && row[unfulfilled] != 0 && !limit.leaves_out(row[unfulfilled]);
    };
    const auto lacks = [&](const TextColumn& column) {
        // The tests hold `checked` by reference and so must not outlive this call; the column is
        // copied into each of them.
        return [&, column](ConstRow row) { return checked(row) && row[column].trimmed().isEmpty(); };
    };
    const auto undated = [&](const TextColumn& column) {
        return [&, column](ConstRow row) { return checked(row) && !is_valid_month_year(row[column].trimmed()); };
    };
    mark_cells(lines, bad_arisen, undated(arisen));
    mark_cells(lines, bad_due, undated(due));
    // A blank INN is marked here too, as its length is not ten.
    mark_cells(lines, bad_inn, [&](ConstRow row) { return checked(row) && row[inn].trimmed().size() != 10; });
    mark_cells(lines, lacks_name, lacks(col::k_name));
    mark_cells(lines, lacks_reason, lacks(col::kod));
    mark_cells(lines, lacks_explanation, lacks(reason_text));
}

// The account and the budget code share the number 1, so nine printed columns carry the numbers 1
// to 8.
std::vector<PrintColumn> print_columns(QStringView account_caption, const TextColumn& inn) {
    return {numbered(print_code(col::chet, account_caption), 1),
            numbered(print_code(TextColumn(u"kodbk"), u"Код по бюджетной классификации", 24), 1),
            numbered(print_amount(unfulfilled, u"Сумма"), 2),
            numbered(print_code(arisen, u"Дата возникновения"), 3),
            numbered(print_code(due, u"Дата исполнения по правовому основанию"), 4),
            numbered(print_code(inn, u"Контрагент|ИНН"), 5),
            numbered(print_name(col::k_name, u"Контрагент|наименование"), 6),
            numbered(print_code(col::kod, u"Причина неисполнения|код"), 7),
            numbered(print_name(reason_text, u"Причина неисполнения|пояснение"), 8)};
}

}  // namespace listed

}  // namespace zelmina::obligation_lines

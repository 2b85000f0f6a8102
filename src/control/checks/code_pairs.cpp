/*
 * Turns the dictionaries into sets of joined codes and looks the reported rows up in them, so each
 * row costs a lookup and not a search of a dictionary. WrongSections loads its sets once and then
 * gathers offending pairs over several calls of add(), with fold() merging what has come so far.
 * wrong_kosgu() judges two kinds of lines in one pass each, and ResultAccounts answers for one
 * account or line at a time. The keys are bare concatenations, so a row's codes must be cut just
 * as the dictionary's were.
 */
#include "control/checks/code_pairs.h"

#include "calc/expense_kosgu.h"
#include "table/lookup.h"

namespace zelmina::checks {
namespace {

constexpr TextColumn vid110{u"vid110"};  // the expense kind where no cash moves

// No separator is put between the codes: section 0104 and kind 121 give "0104121", the form in
// which WrongSections::add() asks for the pair.
QString joined(ConstRow row, const TextColumn& first, const TextColumn& second) {
    return row[first].trimmed() + row[second].trimmed();
}

CodeSet section_pairs(const Table& pril6) {
    return codes_of(pril6, [](ConstRow row) { return joined(row, col::rasd, col::vid); });
}

// Positions count from 1, so the first character is dropped: "140110180" becomes "40110180".
QString without_support_kind(const QString& account) {
    return slice(account, 2, 8);
}

// The accounts of 0503125 that report expenses under a KOSGU.
Lookup expense_settlements(ControlRun& run) {
    const Table& scheme = run.tables.whole(u"templ25");
    const auto account = [](ConstRow row) { return row[col::chet].trimmed(); };
    const CodeSet accounts = codes_of(scheme.filter(equals(col::rasdel, 2)), account);
    // Section 2 only decides which accounts count. Their rows are then taken from every section of
    // the scheme, except for accounts that end in 000.
    return Lookup(
        scheme.filter([&](ConstRow row) { return accounts.contains(account(row)) && !account(row).endsWith(u"000"); }),
        account);
}

}  // namespace

WrongSections::WrongSections(ControlRun& run)
    : rows_{code_field(col::rasd), code_field(col::vid), code_field(col::chet), code_field(kodf)} {
    const Table& pril6 = run.tables.whole(u"pril6");
    const auto section = [](ConstRow row) { return row[col::rasd].trimmed(); };
    pairs_ = section_pairs(pril6.filter(is_detail));
    pairs_with_totals_ = section_pairs(pril6);
    // What remains here after the two steps below are sections without a detail row in pril6.
    // There is no rule to judge them by, so add() passes them over unless the source says
    // otherwise.
    uncovered_ = codes_of(run.tables.whole(u"rasdel").filter(is_detail), section);
    uncovered_.erase("0000");
    for (const QString& covered : codes_of(pril6.filter(is_detail), section)) uncovered_.erase(covered);
}

void WrongSections::add(const Table& rows, const Source& source) {
    const CodeSet& admitted = source.with_totals_of_dictionary ? pairs_with_totals_ : pairs_;
    Table found = rows_.structure();
    for (ConstRow row : rows) {
        const bool apart = source.code.empty();
        // In 00001040000000000121 the section is characters 4 to 7, 0104, and the kind is
        // characters 18 to 20, 121.
        const QString section = (apart ? row[source.section] : slice(row[source.code], 4, 4)).trimmed();
        const QString kind = apart                  ? row[source.kind].trimmed()
                             : source.code == kodbk ? row[kodbk].right(3)
                                                    : slice(row[source.code], 18, 3).trimmed();
        if (admitted.contains(section + kind) || (!source.in_every_section && uncovered_.contains(section))) continue;
        found.append({{col::rasd, section},
                      {col::vid, kind},
                      {col::chet, source.account.empty() ? QString() : row[source.account]},
                      {kodf, source.form_side.empty() ? source.form : source.form + row[source.form_side].trimmed()}});
    }
    // Only the rows of this call are merged, so a pair found in two forms keeps a row for each
    // until fold() is called.
    if (source.told == Source::once_per_pair) found = found.sum_by({col::rasd, col::vid});
    if (source.told == Source::once_per_account) found = found.sum_by({col::rasd, col::vid, col::chet});
    rows_.append(found);
}

// What is added afterwards is not merged, so the moment of the call decides which forms share a
// row.
void WrongSections::fold() {
    rows_ = rows_.distinct({col::rasd, col::vid});
}

Table cash_disposals(ControlRun& run, const CashFlowReport& cash_flows) {
    if (!run.is_due(cash_flows.number)) return {};
    return details(run, cash_flows.table).filter(equals(str_voc, "900")).filter(holds_amounts(cash_flows.amounts));
}

Table wrong_kosgu(ControlRun& run, const TextColumn& shown_account, const CashFlowReport& cash_flows) {
    // Both read the same dictionary, but take the admitted kinds from different columns; the
    // kod_korrch flag of an account chooses between them.
    const ExpenseKosguPairs with_cash(run.tables.whole(u"pril5"), col::vid);
    const ExpenseKosguPairs without_cash(run.tables.whole(u"pril5"), vid110);
    const Lookup accounts = expense_settlements(run);
    Table found{code_field(col::vid), code_field(col::eco_st), code_field(col::chet), code_field(kodf)};

    for (const Table rows = details(run, u"m_125").filter(holds_amounts({c(6), c(7)})); ConstRow row : rows) {
        // An account may have several rows in the scheme, and each is judged by its own article.
        // One that the scheme lacks yields nothing.
        for (ConstRow account : accounts.all({row[f_chet].trimmed()})) {
            const QString kind = row[col::kod].right(3), article = account[TextColumn(u"filtt")].trimmed();
            if ((account[FlagColumn(u"kod_korrch")] ? with_cash : without_cash).admits(kind, article)) continue;
            found.append(
                {{col::vid, kind}, {col::eco_st, article}, {col::chet, row[shown_account]}, {kodf, "0503125"}});
        }
    }

    // The sub-articles of 290 came into the dictionary in September 2018.
    const bool before_290 = run.context.year() <= 2018 && run.month < 9;
    for (const Table rows = cash_disposals(run, cash_flows); ConstRow row : rows) {
        if (with_cash.admits(row[col::vid], row[col::eco_st]) || (before_290 && row[col::eco_st].startsWith(u"29")))
            continue;
        found.append({{col::vid, row[col::vid]}, {col::eco_st, row[col::eco_st]}, {kodf, "0503" + cash_flows.number}});
    }
    // Equal findings are listed once, but the form is among the columns, so a pair found in both
    // reports keeps two rows.
    return found.distinct(found.columns());
}

ResultAccounts::ResultAccounts(ControlRun& run) : consolidated_(run.subject == ControlRun::Of::consolidated_report) {
    const Lookup kinds(run.tables.whole(u"pril5"), [](ConstRow row) { return row[col::eco_st].trimmed(); });
    for (ConstRow row : run.tables.whole(u"pbchet")) {
        const QString account = without_support_kind(row[col::chet]), list = row[kosgu];
        const bool shown = row[FlagColumn(u"show_flag")];
        if (shown && (list.isEmpty() || slice(list, 5, 1) == u",")) exempt_.insert(account);

        if (row[col::chet].contains(u"40120")) {
            if (shown && (list.contains(u"000") || (consolidated_ && list.isEmpty())))
                undetailed_ += row[col::chet] + u',';
            if (list.isEmpty()) continue;
            // The codes lie four characters apart: "211,213" gives 211 from position 1 and 213
            // from position 5. Without a comma only the first is read.
            for (int from = 1; from <= (list.contains(u',') ? 5 : 1); from += 4) {
                for (ConstRow kind : kinds.all({slice(list, from, 3)}))
                    expenses_.insert(kind[vid110].trimmed() + account);
            }
        } else if (row[col::chet].contains(u"40110")) {
            if (list.trimmed().size() == 3) {
                with_one_kosgu_.insert(account);
                income_.insert(list.trimmed() + account);
            }
            // A list of several begins with "000", which is no code.
            for (int from = 5; from <= 17; from += 4) {
                // "000,120,130" has commas at 4 and 8, so 120 and 130 are taken; at 12 and 16
                // there is none, and nothing more is added.
                if (slice(list, from - 1, 1) == u",") income_.insert(slice(list, from, 3) + account);
            }
        }
    }
}

// The accounts are kept whole, each followed by a comma, so the shortened one is found inside its
// entry and cannot match across two.
bool ResultAccounts::is_undetailed(const QString& account) const {
    return occurs(without_support_kind(account), undetailed_);
}

bool ResultAccounts::admits_expense(ConstRow line) const {
    return is_undetailed(line[col::chet]) ||
           expenses_.contains(line[col::kod].right(3) + without_support_kind(line[col::chet]));
}

bool ResultAccounts::admits_income(ConstRow line) const {
    const QString account = without_support_kind(line[col::chet]);
    if (income_.contains(line[col::kod].right(3) + account)) return true;
    // A consolidated report is judged strictly only on accounts with exactly one KOSGU; on others
    // a code that is not listed passes.
    if (consolidated_) return !with_one_kosgu_.contains(account);
    return line[col::chet].trimmed() == u"140110180" || line[col::kod].trimmed() == u"00011700000000000000";
}

bool ResultAccounts::is_exempt(const QString& account) const {
    return exempt_.contains(without_support_kind(account));
}

}  // namespace zelmina::checks

// Section 1 of 0503110: the checks that colour its cells. None of them keeps a report from being saved.

#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f110/section1.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;

// A line is filled by its balances. The codes of its account are checked also where the scheme's mask empties the
// balances but leaves the closing entries on the account.
bool is_filled(ConstRow row, Part part, bool by_entries_too = false) {
    const Columns amounts = by_entries_too ? Columns{debit, credit, col::c[4], col::c[5]} : Columns{debit, credit};
    return is_detail(row) && row[col::rasdel] == part && has_amounts(row, amounts);
}

// Index and lookups must share this key: the constructor files the chart by it, and the checks
// look a line's account up by it.
QString chart_key(ConstRow row) {
    return of_any_kind(row[col::chet]);
}

// Marks the caller's rows in place and keeps references to them, the scheme and the folder, so it
// must not outlive them. The chart and the kinds of expenses are read once, for several checks.
class Checks {
public:
    Checks(Table& rows, const Scheme& scheme, const YearFolder& folder, const KnownCodes& known)
        : rows_(rows),
          scheme_(scheme),
          folder_(folder),
          known_(known),
          chart_(folder.read(u"pbchet"), chart_key),
          kinds_(details_of(u"vid_ras"), {col::vid}) {}

    void unknown_codes() {
        const RowTest income = is_unknown_income(), source = is_unknown_source(), expense = is_unknown_expense();
        mark_rows(rows_, unknown_code, [&](ConstRow row) { return income(row) || source(row) || expense(row); });
    }

    void budget_payments() {
        mark_rows(rows_, wrong_payment, [&](ConstRow row) {
            // On the 40220 accounts the account's last three digits are looked up as a kind of
            // expenses, 810 being admitted besides the classifier's; in the expenses part the
            // error is a code of zeros.
            if (!row[col::chet].contains(u"40220")) return false;
            const QString kind = kosgu(row[col::chet]);
            return (is_filled(row, no_code) && !kinds_.contains({kind}) && kind != u"810") ||
                   (is_filled(row, expenses) && is_zero_code(row[col::kod]));
        });
    }

    void expense_kinds() {
        // Without the table of pairs no pair can be judged; the other checks of the codes still stand.
        if (folder_.has(u"pril6")) {
            const SectionKinds pairs(folder_, folder_.read(u"pril6").filter(is_detail));
            mark_rows(rows_, wrong_kind_for_section,
                      [&](ConstRow row) { return is_checked_expense(row) && !pairs.admits(row[col::kod]); });
        }

        const ExpenseKosguPairs kinds = kinds_and_kosgu(folder_.read(u"pril5"));
        mark_rows(rows_, wrong_code_for_account, [&](ConstRow row) {
            if (!is_checked_expense(row) || !row[col::chet].contains(u"40120")) return false;
            const auto account = chart_.find({chart_key(row)});
            // An account that the chart lacks admits no kind, so its line is marked. The kind is
            // characters 18 to 20 of the code, counted from one.
            return !account || !admitted_kinds(*account, kinds).contains(slice(row[col::kod], 18, 3));
        });
    }

    void income_endings(const RowTest& takes_any_ending) {
        mark_rows(rows_, takes_any_code, [&](ConstRow row) {
            const std::optional<QString> list = list_of_shown_account(row);
            // The comma test catches a list that opens with a four-character item: in "1201,130"
            // the fifth character is a comma, in "120,130" the fourth is. Neither a part nor
            // amounts are asked for here.
            return list && (list->isEmpty() || slice(*list, 5, 1) == u",");
        });
        // Must follow the pass above, because takes_any_code(row) reads the digit which that pass
        // has just set.
        mark_rows(rows_, wrong_code_for_account, [&](ConstRow row) {
            if (!is_filled(row, incomes, true) || takes_any_code(row)) return false;
            if (takes_any_ending(row)) return false;
            const auto account = chart_.find({chart_key(row)});
            return !account || !(*account)[admitted_codes].split(u',').mid(0, 5).contains(slice(row[col::kod], 18, 3));
        });
    }

    void target_articles() {
        // Only a code kept whole has its target article.
        if (known_.expenses.value_or(scheme_.rule(expenses)).kol_zn != 14) return;
        mark_rows(rows_, unknown_code, [&](ConstRow row) {
            // For example 000 0113 0000000000 244 is marked, since characters 8 to 17 are all
            // zeros. The closing entries count too, so this can mark a line that unknown_codes()
            // passed over for want of balances.
            return is_checked_expense(row, true) && slice(row[col::kod], 8, 10) == u"0000000000";
        });
    }

    // More was excluded than the account holds.
    void corrections() {
        const auto overcorrected = [](AmountColumn correction, AmountColumn own, AmountColumn other) {
            // With a correction made, an own side of -50 is marked, and so is 0 against 20 on the
            // other side; 0 against 0 means an account cleared exactly and is left alone. Captured
            // by value, because the returned test outlives the parameters.
            return [=](ConstRow row) {
                return !row[correction].is_zero() && (row[own] < 0 || (row[own].is_zero() && row[other] > 0));
            };
        };
        mark_rows(rows_, debit_overcorrected, overcorrected(ckorbd, debit, credit));
        mark_rows(rows_, credit_overcorrected, overcorrected(ckorbk, credit, debit));
    }

    void group_accounts() {
        // Keyed by part as well as code, so a code that is a group in one part does not mark a
        // line of another.
        const Lookup groups(folder_.read(u"tspgs").filter(is_total), {col::rasdel, st});
        mark_rows(rows_, group_kosgu, [&](ConstRow row) {
            return is_detail(row) && synthetic(row[col::chet]).startsWith(u"401") &&
                   groups.contains({row[col::rasdel], kosgu(row[col::chet])});
        });
    }

private:
    Table details_of(QStringView classifier) const { return folder_.read(classifier).filter(is_detail); }

    // Nothing for an account that the chart does not put into this form.
    std::optional<QString> list_of_shown_account(ConstRow row) const {
        // Several chart rows may share a key; the first shown one decides. An empty list comes
        // back as an empty string, which the callers tell apart from nothing.
        for (ConstRow account : chart_.all({chart_key(row)})) {
            if (account[col::show_flag]) return account[admitted_codes].trimmed();
        }
        return std::nullopt;
    }

    bool is_checked_expense(ConstRow row, bool by_entries_too = false) const {
        if (!is_filled(row, expenses, by_entries_too)) return false;
        const std::optional<QString> list = list_of_shown_account(row);
        // On 40120 an empty list, or one with 000, frees the line from the checks of its code, but
        // an account with no shown chart row stays checked.
        return !(row[col::chet].contains(u"40120") && list && (list->isEmpty() || list->contains(u"000")));
    }

    CodeRule rule_of_income_account(Part part) const {
        return CodeRule::of(scheme_.lines().find(
            [&](ConstRow line) { return line[col::rasdel] == part && line[col::chet] == u"140110000"; }));
    }

    RowTest is_unknown_income() const {
        // The sub-kind is the administrator's own affair. Codes cut shorter are known by a code that cuts to them;
        // the group codes, which are chosen whole, are known whole too.
        const CodeRule own{.kol_zn = 10, .kosgu = rule_of_income_account(incomes).kosgu};
        // The shorter cut wins: 10 against 4 gives 4, and 10 against 14 stays 10.
        const CodeRule rule = known_.incomes ? CodeRule{.kol_zn = std::min(own.kol_zn, known_.incomes->kol_zn),
                                                        .kosgu = known_.incomes->kosgu}
                                             : own;
        QSet<QString> known;
        for (ConstRow entry : details_of(u"dohod")) known.insert(rule.cut(entry[col::kod]).mid(3));
        for (const QStringView group : {asset_sales, other_property_income, other_income}) {
            known.insert(rule.cut(group.toString()).mid(3));
            if (known_.incomes) known.insert(group.mid(3).toString());
        }
        return [known](ConstRow row) {
            const QString code = row[col::kod], account = row[col::chet];
            // Totals must go here, because the last two tests below do not pass through
            // is_filled(), which would have dropped them.
            if (is_total(row)) return false;
            const bool is_unidentified = account.startsWith(u"14011018") && slice(code, 4, 5) == u"11701";
            const bool is_return = account.startsWith(u"14011015") && one_of(slice(code, 4, 3), u"218", u"219");
            // Zeroing characters 14 to 17 keeps the sub-kind out of the lookup, and dropping the
            // first three on both sides does the same for the administrator. The other two tests
            // mark a line even when its code is known.
            return (is_filled(row, incomes) && !known.contains(overlay(code, 14, u"0000").mid(3))) ||
                   (is_unidentified && row[credit] > 0) || (is_return && has_amounts(row, {debit, credit}));
        };
    }

    RowTest is_unknown_source() const {
        const CodeRule rule = known_.sources.value_or(rule_of_income_account(sources));
        QSet<QString> known;
        for (ConstRow entry : details_of(u"ist_fin")) known.insert(rule.cut(entry[col::kod]).mid(3));
        // Unlike an income's, the row's code is compared as it stands after the administrator, so
        // it must already be cut by the same rule.
        return [known](ConstRow row) { return is_filled(row, sources) && !known.contains(row[col::kod].mid(3)); };
    }

    RowTest is_unknown_expense() const {
        return [this, sections = Lookup(details_of(u"rasdel"), {col::rasd})](ConstRow row) {
            return is_checked_expense(row) &&
                   !(sections.contains({slice(row[col::kod], 4, 4)}) && kinds_.contains({slice(row[col::kod], 18, 3)}));
        };
    }

    Table& rows_;
    const Scheme& scheme_;
    const YearFolder& folder_;
    const KnownCodes known_;
    // The constructor fills kinds_ through details_of(), which reads folder_, so folder_ has to
    // stay declared above this line.
    const Lookup chart_, kinds_;
};

}  // namespace

bool takes_any_income_ending(ConstRow row) {
    return row[col::chet].contains(u"14011018") || row[col::kod] == other_income;
}

void check_lines(Table& rows, const Scheme& scheme, const YearFolder& folder, const RowTest& takes_any_ending,
                 const KnownCodes& known) {
    Checks checks(rows, scheme, folder, known);
    checks.unknown_codes();
    if (scheme.balance() != u"130") checks.budget_payments();
    checks.expense_kinds();
    checks.income_endings(takes_any_ending);
    checks.target_articles();
    checks.corrections();
    checks.group_accounts();
}

void check_known_codes(Table& rows, const Scheme& scheme, const YearFolder& folder, const KnownCodes& known) {
    // Neither check reads pril5, pril6 or tspgs, so a folder without them will do.
    Checks checks(rows, scheme, folder, known);
    checks.unknown_codes();
    checks.target_articles();
}

}  // namespace zelmina::f110

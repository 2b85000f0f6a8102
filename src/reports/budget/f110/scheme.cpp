/*
 * Turns the scheme of the certificate into two things: rules for how much of a budget code a
 * section keeps, and the accounts that its lines stand for. The constructor settles the section's
 * lines, the balance and one code rule per part, and the other methods only read them. cut()
 * applies the rules. shown_accounts() supplies what laid_out() needs for a new report, while
 * expanded() gives the lines that totalling adds; both build on the synthetic account and take the
 * КОСГУ from the chart.
 */
#include "reports/budget/f110/scheme.h"

#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/expense_kosgu.h"
#include "calc/scheme_options.h"
#include "reports/engine/creport.h"
#include "table/lookup.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;

constexpr FlagColumn zam_kosgu{u"zam_kosgu"};

QString synthetic_of(ConstRow row) {
    return synthetic(row[col::chet]);
}

// What a report takes of its scheme's lines.
Table no_lines() {
    return {integer_field(col::rasds), integer_field(col::rasdel), integer_field(col::str_num),
            text_field(col::chet, 9), logical_field(col::calc_mark)};
}

// Just the КОСГУ comes from the account, the rest from the scheme's line: 140110000 with an
// account ending in 120 gives 140110120.
void add_account(Table& lines, ConstRow line, ConstRow account) {
    lines.append(line)[col::chet] = with_kosgu(line[col::chet], kosgu(account[col::chet]));
}

// `balans`: a line serves the certificate when its `imot` occurs here.
QString served_balances(const QString& balance, int section) {
    // Balance 120 is served by lines marked 130, and by those marked 140 too except in section 3.
    if (balance == u"120") return section == 3 ? "130" : "130*140";
    return balance == u"230" ? "230 130" : balance;
}

}  // namespace

CodeRule CodeRule::of(std::optional<ConstRow> line) {
    if (!line) return {};
    // At most 14 characters after the administrator make a front of 17, to which cut() joins the
    // КОСГУ. The f110:: is needed because plain zam_kosgu here means the member, not the column.
    return {std::clamp((*line)[scheme_col::kol_zn], 0, 14), (*line)[by_kosgu], (*line)[f110::zam_kosgu],
            (*line)[scheme_col::voc_adm1]};
}

// With kol_zn 7 and no kosgu, 18210102010011000110 keeps 1821010201 and becomes
// 18210102010000000000. With kosgu set, a code of 17 characters or fewer comes out 17 long, as
// there is no ending to copy; shape_codes() relies on that length.
QString CodeRule::cut(const QString& code) const {
    return rtrim(slice(code, 1, 3 + kol_zn)).leftJustified(17, u'0') + (kosgu ? code.mid(17, 3) : u"000"_s);
}

Scheme::Scheme(const creport& report, int section)
    : Scheme(report, section, report.scheme(), slice(report.form().parent_n, 5, 3)) {}

// Members are initialised in the order they are declared, so all_ has to stay ahead of lines_,
// which is filtered from it.
Scheme::Scheme(const creport& report, int section, Table lines, QString balance)
    : folder_(report.context().folder()),
      section_(section),
      balance_(std::move(balance)),
      all_(std::move(lines)),
      lines_(all_.filter(equals(col::rasds, section))),
      keeps_administrator_(report.option(scheme_col::voc_adm)),
      keeps_expense_kind_(section == 1 &&
                          all_.first(scheme_col::vidr, equals(col::chet, "140120000")).value_or(false)) {
    for (int part = no_code; part <= sources; ++part) {
        rules_[part] = CodeRule::of(std::as_const(lines_).find(equals(col::rasdel, part)));
    }
}

Table Scheme::lines_in_use() const {
    const QString balans = served_balances(balance_, section_);
    return lines_.filter(
        [&](ConstRow line) { return line[col::show_flag] && occurs(line[scheme_col::imot].trimmed(), balans); });
}

// The administrator is zeroed before the rule cuts the rest. Expense codes in a section that keeps
// the expense kind skip the rule and stay whole after the administrator.
QString Scheme::cut(const QString& code, int part) const {
    if (code.isEmpty() || !one_of(part, incomes, expenses, sources)) return code;
    const QString administered = keeps_administrator_ ? code : with_administrator(code, "000");
    return part == expenses && keeps_expense_kind_ ? administered : rule(part).cut(administered);
}

Table Scheme::shown_accounts() const {
    const Lookup classifier(folder_.read(u"tspgs"), {st});
    Table accounts{integer_field(col::rasdel), text_field(col::chet, 9)};
    for (ConstRow account : folder_.read(u"pbchet").filter(equals(col::show_flag, true))) {
        const auto entry = classifier.find({kosgu(account[col::chet])});
        if (!entry) continue;
        for (const int part : section_digits((*entry)[col::rasdel])) accounts.append(account)[col::rasdel] = part;
    }
    return accounts;
}

Table Scheme::laid_out(const Table& accounts, const Table& detailed) const {
    const Lookup by_synthetic(accounts, synthetic_of);
    Table laid = no_lines();
    for (ConstRow line : lines_in_use()) {
        const auto fits = [&](ConstRow other) {
            return synthetic_of(other) == synthetic_of(line) && one_of(line[col::rasdel], no_code, other[col::rasdel]);
        };
        if (!line[by_kosgu]) laid.append(line);
        if (!detailed.any(fits)) continue;
        for (ConstRow account : by_synthetic.all({synthetic_of(line)})) {
            if (fits(account)) add_account(laid, line, account);
        }
    }
    // An account listed under parts 1 and 2 reaches a line without a part twice and gives two
    // equal rows, of which one is kept.
    return laid.distinct({col::rasdel, col::str_num, col::chet});
}

Table Scheme::expanded(const Expansion& expansion) const {
    const Lookup chart(folder_.read(u"pbchet"), synthetic_of);
    const Lookup articles(folder_.read(u"tspgs").filter(
                              [](ConstRow entry) { return !entry[col::calc_mark] && entry[col::itog[0]] != 0; }),
                          {st});

    // The certificate of a whole budget has the lines of every balance.
    const Table in_use = balance_ == u"120" ? lines_.filter(equals(col::show_flag, true)) : lines_in_use();
    Table added = no_lines();
    // The order by part also decides the model for further accounts below: the first line found
    // for a synthetic account, hence that of the lowest part.
    for (ConstRow line : in_use.sorted_by({col::rasdel})) {
        if (line[col::rasdel] == grand_total) continue;
        if (!line[by_kosgu]) {
            added.append(line);
            continue;
        }
        for (ConstRow account : chart.all({synthetic_of(line)})) {
            const auto article = articles.find({kosgu(account[col::chet])});
            if (article && expansion.takes(line[col::rasdel], (*article)[col::rasdel]))
                add_account(added, line, account);
        }
    }
    if (!expansion.further_accounts) return added;

    const Lookup models(added, synthetic_of);
    const Lookup present(added, [](ConstRow line) { return of_any_kind(line[col::chet]); });
    for (ConstRow account : chart.table().filter(equals(col::show_flag, true)).filter(expansion.further_accounts)) {
        const auto model = models.find({synthetic_of(account)});
        // Without a line for its synthetic account there is no part or line number to copy, so
        // such an account is passed over.
        if (model && !present.contains({of_any_kind(account[col::chet])})) add_account(added, *model, account);
    }
    return added;
}

bool is_zero_code(const QString& code) {
    return is_blank(QString(code).remove(u'0'));
}

ExpenseKosguPairs kinds_and_kosgu(const Table& pril5) {
    return ExpenseKosguPairs(pril5, col::vid110);
}

QSet<QString> admitted_kinds(ConstRow account, const ExpenseKosguPairs& pairs) {
    // Empty items are dropped before the first two are taken: "211,,213,266" yields 211 and 213.
    const QStringList listed = account[admitted_codes].remove(u' ').split(u',', Qt::SkipEmptyParts).mid(0, 2);
    return pairs.kinds_of(listed);
}

}  // namespace zelmina::f110

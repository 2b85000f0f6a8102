// The postings that 0503123 and its analytics of payments are calculated from.

#include <algorithm>

#include "app/turnover_files.h"
#include "base/error.h"
#include "calc/scheme_options.h"
#include "expr/expression.h"
#include "reports/budget/f123/f123.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using namespace post;

// Gathers the postings from the organisation's turnover file and, for a region, from the budget's
// file too. Rows are narrowed while they are read, then the missing КОСГУ codes are filled in and
// the transfers to and from the cash desk are taken out. `columns_of_condition` serves both the
// choice of columns to read here and the grouping in the calculation of column 4, so a posting
// column named in a line's condition is there when the line is grouped by it.
constexpr QStringView cash_desk = u"20134", financial_body = u"30405";
constexpr int increase_line = 501, decrease_line = 502;

// Only these columns are read. A later step that looks at another posting column needs it added
// here.
Columns wanted_columns(const Table& templ23) {
    Columns wanted = accounts + income_codes + source_codes +
                     Columns{col::inn, gsum, prik, st, st1, cstv, cstv1, rasdr, rasdr1, col_p, col_p1};
    for (ConstRow line : templ23.distinct({scheme_col::usl})) {
        for (const ColumnName& column : columns_of_condition(line[scheme_col::usl])) {
            if (!contains(wanted, column)) wanted.push_back(column);
        }
    }
    return wanted;
}

// Without the entries of authorisation, whose accounts begin with 5.
Postings budget_postings(const creport& report, const QString& file, const QString& inn, const Columns& columns) {
    return Postings::read(file, report.month(), columns).filter(accounts + Columns{col::inn, prik}, [&](ConstRow row) {
        // `inn` is whatever identifies the owner in the file: the organisation's number for its
        // own file, the budget's code for the budget's. The second digit of an account tells
        // authorisation, as the 5 in "150113211".
        return row[col::inn].trimmed() == inn && usl191(row) &&
               !one_of(u"5", slice(row[nd], 2, 1), slice(row[nk], 2, 1));
    });
}

// Older files keep the mark of last years' receivables in `col_p`.
void move_receivables_mark(Postings& postings) {
    postings.update({col_p, col_p1}, [](Row posting) {
        // The copy must come before the clearing, or the mark would be lost.
        posting[col_p1] = posting[col_p];
        posting[col_p] = "";
    });
}

Postings without_cash_desk_transfers(const Postings& postings, const Table& templ23) {
    const auto accounts_of = [&](int line) {
        return templ23.first(col::chet, equals(col::str_num, line)).value_or("");
    };
    const QString increased = accounts_of(increase_line), decreased = accounts_of(decrease_line);
    return postings.filter(accounts, [&](ConstRow posting) {
        // Both directions are dropped. With 20111 listed on the decrease line, a debit of
        // "120134510" against a credit of "120111610" is money taken to the cash desk, not a
        // payment.
        return !(posting[nd].contains(cash_desk) && occurs(slice(posting[nk], 2, 5), decreased)) &&
               !(posting[nk].contains(cash_desk) && occurs(slice(posting[nd], 2, 5), increased));
    });
}

}  // namespace

Columns columns_of_condition(const QString& condition) {
    if (is_blank(condition)) return {};
    Columns named = Expression(condition).columns();
    // A condition may also name fields of the line or `str_123`, which postings do not have.
    // `gsum` is left out because it is the amount being summed and cannot be part of a key.
    std::erase_if(named, [](const ColumnName& column) {
        return column == gsum || std::ranges::count(posting_fields(), column, &Field::name) == 0;
    });
    return named;
}

// Digits 2 to 6 of the account are looked up in the list, "20111" for "120111510". An opposite
// account of `r40103` disqualifies the posting even when its own account is listed.
bool is_flow_on(ConstRow posting, const PostingSide& side, const QString& listed) {
    return occurs(slice(posting[side.account], 2, 5), listed) &&
           slice(posting[side.opposite().account], 2, 5) != r40103;
}

void complete_kosgu(Postings& postings, const PostingSide& side, const TextColumn& kosgu) {
    const auto is_of_body = [](const Value& account) { return account.as<QString>().contains(financial_body); };
    // A quick way out before the update. It tells only that such an account may occur, so each
    // posting is tested again below.
    if (!postings.may_hold(side.account, is_of_body)) return;
    postings.update({side.account, side.section, kosgu}, [&](Row posting) {
        const bool lacks_code = is_blank(posting[kosgu]) || posting[kosgu].trimmed() == u"000";
        if (lacks_code && posting[side.account].contains(financial_body) && !is_blank(posting[side.section])) {
            // The code is taken from the body's own account: "130405211" gives "211". Codes
            // already filled in, other than "000", stay as they are.
            posting[kosgu] = slice(posting[side.account], 7, 3);
        }
    });
}

Postings cash_postings(const creport& report, const Table& templ23, std::function<void(Transaction&)>& copies) {
    const Context& context = report.context();
    const QString &folder = context.workplace.dfoxusf, &inn = report.organisation().inn;
    const QString own_file = turnover_file(folder, inn);
    // `copies` is not assigned on this path, so the caller keeps whatever it held.
    if (!file_exists(own_file)) return {};

    const Columns columns = wanted_columns(templ23);
    Postings postings = budget_postings(report, own_file, inn, columns).filter(accounts, is_turnover);
    QStringList read{own_file};

    const QString budget_file = context.KodB().isEmpty() ? QString() : budget_turnover_file(folder, context.KodB());
    if (!budget_file.isEmpty() && file_exists(budget_file)) {
        const bool is_of_region = context.budget_level() == BudgetLevel::region;
        if (is_of_region) {
            postings.append(budget_postings(report, budget_file, context.KodB(), columns));
            read << budget_file;
        }
        if (!Table(read_dbf_fields(own_file)).has(col_p1)) move_receivables_mark(postings);
    }
    // An account of the financial body on one side supplies the code of the opposite side, which
    // is where the spending test of column 4 looks for it.
    for (const PostingSide& side : both_sides) complete_kosgu(postings, side, side.opposite().kosgu);
    // Lists only files whose postings were taken, so the budget's file is among them for a region
    // alone.
    copies = copies_on_save(read, context.folder());
    return without_cash_desk_transfers(postings, templ23);
}

}  // namespace zelmina

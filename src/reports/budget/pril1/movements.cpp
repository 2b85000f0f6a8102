// The movements of subventions and subsidies in the postings of a budget.

#include <map>

#include "base/text.h"
#include "reports/budget/pril1/subventions.h"

namespace zelmina {
namespace {

using namespace post;
using namespace subvention_col;

// Grants for balancing a budget are not passed on for a purpose, and are left out.
bool is_excluded_head(QStringView head) {
    return one_of(head, u"20215", u"20219");
}

// Characters 15 and 16 of a 17-character income code are the first digits of its КОСГУ: 15 is a transfer.
bool is_transfer(const QString& code) {
    return slice(code, 15, 2) == u"15";
}

// Returns of the balances of past years are income codes of group 219.
bool is_past_return(const QString& code) {
    return code.startsWith(u"219");
}

bool is_filled(const QString& text) {
    return !is_blank(text);
}

// The income code of a side of a posting: its administrator keeps its three places where it is blank, so that the
// code's own characters stay where they belong.
QString income_code(const QString& administrator, const QString& income) {
    return administrator.leftJustified(3, u' ', true) + income;
}

struct Amounts {
    std::array<Decimal, movements.size()> regional{}, federal{};
};

class MovementReader {
public:
    explicit MovementReader(const SubventionRules& rules) : rules_(rules) {}

    void read(ConstRow posting) {
        const Decimal amount = posting[gsum];
        const bool federal = is_filled(posting[dopkod]);
        const QString &debit = posting[nd], &credit = posting[nk];
        const QString &income = posting[rasdd].trimmed(), &income1 = posting[rasdd1].trimmed();
        const auto of_debit = [&](const Movement& movement, const Decimal& sum) {
            add(posting[dkd], income_code(posting[adm], income), movement, sum, federal);
        };
        const auto of_credit = [&](const Movement& movement, const Decimal& sum) {
            add(posting[dkd1], income_code(posting[adm1], income1), movement, sum, federal);
        };
        const bool is_receipt =
            rules_.by_account_20551 ? slice(credit, 2, 5) == u"20551" : slice(debit, 2, 3) == u"202";
        const bool is_payment =
            rules_.by_account_20551 ? slice(credit, 2, 7) == u"2100215" : slice(credit, 2, 3) == u"202";
        const bool is_opening = is_blank(rules_.by_account_20551 ? debit : credit);

        if (is_receipt && is_transfer(income1)) {
            const bool passes_on = (is_filled(posting[dkd1]) || federal) && !is_excluded_head(slice(income1, 1, 5));
            if (passes_on && is_opening) of_credit(opening, amount);
            if (passes_on && !is_opening && !is_past_return(income1)) of_credit(received, amount);
            if (!rules_.by_account_20551 && is_past_return(income1)) of_credit(returned_past, -amount);
        }
        if (is_payment && is_transfer(income)) {
            // A payment reversed is a receipt reversed. It is not also a negative return, or the balance at the end
            // would move twice.
            const bool reversed = amount < 0;
            if (reversed && !is_past_return(income)) of_debit(received, -amount);
            if (!reversed && !is_past_return(income) && (is_filled(posting[dkd]) || federal) &&
                !is_excluded_head(slice(income, 1, 5))) {
                of_debit(returned, amount);
            }
            if (is_past_return(income)) of_debit(returned_past, amount);
        }
        if (rules_.by_account_20551) {
            if (slice(debit, 2, 5) == u"20551" && credit.contains(u"4011015") && is_transfer(income) &&
                (is_filled(posting[dkd1]) || federal) && !is_excluded_head(slice(income, 1, 5))) {
                add(posting[dkd1], income_code(posting[adm], slice(income, 1, 17)), spent, amount, federal);
            }
            return;
        }
        const auto spends = [&](const TextColumn& code, const TextColumn& administrator) {
            const QString transfer = slice(posting[code], 1, 20);
            return (is_filled(posting[administrator]) || federal) && !is_excluded_head(slice(transfer, 4, 5)) &&
                   slice(transfer, 18, 2) == u"15";
        };
        if (slice(credit, 2, 3) == u"202" && spends(rasddr, dkdr)) {
            add(posting[dkdr], slice(posting[rasddr], 1, 20), spent, amount, federal);
        }
        if (slice(debit, 2, 3) == u"202" && spends(rasddr1, dkdr1)) {
            add(posting[dkdr1], slice(posting[rasddr1], 1, 20), spent, -amount, federal);
        }
    }

    Table rows() const {
        Table rows{text_field(col::ved, 3), text_field(col::kod, 20)};
        for (int n = 1; n <= 18; ++n) rows.add_column(amount_field(col::c[n]));
        for (const auto& [key, sums] : sums_) {
            const Row row = rows.append({{col::ved, key.first}, {col::kod, key.second}});
            for (std::size_t m = 0; m < movements.size(); ++m) {
                row[movements[m].regional] = sums.regional[m];
                row[movements[m].federal] = sums.federal[m];
            }
            // The opening entries without a purpose code are the whole balance, those with one its federal part.
            row[opening.regional] = sums.regional[0] - sums.federal[0];
            complete_movements(row);
        }
        return rows;
    }

private:
    void add(const QString& transfer, const QString& code, const Movement& movement, const Decimal& amount,
             bool federal) {
        const QString kod = (rules_.keeps_administrator ? slice(code, 1, 3) : u"000"_s) + slice(code, 4, 17);
        Amounts& sums = sums_[{slice(transfer, 1, 3), rtrim(kod)}];
        const auto m = std::size_t(std::ranges::find(movements, movement.total, &Movement::total) - movements.begin());
        (federal ? sums.federal : sums.regional)[m] += amount;
    }

    const SubventionRules& rules_;
    std::map<std::pair<QString, QString>, Amounts> sums_;
};

}  // namespace

const Columns& subvention_posting_columns() {
    static const Columns columns{nd,  nk,   gsum, adm,   adm1,   rasdd,   rasdd1,
                                 dkd, dkd1, dkdr, dkdr1, rasddr, rasddr1, dopkod};
    return columns;
}

Table subvention_movements(const Postings& postings, const SubventionRules& rules) {
    const Columns codes{rasdd, rasdd1, rasddr, rasddr1};
    const Postings transfers = postings.filter(codes, [](ConstRow posting) {
        return is_transfer(posting[rasdd].trimmed()) || is_transfer(posting[rasdd1].trimmed()) ||
               slice(posting[rasddr], 18, 2) == u"15" || slice(posting[rasddr1], 18, 2) == u"15";
    });
    MovementReader reader(rules);
    for (ConstRow posting : transfers.rows(subvention_posting_columns())) reader.read(posting);
    return reader.rows();
}

void complete_movements(Row row) {
    for (const Movement& movement : movements) row[movement.total] = row[movement.regional] + row[movement.federal];
    const auto end_of = [&](const AmountColumn Movement::*part) {
        return row[opening.*part] + row[received.*part] - row[returned.*part] - row[returned_past.*part] -
               row[spent.*part];
    };
    row[closing.regional] = end_of(&Movement::regional);
    row[closing.federal] = end_of(&Movement::federal);
    row[closing.total] = end_of(&Movement::total);
}

}  // namespace zelmina

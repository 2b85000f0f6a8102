#include "delivery/demo/treasury_reports.h"

#include <map>

#include "base/text.h"
#include "delivery/demo/consolidated_budget.h"
#include "storage/paths.h"

namespace zelmina::demo {
namespace {

// Roubles and kopecks with a point, as the treasury writes them; a minus in front of what decreases.
QString amount_text(Kopecks amount) {
    const QString sign = amount < 0 ? u"-"_s : QString();
    const Kopecks whole = amount < 0 ? -amount : amount;
    return sign + u"%1.%2"_s.arg(whole / 100).arg(whole % 100, 2, 10, QChar(u'0'));
}

QString full_code(const BudgetCode& code) {
    return code.administrator + code.code;
}

// The budget's receipts and payments of the year, by code, from the entries of its own books: a receipt debits the
// account 120211 and credits 140210, a payment debits 140220 and credits 120211. What was borrowed or repaid is
// a source, under its own code.
struct Cash {
    std::map<QString, Kopecks> income, expenses, sources;
    QString increase, decrease;  // the codes of the balance's change
    Kopecks received = 0, paid = 0;
};

Cash cash_of(const Ledger& budget) {
    Cash cash;
    for (const Posting& posting : budget.postings()) {
        const QString& debit = posting.debit.account;
        const QString& credit = posting.credit.account;
        if (debit.startsWith(u"120211") && credit.startsWith(u"140210")) {
            const BudgetCode& code = posting.credit.analytics.code;
            if (code.kind == BudgetCode::Kind::source) {
                cash.sources[full_code(code)] += posting.amount;
            } else {
                cash.income[full_code(code)] += posting.amount;
            }
            cash.received += posting.amount;
            cash.increase = full_code(posting.debit.analytics.code);
        } else if (debit.startsWith(u"140220") && credit.startsWith(u"120211")) {
            const BudgetCode& code = posting.debit.analytics.code;
            if (code.kind == BudgetCode::Kind::source) {
                cash.sources[full_code(code)] -= posting.amount;
            } else {
                cash.expenses[full_code(code)] += posting.amount;
            }
            cash.paid += posting.amount;
            cash.decrease = full_code(posting.credit.analytics.code);
        }
    }
    return cash;
}

Kopecks sum_of(const std::map<QString, Kopecks>& amounts) {
    Kopecks sum = 0;
    for (const auto& [code, amount] : amounts) sum += amount;
    return sum;
}

QString line(int section, QStringView line_code, const QString& code, Kopecks amount) {
    // The fourth field is the approved amount, which the act does not read; the fifth what was executed.
    return u"RD%1|%2|%3|0|%4|0|0\r\n"_s.arg(section).arg(line_code, code, amount_text(amount));
}

// The amounts of the district's budget, the urban settlements' and the rural ones'.
using ByLevel = std::array<Kopecks, 3>;

std::size_t column_of(BudgetLevel level) {
    return level == BudgetLevel::municipal_district ? 0 : level == BudgetLevel::urban_settlement ? 1 : 2;
}

ByLevel sum_of(const std::map<QString, ByLevel>& lines) {
    ByLevel sum{};
    for (const auto& [code, amounts] : lines) {
        for (std::size_t at = 0; at < sum.size(); ++at) sum[at] += amounts[at];
    }
    return sum;
}

// The six amounts before the executed ones are the appropriations and the forecasts, which the act does not read.
QString level_line(QStringView kind, QStringView line_code, const QString& code, const ByLevel& amounts) {
    return u"%1|%2|%3|0|0|0|0|0|0|%4|%5|%6\r\n"_s.arg(kind, line_code, code, amount_text(amounts[0]),
                                                      amount_text(amounts[1]), amount_text(amounts[2]));
}

}  // namespace

QString levels_report_name() {
    return u"0503152_%1_12.txt"_s.arg(territory.inn);
}

// The district's column is its budget's cash as the treasury saw it, which its 0503117 reports: each code without its
// administrator, an expense by its subsection and kind alone, and the balance's change in and out. The settlements'
// are their reports'.
QByteArray levels_report_text(const Municipality& municipality) {
    std::array<std::map<QString, ByLevel>, 3> sections;
    for (const LevelLine& line : territory_execution()) {
        if (line.level == BudgetLevel::municipal_district) continue;
        sections[line.section - 1][line.code][column_of(line.level)] += roubles(line.executed);
    }
    const Cash cash = cash_of(ledger_of(municipality, budget));
    const auto unadministered = [](const QString& code) { return u"000"_s + code.mid(3); };
    const std::size_t district = column_of(BudgetLevel::municipal_district);
    for (const auto& [code, amount] : cash.income) sections[0][unadministered(code)][district] += amount;
    for (const auto& [code, amount] : cash.expenses)
        sections[1][u"000"_s + code.mid(3, 4) + QString(10, u'0') + code.mid(17, 3)][district] += amount;
    for (const auto& [code, amount] : cash.sources) sections[2][unadministered(code)][district] += amount;
    sections[2][unadministered(cash.increase)][district] -= cash.received;
    sections[2][unadministered(cash.decrease)][district] += cash.paid;
    const auto& [income, expenses, sources] = sections;
    const ByLevel received = sum_of(income), paid = sum_of(expenses);
    ByLevel result{};
    for (std::size_t at = 0; at < result.size(); ++at) result[at] = received[at] - paid[at];

    QString text = u"KS7|0503152|%1|%2\r\n"_s.arg(territory.inn, oktmo);
    text += level_line(u"KS_DOH", u"010", {}, received);
    for (const auto& [code, amounts] : income) text += level_line(u"KS_DOH", u"010", code, amounts);
    text += level_line(u"KS_RAS", u"200", {}, paid);
    for (const auto& [code, amounts] : expenses) text += level_line(u"KS_RAS", u"200", code, amounts);
    text += level_line(u"KS_RAS", u"450", {}, result);
    text += level_line(u"KS_IST", u"500", {}, sum_of(sources));
    // What was borrowed or repaid, under the internal sources (520); then the change of the balances (700).
    const auto is_balance = [](const QString& code) { return code.endsWith(u"510") || code.endsWith(u"610"); };
    std::map<QString, ByLevel> balances;
    for (const auto& [code, amounts] : sources) {
        if (is_balance(code)) {
            balances[code] = amounts;
        } else {
            text += level_line(u"KS_IST", u"520", code, amounts);
        }
    }
    text += level_line(u"KS_IST", u"700", {}, sum_of(balances));
    // The balances grow by what comes in (510) and shrink by what goes out (610).
    for (const auto& [line_code, kosgu] : {std::pair{u"710", u"510"}, std::pair{u"720", u"610"}}) {
        for (const auto& [code, amounts] : sources) {
            if (code.endsWith(kosgu)) text += level_line(u"KS_IST", line_code, code, amounts);
        }
    }
    return text.toLatin1();
}

QString treasury_folder_in(const QString& working_folder) {
    return resolve_path(working_folder, u"treasury"_s);
}

QString cash_report_name() {
    return u"0503151_%1_12.txt"_s.arg(budget_code);
}

QByteArray cash_report_text(const Municipality& municipality) {
    const Cash cash = cash_of(ledger_of(municipality, budget));
    const Kopecks income = sum_of(cash.income), expenses = sum_of(cash.expenses);
    QString text = u"FK|0503151|%1|%2\r\n"_s.arg(budget_code, oktmo);
    text += line(1, u"010", u"***"_s, income);
    for (const auto& [code, amount] : cash.income) text += line(1, u"010", code, amount);
    text += line(2, u"200", u"***"_s, expenses);
    for (const auto& [code, amount] : cash.expenses) text += line(2, u"200", code, amount);
    text += line(2, u"450", u"***"_s, income - expenses);
    text += line(3, u"500", u"***"_s, sum_of(cash.sources) + cash.paid - cash.received);
    for (const auto& [code, amount] : cash.sources) text += line(3, amount > 0 ? u"520" : u"530", code, amount);
    text += line(3, u"710", cash.increase, -cash.received);
    text += line(3, u"720", cash.decrease, cash.paid);
    return text.toLatin1();
}

void write_treasury_reports(const QString& working_folder, Role role, const Municipality& municipality) {
    if (role == Role::financial_body) {
        const QString folder = make_folder(treasury_folder_in(working_folder));
        write_file(resolve_path(folder, cash_report_name()), cash_report_text(municipality));
    } else if (role == Role::budgets) {
        const QString folder = make_folder(treasury_folder_in(working_folder));
        write_file(resolve_path(folder, levels_report_name()), levels_report_text(municipality));
    }
}

}  // namespace zelmina::demo

/*
 * Turns ledger postings into workbooks of budget expenditure: each side of a posting is netted
 * into the line of its code, lines of zeros are dropped, and the rest is laid out by administrator
 * with subtotals and a grand total. Amounts are summed in kopecks and become roubles when a row is
 * made. The chief administrator gets a workbook for each organisation and one for all of them
 * together, the school just its own.
 */
#include "delivery/demo/krista_reports.h"

#include <algorithm>
#include <map>

#include "base/text.h"
#include "storage/paths.h"

namespace zelmina::demo {
namespace {

// Administrator, subsection, target article, expense kind and КОСГУ.
using Code = std::array<QString, 5>;

struct Amounts {
    QString name;
    Kopecks approved = 0, limits = 0, executed = 0;

    void add(const Amounts& other) {
        approved += other.approved;
        limits += other.limits;
        executed += other.executed;
    }
};

// Appropriations and limits are what was assigned (50x11) or received (50x15) less what was passed down (50x14);
// cash executed is what the financial body paid (30405).
void add_side(std::map<Code, Amounts>& lines, const Side& side, Kopecks amount) {
    const BudgetCode& code = side.analytics.code;
    const QString& account = side.account;
    // The split below relies on nine characters: 130405225 gives the synthetic account 130405 and
    // КОСГУ 225.
    if (code.kind != BudgetCode::Kind::expense || account.size() != 9) return;
    const QString synthetic = account.left(6);
    // Points at the sum that the account feeds, and stays null for an account that has no column
    // in the report.
    Kopecks Amounts::*column = nullptr;
    if (one_of(synthetic, u"150311", u"150314", u"150315")) column = &Amounts::approved;
    if (one_of(synthetic, u"150111", u"150114", u"150115")) column = &Amounts::limits;
    if (synthetic == u"130405") {
        column = &Amounts::executed;
        // Payments stand on the credit side, which arrives here negated, so the sign is turned
        // back: a payment of 500 comes as -500 and adds 500 to executed, while a debit lowers it.
        amount = -amount;
    }
    if (!column) return;
    Amounts& line =
        lines[{code.administrator, code.subsection(), code.article(), code.expense_kind(), account.right(3)}];
    line.name = code.article_name;
    line.*column += amount;
}

Value roubles_of(Kopecks amount) {
    return Decimal::scaled(amount, 2);
}

std::vector<Value> row_of(const QString& name, const Code& code, const Amounts& amounts) {
    return {name,
            code[0],
            code[1],
            code[2],
            code[3],
            code[4],
            roubles_of(amounts.approved),
            roubles_of(amounts.limits),
            roubles_of(amounts.executed)};
}

}  // namespace

QString krista_folder_in(const QString& working_folder) {
    return resolve_path(working_folder, u"krista"_s);
}

QString expense_workbook_name(QStringView whose) {
    return u"0503127_%1_12.xlsx"_s.arg(whose);
}

PlainRows expense_workbook_rows(const Municipality& municipality, std::span<const Organisation> whose,
                                const QString& heading) {
    // The grouping below depends on the map's order: the administrator comes first in the key, so
    // the lines of one administrator lie next to each other.
    std::map<Code, Amounts> lines;
    for (const Organisation& organisation : whose) {
        for (const Posting& posting : ledger_of(municipality, organisation).postings()) {
            if (is_closing_entry(posting)) continue;  // the budget's system knows nothing of them
            add_side(lines, posting.debit, posting.amount);
            add_side(lines, posting.credit, -posting.amount);
        }
    }
    // Postings that cancel out leave a line of zeros, which is dropped; a line with even one sum
    // left, of either sign, stays.
    std::erase_if(lines, [](const auto& line) {
        const Amounts& amounts = line.second;
        return amounts.approved == 0 && amounts.limits == 0 && amounts.executed == 0;
    });

    // The date in the title comes from the first organisation's ledger, so whose must not be
    // empty; a ledger of 2024 gives 01.01.2025.
    const int year = ledger_of(municipality, whose.front()).year();
    PlainRows rows{{u"Исполнение расходов бюджета Верхнеозерского муниципального района на 01.01.%1"_s.arg(year + 1)},
                   {heading},
                   {u"Единица измерения: руб."_s},
                   {},
                   {u"Наименование"_s, u"ГРБС"_s, u"РПр"_s, u"ЦСР"_s, u"ВР"_s, u"КОСГУ"_s, u"Утверждено"_s, u"Лимиты"_s,
                    u"Исполнено"_s}};
    Amounts all;
    for (auto chapter = lines.begin(); chapter != lines.end();) {
        const QString& administrator = chapter->first[0];
        // Ends this administrator's run of lines. The run is walked twice, since the subtotal's
        // row goes above the lines that it sums.
        const auto next =
            std::find_if(chapter, lines.end(), [&](const auto& line) { return line.first[0] != administrator; });
        Amounts subtotal;
        for (auto line = chapter; line != next; ++line) subtotal.add(line->second);
        // "Итого" alone ends the data: the map's end key word is found in any cell that holds it.
        rows.push_back(row_of(u"Всего по ГРБС %1"_s.arg(administrator), {administrator}, subtotal));
        for (auto line = chapter; line != next; ++line)
            rows.push_back(row_of(line->second.name, line->first, line->second));
        all.add(subtotal);
        chapter = next;
    }
    // With no lines left the table still ends in this row, all zeros.
    rows.push_back(row_of(u"Итого"_s, {}, all));
    return rows;
}

void write_krista_reports(const QString& working_folder, Role role, const Municipality& municipality) {
    if (role != Role::chief_administrator && role != Role::school) return;
    const QString folder = make_folder(krista_folder_in(working_folder));
    const std::vector<double> widths{60, 6, 6, 12, 5, 7, 16, 16, 16};
    const auto write = [&](QStringView whose, std::span<const Organisation> organisations, const QString& heading) {
        write_plain_workbook(resolve_path(folder, expense_workbook_name(whose)), u"Расходы"_s,
                             expense_workbook_rows(municipality, organisations, heading), widths);
    };
    for (const Organisation& organisation : organisations) {
        if (role == Role::school && organisation.id != school.id) continue;
        write(organisation.inn, std::span(&organisation, 1), u"Получатель: "_s + organisation.full_name.toString());
    }
    if (role == Role::chief_administrator) {
        // Taken together, what one organisation passes down and another receives cancels out: 100
        // assigned, 60 passed down and 60 received make 100 again.
        write(chapter, organisations, u"Главный распорядитель: "_s + administration.full_name.toString());
    }
}

}  // namespace zelmina::demo

// Postings that would put income on a wrong line.

#include <QSet>

#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/postings/code_checks.h"
#include "table/lookup.h"
#include "table/requests.h"

namespace zelmina {
namespace {

using namespace post;
using account_part::kosgu;

constexpr TextColumn kosgu1{u"kosgu1"}, kod1{u"kod1"}, pril{u"pril"};
constexpr int first_year_of_kosgu_lists = 2019;

// The columns that faults_of() reads. The filters below are given this list, so a check that looks
// at another column needs it added here.
const Columns checked = accounts + income_codes + Columns{prik};

struct Fault {
    QString text;
    bool of_income_code = false;  // the listing then shows the income codes as they were posted
    bool needs_amount = false;
};

// Accounts of class 5 hold plans and obligations.
bool is_of_authorisation(const QString& account) {
    // Positions count from 1 and the first character is the kind of support: in "150211211" the
    // second one, 5, is the class.
    return slice(account, 2, 1) == u"5";
}

bool is_receivable(const QString& account) {
    return one_of(slice(account, 2, 3), u"205", u"209");
}

bool has_cyrillic_letter(const QString& account) {
    // Looks at the sixth and ninth characters, the last of the account's analytic code and of its
    // KOSGU. Lower-case letters are found as well.
    constexpr QStringView letters = u"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЬЭЯ";
    return occurs(slice(account, 6, 1).toUpper(), letters) || occurs(slice(account, 9, 1).toUpper(), letters);
}

QString by_side(const PostingSide& side) {
    return side.is_debit() ? "по дебету" : "по кредиту";
}

QSet<QString> chart_of(const Table& accounts) {
    QSet<QString> chart;
    // The kind of support is cut off, so one entry serves every kind: "120531560" is kept as
    // "20531560". is_off_chart() must cut accounts in the same way.
    for (ConstRow account : accounts) chart << slice(account[col::chet], 2, 8);
    return chart;
}

// Loads the charts and classifiers once and then judges postings one by one. faults_of() collects
// a posting's faults from the private tests, each of which looks at one side, at times against the
// other.
class PostingChecks {
public:
    explicit PostingChecks(const FillerRun& run)
        : budget_chart_(chart_of(run.table(u"pbchet"))),
          institutions_chart_(chart_of(run.table(u"pbchet1"))),
          incomes_(run.table(u"dohod").filter([&](ConstRow entry) {
              // Before 2019 no entry is kept, so part_against_income() finds nothing and reports
              // nothing. Entries without a list of KOSGU are left out for the same effect.
              return run.context.year() >= first_year_of_kosgu_lists && !one_of(entry[kosgu1], u"", u"000");
          }),
                   [](ConstRow entry) { return classification_of(entry[col::kod]); }) {
        for (ConstRow entry : run.table(u"tspgs")) {
            // Only marked rows are totals. A marked "130" gives the total "130" and the group
            // "13".
            if (!entry[col::calc_mark]) continue;
            total_kosgu_ << entry[st].trimmed();
            kosgu_groups_ << entry[st].trimmed().left(2);
        }
    }

    // The faults add up, so one posting can appear in several lines of the listing. An empty
    // result means that the posting stays.
    std::vector<Fault> faults_of(ConstRow posting) const {
        std::vector<Fault> faults;
        for (const PostingSide& side : {credit_side, debit_side}) {
            if (ends_in_total(posting[side.account])) faults.push_back({"Итоговый код счета " + by_side(side)});
        }
        // Plans and obligations are tested for total codes only; the rest of the checks do not
        // apply to them. The credit account decides.
        if (is_of_authorisation(posting[nk])) return faults;

        if (has_cyrillic_letter(posting[nd]) || has_cyrillic_letter(posting[nk])) {
            faults.insert(faults.begin(), {.text = "В проводкаx присутствуют русские буквы", .needs_amount = true});
        }
        for (const PostingSide& side : both_sides) {
            if (contradicts(posting[side.account], posting[side.opposite().account])) {
                faults.push_back({QString("Несоответствие кода аналитики %1 с КОСГУ кода счета %2")
                                      .arg(by_side(side), by_side(side.opposite()))});
            }
        }
        for (const PostingSide& side : both_sides) {
            // The instruction chooses the chart, so a posting whose tag is still blank is not
            // tested against either.
            if (is_off_chart(posting[side.account], posting[prik].trimmed())) {
                faults.push_back({QString("Код счета %1 отсутствует в плане счетов").arg(by_side(side))});
            }
        }
        for (const PostingSide& side : both_sides) {
            // Only an exact 191 is compared with the income classifier; a blank tag is not, unlike
            // in usl191().
            const QString part = posting[prik].trimmed() == u"191" ? part_against_income(posting, side) : QString();
            if (part.isEmpty()) continue;
            faults.push_back(
                {.text = QString("%1 кода счета %2 не соответствует КОСГУ для кода БК из таблицы соответствия")
                             .arg(part, by_side(side)),
                 .of_income_code = true});
        }
        return faults;
    }

private:
    bool ends_in_total(const QString& account) const {
        // With the total "130", account "140110130" is a fault, while "140210130" is not, since
        // accounts 402 may carry totals.
        return total_kosgu_.contains(kosgu(account)) && !is_of_authorisation(account) && slice(account, 2, 3) != u"402";
    }

    // Income of KOSGU 1xy is owed on account 205xy or 209xy.
    bool contradicts(const QString& account, const QString& other) const {
        // The receivable's analytic code must repeat the last two digits of the other side's
        // KOSGU. Against "140110131", of group 13, account "120531560" agrees with 31 = 31 and
        // "120534560" does not. Accounts 2057x and the other side's 4011017x are exempt.
        return is_receivable(account) && !occurs(u"2057", account) && kosgu_groups_.contains(slice(other, 7, 2)) &&
               slice(account, 5, 2) != slice(other, 8, 2) && !occurs(u"4011017", other);
    }

    bool is_off_chart(const QString& account, const QString& instruction) const {
        // Accounts of up to three characters and those of class 40 with KOSGU 900 are not looked
        // up.
        if (account.size() <= 3 || slice(account, 2, 2) + kosgu(account) == u"40900") return false;
        if (instruction == u"191") return !budget_chart_.contains(slice(account, 2, 8));
        return instruction == u"33" && !occurs(u"40160", account) &&
               !institutions_chart_.contains(slice(account, 2, 8));
    }

    // The part of the side's account that the classifier does not admit for its income code; empty when all is well.
    QString part_against_income(ConstRow posting, const PostingSide& side) const {
        const QString account = posting[side.account], code = posting[side.income];
        // The key leaves out characters 11 to 14 of the code: "11302995010000130" is looked up as
        // "1130299501130". A code that the classifier lacks passes without a fault.
        const auto entry = code.isEmpty() ? std::nullopt : incomes_.find({slice(code, 1, 10) + slice(code, 15, 3)});
        if (!entry) return {};

        // Room for six codes of three characters with a separator after each but the last: 6 * 3 +
        // 5 = 23.
        const QString admitted = (*entry)[kosgu1].left(23);
        QStringList analytics;
        // Takes the last two characters of each code: "131,134" gives "31" at 2 and "34" at 6.
        for (int at = 2; at < admitted.size(); at += 4) analytics << slice(admitted, at, 2);
        // A receivable is judged by its analytic code, an account 21002 or 40110 by its whole
        // KOSGU. With "131,134" admitted, "120535560" fails by 35 and "140110135" by 135.
        if (is_receivable(account) && !analytics.contains(slice(account, 5, 2))) return "Аналитика";
        const bool holds_income = one_of(slice(account, 2, 5), u"21002", u"40110") && !occurs(u"4011017", account);
        return holds_income && !occurs(kosgu(account), admitted) ? "КОСГУ" : "";
    }

    QSet<QString> total_kosgu_, kosgu_groups_, budget_chart_, institutions_chart_;
    Lookup incomes_;
};

QString shown_code(ConstRow posting, const PostingSide& side, const Fault& fault) {
    // For a fault of the income code the income column is shown even when blank, because that is
    // what was tested. Otherwise the first code present is taken: income, then source if there is
    // no section, then the expense code in parts.
    if (fault.of_income_code || !posting[side.income].isEmpty()) return posting[side.income];
    if (posting[side.section].isEmpty()) return posting[side.source];
    return QStringList{posting[side.section], posting[side.article], posting[side.kind], posting[side.kosgu]}.join(
        u' ');
}

QString shown_transfer(ConstRow posting, const PostingSide& side, const Fault& fault) {
    return posting[fault.of_income_code || !posting[side.transfer].isEmpty() ? side.transfer : side.transfer2];
}

Table fault_lines(const PostingChecks& checks, const Table& postings) {
    Table lines{text_field(nd, 12),  text_field(nk, 12),   text_field(col::kod, 30),
                text_field(dkd, 40), text_field(kod1, 30), text_field(dkd1, 40),
                amount_field(gsum),  date_field(dv),       text_field(pril, 100)};
    for (ConstRow posting : postings) {
        for (const Fault& fault : checks.faults_of(posting)) {
            // Drops the line only; the posting still counts as faulty for
            // without_faulty_postings().
            if (fault.needs_amount && posting[gsum] == 0) continue;
            lines
                .append({{col::kod, shown_code(posting, debit_side, fault)},
                         {dkd, shown_transfer(posting, debit_side, fault)},
                         {kod1, shown_code(posting, credit_side, fault)},
                         {dkd1, shown_transfer(posting, credit_side, fault)},
                         {pril, fault.text}})
                .assign(posting, {nd, nk, gsum, dv});
        }
    }
    return lines.sorted_by({nd, nk, col::kod, kod1, gsum});
}

}  // namespace

// Leaves `q01` as it is and returns a selection of it. The postings are tested by the same rule
// for the listing and for the result, so what is listed is also left out.
Postings without_faulty_postings(const FillerRun& run) {
    const PostingChecks checks(run);
    const RowTest is_sound = [&](ConstRow posting) { return checks.faults_of(posting).empty(); };
    const Columns shown = expense_codes + source_codes + Columns{st, st1, dkd, dkd1, dkdr, dkdr1, gsum, dv};
    const Table lines = fault_lines(checks, run.q01.filter(checked, std::not_fn(is_sound)).rows(checked + shown));
    // Wrong letters in postings with a zero sum give no line; if there is nothing else, the month
    // is returned whole.
    if (lines.empty()) return run.q01;

    run.context.dialogs().list({"Обнаружены некорректные проводки. Данные по ним не попадут в отчеты.",
                                lines,
                                {{nd, "Дебет"},
                                 {nk, "Кредит"},
                                 {col::kod, "Код БК по дебету"},
                                 {dkd, "Код ДопКл по дебету"},
                                 {kod1, "Код БК по кредиту"},
                                 {dkd1, "Код ДопКл по кредиту"},
                                 {gsum, "Сумма"},
                                 {dv, "Дата"},
                                 {pril, "Код ошибки"}}});
    return run.q01.filter(checked, is_sound);
}

}  // namespace zelmina

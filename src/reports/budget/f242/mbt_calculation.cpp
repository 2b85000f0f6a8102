// The budget's report 0503mbt from the postings of its turnover file: the transfer codes that the postings carry are
// matched to the codes composed from the regional expense codes of `dop_cl`, and each match is a line of its target
// funds.

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/columns.h"
#include "reports/budget/f242/mbt.h"

#include <set>

namespace zelmina::transfers::mbt {
namespace {

using namespace post;

const Columns read_columns{nd,    nk,    adm, adm1, rasdd, rasdd1, post::dkd,  dkd1,  rasddr, rasddr1, dkdr,
                           dkdr1, rasdr, cst, cstv, st,    rasdr1, post::cst1, cstv1, st1,    dopkod,  n_org};
const std::array transfer_codes{post::dkd, dkd1, dkdr, dkdr1};

bool is_on_cash(const QString& account) {
    return slice(account, 2, 3) == u"202";
}

// A code of the dictionary, as the accounting program writes it into a posting.
struct FundsCode {
    QString composed;
    bool of_any_administrator;  // "000": compared from the fifth character on
    QString kod_dop, k_name;
};

// Rows that compose alike are one code, the first one's: a code in the dictionary twice counts once.
std::vector<FundsCode> funds_codes(const Table& dop_cl) {
    std::vector<FundsCode> codes;
    std::set<QString> seen;
    for (ConstRow row : dop_cl) {
        const QString funds = funds_code(row);
        if (funds.isEmpty()) continue;
        QString composed = row[col::ved].trimmed() + u' ' + row[col::rasd].trimmed() + u' ' + row[col::cst].trimmed() +
                           u' ' + row[col::vid].trimmed() + u' ';
        if (!row[col::eco_st].trimmed().isEmpty()) composed += row[col::eco_st].trimmed() + u' ';
        composed = single_blanks(composed + funds);
        if (!seen.insert(composed).second) continue;
        codes.push_back({composed, composed.startsWith(u"000"), row[kod_dop].trimmed(), row[col::k_name]});
    }
    return codes;
}

// Which dictionary codes a posting's transfer code is: a code of the budget's own file is one whole, a code of the
// INN's file is a part of one. A code of any administrator is met besides a code of the posting's own, and the
// posting then counts under both; but under one code of funds once, that of its own administrator where the
// dictionary holds both, since the two lines are one line of the report.
class Matcher {
public:
    Matcher(std::vector<FundsCode> codes, bool whole) : codes_(std::move(codes)), whole_(whole) {}

    std::vector<const FundsCode*> matches(const QString& transfer) const {
        std::vector<const FundsCode*> found;
        const QString code = transfer.trimmed();
        if (code.isEmpty()) return found;
        for (const FundsCode& entry : codes_) {
            const QString own = entry.of_any_administrator ? entry.composed.mid(4) : entry.composed;
            const QString posted = entry.of_any_administrator ? code.mid(4) : code;
            if (whole_ ? posted == own : !posted.isEmpty() && own.contains(posted)) found.push_back(&entry);
        }
        std::ranges::stable_partition(found, [](const FundsCode* entry) { return !entry->of_any_administrator; });
        std::set<QString> counted;
        std::erase_if(found, [&](const FundsCode* entry) { return !counted.insert(entry->kod_dop).second; });
        return found;
    }

private:
    std::vector<FundsCode> codes_;
    bool whole_;
};

class Report {
public:
    Report(const creport& report, const Matcher& matcher) : year_(report.context().year()), matcher_(matcher) {
        lines_ = Table{text_field(kod_dop, 20),  text_field(kod_c, 20),  text_field(col::kod, 20),
                       text_field(ved1, 3),      text_field(rasd1, 4),   text_field(cst1, 10),
                       text_field(vid1, 3),      text_field(eco_st1, 3), text_field(col::k_name, 254),
                       text_field(mbt::dkd, 50), amount_field(sum1),     amount_field(sum2),
                       amount_field(opening)};
    }

    // Receipts from the federal budget are reported elsewhere; what is spent of them is not told apart.
    void take(ConstRow posting) {
        if (!posting[n_org].contains(u"Трансферты федер")) {
            take_receipt(posting, credit_side, 1);
            take_receipt(posting, debit_side, -1);
        }
        take_spending(posting);
    }

    Table lines() const { return lines_; }
    static constexpr AmountColumn opening{u"opening"};

private:
    bool is_receipt(const QString& code) const {
        return code.startsWith(u"202") && slice(code, 15, 2) == u"15" && !is_dotation(code, year_);
    }
    bool finances(const QString& code) const {
        return slice(code, 4, 3) == u"202" && slice(code, 18, 2) == u"15" && !is_dotation(slice(code, 4, 17), year_);
    }

    void add(const FundsCode& code, ConstRow posting, const QString& transfer,
             std::initializer_list<std::pair<ColumnName, Value>> cells) {
        const Row line = lines_.append(cells);
        line[kod_dop] = code.kod_dop;
        line[kod_c] = posting[dopkod];
        line[col::k_name] = code.k_name;
        QString rest = transfer.trimmed();
        rest.remove(code.kod_dop);
        line[mbt::dkd] = rest;
        if (line[eco_st1] == u"000") line[eco_st1] = QString();
    }

    void take_receipt(ConstRow posting, const PostingSide& side, int sign) {
        const QString code = posting[side.income];
        if (!is_receipt(code) || !is_on_cash(posting[side.opposite().account])) return;
        const bool balance = posting[side.account].trimmed().isEmpty();
        const Decimal amount = posting[gsum] * sign;
        for (const FundsCode* matched : matcher_.matches(posting[side.transfer])) {
            add(*matched, posting, posting[side.transfer],
                {{col::kod, posting[side.administrator].trimmed() + code}, {balance ? opening : sum1, amount}});
        }
    }

    void take_spending(ConstRow posting) {
        for (const PostingSide& side : both_sides) {
            if (posting[side.article].trimmed().isEmpty() || !finances(posting[side.transfer_code]) ||
                !is_on_cash(posting[side.opposite().account])) {
                continue;
            }
            const Decimal amount = side.is_debit() ? posting[gsum] : -posting[gsum];
            for (const FundsCode* matched : matcher_.matches(posting[side.transfer2])) {
                add(*matched, posting, posting[side.transfer2],
                    {{ved1, posting[side.administrator]},
                     {rasd1, posting[side.section]},
                     {cst1, posting[side.article]},
                     {vid1, posting[side.kind].left(3)},
                     {eco_st1, posting[side.kosgu].left(3)},
                     {sum2, amount}});
            }
        }
    }

    int year_;
    const Matcher& matcher_;
    Table lines_;
};

}  // namespace

Calculation calculated_from_postings(const creport& report, const std::function<void(const Message&)>& tell) {
    if (how_calculated(report, tell) != Calculated::from_postings) return {};
    const Waiting wait(report.context().dialogs(), "Выполняется расчет отчета ");
    std::optional<BudgetPostings> read = budget_postings(report, read_columns);
    if (!read || read->postings.empty()) return {};
    const bool whole = read->of_budget_file;
    Postings& postings = read->postings;
    postings.update(Columns(transfer_codes.begin(), transfer_codes.end()), [](Row posting) {
        for (const TextColumn& code : transfer_codes) posting[code] = single_blanks(posting[code]);
    });
    postings = postings.filter(Columns(transfer_codes.begin(), transfer_codes.end()), [whole](ConstRow posting) {
        return std::ranges::any_of(transfer_codes, [&](const TextColumn& code) {
            return whole ? posting[code].contains(u'.') : !posting[code].trimmed().isEmpty();
        });
    });

    const Matcher matcher(funds_codes(report.context().folder().read(u"dop_cl")), whole);
    Report lines(report, matcher);
    for (ConstRow posting : postings.summed_by(read_columns)) lines.take(posting);

    Table summed = lines.lines().sum_by({kod_dop, kod_c, col::kod, ved1, rasd1, cst1, vid1, eco_st1},
                                        {sum1, sum2, Report::opening});
    summed.erase_if(
        [](ConstRow line) { return line[sum1].is_zero() && line[sum2].is_zero() && line[Report::opening].is_zero(); });
    if (summed.empty()) {
        tell({"В исходных данных не разнесена классификация расходов областного бюджета", "Прерывание.",
              Icon::information});
        return {};
    }
    Table rows = report.rows().structure();
    for (ConstRow line : summed.sorted_by({kod_dop, kod_c, ved1, rasd1, cst1, vid1, eco_st1, col::kod})) {
        const Row row = rows.append(line);
        row[col::str_num] = int(rows.size());
    }
    rows.fill(col::org_id, report.org_id());
    rows.fill(col::month_n, report.month());
    return Calculation::of(rows);
}

}  // namespace zelmina::transfers::mbt

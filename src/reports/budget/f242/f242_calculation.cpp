// The budget's appendix 0503242 from the postings of its turnover file: what came in under each transfer code, and
// what was spent under it. A transfer code that the regional expense codes lack is added to them by the save.

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/classifier_additions.h"
#include "calc/columns.h"
#include "reports/budget/f242/f242.h"
#include "table/lookup.h"

namespace zelmina::transfers {
namespace {

using namespace post;

// Postings are read once and turned into report lines in steps: receipts are summed by transfer
// code, spending by transfer and expense code, and the received lines are named from the postings,
// then from the dictionary. calculated_from_postings drives this and must call Appendix::take
// before rows and additions, since both read the rows_ that take leaves. Received lines are
// recognised afterwards by a filled ved, which name_received sets from the cut code. The additions
// to the dictionary are prepared here and handed over as the calculation's on_save.
const Columns read_columns{nd,    nk,  gsum, rasdd, rasdd1, dkd,        dkd1,  rasddr, rasddr1, dkdr, dkdr1,
                           rasdr, cst, cstv, st,    rasdr1, post::cst1, cstv1, st1,    n_org,   im};

// Accounts of group 202 in the Russian budget chart hold an institution's cash. The digit before
// the group is the kind of activity, so the test starts at the second place.
bool is_on_cash(const QString& account) {
    return slice(account, 2, 3) == u"202";
}

// The region's code of a transfer received, cut into its parts.
struct ReceivedCode {
    QString administrator, section, article, kind, funds;
};

// The parts follow each other in their lengths, each after the blanks that end the one before.
class CodeCutter {
public:
    // Counts characters instead of splitting at blanks, so "001 0405 0123456789 521 A1" gives the
    // same parts with or without its blanks: 001, 0405, 0123456789, 521 and A1. A code that ends
    // early leaves its later parts empty, because mid returns an empty string once the position
    // has passed the end.
    ReceivedCode cut(const QString& transfer) const {
        const QString code = transfer.trimmed();
        qsizetype at = 0;
        const auto skip_blanks = [&] {
            while (at < code.size() && code[at] == u' ') ++at;
        };
        const auto take = [&](qsizetype length) {
            const QString part = code.mid(at, length);
            at += length;
            skip_blanks();
            return part;
        };
        ReceivedCode parts;
        parts.administrator = take(3);
        parts.section = take(4);
        parts.article = take(10);
        parts.kind = take(3).trimmed();
        // The funds code is what follows the kind; a code that stops after its target article has none.
        parts.funds = without_blanks(code).mid(20, 12);
        return parts;
    }
};

// Holds references to the report and the dictionary, so both must outlive it. rows_ is a work
// table as well as the result: during take it holds the receipts, then the spending, then both.
class Appendix {
public:
    Appendix(const creport& report, const Table& dop_cl) : report_(report), dop_cl_(dop_cl) {}

    bool take(const Postings& postings);
    Table rows() const { return rows_; }
    ClassifierAdditions additions() const;

private:
    void take_receipts(const Table& postings);
    void take_spending(const Table& postings);
    void name_received(const Table& postings);
    Table codes_received() const;

    const creport& report_;
    const Table& dop_cl_;
    CodeCutter cutter_;
    Table rows_;
};

// Expects a code without its administrator, so the tested pair starts at place 15. With the
// administrator's three digits in front it starts at 15 + 3 = 18, as in take_spending.
bool is_receipt_code(QStringView code) {
    return slice(code, 15, 2) == u"15" && !is_dotation(code, 2017);
}

// Cash in nd adds to the transfer, cash in nk takes from it, and a posting may meet both tests.
// Where the opposite account is blank, the amount is an opening balance and goes to ost1. So a
// balance of 100, a receipt of 500 and a return of 50 become, once summed, ost1 100 and sum1 450.
void Appendix::take_receipts(const Table& postings) {
    for (ConstRow posting : postings) {
        if (is_receipt_code(posting[rasdd1]) && !posting[dkd1].trimmed().isEmpty() && is_on_cash(posting[nd])) {
            const bool balance = posting[nk].trimmed().isEmpty();
            // A bare dkd is the report's own column; the posting's column of that name has to be
            // written post::dkd.
            rows_.append({{dkd, posting[dkd1]}, {balance ? ost1 : sum1, posting[gsum]}, {col::maska, u"99x9"_s}});
        }
        if (is_receipt_code(posting[rasdd]) && !posting[post::dkd].trimmed().isEmpty() && is_on_cash(posting[nk])) {
            const bool balance = posting[nd].trimmed().isEmpty();
            rows_.append({{dkd, posting[post::dkd]}, {balance ? ost1 : sum1, -posting[gsum]}, {col::maska, u"99x9"_s}});
        }
    }
}

// Here cash in nk is a payment and cash in nd is money returned, entered with a minus: 300 paid
// and 20 returned under one expense code give sum2 280 after summing.
void Appendix::take_spending(const Table& postings) {
    const auto financed = [](QStringView code) {
        // This code starts with its administrator, which is cut off for is_dotation by taking 17
        // characters from place 4.
        return slice(code, 18, 2) == u"15" && !is_dotation(slice(code, 4, 17), 2017);
    };
    // Zeros are stored as a blank KOSGU. The tests for a filled st and st1 look at the posting
    // itself, so a posting with zeros is still taken.
    const auto kosgu = [](const QString& code) { return code.left(3) == u"000" ? QString() : code.left(3); };
    for (ConstRow posting : postings) {
        if (!posting[st].trimmed().isEmpty() && !posting[dkdr].trimmed().isEmpty() && financed(posting[rasddr]) &&
            is_on_cash(posting[nk])) {
            rows_.append({{dkd, posting[dkdr]},
                          {rasd1, posting[rasdr]},
                          {transfers::cst1, posting[cst]},
                          {vid1, posting[cstv].left(3)},
                          {eco_st1, kosgu(posting[st])},
                          {sum2, posting[gsum]},
                          {col::maska, u"xx99"_s}});
        }
        if (!posting[st1].trimmed().isEmpty() && !posting[dkdr1].trimmed().isEmpty() && financed(posting[rasddr1]) &&
            is_on_cash(posting[nd])) {
            rows_.append({{dkd, posting[dkdr1]},
                          {rasd1, posting[rasdr1]},
                          {transfers::cst1, posting[post::cst1]},
                          {vid1, posting[cstv1].left(3)},
                          {eco_st1, kosgu(posting[st1])},
                          {sum2, -posting[gsum]},
                          {col::maska, u"xx99"_s}});
        }
    }
}

// The order of steps keeps received and spent lines apart. Receipts are summed and set aside,
// rows_ is emptied for the spending, and the received lines are put back and named before the
// spending joins them. Were the spending there already, name_received would give it received codes
// and a name, and additions would count it among the received codes.
bool Appendix::take(const Postings& postings) {
    const Table read = postings.rows(read_columns);
    // Without a transfer code on the receipts' side of some posting there is nothing to build;
    // rows_ stays untouched and the caller tells the user.
    if (!read.any([](ConstRow posting) {
            return !posting[post::dkd].trimmed().isEmpty() || !posting[dkd1].trimmed().isEmpty();
        })) {
        return false;
    }
    rows_ = report_.rows().structure();
    // The filter on n_org applies to receipts alone; spending is taken from the whole of read.
    take_receipts(read.filter([](ConstRow posting) { return !posting[n_org].contains(u"Трансферты федер"); }));
    Table received = rows_.sum_by({dkd}, {ost1, sum1});
    rows_ = received.structure();
    take_spending(read);
    Table spent = rows_.sum_by({dkd, rasd1, transfers::cst1, vid1, eco_st1}, {sum2});
    rows_ = received;
    name_received(read);
    rows_.append(spent);
    // Sums that cancel out leave a line of zeros, for example a receipt of 50 returned in full. It
    // is dropped before additions runs, so such a code is not offered to the dictionary either.
    rows_.erase_if([](ConstRow row) { return row[ost1].is_zero() && row[sum1].is_zero() && row[sum2].is_zero(); });
    return true;
}

// The name of a posting's transfer code, else the dictionary's, else none.
void Appendix::name_received(const Table& postings) {
    // The first named posting of a code gives the name, as try_emplace leaves an existing entry
    // alone. The keys have no blanks, so different spacings of a code share one entry.
    std::map<QString, QString> names;
    for (ConstRow posting : postings) {
        for (const TextColumn& code : {post::dkd, dkd1}) {
            if (!posting[code].trimmed().isEmpty() && !posting[im].trimmed().isEmpty()) {
                names.try_emplace(without_blanks(posting[code]), posting[im]);
            }
        }
    }
    for (Row row : rows_) {
        const ReceivedCode parts = cutter_.cut(row[dkd]);
        row[col::ved] = parts.administrator;
        row[col::rasd] = parts.section;
        row[col::cst] = parts.article;
        row[col::vid] = parts.kind;
        const auto named = names.find(without_blanks(row[dkd]));
        row[col::k_name] = named != names.end() ? named->second : no_name;
    }
    // A code still unnamed is named as the dictionary names it, with the codes that the save adds to it.
    const Table added = codes_received();
    // codes_received reads the ved and the names that the loop above has set, so it cannot run
    // earlier. known takes the fields of added, which lets one key function read both sources.
    Table known = added.structure();
    known.append(dop_cl_);
    known.append(added);
    const Lookup dictionary(known, [](ConstRow code) {
        return single_blanks(code[col::ved].trimmed() + u' ' + code[col::rasd].trimmed() + u' ' +
                             code[col::cst].trimmed() + u' ' + code[col::vid].trimmed() + u' ' + funds_code(code));
    });
    for (Row row : rows_) {
        if (row[col::k_name] != no_name) continue;
        if (const auto entry = dictionary.find({single_blanks(row[dkd].trimmed())}))
            row[col::k_name] = (*entry)[col::k_name];
    }
}

// Leaves out the funds code, so one received code marks the dictionary's entries of that code
// under whatever funds. The bars keep neighbouring parts from running together.
QString dop_cl_key(ConstRow code) {
    return code[col::ved].trimmed() + u'|' + code[col::rasd].trimmed() + u'|' + code[col::cst].trimmed() + u'|' +
           code[col::vid].trimmed();
}

// Each code received, named as the same code of another administrator is, if any, else as received.
Table Appendix::codes_received() const {
    const Lookup elsewhere(dop_cl_, [](ConstRow code) {
        return code[col::rasd].trimmed() + u'|' + code[col::cst].trimmed() + u'|' + code[col::vid].trimmed() + u'|' +
               funds_code(code);
    });
    Table added{text_field(col::ved, 4),      text_field(col::rasd, 5),      text_field(col::cst, 11),
                text_field(col::vid, 9),      text_field(col::eco_st, 4),    text_field(kod_dop, 100),
                text_field(col::k_name, 254), logical_field(col::show_flag), logical_field(del_mark),
                logical_field(col::calc_mark)};
    for (ConstRow row : rows_.filter([](ConstRow row) { return !row[col::ved].trimmed().isEmpty(); })) {
        // The report has no column for the funds code, so it is cut from dkd again.
        const QString funds = cutter_.cut(row[dkd]).funds;
        const Row code = added.append({{col::ved, row[col::ved]},
                                       {col::rasd, row[col::rasd]},
                                       {col::cst, row[col::cst]},
                                       {col::vid, row[col::vid]},
                                       {kod_dop, funds},
                                       {col::k_name, row[col::k_name]},
                                       {col::show_flag, true}});
        const auto same = elsewhere.find({row[col::rasd].trimmed() + u'|' + row[col::cst].trimmed() + u'|' +
                                          row[col::vid].trimmed() + u'|' + funds.trimmed()});
        // The dictionary's name replaces the posting's in the new entry, while the report's own
        // line keeps the name from the posting if it had one.
        if (same) code[col::k_name] = (*same)[col::k_name];
    }
    return added;
}

// Each code received that the dictionary lacks; the dictionary's codes of the received ones are shown.
ClassifierAdditions Appendix::additions() const {
    // New entries are told apart by the funds code too, unlike the marking below.
    ClassifierAdditions additions("dop_cl", [](ConstRow code) { return dop_cl_key(code) + u'|' + funds_code(code); });
    std::set<Key> received;
    for (ConstRow row : rows_.filter([](ConstRow row) { return !row[col::ved].trimmed().isEmpty(); })) {
        received.insert({dop_cl_key(row)});
    }
    additions.add(codes_received());
    additions.mark(dop_cl_key, received, [](Row code) { code[col::show_flag] = true; });
    return additions;
}

}  // namespace

// With blanks removed, the parts start at 0, 3, 7, 17 and 20, so "00104050123456789521A1" becomes
// "001 0405 0123456789 521 A1". Laying out a finished code again changes nothing, which lets
// itog_click do it on each run. A short code still gets the four separating blanks, and a funds
// code is cut at 12 characters.
QString transfer_code_laid_out(QStringView code) {
    const QString bare = without_blanks(code);
    return bare.mid(0, 3) + u' ' + bare.mid(3, 4) + u' ' + bare.mid(7, 10) + u' ' + bare.mid(17, 3) + u' ' +
           bare.mid(20, 12);
}

// The result is empty when the report is not calculated from postings, when there are none, or
// when take finds no transfer code; the last case is the one reported from here.
Calculation calculated_from_postings(const creport& report, const std::function<void(const Message&)>& tell) {
    if (how_calculated(report, tell) != Calculated::from_postings) return {};
    const std::optional<BudgetPostings> read = budget_postings(report, read_columns);
    if (!read || read->postings.empty()) return {};
    const Table dop_cl = report.context().folder().read(u"dop_cl");
    // The appendix refers to the local dop_cl, which therefore has to stay in scope until
    // additions has been called.
    Appendix appendix(report, dop_cl);
    if (!appendix.take(read->postings)) {
        tell({"В исходных данных не разнесена классификация расходов областного бюджета", "Прерывание.",
              Icon::information});
        return {};
    }
    Table rows = appendix.rows();
    // The lines from take have neither organisation nor month set, and itog_click groups by both.
    rows.fill(col::org_id, report.org_id());
    rows.fill(col::month_n, report.month());
    Calculation calculation = Calculation::of(rows);
    calculation.on_save = appendix.additions().on_save();
    return calculation;
}

}  // namespace zelmina::transfers

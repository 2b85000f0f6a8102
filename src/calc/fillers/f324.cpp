// The fillers of 0503324, the use of targeted transfers from the federal budget. They need no account rules.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/fillers/fillers.h"
#include "calc/scheme_options.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;

constexpr QStringView scheme = u"templ324";
// The figures come from the administrator's accounts 20551 and 30405, and not from the budget's cash on 202.
constexpr FlagColumn voc_324{u"voc_324"};
constexpr FlagColumn voc_vid{u"voc_vid"};  // expense codes keep their kind
constexpr QStringView untargeted_groups = u"20215,20219";

constexpr AmountColumn at_start = col::c[5], received = col::c[7], spent = col::c[8];
constexpr AmountColumn returned = col::c[10], returned_as_needed = col::c[11];

// Only what has a federal purpose code takes part.
Table earmarked_postings(const FillerRun& run) {
    return run.q324.filter({dopkod}, [](ConstRow posting) { return !posting[dopkod].isEmpty(); })
        .rows(accounts + administrators + income_codes + expense_codes +
              Columns{st, st1, dkd, dkd1, dkdr, dkdr1, rasddr, rasddr1, gsum});
}

bool is_on(const QString& account, QStringView digits) {
    return QStringView(account).mid(1).startsWith(digits);
}

// An income code, without its administrator, of a transfer from another budget.
bool is_transfer(const QString& code, QStringView excluded = untargeted_groups) {
    return slice(code, 15, 2) == u"15" && !occurs(slice(code, 1, 5), excluded);
}

// Whether this side is an expense made out of a targeted transfer.
bool spends_transfer(ConstRow posting, const PostingSide& side, QStringView excluded = untargeted_groups) {
    return !posting[side.transfer2].isEmpty() && is_transfer(posting[side.transfer_code].mid(3), excluded);
}

class Movement {
public:
    explicit Movement(const FillerRun& run)
        : by_settlements_(run.option(scheme, voc_324)), vadm_(run.option(scheme, scheme_col::voc_adm, 1)) {}

    void take(ConstRow posting) {
        take_receipt(posting, credit_side, posting[gsum]);
        take_receipt(posting, debit_side, -posting[gsum]);
        take_return(posting);
        by_settlements_ ? take_accrual(posting) : take_cash_expense(posting);
    }

    Table sums() const { return rows_.sum_by({col::ved, col::cst, col::kod}); }

private:
    void add(const QString& transfer, const QString& administrator, const QString& code, const AmountColumn& column,
             const Decimal& amount) {
        rows_.append({{col::ved, transfer.left(3)},
                      {col::cst, transfer.mid(9, 11)},
                      {col::kod, QString((vadm_ ? administrator.trimmed() : u"000"_s) + code)},
                      {column, amount}});
    }

    // A receipt has its income code on the credit; a refund, on the debit.
    void take_receipt(ConstRow posting, const PostingSide& side, const Decimal& amount) {
        const QString code = posting[side.income], own = posting[side.account],
                      other = posting[side.opposite().account];
        if (posting[side.transfer].isEmpty() || !is_transfer(code) || code.startsWith(u"219")) return;
        const bool is_taken = by_settlements_ ? is_on(own, u"20551") &&
                                                    (other.isEmpty() || (!side.is_debit() && is_on(other, u"2100215")))
                                              : is_on(other, u"202");
        if (!is_taken) return;
        add(posting[side.transfer], posting[side.administrator], code, is_turnover(posting) ? received : at_start,
            amount);
    }

    // What is left of earlier years' transfers goes back under a code of group 219.
    void take_return(ConstRow posting) {
        const QString code = posting[rasdd];
        if (posting[dkd].isEmpty() || !is_transfer(code) || !code.startsWith(u"219") || !is_turnover(posting)) return;
        if (!is_on(posting[nk], by_settlements_ ? u"2100215"_s : u"202"_s)) return;
        add(posting[dkd], posting[adm], code, posting[gsum] > 0 ? returned : returned_as_needed, abs(posting[gsum]));
    }

    // The administrator takes a transfer into its incomes as it is spent.
    void take_accrual(ConstRow posting) {
        if (!posting[dkd1].isEmpty() && is_transfer(posting[rasdd]) && is_on(posting[nd], u"20551") &&
            occurs(u"4011015", posting[nk])) {
            add(posting[dkd1], posting[adm], posting[rasdd], spent, posting[gsum]);
        }
    }

    // Kinds of expense 5xx pass the transfer on to another budget, which reports it itself. A balance, even one that
    // carries the codes of an expense, spends nothing.
    void take_cash_expense(ConstRow posting) {
        if (!is_turnover(posting)) return;
        for (const PostingSide& side : both_sides) {
            const QString code = posting[side.transfer_code];
            const bool is_coded =
                side.is_debit() ? !posting[cstv].isEmpty() : !posting[st1].isEmpty() && slice(code, 4, 2) != u"11";
            if (is_coded && spends_transfer(posting, side) && is_on(posting[side.opposite().account], u"202") &&
                !posting[side.kind].startsWith(u'5')) {
                add(posting[side.transfer2], code.left(3), code.mid(3), spent,
                    side.is_debit() ? posting[gsum] : -posting[gsum]);
            }
        }
    }

    bool by_settlements_, vadm_;
    Table rows_{text_field(col::ved, 3), text_field(col::cst, 11),        text_field(col::kod, 20),
                amount_field(at_start),  amount_field(received),          amount_field(spent),
                amount_field(returned),  amount_field(returned_as_needed)};
};

// The totals of federal transfers are in `q324` already.
void add_counterparty_balances(FillerRun& run) {
    if (!run.qf125) return;
    run.qf125->update(accounts + Columns{n_org, gsum}, [](Row balance) {
        if (!is_turnover(balance) && balance[n_org].trimmed() == u"Трансферты федеральные") balance[gsum] = 0;
    });
    run.q324.append(*run.qf125);
}

// The rows as the budget activity's, named after their target articles.
Filling as_section(const FillerRun& run, Table rows, const TextColumn& name, const QString& title) {
    if (rows.empty() && !run.all_forms()) return {};
    const KeyOf article = trimmed(col::cst);
    const Lookup articles(run.context.folder().read(u"statya", {.columns = {col::cst, col::st_name}}), article);
    rows.add_columns({integer_field(col::org_id), integer_field(col::month_n), text_field(name, 254)});
    rows.fill(col::org_id, run.orgid1());
    rows.fill(col::month_n, run.month);
    for (Row row : rows) {
        if (const auto found = articles.find(article(row))) row[name] = (*found)[col::st_name];
    }
    return {.rows = rows, .organisations = {run.orgid1()}, .counted = !rows.empty(), .notice = title};
}

}  // namespace

Filling zap3241(FillerRun& run) {
    add_counterparty_balances(run);
    Movement movement(run);
    for (const Table postings = earmarked_postings(run); ConstRow posting : postings) movement.take(posting);
    return as_section(run, movement.sums(), col::k_name, "Выполнен расчёт формы 0503324. Движение целевых средств");
}

Filling zap3242(FillerRun& run) {
    const bool by_settlements = run.option(scheme, voc_324);
    const bool vadm = run.option(scheme, scheme_col::voc_adm, 2), keeps_kind = run.option(scheme, voc_vid);
    const QStringView excluded = run.context.year() < 2017 ? QStringView(u"20201") : untargeted_groups;

    Table rows{text_field(adm, 3),       text_field(col::ved, 3), text_field(col::rasd, 4),
               text_field(col::cst, 11), text_field(col::vid, 3), amount_field(col::c[4])};
    for (const Table postings = earmarked_postings(run); ConstRow posting : postings) {
        for (const PostingSide& side : both_sides) {
            const QString paid_from = posting[side.opposite().account], kosgu = posting[side.kosgu].trimmed();
            const bool is_cash =
                by_settlements ? side.is_debit() && is_on(paid_from, u"30405") : is_on(paid_from, u"202");
            if (!is_cash || kosgu.isEmpty() || kosgu == u"251" || !spends_transfer(posting, side, excluded)) continue;
            rows.append({{adm, posting[side.transfer2].left(3)},
                         {col::ved, vadm ? posting[side.administrator] : u"000"_s},
                         {col::rasd, posting[side.section]},
                         {col::cst, posting[side.article]},
                         {col::vid, keeps_kind ? posting[side.kind] : u"000"_s},
                         {col::c[4], side.is_debit() ? posting[gsum] : -posting[gsum]}});
        }
    }
    return as_section(run, rows.sum_by({adm, col::ved, col::rasd, col::cst, col::vid}), col::eco_name,
                      "Выполнен расчёт формы 0503324. Расходование целевых средств");
}

}  // namespace zelmina

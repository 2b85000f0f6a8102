#include "calc/derived/ledger.h"

#include <map>

#include "app/context.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

constexpr TextColumn nd{u"nd"}, nk{u"nk"}, rk{u"rk"}, rasdr{u"rasdr"}, cstv{u"cstv"}, pvid{u"pvid"}, st{u"st"},
    vo{u"vo"};
constexpr AmountColumn sumst{u"sumst"}, sumst1{u"sumst1"}, gsum{u"gsum"}, gsum1{u"gsum1"};
constexpr DateColumn dv{u"dv"};

std::optional<Table> read_if_there(const QString& folder, QStringView name) {
    const QString file = resolve_path(folder, name.toString() + ".dbf");
    if (!file_exists(file)) return std::nullopt;
    return read_dbf(file);
}

QString text_of(ConstRow row, const TextColumn& column) {
    return row.table().has(column) ? row[column].trimmed() : QString();
}

}  // namespace

std::optional<LedgerGrouping> raschet(const Context& context, QStringView table, int org_id, const QString& inn,
                                      const QString& plat_mark) {
    if (inn.trimmed().isEmpty()) {
        context.dialogs().inform({"Не выбрана организация!", "Возврат", Icon::warning});
        return std::nullopt;
    }
    const std::optional<Table> ledger = read_if_there(context.folder().path(), u"vedom1");
    if (!ledger) return std::nullopt;
    const Table scheme = context.folder().has(u"templ27") ? context.folder().read(u"templ27") : Table();
    const auto option = [&](QStringView name) {
        return !scheme.empty() && scheme.front().get(FlagColumn(name)).value_or(false);
    };
    const bool by_administrator = option(u"voc_adm"), with_subkind = option(u"voc_pvid");

    struct Sums {
        Decimal debit, credit;
    };
    std::map<std::vector<QString>, Sums> sides;
    for (ConstRow row : *ledger) {
        if (row[dv].month() > context.ReportMonth() || text_of(row, col::inn) != inn.trimmed() ||
            text_of(row, col::plat_mark) != plat_mark.trimmed()) {
            continue;
        }
        const QString kind = with_subkind ? text_of(row, cstv) + QString(row[pvid]) : QString(row[cstv]);
        Sums& sum = sides[{row[nd], row[nk], by_administrator ? row[rk] : QStringLiteral("000"), row[rasdr],
                           row[col::cst], kind, row[st]}];
        sum.debit += row[sumst];
        sum.credit += row[sumst1];
    }

    LedgerGrouping result{.sides = Table{integer_field(col::org_id), text_field(nd, 10), text_field(nk, 10),
                                         text_field(col::ved, 4), text_field(col::rasd, 5), text_field(col::cst, 11),
                                         text_field(col::vid, 9), text_field(st, 6), text_field(col::inn, 12),
                                         amount_field(gsum), amount_field(gsum1)}};
    for (const auto& [key, sum] : sides) {
        result.sides.append({{col::org_id, org_id},
                             {nd, key[0]},
                             {nk, key[1]},
                             {col::ved, key[2]},
                             {col::rasd, key[3]},
                             {col::cst, key[4]},
                             {col::vid, key[5]},
                             {st, key[6]},
                             {col::inn, inn},
                             {gsum, sum.debit},
                             {gsum1, sum.credit}});
    }
    if (table != u"kras_127") return result;

    struct Expense {
        QString ved;
        Decimal sum;
    };
    std::map<std::vector<QString>, Expense> expenses;
    for (ConstRow row : result.sides) {
        Expense& expense = expenses[{row[col::rasd], row[col::cst], row[col::vid], QString(row[st]).left(3)}];
        expense.ved = row[col::ved];
        expense.sum += row[gsum] - row[gsum1];
    }
    Table rows{integer_field(col::org_id), integer_field(col::month_n), text_field(col::ved, 4),
               text_field(col::rasd, 5),   text_field(col::cst, 11),    text_field(col::vid, 9),
               text_field(col::eco_st, 4), amount_field(gsum)};
    for (const auto& [key, expense] : expenses) {
        rows.append({{col::org_id, org_id},
                     {col::month_n, context.ReportMonth()},
                     {col::ved, expense.ved},
                     {col::rasd, key[0]},
                     {col::cst, key[1]},
                     {col::vid, key[2]},
                     {col::eco_st, key[3]},
                     {gsum, expense.sum}});
    }
    result.expenses = rows;
    return result;
}

std::optional<Table> ctabmo(const Context& context, int org_id, const QString& inn) {
    if (inn.trimmed().isEmpty()) return std::nullopt;
    Table result{integer_field(col::org_id), text_field(nd, 10), text_field(col::kod, 100), integer_field(col::rasdel),
                 amount_field(sumst)};
    const std::optional<Table> codes = read_if_there(context.folder().path(), u"ctab");
    const std::optional<Table> extract = read_if_there(context.TmpDir(), u"vedom2");
    if (!codes || !extract) return result;

    // A code table row counts only with its whole key and a target code.
    std::multimap<QString, ConstRow> targets;
    for (ConstRow row : *codes) {
        const QString key = text_of(row, nd) + u'|' + text_of(row, col::rasd) + u'|' + text_of(row, col::cst) + u'|' +
                            text_of(row, cstv);
        if (text_of(row, nd).isEmpty() || text_of(row, col::rasd).isEmpty() || text_of(row, col::cst).isEmpty() ||
            text_of(row, cstv).isEmpty() || text_of(row, col::kod).isEmpty()) {
            continue;
        }
        targets.emplace(key, row);
    }
    // By INN, account, code and section.
    std::map<std::tuple<QString, QString, QString, int>, Decimal> sums;
    for (ConstRow row : *extract) {
        const QString codes_part =
            u'|' + text_of(row, rasdr) + u'|' + text_of(row, col::cst) + u'|' + text_of(row, cstv);
        for (const auto& [account, amount] :
             {std::pair{text_of(row, nd), Decimal(row[sumst])}, std::pair{text_of(row, nk), -Decimal(row[sumst1])}}) {
            const auto [from, to] = targets.equal_range(account + codes_part);
            for (auto target = from; target != to; ++target) {
                sums[{text_of(row, col::inn), account, QString(target->second[col::kod]),
                      int(target->second[vo].toInt())}] += amount;
            }
        }
    }
    // An INN of eight characters also counts under its first four.
    std::map<std::tuple<QString, QString, QString, int>, Decimal> all = sums;
    for (const auto& [key, amount] : sums) {
        const QString& owner = std::get<0>(key);
        if (owner.size() == 8) all[{owner.left(4), std::get<1>(key), std::get<2>(key), std::get<3>(key)}] += amount;
    }
    std::map<std::tuple<int, QString, QString>, Decimal> own;
    for (const auto& [key, amount] : all) {
        if (std::get<0>(key) != inn.trimmed()) continue;
        own[{std::get<3>(key), std::get<1>(key), QString(std::get<2>(key)).remove(u' ')}] += amount;
    }
    for (const auto& [key, amount] : own) {
        result.append({{col::org_id, org_id},
                       {nd, std::get<1>(key)},
                       {col::kod, std::get<2>(key)},
                       {col::rasdel, std::get<0>(key)},
                       {sumst, amount}});
    }
    return result;
}

}  // namespace zelmina

/*
 * Turns the postings of the accounting program into a ledger by organisation and sums that ledger
 * for the reports. `vedom` splits the postings into debit and credit rows, finds the organisations
 * they belong to and writes `vedom1` into the year folder. `raschet` reads that file, so it has
 * nothing to work on until `vedom` has succeeded once; it groups one organisation's turnovers and,
 * for `kras_127`, nets them into expenses. `ctabmo` stands apart: it takes the extract `vedom2`
 * from the temporary folder and sums it by the target codes of the table `ctab`.
 */
#include "calc/derived/ledger.h"

#include <map>

#include "app/context.h"
#include "app/old_settings.h"
#include "app/organisations.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

constexpr TextColumn nd{u"nd"}, nk{u"nk"}, rk{u"rk"}, rasdr{u"rasdr"}, cstv{u"cstv"}, pvid{u"pvid"}, st{u"st"},
    vo{u"vo"};
// A ledger row carries its amount in `sumst` if it is the debit side of a posting and in `sumst1`
// if it is the credit side; `gsum` and `gsum1` are the sums of the two.
constexpr AmountColumn sumst{u"sumst"}, sumst1{u"sumst1"}, gsum{u"gsum"}, gsum1{u"gsum1"};
constexpr DateColumn dv{u"dv"};

// Keeps a missing file apart from an empty one: the callers stop on the first and carry on with
// the second.
std::optional<Table> read_if_there(const QString& folder, QStringView name) {
    const QString file = resolve_path(folder, name.toString() + ".dbf");
    if (!file_exists(file)) return std::nullopt;
    return read_dbf(file);
}

constexpr TextColumn nrs{u"nrs"}, nomb{u"nomb"}, korg{u"korg"}, krn{u"krn"}, inn1{u"inn1"}, nd0{u"nd0"}, pri{u"pri"},
    nbank{u"nbank"}, vbdi{u"vbdi"}, v_bch{u"v_bch"}, org_name{u"org_name"};
constexpr DateColumn dd0{u"dd0"};
const QString others = QStringLiteral("Прочие");

Table empty_ledger() {
    return Table{
        text_field(nrs, 3),         text_field(nomb, 1),   text_field(col::inn, 12), text_field(col::plat_mark, 30),
        integer_field(col::org_id), text_field(korg, 254), date_field(dv),           text_field(nd, 10),
        text_field(nk, 10),         text_field(rk, 3),     text_field(rasdr, 4),     text_field(col::cst, 10),
        text_field(cstv, 3),        text_field(pvid, 2),   text_field(st, 6),        amount_field(sumst),
        amount_field(sumst1),       text_field(nd0, 20),   date_field(dd0),          text_field(pri, 10),
        text_field(col::chet, 20),  text_field(nbank, 10)};
}

}  // namespace

// Each return of false comes before the first write, so a run that cannot find its input leaves
// both the directory of organisations and the ledger as they were.
bool vedom(Context& context) {
    const QString settings = resolve_path(context.WorkDir(), "ZeMem.mem");
    const int month = file_exists(settings) ? old_setting(settings, "memmonth").toInt() : 0;
    YearFolder& year = context.folder();
    if (month == 1 && year.read(u"org").empty()) return false;
    const QString accounting = old_setting(resolve_path(year.path(), "basemem.mem"), "membasevemoot");
    if (accounting.isEmpty()) return false;
    const std::optional<Table> lines = read_if_there(accounting, u"td01");
    if (!lines) return false;

    // The accounting program's organisations by their record; for a budget and a region's body by `krn`.
    const bool by_krn =
        context.OrgType() == OrganisationType::budgets || context.OrgType() == OrganisationType::regional_body;
    // Without them no line has an owner: the ledger made before is worth more than one of "Прочие" alone.
    const std::optional<Table> found = read_if_there(accounting, u"bsporg1");
    if (!found) return false;
    const Table& records = *found;
    // One filled `inn1` switches the whole table to that column; records where it is blank then go
    // to "Прочие", even if their `inn` is filled.
    const bool second_inn =
        records.has(inn1) && records.any([](ConstRow row) { return !trimmed_text_of(row, inn1).isEmpty(); });
    std::map<QString, std::pair<QString, QString>> owners;  // record: INN, name
    for (ConstRow row : records) {
        QString inn = by_krn ? trimmed_text_of(row, krn) : trimmed_text_of(row, second_inn ? inn1 : col::inn);
        QString name = trimmed_text_of(row, korg);
        if (by_krn && name.isEmpty()) name = others;
        if (!by_krn && inn.isEmpty()) inn = name = others;
        // The record is known by `nrs` and `nomb` together, and postings are looked up by the same
        // trimmed pair below. If a pair occurs twice, the later record wins.
        owners[trimmed_text_of(row, nrs) + u'|' + trimmed_text_of(row, nomb)] = {inn, name};
    }

    Table ledger = empty_ledger();
    for (ConstRow line : *lines) {
        // The ledger runs from the start of the year to the set month. A posting without a valid
        // date has month 0 and so is kept.
        if (QDate(line[dv]).month() > month) continue;
        const auto owner = owners.find(trimmed_text_of(line, nrs) + u'|' + trimmed_text_of(line, nomb));
        // One posting gives up to two rows. The debit side takes `st`, `rasdr`, `cst`, `cstv` and
        // `pvid`, the credit side the same names with "1" added, and a side whose `st` is blank
        // gives no row.
        for (const bool first : {true, false}) {
            const QString suffix = first ? QString() : QStringLiteral("1");
            const TextColumn side_st{QStringLiteral("st") + suffix};
            if (trimmed_text_of(line, side_st).isEmpty()) continue;
            Row row = ledger.append();
            row[nrs] = line[nrs];
            row[nomb] = line[nomb];
            row[col::inn] = owner == owners.end() ? QString() : owner->second.first;
            row[korg] = owner == owners.end() ? QString() : owner->second.second;
            row[dv] = line[dv];
            row[nd] = line[nd];
            row[nk] = line[nk];
            // "000" is also the code that `raschet` puts in place of the administrator when the
            // scheme does not ask for it.
            row[rk] = trimmed_text_of(line, rk).isEmpty() ? QStringLiteral("000") : QString(line[rk]);
            row[rasdr] = line[TextColumn{QStringLiteral("rasdr") + suffix}];
            row[col::cst] = line[TextColumn{QStringLiteral("cst") + suffix}];
            row[cstv] = line[TextColumn{QStringLiteral("cstv") + suffix}];
            row[pvid] = line[TextColumn{QStringLiteral("pvid") + suffix}];
            row[st] = line[side_st];
            // Both sides read the posting's single amount: 100 with both `st` and `st1` filled
            // becomes one row with `sumst` 100 and another with `sumst1` 100.
            row[first ? sumst : sumst1] = line[sumst];
            // These columns may be absent from the accounting table; they then stay blank in the
            // ledger.
            for (const TextColumn& column : {nd0, pri, col::chet, nbank}) {
                if (line.table().has(column)) row.set(column, line.value(column));
            }
            if (line.table().has(dd0)) row[dd0] = line[dd0];
        }
    }

    // Each row goes to every organisation of its INN whose kind of support admits its account and bank account.
    const Table directory = year.read(u"org");
    const Table kinds = year.read(u"org_vbd");
    std::map<QString, std::pair<QString, QString>> kind_of;  // kind: admitted digits, bank accounts
    for (ConstRow kind : kinds)
        kind_of[trimmed_text_of(kind, col::plat_mark)] = {trimmed_text_of(kind, vbdi), trimmed_text_of(kind, v_bch)};
    Table matched = ledger.structure();
    // A row is copied in full for each organisation that fits, not divided among them: two
    // organisations with one INN and admitting kinds both receive the whole amount. The copy takes
    // its kind of support and id from the organisation.
    for (ConstRow row : ledger) {
        bool found = false;
        for (ConstRow organisation : directory) {
            if (trimmed_text_of(organisation, col::inn) != trimmed_text_of(row, col::inn)) continue;
            const auto kind = kind_of.find(trimmed_text_of(organisation, col::plat_mark));
            if (kind == kind_of.end()) continue;
            // The first character of `nd` has to occur somewhere in the kind's list: a list "45"
            // admits accounts that begin with 4 or with 5. A blank account fits no kind.
            const QString digit = trimmed_text_of(row, nd).left(1);
            if (digit.isEmpty() || !kind->second.first.contains(digit)) continue;
            // A kind without a bank account of its own admits rows of every bank account.
            if (!kind->second.second.isEmpty() && kind->second.second != trimmed_text_of(row, col::chet)) continue;
            Row taken = matched.append(row);
            taken[col::plat_mark] = organisation[col::plat_mark];
            taken[col::org_id] = organisation[col::id];
            found = true;
        }
        // Id 0 marks a row without an organisation; the next step looks for exactly this mark.
        if (!found) matched.append(row)[col::org_id] = 0;
    }

    // Rows left over are gathered under the organisation "Прочие", which is added to the directory
    // the first time it is needed and found there on later runs.
    if (matched.any([](ConstRow row) { return row[col::org_id] == 0; })) {
        const auto id_of_others = [](const Table& organisations) -> std::optional<int> {
            const auto found = organisations.find([](ConstRow row) { return row[col::inn].contains(others); });
            return found ? std::optional<int>((*found)[col::id]) : std::nullopt;
        };
        std::optional<int> id = id_of_others(directory);
        if (!id) {
            const SupportKinds support(year);
            year.transact([&](Transaction& change) {
                Table added = change.read(u"org").structure();
                added.append({{col::inn, others}, {col::plat_mark, support.b_plat_mark()}, {org_name, others}});
                change.append(u"org", added);
            });
            // `directory` was read before the addition, so the new id has to come from a fresh
            // reading.
            id = id_of_others(year.read(u"org"));
        }
        for (Row row : matched) {
            if (row[col::org_id] != 0) continue;
            // The blank at the end does not hinder `raschet`, which trims the INN on both sides
            // before it compares them.
            row[col::inn] = others + u' ';
            row[korg] = others + u' ';
            row[col::org_id] = id.value_or(0);
        }
    }
    write_dbf(resolve_path(year.path(), "vedom1.dbf"),
              matched.sorted_by({col::inn, col::plat_mark, dv, nd, nk, rk, rasdr, col::cst, cstv, pvid, st}));
    return true;
}

// A blank INN is reported to the user, while a missing ledger gives nullopt without a message. An
// organisation with no rows in the period is no failure: its grouping comes back empty.
std::optional<LedgerGrouping> raschet(const Context& context, QStringView table, int org_id, const QString& inn,
                                      const QString& plat_mark) {
    if (inn.trimmed().isEmpty()) {
        context.dialogs().inform({"Не выбрана организация!", "Возврат", Icon::warning});
        return std::nullopt;
    }
    const std::optional<Table> ledger = read_if_there(context.folder().path(), u"vedom1");
    if (!ledger) return std::nullopt;
    const Table scheme = context.folder().has(u"templ27") ? context.folder().read(u"templ27") : Table();
    // Options are read from the first line of `templ27`; a missing table, an empty one or a
    // missing column all count as switched off.
    const auto option = [&](QStringView name) {
        return !scheme.empty() && scheme.front().get(FlagColumn(name)).value_or(false);
    };
    const bool by_administrator = option(u"voc_adm"), with_subkind = option(u"voc_pvid");

    struct Sums {
        Decimal debit, credit;
    };
    std::map<std::vector<QString>, Sums> sides;
    for (ConstRow row : *ledger) {
        // Turnovers are cumulative: every month up to the report month counts, not that month
        // alone.
        if (row[dv].month() > context.ReportMonth() || trimmed_text_of(row, col::inn) != inn.trimmed() ||
            trimmed_text_of(row, col::plat_mark) != plat_mark.trimmed()) {
            continue;
        }
        // `cstv` is trimmed before `pvid` is added, so that no padding ends up inside the joined
        // code: "244" and "01" give "24401".
        const QString kind = with_subkind ? trimmed_text_of(row, cstv) + QString(row[pvid]) : QString(row[cstv]);
        // The places in this key are read back by number below, from `key[0]` for `nd` to `key[6]`
        // for `st`, so a change of order here has to be made there too. Without the administrator
        // option, rows that differ only in `rk` fall into one group.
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
        // The accounts are no longer part of the key, so groups with different `nd` and `nk`
        // merge, and `st` is cut to three characters: "225001" and "225002" both count under
        // "225".
        Expense& expense = expenses[{row[col::rasd], row[col::cst], row[col::vid], QString(row[st]).left(3)}];
        expense.ved = row[col::ved];
        // An expense is debit less credit: turnovers of 100 and 30 give 70, and a larger credit
        // gives a negative sum.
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

// A blank INN gives nullopt, but a missing code table or extract gives an empty table that still
// has its columns.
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
        const QString key = trimmed_text_of(row, nd) + u'|' + trimmed_text_of(row, col::rasd) + u'|' +
                            trimmed_text_of(row, col::cst) + u'|' + trimmed_text_of(row, cstv);
        if (trimmed_text_of(row, nd).isEmpty() || trimmed_text_of(row, col::rasd).isEmpty() ||
            trimmed_text_of(row, col::cst).isEmpty() || trimmed_text_of(row, cstv).isEmpty() ||
            trimmed_text_of(row, col::kod).isEmpty()) {
            continue;
        }
        // One key may lead to several target codes, hence the multimap.
        targets.emplace(key, row);
    }
    // By INN, account, code and section.
    std::map<std::tuple<QString, QString, QString, int>, Decimal> sums;
    for (ConstRow row : *extract) {
        // Has to follow the order and trimming of the key above, account first and then section,
        // article and kind, or no target will be found.
        const QString codes_part = u'|' + trimmed_text_of(row, rasdr) + u'|' + trimmed_text_of(row, col::cst) + u'|' +
                                   trimmed_text_of(row, cstv);
        // A row counts for both its accounts, with opposite signs: `nd` "A" with `sumst` 100 and
        // `nk` "B" with `sumst1` 40 add 100 to the targets of A and -40 to those of B.
        for (const auto& [account, amount] : {std::pair{trimmed_text_of(row, nd), Decimal(row[sumst])},
                                              std::pair{trimmed_text_of(row, nk), -Decimal(row[sumst1])}}) {
            const auto [from, to] = targets.equal_range(account + codes_part);
            for (auto target = from; target != to; ++target) {
                // Each target code receives the whole amount, not a share of it. A `vo` that is no
                // number puts it in section 0.
                sums[{trimmed_text_of(row, col::inn), account, QString(target->second[col::kod]),
                      int(target->second[vo].toInt())}] += amount;
            }
        }
    }
    // An INN of eight characters also counts under its first four.
    std::map<std::tuple<QString, QString, QString, int>, Decimal> all = sums;
    // The loop runs over `sums` and adds to the copy, so the sums of the short INN are not taken
    // up again. An amount of "12345678" counts there and under "1234", on top of what "1234" has
    // itself.
    for (const auto& [key, amount] : sums) {
        const QString& owner = std::get<0>(key);
        if (owner.size() == 8) all[{owner.left(4), std::get<1>(key), std::get<2>(key), std::get<3>(key)}] += amount;
    }
    std::map<std::tuple<int, QString, QString>, Decimal> own;
    // Codes that differ only in their spaces become one here and their sums are added. The section
    // comes first in the key, so the rows leave ordered by section, account and code.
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

/*
 * Checks the month's 0503125 against itself and against other reports of the year folder, each
 * check giving a table and its title. Most of the work follows one path: rows are read without the
 * marked ones, brought to a common key, added up so that two amounts stand side by side, and
 * flagged where these differ. For the checks against the balance and the execution reports,
 * `chosen_of` describes the organisation chosen in the main window, and that description decides
 * which table the settlements are laid against. The checks keep nothing between calls, but
 * `transfers` also writes to the year folder: it adds to `ved_cl` the chapters that it finds
 * missing.
 */
#include "control/f125/settlement_checks.h"

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using namespace cross_col;
using namespace settlement_col;
using col::org_name;

const QStringList local_elements{u"05"_s, u"10"_s, u"13"_s};
// A working column of `transfers`: 1 for what the transferring party reported, 0 for the receiving
// one. It orders the rows before they are added up and is taken off the result.
constexpr IntColumn side_column{u"side"};

// An `org_id` of 0 reads every organisation, in contrast to `own_month_rows`, where 0 means none.
// The marked rows go before anything is added up, so callers need not test for them again.
Table month_rows(const Context& context, QStringView table, int org_id = 0) {
    Selection month{.month = context.ReportMonth()};
    if (org_id != 0) month.organisations = {{org_id}};
    Table rows = read_if_present(context.folder(), table, month);
    rows.erase_if([](ConstRow row) { return row[col::calc_mark]; });
    return rows;
}

// One organisation's rows of the month: none when no organisation is chosen.
Table own_month_rows(const Context& context, QStringView table, int org_id) {
    // The empty table keeps its columns, so callers can filter and add it up without a case of its
    // own.
    if (org_id == 0) return read_if_present(context.folder(), table, {.month = context.ReportMonth()}).structure();
    return month_rows(context, table, org_id);
}

// The organisation chosen in the main window, as the checks against the budget's reports see it.
struct Chosen {
    QString inn;  // trimmed; empty when none is chosen
    int type = 0;
    int kind = 0;            // of the budget
    bool is_budget = false;  // its INN is the budget's code

    // The budget itself, in a folder that makes its consolidated reports.
    bool consolidates() const { return (type > 4 || (type == 4 && kind == 1)) && is_budget; }
    // A budget that reports its own execution.
    bool reports_execution() const { return (type > 4 && inn.size() == 8) || (type == 4 && kind > 1 && is_budget); }
};

// With no organisation found the INN stays empty, while the type and the kind still come from the
// context; a form can thus be picked even when nothing is chosen.
Chosen chosen_of(const Context& context, int org_id) {
    const Organisations organisations(context.folder());
    const Organisation* whose = org_id != 0 ? organisations.find(org_id) : nullptr;
    Chosen chosen{.inn = whose ? whose->inn.trimmed() : QString(),
                  .type = int(context.OrgType()),
                  .kind = context.settings.qmembase.vidbud_bas};
    chosen.is_budget = chosen.inn == context.KodB();
    return chosen;
}

// The codes with an amount on either side, added up per group and code in that order; the codes whose amounts
// differ are marked, a total row never.
Table compared(const Table& rows, const AmountColumn& amount, const AmountColumn& deviation) {
    // Rows with both amounts zero go before the grouping, a total row among them. Total rows added
    // beforehand survive the grouping as groups of their own, since their text in `kod` is no
    // code.
    Table kept = rows.filter([&](ConstRow row) { return row[amount] != 0 || row[c125] != 0; })
                     .sum_by({col::rasdel, col::kod}, {amount, c125});
    for (Row row : kept) {
        // For 500 in the other report and 480 in the 0503125 the deviation is 20 and the row is
        // marked 1. A total row gets its deviation too, but its mark stays 0.
        row[deviation] = row[amount] - row[c125];
        row[pr] = !row[col::calc_mark] && row[deviation] != 0 ? 1 : 0;
    }
    return kept;
}

// The two turnovers are tested apart: a row with 5 on both sides has turnover though its
// difference is zero.
bool has_turnover(ConstRow row) {
    return row[debit] != 0 || row[credit] != 0;
}

QString name_of(const Organisations& organisations, int id) {
    const Organisation* whose = organisations.find(id);
    return whose ? whose->org_name : QString();
}

// The first budget element that a level of `org_sv` names.
QString element_of(const Table& levels, const Organisation* whose) {
    // The levels may list several elements parted by "*": "05*10" gives "05". An organisation
    // without a budget level, or one whose level is not found, gives an empty element.
    if (!whose || whose->sv_id == 0) return {};
    const QString zna = levels.first(TextColumn(u"zna"), equals(col::id, whose->sv_id)).value_or(QString());
    return zna.section(u'*', 0, 0).trimmed();
}

}  // namespace

std::optional<CrossCheck> paired_accounts(const Context& context, int org_id) {
    const Table scheme = read_if_present(context.folder(), u"templ25");
    // The scheme may lack the column of pair accounts altogether; then no account counts as paired
    // and the check ends with its message instead of failing on the column.
    const Table paired_scheme = scheme.filter([](ConstRow account) {
        return account.has(par_chet) && !is_blank(account[par_chet]) && !is_blank(account[col::chet]);
    });
    const auto pair_of = [&](QStringView account) {
        return paired_scheme
            .first(par_chet, [&](ConstRow row) { return row[col::chet].trimmed() == account.trimmed(); })
            .value_or(QString())
            .trimmed();
    };
    Table rows = month_rows(context, u"m_125", org_id).filter([&](ConstRow row) {
        return !pair_of(row[f_chet]).isEmpty() && !is_blank(row[korrch]) && has_turnover(row) &&
               row[col::str_num] < 500;
    });
    // Brings the rows to one for each party, code, account and correspondent account, so an
    // account with two correspondents still has two rows. The marking below has to allow for that.
    rows = rows.sum_by({col::org_id, kod_ppp, okato, vidb, col::kod, f_chet, korrch}, {debit, credit});

    Table result{integer_field(col::org_id),   text_field(org_name, 254), text_field(f_chet, 9),
                 text_field(kod_ppp, 4),       text_field(okato, 11),     text_field(vidb, 2),
                 text_field(col::kod, 20),     text_field(sogr, 4),       amount_field(debit),
                 amount_field(credit),         text_field(par_chet, 9),   integer_field(c00),
                 logical_field(col::calc_mark)};
    // Goes by the scheme's lines and not by the rows, so an account that the scheme pairs twice
    // gives a row for each of its pairs.
    for (ConstRow account : paired_scheme) {
        const QString chet = account[col::chet].trimmed(), pair = account[par_chet].trimmed();
        for (ConstRow row : rows) {
            if (row[f_chet].trimmed() != chet) continue;
            const QString correspondent = row[korrch];
            // For accounts with "401" the correspondent has to be the pair itself, save for the
            // seventh character, which is not compared. With the pair "140110151" a correspondent
            // "140110251" is kept, while "140120151" differs in the fifth character and is passed
            // over.
            if (chet.contains(u"401") &&
                (slice(correspondent, 1, 6) != slice(pair, 1, 6) || slice(correspondent, 8, 2) != slice(pair, 8, 2))) {
                continue;
            }
            Row kept = result.append(row);
            kept[par_chet] = pair;
            kept[sogr] = account[sogr];
        }
    }
    const KeyOf party{col::org_id, kod_ppp, okato, vidb, col::kod};
    // The size is taken before the loop because partners are appended to the same table. They need
    // no look of their own: each already names the account that it answers as its pair.
    const std::size_t found = result.size();
    for (std::size_t at = 0; at < found; ++at) {
        const ConstRow row = result[at];
        const QString pair = row[par_chet];
        const bool has_partner = result.any([&](ConstRow other) {
            return other[f_chet].trimmed() == pair && other[col::org_id] == row[col::org_id] &&
                   other[kod_ppp] == row[kod_ppp] && other[okato] == row[okato] && other[vidb] == row[vidb] &&
                   other[col::kod] == row[col::kod];
        });
        if (has_partner) continue;
        // A pair account that the party did not report gets a row without amounts, so the gap is
        // seen beside the account that expected it. Such a row makes the comparison below fail for
        // a partner that has turnover.
        Row partner = result.append({{col::org_id, row[col::org_id]},
                                     {kod_ppp, row[kod_ppp]},
                                     {okato, row[okato]},
                                     {vidb, row[vidb]},
                                     {col::kod, row[col::kod]},
                                     {f_chet, pair},
                                     {par_chet, row[f_chet]}});
        partner[sogr] = scheme.first(sogr, [&](ConstRow account) { return account[col::chet].trimmed() == pair; })
                            .value_or(QString());
    }
    if (result.empty()) {
        context.dialogs().inform({u"По выбранной организации не обнаружено отчетов ф.0503125"_s, u" "_s});
        return std::nullopt;
    }

    const Organisations organisations(context.folder());
    // The names have to be in place before the grouping below, which uses them as part of its key.
    for (Row row : result) row[org_name] = name_of(organisations, row[col::org_id]);
    // A block is what one name reports against one counterparty: organisations of one name are read together. Each
    // row must equal the totals of its pair account there; a row that does not marks the pair's rows and every row
    // paired with it, so an account split over two correspondent accounts shows as a whole.
    std::vector<Table> blocks = result.group_by({org_name, kod_ppp, okato, vidb, col::kod});
    Table marked = result.structure();
    for (Table& rows_of_block : blocks) {
        const auto on = [](QStringView account) {
            return [account](ConstRow row) { return row[f_chet].trimmed() == account; };
        };
        // Say one account has a debit of 100 and its pair has rows of 60 and 40. The first row
        // agrees with the pair's total of 100, but 60 and 40 each differ from the first account's
        // 100. That account is therefore listed, and all three rows are marked, one through its
        // own account and two through their pair.
        QStringList disagreeing;
        for (ConstRow row : rows_of_block) {
            const QString pair = row[par_chet].trimmed();
            if (row[debit] != rows_of_block.sum(debit, on(pair)) ||
                row[credit] != rows_of_block.sum(credit, on(pair))) {
                disagreeing.append(pair);
            }
        }
        for (Row row : rows_of_block) {
            const bool marks =
                disagreeing.contains(row[f_chet].trimmed()) || disagreeing.contains(row[par_chet].trimmed());
            row[c00] = marks ? 1 : 0;
        }
        const ConstRow first = rows_of_block.front();
        // Closes the block with a separator row that carries the block's whole key, so that
        // sorting keeps it with its block, and "99" in `sogr`, which puts it behind lower values
        // there.
        rows_of_block.append({{org_name, first[org_name]},
                              {kod_ppp, first[kod_ppp]},
                              {okato, first[okato]},
                              {vidb, first[vidb]},
                              {col::kod, first[col::kod]},
                              {sogr, u"99"_s}});
        marked.append(rows_of_block);
    }
    marked = marked.sorted_by({org_name, kod_ppp, okato, vidb, col::kod, sogr});
    // The separators get their underscores after the sorting; filled in earlier, these would
    // replace the key and tear the separators away from their blocks.
    for (Row row : marked) {
        if (row[sogr] != u"99") continue;
        row[org_name] = QString(13, u'_');
        row[f_chet] = QString(9, u'_');
        row[kod_ppp] = QString(3, u'_');
        row[okato] = QString(11, u'_');
        row[vidb] = QString(2, u'_');
        row[col::kod] = QString(20, u'_');
    }
    const Organisation* one = org_id != 0 ? organisations.find(org_id) : nullptr;
    return CrossCheck{marked.without({col::org_id}),
                      u"Проверка отчетов ф.0503125 по парным счетам. "_s + (one ? one->org_name.trimmed() : QString())};
}

std::optional<CrossCheck> transfers(const Context& context) {
    YearFolder& folder = context.folder();
    const Table scheme = read_if_present(folder, u"templ25");
    // Without this column the scheme cannot tell which accounts transfer and which receive, so the
    // check stops before it reads or writes anything else.
    if (!scheme.has(sogr1)) {
        context.dialogs().inform({u"Выполните в Сервисе Обновление схем отчетов"_s, u"Возврат"_s});
        return std::nullopt;
    }
    // Places count as one territory when the first five characters of their OKATO agree.
    const QString territory = context.okat().trimmed().left(5);
    const auto in_territory = [&](ConstRow row) { return row[okato].trimmed().left(5) == territory; };
    const Organisations organisations(folder);
    const Table levels = read_if_present(folder, u"org_sv");

    // The chapters of the counterparties that the directory lacks.
    const Table chapters = read_if_present(folder, u"ved_cl");
    Table missing = chapters.structure();
    // No month is given to this read, so a chapter is added to the directory whichever month names
    // it, although the check itself keeps to the reporting month.
    for (ConstRow row : read_if_present(folder, u"m_125")
                            .filter([&](ConstRow row) {
                                return !row[col::calc_mark] && !is_blank(row[kod_ppp]) &&
                                       local_elements.contains(row[vidb].trimmed()) &&
                                       (is_blank(row[okato]) || in_territory(row));
                            })
                            .distinct({kod_ppp})) {
        // The directory is searched by the first three characters of the chapter. `missing` is
        // searched too, since two different `kod_ppp` may begin with the same three and would
        // otherwise be added twice.
        const QString ved = row[kod_ppp].trimmed().left(3);
        const auto known = [&](ConstRow entry) { return entry[col::ved].contains(ved); };
        if (chapters.any(known) || missing.any(known)) continue;
        // The name is that of an organisation with the same chapter and the same OKATO; when there
        // is none, the chapter is still added, with an empty name.
        const auto named = std::ranges::find_if(organisations.all(), [&](const Organisation& whose) {
            return whose.kod_ppp.trimmed() == row[kod_ppp].trimmed() && whose.okato.trimmed() == row[okato].trimmed();
        });
        missing.append({{col::ved, ved},
                        {vidb, row[vidb]},
                        {okato, row[okato]},
                        {TextColumn(u"ved_name"), named == organisations.all().end() ? QString() : named->org_name}});
    }
    // The change is made before the check itself and stays whatever the check finds. When nothing
    // is missing, the folder is not written to.
    if (!missing.empty()) folder.transact([&](Transaction& change) { change.append(u"ved_cl", missing); });

    const auto account_of = [&](QStringView chet) -> std::optional<ConstRow> {
        return scheme.find([&](ConstRow account) {
            return account[col::chet].trimmed() == chet.trimmed() && !is_blank(account[pp_chet]) &&
                   !is_blank(account[sogr1]);
        });
    };
    // Both parties' reports are brought to one layout: `f_chet` and `org_id` are the transferring
    // account and party, `pp_chet` and `org_id1` the receiving ones. The codes stand crosswise:
    // `kod_ppp`, `okato` and `vidb` are the receiver's, and those ending in 1 are the transferring
    // party's. The amount transferred goes to `debit`, the amount received to `c60`.
    Table sides{text_field(f_chet, 9),     integer_field(col::org_id), text_field(kod_ppp, 4), text_field(okato, 11),
                text_field(vidb, 2),       amount_field(debit),        text_field(pp_chet, 9), integer_field(org_id1),
                text_field(kod_ppp1, 4),   text_field(okato1, 11),     text_field(vidb1, 2),   amount_field(c60),
                integer_field(side_column)};
    // A settlement's administration whose reports the folder holds beside its budget's declares the same receipt as
    // the budget does, and would stand as a second receiver: an organisation of no budget level that the directory
    // leaves out of the consolidation ("0" in `krn`) is left out of the check. A budget stays in it, whatever its
    // `krn`: a financial body keeps its settlements' budgets out of its own forms, and their reports are what its
    // transfers are checked against.
    const auto takes_part = [](const Organisation& whose) { return whose.in_consolidation() || whose.sv_id != 0; };
    // An id that the directory lacks is not left out: that takes an entry which says so.
    const auto left_out = [&](int id) {
        const Organisation* whose = organisations.find(id);
        return whose && !takes_part(*whose);
    };
    // Of the organisations that share the codes, the counterparty is one that takes part, where there is one: the
    // budget rather than the administration that the check leaves out, and of those the one in the consolidation.
    const auto party = [&](QStringView chapter, QStringView place, QStringView kind) {
        // An organisation in the consolidation ends the search at once. Otherwise the first budget
        // is preferred to the first match of any sort, and 0 is the answer when the codes belong
        // to nobody.
        int found = 0, budget = 0;
        for (const Organisation& whose : organisations.all()) {
            if (whose.kod_ppp.trimmed() != chapter.trimmed() || whose.okato.trimmed() != place.trimmed() ||
                whose.plat_mark.trimmed() != kind.trimmed()) {
                continue;
            }
            if (whose.in_consolidation()) return whose.id;
            if (budget == 0 && takes_part(whose)) budget = whose.id;
            if (found == 0) found = whose.id;
        }
        return budget != 0 ? budget : found;
    };
    // The last condition keeps just the rows whose account the scheme describes in full, which is
    // what lets the loop below take the value of `account_of` without testing it.
    const Table taking_part = month_rows(context, u"m_125").filter([&](ConstRow row) {
        return !left_out(row[col::org_id]) && !is_blank(row[kod_ppp]) && local_elements.contains(row[vidb].trimmed()) &&
               !is_blank(row[okato]) && in_territory(row) && has_turnover(row) && account_of(row[f_chet]).has_value();
    });
    for (ConstRow row : taking_part.sum_by({col::org_id, f_chet, kod_ppp, okato, vidb}, {debit, credit})) {
        const ConstRow account = *account_of(row[f_chet]);
        // A report of an organisation that the directory lacks still counts, under its id and without codes of
        // its own, so that what it transferred or received is not lost.
        const Organisation* reporter = organisations.find(row[col::org_id]);
        const QString own_chapter = reporter ? reporter->kod_ppp : QString();
        const QString own_place = reporter ? reporter->okato : QString();
        const QString own_element = element_of(levels, reporter);
        // The second character of `sogr1` tells what the reporter does on this account: "1"
        // transfers, "2" receives, and anything else puts the row on neither side.
        const QString side = slice(account[sogr1], 2, 1);
        const int other = party(row[kod_ppp], row[okato], reporter ? reporter->plat_mark : QString());
        if (side == u"1") {
            // The transferring party nets its credit off its debit, and the receiving party does
            // the reverse. A debit of 100 with a credit of 10 gives 90 transferred; a credit of 95
            // with a debit of 5 gives 90 received, and the two agree.
            sides.append({{f_chet, row[f_chet]},
                          {col::org_id, row[col::org_id]},
                          {kod_ppp, row[kod_ppp]},
                          {okato, row[okato]},
                          {vidb, row[vidb]},
                          {debit, row[debit] - row[credit]},
                          {pp_chet, account[pp_chet]},
                          {org_id1, other},
                          {kod_ppp1, own_chapter},
                          {okato1, own_place},
                          {vidb1, own_element},
                          {side_column, 1}});
        } else if (side == u"2") {
            // Here the reporter is the receiver, so its own codes go to the plain columns and
            // those it names for its counterparty to the columns ending in 1. Its account goes to
            // `pp_chet` and the scheme's pair to `f_chet`. A receipt thus lands on the same key as
            // the transfer it answers.
            sides.append({{f_chet, account[pp_chet]},
                          {col::org_id, other},
                          {kod_ppp, own_chapter},
                          {okato, own_place},
                          {vidb, own_element},
                          {c60, row[credit] - row[debit]},
                          {pp_chet, row[f_chet]},
                          {org_id1, row[col::org_id]},
                          {kod_ppp1, row[kod_ppp]},
                          {okato1, row[okato]},
                          {vidb1, row[vidb]},
                          {side_column, 0}});
        }
    }
    // The receiving side first, so that a group's receiving party is the transferring side's when it has one.
    sides = sides.sorted_by({side_column});
    // `org_id1` is no part of the key: the receiver is identified by its codes, and two sides that
    // resolved it to different ids still meet in one row.
    Table result =
        sides.sum_by({f_chet, col::org_id, kod_ppp, okato, vidb, pp_chet, kod_ppp1, okato1, vidb1}, {debit, c60});
    result.add_columns(
        {text_field(org_name, 254), text_field(org_name1, 254), integer_field(pr), logical_field(col::calc_mark)});
    for (Row row : result) {
        row[org_name] = name_of(organisations, row[col::org_id]);
        row[org_name1] = name_of(organisations, row[org_id1]);
        row[pr] = row[debit] != row[c60] ? 1 : 0;
    }
    // The groups are formed once, before the first total is appended, so the totals do not enter
    // one another. The id 999 sorts a total behind the parties with lower ids, and the 5 in `pr`
    // keeps it apart from the 0 and 1 of ordinary rows.
    for (const Table& pair : result.group_by({f_chet, pp_chet})) {
        result.append({{f_chet, pair.front()[f_chet]},
                       {pp_chet, pair.front()[pp_chet]},
                       {col::org_id, 999},
                       {org_id1, 999},
                       {org_name, u"ИТОГО"_s},
                       {org_name1, u"ИТОГО"_s},
                       {debit, pair.sum(debit)},
                       {c60, pair.sum(c60)},
                       {pr, 5},
                       {col::calc_mark, true}});
    }
    result = result.sorted_by({f_chet, col::org_id, kod_ppp, okato, vidb, pp_chet, org_id1, kod_ppp1, okato1, vidb1});
    return CrossCheck{result.without({side_column}),
                      u"Проверка отчетов ф.0503125 по средствам переданным / полученным "_s};
}

CrossCheck against_balance(const Context& context, int org_id) {
    const Chosen chosen = chosen_of(context, org_id);
    QStringView table = u"kgr_110", scheme_name = u"templ10";
    // A consolidated balance is compared with what the other organisations reported, so the chosen
    // one's own rows are left out further down. In the remaining cases it is the chosen
    // organisation's rows alone that count.
    const bool of_others = chosen.consolidates();
    if (of_others) {
        table = u"kkon_110";
        scheme_name = u"templ310";
    } else if (chosen.reports_execution()) {
        table = u"k_110";
    }
    const CodeLengths lengths(read_if_present(context.folder(), scheme_name), col::rasdel);

    const QString income = u"140110151"_s, expense = u"140120251"_s;
    // The group serves as `rasdel` in the result: 1 for the income account, 2 for the expense
    // account, and 0 for an account that this check does not look at.
    const auto group_of = [&](QStringView account) {
        return account.trimmed() == income ? 1 : account.trimmed() == expense ? 2 : 0;
    };
    Table rows{number_field(col::rasdel, 1), text_field(col::kod, 30),      amount_field(c110), amount_field(c125),
               amount_field(c110_125),       logical_field(col::calc_mark), integer_field(pr)};

    Table settlements = month_rows(context, u"m_125").filter([&](ConstRow row) {
        if (!has_turnover(row) || group_of(row[f_chet]) == 0) return false;
        return of_others ? row[col::org_id] != org_id : row[col::org_id] == org_id;
    });
    settlements.add_column(number_field(col::rasdel, 1));
    for (Row row : settlements) row[col::rasdel] = group_of(row[f_chet]);
    for (ConstRow row : settlements.sum_by({col::rasdel, col::kod}, {debit, credit})) {
        const int group = row[col::rasdel];
        const QString kod = row[col::kod];
        // What the scheme keeps after the administrator fills the 14 places before the КОСГУ, and no more.
        const QString kept = slice(kod, 4, lengths.of(group)).trimmed().leftJustified(14, u'0', true);
        // With a kept length of 3, a code whose fourth to sixth characters are "202" and which
        // ends in "151" becomes "000", then "202" with eleven zeros, then "151": twenty characters
        // again. Codes that differ merely in places the scheme does not keep thus fall together.
        const QString code = u"000"_s + kept + slice(kod, 18, 3);
        // The settlements enter without a sign, whichever turnover is the larger. The balance's
        // amounts below do keep theirs, so a balance turned to the other side shows as a
        // deviation.
        rows.append({{col::rasdel, group}, {col::kod, code}, {c125, abs(row[credit] - row[debit])}});
    }
    for (ConstRow row : own_month_rows(context, table, org_id)) {
        const int group = group_of(row[col::chet]);
        if (group == 0 || is_blank(row[col::kod])) continue;
        const Decimal debit_110 = row[col::c[2]], credit_110 = row[col::c[3]];
        // Income is taken as credit less debit and expense as debit less credit, so that each is
        // positive in its usual direction. The rows go under the table's own `rasdel` where it
        // gives one, and under the account's group otherwise.
        rows.append({{col::rasdel, row.get(col::rasdel).value_or(group)},
                     {col::kod, with_administrator(row[col::kod], u"000"_s)},
                     {c110, group == 1 ? credit_110 - debit_110 : debit_110 - credit_110}});
    }
    // The totals are added before `compared`, which then works out their deviation. A group with
    // nothing on either side loses its total there.
    for (int group = 1; group <= 2; ++group) {
        const auto of_group = equals(col::rasdel, group);
        rows.append({{col::rasdel, group},
                     {col::kod, group == 1 ? u"Итого по КОСГУ 151"_s : u"Итого по КОСГУ 251"_s},
                     {c110, rows.sum(c110, of_group)},
                     {c125, rows.sum(c125, of_group)},
                     {col::calc_mark, true}});
    }
    return {compared(rows, c110, c110_125), u"Контроль ф.0503125 (140110151, 140120251) с ф.0503110"_s};
}

namespace {

// The first test that holds decides. With a type above 4, an INN of eight characters leads to
// 0503117 and any other to 0503317. The form names the table, its column of executed amounts and
// the result's columns, so the check itself needs no cases for them.
ExecutionForm execution_form_of(const Chosen& chosen) {
    if (chosen.reports_execution()) return {u"0503117"_s, u"mdoh_117", col::fact, c117, c117_125};
    if (chosen.type > 4 || (chosen.type == 4 && chosen.kind == 1 && chosen.is_budget)) {
        return {u"0503317"_s, u"kdoh_317", col::c[13], c317, c317_125};
    }
    return {u"0503127"_s, u"kdoh_127", col::fact, c127, c127_125};
}

// The correspondent accounts of the settlements in cash: the budget's account, the cash in the treasury, the
// settlements of the incomes and those with the budget.
bool in_cash(ConstRow row) {
    static const QStringList accounts{u"20101"_s, u"20104"_s, u"21002"_s, u"30405"_s};
    // The account is read from its second to its sixth character: "120101510" gives "20101" and
    // counts as cash, whatever its first character is.
    return accounts.contains(slice(row[korrch], 2, 5));
}

}  // namespace

ExecutionCheck against_execution(const Context& context, int org_id) {
    const ExecutionForm form = execution_form_of(chosen_of(context, org_id));
    const bool consolidated = form.table == u"kdoh_317";
    Table rows{
        number_field(col::rasdel, 1), text_field(col::kod, 30),      amount_field(form.amount), amount_field(c125),
        amount_field(form.deviation), logical_field(col::calc_mark), integer_field(pr)};
    // Against the consolidated report, settlements with the district's and the settlements'
    // budgets are left out; the other forms are compared with all the settlements in cash.
    const Table settlements = own_month_rows(context, u"m_125", org_id).filter([&](ConstRow row) {
        return has_turnover(row) && in_cash(row) &&
               !(consolidated && (row[vidb].trimmed() == u"10" || row[vidb].trimmed() == u"05"));
    });
    Table settled = rows.structure();
    // The settlements are added up by code before they join the report's rows, and keep their
    // sign: a debit larger than the credit gives a negative amount.
    for (ConstRow row : settlements) {
        settled.append({{col::kod, with_administrator(row[col::kod], u"000"_s)}, {c125, row[credit] - row[debit]}});
    }
    rows.append(settled.sum_by({col::kod}, {c125}));
    for (ConstRow row : own_month_rows(context, form.table, org_id)) {
        if (is_blank(row[col::kod])) continue;
        rows.append({{col::kod, with_administrator(row[col::kod], u"000"_s)}, {form.amount, row[form.executed]}});
    }
    // Both sides are cut to the codes ending in "151", and this comes before the comparison so
    // that neither the rows nor the total include others. `rasdel` is not filled in this check, so
    // the grouping goes by the code alone.
    rows.erase_if([](ConstRow row) { return slice(row[col::kod], 18, 3) != u"151"; });
    rows = compared(rows, form.amount, form.deviation);
    // Added after the comparison, so the total is there even when no code is left, and it carries
    // the sum of the deviations worked out above.
    rows.append({{col::kod, u"ИТОГО"_s},
                 {form.amount, rows.sum(form.amount)},
                 {c125, rows.sum(c125)},
                 {form.deviation, rows.sum(form.deviation)},
                 {col::calc_mark, true}});
    return {{rows, u"Контроль денежных средств из ф.0503125 с отчетом об исполнении бюджета"_s}, form};
}

QString execution_check_caption(const Context& context, int org_id) {
    const Chosen chosen = chosen_of(context, org_id);
    if (chosen.consolidates()) return u"317-125"_s;
    return chosen.reports_execution() ? u"117-125"_s : u"127-125"_s;
}

CrossCheck against_institutions(const Context& context, int org_id) {
    YearFolder& folder = context.folder();
    const Organisations organisations(folder);
    // An empty INN means that every organisation is compared.
    QString chosen_inn;
    if (const Organisation* chosen = org_id != 0 ? organisations.find(org_id) : nullptr) {
        chosen_inn = chosen->inn.trimmed();
        const QString budget_kind = SupportKinds(folder).b_plat_mark();
        // The choice is dropped when the chosen organisation has a kind that is not the budget's
        // and no organisation of the budget's kind shares its INN. The check then covers all the
        // organisations instead of the chosen one.
        if (!chosen->plat_mark.trimmed().isEmpty() && chosen->plat_mark != budget_kind &&
            !organisations.find(chosen_inn, budget_kind)) {
            chosen_inn.clear();
        }
    }
    // Makes the rows of either report alike, the caller saying which columns take the debit and
    // the credit. The 0503725 goes to `c60` and `c70` and the 0503125 to `debit` and `credit`, so
    // the two never add into one amount.
    const auto sums = [&](QStringView table, const AmountColumn& into_debit, const AmountColumn& into_credit) {
        Table part{integer_field(col::org_id), text_field(gr1, 5), amount_field(debit),
                   amount_field(credit),       amount_field(c60),  amount_field(c70)};
        for (ConstRow row : month_rows(context, table)) {
            if (!row[f_chet].contains(u"30406")) continue;
            const Organisation* whose = organisations.find(row[col::org_id]);
            // Rows of organisations that the directory lacks are dropped here, and the filling of
            // names below depends on it.
            if (!whose || (!chosen_inn.isEmpty() && whose->inn.trimmed() != chosen_inn)) continue;
            part.append({{col::org_id, row[col::org_id]},
                         {gr1, slice(row[korrch], 2, 5)},
                         {into_debit, row[debit]},
                         {into_credit, row[credit]}});
        }
        return part;
    };
    Table both = sums(u"m_725", c60, c70);
    both.append(sums(u"m_125", debit, credit));
    both.add_columns({text_field(col::inn, 12), text_field(org_name, 254)});
    for (Row row : both) {
        // Not tested for null, since `sums` let through just the rows whose organisation was found
        // in this same directory.
        const Organisation* whose = organisations.find(row[col::org_id]);
        row[col::inn] = whose->inn;
        row[org_name] = whose->org_name;
    }
    // Organisations that share an INN are read as one, so what one of them reports in the 0503725
    // can meet what another reports in the 0503125. A single id would say nothing of such a row,
    // and the column is dropped.
    Table rows = both.sum_by({col::inn, gr1}, {debit, credit, c60, c70}).without({col::org_id});
    rows.add_columns({text_field(mark, 1), text_field(mark1, 1), logical_field(col::calc_mark)});
    // Appended before the marking, so the total is compared like any other row.
    rows.append({{col::inn, u"Всего "_s},
                 {org_name, u"Всего "_s},
                 {debit, rows.sum(debit)},
                 {credit, rows.sum(credit)},
                 {c60, rows.sum(c60)},
                 {c70, rows.sum(c70)},
                 {col::calc_mark, true}});
    for (Row row : rows) {
        // The reports see the account from opposite ends, so debit is held against credit: a debit
        // of 100 in the 0503125 needs 100 in `c70`, the credit of the 0503725. `mark1` does the
        // same for the credit and `c60`.
        row[mark] = row[debit] != row[c70] ? u"1"_s : QString();
        row[mark1] = row[credit] != row[c60] ? u"1"_s : QString();
    }
    return {rows, u"Проверка отчетов ф.0503125 и ф.0503725 по сч.30406000 "_s};
}

}  // namespace zelmina

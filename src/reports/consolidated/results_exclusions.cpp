#include "reports/consolidated/results_exclusions.h"

#include <map>

#include "app/context.h"
#include "app/organisations.h"
#include "calc/budget_consolidation.h"
#include "calc/columns.h"
#include "storage/year_folder.h"
#include "table/field.h"

namespace zelmina {
namespace {

using namespace settlement_col;
using namespace col321;

constexpr IntColumn ed{u"ed"};   // the sign of the entry that took the row
constexpr TextColumn zn{u"zn"};  // its tail: the КОСГУ whose amounts change their sign
constexpr AmountColumn value{u"value"};

// Transfers to institutions that a budget passes on as its own payables keep their sign and their sides.
bool is_fixed_pair(ConstRow row) {
    return row[col::chet].contains(u"20651560") && row[korrch].contains(u"40120251");
}

QString kosgu_of(QStringView account) {
    return slice(account.trimmed(), 7, 3);
}

// Each settlement once for each entry of its account's list that takes it: the whole account, or the correspondent
// account that the entry names.
Table taken_by_entries(const Table& settlements) {
    Table taken = settlements.structure();
    taken.add_column(integer_field(ed));
    taken.add_column(text_field(zn, 254));
    for (ConstRow row : settlements) {
        for (const ExclusionMapping& entry : ExclusionMapping::items(row[z_text])) {
            const QString account = QString(entry.body).remove(u'-').trimmed();
            const bool whole = account.mid(1) == row[f_chet].trimmed().mid(1);
            if (!whole && account != row[korrch].trimmed()) continue;
            Row added = taken.append(row);
            added[ed] = entry.sign;
            added[zn] = entry.tail;
            if (is_fixed_pair(added)) {
                added[ed] = 1;
                added[sit_gr7] = "6";
            }
        }
    }
    return taken;
}

// A settlement that an organisation reports with the same amount under two accounts of the certificate is one
// settlement: the rows of the later account are cleared. Three or more reports are left as they are.
void clear_reported_twice(Table& taken) {
    using Posting = std::tuple<int, QString, QString>;  // organisation, debit account, credit account
    std::map<std::pair<Posting, QString>, Decimal> by_report;
    for (ConstRow row : std::as_const(taken)) {
        const QString own = row[col::chet].trimmed(), other = row[korrch].trimmed(), report = row[f_chet].trimmed();
        const int org_id = row[col::org_id];
        if (row[debit] != 0) by_report[{{org_id, own, other}, report}] += row[debit];
        if (row[credit] != 0) by_report[{{org_id, other, own}, report}] += row[credit];
    }
    std::map<std::pair<Posting, Decimal>, QStringList> reports;
    for (const auto& [key, amount] : by_report) reports[{key.first, amount}].append(key.second);

    for (const auto& [key, accounts] : reports) {
        if (accounts.size() != 2) continue;
        const auto& [org_id, debit_account, credit_account] = key.first;
        for (Row row : taken) {
            const QString own = row[col::chet].trimmed(), other = row[korrch].trimmed();
            const bool same_pair =
                (own == debit_account && other == credit_account) || (own == credit_account && other == debit_account);
            if (row[col::org_id] == org_id && same_pair && row[f_chet].trimmed() == accounts.last()) {
                row[debit] = 0;
                row[credit] = 0;
            }
        }
    }
}

// "-6" moves the credit into the debit, then "-7" the debit into the credit.
void exchange_sides(Table& taken) {
    for (Row row : taken) {
        if (row[sit_gr7].trimmed() == u"-6" && row[credit] != 0) {
            row[debit] -= row[credit];
            row[credit] = 0;
        }
        if (row[sit_gr6].trimmed() == u"-7" && row[debit] != 0) {
            row[credit] -= row[debit];
            row[debit] = 0;
        }
    }
}

class Contributions {
public:
    Contributions(const Table& scheme, RowTest monetary) : monetary_(std::move(monetary)) {
        for (ConstRow line : scheme) {
            const QString code = line[col::str_kod].trimmed();
            if (code.isEmpty()) continue;
            if (code.contains(u'X'))
                patterns_.emplace_back(code.left(2), line[col::str_num]);
            else
                exact_.emplace_back(code, line[col::str_num]);
        }
    }

    // The row's amount on the lines of its own account's КОСГУ and of its correspondent's, and on the pattern lines
    // of the correspondent's. A monetary settlement is a receipt (510) or a disposal (610) of cash.
    void add(ConstRow row, bool with_patterns) {
        const Decimal amount = (row[debit] + row[credit]) * Decimal(row[ed]);
        const auto signed_by = [&](const QString& kosgu) { return row[zn].contains(kosgu) ? -amount : amount; };
        const QString own = kosgu_of(row[col::chet]), other = kosgu_of(row[korrch]);
        const bool is_cash = monetary_(row);
        const QString correspondent = is_cash ? (row[debit] != 0 ? u"610"_s : u"510"_s) : other;
        put(row, own, signed_by(own));
        put(row, correspondent, signed_by(other));
        if (!with_patterns) return;
        for (const auto& [prefix, line] : patterns_) {
            if (prefix == other.left(2))
                rows_.append({{col::org_id, row[col::org_id]}, {col::str_num, line}, {value, signed_by(other)}});
        }
    }

    const Table& rows() const { return rows_; }

private:
    void put(ConstRow row, const QString& kosgu, const Decimal& amount) {
        for (const auto& [code, line] : exact_) {
            if (code == kosgu) rows_.append({{col::org_id, row[col::org_id]}, {col::str_num, line}, {value, amount}});
        }
    }

    RowTest monetary_;
    std::vector<std::pair<QString, int>> exact_, patterns_;
    Table rows_{integer_field(col::org_id), integer_field(col::str_num), amount_field(value)};
};

const LevelMap by_level_321{{value, BudgetLevel::municipal_district, c56},
                            {value, BudgetLevel::urban_settlement, c57},
                            {value, BudgetLevel::rural_settlement, c58}};

// Receipts from other budgets that were settled in cash count once more on line 411, as a disposal of the
// receivable, and line 412 takes the same.
constexpr int receipts_line = 411, receipts_of_which_line = 412;

Table receipts_in_cash(const Table& taken, const Table& scheme, const RowTest& monetary, const MemberLevels& levels) {
    Contributions contributions(scheme, monetary);
    for (ConstRow row : taken) {
        if (!row[col::chet].contains(u"20551560") || !row[korrch].contains(u"21002")) continue;
        Table copy = taken.structure();
        Row disposal = copy.append(row);
        disposal[credit] = -row[debit];
        disposal[debit] = 0;
        contributions.add(disposal, false);
    }
    return sum_by_level(contributions.rows().filter(equals(col::str_num, receipts_line)), levels, by_level_321,
                        {col::str_num});
}

}  // namespace

Table results_exclusions(const Context& context, const Organisation& head, int month, const Table& scheme) {
    Table exclusions{integer_field(col::str_num), amount_field(c56), amount_field(c57), amount_field(c58)};
    const Table templ25 = context.folder().read(u"templ25");
    if (context.OrgType() != OrganisationType::budgets ||
        !templ25.any([](ConstRow account) { return !is_blank(account[z_321]); })) {
        return exclusions;
    }

    const Table saved = context.folder().read(
        u"m_125", {.month = month, .where = [&](ConstRow row) { return row[col::org_id] != head.id; }});
    Table settlements = map_settlements(context, saved,
                                        {.mapping = z_321,
                                         .account = SettlementRule::Account::f_chet_of_any_kind,
                                         .parties = SettlementRule::Parties::of_other_budgets,
                                         .follows_voc_0 = false});
    settlements.erase_if([](ConstRow row) { return is_blank(row[col::chet]); });

    Table taken = taken_by_entries(settlements);
    clear_reported_twice(taken);
    exchange_sides(taken);

    const RowTest monetary = settlement_condition(context, templ25, monetary_line);
    Contributions contributions(scheme, monetary);
    for (ConstRow row : std::as_const(taken)) contributions.add(row, true);

    const MemberLevels levels(context.folder());
    exclusions.append(sum_by_level(contributions.rows(), levels, by_level_321, {col::str_num}));
    const Table receipts = receipts_in_cash(taken, scheme, monetary, levels);
    for (ConstRow sums : receipts) {
        for (Row line : exclusions) {
            if (!one_of(line[col::str_num], receipts_line, receipts_of_which_line)) continue;
            for (const AmountColumn& column : {c56, c57, c58}) line[column] += sums[column];
        }
    }
    return exclusions;
}

}  // namespace zelmina

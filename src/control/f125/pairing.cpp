/*
 * Sets settlement postings against the lines of the scheme and turns them into rows that show one
 * side's amount beside the other's. A posting is tried on both sides of the lines that belong to
 * the level of the pass; a match gives a row whose own side comes from the posting and whose far
 * side comes from the line. Postings that matched nothing are then added under "9.", and the
 * headings of the groups in use come last. Merging afterwards sums rows that agree in elements and
 * accounts, which is what brings the two sides' amounts together in one row.
 */
#include "control/f125/pairing.h"

#include <QSet>

#include "base/text.h"
#include "control/f125/control_scheme.h"
#include "table/columns.h"

namespace zelmina {
namespace {

using namespace fmbt_col;
using namespace pairing_col;

enum class Side { first, second };

// Lets the same matching code serve both sides: it reads its own side through of() and the
// counterpart through other().
struct SideColumns {
    TextColumn chet, debit, credit, code1, code2, sign;
    AmountColumn sum;
};
const SideColumns first_side{chetpo, ndpo, nkpo, kodndpo, kodnkpo, znpo, sumpo};
const SideColumns second_side{chetad, ndad, nkad, kodndad, kodnkad, znad, sumad};

const SideColumns& of(Side side) {
    return side == Side::first ? first_side : second_side;
}
const SideColumns& other(Side side) {
    return side == Side::first ? second_side : first_side;
}

bool holds_star(QStringView account) {
    return account.contains(u'*');
}
bool is_any(QStringView account) {
    return account.trimmed() == u"*";
}

// One side's code filter: the three characters after the administrator begin one of its codes.
bool code_admits(ConstRow line, const SideColumns& side, QStringView kod) {
    // Two blank codes admit any posting, but a blank code beside a filled one admits nothing by
    // itself. With 202 and a blank, 00020235118050000150 passes, because its characters 4 to 6 are
    // 202.
    const QString first = line[side.code1].trimmed(), second = line[side.code2].trimmed();
    if (first.isEmpty() && second.isEmpty()) return true;
    const QString wanted = slice(kod, 4, 3);
    return (!first.isEmpty() && first.startsWith(wanted)) || (!second.isEmpty() && second.startsWith(wanted));
}

// The stars of `pattern` filled with the characters of `account` at the same places.
QString filled(const QString& pattern, QStringView account) {
    QString result = pattern;
    for (qsizetype at = 0; at < result.size(); ++at) {
        // A star beyond the end of a short account becomes a space, so the pattern keeps its
        // length. 30405**** filled from 120551660 gives 304051660.
        if (result[at] == u'*') result[at] = at < account.size() ? account[at] : u' ';
    }
    return result;
}

// One layout holds both sides: a matched row fills either sumpo or sumad, and a heading only its
// number, title and mark.
Table paired_table() {
    Table rows{text_field(ns, 4),     text_field(chetpo, 9),
               text_field(ndpo, 9),   text_field(kodndpo, 20),
               text_field(nkpo, 9),   text_field(kodnkpo, 20),
               text_field(vidbpo, 3), text_field(orgpo, 3),
               amount_field(sumpo),   text_field(chetad, 9),
               text_field(ndad, 9),   text_field(kodndad, 20),
               text_field(nkad, 9),   text_field(kodnkad, 20),
               text_field(vidbad, 3), text_field(orgad, 3),
               amount_field(sumad),   text_field(den, 1),
               text_field(f_chet, 9), text_field(col::kod, 20),
               text_field(pri, 254),  logical_field(col::calc_mark),
               text_field(znpo, 1),   text_field(znad, 1)};
    return rows;
}

// Between budgets the two partners' postings must get the same pair of elements, or they would not
// merge. Organisation 5 reporting on element 2 on the first side gives vidbpo 2 and vidbad 5;
// organisation 2 reporting on element 5 on the second side gives the same.
void set_elements(Row row, ConstRow posting, Side side, ConsolidationLevel level) {
    const QString element = posting[vidb], reporter = posting[org];
    if (level == ConsolidationLevel::administrators) {
        for (const TextColumn& column : {vidbpo, vidbad, orgpo, orgad}) row[column] = reporter;
        return;
    }
    row[vidbpo] = side == Side::first ? element : reporter;
    row[vidbad] = side == Side::first ? reporter : element;
    row[orgpo] = level == ConsolidationLevel::subject ? row[vidbpo] : reporter;
    row[orgad] = level == ConsolidationLevel::subject ? row[vidbad] : reporter;
}

class Pairing {
public:
    // Keeps references, so the pass and the postings must outlive the object. Rows and indexes
    // accumulate in it, so it serves for a single run.
    Pairing(const PairingPass& pass, const Table& postings) : pass_(pass), postings_(postings) {}

    Table run() {
        const ConsolidationLevel level = pass_.level;
        const Table lines = pass_.scheme.filter([&](ConstRow line) {
            // Lines with 3 in `ur` serve the administrators' pass alone, and the other lines the
            // passes between budgets.
            return !is_heading(line) &&
                   (level == ConsolidationLevel::administrators) == (line[ur] == between_administrators);
        });
        for (ConstRow posting : postings_) {
            if (is_blank(posting[f_chet])) continue;
            for (ConstRow line : lines) {
                for (const Side side : {Side::first, Side::second}) try_line(line, posting, side);
            }
        }
        // Must follow the whole loop, since a posting counts as unpaired only after all lines have
        // been tried on both sides.
        add_unpaired();
        if (level == ConsolidationLevel::administrators) {
            for (Row row : rows_) {
                // The sign belongs to the scheme's line. Unpaired rows are given none, so their
                // amounts stay as posted.
                if (row[znpo] == u"-") row[sumpo] = -row[sumpo];
                if (row[znad] == u"-") row[sumad] = -row[sumad];
            }
        }
        add_headings();
        return rows_;
    }

private:
    void try_line(ConstRow line, ConstRow posting, Side side) {
        const SideColumns& own = of(side);
        const QString chet = posting[f_chet].trimmed(), debit = posting[nd].trimmed(), credit = posting[nk].trimmed();
        const QString line_debit = line[own.debit].trimmed(), line_credit = line[own.credit].trimmed();
        if (chet != line[own.chet].trimmed() || !code_admits(line, own, posting[col::kod])) return;

        // Has to be decided before the general star case: a lone star fits any account, so the
        // posting would be taken on both sides whoever reported it.
        const bool any = is_any(line_debit) && is_any(line_credit);
        if (any) {
            if (pass_.level != ConsolidationLevel::administrators) return;
            // Here the INN chooses the side: own postings go to the first, those of others to the
            // second.
            const bool is_own = posting[col::inn].trimmed() == pass_.own_inn;
            if (is_own != (side == Side::first)) return;
            Row row = add(line, posting, side);
            row[other(side).debit] = posting[nd];
            row[other(side).credit] = posting[nk];
            return;
        }
        if (holds_star(line_debit) || holds_star(line_credit)) {
            if (!fits_account(debit, line_debit) || !fits_account(credit, line_credit)) return;
            Row row = add(line, posting, side);
            const SideColumns& far = other(side);
            // A starred account fills the far account in the same place; where only one of the two
            // has stars, it fills both far accounts.
            row[far.debit] = filled(line[far.debit], holds_star(line_debit) ? debit : credit);
            row[far.credit] = filled(line[far.credit], holds_star(line_credit) ? credit : debit);
            return;
        }
        // Without this, a posting with no accounts would match a line whose accounts are blank on
        // this side only.
        if (debit.isEmpty() && credit.isEmpty()) return;
        // Each account in its own place: a balance without a credit account is not one without a debit account.
        if (debit != line_debit || credit != line_credit) return;
        add(line, posting, side);
    }

    // The far accounts are copied from the line so that the partner's row, built from the other
    // side, carries the same accounts. The far amount is left unset, and the posting's index is
    // noted for add_unpaired().
    Row add(ConstRow line, ConstRow posting, Side side) {
        const SideColumns& own = of(side);
        const SideColumns& far = other(side);
        Row row = rows_.append();
        row[ns] = line[ns];
        row[pri] = line[pri];
        for (const TextColumn& column : {kodndpo, kodnkpo, kodndad, kodnkad, znpo, znad}) row[column] = line[column];
        row[own.chet] = posting[f_chet];
        row[own.debit] = posting[nd];
        row[own.credit] = posting[nk];
        row[own.sum] = posting[sum125];
        row[far.chet] = line[far.chet];
        row[far.debit] = line[far.debit];
        row[far.credit] = line[far.credit];
        row[den] = posting[den];
        row[f_chet] = posting[f_chet];
        row[col::kod] = posting[col::kod];
        set_elements(row, posting, side, pass_.level);
        (side == Side::first ? paired_first_ : paired_second_).insert(posting.index());
        return row;
    }

    void add_unpaired() {
        const bool between_budgets = pass_.level != ConsolidationLevel::administrators;
        QSet<QString> first_accounts, second_accounts;
        // Reads the whole scheme, not just the lines of this level.
        for (ConstRow line : pass_.scheme) {
            first_accounts.insert(line[chetpo].trimmed());
            second_accounts.insert(line[chetad].trimmed());
        }
        // Postings are compared by this text, not by index, so one match covers all that share it.
        // Between budgets the code counts only when its fourth character is 2:
        // 00020235118050000150 leaves 202, 00011705050050000180 three blanks.
        const auto text_of = [&](ConstRow posting) {
            const QString kod = posting[col::kod];
            const QString tail = !between_budgets ? kod : slice(kod, 4, 1) == u"2" ? slice(kod, 4, 3) : u"   "_s;
            return QStringList{posting[f_chet].trimmed(), posting[nd].trimmed(), posting[nk].trimmed(), tail}.join(
                u'|');
        };
        QSet<QString> on_first, on_second;
        for (std::size_t at : paired_first_) on_first.insert(text_of(postings_[at]));
        for (std::size_t at : paired_second_) on_second.insert(text_of(postings_[at]));

        Table unpaired = rows_.structure();
        for (ConstRow posting : postings_) {
            const QString chet = posting[f_chet].trimmed();
            if (chet.isEmpty()) continue;
            const QString text = text_of(posting);
            // Between budgets an account found on both sides of the scheme must be matched on
            // both; matched on one alone, it is still listed. An account the scheme lacks is
            // passed over there, but listed between administrators.
            const bool is_unpaired = between_budgets ? (first_accounts.contains(chet) && !on_first.contains(text)) ||
                                                           (second_accounts.contains(chet) && !on_second.contains(text))
                                                     : !on_first.contains(text) && !on_second.contains(text);
            if (!is_unpaired) continue;
            // An account missing from the list, or with another `rasdel`, goes to the second side.
            const bool goes_first = pass_.accounts.any(
                [&](ConstRow account) { return account[col::chet].trimmed() == chet && account[col::rasdel] == 2; });
            const Side side = goes_first ? Side::first : Side::second;
            const SideColumns& own = of(side);
            Row row = unpaired.append();
            row[ns] = u"9."_s;
            row[own.chet] = posting[f_chet];
            row[own.debit] = posting[nd];
            row[own.credit] = posting[nk];
            row[own.sum] = posting[sum125];
            row[den] = posting[den];
            row[f_chet] = posting[f_chet];
            set_elements(row, posting, side, pass_.level);
        }
        rows_.append(
            unpaired.sum_by({vidbpo, vidbad, orgpo, orgad, ndpo, nkpo, ndad, nkad, chetpo, chetad}, {sumpo, sumad}));
    }

    void add_headings() {
        QSet<QString> groups;
        // Only the first character counts, so 1.1 calls for the heading "1.".
        for (ConstRow row : rows_) groups.insert(row[ns].trimmed().left(1) + u'.');
        for (ConstRow line : pass_.scheme) {
            if (!is_heading(line) || !groups.contains(line[ns].trimmed())) continue;
            rows_.append({{ns, line[ns]}, {pri, line[pri]}, {col::calc_mark, true}});
        }
    }

    const PairingPass& pass_;
    const Table& postings_;
    Table rows_ = paired_table();
    QSet<std::size_t> paired_first_, paired_second_;
};

QString kosgu_of(QStringView account) {
    return u" "_s + slice(account, 7, 3).trimmed();
}

}  // namespace

Table postings_table() {
    return Table{text_field(nd, 9),         text_field(nk, 9),
                 amount_field(sum125),      text_field(org, 3),
                 text_field(den, 1),        text_field(f_chet, 9),
                 text_field(vidb, 3),       integer_field(ur),
                 text_field(col::kod, 20),  text_field(org_name, 254),
                 text_field(col::inn, 12),  text_field(kod_ppp, 4),
                 text_field(okato, 11),     text_field(col::k_name, 254),
                 integer_field(col::org_id)};
}

// The text before the first star and after the last must agree place by place; whatever stands
// between them is not compared. 205**660 takes 20511660 but not 20511661, nor a shorter 2051166.
bool fits_account(QStringView account, QStringView pattern) {
    const qsizetype first = pattern.indexOf(u'*');
    if (first < 0) return account == pattern;
    const qsizetype last = pattern.lastIndexOf(u'*');
    if (!account.startsWith(pattern.left(first))) return false;
    for (qsizetype at = last + 1; at < pattern.size(); ++at) {
        if (at >= account.size() || account[at] != pattern[at]) return false;
    }
    return true;
}

Table paired_rows(const PairingPass& pass, const Table& postings) {
    return Pairing(pass, postings).run();
}

Table merged_result(Table paired, bool by_kosgu) {
    if (by_kosgu) {
        for (Row row : paired) {
            for (const TextColumn& account : {ndpo, nkpo, ndad, nkad}) {
                // Only the last three characters remain, after a space: 120551660 and 120561660
                // both become " 660" and are then summed together. Blank accounts stay blank.
                if (!is_blank(row[account])) row[account] = kosgu_of(row[account]);
            }
        }
    }
    const Table merged = paired.sum_by({ns, ndpo, nkpo, ndad, nkad, chetpo, chetad, vidbpo, vidbad}, {sumpo, sumad});
    // The number sorts as text, which moves a heading "1." from the end to just before 1.1.
    return merged.sorted_by({ns, vidbpo, vidbad});
}

}  // namespace zelmina

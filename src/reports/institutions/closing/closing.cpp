/*
 * Turns postings into the lines of a closing report, guided by a scheme table that says which
 * accounts stand on which line. from_postings sums the postings under the scheme's lines, and
 * shaped cuts the resulting codes to what SchemeRules allows. scheme_lines and new_lines lay empty
 * lines from the scheme and a chart. totalled nets the two sides, derives the closing entries from
 * the balances, and adds account totals and a grand total. These steps take tables and return new
 * ones, while check_codes marks errors in the table it is given. SchemeRules::of has to run first,
 * since shaped and totalled work by its rules.
 */
#include "reports/institutions/closing/closing.h"

#include <QSet>
#include <functional>
#include <map>

#include "app/codes.h"
#include "app/row_terms.h"
#include "base/error.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/scheme_rules.h"
#include "calc/scheme_options.h"
#include "expr/expression.h"
#include "reports/engine/report_column.h"

namespace zelmina::closing {
namespace {

using namespace post;
using col::c;

// Of a scheme line: the text of a condition that from_postings parses and applies to the summed
// rows; blank means no condition.
constexpr TextColumn usl00{u"usl00"};
// Of an account of the chart: one character for each of the kinds of support 2, 4, 5 and 6, in
// that order, where 9 admits the kind.
constexpr TextColumn vfo710{u"vfo710"};
// Of a pril5 pair: the code that check_codes compares with the last three characters of an expense
// code.
constexpr TextColumn vid710{u"vid710"};
constexpr FlagColumn kosgu_flag{u"kosgu"};   // of a scheme line: its codes keep their KOSGU or expense kind
constexpr TextColumn kosgu_list{u"kosgu"};   // of an account of the chart: the KOSGU codes that it admits
constexpr FlagColumn voc_rasd{u"voc_rasd"};  // of a scheme line: its codes keep their section and subsection

// masked() takes its columns from this list, so a caption added or dropped here changes that list
// as well.
constexpr Caption shown[] = {
    {c[2], u"2.Остаток на 1 января: деятельность с целевыми средствами по дебету"},
    {c[3], u"3.Остаток на 1 января: деятельность с целевыми средствами по кредиту"},
    {c[4], u"4.Остаток на 1 января: деятельность по ГМЗ, ПДД по дебету"},
    {c[5], u"5.Остаток на 1 января: деятельность по ГМЗ, ПДД по кредиту"},
    {c[6], u"6.Заключительные записи: деятельность с целевыми средствами по дебету "},
    {c[7], u"7.Заключительные записи: деятельность с целевыми средствами по кредиту "},
    {c[8], u"8.Заключительные записи: деятельность по ГМЗ, ПДД по дебету "},
    {c[9], u"9.Заключительные записи: деятельность по ГМЗ, ПДД по кредиту "},
    {c[10], u"10.Заключительные записи по сч.040130000: деятельность с целевыми средствами по дебету "},
    {c[11], u"11.Заключительные записи по сч.040130000: деятельность с целевыми средствами по кредиту "},
    {c[12], u"12.Заключительные записи по сч.040130000: деятельность по ГМЗ, ПДД по дебету "},
    {c[13], u"13.Заключительные записи по сч.040130000: деятельность по ГМЗ, ПДД по кредиту "},
};

// These columns are summed and totalled like the amounts, but totalled neither nets them nor
// clears them by a mask.
constexpr Caption corrections[] = {
    {ckorbd, u"Изменено гр.2 дебет ф.125"},
    {ckorbk, u"Изменено гр.3 кредит ф.125"},
    {ckorvd, u"Изменено гр.4 дебет ф.125"},
    {ckorvk, u"Изменено гр.5 кредит ф.125"},
};

const QString zeros20(20, u'0');

// The common structure of a report line: an account has 9 characters and a code 20. from_postings
// adds its own working columns to it, and shaped takes the posting columns off again.
Fields line_fields() {
    Fields fields{integer_field(col::org_id), integer_field(col::month_n),   integer_field(col::rasds),
                  integer_field(col::rasdel), integer_field(col::str_num),   text_field(col::chet, 9),
                  text_field(col::kod, 20),   logical_field(col::calc_mark), integer_field(col::id)};
    for (const ColumnName& amount : summed()) fields.push_back(amount_field(AmountColumn(amount)));
    return fields;
}

// Pads with zeros on the left and cuts what is too long on the right: "75" to width 3 gives "075",
// "12345" to width 4 gives "1234", and a blank text gives all zeros.
QString padded(const QString& text, int width) {
    return text.trimmed().rightJustified(width, u'0', true);
}

// The code of a side of a posting in a section of the form; a posting without an administrator has "000".
QString code_of(ConstRow posting, const PostingSide& side, int section) {
    const QString given = posting[side.administrator].trimmed();
    const QString administrator = given.isEmpty() ? u"000"_s : padded(given, 3);
    switch (section) {
        case 1: return administrator + padded(posting[side.income], 17);
        case 2:
            // The parts are the administrator's 3 characters, then 4, 10 and 3, which together
            // fill the 20 of a code; shaped relies on these positions.
            return administrator + slice(posting[side.section], 1, 4) + slice(posting[side.article], 1, 10) +
                   slice(posting[side.kind], 1, 3);
        // A source is taken at its own length here; shaped fills the code up to 20 characters.
        // Sections other than 1 to 3 get an empty code.
        case 3: return administrator + posting[side.source].trimmed();
        default: return {};
    }
}

bool is_part_one(ConstRow line) {
    return line[col::rasds] == 1;
}

// Characters 2 to 6 of the account: "430404000" gives "30404". Lines of the scheme and accounts
// are matched on this, whatever their kind of support.
QString synthetic(ConstRow row) {
    return slice(row[col::chet], 2, 5);
}

// The account without the digit of the kind of support, as the chart of institutions lists it.
QString chart_key(const QString& account) {
    return slice(account, 2, 8);
}

// A row that holds nothing but a correction counts as having a balance, so that its account total
// takes the correction in.
bool has_balance(ConstRow row) {
    return std::ranges::any_of(
        std::initializer_list<AmountColumn>{c[2], c[3], c[4], c[5], ckorbd, ckorbk, ckorvd, ckorvk},
        [&](const AmountColumn& column) { return row[column] != 0; });
}

// Leaves the corrections out, unlike has_balance: check_codes does not test the code of a row that
// has nothing but a correction.
bool has_entered_balance(ConstRow row) {
    return row[c[2]] != 0 || row[c[3]] != 0 || row[c[4]] != 0 || row[c[5]] != 0;
}

// Blank, all zeros, or zeros mixed with spaces: "000 000" counts as a zero code.
bool is_zero_code(const QString& code) {
    return code.trimmed().isEmpty() || QString(code).remove(u'0').trimmed().isEmpty();
}

// The digits of a KOSGU's sections, as `tspgs` keeps them in a number: 12 is sections 1 and 2.
QString section_digits(ConstRow code) {
    // A missing number reads as "0", which is a digit of no coded section.
    return QString::number(code.get(col::rasdel).value_or(0));
}

// The KOSGU codes that the chart lists for an account: "211,212".
QStringList listed_kosgu(ConstRow account) {
    QStringList codes;
    // Codes are trimmed and cut to three characters, and blank parts are dropped: " 211, ,2120"
    // gives 211 and 212. A missing list gives no codes, which check_codes reads as an account
    // without KOSGU.
    for (const QString& code : account.get(kosgu_list).value_or(QString()).split(u',', Qt::SkipEmptyParts)) {
        if (!code.trimmed().isEmpty()) codes << code.trimmed().left(3);
    }
    return codes;
}

// An empty line of the report on a line of the scheme, with this account.
void lay(Table& lines, ConstRow line, const QString& account) {
    // The mark comes from the scheme's line. A line that carries it is passed over by totalled,
    // which takes it for a computed one.
    lines.append({{col::rasds, 1},
                  {col::rasdel, line[col::rasdel]},
                  {col::str_num, line[col::str_num]},
                  {col::chet, account},
                  {col::calc_mark, line.get(col::calc_mark).value_or(false)}});
}

// Adds the corrections and columns 14 to 17 as well as the balances, since it goes through
// summed().
void add_to(Row total, ConstRow part) {
    for (const ColumnName& amount : summed())
        total[AmountColumn(amount)] = total[AmountColumn(amount)] + part[AmountColumn(amount)];
}

}  // namespace

std::span<const Caption> captions() {
    return shown;
}

std::span<const Caption> correction_captions() {
    return corrections;
}

// Columns 14 to 17 have no caption but belong here: totalled nets them together with the balances
// in columns 2 to 5.
const Columns& amounts() {
    static const Columns all = [] {
        Columns columns;
        for (int at = 2; at <= 17; ++at) columns.push_back(c[at]);
        return columns;
    }();
    return all;
}

// The list that each sum_by here passes as its amounts, and that add_to follows. A new amount
// column has to be in it to be carried through the grouping and into the totals.
const Columns& summed() {
    static const Columns all = [] {
        Columns columns = amounts();
        for (const Caption& correction : corrections) columns.push_back(correction.field);
        return columns;
    }();
    return all;
}

// Columns 2 to 13, the same ones that a mask can clear in totalled.
const Columns& masked() {
    static const Columns all = [] {
        Columns columns;
        for (const Caption& caption : shown) columns.push_back(caption.field);
        return columns;
    }();
    return all;
}

// Reads the rules once from the scheme. The options, the flag of section 0 and those of accounts
// 30404 and 30406 come from the whole scheme, those of sections 1 to 3 from its part one.
SchemeRules SchemeRules::of(const Table& scheme) {
    const Table part = scheme.filter(is_part_one);
    SchemeRules rules{.keeps_administrator = option_of(scheme, scheme_col::voc_adm),
                      .nets = option_of(scheme, scheme_col::voc_obor)};
    // A column that the scheme does not have, or no matching line, means that the flag is off.
    // Where several lines match, one of them decides through `first`; their flags are not
    // combined.
    const auto flag_where = [&](const Table& lines, const FlagColumn& flag, const RowTest& test) {
        return lines.has(flag) && lines.first(flag, test).value_or(false);
    };
    rules.kosgu[0] = flag_where(scheme, kosgu_flag, equals(col::rasdel, 0));
    for (const int section : {1, 2, 3}) {
        rules.kosgu[section] = flag_where(part, kosgu_flag, equals(col::rasdel, section));
        rules.sections[section] = flag_where(part, voc_rasd, equals(col::rasdel, section));
        const int length =
            part.has(scheme_col::kol_zn) ? part.first(scheme_col::kol_zn, equals(col::rasdel, section)).value_or(0) : 0;
        // A missing count is 0 and a count above 14 becomes 14: 17 gives 14, 10 stays 10.
        rules.lengths[section] = std::min(length, 14);
    }
    // These two accounts have flags of their own, apart from their section's. With the flag off,
    // shaped and totalled replace the last three characters of the account by zeros.
    rules.kosgu30404 = flag_where(scheme, kosgu_flag, [](ConstRow line) { return line[col::chet].contains(u"30404"); });
    rules.kosgu30406 = flag_where(scheme, kosgu_flag, [](ConstRow line) { return line[col::chet].contains(u"30406"); });
    return rules;
}

// Either side on an account of `strio` is enough to leave the posting out. The posting's INN is
// trimmed but `inn` is compared as given, so it has to come without surrounding spaces.
bool is_read(ConstRow posting, const QString& inn) {
    // Settlements between the institution's own activities are neither income nor expense of the year.
    return posting[col::inn].trimmed() == inn && usl33(posting) && !occurs(slice(posting[nd], 2, 5), strio) &&
           !occurs(slice(posting[nk], 2, 5), strio);
}

// Tries both sides of a posting against each line of part one, so one posting can make several
// rows: one for its debit, one for its credit, and one more for each further line with the same
// synthetic account. Conditions are applied after summing, because they are about sums and not
// about single postings.
Table from_postings(const Table& postings, const QString& inn, const Table& scheme) {
    const Table lines = scheme.filter(is_part_one);
    // Keyed by the line's index in `lines`, which the rows repeat in scheme_line, so `lines` must
    // keep its order until the conditions have been applied.
    std::map<int, Expression> conditions;
    for (ConstRow line : lines) {
        const QString condition = line.get(usl00).value_or(QString()).trimmed();
        if (condition.isEmpty()) continue;
        try {
            // Parsing here, ahead of the postings, does the work once for each line and stops the
            // report on a malformed condition even if no posting reaches that line. The error
            // names the scheme's line number.
            conditions.emplace(int(line.index()), Expression(condition));
        } catch (const Error& error) {
            throw Error(QString("Схема templ710, строка %1: %2").arg(line[col::str_num]).arg(error.what()));
        }
    }

    // A line's condition reads the posting's debit and credit as well as the line that the postings make.
    constexpr IntColumn scheme_line{u"line_at"};
    Table found(line_fields());
    found.add_columns({text_field(rasd769, 4), text_field(nd, 9), text_field(nk, 9), integer_field(scheme_line)});
    for (ConstRow posting : postings) {
        if (!is_read(posting, inn)) continue;
        // Entries on account 40130 are derived in totalled from the balances, so postings that
        // touch it on either side are not read into them.
        if (posting[nd].contains(u"40130") || posting[nk].contains(u"40130")) continue;
        for (const PostingSide& side : both_sides) {
            const QString account = posting[side.account];
            // A shorter account has no complete synthetic part. The check also ensures that `kind`
            // below is not empty: an empty text is contained in any string and would match both
            // groups of columns.
            if (account.size() < 6) continue;
            for (ConstRow line : lines) {
                // The scheme's line stands for its synthetic account under every kind of support.
                if (slice(line[col::chet], 2, 5) != slice(account, 2, 5)) continue;
                const QString kind = slice(account, 1, 1);
                // The scheme's line lists the kinds of support for each pair of columns. A kind
                // named in both puts the amount in both; a kind named in neither makes no row.
                const bool targeted = line[scheme_col::gr1].contains(kind), task = line[scheme_col::gr2].contains(kind);
                if (!targeted && !task) continue;
                const int section = line[col::rasdel];
                Row row = found.append({{col::rasds, 1},
                                        {col::rasdel, section},
                                        {col::str_num, line[col::str_num]},
                                        {col::chet, slice(account, 1, 9)},
                                        {col::kod, code_of(posting, side, section)},
                                        {rasd769, posting[rasd769]},
                                        {nd, slice(posting[nd], 1, 9)},
                                        {nk, slice(posting[nk], 1, 9)},
                                        {scheme_line, int(line.index())}});
                const Decimal amount = posting[gsum];
                // A debit side of 100 under a kind listed in gr1 gives 100 in column 2, and the
                // credit side of the same posting gives its 100 in column 3 of another row.
                if (targeted) row[side.is_debit() ? c[2] : c[3]] = amount;
                if (task) row[side.is_debit() ? c[4] : c[5]] = amount;
            }
        }
    }
    // The condition weighs what the postings of one pair of accounts and one code bring the line together.
    found = found.sum_by({col::rasds, col::rasdel, col::str_num, col::chet, nd, nk, col::kod, rasd769, scheme_line},
                         summed());
    found.erase_if([&](ConstRow row) {
        const auto condition = conditions.find(int(row[scheme_line]));
        // A line without a condition keeps its rows.
        if (condition == conditions.end()) return false;
        try {
            return !condition->second.holds(row, {});
        } catch (const Error& error) {
            throw Error(QString("Схема templ710, строка %1: %2").arg(row[col::str_num]).arg(error.what()));
        }
    });
    for (Row row : found) {
        // An administrator alone is no code; a row of a coded section without one has nothing to show.
        if (row[col::kod].trimmed().size() <= 3) row[col::kod] = QString();
        // The amounts are emptied and the row is left in place; shaped later drops rows whose sums
        // are all zero. Section 0 needs no code and keeps its amounts.
        if (row[col::rasdel] != 0 && row[col::kod].isEmpty()) {
            for (const ColumnName& amount : amounts()) row[AmountColumn(amount)] = Decimal();
        }
    }
    // With scheme_line gone, rows that differed in it alone become one. The debit and credit
    // accounts and rasd769 stay as keys, since shaped still reads rasd769.
    return found.without({scheme_line})
        .sum_by({col::rasds, col::rasdel, col::str_num, col::chet, nd, nk, col::kod, rasd769}, summed());
}

// Brings accounts and codes to the detail that the rules keep, then sums the rows that have become
// alike. Cutting has to come before the sum, or lines with equal codes would stay apart.
Table shaped(Table found, const CodeShaping& shaping) {
    const SchemeRules& rules = shaping.rules;
    const bool with_rasd769 = found.has(rasd769);
    for (Row row : found) {
        QString account = row[col::chet];
        // With the flag off, "430404211" becomes "430404000".
        if ((account.contains(u"30404") && !rules.kosgu30404) || (account.contains(u"30406") && !rules.kosgu30406)) {
            row[col::chet] = overlay(account, 7, u"000");
        }
        QString code = row[col::kod];
        // An empty code stays empty. Filling it up would make twenty zeros of it, and lacks_code
        // would no longer find the line.
        if (code.isEmpty()) continue;
        code = code.leftJustified(20, u'0');
        // Without the administrator the code starts with "000". With it, a chief administrator, if
        // given, takes the place of the posting's own.
        if (!rules.keeps_administrator) {
            code = overlay(code, 1, u"000");
        } else if (!shaping.chief_administrator.isEmpty()) {
            code = overlay(code, 1, shaping.chief_administrator.left(3));
        }
        const int section = row[col::rasdel];
        const QString named = with_rasd769 ? row[rasd769].trimmed() : QString();
        // An institution's own report keeps characters 1 to 3, a section of four and the last
        // three; the ten between become zeros. With the rule for section 2 on,
        // "07507021234567890244" becomes "07507020000000000244".
        if (!shaping.consolidating && section >= 1 && section <= 3) {
            // A posting names the section of its expense; an income or a source takes the institution's own.
            QString part = named.isEmpty() ? shaping.own_section : padded(named, 4);
            // For an expense the section in the code itself comes first, then the one that the
            // posting names, then the institution's own. If the scheme keeps no sections, it is
            // "0000" whatever the others say.
            if (section == 2) {
                const QString own = slice(code, 4, 4);
                part = !rules.sections[2] ? u"0000"_s : own != u"0000" && !own.trimmed().isEmpty() ? own : part;
            }
            // A blank section would shorten the code and move its last three characters away from
            // position 18.
            if (part.trimmed().isEmpty()) part = u"0000"_s;
            code = slice(code, 1, 3) + part + u"0000000000"_s + slice(code, 18, 3);
        }
        // A consolidated code keeps its middle as it came, or loses all 14 characters from the
        // fourth on, as the section's rule says.
        if (shaping.consolidating && section >= 1 && section <= 3 && !rules.sections[section]) {
            code = overlay(code, 4, QString(14, u'0'));
        }
        // The rules are filled for sections 0 to 3, so the range is checked before the lookup. A
        // code ending in 244 ends in 000 when the flag is off.
        if (section >= 0 && section <= 3 && !rules.kosgu[section]) code = overlay(code, 18, u"000");
        row[col::kod] = code;
    }
    // A row with equal debit and credit stays, since each column is tested by itself and the two
    // are not netted here.
    found.erase_if([](ConstRow row) {
        return std::ranges::all_of(summed(), [&](const ColumnName& amount) { return row[AmountColumn(amount)] == 0; });
    });
    // The scheme's line number is not among the keys, and totalled finds it again by section and
    // synthetic account.
    Table lines = found.without({rasd769, nd, nk}).sum_by({col::rasds, col::rasdel, col::chet, col::kod}, summed());
    // totalled, check_codes and lacks_code read the mark on each row, so the summed table gets it
    // back as false.
    lines.add_column(logical_field(col::calc_mark));
    lines.fill(col::calc_mark, false);
    return lines;
}

// A scheme line without the KOSGU flag gives one line with its own account. A flagged one gives a
// line for each account of the chart that has its synthetic part and a KOSGU admitted in the
// section, and none if nothing matches. Sections other than 0 to 3 are not laid.
Table scheme_lines(const Table& scheme, const Table& budget_chart, const Table& kosgu) {
    Table lines(line_fields());
    const Table shown_lines =
        scheme.filter([](ConstRow line) { return is_part_one(line) && line.get(col::show_flag).value_or(false); });
    for (const int section : {0, 1, 2, 3}) {
        // The KOSGU codes that may follow the account in this section.
        QSet<QString> admitted;
        for (ConstRow code : kosgu) {
            // Totals of the KOSGU table, and codes whose first itog is zero or missing, admit
            // nothing.
            if (is_total(code) || code.get(col::itog[0]).value_or(0) == 0) continue;
            const QString digits = section_digits(code);
            // A code kept as 12 is admitted in sections 1 and 2. One kept as exactly 1 is admitted
            // in all four sections of the loop.
            if (digits.contains(QChar(u'0' + section)) || digits == u"1") admitted.insert(slice(code[st], 1, 3));
        }
        for (ConstRow line : shown_lines) {
            if (line[col::rasdel] != section) continue;
            const auto laid = [&](const QString& account) { lay(lines, line, account); };
            if (!line.get(kosgu_flag).value_or(false)) {
                laid(line[col::chet].trimmed());
                continue;
            }
            for (ConstRow account : budget_chart) {
                const QString chet = account[col::chet];
                if (slice(chet, 2, 5) == synthetic(line) && admitted.contains(slice(chet, 7, 3))) {
                    // The first six characters come from the scheme and the KOSGU from the chart:
                    // "040120000" and a chart account ending in 211 give "040120211".
                    laid(slice(line[col::chet], 1, 6) + slice(chet, 7, 3));
                }
            }
        }
    }
    return lines;
}

// Lays lines as scheme_lines does, but finds the accounts through the shown accounts of `chart`
// and the sections of their KOSGU. An unflagged line of section 9 is laid here too; totalled drops
// it and makes its own.
Table new_lines(const Table& scheme, const Table& chart, const Table& kosgu) {
    const Table shown_lines =
        scheme.filter([](ConstRow line) { return is_part_one(line) && line.get(col::show_flag).value_or(false); });
    QSet<QString> kosgu_accounts, kosgu_synthetics;
    for (ConstRow line : shown_lines) {
        if (!line.get(kosgu_flag).value_or(false) || line[col::chet].trimmed().isEmpty()) continue;
        // The key is the section's digit before the synthetic account: section 1 and 40110 give
        // "140110".
        kosgu_accounts.insert(QString::number(line[col::rasdel]) + synthetic(line));
        kosgu_synthetics.insert(synthetic(line));
    }
    // The chart's accounts by the sections of their KOSGU: a KOSGU of two sections gives two pairs.
    std::map<QString, QString> sections_of_kosgu;
    // If a code occurs twice, the sections of its first row count.
    for (ConstRow code : kosgu) sections_of_kosgu.emplace(code[st].trimmed(), section_digits(code));
    std::vector<std::pair<int, QString>> pairs;
    for (ConstRow account : chart) {
        if (!account.get(col::show_flag).value_or(false)) continue;
        const auto sections = sections_of_kosgu.find(slice(account[col::chet], 7, 3));
        if (sections == sections_of_kosgu.end()) continue;
        // An account whose KOSGU is kept as 12 gives a pair for section 1 and a pair for section
        // 2; digits after the second are ignored.
        for (const QChar digit : sections->second.left(2)) pairs.emplace_back(digit.digitValue(), account[col::chet]);
    }

    Table lines(line_fields());
    for (ConstRow line : shown_lines) {
        const int section = line[col::rasdel];
        const auto laid = [&](const QString& account) { lay(lines, line, account); };
        const QString first = slice(line[col::chet], 1, 1);
        // The test is on section and synthetic account, so a line is also spread over the chart
        // when another shown line with the same two carries the flag.
        if (section >= 1 && section <= 3 && kosgu_accounts.contains(QString::number(section) + synthetic(line))) {
            for (const auto& [digit, account] : pairs) {
                if (digit == section && slice(account, 2, 5) == synthetic(line)) laid(first + slice(account, 2, 8));
            }
        } else if (section == 0 && line.get(kosgu_flag).value_or(false)) {
            // Section 0 takes accounts of all other sections, so one with two sections is laid
            // twice. The two lines are alike, and the grouping in totalled makes them one.
            for (const auto& [digit, account] : pairs) {
                if (digit != 0 && slice(account, 2, 5) == synthetic(line) &&
                    kosgu_synthetics.contains(slice(account, 2, 5))) {
                    laid(first + slice(account, 2, 8));
                }
            }
        } else if (!line.get(kosgu_flag).value_or(false)) {
            laid(line[col::chet].trimmed());
        }
    }
    return lines;
}

// Totals of these four accounts are kept by the first digit of the KOSGU: "040120211" goes to
// "040120200". Others have one total for the synthetic account: "430406211" goes to "430406000".
QString total_account(const QString& account) {
    static const QStringList by_first_kosgu_digit{u"40110"_s, u"40120"_s, u"40210"_s, u"40220"_s};
    return by_first_kosgu_digit.contains(slice(account, 2, 5)) ? slice(account, 1, 7) + u"00"_s
                                                               : slice(account, 1, 6) + u"000"_s;
}

// The order of steps matters: codes are cut and grouped, sides netted, closing entries copied, and
// then masks clear what is hidden. Account totals are taken from the masked lines before the
// chart's filter, the grand total from the lines before masking.
Table totalled(const Table& rows, const Table& scheme, const Table& chart, const SchemeRules& rules) {
    const Table lines = scheme.filter(is_part_one);
    QSet<QString> section_zero_accounts;
    for (ConstRow line : lines) {
        if (line[col::rasdel] == 0) section_zero_accounts.insert(synthetic(line));
    }

    Table details(line_fields());
    for (ConstRow row : rows) {
        // Totals already among the rows are left out and built anew, so that they are not added in
        // a second time.
        if (row[col::calc_mark] || row[col::rasdel] == 9) continue;
        Row detail = details.append(row);
        const QString account = detail[col::chet];
        if ((account.contains(u"30406") && !rules.kosgu30406) || (account.contains(u"30404") && !rules.kosgu30404)) {
            detail[col::chet] = overlay(account, 7, u"000");
        }
        const int section = detail[col::rasdel];
        const QString code = detail[col::kod];
        if (section >= 1 && section <= 3 && !rules.sections[section] && !code.isEmpty()) {
            detail[col::kod] = overlay(code.leftJustified(20, u'0'), 4, QString(14, u'0'));
        }
        // In section 0 the last three characters of a code are cut if the scheme has a section 0
        // line for the account; the rest of the code stays.
        if (section == 0 && !code.isEmpty() && section_zero_accounts.contains(synthetic(detail))) {
            detail[col::kod] = overlay(code.leftJustified(20, u'0'), 18, u"000");
        }
    }

    std::map<std::pair<int, QString>, ConstRow> scheme_line;
    // The first line of the scheme for a section and synthetic account gives both the number and
    // the mask; later ones with the same key are ignored.
    for (ConstRow line : lines) scheme_line.emplace(std::pair{int(line[col::rasdel]), synthetic(line)}, line);
    for (Row detail : details) {
        const auto line = scheme_line.find({int(detail[col::rasdel]), synthetic(detail)});
        // A row without a line in the scheme keeps the number that it came with.
        if (line != scheme_line.end()) detail[col::str_num] = line->second[col::str_num];
    }
    // Rows whose codes the cut made one are one line, and the line is what nets its two sides.
    details = details.sum_by({col::org_id, col::rasdel, col::str_num, col::chet, col::kod}, summed());
    // Netting comes first because columns 6 to 13 are copies of columns 2 to 5: a net debit of 70
    // gives 70 in columns 7 and 10, and zero in 6 and 11.
    for (Row detail : details) {
        if (rules.nets) {
            // A balance on one side only stays where it is: a debit is not turned into a negative credit.
            for (const auto& [debit, credit, more, less] :
                 {std::array{c[2], c[3], c[14], c[15]}, std::array{c[4], c[5], c[16], c[17]}}) {
                if (detail[debit] == 0 || detail[credit] == 0) continue;
                // Debit 100 and credit 30 leave a debit of 70 and no credit. Columns 14 and 15
                // follow the side that remains: 10 and 4 become 6 and 0.
                if (detail[debit] > detail[credit]) {
                    detail[debit] = detail[debit] - detail[credit];
                    detail[more] = detail[more] - detail[less];
                    detail[credit] = Decimal();
                    detail[less] = Decimal();
                } else {
                    // Equal sides come here too: 50 and 50 leave zero on both, and the difference
                    // of the accompanying columns stays on the credit side.
                    detail[credit] = detail[credit] - detail[debit];
                    detail[less] = detail[less] - detail[more];
                    detail[debit] = Decimal();
                    detail[more] = Decimal();
                }
            }
        }
        // The year closes each balance by its opposite entry, and each on account 040130000 as it stands.
        detail[c[6]] = detail[c[3]];
        detail[c[7]] = detail[c[2]];
        detail[c[8]] = detail[c[5]];
        detail[c[9]] = detail[c[4]];
        detail[c[10]] = detail[c[2]];
        detail[c[11]] = detail[c[3]];
        detail[c[12]] = detail[c[4]];
        detail[c[13]] = detail[c[5]];
    }
    // Indexed by the row's place in `details`, so it is filled after the grouping, and no row may
    // be added, removed or moved until the masks are applied.
    std::vector<QString> masks(details.size(), u"9999"_s);
    for (ConstRow detail : details) {
        const auto line = scheme_line.find({int(detail[col::rasdel]), synthetic(detail)});
        // A short mask hides nothing in the positions that it lacks: "09" is read as "0999", and a
        // blank one as "9999".
        if (line != scheme_line.end())
            masks[detail.index()] = line->second[col::maska].trimmed().leftJustified(4, u'9');
    }
    // The grand total is of everything the entries left on the accounts: what the mask hides is missing from the
    // lines, and shows as their difference from it.
    const Table every_detail = details;
    for (Row detail : details) {
        // A mask's first four characters stand for columns 2 to 5 and, through them, for their closing entries.
        const QString& mask = masks[detail.index()];
        for (int position = 0; position < 4; ++position) {
            if (mask[position] == u'9') continue;
            // Position 0 clears columns 2, 6 and 10, position 3 clears 5, 9 and 13: the mask
            // "9099" empties columns 3, 7 and 11.
            for (const int column : {2, 6, 10}) detail[c[column + position]] = Decimal();
        }
    }

    // The chart admits an account, and the kinds of support that it has.
    std::map<QString, QString> admitted;
    for (ConstRow account : chart) {
        if (!account.get(col::show_flag).value_or(false)) continue;
        const QString kinds = account.get(vfo710).value_or(QString()).trimmed();
        // Blank or short lists are filled with 9, which admits the kinds that they do not mention.
        admitted.emplace(chart_key(account[col::chet]), kinds.isEmpty() ? u"9999"_s : kinds.leftJustified(4, u'9'));
    }
    const auto is_admitted = [&](ConstRow row) {
        // Lines of section 0 need no place in the chart.
        if (row[col::rasdel] == 0) return true;
        const auto kinds = admitted.find(chart_key(row[col::chet]));
        // An account starting with 5 looks at the third character: "9909" turns it away. A first
        // digit outside 2, 4, 5 and 6 needs only that the chart has the account.
        const qsizetype position = QStringView(u"2456").indexOf(slice(row[col::chet], 1, 1));
        return kinds != admitted.end() && (position < 0 || kinds->second[position] == u'9');
    };

    // Account totals over every line with a balance, as the grand total: a line that the chart does not admit leaves
    // the report after its account's total has taken it, so that the total shows what the entries closed.
    Table result = details.structure();
    // Holds the index of each total's row in `result`. Indexes hold while rows are only appended,
    // so the erasing below has to wait until the last line has been added in.
    std::map<std::tuple<int, int, int, QString>, std::size_t> totals;
    for (ConstRow detail : details) {
        result.append(detail);
        const int section = detail[col::rasdel];
        // In section 0 an account ending in 000 gets no total, which would only repeat the line.
        const bool totalled_line =
            (section >= 1 && section <= 3) || (section == 0 && slice(detail[col::chet], 7, 3) != u"000");
        if (!totalled_line || !has_balance(detail)) continue;
        const auto key =
            std::tuple{int(detail[col::org_id]), section, int(detail[col::str_num]), total_account(detail[col::chet])};
        auto [at, added] = totals.emplace(key, 0);
        if (added) {
            at->second = result
                             .append({{col::org_id, std::get<0>(key)},
                                      {col::rasds, 1},
                                      {col::rasdel, section},
                                      {col::str_num, std::get<2>(key)},
                                      {col::chet, std::get<3>(key)},
                                      {col::calc_mark, true}})
                             .index();
        }
        add_to(result[at->second], detail);
    }
    // Account totals are tested as well, so a total stays only if the chart admits the total's own
    // account. The grand totals are appended afterwards and are not tested.
    result.erase_if(std::not_fn(is_admitted));

    // Without a section 9 line in the scheme the grand total still appears, with line number 0 and
    // an empty account.
    const auto section_nine = lines.find(equals(col::rasdel, 9));
    // One grand total for each org_id. Lines with no balance also create it, so an institution
    // whose lines are all empty gets a total of zeros.
    std::map<int, std::size_t> grand;
    for (ConstRow row : every_detail) {
        auto [at, added] = grand.emplace(int(row[col::org_id]), 0);
        if (added) {
            at->second = result
                             .append({{col::org_id, row[col::org_id]},
                                      {col::rasds, 1},
                                      {col::rasdel, 9},
                                      {col::str_num, section_nine ? int((*section_nine)[col::str_num]) : 0},
                                      {col::chet, section_nine ? (*section_nine)[col::chet].trimmed() : QString()},
                                      {col::calc_mark, true}})
                             .index();
        }
        add_to(result[at->second], row);
    }
    // The grouping above did not have this column among its keys, so the detail lines get it again
    // here.
    result.fill(col::rasds, 1);
    result.fill(col::id, 0);
    return result.sorted_by({col::org_id, col::rasdel, col::str_num, col::chet, col::kod});
}

// First gathers from the chart which accounts take which codes, then marks the rows. Each accepted
// combination is kept as one joined string, so a row is tested by a single lookup.
void check_codes(Table& lines, const CodeChecks& checks) {
    const auto is_line = [](ConstRow row) { return !row[col::calc_mark] && has_entered_balance(row); };
    // Expense accounts that take any code: those that list no KOSGU, or "000".
    QSet<QString> any_code, listless_expenses, incomes, listless;
    std::map<QString, QStringList> expense_kosgu;
    for (ConstRow account : checks.chart) {
        const QString key = chart_key(account[col::chet]);
        const bool shown_account = account.get(col::show_flag).value_or(false);
        const QStringList codes = listed_kosgu(account);
        const QString sections = QString::number(account.get(col::rasdel).value_or(0));
        if (key.contains(u"40120") && shown_account && (codes.isEmpty() || codes.contains(u"000"))) any_code << key;
        // Takes the first two codes of the list; if an account occurs twice in the chart, its last
        // entry with codes counts.
        if (sections.contains(u'2') && !codes.isEmpty()) expense_kosgu[key] = codes.mid(0, 2);
        if (sections.contains(u'2') && shown_account && is_detail(account) && codes.isEmpty()) listless_expenses << key;
        if (key.contains(u"40110")) {
            // Account key and code are joined: "40110100" with 131 gives "40110100131", the form
            // in which the income check below looks it up.
            for (const QString& code : codes.mid(0, 5)) incomes << key + code;
        }
        if (shown_account && codes.isEmpty()) listless << key;
    }
    QSet<QString> corresponding;
    // Joins KOSGU to expense kind through pril5: if account "40120225" lists 225 and a pair ties
    // 225 to 244, "24440120225" is accepted, and a code ending in 244 passes on that account.
    for (const auto& [account, codes] : expense_kosgu) {
        for (ConstRow pair : checks.pril5) {
            if (codes.contains(pair[col::eco_st].trimmed())) corresponding << pair[vid710].trimmed() + account;
        }
    }

    // Without a list of kinds this check is skipped and the others still run.
    if (checks.kinds && checks.marks_accounts) {
        mark_rows(lines, ErrorDigit{1}, [&](ConstRow row) {
            return row[col::rasdel] == 2 && is_line(row) && !row[col::kod].isEmpty() &&
                   !checks.kinds->admits(row[col::kod]) && !any_code.contains(chart_key(row[col::chet]));
        });
    }
    if (checks.marks_accounts) {
        // An expense passes if its last three characters correspond to the account, or if the
        // account takes codes without such a pair.
        mark_rows(lines, ErrorDigit{3}, [&](ConstRow row) {
            const QString key = chart_key(row[col::chet]);
            return row[col::rasdel] == 2 && is_line(row) &&
                   !corresponding.contains(slice(row[col::kod], 18, 3) + key) && !listless_expenses.contains(key) &&
                   !any_code.contains(key);
        });
        // Has to run before the income check below, which reads this mark to avoid giving the same
        // row a second error. Rows are marked whether or not they have a balance.
        mark_rows(lines, ErrorDigit{6}, [&](ConstRow row) { return listless.contains(chart_key(row[col::chet])); });
        mark_rows(lines, ErrorDigit{3}, [&](ConstRow row) {
            return row[col::rasdel] == 1 && is_line(row) && !ErrorDigit{6}(row) &&
                   !incomes.contains(chart_key(row[col::chet]) + slice(row[col::kod], 18, 3));
        });
    }
    if (checks.keeps_income_sections) {
        // A code with something in it but "0000" in characters 4 to 7 is marked; one of nothing
        // but zeros is not.
        mark_rows(lines, ErrorDigit{7}, [](ConstRow row) {
            return row[col::rasdel] == 1 && !is_zero_code(row[col::kod]) && slice(row[col::kod], 4, 4) == u"0000";
        });
    }
}

// True for a detail line of a coded section that has an amount and no code. Corrections and
// columns 14 to 17 count as amounts here, unlike in has_entered_balance.
bool lacks_code(ConstRow line) {
    return line[col::rasdel] != 0 && line[col::rasdel] != 9 && !line[col::calc_mark] &&
           line[col::kod].trimmed().isEmpty() &&
           std::ranges::any_of(summed(), [&](const ColumnName& amount) { return line[AmountColumn(amount)] != 0; });
}

}  // namespace zelmina::closing

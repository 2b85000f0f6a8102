// 0503710 and 0503810 as they come from the accounting programs and Keysystems, and as they go to the tax service.

#include <QSet>

#include "app/lookups.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "reports/engine/tax_tables.h"
#include "reports/institutions/closing/b_710.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using col::c;

// Reshapes rows on their way into and out of the report. On import, `import_rows` selects a
// converter by source; both converters match rows to the scheme by synthetic account and complete
// codes to the twenty characters that the report uses. On export, `export_fns` spreads each wide
// row over several narrow ones, each with one debit and credit pair and the names that identify
// it. The order of steps matters in both directions, because later steps overwrite digits or
// amounts that earlier ones read.
constexpr FlagColumn kosgu_flag{u"kosgu"};
// The same column name as the flag above, read with another type: the scheme holds a flag in it,
// the chart a comma-separated list.
constexpr TextColumn kosgu_list{u"kosgu"};
constexpr TextColumn kr2_name{u"kr2_name"}, kr3_name{u"kr3_name"}, chet1{u"chet1"};

// Characters 2 to 6, without the kind of support and the KOSGU: 240110131 gives 40110.
QString synthetic(ConstRow row) {
    return slice(row[col::chet], 2, 5);
}

// An empty code and one of zeros or spaces count alike. The copy is needed because `remove`
// changes the string it is called on.
bool is_zero_code(const QString& code) {
    return QString(code).remove(u'0').trimmed().isEmpty();
}

// Completes a code of 17 characters at its end. A shorter one also gets just three zeros and stays
// below 20.
QString with_ending(const QString& code) {
    return code.trimmed().size() < 20 ? code.trimmed() + u"000"_s : code;
}

// The rows of the programs that keep the form's own lines: codes completed, sections by the KOSGU of the account,
// the lines and KOSGU of the scheme.
Table from_accounting_program(Table rows, const Table& scheme, const Table& kosgu, const QString& own_section) {
    const Table part = scheme.filter(equals(col::rasds, 1));
    QSet<QString> uncoded;
    for (ConstRow line : scheme) {
        if (line[col::rasdel] == 0) uncoded << synthetic(line);
    }
    std::map<QString, int> section_of_kosgu;
    for (ConstRow code : kosgu) {
        const QString digits = QString::number(code.get(col::rasdel).value_or(0));
        // A KOSGU of several sections goes to the last that applies: expenses over incomes over sources.
        int section = 0;
        // The last match wins, so the order of the pairs is the precedence: 13 gives section 1, 12
        // gives section 2, and 3 alone gives section 3.
        for (const auto& [digit, of] : {std::pair{u'3', 3}, std::pair{u'1', 1}, std::pair{u'2', 2}}) {
            if (digits.contains(digit)) section = of;
        }
        if (section != 0) section_of_kosgu[code[post::st].trimmed()] = section;
    }
    for (Row row : rows) {
        // Clearing comes before the code is read, so that a row of an uncoded account skips the
        // block below and keeps the section it came with.
        if (uncoded.contains(synthetic(row))) row[col::kod] = QString();
        QString code = row[col::kod].trimmed();
        // A code of 17 characters lacks its administrator. The zeros must be in front before
        // characters 4 to 7 are examined as the section and subsection.
        if (code.size() == 17) code = u"000"_s + code;
        if (!code.isEmpty()) {
            // Reads the KOSGU in characters 7 to 9 of the account, and so has to run before the
            // step below that may overwrite them with "000". A KOSGU without a known section
            // leaves the row's own.
            if (const auto section = section_of_kosgu.find(slice(row[col::chet], 7, 3));
                section != section_of_kosgu.end()) {
                row[col::rasdel] = section->second;
            }
            if (!own_section.isEmpty() && slice(code, 4, 4) == u"0000") code = overlay(code, 4, own_section);
        }
        row[col::kod] = code;
        const auto line = part.find([&](ConstRow line) { return synthetic(line) == synthetic(row); });
        // A row whose synthetic account is not in part 1 of the scheme keeps its account and line
        // number; its code has already been completed.
        if (!line) continue;
        if (!(*line).get(kosgu_flag).value_or(false)) row[col::chet] = overlay(row[col::chet], 7, u"000");
        if (row.get(col::str_num).value_or(0) == 0) row[col::str_num] = (*line)[col::str_num];
    }
    return rows;
}

// A Keysystems file: the sections by the scheme's accounts, the coded lines in place of the uncoded ones of the same
// section, and the incomes without a code under the KOSGU that the chart gives their account.
Table from_keysystems(Table rows, const Table& scheme, const Table& chart) {
    for (Row row : rows) {
        // -1 stands for no match, since 0 is a section itself. An account on scheme lines of
        // sections 1 and 2 goes to 1; one found on neither these nor section 0 keeps the section
        // from the file.
        int lowest = -1;
        for (ConstRow line : scheme) {
            const int section = line[col::rasdel];
            if (section > 2 || synthetic(line) != synthetic(row)) continue;
            if (lowest < 0 || section < lowest) lowest = section;
        }
        if (lowest >= 0) row[col::rasdel] = lowest;
    }
    const auto coded = [](ConstRow row) { return !is_zero_code(row[col::kod]); };
    Table kept = rows.filter([&](ConstRow row) {
        const int section = row[col::rasdel];
        return (section >= 1 && section <= 3 && coded(row)) || (section == 0 && !coded(row));
    });
    for (Row row : kept) {
        if (row[col::rasdel] == 0) row[col::chet] = overlay(row[col::chet], 7, u"000");
        if (row[col::kod].trimmed().size() < 20) row[col::kod] = u"000"_s + row[col::kod].trimmed();
    }
    // One coded row is enough to drop all uncoded rows of its section, whatever their accounts.
    // `incomes` below is therefore filled only if no income in the file has a code.
    for (const int section : {1, 2}) {
        const auto of_section = equals(col::rasdel, section);
        if (!rows.any([&](ConstRow row) { return of_section(row) && coded(row); })) continue;
        rows.erase_if([&](ConstRow row) { return of_section(row) && !coded(row); });
    }

    std::map<QString, QString> income_kosgu;
    for (ConstRow account : chart) {
        if (account.get(col::rasdel).value_or(0) != 1 || !account.get(col::show_flag).value_or(false)) continue;
        const QString listed = account.get(kosgu_list).value_or(QString()).trimmed();
        // `emplace` keeps the first entry of an account, and only the first KOSGU of its list is
        // used: "131,132" gives 131.
        if (!listed.isEmpty()) income_kosgu.emplace(slice(account[col::chet], 2, 8), listed.left(3));
    }
    Table incomes = rows.filter([&](ConstRow row) { return row[col::rasdel] == 1 && !coded(row); });
    for (Row row : incomes) {
        const QString code = row[col::kod].trimmed();
        const auto listed = income_kosgu.find(slice(row[col::chet], 2, 8));
        // The code is brought to exactly 17 characters before the KOSGU is added, so an empty code
        // with KOSGU 131 becomes 17 zeros and 131.
        row[col::kod] =
            listed != income_kosgu.end() ? code.leftJustified(17, u'0').left(17) + listed->second : with_ending(code);
    }

    QSet<QString> taken;
    for (const Table* part : {&incomes, &kept}) {
        for (ConstRow row : *part) taken << row[col::chet];
    }
    Table result = incomes;
    result.append(kept);
    for (ConstRow row : rows) {
        // Accounts are compared in full, all nine characters. A remaining row is added only if
        // neither `incomes` nor `kept` has its account, so that its amounts do not stand beside
        // theirs.
        if (taken.contains(row[col::chet])) continue;
        Row added = result.append(row);
        added[col::kod] = with_ending(added[col::kod]);
    }
    return result;
}

// A row of the tax service's table: its names and the two amounts of one activity.
void append_shaped(Table& shaped, ConstRow source, const std::array<QStringView, 4>& names, const QString& account,
                   const AmountColumn& debit, const AmountColumn& credit) {
    const Row row = shaped.append(source);
    // The amounts are cleared in the new row and then taken from `source`, which still has them:
    // for the pair `c10` and `c11`, these land in `c2` and `c3` and the rest stay zero.
    for (int at = 2; at <= 13; ++at) row[c[at]] = Decimal();
    row[c[2]] = source[debit];
    row[c[3]] = source[credit];
    row[kr_name] = names[0].toString();
    row[kr1_name] = names[1].toString();
    row[kr2_name] = names[2].toString();
    row[kr3_name] = names[3].toString();
    row[chet1] = account;
}

struct TaxLine {
    QStringView part, account;  // " Остаток" or "ЗаклЗапис"; "Счет" for the entries on 040130000
    QStringView activity;
    AmountColumn debit, credit;
};

// The leading space affects the final sort: in plain character order it puts the targeted funds
// before the services, and likewise the balance before the closing entries, which the letters
// alone would reverse.
constexpr QStringView targeted = u" ЦелевСред", services = u"ОказУслуг";
const TaxLine tax_lines[] = {
    {u" Остаток", u"", targeted, c[2], c[3]},        {u" Остаток", u"", services, c[4], c[5]},
    {u"ЗаклЗапис", u"", targeted, c[6], c[7]},       {u"ЗаклЗапис", u"", services, c[8], c[9]},
    {u"ЗаклЗапис", u"Счет", targeted, c[10], c[11]}, {u"ЗаклЗапис", u"Счет", services, c[12], c[13]},
};

}  // namespace

Table b_710::import_rows(Table rows, const ImportOptions& options) {
    // The converters read these three fields without testing for them, so a table that lacks one
    // is returned as it came.
    if (!rows.has(col::chet) || !rows.has(col::kod) || !rows.has(col::rasdel)) return rows;
    switch (options.source) {
        case ImportSource::parus:
        case ImportSource::one_c:
        case ImportSource::one_c_8:
        case ImportSource::one_c_other: {
            const QString section = section_of_expenses(folder(), org_id());
            // Zeros are added on the left here, so 706 becomes 0706. A zero section is passed as
            // an empty string, which keeps the converter from writing it into codes.
            return from_accounting_program(rows, scheme(), read_if_present(folder(), u"tspgs"),
                                           section.toInt() == 0 ? QString() : section.rightJustified(4, u'0', true));
        }
        case ImportSource::keysystems: return from_keysystems(rows, scheme(), folder().read(u"pbchet1"));
        default: return rows;
    }
}

// The tables of the tax service: six rows of the grand total, then six of each account that has a balance, each
// with the debit and credit of one activity.
ExportTables b_710::export_fns(Table rows) {
    return tax_tables(*this, rows, [](Table taken) {
        Table shaped = taken.structure();
        shaped.add_columns({text_field(kr_name, 30), text_field(kr1_name, 30), text_field(kr2_name, 30),
                            text_field(kr3_name, 30), text_field(chet1, 10)});
        for (ConstRow row : taken) {
            if (row[col::rasdel] != 9) continue;
            // The grand total gets all six rows, zero or not. Its names start one column earlier
            // than those of the accounts below, and its account is left empty.
            for (const TaxLine& line : tax_lines) {
                append_shaped(shaped, row, {line.part, line.account, u"", line.activity}, {}, line.debit, line.credit);
            }
        }
        for (ConstRow row : taken) {
            // The balance in `c2` to `c5` decides: an account with closing entries alone is not
            // exported.
            if (row[col::calc_mark] || (row[c[2]] == 0 && row[c[3]] == 0 && row[c[4]] == 0 && row[c[5]] == 0)) {
                continue;
            }
            for (const TaxLine& line : tax_lines) {
                // A pair with both amounts zero gives no row, so an account with amounts only in
                // `c2` and `c7` has two rows.
                if (row[line.debit] == 0 && row[line.credit] == 0) continue;
                append_shaped(shaped, row, {u"СведСчетНом", line.part, line.account, line.activity}, row[col::chet],
                              line.debit, line.credit);
            }
        }
        // The empty `chet1` of the grand total sorts before any account, which keeps its rows
        // first.
        return shaped.sorted_by({chet1, kr_name, kr1_name, kr2_name, kr3_name});
    });
}

}  // namespace zelmina

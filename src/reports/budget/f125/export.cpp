// 0503125 for Keysystems, which takes the settlements of all accounts in a table for each section.

#include "calc/budget_codes.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f125/f125.h"
#include "table/lookup.h"

namespace zelmina::f125 {
namespace {

constexpr TextColumn adm{u"adm"}, vfo{u"vfo"};  // the code's administrator; the correspondent's kind of support
constexpr TextColumn pr{u"pr"};                 // "ДЕН" for a monetary settlement, else "НДН"
constexpr TextColumn tttvidb{u"tttvidb"};       // the element of the exporter's own budget
constexpr TextColumn pst{u"pst"};               // numbers the rows that Keysystems would take for one

const Columns described{col::chet, inn125, kod_ppp, vidb,        okato,   adm,      col::kod,
                        vfo,       korrch, pr,      col::k_name, inn1251, kod_ppp1, okato1};
const Columns numbered{col::chet, kod_ppp, vidb, okato, adm, col::kod, vfo, korrch, pr};
const Columns written{col::chet, inn125, kod_ppp, vidb,     okato,  adm, col::kod,
                      vfo,       korrch, inn1251, kod_ppp1, okato1, pr,  pst};

Table section_rows(const Table& rows, const RowTest& is_monetary) {
    Table section{text_field(col::chet, 9), text_field(inn125, 12),       text_field(kod_ppp, 3),
                  text_field(vidb, 2),      text_field(okato, 8),         text_field(adm, 3),
                  text_field(col::kod, 17), text_field(vfo, 1),           text_field(korrch, 8),
                  text_field(pr, 3),        text_field(col::k_name, 254), text_field(inn1251, 12),
                  text_field(kod_ppp1, 3),  text_field(okato1, 11),       amount_field(debit),
                  amount_field(credit),     text_field(tttvidb, 2),       text_field(pst, 3)};
    for (ConstRow row : rows) {
        const Row line = section.append(row);
        const QString correspondent = row[korrch].isEmpty() ? QString(9, u'0') : row[korrch];
        line[adm] = row[col::kod].left(3);
        line[col::kod] = row[col::kod].mid(3);
        line[vfo] = correspondent.left(1);
        line[korrch] = correspondent.mid(1);
        line[pr] = is_monetary(row) ? "ДЕН" : "НДН";
    }
    return section.sorted_by(described);
}

void number_rows(Table& section) {
    std::unordered_map<Key, int, KeyHash> counts;
    for (Row row : section) row[pst] = u"%1"_s.arg(++counts[row.key(numbered)], 3, 10, QChar(u'0'));
}

}  // namespace

Table f_125::in_sections(Table rows, KeysystemsExport& run) {
    rows.add_columns({text_field(TextColumn(u"priz"), 1), text_field(pst, 8)});
    const RowTest is_monetary = settlement_condition(context(), scheme(), monetary_line);
    const Lookup only_monetary(scheme().filter(equals(pr_den1, true)), {col::chet});
    rows.erase_if(
        [&](ConstRow row) { return is_total(row) || (only_monetary.contains({row[col::chet]}) && !is_monetary(row)); });
    for (Row row : rows) row[okato] = row[okato].startsWith(u"000") ? row[okato].right(8) : row[okato].left(8);
    set_administrator(rows, col::kod,
                      common_administrator(run.flags.vvv_adm == true, run.flags.vvv_adm1 == true, context().kppp()));

    const QString usual_element = context().OrgType() >= OrganisationType::financial_body ? "05" : "02";
    for (const int number : {1, 2, 3}) {
        Table own = rows.filter(equals(col::rasdel, number));
        if (own.empty()) continue;
        const bool folds = number != 2 && run.flags.vvv_kodp != true;
        if (folds) SubKindFold(folder().read(number == 1 ? u"dohod" : u"ist_fin").filter(is_detail)).apply(own);

        Table section = section_rows(own, is_monetary);
        if (folds) section = section.sum_by(described);
        section.fill(tttvidb, run.form_fk_vb.isEmpty() ? usual_element : run.form_fk_vb);
        number_rows(section);
        run.other_tables[u"qf125%1"_s.arg(number)] = section.sorted_by(written);
    }
    return rows;
}

}  // namespace zelmina::f125

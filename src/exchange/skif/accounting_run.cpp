// The Skif-terminal's tables of the institutions' accounting report: each begins with the institution's column
// `vuch`, and most are made for each kind of financial support, whose letter their names carry.

#include "exchange/skif/accounting_run.h"

#include <functional>

#include "app/codes.h"
#include "app/context.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "exchange/skif/skif_files.h"
#include "exchange/skif/skif_tables.h"
#include "expr/expression.h"
#include "table/lookup.h"

namespace zelmina::skif {
namespace {

using namespace tables;

constexpr TextColumn vuch{u"vuch"}, bchet{u"bchet"}, kosgu{u"kosgu"}, korrch{u"korrch"}, pr{u"pr"}, f_chet{u"f_chet"},
    bal_name{u"bal_name"}, v_chet{u"v_chet"};
constexpr TextColumn analytic_code{u"str_kod"};  // of a line of 0503737 that the form parts by its codes
constexpr IntColumn ctr{u"ctr"};
const AmountColumn c0{u"c0"}, c1{u"c1"};

// The letter of each kind of support 2 to 7 in the names of its tables.
constexpr std::array<char16_t, 8> letters{0, 0, u'd', u't', u'z', u'c', u'i', u'm'};

QString named(const char* stem, int kind, const char* tail = "") {
    return QString::fromLatin1(stem) + QChar(letters[kind]) + QString::fromLatin1(tail);
}

Shaped institution() {
    return text_as(vuch, 3, [](ConstRow) { return u"000"_s; });
}

Shaped kind_digit(int kind) {
    return text_as(vfo, 1, [kind](ConstRow) { return QString::number(kind); });
}

class Accounting : Maker {
public:
    Accounting(SkifSource& source, std::vector<Table>& made) : Maker(source, settings_of_run, made) {}

    void run() {
        results();
        cash();
        balances();
        off_balance();
        closing();
        assets();
        debts();
        balance_changes();
        forms_776();
        changes_737();
        settlements_725();
        participants();
        programmes();
        debts_772();
        execution_738();
        obligations();
    }

private:
    static inline const SkifSettings settings_of_run{};

    // The rows of the month of the organisation row of one kind (2 to 7).
    Table of_kind(const QString& form, int kind, const Columns& amounts, const RowTest& keep = {}) {
        return source_.month(form, {kind}, amounts, keep);
    }

    // 1: 0503721 under its SKIF codes.
    void results() {
        require(u"skif721"_s, u"возврат"_s);
        const Table rows = with_map(of_kind(u"k_721"_s, 4, amounts(4, 7), is_line), u"skif721"_s, kst, kbk, true);
        put(made(u"qf121"_s, rows.sorted_by(Columns{map_code}),
                 {institution(), code_from_map(col::chet, 30), amount_as(0, 4), amount_as(1, 5), amount_as(2, 6),
                  amount_as(3, 7)}));
    }

    // 2: 0503779's cash by accounts and bank accounts, numbered within an account, with a subtotal of each.
    void cash() {
        for (int kind = 2; kind <= 7; ++kind) {
            for (int section = 1; section <= 3; ++section) {
                const Table rows = of_kind(u"g_779"_s, kind, amounts(3, 6), [section](ConstRow row) {
                    return not_computed(row) && row.get(col::rasdel).value_or(0) == section;
                });
                Table table = made(named("qf779", kind, QString::number(section).toLatin1().constData()), rows,
                                   {institution(), text_as(vfo, 1, [](ConstRow row) { return row[col::chet].left(1); }),
                                    text_as(col::chet, 8, [](ConstRow row) { return row[col::chet].mid(1); }),
                                    text_kept(bchet, 60), text_as(pst_text, 10, [](ConstRow) { return QString(); }),
                                    keep(c[3]), keep(c[4]), keep(c[5]), keep(c[6])});
                number_rows(table, pst_text, Columns{vfo, col::chet}, Numbering::line_text);
                Table totals = table.sum_by(Columns{vfo, col::chet}, amounts(3, 6));
                for (Row row : totals) {
                    row[bchet] = QString();
                    row[pst_text] = padded(str_templ(888), 10);
                }
                table.append(totals);
                put(table.sorted_by(Columns{vuch, vfo, col::chet, bchet, pst_text}));
            }
            const Table all = of_kind(u"g_779"_s, kind, amounts(3, 6), not_computed);
            Table total({text_field(vuch, 3), text_field(vfo, 1), text_field(col::chet, 8), text_field(bchet, 60),
                         amount_field(c[3]), amount_field(c[4]), amount_field(c[5]), amount_field(c[6])},
                        named("qf779", kind, "4"));
            if (!all.empty()) {
                Row row = total.append();
                row[vuch] = u"000"_s;
                row[vfo] = all.front()[col::chet].left(1);
                row[col::chet] = u"88888888"_s;
                for (int n = 3; n <= 6; ++n) row.set(c[n], Value(all.sum(c[n])));
            }
            put(std::move(total));
        }
    }

    // 3: 0503730 and 0503830 under their SKIF codes.
    void balances() {
        const auto balance = [&](const char* name, const QString& form, const QString& map) {
            require(map, u"возврат"_s);
            const Table rows = with_map(of_kind(form, 4, amounts(3, 10), is_line), map, kst, kbk, true);
            std::vector<Shaped> columns{institution(), code_from_map(col::chet, 30)};
            for (int n = 0; n <= 7; ++n) columns.push_back(amount_as(n, n + 3));
            put(made(QString::fromLatin1(name), rows.sorted_by(Columns{map_code}), columns));
        };
        balance("qf130", u"k_730"_s, u"skif730"_s);
        balance("qf830", u"k_830"_s, u"skif830"_s);
    }

    // 4: the off-balance accounts of both, under their scheme's account and line, with the four columns of the
    // start of the year and the four of the end of the period in c4 to c11, as the reference keeps them.
    void off_balance() {
        const Table& scheme = source_.base(u"temps730"_s);
        const Lookup lines(scheme.has(col::str_num) ? scheme : Table(), Columns{col::str_num});
        const auto table = [&](const char* name, const QString& form, const ColumnName& code) {
            const Table rows = of_kind(form, 4, amounts(4, 11), [&](ConstRow row) {
                const auto line = lines.find({row.value(col::str_num)});
                return line && !(*line)[bal_name].trimmed().isEmpty();
            });
            put(made(QString::fromLatin1(name), rows,
                     std::vector<Shaped>{institution(), text_as(code, 30,
                                                                [&](ConstRow row) {
                                                                    const auto line =
                                                                        lines.find({row.value(col::str_num)});
                                                                    return (*line)[col::chet].trimmed() +
                                                                           str_templ(int(row[col::str_num])).trimmed();
                                                                })} +
                         kept(4, 11)));
        };
        table("qf1302", u"g_730"_s, col::chet);
        table("qf8302", u"g_830"_s, col::kod);
    }

    // 5: 0503710's first part by accounts and articles.
    void closing() {
        const Table rows = of_kind(u"k_710"_s, 4, amounts(2, 5),
                                   [](ConstRow row) { return not_computed(row) && row.get(rasds).value_or(0) <= 1; });
        const Columns key{vuch, vfo, col::chet, kosgu};
        Table table = made(u"qf1101"_s, rows,
                           std::vector<Shaped>{
                               institution(), text_as(vfo, 1, [](ConstRow row) { return row[col::chet].left(1); }),
                               text_as(col::chet, 5, [](ConstRow row) { return part(row[col::chet], 2, 6); }),
                               text_as(kosgu, 3, [](ConstRow row) { return part(row[col::chet], 7, 9); }),
                               text_as(pst_text, 3, [](ConstRow) { return u"888"_s; })} +
                               kept(2, 13))
                          .sum_by(key, amounts(2, 13));
        table.set_name(u"qf1101"_s);
        put(std::move(table));
    }

    // 6: 0503768's non-financial assets by the sections of its scheme: the start of the year, the receipts and
    // the disposals with their parts, and the end of the year, in c4 to c11 as the form keeps them.
    void assets() {
        const Table& scheme = source_.base(u"templ768"_s);
        const Lookup lines(scheme.has(col::str_num) ? scheme : Table(), Columns{col::str_num});
        const auto section_of = [&](ConstRow row) {
            const auto line = lines.find({row.value(col::str_num)});
            return line ? int((*line)[col::rasdel]) : 0;
        };
        for (int kind : {2, 4, 5, 6, 7}) {
            for (int section = 1; section <= 3; ++section) {
                const Table rows = of_kind(u"g_768"_s, kind, amounts(4, 11), [&](ConstRow row) {
                    return !row[col::chet].trimmed().isEmpty() && section_of(row) == section;
                });
                Table table = made(named("qf768", kind, QString::number(section).toLatin1().constData()), rows,
                                   std::vector<Shaped>{institution(), kind_digit(kind),
                                                       text_as(col::chet, 30,
                                                               [section](ConstRow row) {
                                                                   const QString account = row[col::chet];
                                                                   return section == 3
                                                                              ? account.trimmed() +
                                                                                    str_templ(int(row[col::str_num]))
                                                                              : account.mid(1);
                                                               })} +
                                       kept(4, 11))
                                  .sorted_by(Columns{vuch, vfo, col::chet});
                for (Row row : table) row[col::chet] = QString(row[col::chet]).replace(u'Х', u'X');
                put(std::move(table));
            }
        }
    }

    // 7: 0503769's debtors and creditors, each debt under the section of its budget code (`debt_code`).
    void debts() {
        for (int kind : {2, 4, 5, 6, 7}) {
            for (const auto& [stem, side] : {std::pair{"qf169", u"д"}, std::pair{"qf769", u"к"}}) {
                // The form keeps amounts in c2 to c10: the debt at the start of the year, its increase and its
                // decrease, each by monetary and non-monetary settlements, and the debt at the end of the period.
                // A debt that the year brought has nothing at its start; the amounts of each line are summed.
                const Columns summed{c[2], c[3], c[5], c[6], c[7], c[8], c[9], c[10]};
                const Table rows = of_kind(u"g_769"_s, kind, summed, [side](ConstRow row) {
                    return not_computed(row) && row[dk].trimmed() == side;
                });
                const Columns key{vuch, vfo, code, col::kod};
                Table table = made(named(stem, kind), rows,
                                   {institution(), kind_digit(kind), text_as(code, 4, debt_code),
                                    text_as(col::kod, 9,
                                            [](ConstRow row) {
                                                const QString account = row[col::chet];
                                                switch (row.get(col::rasdel).value_or(0)) {
                                                    case 3: return part(account, 2, 4) + u"ss000"_s;
                                                    case 4: return part(account, 2, 4) + u"zz000"_s;
                                                    default: return part(account, 2, 6) + u"000"_s;
                                                }
                                            }),
                                    keep(c[5]), keep(c[6]), keep(c[2]), keep(c[3]), keep(c[7]), keep(c[8]), keep(c[9]),
                                    keep(c[10])})
                                  .sum_by(key, summed);
                table.set_name(named(stem, kind));
                put(std::move(table));
            }
        }
    }

    // 8: 0503773 and its reasons, under the SKIF codes of 0503730's lines.
    void balance_changes() {
        constexpr std::array<char16_t, 6> own{0, 0, 0, u't', u'v', u'b'};
        for (int kind : {3, 4, 5}) {
            const QString stem = u"qf773"_s + QChar(own[kind]);
            for (int section = 1; section <= 2; ++section) {
                const Table rows =
                    with_map(of_kind(u"g_773"_s, kind, {c[3], c[4]},
                                     [section](ConstRow row) { return row.get(col::rasdel).value_or(0) == section; }),
                             u"skif730"_s, kst, kbk, false);
                // The change in all, then by each reason's code, 01 to 06, as the form keeps them in c3 to c9.
                put(made(stem + QString::number(section), rows,
                         std::vector<Shaped>{institution(), code_from_map(col::chet, 30)} + kept(3, 9))
                        .sorted_by(Columns{vuch, col::chet}));
            }
            for (int section = 1; section <= 2; ++section) {
                const Table rows =
                    with_map(of_kind(u"g2_773"_s, kind, {c[2]},
                                     [section](ConstRow row) { return row.get(col::rasdel).value_or(0) == section; }),
                             u"skif730"_s, kst, kbk, false);
                // An empty code is `zeros` zeros; a code that the form holds goes whole, up to `width`.
                const auto or_zeros = [](const ColumnName& name, const ColumnName& column, int width, int zeros) {
                    return text_as(name, width, [column, zeros](ConstRow row) {
                        const QString value = text_in(row, column);
                        return value.isEmpty() ? QString(zeros, u'0') : value;
                    });
                };
                // The OKTMO of a reason has eleven digits; the file has eight zeros for none.
                put(made(stem + QString::number(section + 2), rows,
                         {institution(), code_from_map(col::chet, 30), or_zeros(adm, c[3], 3, 3),
                          or_zeros(TextColumn(u"okato"), c[4], 11, 8), keep(c[2]), keep(c[5], text_field(c[5], 254))})
                        .sorted_by(Columns{vuch, col::chet, adm, TextColumn(u"okato")}));
            }
        }
    }

    // 9: 0503776 under its SKIF codes.
    void forms_776() {
        require(u"skif776"_s, u"Возврат"_s);
        const Table rows =
            with_map(of_kind(u"g_776"_s, 4, amounts(3, 5), [](ConstRow row) { return row[col::str_num] != 999; }),
                     u"skif776"_s, col::str_num, col::kod, false);
        put(made(u"qf776"_s, rows,
                 {institution(), code_from_map(TextColumn(u"str_num"), 30), keep(c[3]), keep(c[4]), keep(c[5])})
                .sorted_by(Columns{vuch, col::str_num}));
    }

    // 10: 0503737 of each kind, under the SKIF accounts of its lines. The expenses of line 200 stand on that line
    // by their analytic codes, the kinds of expense, and so does each line that the form parts by its codes: the
    // code goes after the amounts, so that each part reaches the file apart from the total and from the others.
    void changes_737() {
        require(u"skif737"_s, u"Возврат"_s);
        const std::pair<int, const char*> tables[] = {
            {2, "qf737"}, {4, "qf736"}, {5, "qf735"}, {6, "qf734"}, {7, "qf733"}};
        for (const auto& [kind, name] : tables) {
            const Table rows = with_map(of_kind(u"k_737"_s, kind, amounts(4, 10)), u"skif737"_s, ctr, col::chet, true);
            put(made(QString::fromLatin1(name), rows,
                     std::vector<Shaped>{institution(), kind_digit(kind), code_from_map(col::chet, 30)} + kept(4, 10) +
                         std::vector<Shaped>{text_kept(analytic_code, 10)})
                    .sorted_by(Columns{vuch, vfo, col::chet, analytic_code}));
        }
    }

    // 11: 0503725's settlements by accounts, articles and counterparties, monetary or not.
    void settlements_725() {
        const Table& scheme = source_.base(u"templ725"_s);
        std::optional<Expression> monetary;
        if (scheme.has(v_chet) && scheme.has(col::str_num)) {
            const auto line = scheme.find(equals(col::str_num, 530));
            if (line && !(*line)[v_chet].trimmed().isEmpty()) monetary.emplace((*line)[v_chet].trimmed());
        }
        const auto is_monetary = [&](ConstRow row) {
            if (monetary) return monetary->evaluate(row).as<bool>();
            const QString account = row[korrch];
            return part(account, 2, 4) == u"201" || one_of(part(account, 2, 6), u"21002", u"30405");
        };
        for (int kind : {2, 4, 5, 6}) {
            const Table rows = of_kind(u"m_725"_s, kind, {c[6], c[7]}, not_computed);
            const Columns key{vuch, vfo, col::chet, kosgu, korrch, pr, col::k_name};
            Table table = made(named("qf125", kind), rows,
                               {institution(), text_as(vfo, 1, [](ConstRow row) { return row[col::chet].left(1); }),
                                text_as(col::chet, 5, [](ConstRow row) { return part(row[col::chet], 2, 6); }),
                                text_as(kosgu, 3, [](ConstRow row) { return part(row[f_chet], 7, 9); }),
                                text_as(korrch, 8, [](ConstRow row) { return row[korrch].mid(1); }),
                                text_as(pr, 3, [&](ConstRow row) { return is_monetary(row) ? u"ДЕН"_s : u"НДН"_s; }),
                                text_kept(col::k_name, 254), text_as(pst_text, 10, [](ConstRow) { return QString(); }),
                                amount_as(0, 6), amount_as(1, 7)})
                              .sum_by(key, {c0, c1});
            number_rows(table, pst_text, Columns{vfo, col::chet, kosgu, korrch, pr}, Numbering::line_text);
            Table totals = table.sum_by(Columns{vuch, vfo, col::chet, kosgu, korrch, pr}, {c0, c1});
            for (Row row : totals) {
                row[col::k_name] = QString();
                row[pst_text] = padded(str_templ(888), 10);
            }
            table.append(totals);
            table = table.sorted_by(Columns{vuch, vfo, col::chet, kosgu, korrch, pr, col::k_name, pst_text});
            table.set_name(named("qf125", kind));
            put(std::move(table));
        }
    }

    // 12 and 13: 0503761's participants and 0503766's programmes.
    void participants() {
        Table table = made(
            u"qf161"_s, of_kind(u"g_761"_s, 4, amounts(3, 6), not_computed),
            std::vector<Shaped>{
                institution(), text_as(pst_text, 3, [](ConstRow) { return QString(); }),
                text_as(col::kod, 250,
                        [](ConstRow row) { return row[col::k_name].trimmed() + u" "_s + kod_of(row).trimmed(); })} +
                kept(3, 6) + std::vector<Shaped>{keep(c[7], text_field(c[7], 254))});
        for (std::size_t k = 0; k < table.size(); ++k) table[k][pst_text] = three_digits(int(k + 1));
        put(std::move(table));
    }

    void programmes() {
        Table table = made(u"qf766"_s, of_kind(u"g_766"_s, 4, {c[4], c[5]}, not_computed),
                           {institution(), text_kept(col::cst, 10), text_kept(col::k_name, 254), keep(c[4]), keep(c[5]),
                            keep(c[6], text_field(c[6], 10)), text_as(pst_text, 3, [](ConstRow) { return QString(); })})
                          .sorted_by(Columns{vuch, col::cst, col::k_name});
        number_rows(table, pst_text, Columns{col::cst}, Numbering::three);
        put(std::move(table));
    }

    // 14: 0503772's third section, which this system keeps in `g3_772`: its amounts are c5 and c6, its dates c4
    // and c7, written as the application writes dates.
    void debts_772() {
        const Table rows = of_kind(u"g3_772"_s, 4, {c[5], c[6]}, not_computed);
        const auto date_text = [](const char* column) {
            return text_as(ColumnName(QString::fromLatin1(column)), 10, [column](ConstRow row) {
                const Value value = row.value(ColumnName(QString::fromLatin1(column)));
                return value.kind() == Value::Kind::date ? value.as<QDate>().toString(u"dd.MM.yyyy"_s)
                                                         : value.to_string().trimmed();
            });
        };
        Table table = made(u"qf772"_s, rows,
                           {institution(), text_as(vfo, 1, [](ConstRow row) { return account_of(row).left(1); }),
                            text_as(col::kod, 8, [](ConstRow row) { return account_of(row).mid(1, 8); }),
                            keep(c[2], text_field(c[2], 254)), keep(c[3], text_field(c[3], 20)), date_text("c4"),
                            keep(c[5]), keep(c[6]), date_text("c7"), keep(c[8], text_field(c[8], 20)),
                            text_as(pst_text, 3, [](ConstRow) { return QString(); })});
        number_rows(table, pst_text, Columns{vfo, col::kod}, Numbering::three);
        put(std::move(table));
    }

    // One table of every kind of activity, each kind's rows made by `of_one_kind`, under one name.
    void put_all_kinds(const QString& name, const std::function<Table(int kind)>& of_one_kind) {
        Table all = of_one_kind(2);
        for (int kind = 3; kind <= 7; ++kind) all.append(of_one_kind(kind));
        all.set_name(name);
        put(std::move(all));
    }

    // 15: 0503738's first section, all kinds in one table. This system keeps the expenses by their kinds of expense,
    // each under the article "000": the kind goes after the amounts, so that the expenses of one article reach the
    // file each under its own kind and not as one.
    void execution_738() {
        put_all_kinds(u"qf138"_s, [&](int kind) {
            const Table rows = of_kind(u"kras_738"_s, kind, amounts(4, 11),
                                       [](ConstRow row) { return !row[col::eco_st].trimmed().isEmpty(); });
            return made(u"qf138"_s, rows,
                        std::vector<Shaped>{institution(), kind_digit(kind),
                                            text_as(kosgu, 3, [](ConstRow row) { return row[col::eco_st]; })} +
                            kept(4, 11) + std::vector<Shaped>{text_kept(col::vid, 3)})
                .sorted_by(Columns{vuch, vfo, kosgu, col::vid});
        });
    }

    // 16: 0503771's obligations, all kinds in one table, numbered within an account.
    void obligations() {
        put_all_kinds(u"qf771"_s, [&](int kind) {
            Table table = made(u"qf771"_s, of_kind(u"g_771"_s, kind, {c[2]}, not_computed),
                               {institution(), text_as(vfo, 1, [](ConstRow row) { return account_of(row).left(1); }),
                                text_as(col::kod, 8, [](ConstRow row) { return account_of(row).right(8); }), keep(c[2]),
                                keep(c[3], text_field(c[3], 254)), keep(c[4], text_field(c[4], 10)),
                                text_as(pst_text, 3, [](ConstRow) { return QString(); })});
            number_rows(table, pst_text, Columns{vfo, col::kod}, Numbering::three);
            return table;
        });
    }
};

}  // namespace

void prepare_accounting(SkifSource& source, std::vector<Table>& made) {
    Accounting(source, made).run();
}

}  // namespace zelmina::skif

// The per-form transfer for the bodies that execute or consolidate a local budget (organisation types 4 and 5):
// the budget's consolidated forms of its own organisation row, each table as the per-form descriptions read it.

#include "exchange/skif/per_form_run.h"

#include "app/codes.h"
#include "app/context.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "exchange/skif/form_tables.h"
#include "exchange/skif/skif3_run.h"
#include "exchange/skif/skif_files.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina::skif {
namespace {

using namespace tables;

constexpr IntColumn pst_number{u"pst"};
// The reasons 02 and 03 of a change of 0503173 or 0503373, whose own column names the file's layout gives to others.
constexpr AmountColumn reason_02{u"reason02"}, reason_03{u"reason03"};
constexpr TextColumn kind_of_budget{u"tip"};  // of the members' budgets whose changes a line of 0503373 sums

class PerForm : FormTables {
public:
    PerForm(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made)
        : FormTables(source, settings, made), budget_body_(int(source.context().OrgType()) < 4) {}

    void run() {
        if (budget_body_) {
            as_skif3(Skif3Part::results);
            cash_178();
            programme_324();
            as_skif3(Skif3Part::balances);
        } else {
            results_321(StatementColumns::regrouped);
            flows_323(StatementColumns::regrouped);
            programme_324();
            balance_320(BalanceColumns::regrouped);
            off_balance_320();
        }
        closing_certificate();
        if (budget_body_) {
            as_skif3(Skif3Part::execution_164);
            as_skif3(Skif3Part::execution_182);
            assets_268(true);
        } else {
            execution();
            execution_382();
            assets_468();
        }
        debts();
        balance_changes();
        if (budget_body_) {
            as_skif3(Skif3Part::form_176);
            as_skif3(Skif3Part::incomes_127);
            expenses_127();
            as_skif3(Skif3Part::result_127);
            as_skif3(Skif3Part::sources_127);
            as_skif3(Skif3Part::execution_137);
        } else {
            form_376();
        }
        settlements_125(source_, settings_, made_, Transfer::per_form);
        if (budget_body_) {
            participants_161(u"g_161"_s, 8);
            as_skif3(Skif3Part::transfers_177);
        } else {
            participants_161(u"g_361"_s, 8);
            transfers_377();
        }
        programmes_372();
        if (budget_body_) {
            obligations_128({u"qf128r"_s, u"qf128i"_s, u"qf128it"_s});
            as_skif3(Skif3Part::execution_138);
        }
        obligations_371();
        if (!budget_body_) {
            budget_execution_317();
            execution_314();
        }
    }

private:
    void as_skif3(Skif3Part part) { prepare_skif3_part(source_, settings_, made_, part); }

    // The forms of a budget body, or the consolidated forms of a financial body.
    QString form(const char* own, const char* consolidated) const {
        return QString::fromLatin1(budget_body_ ? own : consolidated);
    }

    const bool budget_body_;

    // 0503178 of each organisation row: by accounts and bank accounts, numbered within an account, each account
    // with its subtotal "960"; and the totals of its third section.
    void cash_178() {
        const std::pair<int, const char*> rows_of[] = {{1, "qf178"}, {2, "qfv178"}, {3, "qfp178"}};
        constexpr TextColumn bchet{u"bchet"};
        for (const auto& [kind, stem] : rows_of) {
            for (int section = 1; section <= 2; ++section) {
                const Table rows = source_.month(u"g_178"_s, {kind}, amounts(3, 6), [section](ConstRow row) {
                    return not_computed(row) && row.get(col::rasdel).value_or(0) == section;
                });
                Table table =
                    made(QString::fromLatin1(stem) + QString::number(section), rows,
                         std::vector<Shaped>{administrator(), text_kept(col::chet, 9), text_kept(bchet, 254),
                                             computed(number_field(pst_number, 3), [](ConstRow) { return Value(0); })} +
                             kept(3, 6));
                number_rows(table, pst_number, Columns{col::chet}, Numbering::number);
                Table totals = table.sum_by(Columns{adm, col::chet}, amounts(3, 6));
                for (Row row : totals) {
                    row[bchet] = QString();
                    row[pst_number] = 960;
                }
                table.append(totals);
                table = table.sorted_by(Columns{adm, col::chet, bchet, pst_number});
                Table written =
                    made(table.name(), table,
                         std::vector<Shaped>{
                             text_kept(adm, 3), text_kept(col::chet, 9), text_kept(bchet, 254),
                             text_as(pst_text, 10,
                                     [](ConstRow row) { return padded(str_templ(int(row[pst_number])), 10); })} +
                             kept(3, 6));
                put(std::move(written));
            }
            const Table rows = source_.month(u"g_178"_s, {kind}, amounts(3, 6),
                                             [](ConstRow row) { return row.get(col::rasdel).value_or(0) == 3; });
            put(made(
                QString::fromLatin1(stem) + u"3"_s, rows,
                std::vector<Shaped>{administrator(), text_as(col::chet, 9, [](ConstRow) { return QString(9, u'8'); }),
                                    text_as(bchet, 1, [](ConstRow) { return QString(); })} +
                    kept(3, 6)));
        }
    }

    // 0503320's off-balance accounts under the SKIF codes of their account and line.
    void off_balance_320() {
        require(u"skif3202"_s, u"возврат"_s);
        const Table& map = source_.base(u"skif3202"_s);
        QStringList codes;
        for (ConstRow row : map) codes << text_in(row, ColumnName(u"c2")) + text_in(row, ColumnName(u"c3"));
        const auto code_of = &account_and_line;
        // The certificate keeps the start of the year in c5 to c14 and the end of the period in c16 to c25.
        const Columns tested = amounts(5, 14) + amounts(16, 25);
        const Table rows = source_.month(u"g_320"_s, {1}, tested, [&](ConstRow row) {
            return row[col::str_num] != 0 && codes.contains(code_of(row));
        });
        std::vector<Shaped> columns{text_as(col::chet, 30, code_of)};
        for (int n = 1; n <= 36; ++n) columns.push_back(amount_as(n, n + 3));
        put(made(u"qf43002"_s, rows, columns).sorted_by(Columns{col::chet}));
    }

    // `g_382`: the table of incomes one row for each line, the others as Skif3 makes them.
    void execution_382() {
        const int length = source_.code_length(u"templ382"_s, 1, IntColumn(u"kol_zn"));
        const Table rows = source_.month(u"g_382"_s, {2}, amounts(3, 5),
                                         [](ConstRow row) { return row.get(col::rasdel).value_or(0) == 1; });
        Table incomes =
            made(u"qf1821"_s, rows,
                 std::vector<Shaped>{text_as(col::kod, 20,
                                             [length](ConstRow row) {
                                                 return not_computed(row) ? part(kod_of(row), 4, 3 + length) : u"850"_s;
                                             })} +
                     kept(3, 5) +
                     std::vector<Shaped>{
                         reason(), computed(number_field(c[6], 19, 2), [](ConstRow) { return Value(Decimal()); })})
                .sorted_by(Columns{col::kod});
        for (Row row : incomes) row.set(c[6], Value(executed_percent(row)));
        as_skif3(Skif3Part::execution_382);
        std::erase_if(made_, [](const Table& table) { return table.name() == u"qf1821"; });
        put(std::move(incomes));
    }

    // 0503127's expenses by codes, without subtotals; computed lines lose the plan or the limit that the detail
    // lines have.
    void expenses_127() {
        Table expenses = FormTables::expenses_127(u"000"_s);
        for (const AmountColumn& column : {c[0], c[1]}) {
            if (expenses.sum(column, not_computed).is_zero()) continue;
            for (Row row : expenses)
                if (!not_computed(row)) row.set(column, Value(Decimal()));
        }
        put(std::move(expenses));
    }

    // The tables of the form kept in `kdoh_314`, `kist_314` and `kras_314`, in the layout of 0503317's.
    void execution_314() {
        FormTables::execution_314(u"qf_428"_s,
                                  {amount_as(4, 6), keep(c[5]), keep(c[6]), amount_as(7, 9), keep(c[8]), keep(c[9]),
                                   amount_as(10, 12), keep(c[11]), keep(c[12])},
                                  false);
    }

    // 0503110 or 0503310, each row under its account, whose first digit is its kind of activity.
    void closing_certificate() {
        const int lengths[] = {0, source_.code_length(u"templ10"_s, 1, IntColumn(u"kol_zn_ex")),
                               source_.code_length(u"templ10"_s, 2, IntColumn(u"kol_zn_ex")),
                               source_.code_length(u"templ10"_s, 3, IntColumn(u"kol_zn_ex"))};
        // The consolidated certificate's first part; a row saved without its part is taken as of the first.
        const auto of_part = [this](ConstRow row) { return budget_body_ || row.get(rasds).value_or(0) <= 1; };
        const Table rows = source_.month(form("kgr_110", "kkon_110"), {1}, {},
                                         [&](ConstRow row) { return of_part(row) && not_computed(row); });
        const Table accounts = closing_rows(rows, settings_.administrator);
        // The kind of activity is the first digit of the account.
        const Shaped account =
            text_as(col::chet, 6, [](ConstRow row) { return row[vfo] + part(row[col::chet], 2, 6); });
        const Shaped article = text_as(st, 3, [](ConstRow row) { return part(row[col::chet], 7, 9); });
        const Columns summed = amounts(0, 15);
        const auto code = [&](ConstRow row, int section, bool zero_when_empty) {
            const QString kod = row[col::kod];
            if (kod.trimmed().isEmpty() && !zero_when_empty) return QString(17, u'0');
            return shortened(kod, lengths[section], part(kod, 18, 20));
        };
        const auto table = [&](const char* name, int section, const std::vector<Shaped>& columns, const Columns& keys) {
            const Table rows = made(QString::fromLatin1(name),
                                    accounts.filter([&](ConstRow row) { return in_closing_section(row, section); }),
                                    columns + std::vector<Shaped>{kept(0, 15)});
            Table sums = rows.sum_by(keys, summed);
            sums.set_name(rows.name());
            put(std::move(sums));
        };
        table("qf1101", 1,
              {text_kept(adm, 3), text_as(col::kod, 17, [&](ConstRow row) { return code(row, 1, false); }), account,
               article},
              {adm, col::kod, col::chet, st});
        table("qf1102", 2,
              {text_kept(adm, 3), account,
               text_as(
                   col::rasd, 4,
                   [](ConstRow row) { return kod_of(row).trimmed().isEmpty() ? u"0000"_s : part(kod_of(row), 4, 7); }),
               text_as(col::cst, 7,
                       [&](ConstRow row) {
                           return kod_of(row).trimmed().isEmpty() || lengths[2] == 4 ? u"0000000"_s
                                                                                     : part(kod_of(row), 8, 14);
                       }),
               article},
              {adm, col::chet, col::rasd, col::cst, st});
        table("qf1103", 3,
              {text_kept(adm, 3), text_as(col::kod, 17, [&](ConstRow row) { return code(row, 3, true); }), account,
               article},
              {adm, col::kod, col::chet, st});

        closing_total(rows);
    }

    // 0503364: the execution of the budget, with the percentage of the plan.
    void execution() {
        require(u"skif364"_s, QString());
        const int lengths[] = {source_.code_length(u"templ364"_s, 1, IntColumn(u"kol_zn")),
                               source_.code_length(u"templ364"_s, 2, IntColumn(u"kol_zn")),
                               source_.code_length(u"templ364"_s, 4, IntColumn(u"kol_zn"))};
        const Table rows = source_.month(u"g_364"_s, {1}, planned_executed_or_apart);
        const auto in = [&](std::initializer_list<int> sections) {
            return rows.filter(
                [&](ConstRow row) { return std::ranges::find(sections, int(row[col::rasdel])) != sections.end(); });
        };
        const auto table = [&](const char* name, const Table& taken, const std::vector<Shaped>& codes,
                               const Columns& key) {
            Table shaped = made(QString::fromLatin1(name), taken,
                                codes + plan_and_execution() +
                                    std::vector<Shaped>{reason(), computed(number_field(c[6], 19, 2),
                                                                           [](ConstRow) { return Value(Decimal()); })});
            Table grouped = shaped.sum_by(key, amounts(3, 5));
            for (Row row : grouped) row.set(c[6], Value(executed_percent(row)));
            grouped.set_name(shaped.name());
            put(std::move(grouped));
        };
        table("qf1641", in({1}),
              {text_as(
                  col::kod, 20,
                  [&](ConstRow row) { return row[col::calc_mark] ? u"850"_s : part(kod_of(row), 4, 3 + lengths[0]); })},
              {col::kod});
        // The expenses go by their code alone; their article column, which the file expects, stays blank.
        table("qf1642", in({2, 3}),
              {text_as(col::rasdel, 20,
                       [&](ConstRow row) {
                           if (!kod_of(row).trimmed().isEmpty()) return part(kod_of(row), 4, 3 + lengths[1]);
                           return row[col::str_num] == 200 ? u"9600"_s : u"7900"_s;
                       }),
               text_as(col::cst, 1, [](ConstRow) { return u" "_s; })},
              {col::rasdel, col::cst});
        table("qf1643", in({4}),
              {text_as(col::kod, 30,
                       [&](ConstRow row) {
                           const QString code =
                               kod_of(row).trimmed().isEmpty() ? u"9000"_s : part(kod_of(row), 4, 3 + lengths[2]);
                           return code + QString::number(int(row[col::str_num])).rightJustified(3, u' ');
                       })},
              {col::kod});
    }

    // 0503169 or 0503369: the debts by their sides and kinds of activity, the kind as the account's first digit.
    // A financial body's lines lose their words of totals, so that the subtotal of an account, "Итого: ..." or as
    // this system captions it "Итого по коду счета: ...", stands under the account; and their marks are 1.
    void debts() {
        const QStringList totals = budget_body_
                                       ? QStringList{u"Всего: "_s}
                                       : QStringList{u"Всего: "_s, u"Итого по коду счета"_s, u"Итого"_s, u":"_s};
        debts_169(form("g_169", "g_369"), {.removed = totals,
                                           .with_totals = true,
                                           .total_code = QString(9, u'8'),
                                           .kind_column = false,
                                           .marks = budget_body_ ? DebtLayout::Marks::kept : DebtLayout::Marks::ones,
                                           .without_memo_lines = !budget_body_});
    }

    // 0503373 and the table of the form kept in `g_376`.
    void balance_changes() {
        for (const KindAndSection& of : changes_tables) {
            const QString digit = QString::number(of.kind);
            const Table rows = source_.month(form("g_173", "g_373"), {of.kind}, {c[2], c[3]}, [&](ConstRow row) {
                return row.get(col::rasdel).value_or(0) == of.section &&
                       (not_computed(row) || row[col::chet].contains(u"Итого"));
            });
            // The layout's c5 and c6 are the chapter and the OKTMO of a change, which this system keeps with the
            // change's reasons: here they stand as none. Under these names the form keeps the reasons 02 and 03,
            // which go after the layout's columns under names of their own, with the end of last year and the
            // reasons 05 and 06.
            // The consolidated form is made for each kind of the members' budgets, whose lines share their accounts:
            // the kind goes last, so that each kind's change reaches the file apart.
            const std::vector<Shaped> budget_kind =
                budget_body_ ? std::vector<Shaped>{} : std::vector<Shaped>{text_kept(kind_of_budget, 2)};
            const auto zeros = [](const char* column, int width) {
                return text_as(TextColumn(QString::fromLatin1(column)), width,
                               [width](ConstRow) { return QString(width, u'0'); });
            };
            put(made(QString::fromLatin1(of.name), rows,
                     std::vector<Shaped>{
                         text_as(col::chet, 9,
                                 [digit](ConstRow row) {
                                     return row[col::chet].contains(u"Итого") ? QString(9, u'8')
                                                                              : digit + part(row[col::chet], 2, 9);
                                 }),
                         keep(c[2]), keep(c[3]), keep(c[4]), zeros("c5", 3), zeros("c6", 11), keep(c[7])} +
                         kept(1, 1) + kept(8, 9) +
                         std::vector<Shaped>{keep_as(reason_02, c[5], amount_field(reason_02)),
                                             keep_as(reason_03, c[6], amount_field(reason_03))} +
                         budget_kind)
                    .sorted_by(budget_body_ ? Columns{col::chet} : Columns{col::chet, kind_of_budget}));
        }
    }

    // The table kept in `g_377`.
    void transfers_377() {
        put(made(u"qf177"_s, source_.month(u"g_377"_s, {1}, {c[4]}),
                 {text_as(TextColumn(u"str_num"), 10, [](ConstRow row) { return str_templ(int(row[col::str_num])); }),
                  keep(c[4]), keep(c[5])})
                .sorted_by(Columns{col::str_num}));
    }

    // 0503372: the programmes' debts by codes and accounts, numbered within a code, with subtotals.
    void programmes_372() {
        const Table rows = source_.month(form("g_172", "g_372"), {1}, {c[2]});
        // A budget body's table carries its further columns as they stand.
        const std::vector<Shaped> further =
            budget_body_ ? std::vector<Shaped>{keep(c[4]), keep(c[5]), keep(c[6])} : std::vector<Shaped>{};
        const auto detail = rows.filter(not_computed);
        const auto section = [&](int number) {
            return detail.filter([&](ConstRow row) { return row.get(col::rasdel).value_or(0) == number; });
        };
        const auto numbered = [&](const char* name, const Table& taken, std::vector<Shaped> codes,
                                  const Columns& keys) {
            Table table =
                made(QString::fromLatin1(name), taken,
                     codes +
                         std::vector<Shaped>{
                             text_as(col::chet, 12,
                                     [](ConstRow row) { return u"1"_s + account_of(row).mid(1, 8) + u"   "_s; }),
                             keep(c[2]), keep(c[3])} +
                         further + std::vector<Shaped>{text_as(pst_text, 3, [](ConstRow) { return QString(); })});
            number_rows(table, pst_text, keys, Numbering::three);
            for (Row row : table) row[col::chet] = row[col::chet].trimmed() + row[pst_text];
            Table totals = subtotals(table, keys);
            table.append(totals);
            put(table.sorted_by(keys + Columns{col::chet}));
        };
        numbered("qf1723", section(3),
                 {text_as(adm, 3, [](ConstRow row) { return part(kod_of(row), 1, 3); }),
                  text_as(col::kod, 17, [](ConstRow row) { return part(kod_of(row), 4, 17) + u"000"_s; })},
                 {adm, col::kod});
        numbered("qf1722", section(2),
                 {text_as(adm, 3, [](ConstRow row) { return part(kod_of(row), 1, 3); }),
                  text_as(col::rasd, 4, [](ConstRow row) { return part(kod_of(row), 4, 7); }),
                  text_as(col::cst, 7, [](ConstRow row) { return part(kod_of(row), 8, 14); }),
                  text_as(col::vid, 3, [](ConstRow row) { return part(kod_of(row), 15, 17); })},
                 {adm, col::rasd, col::cst, col::vid});
        put(made(u"qf172"_s, rows.filter([](ConstRow row) { return !not_computed(row); }),
                 std::vector<Shaped>{text_as(col::chet, 12, [](ConstRow) { return QString(12, u'8'); }),
                                     text_as(adm, 3, [](ConstRow) { return u"000"_s; }),
                                     text_as(col::kod, 17, [](ConstRow) { return QString(17, u'0'); }), keep(c[2]),
                                     keep(c[3])} +
                     further));
    }

    // Rows of `chet` the first nine characters + "888" of each key and account, and "888888888888" of each key.
    static Table subtotals(const Table& table, const Columns& keys) {
        Table by_account = table.structure();
        for (ConstRow row : table) {
            Row copy = by_account.append();
            copy.assign(row, keys + Columns{c[2]});
            copy[col::chet] = row[col::chet].left(9) + u"888"_s;
        }
        by_account = by_account.sum_by(keys + Columns{col::chet}, {c[2]});
        Table by_key = by_account.sum_by(keys, {c[2]});
        for (Row row : by_key) row[col::chet] = QString(12, u'8');
        by_account.append(by_key);
        return by_account;
    }

    // 0503371: the obligations by codes and accounts, and the computed lines.
    void obligations_371() {
        const Table rows = source_.month(form("g_171", "g_371"), {1}, {c[2]});
        const Table detail = rows.filter(not_computed);
        const auto numbered = [&](const char* name, int section, std::vector<Shaped> codes, const Columns& keys) {
            const Table taken =
                detail.filter([&](ConstRow row) { return row.get(col::rasdel).value_or(0) == section; });
            Table table =
                made(QString::fromLatin1(name), taken,
                     std::vector<Shaped>{administrator()} + codes +
                         std::vector<Shaped>{
                             text_as(col::chet, 12, [](ConstRow row) { return account_of(row).right(9) + u"   "_s; }),
                             keep(c[2]), keep(c[3], text_field(c[3], 254)), keep(c[4], text_field(c[4], 10)),
                             text_as(pst_text, 3, [](ConstRow) { return QString(); })});
            number_rows(table, pst_text, trimmed_key(keys), Numbering::three);
            for (Row row : table) row[col::chet] = row[col::chet].trimmed() + row[pst_text];
            Table totals = subtotals(table, keys);
            table.append(totals);
            Table sorted = table.sorted_by(keys + Columns{col::chet});
            sorted.rename_column(col::chet, col::kod);
            put(std::move(sorted));
        };
        numbered("qit171", 2,
                 {text_as(col::rasd, 4, [](ConstRow row) { return part(kod_of(row), 4, 7); }),
                  text_as(col::cst, 7, [](ConstRow row) { return part(kod_of(row), 8, 14); }),
                  text_as(col::vid, 3, [](ConstRow row) { return part(kod_of(row), 15, 17); })},
                 {adm, col::rasd, col::cst, col::vid});
        numbered("qit171is", 3, {text_as(col::rasd, 17, [](ConstRow row) { return part(kod_of(row), 4, 20); })},
                 {adm, col::rasd});
        if (budget_body_) return;
        put(made(u"qit171i"_s, rows.filter([](ConstRow row) { return !not_computed(row); }),
                 {text_as(col::kod, 12, [](ConstRow) { return QString(12, u'8'); }), keep(c[2]),
                  keep(c[3], text_field(c[3], 254)), keep(c[4], text_field(c[4], 10))}));
    }

    // 0503317: the execution of the budget by its incomes, expenses and sources: the plan of the consolidated budget
    // in c4 and c5, of the city districts, the municipal districts and the settlements together in c8 to c10; the
    // execution likewise in c12, c13 and c16 to c18. This system keeps the plan in c6, c10, c13, c14 and c15 (the
    // urban and the rural settlements apart), the execution in c19, c23, c26, c27 and c28.
    void budget_execution_317() {
        execution_317(u"qf_428"_s,
                      {amount_as(4, 6), amount_as(5, 6), zero(6), zero(7), amount_as(8, 10), amount_as(9, 13),
                       sum_as(10, {14, 15}), zero(11), amount_as(12, 19), amount_as(13, 19), zero(14), zero(15),
                       amount_as(16, 23), amount_as(17, 26), sum_as(18, {27, 28}), zero(19)},
                      false);
    }
};

}  // namespace

void prepare_per_form(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made) {
    PerForm(source, settings, made).run();
}

std::vector<QString> run_per_form(const Context& context, SkifSettings& settings) {
    try {
        const std::optional<SkifStart> start = skif_start(context, settings, Transfer::per_form);
        if (!start) return {};
        SkifSource source(context, *start);
        std::vector<Table> tables;
        prepare_per_form(source, settings, tables);
        const SkifData data(context);
        for (const Table& table : tables) data.put(table);
        return write_form_files(context, settings, SkifDates::of(context), data);
    } catch (const Stopped&) {
        return {};
    } catch (const Error& failure) {
        context.dialogs().inform({.text = failure.message(), .title = u"Ошибка"_s, .icon = Icon::error});
        return {};
    }
}

}  // namespace zelmina::skif

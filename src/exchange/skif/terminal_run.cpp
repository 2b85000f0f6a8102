// The Skif-terminal's tables of a local budget: its consolidated forms of the budget's own organisation rows of the
// kinds of support 1, 2 and 3, in the order and under the names of the budget's annual file.

#include "exchange/skif/terminal_run.h"

#include "app/codes.h"
#include "app/context.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "exchange/skif/form_tables.h"
#include "exchange/skif/skif_files.h"
#include "table/lookup.h"

namespace zelmina::skif {
namespace {

using namespace tables;

// The mask of a line of 0503364 as the file reads it, a mark for each of its columns: the plan, the execution, the
// deviation, the percentage and the reason. The form's own mask marks its columns 3 to 9 in their order (the plan,
// the amounts communicated, the execution, the percentage, the deviation, the reason's code and the reason); a
// position that a short mask lacks is open. No mask stays none.
QString skif_mask_364(const QString& own) {
    if (own.isEmpty()) return own;
    QString mask;
    for (const int position : {1, 3, 5, 4, 7}) mask += position <= own.size() ? own[position - 1] : u'9';
    return mask;
}

class Terminal : FormTables {
public:
    using FormTables::FormTables;

    void run() {
        statements();
        programme_324();
        balance();
        closing_certificate();
        execution();
        assets_and_debts();
        balance_changes();
        settlements_125(source_, settings_, made_, Transfer::terminal);
        transfers();
        programmes_372();
        budget_execution_317();
        execution_314();
        obligations_371();
    }

private:
    // The table of a form's consolidated settlements: each line under its code as `st`, and the columns of the
    // budgets of each level, c5 to c10, and their total, c12, as this system keeps them, among c3 to c12.
    void settlements(const QString& name, const QString& form) {
        const auto with_code = [](ConstRow row) { return !kod_of(row).trimmed().isEmpty(); };
        put(made(name, source_.month(form, {1}, amounts(3, 12), with_code),
                 std::vector<Shaped>{text_as(st, 20, [](ConstRow row) { return kod_of(row); })} + kept(3, 12))
                .sorted_by(Columns{st}));
    }

    // Tables 1 to 6: 0503321 and 0503323 under their SKIF codes, and the consolidated settlements.
    void statements() {
        results_321(StatementColumns::numbered);
        settlements(u"qf12102"_s, u"kons_321"_s);
        flows_323(StatementColumns::numbered);
        settlements(u"qf32302"_s, u"kons_323"_s);
    }

    // Tables 9 to 11: 0503320's balance, its off-balance accounts and its settlements.
    void balance() {
        balance_320(BalanceColumns::numbered);
        // The certificate keeps the start of the year in c5 to c14 and the end of the period in c16 to c25.
        const Columns off_tested = amounts(5, 14) + amounts(16, 25);
        const Table off_balance = source_.month(u"g_320"_s, {1}, off_tested, [](ConstRow row) {
            return row[col::str_num] != 0 && !row[TextColumn(u"bal_name")].trimmed().isEmpty();
        });
        put(made(u"qf43002"_s, off_balance, std::vector<Shaped>{text_as(col::chet, 30, account_and_line)} + kept(4, 39))
                .sorted_by(Columns{col::chet}));
        settlements(u"qf43003"_s, u"kons_320"_s);
    }

    // Tables 12 to 15: 0503310 by sections, the account parted into its kind of support, account and article.
    void closing_certificate() {
        const auto length = [&](int section) {
            return source_.code_length(u"templ310"_s, section, IntColumn(u"kol_zn"));
        };
        const int lengths[] = {0, length(1), length(2), length(3)};
        // The certificate's first part; a row saved without its part is taken as of the first.
        const Table rows = source_.month(
            u"kkon_110"_s, {1}, {}, [](ConstRow row) { return row.get(rasds).value_or(0) <= 1 && not_computed(row); });
        std::vector<Shaped> parts{administrator()};
        const auto code = [&](int section) {
            return text_as(col::kod, 17, [&lengths, section](ConstRow row) {
                const QString kod = kod_of(row);
                return shortened(kod, lengths[section], part(kod, 18, 20));
            });
        };
        const Shaped kind = text_as(vfo, 1, [](ConstRow row) { return row[col::chet].left(1); });
        const Shaped account = text_as(col::chet, 5, [](ConstRow row) { return part(row[col::chet], 2, 6); });
        const Shaped article = text_as(st, 3, [](ConstRow row) { return part(row[col::chet], 7, 9); });
        std::vector<Shaped> sums;
        for (int n = 0; n <= 15; ++n) sums.push_back(amount_as(n, n + 2));
        const Columns summed = amounts(0, 15);
        const auto grouped = [&](const char* name, const Table& taken, const std::vector<Shaped>& columns,
                                 const Columns& key) {
            Table table = made(QString::fromLatin1(name), taken, columns + sums).sum_by(key, summed);
            table.set_name(QString::fromLatin1(name));
            put(std::move(table));
        };
        const auto of_section = [&](int section) {
            return rows.filter([section](ConstRow row) {
                return row.get(col::rasdel).value_or(0) == section && amounts_in(row, amounts(2, 5));
            });
        };
        grouped("qf1101", of_section(1), parts + std::vector<Shaped>{code(1), kind, account, article},
                {adm, col::kod, vfo, col::chet, st});
        const Table expenses = rows.filter([](ConstRow row) {
            return (row.get(col::rasdel).value_or(0) == 2 || part(row[col::chet], 2, 5) == u"3040") &&
                   amounts_in(row, amounts(2, 5));
        });
        grouped("qf1102", expenses,
                parts + std::vector<Shaped>{kind, account,
                                            text_as(col::rasd, 4,
                                                    [](ConstRow row) {
                                                        return kod_of(row).trimmed().isEmpty()
                                                                   ? u"0000"_s
                                                                   : part(kod_of(row), 4, 7);
                                                    }),
                                            text_as(col::cst, 7,
                                                    [&lengths](ConstRow row) {
                                                        return kod_of(row).trimmed().isEmpty() || lengths[2] == 4
                                                                   ? u"0000000"_s
                                                                   : part(kod_of(row), 8, 14);
                                                    }),
                                            article},
                {adm, vfo, col::chet, col::rasd, col::cst, st});
        grouped("qf1103", of_section(3), parts + std::vector<Shaped>{code(3), kind, account, article},
                {adm, col::kod, vfo, col::chet, st});

        closing_total(rows);
    }

    // Tables 16 to 21: 0503364 and `g_382`, each row under the mask of its scheme line.
    void execution() {
        require(u"skif364"_s, QString());
        executed(u"g_364"_s, u"templ364"_s, 1, {u"qf1641"_s, u"qf1642"_s, u"qf1643"_s}, false);
        executed(u"g_382"_s, u"templ382"_s, 2, {u"qf1821"_s, u"qf1822"_s, u"qf1823"_s}, true);
    }

    void executed(const QString& form, const QString& scheme, int kind, std::array<QString, 3> names, bool of_382) {
        const Table& lines = source_.base(scheme);
        const auto length = [&](int section) { return source_.code_length(scheme, section, IntColumn(u"kol_zn")); };
        const int lengths[] = {length(1), length(2), length(4)};
        const Lookup masks(lines.has(col::str_num) ? lines : Table(), Columns{col::str_num});
        const auto mask_of = [&](ConstRow row) {
            const auto line = masks.find({row.value(col::str_num)});
            const QString own = line && line->has(maska) ? (*line)[maska].trimmed() : QString();
            return of_382 ? own : skif_mask_364(own);
        };
        // 0503364 is read in the layout in which this system keeps it; `g_382`, which no form of this system
        // writes, in the file's own: the plan, the execution and the deviation in c3 to c5.
        const Columns planned{c[3]};
        const Columns any_amount = of_382 ? amounts(3, 5) : planned_executed_or_apart;
        const auto rows = [&](std::initializer_list<int> sections, const Columns& tested) {
            return source_.month(form, {kind}, tested, [&](ConstRow row) {
                return std::ranges::find(sections, row.get(col::rasdel).value_or(0)) != sections.end();
            });
        };
        const auto computed_line = [](ConstRow row) { return !not_computed(row); };
        const auto columns = [&](Shaped code) {
            return std::vector<Shaped>{std::move(code)} + (of_382 ? kept(3, 5) : plan_and_execution()) +
                   std::vector<Shaped>{
                       reason(), computed(number_field(c[6], 19, 2), [](ConstRow) { return Value(Decimal()); }),
                       text_as(maska, 30, mask_of), keep(col::calc_mark, logical_field(col::calc_mark))};
        };
        // The mask stays only on the computed lines, the percentage is worked out, and the columns that the
        // mask marks "x" are emptied. `g_382`'s tables carry no mark of the computed lines.
        const auto finish = [&](Table table) {
            for (Row row : table) {
                if (!row[col::calc_mark]) row[maska] = u"99999"_s;
                const Decimal plan = absolute(row[c[3]]);
                row.set(c[6], plan.is_zero() ? Value(Decimal()) : Value(absolute(row[c[4]]) * Decimal(100) / plan));
                const QString mask = row[maska].trimmed();
                if (!mask.contains(u'x')) continue;
                const AmountColumn emptied[] = {c[3], c[4], c[5], c[6]};
                for (int p = 0; p < 4; ++p)
                    if (mask.size() > p && mask[p] == u'x') row.set(emptied[p], Value(Decimal()));
                if (mask.size() > 4 && mask[4] == u'x') row[pric] = u" "_s;
            }
            if (of_382) table = table.without({col::calc_mark});
            return table;
        };
        const auto code_at = [](int from, int length) {
            return [from, length](ConstRow row) { return part(kod_of(row), from, from + length - 1); };
        };

        // Incomes.
        Table first =
            made(names[0], rows({1}, of_382 ? any_amount : planned), columns(text_as(col::kod, 20, [&](ConstRow row) {
                     return computed_line(row) ? u"850"_s : code_at(4, lengths[0])(row);
                 })));
        first = of_382 ? first.sum_by(Columns{col::kod}, amounts(3, 5)) : first.sorted_by(Columns{col::kod});
        first.set_name(names[0]);
        put(finish(std::move(first)));

        // Expenses and the result.
        const Table expenses = rows({2, 3}, any_amount);
        if (of_382) {
            put(finish(made(names[1], expenses,
                            columns(text_as(col::kod, 20,
                                            [&](ConstRow row) {
                                                if (computed_line(row))
                                                    return row[col::str_num] == 200 ? u"960"_s : u"790"_s;
                                                return kod_of(row).trimmed().right(3);
                                            })))
                           .sorted_by(Columns{col::kod})));
        } else {
            std::vector<Shaped> with_article = columns(text_as(col::rasdel, 20, [&](ConstRow row) {
                if (kod_of(row).trimmed().isEmpty()) return row[col::str_num] == 200 ? u"9600"_s : u"7900"_s;
                return code_at(4, lengths[1])(row);
            }));
            with_article.insert(with_article.begin() + 1, text_as(col::cst, 1, [](ConstRow) { return u" "_s; }));
            put(finish(made(names[1], expenses, with_article).sorted_by(Columns{col::rasdel, col::cst})));
        }

        // Sources.
        const Table sources = rows({4}, of_382 ? any_amount : planned);
        if (of_382) {
            put(finish(made(names[2], sources, columns(text_as(col::kod, 20, [](ConstRow row) {
                                const QString code = kod_of(row).trimmed();
                                return code.isEmpty() ? u"850"_s : code.right(3);
                            })))));
        } else {
            put(finish(made(names[2], sources,
                            columns(text_as(col::kod, 30,
                                            [&](ConstRow row) {
                                                const QString code = kod_of(row).trimmed().isEmpty()
                                                                         ? u"9000"_s
                                                                         : code_at(4, lengths[2])(row);
                                                return code + QString::number(int(row[col::str_num])).rightJustified(3);
                                            })))
                           .sorted_by(Columns{col::kod})));
        }
    }

    // Tables 22 to 25: 0503368 under the SKIF codes of its lines; tables 26 to 29: 0503369's debts by their sides
    // and kinds of support, every computed line left out.
    void assets_and_debts() {
        assets_468();
        debts_169(u"g_369"_s, {.removed = {u"Всего"_s, u"Итого"_s, u":"_s},
                               .with_totals = false,
                               .kind_column = true,
                               .marks = DebtLayout::Marks::none});
    }

    // Tables 30 to 38: 0503373 and its reasons under the SKIF codes of 0503320's lines, and `g_376`. The form is made
    // for each kind of the members' budgets, whose lines share their codes: the kind, `tip`, goes last, so that
    // each kind's change reaches the file apart.
    void balance_changes() {
        constexpr TextColumn kind_of_budget{u"tip"};
        require(u"skif320"_s, u"возврат"_s);
        for (const KindAndSection& of : changes_tables) {
            const Table rows =
                with_map(source_.month(u"g_373"_s, {of.kind}, {c[3], c[4]},
                                       [&](ConstRow row) { return row.get(col::rasdel).value_or(0) == of.section; }),
                         u"skif320"_s, kst, kbk, false);
            const bool first = of.section == 1 && of.kind == 1;
            // The three columns of each table's layout in its order, then the balances that the change changes and
            // the reasons 03 to 06, so that the file goes with every column of the form.
            const std::vector<Shaped> amounts_in_order =
                first ? kept_with_the_rest({3, 4, 5}, 1, 9) : kept_with_the_rest({5, 3, 4}, 1, 9);
            put(made(QString::fromLatin1(of.name), rows,
                     std::vector<Shaped>{code_from_map(col::chet, 30)} + amounts_in_order +
                         std::vector<Shaped>{text_kept(kind_of_budget, 2)})
                    .sorted_by(Columns{col::chet, kind_of_budget}));
        }
        for (const KindAndSection& of : {KindAndSection{"qf17321", 1, 1}, KindAndSection{"qf17322", 1, 2},
                                         KindAndSection{"qfv17321", 2, 1}, KindAndSection{"qfv17322", 2, 2}}) {
            const Table rows =
                with_map(source_.month(u"g2_373"_s, {of.kind}, {c[2]},
                                       [&](ConstRow row) { return row.get(col::rasdel).value_or(0) == of.section; }),
                         u"skif320"_s, kst, kbk, false);
            const auto or_zeros = [](const char* column, int zeros) {
                return text_as(ColumnName(QString::fromLatin1(column == std::string_view("c3") ? "adm" : "okato")),
                               zeros, [column, zeros](ConstRow row) {
                                   const QString value = text_in(row, ColumnName(QString::fromLatin1(column)));
                                   return value.isEmpty() ? QString(zeros, u'0') : value;
                               });
            };
            put(made(QString::fromLatin1(of.name), rows,
                     {or_zeros("c3", 3), or_zeros("c4", 11), code_from_map(col::chet, 30), keep(c[2]),
                      keep(c[5], text_field(c[5], 254)), text_kept(kind_of_budget, 2)})
                    .sorted_by(Columns{adm, TextColumn(u"okato"), col::chet, kind_of_budget}));
        }
        form_376();
    }

    // Tables 42 and 43: 0503361 and `g_377`.
    void transfers() {
        participants_161(u"g_361"_s, 16);
        const Columns order{col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::str_num};
        put(made(u"qf177"_s, source_.month(u"g_377"_s, {1}, {c[4]}, not_computed),
                 {text_kept(col::ved, 3), text_kept(col::rasd, 4), text_kept(col::cst, 10), text_kept(col::vid, 3),
                  text_kept(col::eco_st, 3),
                  text_as(TextColumn(u"str_num"), 10,
                          [](ConstRow row) { return padded(str_templ(int(row[col::str_num])), 10); }),
                  keep(c[4]), keep(c[5])})
                .sorted_by(order));
    }

    // Tables 44 to 46: 0503372 by codes and accounts.
    void programmes_372() {
        const Table rows = source_.month(u"g_372"_s, {1}, {c[2], c[3]}, not_computed);
        const Shaped kind = text_as(vfo, 1, [](ConstRow row) { return account_of(row).left(1); });
        const Shaped account = text_as(col::chet, 8, [](ConstRow row) { return account_of(row).mid(1, 8); });
        const std::vector<Shaped> amounts_and_number{keep(c[2]), keep(c[3]), keep(c[4]),
                                                     text_as(pst_text, 3, [](ConstRow) { return QString(); })};
        const auto of_section = [&](int section) {
            return rows.filter([section](ConstRow row) { return row.get(col::rasdel).value_or(0) == section; });
        };
        const auto numbered = [&](const char* name, const Table& taken, const std::vector<Shaped>& codes,
                                  const Columns& key, const Columns& subtotal_key, const QString& marker) {
            Table table =
                made(QString::fromLatin1(name), taken, codes + std::vector<Shaped>{kind, account} + amounts_and_number);
            number_rows(table, pst_text, key, Numbering::three);
            Table totals = table.sum_by(subtotal_key, {c[2], c[3]});
            for (Row row : totals) {
                row[pst_text] = marker;
                row.set(c[4], Value());
            }
            table.append(totals);
            put(table.sorted_by(subtotal_key));
        };
        const Shaped administrator_of = text_as(adm, 3, [](ConstRow row) { return part(kod_of(row), 1, 3); });
        numbered("qf172", of_section(3),
                 {administrator_of, text_as(col::kod, 14, [](ConstRow row) { return part(kod_of(row), 4, 17); })},
                 {adm, col::kod}, {adm, col::kod, vfo, col::chet}, u"888"_s);
        numbered("qf172r", of_section(2),
                 {administrator_of, text_as(col::rasd, 4, [](ConstRow row) { return part(kod_of(row), 4, 7); }),
                  text_as(col::cst, 7, [](ConstRow) { return u"0000000"_s; }),
                  text_as(col::vid, 3, [](ConstRow) { return u"000"_s; })},
                 {adm, col::rasd, col::cst, col::vid}, {adm, col::rasd, col::cst, col::vid, vfo, col::chet}, {});

        accounts_total(u"qit172"_s, rows, {c[2], c[3]}, {c[4]});
    }

    // Tables 47 to 50: 0503317 in the SKIF layout of columns c4 to c23, each under the number of its column in the
    // form's layout that the file keeps, where the urban and the rural settlements stand together. This system keeps
    // the plan in c4 and c6 (the consolidated budget), c7 (excluded), c10, c13, c14 and c15 (the city districts,
    // the municipal districts, the urban and the rural settlements), the execution likewise in c17, c19, c20, c23,
    // c26, c27 and c28.
    void budget_execution_317() {
        execution_317(u"f_428"_s,
                      {keep(c[4]),        zero(5),           keep(c[6]),        keep(c[7]),           zero(8),
                       zero(9),           keep(c[10]),       amount_as(11, 13), sum_as(12, {14, 15}), zero(13),
                       amount_as(14, 17), zero(15),          amount_as(16, 19), amount_as(17, 20),    zero(18),
                       zero(19),          amount_as(20, 23), amount_as(21, 26), sum_as(22, {27, 28}), zero(23)},
                      true);
        settlements(u"f_42802"_s, u"kons_317"_s);
    }

    // Tables 51 to 53: the tables of the form kept in `kdoh_314`, `kist_314` and `kras_314`.
    void execution_314() { FormTables::execution_314(u"f_428"_s, kept(4, 12), true); }

    // Tables 54 to 56: 0503371 by codes and accounts.
    void obligations_371() {
        const Table rows = source_.month(u"g_371"_s, {1}, {c[2]}, not_computed);
        const Shaped kind = text_as(vfo, 1, [](ConstRow row) { return account_of(row).left(1); });
        const Shaped account = text_as(col::chet, 8, [](ConstRow row) { return account_of(row).right(8); });
        const std::vector<Shaped> amounts_and_number{keep(c[2]), keep(c[3], text_field(c[3], 254)),
                                                     keep(c[4], text_field(c[4], 10)),
                                                     text_as(pst_text, 3, [](ConstRow) { return QString(); })};
        const auto numbered = [&](const char* name, int section, const std::vector<Shaped>& codes, const Columns& key) {
            const Table taken =
                rows.filter([section](ConstRow row) { return row.get(col::rasdel).value_or(0) == section; });
            Table table = made(
                QString::fromLatin1(name), taken,
                std::vector<Shaped>{administrator()} + codes + std::vector<Shaped>{kind, account} + amounts_and_number);
            number_rows(table, pst_text, trimmed_key(key), Numbering::three);
            Table totals = table.sum_by(key, {c[2]});
            for (Row row : totals) {
                row[pst_text] = u"888"_s;
                row.set(c[3], Value());
                row.set(c[4], Value());
            }
            table.append(totals);
            put(table.sorted_by(key));
        };
        numbered("qit171", 2,
                 {text_as(col::rasd, 4, [](ConstRow row) { return part(kod_of(row), 4, 7); }),
                  text_as(col::cst, 7, [](ConstRow row) { return part(kod_of(row), 8, 14); }),
                  text_as(col::vid, 3, [](ConstRow row) { return part(kod_of(row), 15, 17); })},
                 {adm, col::rasd, col::cst, col::vid, vfo, col::chet});
        numbered("qit171is", 3, {text_as(col::kod, 14, [](ConstRow row) { return part(kod_of(row), 4, 17); })},
                 {adm, col::kod, vfo, col::chet});
        Table totals = made(u"qit171i"_s, rows, {kind, account, keep(c[2])}).sum_by(Columns{vfo, col::chet}, {c[2]});
        totals.add_column(text_field(pst_text, 3));
        totals.add_column(text_field(c[3], 1));
        totals.add_column(text_field(c[4], 1));
        totals.fill(pst_text, u"888"_s);
        totals.fill(c[3], u" "_s);
        totals.fill(c[4], u" "_s);
        totals.set_name(u"qit171i"_s);
        put(std::move(totals));
    }
};

}  // namespace

void prepare_terminal(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made) {
    Terminal(source, settings, made).run();
}

}  // namespace zelmina::skif

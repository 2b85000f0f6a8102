/*
 * Builds the Skif tables of single report forms. For most of them source_.month() reads the saved
 * lines of the given kinds that pass a row test and a test on their amounts, with_map() joins a
 * map of codes where the form needs one, made() shapes the columns, and put() hands the table
 * over. A form that cannot go without its map calls require() before it reads its lines, so tables
 * put earlier in the same run stay. A form with no lines still puts its table, with columns but no
 * rows. expenses_127() and closing_rows() return their table instead, and the caller decides what
 * follows.
 */
#include "exchange/skif/form_tables.h"

#include "app/codes.h"
#include "table/lookup.h"

namespace zelmina::skif::tables {
namespace {

constexpr IntColumn str317{u"str317"}, str314{u"str314"};  // the printed line codes of sources

// The columns of a line of 0503321 or 0503323, and the amounts of which one must not be zero.
struct StatementLine {
    std::vector<Shaped> columns;
    Columns tested;
};

// The numbered layout takes c4 to c16 as they are and fills c17 to c23 with zeros. The other
// layout takes c4 to c6 from the source's c7 to c9, which also go out under their own numbers, so
// only c7 to c9 and c14 to c19 need testing. The columns and the tested amounts must change
// together, or lines would be chosen by amounts that are not sent.
StatementLine statement_line(StatementColumns layout) {
    std::vector<Shaped> columns{keep(col::str_num, integer_field(col::str_num)),
                                keep_as(str_kod, map_code, text_field(str_kod, 30))};
    if (layout == StatementColumns::numbered) {
        columns = columns + kept(4, 16);
        for (int n = 17; n <= 23; ++n) columns.push_back(zero(n));
        return {columns, amounts(8, 16)};
    }
    columns = columns + std::vector<Shaped>{amount_as(4, 7), amount_as(5, 8), amount_as(6, 9)} + kept(7, 9) +
              std::vector<Shaped>{zero(10), zero(11), zero(12), zero(13)} + kept(14, 19) +
              std::vector<Shaped>{zero(20), zero(21)};
    return {columns, amounts(7, 9) + amounts(14, 19)};
}

// The words before the account of this system's total of one account, 401 40 or 401 60, which the total of the
// debts leaves out: taken out, the total stands under its account and not among the eights of the grand total.
const QString account_total = u"Всего по счету "_s;

// A line of expenses of 0503127, 0503128 and their kin: one with its article, or, in the layout that keeps none,
// one with its kind of expense.
bool is_expense_line(ConstRow row) {
    if (!row[col::eco_st].trimmed().isEmpty()) return true;
    // The kind of expense counts only when the article is empty. The column is looked for first
    // because not every source table that comes here has it.
    return row.has(col::vid) && !row[col::vid].trimmed().isEmpty();
}

}  // namespace

// The trimmed values are joined into one text in the order of the columns, with nothing between
// them. Keys that are to match must be built from the same columns in the same order. The list is
// captured by value, so the key function may outlive the caller's list.
KeyOf trimmed_key(const Columns& columns) {
    return [columns](ConstRow row) {
        QString text;
        for (const ColumnName& column : columns) text += row.value(column).to_string().trimmed();
        return Key{Value(text)};
    };
}

// Both amounts lose their sign, so a plan of -200 with 50 executed gives 50 * 100 / 200 = 25. A
// plan of zero gives zero and not a division by zero.
Decimal executed_percent(ConstRow row) {
    const Decimal plan = absolute(row[c[3]]);
    return plan.is_zero() ? Decimal() : absolute(row[c[4]]) * Decimal(100) / plan;
}

// Puts a table of at most one line: the sums of the `summed` columns over all the rows. The
// account is taken from the last row, so the order of the rows matters when their accounts differ.
// Its first character goes to vfo and the next eight to chet: 140110172 becomes 1 and 40110172.
// The `blank` columns get a single space. Without rows there is no last row to read, so the table
// goes with its columns alone.
void FormTables::accounts_total(const QString& name, const Table& rows, const Columns& summed, const Columns& blank) {
    Table total(Fields{text_field(vfo, 1), text_field(col::chet, 8), text_field(pst_text, 3)}, name);
    for (const ColumnName& column : summed) total.add_column(amount_field(column));
    for (const ColumnName& column : blank) total.add_column(text_field(column, 1));
    if (rows.empty()) {
        put(std::move(total));
        return;
    }
    Row sums = total.append();
    sums[vfo] = account_of(rows.back()).left(1);
    sums[col::chet] = account_of(rows.back()).mid(1, 8);
    sums[pst_text] = u"888"_s;
    for (const ColumnName& column : summed) sums.set(column, Value(rows.sum(column)));
    for (const ColumnName& column : blank) sums.set(column, Value(u" "_s));
    put(std::move(total));
}

// The code is copied into the function, so the column does not depend on this object once it is
// made.
Shaped FormTables::administrator() const {
    return text_as(adm, 3, [code = settings_.administrator](ConstRow) { return code; });
}

// The lines are sorted while the code from the map still stands in map_code; the shaped columns
// carry it on as str_kod.
void FormTables::results_321(StatementColumns layout) {
    const StatementLine line = statement_line(layout);
    require(u"skif321"_s, u"возврат"_s);
    put(made(u"qf121"_s,
             with_map(source_.month(u"k_321"_s, {1}, line.tested, is_line), u"skif321"_s, kst, kbk, true)
                 .sorted_by(Columns{map_code}),
             line.columns));
}

// One reading of the form is split into three tables by line number, so the map is joined and the
// lines are sorted once.
void FormTables::flows_323(StatementColumns layout) {
    const StatementLine line = statement_line(layout);
    require(u"skif323"_s, u"возврат"_s);
    const Table flows =
        with_map(source_.month(u"k_323"_s, {1}, line.tested, is_line), u"skif323"_s, col::str_num, kst, true)
            .sorted_by(Columns{map_code});
    const auto lines = [&](const char* name, int from, int to) {
        put(made(QString::fromLatin1(name), flows.filter([&](ConstRow row) {
            const int number = row[col::str_num];
            return number >= from && number <= to;
        }),
                 line.columns));
    };
    lines("qf323d", 1, 209);
    lines("qf323r", 210, 374);
    lines("qf323i", 375, 9999999);
}

void FormTables::balance_320(BalanceColumns layout) {
    const bool numbered = layout == BalanceColumns::numbered;
    // Without its map the balance would go with no line at all, and the file would look complete.
    require(u"skif320"_s, u"возврат"_s);
    // The numbered layout sends the columns as the form keeps them, the start of the year in c5 to c15 and the end
    // of the period in c18 to c28: a line goes when it holds an amount at either date.
    const Columns tested = numbered ? amounts(5, 15) + amounts(18, 28)
                                    : amounts(6, 8) + amounts(13, 18) + amounts(24, 26) + amounts(31, 36);
    const Table rows =
        with_map(source_.month(u"k_320"_s, {1}, tested,
                               [](ConstRow row) { return is_line(row) && !row[col::chet].contains(u"**"); }),
                 u"skif320"_s, kst, kbk, true);
    std::vector<Shaped> columns{code_from_map(col::chet, 30)};
    if (numbered) {
        columns = columns + kept(3, 42);
    } else {
        // The start of the period fills c3 to c20 and the end c21 to c38, each with the same
        // pattern: three columns that repeat the next three, four zeros, six kept amounts and two
        // zeros. So c3 to c5 equal c6 to c8, and c21 to c23 equal c24 to c26. The tested amounts
        // are the columns sent under their own numbers.
        columns = columns + std::vector<Shaped>{amount_as(3, 6), amount_as(4, 7), amount_as(5, 8)} + kept(6, 8) +
                  std::vector<Shaped>{zero(9), zero(10), zero(11), zero(12)} + kept(13, 18) +
                  std::vector<Shaped>{zero(19), zero(20), amount_as(21, 24), amount_as(22, 25), amount_as(23, 26)} +
                  kept(24, 26) + std::vector<Shaped>{zero(27), zero(28), zero(29), zero(30)} + kept(31, 36) +
                  std::vector<Shaped>{zero(37), zero(38)};
    }
    put(made(u"qf130"_s, rows.sorted_by(Columns{map_code}), columns));
}

// Makes one table for each pair of kind and section in assets_tables. The first character of the
// account is dropped and, if asked for, replaced by the digit of the kind: for kind 2, 010100000
// becomes 210100000, or 10100000 without the digit. A line without a section counts as section 0.
void FormTables::assets_268(bool with_kind_digit) {
    for (const KindAndSection& of : assets_tables) {
        const Table rows = source_.month(u"g_268"_s, {of.kind}, amounts(4, 11), [&](ConstRow row) {
            return row.get(col::rasdel).value_or(0) == of.section && !row[col::chet].trimmed().isEmpty();
        });
        const QString digit = with_kind_digit ? QString::number(of.kind) : QString();
        put(made(QString::fromLatin1(of.name), rows,
                 std::vector<Shaped>{
                     text_as(col::chet, 20, [digit](ConstRow row) { return digit + row[col::chet].mid(1); })} +
                     kept(4, 11))
                .sorted_by(Columns{col::chet}));
    }
}

void FormTables::assets_468() {
    // Without its map every line would go without its SKIF code.
    require(u"skif368"_s, u"возврат"_s);
    const Table& map = source_.base(u"skif368"_s);
    const Lookup lines(map.has(col::str_num) ? map : Table(), [](ConstRow row) {
        return Value(Decimal::leading(row.value(col::str_num).to_string().trimmed()).to_int());
    });
    const auto mapped = [&](ConstRow row, const ColumnName& column) {
        const auto line = lines.find({Value(int(row[col::str_num]))});
        return line ? line->value(column).to_string().trimmed() : QString();
    };
    for (const KindAndSection& of : assets_tables) {
        const Table rows = source_.month(u"g_468"_s, {of.kind}, amounts(3, 26),
                                         [&](ConstRow row) { return row.get(col::rasdel).value_or(0) == of.section; });
        put(made(QString::fromLatin1(of.name), rows,
                 std::vector<Shaped>{
                     text_as(col::chet, 30, [&](ConstRow row) { return mapped(row, col::kod); }),
                     text_as(TextColumn(u"str_num"), 10, [&](ConstRow row) { return mapped(row, col::str_num); })} +
                     kept(3, 26))
                .sorted_by(Columns{col::str_num}));
    }
}

// Reads the reports of both kinds once, cleans the account texts, and splits the lines into four
// tables by kind and by the side in dk. The cleaning must come before the split, since the split
// tests the amounts and the texts that the cleaning changes. A memo line here is a computed line
// of section 5.
void FormTables::debts_169(const QString& form, const DebtLayout& layout) {
    const auto is_memo_line = [](ConstRow row) { return !not_computed(row) && row.get(col::rasdel).value_or(0) == 5; };
    Table copy = source_.month(form, {1, 2}, {}, [&](ConstRow row) {
        if (layout.without_memo_lines && is_memo_line(row)) return false;
        return layout.with_totals || kod_of(row).trimmed() != u"Всего";
    });
    // The budget code stands in its own column in some layouts of the form and in c4 in the
    // others.
    const ColumnName code_column = copy.has(kodbk) ? ColumnName(kodbk) : ColumnName(c[4]);
    const auto code_of = [code_column](ConstRow row) { return text_in(row, code_column); };
    for (Row row : copy) {
        // A line without a budget code loses its c3 before the amounts are tested below, so it
        // goes on only if c2 is not zero.
        if (code_of(row).isEmpty()) row.set(c[3], Value(Decimal()));
        QString kod = row[col::kod];
        // This removal has to come before the tests for "Всего" further down: "Всего по счету
        // 140140000" becomes 140140000 and is then treated as an ordinary account. The grand
        // total, which is "Всего" alone, was already kept or left out when the lines were read.
        kod.remove(account_total);
        for (const QString& word : layout.removed) kod.remove(word);
        row[col::kod] = kod.trimmed();
    }
    const auto mark = [&](int column) {
        return layout.marks == DebtLayout::Marks::ones
                   ? computed(number_field(c[column], 1), [](ConstRow) { return Value(1); })
                   : keep(c[column]);
    };
    struct Side {
        const char* name;
        int kind;
        QStringView side;
    };
    for (const Side& side :
         {Side{"qf1691", 1, u"к"}, Side{"qf1692", 2, u"к"}, Side{"qf1693", 1, u"д"}, Side{"qf1694", 2, u"д"}}) {
        // The copy holds lines of both kinds, and the report's id tells them apart. An id of 0
        // means there is no report of this kind: no line passes, and the table goes empty.
        const int id = source_.start().ids[side.kind];
        const Table rows = copy.filter([&](ConstRow row) {
            if (id == 0 || row[col::org_id] != id || row[dk].trimmed() != side.side) return false;
            if (!amounts_in(row, {c[2], c[3]})) return false;
            // The subtotals of an account: "Итого:", or as this system writes them, "Итого по коду счета: ...".
            return layout.with_totals ? !row[col::kod].contains(u"Итого") : not_computed(row);
        });
        const QString digit = QString::number(side.kind);
        std::vector<Shaped> columns{text_as(code, 4, debt_code)};
        if (layout.kind_column) columns.push_back(text_as(vfo, 1, [digit](ConstRow) { return digit; }));
        // The first character of the account gives way to the digit of the kind, or is only
        // dropped when vfo carries the digit. For kind 2, 120551000 becomes 220551000, or 20551000
        // with 2 in vfo. The grand total takes the layout's own code instead.
        columns.push_back(text_as(col::kod, 30, [&layout, digit](ConstRow row) {
            if (layout.with_totals && kod_of(row).contains(u"Всего")) return layout.total_code;
            return (layout.kind_column ? QString() : digit) + kod_of(row).mid(1);
        }));
        columns.push_back(keep(c[2]));
        columns.push_back(keep(c[3]));
        if (layout.marks != DebtLayout::Marks::none) {
            columns.push_back(mark(5));
            columns.push_back(mark(6));
        }
        // Lines that share the code and the account after this shaping are added up into one, in
        // c2 and c3. With a kind column the kind belongs to the key, as the account no longer
        // shows it.
        const Columns key = layout.kind_column ? Columns{code, vfo, col::kod} : Columns{code, col::kod};
        Table table = made(QString::fromLatin1(side.name), rows, columns).sum_by(key, {c[2], c[3]});
        table.set_name(QString::fromLatin1(side.name));
        put(std::move(table));
    }
}

void FormTables::form_376() {
    require(u"skif176"_s, u"Возврат"_s);
    const Table rows =
        with_map(source_.month(u"g_376"_s, {1}, amounts(3, 5), [](ConstRow row) { return row[col::str_num] != 999; }),
                 u"skif176"_s, col::str_num, col::kod, false);
    // The amounts move down by two: the form's c3 to c5 go out as c1 to c3.
    put(made(u"qf176"_s, rows.sorted_by(Columns{map_code}),
             {code_from_map(strn, 30), amount_as(1, 3), amount_as(2, 4), amount_as(3, 5)}));
}

// The amounts are tested from c2 to the column before `last`, while `last` itself is also sent. A
// line with an amount only in `last` therefore does not go.
void FormTables::participants_161(const QString& form, int last) {
    put(made(u"qf161"_s, source_.month(form, {1}, amounts(2, last - 1)),
             std::vector<Shaped>{text_as(col::kod, 30, [](ConstRow row) { return participant_code(row) + u"00"_s; })} +
                 kept(2, last))
            .sorted_by(Columns{col::kod}));
}

// Puts three tables named by the prefix with d, i or r: incomes, sources and expenses. They are
// read from sections 1, 3 and 2 of the scheme in templ317. `columns` follow the code, which is
// always the first column.
void FormTables::execution_317(const QString& prefix, const std::vector<Shaped>& columns, bool annual_file) {
    const Table& scheme = source_.base(u"templ317"_s);
    // Gives the row test for one section: the line's trimmed code must stand in that section of
    // the scheme. Outside the annual file a scheme line marked iskl does not count, and a scheme
    // without that column counts as unmarked. The annual file takes marked lines too and refuses
    // only line number 0.
    const auto in_scheme = [&scheme, annual_file](int section) {
        return [&scheme, annual_file, section](ConstRow row) {
            if (annual_file ? row[col::str_num] == 0 : !is_line(row)) return false;
            const QString code = kod_of(row).trimmed();
            return scheme.any([&](ConstRow line) {
                return line[col::kod].trimmed() == code && line[col::rasdel] == section &&
                       (annual_file || !line.get(FlagColumn(u"iskl")).value_or(false));
            });
        };
    };
    // A line goes with a plan or an execution of the consolidated budget or of a level's budgets.
    const Columns tested{c[6], c[10], c[13], c[14], c[15], c[19], c[23], c[26], c[27], c[28]};
    const std::vector<Shaped> with_code = std::vector<Shaped>{text_kept(col::kod, 20)} + columns;

    Table incomes = made(prefix + u"d"_s, source_.month(u"kdoh_317"_s, {1}, tested, in_scheme(1)), with_code)
                        .sorted_by(Columns{col::kod});
    for (Row row : incomes) {
        const QString code = row[col::kod];
        // Where characters 4 and 5 are 87, the sixth becomes 0: a code that starts with 00087654
        // then starts with 00087054. This follows the sorting, so the lines keep the order of
        // their former codes.
        if (part(code, 4, 5) == u"87") row[col::kod] = code.left(5) + u"0"_s + code.mid(6);
    }
    put(std::move(incomes));

    Table sources =
        made(prefix + u"i"_s,
             source_.month(u"kist_317"_s, {1}, tested,
                           [&](ConstRow row) { return in_scheme(3)(row) && row.get(str317).value_or(0) != 999; }),
             with_code + std::vector<Shaped>{keep(str317, integer_field(str317))})
            .sorted_by(Columns{col::kod});
    // Lines above 750 take 57 in the group of their code first, so that one of them without a code keeps that
    // mark and does not go under the code of all sources.
    for (Row row : sources) {
        const QString code = row[col::kod];
        if (row[str317] > 750) row[col::kod] = code.left(3).leftJustified(3) + u"57"_s + code.mid(5);
        if (QString(row[col::kod]).trimmed().isEmpty()) row[col::kod] = u"00090000000000000000"_s;
    }
    if (annual_file) {
        // The annual file repeats these lines under a second code. The copies are taken after the
        // marks above, so a line whose group became 57 no longer matches, and they stand at the
        // end, after the sorted lines.
        Table copies = sources.filter([](ConstRow row) { return kod_of(row).trimmed() == u"00001050000000000000"; });
        for (Row row : copies) row[col::kod] = u"0000100000000000000А"_s;
        sources.append(copies);
    }
    put(std::move(sources));

    put(made(prefix + u"r"_s,
             source_.month(u"kras_317"_s, {1}, tested,
                           [&](ConstRow row) {
                               // The budget's annual file takes every line of expenses but those of the codes of 96.
                               if (annual_file) return row[col::str_num] != 0 && part(kod_of(row), 4, 5) != u"96";
                               // Outside the annual file an expense must stand unmarked in section
                               // 2 of the scheme, like the other two tables.
                               return in_scheme(2)(row);
                           }),
             with_code)
            .sorted_by(Columns{col::kod}));
}

// Works as execution_317() does but on the reports of kind 2, without a scheme: the line number
// alone decides, and sources also leave out code 999. The tables are named by the prefix with dv,
// iv and rv.
void FormTables::execution_314(const QString& prefix, const std::vector<Shaped>& columns, bool annual_file) {
    const Columns tested{c[6], c[9], c[12]};
    const std::vector<Shaped> with_code = std::vector<Shaped>{text_kept(col::kod, 20)} + columns;
    const RowTest with_line = [](ConstRow row) { return row[col::str_num] != 0; };
    put(made(prefix + u"dv"_s, source_.month(u"kdoh_314"_s, {2}, tested, with_line), with_code)
            .sorted_by(Columns{col::kod}));
    const Table sources = source_.month(u"kist_314"_s, {2}, tested, [](ConstRow row) {
        return row[col::str_num] != 0 && row.get(str314).value_or(0) != 999;
    });
    if (annual_file) {
        put(made(prefix + u"iv"_s, sources, with_code).sorted_by(Columns{col::kod}));
    } else {
        // Only this branch needs the map, so the annual file can be made without it. The incomes
        // have been put by now and stay if the map is missing.
        require(u"skif314"_s, QString(), u"Выполните в сервисе Обновление схем отчетов"_s);
        std::vector<Shaped> mapped = with_code;
        // The first column of with_code is the code, and here it is replaced by the one from the
        // map. A line for which the map gives no code keeps its own.
        mapped[0] = text_as(col::kod, 20, [](ConstRow row) {
            const QString code = row.value(map_code).to_string().trimmed();
            return code.isEmpty() ? kod_of(row) : code;
        });
        put(made(prefix + u"iv"_s, with_map(sources, u"skif314"_s, col::str_num, col::kod, false), mapped)
                .sorted_by(Columns{col::kod}));
    }
    put(made(prefix + u"rv"_s, source_.month(u"kras_314"_s, {2}, tested, with_line), with_code)
            .sorted_by(Columns{col::kod}));
}

// Returns the expenses added up by administrator, section, target article, kind and article. A
// line needs a plan, a limit or an execution in one of the five tested columns; one with only
// fact, p_saldo or l_saldo is left out.
Table FormTables::expenses_127(const QString& no_article) {
    constexpr AmountColumn plan{u"plan"}, limit{u"limit"}, k_fact{u"k_fact"}, b_fact{u"b_fact"}, n_fact{u"n_fact"},
        fact{u"fact"}, p_saldo{u"p_saldo"}, l_saldo{u"l_saldo"};
    // An empty code becomes zeros, as many as asked for, so an empty section goes as 0000 and
    // falls into one group with lines that already say 0000.
    const auto or_zeros = [](const ColumnName& column, int width, int zeros) {
        return text_as(column, width, [column, zeros](ConstRow row) {
            const QString value = text_in(row, column);
            return value.isEmpty() ? QString(zeros, u'0') : value;
        });
    };
    const auto sum_of = [](int column, const AmountColumn& source) {
        return keep_as(amount(column), source, amount_field(amount(column)));
    };
    // This system's target articles have ten characters; seven zeros stand for none.
    Table expenses =
        made(u"qras"_s, source_.month(u"kras_127"_s, {1}, {plan, limit, k_fact, b_fact, n_fact}, is_expense_line),
             {administrator(), or_zeros(col::rasd, 4, 4), or_zeros(col::cst, 10, 7), or_zeros(col::vid, 3, 3),
              text_as(st, 3,
                      [no_article](ConstRow row) {
                          const QString article = row[col::eco_st].trimmed();
                          return article.isEmpty() ? no_article : article;
                      }),
              sum_of(0, plan), sum_of(1, limit), sum_of(2, k_fact), sum_of(3, b_fact), sum_of(4, n_fact),
              sum_of(5, fact), sum_of(6, p_saldo), sum_of(7, l_saldo),
              keep(col::calc_mark, logical_field(col::calc_mark))})
            .sum_by(Columns{adm, col::rasd, col::cst, col::vid, st}, amounts(0, 7));
    expenses.set_name(u"qras"_s);
    return expenses;
}

// Puts the expenses, the sources and one line with the total of both. The total is taken from the
// tables as sent, after the amounts of the computed lines have been cleared, so that those amounts
// are not counted twice.
void FormTables::obligations_128(const ObligationNames& names) {
    Table expenses = made(names.expenses, source_.month(u"kras_128"_s, {1}, amounts(4, 12), is_expense_line),
                          std::vector<Shaped>{administrator(), text_kept(col::rasd, 5), text_kept(col::cst, 11),
                                              text_kept(col::vid, 4),
                                              text_as(st, 4, [](ConstRow row) { return row[col::eco_st]; })} +
                              kept(4, 12) + std::vector<Shaped>{keep(col::calc_mark, logical_field(col::calc_mark))})
                         .sorted_by(Columns{adm, col::rasd, col::cst, col::vid, st});
    // The computed lines keep the plan or the limit only where the ordinary lines have none.
    const bool planned = !expenses.sum(c[4], not_computed).is_zero();
    // Both sums are taken before the loop and over ordinary lines only. If these hold a plan of
    // 500 and no limit, the computed lines lose their c4 and keep their c5. Their c6 to c12 are
    // cleared in either case.
    const bool approved = !expenses.sum(c[5], not_computed).is_zero();
    for (Row row : expenses) {
        if (not_computed(row)) continue;
        if (planned) row.set(c[4], Value(Decimal()));
        if (approved) row.set(c[5], Value(Decimal()));
        for (int n = 6; n <= 12; ++n) row.set(c[n], Value(Decimal()));
    }
    // The table is not moved away here, because the total below still reads it; the same holds for
    // the sources.
    put(expenses);
    const Table sources =
        made(names.sources, source_.month(u"kist_128"_s, {1}, amounts(4, 12), not_computed),
             std::vector<Shaped>{administrator(),
                                 text_as(col::kod, 17, [](ConstRow row) { return part(kod_of(row), 4, 20); })} +
                 kept(4, 12))
            .sorted_by(Columns{adm});
    put(sources);
    Table total(Fields{text_field(adm, 3), text_field(col::kod, 17)}, names.total);
    for (int n = 4; n <= 12; ++n) total.add_column(amount_field(c[n]));
    // The total has a line as soon as either table has one.
    if (expenses.empty() && sources.empty()) {
        put(std::move(total));
        return;
    }
    Row sums = total.append();
    sums[adm] = settings_.administrator;
    // The code is filled with zeros on the left to 17 characters: 00000000000000960.
    sums[col::kod] = u"960"_s.rightJustified(17, u'0');
    for (int n = 4; n <= 12; ++n) sums.set(c[n], Value(expenses.sum(c[n]) + sources.sum(c[n])));
    put(std::move(total));
}

// Copies the lines with an amount in c2 to c5 into the layout of the closing tables. The kind, the
// first character of the account, is also set apart in vfo, while chet keeps the whole account.
Table FormTables::closing_rows(const Table& rows, const QString& administrator) {
    Fields fields{text_field(adm, 3), text_field(col::kod, 20), text_field(vfo, 1), text_field(col::chet, 9),
                  integer_field(col::rasdel)};
    for (int n = 0; n <= 15; ++n) fields.push_back(amount_field(c[n]));
    Table taken(fields);
    for (ConstRow row : rows) {
        if (!amounts_in(row, amounts(2, 5))) continue;
        Row out = taken.append();
        out[adm] = administrator;
        out[col::kod] = kod_of(row);
        out[vfo] = row[col::chet].left(1);
        out[col::chet] = row[col::chet];
        out[col::rasdel] = int(row[col::rasdel]);
        for (int n = 0; n <= 15; ++n) {
            const ColumnName source = amount(n + 2);
            // Amounts move down by two: c2 to c9 become c0 to c7. The columns c8 to c15, and those
            // the source does not have, are set to zero.
            out.set(c[n], n <= 7 && row.has(source) ? row.value(source) : Value(Decimal()));
        }
    }
    return taken;
}

// A line with a section of its own belongs to that section alone. A line of section 0 is placed by
// characters 7 to 9 of its account, for example 172 in 140110172: tspgs must list that article
// under the section. Article 000 passes for any section but 3, and section 3 takes only lines
// numbered so. One line of section 0 can thus belong to several sections.
bool FormTables::in_closing_section(ConstRow row, int section) {
    const int own = row[col::rasdel];
    if (own == section) return true;
    if (own != 0 || section == 3) return false;
    const QString article = part(row[col::chet], 7, 9);
    return article == u"000" || source_.base(u"tspgs"_s).any([&](ConstRow line) {
        return line[st].trimmed() == article && line[col::rasdel] == section;
    });
}

// Sums c2 to c17 of the rows into c0 to c15, with zero for a column they lack. The shift by two is
// the one closing_rows() makes, so rows that have already been through it would be shifted twice.
void FormTables::closing_total(const Table& rows) {
    Table total(Fields{}, u"qf1104"_s);
    for (int n = 0; n <= 15; ++n) total.add_column(amount_field(c[n]));
    total.add_column(text_field(col::kod, 20));
    if (rows.empty()) {
        put(std::move(total));
        return;
    }
    Row sums = total.append();
    for (int n = 0; n <= 15; ++n) {
        const ColumnName source = amount(n + 2);
        sums.set(c[n], rows.has(source) ? Value(rows.sum(source)) : Value(Decimal()));
    }
    // The line of the total is marked by a code of twenty eights.
    sums[col::kod] = QString(20, u'8');
    put(std::move(total));
}

}  // namespace zelmina::skif::tables

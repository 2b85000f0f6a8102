// The Skif3 tables of a budget body's annual report. Where this system keeps a form's columns otherwise than the
// tables name them, the reads below map them: 0503121's budget activity, temporary disposal and total are its
// c4, c5 and c6 (a budget body has no income-generating activity), 0503130's and 0503230's are c3 to c5 at the
// start of the year and c6 to c8 at its end, 0503164's execution and deviation are its c5 and c7, and 0503184's
// sources are the section 3 of its incomes' table.

#include "exchange/skif/skif3_run.h"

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

// Columns under their names in this system's tables. The amounts are renamed to numbered columns
// by sum_of, except `limit`, which 0503164 carries under its own name until the limits have stood
// in for missing plans.
constexpr AmountColumn plan{u"plan"}, limit{u"limit"}, k_fact{u"k_fact"}, b_fact{u"b_fact"}, n_fact{u"n_fact"},
    fact{u"fact"}, saldo{u"saldo"};
constexpr TextColumn bchet{u"bchet"}, ed_izm{u"ed_izm"}, okato{u"okato"}, pr{u"pr"};

// Fills the numbered column of the file's table from a source column of another name: sum_of(3,
// plan) puts `plan` into c3. Where the source column is itself numbered, amount_as does the same
// from a number.
Shaped sum_of(int column, const AmountColumn& source) {
    return keep_as(amount(column), source, amount_field(amount(column)));
}

// A blank code part becomes a run of zeros, so that rows without it share one key in the sums.
// Text that is not blank goes through as it stands, neither trimmed nor padded: or_zeros("12", 4)
// stays "12".
QString or_zeros(QStringView text, int count) {
    return text.trimmed().isEmpty() ? QString(count, u'0') : text.toString();
}

// "960" or another total's code, padded on the left with zeros to the length of a code.
QString code_of_total(const char* digits) {
    // For "960" the result is fourteen zeros and 960, 17 characters in all. A longer text would
    // not be cut, since rightJustified only pads here.
    return QString::fromLatin1(digits).rightJustified(17, u'0');
}

// One method for a form or a group of related forms: it reads the month's rows through source_,
// shapes them with made() and hands the finished tables to put(). The class adds no fields to
// FormTables, so no method depends on another having run before it, and prepare_skif3_part can
// call one by itself.
class Skif3 : public FormTables {
public:
    using FormTables::FormTables;

    // The order of the calls is the order in which the tables are put. The maps are required
    // inside the methods, so a run that stops at a question about a map has already put the tables
    // of the calls above it.
    void run() {
        results();
        cash_178();
        programme_324(true);
        balances();
        closing();
        execution_164();
        execution_182();
        assets_268(false);
        debts();
        balance_changes();
        form_176();
        incomes_127();
        expenses_127();
        result_127();
        sources_of_127();
        execution_137();
        settlements_125(source_, settings_, made_, Transfer::skif3);
        participants_161(u"g_161"_s, 8);
        notes();
        outlook_184();
        transfers_177();
        debts_172();
        obligations_128({u"qr128"_s, u"qi128"_s, u"qit128"_s});
        execution_138();
        obligations_171();
    }

    // The administrator for a row with no source row behind it, as the total in outlook_184. The
    // other tables take it from the shaped column administrator().
    QString adm_of() const { return settings_.administrator; }

    // 0503121 under its SKIF codes.
    void results() {
        // The question about the map comes before with_map reads it, here and in the other methods
        // that use a map.
        require(u"skif121"_s, u"возврат"_s);
        const Table rows =
            with_map(source_.month(u"k_121"_s, {1}, {c[4], c[5], c[6]}, is_line), u"skif121"_s, kst, kbk, true);
        // The rows are sorted while they still have map_code, because the shaped table carries the
        // code as str_kod. The file's c0, c2 and c3 come from c4, c5 and c6, and c1, the activity
        // that a budget body lacks, is filled with zeros.
        put(made(u"qf121"_s, rows.sorted_by(Columns{map_code}),
                 {keep(col::str_num, integer_field(col::str_num)), code_from_map(str_kod, 30), amount_as(0, 4), zero(1),
                  amount_as(2, 5), amount_as(3, 6)}));
    }

    // 0503178: the cash of each kind by accounts and bank accounts, numbered within an account.
    void cash_178() {
        // The number picks the kind of support in g_178 and the letter goes into the table's name,
        // so kind 2 and section 1 make qf178v1. With three sections to a kind the method puts nine
        // tables.
        const std::pair<int, const char*> kinds[] = {{1, "b"}, {2, "v"}, {3, "t"}};
        for (const auto& [kind, letter] : kinds) {
            const QString stem = u"qf178"_s + QString::fromLatin1(letter);
            for (int section = 1; section <= 2; ++section) {
                // Computed rows are left out because the totals by account are made below; taking
                // both would count the same cash twice.
                const Table rows = source_.month(u"g_178"_s, {kind}, amounts(3, 6), [section](ConstRow row) {
                    return not_computed(row) && row.get(col::rasdel).value_or(0) == section;
                });
                // The account is cut in two: its first character becomes vfo and the rest chet, so
                // "120111" gives "1" and "20111". The number column starts empty and is filled by
                // number_rows once the rows exist.
                Table table =
                    made(stem + QString::number(section), rows,
                         std::vector<Shaped>{
                             administrator(), text_as(vfo, 1, [](ConstRow row) { return row[col::chet].left(1); }),
                             text_as(col::chet, 8, [](ConstRow row) { return row[col::chet].mid(1); }),
                             text_kept(bchet, 254), text_as(pst_text, 10, [](ConstRow) { return QString(); })} +
                             kept(3, 6));
                // Numbering comes before the totals are added, so a total does not take a number
                // of its own. It carries 888, padded to 10 characters, where the other rows have
                // their number.
                number_rows(table, pst_text, Columns{vfo, col::chet}, Numbering::line_text);
                Table totals = table.sum_by(Columns{adm, vfo, col::chet}, amounts(3, 6));
                for (Row row : totals) {
                    row[bchet] = QString();
                    row[pst_text] = padded(str_templ(888), 10);
                }
                // The totals were summed from the detail rows above; appending them first would
                // have put them into their own sums. The sort then brings a total next to the rows
                // of its account.
                table.append(totals);
                put(table.sorted_by(Columns{adm, vfo, col::chet, bchet, pst_text}));
            }
            // Section 3 is taken whole, computed rows included, and gets no numbers or added
            // totals. Its rows have eights for the account and a single space for the bank
            // account.
            const Table rows = source_.month(u"g_178"_s, {kind}, amounts(3, 6),
                                             [](ConstRow row) { return row.get(col::rasdel).value_or(0) == 3; });
            put(made(stem + u"3"_s, rows,
                     std::vector<Shaped>{administrator(), text_as(col::chet, 8, [](ConstRow) { return u"88888888"_s; }),
                                         text_as(bchet, 1, [](ConstRow) { return u" "_s; })} +
                         kept(3, 6)));
        }
    }

    // 0503130 and 0503230 under their SKIF codes, and their off-balance accounts.
    void balances() {
        // Shared by the two balances, which differ in table name, source form and map. Rows whose
        // account contains "**" are dropped before the map is applied.
        const auto balance = [&](const char* name, const QString& form, const QString& map) {
            require(map, u"возврат"_s);
            const Table rows =
                with_map(source_.month(form, {1}, amounts(3, 8),
                                       [](ConstRow row) { return is_line(row) && !row[col::chet].contains(u"**"); }),
                         map, kst, kbk, true);
            // The file has four columns for the start of the year and four for its end, this
            // system three and three. So c3, c4, c5 go to c0, c2, c3, and c6, c7, c8 go to c4, c6,
            // c7, while c1 and c5, the activity that a budget body lacks, stay zero.
            put(made(
                QString::fromLatin1(name), rows.sorted_by(Columns{map_code}),
                {keep(col::str_num, integer_field(col::str_num)), code_from_map(str_kod, 30), amount_as(0, 3), zero(1),
                 amount_as(2, 4), amount_as(3, 5), amount_as(4, 6), zero(5), amount_as(6, 7), amount_as(7, 8)}));
        };
        balance("qf130", u"k_130"_s, u"skif130"_s);
        balance("qf230", u"k_230"_s, u"skif230"_s);
        // A row counts as an off-balance account when its `bal_name` is not blank. No map is
        // needed here: the code is put together from the row's own account and line by
        // account_and_line.
        const Table off = source_.month(u"g_130"_s, {1}, amounts(4, 9),
                                        [](ConstRow row) { return !row[TextColumn(u"bal_name")].trimmed().isEmpty(); });
        put(made(u"qf1302"_s, off, std::vector<Shaped>{text_as(col::kod, 30, account_and_line)} + kept(4, 9))
                .sorted_by(Columns{col::kod}));
        require(u"skif2302"_s, u"возврат"_s);
        const Table& codes = source_.base(u"skif2302"_s);
        // The key is the trimmed account with the line number, and the searches below must build
        // it in the same way or nothing is found. A map without an account column gives an empty
        // lookup; then no row of g_230 matches and qf2302 goes out without rows.
        const Lookup by_line(codes.has(col::chet) ? codes : Table(), [](ConstRow row) {
            return Key{Value(row[col::chet].trimmed()), Value(int(row[col::str_num]))};
        });
        const auto code_of = [&](ConstRow row) {
            const auto found = by_line.find({Value(row[col::chet].trimmed()), Value(int(row[col::str_num]))});
            return found ? (*found)[col::kod].trimmed() : QString();
        };
        // Rows that the map does not name are left out here, so code_of finds a code row for each
        // row that reaches it. Its empty result is a fallback for a lookup that fails.
        const Table separated = source_.month(u"g_230"_s, {1}, amounts(4, 9), [&](ConstRow row) {
            return by_line.contains({Value(row[col::chet].trimmed()), Value(int(row[col::str_num]))});
        });
        put(made(u"qf2302"_s, separated, std::vector<Shaped>{text_as(col::kod, 30, code_of)} + kept(4, 9))
                .sorted_by(Columns{col::kod}));
    }

    // 0503110, each row with its kind of activity, the first digit of its account, in `vfo`.
    void closing() {
        // The scheme table says how many characters of the budget code a section of 0503110 shows.
        // The number decides how far the codes are shortened, and so which rows fall together in
        // the sums.
        const auto length = [&](int section) {
            return source_.code_length(u"templ10"_s, section, IntColumn(u"kol_zn_ex"));
        };
        // The first element is a filler, so that the array can be indexed by the section's own
        // number, 1 to 3.
        const int lengths[] = {0, length(1), length(2), length(3)};
        // The unshaped rows are kept in a variable of their own because closing_total at the end
        // reads them again, apart from the rows that closing_rows prepares for the three sections.
        const Table rows = source_.month(u"kgr_110"_s, {1}, {}, not_computed);
        const Table accounts = closing_rows(rows, settings_.administrator);
        // The account is read by position, counted from 1: character 1 is the kind of activity, 2
        // to 6 the account, 7 to 9 the article. So "140110172" gives chet "40110" here and st
        // "172" in the next column.
        const Shaped account = text_as(col::chet, 5, [](ConstRow row) { return part(row[col::chet], 2, 6); });
        const Shaped article = text_as(st, 3, [](ConstRow row) { return part(row[col::chet], 7, 9); });
        // With `zeros_when_empty` a blank budget code becomes 17 zeros, as section 1 asks. Section
        // 3 passes false, so that its blank codes go through `shortened` like the others.
        // `lengths` is held by reference, so these columns must not be used after the method
        // returns.
        const auto code = [&](int section, bool zeros_when_empty) {
            return text_as(col::kod, 17, [&lengths, section, zeros_when_empty](ConstRow row) {
                const QString kod = kod_of(row);
                if (kod.trimmed().isEmpty() && zeros_when_empty) return QString(17, u'0');
                return shortened(kod, lengths[section], part(kod, 18, 20));
            });
        };
        const Columns summed = amounts(0, 15);
        // Takes the rows of one section, shapes them and adds up the rows that have become equal
        // under the shortened codes. `key` has to name each code column of `columns`, or rows with
        // different codes would be merged. The name is set again after the sum, on the table that
        // is put.
        const auto grouped = [&](const char* name, int section, const std::vector<Shaped>& columns,
                                 const Columns& key) {
            const Table taken = accounts.filter([&](ConstRow row) { return in_closing_section(row, section); });
            Table table = made(QString::fromLatin1(name), taken, columns + kept(0, 15)).sum_by(key, summed);
            table.set_name(QString::fromLatin1(name));
            put(std::move(table));
        };
        grouped("qf1101", 1, {text_kept(adm, 3), code(1, true), text_kept(vfo, 1), account, article},
                {adm, col::kod, vfo, col::chet, st});
        grouped("qf1102", 2,
                {text_kept(adm, 3), text_kept(vfo, 1), account,
                 text_as(col::rasd, 4,
                         [](ConstRow row) {
                             // Section 2 shows the code in parts instead of as one text:
                             // characters 4 to 7 here and 8 to 14 in the next column.
                             // "18701130020400012211" gives "0113" and "0020400", and a blank code
                             // gives zeros in both.
                             return kod_of(row).trimmed().isEmpty() ? u"0000"_s : part(kod_of(row), 4, 7);
                         }),
                 text_as(col::cst, 7,
                         [&lengths](ConstRow row) {
                             // A code length of 4 means that the scheme stops after the first
                             // part. The target article is then zeros even when the row has one,
                             // and sum_by joins the rows that differed in it.
                             return kod_of(row).trimmed().isEmpty() || lengths[2] == 4 ? u"0000000"_s
                                                                                       : part(kod_of(row), 8, 14);
                         }),
                 article},
                {adm, vfo, col::chet, col::rasd, col::cst, st});
        grouped("qf1103", 3, {text_kept(adm, 3), text_kept(vfo, 1), code(3, false), account, article},
                {adm, vfo, col::kod, col::chet, st});

        // The total is made from the source rows, not from the three tables above, so the
        // shortening of their codes has no effect on it.
        closing_total(rows);
    }

    // 0503164: the lines whose execution falls below the scheme's threshold, from 0503127 where it has plans.
    void execution_164() {
        require(u"skif164"_s, QString());
        const auto option = [&](int section, const char* field) {
            return source_.code_length(u"templ64"_s, section, IntColumn(QString::fromLatin1(field)));
        };
        // Both arrays are indexed by the section of 0503164. Section 3, the result, has zeros
        // because its row goes out with the totals, which are not held against a threshold.
        const int threshold[] = {0, option(1, "proc_ot_ex"), option(2, "proc_ot_ex"), 0, option(4, "proc_ot_ex")};
        const int length[] = {0, option(1, "kol_zn_ex"), option(2, "kol_zn_ex"), 0, option(4, "kol_zn_ex")};
        const auto code_of = [](const QString& kod, int length) { return shortened(kod, length, u"000"_s); };
        // The comparison is strict: with a threshold of 95 a line at 94.99 percent is listed and
        // one at exactly 95 is not.
        const auto below = [](const Decimal& percent, int threshold) { return percent < Decimal(threshold); };
        const std::vector<Shaped> tail{reason(), keep(col::calc_mark, logical_field(col::calc_mark))};

        // Incomes.
        const auto income_code = [&](ConstRow row) { return code_of(kod_of(row), length[1]); };
        // The first choice is 0503127, which has no reasons for a deviation, so `pric` is blank.
        // c5 is a placeholder here: the deviation is worked out in below_or_total, after the rows
        // of one shortened code have been added up.
        Table incomes =
            made(u"qf1641"_s,
                 source_.month(u"kdoh_127"_s, {1}, {plan, fact},
                               [](ConstRow row) {
                                   // The computed row with this code is the total of the incomes
                                   // and is let in on purpose. It keeps its calculation mark, by
                                   // which below_or_total later retains it whatever its percent.
                                   return not_computed(row) || kod_of(row).trimmed() == u"00085000000000000000";
                               }),
                 {administrator(), text_as(col::kod, 17, income_code), sum_of(3, plan), sum_of(4, fact), zero(5),
                  text_as(pric, 254, [](ConstRow) { return QString(); }),
                  keep(col::calc_mark, logical_field(col::calc_mark))})
                .sum_by(Columns{adm, col::kod}, amounts(3, 5));
        // When the plans taken from 0503127 add up to zero there is nothing to measure execution
        // against, and the incomes are read again from 0503164 itself, this time with their
        // reasons.
        if (incomes.sum(c[3]).is_zero()) {
            incomes = made(u"qf1641"_s,
                           source_.month(u"g_164"_s, {1}, planned_or_executed,
                                         [](ConstRow row) { return row.get(col::rasdel).value_or(0) == 1; }),
                           {administrator(),
                            text_as(col::kod, 17,
                                    [&](ConstRow row) {
                                        // A computed row of section 1 gets the fixed code of the
                                        // total, whatever is in its own code. It is the
                                        // 17-character form of the code that the branch above
                                        // looks for.
                                        return !not_computed(row) ? u"85000000000000000"_s : income_code(row);
                                    }),
                            keep(c[3]), amount_as(4, 5), zero(5), reason(),
                            keep(col::calc_mark, logical_field(col::calc_mark))})
                          .sum_by(Columns{adm, col::kod}, amounts(3, 4));
        }
        // The filter runs after the sums, so a line is judged by the execution of its whole
        // shortened code and not by that of a single source row.
        put(with_percent(below_or_total(incomes, threshold[1], below), u"qf1641"_s));

        // Expenses.
        const bool by_article = length[2] == 11;
        // Plans may stand on the detail rows or on the rows of a whole group of articles, so the
        // rows are read in two passes, one for each. The target article is kept if the scheme's
        // length is 11, which is 4 characters of section and 7 of article; otherwise it is zeros
        // and the rows are summed by section.
        const auto expense_rows = [&](bool computed_rows) {
            Table rows =
                made(u"qf1642"_s,
                     source_.month(u"kras_127"_s, {1}, {plan, fact, limit},
                                   [computed_rows](ConstRow row) {
                                       // The second pass takes computed rows whose article ends in
                                       // two zeros: "200" is taken and "210" is not, because its
                                       // amounts are already inside the 200 row.
                                       if (!computed_rows) return not_computed(row);
                                       return !not_computed(row) && part(row[col::eco_st], 2, 3) == u"00";
                                   }),
                     {administrator(), text_as(col::rasdel, 4, [](ConstRow row) { return part(row[col::rasd], 1, 4); }),
                      text_as(
                          col::cst, 7,
                          [by_article](ConstRow row) { return by_article ? part(row[col::cst], 1, 7) : u"0000000"_s; }),
                      text_as(st, 3, [](ConstRow) { return u"960"_s; }), sum_of(3, plan), sum_of(4, fact), zero(5),
                      text_as(pric, 254, [](ConstRow) { return QString(); }), keep(limit)})
                    .sum_by(Columns{adm, col::rasdel, col::cst}, {c[3], c[4], c[5], limit});
            // Group rows bring in their plans and limits alone. Their execution repeats that of
            // the detail rows, so it is cleared here, before the two sets are joined, and is
            // counted once.
            if (computed_rows) {
                rows.fill(c[4], Decimal());
                rows.fill(c[5], Decimal());
            }
            return rows;
        };
        Table expenses = expense_rows(false);
        expenses.append(expense_rows(true));
        const Table& options = source_.base(u"templ27"_s);
        // True when the scheme of 0503127 has plans switched off and limits switched on. An empty
        // scheme table, or one without `voc_plan`, gives false, so the plans stay as they were
        // read.
        const bool plans_off = !options.empty() && options.has(FlagColumn(u"voc_plan")) &&
                               !options.front()[FlagColumn(u"voc_plan")] &&
                               options.front().get(FlagColumn(u"voc_lim")).value_or(false);
        const bool planned = expenses.any([](ConstRow row) { return !Decimal(row[c[3]]).is_zero(); });
        // With no plan in any row and plans switched off in the scheme, the limits take the place
        // of the plans, and execution is measured against them. This must happen before the next
        // sum, which drops `limit`.
        if (!planned && plans_off)
            for (Row row : expenses) row.set(c[3], row.value(limit));
        // The second sum joins the detail and group rows of one code. A group row with a plan of
        // 100 and a detail row with an execution of 80 become one row with 100 and 80, and c5 is
        // then -20. Taken before this sum, the deviation and the percent would compare amounts
        // from different rows.
        expenses = expenses.sum_by(Columns{adm, col::rasdel, col::cst}, amounts(3, 5)).without({limit});
        for (Row row : expenses) row.set(c[5], Value(Decimal(row[c[4]]) - Decimal(row[c[3]])));
        // This table has no calculation mark, so the threshold alone decides. The totals of the
        // expenses go out in a table of their own, qf16422.
        expenses = expenses.filter([&](ConstRow row) { return below(executed_percent(row), threshold[2]); });
        put(with_percent(std::move(expenses), u"qf1642"_s));

        // Totals of the expenses and the result.
        const Table totals = source_.month(u"g_164"_s, {1}, planned_executed_or_apart, [](ConstRow row) {
            const int section = row.get(col::rasdel).value_or(0);
            return !not_computed(row) && (section == 2 || section == 3);
        });
        // The total of the expenses, section 2, is coded 960 and the result, section 3, is coded
        // 790. Neither is filtered by execution, and the reasons and marks are those entered in
        // the form.
        put(with_percent(made(u"qf16422"_s, totals,
                              std::vector<Shaped>{administrator(), text_as(col::kod, 17,
                                                                           [](ConstRow row) {
                                                                               return row[col::rasdel] == 2
                                                                                          ? code_of_total("960")
                                                                                          : code_of_total("790");
                                                                           })} +
                                  plan_and_execution() + tail)
                             .sorted_by(Columns{adm, col::kod}),
                         u"qf16422"_s));

        // Sources.
        Table sources =
            made(u"qf1643"_s,
                 source_.month(u"g_164"_s, {1}, planned_or_executed,
                               [](ConstRow row) { return row.get(col::rasdel).value_or(0) == 4; }),
                 {administrator(),
                  text_as(col::kod, 17,
                          [&](ConstRow row) {
                              // A row without a code gets "00090" in place of one, so that it has
                              // a code to shorten like the others and a group of its own in the
                              // sum.
                              const QString kod = kod_of(row).trimmed().isEmpty() ? u"00090"_s : kod_of(row);
                              return code_of(kod, length[4]);
                          }),
                  keep(c[3]), amount_as(4, 5), zero(5), reason(), keep(col::calc_mark, logical_field(col::calc_mark))})
                .sum_by(Columns{adm, col::kod}, amounts(3, 4));
        for (Row row : sources) row.set(c[5], Value(Decimal(row[c[4]]) - Decimal(row[c[3]])));
        // Unlike the incomes, a computed row whose execution is not below the threshold is kept
        // only if it has a plan. One with a zero plan has to pass the test of the percent like a
        // detail row.
        sources = sources.filter([&](ConstRow row) {
            return below(executed_percent(row), threshold[4]) || (row[col::calc_mark] && !Decimal(row[c[3]]).is_zero());
        });
        put(with_percent(std::move(sources), u"qf1643"_s));
    }

    // Sets c5 to execution less plan, so a plan of 100 with 80 executed gives -20, then keeps the
    // marked rows and those below the threshold. The caller must have summed the rows first. The
    // table is taken by value, so the caller's own copy is not changed.
    static Table below_or_total(Table rows, int threshold, const std::function<bool(const Decimal&, int)>& below) {
        for (Row row : rows) row.set(c[5], Value(Decimal(row[c[4]]) - Decimal(row[c[3]])));
        return rows.filter(
            [&](ConstRow row) { return row[col::calc_mark] || below(executed_percent(row), threshold); });
    }

    // Adds c6, the percent of execution, as the last step before put(). It has to follow the sums
    // and filters: percents cannot be added up, so a column made earlier would be wrong for the
    // joined rows.
    static Table with_percent(Table rows, const QString& name) {
        rows.add_column(number_field(c[6], 19, 2));
        for (Row row : rows) row.set(c[6], Value(executed_percent(row)));
        rows.set_name(name);
        return rows;
    }

    // The form kept in `g_182` (or its consolidated `g_382`), of the second kind of support.
    void execution_182(const QString& form = u"g_182"_s) {
        // Reads one or more sections of the form in a single table. The predicate holds a view of
        // the caller's braced list, whose values live no longer than the call, so it must not be
        // kept for later use.
        const auto section = [&](std::initializer_list<int> sections) {
            return source_.month(form, {2}, amounts(3, 5), [sections](ConstRow row) {
                return std::ranges::find(sections, row.get(col::rasdel).value_or(0)) != sections.end();
            });
        };
        const std::vector<Shaped> amounts_and_reason = kept(3, 5) + std::vector<Shaped>{reason()};
        // Detail codes lose their first three characters, the administrator. A computed row gets
        // the fixed code of the incomes' total, the same as in 0503164.
        put(with_percent(made(u"qf1821"_s, section({1}),
                              std::vector<Shaped>{text_as(col::kod, 17,
                                                          [](ConstRow row) {
                                                              return not_computed(row) ? kod_of(row).mid(3)
                                                                                       : u"85000000000000000"_s;
                                                          })} +
                                  amounts_and_reason)
                             .sorted_by(Columns{col::kod}),
                         u"qf1821"_s));
        put(with_percent(made(u"qf1822"_s, section({2, 3}),
                              std::vector<Shaped>{text_as(col::kod, 3,
                                                          [](ConstRow row) {
                                                              if (not_computed(row))
                                                                  return kod_of(row).trimmed().right(3);
                                                              return row[col::str_num] == 200 ? u"960"_s : u"790"_s;
                                                          })} +
                                  amounts_and_reason)
                             .sorted_by(Columns{col::kod}),
                         u"qf1822"_s));
        // A blank code marks the total of the sources and becomes 850. Unlike the two tables above
        // this one is not sorted, so its rows stay in the order in which they were read.
        put(with_percent(made(u"qf1823"_s, section({4}),
                              std::vector<Shaped>{text_as(col::kod, 3,
                                                          [](ConstRow row) {
                                                              const QString code = kod_of(row).trimmed();
                                                              return code.isEmpty() ? u"850"_s : code.right(3);
                                                          })} +
                                  amounts_and_reason),
                         u"qf1823"_s));
    }

    // 0503169: the debts by sides and kinds, with the lines' own marks.
    void debts() {
        // The work is done in the base class and the arguments describe this format's layout. The
        // totals are kept, with eights for their code, the same eights that section 3 of 0503178
        // has for its account.
        debts_169(u"g_169"_s, {.removed = {u"Всего: "_s},
                               .with_totals = true,
                               .total_code = QString(8, u'8'),
                               .kind_column = true,
                               .marks = DebtLayout::Marks::kept});
    }

    // 0503173 and its reasons under the SKIF codes of its lines, and the form kept in `g_176`.
    void balance_changes() {
        require(u"skif173"_s, u"Возврат"_s);
        // The section is not written in the list but worked out from the position, so the pairs
        // must stay in the order of section 1, then section 2, for each kind. A name put in
        // between would shift the sections of those after it.
        const std::pair<int, const char*> changes[] = {{1, "qf1731"},  {1, "qf1732"},  {2, "qf173v1"},
                                                       {2, "qf173v2"}, {3, "qf173t1"}, {3, "qf173t2"}};
        for (std::size_t k = 0; k < std::size(changes); ++k) {
            const auto& [kind, name] = changes[k];
            // Even positions are section 1 and odd ones section 2: k = 3 is qf173v2, that is kind
            // 2 and section 2.
            const int section = int(k % 2) + 1;
            const Table rows =
                with_map(source_.month(u"g_173"_s, {kind}, {c[3], c[4]},
                                       [section](ConstRow row) { return row.get(col::rasdel).value_or(0) == section; }),
                         u"skif173"_s, kst, kbk, false);
            // The change in all and by the reasons 01 and 02, then the balances that it changes and the reasons 03
            // to 06, so that the file goes with every column of the form.
            put(made(QString::fromLatin1(name), rows,
                     std::vector<Shaped>{code_from_map(col::chet, 30)} + kept_with_the_rest({3, 4, 5}, 1, 9))
                    .sorted_by(Columns{col::chet}));
        }
        // The reasons follow the same rule of order as the changes above: two names for a kind,
        // section 1 first.
        const std::pair<int, const char*> reasons[] = {{1, "qf1733"},  {1, "qf1734"},  {2, "qf173v3"},
                                                       {2, "qf173v4"}, {3, "qf173t3"}, {3, "qf173t4"}};
        for (std::size_t k = 0; k < std::size(reasons); ++k) {
            const auto& [kind, name] = reasons[k];
            const int section = int(k % 2) + 1;
            // One table of the six goes with its blanks as they are stored and is sorted by the
            // code alone. The flag governs both, so the two differences stay together.
            const bool as_stored = QString::fromLatin1(name) == u"qf173v4";
            const Table rows =
                with_map(source_.month(u"g2_173"_s, {kind}, {c[2]},
                                       [section](ConstRow row) { return row.get(col::rasdel).value_or(0) == section; }),
                         u"skif173"_s, kst, kbk, false);
            // A blank text becomes zeros of the given length, three for the administrator and
            // eight for the territory column, unless the table goes as stored. The inner function
            // copies what it needs, because the column outlives this call.
            const auto text_or = [as_stored](const ColumnName& name, const ColumnName& column, int zeros) {
                return text_as(name, 11, [as_stored, column, zeros](ConstRow row) {
                    const QString value = text_in(row, column);
                    return value.isEmpty() && !as_stored ? QString(zeros, u'0') : value;
                });
            };
            Table table = made(QString::fromLatin1(name), rows,
                               {code_from_map(col::chet, 30), text_or(adm, c[3], 3), text_or(okato, c[4], 8),
                                keep(c[2]), keep(c[5], text_field(c[5], 254))});
            put(as_stored ? table.sorted_by(Columns{col::chet}) : table.sorted_by(Columns{col::chet, adm, okato}));
        }
    }

    // The form kept in `g_176` under the SKIF codes of its lines.
    void form_176() {
        require(u"skif176"_s, u"Возврат"_s);
        const Table rows = with_map(
            source_.month(u"g_176"_s, {1}, {ColumnName(u"total_sum"), ColumnName(u"bud"), ColumnName(u"nebud")},
                          [](ConstRow row) { return row[col::str_num] != 999; }),
            u"skif176"_s, col::str_num, col::kod, false);
        put(made(u"qf176"_s, rows.sorted_by(Columns{map_code}),
                 {code_from_map(strn, 30), sum_of(1, AmountColumn(u"total_sum")), sum_of(2, AmountColumn(u"bud")),
                  sum_of(3, AmountColumn(u"nebud"))}));
    }

    // 0503127's plans and execution, as its incomes and sources give them.
    static std::vector<Shaped> executed_127() {
        // Shared by the incomes and the sources, which have the same six columns, c0 to c5. The
        // expenses and the result have eight, with the limits in c1, so result_127 lists its
        // columns for itself.
        return {sum_of(0, plan),   sum_of(1, k_fact), sum_of(2, b_fact),
                sum_of(3, n_fact), sum_of(4, fact),   sum_of(5, saldo)};
    }

    // 0503127: incomes, expenses with a subtotal of each code, the result and the sources.
    void incomes_127() {
        put(incomes_by_code(u"qdox"_s, source_.month(u"kdoh_127"_s, {1}, {plan, k_fact, b_fact, n_fact}),
                            executed_127()));
    }

    // The incomes of 0503127 or 0503137 by their codes without the administrator, with the plan and the
    // execution in c0 to c5.
    Table incomes_by_code(const QString& name, const Table& rows, const std::vector<Shaped>& executed) {
        // The first three characters of the code, the administrator, are cut off because they go
        // in a column of their own: a code of 20 characters leaves 17. Rows that become equal in
        // this way are added up.
        Table incomes =
            made(name, rows,
                 std::vector<Shaped>{administrator(),
                                     text_as(col::kod, 17, [](ConstRow row) { return kod_of(row).mid(3); })} +
                     executed)
                .sum_by(Columns{adm, col::kod}, amounts(0, 5));
        incomes.set_name(name);
        return incomes;
    }

    void expenses_127() {
        // The base class has a method of the same name with a parameter, and this one hides it.
        // Without the qualifier the call would not compile.
        Table expenses = FormTables::expenses_127(QString());
        // The detail rows decide where the plans and the limits are kept: if a column adds up to
        // zero over them, its amounts are taken to stand on the computed rows. The two columns are
        // judged apart, since a body may enter one by article and the other by group.
        const auto detail_sum = [&](const AmountColumn& column) {
            return expenses.sum(column, [](ConstRow row) { return not_computed(row); });
        };
        const bool planned = !detail_sum(c[0]).is_zero();
        const bool limited = !detail_sum(c[1]).is_zero();
        for (Row row : expenses) {
            if (not_computed(row)) continue;
            if (planned) {
                // The detail rows have plans of their own, so those of the computed rows are
                // cleared and the totals below count a plan once.
                row.set(c[0], Value(Decimal()));
            } else {
                // Here the plans stand on the computed rows alone. Such a row keeps c0 and gives
                // up c2 to c7, which the detail rows already bring to the totals.
                for (int n = 2; n <= 7; ++n) row.set(c[n], Value(Decimal()));
            }
            if (limited) row.set(c[1], Value(Decimal()));
        }
        // The totals are summed after the clearing above, so that they do not take the same amount
        // from a computed row and from its details. They get the article 960, which sorts after
        // articles such as 211, and are marked as not computed.
        Table totals = expenses.sum_by(Columns{adm, col::rasd, col::cst, col::vid}, amounts(0, 7));
        for (Row row : totals) {
            row[st] = u"960"_s;
            row[col::calc_mark] = false;
        }
        expenses.append(totals);
        expenses = expenses.sorted_by(Columns{adm, col::rasd, col::cst, col::vid, st});
        expenses.set_name(u"qras"_s);
        put(std::move(expenses));
    }

    // The result of the budget's execution is one line of the expenses' table, 4500000. It goes
    // out under 790 in the expenses' layout, where c1 is for the limits, so k_fact is in c2 and
    // not in c1 as in executed_127.
    void result_127() {
        put(made(
            u"qras450"_s,
            source_.month(u"kras_127"_s, {1}, {}, [](ConstRow row) { return row[col::str_num] == 4500000; }),
            {administrator(), text_as(col::kod, 17, [](ConstRow) { return code_of_total("790"); }), zero(0), zero(1),
             sum_of(2, k_fact), sum_of(3, b_fact), sum_of(4, n_fact), sum_of(5, fact), zero(6), zero(7)}));
    }

    // The map is asked for here and not in sources_127, so each caller of that method has to
    // require skif127 before the call, as execution_137 does.
    void sources_of_127() {
        require(u"skif127"_s, QString());
        put(sources_127(u"qist"_s, u"kist_127"_s, 1, {plan, k_fact, b_fact, n_fact}, executed_127(), true));
    }

    // The sources of 0503127 or 0503137 under their SKIF codes, or their own code where the map has none.
    Table sources_127(const QString& name, const QString& form, int kind, const Columns& tested,
                      const std::vector<Shaped>& executed, bool clear_foreign) {
        const Table rows =
            with_map(source_.month(form, {kind}, tested, [](ConstRow row) { return row[col::str_num] != 9999999; }),
                     u"skif127"_s, col::str_num, col::kod, false);
        Table table =
            made(name, rows,
                 std::vector<Shaped>{administrator(), text_as(col::kod, 20,
                                                              [](ConstRow row) {
                                                                  const QString mapped =
                                                                      row[TextColumn(map_code.view())].trimmed();
                                                                  // A row without a code in the map is not lost: it
                                                                  // goes under its own code less the three characters
                                                                  // of the administrator. The sum that follows may
                                                                  // therefore join mapped and unmapped rows if their
                                                                  // codes are equal.
                                                                  return mapped.isEmpty() ? kod_of(row).mid(3) : mapped;
                                                              })} +
                     executed)
                .sum_by(Columns{adm, col::kod}, amounts(0, 5));
        // Codes with the Cyrillic letter И lose their plan in c0 and their balance in c5 but keep
        // their execution. 0503127 asks for this and 0503137 does not.
        if (clear_foreign) {
            for (Row row : table) {
                if (!row[col::kod].contains(u'И')) continue;
                row.set(c[0], Value(Decimal()));
                row.set(c[5], Value(Decimal()));
            }
        }
        table.set_name(name);
        return table;
    }

    // 0503137, of the second kind of support.
    void execution_137() {
        std::vector<Shaped> executed;
        // 0503137 keeps its amounts four columns further on: c0 of the file is c4 of the form, and
        // c5 is c9. The same list serves its incomes, expenses, result and sources.
        for (int n = 0; n <= 5; ++n) executed.push_back(amount_as(n, n + 4));
        put(incomes_by_code(u"qf1371"_s, source_.month(u"kdoh_137"_s, {2}, amounts(4, 8)), executed));
        // Rows with a blank article are not details of the expenses and are left out. Blanks in
        // the other parts of the code become zeros, so such rows are summed together instead of
        // being dropped.
        Table expenses =
            made(u"qf13712"_s,
                 source_.month(u"kras_137"_s, {2}, amounts(4, 8),
                               [](ConstRow row) { return !row[col::eco_st].trimmed().isEmpty(); }),
                 std::vector<Shaped>{administrator(),
                                     text_as(col::rasd, 4, [](ConstRow row) { return or_zeros(row[col::rasd], 4); }),
                                     text_as(col::cst, 7, [](ConstRow row) { return or_zeros(row[col::cst], 7); }),
                                     text_as(col::vid, 3, [](ConstRow row) { return or_zeros(row[col::vid], 3); }),
                                     text_as(st, 3, [](ConstRow row) { return or_zeros(row[col::eco_st], 3); })} +
                     executed)
                .sum_by(Columns{adm, col::rasd, col::cst, col::vid, st}, amounts(0, 5));
        expenses.set_name(u"qf13712"_s);
        put(std::move(expenses));
        // The result comes from the same source table as the expenses, but is found by its line
        // number, without the test of the article.
        put(made(
            u"qf13722"_s,
            source_.month(u"kras_137"_s, {2}, {}, [](ConstRow row) { return row[col::str_num] == 4500000; }),
            std::vector<Shaped>{administrator(), text_as(col::kod, 17, [](ConstRow) { return code_of_total("790"); })} +
                executed));
        require(u"skif127"_s, QString());
        put(sources_127(u"qf1373"_s, u"kist_137"_s, 2, amounts(4, 8), executed, false));
    }

    // 0503162, 0503163 and 0503166 of the explanatory note.
    void notes() {
        // One code may have several indicators, which the sums of other forms would join. Here the
        // rows stay apart and are numbered within their code, after the sort, so that the numbers
        // follow the order of the file.
        Table results =
            made(u"qf162"_s, source_.month(u"g_162"_s, {1}, amounts(4, 7), not_computed),
                 std::vector<Shaped>{administrator(), text_kept(col::kod, 100),
                                     text_as(col::cst, 7, [](ConstRow) { return u"0000000"_s; }),
                                     text_kept(col::k_name, 254), text_kept(ed_izm, 20)} +
                     kept(4, 7) + std::vector<Shaped>{text_as(pst_text, 3, [](ConstRow) { return QString(); })})
                .sorted_by(Columns{adm, col::kod, col::cst});
        number_rows(results, pst_text, Columns{adm, col::kod, col::cst}, Numbering::three);
        put(std::move(results));
        // One layout for two sections of 0503163. With `padded_code` the zeros are added on the
        // right, up to 17 characters: "0113" becomes "0113" and thirteen zeros. Otherwise the code
        // goes as it is stored.
        const auto budget = [&](const char* name, int section, bool padded_code) {
            const Table rows = source_.month(u"g_163"_s, {1}, amounts(2, 4), [section](ConstRow row) {
                return row.get(col::rasdel).value_or(0) == section;
            });
            put(made(QString::fromLatin1(name), rows,
                     std::vector<Shaped>{administrator(), text_as(col::kod, 20,
                                                                  [padded_code](ConstRow row) {
                                                                      return padded_code
                                                                                 ? kod_of(row).trimmed().leftJustified(
                                                                                       17, u'0')
                                                                                 : kod_of(row);
                                                                  })} +
                         kept(2, 4) + std::vector<Shaped>{keep(c[5], text_field(c[5], 254))})
                    .sorted_by(Columns{adm, col::kod}));
        };
        budget("qf16301", 2, false);
        budget("qf16302", 3, true);
        // Rows with the same target article are told apart by their number, as in 0503162, and
        // again the sort comes before the numbering.
        Table programmes =
            made(u"qf166"_s, source_.month(u"g_166"_s, {1}, {c[4], c[5]}, not_computed),
                 {text_kept(col::cst, 10), text_kept(col::k_name, 254), keep(c[4]), keep(c[5]),
                  keep(c[6], text_field(c[6], 254)), text_as(pst_text, 3, [](ConstRow) { return QString(); })})
                .sorted_by(Columns{col::cst});
        number_rows(programmes, pst_text, Columns{col::cst}, Numbering::three);
        put(std::move(programmes));
    }

    // 0503184: incomes and sources with a total. This system keeps both in one table, the sources as its
    // section 3.
    void outlook_184() {
        // The rows of the one table are split in two without loss: section 3 makes the sources,
        // and any other section, a missing one included, makes the incomes. Computed rows are left
        // out of both, since the total is made below.
        const auto part_of = [&](const char* name, bool of_sources) {
            const Table rows = source_.month(u"mdoh_184"_s, {1}, {c[4]}, [of_sources](ConstRow row) {
                return not_computed(row) && (row.get(col::rasdel).value_or(0) == 3) == of_sources;
            });
            return made(QString::fromLatin1(name), rows,
                        {administrator(), text_as(col::kod, 17, [](ConstRow row) { return part(kod_of(row), 4, 20); }),
                         keep(c[4])})
                .sorted_by(Columns{adm, col::kod});
        };
        const Table incomes = part_of("qf1841", false), sources = part_of("qf1842", true);
        put(incomes);
        put(sources);
        // The total has a single row with the incomes and the sources together: 100 and -30 give
        // 70. When both tables are empty it has no row, but it is put all the same, so the set of
        // tables does not depend on the data.
        Table total({text_field(adm, 3), text_field(col::kod, 17), amount_field(c[4])}, u"qf1843"_s);
        if (!incomes.empty() || !sources.empty()) {
            total.append(
                {{adm, adm_of()}, {col::kod, code_of_total("960")}, {c[4], incomes.sum(c[4]) + sources.sum(c[4])}});
        }
        put(std::move(total));
    }

    // 0503177: non-federal target articles become zeros, and the user is told where.
    // `read_whole` false: the option that zeroes every code is not read.
    void transfers_177(bool read_whole = true) {
        // The options come from the first row of the scheme. With no scheme they are false: the
        // administrator, the kind of expense and the article become zeros, while the section and
        // the target article stay as the form has them.
        const Table& scheme = source_.base(u"templ77"_s);
        const auto option = [&](const char* name) {
            return !scheme.empty() && scheme.front().get(FlagColumn(QString::fromLatin1(name))).value_or(false);
        };
        // `whole` overrides the other three options: with it the parts of the budget code are
        // zeros in each row, and the rows differ by their line alone. A false `read_whole` skips
        // that option whatever the scheme says.
        const bool whole = read_whole && option("voc_kbk1"), own_adm = option("voc_adm1"), own_vid = option("voc_vid1"),
                   own_eco = option("voc_eco1");
        const Columns key{col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::str_num};
        // From here on `str_num` is a text of 10 characters and no longer a number, so the code
        // below reads it as a TextColumn. The first sum joins the rows whose code parts have
        // become equal.
        Table rows =
            made(
                u"qf177"_s, source_.month(u"g_177"_s, {1}, {c[4]}),
                {text_as(col::ved, 3, [&](ConstRow row) { return whole || !own_adm ? u"000"_s : row[col::ved]; }),
                 text_as(col::rasd, 4, [&](ConstRow row) { return whole ? u"0000"_s : or_zeros(row[col::rasd], 4); }),
                 text_as(col::cst, 10, [&](ConstRow row) { return whole ? u"0000000"_s : or_zeros(row[col::cst], 7); }),
                 text_as(col::vid, 3, [&](ConstRow row) { return whole || !own_vid ? u"000"_s : row[col::vid]; }),
                 text_as(col::eco_st, 3, [&](ConstRow row) { return whole || !own_eco ? u"000"_s : row[col::eco_st]; }),
                 text_as(TextColumn(u"str_num"), 10,
                         [](ConstRow row) { return padded(str_templ(int(row[col::str_num])), 10); }),
                 keep(c[4]), keep(c[5], text_field(c[5], 254)), text_as(pr, 1, [](ConstRow) { return QString(); })})
                .sum_by(key, {c[4]});
        // With the whole code in zeros there is no target article left to replace, so neither the
        // marks nor the message are needed.
        if (!whole) {
            const Table& articles = source_.base(u"statya"_s);
            QStringList federal;
            for (ConstRow article : articles)
                if (article.get(FlagColumn(u"voc_fed")).value_or(false)) federal << article[col::cst].trimmed();
            // The star marks the rows of federal articles, whose codes stay. It is a working mark
            // for the steps below and is dropped before the table is put.
            for (Row row : rows)
                if (federal.contains(row[col::cst].trimmed())) row[pr] = u"*"_s;
            // The message is put together before any code is replaced, because afterwards the old
            // articles are gone. Blank articles and those made of zeros are not listed, as the
            // user would see no change in them.
            QStringList replaced;
            Table listed = rows.filter([](ConstRow row) {
                return row[pr].isEmpty() && !row[col::cst].trimmed().isEmpty() &&
                       !Decimal::leading(row[col::cst].trimmed()).is_zero();
            });
            listed = listed.sorted_by(Columns{col::str_num, col::cst});
            for (ConstRow row : listed) {
                // An item is the line and the article joined by a hyphen. Rows that differ in
                // other parts of the code give the same item, which is listed once.
                const QString item = row[TextColumn(u"str_num")].trimmed() + u"-"_s + row[col::cst].trimmed();
                if (!replaced.contains(item)) replaced << item;
            }
            if (!replaced.isEmpty()) {
                source_.context().dialogs().inform(
                    {.text = u"В ф.0503177 нефедеральные целевые статьи будут заменены на \"0000000\" по строкам: "_s +
                             replaced.join(u","_s),
                     .title = u"Внимание!"_s});
            }
            // The articles without a star now become zeros; blank ones are passed over.
            for (Row row : rows)
                if (row[pr].isEmpty() && !row[col::cst].trimmed().isEmpty()) row[col::cst] = u"0000000"_s;
        }
        // A second sum is needed because the replacement makes different rows equal: two regional
        // articles on one line with 5 and 7 are now a single row of 12.
        Table table = rows.sum_by(key, {c[4]}).without({pr});
        table.set_name(u"qf177"_s);
        put(std::move(table));
    }

    // 0503172: the debts by codes and accounts, each number with its sums, and the totals. The account, which
    // this system keeps apart from the budget code, gives the kind of support and the account's digits. This
    // system's sections of the debt keep only the two balances: the dates and the further amounts are blank.
    void debts_172() {
        const Table rows = source_.month(u"g_172"_s, {1}, {c[2], c[3]});
        // The first character of the account is the kind of support, and the next eight, taken by
        // the column below, are the account's digits.
        const Shaped kind = text_as(vfo, 1, [](ConstRow row) { return account_of(row).left(1); });
        const Shaped account = text_as(col::chet, 8, [](ConstRow row) { return account_of(row).mid(1, 8); });
        std::vector<Shaped> rest = kept(2, 5);
        // The two date columns may be missing from the source, which gives a blank. A real date is
        // written as 31.12.2012 would be, and a date kept as text goes through trimmed.
        for (const char* date : {"c6", "c7"}) {
            rest.push_back(text_as(ColumnName(QString::fromLatin1(date)), 10, [date](ConstRow row) {
                const ColumnName column(QString::fromLatin1(date));
                if (!row.has(column)) return QString();
                const Value value = row.value(column);
                return value.kind() == Value::Kind::date ? value.as<QDate>().toString(u"dd.MM.yyyy"_s)
                                                         : value.to_string().trimmed();
            }));
        }
        rest.push_back(keep(c[8], text_field(c[8], 20)));
        // The number has to stay the last of these columns: qf17204 below takes the list without
        // its final element and sets a number of its own.
        rest.push_back(text_as(pst_text, 3, [](ConstRow) { return QString(); }));
        // Makes three layers of rows for a section: the details, their sums under each number, and
        // the totals of each key under 888. The columns of `codes` and the key must match, because
        // the numbers and both sums go by that key.
        const auto numbered = [&](const char* name, int section, const std::vector<Shaped>& codes, const Columns& key) {
            const Table taken = rows.filter(
                [section](ConstRow row) { return not_computed(row) && row.get(col::rasdel).value_or(0) == section; });
            Table table = made(QString::fromLatin1(name), taken, codes + std::vector<Shaped>{kind, account} + rest);
            number_rows(table, pst_text, key, Numbering::three);
            // Both sums are taken from the details before anything is appended, so no sum goes
            // into another.
            Table by_number = table.sum_by(key + Columns{pst_text}, {c[2], c[3]});
            Table totals = table.sum_by(key, {c[2], c[3]});
            for (Row row : totals) row[pst_text] = u"888"_s;
            for (Table* added : {&by_number, &totals}) {
                // Dates, texts and the further amounts describe single debts and mean nothing for
                // a sum, so c4 to c8 are emptied in the added rows. The balances in c2 and c3
                // stay.
                for (Row row : *added)
                    for (int n = 4; n <= 8; ++n) row.set(amount(n), Value());
                table.append(*added);
            }
            put(table.sorted_by(key));
        };
        const Shaped administrator_of = text_as(adm, 3, [](ConstRow row) { return part(kod_of(row), 1, 3); });
        // Section 3 shows characters 4 to 17 of the code as one text. Section 2, next, cuts the
        // same stretch into 4, 7 and 3 characters and makes them part of the key.
        numbered("qf17203", 3,
                 {administrator_of, text_as(col::kod, 14, [](ConstRow row) { return part(kod_of(row), 4, 17); })},
                 {adm, col::kod, vfo, col::chet});
        numbered("qf17202", 2,
                 {administrator_of, text_as(col::rasd, 4, [](ConstRow row) { return part(kod_of(row), 4, 7); }),
                  text_as(col::cst, 7, [](ConstRow row) { return part(kod_of(row), 8, 14); }),
                  text_as(col::vid, 3, [](ConstRow row) { return part(kod_of(row), 15, 17); })},
                 {adm, col::rasd, col::cst, col::vid, vfo, col::chet});
        // The totals: this system writes their word in the account's place.
        const Table totals = rows.filter([](ConstRow row) {
            return !not_computed(row) && (kod_of(row).contains(u"Всего") || row[col::chet].contains(u"Всего"));
        });
        // These totals are taken from the form as they stand and not worked out from the tables
        // above. The last column of `rest` is left off because the number here is the fixed 888,
        // and two columns of one name would clash.
        put(made(u"qf17204"_s, totals,
                 std::vector<Shaped>{text_as(vfo, 1, [](ConstRow) { return u"1"_s; }),
                                     text_as(col::chet, 8, [](ConstRow row) { return part(kod_of(row), 19, 26); }),
                                     text_as(pst_text, 3, [](ConstRow) { return u"888"_s; })} +
                     std::vector<Shaped>(rest.begin(), rest.end() - 1)));
    }

    // 0503138, of the second kind of support.
    void execution_138() {
        // Rows without an article are left out, as in the expenses of 0503137. Nothing is summed
        // or filled with zeros here: the rows go out one for one, with eco_st renamed to st.
        put(made(u"qf138"_s,
                 source_.month(u"kras_138"_s, {2}, amounts(4, 11),
                               [](ConstRow row) { return !row[col::eco_st].trimmed().isEmpty(); }),
                 std::vector<Shaped>{administrator(), text_kept(col::rasd, 5), text_kept(col::cst, 11),
                                     text_kept(col::vid, 4),
                                     text_as(st, 4, [](ConstRow row) { return row[col::eco_st]; })} +
                     kept(4, 11))
                .sorted_by(Columns{adm, col::rasd, col::cst, col::vid, st}));
    }

    // 0503171: the obligations by codes and accounts, each number with its sums, and a total.
    void obligations_171() {
        // Computed rows are dropped at the reading, so both the sections and the total over the
        // accounts start from the same detail rows.
        const Table rows = source_.month(u"g_171"_s, {1}, {c[2]}, not_computed);
        const Shaped kind = text_as(vfo, 1, [](ConstRow row) { return account_of(row).left(1); });
        // The last eight characters are taken, so with an account of nine characters the first is
        // the kind of support and the rest is the account.
        const Shaped account = text_as(col::chet, 8, [](ConstRow row) { return account_of(row).right(8); });
        const std::vector<Shaped> rest{keep(c[2]), keep(c[3], text_field(c[3], 254)), keep(c[4], text_field(c[4], 10)),
                                       text_as(pst_text, 3, [](ConstRow) { return QString(); })};
        // As in 0503172, there are details, sums by number and totals, but the totals may go by a
        // shorter key than the numbers.
        const auto numbered = [&](const char* name, int section, const std::vector<Shaped>& codes, const Columns& key,
                                  const Columns& total_key) {
            const Table taken =
                rows.filter([section](ConstRow row) { return row.get(col::rasdel).value_or(0) == section; });
            Table table =
                made(QString::fromLatin1(name), taken,
                     std::vector<Shaped>{administrator()} + codes + std::vector<Shaped>{kind, account} + rest);
            // The numbers are given within the trimmed key, so that codes which differ in trailing
            // spaces count as one. The sums after it go by the plain key.
            number_rows(table, pst_text, trimmed_key(key), Numbering::three);
            Table by_number = table.sum_by(key + Columns{pst_text}, {c[2]});
            // The two texts belong to a single obligation, so they are emptied in the rows that
            // sum several.
            for (Row row : by_number) {
                row.set(c[3], Value());
                row.set(c[4], Value());
            }
            // The totals are made from the sums by number and not from `table`, and before either
            // is appended, so an obligation is counted once in them.
            Table totals = by_number.sum_by(total_key, {c[2]});
            for (Row row : totals) row[pst_text] = u"888"_s;
            table.append(by_number);
            table.append(totals);
            put(table.sorted_by(key + Columns{pst_text}));
        };
        // The total's key has no account: an 888 row of section 2 covers the accounts of one code
        // and kind of support together. In the other two sections the total's key is the same as
        // the key of the numbers.
        numbered("qf17102", 2,
                 {text_as(col::rasd, 4, [](ConstRow row) { return part(kod_of(row), 4, 7); }),
                  text_as(col::cst, 7, [](ConstRow row) { return part(kod_of(row), 8, 14); }),
                  text_as(col::vid, 3, [](ConstRow row) { return part(kod_of(row), 15, 17); })},
                 {adm, col::rasd, col::cst, col::vid, vfo, col::chet}, {adm, col::rasd, col::cst, col::vid, vfo});
        const std::vector<Shaped> code{text_as(col::kod, 17, [](ConstRow row) { return part(kod_of(row), 4, 20); })};
        numbered("qf17103", 3, code, {adm, col::kod, vfo, col::chet}, {adm, col::kod, vfo, col::chet});
        numbered("qf17101", 1, code, {adm, col::kod, vfo, col::chet}, {adm, col::kod, vfo, col::chet});
        // The total over the accounts takes the rows of the three sections at once, with c2 for
        // the sum and c3 and c4 named as the columns beside it.
        accounts_total(u"qf17104"_s, rows, {c[2]}, {c[3], c[4]});
    }
};

}  // namespace

// The object lives for this one run; what it makes stays in the caller's vector.
void prepare_skif3(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made) {
    Skif3(source, settings, made).run();
}

// Makes the tables of a single part, for a run that needs some of these forms and not the full
// set. A part may put several tables: the balances, for one, put four.
void prepare_skif3_part(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made, Skif3Part part) {
    Skif3 tables(source, settings, made);
    switch (part) {
        case Skif3Part::results: tables.results(); break;
        case Skif3Part::balances: tables.balances(); break;
        case Skif3Part::execution_164: tables.execution_164(); break;
        case Skif3Part::execution_182: tables.execution_182(); break;
        // The consolidated form goes through the same code, and its tables keep the names qf1821
        // to qf1823, so both parts in one vector would give tables of equal names.
        case Skif3Part::execution_382: tables.execution_182(u"g_382"_s); break;
        case Skif3Part::form_176: tables.form_176(); break;
        case Skif3Part::incomes_127: tables.incomes_127(); break;
        case Skif3Part::result_127: tables.result_127(); break;
        case Skif3Part::sources_127: tables.sources_of_127(); break;
        case Skif3Part::execution_137: tables.execution_137(); break;
        // Here the option that zeroes the whole code is passed over, so the target articles are
        // checked and the user may be told of the replaced ones even where the full run would zero
        // the codes.
        case Skif3Part::transfers_177: tables.transfers_177(false); break;
        case Skif3Part::execution_138: tables.execution_138(); break;
    }
}

}  // namespace zelmina::skif

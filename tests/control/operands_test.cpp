/*
 * Saves a few rows of report tables, writes formula rows that name cells of those reports, and
 * compares the operands gathered for each formula row with amounts worked out by hand. A test
 * saves its tables, may set the subject, the period and the chosen organisations, and then calls
 * `expect`, which writes the formulas, opens a run, reads the formulas back through it and gathers
 * the blocks of the subject. The expected text keeps three outcomes apart: an amount, a zero, and
 * no operand at all. Each call opens its own run and scope, so a test can change a table or a
 * setting between two calls and see what that does. Two tests go round `expect`, one to try the
 * blocks on blank rows and one to look at the operands' constants.
 */
#include "control/operands/scope.h"
#include "formulas_fixture.h"

namespace zelmina {
namespace {

// Amounts are powers of two, so a sum tells which rows were taken.
class Gathering : public FormulasTest {
protected:
    // A formula row, and its operands in their order: "3", "1,2", or "" for none.
    using Cases = std::vector<std::pair<std::string, std::string>>;

    // Decides both which blocks are gathered and what the run in `expect` is opened for, so the
    // two agree. A test of the consolidated report sets it before its first `expect`.
    ControlRun::Of subject = ControlRun::Of::budget_reports;
    // Goes into the request of each run that `expect` opens. Several forms yield operands in an
    // annual run and none in a monthly one, so some tests change it and repeat their formulas.
    ControlPeriod period = ControlPeriod::annual;
    // These numbers are the first field of the rows given to `save`. The tests of the consolidated
    // report leave it at 1, although most of their amounts stand under organisation 9.
    std::vector<int> chosen{1};

    operands::Blocks blocks(operands::Scope& scope) const {
        return subject == ControlRun::Of::budget_reports ? budget_report_blocks(scope)
                                                         : consolidated_report_blocks(scope);
    }

    // Each case is a formula row in the columns of `names` with the text of its operands, joined
    // by commas in the order they were gathered. "0" and "" are different results: under f_127 the
    // line const gives a zero operand, while Итого gives none.
    void expect(const QString& names, const Cases& cases) {
        Lines lines;
        for (const auto& [row, values] : cases) lines.push_back(row);
        set_formulas(names, lines);

        ControlRun run(context, request(chosen, period), sink, subject);
        // Operands refer back to their formula row, so `formulas` has to outlive `gathered`, which
        // is read below through `operand.formula`.
        const FormulaRows formulas = read_formulas(run.tables.whole(immdk));
        operands::Scope scope(run, formulas);
        Operands gathered;
        gather(blocks(scope), formulas, run.tables, context.names(), gathered);

        // One list per case, filled by the formula row's number. `nin` counts from 1 in the order
        // of the cases, so the third case is found at index 2. A row without operands keeps an
        // empty list, which joins to an empty text.
        std::vector<QStringList> values(cases.size());
        for (const Operand& operand : gathered.all) values[operand.formula->nin - 1].append(operand.value.to_string());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(values[i].join(u',').toStdString(), cases[i].second) << cases[i].first;
        }
        // removeDuplicates returns how many entries it took out, so 0 means that the run read no
        // table twice, however many blocks and formula rows use it.
        QStringList reads = run.tables.reads();
        EXPECT_EQ(reads.removeDuplicates(), 0);
    }
};

// No amounts are needed to find a wrong column name: each block and its rules are run on a blank
// row with the declared structure of the block's table, and an error raised on the way replaces
// the text "no error".
TEST_F(Gathering, EveryBlockReadsOnlyColumnsThatItsTableHas) {
    // The second organisation has the INN of the first and the mark of the state assignment, so
    // blocks that depend on an institution under the budget's INN have one here.
    put(u"org", columns("id|inn|plat_mark"),
        {"1|9801|БД", "2|9801|" + SupportKinds(folder()).plat_mark(Funding::state_assignment).toStdString()});
    // One formula is enough, as the blocks are called directly and `gather` takes no part.
    set_formulas("kodf", {"f_110"});
    for (const auto of : {ControlRun::Of::budget_reports, ControlRun::Of::consolidated_report}) {
        subject = of;
        ControlRun run(context, request({1}), sink, of);
        const FormulaRows formulas = read_formulas(run.tables.whole(immdk));
        operands::Scope scope(run, formulas);
        for (const operands::Block& block : blocks(scope)) {
            EXPECT_EQ("no error", error_of([&] {
                          Table rows = folder().structure(block.table);
                          // Gives `prepare` a row to work on, since it could pass over an empty
                          // table without touching a column.
                          rows.append();
                          if (block.prepare) rows = block.prepare(rows);
                          // `prepare` may hand back another table, so the row to be checked is
                          // appended after it; this also leaves a row to check if `prepare` kept
                          // none.
                          const ConstRow row = rows.append();
                          block.rows(row);
                          for (const operands::Rule& rule : block.rules) {
                              rule.rows(row);
                              for (const operands::Same& same : rule.same) same.of_row(row);
                              // The numbers 0 to 49, plain and with к or д, take in the columns
                              // that the formulas in the tests below name, such as 25, 5д and 13к.
                              for (int number = 0; number < 50; ++number) {
                                  for (const QString letter : {"", "к", "д"}) {
                                      FormulaRow formula;
                                      formula.ngr = QString::number(number) + letter;
                                      // A rule's own columns go before the block's. An empty name
                                      // means that the formula's column has no counterpart, so
                                      // there is nothing to look up.
                                      const ColumnName column = rule.columns.value_or(block.columns).of(formula);
                                      if (!column.empty()) row[AmountColumn(column)];
                                  }
                              }
                          }
                      }));
        }
    }
}

TEST_F(Gathering, Report127ByLinesAndCodes) {
    // The organisation stands first in each row and is not among the names: five names, six
    // values. The 1000 belongs to organisation 2, which is not chosen, and must not appear in a
    // sum.
    save(u"kdoh_127", "str_num|calc_mark|kod|fact|saldo",
         {"1|1000100|T||7|70", "1|1|F|90111105013050000120|1|10", "1|2|F|90111301995050000130|2|20",
          "1|3|F|90211302995050000130|4|40", "2|3|F|90211302995050000130|1000|0"});
    // The T row of section 0702 repeats the 8 to show that totals are not added: 0702 in column 9
    // is 4 + 8 = 12, where counting the total would give 20.
    save(u"kras_127", "str_num|calc_mark|ved|rasd|vid|fact|limit",
         {"1|2000000|T||||15|150", "1|2000001|F|901|0104|121|1|0", "1|2000001|F|901|0104|244|2|0",
          "1|2000001|F|901|0702|111|4|0", "1|2000001|F|901|0702|244|8|0", "1|2000001|T|901|0702|200|8|0"});
    // Each source row becomes an operand of its own, so 810 in column 8 gives "1,2" and not 3.
    // Column 6 reads b_fact, where 0103 leaves the 32.
    save(u"kist_127", "str_num|kod|fact|b_fact", {"1|1|90101020000050000810|1|16", "1|2|90101030100050000810|2|32"});
    // For income, column 8 is the fact and column 9 the saldo, which a line has but a code does
    // not: 130 in column 9 is 0 although its rows hold 20 and 40. A whole income code is written
    // with 000 for the chapter. A kind of expenses needs the mark (ВР): 244 gives 2 + 8 = 10 with
    // it and 0 without. In `kod` a second part narrows the choice, so 244 with 07 leaves 8. The
    // mask 1** takes 121 and 111, 1 + 4 = 5.
    expect("kodf|suma|nstr|kod|ngr|coment", {{"f_127|1|1000100||9|", "70"},
                                             {"f_127|1|130||8|", "6"},
                                             {"f_127|1|130||9|", "0"},
                                             {"f_127|1|000111|120|8|", "1"},
                                             {"f_127|1|00011302995050000130||8|", "4"},
                                             {"f_127|1|const||8|", "0"},
                                             {"f_127|1|Итого||8|", ""},
                                             {"f_127|2|2000000||5|", "150"},
                                             {"f_127|2|0702||9|", "12"},
                                             {"f_127|2|244||9|(ВР)", "10"},
                                             {"f_127|2|244||9|", "0"},
                                             {"f_127|2|1**||9|(ВР)", "5"},
                                             {"f_127|2|12*||9|(ВР)", "1"},
                                             {"f_127|2|0104|244|9|(ВР)", "2"},
                                             {"f_127|2|244|07|9|(ВР)", "8"},
                                             {"f_127|3|810||8|", "1,2"},
                                             {"f_127|0|810|0103|6|", "32"},
                                             {"f_127|3|810|01020000|8|", "1"}});
}

TEST_F(Gathering, AConditionSeesTheOtherColumnsAndLeavesAZero) {
    save(u"kdoh_127", "str_num|kod|plan|fact", {"1|1|90111301995050000130|5|2", "1|2|90111302995050000130|-4|4"});
    // The condition is weighed once, against the sums of the rows taken. The plans 5 and -4 make
    // 1, so plan=1 holds although no row has that plan, and plan>1 fails although the first row
    // alone has 5. `const` is the formula's constant from `suma`, and a formula without a column
    // reads the fact, 2 + 4 = 6.
    expect("kodf|suma|nstr|usl00", {{"f_127|1|130|plan=1 and suma=6 and const=1", "6"},
                                    {"f_127|1|130|plan>1", "0"},
                                    {"f_127|1|130|suma<0 or prizmy=1", "6"}});
}

TEST_F(Gathering, AnnualIncomeOf117IsGatheredOnce) {
    save(u"mdoh_117", "kod|plan|fact", {"1|90111301995050000130|5|2"});
    const QString names = "kodf|suma|kv|nstr|ngr";
    // The same row is found or not by `kv`: г gives the fact 2, and кг yields no operand, not even
    // a zero.
    expect(names, {{"f_117|1|г|130|5", "2"}, {"f_117|1|кг|130|5", ""}});
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    // The type of organisation has changed, and the first row still gives a single 2; a table
    // gathered by two blocks would show as "2,2". Column 4 is the plan, and an ending without a
    // row, 120, gives zero.
    expect(names, {{"f_117|1|г|130|5", "2"}, {"f_117|1|г|130|4", "5"}, {"f_117|1|г|120|5", "0"}});
}

// A budget's own report: the income by its line, its groups and its whole code (the line's saldo per row, the codes
// without their totals); the expenses by their line when it is a total of no section, by a section and by kinds of
// expenses; the sources by their line whatever the constant, and by their analytic group alone or within a code.
TEST_F(Gathering, Report117ByLinesAndCodes) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    // The T row has a code ending in 130 too, but its 8 is not counted: 130 in column 5 is 2 + 4 =
    // 6.
    save(u"mdoh_117", "str_num|calc_mark|kod|plan|fact|saldo",
         {"1|1000100|T||100|64|36", "1|1|F|90111105013050000120|1|1|0", "1|2|F|90111301995050000130|2|2|0",
          "1|3|F|90211302995050000130|0|4|0", "1|4|T|90211302995050000130|0|8|0"});
    save(u"mras_117", "str_num|calc_mark|ved|rasd|cst|vid|eco_st|plan|fact",
         {"1|2000000|T||||||100|16", "1|2000001|F|901|0104|0000000000|121|211|0|1",
          "1|2000001|F|901|0104|0000000000|244|226|0|2", "1|2000001|F|901|0702|0000000000|111|211|0|4",
          "1|2000001|F|901|0702|0000000000|244|226|0|8", "1|2000002|T|901|0702||||0|12"});
    // A code in `kod` is compared from the character after the chapter: both 0103 and 01030100 fit
    // 90101030100050000810 and give its 2.
    save(u"mist_117", "str_num|calc_mark|kod|plan|fact",
         {"1|5000010|T||0|3", "1|5|F|90101020000050000710|0|1", "1|6|F|90101030100050000810|0|2"});
    expect("kodf|suma|nstr|kod|ngr|coment", {{"f_117|1|1000100||5|", "64"},
                                             {"f_117|1|1000100||6|", "36"},
                                             {"f_117|1|130||5|", "6"},
                                             {"f_117|1|130||4|", "2"},
                                             {"f_117|1|130||6|", "0"},
                                             {"f_117|1|000111|120|5|", "1"},
                                             {"f_117|1|00011302995050000130||5|", "4"},
                                             {"f_117|2|2000000||4|", "100"},
                                             {"f_117|2|2000002||5|", "0"},
                                             {"f_117|2|0702||5|", "12"},
                                             {"f_117|2|244||5|(ВР)", "10"},
                                             {"f_117|2|1**||5|(ВР)", "5"},
                                             {"f_117|2|24*||5|(ВР)", "10"},
                                             {"f_117|2|0104|244|5|(ВР)", "2"},
                                             {"f_117|2|244|07|5|(ВР)", "8"},
                                             {"f_117|3|5000010||5|", "3"},
                                             {"f_117|3|710||5|", "1"},
                                             {"f_117|3|810|01030100|5|", "2"},
                                             {"f_117|3|810|0103|5|", "2"},
                                             {"f_117|0|const||5|", "0"}});
}

// Outside monthly runs: 0503121 and the balance by line and column, 0503123 by line and КОСГУ, its analytic parts by
// line and code, 0503164 by its total lines. A relation row of a computed side is no operand; a recipient's run reads
// neither the financial body's balance nor its sources.
TEST_F(Gathering, StatementsByTheirLinesAndColumns) {
    // Organisation 9 is not chosen, so its 8s stay out. Column 3 of 0503121 gives the amount of
    // c4, as column 4 does.
    save(u"k_121", "str_num|c4|c5|c6", {"1|10|1|2|4", "9|10|8|8|8"});
    save(u"m_123", "str_num|str_num1|str_kod|c4|c5", {"1|500|12|211|16|32", "1|500|13|226|64|128"});
    // Here a line without a code does add its rows, 1 + 2 = 3, and leaves out the T row's 4. A
    // code is compared with eco_st (211), with rasd (0702) or, under the mark (ВР), with vid
    // (244).
    save(u"m2_123", "str_voc|calc_mark|eco_st|vid|rasd|c5",
         {"1|010|F|211|111|0104|1", "1|010|F|226|244|0702|2", "1|010|T||||4"});
    // The formula's column 4 reads c5 in this part.
    save(u"m3_123", "str_num|c5", {"1|100|5"});
    // Column 4 gives the 2 of c5, and the F row with the same line number is left out.
    save(u"g_164", "str_num|calc_mark|c3|c5|c7", {"1|10|T|1|2|4", "1|10|F|8|16|32"});
    save(u"k_130", "str_num|c3|c4|c8", {"1|10|1|2|4"});
    save(u"k_120", "str_num|c3", {"1|10|1"});
    save(u"mist_124", "str_num|c4|c5", {"1|10|1|2"});
    const QString names = "kodf|nstr|kod|ngr|coment";
    const Cases cases{{"f_121|10||4|", "1"},        {"f_121|10||5|", "2"},        {"f_121|10||6|", "4"},
                      {"f_121|10||3|", "1"},        {"f_121|Итого||3|", ""},      {"f_123.1|500|211|4|", "16"},
                      {"f_123.1|500|211|5|", "32"}, {"f_123.1|500|226|4|", "64"}, {"f_123.1|500||4|", "0"},
                      {"f_123.4|010|211|5|", "1"},  {"f_123.4|010||5|", "3"},     {"f_123.4|010|244|5|(ВР)", "2"},
                      {"f_123.4|010|0702|5|", "2"}, {"f_123.3|100||4|", "5"},     {"f_164|10||3|", "1"},
                      {"f_164|10||7|", "4"},        {"f_164|10||4|", "2"},        {"f_130|10||3|", "1"},
                      {"f_130|10||8|", "4"},        {"f_130|10||9|", "1"},        {"f_120|10||3|", ""},
                      {"f_124|10||3|", ""}};
    expect(names, cases);
    period = ControlPeriod::monthly;
    Cases monthly = cases;
    // The expected texts are emptied and not set to "0": in a monthly run these statements yield
    // no operand, though the tables still hold their amounts.
    for (auto& [row, values] : monthly) values.clear();
    expect(names, monthly);
}

TEST_F(Gathering, Settlements125DependOnWhatElseTheFormulaReads) {
    // The first two rows differ in their correspondent account alone, so 1 and 2 tell which
    // movements a formula accepts; the third has another income group, 219.
    save(u"m_125", "f_chet|korrch|kod|calc_mark|c6",
         {"1|120551660|121002151|90120225304050000150|F|1", "1|120551660|140110151|90120225304050000150|F|2",
          "1|120551660|121002151|90121925304050000150|F|4", "1|120551660|||T|7", "1|130251830|130405251||F|8",
          "1|199999999|130405251||F|16"});
    // The leading number joins rows into one formula. Formula 1 also reads 0503127, and its row
    // for 000202 takes the 1 but not the 2 that moved against 140110151; 130251830 gives 0 there
    // and 8 in formula 2, with the same constant 2. With корр.счет, `kod` is compared with the
    // correspondent account from its second digit on, and * stands for a digit: 210*2 fits the
    // 21002 in 121002151, so the result is 1 + 4 = 5.
    expect("nn|kodf|suma|nstr|kod|ngr|coment", {{"1|f_127|1|1000100||8|", "0"},
                                                {"1|f_125|1|120551660|000202|7|", "1"},
                                                {"1|f_125|1|12055166*|000219|7|", "4"},
                                                {"1|f_125|1|120551660|000999|7|", "0"},
                                                {"1|f_125|2|130251830||7|", "0"},
                                                {"2|f_125|0|120551660||7|", "7"},
                                                {"2|f_125|0|120551660||5|", "0"},
                                                {"2|f_125|0|130251830||7|", "0"},
                                                {"2|f_125|2|130251830||7|", "8"},
                                                {"2|f_125|0|199999999||7|", "0"},
                                                {"2|f_125|0|120551660|401|7|корр.счет", "2"},
                                                {"2|f_125|0|120551660|210*2|7|корр.счет", "5"},
                                                {"2|f_125|0|120551660|4011*|7|корр.счет", "2"}});
}

TEST_F(Gathering, Debts169AndObligations128) {
    // The amounts 100 and 200 tell two columns apart: the formula's column 5 reads c55, and 5д
    // reads c5.
    save(u"g_169", "rasdeln|dk|rasdell|kod|kodbk|calc_mark|c2|c5|c55",
         {"1|1|д|1|020531000|90111301995050000130|F|1|100|200", "1|1|д|2|020626000|90101049900000110244|F|2|0|0",
          "1|1|д|1|040140000|90111301995050000130|F|4|0|0", "1|1|к|1|020531000|90111301995050000130|F|8|0|0",
          "1|1|д|0|Всего задолженности||T|3|0|0"});
    // A # before a kind takes the other kinds: #111 leaves 2 + 4 = 6, while the mask 1** leaves
    // the 1 of kind 111.
    save(u"kras_128", "schem_str|rasd|vid|calc_mark|c4",
         {"1|200|||T|7", "1|200|0104|111|F|1", "1|200|0104|244|F|2", "1|200|0104|247|F|4"});
    // The letter that ends the form's code chooses the side, so f_169к finds the 8 of the row
    // marked к. An account is given from its second digit on and may be cut short: 205 and 20531
    // both fit 020531000. Всего finds the saved total, 3.
    expect("kodf|suma|nstr|kod|ngr", {{"f_169д|0|205||2", "1"},
                                      {"f_169д|2|205||2", "0"},
                                      {"f_169д|0|Всего||2", "3"},
                                      {"f_169д|0|20531||5", "200"},
                                      {"f_169д|0|20531||5д", "100"},
                                      {"f_169д|0|206|2**|2", "2"},
                                      {"f_169д|1|20531|130|2", "0"},
                                      {"f_169к|1|20531|130|2", "8"},
                                      {"f_128.1|0|200||4", "7"},
                                      {"f_128.1|0|200|#111|4", "6"},
                                      {"f_128.1|0|200|1**|4", "1"},
                                      {"f_128.1|0|200|244|4", "2"}});
}

// 0503169's formula row names its lines by the account's digits, the section of the budget code in its constant and a
// part of the budget code in `kod`, which its length and the constant place; a threshold of the scheme is weighed
// against what a formula row takes of an account in all, not against each line of it. Amounts are powers of two:
// the lines of 020531000 hold 1 (income code, section 2), 2 (the same code, section 1) and 4 (expense kind 244).
TEST_F(Gathering, Debts169ByEachPartOfTheirCodes) {
    // The third row has 128 in c7 and 64 in c77, which shows what is read: column 7 gives 64 and
    // 7д gives 128. Column 5к falls to the amounts of c2, 1 + 2 + 4 = 7.
    save(u"g_169", "rasdeln|dk|rasdell|kod|kodbk|calc_mark|c2|c7|c77|c12",
         {"1|1|д|2|020531000|90111301995050000130|F|1|0|0|256", "1|1|д|1|020531000|90111301995050000130|F|2|0|0|0",
          "1|1|д|2|020531000|90101049900000110244|F|4|128|64|0", "1|1|д|2|040140000|90101049900000110244|F|8|0|0|0",
          "1|1|к|2|030211000|90101049900000110244|F|16|0|0|0", "1|1|д|0|Всего задолженности||T|32|0|0|0",
          "1|1|д|2|020531000|90101049900000110244|F|0|0|0|0"});
    // The limits are 0 for section 1 and 5 for section 2. The condition suma>vvlim holds for the 7
    // taken in all, although no line alone is above 5, and suma>10 fails against the same 7 and
    // leaves a zero.
    put(u"templ69", columns("rasdeln|limit"), {"1|0", "2|5"});
    // Five characters in `kod` are placed by the constant: in 90101049900000110244, 2 looks at
    // characters 13 to 17 (00110) and 1 at characters 4 to 8 (01049). A code of full length is
    // compared without its last three characters, so one ending in 999 still finds the row ending
    // in 244. With the constant 1 and the ending 130 the rows of both sections count, 1 + 2 = 3.
    expect("kodf|suma|nstr|kod|ngr|coment|usl00", {{"f_169д|2|20531||2||", "5"},
                                                   {"f_169д|2|205||2|по ВР|", "0"},
                                                   {"f_169д|2|205||2||", "5"},
                                                   {"f_169д|2|20531|00110|2||", "4"},
                                                   {"f_169д|1|20531|01049|2||", "4"},
                                                   {"f_169д|0|20531|90101049900000110999|2||", "4"},
                                                   {"f_169д|0|205|24*|2||", "4"},
                                                   {"f_169д|1|020531000|130|2||", "3"},
                                                   {"f_169д|0|20531||5к||", "7"},
                                                   {"f_169д|0|20531||7||", "64"},
                                                   {"f_169д|0|20531||7д||", "128"},
                                                   {"f_169д|0|20531||12||", "256"},
                                                   {"f_169к|1|30211|244|2||", "16"},
                                                   {"f_169к|1|30211|010|2||", "16"},
                                                   {"f_169д|0|20531||2||suma>vvlim", "7"},
                                                   {"f_169д|0|20531||2||suma>10", "0"}});
}

// The off-balance reference counts its total lines and the deposits' own lines, of which only the school gets a zero;
// 0503171 names an account by five or six of its digits, or its saved total; 0503162 any code that holds the line;
// 0503296 a line by its number, and a saved total by its name, part 2 in its column 3 whatever the formula's column.
TEST_F(Gathering, AttachmentsByTheirAccountsCodesAndLines) {
    save(u"g_130", "str_num|calc_mark|c4|c5", {"1|10|F|1|64", "1|20|T|2|0", "3|10|F|4|0"});
    // The start of an account adds up the accounts under it: 02041 gives 8 + 16 = 24, and 020411
    // the 8 alone. The total of 32 answers to its name Всего.
    save(u"g_171", "chet|calc_mark|c2", {"1|020411000|F|8", "1|020412000|F|16", "1|Всего|T|32", "1|020421000|F|0"});
    // The line is looked for anywhere in the code: 01, 0102 and 1010 contain 01, so the result is
    // 1 + 2 + 8 = 11, and 03 stays out.
    save(u"g_162", "kod|c5|c7", {"1|01|1|128", "1|0102|2|256", "1|03|4|0", "1|1010|8|0"});
    save(u"g1_296", "str_num|k_name|calc_mark|c3|c8", {"1|10|Решения|F|1|2", "1|20|Итого по разделу|T|4|8"});
    // A name finds a saved total and not a plain line: Прочие holds 32 but is marked F, so asking
    // for it gives 0.
    save(u"g2_296", "st|calc_mark|c3", {"1|Всего|T|16", "1|Прочие|F|32"});
    save(u"kist_128", "schem_str|kod|c4", {"1|500||1", "1|500|01050201050000510|2"});
    save(u"k_128", "str_voc|c4", {"1|010|4"});
    expect("kodf|suma|nstr|kod|ngr", {{"s_130|0|10||4", "1,4"},
                                      {"s_130|0|20||4", "2"},
                                      {"s_130|0|10||5", "64,0"},
                                      {"f_171|0|02041||2", "24"},
                                      {"f_171|0|020411||2", "8"},
                                      {"f_171|0|Всего||2", "32"},
                                      {"f_171|0|02042||2", "0"},
                                      {"f_162|0|01||5", "11"},
                                      {"f_296.1|0|10||8", "2"},
                                      {"f_296.1|0|Итого по разделу||8", "8"},
                                      {"f_296.1|0|20||3", "4"},
                                      {"f_296.2|0|Всего||4", "16"},
                                      {"f_296.2|0|Прочие||3", "0"},
                                      {"f_128.2|0|500||4", "1"},
                                      {"f_128.3|0|010||4", "4"}});
}

// "Строки" are a form's lines together (of 0503184, those of the section that the constant names). A saved total line
// is read by its number, or as "Всего" among 0503172's guarantees, which its sections 1 and 2 do not read as theirs.
TEST_F(Gathering, ReceiptsOf184AndGuaranteesOf172ByTheirLinesAndTotals) {
    // Section 1 has lines of 1 and 2 and a total of 8, so Строки with the constant 1 gives 3. The
    // constant 0 names no section, and Строки gives 0 there. A short code such as 120 is compared
    // with the end of `kod`.
    save(u"mdoh_184", "str_num|kod|rasdel|calc_mark|c4",
         {"1|1000100||1|T|8", "1|9000000||3|T|16", "1|1000500|90111105035050000120|1|F|1",
          "1|1000600|90111602020020000140|1|F|2", "1|5000100|99201030100050000710|3|F|4"});
    // The two lines add up to 3 and the saved total is 8, so the result shows which was read:
    // Строки gives 3 and Всего gives 8.
    save(u"g4_172", "rasdeln|c2|calc_mark|c3|c4", {"1|4|9801000270|F|1|4", "1|4|7701000001|F|2|0", "1|4|Всего|T|8|16"});
    save(u"g_172", "rasdeln|chet|calc_mark|c3", {"1|1|Всего|T|32"});
    expect("kodf|suma|nstr|ngr", {{"f_184|1|Строки|4", "3"},
                                  {"f_184|3|Строки|4", "4"},
                                  {"f_184|0|Строки|4", "0"},
                                  {"f_184|0|1000100|4", "8"},
                                  {"f_184|0|9000000|4", "16"},
                                  {"f_184|0|5000010|4", "0"},
                                  {"f_184|0|120|4", "1"},
                                  {"f_172.4|0|Строки|3", "3"},
                                  {"f_172.4|0|Строки|4", "4"},
                                  {"f_172.4|0|Всего|3", "8"},
                                  {"f_172.4|0|Всего|4", "16"},
                                  {"f_172.1|0|Всего|3", "32"}});
}

TEST_F(Gathering, Closing110ByAccountsAndTotals) {
    // Section 2 of the first part holds 2, 4 and 8, which make 14, beside the saved total of 15.
    // The 16 is in the second part, which f_1102 reads and f_110 does not.
    save(u"kgr_110", "rasds|rasdel|chet|kod|calc_mark|c2",
         {"1|1|1|140110131|90111301995050000130|F|1", "1|1|2|140120211|90101049900000110121|F|2",
          "1|1|2|140120213|90107029900000110119|F|4", "1|1|2|140120221|90101049900000110244|F|8", "1|1|9|Итого||T|15",
          "1|2|2|140120211||F|16"});
    save(u"klik_110", "rasds|chet|c4", {"1|1|140110131|99"});
    // For the group 040120000 the kind 244 does not narrow the sum, which stays 2 + 4 + 8 = 14. A
    // masked account accepts the section 0702 with the constant 1 but gives 0 for the kind 119
    // with the constant 2, while the exact account 140120213 does accept 119. Итого is the saved
    // 15 with the constant 0 and the lines' 14 with the constant 2.
    expect("kodf|suma|nstr|kod|ngr", {{"f_110|0|040120000|244|2", "14"},
                                      {"f_110|0|14012021*||2", "6"},
                                      {"f_110|1|14012021*|0702|2", "4"},
                                      {"f_110|2|14012021*|119|2", "0"},
                                      {"f_110|2|140120213|119|2", "4"},
                                      {"f_110|0|Итого||2", "15"},
                                      {"f_110|2|Итого||2", "14"},
                                      {"f_1102|2|Итого||2", "16"},
                                      {"f_110|0|Итого||", ""}});
    // Now klik_110 has an amount in c2, and that amount takes the place of the one in kgr_110: the
    // result is 99 and not the 1 still saved there for 140110131.
    save(u"klik_110", "rasds|chet|c2", {"1|1|140110131|99"});
    expect("kodf|nstr|ngr", {{"f_110|140110000|2", "99"}});
}

// Worked cases of the annual forms of the closing of accounts, 0503174 and 0503190 over two organisations of a
// financial body, whose own certificate (kfo_110) adds its lines without a section and its grand total lines.
TEST_F(Gathering, ClosingOfAccountsOfSeveralOrganisationsWithTheFinancialBodysCertificate) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    chosen = {1, 2};
    const QString closing = "rasds|rasdel|chet|kod|calc_mark|c2";
    save(u"kgr_110", closing,
         {"1|1|2|140120211|90101049900000110121|F|1", "2|1|2|140120211|90101049900000110121|F|2",
          "1|1|1|140110131|90111301995050000130|F|4"});
    // The certificate stands under organisation 1, so it adds to the first operand: Итого for
    // section 2 is 1 + 8 = 9, the 8 having section 0. The 16 already has section 2 and is not
    // added. Asked for by its account, 140120211 gives "1,2", without the certificate.
    save(u"kfo_110", closing,
         {"1|1|0|140120211||F|8", "1|1|2|140120212||F|16", "1|1|9|XYZ||F|32", "1|2|0|140120211||F|64"});
    save(u"k_190", "str_num|c16", {"1|10|1", "1|100|2"});
    save(u"g_174", "rasdel|kod|c4|c6", {"1|1|90111105013050000120|1|2"});
    // The condition suma>1 is weighed for each organisation apart, so "1,2" becomes "0,2". Without
    // a column f_1102 yields the certificate's 64 alone, and with column 2 a zero for the second
    // organisation follows it. For 0503174 a missing column means c4, and column 6 gives the 2.
    expect("kodf|suma|nstr|kod|ngr|usl00", {{"f_110|2|Итого||2|", "9,2"},
                                            {"f_110|9|XYZ||2|", "32,0"},
                                            {"f_110|0|140120211||2|", "1,2"},
                                            {"f_110|0|140120211||2|suma>1", "0,2"},
                                            {"f_110|0|140130000|||", ""},
                                            {"f_1102|2|Итого|||", "64"},
                                            {"f_1102|2|Итого||2|", "64,0"},
                                            {"f_190|0|100|||", "2,0"},
                                            {"f_190|0|10|||", "0,0"},
                                            {"f_190|0|010|||", "0,0"},
                                            {"f_174|1|00011105013050000120|||", "1,0"},
                                            {"f_174|1|00011105013050000120||6|", "2,0"},
                                            {"f_174|2|00011105013050000120|||", "0,0"}});
}

// The line "Всего" of sections 3 and 4 of 0503175 is read with columns 3 and 4 of its lines, and column 2 as saved.
TEST_F(Gathering, TotalsOf175ReadColumns3And4FromTheirLines) {
    // The saved total differs from its lines, so each result shows its source: column 2 gives the
    // saved 64, column 3 the lines' 2 + 16 = 18. Without a column the formula reads column 4, 4 +
    // 32 = 36.
    save(u"g3_175", "chet|calc_mark|c2|c3|c4", {"1|A|F|1|2|4", "1|B|F|8|16|32", "1|Всего|T|64|128|0"});
    // The total has 256 saved in c4, and the expected result is the 4 of its single line.
    save(u"g4_175", "chet|calc_mark|c2|c3|c4", {"1|A|F|1|2|4", "1|Всего|T|64|0|256"});
    expect("kodf|nstr|ngr", {{"f_175.3|Всего|2", "64"},
                             {"f_175.3|Всего|3", "18"},
                             {"f_175.3|Всего|", "36"},
                             {"f_175.3|B|3", "16"},
                             {"f_175.4|Всего|2", "64"},
                             {"f_175.4|Всего|4", "4"}});
}

// Each section of 0503175 follows an account's lines with their total under the same account: the account's formula
// reads its lines once, and "Всего" the grand total.
TEST_F(Gathering, AnAccountOf175CountsItsLinesAndNotAlsoTheirTotal) {
    // The two lines make 1.25 + 2 = 3.25, the same as the T row under the account; counting both
    // would give 6.5.
    save(u"g1_175", "chet|calc_mark|c2", {"1|A|F|1.25", "1|A|F|2", "1|A|T|3.25", "1|Всего|T|3.25"});
    // Всего has 0 saved in c4 and gives 4 + 8 = 12 from the lines. The T row of account A also
    // holds 12 and must stay out, or the result would be 24.
    save(u"g3_175", "chet|calc_mark|c2|c4", {"1|A|F|5|4", "1|A|F|10|8", "1|A|T|15|12", "1|Всего|T|15|0"});
    expect("kodf|nstr|ngr", {{"f_175.1|A|2", "3.25"},
                             {"f_175.1|Всего|2", "3.25"},
                             {"f_175.3|A|", "12"},
                             {"f_175.3|A|2", "15"},
                             {"f_175.3|Всего|", "12"}});
}

// Of 0503324 "Всего" is the grand total of a part, which part 1 names and part 2 leaves without a chapter; the lines
// of a part are its articles, under the part's number, whatever their chapter. Part 1 has no column 4.
TEST_F(Gathering, TargetedFunds324ByTheTotalsAndTheLinesOfEachPart) {
    // Two rows are marked T, and Всего has to find the first and not the one by chapter, whose 16s
    // would show in the result. Строки adds the F rows: 32 + 512 = 544 in column 5.
    save(u"k1_324", "k_name|calc_mark|c5|c6|c12|c13",
         {"1|Движение целевых средств|T|1|2|4|8", "1|- по коду главы|T|16|16|16|16", "1|Питание|F|32|64|128|256",
          "1|Дороги|F|512|0|0|0"});
    // The grand total is the 1 without a chapter, and the 2 of chapter 812 is not added to it. The
    // lines of both chapters make 4 + 8 = 12.
    save(u"k2_324", "adm|calc_mark|c4", {"1||T|1", "1|812|T|2", "1|812|F|4", "1|802|F|8"});
    save(u"k3_324", "ved|c4", {"1|812|1", "1|802|2"});
    expect("kodf|suma|nstr|ngr", {{"f_324.1|0|Всего|5", "1"},
                                  {"f_324.1|0|Всего|6", "2"},
                                  {"f_324.1|0|Всего|12", "4"},
                                  {"f_324.1|0|Всего|13", "8"},
                                  {"f_324.1|0|Всего|4", "0"},
                                  {"f_324.1|1|Строки|5", "544"},
                                  {"f_324.1|1|Строки|13", "256"},
                                  {"f_324.2|0|Всего|4", "1"},
                                  {"f_324.2|2|Строки|4", "12"},
                                  {"f_324.3|3|Строки|4", "3"}});
    // A monthly run still reads part 1, while parts 2 and 3 yield no operand.
    period = ControlPeriod::monthly;
    expect("kodf|suma|nstr|ngr", {{"f_324.1|0|Всего|12", "4"}, {"f_324.2|0|Всего|4", ""}, {"f_324.3|3|Строки|4", ""}});
}

// Organisation 4 is the school's institution of the state assignment (kind 4); the museum (2) has none.
TEST_F(Gathering, InstitutionsByTheirKindAndCorrespondentAccounts) {
    // The formula's columns 4 and 5 read c6 and c7: 1 + 2 + 4 = 7 and 8 + 16 + 32 = 56.
    save(u"m_725", "f_chet|korrch|c6|c7",
         {"4|430406000|140120211|1|8", "4|430406000|130305000|2|16", "4|430406000|140120211|4|32"});
    const QString names = "kodf|suma|nstr|kod|ngr";
    // A minus in `kod` leaves accounts out: -140120 drops the two rows whose correspondent account
    // begins so, and 2 remains. An unknown column gives 0, but a kind without an institution, here
    // 5, gives no operand.
    expect(names, {{"f_725.4|33|430406000||4", "7"},
                   {"f_725.4|33|430406000||5", "56"},
                   {"f_725.4|33|430406000|-140120|4", "2"},
                   {"f_725.4|33|430406000||6", "0"},
                   {"f_725.5|33|430406000||4", ""}});
    // Chosen alone, the museum still has a kind 4 under its INN, with nothing in it.
    chosen = {2};
    expect(names, {{"f_725.4|33|430406000||4", "0"}, {"f_725.5|33|430406000||4", ""}});
}

// 0503173 and 0503178 are read for the base kind and, under the codes with "t", for the deposits (3) of the same INN;
// the institutions' forms of kind 4 for the lyceum (4). Without figures of 0503387 a line of 0503737 that matches
// nothing gets no zero.
TEST_F(Gathering, AttachmentsOfBothKindsAndTheInstitutionsFormsOfTheSameInn) {
    save(u"g_173", "str_num|chet|c1|c4", {"1|10|040110000|1|2", "1|20|040110000|4|8", "3|10|040110000|16|32"});
    // The first account is saved with " 01" after it and is still found by its nine digits. The
    // number of a line finds it too: 2 gives the second row.
    save(u"g2_173", "str_num|chet|rasdel|c2", {"1|1|040110000 01|1|1", "1|2|040110000|2|2", "1|3|итого по 0401|1|4"});
    // The row answers to either of its accounts, 020111000 in chet or 40101 in bchet, but not to
    // section 2, which gives 0.
    save(u"g_178", "chet|bchet|rasdel|c3|c5", {"1|020111000|40101|1|1|16"});
    // The T row is left out, so columns 4 and 9 give 1 and 2 and not 5 and 10.
    save(u"k_737", "str_num|str_kod|calc_mark|c4|c9", {"4|10|130|F|1|2", "4|10|130|T|4|8"});
    // 302 is the start of two accounts on the к side and adds them up across their sections, 4 +
    // 16 = 20.
    save(u"g_769", "dk|kod|rasdell|c2|c3",
         {"4|д|020531000|1|1|2", "4|к|030211000|1|4|8", "4|к|030212000|2|16|32", "4|к|Всего|0|64|0"});
    // The formula's 350 finds the line saved as 0350, and its two F rows make 3 without the total
    // of 4.
    save(u"k_730", "str_kod|calc_mark|c10", {"4|0350|F|1", "4|0350|F|2", "4|0350|T|4"});
    const QString names = "kodf|suma|nstr|kod|ngr";
    expect(names, {{"f_173.1|0|010||4", "2"},         {"f_173.1|0|10||4", "0"},
                   {"f_173.1|0|040110000||4", "2,8"}, {"f_173.1|0|040110000||1", "1,4"},
                   {"f_173t.1|0|040110000||4", "32"}, {"f_173.2|1|040110000||2", "1"},
                   {"f_173.2|2|040110000||2", "2"},   {"f_173.2|1|итого по 0401||2", "4"},
                   {"f_173.2|0|2||2", "2"},           {"f_178|0|40101||3", "1"},
                   {"f_178|0|020111000||5", "16"},    {"f_178|2|020111000||3", "0"},
                   {"f_178t|0|020111000||3", "0"},    {"f_737.4|33|10|130|4", "1"},
                   {"f_737.4|33|10|130|9", "2"},      {"f_737.4|33|10|130|6", "0"},
                   {"f_737.4|33|10|999|4", ""},       {"f_769д.4|33|20531||3", "2"},
                   {"f_769к.4|33|30211||2", "4"},     {"f_769к.4|33|302||2", "20"},
                   {"f_769к.4|33|Всего||2", "64"},    {"f_730|33|350||10", "3"},
                   {"f_730|33|350||11", "0"}});
    // The museum has no deposits and no institution: the codes with "t" and 0503730 are zeros all the same.
    chosen = {2};
    expect(names, {{"f_173t.1|0|040110000||4", "0"}, {"f_178t|0|020111000||3", "0"}, {"f_730|33|350||10", "0"}});
}

// Without amounts of 0503387 and without expenses to make it from, the reference is not read at all.
TEST_F(Gathering, AnAbsentReferenceAndAnUnnamedMovementAreZero) {
    // f4 holds 6, but with c4 and c5 both zero the reference counts as absent, and column 6 gives
    // 0.
    save(u"k_387m", "ctr|c4|c5|f4", {"1|100|0|0|6"});
    // The total is named Итого and the formula asks for Всего, so its 5 is not taken.
    save(u"k1_324", "k_name|calc_mark|c5", {"1|Итого|T|5"});
    const QString names = "kodf|nstr|ngr";
    expect(names, {{"f_387|100|6", "0"}, {"f_324.1|Всего|5", "0"}});
    // One amount in c5 is enough for the reference to be read: column 6 then gives the 6 of f4,
    // and column 25 the 3 of c5.
    save(u"k_387m", "ctr|c4|c5|f4", {"1|100|0|3|6"});
    expect(names, {{"f_387|100|6", "6"}, {"f_387|100|25", "3"}});
}

TEST_F(Gathering, TheSeparatingBalanceReplacesTheUsualOneAndNeitherIsMonthly) {
    save(u"k_130", "str_num|c8", {"1|350|1"});
    expect("kodf|nstr|ngr", {{"f_130|350|8", "1"}});
    // k_130 keeps its 1, and the result is still 2 alone. If the two balances were both read, it
    // would be 3 or "1,2".
    save(u"k_230", "str_num|c8", {"1|350|2"});
    expect("kodf|nstr|ngr", {{"f_130|350|8", "2"}});
    period = ControlPeriod::monthly;
    expect("kodf|nstr|ngr", {{"f_130|350|8", ""}});
}

TEST_F(Gathering, ConsolidatedReport) {
    subject = ControlRun::Of::consolidated_report;
    // In this report suma>1 is weighed for each row: the 1 drops out and the 2 stays, where
    // weighing the sum would leave 3. Column 13к reads c54.
    save(u"kras_317", "kod|calc_mark|c6|c54", {"9|00001040000000000244|F|1|10", "9|00007020000000000244|F|2|20"});
    // The signs differ so that abs shows: -5 + 3 is -2 without it, and 5 + 3 = 8 with it.
    save(u"kist_317", "kod|c6", {"9|00001020000050000810|-5", "9|00001030000050000810|3"});
    // The same amounts as income, where abs changes nothing and -2 remains.
    save(u"kdoh_317", "kod|c6", {"9|00010102000010000110|-5", "9|00010102010010000110|3"});
    // The constant 2 gives the 1 of organisation 9. The constant 5 takes the rows of vidb 05 under
    // organisations 1 and 2, 2 + 4 = 6, without that of organisation 9 and without the 8 of vidb
    // 10. The constant 4 finds no row and gives zero.
    save(u"m_125", "f_chet|vidb|kod|c6",
         {"9|120551660|05|00020225000000000150|1", "1|120551660|05|00020225000000000150|2",
          "2|120551660|05|00020225000000000150|4", "2|120551660|10|00020225000000000150|8"});
    // Both organisations hold the same line, and the expected 16 is that of organisation 10; the
    // 32 of organisation 4 is not added.
    save(u"k_737", "str_num|str_kod|c9", {"10|40|130|16", "4|40|130|32"});
    // The line is saved as 10 and found as 010. A bare 10 in the formula gives 0.
    save(u"g_468", "str_num|c15", {"9|10|64"});
    expect("kodf|suma|nstr|kod|ngr|coment|usl00", {{"f_317|2|244||6||", "3"},
                                                   {"f_317|2|244||6||suma>1", "2"},
                                                   {"f_317|2|0702||13к||", "20"},
                                                   {"f_317|3|810||6||", "-2"},
                                                   {"f_317|3|810||6|abs|", "8"},
                                                   {"f_317|1|110||6|abs|", "-2"},
                                                   {"t_317|0|900||5||", ""},
                                                   {"f_125|2|12055166*||7||", "1"},
                                                   {"f_125|5|120551660|2022|7||", "6"},
                                                   {"f_125|4|120551660||7||", "0"},
                                                   {"f_737.4|33|40|130|9||", "16"},
                                                   {"f_737.5|33|40|130|9||", ""},
                                                   {"f_368|0|010||15||", "64"},
                                                   {"f_368|0|10||15||", "0"},
                                                   {"f_320|0|350||5||", ""},
                                                   {"f_320|0|const||5||", "0"},
                                                   {"f_324.1|0|Всего||5||", ""}});
}

// An expense operand of 0503317 by a section or a kind of expenses that finds no line is zero within its part; any
// other that finds nothing is zero with the constant 0, as those of the other parts are. What is found keeps its part.
TEST_F(Gathering, ConsolidatedExpensesWithoutALineKeepTheirPartWhereTheyNameASectionOrAKind) {
    save(u"kras_317", "kod|calc_mark|c6", {"9|00001130000000000244|F|1"});
    const Lines rows{"f_317|2|0104||6",  "f_317|2|0104|244|6", "f_317|2|853||6",
                     "f_317|2|853|01|6", "f_317|2|853|0104|6", "f_317|2|00079000000000000000||6",
                     "f_317|3|810||6",   "f_317|2|0113||6"};
    set_formulas("kodf|suma|nstr|kod|ngr", rows);
    // The request names no organisation, and the amount of organisation 9 is found all the same.
    ControlRun run(context, request({}), sink, ControlRun::Of::consolidated_report);
    const FormulaRows formulas = read_formulas(run.tables.whole(immdk1));
    operands::Scope scope(run, formulas);
    Operands gathered;
    gather(consolidated_report_blocks(scope), formulas, run.tables, context.names(), gathered);

    Lines constants(rows.size());
    for (const Operand& operand : gathered.all) {
        // The text is appended, so a second operand of the same formula row would run on after the
        // first and fail the comparison.
        constants[operand.formula->nin - 1] +=
            operand.value.to_string().toStdString() + "|" + std::to_string(operand.constant);
    }
    // Each text is the value and the constant. The kind 853 keeps part 2 alone or with the two
    // characters 01, but falls to 0 with the four characters 0104, and so does a whole code.
    EXPECT_THAT(constants, ElementsAre("0|2", "0|2", "0|2", "0|2", "0|0", "0|0", "0|0", "1|2"));
}

// A code of 0503369 holds the account in characters 2 to 6 and the ending of the budget code in 15 to 17.
TEST_F(Gathering, ConsolidatedInformationForms) {
    subject = ControlRun::Of::consolidated_report;
    // The constant 1 takes the account whatever its ending: 20521 with 130 gives 1 + 2 = 3, and
    // with the constant 0 it gives 1. So 521 on the д side still gives 4, though no code ends so.
    // The T row's 64 is not counted.
    save(u"g_369", "kod|dk|calc_mark|c2",
         {"9|02052100000000130|к|F|1", "9|02052100000000140|к|F|2", "9|02052100000000130|д|F|4",
          "9|02052100000000130|д|T|64"});
    // Всего is matched with the beginning of the name and within the section, so section 1 gives
    // the 8 of "Всего по разделу".
    save(u"g_374", "rasdel|kod|k_name|c4", {"9|1||Всего по разделу|8", "9|2||Всего|16", "9|1||Прочие|32"});
    // When the formula names no tip, the row without one is taken: 5, and not 15.
    save(u"g2_373", "str_num|chet|tip|c2", {"9|0|040110000||5", "9|0|040110000|05|10"});
    save(u"g_468", "str_num|c3", {"9|10|64"});
    // Here the T row of the account is added to its line, 2 + 4 = 6, and Всего gives its own 1.
    save(u"g_371", "chet|calc_mark|c2", {"9|012051100|F|2", "9|012051100|T|4", "9|Всего|T|1"});
    expect("kodf|suma|nstr|kod|ngr", {{"f_369к|0|20521|130|2", "1"},
                                      {"f_369к|1|20521|130|2", "3"},
                                      {"f_369д|1|20521|521|2", "4"},
                                      {"f_369д|0|205||2", "4"},
                                      {"f_369к|0|20521|150|2", "0"},
                                      {"f_374|1|Всего||4", "8"},
                                      {"f_373.2|0|101||2", "0"},
                                      {"f_373.2|0|040110000||2", "5"},
                                      {"f_368|0|010||3", "64"},
                                      {"f_368|0|010||", ""},
                                      {"f_371|0|12051100||2", "6"},
                                      {"f_371|0|Всего||2", "1"}});
}

// The consolidated 0503310 by the account that a formula row names, in the section its constant selects (0: every
// section), from its first part only; the debts of the budget code's institutions of one kind are one operand, each
// column the sum of all their rows of the account on the formula's side.
TEST_F(Gathering, ConsolidatedClosingAndTheInstitutionsDebts) {
    subject = ControlRun::Of::consolidated_report;
    const std::string assignment = SupportKinds(folder()).plat_mark(Funding::state_assignment).toStdString();
    // Institutions 10 and 11 have the budget's INN, 9801. Organisation 4 has another INN, so its
    // 256 and 512 must not reach the sums.
    put(u"org", columns("id|inn|plat_mark|org_name"),
        {"9|9801|БД|Бюджет", "10|9801|" + assignment + "|Учреждения", "11|9801|" + assignment + "|Детский сад",
         "4|11|" + assignment + "|Лицей"});
    // Section 1 gives 1 and section 2 gives 2, and the constant 0 takes both, 3. The T row's 4 and
    // the 8 of the second part are in none of them.
    save(u"kkon_110", "rasds|rasdel|chet|calc_mark|c2|c4",
         {"9|1|1|120111211|F|1|0", "9|1|2|120111212|F|2|0", "9|1|1|120111211|T|4|0", "9|2|1|120111211|F|8|0",
          "9|1|1|120112211|F|16|32"});
    // 20521 covers both 120521000 and 120521211, so column 2 is 1 + 4 + 16 = 21 and column 3 is 2
    // + 8 + 32 = 42, over the д rows of organisations 10 and 11.
    save(u"g_769", "dk|kod|c2|c3",
         {"10|д|120521000|1|2", "10|д|120521211|4|8", "11|д|120521000|16|32", "10|к|120521000|64|128",
          "4|д|120521000|256|512"});
    // Column 4 of 0503110 reads c4, 32, and column 12 reads c2, 16. An account without a row gives
    // 0 for the kind 4, while the kind 5, which has no institution here, gives no operand.
    expect("kodf|suma|nstr|kod|ngr", {{"f_110|1|120111000||2", "1"},
                                      {"f_110|0|120111000||2", "3"},
                                      {"f_110|2|120111000||2", "2"},
                                      {"f_110|1|12011121*||2", "1"},
                                      {"f_110|0|120112000||4", "32"},
                                      {"f_110|0|120112000||12", "16"},
                                      {"f_110|0|130000000||2", "0"},
                                      {"f_769д.4|33|20521||2", "21"},
                                      {"f_769д.4|33|20521||3", "42"},
                                      {"f_769к.4|33|20521||2", "64"},
                                      {"f_769д.4|33|20531||2", "0"},
                                      {"f_769д.5|33|20521||2", ""}});
}

// The consolidated 0503117 by budget level, reported until 2015, by its constant: 1 its income of line 1000100, 2 its
// expenses of lines 20000100 and 27900450 (not the total of line 2000000), 3 its sources of the lines of sources by
// the code and the line that `kod` names. A code without a row is no operand at all.
TEST_F(Gathering, ConsolidatedReportByBudgetLevelUntil2016) {
    subject = ControlRun::Of::consolidated_report;
    // These five fields, written together without separators, are the `nstr` of the expense
    // formula below, 90101040100000000244000.
    const std::string expense = "901|0104|0100000000|244|000";
    save(u"svdoh_117", "str_num|kod|plan|fact", {"9|1000100|10102010010000110|1|2", "9|1000200|10102010010000110|4|8"});
    // Of four lines with one code two are counted, 32 + 64 = 96; the 16 and the 128 would show at
    // once if another line were taken.
    save(u"svras_117", "str_num|ved|rasd|cst|vid|eco_st|plan",
         {"9|2000000|" + expense + "|16", "9|20000100|" + expense + "|32", "9|27900450|" + expense + "|64",
          "9|30000000|" + expense + "|128"});
    save(u"svist_117", "str_num|kod|schem_str|plan", {"9|5200010|01050201050000510|500|256"});
    const Cases cases{{"f_117СВ|1|10102010010000110||", "1"},        {"f_117СВ|1|10102010010000110||5", "2"},
                      {"f_117СВ|2|90101040100000000244000||", "96"}, {"f_117СВ|3|01050201050000510|500|", "256"},
                      {"f_117СВ|3|01050201050000510|600|", ""},      {"f_117СВ|1|Всего||", ""}};
    context.settings.qmembase.god_bas = 2015;
    expect("kodf|suma|nstr|kod|ngr", cases);
    context.settings.qmembase.god_bas = 2016;
    Cases none = cases;
    // The tables are the same as for 2015, so what empties the results is the year, and they are
    // empty and not zero.
    for (auto& [row, values] : none) values.clear();
    expect("kodf|suma|nstr|kod|ngr", none);
}

// 0503323 is reported for a quarter only where the composition of forms says so.
TEST_F(Gathering, ConsolidatedCashFlowsByPeriod) {
    subject = ControlRun::Of::consolidated_report;
    save(u"k_323", "str_num|str_kod|c7", {"9|10||7"});
    // With kv_inc F the quarterly run yields no operand, while the annual and half-yearly runs
    // still give 7.
    put(u"klassot", columns("form_num|kv_inc"), {"0503323|F"});
    for (const auto& [when, value] :
         std::vector<std::pair<ControlPeriod, std::string>>{{ControlPeriod::annual, "7"},
                                                            {ControlPeriod::half_yearly, "7"},
                                                            {ControlPeriod::quarterly, ""},
                                                            {ControlPeriod::monthly, ""}}) {
        period = when;
        expect("kodf|nstr|ngr", {{"f_323.1|10|7", value}});
    }
}

// Formula 1 reads the sources of 0503127, so its 0503125 operands of section 3 take the accounts of that section by
// their whole code or by characters 4 to 7 of it; formula 2 reads none of 0503127's sections. Both take only what the
// scheme's line 530 calls monetary where they are tied to a section, and an untied formula's account of a section
// other than expenses is taken whatever it moved, but not one that the scheme does not know.
TEST_F(Gathering, Settlements125BySectionAndTheMonetaryCondition) {
    put(u"templ25", columns("chet|rasdel|str_num|v_chet"),
        {"120551660|1|0|", "130305000|3|0|", "140110151|4|0|", "|0|530|korrch<>'999999999'"});
    // For 130305000 the 4 and the 16 pass the condition, 20 together, and the 8 does not.
    // Characters 4 to 7 of 90101050201100000510 are 0105, which leaves the 4.
    save(u"m_125", "f_chet|korrch|kod|calc_mark|c6",
         {"1|120551660|121002151|90120225304050000150|F|1", "1|120551660|999999999|90120225304050000150|F|2",
          "1|130305000|140110151|90101050201100000510|F|4", "1|130305000|999999999|90101030100100000810|F|8",
          "1|130305000|140110151|90101030100100000810|F|16", "1|199999999|130405251||F|32",
          "1|140110151|121002151|x|F|64"});
    // Formula 1 reads section 3 of 0503127, and its 0503125 row of section 1 gives 0 although the
    // 1 fits its code. Untied, formula 2 takes both rows of 120551660, 1 + 2 = 3, the one against
    // 999999999 included. Formula 3 reads section 1 of 0503127, and there 140110151 gives 0, while
    // formula 2 finds its 64.
    expect("nn|kodf|suma|nstr|kod|ngr|coment", {{"1|f_127|3|5000010||8|", "0"},
                                                {"1|f_125|3|130305000||7|", "20"},
                                                {"1|f_125|3|130305000|0105|7|", "4"},
                                                {"1|f_125|1|120551660|000202|7|", "0"},
                                                {"2|f_125|0|199999999||7|", "0"},
                                                {"2|f_125|0|14011015*||7|", "64"},
                                                {"2|f_125|0|120551660||7|", "3"},
                                                {"2|f_125|2|120551660|-121|7|", "0"},
                                                {"2|f_125|0|120551660|21002|7|корр.счет", "1"},
                                                {"3|f_127|1|1000100||8|", "0"},
                                                {"3|f_125|1|120551660|-00202|7|", "0"},
                                                {"3|f_125|0|140110151||7|", "0"}});
}

// Worked cases of the consolidated forms' rules that pick their rows, each with what it takes by hand.
TEST_F(Gathering, ConsolidatedFormsByEachRuleOfTheirRows) {
    subject = ControlRun::Of::consolidated_report;
    // With the constant 3, 151 is compared with the end of the correspondent account, 1 + 8 = 9,
    // and without it the account gives 1 + 2 + 8 = 11. With the constant 0, suma<5 is weighed for
    // each row, which leaves 1 + 2 = 3. Column 8 reads c7, and the T row's 64 is in no result.
    save(u"m_125", "f_chet|korrch|kod|calc_mark|c6|c7",
         {"9|130305000|140110151|00020202000000000150|F|1|4", "9|130305000|140110152|00010102000010000110|F|2|0",
          "9|130305000|140110151|00020202000000000150|T|64|0", "9|130305000|140110151|00010102000010000110|F|8|0"});
    // The T row and the F row of one line are two operands here, "1,4", and in column 21 the zero
    // of the second is kept, "2,0".
    save(u"k_387", "ctr|calc_mark|c5|c21", {"9|010|T|1|2", "9|010|F|4|0"});
    // After 00010102 the next two characters are 01 in one row and 02 in the other, and `kod`
    // tells the rows apart by them. 202 does not find the T row and gives 0.
    save(u"kdoh_317", "kod|calc_mark|c6",
         {"9|00010102010010000110|F|1", "9|00010102020020000110|F|2", "9|00020202000000000150|T|4"});
    // A whole code finds the T row, 8, while the section 0104 adds its F rows, 1 + 2 = 3. With the
    // kind 244, 01 in `kod` has to begin the section, so 104 finds nothing.
    save(u"kras_317", "kod|calc_mark|c6",
         {"9|00001040000000000244|F|1", "9|00001040000000000121|F|2", "9|00007020000000000244|F|4",
          "9|00001040000000000000|T|8"});
    // With a whole code `kod` names the line in str317: 520 gives 1 and 600 gives 0. The two may
    // change places, as 700 with the code in `kod` finds the T row's 4. Kinds such as 610 are
    // compared with the end of the code.
    save(u"kist_317", "kod|str317|calc_mark|c6",
         {"9|00001050201050000510|520|F|1", "9|00001050201050000610|620|F|2", "9|00001050000000000000|700|T|4"});
    // The formula's 100 finds the code saved as 0100. Without a column c5 is read, 2, and column 8
    // gives 1.
    save(u"kons_317", "kod|c5|c8", {"9|0100|2|1"});
    // Column 13к reads c56 here. A line that is not saved, 20, gives zero.
    save(u"k_321", "str_num|c7|c56", {"9|10|1|2"});
    // A formula without a column reads c8, 4. An absent code yields no operand for t_321, unlike
    // an absent line for f_321.
    save(u"kons_321", "kod|c8|c9", {"9|5|4|8"});
    // The T row's 2 is left out, so the code 3 gives 1.
    save(u"kons_320", "kod|calc_mark|c8", {"9|3|F|1", "9|3|T|2"});
    save(u"k_190", "str_num|c16|c18", {"9|10|1|2"});
    // A code is compared with eco_st, and 226 gives 1 + 4 = 5 from c7. With ВР it is compared with
    // vid, so 244 leaves 1, and column 14к reads the 2 of c54.
    save(u"k2_323", "str_voc|eco_st|vid|c7|c54", {"9|900|226|244|1|2", "9|900|226|242|4|0"});
    // The number after the point in the form's code chooses rasdeln, so the two rows of one
    // account do not mix. Without a column f_372.2 reads c3, 4.
    save(u"g_372", "rasdeln|chet|c2|c3", {"9|1|120511000|1|2", "9|2|120511000|0|4"});
    save(u"g_373", "str_num|chet|tip|c2|c4", {"9|10|040110000|05|2|1"});
    // The T row is the one read: 1 from c5 when the formula names no column, and 2 in column 3.
    // The F row's 4 is not added.
    save(u"g_364", "str_num|calc_mark|c3|c5", {"9|10|T|2|1", "9|10|F|0|4"});
    // The total named итого has no tip, and the formula finds it without one.
    save(u"g2_373", "str_num|chet|tip|c2", {"9|10|040110000|10|4", "9|0|итого||8"});
    // The code is looked for within the section given by the constant: 1 gives 16, and 2 gives 0.
    save(u"g_374", "rasdel|kod|k_name|c4", {"9|1|00011105013050000120|Дивиденды|16"});
    expect("kodf|suma|nstr|kod|ngr|coment|usl00", {{"f_125|3|130305000|151|7||", "9"},
                                                   {"f_125|3|130305000||7||", "11"},
                                                   {"f_125|3|13030500*||7||", "0"},
                                                   {"f_125|2|130305000||8||", "4"},
                                                   {"f_125|2|130305000||5||", "0"},
                                                   {"f_125|0|130305000||7||", "11"},
                                                   {"f_125|0|130305000||7||suma<5", "3"},
                                                   {"f_125|2|130305000||7||suma<5", "2"},
                                                   {"f_125|1|130305000|000202|7||", "1"},
                                                   {"f_125|2|Всего||7||", ""},
                                                   {"f_387|0|010||5||", "1,4"},
                                                   {"f_387|0|010||21||", "2,0"},
                                                   {"f_387|0|020||5||", "0"},
                                                   {"f_317|1|00010102010010000110||6||", "1"},
                                                   {"f_317|1|110||6||", "3"},
                                                   {"f_317|1|00010100000000000000|110|6||", "3"},
                                                   {"f_317|1|202||6||", "0"},
                                                   {"f_317|1|00010102|01|6||", "1"},
                                                   {"f_317|1|00010102|02|6||", "2"},
                                                   {"f_317|2|00001040000000000000||6||", "8"},
                                                   {"f_317|2|0104||6||", "3"},
                                                   {"f_317|2|0104|244|6||", "1"},
                                                   {"f_317|2|244|01|6||", "1"},
                                                   {"f_317|2|244|104|6||", "0"},
                                                   {"f_317|3|00001050201050000510|520|6||", "1"},
                                                   {"f_317|3|00001050201050000510|600|6||", "0"},
                                                   {"f_317|3|610||6||", "2"},
                                                   {"f_317|3|510|0105|6||", "1"},
                                                   {"f_317|3|700|00001050000000000000|6||", "4"},
                                                   {"t_317|0|100||8||", "1"},
                                                   {"t_317|0|100||||", "2"},
                                                   {"f_321|0|10||7||", "1"},
                                                   {"f_321|0|10||13к||", "2"},
                                                   {"f_321|0|20||7||", "0"},
                                                   {"t_321|0|5||9||", "8"},
                                                   {"t_321|0|5||||", "4"},
                                                   {"t_321|0|6||9||", ""},
                                                   {"t_320|0|3||||", "1"},
                                                   {"f_190|0|10||18||", "2"},
                                                   {"f_190|0|20||||", "0"},
                                                   {"f_323.4|0|900|226|||", "5"},
                                                   {"f_323.4|0|900|244||ВР|", "1"},
                                                   {"f_323.4|0|900|244|14к|ВР|", "2"},
                                                   {"f_323.4|7|900|999|||", "0"},
                                                   {"f_372.1|0|12051||2||", "1"},
                                                   {"f_372.1|0|12051||3||", "2"},
                                                   {"f_372.2|0|12051||||", "4"},
                                                   {"f_372.2|5|99999||||", "0"},
                                                   {"f_373.1|0|040110000|05|||", "1"},
                                                   {"f_373.1|0|010|05|2||", "2"},
                                                   {"f_373.1|0|040110000||||", "0"},
                                                   {"f_373.1|0|const||||", "0"},
                                                   {"f_373.1|0|10||||", ""},
                                                   {"f_364|0|10||||", "1"},
                                                   {"f_364|0|10||3||", "2"},
                                                   {"f_373.2|0|040110000|10|||", "4"},
                                                   {"f_373.2|0|итого||||", "8"},
                                                   {"f_374|1|00011105013050000120||||", "16"},
                                                   {"f_374|2|00011105013050000120||||", "0"}});
}

}  // namespace
}  // namespace zelmina

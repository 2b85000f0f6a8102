/*
 * Checks how reports adapt tables for exchange in two directions: towards Keysystems, where a list
 * of steps changes the rows, and from Krista, where a map of columns converts them. The tests
 * build small tables in memory, run them through the hooks, the steps or the map, and compare the
 * resulting rows as text joined by bars. Forms without hooks must hand their rows on unchanged,
 * even with flags set.
 */
#include "reports/engine/exchange_hooks.h"

#include "calc/columns.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using Conversion = KristaColumn::Conversion;

const TextColumn adm{u"adm"}, marks{u"marks"}, okato{u"okato"};

class ExchangeHooksTest : public ReportsTest {};

TEST_F(ExchangeHooksTest, AFormWithoutHooksIsExchangedAsItIs) {
    const auto report = open("05031103");
    EXPECT_EQ(exchange_hooks(*report), nullptr);
    const Table rows = table_of({text_field(col::kod, 20), amount_field(col::c[4])}, {"X|1"});
    KeysystemsExport run{.flags = {.vvv_adm = true, .vvv_itog = true}};
    EXPECT_THAT(lines_of(keysystems_layout(*report, rows, run)), ElementsAre("X|1"));
    EXPECT_THAT(lines_of(from_krista(*report, rows)), ElementsAre("X|1"));
    // A form that does have hooks shows that the null above is not the answer for every form.
    EXPECT_NE(exchange_hooks(*open("0503190")), nullptr);
}

TEST_F(ExchangeHooksTest, StepsRunInTheirOrderWhereTheFlagsAdmitThem) {
    const auto mark = [](const char* letter) {
        // Each step appends its letter to the row, so the final text records both which steps ran
        // and in what order.
        return [letter](Table rows, KeysystemsExport&) {
            for (Row row : rows) row[marks] = row[marks] + letter;
            return rows;
        };
    };
    const KeysystemsSteps steps{{"a", {}, mark("a")},
                                {"b", flag_is(&KeysystemsFlags::vvv_itog, true), mark("b")},
                                {"c", flag_is(&KeysystemsFlags::vvv_itog, false), mark("c")},
                                {"d", {}, mark("d")}};
    // The flag has three states: unset admits neither "b" nor "c", so the trace is "ad", while
    // true admits only "b" and false only "c".
    const std::pair<std::optional<bool>, std::string> cases[] = {{std::nullopt, "ad"}, {true, "abd"}, {false, "acd"}};
    for (const auto& [itog, expected] : cases) {
        KeysystemsExport run{.flags = {.vvv_itog = itog}};
        EXPECT_THAT(lines_of(run_steps(steps, table_of({text_field(marks, 10)}, {""}), run)), ElementsAre(expected));
    }

    // The wrapped step would add a row to any table, so a table that stays empty proves that the
    // step was skipped; one row becomes two.
    const KeysystemsSteps adding = unless_empty({{"adds a row", {}, [](Table rows, KeysystemsExport&) {
                                                      rows.append();
                                                      return rows;
                                                  }}});
    KeysystemsExport run;
    EXPECT_TRUE(run_steps(adding, table_of({text_field(marks, 10)}, {}), run).empty());
    EXPECT_EQ(run_steps(adding, table_of({text_field(marks, 10)}, {"x"}), run).size(), 2u);
}

TEST_F(ExchangeHooksTest, AKristaMapConvertsEachColumnAsItSays) {
    const Table read = table_of(
        {number_field(adm, 3), text_field(col::kod, 20), integer_field(col::str_num), text_field(okato, 11),
         amount_field(col::c[4]), text_field(col::k_name, 40)},
        {"48|10102010010000110|10|4501|5.25| Школа", "7|20000000000000000|0|45|1|Сад", "9||3|45|8|Пропущенная"});
    const KristaMap map{
        .columns = {{adm, col::ved, Conversion::leading_zeros, 3},
                    {adm, col::kod, Conversion::code_of_administrator},
                    {col::str_num, col::schem_str, Conversion::line_template},
                    {okato, okato, Conversion::trailing_zeros, 11},
                    {col::k_name, col::k_name, Conversion::text},
                    {col::c[4], col::plan},
                    {.to = col::str_num, .conversion = Conversion::fixed, .fixed = 200},
                    {.from = col::c[4], .to = col::fact, .where = [](ConstRow row) { return row[col::c[4]] > 2; }}},
        .takes = [](ConstRow row) { return !row[col::kod].isEmpty(); }};
    const Table structure{text_field(col::ved, 3), text_field(col::kod, 20),    text_field(col::schem_str, 3),
                          text_field(okato, 11),   text_field(col::k_name, 40), amount_field(col::plan),
                          amount_field(col::fact), integer_field(col::str_num), amount_field(col::saldo)};
    const Table converted = read_krista(read, map, structure);
    EXPECT_THAT(lines_of(converted), ElementsAre("048|04810102010010000110|010|45010000000|Школа|5.25|5.25|200|0",
                                                 "007|00720000000000000000||45000000000|Сад|1|0|200|0"));

    const KristaMap amounts_kept{.columns = {{adm, col::ved, Conversion::leading_zeros, 3}}, .keeps_amounts = true};
    // Every number that the map does not write passes, the administrator among them.
    EXPECT_EQ(read_krista(read, amounts_kept, structure).columns(), (Columns{adm, col::c[4], col::ved}));
}

}  // namespace
}  // namespace zelmina

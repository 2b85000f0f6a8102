#include "calc/budget_codes.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

const TextColumn st_name{u"st_name"}, st_name1{u"st_name1"};
const AmountColumn limit{u"limit"};
const std::string salary = "901|0104|0110100001|121";

class ImportOfExpenses : public ReportsTest {
protected:
    ImportOfExpenses() {
        put(u"ved_cl", {col::ved}, {"901", "902"});
        put(u"statya", {col::cst, st_name}, {"0110100001|0110100001"});
    }

    static ImportPreview previewed(creport& report, const Columns& more, const Lines& lines, ImportSource source) {
        Table layout = report.rows().structure();
        layout.add_columns({text_field(col::inn, 12), text_field(col::plat_mark, 3)});
        if (contains(more, st_name)) layout.add_columns({text_field(st_name, 254), text_field(st_name1, 254)});
        ImportPreview preview{rows_of(layout, expense_code_parts + more, lines)};
        hooks_of(report).import_preview(preview, {source});
        return preview;
    }

    Lines articles() const { return lines_of(folder().read(u"statya"), {col::cst, st_name, st_name1}); }
};

TEST_F(ImportOfExpenses, OnlyWhatIsTickedEntersTheClassifiersAndOnlyOnConfirmation) {
    const auto report = open("0503117_r");
    ImportPreview preview = previewed(
        *report, {col::fact, st_name, st_name1, col::calc_mark, col::schem_str},
        {salary + "|1|Аппарат|управления", "901|0104|0220100001|244|2|Связь", "901|0104|0330100001|244|4|Отклонено",
         "901|0199|0220100001|244|8|Связь", "901|0104|0220100001|240|2|Связь", "901|0104|||7|||T", "||||9||||450"},
        ImportSource::package);
    const FlagColumn vkl_cst{u"vkl_cst"}, vkl_rasd{u"vkl_rasd"};
    EXPECT_THAT(lines_of(preview.rows, {vkl_cst, vkl_rasd}),
                ElementsAre("F|NULL", "F|NULL", "F|NULL", "F|F", "F|NULL", "NULL|NULL", "NULL|NULL"));
    EXPECT_THAT(articles(), ElementsAre("0110100001|0110100001|"));

    for (const std::size_t row : {0, 1}) preview.rows[row][vkl_cst] = true;
    const Outcome outcome = report->take_imported(preview.rows, {});
    EXPECT_THAT(articles(), ElementsAre("0110100001|Аппарат|управления", "0220100001|Связь|"));
    EXPECT_THAT(lines_of(folder().read(u"ras_cl"), expense_code_parts), ElementsAre(salary, "901|0104|0220100001|244"));
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::calc_mark, col::fact}),
                ElementsAre("2000001|F|1", "2000001|F|2", "4500000|T|9"));
    EXPECT_THAT(lines_of(outcome.listings.at(0).rows, {col::fact}), ElementsAre("4", "8"));
}

TEST_F(ImportOfExpenses, Form127CarriesTheChosenColumnAndFillsOnlyEmptyAdministrators) {
    const Columns amounts{col::plan, limit, col::k_fact};
    store(u"kras_127", school, expense_code_parts + amounts, {salary + "|100|90|5"}, 1);
    const auto report = open("0503127_r");
    ImportPreview preview = previewed(*report, amounts,
                                      {"|0104|0110100001|121|200|180|20", "902|0104|0110100001|244|0|0|3",
                                       "902|0104|01101xxxxx|244|0|0|1", "901|0104|0110100001|120|9|9|9"},
                                      ImportSource::parus);
    preview.rows.fill(ColumnName(u"vkl_gr5"), true);
    report->take_imported(preview.rows, {ImportSource::parus});
    EXPECT_THAT(lines_of(report->rows().sum_by(expense_code_parts), expense_code_parts + amounts),
                ElementsAre(salary + "|200|90|20", "902|0104||244|0|0|1", "902|0104|0110100001|244|0|0|3"));

    // The carried limit and the imported execution are one line: 90 less 20 is left of the limit.
    report->total();
    EXPECT_THAT(lines_of(details_of(*report),
                         expense_code_parts + amounts + Columns{AmountColumn(u"p_saldo"), AmountColumn(u"l_saldo")}),
                testing::Contains(salary + "|200|90|20|180|70"));
}

// Without a chief administrator of its own, a file in which some row lacks an administrator has no administrators.
TEST_F(ImportOfExpenses, Form127WithoutAChiefAdministratorTakesNoneIfOneIsMissing) {
    context.settings.qmembud.ved_bud = "";
    put(u"ved_cl", {col::ved}, {"000", "901", "902"});
    const Columns amounts{col::plan, limit, col::k_fact};
    const auto report = open("0503127_r");
    const Lines rows{"|0104|0110100001|121|200|180|20", "902|0104|0110100001|121|5|5|3"};
    const std::pair<Lines, Lines> cases[] = {
        {rows, {"000|0104|0110100001|121|205|185|23"}},
        {{rows[1]}, {"902|0104|0110100001|121|5|5|3"}},
    };
    for (const auto& [imported, expected] : cases) {
        const ImportPreview preview = previewed(*report, amounts, imported, ImportSource::parus);
        report->take_imported(preview.rows, {ImportSource::parus});
        EXPECT_THAT(lines_of(report->rows().sum_by(expense_code_parts), expense_code_parts + amounts),
                    testing::ElementsAreArray(expected));
    }
}

// A Keysystems file prints line 200 beside every expense; in the window only the total shows it.
TEST_F(ImportOfExpenses, Form127ShowsNoLineCodeOnAnImportedExpense) {
    const auto report = open("0503127_r");
    const ImportPreview preview =
        previewed(*report, {col::k_fact, col::schem_str}, {salary + "|20|200", "901|0104|0110100001|244|5|200"},
                  ImportSource::keysystems);
    report->take_imported(preview.rows, {ImportSource::keysystems});
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return row[col::k_fact] != 0; }),
                         {col::vid, col::schem_str, col::k_fact}),
                ElementsAre("|200|25", "||25", "||25", "100||20", "120||20", "121||20", "200||5", "240||5", "244||5",
                            "|450|-25"));
}

TEST_F(ImportOfExpenses, KristaJoinsEachSavedRowOnce) {
    const Columns amounts{col::plan, limit, col::k_fact, col::fact};
    store(u"kras_127", school, expense_code_parts + amounts, {salary + "|100|90|5|5"});
    const auto report = open("0503127_r", school, Caller::importing);
    const ImportPreview preview = previewed(*report, amounts, {"901|0104|0110100001|244|7"}, ImportSource::krista);
    report->take_imported(preview.rows, {ImportSource::krista});
    EXPECT_THAT(lines_of(report->rows(), Columns{col::vid} + amounts), ElementsAre("244|7|0|0|0", "121|100|90|5|5"));
}

TEST_F(ImportOfExpenses, Form127MayTakeTheAccountingProgramsPlan) {
    set_scheme_options(u"templ27", "voc_plbo");
    context.settings.qmembase.vemo8_bas = files.postings_path();
    Fields fields{amount_field(ColumnName(u"sumst"))};
    for (const char16_t* part : {u"rk", u"rasd", u"cst", u"cstv", u"st"})
        fields.push_back(text_field(ColumnName(part), 10));
    write_dbf(files.postings_path() + "/zeplan.dbf",
              table_of(fields, {"60|" + salary, "1|" + salary, "500|902|0104|0110100001|121"}));

    const ImportPreview preview =
        previewed(*open("0503127_r"), {col::plan, col::k_fact}, {salary + "|200|20"}, ImportSource::one_c);
    EXPECT_THAT(lines_of(preview.rows, {col::plan, col::k_fact}), ElementsAre("61|20"));
    EXPECT_THAT(preview.choices, IsEmpty());
}

}  // namespace
}  // namespace zelmina

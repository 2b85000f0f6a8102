#include "service/operational_data.h"

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

const QString own_inn = "7700000001", other_inn = "7700000002";
const Columns shown{post::mes, post::nd, post::nk, post::gsum, post::adm, col::inn};

// The program's own INN is the budget's, whose postings the accounting program exports in a file of their own.
class PostingStatementTest : public testing::Test, public StarterContext {
protected:
    PostingStatementTest() {
        context.settings.qmembud.inn_bud = own_inn;
        context.settings.qmembud.kodb_bud = "0101";
    }

    void write_postings(const QString& file, const Lines& lines) const {
        write_dbf(file, rows_of(Table(posting_fields()), shown, lines).select(shown));
    }
    QString own_file() const { return turnover_file(files.postings_path(), own_inn); }
    QString other_file() const { return turnover_file(files.postings_path(), other_inn); }
    QString budget_file() const { return budget_turnover_file(files.postings_path(), "0101"); }

    Lines statement(const QString& inn, const Postings& calculated = {}) const {
        const PostingStatement made = posting_statement(context, inn, calculated);
        return lines_of(made.rows, made.is_error_list ? Columns{post::nd, post::soo_erro} : shown);
    }
};

TEST_F(PostingStatementTest, TheBudgetsFileJoinsOnlyTheProgramsOwnInn) {
    write_postings(own_file(), {"04|130221830|130405221|10.00||7700000001", "03|130221830|130105610|5|901|7700000001"});
    write_postings(budget_file(), {"04|120211510|130405221|7.50||7700000001"});
    write_postings(other_file(), {"04|140120211|130405221|3.00||7700000002"});

    // Every month of the file, by debit and credit; an empty administrator is "000".
    EXPECT_THAT(statement(own_inn),
                ElementsAre("04|120211510|130405221|7.5|000|7700000001", "03|130221830|130105610|5|901|7700000001",
                            "04|130221830|130405221|10|000|7700000001"));
    EXPECT_THAT(statement(other_inn), ElementsAre("04|140120211|130405221|3|000|7700000002"));

    // Without the organisation's own file the statement is empty, the budget's file notwithstanding.
    ASSERT_TRUE(QFile::remove(own_file()));
    EXPECT_THAT(statement(own_inn), IsEmpty());
}

// After a calculation from the panel the statement is its postings with what the checks found, for as long as the
// organisation has some among them.
TEST_F(PostingStatementTest, AnErrorListWithoutTheInnsPostingsGivesTheTurnoverFile) {
    write_postings(other_file(), {"04|140120211|130405221|3.00||7700000002"});
    Table calculated = rows_of(Table(posting_fields()), {post::nd, col::inn, post::soo_erro},
                               {"130221830|7700000001|Нет кода в справочнике", "140120211|7700000002|"});
    const Postings postings(calculated);

    EXPECT_THAT(statement(own_inn, postings), ElementsAre("130221830|Нет кода в справочнике"));
    EXPECT_THAT(statement(other_inn, Postings(calculated.filter(equals(col::inn, own_inn)))),
                ElementsAre("04|140120211|130405221|3|000|7700000002"));
}

// The error list shows what the calculation read of each posting, the section of expenses of an income too, which
// its column shows beside the income's code.
TEST_F(PostingStatementTest, AnErrorListKeepsTheSectionOfAnIncome) {
    const Table calculated = rows_of(Table(posting_fields()), {post::nd, post::rasdd1, post::rasd769, col::inn},
                                     {"201111560|00000000000000000130|0801|7700000001", "206260560||0702|7700000001"});
    const PostingStatement made = posting_statement(context, own_inn, Postings(calculated));
    ASSERT_TRUE(made.is_error_list);
    EXPECT_THAT(lines_of(made.rows, {post::nd, post::rasd769}), ElementsAre("201111560|0801", "206260560|0702"));
}

using CalculationOfAllReportsTest = PostingStatementTest;

// Another station may have forbidden the organisation's calculation since this one listed it.
TEST_F(CalculationOfAllReportsTest, HeedsABanSetSinceTheListWasRead) {
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000002|БД"});
    write_postings(other_file(), {"12|140120211|130405221|3.00||7700000002"});
    const Organisation listed = Organisations(folder()).at(1);
    folder().transact(
        [](Transaction& change) { change.update(u"org", {}, [](Row row) { row[FlagColumn(u"iskl_ras")] = true; }); });

    EXPECT_EQ(calculate_all_reports(context, &listed), std::nullopt);
    EXPECT_THAT(dialogs.messages,
                ElementsAre("Прерывание.: В  <НСИ. Организации> установлен режим \"Не выполнять расчет.\""));
}

// The panel asks about the stations at work on the organisation once, and the totals of what it has calculated do
// not ask again.
TEST_F(CalculationOfAllReportsTest, AsksOnceAboutAStationAtWorkOnTheOrganisation) {
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000002|БД"});
    write_postings(other_file(), {"12|140120211|130405221|3.00||7700000002"});
    const Organisation listed = Organisations(folder()).at(1);
    const Context boris = station("PC2", "boris");
    const StationClaim editing(boris, FormClaim{"0503127-РАСХОДЫ", "7700000002", "БД"});
    ASSERT_FALSE(editing.view_only());

    dialogs.will_answer("станциях \n PC2#boris", Answer::no);
    EXPECT_EQ(calculate_all_reports(context, &listed), std::nullopt);
    EXPECT_EQ(dialogs.questions.size(), 1u);

    dialogs.will_answer("станциях \n PC2#boris", Answer::yes);
    calculate_all_reports(context, &listed);
    EXPECT_EQ(dialogs.questions.size(), 2u) << "one question for each press";
}

// A budget's own row stands for the budget, whose postings are in the file under its code: the panel looks for
// that file, as the calculation does, and does not stop over a file that nothing would read.
TEST_F(CalculationOfAllReportsTest, LooksForTheFileThatTheCalculationReads) {
    context.settings.qmembase.set_type(OrganisationType::budgets);
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|0101|БД"});
    const Organisation budget = Organisations(folder()).at(1);

    EXPECT_EQ(calculate_all_reports(context, &budget), std::nullopt);
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Для ИНН 0101\nне сформирован файл с отчётными данными \n" +
                                              budget_file().toStdString()));

    dialogs.messages.clear();
    write_postings(budget_file(), {"12|140120211|130405221|3.00||0101"});
    EXPECT_NE(calculate_all_reports(context, &budget), std::nullopt);
    EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("не сформирован файл"))));
}

// The financial body's budget sums its administrators' reports form by form; the budget's file serves their
// calculations, and a calculation of all the budget's forms from it would replace those sums.
TEST_F(CalculationOfAllReportsTest, RefusesTheFinancialBodysBudgetForWantOfAFileOfItsOwn) {
    context.settings.qmembase.set_type(OrganisationType::financial_body);
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|0101|БД", "2|7700000002|БД"});
    write_postings(budget_file(), {"12|140120211|130405221|3.00||0101"});
    write_postings(other_file(), {"12|140120211|130405221|3.00||7700000002"});
    const Organisations directory(folder());
    const Organisation budget = directory.at(1), administrator = directory.at(2);

    EXPECT_EQ(calculate_all_reports(context, &budget), std::nullopt);
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Для ИНН 0101\nне сформирован файл с отчётными данными \n" +
                                              turnover_file(files.postings_path(), "0101").toStdString()));

    // Its administrators are calculated from their files, with the budget's beside them.
    dialogs.messages.clear();
    EXPECT_NE(calculate_all_reports(context, &administrator), std::nullopt);
    EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("не сформирован файл"))));
}

// The chief administrator's consolidated report has no file of its own: its forms sum the members' reports one by
// one, so the panel says that there is no file to calculate from instead of doing nothing.
TEST_F(CalculationOfAllReportsTest, TellsThatTheChiefAdministratorsConsolidatedReportHasNoFile) {
    context.settings.qmembase.set_type(OrganisationType::chief_administrator);
    context.settings.qmembud.ved_bud = "901";
    put(u"org", {col::id, col::inn, col::plat_mark, TextColumn(u"krn")}, {"1|901|БД|0", "2|7700000002|БД|"});
    write_postings(other_file(), {"12|140120211|130405221|3.00||7700000002"});
    const Organisations directory(folder());
    const Organisation chapter = directory.at(1), member = directory.at(2);

    EXPECT_EQ(calculate_all_reports(context, &chapter), std::nullopt);
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Для ИНН 901\nне сформирован файл с отчётными данными \n" +
                                              turnover_file(files.postings_path(), "901").toStdString()));

    // Its members are calculated from their files as before.
    dialogs.messages.clear();
    EXPECT_NE(calculate_all_reports(context, &member), std::nullopt);
    EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("не сформирован файл"))));
}

// The organisations of a budget that keep no files of their own are calculated from the budget's.
TEST_F(CalculationOfAllReportsTest, CalculatesFromTheBudgetsFileWhereOrganisationsKeepNone) {
    context.settings.qmembud.kodb_bud = "1042";
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000002|БД"});
    write_postings(budget_turnover_file(files.postings_path(), "1042"), {"12|140120211|130405221|3.00||7700000002"});
    const Organisation listed = Organisations(folder()).at(1);

    EXPECT_NE(calculate_all_reports(context, &listed), std::nullopt);
    EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("не сформирован файл"))));
}

}  // namespace
}  // namespace zelmina

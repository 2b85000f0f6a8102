#include "service/start_up_calculation.h"

#include "app/turnover_files.h"
#include "calc/postings/postings.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/batch.h"
#include "service/operational_data.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

class StartUpCalculation : public testing::Test, protected StarterContext {
protected:
    StartUpCalculation() { run.argument_inn = "7700000001"; }

    void put_postings(const Lines& lines) {
        const Fields fields{text_field(col::inn, 12), text_field(ColumnName(u"nd"), 9),
                            text_field(ColumnName(u"nk"), 9), text_field(ColumnName(u"korg"), 40)};
        write_dbf(turnover_file(files.postings_path(), run.argument_inn), table_of(fields, lines));
    }

    Lines directory() const { return lines_of(folder().read(u"org"), {col::plat_mark, TextColumn(u"org_name")}); }

    zelmina::Run run{context, FileClaim(files.path() + "/claim")};
};

TEST_F(StartUpCalculation, AddsTheKindsOfSupportThatThePostingsShow) {
    put_postings({"7700000001|420111510|130221730|Школа", "7700000001|017|430221730|Школа"});
    dialogs.will_answer("ИНН нет в НСИ", Answer::no);
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
    EXPECT_THAT(directory(), IsEmpty());

    dialogs.will_answer("ИНН нет в НСИ", Answer::yes);
    EXPECT_EQ(prepare_start_up_calculation(run).at(0).plat_mark, u"БД"_s);

    put_postings({"7700000001|220111510|130221730|Лицей"});
    dialogs.will_answer("Расчитать отчеты для ИНН 7700000001", Answer::no);
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
    EXPECT_THAT(directory(), ElementsAre("ГМЗ|Школа", "БД|Школа", "ПДД|Лицей"));
}

TEST_F(StartUpCalculation, IsRefusedWithoutTheRightOrBeforeAnUpdate) {
    run.context.rights.smeta_inn = "7700000002";
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
    run.context.rights = {};
    run.archives.obnovlenie_sxem = false;
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
    EXPECT_THAT(dialogs.messages, ElementsAre("Функция расчета недоступна.", HasSubstr("после обновления схем")));
}

class FinancialBodyOnTheDemo : public testing::Test, protected DemoContext {
protected:
    FinancialBodyOnTheDemo() : DemoContext(demo::Role::financial_body) {}

    static int files_read_by(const std::function<void()>& work) {
        const int before = Postings::files_read();
        work();
        return Postings::files_read() - before;
    }

    const std::vector<Organisation> body = Organisations(folder()).with_inn(demo::financial_body.inn);
};

TEST_F(FinancialBodyOnTheDemo, SavesTheFormsInAgreement) {
    run_start_up_calculation(context, body);
    DemoContext& t = *this;

    EXPECT_THAT(t.dialogs.messages, ElementsAre(HasSubstr("Расчитаны отчеты для ИНН:\n9801000062.БД")));
    for (const auto& [table, executed] : {std::pair{u"kist_127", col::fact}, {u"mist_124", col::c[5]}}) {
        const Table sources = t.folder().read(table);
        EXPECT_NE(sources.sum(executed, equals(col::str_num, 5000010)), 0);
        EXPECT_EQ(sources.sum(executed, equals(col::str_num, 9999999)), 0);
    }
}

// The financial body's folder holds two turnover files, its own and the budget's. Each is read once, though the totals
// pass alone reads them again, for the forms that it calculates.
TEST_F(FinancialBodyOnTheDemo, ReadsEachTurnoverFileOnceForFillingAndTotals) {
    const BatchRequest totals{
        .month = context.ReportMonth(), .caller = Caller::start_up, .gid = {body.at(0).id}, .calcform = true};
    EXPECT_GT(files_read_by([&] { glob_itog(context, totals); }), 2);

    EXPECT_EQ(files_read_by([&] { run_start_up_calculation(context, body); }), 2);
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("Расчитаны отчеты для ИНН:\n9801000062.БД"));

    dialogs.messages.clear();
    EXPECT_EQ(files_read_by([&] { calculate_all_reports(context, &body.at(0)); }), 2);
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("Расчитаны отчеты для ИНН:\n9801000062.БД"));
}

}  // namespace
}  // namespace zelmina

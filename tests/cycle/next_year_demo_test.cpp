// The next year opened in a demo folder: its January is read from the file of its own year that the accounting
// program has exported, never from this year's, and it opens where this December closed.

#include "app/session.h"
#include "app/turnover_files.h"
#include "calc/zapot.h"
#include "control/control.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "service/next_year.h"
#include "service/operational_data.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

using testing::AllOf;
using testing::HasSubstr;

TEST(NextYearOnTheDemo, JanuaryIsCalculatedFromItsOwnFileAndOpensWhereDecemberClosed) {
    TestContext<MadeDemo> demo(demo::Role::chief_administrator);
    save_december_of(demo.context);
    const int next = ZELMINA_YEAR + 1;
    const QString path = year_folder_in(demo.files.path(), next);
    ASSERT_TRUE(create_next_year(demo.folder(), demo.context.workplace, {}, next, path));
    const auto opened = std::make_shared<YearFolder>(path, YearFolder::Options{.durable = false});
    Context january(opened, load_settings(*opened), demo.context.workplace);
    Session(january).open();
    ASSERT_EQ(std::pair(january.year(), january.ReportMonth()), std::pair(next, 1));
    const Organisations directory(january.folder());
    const Organisation* administration = directory.find(demo::administration.inn, u"БД ");
    ASSERT_TRUE(administration);

    // The file in res/ holds this year's twelve months: the start-up calculation of January refuses it.
    january.settings.qmembud.inn_bud = administration->inn;
    EXPECT_THAT(error_of([&] { zapot_all_forms(january); }),
                AllOf(HasSubstr(turnover_file(demo.files.postings_path(), administration->inn).toStdString()),
                      HasSubstr(QString("проводки %1 года").arg(ZELMINA_YEAR).toStdString())));

    // «Расчет всех отчетов» takes January from the copy of its year, after asking.
    demo.dialogs.will_answer("Расчет будет выполнен из резервной копии файла", Answer::yes);
    ASSERT_TRUE(calculate_all_reports(january, administration));
    EXPECT_THAT(demo.dialogs.messages.back(), HasSubstr("Расчитаны отчеты для ИНН:"));

    // So its balances and debts open as last December's closed, and the control with last year finds nothing. Read
    // from this year's file, they would open as this year opened, and differ by all that it moved.
    AskingSink sink(demo.dialogs);
    for (const ControlPeriod period : {ControlPeriod::quarterly, ControlPeriod::annual}) {
        const ControlRequest request{period, Organisations(january.folder(), {administration->id}).all(),
                                     administration->id};
        EXPECT_THAT(lines_of(mdkprgod(january, request, sink).rows.filter(is_deviation_row),
                             {control_col::nfo, control_col::suma}),
                    testing::IsEmpty())
            << int(period);
    }
}

}  // namespace
}  // namespace zelmina

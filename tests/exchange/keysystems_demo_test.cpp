// The Keysystems text files of an institution of the demo: besides its settlements, the forms that it makes of
// those that the recipient reads in the main layout each have a file.

#include <QDir>

#include "base/code_page.h"
#include "exchange/export/export_run.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "support/context.h"
#include "support/december.h"

namespace zelmina {
namespace {

using testing::Contains;

TEST(KeysystemsOnTheDemo, TheHouseOfCultureSendsItsBalanceResultsObligationsAndCash) {
    DemoContext t(demo::Role::culture_house);
    t.dialogs.will_answer(u"0503710 (730) будет удален"_s, Answer::no);
    save_december_of(t.context, std::array{demo::culture_house});
    t.put(u"org_rek", {col::inn, ColumnName(u"kod_budp")}, {demo::culture_house.inn.toString().toStdString() + "|79"});
    KeysystemsSettings{.form_fk_prd = "5",
                       .form_fk_rdt = "01.01.2027",
                       .form_fk_vid = "15",
                       .form_fk_ist = "79",
                       .form_fk_vv = "01",
                       .form_fk_vb = "15",
                       .form_fk_org = "Дом культуры"}
        .save(t.context);
    ExportRun run(t.context, {.org_id = demo::culture_house.id, .month = 12, .target = ExportTarget::keysystems});
    run.prepare();
    ASSERT_TRUE(run.prepared());
    const QTemporaryDir outbox;
    const Sent sent = run.send({outbox.path()});
    ASSERT_TRUE(sent.done) << testing::PrintToString(t.dialogs.messages);
    for (const char* file : {"0503721Y01.txt", "0503730Y01.txt", "0503738Y01.txt", "0503779Y01.txt", "325Y01.txt"})
        EXPECT_THAT(sent.files, Contains(QString(file)));

    const QString own = outbox.path() + "/" + demo::culture_house.inn.toString() + "_79";
    const auto lines = [&](const char* file) {
        std::vector<std::string> read;
        for (const QString& line : decode(read_file(own + "/" + file), CodePage::windows_1251).split("\r\n"))
            read.push_back(line.toStdString());
        return read;
    };
    const std::vector<std::string> obligations = lines("0503738Y01.txt");
    EXPECT_THAT(std::vector(obligations.begin(), obligations.begin() + 6),
                testing::ElementsAre("РДТ=01.01.2027", "ВИД=15", "ИСТ=79", "ПРД=5", "ВБ=15", "ТБ=01|"));
    // The bonds that the house buys from what it earns, under the kind of support and the code of their source:
    // planned 60 000, agreed 50 000, paid 30 000.
    const auto sources = std::ranges::find(obligations, "ТБ=03|");
    ASSERT_NE(sources, obligations.end());
    EXPECT_THAT(std::vector(sources, obligations.end()),
                Contains("ПДД|520|520|60000|0|50000|0|50000|30000|20000|20000|"));
    EXPECT_THAT(obligations, Contains("ТБ=06|"));
}

}  // namespace
}  // namespace zelmina

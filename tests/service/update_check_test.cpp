#include "service/update_check.h"

#include <QFile>

#include "base/code_page.h"
#include "support/context.h"

namespace zelmina {
namespace {

QByteArray description(const QString& file, const QString& date, const QString& time) {
    const QString text = R"(<?xml version="1.0" encoding="windows-1251"?><Settings><Sections>
        <Section name="Other"><Files><File name="%1"><Date>01.01.2099</Date><Time>00:00:00</Time></File></Files></Section>
        <Section name="VemotraxZelmet"><Description>Новые формы</Description>
        <Files><File name="%1"><Date>%2</Date><Time>%3</Time></File></Files></Section></Sections></Settings>)";
    return encode(text.arg(file, date, time), CodePage::windows_1251);
}

TEST(UpdateCheck, TellsOnlyOfAReleaseMoreThanAMinuteNewer) {
    const QTemporaryDir folder;
    QFile program(folder.filePath("zelm181.exe"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.setFileTime(QDateTime(QDate(2018, 3, 1), QTime(10, 0)), QFile::FileModificationTime);
    const auto notice = [&](const QString& described, const QString& held, const QString& date, const QString& time) {
        return update_notice(description(described, date, time), folder.filePath(held)).value_or("").toStdString();
    };

    EXPECT_EQ(notice("zelm181.exe", "zelm181.exe", "01.03.18", "10:05:00"),
              "Доступно обновление от 01.03.18  10:05:00.\nДля установки новой версии выйти из программы.");
    EXPECT_EQ(notice("zelm181.exe", "zelm181.exe", "01.03.2018", "10:00:30"), "");
    EXPECT_EQ(notice("zelm191.exe", "zelm181.exe", "01.03.2019", "10:00:00"), "");
    EXPECT_NE(notice("zelm191.exe", "zelm191.exe", "01.03.2019", "12:00:00"), "");
    EXPECT_THAT(error_of([&] { notice("zelm181.exe", "zelm181.exe", "март", "10:00:00"); }), HasSubstr("«март"));
}

TEST(UpdateCheck, IsOffWithoutAnAddressAndReadsNoLocalFile) {
    StarterContext t;
    check_for_update(t.context, {});
    write_file(t.files.path() + "/get_file.php", "<Settings/>");
    write_file(t.files.path() + "/zelmina.ini", ("update_address=file://" + t.files.path()).toUtf8());
    check_for_update(t.context, {.zeuv = 10});
    EXPECT_THAT(t.dialogs.messages, IsEmpty());

    check_for_update(t.context, {});
    EXPECT_THAT(t.dialogs.messages, ElementsAre(HasSubstr("Не удалось получить")));
}

}  // namespace
}  // namespace zelmina

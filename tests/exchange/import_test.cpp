#include <QDir>
#include <QtEndian>

#include "app/stamp_order.h"
#include "app/status_stamps.h"
#include "calc/budget_codes.h"
#include "exchange/import/destinations.h"
#include "exchange/import/preview.h"
#include "exchange/import/report_import.h"
#include "exchange/package/writer.h"
#include "output/explanatory_note.h"
#include "platform/zip.h"
#include "reports/engine/registry.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace import_col;
using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;

constexpr TextColumn f_chet{u"f_chet"}, form_num{u"form_num"};
const std::string rent = "00011105035050000120";

Table exported(Fields own, const Lines& lines) {
    own.insert(own.begin(), {integer_field(col::month_n), text_field(col::inn, 17), text_field(col::plat_mark, 30)});
    return table_of(own, lines);
}

// Each line is "month|INN|kind|amount".
Table incomes(Lines lines) {
    for (std::string& line : lines) line += '|' + rent;
    return exported({amount_field(col::k_fact), text_field(col::kod, 20)}, lines);
}

const Table school_incomes = incomes({"12|9801000023|БД|100.01"});

// A tick in a preview takes every row of the same code, or of the same INN for a choice of the whole report; a row
// without the choice offers nothing to tick.
TEST(ImportChoices, SpreadToTheRowsOfTheSameKey) {
    const FlagColumn vkl_cst{u"vkl_cst"}, vkl_gr4{u"vkl_gr4"};
    PreviewPage page{.rows = table_of({text_field(col::inn, 10), text_field(col::cst, 10), logical_field(vkl_cst),
                                       logical_field(vkl_gr4)},
                                      {"1|0110100590|F|F", "1|0110100591|F|NULL", "2|0110100590|NULL|F",
                                       "2|0110100590|F|F", "3|0110100591|F|F"})};
    const struct {
        std::size_t row;
        FlagColumn choice;
        const char* ticked;
    } cases[] = {
        {0, vkl_cst, "T|F|NULL|T|F"},  // by the target article; the row without the choice keeps it empty
        {3, vkl_cst, "T|F|NULL|T|F"},
        {1, vkl_gr4, "F|NULL|F|F|F"},  // the row's own choice is empty: nothing is ticked, not even by its INN
        {2, vkl_cst, "F|F|NULL|F|F"},
        {3, vkl_gr4, "F|NULL|T|T|F"},  // by the INN, not by a column "gr4"
    };
    for (const auto& [row, choice, ticked] : cases) {
        PreviewPage tried = page;
        set_choice(tried, row, choice, true);
        std::string marks;
        for (const std::string& line : lines_of(tried.rows, {choice})) marks += (marks.empty() ? "" : "|") + line;
        EXPECT_EQ(marks, ticked) << row << ' ' << choice.name().toStdString();
    }
}

// The chief administrator's station in December, about to receive the school's package.
class ImportTest : public testing::Test, public DemoContext {
protected:
    ImportTarget school(creport* open_report = nullptr) const {
        return {.organisation = Organisations(folder()).at(demo::school.id), .month = 12, .open_report = open_report};
    }

    void arrives(PackageContent content) const {
        content.time = clock.now();
        write_package(package, content);
    }

    Lines saved_incomes() const {
        const Table rows = folder().read(u"kdoh_127", {.where = equals(col::calc_mark, false)});
        return lines_of(rows, {col::org_id, col::month_n, col::k_fact});
    }

    Lines stamped() const {
        if (!folder().has(u"data_mdk")) return {};
        const Table rows = folder().read(u"data_mdk", {.where = equals(stamp_column(Stamp::imported), clock.now())});
        return lines_of(rows, {col::inn, form_num});
    }

    static Lines listed(ReportImport& import) {
        return lines_of(import.list().rows().filter(ImportList::is_shown), {form_name, inc_ot, exp_inc});
    }

    QByteArray kept_copy() const {
        const QString path = resolve_path(context.BasePath(), "12/01000023.zip");
        return file_exists(path) ? read_file(path) : QByteArray();
    }

    QTemporaryDir mail;
    const QString package = mail.filePath("01000023.zip");
    const ImportChoices inbox{.folder = mail.path()};
};

TEST_F(ImportTest, ShowsWhatCameAndSavesOnlyTheTickedFormsOfTheChosenOrganisation) {
    // A kind may come with a star or not at all, and an amount as text.
    const Table results =
        exported({integer_field(col::str_num), text_field(ColumnName(u"remark"), 5), text_field(col::c[4], 10)},
                 {"12|9801000023||20|x| 7.50"});
    arrives({{{"f127_d", incomes({"12|9801000023|БД*|100.01", "12|9801000030|БД|5"})},
              {"f121", results},
              {"other", results}}});
    ReportImport import(context, school());

    ASSERT_TRUE(import.read(inbox));
    // The changes of the school's balance and the reasons of its unexecuted obligations, which the chief
    // administrator's accountant keeps, are saved already and did not come.
    EXPECT_THAT(listed(import),
                ElementsAre("0503127-ДОХОДЫ|F|T", "ф.0503121(Отчёт о финансовых результатах деятельности)|F|T",
                            "ф.0503173-Изменение остатков валюты баланса|T|F", "ф.0503173-Причины изменений|T|F",
                            "Раздел 1-Сведения о неисполненных бюджетных обязательствах|T|F",
                            "Раздел 2-Сведения о неисполненных денежных обязательствах|T|F",
                            "Получены 2 отчет. за 12 месяц|NULL|NULL",
                            "Просмотр отчетов на вкладках с именами форм|NULL|NULL"));
    EXPECT_THAT(lines_of(import.pages().at(1).rows, {col::plat_mark, col::c[4]}), ElementsAre("БД|7.5"));
    EXPECT_TRUE(import.has_other_senders());
    EXPECT_THAT(saved_incomes(), IsEmpty());
    EXPECT_EQ(kept_copy(), read_file(package));

    import.list().set_flag(import.list().rows().find(equals(form_kod, "0503121"))->index(), exp_inc, false);
    EXPECT_TRUE(import.save(inbox));
    EXPECT_THAT(dialogs.messages, ElementsAre("Выполнено сохранение отчетов:: 0503127-ДОХОДЫ"));
    EXPECT_THAT(saved_incomes(), ElementsAre("2|12|100.01"));
    EXPECT_TRUE(folder().read(u"k_121").empty());
    EXPECT_THAT(stamped(), ElementsAre("9801000023|0503127_d"));
}

TEST_F(ImportTest, ABadPackageIsRefusedAndLeavesNothingOfItselfOrOfTheLastOne) {
    arrives({{{"f127_d", school_incomes}}});
    const QByteArray sound = read_file(package);
    const auto archive_of = [&](const QString& entry, const QByteArray& content) {
        ziparc archive(package, ziparc::replace);
        archive.add({entry}, content);
        archive.zipclose();
    };
    const auto table = [&](const Table& rows) { arrives({{{"f127_d", rows}}}); };
    const auto claim_huge_entry = [&] {
        QByteArray bytes = sound;
        write_file(package, bytes.replace(bytes.indexOf("PK\1\2") + 24, 4, "\xff\xff\xff\x7f"));
    };
    // Valid, and small when packed: the one record over and over.
    const auto repeated = [&](quint32 count) {
        const QTemporaryDir scratch;
        write_dbf(scratch.filePath("single.dbf"), school_incomes);
        const QByteArray table = read_file(scratch.filePath("single.dbf"));
        const int header = qFromLittleEndian<quint16>(table.constData() + 8);
        const int record = qFromLittleEndian<quint16>(table.constData() + 10);
        QByteArray rows = table.left(header) + table.mid(header, record).repeated(count) + '\x1a';
        qToLittleEndian<quint32>(count, rows.data() + 4);
        return rows;
    };
    const auto too_long = [&](const QStringList& entries, quint32 count) {
        return [&, entries, count] {
            ziparc archive(package, ziparc::replace);
            for (const QString& entry : entries) archive.add({entry}, repeated(count));
            archive.zipclose();
        };
    };
    const std::tuple<const char*, std::function<void()>, const char*> cases[] = {
        {"a hundred thousand rows and one", too_long({"f127_d.dbf"}, 100'001), "f127_d.dbf содержит 100001 строк"},
        {"three tables of ninety thousand", too_long({"f121.dbf", "f125.dbf", "f127_d.dbf"}, 90'000),
         "включительно 270000 строк"},
        {"cut short", [&] { write_file(package, sound.left(sound.size() / 2)); }, "01000023.zip"},
        {"hostile name", [&] { archive_of("../../../f127_d.dbf", "x"); }, "../../../f127_d.dbf"},
        {"oversized", claim_huge_entry, "f127_d.dbf"},
        {"not a table", [&] { archive_of("F127_D.DBF", "not a table at all, whatever its name says"); }, "F127_D.DBF"},
        {"unknown layout", [&] { table(exported({amount_field(ColumnName(u"summa"))}, {"12|9801000023|БД|5"})); },
         "Неизвестная структура"},
        {"words for figures", [&] { table(exported({text_field(col::plan, 9)}, {"12|9801000023|БД|много"})); },
         "много"},
        {"figure too wide",
         [&] { table(exported({text_field(col::k_fact, 20)}, {"12|9801000023|БД|12345678901234567"})); },
         "Число 12345678901234567 не помещается в колонку"},
        {"code too long",
         [&] {
             table(
                 exported({amount_field(col::k_fact), text_field(col::kod, 30)}, {"12|9801000023|БД|5|" + rent + "7"}));
         },
         "«000111050350500001207» не помещается"},
    };

    ReportImport import(context, school());
    for (const auto& [name, spoil, words] : cases) {
        SCOPED_TRACE(name);
        write_file(package, sound);
        ASSERT_TRUE(import.read(inbox));
        spoil();
        const std::string refusal = error_of([&] { import.read(inbox); });
        EXPECT_THAT(refusal, testing::AllOf(HasSubstr(package.toStdString() + " не принят"), HasSubstr(words)));
        EXPECT_TRUE(import.pages().empty());
        EXPECT_FALSE(import.can_save());
        EXPECT_EQ(kept_copy(), sound);
        EXPECT_TRUE(QDir(context.TmpDir() + "/IMP").isEmpty());
    }

    QFile::remove(package);
    dialogs.will_choose(std::nullopt);
    EXPECT_FALSE(import.read(inbox));
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Не выбран файл импорта"));
}

TEST_F(ImportTest, AnotherMonthOrInnIsSavedOnlyOnceItIsReplaced) {
    arrives({{{"f127_d", incomes({"12|9801000099|БД|1", "11|9801000099|БД|2"})}}});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    EXPECT_THAT(listed(import), testing::IsSupersetOf({"Ошибка! Получен отчет за 11 месяц|NULL|NULL",
                                                       "Ошибка! Нет отчета для выбранной организации|NULL|NULL"}));
    EXPECT_TRUE(import.pages().front().suspect);
    EXPECT_THAT(error_of([&] { import.save(inbox); }), HasSubstr("не совпадает с отчетным месяцем"));
    EXPECT_TRUE(kept_copy().isEmpty());

    import.replace_month(12);
    EXPECT_FALSE(import.save(inbox));
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Ни один отчет не сохранен")));
    EXPECT_TRUE(kept_copy().isEmpty());
    EXPECT_THAT(stamped(), IsEmpty());

    import.replace_inn("9801000099", " 9801000023 ");
    EXPECT_TRUE(import.save(inbox));
    EXPECT_THAT(saved_incomes(), ElementsAre("2|12|3"));
    EXPECT_EQ(kept_copy(), read_file(package));
}

// A package is saved as the reports of the month that its rows carry, the report month, whichever month the main
// window shows; so is the copy that the month's folder keeps.
TEST_F(ImportTest, APackageReadWhileAnotherMonthIsShownIsSavedUnderItsOwn) {
    arrives({{{"f127_d", incomes({"12|9801000023|БД|1.25"})}}});
    ImportTarget november = school();
    november.month = 11;
    ReportImport import(context, november);
    ASSERT_TRUE(import.read(inbox));
    ASSERT_TRUE(import.save(inbox));
    EXPECT_THAT(saved_incomes(), ElementsAre("2|12|1.25"));
    EXPECT_EQ(kept_copy(), read_file(package));
}

TEST_F(ImportTest, AFormThatCannotBeSavedIsNeitherStampedNorListedAndTheOthersGoOn) {
    const Table results = exported({integer_field(col::str_num), amount_field(col::c[4])}, {"12|9801000023|БД|20|5"});
    const Table without_code =
        exported({text_field(col::chet, 9), amount_field(col::c[4])}, {"12|9801000023|БД|140110131|5"});
    arrives({{{"f127_d", school_incomes}, {"f121", results}, {"f1103", without_code}}});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    folder().transact([](Transaction& change) { change.drop(u"kdoh_127"); });

    EXPECT_FALSE(import.save(inbox));
    EXPECT_THAT(
        dialogs.messages,
        ElementsAre(testing::AllOf(
            HasSubstr("Прерывание.: Не сохранен отчет 0503127-ДОХОДЫ: "),
            HasSubstr(
                "Не сохранен отчет ф.0503110.3 (Справка по заключению счетов бюджетного учета / Раздел 3)(Нет кода)"),
            testing::EndsWith("сохранение отчетов: ф.0503121(Отчёт о финансовых результатах деятельности)"))));
    EXPECT_THAT(stamped(), ElementsAre("9801000023|0503121"));
}

// A form saved with a remark in words lists it apart from the form's name: an expense line of 0503164 without its
// reason code.
TEST_F(ImportTest, ARemarkInWordsStandsApartFromTheFormsName) {
    const Table deviations = exported({integer_field(col::rasdel), text_field(col::kod, 20),
                                       integer_field(col::str_num), amount_field(col::c[3]), amount_field(col::c[5])},
                                      {"12|9801000023|БД|2|90107020110100590244|200|1000|500"});
    arrives({{{"f164", deviations}}});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    EXPECT_TRUE(import.save(inbox));
    EXPECT_THAT(dialogs.messages, ElementsAre("Выполнено сохранение отчетов:: ф.0503164(Сведения о кассовом исполнении "
                                              "бюджета) Не заполнен код причины отклонения по 2 разделу"));
}

// A group of the tree reads only its own forms of the package; a single form, which has none, reads it whole.
TEST_F(ImportTest, AGroupOfTheTreeReadsOnlyItsOwnFormsOfThePackage) {
    const Table results = exported({integer_field(col::str_num), amount_field(col::c[4])}, {"12|9801000023|БД|20|5"});
    arrives({{{"f127_d", school_incomes}, {"f121", results}}});
    const std::pair<const char16_t*, Lines> cases[] = {{u"0503127", {"0503127_d"}},
                                                       {u"0503127_d", {"0503127_d", "0503121"}}};
    for (const auto& [node, captions] : cases) {
        SCOPED_TRACE(QString::fromUtf16(node).toStdString());
        ImportTarget target = school();
        target.chosen_form = context.forms().at(node);
        ReportImport import(context, target);
        ASSERT_TRUE(import.read(inbox));
        Lines read;
        for (const PreviewPage& page : import.pages()) read.push_back(page.caption.toStdString());
        EXPECT_THAT(read, testing::UnorderedElementsAreArray(captions));
    }
}

// Nothing that the list offers came: the summary counts no form, of no month, and the sender's stamps are shown.
TEST_F(ImportTest, APackageWithoutAFormOfTheListSaysSoAndShowsOnlyTheStamps) {
    Table status = empty_stamps();
    status.append({{col::inn, "9801000023"}, {form_num, "0503127_d"}, {stamp_column(Stamp::saved), clock.now()}});
    arrives({.tables = {{"other", school_incomes}}, .status = status});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    EXPECT_TRUE(import.pages().empty());
    ASSERT_TRUE(import.status().has_value());
    EXPECT_EQ(import.status()->size(), 1u);
    EXPECT_THAT(lines_of(import.list().rows().filter(equals(form_kod, "")), {form_name}),
                ElementsAre("Ошибка! Получены 0 отчет. за 00 месяц", "Ошибка! Нет отчета для выбранной организации",
                            "Просмотр отчетов на вкладках с именами форм"));
    EXPECT_FALSE(import.can_save());
}

TEST_F(ImportTest, AsksAboutOtherStationsBeforeAnythingIsWrittenAndKeepsANewerNote) {
    const QString sent = mail.filePath("note.xls"), stored = explanatory_note_path(context, "f_160", "9801000023", 12);
    // December's note is dated the first of January.
    EXPECT_THAT(stored.toStdString(), testing::EndsWith("160/9801000023/270101_f_160.xls"));
    write_file(sent, "sent");
    arrives({.tables = {{"f127_d", school_incomes}}, .notes = {{"f_160", sent}}});
    const Context editing = station("PC2", "boris"), viewing = station("PC3", "vera");
    const FormClaim incomes{"0503127-ДОХОДЫ", "9801000023", "БД"};
    auto edited = std::make_optional<StationClaim>(editing, incomes);
    const StationClaim viewed(viewing, incomes);
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));

    dialogs.will_answer("9801000023 открыты на локальных станциях\n0503127_d: PC2#boris", Answer::no);
    EXPECT_FALSE(import.save(inbox));
    EXPECT_THAT(saved_incomes(), IsEmpty());
    EXPECT_FALSE(file_exists(stored));

    edited.reset();
    EXPECT_TRUE(import.save(inbox));
    EXPECT_EQ(read_file(stored), "sent");

    const QDateTime next_day = QFileInfo(stored).lastModified().addDays(1);
    QFile note(stored);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly) && note.write("revised") > 0 && note.flush());
    ASSERT_TRUE(note.setFileTime(next_day, QFileDevice::FileModificationTime));
    EXPECT_TRUE(import.save(inbox));
    EXPECT_EQ(read_file(stored), "revised");
}

// The sender wrote its note on the 20th and sent it on the 25th; the note kept here is replaced unless it was worked on
// after the day on which the sender wrote it.
TEST_F(ImportTest, ANoteWorkedOnHereSinceTheSenderWroteItStays) {
    const auto set_time = [](const QString& path, const QDateTime& time) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    const QString sent = mail.filePath("note.xls"), stored = explanatory_note_path(context, "f_160", "9801000023", 12);
    const QDateTime written(QDate(2026, 12, 20), QTime(10, 0));
    write_file(sent, "sent");
    set_time(sent, written);
    write_package(package,
                  {.tables = {{"f127_d", school_incomes}}, .notes = {{"f_160", sent}}, .time = written.addDays(5)});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));

    const struct {
        QDateTime worked_on;
        const char* kept;
    } cases[] = {{written.addDays(-1), "sent"}, {written.addSecs(3 * 3600), "sent"}, {written.addDays(1), "revised"}};
    for (const auto& [worked_on, kept] : cases) {
        make_folder(QFileInfo(stored).path());
        write_file(stored, "revised");
        set_time(stored, worked_on);
        EXPECT_TRUE(import.save(inbox));
        EXPECT_EQ(read_file(stored), kept) << worked_on.toString().toStdString();
    }
}

TEST_F(ImportTest, ANewKindOfSupportIsSavedOnlyWhenTheUserAddsIt) {
    folder().transact([](Transaction& change) {
        change.update(u"org_vbd", {.where = equals(col::plat_mark, "ВР")},
                      [](Row kind) { kind[TextColumn(u"ot_form")] = "0503127"; });
    });
    arrives({{{"f127_d", incomes({"12|9801000023|БД|1", "12|9801000023|ВР|2"})}}});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    EXPECT_TRUE(import.pages().front().suspect);

    // The second window asks nothing, and the kind's rows stay unsaved, as when the user says no.
    ImportChoices second = inbox;
    second.variant = ImportVariant::second;
    import.save(second);
    EXPECT_THAT(saved_incomes(), ElementsAre("2|12|1"));
    EXPECT_EQ(Organisations(folder()).with_inn(demo::school.inn).size(), 1u);

    dialogs.will_answer("Обнаружены отчеты 127_d по деятельности ВР", Answer::no);
    import.save(inbox);
    EXPECT_THAT(saved_incomes(), ElementsAre("2|12|1"));

    dialogs.will_answer("Добавить ИНН с новым видом деятельности?", Answer::yes);
    import.save(inbox);
    import.save(inbox);
    EXPECT_THAT(saved_incomes(), testing::UnorderedElementsAre("2|12|1", "21|12|2"));
    EXPECT_EQ(Organisations(folder()).with_inn(demo::school.inn).size(), 2u);
    EXPECT_TRUE(import.changed_lists());
}

// A kind of support written with a "*" is the kind itself to the import window; the second window takes it as it
// stands, a kind that the INN does not have, and saves nothing of it.
TEST_F(ImportTest, AKindWrittenWithAStarIsTheKindItselfOnlyInTheFirstWindow) {
    arrives({{{"f127_d", incomes({"12|9801000023|БД*|7.5"})}}});
    for (const ImportVariant variant : {ImportVariant::second, ImportVariant::first}) {
        SCOPED_TRACE(variant == ImportVariant::first ? "first" : "second");
        ImportChoices choices = inbox;
        choices.variant = variant;
        ReportImport import(context, school());
        ASSERT_TRUE(import.read(choices));
        const bool first = variant == ImportVariant::first;
        EXPECT_THAT(lines_of(import.pages().front().rows, {col::plat_mark}), ElementsAre(first ? "БД" : "БД*"));
        EXPECT_EQ(import.pages().front().suspect, !first);
        import.save(choices);
        EXPECT_THAT(saved_incomes(), first ? Lines{"2|12|7.5"} : Lines{});
    }
}

// A line of nines is a control line of 0503769: the first window marks the form, opens its page there and paints the
// line across the marked columns. The second looks for control lines only in a form whose lines are said to have
// them, and 0503769's are not, and leaves each column its own marks: the month is of the report month.
TEST_F(ImportTest, TheSecondWindowLooksForControlLinesOnlyWhereTheFormsLinesHaveThem) {
    const Table debtors = exported(
        {text_field(ColumnName(u"dk"), 1), number_field(ColumnName(u"rasdeln"), 1, 0), text_field(col::kod, 50),
         text_field(col::chet, 9), integer_field(col::str_num), amount_field(col::c[2])},
        {"12|9801000079|ГМЗ|д|1|Расчеты по доходам|205000000|10|5",
         "12|9801000079|ГМЗ|д|1|Контрольная строка|999999999|999|5"});
    write_package(mail.filePath("01000079.zip"), {.tables = {{"f769", debtors}}, .time = clock.now()});
    const ImportTarget house{.organisation = Organisations(folder()).at(9), .month = 12};
    for (const ImportVariant variant : {ImportVariant::first, ImportVariant::second}) {
        const bool first = variant == ImportVariant::first;
        SCOPED_TRACE(first ? "first" : "second");
        ImportChoices choices = inbox;
        choices.variant = variant;
        ReportImport import(context, house);
        ASSERT_TRUE(import.read(choices));
        ASSERT_EQ(import.pages().size(), 1);
        const PreviewPage& page = import.pages().front();
        EXPECT_EQ(page.has_errors, first);
        EXPECT_EQ(page.opening_row, first ? 1u : 0u);
        const auto month = std::ranges::find(page.look.columns, ColumnName(col::month_n), &ReportColumn::field);
        ASSERT_NE(month, page.look.columns.end());
        const auto painted = [&](std::size_t row) {
            return std::ranges::any_of(month->colours, [&](const auto& colour) { return colour.when(page.rows[row]); });
        };
        EXPECT_FALSE(painted(0));
        EXPECT_EQ(painted(1), first);
    }
}

// Forms whose whole lines are marked, 0503769 by its control line and 0503775 by its lines of 3 and 8, still mark a
// package of another month on its month, and so turn their tabs red, as every other form does.
TEST_F(ImportTest, AFormThatMarksWholeLinesStillMarksAnotherMonth) {
    const Table debtors = exported({text_field(ColumnName(u"dk"), 1), number_field(ColumnName(u"rasdeln"), 1, 0),
                                    text_field(col::chet, 9), integer_field(col::str_num), amount_field(col::c[2])},
                                   {"6|9801000079|ГМЗ|д|1|205310000|10|5", "6|9801000079|ГМЗ|д|1|999999999|999|5"});
    Fields section_1{integer_field(col::str_num), text_field(col::chet, 9)};
    for (int column = 2; column <= 9; ++column) section_1.push_back(amount_field(col::c[column]));
    const Table obligations = exported(
        section_1, {"6|9801000079|ГМЗ|10|302110000|1|2|3|4|5|6|7|8", "6|9801000079|ГМЗ|30|302110000|1|2|3|4|5|6|7|8"});
    write_package(mail.filePath("01000079.zip"),
                  {.tables = {{"f769", debtors}, {"f7751", obligations}}, .time = clock.now()});
    ReportImport import(context, {.organisation = Organisations(folder()).at(9), .month = 12});
    ASSERT_TRUE(import.read(inbox));
    ASSERT_EQ(import.pages().size(), 2);
    for (const PreviewPage& page : import.pages()) {
        SCOPED_TRACE(page.caption.toStdString());
        const auto month = std::ranges::find(page.look.columns, ColumnName(col::month_n), &ReportColumn::field);
        ASSERT_NE(month, page.look.columns.end());
        for (std::size_t row = 0; row < page.rows.size(); ++row) {
            EXPECT_TRUE(std::ranges::any_of(month->colours, [&](const auto& colour) {
                return colour.tint == Tint::error && colour.when(page.rows[row]);
            })) << row;
        }
        EXPECT_TRUE(page.suspect);
    }
}

TEST_F(ImportTest, SettlementsAreSavedByAccountAndAnUnknownAccountIsReported) {
    std::vector<FormRow> accounts;
    for (const FormRow* account : context.forms().children(u"0503125")) accounts.push_back(*account);
    const std::string first = accounts[0].form_num.toStdString(), second = accounts[1].form_num.toStdString();
    folder().transact([](Transaction& change) {
        change.update(u"templ25", {}, [](Row line) { line[FlagColumn(u"show_flag")] = false; });
    });
    const auto line = [](const std::string& account, const char* amount) {
        return "12|9801000023|БД|" + account + '|' + account + '|' + amount;
    };
    arrives({{{"f125", exported({text_field(f_chet, 20), text_field(col::chet, 20), amount_field(col::c[6])},
                                {line(first, "1"), line(second, "2"), line(first, "3"), line("199999999", "4")})}}});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    EXPECT_THAT(listed(import), Contains("Ошибка! ф.0503125(Справка по консолидированным расчетам)|F|T").Times(2));

    // The rows lack their counterparties; a tick accepts all those of the account, and only those.
    const Table& rows = import.pages().front().rows;
    import.choose(0, rows.find(equals(col::c[6], 3))->index(), ColumnName(u"vkl_f_chet"), true);
    EXPECT_FALSE(import.save(inbox));
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание.: Не сохранен отчет 0503125(" + second +
                                              "): ни одна строка не принята\nНет объекта отчета 0503125(199999999)\n\n"
                                              "Выполнено сохранение отчетов: 0503125(" +
                                              first + ')'));
    const Table details = folder().read(u"m_125", {.where = equals(col::calc_mark, false)});
    EXPECT_EQ(details.sum(col::c[6], equals(f_chet, accounts[0].form_num)), 4);
    EXPECT_THAT(lines_of(folder().read(u"templ25", {.where = equals(FlagColumn(u"show_flag"), true)}), {col::chet}),
                ElementsAre(first));
    EXPECT_THAT(stamped(), ElementsAre("9801000023|" + first));
}

TEST_F(ImportTest, ReadsAnOlderLayoutAndMarksStampsThatAreOutOfOrder) {
    Fields older{integer_field(col::str_num)};
    for (const auto* name : {u"bud", u"vrem", u"total"}) older.push_back(amount_field(ColumnName(name)));
    // The second form was saved again after its import, which the sender has marked.
    Table status = empty_stamps();
    status.add_column(text_field(dback, 100));
    const QDateTime now = clock.now(), before = now.addSecs(-3600);
    status.append({{stamp_column(Stamp::saved), now}, {stamp_column(Stamp::packed), now}});
    status.append({{stamp_column(Stamp::saved), now},
                   {stamp_column(Stamp::imported), before},
                   {stamp_column(Stamp::packed), now},
                   {dback, ",dt_imp,"}});
    arrives({.tables = {{"f121", exported(older, {"12|9801000023|БД|20|1.10|2.20|3.30"})}}, .status = status});

    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    EXPECT_THAT(lines_of(import.pages().at(0).rows, {col::c[4], col::c[5], col::c[6]}), ElementsAre("1.1|2.2|3.3"));
    EXPECT_THAT(lines_of(*import.status(), {dback}),
                ElementsAre(",dt_mdk,dt_mdksv,", ",dt_imp,dt_save,dt_mdk,dt_mdksv,"));
    EXPECT_TRUE(import.status_is_out_of_order());
}

// Forms saved, controlled and packed in that order, as every package is sent, tell a sound story: that none went to
// Криста or Кейсистемс, whose columns the page leaves out then, is no step out of order. A form that others of the
// package were packed after and it was not still is.
TEST_F(ImportTest, AnExportThatNoFormOfThePackageWentThroughMarksNothing) {
    const QDateTime saved = clock.now().addSecs(-120), controlled = saved.addSecs(60), packed = controlled.addSecs(60);
    Table status = empty_stamps();
    const auto sent = [&](const char* form, bool is_packed) {
        status.append({{col::inn, "9801000023"},
                       {form_num, form},
                       {stamp_column(Stamp::saved), saved},
                       {stamp_column(Stamp::controlled), controlled},
                       {stamp_column(Stamp::packed), is_packed ? packed : QDateTime()}});
    };
    sent("0503127_d", true);
    arrives({.tables = {{"f127_d", school_incomes}}, .status = status});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    EXPECT_THAT(lines_of(*import.status(), {dback}), ElementsAre(","));
    EXPECT_FALSE(import.status_is_out_of_order());

    sent("0503127_r", false);
    arrives({.tables = {{"f127_d", school_incomes}}, .status = status});
    ASSERT_TRUE(import.read(inbox));
    EXPECT_THAT(lines_of(*import.status(), {dback}), ElementsAre(",", ",dt_zip,"));
    EXPECT_TRUE(import.status_is_out_of_order());
}

TEST_F(ImportTest, WarnsOfATableIntoWhichTwoFormsWerePacked) {
    Table status = empty_stamps();
    for (const char* form : {"0503110gr13", "0503110gr3"}) {
        status.append({{col::inn, "9801000023"}, {form_num, form}, {stamp_column(Stamp::packed), clock.now()}});
    }
    arrives({.tables = {{"f1103", exported({amount_field(col::c[4])}, {"12|9801000023|БД|5"})}}, .status = status});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    EXPECT_THAT(listed(import), Contains(HasSubstr("Ошибка! В отчете 0503110gr3 есть и строки отчета 0503110gr13")));
}

// Whatever the stamps say, a table that names the form of each row gives each form its own rows; a form that the
// receiver does not have brings nothing.
TEST_F(ImportTest, ATableThatNamesTheFormOfEachRowGivesEachFormItsOwn) {
    Table status = empty_stamps();
    status.append({{col::inn, "9801000023"}, {form_num, "0503110gr3"}, {stamp_column(Stamp::packed), clock.now()}});
    arrives({.tables = {{"f1103", exported({amount_field(col::c[4]), text_field(form_num, 20)},
                                           {"12|9801000023|БД|5|0503110gr3", "12|9801000023|БД|7|0503110gr13",
                                            "12|9801000023|БД|9|0503110gr13", "12|9801000023|БД|11|0503110zz"})}},
             .status = status});
    ReportImport import(context, school());
    ASSERT_TRUE(import.read(inbox));
    std::map<std::string, Lines> pages;
    for (const PreviewPage& page : import.pages()) {
        EXPECT_FALSE(page.suspect) << page.caption.toStdString();
        pages[page.parts.front().form_num.toStdString()] = lines_of(page.rows, {col::c[4]});
    }
    EXPECT_THAT(pages, ElementsAre(testing::Pair("0503110gr13", ElementsAre("7", "9")),
                                   testing::Pair("0503110gr3", ElementsAre("5"))));
    EXPECT_THAT(listed(import), Not(Contains(HasSubstr("есть и строки"))));
}

TEST_F(ImportTest, APageIsNamedForItsPartItsSectionOrItsGroup) {
    const std::pair<QStringView, const char*> cases[] = {
        {u"0503169.2_к", "0503169.2"}, {u"0503769.1_д", "0503769.1"},  // the sides of a section together
        {u"0503373_205", "0503373_2"}, {u"0503373_110", "0503373_1"},  // each part, whatever its budget kind
        {u"0503369.1_к", "0503369"},                                   // both sides together
        {u"0503172_1", "0503172_1"},   {u"0503127_d", "0503127_d"}};
    for (const auto& [form, caption] : cases) EXPECT_EQ(page_caption(context.forms().at(form)), caption) << caption;
}

// Before a reading the list offers what the chosen organisation makes: the school reports the budget's execution, the
// culture house its plan under its subsidies. A status "4(1)" is a city district's, not a recipient's.
TEST_F(ImportTest, TheListOffersTheFormsOfTheOrganisationsTypeAndKindsOfSupport) {
    const auto offered = [&](const Organisation& whose) {
        ReportImport import(context, {.organisation = whose, .month = 12});
        return lines_of(import.list().rows().filter(ImportList::is_shown), {form_kod});
    };
    const Organisations directory(folder());
    const Lines of_school = offered(directory.at(demo::school.id));
    EXPECT_THAT(of_school, IsSupersetOf({"0503124_d", "0503127_d", "0503121"}));
    EXPECT_THAT(of_school, Not(Contains("0503737")));
    const Lines of_culture = offered(directory.at(demo::culture_house.id));
    EXPECT_THAT(of_culture, Contains("0503737"));
    for (const char* budget_form : {"0503124_d", "0503127_d", "0503121"})
        EXPECT_THAT(of_culture, Not(Contains(budget_form)));

    DemoContext recipient(demo::Role::culture_house);
    const auto numbers = [](const Context& station) {
        std::vector<std::string> found;
        for (const FormRow& form : importable_forms(station)) found.push_back(form.form_num.toStdString());
        return found;
    };
    EXPECT_THAT(numbers(recipient.context), Not(Contains("0503317_r")));
    EXPECT_THAT(numbers(recipient.context), Contains("0503737"));
    DemoContext budgets(demo::Role::budgets);
    EXPECT_THAT(numbers(budgets.context), Contains("0503317_r"));
}

// The consolidator of a territory's budgets codes each by the territory's code and the budget's number, and the
// financial body's package names its budget by that number, its own code of four characters.
TEST(ImportOfBudgets, ABudgetNamedByItsNumberIsSaved) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    const QTemporaryDir mail;
    write_package(mail.filePath("9801.zip"),
                  {.tables = {{"f121", exported({integer_field(col::str_num), text_field(col::c[4], 10)},
                                                {"12|9801|БД|21|7.50"})}},
                   .time = budgets.clock.now()});
    const Organisation district = Organisations(budgets.folder()).at(demo::budget_id);
    ASSERT_EQ(district.inn, demo::district_budget_inn);
    ReportImport import(budgets.context, {.organisation = district, .month = 12});

    ASSERT_TRUE(import.read({.folder = mail.path()}));
    EXPECT_FALSE(import.has_other_senders());
    EXPECT_TRUE(import.save({.folder = mail.path()}));
    EXPECT_THAT(budgets.dialogs.messages,
                Contains("Выполнено сохранение отчетов:: ф.0503121(Отчёт о финансовых результатах деятельности)"));
    const Table saved = budgets.folder().read(u"k_121", {.where = equals(col::org_id, demo::budget_id)});
    // Taxes, and the totals above them.
    EXPECT_THAT(lines_of(saved, {col::str_num, col::c[4]}), IsSupersetOf({"10|7.5", "20|7.5", "21|7.5"}));
}

TEST_F(ImportTest, AnOpenReportIsFilledAndTotalledButNotSaved) {
    const auto report = make_report(context, context.forms().at(u"0503127_d"), {demo::school.id, 12});
    report->load();
    ReportImport import(context, school(report.get()));

    arrives({{{"f127_i", school_incomes}}});
    EXPECT_FALSE(import.read(inbox));
    arrives({{{"f127_d", incomes({"12|9801000030|БД|5"})}}});
    EXPECT_FALSE(import.read(inbox) && import.save(inbox));
    EXPECT_THAT(dialogs.messages,
                ElementsAre("Прерывание.: Нет отчета.", "Прерывание.: Для организации нет отчета 0503127-ДОХОДЫ"));
    EXPECT_FALSE(report->changed());

    arrives({{{"f127_d", school_incomes}, {"f127_i", school_incomes}}});
    EXPECT_TRUE(import.read(inbox) && import.save(inbox));
    EXPECT_EQ(import.pages().size(), 1u);
    EXPECT_TRUE(report->changed());
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, true)), {col::fact}), Contains("100.01"));
    EXPECT_THAT(saved_incomes(), IsEmpty());
    EXPECT_THAT(stamped(), IsEmpty());
}

// The user is shown the row that the totals of the filled report found at fault, as its own "Итоги" would show it.
TEST_F(ImportTest, AnOpenReportShowsTheRowThatItsTotalsFoundAtFault) {
    const auto report = make_report(context, context.forms().at(u"0503127_r"), {demo::school.id, 12});
    report->load();
    ReportImport import(context, school(report.get()));
    const Fields parts{text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10),
                       text_field(col::vid, 3), amount_field(col::k_fact)};
    arrives({{{"f127_r", exported(parts, {"12|9801000023|БД|901|0702|0110100590|244|5",
                                          "12|9801000023|БД|901|0702|011010059|244|7"})}}});
    ASSERT_TRUE(import.read(inbox) && import.save(inbox));

    const std::optional<std::size_t> shown = import.open_report_focus();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(lines_of(report->rows(), Columns{col::calc_mark} + expense_code_parts + Columns{col::k_fact})[*shown],
              "F|901|0702||244|7");
}

// The two sides of a section travel in one table and are saved as two reports of one base table: a package with the
// debtors alone marks the debtors received and replaces them, and the creditors saved before stay as they were.
TEST_F(ImportTest, ASideOfASectionIsReceivedAndSavedWithoutTheOtherSide) {
    const auto sides = [](const Lines& lines) {
        return exported(
            {text_field(ColumnName(u"dk"), 1), number_field(ColumnName(u"rasdeln"), 1, 0), text_field(col::kod, 50),
             text_field(col::chet, 9), text_field(ColumnName(u"kodbk"), 20), integer_field(col::str_num),
             amount_field(ColumnName(u"c55")), amount_field(ColumnName(u"c77")), amount_field(col::c[7])},
            lines);
    };
    const ImportTarget house{.organisation = Organisations(folder()).at(demo::culture_house.id), .month = 12};
    const auto received = [&](const Table& rows) {
        write_package(mail.filePath("01000079.zip"), {.tables = {{"f769", rows}}, .time = clock.now()});
        ReportImport import(context, house);
        EXPECT_TRUE(import.read(inbox));
        const Lines marks = lines_of(import.list().rows().filter(ImportList::is_shown), {form_name, form_inc, exp_inc});
        EXPECT_TRUE(import.save(inbox));
        return marks;
    };
    const auto saved = [&] {
        const Table rows = folder().read(u"g_769", {.where = [](ConstRow row) {
                                             return row[col::org_id] == demo::culture_house.id && !row[col::calc_mark];
                                         }});
        return lines_of(rows.sorted_by({ColumnName(u"dk")}), {ColumnName(u"dk"), col::c[7]});
    };

    EXPECT_THAT(received(sides({"12|9801000079|ГМЗ|д|1|420531000|420531000|00008010000000000130|1|5.01|5.01|5.01",
                                "12|9801000079|ГМЗ|к|1|430211000|430211000|00008010000000000111|1|7.02|7.02|7.02"})),
                IsSupersetOf({"0503769.1-ДЕБИТОРЫ|T|T", "0503769.1-КРЕДИТОРЫ|T|T"}));
    EXPECT_THAT(saved(), ElementsAre("д|5.01", "к|7.02"));

    clock.advance(60);
    const Lines marks =
        received(sides({"12|9801000079|ГМЗ|д|1|420531000|420531000|00008010000000000130|1|8.03|8.03|8.03"}));
    // The creditors are listed as saved already, neither received nor to be saved.
    EXPECT_THAT(marks, IsSupersetOf({"0503769.1-ДЕБИТОРЫ|T|T", "0503769.1-КРЕДИТОРЫ|F|F"}));
    EXPECT_THAT(saved(), ElementsAre("д|8.03", "к|7.02"));
}

}  // namespace
}  // namespace zelmina

#include "reports/engine/print.h"

#include "platform/workbook.h"
#include "reports/support/reports_test.h"
#include "support/workbooks.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

using testing::Contains;

Columns named(const QString& list) {
    Columns columns;
    for (const QString& name : list.split(u' ')) columns.emplace_back(name);
    return columns;
}

// Prints the rows shown twice.
class TwoTables : public creport {
public:
    using creport::creport;
    PrintTemplate print;
    std::set<int> sheets_left_out;

private:
    FormDescription describe() const override { return {.prints = {print}}; }
    Printout print_proc(const Table& shown) const override {
        return {.tables = {shown, shown}, .sheets_left_out = sheets_left_out};
    }
};

struct Printing : ReportsTest {
    PreparedPrint prepared(const Scope& scope, const PrintTemplate& form = {}, const Table& shown = {},
                           PrintUnits units = {}) {
        TwoTables report(context, context.forms().at(u"0503127_d"), scope);
        report.print = form;
        report.load();
        return prepare_print(report, shown, units);
    }

    std::string texts(const Scope& scope, const std::vector<int>& numbers, const PrintTemplate& form = {}) {
        PreparedPrint print = prepared(scope, form);
        QStringList found;
        for (const int number : numbers) found << print.texts[number];
        return found.join(u'|').toStdString();
    }
};

TEST_F(Printing, TheWorkbookHasTheRowsTheWholeNamesAndBoldTotals) {
    const QString ending = QString(" и далее").repeated(30);
    folder().transact([&](Transaction& change) {
        change.update(u"dohod", {}, [&](Row row) {
            row[col::k_name] = "Доход";
            for (const TextColumn& part : {col::k_name1, col::k_name2})
                row[part] = row[col::calc_mark] ? QString() : ending;
        });
    });
    store(u"kdoh_127", school, {col::kod, col::plan, col::k_fact}, {"18210102010010000110|1000|400.01"});
    const auto report = open("0503127_d");

    EXPECT_FALSE(print_form(*report, report->rows()));
    EXPECT_THAT(dialogs.messages, ElementsAre("Нет шаблона f_127_d: Запустите в Сервисе обновление шаблонов."));

    install_templates_of(*report);
    const QString path = print_form(*report, report->rows()).value();
    EXPECT_EQ(path, u"%1/Reports/%2%3"_s.arg(files.path()).arg(ZELMINA_YEAR % 100).arg("0401_f_127_d.xls"));
    const Lines lines = xls_lines(path);
    EXPECT_THAT(lines, Contains("*Доход|*010|*00085000000000000000|*#1000|*#400.01|*-|*-|*#400.01|*#599.99"));
    EXPECT_THAT(lines, Contains(("Доход" + ending + ending).toStdString() +
                                "||18210102010010000110|#1000|#400.01|-|-|#400.01|#599.99"));
    EXPECT_THAT(lines, Contains(HasSubstr("Форма по ОКУД |0503127")));
    EXPECT_THAT(lines, testing::Each(testing::Not(HasSubstr("<"))));

    const auto long_row =
        std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with("Доход и"); });
    EXPECT_GT(Workbook::open(path).sheet(1).row_height(int(long_row - lines.begin()) + 1), 80);
}

// The office runs with English settings, as the machine may: the print does not follow them.
TEST_F(Printing, FiguresArePrintedTheRussianWay) {
    store(u"kdoh_127", school, {col::kod, col::plan, col::k_fact}, {"18210102010010000110|42991000|-0.5"});
    const auto report = open("0503127_d");
    install_templates_of(*report);
    const QString path = print_form(*report, report->rows()).value();

    const Lines lines = xls_lines(path);
    const auto line = std::ranges::find_if(
        lines, [](const std::string& each) { return each.find("18210102010010000110") != std::string::npos; });
    ASSERT_NE(line, lines.end());
    const QStringList cells = QString::fromStdString(*line).split(u'|');
    const Workbook book = Workbook::open(path);
    const Sheet sheet = book.sheet(1);
    const auto shown = [&](const QString& stored) {
        return sheet.text(int(line - lines.begin()) + 1, int(cells.indexOf(stored)) + 1).replace(QChar(0xA0), u' ');
    };
    EXPECT_EQ(shown("#42991000"), "42 991 000,00");
    EXPECT_EQ(shown("#-0.5"), "-0,50");
    EXPECT_THAT(lines, Contains("10.04.2026"));  // the day of printing, under the signatures
    EXPECT_THAT(lines, testing::Each(testing::Not(HasSubstr("/2026"))));
}

// The balances' certificates on off-balance accounts share one template, and each is printed under its own form.
// A variant of a form, which the list keys by a letter after the code, prints the code of the form.
TEST_F(Printing, AFormPrintsItsOwnCodeThroughATemplateThatItShares) {
    install_templates_of(*open("s_0503140"));
    install_templates_of(*open("0503127_r"));
    for (const auto& [form, okud] :
         {std::pair{"s_0503130", "0503130"}, std::pair{"s_0503140", "0503140"}, std::pair{"0503127b_r", "0503127"}}) {
        const auto report = open(form);
        const QString path = print_form(*report, report->rows()).value();
        EXPECT_THAT(xls_lines(path),
                    Contains(testing::MatchesRegex(u".*Форма по ОКУД \\|%1(\\|.*)?"_s.arg(okud).toStdString())))
            << form;
    }
}

// The budget's execution reports and its reports on obligations say under the budget's name how often they are made,
// by the month that they close: the report on 1 February is a monthly one, those on 1 April, 1 July and 1 October a
// quarterly one, and that on 1 January the year's. The unit of the figures follows, as on the public forms.
TEST_F(Printing, TheExecutionReportsAndTheObligationsSayHowOftenTheyAreMade) {
    const auto periodicity = [&](const QString& form, int month) -> std::string {
        const auto report = make_report(context, context.forms().at(form), {school, month});
        report->load();
        install_templates_of(*report);
        const Lines lines = xls_lines(print_form(*report, report->rows()).value());
        const auto line = std::ranges::find_if(
            lines, [](const std::string& printed) { return printed.starts_with("Периодичность"); });
        if (line == lines.end()) return "";
        EXPECT_TRUE(std::next(line) != lines.end() && std::next(line)->starts_with("Единица измерения: рубли|"))
            << form.toStdString();
        return line->substr(0, line->find('|'));
    };
    const std::tuple<const char*, int, const char*> cases[] = {
        {"0503127_d", 1, "Периодичность: месячная"},
        {"0503127_r", 3, "Периодичность: квартальная"},
        {"0503127_i", 6, "Периодичность: квартальная"},
        {"0503127b_d", 12, "Периодичность: годовая"},
        {"0503117_d", 12, "Периодичность: годовая"},
        {"0503117_r", 10, "Периодичность: месячная"},
        {"0503117_i", 9, "Периодичность: квартальная"},
        {"0503128_r", 11, "Периодичность: месячная"},
        {"0503128_i", 12, "Периодичность: годовая"},
        {"0503317_d", 9, "Периодичность: квартальная"},
        {"0503317_r", 12, "Периодичность: годовая"},
        {"0503317_i", 2, "Периодичность: месячная"},
        {"0503121", 12, ""},
    };
    for (const auto& [form, month, printed] : cases)
        EXPECT_EQ(periodicity(form, month), printed) << form << " " << month;
}

// The box of the OKUD code holds the seven digits of a code, or the words of a form that has none; a key of the list
// that only begins as a code does not stand in it.
TEST_F(Printing, TheBoxOfTheOkudCodeHoldsACodeOrWordsButNoKey) {
    for (const auto& [okud, printed] : {std::pair{"0503127b", "0503127"}, std::pair{"0503012", "0503012"},
                                        std::pair{"0503mbt", ""}, std::pair{"Приложение 1", "Приложение 1"}}) {
        EXPECT_EQ(texts({school, march}, {okud_text}, {.okud = okud}), printed) << okud;
    }
}

TEST_F(Printing, EachSheetTakesItsOwnTableAndFormatLine) {
    TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
    report.print.sheets = {{"Актив", {print_amount(col::plan, u"План")}},
                           {"Пассив", {print_code(col::kod, u"Код"), print_amount(col::plan, u"План")}}};
    report.load();
    install_templates_of(report);
    const Table shown = table_of({text_field(col::kod, 5), amount_field(col::plan), logical_field(col::calc_mark)},
                                 {"а|1|F", "б|2|F", "в|3|F", "итого|6|T"});
    const QString path = print_form(report, shown).value();
    EXPECT_THAT(xls_lines(path), testing::IsSupersetOf({"*Актив", "#3", "*#6"}));
    EXPECT_THAT(xls_lines(path, 2), testing::IsSupersetOf({"*Пассив", "в|#3", "*итого|*#6"}));
}

// A line's code is printed as the official forms write it, 010 and not 10, and a heading without a number is printed
// without one; a sheet that prints no code keeps the numbers as they are for what else it does with them.
TEST_F(Printing, LineCodesArePrintedWithThreeDigits) {
    TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
    report.print.sheets = {{"Актив",
                            {print_name(col::k_name, u"Наименование"), print_code(col::str_num, u"Код строки"),
                             print_amount(col::plan, u"План")}},
                           {"Пассив", {print_name(col::k_name, u"Наименование"), print_amount(col::plan, u"План")}}};
    report.load();
    install_templates_of(report);
    const Table shown = table_of({text_field(col::k_name, 20), integer_field(col::str_num), amount_field(col::plan)},
                                 {"Раздел|0|0", "Основные средства|10|5", "Итого|200|5"});
    const QString path = print_form(report, shown).value();
    EXPECT_THAT(xls_lines(path), testing::IsSupersetOf({"Раздел||-", "Основные средства|010|#5", "Итого|200|#5"}));
    EXPECT_THAT(lines_of(prepare_print(report, shown).tables.at(1), {col::str_num}), ElementsAre("0", "10", "200"));
}

// A sheet that a form leaves out is filled all the same, and the workbook is saved without it.
TEST_F(Printing, ASheetThatTheFormLeavesOutIsNotInTheWorkbook) {
    TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
    report.print.sheets = {{"Актив", {print_amount(col::plan, u"План")}},
                           {"Пассив", {print_code(col::kod, u"Код"), print_amount(col::plan, u"План")}}};
    report.sheets_left_out = {1};
    report.load();
    install_templates_of(report);
    const Table shown = table_of({text_field(col::kod, 5), amount_field(col::plan)}, {"а|1", "б|2"});
    const QString path = print_form(report, shown).value();
    EXPECT_EQ(Workbook::open(path).sheet_count(), 1);
    EXPECT_THAT(xls_lines(path), testing::IsSupersetOf({"*Пассив", "а|#1", "б|#2"}));
}

// A form whose columns are the kinds of activity, as an institution's balance, names none of them in its header.
TEST_F(Printing, AnInstitutionsFormNamesItsKindOfSupportAndItsCodeOnlyWhenItReportsOneAndEveryFormItsUnitsCode) {
    const Table shown = table_of({text_field(col::kod, 5), amount_field(col::plan)}, {"а|1"});
    for (const bool every_kind : {false, true}) {
        TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
        report.print = {.header = PrintTemplate::Header::institution,
                        .sheets = {{"Отчет", {print_amount(col::plan, u"План")}}},
                        .every_kind = every_kind};
        report.load();
        install_templates_of(report);
        const Lines lines = xls_lines(print_form(report, shown).value());
        // The kind's name and, in the box of codes beside it, its digit.
        if (!every_kind) {
            EXPECT_THAT(lines, Contains("Вид финансового обеспечения (деятельности): Бюджетная деятельность| |1"));
        }
        EXPECT_EQ(std::ranges::count_if(lines,
                                        [](const std::string& line) {
                                            return line.starts_with("Вид финансового обеспечения (деятельности): ");
                                        }),
                  every_kind ? 0 : 1);
        EXPECT_THAT(lines, Contains(testing::MatchesRegex("Единица измерения: рубли\\|.*по ОКЕИ \\|383")));
    }
}

TEST_F(Printing, ColumnsAreNumberedAsTheOfficialFormNumbersThem) {
    TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
    report.print.sheets = {{"Справка",
                            {print_code(col::kod, u"Код"), numbered(print_amount(col::plan, u"План"), 6),
                             print_amount(col::fact, u"Факт")}}};
    report.load();
    install_templates_of(report);
    const Table shown = table_of(
        {text_field(col::kod, 5), amount_field(col::plan), amount_field(col::fact), logical_field(col::calc_mark)},
        {"а|1|2|F"});
    const QString path = print_form(report, shown).value();
    // A numbered column keeps its number; the others are numbered by their place.
    EXPECT_THAT(xls_lines(path), Contains("#1|#6|#3"));
}

// A form of a wide name and narrow codes still leaves each signer's name the room of two code boxes.
TEST_F(Printing, ASignersNameHasRoomBesideNarrowColumns) {
    TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
    report.print.sheets = {{"Выбытия",
                            {print_name(col::k_name, u"Наименование показателя"), print_code(col::schem_str, u"Код"),
                             print_code(col::kod, u"КОСГУ"), print_code(col::rasd, u"Раздел"),
                             print_code(col::vid, u"Вид"), print_amount(col::plan, u"Сумма")}}};
    report.load();
    install_templates_of(report);
    const Table shown = table_of({text_field(col::k_name, 9), text_field(col::schem_str, 3), text_field(col::kod, 3),
                                  text_field(col::rasd, 4), text_field(col::vid, 3), amount_field(col::plan)},
                                 {"Расходы|900|211|0106|121|1"});
    const Workbook printed = Workbook::open(print_form(report, shown).value());
    const Sheet sheet = printed.sheet(1);
    const CellBlock cells = sheet.read(sheet.used_range());
    int hints = 0;
    for (int row = 1; row <= int(cells.size()); ++row) {
        for (int column = 1; column <= int(cells[row - 1].size()); ++column) {
            if (!cells[row - 1][column - 1].is_identical(Value(u"(расшифровка подписи)"))) continue;
            ++hints;
            double room = 0;
            for (int under = column; under <= int(cells[row - 1].size()); ++under) {
                if (under > column && !cells[row - 1][under - 1].is_null()) break;
                if (sheet.style(row, under).font.size != 7) break;
                room += sheet.column_width(under);
            }
            EXPECT_GE(room, 26) << "row " << row;
        }
    }
    EXPECT_EQ(hints, 3);
}

// A form whose first column is a narrow code still gives each signer's title the room of two code boxes, so that the
// title of the head of the financial and economic service takes two lines, not four.
TEST_F(Printing, ASignersTitleHasRoomBesideANarrowFirstColumn) {
    TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
    report.print.sheets = {
        {"Экономия",
         {print_code(col::chet, u"Счет"), print_code(col::kod, u"Код", 24), print_amount(col::plan, u"План"),
          print_amount(col::fact, u"Факт"), print_amount(col::saldo, u"Экономия")}}};
    report.load();
    install_templates_of(report);
    const Table shown = table_of({text_field(col::chet, 9), text_field(col::kod, 20), amount_field(col::plan),
                                  amount_field(col::fact), amount_field(col::saldo)},
                                 {"150217225|90101049900000110244|3|2|1"});
    const Workbook printed = Workbook::open(print_form(report, shown).value());
    const Sheet sheet = printed.sheet(1);
    const CellBlock cells = sheet.read(sheet.used_range());
    int titles = 0;
    for (int row = 2; row <= int(cells.size()); ++row) {
        if (std::ranges::find(cells[row - 1], Value(u"(подпись)"_s)) == cells[row - 1].end()) continue;
        const std::vector<Value>& signer = cells[row - 2];
        ASSERT_FALSE(signer.front().is_null()) << "row " << row - 1;
        ++titles;
        double room = sheet.column_width(1);
        for (int column = 2; column <= int(signer.size()) && signer[column - 1].is_null(); ++column)
            room += sheet.column_width(column);
        EXPECT_GE(room, 26) << signer.front().as<QString>().toStdString();
    }
    EXPECT_EQ(titles, 3);
}

// A table of a few narrow columns, as the reference table of unexecuted writs has, is widened to the page by its
// figures, not by the box of codes: the organisation's and the budget's names keep a line each.
TEST_F(Printing, TheNamesOfTheRequisitesHaveRoomBesideAFewNarrowColumns) {
    TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
    report.print.sheets = {{"Документы",
                            {print_code(col::kod, u"Код по КОСГУ"), print_code(col::schem_str, u"Количество"),
                             print_amount(col::plan, u"Сумма")}}};
    report.load();
    install_templates_of(report);
    const Table shown =
        table_of({text_field(col::kod, 3), text_field(col::schem_str, 3), amount_field(col::plan)}, {"226|1|45000"});
    const Workbook printed = Workbook::open(print_form(report, shown).value());
    const Sheet sheet = printed.sheet(1);
    const CellBlock cells = sheet.read(sheet.used_range());
    int names = 0;
    for (int row = 1; row <= int(cells.size()); ++row) {
        const std::vector<Value>& line = cells[row - 1];
        if (line.empty()) continue;
        const QString words = line.front().to_string();
        if (!words.startsWith(u"Наименование") && !words.startsWith(u"Единица измерения")) continue;
        ++names;
        double room = sheet.column_width(1);
        for (int column = 2; column <= int(line.size()) && line[column - 1].is_null(); ++column)
            room += sheet.column_width(column);
        EXPECT_GE(room, 45) << words.toStdString();
    }
    EXPECT_EQ(names, 3);
    const auto box = std::ranges::find_if(
        cells, [](const std::vector<Value>& line) { return std::ranges::find(line, Value(u"КОДЫ"_s)) != line.end(); });
    ASSERT_NE(box, cells.end());
    EXPECT_LE(sheet.column_width(int(box->size())), 20);
}

TEST_F(Printing, EveryTableIsPutInTheUnitsAndMarkedWhenNothingIsLeft) {
    const Table shown = table_of({text_field(col::k_name, 9), integer_field(col::str_num), amount_field(col::plan)},
                                 {"0104|1500|499.99", "Всего|2500|-1500"});
    const PreparedPrint whole = prepared({school, march}, {}, shown, {true, 0});
    EXPECT_THAT(lines_of(whole.tables[0], shown.columns()), ElementsAre("|1500|0", "Всего|2500|-2"));
    EXPECT_THAT(lines_of(whole.tables[1], {col::plan}), ElementsAre("0", "-2"));
    EXPECT_FALSE(whole.texts.contains(48));
    EXPECT_EQ(whole.texts.at(okei_text), "384");
    EXPECT_THAT(lines_of(prepared({school, march}, {}, shown, {true, 5}).tables[0], {col::plan}),
                ElementsAre("0.49999", "-1.5"));
    const PreparedPrint in_roubles = prepared({school, march}, {}, shown, {false, 0});
    EXPECT_THAT(lines_of(in_roubles.tables[0], {col::plan}), ElementsAre("500", "-1500"));
    EXPECT_EQ(in_roubles.texts.at(okei_text), "383");
    EXPECT_EQ(prepared({school, march}, {}, shown.filter(equals(col::str_num, 1500)), {true, 0}).texts[49],
              "Показатели отсутствуют");
}

// A report is dated the first day of the month after its own, the workbook named by that day: December's by the first
// of January of the next year. The settings may date the signatures by the day of printing instead.
TEST_F(Printing, AReportIsDatedTheFirstDayOfTheNextMonth) {
    const QString next_year = QString::number(ZELMINA_YEAR + 1);
    context.settings.qmembase.dataot_bas = 0;
    EXPECT_EQ(texts({school, march}, {12, 24}), u"01.04.%1|01.04.%1"_s.arg(ZELMINA_YEAR).toStdString());
    EXPECT_EQ(texts({school, 12}, {12, 24, 26}),
              u"01.01.%1|01.01.%1|01.01.%2"_s.arg(next_year).arg(ZELMINA_YEAR).toStdString());
    context.settings.qmembase.dataot_bas = 1;
    EXPECT_EQ(texts({school, 12}, {12, 24}), u"10.04.%1|01.01.%2"_s.arg(ZELMINA_YEAR).arg(next_year).toStdString());

    TwoTables december(context, context.forms().at(u"0503127_d"), {school, 12});
    december.print.sheets = {{"Доходы", {print_amount(col::plan, u"План")}}};
    december.load();
    install_templates_of(december);
    EXPECT_THAT(print_form(december, december.rows()).value().toStdString(),
                testing::EndsWith(u"/Reports/%1%2"_s.arg(next_year.right(2), "0101_f_127.xls").toStdString()));
}

// The variants of 0503127 and 0503128 that report assignments say so in their heading (both x are Latin letters, as
// the forms have always printed them); the forms themselves say nothing there. The code of the form follows the
// base table's name, and so does the template unless the form names its own.
TEST_F(Printing, TheFormsOfAssignmentsSaySoInTheirHeading) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"0503127b_d", "о бюджетныx назначенияx", "127", "f_127_d"},
        {"0503127b_r", "о бюджетныx назначенияx", "127", "f_127_r"},
        {"0503127b_i", "о бюджетныx назначенияx", "127", "f_127_i"},
        {"0503128b", "о бюджетныx назначенияx", "128", "f_128"},
        {"0503127_r", "", "127", "f_127_r"},
        {"0503128_r", "", "128", "f_128"},
    };
    for (const auto& [form, words, code, stem] : cases) {
        const auto report = open(form);
        const PreparedPrint print = prepare_print(*report, report->rows());
        EXPECT_EQ(print.texts.contains(27) ? print.texts.at(27).toStdString() : "", words) << form;
        EXPECT_EQ(print.texts.at(5).toStdString(), code) << form;
        EXPECT_EQ(print.form.templ_name.toStdString(), stem) << form;
    }
}

// 0503773 words the kind of support of an institution as its kind of activity, where it has such a wording; other
// forms, and the kinds without one, print the kind's name.
TEST_F(Printing, TheChangesOfTheBalanceCurrencyNameTheKindOfSupportAsAnActivity) {
    put(u"org", named("id inn plat_mark org_name"),
        {"1|7700000001|СИЦ|Школа", "2|7700000002|ГМЗ|Библиотека", "3|7700000003|ВР|Архив", "5|7700000005|ПДД|Музей"});
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "деятельность с целевыми средствами", "Субсидии на иные цели"},
        {2, "деятельность по оказанию услуг (работ)",
         "Субсидии на выполнение государственного (муниципального) задания"},
        {3, "средства во временном распоряжении", "Средства во временном распоряжении"},
        {5, "Приносящая доход деятельность (собственные доходы учреждения)",
         "Приносящая доход деятельность (собственные доходы учреждения)"},
    };
    for (const auto& [org_id, activity, kind] : cases) {
        for (const char* form : {"0503773_1", "0503773_2"}) {
            const auto report = open(form, org_id);
            EXPECT_EQ(prepare_print(*report, report->rows()).texts.at(2).toStdString(), activity) << form << org_id;
        }
        const auto other = open("0503127_d", org_id);
        EXPECT_EQ(prepare_print(*other, other->rows()).texts.at(2).toStdString(), kind) << org_id;
    }
}

// An organisation is printed by its full name, also when it is consolidated alone.
TEST_F(Printing, WhoseNamesAndCodesArePrinted) {
    put(u"org", named("id inn plat_mark org_name full_name krn"),
        {"1|7700000001|БД|Школа \"Заря\"", "2|7700000002|БД|Библиотека|Районная библиотека", "3|7700000003|БД|Архив||0",
         "4|901|БД|Свод||0"});
    Membud& own = context.settings.qmembud;
    own.name_bud = "Комитет", own.ruk_bud = "Свой", own.buh_bud = "Своя", own.okpo_bud = "11";
    put(u"org_rek", named("inn famil1 name1 zelmec1 famil2 okpo kod_ppp"),
        {"7700000001|Иванов|Иван|Петрович|Сухова|22|902", "901|Главный"});
    const std::vector<int> signers{3, 4, 7, 11, 18, 42};

    EXPECT_EQ(texts({school, march}, signers), "Иванов И. П.|Сухова|7700000001|22|902|");
    EXPECT_EQ(texts({chief, march}, signers), "Главный||7700000009|||");
    EXPECT_EQ(texts({.month = march, .members = {school, library}}, {1, 3, 7, 10}),
              "Комитет|Свой|7700000009|бюджет муниципального района");
    EXPECT_EQ(texts({library, march}, {1}), "Районная библиотека");
    EXPECT_EQ(texts({.month = march, .members = {library}}, {1, 3, 7}), "Районная библиотека|Свой|7700000002");
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::administrator);
    EXPECT_EQ(texts({chief, march}, signers), "Свой|Своя|7700000009|11|901|");
    own.ruk_cb = "Директор", own.buh_cb = "Главбух";
    EXPECT_EQ(texts({school, march}, signers), "Иванов И. П.|Директор|7700000001|22|902|Главбух");
}

// A table of the explanatory note is an official form of its own: it is filed with the organisation's codes and the
// budget, as the balance that it explains is.
TEST_F(Printing, ATableOfTheExplanatoryNoteCarriesTheCodesOfItsOrganisationAndBudget) {
    put(u"org_rek", named("inn okpo kod_ppp"), {"7700000001|22|902"});
    for (const char* form : {"0503169.1_д", "0503173_2", "0503175_1", "0503190", "0503161"}) {
        SCOPED_TRACE(form);
        const auto report = open(form);
        install_templates_of(*report);
        const Lines lines = xls_lines(print_form(*report, report->rows()).value());
        EXPECT_THAT(lines, Contains(testing::MatchesRegex("Наименование организации: .*\\|по ОКПО \\|+22")));
        EXPECT_THAT(lines, Contains(testing::MatchesRegex("\\|*Глава по БК \\|+902")));
        EXPECT_THAT(
            lines,
            Contains(testing::MatchesRegex("Наименование бюджета: бюджет муниципального района\\|+по ОКТМО .*")));
    }
}

TEST_F(Printing, ADistrictNamesItsSettlements) {
    put(u"org_sv", named("id inn"), {"7|3"});
    put(u"org", named("id inn plat_mark org_name sv_id"),
        {"1|98011003|БД|Район|7", "2|98011002|БД|Заречье", "3|98011001|ВР|Не тот", "4|98011001|БД|Город"});
    put(u"prim2", named("krn k_name"), {"9801|Лесной район"});
    context.settings.qmembud.kodb_bud = "9801";
    EXPECT_EQ(texts({1, march}, {1, 2, 3, 4, 24}, {.header = PrintTemplate::Header::district}),
              "Район|Город|Заречье||ЛЕСНОЙ");
}

// A district's appendix is none of the public forms, whatever key the list gives it: its box of codes holds the date
// alone, beside the district's name.
TEST_F(Printing, ADistrictsAppendixPrintsNoOkudCode) {
    put(u"org_sv", named("id inn"), {"7|3"});
    put(u"org", named("id inn plat_mark org_name sv_id"), {"1|98011003|БД|Район|7"});
    context.settings.qmembud.kodb_bud = "9801";
    TwoTables report(context, context.forms().at(u"0503127_d"), {1, march});
    report.print = {.okud = "0503444",
                    .header = PrintTemplate::Header::district,
                    .sheets = {{"Доходы", {print_code(col::kod, u"Код"), print_amount(col::plan, u"План")}}}};
    report.load();
    install_templates_of(report);
    const Table shown = table_of({text_field(col::kod, 5), amount_field(col::plan)}, {"а|1"});
    const Lines lines = xls_lines(print_form(report, shown).value());
    EXPECT_THAT(lines, testing::Each(testing::Not(HasSubstr("ОКУД"))));
    EXPECT_THAT(lines, testing::Each(testing::Not(HasSubstr("0503444"))));
    EXPECT_THAT(lines, Contains(testing::MatchesRegex("Район\\|+Дата \\|01\\.04\\.2026")));
    EXPECT_THAT(lines, Contains("а|#1"));
}

// A body of budgets has no kind of budget of its own: a budget is named by its level, the territory by its own row.
TEST_F(Printing, ABodyOfBudgetsNamesTheBudgetThatItPrints) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    context.settings.qmembud.kodb_bud = "9800";
    put(u"org_sv", named("id inn org_name"), {"3|3|Бюджеты муниципальных районов", "4|4|Бюджеты сельских поселений"});
    put(u"org", named("id inn plat_mark org_name sv_id"),
        {"1|9801|БД|Бюджет района|3", "2|9802|БД|Бюджет Заречного сельского поселения|4",
         "3|9800|БД|Консолидированный бюджет района|0", "4|9804|БД|Бюджет без уровня|9"});
    EXPECT_EQ(texts({.month = march, .members = {1, 2}}, {10}), "Консолидированный бюджет района");
    EXPECT_EQ(texts({1, march}, {10}), "Бюджеты муниципальных районов");
    EXPECT_EQ(texts({.month = march, .members = {2}}, {10}), "Бюджеты сельских поселений");
    EXPECT_EQ(texts({4, march}, {10}), "");
    EXPECT_EQ(texts({1, march}, {10}, {.budget_by_suffix = true}), "") << "a form named by its number's ending";
}

// Forms may share a template, so each is held to the one that is delivered.
// Whatever the length of the table, the signatures stand on one page, and with the last lines of the table.
TEST_F(Printing, TheSignaturesAreNotSplitOverPagesNorLeftAlone) {
    TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
    report.print.sheets = {{"Расходы", {print_name(col::k_name, u"Наименование"), print_amount(col::plan, u"План")}}};
    report.load();
    install_templates_of(report);
    int pages = 0;
    for (int count = 30; count <= 44; count += 2) {
        SCOPED_TRACE(count);
        Lines rows;
        for (int line = 1; line <= count; ++line) rows.push_back(u"Строка %1|%1"_s.arg(line).toStdString());
        const Table shown = table_of({text_field(col::k_name, 20), amount_field(col::plan)}, rows);
        const Workbook printed = Workbook::open(print_form(report, shown).value());
        const Sheet sheet = printed.sheet(1);
        const CellBlock cells = sheet.read(sheet.used_range());
        int last_line = 0, first_signer = 0;
        for (int row = 1; row <= int(cells.size()); ++row) {
            if (cells[row - 1][0].is_identical(Value(u"Строка %1"_s.arg(count)))) last_line = row;
            const auto hint = [](const Value& cell) { return cell.is_identical(Value(u"(подпись)")); };
            if (!first_signer && std::ranges::any_of(cells[row - 1], hint)) first_signer = row - 1;
        }
        ASSERT_GT(first_signer, last_line);
        const std::vector<int> breaks = sheet.row_page_breaks();
        // The page of the signatures begins with lines of the table: a page of captions and signatures is none.
        EXPECT_THAT(breaks, testing::Each(testing::Le(last_line)));
        pages += int(breaks.size());
    }
    // The lengths tried end the first page among the signatures, or after the table, or within it.
    EXPECT_GT(pages, 0);
}

// 0503368 has two dozen columns: on one page its figures would be too small to read. Each page carries the title, the
// date and the heading whole, over the names and codes that it repeats, and not a piece cut out of their middle.
TEST_F(Printing, ATableTooWideForAPageGoesOnOverTheNextWithTheNamesOfItsLines) {
    std::vector<PrintColumn> columns{print_name(col::k_name, u"Наименование"), print_code(col::kod, u"Код")};
    std::vector<Field> fields{text_field(col::k_name, 20), text_field(col::kod, 5)};
    std::string row = "Основные средства|010";
    for (int number = 3; number <= 26; ++number) {
        const AmountColumn amount(u"c%1"_s.arg(number));
        columns.push_back(print_amount(amount, u"Графа %1"_s.arg(number)));
        fields.push_back(amount_field(amount));
        row += "|" + std::to_string(number);
    }
    TwoTables report(context, context.forms().at(u"0503127_d"), {school, march});
    report.print.title = "СВЕДЕНИЯ О ДВИЖЕНИИ";
    report.print.sheets = {{"Движение", columns}};
    report.load();
    install_templates_of(report);
    const QString path = print_form(report, table_of(fields, {row})).value();
    const Lines merged = merged_cells(path);
    EXPECT_THAT(merged, testing::IsSupersetOf({"СВЕДЕНИЯ О ДВИЖЕНИИ|1|2", "Движение|1|2"}));
    EXPECT_THAT(merged, Contains(testing::MatchesRegex("на 1 .* г\\.\\|1\\|2")));
    const Workbook printed = Workbook::open(path);
    const Sheet sheet = printed.sheet(1);
    const std::vector<int> breaks = sheet.column_page_breaks();
    ASSERT_EQ(breaks.size(), 1u);
    // About half the figures on each page, beside the names and codes.
    EXPECT_GE(breaks[0], 12);
    EXPECT_LE(breaks[0], 17);
    EXPECT_TRUE(sheet.is_landscape());
    // The heading keeps to the first page.
    const CellBlock cells = sheet.read(sheet.used_range());
    for (const auto& line : cells) {
        for (int column = breaks[0]; column <= int(line.size()); ++column) {
            const auto* text = line[column - 1].get_if<QString>();
            EXPECT_FALSE(text && text->contains(u"КОДЫ")) << "column " << column;
        }
    }
}

TEST_F(Printing, EveryFormHandsItsTemplateTheColumnsThatItPrints) {
    const std::vector<PrintTemplate> delivered = described_templates(context);
    for (const FormRow& form : context.forms().rows()) {
        if (!form.is_report() || !has_report_class(form)) continue;
        SCOPED_TRACE(form.form_num.toStdString());
        const auto report = make_report(context, form, {school, march, Caller::batch});
        report->load();
        const PreparedPrint print = prepare_print(*report, report->rows());
        const auto found = std::ranges::find(delivered, print.form.templ_name, &PrintTemplate::templ_name);
        ASSERT_NE(found, delivered.end()) << print.form.templ_name.toStdString();
        ASSERT_LE(found->sheets.size(), print.tables.size());
        for (std::size_t sheet = 0; sheet < found->sheets.size(); ++sheet) {
            EXPECT_FALSE(found->sheets[sheet].columns.empty());
            for (const PrintColumn& column : found->sheets[sheet].columns) {
                EXPECT_TRUE(print.tables[sheet].has(column.field) && !column.caption.isEmpty())
                    << column.field.name().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace zelmina

/*
 * Checks the filling of workbook templates from the smallest part up: tags replaced in a text,
 * format tags turned into edits, rows chosen by field lists and queries, then whole exports run
 * through an office process. An export reads a template from a temporary folder and writes a dated
 * .xls beside it, whose cells are compared. The fast and slow copies are expected to differ in
 * details.
 */
#include "output/template_filler.h"

#include <unistd.h>

#include <QDir>
#include <QScopedValueRollback>
#include <QThread>
#include <algorithm>
#include <csignal>

#include "platform/office/office_process.h"
#include "storage/paths.h"
#include "support/office.h"
#include "support/scripted_dialogs.h"
#include "support/workbooks.h"

namespace zelmina {
namespace {

using Copy = CExportTableToExcel::Copy;

const QDate first_of_april(2024, 4, 1);

TEST(TemplateTags, ReplaceDatesAndTexts) {
    // TEXT5 and TEXT6 refer to each other, and a tag met again inside its own replacement becomes
    // empty: а, then б, then nothing, then три. Unknown numbers vanish, lower-case tags stay as
    // text, and a LIST tag empties the whole text.
    const TagValues values{first_of_april, QDate(2024, 5, 19), {{3, "три"}, {5, "а<TEXT6>"}, {6, "б<TEXT5><TEXT3>"}}};
    const std::pair<QString, QString> cases[] = {
        {"Дата: <DATE>=d0.mm.YY", "Дата: 01.04.2024"},
        {"<DATE>=DD, dd MM2 yy (MM1)", "понедельник, 1 апреля 24 (апрель)"},
        {"<DATE1>=DD dd MM2", "воскресенье 19 мая"},
        {"<TEXT3> и <TEXT 3x>", "три и три"},
        {"а<TEXT0><TEXT99><TEXTx>б <text3>", "аб <text3>"},
        {"<TEXT1 итого", "1 итого"},
        {"<TEXT5>", "абтри"},
        {"Итого <LIST2>", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(values.replaced(text), expected);
    EXPECT_EQ(GetDateStr("<DATE>=d0.mm.YY", {}), " . . ");
}

// The cell's text as the edits leave it, each run of equal attributes led by them: size, then Ж (bold), К (italic),
// З (struck out) and П (underlined).
QString formatted(TextFormats& formats, const QString& cell) {
    QString text = cell;
    std::vector<CellFont> fonts(text.size());
    // Edits are applied in the order given, and their positions refer to the text left by the
    // earlier ones, so a removal must shorten text and fonts alike.
    for (const TextEdit& edit : formats.edits(cell)) {
        if (!edit.font) {
            text.remove(edit.from, edit.length);
            fonts.erase(fonts.begin() + edit.from, fonts.begin() + edit.from + edit.length);
            continue;
        }
        for (int at = edit.from; at < edit.from + edit.length; ++at) {
            CellFont& font = fonts[at];
            const CellFont& set = *edit.font;
            // An attribute the edit leaves unset keeps its earlier value; that is how size and
            // bold can overlap, as in {8Ж}.
            if (set.size) font.size = set.size;
            if (set.bold) font.bold = set.bold;
            if (set.italic) font.italic = set.italic;
            if (set.strikeout) font.strikeout = set.strikeout;
            if (set.underline) font.underline = set.underline;
        }
    }
    // No marks equal this start value, so the first character opens a group even when plain, shown
    // as {}.
    QString shown, last = "-";
    for (qsizetype at = 0; at < text.size(); ++at) {
        const CellFont& font = fonts[at];
        const QString marks =
            (font.size ? QString::number(*font.size) : QString()) + (font.bold.value_or(false) ? "Ж" : "") +
            (font.italic.value_or(false) ? "К" : "") + (font.strikeout.value_or(false) ? "З" : "") +
            (font.underline.value_or(CellFont::Underline::none) != CellFont::Underline::none ? "П" : "");
        if (marks != std::exchange(last, marks)) shown += u'{' + marks + u'}';
        shown += text[at];
    }
    return shown;
}

TEST(TemplateTags, FormatCharactersUpToTheirClosingTagOrTheEnd) {
    const std::pair<QString, QString> cases[] = {
        {"<ШрРазмер=14>Заголовок</ШрРазмер=14>", "{14}Заголовок"},
        {"<Ж>Итого</Ж> за год", "{Ж}Итого{} за год"},
        {"<Ж>Итого за год", "{Ж}Итого за год"},
        {"<ж>Итого", "{}<ж>Итого"},
        {"а<ШрРазмер=8>б<Ж>в</ШрРазмер=8>г</Ж>", "{}а{8}б{8Ж}в{Ж}г"},
        {"<ЖКур>x</ЖКур><Зач>y</Зач><Под1>z", "{ЖК}x{З}y{П}z"},
    };
    for (const auto& [cell, expected] : cases) {
        // A fresh object per case, because TextFormats carries what it met from one cell of a
        // sheet to the next.
        TextFormats sheet;
        EXPECT_EQ(formatted(sheet, cell), expected) << cell.toStdString();
    }

    // A size tag that is never closed leaves the sizes of the rest of its sheet as they were written.
    TextFormats sheet;
    EXPECT_EQ(formatted(sheet, "<ШрРазмер=10 итог"), "{}<ШрРазмер=10 итог");
    EXPECT_EQ(formatted(sheet, "<ШрРазмер=12>б</ШрРазмер=12><Ж>в"), "{}<ШрРазмер=12>б</ШрРазмер=12>{Ж}в");
    TextFormats next_sheet;
    EXPECT_EQ(formatted(next_sheet, "<ШрРазмер=12>б</ШрРазмер=12>"), "{12}б");
}

// The three Ёж limits add up to exactly 0 in decimal arithmetic: 0.10 + 999999999.20 -
// 999999999.30. Binary fractions could leave a remainder there.
Table payments() {
    return table_of({text_field(col::kod, 5), amount_field(ColumnName(u"limit")), logical_field(col::calc_mark),
                     date_field(ColumnName(u"day"))},
                    {"Ёж|0.10|F|2024-03-05", "Аб|0.20|T|2024-03-06", "Ёж|999999999.20|F|2024-03-07",
                     "Ёж|-999999999.30|F|2024-03-08"});
}

Lines lines_of(const SelectedRows& selected) {
    Lines lines;
    for (const auto& row : selected.rows) {
        QStringList cells;
        for (const Value& cell : row) cells << cell.to_string();
        lines.push_back(cells.join(u'|').toStdString());
    }
    return lines;
}

TEST(TemplateSelection, FieldsAndQueries) {
    // The comma in quotes and the one inside the brackets do not split the list. Ё sorts before А,
    // so descending order puts А first, and 2 then orders by the second field.
    EXPECT_THAT(lines_of(select_fields(payments(), "left(kod,1)+',' as k, limit", "k desc, 2")),
                ElementsAre("А,|0.2", "Ё,|-999999999.3", "Ё,|0.1", "Ё,|999999999.2"));

    // The lookup knows q1 in lower case, so Q1 in a query must reach it lowered; a name it answers
    // with nothing becomes an error.
    const auto run = [](const QString& query) {
        return lines_of(select_query(
            query, [](const QString& name) { return name == u"q1" ? std::optional(payments()) : std::nullopt; }));
    };
    EXPECT_THAT(run("SeLeCt kod, sum(limit) as selected from Q1 group by kod order by 1"),
                ElementsAre("Ёж|0", "Аб|0.2"));
    // A query may leave out the leading select, and a quoted Select stays text. Here limit is a
    // clause, while above it names a column.
    EXPECT_THAT(
        run("\"Select It\", left(kod,1), calc_mark, day, subs(kod,2) from q1 where calc_mark=.T. .and. day(day)#5 limit 1"),
        ElementsAre("Select It|А|.T.|06/03/2024|б"));
    EXPECT_THAT(error_of([&] { run("1; attach 'x.db' as x"); }), HasSubstr("только одна команда"));
    EXPECT_THAT(error_of([&] { run("* from q2"); }), HasSubstr("q2"));
    EXPECT_THAT(error_of([&] { run("subs(limit) from q1"); }), HasSubstr("Ошибка в запросе"));
}

struct TemplateFiller : testing::Test {
    TemplateFiller() { filler.SetPath(folder.path(), folder.path()); }

    void make_template(const CellBlock& cells, const CellRanges& bold = {}) {
        const Workbook book = Workbook::create();
        for (int row = 1; const auto& line : cells) book.sheet(1).write(row++, 1, {line});
        book.sheet(1).set_style(bold, {.font = {.bold = true}});
        book.save(folder.filePath("f_1.xlt"));
    }

    // Throws if the export was refused, so it suits tests that expect a file.
    Lines filled(Copy copy = Copy::fast) { return xls_lines(filler.ExportToExel(dialogs, copy).value()); }

    // Template and result share this temporary folder, which has to be declared before output,
    // whose path is built from it.
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    CExportTableToExcel filler{"f_1.xlt", first_of_april, first_of_april};
    QString output = folder.filePath("240401_f_1.xls");
};

TEST_F(TemplateFiller, FillsTextsRowsAndFormatLinesByEitherCopy) {
    make_template({{"<TEXT1>: <Ж><TEXT2></Ж> за год", "<TEXT41>"},
                   {"<TableName>=", "своя"},
                   {Value(), Value(), Value(), Value(), "повтор 1"},
                   {},
                   {"конец"},
                   {},
                   {"<FormatLine1>"},
                   {},
                   {},
                   {"<FormatLine2>"},
                   {},
                   {"<ж>подпись"}},
                  {{7, 1, 1, 1}, {10, 2, 1, 2}});
    filler.SetEnableNull(true, "-");
    filler.SetText(1, true);
    filler.SetText(2, 1234.5_dec);
    // Text numbers end at 40 until the limit is raised, so 41 is refused and its tag disappears
    // from the result.
    EXPECT_FALSE(filler.SetText(41, "лишний"));
    // formatline picks the template line whose formatting the row takes: 1 makes the first column
    // bold, 2 the amount, 0 and 9 nothing. A tag inside the data is replaced as well.
    filler.set_tables(
        table_of({text_field(col::kod, 20), integer_field(ColumnName(u"formatline")), amount_field(col::plan),
                  date_field(ColumnName(u"day"))},
                 {"=1+1|1|1.25|2024-03-05", "0|1|0|", " 007|2|-3|", "<TEXT1>|0|4|", "скрыта|0|5|", "д|9|6|"}));
    filler.SetFilterTable([](ConstRow row) { return row[col::plan] != 5; });

    EXPECT_THAT(filled(), ElementsAre("Да: *1235* за год", "*=1+1|#1.25|#2024-03-05", "*-|-", " 007|*#-3",
                                      "Да|#4|||повтор 1", "д|#6", "конец", "<ж>подпись"));
    // The fast copy drops the formatline column, while the slow one leaves its place to the
    // template, hence своя in the second cell. The slow copy also trims 007 and keeps the text 0,
    // which the fast one turns into a dash.
    EXPECT_THAT(filled(Copy::slow),
                ElementsAre("Да: *1235* за год", "*=1+1|своя|#1.25|#2024-03-05", "*0||-|-|повтор 1",
                            "007||*#-3|-|повтор 1", "Да||#4|-|повтор 1", "д||#6|-", "конец", "<ж>подпись"));
}

TEST_F(TemplateFiller, KeepsItsTextTableAndTheZerosOfTheReferenceTable) {
    EXPECT_EQ(CExportTableToExcel::output_name("шаблоны\\f_127.XLT", first_of_april), "240401_f_127.xls");

    CExportTableToExcel reference{"f_387.xlt", QDate(2025, 1, 1), first_of_april};
    reference.SetPath(folder.path() + "  ", folder.path());
    EXPECT_FALSE(reference.SetText(41, "лишний"));
    // The limit can be raised but not lowered or set again to the same value; once it is 80, text
    // 41 is accepted.
    EXPECT_FALSE(reference.SetMaxTEXT(30));
    EXPECT_TRUE(reference.SetMaxTEXT(80));
    EXPECT_FALSE(reference.SetMaxTEXT(80));
    EXPECT_TRUE(reference.SetText(41, "сорок первый"));
    EXPECT_FALSE(reference.SetText(81, "лишний"));
    reference.SetText(4, 2024_dec);
    reference.SetText(5, " до <TEXT5>после<TEXT6> ");
    reference.SetText(6, "шесть");
    reference.SetEnableNull(true, "-");  // no dashes for this template, but blank dates of the slow copy take them
    reference.set_tables(
        table_of({amount_field(col::plan), date_field(ColumnName(u"day"))}, {"0|", "0.01|2024-03-05"}));
    make_template({{"<TEXT4>", "<TEXT5>", "<TEXT41>", "<TEXT81>"}, {"<TableName>="}});
    ASSERT_TRUE(QFile::copy(folder.filePath("f_1.xlt"), folder.filePath("f_387.xlt")));

    // The prefix 250101 comes from the first of the two dates. Both copies write the same path, so
    // each result is read before the next export.
    const auto printed = [&](Copy copy) {
        const std::optional<QString> path = reference.ExportToExel(dialogs, copy);
        EXPECT_EQ(path, folder.filePath("250101_f_387.xls"));
        return xls_lines(path.value_or(QString()));
    };
    EXPECT_THAT(printed(Copy::fast), ElementsAre("2024|до послешесть|сорок первый", "#0", "#0.01|#2024-03-05"));
    EXPECT_THAT(printed(Copy::slow), ElementsAre("2024|до послешесть|сорок первый", "#0|-", "#0.01|#2024-03-05"));
}

// A table without rows takes no room: what follows it keeps its place, and the format lines still go.
TEST_F(TemplateFiller, AnEmptyTableInsertsNoRow) {
    make_template({{"<TableName>=", "<TEXT1>"}, {"второй"}, {}, {"после"}, {}, {"<FormatLine1>"}, {}, {"подпись"}});
    filler.SetText(1, "т");
    filler.set_tables(Table{text_field(col::kod, 5), integer_field(ColumnName(u"formatline"))});
    // The copies differ in the emptied tag cell: blank in one, a single space in the other.
    EXPECT_THAT(filled(), ElementsAre("|т", "второй", "", "после", "подпись"));
    EXPECT_THAT(filled(Copy::slow), ElementsAre(" |т", "второй", "", "после", "подпись"));
}

TEST_F(TemplateFiller, KeepsTheEarlierWorkbookWhenItCannotMakeANewOne) {
    write_file(output, "прежний");
    // A refusal leaves messages in dialogs and returns nothing, while a missing query or an
    // overfull sheet throws. The five messages below come from three refusals: two, two and one.
    EXPECT_FALSE(filler.ExportToExel(dialogs));
    write_file(folder.filePath("f_1.xlt"), "не книга");
    EXPECT_FALSE(filler.ExportToExel(dialogs));
    make_template({{"<TableName>=q9"}});
    EXPECT_THAT(error_of([&] { filler.ExportToExel(dialogs); }), HasSubstr("«q9»"));

    make_template({{"<TableName>="}});
    Table too_many{integer_field(col::id)};
    // Counting from 0 through the limit gives one row too many for the sheet.
    for (int row = 0; row <= Workbook::xls_rows; ++row) too_many.append({{col::id, 1}});
    filler.set_tables(too_many);
    EXPECT_THAT(error_of([&] { filler.ExportToExel(dialogs); }), HasSubstr("не помещается"));

    // Without rows the export gets as far as replacing the output, where the lock file stops it.
    filler.set_tables({});
    write_file(folder.filePath(".~lock.240401_f_1.xls#"), "");
    EXPECT_FALSE(filler.ExportToExel(dialogs));

    const auto not_opened = HasSubstr("Не открывается файл шаблона");
    EXPECT_THAT(dialogs.messages,
                ElementsAre(HasSubstr("Нет файла шаблона"), not_opened, HasSubstr("Невозможно открыть шаблон"),
                            not_opened, HasSubstr("заменить не удалось")));
    EXPECT_EQ(read_file(output), "прежний");
}

TEST_F(TemplateFiller, GivesUpAHungOfficeAndGoesOnWithAnother) {
    make_template({{"<DATE>=YY"}});
    {
        const Workbook book = Workbook::create();
        EXPECT_EQ(book.sheet_count(), 1);  // the office that answers is the one stopped below
        // The short patience ends with this block, so the export below gets the usual time to
        // start an office.
        const QScopedValueRollback brief(OfficeRequest::patience, std::chrono::milliseconds(300));
        signal_office(SIGSTOP);
        EXPECT_THAT([&] { book.sheet_count(); }, testing::ThrowsMessage<Error>(HasSubstr("Офис не отвечает")));
    }
    EXPECT_THAT(filled(), ElementsAre("2024"));
}

TEST_F(TemplateFiller, SaysThatThereIsNoOfficeAndStartsOneAnewAfterItsDeath) {
    make_template({{"<DATE>=YY"}});
    // A running office could answer in spite of PATH, so it has to die first. PATH then points to
    // a folder with no office in it and must be restored before the last export.
    signal_office(SIGKILL);

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", folder.path().toUtf8());
    EXPECT_FALSE(filler.ExportToExel(dialogs));
    qputenv("PATH", path);
    EXPECT_THAT(dialogs.messages,
                ElementsAre(" Ошибка: Произошла ошибка при обращении к офису", HasSubstr("Не открывается")));
    EXPECT_THAT(filled(), ElementsAre("2024"));
}

}  // namespace
}  // namespace zelmina

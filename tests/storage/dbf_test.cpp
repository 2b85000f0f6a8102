/*
 * Writes tables as dbf files with their fpt memos and reads them back, whole or in part, and lets
 * two Python libraries check the format in both directions. Several tests damage chosen cells:
 * they write a sound file, then overwrite the text of a known number with asterisks of the same
 * length, so that the layout stays valid. An error then proves that the cell was decoded, and its
 * absence that the cell was passed over. The last tests break files in larger ways and expect
 * errors that name the file, with nothing else in the folder changed.
 */
#include "storage/dbf.h"

#include <QProcess>
#include <random>
#include <set>

#include "fixture.h"

namespace zelmina {
namespace {

Field field(const char16_t* name, char type, int width, int decimals = 0, bool nullable = false) {
    return {ColumnName(name), FieldType(type), width, decimals, nullable};
}

// The nullable field comes first: only then does python3-dbf look for its flag in the right bit.
Table every_type() {
    // The values sit at the limits of their fields: the amount in n fills all 19 characters, and
    // -0.25 fits the four of f only without its leading zero.
    Table rows = table_of({field(u"maybe", 'L', 1, 0, true), field(u"c", 'C', 8), field(u"n", 'N', 19, 2),
                           field(u"f", 'F', 4, 2), field(u"i", 'I', 4), field(u"y", 'Y', 8, 4), field(u"b", 'B', 8, 2),
                           field(u"l", 'L', 1), field(u"d", 'D', 8), field(u"m", 'M', 4)},
                          {"NULL| Ёж №1|-999999999999999.99|-0.25|-7|12.3456|0.1|T|2026-12-31|Пояснение"});
    // A second row of blanks, to check what each type gives when nothing was set.
    rows.append();
    rows.add_column(field(u"t", 'T', 8));
    rows[0][TimeColumn(u"t")] = QDateTime({2026, 1, 2}, {23, 59, 58});
    return rows;
}

class DbfFiles : public FolderTest {
protected:
    // What the script prints, run in the folder.
    std::string python(const char* script) const {
        QProcess process;
        process.setWorkingDirectory(path);
        // Errors of Python join the output, so a failing script shows its traceback in the
        // comparison.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("/usr/bin/python3", {"-X", "utf8", "-c", QString("import dbf, dbfread, datetime\n") + script});
        EXPECT_TRUE(process.waitForFinished(120'000));
        return process.readAll().toStdString();
    }
};

TEST_F(DbfFiles, EveryTypeComesBackAsWritten) {
    for (const CodePage page : {CodePage::windows_1251, CodePage::dos_866}) {
        write_dbf(file("all.dbf"), every_type(), page);
        // The name is given in capitals and with a backslash, and must still find all.dbf. No code
        // page is passed, so it has to come from the file itself.
        EXPECT_EQ(read_dbf(path + "\\ALL.DBF"), every_type());
    }
    EXPECT_EQ(read_dbf_fields(file("all.dbf")), every_type().fields());
}

TEST_F(DbfFiles, NullFlagsCountOnlyTheNullableFields) {
    Table rows{integer_field(col::id)};
    for (int n = 1; n <= 9; ++n) rows.add_column({col::c[n], FieldType::number, 1, 0, true});
    // The null for id has no flag to go to, since that field is not nullable, and comes back as 0.
    rows.append({{col::id, Value()}, {col::c[2], Value()}, {col::c[9], Value()}});
    write_dbf(file("nulls.dbf"), rows);
    // Nine nullable fields need nine bits, so two bytes. c[2] is the second of them and sets bit
    // 1, giving 02; c[9] is the ninth and sets the lowest bit of the next byte, giving 01. Had id
    // taken a bit, the first byte would be 04. 1A ends the file.
    EXPECT_EQ(read_file(file("nulls.dbf")).right(3), "\x02\x01\x1A");
    EXPECT_EQ(lines_of(read_dbf(file("nulls.dbf"))), Lines{"0|0|NULL|0|0|0|0|0|0|NULL"});
}

TEST_F(DbfFiles, OtherProgramsReadOurFiles) {
    write_dbf(file("all.dbf"), every_type());
    write_dbf(file("dos.dbf"), report({"1|3|код|1.5|Ёж"}), CodePage::dos_866);
    YearFolder folder(path, quick);
    replace(folder, month_of(1, 3), {"1|3|я|0.01|новая"});
    folder.transact([](Transaction& change) {
        // Both rows are given the id 0, and the script below finds them numbered 1 and 2.
        change.create(u"org", table_of({{col::id, FieldType::integer, 4, 0, false, true}}, {"0", "0"}));
    });
    // dbfread shows the null in maybe as False, so the null itself is checked with the dbf
    // library. The largest amount prints rounded because Python holds it as a float. Of the two
    // rows for month 3 in income, one was overwritten and the other must be passed over as
    // deleted.
    EXPECT_EQ(python(R"(
for name in 'all', 'dos', 'income', 'org':
    for row in dbfread.DBF(name + '.dbf'):
        print(*(value for column, value in row.items() if column != '_NullFlags'), sep='|')
with dbf.Table('all.dbf') as table:
    print(table[0].m, table[0].maybe is dbf.Null, table[1].maybe)
print([row['OBJECTNAME'] for row in dbfread.DBF('zebase.dbc', ignore_missing_memofile=True)][1:4])
)"),
              R"(False| Ёж №1|-1000000000000000.0|-0.25|-7|12.3456|0.1|True|2026-12-31|Пояснение|2026-01-02 23:59:58
False||0.0|0.0|0|0|0.0|False|None|None|None
1|3|код|1.5|Ёж
1|3|я|0.01|новая
2|3|b|2.0|None
1|6|d|4.0|None
1
2
Пояснение True False
['income', 'org_id', 'month_n']
)");
}

TEST_F(DbfFiles, WeReadAndChangeTheFilesOfOtherPrograms) {
    // Each table has its first row deleted but still present in the file, so the reads below must
    // skip it. The empty output means that no script error was printed.
    ASSERT_EQ(python(R"(
def make(name, kind, page, fields, *rows):
    with dbf.Table(name, fields, dbf_type=kind, codepage=page) as table:
        for row in rows: table.append(row)
        dbf.delete(table[0])
day = datetime.date(2026, 3, 1)
make('plain.dbf', 'db3', 'cp866', 'kod C(6); plan N(10,2); l L; d D', ('x', 0, None, None), ('Ёж', -1.5, True, day))
make('old.dbf', 'fp', 'cp1251', 'kod C(6); note M', ('x', 'нет'), ('Ёж', 'текст' * 30), ('y', ''))
make('typed.dbf', 'vfp', 'cp1251', 'plan N(5,1) null; i I; y Y; b B; t T; note M', (0,),
     (dbf.Null, -7, 12.0625, 0.1, datetime.datetime(2026, 1, 2, 23, 59, 58), 'текст'))
)"),
              "");
    EXPECT_EQ(lines_of(read_dbf(file("plain.dbf"))), Lines{"Ёж|-1.5|T|2026-03-01"});
    EXPECT_EQ(read_dbf(file("old.dbf")).values(note), (std::vector{QString("текст").repeated(30), QString()}));
    const Table typed = read_dbf(file("typed.dbf"));
    EXPECT_EQ(lines_of(typed.without({ColumnName(u"t")})), Lines{"NULL|-7|12.0625|0.1|текст"});
    EXPECT_EQ(typed.first(TimeColumn(u"t")), QDateTime({2026, 1, 2}, {23, 59, 58}));

    QByteArray indexed = read_file(file("old.dbf"));
    // Byte 28 of the header holds the table flags, and 1 says that an index file belongs to the
    // table. Such an index would no longer fit after a change, so the change has to clear the
    // flag.
    indexed[28] = 1;
    write_file(file("old.dbf"), indexed);
    YearFolder(path, quick).transact([](Transaction& change) {
        change.replace(u"old", {.where = equals(col::kod, "Ёж")}, report({"0|0|а|0|раз", "0|0|б|0|два"}));
    });
    EXPECT_EQ(read_file(file("old.dbf"))[28], 0) << "the table still claims its index";
    // Both new rows are expected before y, in the places of the deleted x and the replaced Ёж.
    EXPECT_EQ(python("print(*(r['KOD'] + (r['NOTE'] or '') for r in dbfread.DBF('old.dbf')))"), "араз бдва y\n");
}

TEST_F(DbfFiles, OnlyWhatIsAskedForIsDecoded) {
    Table rows = report();
    for (int n = 0; n < 3000; ++n) rows.append({{col::org_id, n % 2}, {col::kod, QString::number(n)}, {col::plan, 7}});
    write_dbf(file("large.dbf"), rows);
    // Spoils plan in all 3000 records, so any read that touches this column fails.
    write_file(file("large.dbf"), read_file(file("large.dbf")).replace("7.00", "****"));

    // The code 8 passes this condition but belongs to organisation 0, so the two conditions must
    // both hold. The organisation is tested although its column is not asked for.
    const auto ends_in_nines = [](ConstRow row) { return row[col::kod].endsWith(u"999") || row[col::kod] == u"8"; };
    const Selection selection{.columns = {col::kod, col::fact}, .organisations = {{1}}, .where = ends_in_nines};
    EXPECT_THAT(lines_of(read_dbf(file("large.dbf"), selection)), ElementsAre("999", "1999", "2999"));
    // The table has no column fact, yet its rows are still counted.
    EXPECT_EQ(read_dbf(file("large.dbf"), {.columns = {col::fact}}).size(), 3000);
    EXPECT_THAT(error_of([&] { read_dbf(file("large.dbf")); }), HasSubstr("в записи 1 не читается колонка plan"));
}

// Columns are decoded one after another through each block of records, but a table damaged in several cells names the
// first of them in the order of the records, and within a record in that of the columns.
TEST_F(DbfFiles, ADamagedTableNamesItsFirstDamagedCellByRecordThenColumn) {
    const Fields fields{field(u"kod", 'C', 4), field(u"a", 'N', 6, 2), field(u"b", 'N', 6, 2)};
    const struct {
        std::vector<std::pair<int, int>> damaged;  // a record from 1, and 1 for the column a or 2 for b
        const char* told;
    } cases[] = {
        {{{5, 1}, {3, 2}}, "в записи 3 не читается колонка b"},
        {{{4, 2}, {4, 1}}, "в записи 4 не читается колонка a"},
        {{{300, 1}, {2, 2}}, "в записи 2 не читается колонка b"},
    };
    // The third case matters most: going column by column, a fails at record 300 before b is
    // looked at, yet record 2 must be named.
    for (const auto& [damaged, told] : cases) {
        Lines lines;
        for (int record = 1; record <= 400; ++record) {
            QStringList cells{QString::number(record % 7), "0.50", "0.25"};
            for (const auto& [at, column] : damaged) {
                // The column number is also the index of the cell, as kod is cell 0. The text 9.99
                // occurs in no other cell, so the replacement below hits just these.
                if (at == record) cells[column] = "9.99";
            }
            lines.push_back(cells.join(u'|').toStdString());
        }
        write_dbf(file("damaged.dbf"), table_of(fields, lines));
        write_file(file("damaged.dbf"), read_file(file("damaged.dbf")).replace("9.99", "*.**"));
        EXPECT_THAT(error_of([&] { read_dbf(file("damaged.dbf")); }), HasSubstr(told));
        // A condition that keeps every row must not change which cell is named.
        EXPECT_THAT(error_of([&] { read_dbf(file("damaged.dbf"), {.where = [](ConstRow) { return true; }}); }),
                    HasSubstr(told));
    }
}

// Neighbouring records mostly repeat a cell, which is then taken from the record before: a cell that differs from it
// in its last byte, in a byte beyond its first word or only in being null is its own, also where a block of records
// ends (some five thousand records here).
TEST_F(DbfFiles, ACellLikeTheOneBeforeIsReadAsItsOwnWhereverItDiffers) {
    const TextColumn maybe{u"maybe"}, kod{u"kod"};
    const AmountColumn n{u"n"};
    const DateColumn d{u"d"};
    Table rows(
        {field(u"maybe", 'C', 12, 0, true), field(u"n", 'N', 10, 2, true), field(u"d", 'D', 8), field(u"kod", 'C', 3)});
    // Against the first text, the second differs only in its last byte and the third in its ninth,
    // just past the first eight.
    const QString texts[] = {u"ABCDEFGHIJKL"_s, u"ABCDEFGHIJKM"_s, u"ABCDEFGHJJKL"_s, u""_s};
    for (int record = 0; record < 20'000; ++record) {
        const Row row = rows.append();
        row.set(maybe, record % 7 == 6 ? Value() : texts[record / 3 % 4]);  // 33 is blank, 34 null, 35 blank
        // The columns change at different intervals, so a repeated cell in one often stands beside
        // a new one in another. Here the amounts 0, 0.01 and 0.02 come in runs of four, broken by
        // a null in every fifth record.
        row.set(n, record % 5 == 4 ? Value() : Decimal::scaled(record / 4 % 3, 2));
        row[d] = QDate(2026, 1, 1 + record / 5 % 28);
        row[kod] = QString::number(record / 2 % 10);
    }
    // Makes sure that the data holds a null between two blanks, where only the flag tells the
    // cells apart.
    ASSERT_EQ(lines_of(rows.take(std::vector<std::size_t>{33, 34, 35}), {maybe}), (Lines{"", "NULL", ""}));
    write_dbf(file("runs.dbf"), rows);
    EXPECT_TRUE(read_dbf(file("runs.dbf")).is_identical(rows));
}

// A column read from a file keeps each different value once; with a condition, only those of the rows that it keeps.
TEST_F(DbfFiles, AColumnKeepsTheDifferentValuesOfTheRowsReadOnce) {
    Table rows = report();
    for (int n = 0; n < 3000; ++n) rows.append({{col::org_id, n % 2}, {col::kod, QString::number(n % 10)}});
    write_dbf(file("codes.dbf"), rows);
    const Table all = read_dbf(file("codes.dbf"), {.columns = {col::org_id, col::kod}});
    EXPECT_TRUE(all.is_identical(rows.select({col::org_id, col::kod})));
    EXPECT_EQ(all.cells(1).values().size(), 10u);

    const Table few = read_dbf(file("codes.dbf"), {.columns = {col::org_id, col::kod}, .where = [](ConstRow row) {
                                                       // Organisation 0 has the even codes, so of 0, 1 and
                                                       // 2 only 0 and 2 pass.
                                                       return row[col::org_id] == 0 && row[col::kod] < u"3";
                                                   }});
    ASSERT_EQ(few.size(), 600u);  // 0, 2 and their runs: 3000 / 10 * 2
    EXPECT_THAT(lines_of(few.distinct({col::kod})), ElementsAre("0|0", "0|2"));
    EXPECT_EQ(few.cells(0).values().size(), 1u);
    EXPECT_EQ(few.cells(1).values().size(), 2u);
}

// Equal texts share their memory, also where they do not come in runs: a hundred codes that differ in their last
// digits, each twenty times and never twice in a row, are decoded once each.
TEST_F(DbfFiles, EqualTextsShareTheirMemory) {
    Table rows{text_field(col::kod, 11)};
    // Seven shares no factor with 100, so every hundred rows run through all the endings once: 00,
    // 07, 14 and so on.
    for (int n = 0; n < 2000; ++n) rows.append({{col::kod, QString("0110320%1").arg(n * 7 % 100, 2, 10, QChar(u'0'))}});
    write_dbf(file("codes.dbf"), rows);
    // Holds the addresses of the character data, not the texts, so equal texts with buffers of
    // their own would count separately.
    std::set<const QChar*> texts;
    for (ConstRow row : read_dbf(file("codes.dbf"))) texts.insert(row.value(0).get_if<QString>()->constData());
    EXPECT_EQ(texts.size(), 100u);
}

// Deleted records are passed over, and a damaged one after the first live record is not read.
TEST_F(DbfFiles, TheFirstLiveRowIsReadAlone) {
    Table rows = report();
    // Only the last row has the plan 8, so the replacement below damages record 200 alone.
    for (int n = 0; n < 200; ++n) rows.append({{col::kod, QString::number(n)}, {col::plan, n == 199 ? 8 : 7}});
    write_dbf(file("first.dbf"), rows);
    QByteArray bytes = read_file(file("first.dbf"));
    // The header stores both sizes as two bytes, low byte first. The casts keep bytes above 127
    // from turning negative.
    const int header_size = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    const int record_size = quint8(bytes[10]) | quint8(bytes[11]) << 8;
    bytes.replace("8.00", "****");
    const auto delete_first = [&](int count) {
        // An asterisk in the first byte of a record marks it as deleted. The marks add up over the
        // calls, so the counts have to grow: 0, 130, 199, 200.
        for (int record = 0; record < count; ++record) bytes[header_size + record * record_size] = '*';
        write_file(file("first.dbf"), bytes);
    };
    for (const int deleted : {0, 130}) {
        delete_first(deleted);
        const Table first = read_dbf_first(file("first.dbf"), {col::kod, col::plan});
        ASSERT_EQ(first.size(), 1);
        EXPECT_EQ(first[0][col::kod], QString::number(deleted));
        EXPECT_EQ(first[0][col::plan], Value(7));
    }
    // Only the damaged record is left now: its code can still be read, its plan cannot.
    delete_first(199);
    EXPECT_EQ(read_dbf_first(file("first.dbf"), {col::kod})[0][col::kod], u"199"_s);
    EXPECT_THAT(error_of([&] { read_dbf_first(file("first.dbf"), {col::plan}); }),
                HasSubstr("в записи 200 не читается колонка plan"));
    delete_first(200);
    // With no live record the result is an empty table, not an error.
    EXPECT_EQ(read_dbf_first(file("first.dbf"), {col::kod}).size(), 0);
}

// A damaged amount of another month is never decoded, and the month is tested once for each of its values.
TEST_F(DbfFiles, ColumnsByDistinctValuesDecodeEachOnceAndOnlyForChosenRecords) {
    const TextColumn mes{u"mes"}, kod{u"kod"};
    const Fields fields{field(u"mes", 'C', 2), field(u"kod", 'C', 8, 0, true), field(u"n", 'N', 10, 2)};
    write_dbf(file("month.dbf"), table_of(fields, {"12|A|1.5", "11|B|7.77", "12|NULL|1.5", "12||1.5", "12|A|2"}));
    write_file(file("month.dbf"), read_file(file("month.dbf")).replace("7.77", "****"));

    int tested = 0;
    const auto is_december = [&](const Value& month) { return ++tested, month == Value(u"12"_s); };
    const std::vector<DistinctColumn> read =
        read_dbf_distinct(file("month.dbf"), {mes, kod, ColumnName(u"n")}, is_december);
    // Five records hold two months, 12 and 11, and each is tested once.
    EXPECT_EQ(tested, 2);
    ASSERT_EQ(read.size(), 3);
    // of_row has one entry for each chosen record, an index into values. Record 2 is left out, so
    // there are four.
    EXPECT_THAT(read[0].of_row, ElementsAre(0, 0, 0, 0));
    // Null and the empty text are separate values, and B of the other month does not appear.
    EXPECT_THAT(read[1].values, ElementsAre(Value(u"A"_s), Value(), Value(u""_s)));
    EXPECT_THAT(read[1].of_row, ElementsAre(0, 1, 2, 0));
    EXPECT_THAT(read[2].values, ElementsAre(Value(Decimal::scaled(15, 1)), Value(Decimal(2))));
    EXPECT_THAT(read[2].of_row, ElementsAre(0, 0, 0, 1));
    EXPECT_THAT(error_of([&] { read_dbf_distinct(file("month.dbf"), {ColumnName(u"n")}); }),
                HasSubstr("в записи 2 не читается колонка n"));
}

TEST_F(DbfFiles, DamageIsAnErrorThatNamesTheFile) {
    const struct {
        const char* file;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"income.dbf", [](QByteArray& bytes) { bytes.clear(); }},
        {"income.dbf", [](QByteArray& bytes) { bytes.chop(2); }},
        {"income.dbf", [](QByteArray& bytes) { bytes[0] = '<'; }},
        {"income.dbf", [](QByteArray& bytes) { bytes[4] = 0; }},    // the number of records
        {"income.dbf", [](QByteArray& bytes) { bytes[10] -= 1; }},  // the length of a record
        {"income.dbf", [](QByteArray& bytes) { bytes.replace(bytes.size() - 40, 40, QByteArray(40, 0)); }},
        {"income.fpt", [](QByteArray& bytes) { bytes.chop(64); }},
    };
    YearFolder folder(path, quick);
    for (const auto& [name, damage] : cases) {
        const QByteArray sound = read_file(file(name));
        QByteArray bytes = sound;
        damage(bytes);
        write_file(file(name), bytes);
        EXPECT_THAT(error_of([&] { folder.read(u"income"); }), HasSubstr(name));
        EXPECT_THAT(error_of([&] { replace(folder, month_of(2, 3), {"2|3|x|0|текст"}); }), HasSubstr(name));
        // A refused change must leave even the damaged file as it was.
        EXPECT_EQ(read_file(file(name)), bytes);
        write_file(file(name), sound);
    }
    EXPECT_THAT(error_of([&] { folder.read(u"absent"); }), HasSubstr("absent.dbf"));
    EXPECT_THAT(error_of([&] { folder.read(u"../year/income"); }), HasSubstr("Недопустимое имя"));
    QFile::remove(file("income.fpt"));
    EXPECT_THAT(error_of([&] { read_dbf(file("income.dbf")); }), HasSubstr("income.fpt"));
}

TEST_F(DbfFiles, MutatedFilesGiveRowsOrErrorsAndNothingWorse) {
    Table rows = every_type();
    // Adds a column that numbers its rows, the organisation that the replace below selects by, and
    // a name longer than the ten characters a dbf header holds.
    rows.add_columns({{col::id, FieldType::integer, 4, 0, false, true},
                      integer_field(col::org_id),
                      text_field(ColumnName(u"a_very_long_name"), 1)});
    YearFolder folder(path, quick);
    folder.transact([&](Transaction& change) { change.create(u"all", rows); });
    const std::array names{"all.dbf", "all.fpt", "zebase.dbc"};
    // The fixed seed makes each run try the same mutations, so a failure can be repeated.
    std::mt19937 random(2026);
    int errors = 0;
    for (int round = 0; round < 6000; ++round) {
        // Gives 0, 1, 2, 0, 1 in turn, so the table and its memos are damaged twice as often as
        // zebase.dbc.
        const char* const name = names[round % 5 % names.size()];
        QByteArray bytes = read_file(file(name));
        for (int n = random() % 4; n >= 0; --n) {
            // Half of the bytes are arbitrary, the others come from a list of characters likely to
            // mean something in these files, such as the letters of the field types.
            const char letter = random() % 2 ? char(random()) : "\0\1\xFF\x7F 9-.eCMNITYB0"[random() % 17];
            // Half of the changes fall in the last 200 bytes, so the files must be at least that
            // long.
            bytes[random() % 2 ? random() % bytes.size() : bytes.size() - 1 - random() % 200] = letter;
        }
        if (random() % 10 == 0) bytes.truncate(random() % bytes.size());
        const auto use = [&](Transaction& change) {
            change.put_file(name, bytes);
            change.replace(u"all", {.organisations = {{1}}}, change.read(u"all"));
            change.append(u"all", rows);
            change.pack(u"all");
            // Cancels the transaction even when all went well, so the next round reads sound files
            // again.
            throw Cancelled();
        };
        // Reaching the cancellation counts as no error, any other message as one.
        errors += error_of([&] { folder.transact(use); }) != Cancelled().what();
    }
    // Both outcomes must be common: too few errors would mean that damage goes unnoticed, too many
    // that the later calls are hardly reached.
    EXPECT_GT(errors, 1000);
    EXPECT_LT(errors, 5000);
}

TEST_F(DbfFiles, AFailedWriteLeavesTheOldFilesAndNoDraft) {
    // A folder that has the name of the table makes the write fail, and the memo file beside it
    // must not be replaced on the way.
    QDir(path).mkdir("taken.dbf");
    write_file(file("taken.fpt"), "old memos");
    const QStringList names = QDir(path).entryList();
    EXPECT_THAT(error_of([&] { write_dbf(file("taken.dbf"), every_type()); }), HasSubstr("taken.dbf"));
    // A header keeps the width of a field in one byte, so 300 does not fit.
    EXPECT_THAT(error_of([&] { write_dbf(file("income.dbf"), Table{field(u"c", 'C', 300)}); }),
                HasSubstr("income.dbf"));
    EXPECT_EQ(read_file(file("taken.fpt")), "old memos");
    EXPECT_EQ(read_dbf(file("income.dbf")).size(), 4);
    EXPECT_EQ(QDir(path).entryList(), names);
}

}  // namespace
}  // namespace zelmina

/*
 * Checks what transactions leave in the tables, the memo files and the container of a year folder.
 * Each test changes the folder through transact() and then compares codes or whole rows, often
 * both inside the transaction and after it. Because codes() follows the physical order and
 * brackets deleted records, it also shows which record a new row went into. Several tests open a
 * second YearFolder to see what really reached the disk.
 */
#include "fixture.h"

namespace zelmina {
namespace {

class Transactions : public FolderTest {
protected:
    YearFolder folder{path, quick};
};

TEST_F(Transactions, ReplaceReusesRecordsAndKeepsTheOrderOfRows) {
    // Each step starts from the table the one before it left. New rows fill the selected and the
    // already deleted records in physical order, and only the surplus is appended. In the third
    // step record 3 is free and record 4 is selected, so f and g go there and h becomes record 5.
    const struct {
        Selection selection;
        Lines rows;
        // What codes() gives after the step. An empty list of organisations selects nothing and
        // leaves the table alone, unlike a selection that names none.
        const char* table;
    } steps[] = {
        {{.month = 3, .other_months = true}, {"1|6|d|0|"}, "abcd"},
        {month_of(1, 3), {"1|3|e|0|"}, "eb(c)d"},
        {month_of(1, 6), {"1|6|f|0|", "1|6|g|0|", "1|6|h|0|"}, "ebfgh"},
        {{.organisations = {{1}}, .month = 6, .where = equals(col::kod, "g")}, {}, "ebf(g)h"},
        {{.organisations = std::vector<int>{}}, {}, "ebf(g)h"},
        {{.month = 3}, {"3|3|i|0|"}, "i(b)f(g)h"},
        {{.month = 6, .other_months = true}, {}, "(i)(b)f(g)h"},
        {{.with_deleted = true}, {"1|3|j|0|", "1|3|k|0|", "1|3|l|0|", "1|3|m|0|", "2|3|n|0|", "1|3|o|0|"}, "jklmno"},
    };
    for (const auto& step : steps) {
        replace(folder, step.selection, step.rows);
        EXPECT_EQ(codes(folder), step.table);
    }
    EXPECT_EQ(codes(folder, month_of(1, 3)), "jklmo");
    // Naming an organisation twice neither repeats its rows nor changes their order.
    EXPECT_EQ(codes(folder, {.organisations = {{2, 1, 2}}}), "jklmno");
}

// A table that names its organisations by INN finds the records of some INNs, trailing blanks aside, through an
// index that follows the changes of the table.
TEST_F(Transactions, RecordsOfSomeInnsAreFoundAsTheyChange) {
    const Fields fields{text_field(col::inn, 12), integer_field(col::month_n), text_field(col::kod, 5)};
    const auto of = [&](std::vector<QString> inns) {
        return lines_of(folder.read(u"stamps", {.inns = std::move(inns)}), {col::kod});
    };
    folder.transact([&](Transaction& change) {
        change.create(u"stamps", table_of(fields, {"7701|3|a", "7702|3|b", "7701|4|c"}));
    });
    EXPECT_THAT(of({"7701"}), ElementsAre("a", "c"));
    folder.transact([&](Transaction& change) {
        // Changes only record a: c has the same INN but month 4. The blanks after 7701 must not
        // prevent the match.
        change.update(u"stamps", {.month = 3, .inns = {{"7701  "}}}, [](Row row) { row[col::inn] = "7703"; });
        change.append(u"stamps", table_of(fields, {"7702|5|d"}));
        // The index has to follow uncommitted changes too: a is now found under 7703, and the
        // appended d under 7702.
        EXPECT_THAT(lines_of(change.read(u"stamps", {.inns = {{"7702", "7703"}}}), {col::kod}),
                    ElementsAre("a", "b", "d"));
    });
    EXPECT_THAT(of({"7701"}), ElementsAre("c"));
    EXPECT_THAT(of({"7703", "7709"}), ElementsAre("a"));
    // An empty list means no INN at all, not every INN.
    EXPECT_THAT(of({}), IsEmpty());

    folder.transact([&](Transaction& change) { change.create(u"numbered", table_of({integer_field(col::inn)}, {})); });
    EXPECT_THAT(error_of([&] { folder.read(u"numbered", {.inns = {{"7701"}}}); }), HasSubstr("не символьная"));
}

TEST_F(Transactions, AReusedRecordShowsNothingOfItsPast) {
    replace(folder, month_of(1, 3), {});
    folder.transact([&](Transaction& change) {
        // Nothing matches organisation 5, so the row goes into the first deleted record, that of
        // a. It brings only org_id; month, code, amount and note must come out empty instead of
        // showing a's values.
        change.replace(u"INCOME", month_of(5, 0), table_of({integer_field(col::org_id)}, {"5"}));
    });
    EXPECT_THAT(lines_of(folder.read(u"income")), ElementsAre("5|0||0|", "2|3|b|2|", "1|6|d|4|"));
}

TEST_F(Transactions, UpdateMovesDeletesAndRecallsRecordsAndPackDropsThem) {
    folder.transact([&](Transaction& change) {
        EXPECT_EQ(change.erase(u"income", month_of(1, 3)), 2);
        // Record 3 is c, erased just above. It is found only because the selection admits deleted
        // records and asks for record numbers.
        const Selection third{.where = equals(record_number, 3), .with_deleted = true, .with_record_numbers = true};
        change.update(u"income", third, [](Row row) { row[record_deleted] = false; });
        // The update changes the very field it selects by: d leaves month 6 for month 3.
        change.update(u"income", {.columns = {col::month_n}, .month = 6}, [](Row row) { row[col::month_n] = 3; });
        // Reading through `folder` instead of `change` shows the uncommitted state as well.
        EXPECT_EQ(codes(folder, month_of(1, 3)), "cd");
    });
    const qsizetype memos = read_file(file("income.fpt")).size();
    folder.transact([](Transaction& change) { change.pack(u"income"); });
    EXPECT_EQ(codes(folder), "bcd");
    EXPECT_THAT(lines_of(folder.read(u"income", month_of(1, 3))), ElementsAre("1|3|c|3|третья", "1|3|d|4|"));
    // Packing drops a along with its memo text, so the memo file shrinks too.
    EXPECT_LT(read_file(file("income.fpt")).size(), memos);
}

TEST_F(Transactions, NumbersAreNeverGivenTwice) {
    const Fields fields{{.name = col::id, .type = FieldType::integer, .width = 4, .auto_increment = true}};
    folder.transact([&](Transaction& change) {
        change.create(u"org", table_of(fields, {"0", "7"}));
        // Zero asks for a number, and a number already given is kept: beside 7, the 0 becomes 8.
        EXPECT_THAT(lines_of(change.read(u"org")), ElementsAre("8", "7"));
        change.erase(u"org", {});
        // Leaves the table without a single record, so the next number, 9, cannot come from the
        // rows and must have been stored apart from them.
        change.pack(u"org");
    });
    folder.transact([&](Transaction& change) {
        EXPECT_THAT(lines_of(change.append(u"org", report({"1|1|a|0|", "1|1|b|0|"}))), ElementsAre("9", "10"));
    });
}

TEST_F(Transactions, WhatThrowsUndoesItsOwnChangesOnly) {
    // Touches an existing table and creates a new one before it throws, so undoing has to cover
    // both rows and files.
    const auto fail_after_changes = [&](Transaction& change) {
        change.replace(u"income", month_of(2, 3), report({"2|3|x|0|", "2|3|y|0|"}));
        change.create(u"extra", report(), {});
        throw Cancelled();
    };
    EXPECT_THROW(folder.transact(fail_after_changes), Cancelled);
    folder.transact([&](Transaction& change) {
        change.replace(u"income", month_of(1, 6), report({"1|6|e|0|"}));
        // The inner transaction is undone by itself: e, written by the outer one just before, has
        // to survive and be committed.
        EXPECT_THROW(folder.transact(fail_after_changes), Cancelled);
        // The month field holds two digits, so 100 does not fit. The selection below covers the
        // whole table, and the failed call must leave all of it as it was, the row with 3
        // included.
        const Table too_wide = table_of({integer_field(col::month_n)}, {"3", "100"});
        EXPECT_THAT(error_of([&] { change.replace(u"income", {}, too_wide); }), HasSubstr("income.dbf"));
        EXPECT_EQ(codes(folder, month_of(2, 3)), "b");
    });
    EXPECT_EQ(codes(folder), "abce");
    EXPECT_EQ(folder.tables(), QStringList{"income"});
    EXPECT_FALSE(folder.catalogue().contains("extra"));
}

TEST_F(Transactions, TheContainerKeepsLongNamesAndTags) {
    // Both names begin with the same ten characters, name_of_th, which is all that a DBF field
    // name can hold. Only the container can tell them apart.
    const TextColumn first{u"name_of_the_head"}, second{u"name_of_the_accountant"};
    const Table heads = table_of({text_field(first, 5), text_field(second, 5)}, {"a|b"});
    const IndexTags tags{{"head", "upper(name_of_the_head)"}};
    folder.transact([&](Transaction& change) {
        change.create(u"Heads", heads.select({second}), tags);
        // Created without tags, `free` is listed among the tables but has no entry in the
        // catalogue.
        change.create(u"free", report());
    });
    const YearFolder other(path);
    EXPECT_EQ(other.structure(u"heads").columns(), Columns{second});

    folder.transact([&](Transaction& change) {
        // Creating over an existing table without giving tags keeps the ones it had, as the
        // catalogue shows below, and `other` sees the new columns without being opened again.
        change.create(u"heads", heads);
        change.drop(u"income");
    });
    EXPECT_EQ(other.read(u"heads"), heads);
    EXPECT_EQ(other.catalogue(), (Catalogue{{"heads", {{first.name(), second.name()}, tags}}}));
    EXPECT_EQ(other.tables(), (QStringList{"free", "heads"}));
    EXPECT_FALSE(file_exists(file("income.fpt")));
}

// Another program marks records of the container deleted and packs it later.
TEST_F(Transactions, DeletedObjectsOfTheContainerAreNotInTheCatalogue) {
    const TextColumn first{u"name_of_the_head"}, second{u"name_of_the_accountant"};
    const IndexTags tags{{"head", "upper(name_of_the_head)"}, {"accountant", "name_of_the_accountant"}};
    folder.transact([&](Transaction& change) {
        change.create(u"heads", table_of({text_field(first, 5), text_field(second, 5)}, {"a|b"}), tags);
    });
    QByteArray container = read_file(file("zebase.dbc"));
    // In a DBF header, bytes 8 and 9 hold the header length and bytes 10 and 11 the record length,
    // low byte first. quint8 is needed because a plain char may be negative.
    const int header = quint8(container[8]) | quint8(container[9]) << 8;
    const int record = quint8(container[10]) | quint8(container[11]) << 8;
    // The type is padded to its width of 10, and the name follows it.
    for (const char* object : {"Field     name_of_the_head ", "Index     head "}) {
        // Also stops the test when the object is not found, since indexOf then gives -1.
        ASSERT_GT(container.indexOf(object), header);
        // Rounds down to the start of the record, whose first byte is the deletion mark. With a
        // header of 300 and records of 100, a match at 450 gives 300 + 150 / 100 * 100 = 400.
        container[header + (container.indexOf(object) - header) / record * record] = '*';
    }
    write_file(file("zebase.dbc"), container);
    EXPECT_EQ(YearFolder(path, quick).catalogue().at("heads"),
              (CatalogueEntry{{second.name()}, {{"accountant", "name_of_the_accountant"}}}));
}

TEST_F(Transactions, WholeFilesAreRestoredOverDamagedOnes) {
    std::map<QString, QByteArray> backup;
    // The names are kept in capitals, so restoring must find the existing files whatever their
    // case and not add new ones beside them.
    for (const QString& name : QDir(path).entryList(QDir::Files))
        backup[name.toUpper()] = read_file(path + u'/' + name);
    const auto alone = folder.try_exclusive_use();
    replace(folder, month_of(1, 3), {"2|3|x|0|", "2|3|y|0|"});
    write_file(file("zebase.dbc"), "damaged");
    EXPECT_THAT(error_of([&] { folder.catalogue(); }), HasSubstr("zebase.dbc"));

    folder.transact([&](Transaction& change) {
        for (const auto& [name, content] : backup) change.put_file(name, content);
        change.remove_file("zelmina.lck");
        // The restored files are already read inside the transaction: x and y are gone, a and c
        // are back.
        EXPECT_EQ(codes(folder, month_of(1, 3)), "ac");
        // A name that leads out of the folder is refused. The error is caught here, so the rest of
        // the restoration is still committed.
        EXPECT_THROW(change.put_file("../outside.dbf", ""), Error);
    });
    EXPECT_EQ(codes(folder), "abcd");
    EXPECT_TRUE(folder.catalogue().contains("income"));
    // `alone` is still held, and removing the lock file must not have let others in.
    EXPECT_THROW(YearFolder{path}, Error);
}

}  // namespace
}  // namespace zelmina

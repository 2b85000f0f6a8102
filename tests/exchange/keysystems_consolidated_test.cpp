// The Keysystems text files of the demo's consolidated reports: the budgets of the territory summed by the financial
// body, and the chief administrator's chapter. Each form leaves in a file, and our own import reads every line back
// into the line and the columns that it left from.

#include <QDirIterator>

#include "app/row_terms.h"
#include "base/code_page.h"
#include "exchange/export/export_run.h"
#include "exchange/import/destinations.h"
#include "exchange/import/report_import.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "reports/budget/f123/f123.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"
#include "support/keysystems_import.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using testing::Contains;

Columns numbered(QStringView names) {
    Columns columns;
    for (const QString& name : names.toString().split(u' ')) columns.push_back(ColumnName(name));
    return columns;
}

// A part of a form as its file carries it: its export table, the columns that name its line, and its figures. Lines
// without a figure are not sent, nor those that leave `required` empty; `only` names the lines of a part that shares
// its table with another.
struct Part {
    const char* form;
    const char* file;
    const char* exported;
    const char* code;
    const char* amounts;
    const char* required = "";
    RowTest only = {};
};

// A line of 0503175 section 4 as the file carries it, not one of the totals of its accounts or of all.
bool is_item_line(ConstRow row) {
    const QString code = row.value(ColumnName(u"kodbk")).to_string().trimmed();
    return !code.startsWith(u"Итого") && row.value(ColumnName(u"chet")).to_string().trimmed() != u"Всего";
}

RowTest side(const char* letter) {
    return [letter](ConstRow row) {
        return row.value(ColumnName(u"dk")).to_string().trimmed() == QString::fromUtf8(letter);
    };
}

// The lines of 0503169 that its file carries: those of a code, in the three sections. The import makes every line a
// detail of part 1.
RowTest debts_of(const char* letter) {
    return [letter](ConstRow row) {
        const QString code = row.value(ColumnName(u"kodbk")).to_string().trimmed();
        const int section = row.value(ColumnName(u"rasdell")).to_string().toInt();
        return side(letter)(row) && section >= 1 && section <= 3 && !code.isEmpty() && !code.contains(u"888") &&
               code != u"00000000000000000000";
    };
}

// An empty text travels as "-" and is read back so.
Lines as_sent(Lines lines) {
    for (std::string& line : lines) {
        QStringList cells = QString::fromStdString(line).split(u'|');
        for (QString& cell : cells) {
            if (cell == u"-") cell.clear();
        }
        line = cells.join(u'|').toStdString();
    }
    std::ranges::sort(lines);
    return lines;
}

class ConsolidatedTexts : public testing::Test {
protected:
    void calculate_and_save(DemoContext& demo, int org_id, const QStringList& forms) {
        for (const QString& form : forms) {
            auto report = make_report(demo.context, demo.context.forms().at(form), {org_id, 12, Caller::batch});
            report->load();
            ASSERT_TRUE(report->calculate().done) << form.toStdString();
            ASSERT_TRUE(report->save_click().done) << form.toStdString();
        }
    }

    // Prepares and sends the month's saved forms of the organisation that `wanted` names, keeping the tables that
    // they were prepared into.
    Sent sent(DemoContext& demo, int org_id, const std::function<bool(const FormRow&)>& wanted) {
        KeysystemsSettings{.form_fk_prd = "5",
                           .form_fk_rdt = "01.01.2027",
                           .form_fk_vid = "5",
                           .form_fk_ist = "77",
                           .form_fk_vv = "01",
                           .form_fk_vb = "05",
                           .form_fk_org = "Свод"}
            .save(demo.context);
        ExportRun run(demo.context, {.org_id = org_id, .month = 12, .target = ExportTarget::keysystems});
        for (std::size_t k = 0; k < run.forms().size(); ++k) run.tick(k, wanted(run.forms()[k].form));
        run.prepare();
        EXPECT_TRUE(run.prepared());
        if (run.prepared()) prepared = run.prepared()->shipment.tables;
        return run.send({outbox.path()});
    }

    void send(DemoContext& demo, int org_id, const std::function<bool(const FormRow&)>& wanted,
              const QStringList& expected_files) {
        const Sent done = sent(demo, org_id, wanted);
        EXPECT_TRUE(done.done) << testing::PrintToString(demo.dialogs.messages);
        for (const QString& file : expected_files) EXPECT_THAT(done.files, Contains(file));
    }

    QString text_of(const QString& file) const {
        QDirIterator found(outbox.path(), {file}, QDir::Files, QDirIterator::Subdirectories);
        return found.hasNext() ? decode(read_file(found.next()), CodePage::windows_1251) : QString();
    }

    // Every line of the part that carries a figure is read back by the import as it was prepared from the saved
    // report, into the same columns.
    void read_back(DemoContext& demo, int org_id, const Part& part) {
        SCOPED_TRACE(part.form);
        QDirIterator found(outbox.path(), {QString::fromUtf8(part.file)}, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(found.hasNext());
        const QString file = found.next();
        const Columns code = numbered(QString::fromUtf8(part.code)),
                      amounts = numbered(QString::fromUtf8(part.amounts));
        const Organisations directory(demo.folder());
        // Into the open report, as the import window reads a text file.
        const FormRow& form = demo.context.forms().at(QString::fromUtf8(part.form));
        const auto open = make_report(demo.context, form, {org_id, 12, Caller::window});
        open->load();
        ReportImport import(
            demo.context,
            {.organisation = directory.at(org_id), .month = 12, .chosen_form = form, .open_report = open.get()});
        demo.dialogs.will_choose(file);
        ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}}))
            << testing::PrintToString(demo.dialogs.messages);
        ASSERT_FALSE(import.pages().empty());
        const QString required = QString::fromUtf8(part.required);
        const auto sent = [&](ConstRow row) {
            return has_amounts(row, amounts) &&
                   (required.isEmpty() || !row.value(ColumnName(required)).to_string().trimmed().isEmpty()) &&
                   (!part.only || part.only(row));
        };
        const auto exported = prepared.find(QString::fromUtf8(part.exported));
        ASSERT_NE(exported, prepared.end());
        const Lines expected = as_sent(lines_of(exported->second.filter(sent), code + amounts));
        ASSERT_FALSE(expected.empty());
        const Lines read = as_sent(lines_of(import.pages().front().rows.filter(sent), code + amounts));
        Lines lost, added;
        std::ranges::set_difference(expected, read, std::back_inserter(lost));
        std::ranges::set_difference(read, expected, std::back_inserter(added));
        EXPECT_TRUE(lost.empty() && added.empty())
            << "lost " << testing::PrintToString(lost) << "\nadded " << testing::PrintToString(added);
    }

    // The form as the organisation saved it, read back from its file into the open form in place of every line and
    // saved again: every line is as it was, the totals that the form works out from its lines among them.
    void comes_back_whole(DemoContext& demo, int org_id, QStringView form_num, QStringView table, const char* file,
                          const Columns& compared) {
        SCOPED_TRACE(form_num.toString().toStdString());
        const FormRow& form = demo.context.forms().at(form_num);
        const RowTest of_form = rows_of_part(demo.context.forms(), form);
        const auto saved = [&] {
            const Table rows = demo.folder().read(table, {.organisations = {{org_id}}, .month = 12});
            return lines_of((of_form ? rows.filter(of_form) : rows).sorted_by(compared), compared);
        };
        const Lines before = saved();
        ASSERT_FALSE(before.empty());
        demo.folder().transact([&](Transaction& change) {
            change.erase(table, {.where = [&](ConstRow row) {
                             return row[col::org_id] == org_id && (!of_form || of_form(row));
                         }});
        });
        QDirIterator found(outbox.path(), {QString::fromUtf8(file)}, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(found.hasNext());
        const auto open = make_report(demo.context, form, {org_id, 12, Caller::window});
        open->load();
        demo.dialogs.messages.clear();
        ASSERT_NO_FATAL_FAILURE(import_into_the_open_report(demo, org_id, form, *open, found.next()));
        // No line of the file is left out as unknown.
        for (const auto& message : demo.dialogs.messages) EXPECT_THAT(message, testing::Not(HasSubstr("исключены")));
        const Lines after = saved();
        Lines lost, added;
        std::ranges::set_difference(before, after, std::back_inserter(lost));
        std::ranges::set_difference(after, before, std::back_inserter(added));
        EXPECT_TRUE(lost.empty() && added.empty())
            << "lost " << testing::PrintToString(lost) << "\nadded " << testing::PrintToString(added);
    }

    QTemporaryDir outbox;
    ExportTables prepared;
};

TEST_F(ConsolidatedTexts, TheTerritorysBudgetsLeaveInFilesThatTheImportReadsBack) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    calculate_and_save(budgets, demo::territory.id,
                       {"0503317_d", "0503317_r", "0503317_i", "0503317_k",   "0503487",     "0503487m",  "b_0503320",
                        "t_0503320", "s_0503320", "0503310",   "0503321_1",   "0503321_t",   "0503323_1", "0503323_4",
                        "0503361",   "0503364",   "0503368",   "0503369.1_д", "0503369.1_к", "0503371"});
    const QStringList files{"0503317Y01.txt", "0503323Y01.txt",  "0503364Y01.txt", "0503487Y01.txt",
                            "0503320Y01.txt", "0503387mY01.txt", "0503321Y01.txt", "0503310Y01.txt",
                            "0503361Y01.txt", "0503368Y01.txt",  "0503369Y01.txt", "0503371Y01.txt"};
    send(
        budgets, demo::territory.id, [](const FormRow&) { return true; }, files);
    // Every form of the consolidated report that has figures has left.
    EXPECT_THAT(budgets.dialogs.messages.back(), testing::Not(HasSubstr("Не переданы")));

    // The incomes of the three budgets: the district planned 10 100 000 and received 10 000 000, the urban settlement
    // 8 520 000 and 8 467 800, the rural one 4 260 000 and 4 233 900. The 700 000 and 350 000 that the district paid
    // the settlements are counted once: 22 880 000 planned, 10 000 000 + 8 467 800 + 4 233 900 - 1 050 000 received,
    // the 1 050 000 in the column of sums to be excluded.
    const QString incomes = text_of("0503317Y01.txt");
    EXPECT_THAT(incomes.toStdString(),
                HasSubstr("ТБ=01|\r\n10|00085000000000000000|22880000|0|0|10100000|8520000|4260000|21651700|1050000|0|"
                          "10000000|8467800|4233900|0|0|0|0|-700000|-350000|\r\n"));
    // The balance, its table of settlements and its certificate in one file of the recipient's own layout.
    const QString balance = text_of("0503320Y01.txt");
    EXPECT_TRUE(balance.startsWith(u"ВФ=6\r\nКБП=77\r\nВБ=5\r\nКФ=0503320G\r\nПРД=1\r\nДФ=01.01."_s +
                                   QString::number(ZELMINA_YEAR) + u"\r\nДТ=01.01.2027\r\nСвод\r\nТБ=01|"_s))
        << balance.left(80).toStdString();
    for (const char* block : {"ТБ=01|", "ТБ=02|", "ТБ=03|", "ТБ=04|"}) EXPECT_TRUE(balance.contains(block)) << block;

    const char* c317 = "c6 c7 c10 c13 c14 c15 c19 c20 c23 c26 c27 c28 c54 c55 c56 c59 c60 c61";
    const char* settlements = "c5 c8 c9 c10 c12";
    for (const Part& part : std::initializer_list<Part>{
             {"0503317_d", "0503317Y01.txt", "f317_d", "str317 kod", c317, "kod"},
             {"0503317_r", "0503317Y01.txt", "f317_r", "str317 kod", c317, "kod"},
             {"0503317_i", "0503317Y01.txt", "f317_i", "str317 kod", c317, "kod"},
             {"0503317_k", "0503317Y01.txt", "t317", "str_num kod vidb", settlements},
             {"0503323_1", "0503323Y01.txt", "f323", "str_num str_kod", "c4 c5 c6 c7 c13 c14 c15 c16 c57 c58"},
             {"0503364", "0503364Y01.txt", "f364", "rasdel str_num kod", "c3 c4 c5 c6 c7"},
             {"0503487", "0503487Y01.txt", "f487", "str_num ctr", "c5 c6 c19 c20 c21 c22 c23 c24 c25 c26 c39 c40"},
             {"b_0503320", "0503320Y01.txt", "f320", "str_num chet", "c3 c4 c5 c13 c14 c15 c16 c17 c18 c26 c27"},
             {"t_0503320", "0503320Y01.txt", "t320", "str_num", settlements},
             {"s_0503320", "0503320Y01.txt", "s320", "str_num chet", "c4 c5 c10 c11 c16 c17 c22"},
             {"0503321_1", "0503321Y01.txt", "f321", "str_num str_kod", "c4 c5 c6 c7 c13 c14 c15 c57 c58"},
             {"0503321_t", "0503321Y01.txt", "t321", "str_num", settlements},
             {"0503310", "0503310Y01.txt", "f110", "rasdel chet kod", "c2 c3 c4 c5 c6 c7 c8 c9"},
             {"0503361", "0503361Y01.txt", "f361", "str_num c5", "c3 c4"},
             {"0503368", "0503368Y01.txt", "f368", "rasdel str_num", "c3 c4 c6 c8 c10 c11 c13 c18 c20 c26"},
             {"0503369.1_д", "0503369Y01.txt", "f369", "dk rasdeln rasdell kod kodbk", "c2 c3 c4 c5", "", side("д")},
             {"0503369.1_к", "0503369Y01.txt", "f369", "dk rasdeln rasdell kod kodbk", "c2 c3 c4 c5", "", side("к")},
             {"0503371", "0503371Y01.txt", "f371", "rasdel chet kod c3 c4", "c2"},
         }) {
        read_back(budgets, demo::territory.id, part);
    }
    // Read into the open incomes and saved, every line keeps its figures: the 22 880 000 planned and the levels'
    // receipts stand on their codes again, not on lines of zeros that would erase the report once saved.
    comes_back_whole(budgets, demo::territory.id, u"0503317_d", u"kdoh_317", "0503317Y01.txt",
                     numbered(u"str317 kod c6 c13 c14 c15 c19 c20 c26 c27 c28"));
    comes_back_whole(budgets, demo::territory.id, u"0503317_i", u"kist_317", "0503317Y01.txt",
                     numbered(u"str317 kod c6 c13 c14 c15 c19 c20 c26 c27 c28"));
    // The expenses: the file's own totals of the sections are not added to the lines again, and each line keeps its
    // code whole.
    comes_back_whole(budgets, demo::territory.id, u"0503317_r", u"kras_317", "0503317Y01.txt",
                     numbered(u"str317 kod c6 c13 c14 c15 c19 c20 c26 c27 c28"));
}

// The territory's cash flows leave with the taxes of line 301 under the КОСГУ 290 of the other expenses, as the
// budgets' own 0503123 do. Read back into the open form and saved, each line of the flows and of their analysis is
// the one that was sent, by every level and exclusion.
TEST_F(ConsolidatedTexts, TheTerritorysCashFlowsComeBackWhole) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    // The district paid 12 345.67 of taxes and duties in December, beside what it paid already.
    budgets.folder().transact([&](Transaction& change) {
        Table taxes = budgets.folder().structure(u"m_123");
        taxes.append({{col::org_id, demo::budget_id},
                      {col::month_n, 12},
                      {col::rasdel, 2},
                      {flow_col::str_num1, 3010},
                      {col::str_num, 301},
                      {col::str_kod, u"291"_s},
                      {flow_col::this_year, 12'345.67_dec}});
        change.append(u"m_123", taxes);
    });
    calculate_and_save(budgets, demo::territory.id, {"0503323_1", "0503323_4"});
    send(budgets, demo::territory.id, [](const FormRow& form) { return form.form_num.startsWith(u"0503323"); },
         {"0503323Y01.txt"});
    // The taxes leave on line 301 under the КОСГУ 290, in the consolidated budget and in the district's column 13.
    EXPECT_THAT(text_of("0503323Y01.txt").toStdString(),
                HasSubstr("\r\n301|290|12345.67|0|12345.67|0|0|0|0|0|0|12345.67|0|0|0|0|0|0|\r\n"));
    comes_back_whole(budgets, demo::territory.id, u"0503323_1", u"k_323", "0503323Y01.txt",
                     numbered(u"str_num1 str_num str_kod c4 c5 c6 c7 c10 c13 c14 c15 c56 c57 c58 calc_mark"));
    comes_back_whole(budgets, demo::territory.id, u"0503323_4", u"k2_323", "0503323Y01.txt",
                     numbered(u"str_num str_voc eco_st rasd vid c5 c6 c7 c8 c9 c10 c11 c12 c13 c14 c15 c16 c17 "
                              u"c54 c55 c56 calc_mark"));
}

// A form that the template does not describe leaves no file, and the message says which and why.
TEST_F(ConsolidatedTexts, AFormThatLeavesNoFileIsNamedWithItsCause) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    calculate_and_save(budgets, demo::territory.id, {"0503310", "0503317_d"});
    budgets.folder().transact(
        [](Transaction& change) { change.erase(u"textfk02", {.where = equals(TextColumn(u"kodf"), u"0503310"_s)}); });
    const auto sent_with = [&](const std::function<bool(const FormRow&)>& wanted) {
        budgets.dialogs.messages.clear();
        return sent(budgets, demo::territory.id, wanted);
    };
    const Sent refused = sent_with([](const FormRow& form) { return form.form_num == u"0503310"; });
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(budgets.dialogs.messages.back(),
              "Прерывание.: Сбой при передаче отчетов.\n0503310: в шаблоне экспорта textfk02 нет его строк");

    // Beside a form that leaves, it is named under the files.
    const Sent leaving = sent_with([](const FormRow& form) { return one_of(form.form_num, u"0503310", u"0503317_d"); });
    ASSERT_TRUE(leaving.done) << testing::PrintToString(budgets.dialogs.messages);
    EXPECT_THAT(budgets.dialogs.messages.back(),
                testing::EndsWith("0503317Y01.txt\nНе переданы:\n0503310: в шаблоне экспорта textfk02 нет его строк"));
}

TEST_F(ConsolidatedTexts, TheChaptersConsolidatedReportLeavesInFilesThatTheImportReadsBack) {
    DemoContext chief;
    chief.context.settings.qmembase.month_bas = 12;
    save_december_of(chief.context);
    const QStringList sent{
        "0503127_d", "0503127_r",   "0503127_i",   "0503121",   "0503123_1", "0503123_4", "0503128_r", "0503128_i",
        "0503128_3", "b_0503130",   "s_0503130",   "0503110gr", "0503161",   "0503163",   "0503168",   "0503171",
        "0503173_1", "0503184",     "0503296_1",   "0503296_2", "0503324_1", "0503324_2", "0503324_3", "0503128b",
        "0503164",   "0503169.1_д", "0503169.1_к", "0503174",   "0503175_1", "0503175_2", "0503175_4"};
    // The school has left 180 303.50 of the subsidy unspent, for want of need (reason 04), which the chapter's
    // analysis of the reasons sums.
    const Selection schools_december{.organisations = {{demo::school.id}}, .month = 12};
    chief.folder().transact([&](Transaction& change) {
        Table reasons = chief.folder().read(u"k3_324", schools_december);
        reasons.append({{col::org_id, demo::school.id},
                        {col::month_n, 12},
                        {col::ved, u"812"_s},
                        {col::cst, u"02202R3040"_s},
                        {col::c[4], 180'303.50_dec},
                        {TextColumn(u"c5"), u"04"_s},
                        {TextColumn(u"c6"), u"Отсутствие потребности"_s}});
        change.replace(u"k3_324", schools_december, reasons);
    });
    calculate_and_save(chief, demo::consolidated_id, sent);
    send(chief, demo::consolidated_id, [&](const FormRow& form) { return sent.contains(form.form_num); },
         {"0503121Y01.txt", "0503123Y01.txt", "0503128Y01.txt", "0503130Y01.txt", "0503110Y01.txt", "0503161Y01.txt",
          "0503163Y01.txt", "0503168Y01.txt", "0503171Y01.txt", "0503173Y01.txt", "0503184Y01.txt", "0503296Y01.txt",
          "0503324Y01.txt", "0503128bY01.txt", "0503164Y01.txt", "0503169дY01.txt", "0503169кY01.txt", "0503174Y01.txt",
          "0503175Y01.txt"});
    EXPECT_THAT(chief.dialogs.messages.back(), testing::Not(HasSubstr("Не переданы")));
    const char* c128 = "c4 c5 c6 c7 c8 c9 c10 c11 c12";
    for (const Part& part : std::initializer_list<Part>{
             {"0503121", "0503121Y01.txt", "f121", "str_num str_kod", "c4 c5 c6"},
             {"0503123_1", "0503123Y01.txt", "f123", "str_num rasdel str_kod", "c4 c5"},
             // Its total of disposals travels as a line and is worked out again on reading.
             {"0503123_4", "0503123Y01.txt", "f1234", "str_voc eco_st rasd vid", "c5", "rasd"},
             {"0503128_r", "0503128Y01.txt", "f128_r", "ved rasd cst vid", c128, "ved"},
             {"0503128_i", "0503128Y01.txt", "f128_i", "kod", c128, "kod"},
             {"0503128_3", "0503128Y01.txt", "f128_3", "str_voc kod", c128},
             {"b_0503130", "0503130Y01.txt", "f130", "str_num", "c3 c4 c5 c6 c7 c8"},
             {"s_0503130", "0503130Y01.txt", "s130", "str_num chet", "c4 c5"},
             {"0503110gr", "0503110Y01.txt", "f110", "rasdel chet kod", "c2 c3 c4 c5 c6 c7 c8 c9"},
             {"0503161", "0503161Y01.txt", "f161", "str_num c5", "c3 c4"},
             {"0503163", "0503163Y01.txt", "f163", "rasdel str_num kod c5 c51", "c2 c3 c4"},
             {"0503168", "0503168Y01.txt", "f168", "rasdel str_num chet str_voc", "c4 c5 c6 c7 c8 c9 c10 c11"},
             {"0503171", "0503171Y01.txt", "f171", "rasdel str_num chet kod c3 c4 c5 c6", "c2"},
             {"0503173_1", "0503173Y01.txt", "f173", "rasdel str_num chet", "c1 c2 c3 c4 c5 c6 c7 c8 c9"},
             {"0503184", "0503184Y01.txt", "f184_d", "rasdel schem_str kod", "c4"},
             {"0503296_1", "0503296Y01.txt", "f296_1", "str_num", "c3 c4 c5 c6 c7 c8"},
             // Its «Всего» travels as a line and is worked out again on reading.
             {"0503296_2", "0503296Y01.txt", "f296_2", "str_num st", "c2 c3", "",
              [](ConstRow row) { return row.value(ColumnName(u"st")).to_string().trimmed() != u"Всего"; }},
             // Their totals travel with their codes starred and are worked out again on reading.
             {"0503324_1", "0503324Y01.txt", "f3241", "str_num ved cst kod", "c5 c6 c7 c8 c9 c10 c11 c12 c13", "cst"},
             {"0503324_2", "0503324Y01.txt", "f3242", "str_num adm ved rasd cst vid eco_st", "c4", "cst"},
             {"0503324_3", "0503324Y01.txt", "f3243", "ved cst c5 c6", "c4"},
             // Its total travels as a line of section 9600 and is worked out again on reading.
             {"0503128b", "0503128bY01.txt", "f128b_r", "ved rasd cst vid", c128, "ved",
              [](ConstRow row) { return row.value(ColumnName(u"rasd")).to_string().trimmed() != u"9600"; }},
             {"0503164", "0503164Y01.txt", "f164", "rasdel str_num kod c8 c9 adm rasd cst vid eco_st",
              "c3 c4 c5 c6 c7"},
             {"0503169.1_д", "0503169дY01.txt", "f169", "dk rasdeln rasdell kod kodbk",
              "c2 c3 c4 c55 c5 c6 c77 c7 c8 c9 c10 c11 c12 c13 c14", "", debts_of("д")},
             {"0503169.1_к", "0503169кY01.txt", "f169", "dk rasdeln rasdell kod kodbk",
              "c2 c3 c4 c55 c5 c6 c77 c7 c8 c9 c10 c11 c12 c13 c14", "", debts_of("к")},
             {"0503174", "0503174Y01.txt", "f174", "inn174 okopf kod", "c4 c6 c7 c8", "kod"},
             {"0503175_1", "0503175Y01.txt", "f1751", "rasdel str_num chet kodbk c3 c4 inn_175 kod", "c2"},
             {"0503175_2", "0503175Y01.txt", "f1752", "rasdel str_num chet kodbk c3 c4 inn_175 kod", "c2"},
             // The preview numbers every line of another program's file as a line and marks what lacks a code:
             // the lines are compared, not the totals of the file.
             {"0503175_4", "0503175Y01.txt", "f1754", "rasdel str_num chet kodbk", "c2 c3 c4", "",
              [](ConstRow row) { return !row.value(ColumnName(u"calc_mark")).as<bool>() && is_item_line(row); }},
         }) {
        read_back(chief, demo::consolidated_id, part);
    }

    // 0503324 in its three parts, each between its marks; the totals of the movement and of the spending carry
    // asterisks in place of the codes that they sum: the chapter's total 812 and the grand total of the 1 980 303.50
    // received and spent.
    const std::string transfers = text_of("0503324Y01.txt").toStdString();
    EXPECT_THAT(transfers,
                HasSubstr("\r\n1|***|**********|********************|0|0|1980303.5|1980303.5|0|0|0|0|0|\r\n"));
    EXPECT_THAT(transfers,
                HasSubstr("\r\n1|812|**********|********************|0|0|1980303.5|1980303.5|0|0|0|0|0|\r\n"));
    EXPECT_THAT(transfers, HasSubstr("\r\n1|***|***|****|**********|***|-|1980303.5|\r\n"));
    EXPECT_THAT(transfers, HasSubstr("\r\nТБ=03|\r\n001|812|02202R3040|180303.5|04|Отсутствие потребности|\r\nТБ=04|"));
    comes_back_whole(chief, demo::consolidated_id, u"0503324_1", u"k1_324", "0503324Y01.txt",
                     numbered(u"ved cst kod c5 c6 c7 c8 c9 c10 c11 c12 c13 calc_mark"));
    comes_back_whole(chief, demo::consolidated_id, u"0503324_2", u"k2_324", "0503324Y01.txt",
                     numbered(u"adm ved rasd cst vid eco_st c4 calc_mark"));
    comes_back_whole(chief, demo::consolidated_id, u"0503324_3", u"k3_324", "0503324Y01.txt",
                     numbered(u"ved cst c4 c5 c6 calc_mark"));

    // The forms whose files carry the totals of their groups beside the lines: read back into the open form, each is
    // the form that was sent, totals included, and no total is counted twice.
    comes_back_whole(chief, demo::consolidated_id, u"0503184", u"mdoh_184", "0503184Y01.txt",
                     numbered(u"rasdel str_num kod c4 calc_mark"));
    comes_back_whole(chief, demo::consolidated_id, u"0503128_r", u"kras_128", "0503128Y01.txt",
                     numbered(u"str_num ved rasd cst vid eco_st "_s + QString::fromUtf8(c128) + u" calc_mark"_s));
    comes_back_whole(chief, demo::consolidated_id, u"0503128_i", u"kist_128", "0503128Y01.txt",
                     numbered(u"str_num kod "_s + QString::fromUtf8(c128) + u" calc_mark"_s));
    comes_back_whole(chief, demo::consolidated_id, u"0503164", u"g_164", "0503164Y01.txt",
                     numbered(u"rasdel str_num kod c3 c4 c5 c6 c7 calc_mark"));
    // Its file carries the lines alone, and the totals are worked out again on saving.
    comes_back_whole(chief, demo::consolidated_id, u"0503175_4", u"g4_175", "0503175Y01.txt",
                     numbered(u"rasdel str_num chet kodbk c2 c3 c4 calc_mark"));
}

// Forms whose files say a line otherwise than the form keeps it: the sources write zeros for the code that the lines of
// the change of balances lack, the cash flows write the taxes under the КОСГУ of the other expenses, their analysis
// sends its total of disposals as a line, as the debts of 0503296 their «Всего», and the changes of the budget list
// send the total of the expenses alone, as 0503128b under section 9600; the investments write their codes whole.
// Read back into the open form and saved, each is the form that was sent.
TEST_F(ConsolidatedTexts, LinesThatTheFileSaysOtherwiseComeBackToTheirPlaces) {
    DemoContext chief;
    chief.context.settings.qmembase.month_bas = 12;
    save_december_of(chief.context);
    const QStringList forms{"0503127_d", "0503127_r", "0503127_i", "0503123_1", "0503123_4",
                            "0503163",   "0503296_1", "0503296_2", "0503171",   "0503128b"};
    calculate_and_save(chief, demo::consolidated_id, forms);
    send(chief, demo::consolidated_id, [&](const FormRow& form) { return forms.contains(form.form_num); },
         {"0503127Y01.txt", "0503123Y01.txt", "0503163Y01.txt", "0503296Y01.txt", "0503171Y01.txt", "0503128bY01.txt"});

    // The balances of the chapter's sources: incomes of 41 672 257.59 and expenses of 105 996 005.59 change them by
    // 64 323 748, which with the 600 000 of the credits makes the sources' 64 923 748.
    const std::string sources = text_of("0503127Y01.txt").toStdString();
    EXPECT_THAT(sources, HasSubstr("\r\n811|***|00000000000000000|0|-41672257.59|0|0|-41672257.59|0|\r\n"));
    EXPECT_THAT(sources, HasSubstr("\r\n500|***|90000000000000000|1000000|64923748|0|0|64923748|400000|\r\n"));
    comes_back_whole(chief, demo::consolidated_id, u"0503127_i", u"kist_127", "0503127Y01.txt",
                     numbered(u"str_num kod plan k_fact b_fact n_fact fact saldo calc_mark"));

    // The chapter's taxes of 423 851.33 leave on line 301 under 290, and the total of its disposals, all of them
    // made by the administration (900), as a line of its own.
    const std::string flows = text_of("0503123Y01.txt").toStdString();
    EXPECT_THAT(flows, HasSubstr("\r\n301|2|290|423851.33|0|\r\n"));
    EXPECT_THAT(flows, HasSubstr("\r\n2000000|900|-|-|-|105096005.59|\r\n"));
    comes_back_whole(chief, demo::consolidated_id, u"0503123_1", u"m_123", "0503123Y01.txt",
                     numbered(u"rasdel str_num str_kod c4 c5 calc_mark"));
    comes_back_whole(chief, demo::consolidated_id, u"0503123_4", u"m2_123", "0503123Y01.txt",
                     numbered(u"str_num str_voc eco_st rasd vid c5 calc_mark"));

    // The list grew by 112 285 000 of expenses and by the sources' 2 000 000 less 1 000 000: the form's total of
    // 113 285 000, of which the file's total carries the expenses alone.
    const std::string changes = text_of("0503163Y01.txt").toStdString();
    EXPECT_THAT(changes, HasSubstr("\r\n1|9|00096000000000000000|0|112285000|112285000|-|-|\r\n"));
    const auto total = [&] {
        return chief.folder()
            .read(u"g_163", {.organisations = {{demo::consolidated_id}}, .month = 12})
            .first(col::c[3], [](ConstRow row) { return row[col::rasdel] == 9; });
    };
    ASSERT_EQ(total(), 113'285'000_dec);
    comes_back_whole(chief, demo::consolidated_id, u"0503163", u"g_163", "0503163Y01.txt",
                     numbered(u"rasdel kod c2 c3 c4 calc_mark"));
    EXPECT_EQ(total(), 113'285'000_dec);

    // The debts of 45 000 and 30 000 by their КОСГУ, and «Всего» of 75 000 sent as a line of its own.
    EXPECT_THAT(text_of("0503296Y01.txt").toStdString(), HasSubstr("\r\nВсего|888|3|75000|\r\nТБ=03|"));
    comes_back_whole(chief, demo::consolidated_id, u"0503296_2", u"g2_296", "0503296Y01.txt",
                     numbered(u"str_num st c2 c3 calc_mark"));

    // The school's shares of 750 000 leave under their whole code, administrator 901 and all, which stays as it was.
    EXPECT_THAT(text_of("0503171Y01.txt").toStdString(), HasSubstr("\r\n1|3|120431000|90101060100050000000|750000|"));
    comes_back_whole(chief, demo::consolidated_id, u"0503171", u"g_171", "0503171Y01.txt",
                     numbered(u"rasdel chet kod c2 c3 c4 c5 c6 calc_mark"));

    // The institutions' obligations of the year, 112 285 000 in all, whose total leaves as a line of section 9600.
    EXPECT_THAT(text_of("0503128bY01.txt").toStdString(),
                HasSubstr("\r\n200|000|9600|0000000000|000|112285000|112285000|0|0|0|0|0|0|0|\r\n"));
    comes_back_whole(chief, demo::consolidated_id, u"0503128b", u"bras_128", "0503128bY01.txt",
                     numbered(u"str_num ved rasd cst vid c4 c5 c6 c7 c8 c9 c10 c11 c12 calc_mark"));
}

// Section 3 of 0503175 leaves without the totals of its accounts and of all: read back into the open form and saved,
// it is the form that was sent, whose totals are worked out again, and no total comes back as a line of its own.
TEST_F(ConsolidatedTexts, TheExcessesOfObligationsComeBackWithoutTheirTotals) {
    DemoContext chief;
    chief.context.settings.qmembase.month_bas = 12;
    const int chapter = demo::consolidated_id;
    chief.folder().transact([&](Transaction& change) {
        Table lines = chief.folder().structure(u"g3_175");
        for (const auto& [account, code, excess] : {std::tuple{u"150211226"_s, u"90107020110100590244"_s, 250.00_dec},
                                                    {u"150211226"_s, u"90101049900000110244"_s, 100.00_dec},
                                                    {u"150211310"_s, u"90101049900000110244"_s, 40.00_dec}}) {
            lines.append({{col::org_id, chapter},
                          {col::month_n, 12},
                          {col::rasdel, 2},
                          {col::str_num, 1},
                          {col::chet, account},
                          {TextColumn(u"kodbk"), code},
                          {col::c[2], excess},
                          {TextColumn(u"c5"), u"032026"_s},
                          {TextColumn(u"c6"), u"012027"_s}});
        }
        change.replace(u"g3_175", {.organisations = {{chapter}}, .month = 12}, lines);
    });
    const FormRow& form = chief.context.forms().at(u"0503175_3");
    const auto saved = make_report(chief.context, form, {chapter, 12, Caller::batch});
    saved->load();
    ASSERT_TRUE(saved->save_click().done);
    send(chief, chapter, [](const FormRow& sent) { return sent.form_num == u"0503175_3"; }, {"0503175Y01.txt"});
    comes_back_whole(chief, chapter, u"0503175_3", u"g3_175", "0503175Y01.txt",
                     numbered(u"rasdel str_num chet kodbk c2 c3 c4 c5 c6 calc_mark"));
}

// With the export's subtotals on and the scheme's off, the file carries the totals of each article and of its kinds
// beside the lines; read back, the form is the one that was saved, with no total counted as an expense.
TEST_F(ConsolidatedTexts, TheChaptersObligationsComeBackWithoutTheSubtotalsOfTheirFile) {
    DemoContext chief;
    chief.context.settings.qmembase.month_bas = 12;
    save_december_of(chief.context);
    chief.folder().transact([](Transaction& change) {
        change.update(u"templ28", {}, [](Row row) { row[FlagColumn(u"voc_itog")] = false; });
        change.update(u"klassot", {.where = equals(TextColumn(u"form_num"), u"0503128_r"_s)},
                      [](Row row) { row[FlagColumn(u"voc_itog")] = true; });
    });
    calculate_and_save(chief, demo::consolidated_id, {"0503128_r", "0503128_i", "0503128_3"});
    send(chief, demo::consolidated_id, [](const FormRow& form) { return form.form_num.startsWith(u"0503128_"); },
         {"0503128Y01.txt"});
    // The administration's own article: its pay 14 892 000 and 4 814 000, purchases 2 452 000 and 1 925 000 and the
    // property tax 115 000 approved, 24 198 000 in all; executed 14 318 645.82 + 4 626 738.45 + 2 355 306.42 +
    // 1 850 694.15 + 110 274.62 = 23 261 659.46. Its pay alone, the kind 100, is 19 706 000 and 18 945 384.27.
    const std::string text = text_of("0503128Y01.txt").toStdString();
    EXPECT_THAT(text, HasSubstr("\r\n200|901|0104|9900000110|000|24198000|24198000|0|23261659.46|"));
    EXPECT_THAT(text, HasSubstr("\r\n200|901|0104|9900000110|100|19706000|19706000|0|18945384.27|"));
    comes_back_whole(chief, demo::consolidated_id, u"0503128_r", u"kras_128", "0503128Y01.txt",
                     numbered(u"str_num ved rasd cst vid eco_st c4 c5 c6 c7 c8 c9 c10 c11 c12 calc_mark"));
}

// The regional table of the territory's budgets spreads them over their levels; read back, as a region reads it, it
// is the territory's own table of one organisation: the consolidated budget of every line, approved and executed, with
// its federal funds, the totals and averages of the scheme worked out anew. The consolidation has already excluded
// what the budgets paid each other, so that nothing is left to exclude.
TEST_F(ConsolidatedTexts, TheTerritorysRegionalTableComesBackAsItsOwn) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    calculate_and_save(budgets, demo::territory.id, {"0503487m"});
    send(budgets, demo::territory.id, [](const FormRow& form) { return form.form_num == u"0503487m"; },
         {"0503387mY01.txt"});
    // The transfers of 700 000 and 350 000 that the district paid its settlements stand under the municipal districts
    // and are excluded from the consolidated budget in full; the total of the expenses, 7 150 000 of the district
    // and 6 600 000 of the settlements approved, is 12 700 000 once they are excluded, and 7 050 000 + 6 302 400 -
    // 1 050 000 = 12 302 400 executed.
    const std::string text = text_of("0503387mY01.txt").toStdString();
    EXPECT_THAT(text, HasSubstr("\r\n30|03000|0|0|0|0|0|0|1050000|0|0|0|0|0|0|0|0|0|1050000|0|0|0|\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n90|09000|12700000|0|0|0|0|0|7150000|0|6600000|0|12302400|0|0|0|0|0|7050000|0|"
                                "6302400|0|\r\n"));

    const FormRow& form = budgets.context.forms().at(u"0503387m");
    const auto open = make_report(budgets.context, form, {demo::territory.id, 12, Caller::window});
    open->load();
    QDirIterator found(outbox.path(), {"0503387mY01.txt"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext());
    ASSERT_NO_FATAL_FAILURE(import_into_the_open_report(budgets, demo::territory.id, form, *open, found.next()));

    const auto saved = [&](QStringView table, const char* columns) {
        const Table rows = budgets.folder().read(table, {.organisations = {{demo::territory.id}}, .month = 12});
        const Columns compared = numbered(QString::fromUtf8(columns));
        return lines_of(
            rows.filter([&](ConstRow row) { return has_amounts(row, amount_columns(rows.select(compared))); })
                .sorted_by({col::str_num}),
            compared);
    };
    Lines expected;
    for (const std::string& line : saved(u"k_587", "str_num ctr c5 c6 c25 c26 calc_mark"))
        expected.push_back(
            QString::fromStdString(line).replace("|T", "|0|0|0|0|T").replace("|F", "|0|0|0|0|F").toStdString());
    ASSERT_THAT(expected, Contains("90|09000|12700000|0|12302400|0|0|0|0|0|T"));
    EXPECT_EQ(saved(u"k_587m", "str_num ctr c4 f4 c5 f5 c7 c8 c27 c28 calc_mark"), expected);
}

// The consolidated changes of the balance leave in the recipient's internal layout, a file for each kind of the
// members' budgets, which its header names; the changes of the lines and their reasons each between their marks.
TEST_F(ConsolidatedTexts, TheChangesOfTheBalanceLeaveAFileForEachKindOfBudget) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    calculate_and_save(budgets, demo::territory.id,
                       {"0503373_105", "0503373_110", "0503373_113", "0503373_205", "0503373_213"});
    const Sent done =
        sent(budgets, demo::territory.id, [](const FormRow& form) { return form.form_num.startsWith(u"0503373"); });
    ASSERT_TRUE(done.done) << testing::PrintToString(budgets.dialogs.messages);
    // The five forms share two export tables, and each file is named once.
    EXPECT_EQ(done.files, QStringList({"0503373.05Y01.txt", "0503373.10Y01.txt", "0503373.13Y01.txt"}));
    EXPECT_THAT(budgets.dialogs.messages.back(), testing::Not(HasSubstr("Не переданы")));

    // The district restated its fixed assets and with them the result of the years before by 15 000 under reason
    // 01, which its reasons carry by account; the rural settlement by -8 000 under reason 03, which they do not;
    // the urban one by 2 000 under reason 01. The assets' total (190), the balance (350) and the liabilities' one
    // (700) take the same; the balance of each side goes under the account «Итого» that the scheme gives it.
    struct Expected {
        const char* kind;
        const char* change;  // of line 10, from column 3 on
        const char* reasons;
    };
    for (const Expected& kind : std::initializer_list<Expected>{
             {"05", "15000|15000|0|0|0|0|0|", "10|1|010100000|15000||||||\r\n570|2|040100000|15000||||||\r\n"},
             {"10", "-8000|0|0|-8000|0|0|0|", ""},
             {"13", "2000|2000|0|0|0|0|0|", "10|1|010100000|2000||||||\r\n570|2|040100000|2000||||||\r\n"},
         }) {
        SCOPED_TRACE(kind.kind);
        const QString change = u"|0|0|"_s + QString::fromUtf8(kind.change) + u"\r\n"_s;
        const QString expected = u"ВФ=6\r\nКБП=77\r\nВБ=5\r\nКодБюджета="_s + QString::fromUtf8(kind.kind) +
                                 u"\r\nКФ=0503373G\r\nПРД=1\r\nДФ=01.01."_s + QString::number(ZELMINA_YEAR) +
                                 u"\r\nДТ=01.01.2027\r\nСвод\r\nТБ=01|\r\n"_s + u"10|1|010100000"_s + change +
                                 u"30|1|"_s + change + u"190|1|010000000"_s + change + u"350|1|Итого"_s + change +
                                 u"570|2|040100000"_s + change + u"700|2|Итого"_s + change + u"ТБ=02|\r\n"_s +
                                 QString::fromUtf8(kind.reasons) + u"ТБ=03|\r\n"_s;
        EXPECT_EQ(text_of(u"0503373."_s + QString::fromUtf8(kind.kind) + u"Y01.txt"_s).toStdString(),
                  expected.toStdString());
    }

    // Read back into the open forms of the district's budgets and saved, every line is as it was.
    comes_back_whole(budgets, demo::territory.id, u"0503373_105", u"g_373", "0503373.05Y01.txt",
                     numbered(u"tip rasdel str_num chet c1 c2 c3 c4 c5 c6 c7 c8 c9"));
    comes_back_whole(budgets, demo::territory.id, u"0503373_205", u"g2_373", "0503373.05Y01.txt",
                     numbered(u"tip rasdel str_num chet c2 c3 c40 c4 c50 c5"));
}

// Any one part of 0503128 ticked alone leaves the form's file with its own lines, between the marks of its table.
TEST_F(ConsolidatedTexts, EachPartOfTheObligationsLeavesAlone) {
    DemoContext chief;
    chief.context.settings.qmembase.month_bas = 12;
    save_december_of(chief.context);
    calculate_and_save(chief, demo::consolidated_id, {"0503128_r", "0503128_i", "0503128_3"});
    for (const char* part : {"0503128_r", "0503128_i", "0503128_3"}) {
        SCOPED_TRACE(part);
        chief.dialogs.messages.clear();
        send(chief, demo::consolidated_id, [&](const FormRow& form) { return form.form_num == QLatin1String(part); },
             {"0503128Y01.txt"});
        // The check sum of the whole form goes among its following years, without a code.
        EXPECT_THAT(text_of("0503128Y01.txt").toStdString(), testing::ContainsRegex("ТБ=03\\|\r\n(.*\r\n)?999\\|-\\|"));
    }
}

}  // namespace
}  // namespace zelmina

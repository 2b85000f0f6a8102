// The Keysystems text files of the demo's institution and school: besides its settlements, each form that it makes of
// those that the recipient reads in the main layout has a file, which the chief administrator's import reads back.

#include <array>
#include <set>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include "app/row_terms.h"
#include "base/code_page.h"
#include "calc/columns.h"
#include "exchange/export/export_run.h"
#include "exchange/import/destinations.h"
#include "exchange/import/report_import.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"
#include "support/keysystems_import.h"
#include "support/keysystems_settings.h"
#include "support/made_demo.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using testing::Contains;

// The school's forms calculated and saved, and its Keysystems export, with its recipient system's settings,
// prepared and sent into the outbox.
Sent sent_by_the_school(DemoContext& t, std::initializer_list<QStringView> forms, const QString& outbox) {
    save_december_forms(t.context, demo::school.id, forms);
    KeysystemsSettings{
        .form_fk_prd = "5", .form_fk_ist = "23", .form_fk_vv = "01", .form_fk_vb = "15", .form_fk_org = "Школа"}
        .save(t.context);
    ExportRun run(t.context, {.org_id = demo::school.id, .month = 12, .target = ExportTarget::keysystems});
    run.prepare();
    EXPECT_TRUE(run.prepared()) << run.hints().join("\n").toStdString();
    if (!run.prepared()) return {};
    const Sent sent = run.send({outbox});
    EXPECT_TRUE(sent.done) << testing::PrintToString(t.dialogs.messages);
    return sent;
}

TEST(KeysystemsOnTheDemo, TheHouseOfCultureSendsItsBalanceResultsObligationsAndCash) {
    DemoContext t(demo::Role::culture_house);
    save_december_of(t.context, std::array{demo::culture_house});
    culture_house_sends_to_keysystems(t);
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
    // The house is a budget institution, and the recipient's system is told so.
    EXPECT_THAT(lines("325Y01.txt"), Contains("REPORTS_ATR_TYPE_ORG=Бюджетный"));

    // The chief administrator's import reads the results, the balance and its certificate back as they were saved,
    // each line of a code under its kind of support.
    const Organisations directory(t.folder());
    const Columns c4_to_c11{col::c[4], col::c[5], col::c[6], col::c[7], col::c[8], col::c[9], col::c[10], col::c[11]};
    const auto read_back = [&](QStringView form, const QString& file, QStringView table, const Columns& code,
                               const Columns& amounts) {
        ImportTarget target{.organisation = directory.at(demo::culture_house.id),
                            .month = 12,
                            .chosen_form = t.context.forms().at(form)};
        ReportImport import(t.context, target);
        t.dialogs.will_choose(own + "/" + file);
        EXPECT_TRUE(import.read({.options = {.source = ImportSource::keysystems}})) << form.toString().toStdString();
        if (import.pages().empty()) return;
        // Lines without a figure are not sent.
        const auto coded = [&](ConstRow row) {
            return !row.value(code.front()).to_string().trimmed().isEmpty() && has_amounts(row, amounts);
        };
        const Table saved = t.folder().read(table, {.month = 12}).filter(coded);
        const Lines figures = lines_of(saved, code + amounts);
        Lines expected;
        for (std::size_t at = 0; at < saved.size(); ++at)
            expected.push_back(directory.at(saved[at][col::org_id]).plat_mark.toStdString() + "|" + figures[at]);
        // The lines of groups and of the section's total are made anew by the totals.
        const auto detail = [&](ConstRow row) { return coded(row) && is_detail(row); };
        Lines read = lines_of(import.pages().front().rows.filter(detail), Columns{col::plat_mark} + code + amounts);
        std::ranges::sort(expected);
        std::ranges::sort(read);
        EXPECT_FALSE(read.empty()) << form.toString().toStdString();
        EXPECT_EQ(read, expected) << form.toString().toStdString();
    };
    read_back(u"0503721", "0503721Y01.txt", u"k_721", {ColumnName(u"str_kod")},
              {col::c[4], col::c[5], col::c[6], col::c[7]});
    read_back(u"b_0503730", "0503730Y01.txt", u"k_730", {ColumnName(u"str_kod")},
              {col::c[3], col::c[4], col::c[5], col::c[6], col::c[7], col::c[8], col::c[9], col::c[10]});
    read_back(u"s_0503730", "0503730Y01.txt", u"g_730", {col::chet}, c4_to_c11);
    read_back(u"0503738_1", "0503738Y01.txt", u"kras_738", {col::vid}, c4_to_c11);
    read_back(u"0503738_2", "0503738Y01.txt", u"kist_738", {col::kod}, c4_to_c11);

    // The cash balances go by account: each kind of support of the house takes the lines of its own accounts, their
    // bank accounts added together.
    const Columns balances{col::c[3], col::c[4], col::c[5], col::c[6]};
    const auto by_account = [&](int org_id) {
        const Table saved = t.folder().read(u"g_779", {.organisations = {{org_id}}, .month = 12});
        return lines_of(saved.filter([&](ConstRow row) { return is_detail(row) && has_amounts(row, balances); })
                            .sum_by({col::chet}, balances)
                            .sorted_by({col::chet}),
                        Columns{col::chet} + balances);
    };
    for (const int org_id : {demo::culture_house.id, demo::culture_house.id + 1}) {
        const Lines sent_lines = by_account(org_id);
        ASSERT_FALSE(sent_lines.empty()) << org_id;
        t.folder().transact(
            [&](Transaction& change) { change.erase(u"g_779", {.where = equals(col::org_id, org_id)}); });
        ReportImport import(
            t.context,
            {.organisation = directory.at(org_id), .month = 12, .chosen_form = t.context.forms().at(u"0503779")});
        t.dialogs.will_choose(own + "/0503779Y01.txt");
        ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}}));
        ASSERT_TRUE(import.save({.options = {.source = ImportSource::keysystems}, .all_kinds = false}))
            << testing::PrintToString(t.dialogs.messages);
        EXPECT_EQ(by_account(org_id), sent_lines) << org_id;
    }
}

// The obligations of the following years, which the house of culture keeps under both its kinds of support, travel
// in the file's fifth block and are read back by its chief administrator into their lines.
// Any one part of 0503738 ticked alone leaves the form's file, the check sum of the whole form among its following
// years.
TEST(KeysystemsOnTheDemo, EachPartOfTheInstitutionsObligationsLeavesAlone) {
    DemoContext t(demo::Role::culture_house);
    save_december_of(t.context, std::array{demo::culture_house});
    culture_house_sends_to_keysystems(t);
    for (const char* part : {"0503738_1", "0503738_2", "0503738_3"}) {
        SCOPED_TRACE(part);
        ExportRun run(t.context, {.org_id = demo::culture_house.id, .month = 12, .target = ExportTarget::keysystems});
        for (std::size_t k = 0; k < run.forms().size(); ++k) {
            run.tick(k, run.forms()[k].form.form_num == QLatin1String(part));
        }
        run.prepare();
        ASSERT_TRUE(run.prepared());
        const QTemporaryDir outbox;
        const Sent sent = run.send({outbox.path()});
        ASSERT_TRUE(sent.done) << testing::PrintToString(t.dialogs.messages);
        EXPECT_THAT(sent.files, Contains(QString("0503738Y01.txt")));
        const QString file = outbox.path() + "/" + demo::culture_house.inn.toString() + "_79/0503738Y01.txt";
        EXPECT_THAT(decode(read_file(file), CodePage::windows_1251).toStdString(),
                    testing::ContainsRegex("ТБ=05\\|\r\n(.*\r\n)?[^|\r]*\\|999\\|"));
    }
}

TEST(KeysystemsOnTheDemo, TheChiefReadsBackTheObligationsOfTheFollowingYears) {
    DemoContext culture(demo::Role::culture_house);
    const int task = demo::culture_house.id, earnings = demo::culture_house.id + 1;
    const Columns amounts{col::c[4], col::c[5], col::c[6], col::c[7], col::c[8], col::c[9], col::c[10], col::c[11]};
    const Columns figures = Columns{col::org_id, ColumnName(u"str_voc")} + amounts;
    // The security contracted by tender for next year and the leave put into the reserve, under the task; a share
    // planned from what the house earns.
    const std::string task_id = std::to_string(task), earnings_id = std::to_string(earnings);
    const Lines kept{task_id + "|900|150000|0|120000|120000|0|0|120000|0",
                     task_id + "|910|150000|0|120000|120000|0|0|120000|0", task_id + "|911|0|0|20000|0|0|0|20000|0",
                     earnings_id + "|900|80000|80000|0|0|0|0|0|0", earnings_id + "|920|80000|80000|0|0|0|0|0|0"};
    Lines saved;
    for (const std::string& line : kept) saved.push_back("12|" + line);
    culture.put(u"k_738", Columns{col::month_n} + figures, saved);
    culture.folder().transact([](Transaction& change) {
        change.update(u"k_738", {.where = equals(TextColumn(u"str_voc"), u"900"_s)},
                      [](Row row) { row[col::calc_mark] = true; });
    });

    KeysystemsSettings{
        .form_fk_prd = "5", .form_fk_ist = "79", .form_fk_vv = "01", .form_fk_vb = "15", .form_fk_org = "Дом культуры"}
        .save(culture.context);
    ExportRun run(culture.context, {.org_id = task, .month = 12, .target = ExportTarget::keysystems});
    for (std::size_t k = 0; k < run.forms().size(); ++k)
        run.tick(k, run.forms()[k].form.form_num.startsWith(u"0503738"));
    run.prepare();
    ASSERT_TRUE(run.prepared()) << run.hints().join("\n").toStdString();
    const QTemporaryDir outbox;
    const Sent sent = run.send({outbox.path()});
    ASSERT_TRUE(sent.done) << testing::PrintToString(culture.dialogs.messages);
    ASSERT_THAT(sent.files, Contains(QString("0503738Y01.txt"))) << sent.files.join(" ").toStdString();
    QDirIterator found(outbox.path(), {"0503738Y01.txt"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext());
    const QString file = found.next();
    const QString text = decode(read_file(file), CodePage::windows_1251);
    // Each line under its kind of support, the section's total and the form's control line too, which takes the
    // following years by their total.
    EXPECT_THAT(text.toStdString(), HasSubstr("ТБ=05|\r\n"
                                              "ГМЗ|900|150000|0|120000|120000|0|0|120000|0|\r\n"
                                              "ГМЗ|910|150000|0|120000|120000|0|0|120000|0|\r\n"
                                              "ГМЗ|911|0|0|20000|0|0|0|20000|0|\r\n"
                                              "ГМЗ|999|150000|0|120000|120000|0|0|120000|0|\r\n"
                                              "ПДД|900|80000|80000|0|0|0|0|0|0|\r\n"
                                              "ПДД|920|80000|80000|0|0|0|0|0|0|\r\n"
                                              "ПДД|999|80000|80000|0|0|0|0|0|0|\r\n"
                                              "ТБ=06|\r\n"));

    // The chief administrator's folder holds the house under both kinds; each takes the lines of its own.
    DemoContext chief;
    const Organisations directory(chief.folder());
    for (const int org_id : {task, earnings}) {
        ReportImport import(
            chief.context,
            {.organisation = directory.at(org_id), .month = 12, .chosen_form = chief.context.forms().at(u"0503738_3")});
        chief.dialogs.will_choose(file);
        ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}}));
        ASSERT_TRUE(import.save({.options = {.source = ImportSource::keysystems}, .all_kinds = false}))
            << testing::PrintToString(chief.dialogs.messages);
    }
    const Table read = chief.folder().read(u"k_738", {.organisations = std::vector{task, earnings}, .month = 12});
    EXPECT_THAT(lines_of(read.filter([&](ConstRow row) { return has_amounts(row, amounts); }), figures),
                testing::UnorderedElementsAreArray(kept));
}

// The school's 0503127 travels to its chief administrator in one text file, whose expenses the chief's import reads
// back line by line.
TEST(KeysystemsOnTheDemo, TheChiefReadsBackTheExpensesOfTheSchoolsTextFile) {
    DemoContext t;
    const QTemporaryDir outbox;
    ASSERT_TRUE(sent_by_the_school(t, {u"0503127_d", u"0503127_r", u"0503127_i"}, outbox.path()).done);
    const QString file = outbox.path() + "/" + demo::school.inn.toString() + "_0023/0503127Y01.txt";
    const QString text = decode(read_file(file), CodePage::windows_1251);
    // Between the incomes and the sources, a line for each code of expenses, here the pay of the school's staff.
    EXPECT_THAT(text.toStdString(),
                HasSubstr("ТБ=02|\r\n-|901|0702|0110100590|111|24978000|24978000|24016405.26|0|0|24016405.26|961594.74|"
                          "961594.74|\r\n"));

    const Columns compared{col::ved, col::rasd, col::cst, col::vid, col::plan, ColumnName(u"limit"), col::fact};
    ReportImport import(t.context, {.organisation = Organisations(t.folder()).at(demo::school.id),
                                    .month = 12,
                                    .chosen_form = t.context.forms().at(u"0503127_r")});
    t.dialogs.will_choose(file);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}}));
    ASSERT_EQ(import.pages().size(), 1u);
    const Table saved = t.folder().read(u"kras_127", {.organisations = {{demo::school.id}}, .month = 12});
    const Lines expected =
        lines_of(saved.filter(is_detail).sorted_by({col::ved, col::rasd, col::cst, col::vid}), compared);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(
        lines_of(import.pages().front().rows.filter(is_detail).sorted_by({col::ved, col::rasd, col::cst, col::vid}),
                 compared),
        expected);
}

// The school's lines of expenses have no line code, which the file writes as "-". Read back into the open form in
// place of what was saved, and saved, every line is as it was, the details still without a line code.
TEST(KeysystemsOnTheDemo, TheSchoolsExpensesComeBackIntoTheOpenFormWithoutLineCodes) {
    DemoContext t;
    const QTemporaryDir outbox;
    ASSERT_TRUE(sent_by_the_school(t, {u"0503127_d", u"0503127_r", u"0503127_i"}, outbox.path()).done);
    const QString file = outbox.path() + "/" + demo::school.inn.toString() + "_0023/0503127Y01.txt";
    const FormRow& form = t.context.forms().at(u"0503127_r");
    const Columns codes{col::ved, col::rasd, col::cst, col::vid};
    const Columns compared =
        Columns{col::schem_str} + codes + Columns{col::plan, ColumnName(u"limit"), col::fact, col::calc_mark};
    const auto shown = [&](const creport& report) { return lines_of(report.rows().sorted_by(compared), compared); };
    const auto opened = [&] {
        auto report = make_report(t.context, form, {demo::school.id, 12, Caller::window});
        report->load();
        return report;
    };
    const Lines before = shown(*opened());
    // The pay of the school's staff, as the file's line of it above.
    ASSERT_THAT(before, Contains("|901|0702|0110100590|111|24978000|24978000|24016405.26|F"));
    t.folder().transact(
        [&](Transaction& change) { change.erase(u"kras_127", {.where = equals(col::org_id, demo::school.id)}); });
    const auto open = opened();
    ASSERT_NO_FATAL_FAILURE(import_into_the_open_report(t, demo::school.id, form, *open, file));
    EXPECT_EQ(shown(*open), before);
    EXPECT_EQ(shown(*opened()), before);
}

// The financial body's file of a form, sent in December with its recipient system's settings.
template <class Folder>
QString sent_file(TestContext<Folder>& t, int org_id, std::initializer_list<QStringView> forms, const QString& name,
                  const QString& outbox) {
    KeysystemsSettings{
        .form_fk_prd = "5", .form_fk_ist = "62", .form_fk_vv = "01", .form_fk_vb = "15", .form_fk_org = "Финансы"}
        .save(t.context);
    ExportRun run(t.context, {.org_id = org_id, .month = 12, .target = ExportTarget::keysystems});
    for (std::size_t k = 0; k < run.forms().size(); ++k) {
        const FormRow& offered = run.forms()[k].form;
        run.tick(k, std::ranges::any_of(forms, [&](QStringView form) {
                     return offered.form_num.startsWith(form) || offered.parent_n.startsWith(form);
                 }));
    }
    run.prepare();
    EXPECT_TRUE(run.prepared()) << run.hints().join("\n").toStdString();
    if (!run.prepared()) return {};
    const Sent sent = run.send({outbox});
    EXPECT_THAT(sent.files, Contains(name)) << testing::PrintToString(t.dialogs.messages);
    QDirIterator found(outbox, {name}, QDir::Files, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

// The code of 0503125 after its administrator, which goes out and comes in as the settings of either side say.
const TextColumn code_without_administrator(u"kod17");

// Each part of the form read back from the file in place of what was saved, and compared with it: the lines of
// details with a figure, but for those that the totals work out anew from others.
template <class Folder>
void reads_back(TestContext<Folder>& t, int org_id, QStringView form, QStringView table, const QString& file,
                const Columns& compared, const std::set<int>& recomputed = {}) {
    const auto saved_rows = [&] {
        const Table saved = t.folder().read(table, {.organisations = {{org_id}}, .month = 12});
        const RowTest of_part = rows_of_part(t.context.forms(), t.context.forms().at(form));
        const auto kept = [&](ConstRow row) {
            const bool has_figures = std::ranges::any_of(compared, [&](const ColumnName& column) {
                const Value value = row.value(column);
                return column != col::str_num && column != col::rasdel && value.kind() == Value::Kind::number &&
                       !value.as<Decimal>().is_zero();
            });
            return is_detail(row) && has_figures && !recomputed.contains(row[col::str_num]) &&
                   (!of_part || of_part(row));
        };
        return lines_of(saved.filter(kept).sorted_by(compared), compared);
    };
    const Lines sent_lines = saved_rows();
    ASSERT_FALSE(sent_lines.empty()) << form.toString().toStdString();
    const RowTest of_part = rows_of_part(t.context.forms(), t.context.forms().at(form));
    t.folder().transact([&](Transaction& change) {
        change.erase(table,
                     {.where = [&](ConstRow row) { return row[col::org_id] == org_id && (!of_part || of_part(row)); }});
    });
    ReportImport import(
        t.context,
        {.organisation = Organisations(t.folder()).at(org_id), .month = 12, .chosen_form = t.context.forms().at(form)});
    t.dialogs.will_choose(file);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}})) << form.toString().toStdString();
    ASSERT_TRUE(import.save({.options = {.source = ImportSource::keysystems}, .all_kinds = false}))
        << testing::PrintToString(t.dialogs.messages);
    EXPECT_EQ(saved_rows(), sent_lines) << form.toString().toStdString();
}

// The form of one account opened, emptied and filled from the file, as the import window reads a text file into the
// open report: its lines are those that were saved, but for the names of the parties, which the file does not carry.
void reads_into_open_account(DemoContext& t, int org_id, QStringView account, const QString& file,
                             const Columns& compared) {
    const FormRow& form = t.context.forms().at(account);
    const auto lines = [&](Table rows) {
        rows.add_column(text_field(code_without_administrator, 17));
        for (Row row : rows) row[code_without_administrator] = row[col::kod].trimmed().right(17);
        return lines_of(rows.filter([&](ConstRow row) {
                                return is_detail(row) && has_amounts(row, {col::c[6], col::c[7]});
                            })
                            .sorted_by(compared),
                        compared);
    };
    const auto saved = [&] {
        return t.folder()
            .read(form.param_str, {.organisations = {{org_id}}, .month = 12})
            .filter(rows_of_part(t.context.forms(), form));
    };
    const Lines sent_lines = lines(saved());
    ASSERT_FALSE(sent_lines.empty()) << account.toString().toStdString();
    t.folder().transact([&](Transaction& change) {
        change.erase(form.param_str, {.where = [&](ConstRow row) {
                         return row[col::org_id] == org_id && rows_of_part(t.context.forms(), form)(row);
                     }});
    });
    const auto open = make_report(t.context, form, {org_id, 12, Caller::window});
    open->load();
    ReportImport import(t.context, {.organisation = Organisations(t.folder()).at(org_id),
                                    .month = 12,
                                    .chosen_form = form,
                                    .open_report = open.get()});
    t.dialogs.will_choose(file);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}})) << account.toString().toStdString();
    ASSERT_TRUE(import.save({.options = {.source = ImportSource::keysystems}, .all_kinds = false}))
        << testing::PrintToString(t.dialogs.messages);
    EXPECT_EQ(lines(open->rows()), sent_lines) << account.toString().toStdString();
}

// What a line of 0503125 carries.
const Columns settlement_columns{ColumnName(u"f_chet"),
                                 ColumnName(u"inn125"),
                                 ColumnName(u"kod_ppp"),
                                 ColumnName(u"okato"),
                                 ColumnName(u"vidb"),
                                 code_without_administrator,
                                 col::chet,
                                 ColumnName(u"korrch"),
                                 ColumnName(u"inn1251"),
                                 ColumnName(u"kod_ppp1"),
                                 ColumnName(u"okato1"),
                                 col::c[6],
                                 col::c[7]};

// The administration's cash receipts and disbursements of the budget travel in one file of three parts; each part
// comes back into its own table line by line.
TEST(KeysystemsOnTheDemo, TheCashReportOfTheBudgetGoesAndComesBack) {
    DemoContext t(demo::Role::financial_body);
    save_december_of(t.context);
    const QTemporaryDir outbox;
    const QString file = sent_file(t, demo::administration.id, {u"0503124"}, "0503124Y01.txt", outbox.path());
    ASSERT_FALSE(file.isEmpty());
    const std::string text = decode(read_file(file), CodePage::windows_1251).toStdString();
    // The income tax on wages as planned and as received; the pay of the administration's staff, all paid.
    EXPECT_THAT(text, HasSubstr("ТБ=01|\r\n1000500|18210102010010000110|50926000|48966935.46|\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n200|901|0104|9900000110|121|-|14892000|14318645.82|14318645.82|0|\r\n"));

    reads_back(t, demo::administration.id, u"0503124_d", u"mdoh_124", file,
               {col::str_num, col::kod, col::c[4], col::c[5]});
    reads_back(t, demo::administration.id, u"0503124_r", u"mras_124", file,
               {col::ved, col::rasd, col::cst, col::vid, col::c[4], col::c[5], col::c[6], col::c[7]});
    reads_back(t, demo::administration.id, u"0503124_i", u"mist_124", file,
               {col::str_num, col::kod, col::c[4], col::c[5], col::c[6], col::c[7]});
}

// The 15 000 by which the district's budget restated its fixed assets, and with them the result of past years, with
// its reason on each side, in the second part of its 0503173, as the folder that sums the territory's budgets holds it.
TEST(KeysystemsOnTheDemo, TheChangesOfTheBalanceGoWithTheirReason) {
    DemoContext t(demo::Role::budgets);
    const QTemporaryDir outbox;
    const QString changes = sent_file(t, demo::budget_id, {u"0503173"}, "0503173Y01.txt", outbox.path());
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_THAT(decode(read_file(changes), CodePage::windows_1251).toStdString(),
                HasSubstr("ТБ=02|\r\n10|1|010100000|15000|901|05|98601000|01|Исправление ошибок прошлых лет|\r\n"
                          "570|2|040100000|15000|901|05|98601000|01|Исправление ошибок прошлых лет|\r\nТБ=03|"));
    reads_back(t, demo::budget_id, u"0503173_2", u"g2_173", changes,
               {col::str_num, col::rasdel, col::chet, col::c[2], col::c[3], ColumnName(u"c40"), col::c[4],
                ColumnName(u"c50"), col::c[5]});
}

// The district's budget sends its balance with the certificate of its off-balance accounts, which come back line by
// line.
TEST(KeysystemsOnTheDemo, TheBudgetsBalanceGoesAndComesBackWithItsCertificate) {
    TestContext<MadeDemo> t(demo::Role::financial_body);
    const QTemporaryDir outbox;
    const QString balance =
        sent_file(t, demo::budget_id, {u"0503120", u"b_0503120", u"s_0503120"}, "0503120Y01.txt", outbox.path());
    ASSERT_FALSE(balance.isEmpty());
    // The fixed assets at the start of the year and at the end of it, as the budget saved them, open the file; the
    // result of the years, which balances the rest, goes too, or the balance read back would not balance.
    const std::string text = decode(read_file(balance), CodePage::windows_1251).toStdString();
    const Table saved = t.folder().read(u"k_120", {.organisations = {{demo::budget_id}}, .month = 12});
    const auto file_line = [&](int line) {
        return "\r\n" +
               lines_of(saved.filter(equals(col::str_num, line)),
                        {col::str_num, col::c[3], col::c[4], col::c[5], col::c[6], col::c[7], col::c[8]})
                   .at(0) +
               "|\r\n";
    };
    EXPECT_THAT(text, HasSubstr("ТБ=01|" + file_line(10)));
    EXPECT_THAT(text, HasSubstr(file_line(573)));
    // The reference line 800 of the funds in temporary disposal, which the official form lacks, stays at home.
    reads_back(t, demo::budget_id, u"b_0503120", u"k_120", balance,
               {col::str_num, col::c[3], col::c[4], col::c[5], col::c[6], col::c[7], col::c[8]}, {800});
    // The certificate names its accounts by the scheme's lines; its line 110 sums 111 and 112.
    reads_back(t, demo::budget_id, u"s_0503120", u"g_120", balance, {col::str_num, col::c[4], col::c[5]}, {110});
}

// The certificate on the closing of the budget's accounts: its section 1 goes to the file and comes back into its
// section of the table that the two sections share. The accounts of the cash execution (1 402), which the budget's
// certificate sums from the financial body's, the scheme sends only with the certificate to 0503140.
TEST(KeysystemsOnTheDemo, TheBudgetsClosingCertificateGoesAndComesBack) {
    TestContext<MadeDemo> t(demo::Role::financial_body);
    const QTemporaryDir outbox;
    const QString file = sent_file(t, demo::budget_id, {u"0503110"}, "0503110Y01.txt", outbox.path());
    ASSERT_FALSE(file.isEmpty());

    // Read into the open form of section 1, as the import window does.
    const FormRow& form = t.context.forms().at(u"0503110");
    const Columns compared{col::chet, col::kod,  col::rasdel, col::c[2], col::c[3], col::c[4],
                           col::c[5], col::c[6], col::c[7],   col::c[8], col::c[9]};
    const auto saved = [&] {
        const Table rows = t.folder().read(u"k_110", {.organisations = {{demo::budget_id}}, .month = 12});
        return lines_of(rows.filter([](ConstRow row) {
                                return is_detail(row) && row[col::rasds] == 1 && !row[col::chet].startsWith(u"1402") &&
                                       has_amounts(row, {col::c[2], col::c[3], col::c[4], col::c[5]});
                            })
                            .sorted_by(compared),
                        compared);
    };
    const Lines sent_lines = saved();
    ASSERT_FALSE(sent_lines.empty());
    t.folder().transact([&](Transaction& change) {
        change.erase(u"k_110", {.where = [](ConstRow row) {
                         return row[col::org_id] == demo::budget_id && row[col::rasds] == 1;
                     }});
    });
    const auto open = make_report(t.context, form, {demo::budget_id, 12, Caller::window});
    open->load();
    ASSERT_NO_FATAL_FAILURE(import_into_the_open_report(t, demo::budget_id, form, *open, file));
    EXPECT_EQ(saved(), sent_lines);
}

// Section 2 of the budget's certificate closes the change of its funds in temporary disposal, which its balance gives
// on line 800: here 25 000 at the start of the year and 50 000 at its end, as the budget saved it. The section follows
// section 1 in the file, and comes back into its own rows, section 1 left as it was.
TEST(KeysystemsOnTheDemo, TheBudgetsClosingOfItsTemporaryFundsGoesAndComesBack) {
    DemoContext t(demo::Role::financial_body);
    Table funds = t.folder().read(u"k_120");
    funds.append({{col::org_id, demo::budget_id},
                  {col::month_n, 12},
                  {col::str_num, 800},
                  {col::c[4], Decimal(25'000)},
                  {col::c[5], Decimal(25'000)},
                  {col::c[7], Decimal(50'000)},
                  {col::c[8], Decimal(50'000)}});
    t.folder().transact([&](Transaction& change) { change.replace(u"k_120", {}, funds); });
    const FormRow& form = t.context.forms().at(u"05031102");
    {
        const auto report = make_report(t.context, form, {demo::budget_id, 12, Caller::batch});
        report->load();
        ASSERT_TRUE(report->calculate().done);
        ASSERT_TRUE(report->save_click().done) << testing::PrintToString(t.dialogs.messages);
    }
    const QTemporaryDir outbox;
    const QString file = sent_file(t, demo::budget_id, {u"0503110", u"05031102"}, "0503110Y01.txt", outbox.path());
    ASSERT_FALSE(file.isEmpty());
    // The deposits grew from 25 000 to 50 000: 25 000 on the credit of the account of their receipts, closed by as
    // much on the account itself and on the result 340230000; the account has no code, written "-". The totals of the
    // section stay behind.
    EXPECT_THAT(decode(read_file(file), CodePage::windows_1251).toStdString(),
                HasSubstr("\r\nТБ=02|\r\n340210510|-|0|0|25000|25000|0|0|25000|\r\nТБ=03|\r\n"));

    const Columns compared{IntColumn(u"rasds"), col::rasdel, col::str_num, col::chet,     col::kod,
                           col::c[2],           col::c[3],   col::c[4],    col::c[5],     col::c[6],
                           col::c[7],           col::c[8],   col::c[9],    col::calc_mark};
    const auto saved = [&] {
        const Table rows = t.folder().read(u"k_110", {.organisations = {{demo::budget_id}}, .month = 12});
        return lines_of(rows.sorted_by(compared), compared);
    };
    const Lines before = saved();
    ASSERT_THAT(before, Contains("2|9|900|Итого||0|25000|25000|0|0|25000|0|0|T"));
    t.folder().transact([](Transaction& change) {
        change.erase(u"k_110", {.where = [](ConstRow row) {
                         return row[col::org_id] == demo::budget_id && row[IntColumn(u"rasds")] == 2;
                     }});
    });
    const auto open = make_report(t.context, form, {demo::budget_id, 12, Caller::window});
    open->load();
    ASSERT_NO_FATAL_FAILURE(import_into_the_open_report(t, demo::budget_id, form, *open, file));
    EXPECT_EQ(saved(), before);
}

// The administration's own balance, the chief administrator's, sends its result of past periods, and the chief
// administrator's import reads it back with the other lines.
TEST(KeysystemsOnTheDemo, TheAdministrationsBalanceSendsTheResultOfPastPeriods) {
    DemoContext t;
    const std::array administration{demo::administration};
    save_december_of(t.context, administration);
    const QTemporaryDir outbox;
    const QString balance = sent_file(t, demo::administration.id, {u"0503130", u"b_0503130", u"s_0503130"},
                                      "0503130Y01.txt", outbox.path());
    ASSERT_FALSE(balance.isEmpty());
    // The result of past periods is the balance less the liabilities at the start of the year, 20 634 048.91 less
    // 1 403 636.86. At the end of December the year's closing entries have taken to it the year's incomes and
    // expenses, what the administration sent to the budget and what the budget paid for it, and the computers'
    // settlement with the school; the building that it handed the rural settlement is an expense of the year besides:
    // 19 230 412.05 + 39 743 589.44 - 41 795 389.78 - 41 241 816.36 + 42 327 709.48 - 120 000 - 120 000
    // = 18 024 504.83, which is all of its result. The liabilities lose the budget's payments and the
    // computers' debit: 44 470 854.58 - 42 327 709.48 + 120 000 = 2 263 145.10, and 50 000 of deposits beside.
    const std::string sent = decode(read_file(balance), CodePage::windows_1251).toStdString();
    EXPECT_THAT(sent, HasSubstr("\r\n550|1378636.86|25000|1403636.86|2263145.1|50000|2313145.1|\r\n570|19230412.05|0|"
                                "19230412.05|18024504.83|0|18024504.83|\r\n"));
    EXPECT_THAT(sent, HasSubstr("\r\n573|19230412.05|0|19230412.05|18024504.83|0|18024504.83|\r\n700|"));
    // Every line comes back.
    reads_back(t, demo::administration.id, u"b_0503130", u"k_130", balance,
               {col::str_num, col::c[3], col::c[4], col::c[5], col::c[6], col::c[7], col::c[8]});
    // So the balance read back adds up: its result is the file's, that of past periods.
    const Table read = t.folder().read(u"k_130", {.organisations = {{demo::administration.id}}, .month = 12});
    const auto on = [&](int line, int column) { return read.sum(col::c[column], equals(col::str_num, line)); };
    EXPECT_EQ(on(570, 3), Decimal::scaled(1923041205, 2));
    EXPECT_EQ(on(570, 6), Decimal::scaled(1802450483, 2));
    for (const int column : {3, 4, 6, 7}) {
        EXPECT_EQ(on(570, column), on(571, column) + on(572, column) + on(573, column)) << column;
        EXPECT_EQ(on(571, column), 0) << column;
        EXPECT_EQ(on(572, column), 0) << column;
    }
}

// The financial body's budget credit to the urban settlement, its debt and the district's guarantee to the water
// company: each section of 0503172 in its part of the file, the dates of the credit and of the guarantee with them.
TEST(KeysystemsOnTheDemo, TheDebtReportGoesAndComesBackWithItsDates) {
    DemoContext t(demo::Role::financial_body);
    save_december_of(t.context);
    const QTemporaryDir outbox;
    const QString file = sent_file(t, demo::financial_body.id, {u"0503172"}, "0503172Y01.txt", outbox.path());
    ASSERT_FALSE(file.isEmpty());
    const std::string text = decode(read_file(file), CodePage::windows_1251).toStdString();
    EXPECT_THAT(
        text,
        HasSubstr("ТБ=01|\r\n1|3|120711000|99201060502050000000|400000|400000|\r\nТБ=02|\r\nТБ=03|\r\n"
                  "1|2|120711000|99201060502050000000|Бюджетные кредиты, предоставленные другим бюджетам бюджетной "
                  "системы Российской Федерации|12|14.04.2025|400000|400000|"
                  "01.12.2027|9801000231|Администрация Озерного городского поселения|\r\nТБ=04|\r\n"
                  "1|МУП «Верхнеозерский водоканал»|9801000270|3000000|3000000|31.12.2029|\r\nТБ=05|"));

    // The import keeps of a code what the scheme keeps (here up to the group, 14 characters after the chapter), as
    // it does from any program; the rest of each line comes back as it went.
    reads_back(t, demo::financial_body.id, u"0503172_1", u"g_172", file,
               {col::str_num, col::rasdel, col::chet, col::c[2], col::c[3]});
    const Columns analytics{col::str_num, col::rasdel, col::chet, col::c[2], col::c[3], col::c[4],
                            col::c[5],    col::c[6],   col::c[7], col::c[8], col::c[9]};
    reads_back(t, demo::financial_body.id, u"0503172_3", u"g3_172", file, analytics);
    for (const QStringView table : {u"g_172", u"g3_172"}) {
        const Table read = t.folder().read(table, {.organisations = {{demo::financial_body.id}}, .month = 12});
        EXPECT_THAT(lines_of(read.filter(is_detail), {col::kod}), testing::Each(std::string("99201060502050000000")));
    }
    reads_back(t, demo::financial_body.id, u"0503172_4", u"g4_172", file,
               {col::c[1], col::c[2], col::c[3], col::c[4], col::c[5]});
}

// The school has handed its computers over to the administration: settlements without money, which the file carries
// after the monetary ones of the same account.
TEST(KeysystemsOnTheDemo, TheSchoolSendsItsNonMonetarySettlements) {
    DemoContext t;
    const QTemporaryDir outbox;
    const Sent sent = sent_by_the_school(t, {u"130404000"}, outbox.path());
    ASSERT_TRUE(sent.done);
    EXPECT_THAT(sent.files, Contains(QString("0503125Y01.txt")));

    const QString file = outbox.path() + "/" + demo::school.inn.toString() + "_0023/0503125Y01.txt";
    QStringList lines = decode(read_file(file), CodePage::windows_1251).split("\r\n");
    const qsizetype block = lines.indexOf("REPORTS_ATR_ACC_125=130404000");
    ASSERT_GE(block, 0) << lines.join('\n').toStdString();
    // The administration as the other party, of the school's own budget and so without an element, the code with its
    // administrator apart (the export's settings keep none), the computers' account and that of their depreciation
    // against the school's settlements in three parts.
    EXPECT_THAT(lines.mid(block + 1),
                testing::UnorderedElementsAre(
                    "9801000016|901|98601000||000|07020110100590244|1|30404|310|1|10134|310||||0|180000|",
                    "9801000016|901|98601000||000|07020110100590244|1|30404|310|1|10434|411||||60000|0|", ""));

    // The account's form reads them back into its lines as they were saved.
    reads_into_open_account(t, demo::school.id, u"130404000", file, settlement_columns);
}

// A settlement's file holds the transfer from the district under three accounts, a block each: the form of each
// account reads its own block back, and only that.
TEST(KeysystemsOnTheDemo, EachAccountOfTheSettlementsReadsItsOwnBlockBack) {
    DemoContext t(demo::Role::financial_body);
    const int urban = demo::settlements[1].id;
    const QString inn = Organisations(t.folder()).at(urban).inn;
    t.put(u"org_rek", {col::inn, ColumnName(u"kod_budp")}, {inn.toStdString() + "|77"});
    const QTemporaryDir outbox;
    const QString file = sent_file(t, urban, {u"0503125"}, "0503125Y01.txt", outbox.path());
    ASSERT_FALSE(file.isEmpty());
    const QStringList lines = decode(read_file(file), CodePage::windows_1251).split("\r\n");
    const QStringList accounts = lines.filter(QRegularExpression("^REPORTS_ATR_ACC_125="));
    ASSERT_GE(accounts.size(), 3) << lines.join('\n').toStdString();
    // The budget credit of 400 000 that the district lent it, owed to the financial body, under its own account.
    const qsizetype credit = lines.indexOf("REPORTS_ATR_ACC_125=130111000");
    ASSERT_GE(credit, 0);
    EXPECT_EQ(lines.value(credit + 1), "9801000062|992|98601000|05|000|01030100130000710|1|30111|000|||||||0|400000|");
    for (const QString& line : accounts) {
        const QString account = line.section(u'=', 1);
        reads_into_open_account(t, urban, account, file, settlement_columns);
    }
}

// The house of culture's settlements with its founder, a block for each account of the month: the form of each account
// reads its own block back in place of what was saved, and is saved again as it was, its totals worked out anew.
TEST(KeysystemsOnTheDemo, TheInstitutionsSettlementsGoAndComeBackAccountByAccount) {
    DemoContext t(demo::Role::culture_house);
    save_december_of(t.context, std::array{demo::culture_house});
    t.put(u"org_rek", {col::inn, ColumnName(u"kod_budp")}, {demo::culture_house.inn.toString().toStdString() + "|79"});
    const QTemporaryDir outbox;
    const QString file = sent_file(t, demo::culture_house.id, {u"0503725"}, "325Y01.txt", outbox.path());
    ASSERT_FALSE(file.isEmpty());
    const QStringList lines = decode(read_file(file), CodePage::windows_1251).split("\r\n");
    // The subsidy for the task that the administration paid the house, 8 371 936.14 as its 0503128 has it under
    // 0801 0220100590 611, received into the house's account; the code keeps the place of its administrator, which
    // the house's books do not name, so that the КОСГУ 130 of the subsidy stands at the end of it.
    const qsizetype block = lines.indexOf("REPORTS_ATR_ACC_725=420531000");
    ASSERT_GE(block, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.value(block + 1), "10|Администрация района|00000000000000000130|420531660|420111510|0|8371936.14|");
    const QStringList accounts = lines.filter(QRegularExpression("^REPORTS_ATR_ACC_725="));
    ASSERT_EQ(accounts.size(), 2) << lines.join('\n').toStdString();

    const Columns compared{col::str_num,          col::k_name, col::kod,  col::chet,
                           ColumnName(u"korrch"), col::c[6],   col::c[7], col::calc_mark};
    for (const QString& line : accounts) {
        const QString account = line.section(u'=', 1);
        SCOPED_TRACE(account.toStdString());
        const FormRow& form = t.context.forms().at(account);
        const RowTest of_account = rows_of_part(t.context.forms(), form);
        const auto saved = [&] {
            const Table rows = t.folder().read(u"m_725", {.organisations = {{demo::culture_house.id}}, .month = 12});
            return lines_of(rows.filter(of_account).sorted_by(compared), compared);
        };
        const Lines before = saved();
        ASSERT_FALSE(before.empty());
        t.folder().transact([&](Transaction& change) {
            change.erase(u"m_725", {.where = [&](ConstRow row) {
                             return row[col::org_id] == demo::culture_house.id && of_account(row);
                         }});
        });
        const auto open = make_report(t.context, form, {demo::culture_house.id, 12, Caller::window});
        open->load();
        ASSERT_NO_FATAL_FAILURE(import_into_the_open_report(t, demo::culture_house.id, form, *open, file));
        EXPECT_EQ(saved(), before);
    }
}

// The house of culture's results and balance go by the code of each line alone, without the line's number, and its
// certificate on off-balance accounts by account: read back into the open form in place of what was saved, every
// figure returns to its line. The lines of the results that read the reserves, the deferred incomes and expenses and
// the costs by their accounts have no analytic code, and go by their line codes.
TEST(KeysystemsOnTheDemo, TheInstitutionsFormsComeBackIntoTheirLinesByCode) {
    DemoContext t(demo::Role::culture_house);
    save_december_of(t.context, std::array{demo::culture_house});
    struct Case {
        QStringView form, table;
        const char* file;
        Columns compared;
        std::vector<std::string> lines;  // some that the saved form has
        std::string sent = {};           // a line of the file
    };
    const std::vector<Case> cases{
        // The paid services of the task and of the earnings, 8 371 936.14 and 230 533.82, on line 040. The reserve
        // of 80 000 that the house made under the state task on 401 60, on line 560, which with line 540's
        // 14 837.84 makes line 510's 94 837.84.
        {u"0503721",
         u"k_721",
         "0503721Y01.txt",
         Columns{col::str_num, col::str_kod, col::c[4], col::c[5], col::c[6], col::c[7]},
         {"40|13X|0|8371936.14|230533.82|8602469.96", "560||0|80000|0|80000", "540||0|14837.84|30182.84|45020.68",
          "510||0|94837.84|30182.84|125020.68"},
         "|560|0|80000|0|80000|\r\n"},
        {u"b_0503730",
         u"k_730",
         "0503730Y01.txt",
         Columns{col::str_num, col::str_kod, col::c[3], col::c[4], col::c[5], col::c[6], col::c[7], col::c[8]},
         {}},
        {u"s_0503730",
         u"g_730",
         "0503730Y01.txt",
         Columns{col::str_num, col::chet, col::c[4], col::c[5], col::c[6], col::c[7]},
         {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.form.toString().toStdString());
        const QTemporaryDir outbox;
        const QString file = sent_file(t, demo::culture_house.id, {one.form}, one.file, outbox.path());
        ASSERT_FALSE(file.isEmpty());
        const FormRow& form = t.context.forms().at(one.form);
        const RowTest of_part = rows_of_part(t.context.forms(), form);
        const auto own = [&](ConstRow row) {
            return row[col::org_id] == demo::culture_house.id && (!of_part || of_part(row));
        };
        const auto saved = [&] {
            const Table rows = t.folder().read(one.table, {.month = 12}).filter(own);
            return lines_of(rows.sorted_by(one.compared), one.compared);
        };
        const Lines before = saved();
        ASSERT_FALSE(before.empty());
        for (const std::string& line : one.lines) ASSERT_THAT(before, Contains(line));
        if (!one.sent.empty()) {
            EXPECT_THAT(decode(read_file(file), CodePage::windows_1251).toStdString(), HasSubstr(one.sent));
        }
        t.folder().transact([&](Transaction& change) { change.erase(one.table, {.where = own}); });
        const auto open = make_report(t.context, form, {demo::culture_house.id, 12, Caller::window});
        open->load();
        ASSERT_NO_FATAL_FAILURE(import_into_the_open_report(t, demo::culture_house.id, form, *open, file));
        EXPECT_EQ(saved(), before);
    }
}

// The cash balances of the administration's funds in temporary disposal, on its personal account with the financial
// body: the account goes with the digit of its kind of support in front, and comes back to its line of the scheme.
TEST(KeysystemsOnTheDemo, TheCashBalancesOfTheFundsInTemporaryDisposalGoAndComeBack) {
    DemoContext t;
    save_december_of(t.context, std::array{demo::administration});
    const QTemporaryDir outbox;
    const QString file = sent_file(t, demo::deposits_id, {u"0503178"}, "0503178Y01.txt", outbox.path());
    ASSERT_FALSE(file.isEmpty());
    // In the recipient's internal layout, for the year; then 25 000 of deposits on the personal account at the start
    // of the year, 50 000 at its end.
    const QStringList lines = decode(read_file(file), CodePage::windows_1251).split("\r\n");
    EXPECT_THAT(lines, testing::IsSupersetOf({QString("ВФ=6"), QString("КФ=0503178G_СВ"), QString("ПРД=1")}));
    EXPECT_THAT(lines.join("\r\n").toStdString(),
                HasSubstr("ТБ=01|\r\n05983000010|320111000|25000|0|50000|0|\r\nТБ=02|"));
    reads_back(
        t, demo::deposits_id, u"0503178", u"g_178", file,
        {col::rasdel, col::str_num, col::chet, ColumnName(u"bchet"), col::c[3], col::c[4], col::c[5], col::c[6]});
}

}  // namespace
}  // namespace zelmina

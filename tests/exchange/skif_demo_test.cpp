// The SKIF files of the demo's consolidated budget: the territory's forms of December calculated and saved, then
// the per-form transfer, whose files another XML parser reads back.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>

#include "app/codes.h"
#include "app/organisations.h"
#include "delivery/demo/municipality.h"
#include "exchange/skif/per_form_run.h"
#include "exchange/skif/skif3_run.h"
#include "exchange/skif/skif_tables.h"
#include "exchange/skif/skif_transfers.h"
#include "exchange/skif/terminal_run.h"
#include "platform/xml.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "support/context.h"
#include "support/december.h"
#include "table/columns.h"

namespace zelmina {
namespace {

using col::c;
using skif::SkifSettings;

constexpr int december = 12;

// Prints each value of a file as "form|data attributes|column|value", after the declared encoding; fails on a
// file that is not well formed or that its declared encoding does not decode.
const char* reader = R"py(
import re, sys
import xml.etree.ElementTree as ET
raw = open(sys.argv[1], 'rb').read()
declared = re.match(rb'<\?xml[^>]*encoding="([^"]+)"', raw).group(1).decode()
raw.decode(declared)
print('encoding|' + declared)
for form in ET.fromstring(raw).iter('Form'):
    for data in form.iter('Data'):
        attributes = ';'.join(k + '=' + v for k, v in sorted(data.attrib.items()))
        for px in data.iter('Px'):
            print('|'.join([form.get('Code'), attributes, px.get('Num'), px.get('Value')]))
for item in ET.fromstring(raw).iter('SignatureItem'):
    print('sign|' + ';'.join(k + '=' + v for k, v in sorted(item.attrib.items()) if v))
)py";

class SkifOnTheDemo : public testing::Test, public DemoContext {
protected:
    SkifOnTheDemo() : DemoContext(demo::Role::budgets) { context.settings.qmembase.month_bas = december; }

    void save(const QString& form) {
        auto report = make_report(context, context.forms().at(form), {demo::territory.id, december, Caller::window});
        report->load();
        ASSERT_TRUE(report->calculate().done) << form.toStdString();
        ASSERT_TRUE(report->save_click().done) << form.toStdString();
    }

    // The values of a file as the independent parser reads them.
    std::vector<std::string> read_back(const QString& path) const {
        const QString script = out.filePath("read.py");
        write_file(script, reader);
        QProcess python;
        python.start("python3", {script, path});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        std::vector<std::string> lines;
        for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines;
    }

    Table saved(const QString& table) const {
        return folder().read(table).filter(
            [](ConstRow row) { return row[col::org_id] == demo::territory.id && row[col::month_n] == december; });
    }

    QTemporaryDir out;
};

std::string amount_text(const Decimal& amount) {
    return amount.to_string(2).remove(QRegularExpression("\\.?0+$")).toStdString();
}

TEST_F(SkifOnTheDemo, TheFilesOfTheConsolidatedBudgetHoldItsSavedFigures) {
    for (const char* form : {"0503321_1", "0503310", "0503317_d", "0503317_r", "0503317_i", "0503372_1"}) save(form);
    SkifSettings settings{.folder = out.path(), .budget_code = u"9800"_s, .budget_name = u"Консолидированный бюджет"_s};
    dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН 9800", Answer::yes);
    const std::vector<QString> formed = skif::run_per_form(context, settings);

    // 0503372 has no debt in column 2 this year: its description finds no rows, and no file is made.
    EXPECT_THAT(formed, ElementsAre("410", "417", "421"));
    EXPECT_EQ(dialogs.messages.back(), "Передача выполнена: В папке " + out.path().toStdString() +
                                           "/сформированы файлы для передачи: 410,417,421");
    const auto file = [&](const char* form) {
        return out.filePath(u"042_"_s + QString::number(ZELMINA_YEAR) + u"_год_Рег_9800_Форма_"_s + form + u".xml"_s);
    };
    EXPECT_FALSE(file_exists(file("472")));

    // The three budgets' income tax, 8 000 000 + 2 375 000 + 1 187 500, and the settlements' property tax, 592 800 and
    // 296 400 under codes of their own, closed to the result as the closing certificate's credit of account
    // 1 401 10 111; the file gives its first column, the debit, as nothing.
    const std::vector<std::string> closing = read_back(file("410"));
    EXPECT_EQ(closing.front(), "encoding|windows-1251");
    for (const char* tax : {"10102010010000[0-9]*;St=111\\|2\\|11562500", "10601030130000[0-9]*;St=111\\|2\\|592800",
                            "10601030100000[0-9]*;St=111\\|2\\|296400"}) {
        EXPECT_THAT(
            closing,
            testing::Contains(testing::MatchesRegex(std::string("0503310_1\\|Adm=000;Chet=140110;Kod=[0-9]*") + tax)));
    }

    // Every amount of 0503321 that the file carries is the saved one, line by line under its SKIF code.
    const std::vector<std::string> results = read_back(file("421"));
    EXPECT_EQ(results.front(), "encoding|windows-1251");
    std::map<std::pair<std::string, std::string>, std::string> values;
    for (const std::string& line : results) {
        const QStringList cells = QString::fromStdString(line).split(u'|');
        if (cells.size() == 4) values[{cells[1].toStdString(), cells[2].toStdString()}] = cells[3].toStdString();
    }
    // The file's columns 1, 4, 7 and 8 are the form's columns 7, 7, 14 and 15.
    const std::pair<int, int> columns[] = {{1, 7}, {4, 7}, {7, 14}, {8, 15}};
    int compared = 0;
    for (ConstRow row : saved(u"k_321"_s)) {
        const int line = row[col::str_num];
        if (line == 0 || line == 999) continue;
        for (const auto& [num, column] : columns) {
            const Decimal amount = row[c[column]];
            const auto found = values.find({"Str=" + str_templ(line).toStdString(), std::to_string(num)});
            if (amount.is_zero()) {
                EXPECT_EQ(found, values.end()) << line;
                continue;
            }
            ASSERT_NE(found, values.end()) << "line " << line << " column " << column;
            EXPECT_EQ(found->second, amount_text(amount)) << "line " << line << " column " << column;
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);
    // The district's own incomes of line 10, 10 000 000 in column 13, are no column of the file.
    EXPECT_EQ(values.at({"Str=010", "7"}), "8467800");

    const std::vector<std::string> execution = read_back(file("417"));
    EXPECT_EQ(execution.front(), "encoding|windows-1251");
    // The tax on incomes as the three budgets executed it, 8 000 000 + 2 375 000 + 1 187 500, the district's
    // 8 000 000 and the settlements' together.
    EXPECT_THAT(execution, testing::IsSupersetOf({"0503317_1|Kod=00010102010010000110|7|11562500",
                                                  "0503317_1|Kod=00010102010010000110|9|8000000",
                                                  "0503317_1|Kod=00010102010010000110|10|3562500"}));
}

// The budget's annual file for the Skif-terminal: the closing certificate and 0503317 of the consolidated budget,
// and the signatories.
TEST_F(SkifOnTheDemo, TheSkifTerminalsFileOfTheBudgetHoldsItsFiguresToTheKopeck) {
    for (const char* form : {"0503321_1", "0503310", "0503317_d", "0503317_r", "0503317_i"}) save(form);
    SkifSettings settings{.folder = out.path(), .budget_code = u"9800"_s, .budget_name = u"Консолидированный бюджет"_s};
    settings.posts = {u"Глава района"_s, u"Главный бухгалтер"_s, u"Начальник финансового управления"_s};
    ASSERT_TRUE(skif::run_transfer(context, settings, skif::Transfer::terminal));
    const std::vector<std::string> values =
        read_back(out.filePath(u"042_"_s + QString::number(ZELMINA_YEAR) + u"_МНЦП_9800.xml"_s));
    EXPECT_EQ(values.front(), "encoding|windows-1251");
    // The three budgets' income tax, 8 000 000 + 2 375 000 + 1 187 500, credited to 1 401 10 111 of the budget's own
    // activity; and the total of the certificate's credits, 12 451 700 of taxes + 2 000 000 + 2 750 000 + 5 500 000
    // (the subsidies and transfers) + 120 000 (the building handed on).
    EXPECT_THAT(values,
                testing::Contains(testing::MatchesRegex(
                    "0503310_1\\|Adm=000;Chet=40110;Kod=[0-9]*10102010010000[0-9]*;St=111;Vfo=1\\|2\\|11562500")));
    EXPECT_THAT(values, testing::Contains(testing::MatchesRegex("0503310_4\\|Kod=8{20}\\|2\\|22821700")));
    // Every figure of the incomes of 0503317 that the file carries is the saved one, each of the file's columns
    // of the saved columns: the plan of the consolidated budget, the excluded, the city districts', the municipal
    // districts' and the settlements' together, then the execution likewise.
    const std::pair<int, std::vector<int>> columns[] = {{1, {4}},   {3, {6}},      {4, {7}},   {7, {10}},
                                                        {8, {13}},  {9, {14, 15}}, {11, {17}}, {13, {19}},
                                                        {14, {20}}, {17, {23}},    {18, {26}}, {19, {27, 28}}};
    int compared = 0;
    for (ConstRow row : saved(u"kdoh_317"_s)) {
        for (const auto& [num, sources] : columns) {
            Decimal amount;
            for (const int column : sources)
                amount += row.get(AmountColumn(QString("c%1").arg(column))).value_or(Decimal());
            if (amount.is_zero()) continue;
            EXPECT_THAT(values, testing::Contains("0503317_1|Kod=" + row[col::kod].toStdString() + "|" +
                                                  std::to_string(num) + "|" + amount_text(amount)));
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
    EXPECT_THAT(values, testing::Contains("sign|Order=3;Post=Начальник финансового управления;Role=РукФЭС"));

    // 0503321 under its SKIF codes, each of the form's columns 4 to 16 as the file's column of its number less
    // three. The three budgets' taxes of line 21, 8 000 000 + 2 967 800 + 1 483 900, are the consolidated 12 451 700.
    EXPECT_THAT(values, testing::IsSupersetOf({"0503321|Str=021|3|12451700", "0503321|Str=021|10|8000000",
                                               "0503321|Str=021|11|2967800", "0503321|Str=021|12|1483900"}));
    compared = 0;
    for (ConstRow row : saved(u"k_321"_s)) {
        const int line = row[col::str_num];
        if (line == 0 || line == 999) continue;
        for (int column = 4; column <= 16; ++column) {
            const Decimal amount = row[c[column]];
            const std::string value = "0503321|Str=" + str_templ(line).toStdString() + "|" + std::to_string(column - 3);
            if (amount.is_zero()) {
                EXPECT_THAT(values, testing::Not(testing::Contains(testing::StartsWith(value + "|")))) << value;
                continue;
            }
            EXPECT_THAT(values, testing::Contains(value + "|" + amount_text(amount)));
            ++compared;
        }
    }
    EXPECT_GT(compared, 30);
}

// The consolidated cash flows go too, each part under its own code: the receipts up to line 209, the disposals up to
// 374, the change of the balances after them, each of the form's columns 4 to 16 as the file's of its number less
// three.
TEST_F(SkifOnTheDemo, TheSkifTerminalsFileCarriesTheConsolidatedCashFlows) {
    save("0503323_1");
    SkifSettings settings{.folder = out.path(), .budget_code = u"9800"_s, .budget_name = u"Консолидированный бюджет"_s};
    ASSERT_TRUE(skif::run_transfer(context, settings, skif::Transfer::terminal));
    const std::vector<std::string> values =
        read_back(out.filePath(u"042_"_s + QString::number(ZELMINA_YEAR) + u"_МНЦП_9800.xml"_s));
    std::set<std::string> parts;
    int compared = 0;
    for (ConstRow row : saved(u"k_323"_s)) {
        const int line = row[col::str_num];
        if (line == 0 || line == 999) continue;
        const std::string part = line < 210 ? "0503323_1" : line <= 374 ? "0503323_2" : "0503323_3";
        for (int column = 4; column <= 16; ++column) {
            const Decimal amount = row[c[column]];
            if (amount.is_zero()) continue;
            EXPECT_THAT(values, testing::Contains(part + "|Str=" + str_templ(line).toStdString() + "|" +
                                                  std::to_string(column - 3) + "|" + amount_text(amount)));
            parts.insert(part);
            ++compared;
        }
    }
    EXPECT_THAT(parts, ElementsAre("0503323_1", "0503323_2", "0503323_3"));
    EXPECT_GT(compared, 10);
}

// The consolidated changes of the balance go with every column of the form. The rural settlement restated its fixed
// assets and with them the result of the years before by -8 000 under reason 03: on line 10 and the totals 30, 190 and
// 350 of the assets, on line 570 and the total 700 of the liabilities. The district's 15 000 and the urban
// settlement's 2 000 stand under reason 01 of the same lines.
TEST_F(SkifOnTheDemo, TheSkifTerminalsFileCarriesEveryReasonOfTheConsolidatedChangesOfTheBalance) {
    for (const char* form : {"0503373_105", "0503373_110", "0503373_113"}) save(form);
    SkifSettings settings{.folder = out.path(), .budget_code = u"9800"_s, .budget_name = u"Консолидированный бюджет"_s};
    ASSERT_TRUE(skif::run_transfer(context, settings, skif::Transfer::terminal));
    const std::vector<std::string> values =
        read_back(out.filePath(u"042_"_s + QString::number(ZELMINA_YEAR) + u"_МНЦП_9800.xml"_s));
    const auto count = [&](const std::string& pattern) {
        return std::count_if(values.begin(), values.end(), [&](const std::string& value) {
            return testing::Matches(testing::MatchesRegex(pattern))(value);
        });
    };
    // Column 6, reason 03, and column 3, the change in all, of the rural settlements' lines of each side; the
    // municipal districts' and the urban settlements' reason 01, each kind of budget under its own tip.
    EXPECT_EQ(count("0503373_1\\|Chet=[0-9]+;Tip=10\\|6\\|-8000"), 4) << testing::PrintToString(values);
    EXPECT_EQ(count("0503373_2\\|Chet=[0-9]+;Tip=10\\|6\\|-8000"), 2);
    EXPECT_EQ(count("0503373_1\\|Chet=[0-9]+;Tip=10\\|3\\|-8000"), 4);
    EXPECT_EQ(count("0503373_1\\|Chet=[0-9]+;Tip=05\\|4\\|15000"), 4);
    EXPECT_EQ(count("0503373_2\\|Chet=[0-9]+;Tip=13\\|4\\|2000"), 2);
    // No key of a value stands twice.
    std::set<std::string> keys;
    for (const std::string& value : values) {
        if (!value.starts_with("0503373")) continue;
        EXPECT_TRUE(keys.insert(value.substr(0, value.rfind('|'))).second) << value;
    }
    // No reason but 01 and 03 holds a kopeck.
    for (const char* reason : {"5", "7", "8", "9"})
        EXPECT_EQ(count(std::string("0503373_[12]\\|.*\\|") + reason + "\\|.*"), 0) << reason;
}

// The per-form files of the consolidated changes of the balance and of the non-financial assets: the reasons 02 and
// 03 go under columns of their own, and the assets with their end of the year, each figure as it was saved.
TEST_F(SkifOnTheDemo, ThePerFormFilesCarryEveryReasonOfTheChangesAndTheEndOfTheYearOfTheAssets) {
    for (const char* form : {"0503373_105", "0503373_110", "0503373_113", "0503368"}) save(form);
    SkifSettings settings{.folder = out.path(), .budget_code = u"9800"_s, .budget_name = u"Консолидированный бюджет"_s};
    dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН 9800", Answer::yes);
    const std::vector<QString> formed = skif::run_per_form(context, settings);
    EXPECT_THAT(formed, testing::IsSupersetOf({u"468"_s, u"473"_s}));
    const auto file = [&](const char* form) {
        return out.filePath(u"042_"_s + QString::number(ZELMINA_YEAR) + u"_год_Рег_9800_Форма_"_s + form + u".xml"_s);
    };
    const std::vector<std::string> changes = read_back(file("473"));
    // Each kind of the members' budgets under its own tip, as its form was saved: the municipal districts' 15 000
    // and the urban settlements' 2 000 by the reason 01, the rural settlements' change of -8 000 by the reason 03, on
    // the line of each side and its total.
    EXPECT_THAT(changes, testing::IsSupersetOf({
                             "0503373_1|Adm=000;Chet=110100000;Oktmo=00000000000;Tip=05|4|15000",
                             "0503373_1|Adm=000;Chet=110100000;Oktmo=00000000000;Tip=10|3|-8000",
                             "0503373_1|Adm=000;Chet=110100000;Oktmo=00000000000;Tip=10|6|-8000",
                             "0503373_1|Adm=000;Chet=110100000;Oktmo=00000000000;Tip=13|4|2000",
                             "0503373_1|Adm=000;Chet=888888888;Oktmo=00000000000;Tip=10|6|-8000",
                             "0503373_2|Adm=000;Chet=140100000;Oktmo=00000000000;Tip=10|6|-8000",
                             "0503373_2|Adm=000;Chet=888888888;Oktmo=00000000000;Tip=13|4|2000",
                         }))
        << testing::PrintToString(changes);
    // No key of a value stands twice.
    std::set<std::string> keys;
    for (const std::string& value : changes)
        EXPECT_TRUE(keys.insert(value.substr(0, value.rfind('|'))).second) << value;

    // Every amount of the saved 0503368 of the budget's own row stands in the file under its line, the end of the
    // year among them.
    std::set<std::string> assets;
    for (const std::string& value : read_back(file("468"))) assets.insert(value);
    int compared = 0, at_the_end = 0;
    for (ConstRow row : saved(u"g_468"_s)) {
        for (int column = 3; column <= 26; ++column) {
            const Decimal amount = row[skif::tables::amount(column)];
            if (amount.is_zero()) continue;
            const std::string side = row[col::rasdel] == 1 ? "0503368_1" : "0503368_2";
            const std::string line = str_templ(int(row[col::str_num])).toStdString();
            EXPECT_TRUE(assets.contains(side + "|Chet=" + line + ";StrNum=" + line + "|" + std::to_string(column - 2) +
                                        "|" + amount_text(amount)))
                << line << " c" << column << " " << testing::PrintToString(assets);
            ++compared;
            if (column >= 22) ++at_the_end;
        }
    }
    EXPECT_GT(at_the_end, 0);
    EXPECT_GT(compared, at_the_end);
}

// The school's December saved, to be sent under its own INN, which the transfer asks to confirm.
void save_schools_december(DemoContext& school) {
    school.context.settings.qmembase.month_bas = december;
    school.context.settings.qmembud.ved_bud = QString();
    save_december_of(school.context, std::array{demo::school});
    school.dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН " + demo::school.inn.toString(),
                               Answer::yes);
}

// A school's annual report for Skif3, from the forms that its books make in December.
TEST(SkifOfASchool, TheSkif3FileHoldsTheSchoolsSavedFigures) {
    DemoContext school(demo::Role::school);
    save_schools_december(school);
    const QTemporaryDir out;
    SkifSettings settings{.folder = out.path(), .budget_code = u"9801"_s, .report_code = u"МНЦП"_s};
    const QString inn = demo::school.inn.toString();
    // The school's counterparties have OKTMO codes of eight digits.
    school.dialogs.will_answer("обнаружены ОКАТО длиной # 11", Answer::yes);
    ASSERT_TRUE(skif::run_transfer(school.context, settings, skif::Transfer::skif3))
        << testing::PrintToString(school.dialogs.messages);
    const QString path = out.filePath(u"042_"_s + QString::number(ZELMINA_YEAR) + u"_МНЦП_9801.xml"_s);
    ASSERT_TRUE(file_exists(path));
    const QString script = out.filePath("read.py");
    write_file(script, reader);
    QProcess python;
    python.start("python3", {script, path});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList values = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(values.front(), "encoding|windows-1251");
    // 0503121's budget activity and total, line by line, are the saved ones.
    const Organisations directory(school.folder());
    const int id = directory.find(inn, SupportKinds(school.folder()).b_plat_mark())->id;
    int compared = 0;
    for (ConstRow row : school.folder().read(u"k_121"_s).filter([&](ConstRow row) {
             return row[col::org_id] == id && row[col::month_n] == december && row[col::str_num] != 999;
         })) {
        for (const auto& [num, column] : {std::pair{1, 4}, std::pair{4, 6}}) {
            const Decimal amount = row[c[column]];
            if (amount.is_zero()) continue;
            EXPECT_TRUE(values.contains(u"0503121|Str="_s + str_templ(int(row[col::str_num])) + u"|"_s +
                                        QString::number(num) + u"|"_s + QString::fromStdString(amount_text(amount))))
                << row[col::str_num];
            ++compared;
        }
    }
    EXPECT_GT(compared, 3);
}

// The school's December for Skif3, sent under its own INN, as the independent parser reads the file; nothing when the
// transfer fails.
std::vector<std::string> schools_skif3_file() {
    DemoContext school(demo::Role::school);
    save_schools_december(school);
    const QTemporaryDir out;
    SkifSettings settings{.folder = out.path(), .budget_code = u"9801"_s, .report_code = u"МНЦП"_s};
    school.dialogs.will_answer("обнаружены ОКАТО длиной # 11", Answer::yes);
    const bool sent = skif::run_transfer(school.context, settings, skif::Transfer::skif3);
    EXPECT_TRUE(sent) << testing::PrintToString(school.dialogs.messages);
    if (!sent) return {};
    const QString script = out.filePath("read.py");
    write_file(script, reader);
    QProcess python;
    python.start("python3", {script, out.filePath(u"042_"_s + QString::number(ZELMINA_YEAR) + u"_МНЦП_9801.xml"_s)});
    EXPECT_TRUE(python.waitForFinished(60000));
    std::vector<std::string> values;
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        values.push_back(line.toStdString());
    return values;
}

// A school's non-financial assets go to Skif3 with every column of 0503168: the receipts and the disposals with their
// parts and the end of the year beside the start.
TEST(SkifOfASchool, TheSkif3FileCarriesTheDisposalsAndTheEndOfTheYearOfItsAssets) {
    const std::vector<std::string> values = schools_skif3_file();
    ASSERT_FALSE(values.empty());
    // The stores: 63 094.53 at the start of the year, 2 497 192.60 bought and 2 493 594.25 used, so 66 692.88 at its
    // end, as line 080 of its balance has them. The machines: 5 614 434.14 and 1 511 713.90 received, 180 000 of them
    // free of charge, so 7 126 148.04. The investments: the 1 331 713.90 put in went on to the fixed assets.
    EXPECT_THAT(values,
                testing::IsSupersetOf({"0503168_1|Chet=10500000|1|63094.53", "0503168_1|Chet=10500000|2|2497192.6",
                                       "0503168_1|Chet=10500000|5|2493594.25", "0503168_1|Chet=10500000|8|66692.88",
                                       "0503168_1|Chet=101X4000|1|5614434.14", "0503168_1|Chet=101X4000|2|1511713.9",
                                       "0503168_1|Chet=101X4000|3|180000", "0503168_1|Chet=101X4000|8|7126148.04",
                                       "0503168_1|Chet=106X1000|2|1331713.9", "0503168_1|Chet=106X1000|5|1331713.9"}))
        << testing::PrintToString(values);
    // Nothing was given or taken free of charge, nor lost.
    EXPECT_THAT(values, testing::Not(testing::Contains(testing::MatchesRegex("0503168_.*\\|[67]\\|.*"))));
}

// The per-form tables of the school's non-financial assets carry every column of 0503168 too: the stores' 63 094.53, 2
// 497 192.60 bought, 2 493 594.25 used and 66 692.88 left at the end of the year.
TEST(SkifOfASchool, ThePerFormTablesCarryTheDisposalsAndTheEndOfTheYearOfItsAssets) {
    DemoContext school(demo::Role::school);
    save_schools_december(school);
    SkifSettings settings{.report_code = u"МНЦП"_s};
    const std::optional<skif::SkifStart> start = skif::skif_start(school.context, settings, skif::Transfer::per_form);
    ASSERT_TRUE(start) << testing::PrintToString(school.dialogs.messages);
    skif::SkifSource source(school.context, *start);
    std::vector<Table> tables;
    skif::prepare_per_form(source, settings, tables);
    const auto found = std::ranges::find(tables, u"qf1681"_s, &Table::name);
    ASSERT_NE(found, tables.end());
    EXPECT_THAT(lines_of(found->filter([](ConstRow row) { return row[col::chet].endsWith(u"10500000"); }),
                         {c[4], c[5], c[8], c[11]}),
                testing::ElementsAre("63094.53|2497192.6|2493594.25|66692.88"));
}

// The school's Skif3 file carries its report on budget execution: its incomes, its expenses under their codes, the
// result of the execution and its sources.
TEST(SkifOfASchool, TheSkif3FileCarriesTheSchoolsExecutionOfTheBudget) {
    const std::vector<std::string> values = schools_skif3_file();
    ASSERT_FALSE(values.empty());
    const std::string wages = "0503127_2|Adm=000;Cst=0110100590;Rasd=0702;St=;Vid=111|";
    const std::vector<std::string> expected{
        // The school's paid services, executed through the finance body.
        "0503127_1|Adm=000;Kod=11301995050000130|2|648386.96",
        // Its wages: 24 978 000 assigned, 24 016 405.26 paid, 961 594.74 left.
        wages + "1|24978000", wages + "3|24016405.26", wages + "7|961594.74",
        // The result, and the sources that cover it: the settlements with the finance body, -648 386.96 and
        // 40 110 080.39.
        "0503127_2|Adm=000;Kod=00000000000000790|6|-39461693.43",
        "0503127_3|Adm=000;Kod=00000000000000811|5|-648386.96", "0503127_3|Adm=000;Kod=00000000000000812|5|40110080.39",
        "0503127_3|Adm=000;Kod=90000000000000000|5|39461693.43"};
    EXPECT_THAT(values, testing::IsSupersetOf(expected));
}

// The school's settlements with the administration for Skif3, whose OKTMO the transfer has asked about, reach the file:
// on account 130404000 the 180 000.00 credited against 110134310 and the 60 000.00 debited against 110434411, each a
// monetary settlement of the expenses under its budget code, and the account's subtotal of each.
TEST(SkifOfASchool, TheSkif3FileCarriesTheSchoolsSettlementsOf0503125) {
    const std::vector<std::string> values = schools_skif3_file();
    ASSERT_FALSE(values.empty());
    const auto row = [](const char* account, const char* name, int number) {
        return std::string("0503125_2|Adm=000;Kod=07020110100590244;Korrch=") + account + ";Name=" + name +
               ";Okato=98601000;Ppp=901;Pr=ДЕН;Pst=" + std::to_string(number) + ";Vfo=1;Vidb=00|";
    };
    const std::string administration = "Администрация района";
    EXPECT_THAT(values,
                testing::IsSupersetOf(
                    {row("10134310", administration.c_str(), 1) + "2|180000", row("10134310", "", 888) + "2|180000",
                     row("10434411", administration.c_str(), 1) + "1|60000", row("10434411", "", 888) + "1|60000"}))
        << testing::PrintToString(values);
}

// The school's tables of its expenses for Skif3: 0503127's and 0503128's lines, which this system keeps under their
// kind of expense, and the expenses that fall short of 0503164's threshold.
TEST(SkifOfASchool, TheSkif3TablesOfItsExpensesHoldItsSavedFigures) {
    DemoContext school(demo::Role::school);
    save_schools_december(school);
    SkifSettings settings{.report_code = u"МНЦП"_s};
    school.dialogs.will_answer("обнаружены ОКАТО длиной # 11", Answer::yes);
    const std::optional<skif::SkifStart> start = skif::skif_start(school.context, settings, skif::Transfer::skif3);
    ASSERT_TRUE(start);
    skif::SkifSource source(school.context, *start);
    std::vector<Table> tables;
    skif::prepare_skif3(source, settings, tables);
    const auto named = [&](const char* name) {
        const auto found = std::ranges::find(tables, QString::fromLatin1(name), &Table::name);
        return found == tables.end() ? Table() : *found;
    };
    const AmountColumn c0{u"c0"};
    const TextColumn st{u"st"};
    // The wages of the school's staff: 24 978 000 planned, 24 016 405.26 paid, 961 594.74 left.
    EXPECT_THAT(lines_of(named("qras").filter([](ConstRow row) { return row[col::vid] == u"111"; }),
                         {col::cst, st, c0, c[2], c[5], c[6]}),
                ElementsAre("0110100590||24978000|24016405.26|24016405.26|961594.74",
                            "0110100590|960|24978000|24016405.26|24016405.26|961594.74"));
    // All its obligations: the assignments of 0503128's line 200, 43 051 000, and what it paid of them.
    EXPECT_THAT(lines_of(named("qit128"), {col::kod, c[4], c[10]}),
                ElementsAre("00000000000000960|43051000|40110080.39"));
    // 40 110 080.39 of 43 051 000 is 93.17 per cent, short of the threshold of 95.
    EXPECT_THAT(lines_of(named("qf1642"), {col::rasdel, st, c[3], c[4], c[5], c[6]}),
                ElementsAre("0702|960|43051000|40110080.39|-2940919.61|93.17"));
}

// The school's per-form files: one for each description of a budget body, with its own rows only.
TEST(SkifOfASchool, ThePerFormFilesOfABudgetBodyHoldTheirForms) {
    DemoContext school(demo::Role::school);
    save_schools_december(school);
    const QTemporaryDir out;
    SkifSettings settings{.folder = out.path(), .budget_code = u"9801"_s, .report_code = u"ДМС"_s};
    const std::vector<QString> formed = skif::run_per_form(school.context, settings);
    // 0503110 always has its line of totals; 0503121, 0503130, 0503168 and 0503173 are the school's.
    EXPECT_THAT(formed, ElementsAre("110", "121", "130", "168", "173"));
    const auto path = [&](const char* form) {
        return out.filePath(u"042_"_s + QString::number(ZELMINA_YEAR) + u"_год_Рег_9801_Форма_"_s +
                            QString::fromLatin1(form) + u".xml"_s);
    };
    const XmlDocument file = XmlDocument::load(path("121"));
    EXPECT_EQ(file.encoding(), "windows-1251");
    EXPECT_EQ(file.root().child("Report").child("Period").child("Source").attribute("ClassCode"), "ДМС");
    // The stores of the budget's activity, its account with the kind's digit 1 in front: 63 094.53 at the start of
    // the year and 66 692.88 at its end.
    const QString script = out.filePath("read.py");
    write_file(script, reader);
    const auto values_of = [&](const char* form) {
        QProcess python;
        python.start("python3", {script, path(form)});
        EXPECT_TRUE(python.waitForFinished(60000));
        std::vector<std::string> values;
        for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            values.push_back(line.toStdString());
        return values;
    };
    EXPECT_THAT(values_of("168"),
                testing::IsSupersetOf({"0503168_1|Chet=110500000|1|63094.53", "0503168_1|Chet=110500000|8|66692.88"}));
    // Its change of the stores, 12 000 in all and all of it by the reason 01, under the account and under the total.
    const std::string stores = "0503173_1|Adm=000;Chet=110500000;Oktmo=00000000000|";
    const std::string total = "0503173_1|Adm=000;Chet=888888888;Oktmo=00000000000|";
    EXPECT_THAT(values_of("173"),
                testing::IsSupersetOf({stores + "3|12000", stores + "4|12000", total + "3|12000", total + "4|12000"}));
}

// The institution's accounting file for the SKIF terminal, of its saved December.
XmlDocument accounting_file_of(demo::Role role, const demo::Organisation& institution) {
    DemoContext demo_folder(role);
    demo_folder.context.settings.qmembase.month_bas = december;
    save_december_of(demo_folder.context, std::array{institution});
    const QTemporaryDir out;
    SkifSettings settings{.folder = out.path(), .budget_code = u"9801"_s, .report_code = u"МНЦП"_s};
    demo_folder.dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН", Answer::yes);
    EXPECT_TRUE(skif::run_transfer(demo_folder.context, settings, skif::Transfer::accounting))
        << testing::PrintToString(demo_folder.dialogs.messages);
    return XmlDocument::load(out.filePath(u"742_"_s + QString::number(ZELMINA_YEAR) + u"_МНЦП_9801.xml"_s));
}

// The house of culture's accounting report for the SKIF terminal carries each of its forms, not only its financial
// results: the balance, the cash, the closing of its accounts, its assets, debts, plan and obligations, each table of
// a kind of support as a document of that kind.
TEST(SkifOfAnInstitution, TheAccountingFileCarriesEachFormOfTheHouseOfCulture) {
    // Each form as "code/kind of support", and each value as "code/kind|account|column|value".
    std::vector<std::string> forms, values;
    const XmlDocument file = accounting_file_of(demo::Role::culture_house, demo::culture_house);
    for (const XmlNode& form : file.root().child("Report").child("Period").child("Source").children()) {
        for (const XmlNode& document : form.children()) {
            if (document.name() != u"Document") continue;
            std::string code = form.attribute("Code").toStdString();
            if (const QString kind = document.attribute("Vfo"); !kind.isEmpty()) code += "/" + kind.toStdString();
            if (forms.empty() || forms.back() != code) forms.push_back(code);
            for (const XmlNode& data : document.children()) {
                for (const XmlNode& px : data.children()) {
                    values.push_back(code + "|" + data.attribute("Chet").toStdString() + "|" +
                                     px.attribute("Num").toStdString() + "|" + px.attribute("Value").toStdString());
                }
            }
        }
        if (form.attribute("Code") == u"SIGN") forms.push_back("SIGN");
    }
    EXPECT_THAT(forms, ElementsAre("0503721", "0503730", "0503730_2", "0503710", "0503779_2/2", "0503779_4/2",
                                   "0503779_2/4", "0503779_4/4", "0503768_1/2", "0503768_1/4", "0503769_Д/2",
                                   "0503769_Д/4", "0503769_К/2", "0503769_К/4", "0503737/2", "0503737/4", "0503725/4",
                                   "0503738/2", "0503738/4", "0503771/2", "SIGN"));
    // The house's treasury account: what it earns, 18 176.44 at the start of the year and 30 628.18 at its end, and
    // its state assignment, 949 224.20 and 1 739 107.85; the total of each kind under the eights.
    EXPECT_THAT(values, testing::IsSupersetOf({"0503779_2/2|20111000|1|18176.44", "0503779_2/2|20111000|3|30628.18",
                                               "0503779_4/2|88888888|1|18176.44", "0503779_2/4|20111000|1|949224.2",
                                               "0503779_2/4|20111000|3|1739107.85"}));
    // The incomes of its plan of what it earns: 188 000 planned, 180 624.04 executed, 7 375.96 short of the plan.
    EXPECT_THAT(values, testing::IsSupersetOf({"0503737/2|010|1|188000", "0503737/2|010|2|180624.04",
                                               "0503737/2|010|6|180624.04", "0503737/2|010|7|7375.96"}));
    // The reference on off-balance accounts ends the year with what each activity received and paid: on account 17
    // 180 624.04 of what it earns beside the assignment's 8 371 936.14, 8 552 560.18 in all; on account 18
    // 168 172.30 beside 7 582 052.49, 7 750 224.79 in all.
    EXPECT_THAT(values, testing::IsSupersetOf({"0503730_2|17170|6|8371936.14", "0503730_2|17170|7|180624.04",
                                               "0503730_2|17170|8|8552560.18", "0503730_2|18180|7|168172.3",
                                               "0503730_2|18180|8|7750224.79"}));
    // Its inventories (105) go with their disposals and their end of the year: the assignment's 2 018.01 and
    // 100 469.30 received less 100 377.44 used leave 2 109.87; what it earns, 2 162.15 and 107 645.24 less
    // 107 546.83, leaves 2 260.56.
    EXPECT_THAT(values, testing::IsSupersetOf({"0503768_1/4|10500000|1|2018.01", "0503768_1/4|10500000|5|100377.44",
                                               "0503768_1/4|10500000|8|2109.87", "0503768_1/2|10500000|5|107546.83",
                                               "0503768_1/2|10500000|8|2260.56"}));
}

// The sports school keeps what it earns on its treasury account and a deposit in a bank: each goes to the section of
// 0503779 that holds its account, under that section's name, and the total of the kind sums both.
TEST(SkifOfAnInstitution, TheCashOfTheSportsSchoolStandsUnderTheNamesOfItsSections) {
    const XmlDocument file = accounting_file_of(demo::Role::sports_school, demo::sports_school);
    // Each row of what it earns (kind 2) as "name|account|bank account|start|end".
    std::vector<std::string> rows;
    for (const XmlNode& form : file.root().child("Report").child("Period").child("Source").children()) {
        if (!form.attribute("Code").startsWith(u"0503779_"_s)) continue;
        for (const XmlNode& document : form.children()) {
            if (document.name() != u"Document" || document.attribute("Vfo") != u"2") continue;
            for (const XmlNode& data : document.children()) {
                if (data.name() != u"Data") continue;
                std::string line = form.attribute("Name").toStdString() + "|" + data.attribute("Chet").toStdString() +
                                   "|" + data.attribute("Bchet").toStdString();
                for (const XmlNode& px : data.children())
                    if (px.attribute("Num") == u"1" || px.attribute("Num") == u"3")
                        line += "|" + px.attribute("Value").toStdString();
                rows.push_back(line);
            }
        }
    }
    // The deposit, 50 000 all the year, lies in a bank, on the bank's account; the treasury account opens with 180
    // 976.19 and closes with 404 153.04; the kind's cash is 230 976.19 at the start and 454 153.04 at the end.
    const std::string bank = "Сведения об остатках денежных средств учреждения: на счетах в кредитной организации";
    const std::string treasury = "Сведения об остатках денежных средств учреждения: на лицевых счетах";
    const std::string all = "Сведения об остатках денежных средств учреждения: всего";
    EXPECT_THAT(rows, ElementsAre(bank + "|20122000||50000|50000", bank + "|20122000|41906810300000000086|50000|50000",
                                  treasury + "|20111000||180976.19|404153.04",
                                  treasury + "|20111000|30983000110|180976.19|404153.04",
                                  all + "|88888888||230976.19|454153.04"));
}

// The house of culture's plan and obligations reach the file line by line: each kind of expense of line 200 of
// 0503737 under its analytic code beside the total, and each of 0503738 under its kind, not as one entry of the
// article "000"; the securities that its earnings bought, among the internal sources, go as well.
TEST(SkifOfAnInstitution, ThePlanAndObligationsOfTheHouseOfCultureGoByTheirKindsOfExpense) {
    const XmlDocument file = accounting_file_of(demo::Role::culture_house, demo::culture_house);
    // Each value as "form/kind|key|column|value", the key the data's attributes but `Chet` or `Kosgu` first.
    std::vector<std::string> values;
    for (const XmlNode& form : file.root().child("Report").child("Period").child("Source").children()) {
        const QString code = form.attribute("Code");
        if (code != u"0503737" && code != u"0503738") continue;
        for (const XmlNode& document : form.children()) {
            if (document.name() != u"Document") continue;
            for (const XmlNode& data : document.children()) {
                const std::string key = code == u"0503737"
                                            ? (data.attribute("Chet") + u"/"_s + data.attribute("Kod")).toStdString()
                                            : (data.attribute("Kosgu") + u"/"_s + data.attribute("Vid")).toStdString();
                for (const XmlNode& px : data.children()) {
                    values.push_back(code.toStdString() + "/" + document.attribute("Vfo").toStdString() + "|" + key +
                                     "|" + px.attribute("Num").toStdString() + "|" +
                                     px.attribute("Value").toStdString());
                }
            }
        }
    }
    // The assignment: 8 333 500 planned for its expenses, 7 582 052.49 of them executed; the wages 4 976 000 and
    // 4 783 966.14, the purchases 1 026 000 and 764 086.09. Its earnings bought bonds for 30 000.
    EXPECT_THAT(values, testing::IsSupersetOf({"0503737/4|200/|1|8333500", "0503737/4|200/|6|7582052.49",
                                               "0503737/4|200/111|1|4976000", "0503737/4|200/111|6|4783966.14",
                                               "0503737/4|200/244|1|1026000", "0503737/4|200/244|6|764086.09",
                                               "0503737/2|522/520|2|-30000"}));
    // Its obligations: the wages' 4 783 966.14 taken, the purchases' 739 076.17 being taken and 764 086.09 paid.
    EXPECT_THAT(values, testing::IsSupersetOf({"0503738/4|000/111|1|4976000", "0503738/4|000/111|3|4783966.14",
                                               "0503738/4|000/244|1|1026000", "0503738/4|000/244|2|739076.17",
                                               "0503738/4|000/244|6|764086.09", "0503738/2|000/244|6|138172.3"}));
    // No key stands twice in a document.
    std::set<std::string> keys;
    for (const std::string& value : values) {
        EXPECT_TRUE(keys.insert(value.substr(0, value.rfind('|'))).second) << value;
    }
}

}  // namespace
}  // namespace zelmina

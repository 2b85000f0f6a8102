// The tax service's files of the demo's house of culture, written from its saved December and read back by another
// program's XML parser.

#include <map>
#include <memory>
#include <set>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include "app/organisations.h"
#include "exchange/export/converter_call.h"
#include "exchange/export/export_run.h"
#include "exchange/export/tax_service_files.h"
#include "platform/xml.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

// What every script below begins with: each file of the command line read in the encoding that it declares, which
// must decode it whole, with its root, its document and the report element, the document's last.
const char* each_file = R"py(
import json, re, sys, xml.etree.ElementTree as ET
from decimal import Decimal
files = {}
for path in sys.argv[1:]:
    raw = open(path, 'rb').read()
    encoding = re.match(rb'<\?xml[^>]*encoding="([^"]+)"', raw).group(1).decode()
    raw.decode(encoding)
    root = ET.fromstring(raw)
    document = root.find('Документ')
    report = document[-1]
)py";

// For each file: its encoding and form, the attributes of its report and, summed exactly, what its elements of
// accounts and of debts say; of debts, also the total at the end of the period that the report states.
const char* read_back = R"py(
    accounts = [[e.get(a) for a in ('НомСчет', 'ОстатокН', 'СредПутН', 'ОстатокК', 'СредПутК')]
                for e in report.iter('НомСчет') if e.get('НомСчет')]
    debts = sum((Decimal(e.get('ЗадКонВсего')) for e in report.iter('ЗадолжСч')), Decimal('0.00'))
    page = report.find('СвЗадолж')
    # Each page with the accounts of its elements and of its own totals.
    pages = [[page.tag] + [e.get('КодСчет') for e in [page] + list(page.iter('НомСчет')) if e.get('КодСчет')]
             for page in report]
    files[path] = {'encoding': encoding, 'form': document.get('КНД'), 'report': report.attrib,
                   'accounts': accounts, 'pages': pages, 'debts': str(debts),
                   'total': page.get('ЗадКонВсегоВс', '') if page is not None else ''}
print(json.dumps(files, ensure_ascii=False))
)py";

// The script, after `each_file`, run over the files.
QJsonObject parsed_by_python(const char* script, const QStringList& files) {
    QProcess python;
    python.start(QStandardPaths::findExecutable("python3"), QStringList{"-c", QString(each_file) + script} + files);
    python.waitForFinished(60'000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

Decimal amount(const QJsonValue& text) {
    return Decimal::parse(text.toString()).value();
}

// The tax service's December files of a demo organisation's forms whose numbers begin so.
struct Written {
    QStringList files;
    QStringList messages;
};

Written december_files(TestContext<MadeDemo>& demo, const demo::Organisation& whose, const QStringList& numbers,
                       const QString& outbox) {
    ExportRun run(demo.context, {.org_id = whose.id, .month = 12, .target = ExportTarget::tax_service});
    QStringList forms;
    for (std::size_t k = 0; k < run.forms().size(); ++k) {
        const OfferedForm& offered = run.forms()[k];
        const bool wanted = offered.has_rows && std::ranges::any_of(numbers, [&](const QString& number) {
                                return offered.form.form_num.contains(number);
                            });
        run.tick(k, wanted);
        if (wanted) forms << offered.form.param_str;
    }
    run.prepare();
    EXPECT_TRUE(run.prepared()) << run.hints().join("\n").toStdString();
    if (!run.prepared()) return {};
    TaxFileSettings settings = TaxFileSettings::load(demo.context);
    settings.recipient = "2Z";
    settings.final_recipient = "2Z1";
    const Sent sent = write_tax_service_files(demo.context, settings, run.prepared()->shipment, forms, outbox);
    EXPECT_TRUE(sent.done);
    Written written{.files = sent.files};
    for (const Message& message : sent.messages) written.messages << message.text;
    return written;
}

TEST(TaxServiceDemo, TheInstitutionsFilesHoldItsSavedFiguresToTheKopeck) {
    if (QStandardPaths::findExecutable("python3").isEmpty()) GTEST_SKIP() << "no python3 to read the files back";
    TestContext<MadeDemo> demo(demo::Role::culture_house);
    save_december_of(demo.context, std::array{demo::culture_house});

    ExportRun run(demo.context, {.org_id = demo::culture_house.id, .month = 12, .target = ExportTarget::tax_service});
    QStringList forms;
    for (std::size_t k = 0; k < run.forms().size(); ++k) {
        const OfferedForm& offered = run.forms()[k];
        const bool wanted = offered.has_rows && (offered.form.form_num.startsWith(u"0503779") ||
                                                 offered.form.form_num.startsWith(u"0503769"));
        run.tick(k, wanted);
        if (wanted) forms << offered.form.param_str;
    }
    run.prepare();
    ASSERT_TRUE(run.prepared());
    QTemporaryDir outbox;
    TaxFileSettings settings = TaxFileSettings::load(demo.context);
    settings.recipient = "2Z";
    settings.final_recipient = "2Z1";
    const Sent sent = write_tax_service_files(demo.context, settings, run.prepared()->shipment, forms, outbox.path());
    ASSERT_TRUE(sent.done);
    EXPECT_EQ(sent.messages.size(), 1u) << sent.messages.front().text.toStdString();
    // Cash of two kinds of support; debts of two kinds, each of both sides.
    ASSERT_EQ(sent.files.size(), 6);
    const QJsonObject files = parsed_by_python(read_back, sent.files);
    ASSERT_EQ(files.size(), 6);

    const Organisations organisations(demo.folder());
    const SupportKinds kinds(demo.folder());
    const Table cash = demo.folder().read(u"g_779", {.month = 12});
    const Table debts = demo.folder().read(u"g_769", {.month = 12});
    const AmountColumn c3{u"c3"}, c4{u"c4"}, c5{u"c5"}, c6{u"c6"}, c9{u"c9"};
    const TextColumn bank_account{u"bchet"};
    int cash_files = 0, debt_files = 0;
    for (const QString& path : sent.files) {
        SCOPED_TRACE(path.toStdString());
        const QJsonObject file = files[path].toObject();
        EXPECT_EQ(file["encoding"].toString(), "windows-1251");
        const QJsonObject report = file["report"].toObject();
        const QString digit = report["ВидДеят"].toString();
        const auto kind = std::ranges::find(kinds.all(), digit, &SupportKind::vbd);
        ASSERT_NE(kind, kinds.all().end());
        const int org_id = organisations.find(demo::culture_house.inn.toString(), kind->plat_mark)->id;
        const auto own = [&](ConstRow row) { return row[col::org_id] == org_id && !row[col::calc_mark]; };

        if (file["form"] == "0503779") {
            ++cash_files;
            const Table accounts = cash.filter(own);
            EXPECT_EQ(amount(report["ОстатокН_Вс"]), accounts.sum(c3));
            EXPECT_EQ(amount(report["СредПутН_Вс"]), accounts.sum(c4));
            EXPECT_EQ(amount(report["ОстатокК_Вс"]), accounts.sum(c5));
            EXPECT_EQ(amount(report["СредПутК_Вс"]), accounts.sum(c6));
            const QJsonArray written = file["accounts"].toArray();
            std::size_t bank_accounts = 0;
            for (ConstRow saved : accounts) {
                if (saved[bank_account].isEmpty()) continue;
                ++bank_accounts;
                const auto same = std::ranges::find_if(written, [&](const QJsonValue& account) {
                    return account.toArray()[0].toString().startsWith(saved[bank_account]);
                });
                ASSERT_NE(same, written.end()) << saved[bank_account].toStdString();
                const QJsonArray figures = same->toArray();
                EXPECT_EQ(amount(figures[1]), saved[c3]);
                EXPECT_EQ(amount(figures[2]), saved[c4]);
                EXPECT_EQ(amount(figures[3]), saved[c5]);
                EXPECT_EQ(amount(figures[4]), saved[c6]);
            }
            EXPECT_GT(bank_accounts, 0u);
            // Each page holds the accounts of its own kind: 0201 1x on personal accounts, 0201 2x in a bank, 0201 3x
            // in the cash desk.
            const std::map<QString, QString> kind_of_page{
                {u"ОстЛицСч"_s, u"1"_s}, {u"ОстБанкСч"_s, u"2"_s}, {u"ОстКасса"_s, u"3"_s}};
            for (const QJsonValue& page : file["pages"].toArray()) {
                const QJsonArray codes = page.toArray();
                const QString tag = codes[0].toString();
                ASSERT_TRUE(kind_of_page.contains(tag)) << tag.toStdString();
                for (qsizetype k = 1; k < codes.size(); ++k)
                    EXPECT_EQ(codes[k].toString().mid(1, 4), u"201"_s + kind_of_page.at(tag))
                        << tag.toStdString() << " " << codes[k].toString().toStdString();
            }
        } else {
            ++debt_files;
            EXPECT_EQ(file["form"], "0503769");
            const QString side = report["ВидЗдлж"] == "1" ? u"д"_s : u"к"_s;
            const Decimal closing = debts
                                        .filter([&](ConstRow row) {
                                            return own(row) && row[col::rasdel] == 0 && row[TextColumn(u"dk")] == side;
                                        })
                                        .sum(c9);
            EXPECT_EQ(amount(file["debts"]), closing);
            // The report's total leaves out the accounts of results, class 4.
            const Decimal of_debts = debts
                                         .filter([&](ConstRow row) {
                                             return own(row) && row[col::rasdel] == 0 &&
                                                    row[TextColumn(u"dk")] == side &&
                                                    slice(row[col::kod], 2, 1) != u"4";
                                         })
                                         .sum(c9);
            EXPECT_EQ(amount(file["total"]), of_debts);
        }
    }
    EXPECT_EQ(cash_files, 2);
    EXPECT_EQ(debt_files, 4);
}

// For each file of a balance or of the obligations: its encoding, form and kind of support, and its figures by
// where they lie: the balance's lines by the path of their groups and period, the obligations' rows as they stand.
const char* read_back_balances = R"py(
    lines = {}
    def walk(element, groups):
        for child in element:
            if child.tag in ('НачГод', 'КонПер'):
                key = '/'.join(groups) + '|' + child.tag
                lines.setdefault(key, []).append(dict(child.attrib, **({'НомСчетЗаб': element.get('НомСчетЗаб')}
                                                                     if element.get('НомСчетЗаб') else {})))
            else:
                walk(child, groups + [child.tag])
    walk(report, [])
    rows = [dict(e.attrib) for e in report if e.tag == 'ОбязРасх']
    files[path] = {'encoding': encoding, 'form': document.get('КНД'), 'lines': lines, 'rows': rows,
                   'kind': re.search(r'NO_BOUCHR\.(\d)_', path).group(1)}
print(json.dumps(files, ensure_ascii=False))
)py";

// The figures of one element of the balance: each kind of activity and their total.
std::array<Decimal, 4> figures_of(const QJsonValue& element) {
    const QJsonObject attributes = element.toObject();
    std::array<Decimal, 4> figures;
    const std::array names{u"ДеятЦелСр"_s, u"ДеятГосЗадан"_s, u"ПриносДохДеят"_s, u"Итого"_s};
    for (std::size_t k = 0; k < names.size(); ++k) figures[k] = amount(attributes[names[k]]);
    return figures;
}

std::array<Decimal, 4> saved_figures(ConstRow row, int first) {
    return {row[col::c[first]], row[col::c[first + 1]], row[col::c[first + 2]], row[col::c[first + 3]]};
}

bool has_amounts(ConstRow row, int first, int last) {
    for (int k = first; k <= last; ++k) {
        if (row[col::c[k]] != 0) return true;
    }
    return false;
}

TEST(TaxServiceDemo, TheBalancesAndObligationsHoldTheSavedFiguresToTheKopeck) {
    if (QStandardPaths::findExecutable("python3").isEmpty()) GTEST_SKIP() << "no python3 to read the files back";
    TestContext<MadeDemo> demo(demo::Role::culture_house);
    save_december_of(demo.context, std::array{demo::culture_house});
    // Each form in a run of its own: the files of one kind of support take one name whatever their form.
    QStringList paths;
    std::vector<std::unique_ptr<QTemporaryDir>> outboxes;
    // The balance of the whole institution, once; the obligations of each of its two kinds of support.
    for (const auto& [form, kinds] : {std::pair(u"0503730"_s, 1), std::pair(u"0503738"_s, 2)}) {
        outboxes.push_back(std::make_unique<QTemporaryDir>());
        const Written written = december_files(demo, demo::culture_house, {form}, outboxes.back()->path());
        ASSERT_EQ(written.messages.size(), 1) << written.messages.join("\n").toStdString();
        ASSERT_EQ(written.files.size(), kinds);
        paths << written.files;
    }
    const QJsonObject files = parsed_by_python(read_back_balances, paths);
    ASSERT_EQ(files.size(), 3);

    const Organisations organisations(demo.folder());
    const SupportKinds kinds(demo.folder());
    const Table scheme = demo.folder().read(u"templ730");
    const Table off_balance_scheme = demo.folder().read(u"temps730");
    const TextColumn kr_name{u"kr_name"}, kr1_name{u"kr1_name"}, kr2_name{u"kr2_name"};
    const auto path_of = [&](const Table& lines, int line, const Columns& names) {
        const Table found = lines.filter(equals(col::str_num, line));
        const ConstRow named = found.front();
        QStringList groups;
        for (const ColumnName& name : names) {
            if (!is_blank(named[TextColumn(name)])) groups << named[TextColumn(name)].trimmed();
        }
        return groups.join(u'/');
    };
    int balances = 0, obligations = 0;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QJsonObject file = files[path].toObject();
        EXPECT_EQ(file["encoding"].toString(), "windows-1251");
        const auto kind = std::ranges::find(kinds.all(), file["kind"].toString(), &SupportKind::vbd);
        ASSERT_NE(kind, kinds.all().end());
        const int org_id = organisations.find(demo::culture_house.inn.toString(), kind->plat_mark)->id;
        const auto own = [&](ConstRow row) { return row[col::org_id] == org_id; };

        if (file["form"] == "0503730") {
            ++balances;
            const QJsonObject lines = file["lines"].toObject();
            std::size_t expected = 0;
            const auto check = [&](const QString& where, ConstRow saved, int first) {
                ++expected;
                SCOPED_TRACE(where.toStdString());
                const QJsonArray start = lines[where + "|НачГод"].toArray();
                const QJsonArray end = lines[where + "|КонПер"].toArray();
                ASSERT_EQ(start.size(), 1);
                ASSERT_EQ(end.size(), 1);
                EXPECT_EQ(figures_of(start[0]), saved_figures(saved, first));
                EXPECT_EQ(figures_of(end[0]), saved_figures(saved, first + 4));
            };
            Decimal liabilities;
            for (ConstRow saved : demo.folder().read(u"k_730", {.month = 12}).filter(own)) {
                const int line = saved[col::str_num];
                if (line == 999 || !has_amounts(saved, 3, 10)) continue;
                check("Баланс/" + path_of(scheme, line, {kr_name, kr1_name, kr2_name}), saved, 3);
                if ((line >= 400 && line < 550) || line == 570) liabilities += saved[col::c[10]];
            }
            for (ConstRow saved : demo.folder().read(u"g_730", {.month = 12}).filter(own)) {
                if (!has_amounts(saved, 4, 11)) continue;
                check("СпрИмущОбЗС/" + path_of(off_balance_scheme, saved[col::str_num], {kr_name}), saved, 4);
            }
            EXPECT_EQ(lines.size(), 2 * expected);
            // The balance's total of liabilities adds up its lines, and equals the total of assets.
            const std::array total = figures_of(lines["Баланс/БалансПассив|КонПер"].toArray()[0]);
            EXPECT_EQ(total[3], liabilities);
            EXPECT_EQ(figures_of(lines["Баланс/БалансАктив|КонПер"].toArray()[0])[3], liabilities);
            EXPECT_GT(liabilities, Decimal());
        } else {
            ++obligations;
            EXPECT_EQ(file["form"], "0503738");
            const QJsonArray rows = file["rows"].toArray();
            const Table saved = demo.folder().read(u"kras_738", {.month = 12}).filter(own);
            const std::array names{u"УтвНазнач"_s, u"ОбязПринимаем"_s, u"ОбязПринВсего"_s,   u"ОбязПринКонк"_s,
                                   u"ОбязДенеж"_s, u"ИсполДенОбяз"_s,  u"НеИсполПринОбяз"_s, u"НеИсполДенОбяз"_s};
            // By kind of expense, the sums of the file's rows and of the saved ones.
            std::map<QString, std::array<Decimal, 8>> written_sums, saved_sums;
            for (const QJsonValue& row : rows) {
                const QJsonObject element = row.toObject();
                if (element["КодВидРасх"].toString().isEmpty()) continue;
                for (std::size_t k = 0; k < names.size(); ++k)
                    written_sums[element["КодВидРасх"].toString()][k] += amount(element[names[k]]);
            }
            std::size_t with_amounts = 0;
            for (ConstRow row : saved) {
                if (!has_amounts(row, 4, 11)) continue;
                ++with_amounts;
                if (is_blank(row[col::vid])) continue;
                for (std::size_t k = 0; k < names.size(); ++k)
                    saved_sums[row[col::vid].trimmed()][k] += row[col::c[k + 4]];
            }
            EXPECT_EQ(std::size_t(rows.size()), with_amounts);
            EXPECT_EQ(written_sums, saved_sums);
            EXPECT_FALSE(saved_sums.empty());
        }
    }
    EXPECT_EQ(balances, 1);
    EXPECT_EQ(obligations, 2);
}

// The budget balance's file: its encoding and header, the balance's figures by the path of their groups and period,
// and each off-balance line with the account of its group.
const char* read_back_budget_balance = R"py(
    lines, off_balance = {}, {}
    def walk(element, groups):
        for child in element:
            if child.tag in ('НачГод', 'КонПер'):
                lines.setdefault('/'.join(groups) + '|' + child.tag, []).append(child.attrib)
            else:
                walk(child, groups + [child.tag])
    for page in report:
        if page.tag == 'Баланс':
            walk(page, [page.tag])
        else:
            for account in page:
                for line in account:
                    off_balance.setdefault(account.tag + '/' + line.tag, []).append(
                        dict(line.attrib, НомСчетЗаб=account.get('НомСчетЗаб', '')))
    files[path] = {'encoding': encoding, 'version': root.get('ВерсФорм'), 'form': document.get('КНД'),
                   'budget': document.get('НаимБюдж'), 'pages': [page.tag for page in report],
                   'lines': lines, 'off_balance': off_balance}
print(json.dumps(files, ensure_ascii=False))
)py";

void check_budget_balance(demo::Role role, const demo::Organisation& whose) {
    TestContext<MadeDemo> demo(role);
    save_december_of(demo.context, std::array{whose});
    QTemporaryDir outbox;
    const Written written = december_files(demo, whose, {u"0503130"_s}, outbox.path());
    ASSERT_EQ(written.messages.size(), 1) << written.messages.join("\n").toStdString();
    // The balance and its certificate make one file, which is not split by kind of support.
    ASSERT_EQ(written.files.size(), 1);
    EXPECT_TRUE(QFileInfo(written.files.front()).fileName().startsWith("NO_BOBUDG_2Z_2Z1_" + whose.inn.toString()))
        << written.files.front().toStdString();
    const QJsonObject file =
        parsed_by_python(read_back_budget_balance, written.files)[written.files.front()].toObject();
    EXPECT_EQ(file["encoding"].toString(), "windows-1251");
    EXPECT_EQ(file["form"].toString(), "0503130");
    EXPECT_EQ(file["version"].toString(), "5.03");

    const auto own = [&](ConstRow row) { return row[col::org_id] == whose.id; };
    const auto figures_of = [](const QJsonValue& element) {
        const QJsonObject attributes = element.toObject();
        return std::array{amount(attributes["БюджДеят"]), amount(attributes["СредВремРасп"]),
                          amount(attributes["Итого"])};
    };
    const auto saved_figures = [](ConstRow row, int first) {
        return std::array{row[col::c[first]], row[col::c[first + 1]], row[col::c[first + 2]]};
    };
    const Table scheme = demo.folder().read(u"templ30");
    const TextColumn kr_name{u"kr_name"}, kr1_name{u"kr1_name"};
    const auto path_of = [](const Table& lines, int line) {
        const Table found = lines.filter(equals(col::str_num, line));
        const ConstRow named = found.front();
        QStringList groups;
        for (const TextColumn& name : {TextColumn(u"kr_name"), TextColumn(u"kr1_name")}) {
            if (!is_blank(named[name])) groups << named[name].trimmed();
        }
        return groups.join(u'/');
    };

    // Every saved line with figures once for each period, and nothing else.
    const QJsonObject lines = file["lines"].toObject();
    std::size_t expected = 0;
    // By period and column: the assets and the liabilities summed from the lines that no other line sums up.
    std::array<Decimal, 6> assets{}, liabilities{};
    const std::set<int> added_assets{70, 80, 100, 120, 130, 140, 150, 160, 201, 203, 207, 240, 250, 260, 270, 280, 290},
        taken_assets{20, 50}, added_liabilities{400, 410, 420, 431, 432, 433, 434, 435, 470, 510, 520, 571, 572, 573};
    for (ConstRow saved : demo.folder().read(u"k_130", {.month = 12}).filter(own)) {
        const int line = saved[col::str_num];
        const int sign = one_of(line, 10, 40) || added_assets.contains(line) ? 1 : taken_assets.contains(line) ? -1 : 0;
        for (int k = 0; k < 6; ++k) {
            if (sign > 0) assets[k] += saved[col::c[3 + k]];
            if (sign < 0) assets[k] -= saved[col::c[3 + k]];
            if (added_liabilities.contains(line)) liabilities[k] += saved[col::c[3 + k]];
        }
        if (line == 999 || !has_amounts(saved, 3, 8)) continue;
        ++expected;
        const QString where = "Баланс/" + path_of(scheme, line);
        SCOPED_TRACE(where.toStdString());
        const QJsonArray start = lines[where + "|НачГод"].toArray(), end = lines[where + "|КонПер"].toArray();
        ASSERT_EQ(start.size(), 1);
        ASSERT_EQ(end.size(), 1);
        EXPECT_EQ(figures_of(start[0]), saved_figures(saved, 3));
        EXPECT_EQ(figures_of(end[0]), saved_figures(saved, 6));
    }
    EXPECT_EQ(lines.size(), 2 * expected);
    // Both sides of the balance as the file has them, against the sums worked out from the saved lines.
    for (const auto& [period, first] : {std::pair{u"НачГод"_s, 0}, std::pair{u"КонПер"_s, 3}}) {
        SCOPED_TRACE(period.toStdString());
        const std::array written_assets = figures_of(lines["Баланс/БалансАктив|" + period].toArray()[0]);
        const std::array written_liabilities = figures_of(lines["Баланс/БалансПассив|" + period].toArray()[0]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(written_assets[k], assets[first + k]) << k;
            EXPECT_EQ(written_liabilities[k], liabilities[first + k]) << k;
        }
        EXPECT_EQ(written_assets[2], written_liabilities[2]);
    }
    EXPECT_GT(liabilities[5], Decimal());

    // The certificate: each saved line with figures under its account, which carries the account's number.
    const Table off_balance_scheme = demo.folder().read(u"templs20");
    const QJsonObject off_balance = file["off_balance"].toObject();
    std::size_t off_balance_lines = 0;
    for (ConstRow saved : demo.folder().read(u"g_130", {.month = 12}).filter(own)) {
        if (!has_amounts(saved, 4, 5)) continue;
        ++off_balance_lines;
        const int line = saved[col::str_num];
        const QString where = path_of(off_balance_scheme, line);
        SCOPED_TRACE(where.toStdString());
        const QJsonArray written_line = off_balance[where].toArray();
        ASSERT_EQ(written_line.size(), 1);
        const QJsonObject attributes = written_line[0].toObject();
        EXPECT_EQ(amount(attributes["НаНачГод"]), saved[col::c[4]]);
        EXPECT_EQ(amount(attributes["НаКонПер"]), saved[col::c[5]]);
        const Table account = off_balance_scheme.filter(equals(col::str_num, line));
        EXPECT_EQ(attributes["НомСчетЗаб"].toString(), account.front()[col::chet].trimmed());
    }
    EXPECT_EQ(std::size_t(off_balance.size()), off_balance_lines);
}

// A school of its own books, and the administration, whose balance has the deposits that it holds in temporary
// disposal.
TEST(TaxServiceDemo, TheBudgetBalancesHoldTheSavedFiguresToTheKopeck) {
    if (QStandardPaths::findExecutable("python3").isEmpty()) GTEST_SKIP() << "no python3 to read the files back";
    for (const auto& [role, whose] : {std::pair{demo::Role::school, demo::school},
                                      std::pair{demo::Role::chief_administrator, demo::administration}}) {
        SCOPED_TRACE(whose.inn.toString().toStdString());
        check_budget_balance(role, whose);
    }
}

// The converter that the export window starts writes what the program's own writer writes of the forms that the
// window ticks, under the settings that the tax service's dialog saved. The window cannot tell it which forms were
// ticked, so it writes all of them: the files of the forms whose names the balance's took go under the next numbers.
TEST(TaxServiceDemo, TheConverterWritesTheFilesOfTheProgramsOwnWriter) {
    TestContext<MadeDemo> demo(demo::Role::culture_house);
    save_december_of(demo.context, std::array{demo::culture_house});
    TaxFileSettings settings = TaxFileSettings::load(demo.context);
    settings.recipient = "2Z";
    settings.final_recipient = "2Z1";
    settings.file_number = "4";
    settings.save(demo.context);

    ExportRun run(demo.context, {.org_id = demo::culture_house.id, .month = 12, .target = ExportTarget::tax_service});
    run.prepare();
    ASSERT_TRUE(run.prepared());
    QStringList forms;
    for (const ShippedForm& form : run.prepared()->shipment.forms) forms << form.param_str;
    const QTemporaryDir by_window, by_converter;
    const Sent written =
        write_tax_service_files(demo.context, settings, run.prepared()->shipment, forms, by_window.path());
    ASSERT_TRUE(written.done);

    const QString inn = demo::culture_house.inn.toString(), year = QString::number(demo.context.year());
    const Sent converted =
        convert(demo.context, parse_converter_call({"fns", by_converter.path() + "/ ", inn + " ", "2Z ", "2Z1 ",
                                                    demo.context.BasePath() + "/ ", year + " "}));
    ASSERT_TRUE(converted.done);
    for (const Message& message : converted.messages) EXPECT_NE(message.title, "Ошибка") << message.text.toStdString();
    const QStringList names = QDir(by_window.path()).entryList(QDir::Files, QDir::Name);
    // The certificate on closing the accounts, the balance, the obligations of its earnings and the debts of both
    // kinds of support, each of both sides, numbered as the dialog said.
    EXPECT_EQ(names.size(), 7);
    for (const QString& name : names) {
        EXPECT_TRUE(name.endsWith(u"0101_4.xml")) << name.toStdString();
        EXPECT_EQ(read_file(QDir(by_converter.path()).filePath(name)), read_file(QDir(by_window.path()).filePath(name)))
            << name.toStdString();
        // The delivered template's root and declaration, and nothing of ours besides.
        EXPECT_FALSE(read_file(QDir(by_window.path()).filePath(name)).contains("<!--")) << name.toStdString();
    }
    // The tables of 0503738 and 0503779 in the order of their names: 738 of the task after the balance of the task;
    // the cash of the earnings after their obligations, and of the task after the balance and the obligations.
    const QString owner = "_2Z_2Z1_" + inn + "980101001_" + QString::number(demo.context.year() + 1) + "0101_";
    const std::pair<QString, const char*> renumbered[]{{"NO_BOUCHR.4" + owner + "5.xml", "0503738"},
                                                       {"NO_BOUCHR.2" + owner + "5.xml", "0503779"},
                                                       {"NO_BOUCHR.4" + owner + "6.xml", "0503779"}};
    QStringList all = names;
    for (const auto& [name, form] : renumbered) {
        all << name;
        const XmlDocument file = XmlDocument::load(QDir(by_converter.path()).filePath(name));
        EXPECT_EQ(file.root().child("Документ").attribute("КНД"), form) << name.toStdString();
    }
    all.sort();
    EXPECT_EQ(QDir(by_converter.path()).entryList(QDir::Files, QDir::Name), all);
}

}  // namespace
}  // namespace zelmina

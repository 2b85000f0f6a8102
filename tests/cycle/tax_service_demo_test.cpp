// The tax service's files of the demo's house of culture, written from its saved December and read back by another
// program's XML parser.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include "app/organisations.h"
#include "exchange/export/export_run.h"
#include "exchange/export/tax_service_files.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

// For each file: the encoding that it declares, which must decode it whole, its form, the attributes of its report
// and, summed exactly, what its elements of accounts and of debts say.
const char* read_back = R"py(
import json, re, sys, xml.etree.ElementTree as ET
from decimal import Decimal
files = {}
for path in sys.argv[1:]:
    raw = open(path, 'rb').read()
    encoding = re.match(rb'<\?xml[^>]*encoding="([^"]+)"', raw).group(1).decode()
    raw.decode(encoding)
    document = ET.fromstring(raw).find('Документ')
    report = document[-1]
    accounts = [[e.get(a) for a in ('НомСчет', 'ОстатокН', 'СредПутН', 'ОстатокК', 'СредПутК')]
                for e in report.iter('НомСчет') if e.get('НомСчет')]
    debts = sum((Decimal(e.get('ЗадКонВсего')) for e in report.iter('ЗадолжСч')), Decimal('0.00'))
    files[path] = {'encoding': encoding, 'form': document.get('КНД'), 'report': report.attrib,
                   'accounts': accounts, 'debts': str(debts)}
print(json.dumps(files, ensure_ascii=False))
)py";

QJsonObject parsed_by_python(const QStringList& files) {
    QProcess python;
    python.start(QStandardPaths::findExecutable("python3"), QStringList{"-c", read_back} + files);
    python.waitForFinished(60'000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

Decimal amount(const QJsonValue& text) {
    return Decimal::parse(text.toString()).value();
}

TEST(TaxServiceDemo, TheInstitutionsFilesHoldItsSavedFiguresToTheKopeck) {
    if (QStandardPaths::findExecutable("python3").isEmpty()) GTEST_SKIP() << "no python3 to read the files back";
    TestContext<MadeDemo> demo(demo::Role::culture_house);
    // December's 0503710 stays beside its separating balance.
    for (int asked = 0; asked < 2; ++asked) demo.dialogs.will_answer("будет удален", Answer::no);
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
    const QJsonObject files = parsed_by_python(sent.files);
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
        }
    }
    EXPECT_EQ(cash_files, 2);
    EXPECT_EQ(debt_files, 4);
}

}  // namespace
}  // namespace zelmina

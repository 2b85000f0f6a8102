// The Keysystems text files of an institution's reports that the recipient reads in its main layout or in its own:
// a few lines of each form put into the house of culture's December, and the lines that its files carry.

#include <QDirIterator>

#include "app/row_terms.h"
#include "base/code_page.h"
#include "exchange/export/export_run.h"
#include "storage/paths.h"
#include "support/context.h"
#include "support/keysystems_settings.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using testing::Contains;
using testing::ElementsAre;

// The house of culture keeps its state assignment under the first of its two rows, what it earns under the second.
constexpr int assignment = demo::culture_house.id, earnings = demo::culture_house.id + 1;

class InstitutionTexts : public testing::Test {
protected:
    InstitutionTexts() { culture_house_sends_to_keysystems(t); }

    // The December rows of a form's table, in place of those that the demo has.
    void december(QStringView table, const Columns& columns, const Lines& lines) {
        const Table structure = t.folder().read(table);
        Columns all{col::org_id, col::month_n};
        all.insert(all.end(), columns.begin(), columns.end());
        Lines rows;
        for (const std::string& line : lines) rows.push_back(line);
        const Table added = rows_of(structure, all, rows);
        t.folder().transact([&](Transaction& change) {
            change.erase(table, {.where = equals(col::month_n, 12)});
            change.append(table, added);
        });
    }

    // The forms of these tables prepared and sent.
    Sent sent(std::initializer_list<QStringView> tables) {
        ExportRun run(t.context, {.org_id = assignment, .month = 12, .target = ExportTarget::keysystems});
        for (std::size_t k = 0; k < run.forms().size(); ++k) {
            const QString table = run.forms()[k].form.param_str;
            run.tick(k, std::ranges::any_of(
                            tables, [&](QStringView each) { return table.compare(each, Qt::CaseInsensitive) == 0; }));
        }
        run.prepare();
        EXPECT_TRUE(run.prepared()) << run.hints().join("\n").toStdString();
        if (!run.prepared()) return {};
        const Sent done = run.send({outbox.path()});
        EXPECT_TRUE(done.done) << testing::PrintToString(t.dialogs.messages);
        return done;
    }

    std::vector<std::string> lines(const QString& file) const {
        QDirIterator found(outbox.path(), {file}, QDir::Files, QDirIterator::Subdirectories);
        std::vector<std::string> read;
        if (!found.hasNext()) return read;
        for (const QString& line : decode(read_file(found.next()), CodePage::windows_1251).split("\r\n")) {
            read.push_back(line.toStdString());
        }
        return read;
    }

    void put_december();

    DemoContext t{demo::Role::culture_house};
    QTemporaryDir outbox;
};

// The lines of the house's December that the tests put in place of the demo's.
void InstitutionTexts::put_december() {
    const std::string a = std::to_string(assignment) + "|12|", e = std::to_string(earnings) + "|12|";
    december(
        u"g1_295",
        {col::str_num, col::k_name, col::c[3], col::c[4], col::c[5], col::c[6], col::c[7], col::c[8], col::calc_mark},
        {a + "20|По денежным обязательствам получателей бюджетных средств|0|1500.5|0|1000|0|500.5|F",
         a + "900|Итого|0|1500.5|0|1000|0|500.5|T"});
    december(u"g2_295", {col::str_num, ColumnName(u"st"), col::c[2], col::c[3], col::calc_mark},
             {a + "225|225|1|500.5|F"});
    december(u"g_768",
             {col::rasdel, col::str_num, col::chet, col::k_name, col::c[4], col::c[5], col::c[6], col::c[7], col::c[8],
              col::c[9], col::c[10], col::c[11], col::calc_mark},
             {e + "1|10|010100000|Основные средства (балансовая стоимость), всего|120000|30000|0|0|0|0|0|150000|T",
              e + "1|13|010130000|иное движимое имущество учреждения|120000|30000|0|0|0|0|0|150000|F"});
    december(u"g_771",
             {col::rasdel, col::chet, col::kod, col::str_num, col::c[2], col::c[3], col::c[4], col::c[5], col::c[6],
              col::calc_mark},
             {e + "3|221521000|00001060100000000520|221521000|60000|Облигации|01|90000224|АО «Озерный банк»|F",
              e + "9|Всего||888888888|60000|||||T"});
    december(u"k_737",
             {col::rasdel, col::str_num, ColumnName(u"str_num1"), ColumnName(u"str_kod"), col::k_name, col::c[4],
              col::c[5], col::c[6], col::c[7], col::c[8], col::c[9], col::c[10], col::calc_mark},
             {a + "1|10|10||Доходы, всего|1000|900|0|0|0|900|100|T",
              a + "1|40|40|131|Доходы от оказания услуг (работ), компенсаций затрат|1000|900|0|0|0|900|100|F",
              a + "2|200|201|111|Фонд оплаты труда учреждений|800|750|0|0|0|750|50|F"});
    december(u"k_723",
             {col::rasdel, col::str_num, ColumnName(u"str_kod"), col::k_name, col::c[4], col::c[5], col::calc_mark},
             {a + "2|210|210|за счет оплаты труда и начислений на выплаты по оплате труда|5000.5|4000|F"});
    december(
        u"g_762",
        {col::str_num, col::kod, col::k_name, ColumnName(u"ed_izm"), col::c[4], col::c[5], col::c[6], col::c[7],
         col::c[8], col::c[9], col::calc_mark},
        {a + "1|900400О.99.0.ББ72АА00001|Организация и проведение культурно-массовых мероприятий|ед|40|220000|38|209000|2||F",
         a + "888888|Итого|||40|220000|38|209000|2||T"});
    december(
        u"g2_769",
        {ColumnName(u"dk"), ColumnName(u"rasdeln"), col::rasdel, ColumnName(u"rasdell"), col::kod, ColumnName(u"kodbk"),
         col::c[2], col::c[3], col::c[4], col::c[5], col::c[6], col::c[7], col::c[8], col::str_num, col::calc_mark},
        {e + "к|2|0|2|030226000|90108010220100590244|1200|112026|122026|9801000221|ООО «Сценические технологии»|01|Нет средств|1|F",
         e + "к|2|4|0|Всего||1200|||||||888|T"});
    december(u"g3_775",
             {col::rasdel, col::str_num, col::chet, ColumnName(u"kodbk"), col::c[2], col::c[3], col::c[4], col::c[5],
              col::c[6], col::kod, ColumnName(u"kod_name"), col::calc_mark},
             {a + "2|1|450213226|90108010220100590244|50000|40000|10000|102026|032027|03|Сверх плана|F"});
    december(
        u"k_7103",
        {col::str_num, col::chet, col::kod, col::rasd, ColumnName(u"eco_st"), col::c[4], col::c[5], col::calc_mark},
        {a + "10|440110131|90108010000000000000|0801|226|3500.25|0|F"});
}

// The court decisions, the non-financial assets and the investments go in the main layout, the kind of support first
// on each line: before, the template had no lines of them and the export of these forms failed as a whole.
TEST_F(InstitutionTexts, TheMainLayoutCarriesCourtDecisionsAssetsAndInvestments) {
    put_december();
    const Sent done = sent({u"g1_295", u"g2_295", u"g_768", u"g_771"});
    EXPECT_THAT(done.files, ElementsAre("0503295Y01.txt", "0503768Y01.txt", "0503771Y01.txt"));
    const std::vector<std::string> header{"РДТ=01.01.2027", "ВИД=15", "ИСТ=79", "ПРД=5", "ВБ=15"};
    const auto with_header = [&](std::vector<std::string> body) {
        body.insert(body.begin(), header.begin(), header.end());
        return body;
    };
    // Not executed at the start 0, taken 1 500.50, executed 1 000, left 500.50; of them one writ of 500.50 on 225.
    EXPECT_EQ(lines("0503295Y01.txt"),
              with_header({"ТБ=01|", "ГМЗ|20|0|1500.5|0|1000|0|500.5|", "ГМЗ|900|0|1500.5|0|1000|0|500.5|", "ТБ=02|",
                           "ГМЗ|225|225|1|500.5|", "ТБ=03|", ""}));
    // Section 1 by the line and its account, the line of the group too; sections 2 and 3 are empty.
    EXPECT_EQ(lines("0503768Y01.txt"),
              with_header({"ТБ=01|", "ПДД|10|010100000|120000|30000|0|0|0|0|0|150000|",
                           "ПДД|13|010130000|120000|30000|0|0|0|0|0|150000|", "ТБ=02|", "ТБ=03|", "ТБ=04|", ""}));
    // The bonds bought from what the house earns, without the grand total, which the recipient sums.
    EXPECT_EQ(
        lines("0503771Y01.txt"),
        with_header({"ТБ=01|", "ПДД|3|221521000|00001060100000000520|60000|Облигации|01|90000224|АО «Озерный банк»|",
                     "ТБ=02|", ""}));
}

// The forms of several parts go in the recipient's own layout: a header with the form's code and the type of the
// institution, then each part between its marks.
TEST_F(InstitutionTexts, TheInternalLayoutCarriesEachPartOfTheInstitutionsForms) {
    put_december();
    const Sent done = sent({u"k_737", u"k_723", u"g_762", u"g2_769", u"g3_775", u"k_7103"});
    EXPECT_THAT(done.files, testing::UnorderedElementsAre("0503737Y01.txt", "0503723Y01.txt", "0503710Y01.txt",
                                                          "0503762Y01.txt", "0503775Y01.txt", "0503769кY01.txt"));
    const auto header = [](const char* form) {
        return std::vector<std::string>{
            "ВФ=6",        "КБП=79",        "ВБ=15",         std::string("КФ=") + form,
            "ПРД=1",       "ДФ=01.01.2026", "ДТ=01.01.2027", "REPORTS_ATR_TYPE_ORG=Бюджетный",
            "Дом культуры"};
    };
    const auto with_header = [&](const char* form, std::vector<std::string> body) {
        std::vector<std::string> all = header(form);
        all.insert(all.end(), body.begin(), body.end());
        return all;
    };
    // The plan of the state assignment by its sections; the total of the incomes has no code of analytics, and an
    // empty text of this form stays empty.
    EXPECT_EQ(
        lines("0503737Y01.txt"),
        with_header("0503737G", {"ТБ=01|", "ГМЗ|10||1000|900|0|0|0|900|100|", "ГМЗ|40|131|1000|900|0|0|0|900|100|",
                                 "ТБ=02|", "ГМЗ|200|111|800|750|0|0|0|750|50|", "ТБ=03|", "ТБ=04|", "ТБ=05|", ""}));
    EXPECT_EQ(lines("0503723Y01.txt"),
              with_header("0503723G", {"ТБ=01|", "ГМЗ|210|210|5000.5|4000|", "ТБ=02|", "ТБ=03|", ""}));
    // Section 2 of the closing certificate: what was charged to the cost of services.
    EXPECT_EQ(lines("0503710Y01.txt"),
              with_header("0503710G_КБК", {"ТБ=01|", "ТБ=02|", "ГМЗ|440110131|90108010000000000000|0801|226|3500.25|0|",
                                           "ТБ=03|", ""}));
    // The service numbered by the export, its empty reason as "-", without the total.
    EXPECT_EQ(lines("0503762Y01.txt"),
              with_header("0503762G", {"ТБ=01|",
                                       "ГМЗ|001|900400О.99.0.ББ72АА00001|Организация и проведение культурно-массовых "
                                       "мероприятий|ед|40|220000|38|209000|2|-|",
                                       "ТБ=02|", ""}));
    // Section 3, the obligations above the plan: 50 000 taken, 40 000 of them in the plan, 10 000 above it.
    EXPECT_EQ(lines("0503775Y01.txt"),
              with_header("0503775G", {"ТБ=01|", "ТБ=02|", "ТБ=03|",
                                       "ГМЗ|2|450213226|90108010220100590244|50000|40000|10000|102026|032027|03|",
                                       "ТБ=04|", "ТБ=05|", ""}));
    // The overdue creditor of part 2, by the budget code with no administrator and the account without its first
    // digit, the reason named as its classifier names code 01; no debtor, so no debtors' file.
    EXPECT_EQ(lines("0503769кY01.txt"),
              with_header("0503769G_K_КБК",
                          {"ТБ=01|", "РД=1|", "РД=2|", "РД=3|", "ТБ=02|",
                           "ПДД|0000801022010059024430226000|1200|112026|122026|9801000221|ООО «Сценические "
                           "технологии»|01|Нарушение контрагентом сроков исполнения обязательств по контракту "
                           "(договору)|",
                           "ТБ=03|", ""}));
}

// The closing certificate of the liquidation balance and the measures of the subsidies go in the internal layout
// alone: the main layout leaves them to it, as it leaves 0503710.
TEST_F(InstitutionTexts, TheLiquidationClosingAndTheMeasuresGoInTheInternalLayoutOnly) {
    const std::string a = std::to_string(assignment) + "|12|";
    december(u"klik_710",
             {ColumnName(u"rasds"), col::rasdel, col::str_num, col::chet, col::kod, col::c[2], col::c[3], col::c[4],
              col::c[5], col::c[6], col::c[7], col::c[8], col::c[9], col::c[10], col::c[11], col::c[12], col::c[13],
              col::calc_mark},
             {a + "1|2|20|401110000|90108010000000000000|0|0|0|0|1500.5|0|0|0|0|0|0|0|F"});
    december(u"g_766",
             {col::str_num, ColumnName(u"st_name"), col::cst, col::k_name, col::c[4], col::c[5], ColumnName(u"c60"),
              ColumnName(u"c6"), ColumnName(u"c7"), col::calc_mark},
             {a + "1|Субсидия на ремонт|0110000001|Ремонт кровли|500000|450000|50000|01|Торги|F",
              a + "2|Всего||Итого|500000|450000|50000|||T"});
    const Sent done = sent({u"klik_710", u"g_766"});
    EXPECT_THAT(done.files, ElementsAre("0503810Y01.txt", "0503766Y01.txt"));
    const auto with_header = [](const char* form, std::vector<std::string> body) {
        std::vector<std::string> all{"ВФ=6",        "КБП=79",        "ВБ=15",         std::string("КФ=") + form,
                                     "ПРД=1",       "ДФ=01.01.2026", "ДТ=01.01.2027", "REPORTS_ATR_TYPE_ORG=Бюджетный",
                                     "Дом культуры"};
        all.insert(all.end(), body.begin(), body.end());
        return all;
    };
    // Section 1: the 1 500.50 of the closing entries on the debit of 401 11.
    EXPECT_EQ(lines("0503810Y01.txt"),
              with_header("0503810G_КБК", {"ТБ=01|", "ГМЗ|401110000|90108010000000000000|0|0|0|0|1500.5|0|0|0|0|0|0|0|",
                                           "ТБ=02|", "ТБ=03|", ""}));
    // Approved 500 000, executed 450 000, 50 000 not, for the reason 01; the total stays behind.
    EXPECT_EQ(lines("0503766Y01.txt"),
              with_header("0503766G",
                          {"ТБ=01|", "ГМЗ|Субсидия на ремонт|0110000001|Ремонт кровли|500000|450000|50000|01|Торги|",
                           "ТБ=02|", ""}));
}

}  // namespace
}  // namespace zelmina

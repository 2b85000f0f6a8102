#include "base/code_page.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "exchange/keysystems/text_files.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::HasSubstr;

const Fields template_fields{text_field(ColumnName(u"kodf"), 20),    text_field(ColumnName(u"kod"), 20),
                             text_field(ColumnName(u"vbd"), 1),      text_field(ColumnName(u"fil"), 254),
                             number_field(col::str_num, 4),          text_field(ColumnName(u"const"), 254),
                             text_field(ColumnName(u"fil0"), 20),    text_field(ColumnName(u"pole"), 254),
                             text_field(ColumnName(u"dopusl"), 254), text_field(ColumnName(u"uppole"), 254),
                             text_field(ColumnName(u"upusl"), 254),  text_field(ColumnName(u"ord"), 254),
                             text_field(ColumnName(u"mproc"), 20),   text_field(ColumnName(u"pri"), 40)};

TEST(KeysystemsText, ValuesAreWrittenAsTheRecipientReadsThem) {
    const QString long_text(300, u'ж');
    const std::vector<std::pair<Value, QString>> cases{{Decimal::scaled(125, 1), "12.5"},
                                                       {Decimal::scaled(1256, 2), "12.56"},
                                                       {Decimal::scaled(1205, 2), "12.05"},
                                                       {12, "12"},
                                                       {0, "0"},
                                                       {Decimal::scaled(2999, 3), "3.0"},
                                                       {Decimal::scaled(-71, 1), "-7.1"},
                                                       {Decimal::scaled(-1200, 2), "-12"},
                                                       {"  ", "-"},
                                                       {" Школа № 5 ", "Школа № 5"},
                                                       {"a|b\r\nc", "a b  c"},
                                                       {long_text, long_text.left(250)},
                                                       {Value(), "-"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(keysystems_text(value, "c4"), text) << value.to_string().toStdString();
    EXPECT_THAT(error_of([] { keysystems_text(QDate(2026, 3, 31), "dat_doc"); }), HasSubstr("dat_doc"));
    EXPECT_THAT(error_of([] { keysystems_text(true, "priz"); }), HasSubstr("priz"));
}

class KeysystemsTemplateTest : public testing::Test {
protected:
    static Table template_of(const Lines& lines) { return table_of(template_fields, lines); }

    const KeysystemsHeader header{.rdt = "01.04.2026", .vid = "4", .ist = "12345", .prd = "3", .vb = "05"};
    const ExportTables tables{
        {"src", table_of({text_field(col::kod, 20), number_field(ColumnName(u"c4"), 19, 3),
                          number_field(col::rasdel, 2), logical_field(col::calc_mark), number_field(col::str_num, 6)},
                         {"B|12.5|1|F|20", "A|2.999|1|F|10", "C|0|2|F|30", "T|-7.1|1|T|90"})}};
};

TEST_F(KeysystemsTemplateTest, HeaderKeysFilterOrderFixUpProjectionAndUpdateMakeTheLines) {
    // kodf|kod|vbd|fil|str_num|const|fil0|pole|dopusl|uppole|upusl|ord|mproc
    const KeysystemsTemplate text(template_of({
        "05.03999|0503999|1|k999|1|ВБ=99|||||||",
        "05.03999|0503999|1|k999|2| ВИД=7|||||||",
        "05.03999|0503999|1|k999|3||src.dbf|kod, c4 as summa, str_num|and rasdel = 1|kod = '***'|summa < 0|kod|ff172",
        "05.03999|0503999|1|k999|4||SRC|kod|and rasdel = 5|||kod|",
        "05.03999|0503999|1|k999|5||absent|kod||||kod|",
        "05.03999|0503999|1|k999|6|КОН|||||||",
        "05.04000|0503400|1|k400|1|ВБ=|||||||",
    }));
    const auto forms = text.forms_of({"K999"});
    ASSERT_EQ(forms.size(), 1);
    const KeysystemsText file = text.write(forms.front(), tables, header, "M", "01", {});
    EXPECT_EQ(file.name, "0503999M01.txt");
    EXPECT_EQ(file.rows, 3);
    EXPECT_EQ(file.source_tables, QStringList{"src"});
    // Rows of section 1 by code, numbered by the fix-up; the negative total's code masked by the update.
    EXPECT_EQ(decode(file.bytes, CodePage::windows_1251),
              u"ВБ=05\r\nВИД=7\r\nA|3.0|1|\r\nB|12.5|2|\r\n***|-7.1|3|\r\nКОН\r\n"_s);
}

TEST_F(KeysystemsTemplateTest, AFormThatSelectsNothingHasNoFileAndAFaultNamesTheForm) {
    const KeysystemsTemplate empty(
        template_of({"0503999|0503999|1|k999|1|ВБ=|||||||", "0503999|0503999|1|k999|2||src|kod|and rasdel = 7||||"}));
    const KeysystemsText nothing = empty.write(empty.forms_of({"k999"}).at(0), tables, header, "M", "01", {});
    EXPECT_EQ(nothing.rows, 0);
    EXPECT_TRUE(nothing.source_tables.isEmpty());

    for (const Lines& faulty : {Lines{"0503999|0503999|1|k999|1||src|kod||||kod|ff999"},
                                Lines{"0503999|0503999|1|k999|1||src|kod|and nosuch = 1||||"},
                                Lines{"0503999|0503999|1|k999|1||src|kod, ctod('01.01.2026') as d||||kod|"}}) {
        const KeysystemsTemplate text(template_of(faulty));
        EXPECT_THAT(error_of([&] { text.write(text.forms_of({"k999"}).at(0), tables, header, "M", "01", {}); }),
                    HasSubstr("0503999"));
    }
}

TEST_F(KeysystemsTemplateTest, SettlementAndMultiPartFormsAreLeftToTheirOwnWriters) {
    const KeysystemsTemplate text(
        template_of({"0503725|0503725|1|kdoh_125|1|ВБ=|||||||", "0503128b|0503128b|1|kdoh_125|1|ВБ=|||||||",
                     "0503124|0503124|1|kdoh_125|1|ВБ=|||||||"}));
    QStringList elsewhere;
    const auto forms = text.forms_of({"kdoh_125"}, &elsewhere);
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms.front().kodf, "0503124");
    EXPECT_EQ(elsewhere, (QStringList{"0503128b", "0503725"}));
}

class KeysystemsSettingsTest : public testing::Test, public StarterContext {};

TEST_F(KeysystemsSettingsTest, AllNineValuesAreSharedThroughTheYearFolder) {
    const KeysystemsSettings saved{"5", "01.01.2027", "15", "1234567890", "02", "10", "9801", "901", "Школа\r\n№ 5"};
    saved.save(context);
    const KeysystemsSettings read = KeysystemsSettings::load(station("PC2", "boris"));
    EXPECT_EQ(read.form_fk_vb, "10");
    EXPECT_EQ(read.form_fk_krn, "9801");
    EXPECT_EQ(read.form_fk_rkr, "901");
    EXPECT_EQ(read.form_fk_org, "Школа  № 5");
    EXPECT_EQ(read.form_fk_ist, "1234567890");
    EXPECT_TRUE(read.is_complete());
    EXPECT_FALSE(KeysystemsSettings{}.is_complete());
}

TEST_F(KeysystemsSettingsTest, OfferedValuesFollowTheMonthAndTheOrganisation) {
    Settings& settings = context.settings;
    settings.qmembud.kodb_bud = "9800";
    settings.qmembase.month_bas = 12;
    settings.qmembase.set_type(OrganisationType::budgets);
    const KeysystemsSettings own = KeysystemsSettings{}.offered(context, "9800", ControlPeriod::annual);
    EXPECT_EQ(own.form_fk_rdt, u"01.01.%1"_s.arg(context.year() + 1));
    EXPECT_EQ(own.form_fk_prd, "5");
    EXPECT_EQ(own.form_fk_vid, "5");
    EXPECT_EQ(own.form_fk_vb, "05");
    EXPECT_EQ(own.form_fk_vv, "01");

    settings.qmembase.month_bas = 9;
    settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::rural_settlement);
    const KeysystemsSettings saved{.form_fk_vid = "1", .form_fk_vv = "03", .form_fk_vb = "77"};
    const KeysystemsSettings rural = saved.offered(context, "9801000016", ControlPeriod::half_yearly);
    EXPECT_EQ(rural.form_fk_rdt, u"01.10.%1"_s.arg(context.year()));
    EXPECT_EQ(rural.form_fk_prd, "4");
    EXPECT_EQ(rural.form_fk_vid, "БС");  // the source kind never keeps a saved one
    EXPECT_EQ(rural.form_fk_vb, "77");
    EXPECT_EQ(rural.form_fk_vv, "03");
}

}  // namespace
}  // namespace zelmina

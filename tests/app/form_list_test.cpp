#include "app/form_list.h"

#include "app/composition.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr TextColumn form_num{u"form_num"}, form_name{u"form_name"}, form_stat{u"form_stat"}, exp_stat{u"exp_stat"};
constexpr TextColumn f_chet{u"f_chet"}, dk{u"dk"}, vfo{u"vfo"};
constexpr FlagColumn show_flag{u"show_flag"}, voc_adm{u"voc_adm"}, voc_adm1{u"voc_adm1"}, kv_inc{u"kv_inc"};
constexpr IntColumn rasdeln{u"rasdeln"};

struct FormListTest : testing::Test, StarterContext {
    Membase& settings = context.settings.qmembase;

    const FormList& rebuilt() {
        context.rebuild_forms();
        return context.forms();
    }

    Lines keys_under(QStringView parent) const {
        Lines keys;
        for (const FormRow* form : context.forms().children(parent)) keys.push_back(form->form_num.toStdString());
        return keys;
    }

    void drop(QStringView table) const {
        folder().transact([&](Transaction& change) { change.drop(table); });
    }
};

TEST_F(FormListTest, TheCatalogueIsATreeWhoseTablesExist) {
    const FormList& forms = context.forms();
    EXPECT_THAT(keys_under(u""), ElementsAre("voc", "schem", "schema", "сschem", "0503m", "0503kv", "0503kons", "0503a",
                                             "FData", "FSet"));
    EXPECT_EQ(keys_under(u"0503kv").front(), "0503324");
    EXPECT_EQ(keys_under(u"0503a").front(), "0503295");
    EXPECT_EQ(forms.at(u"0503324").ord, 132);
    EXPECT_EQ(forms.at(u"0503160xls").form_type, 7);

    for (const FormRow& form : forms.rows()) {
        SCOPED_TRACE(form.form_num.toStdString());
        EXPECT_EQ(forms.find(form.form_num), &form);
        EXPECT_TRUE(form.class_name != NodeClass::f_voc || folder().has(form.param_str));
        EXPECT_TRUE(form.sxema.isEmpty() || folder().has(form.sxema));
        EXPECT_EQ(form.voc.isEmpty(), form.form_voc.isEmpty());
        EXPECT_EQ(form.is_report(), !form.kodform.isEmpty());

        // Saving one form must never replace the rows of another.
        for (const FormRow& other : forms.rows()) {
            if (!form.is_report() || &other == &form || other.param_str != form.param_str) continue;
            EXPECT_TRUE(!form.selector.empty() && form.selector != other.selector) << other.form_num.toStdString();
        }
    }
}

// The forms that the shared mechanisms treat apart, named by their numbers as the mechanisms once named them.
TEST_F(FormListTest, TheHandlingFallsToTheFormsThatSharedMechanismsTreatApart) {
    using enum FormHandling::Marks;
    using enum FormHandling::Stamps;
    put(u"templ25", {col::chet, col::calc_mark}, {"140110151|F"});
    put(u"org", {col::inn, col::plat_mark}, {"1|БД"});
    folder().transact([&](Transaction& change) { change.create(u"m_125", table_of({text_field(f_chet, 9)}, {})); });
    int accounts = 0, summed = 0;
    for (const FormRow& form : rebuilt().rows()) {
        SCOPED_TRACE(form.form_num.toStdString());
        const FormHandling& handling = form.handling;
        EXPECT_EQ(handling.sum_of_budgets, form.form_num.contains(u"05033") && !form.form_num.contains(u"387"));
        EXPECT_EQ(form.is_account(), one_of(form.parent_n, u"0503125", u"0503725"));
        accounts += form.is_account();
        summed += handling.sum_of_budgets;
        if (!form.is_report()) continue;

        const QString& code = form.kodform;
        EXPECT_EQ(handling.usual_import, code == u"0503120");
        EXPECT_EQ(handling.import_opens_on_control_line, code == u"0503769");
        EXPECT_EQ(handling.import_marks, one_of(code, u"0503169", u"0503769")   ? line_999
                                         : one_of(code, u"0503175", u"0503775") ? lines_with_3_or_8
                                                                                : by_column);
        EXPECT_EQ(handling.stamps, one_of(code, u"0503125", u"0503725")   ? by_account
                                   : one_of(code, u"0503169", u"0503769") ? by_section_and_side
                                   : one_of(code, u"0503172", u"0503772") ? by_section
                                                                          : whole);
    }
    EXPECT_EQ(accounts, 1);
    EXPECT_GT(summed, 30);
}

TEST_F(FormListTest, AFormIsFoundByItsTablesAndKnowsItsCodeAndRows) {
    const FormList& forms = context.forms();
    EXPECT_EQ(forms.find_report(u"KRAS_127")->form_voc, "FVoc_Ras_cl");
    EXPECT_EQ(forms.find_editor(u"templ27")->form_num, "FVoc_127");
    EXPECT_EQ(forms.at(u"pril9").kodform, "pril4");
    EXPECT_EQ(forms.at(u"0503164").kodform, "0503164");

    Table rows = table_of({text_field(dk, 2), integer_field(rasdeln)}, {" к|1", "д|1", "к|2", "|0"});
    const RowSelector& creditors = forms.at(u"0503769.1_к").selector;
    creditors.mark(rows[3]);
    EXPECT_THAT(lines_of(rows.filter([&](ConstRow row) { return creditors.matches(row); })),
                ElementsAre(" к|1", "к|1"));
}

// The accounts of 0503125 share one table: a calculation of one of them is told by its own account.
TEST_F(FormListTest, AnAccountsFormIsFoundByItsAccount) {
    put(u"templ25", {col::chet, col::calc_mark}, {"140110151|F", "120551660|F"});
    put(u"org", {col::inn, col::plat_mark}, {"1|БД"});
    folder().transact([&](Transaction& change) { change.create(u"m_125", table_of({text_field(f_chet, 9)}, {})); });
    const FormList& forms = rebuilt();
    EXPECT_EQ(forms.find_report(u"m_125", {}, u"120551660")->selector.f_chet, "120551660");
    EXPECT_EQ(forms.find_report(u"m_125", {}, u"140110151 ")->selector.f_chet, "140110151");
    EXPECT_EQ(forms.find_report(u"m_125", {}, u"130404000"), nullptr);
    EXPECT_EQ(forms.find_report(u"m_125")->selector.f_chet, "140110151");
}

TEST_F(FormListTest, MessagesNameAFormAsTheTreeDoesWithItsNumber) {
    const struct {
        const char* form_num;
        const char* caption;
    } cases[] = {
        {"0503127_r", "0503127-РАСХОДЫ"},
        {"b_0503130", "ф.0503130 Баланс главного распорядителя, распорядителя, получателя"},
        {"0503110gr3", "ф.0503110.3 (Справка по заключению счетов бюджетного учета / Раздел 3)"},
        {"0503184", "ф.0503184(Справка о суммах консолидируемых поступлений)"},
    };
    for (const auto& [form_num, caption] : cases) {
        EXPECT_EQ(context.forms().at(QString::fromUtf8(form_num)).caption().toStdString(), caption) << form_num;
    }
}

TEST_F(FormListTest, StatusesDecideWhatIsShownAndExported) {
    using enum OrganisationType;
    using enum BudgetLevel;
    const struct {
        OrganisationType type;
        BudgetLevel kind;
        QStringView form;
        bool shown, exported;
    } cases[] = {{administrator, region, u"pril9", true, true},
                 {administrator, city_district, u"pril9", false, false},
                 {financial_body, city_district, u"pril9", false, false},
                 {financial_body, city_district, u"0503317_d", true, true},
                 {financial_body, municipal_district, u"0503317_d", false, false},
                 {financial_body, municipal_district, u"0503124_d", true, true},
                 {recipient, none, u"0503124_d", false, true},
                 {budgets, none, u"FVoc_317", true, false},
                 {financial_body, city_district, u"FVoc_3", false, false},
                 {recipient, none, u"FVoc_Org", true, false},
                 {budgets, none, u"0503169.1_д", true, true},
                 {budgets, none, u"0503169", true, false},
                 {recipient, none, u"0503369.1_д", false, false}};
    for (const auto& [type, kind, form, shown, exported] : cases) {
        settings.set_type(type, kind);
        const FormRow& row = rebuilt().at(form);
        EXPECT_EQ(std::pair(row.form_inc, row.exp_inc), std::pair(shown, exported))
            << settings.orgtyp_bas << '(' << settings.vidbud_bas << ") " << row.form_num.toStdString();
    }
}

TEST_F(FormListTest, Form177EndedInNovember2018) {
    for (const auto& [year, month, report, scheme] :
         {std::tuple{2018, 11, true, true}, {2018, 12, false, true}, {2019, 1, false, false}}) {
        settings.god_bas = year;
        settings.month_bas = month;
        EXPECT_EQ(rebuilt().find(u"0503177") != nullptr, report);
        EXPECT_EQ(context.forms().find(u"FVoc_177") != nullptr, scheme);
    }
}

TEST_F(FormListTest, AccountsComeFromTheSchemeWhenSomebodyMakesTheForm) {
    put(u"templ25", {col::chet, col::calc_mark}, {"140110151|F", "итого|T", "|F", " 130404000|F"});
    const Table saved = table_of({text_field(f_chet, 9)}, {"130404000"});
    folder().transact([&](Transaction& change) { change.create(u"m_125", saved); });
    put(u"org", {col::inn, col::plat_mark}, {"1|ГМЗ"});
    EXPECT_THAT(rebuilt().children(u"0503125"), IsEmpty());

    put(u"org", {col::inn, col::plat_mark}, {"1|БД"});
    const FormRow account = rebuilt().at(u"130404000", u"0503125");
    EXPECT_THAT(keys_under(u"0503125"), ElementsAre("140110151", "130404000"));
    EXPECT_EQ(account.label(), "0503125   130404000");
    EXPECT_EQ(account.selector.f_chet, "130404000");
    EXPECT_EQ(account.kodform, "0503125");
    EXPECT_TRUE(account.form_inc && !account.exp_inc);
    EXPECT_THAT(lines_of(folder().read(u"templ25"), {show_flag}), ElementsAre("F", "F", "F", "T"));

    write_file(resolve_path(files.year_path(), "m_125.dbf"), "damaged");
    EXPECT_EQ(rebuilt().children(u"0503125").size(), 2u);
}

TEST_F(FormListTest, KindsOfSupportPassFromFormsToTheirSchemesAndGroups) {
    put(u"org_vbd", {TextColumn{u"vbd"}, TextColumn{u"ot_form"}, TextColumn{u"ot_form1"}},
        {"1|0503127b|", "2|0503721|", "4|0503737|0503721"});
    const FormList& forms = rebuilt();
    EXPECT_EQ(forms.at(u"0503721").inoe, ",2,3,4");
    EXPECT_EQ(forms.at(u"FVoc_721").inoe, ",2,3,4");
    EXPECT_EQ(forms.at(u"0503a").inoe, ",2,3,4");
    EXPECT_EQ(forms.at(u"0503127b_d").inoe, ",1");
    EXPECT_EQ(forms.at(u"0503124_d").inoe, "");

    drop(u"org_vbd");
    EXPECT_EQ(rebuilt().at(u"0503721").inoe, "");
}

TEST_F(FormListTest, TheCompositionTableReplacesStatusesButNotYetTheFlags) {
    put(u"klassot", {form_num, form_stat, exp_stat, voc_adm1},
        {"|5|5|NULL", "0503121|2,3||NULL", "0503121|1|1|NULL", "0503117_d|4|4|NULL", "0503117_r|4|4|T"});

    EXPECT_EQ(rebuilt().at(u"0503121").org_type, "2,3*");
    EXPECT_TRUE(context.forms().at(u"0503121").form_inc);
    EXPECT_THAT(lines_of(folder().read(u"klassot"), {voc_adm1}), ElementsAre("NULL", "NULL", "NULL", "F", "T"));

    context.update_formlist();
    EXPECT_FALSE(context.forms().at(u"0503121").form_inc);
}

TEST_F(FormListTest, TheCompositionWrittenFromTheCatalogueIsTheDeliveredOne) {
    const Table delivered = folder().read(u"klassot");
    drop(u"klassot");
    const FormList forms = rebuilt();
    folder().transact([&](Transaction& change) { change.create(u"klassot", delivered); });

    ot_list(folder(), forms, settings);
    const Table written = folder().read(u"klassot", {.where = [](ConstRow row) { return row[form_num] != u"pril9"; }});
    const Columns compared{form_num, col::calc_mark, form_stat, exp_stat, vfo, kv_inc, voc_adm};
    EXPECT_THAT(lines_of(written, compared), testing::ContainerEq(lines_of(delivered, compared)));
    EXPECT_EQ(written.front()[form_name], "БЮДЖЕТНАЯ ОТЧЕТНОСТЬ");
}

}  // namespace
}  // namespace zelmina

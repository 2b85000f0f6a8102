/*
 * Checks the catalogue of forms that the context builds from its settings and the tables of its
 * folder: the tree, the lookups, the flags that show and export a form, and the composition table
 * written back from the list. A test puts tables such as templ25, org or klassot, or changes the
 * settings, then calls rebuilt() and reads the rows; the order matters, because the rows get their
 * values during the rebuild. Statuses from klassot take one step more, since they reach the flags
 * with update_formlist(). ot_list() goes the other way, from a finished list to a new klassot,
 * which the tests read back from the folder.
 */
#include "app/form_list.h"

#include "app/composition.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::Pair;

constexpr TextColumn form_num{u"form_num"}, form_name{u"form_name"}, form_stat{u"form_stat"}, exp_stat{u"exp_stat"};
constexpr TextColumn f_chet{u"f_chet"}, dk{u"dk"}, vfo{u"vfo"};
constexpr FlagColumn show_flag{u"show_flag"}, voc_adm{u"voc_adm"}, voc_adm1{u"voc_adm1"}, kv_inc{u"kv_inc"};
constexpr IntColumn rasdeln{u"rasdeln"};

struct FormListTest : testing::Test, StarterContext {
    // A reference to the context's own settings: a type, year or month set through it is what the
    // next rebuild reads. A copy would leave the rebuild with the old values.
    Membase& settings = context.settings.qmembase;

    // The result refers to the context's list and is no snapshot. Where a test needs values from
    // before a further rebuild, it copies them, as the month test does with its map of flags.
    const FormList& rebuilt() {
        context.rebuild_forms();
        return context.forms();
    }

    // Reads the list as it stands and rebuilds nothing, so a test that changes tables or settings
    // calls rebuilt() first. The keys keep the order in which children() gives the rows.
    Lines keys_under(QStringView parent) const {
        Lines keys;
        for (const FormRow* form : context.forms().children(parent)) keys.push_back(form->form_num.toStdString());
        return keys;
    }

    // The drop runs in a transaction of its own, so the table is gone from the folder before the
    // next rebuild reads it.
    void drop(QStringView table) const {
        folder().transact([&](Transaction& change) { change.drop(table); });
    }
};

TEST_F(FormListTest, TheCatalogueIsATreeWhoseTablesExist) {
    const FormList& forms = context.forms();
    // An empty parent selects the roots. The matcher is ordered, so a root that moves fails here
    // just as one that is lost or added.
    EXPECT_THAT(keys_under(u""), ElementsAre("voc", "schem", "schema", "сschem", "0503m", "0503kv", "0503kons", "0503a",
                                             "FData", "FSet"));
    EXPECT_EQ(keys_under(u"0503kv").front(), "0503324");
    EXPECT_EQ(keys_under(u"0503a").front(), "0503295");
    EXPECT_EQ(forms.at(u"0503324").ord, 132);
    EXPECT_EQ(forms.at(u"0503160xls").form_type, 7);

    for (const FormRow& form : forms.rows()) {
        SCOPED_TRACE(form.form_num.toStdString());
        // Comparing addresses proves more than that the number is found: if two rows shared a
        // number, the lookup would return one of them and the other would fail here.
        EXPECT_EQ(forms.find(form.form_num), &form);
        // The checks of the form "A || B" read as "if not A, then B": a row of another class than
        // f_voc passes, while an f_voc row must name a table that the folder has.
        EXPECT_TRUE(form.class_name != NodeClass::f_voc || folder().has(form.param_str));
        // A scheme that serves forms under several roots is still edited from one node.
        EXPECT_TRUE(form.class_name != NodeClass::f_voc || forms.find_editor(form.param_str) == &form);
        EXPECT_TRUE(form.sxema.isEmpty() || folder().has(form.sxema));
        EXPECT_EQ(form.voc.isEmpty(), form.form_voc.isEmpty());
        EXPECT_EQ(form.is_report(), !form.kodform.isEmpty());

        // Saving one form must never replace the rows of another.
        for (const FormRow& other : forms.rows()) {
            // What passes this line is a pair of different rows that keep their data in one table,
            // the first of them a report. Such a report needs a selector that is not empty and
            // differs from the other's, or saving it could not tell its own rows from its
            // neighbour's.
            if (!form.is_report() || &other == &form || other.param_str != form.param_str) continue;
            EXPECT_TRUE(!form.selector.empty() && form.selector != other.selector) << other.form_num.toStdString();
        }
    }
}

// The forms that the shared mechanisms treat apart, named by their numbers as the mechanisms once named them.
TEST_F(FormListTest, TheHandlingFallsToTheFormsThatSharedMechanismsTreatApart) {
    using enum FormHandling::Marks;
    using enum FormHandling::Stamps;
    // These three tables give the catalogue one account of 0503125: the scheme names it, an
    // organisation marked "БД" makes the form, and m_125 exists though it is empty. Without them
    // is_account() would be compared with false on each row.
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
        // The two marks above are compared for groups and schemes too; what follows goes by
        // kodform, which is empty for rows that are not reports.
        if (!form.is_report()) continue;

        const QString& code = form.kodform;
        EXPECT_EQ(handling.usual_import, code == u"0503120");
        EXPECT_EQ(handling.import_opens_on_control_line, code == u"0503769");
        // The last branch is the rule for the bulk of the forms: a code that is not named here
        // must import by column, so a new special case has to be added here as well as in the
        // catalogue.
        EXPECT_EQ(handling.import_marks, one_of(code, u"0503169", u"0503769")   ? line_999
                                         : one_of(code, u"0503175", u"0503775") ? lines_with_3_or_8
                                                                                : by_column);
        EXPECT_EQ(handling.stamps, one_of(code, u"0503125", u"0503725")   ? by_account
                                   : one_of(code, u"0503169", u"0503769") ? by_section_and_side
                                   : one_of(code, u"0503172", u"0503772") ? by_section
                                                                          : whole);
    }
    // Guards against a comparison that passes on nothing: the account put above must really have
    // reached the list.
    EXPECT_EQ(accounts, 1);
    EXPECT_GT(summed, 30);
}

TEST_F(FormListTest, AFormIsFoundByItsTablesAndKnowsItsCodeAndRows) {
    const FormList& forms = context.forms();
    EXPECT_EQ(forms.find_report(u"KRAS_127")->form_voc, "FVoc_Ras_cl");
    EXPECT_EQ(forms.find_editor(u"templ27")->form_num, "FVoc_127");
    // The code of a report need not be its number: pril9 goes under the code pril4, while 0503164
    // in the next line has its own number as its code.
    EXPECT_EQ(forms.at(u"pril9").kodform, "pril4");
    EXPECT_EQ(forms.at(u"0503164").kodform, "0503164");

    // Rows 0 and 3 are the ones expected in the end. Row 0 already belongs to the creditors of
    // section 1, its leading blank notwithstanding; row 1 has the other side, row 2 another
    // section, and row 3 is blank until it is marked.
    Table rows = table_of({text_field(dk, 2), integer_field(rasdeln)}, {" к|1", "д|1", "к|2", "|0"});
    const RowSelector& creditors = forms.at(u"0503769.1_к").selector;
    // mark() writes the selector's values into the row, turning "|0" into "к|1", and matches()
    // must then accept what mark() wrote. If the two disagreed, a form could save rows that it
    // would not find again.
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
    // The blank after the account is deliberate: an account given with padding must still find its
    // form.
    EXPECT_EQ(forms.find_report(u"m_125", {}, u"140110151 ")->selector.f_chet, "140110151");
    // An account that the scheme lacks gives null and does not fall back to another form of the
    // table; the fallback below applies when no account is given.
    EXPECT_EQ(forms.find_report(u"m_125", {}, u"130404000"), nullptr);
    // With no account the first form of the table is returned. First means the order of the scheme
    // and not of the numbers, as 120551660 would sort before 140110151.
    EXPECT_EQ(forms.find_report(u"m_125")->selector.f_chet, "140110151");
}

// Rows with one exchange alias travel as one form, and rows with one report class are told apart by their keys only.
TEST_F(FormListTest, OnlyThePartsOfOneFormShareAnAliasOrAClass) {
    using Keys = std::vector<std::string>;
    // Groups the report rows by the given column and keeps the values that at least two of them
    // share. Taking a pointer to member lets one function serve both the exchange alias and the
    // report class.
    const auto shared = [&](QString FormRow::*column) {
        std::map<std::string, Keys> keys;
        // The map sorts its keys by bytes, and the expected pairs below follow that order: "f1103"
        // comes before "f110_2", since "3" sorts before "_". Within a group the forms stay in
        // catalogue order.
        for (const FormRow& form : context.forms().rows()) {
            // Accounts are left out because their number depends on the scheme's data and not on
            // the catalogue.
            if (form.is_report() && !form.is_account())
                keys[(form.*column).toStdString()].push_back(form.form_num.toStdString());
        }
        // An empty value is no common name, however many rows have it, and a value held by one row
        // is not shared.
        std::erase_if(keys, [](const auto& alias) { return alias.first.empty() || alias.second.size() < 2; });
        return keys;
    };
    const Keys debtors_1{"0503169.1_д", "0503169.1_к"}, debtors_2{"0503169.2_д", "0503169.2_к"};
    const Keys institutions_1{"0503769.1_д", "0503769.1_к"}, institutions_2{"0503769.2_д", "0503769.2_к"};
    const Keys consolidated{"0503369.1_д", "0503369.1_к"};
    const Keys changes{"0503373_104", "0503373_105", "0503373_110", "0503373_113"};
    const Keys reasons{"0503373_204", "0503373_205", "0503373_210", "0503373_213"};
    const Keys section_3{"0503110gr3", "0503110gr13", "05031103"}, section_2{"0503110fo2", "05031102"};
    EXPECT_THAT(shared(&FormRow::ei_alias),
                ElementsAre(Pair("f110", Keys{"0503110gr", "0503110", "0503310"}), Pair("f1103", section_3),
                            Pair("f110_2", section_2), Pair("f169", debtors_1), Pair("f1692", debtors_2),
                            Pair("f369", consolidated), Pair("f373", changes), Pair("f373_2", reasons),
                            Pair("f769", institutions_1), Pair("f7692", institutions_2)));
    EXPECT_THAT(
        shared(&FormRow::repcust),
        ElementsAre(Pair("b_710", Keys{"0503710", "0503810"}), Pair("b_7103", Keys{"05037102", "05038102"}),
                    Pair("b_730", Keys{"b_0503730", "b_0503830"}), Pair("b_730s", Keys{"s_0503730", "s_0503830"}),
                    Pair("b_7691", institutions_1), Pair("b_7692", institutions_2),
                    Pair("f_110", Keys{"0503110fo", "0503110gr", "0503110gr1", "0503110"}), Pair("f_1102", section_2),
                    Pair("f_1103", section_3), Pair("f_1691", debtors_1), Pair("f_1692", debtors_2),
                    Pair("f_bal", Keys{"b_0503140", "b_0503130", "b_0503230", "b_0503120"}),
                    Pair("f_sprav", Keys{"s_0503140", "s_0503130", "s_0503230", "s_0503120"}),
                    Pair("k_369", consolidated), Pair("k_373", changes), Pair("k_3732", reasons)));
}

TEST_F(FormListTest, MessagesNameAFormAsTheTreeDoesWithItsNumber) {
    // The captions are pinned as whole texts, since they cannot be put together from form_num by
    // one rule: b_0503130 loses its prefix, 0503110gr3 becomes 0503110.3, and 0503127_r has no
    // "ф." in front.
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
    // The two flags are independent, so both are listed: a recipient exports 0503124_d without
    // being shown it, and a consolidation is shown FVoc_317 but does not export it. The level
    // counts beside the type: 0503317_d is on for a financial body of a city district and off for
    // one of a municipal district.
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
                 {recipient, none, u"0503369.1_д", false, false},
                 {budgets, none, u"0503012", true, true},
                 {financial_body, city_district, u"0503012", false, false},
                 {financial_body, city_district, u"0503444", true, true},
                 {budgets, none, u"0503790", true, true},
                 {budgets, none, u"0503760xls", true, true},
                 {budgets, none, u"0503295_1", true, false},
                 {financial_body, municipal_district, u"0503779", true, true},
                 {recipient, none, u"05031103", true, true},
                 {recipient, none, u"0503110", false, false},
                 {budgets, none, u"0503190", true, true},
                 {budgets, none, u"pril1", true, true},
                 {budgets, none, u"0503324_2", true, true},
                 {budgets, none, u"0503775_1", true, false},
                 {budgets, none, u"0503760", true, true}};
    for (const auto& [type, kind, form, shown, exported] : cases) {
        // The type has to be set before the rebuild in the next line, which works out the flags
        // from it.
        settings.set_type(type, kind);
        const FormRow& row = rebuilt().at(form);
        // Comparing the flags as a pair shows both in the message of a failure, and the text after
        // it tells which type and level were in force.
        EXPECT_EQ(std::pair(row.form_inc, row.exp_inc), std::pair(shown, exported))
            << settings.orgtyp_bas << '(' << settings.vidbud_bas << ") " << row.form_num.toStdString();
    }
}

// The consolidated reports and their schemes are a financial body's of a city district and a consolidation's: the
// other types see none of them, and the appendix on the upkeep of local government is the consolidation's alone.
TEST_F(FormListTest, OnlyTheBodiesThatConsolidateSeeTheConsolidatedRoots) {
    using enum OrganisationType;
    using enum BudgetLevel;
    enum class Shown { none, all_but_the_appendix, all };  // of the rows under the two roots
    const struct {
        OrganisationType type;
        BudgetLevel kind;
        Shown shown;
    } cases[] = {
        {recipient, region, Shown::none},
        {administrator, city_district, Shown::none},
        {chief_administrator, region, Shown::none},
        {financial_body, municipal_district, Shown::none},
        {financial_body, city_district, Shown::all_but_the_appendix},
        {budgets, none, Shown::all},
    };
    for (const auto& [type, kind, shown] : cases) {
        settings.set_type(type, kind);
        // Starts with the two roots and grows in the loop below to hold the forms found under
        // them, so that deeper levels are counted too.
        QSet<QString> roots{u"0503kons"_s, u"сschem"_s};
        std::vector<std::string> seen, hidden;
        for (const FormRow& form : rebuilt().rows()) {
            // A row is reached through its parent, so this works because the rows list a parent
            // before its children; a child listed earlier would be passed over. The two roots are
            // not counted themselves, as their own parent is empty.
            if (!roots.contains(form.parent_n)) continue;
            roots.insert(form.form_num);
            (form.form_inc ? seen : hidden).push_back(form.form_num.toStdString());
        }
        SCOPED_TRACE(testing::Message() << int(type) << '(' << settings.vidbud_bas << ')');
        // Without this floor an empty subtree would satisfy the cases that expect nothing shown or
        // nothing hidden.
        EXPECT_GT(seen.size() + hidden.size(), 60u);
        switch (shown) {
            case Shown::none: EXPECT_THAT(seen, IsEmpty()); break;
            case Shown::all_but_the_appendix:
                // The appendix accounts for two hidden rows. The matcher demands exactly these, so
                // a third hidden form fails as well.
                EXPECT_THAT(hidden, testing::UnorderedElementsAre("0503012", "FVoc_3"));
                break;
            case Shown::all: EXPECT_THAT(hidden, IsEmpty()); break;
        }
    }
}

TEST_F(FormListTest, Form177EndedInNovember2018) {
    // The form and its scheme end at different times: in November 2018 both are there, in December
    // the scheme alone, and from January 2019 neither.
    for (const auto& [year, month, report, scheme] :
         {std::tuple{2018, 11, true, true}, {2018, 12, false, true}, {2019, 1, false, false}}) {
        settings.god_bas = year;
        settings.month_bas = month;
        // The rebuild happens inside this check, and the lines after it read the same list through
        // context.forms(); they must stay below it.
        EXPECT_EQ(rebuilt().find(u"0503177") != nullptr, report);
        EXPECT_EQ(context.forms().find(u"FVoc_177") != nullptr, scheme);
        // The note holds its workbook and ten attachments, the schemes' root 34 schemes, each with 0503177's own.
        EXPECT_EQ(keys_under(u"0503160").size(), report ? 11u : 10u);
        EXPECT_EQ(keys_under(u"schem").size(), scheme ? 34u : 33u);
    }
}

TEST_F(FormListTest, AccountsComeFromTheSchemeWhenSomebodyMakesTheForm) {
    // The four rows try the ways an account can be written: a plain one, a total with its mark
    // set, an empty one, and one with a leading blank. The first and the last become forms, the
    // last without its blank.
    put(u"templ25", {col::chet, col::calc_mark}, {"140110151|F", "итого|T", "|F", " 130404000|F"});
    // The saved table holds one of the two accounts, so that the show_flag checked below can
    // differ between them.
    const Table saved = table_of({text_field(f_chet, 9)}, {"130404000"});
    folder().transact([&](Transaction& change) { change.create(u"m_125", saved); });
    put(u"org", {col::inn, col::plat_mark}, {"1|ГМЗ"});
    // The scheme has its accounts by now, yet none becomes a form, because the only organisation
    // is marked "ГМЗ". With "БД" below the same scheme gives two.
    EXPECT_THAT(rebuilt().children(u"0503125"), IsEmpty());

    put(u"org", {col::inn, col::plat_mark}, {"1|БД"});
    const FormRow account = rebuilt().at(u"130404000", u"0503125");
    EXPECT_THAT(keys_under(u"0503125"), ElementsAre("140110151", "130404000"));
    EXPECT_EQ(account.label(), "0503125   130404000");
    EXPECT_EQ(account.selector.f_chet, "130404000");
    EXPECT_EQ(account.kodform, "0503125");
    // The account is shown for work but is not exported as a form of its own.
    EXPECT_TRUE(account.form_inc && !account.exp_inc);
    // The rebuild also writes to the scheme: show_flag is set for the account that m_125 has saved
    // rows of, 130404000, and is off for the other rows.
    EXPECT_THAT(lines_of(folder().read(u"templ25"), {show_flag}), ElementsAre("F", "F", "F", "T"));

    // Overwrites the saved table with something that is no table. The rebuild must still list both
    // accounts from the scheme, so one damaged file does not cost the user the catalogue.
    write_file(resolve_path(files.year_path(), "m_125.dbf"), "damaged");
    EXPECT_EQ(rebuilt().children(u"0503125").size(), 2u);
}

// The quarterly attachments are made and sent whatever the month: their statuses decide, not the month.
TEST_F(FormListTest, TheReportMonthDoesNotDecideWhatIsShownOrExported) {
    // Copies the flags out of the list, since the next call rebuilds it for another month and the
    // two results are compared afterwards. The key includes the parent because a number alone need
    // not name one row.
    const auto flags = [&](int month) {
        settings.month_bas = month;
        std::map<std::pair<QString, QString>, std::pair<bool, bool>> found;
        for (const FormRow& form : rebuilt().rows()) {
            found[{form.parent_n, form.form_num}] = {form.form_inc, form.exp_inc};
        }
        return found;
    };
    const auto april = flags(4);
    for (const int month : {6, 12}) {
        for (const auto& [key, shown_and_exported] : flags(month)) {
            if (key.second == u"0503177") continue;  // not made in December
            // at() throws for a key that April lacks, so a row that appears in June or December
            // alone fails the test too.
            EXPECT_EQ(april.at(key), shown_and_exported) << key.second.toStdString() << " in month " << month;
        }
    }
}

// An account that both 0503125 and 0503725 have stands under each, as a form of each.
TEST_F(FormListTest, AnAccountOfBothFormsStandsUnderEach) {
    put(u"templ25", {col::chet, col::calc_mark}, {"120511000|F"});
    put(u"templ725", {col::chet, col::calc_mark}, {"120511000|F", "120911000|F"});
    // The two organisations are both needed: "БД" brings the accounts of templ25 under 0503125,
    // and "ГМЗ" those of templ725 under 0503725.
    put(u"org", {col::inn, col::plat_mark}, {"1|БД", "2|ГМЗ"});
    folder().transact([&](Transaction& change) {
        change.create(u"m_125", table_of({text_field(f_chet, 9)}, {}));
        change.create(u"m_725", table_of({text_field(f_chet, 9)}, {}));
    });
    const FormList& forms = rebuilt();
    EXPECT_THAT(keys_under(u"0503125"), ElementsAre("120511000"));
    EXPECT_THAT(keys_under(u"0503725"), ElementsAre("120511000", "120911000"));
    // The number alone would fit two rows here, so the parent is given to say which is meant.
    const FormRow& budget = forms.at(u"120511000", u"0503125");
    const FormRow& institution = forms.at(u"120511000", u"0503725");
    EXPECT_EQ(std::tuple(budget.kodform, budget.param_str, budget.form_type), std::tuple("0503125", "m_125", 1));
    EXPECT_EQ(std::tuple(institution.kodform, institution.param_str, institution.form_type),
              std::tuple("0503725", "m_725", 3));
    // The table decides between the two forms of the account: m_725 belongs to the institutions'
    // form, so the budget form with the same number must not be returned.
    EXPECT_EQ(forms.find_report(u"m_725", {}, u"120511000"), &institution);
}

// The monthly rows are numbered from 101 and the quarterly ones from 201: many accounts of 0503125 carry the monthly
// group 0503324 past the quarterly rows, and it moves among them from the first place to the last.
TEST_F(FormListTest, ManyAccountsMoveTheMonthlyGroupAmongTheQuarterlyRows) {
    Lines accounts;
    // Gives the accounts 120500000 to 120500119, all different and none marked as a total.
    for (int n = 0; n < 120; ++n) accounts.push_back(std::to_string(120500000 + n) + "|F");
    put(u"templ25", {col::chet, col::calc_mark}, accounts);
    put(u"org", {col::inn, col::plat_mark}, {"1|БД"});
    folder().transact([&](Transaction& change) { change.create(u"m_125", table_of({text_field(f_chet, 9)}, {})); });

    const FormList& forms = rebuilt();
    // In the delivered catalogue the group has place 132; with 120 accounts before it, each taking
    // a place, it has 132 + 120 = 252. That is one past 0503160 at 251, which makes it the last
    // child of its root instead of the first.
    EXPECT_EQ(forms.at(u"0503324").ord, 252);
    EXPECT_EQ(forms.at(u"0503160").ord, 251);
    EXPECT_EQ(keys_under(u"0503kv").back(), "0503324");
    EXPECT_EQ(keys_under(u"0503kv").front(), "0503121");
}

TEST_F(FormListTest, KindsOfSupportPassFromFormsToTheirSchemesAndGroups) {
    // 0503721 is named in two ways: as the main form of kind 2 and as the second form of kind 4,
    // so both columns have to be read.
    put(u"org_vbd", {TextColumn{u"vbd"}, TextColumn{u"ot_form"}, TextColumn{u"ot_form1"}},
        {"1|0503127b|", "2|0503721|", "4|0503737|0503721"});
    const FormList& forms = rebuilt();
    EXPECT_EQ(forms.at(u"0503721").inoe, ",2,3,4");
    // The scheme and the group of 0503721 have no rows of their own in the table and take over the
    // kinds of the form.
    EXPECT_EQ(forms.at(u"FVoc_721").inoe, ",2,3,4");
    EXPECT_EQ(forms.at(u"0503a").inoe, ",2,3,4");
    // The table names 0503127b, while the row is 0503127b_d: the kind reaches the part through the
    // number of the whole form.
    EXPECT_EQ(forms.at(u"0503127b_d").inoe, ",1");
    EXPECT_EQ(forms.at(u"0503124_d").inoe, "");

    // The table is optional: without it the rebuild succeeds and the kinds are empty again.
    drop(u"org_vbd");
    EXPECT_EQ(rebuilt().at(u"0503721").inoe, "");
}

TEST_F(FormListTest, TheCompositionTableReplacesStatusesButNotYetTheFlags) {
    // The row without a number must do no harm, and 0503121 stands twice with different statuses
    // so that the test can tell which row counts.
    put(u"klassot", {form_num, form_stat, exp_stat, voc_adm1},
        {"|5|5|NULL", "0503121|2,3||NULL", "0503121|1|1|NULL", "0503117_d|4|4|NULL", "0503117_r|4|4|T"});

    // The first row of the form wins: "2,3" and an empty export status join to "2,3*", and the
    // later "1|1" is ignored.
    EXPECT_EQ(rebuilt().at(u"0503121").org_type, "2,3*");
    // The rebuild has already replaced the status, but the flag still shows what the form had
    // before; it turns off after update_formlist() below.
    EXPECT_TRUE(context.forms().at(u"0503121").form_inc);
    // The rebuild fills the empty voc_adm1 of 0503117_d with F and leaves the T of 0503117_r as
    // the user set it.
    EXPECT_THAT(lines_of(folder().read(u"klassot"), {voc_adm1}), ElementsAre("NULL", "NULL", "NULL", "F", "T"));

    context.update_formlist();
    EXPECT_FALSE(context.forms().at(u"0503121").form_inc);
}

// The text before "*" names the types that make a form, the one after it those that export it.
TEST(StatusText, ItsHalvesAreItsFirstTwoItemsWithoutBlanks) {
    // The cases fix the edges: blanks go even inside a list, "4(1)" stays whole, a text without
    // "*" belongs to the first half, and a third item is ignored, so "1*2*3" gives "1" and "2".
    const struct {
        const char* org_type;
        const char* form_stat;
        const char* exp_stat;
    } cases[] = {
        {"1, 2,4(1) * 1,2", "1,2,4(1)", "1,2"},
        {"4(1),5*", "4(1),5", ""},
        {"9,9", "9,9", ""},
        {"*", "", ""},
        {"", "", ""},
        {"1*2*3", "1", "2"},
    };
    for (const auto& [org_type, form_stat, exp_stat] : cases) {
        const FormRow form{.org_type = org_type};
        EXPECT_EQ(std::pair(form.form_stat(), form.exp_stat()), std::pair(QString(form_stat), QString(exp_stat)))
            << org_type;
    }
}

// Only the forms that the table lists change; one that it gives to nobody drops out at the next update.
TEST_F(FormListTest, TheCompositionGivesItsFormsTheirStatusesAndLeavesTheOthersAlone) {
    settings.set_type(OrganisationType::recipient);
    // The numbers of the second and third rows carry blanks and must be matched without them. The
    // empty statuses of 0503164 are an answer too, "nobody", and differ from a form that is not
    // listed.
    put(u"klassot", {form_num, form_stat, exp_stat}, {"0503121|1,2,3|1,2", " 0503164 ||", "0503128_r |4|"});

    const FormList& forms = rebuilt();
    EXPECT_EQ(forms.at(u"0503121").org_type, "1,2,3*1,2");
    EXPECT_EQ(forms.at(u"0503164").org_type, "*");
    EXPECT_EQ(forms.at(u"0503128_r").org_type, "4*");
    // Being listed is a matter of the single row: 0503128_r has its status replaced, while its
    // sibling 0503128_i keeps that of the catalogue.
    EXPECT_EQ(forms.at(u"0503128_i").org_type, "1,2,3,4,5*1,2,3,4");
    EXPECT_EQ(forms.at(u"0503123_1").org_type, "1,2,3,4,5*1,2,3,4");

    context.update_formlist();
    const auto flags = [&](QStringView form) {
        const FormRow& row = context.forms().at(form);
        return std::pair(row.form_inc, row.exp_inc);
    };
    EXPECT_EQ(flags(u"0503121"), std::pair(true, true));
    EXPECT_EQ(flags(u"0503164"), std::pair(false, false));
    // The status "4*" does not cover a recipient, so the form drops out though somebody else still
    // makes it.
    EXPECT_EQ(flags(u"0503128_r"), std::pair(false, false));
    EXPECT_EQ(flags(u"0503128_i"), std::pair(true, true));
}

TEST_F(FormListTest, TheCompositionWrittenFromTheCatalogueIsTheDeliveredOne) {
    const Table delivered = folder().read(u"klassot");
    // With the table gone the rebuild takes the statuses from the catalogue alone; otherwise the
    // comparison would only show that the delivered table was copied back.
    drop(u"klassot");
    const FormList forms = rebuilt();
    // The delivered table returns before ot_list() runs, because the periods, such as the kv_inc
    // compared below, are kept from the existing table and do not come from the catalogue.
    folder().transact([&](Transaction& change) { change.create(u"klassot", delivered); });

    ot_list(folder(), forms, settings);
    // The statuses of pril9 depend on the type and level in force, so it has no fixed row to
    // compare and is tested separately.
    const Table written = folder().read(u"klassot", {.where = [](ConstRow row) { return row[form_num] != u"pril9"; }});
    const Columns compared{form_num, col::calc_mark, form_stat, exp_stat, vfo, kv_inc, voc_adm};
    EXPECT_THAT(lines_of(written, compared), testing::ContainerEq(lines_of(delivered, compared)));
    EXPECT_EQ(written.front()[form_name], "БЮДЖЕТНАЯ ОТЧЕТНОСТЬ");
}

// pril9 is a regional administrator's: for anybody else its text "9,9" names nobody, to make it or to export it.
TEST_F(FormListTest, TheRegeneratedCompositionSplitsTheStatusesAsTheSettingsGiveThem) {
    constexpr FlagColumn form_inc{u"form_inc"}, exp_inc{u"exp_inc"};
    using enum OrganisationType;
    using enum BudgetLevel;
    const struct {
        OrganisationType type;
        BudgetLevel kind;
        const char* row;
    } cases[] = {{administrator, region, "pril9|1,2,3|T|1,2,3|T"}, {budgets, none, "pril9|9,9|F||F"}};
    // For the consolidation the text "9,9" has no "*", so it is the making half as a whole and the
    // export half is empty. This gives "9,9|F||F", with both flags off.
    for (const auto& [type, kind, row] : cases) {
        settings.set_type(type, kind);
        drop(u"klassot");  // else the row written for the first case would give pril9 its statuses in the second
        ot_list(folder(), rebuilt(), settings);
        const Table written = folder().read(u"klassot", {.where = [](ConstRow r) { return r[form_num] == u"pril9"; }});
        EXPECT_THAT(lines_of(written, {form_num, form_stat, form_inc, exp_stat, exp_inc}), ElementsAre(row));
    }
}

// A regenerated composition keeps the periods in which each form is due and marks what the type in force makes.
TEST_F(FormListTest, TheRegeneratedCompositionKeepsThePeriodsAndFollowsTheTypeInForce) {
    constexpr FlagColumn mes_inc{u"mes_inc"}, pgod_inc{u"pgod_inc"}, god_inc{u"god_inc"}, form_inc{u"form_inc"},
        exp_inc{u"exp_inc"};
    const Columns periods{form_num, mes_inc, kv_inc, pgod_inc};
    const Columns written{form_num, form_stat, form_inc, exp_stat, exp_inc, god_inc, mes_inc, kv_inc, pgod_inc, vfo};
    const struct {
        OrganisationType type;
        Lines rows;
    } cases[] = {
        {OrganisationType::budgets,
         {"0503128|1,2,3,4,5|T|1,2,3,4|F|T|F|T|T|1", "0503130|1,2,3,4|F|1,2,3|F|F|T|F|F|1",
          "0503721|1,2,3,4,4(1),5|T|1,2,3,4,4(1),5|T|T|F|F|F|2,3,4,5,6,7,8,9"}},
        {OrganisationType::recipient,
         {"0503128|1,2,3,4,5|T|1,2,3,4|T|T|F|T|T|1", "0503130|1,2,3,4|T|1,2,3|T|T|T|F|F|1",
          "0503721|1,2,3,4,4(1),5|T|1,2,3,4,4(1),5|T|T|F|F|F|2,3,4,5,6,7,8,9"}},
    };
    for (const auto& [type, rows] : cases) {
        settings.set_type(type);
        // The list is built before the table with the periods is put, so that table, which has no
        // status columns, cannot affect the statuses.
        const FormList forms = rebuilt();
        put(u"klassot", periods, {"0503128|F|T|T", "0503130|T|F|F"});
        ot_list(folder(), forms, settings);

        const Table table = folder().read(u"klassot");
        const Table chosen =
            table.filter([](ConstRow row) { return one_of(row[form_num], u"0503128", u"0503130", u"0503721"); });
        EXPECT_THAT(lines_of(chosen, written), testing::ElementsAreArray(rows)) << int(type);
        const auto institutions = table.find(equals(form_num, QString("0503721")));
        // Stops the test here if the form is absent, since the next line uses the position found.
        ASSERT_TRUE(institutions);
        // 0503721 is the first form of its section, so the row just above it is the section's
        // heading: it has a name and the mark but no number.
        const ConstRow heading = table[institutions->index() - 1];
        EXPECT_EQ(std::tuple(heading[form_num], heading[form_name], heading[col::calc_mark]),
                  std::tuple("", "БУХГАЛТЕРСКАЯ ОТЧЕТНОСТЬ", true));
        EXPECT_EQ(table.back()[vfo], "2,3,4,5,6,7,8,9");
        // The rows are numbered from 1 in the order written, so the last id equals the number of
        // rows.
        EXPECT_EQ(table.back()[col::id], int(table.size()));
    }
}

}  // namespace
}  // namespace zelmina

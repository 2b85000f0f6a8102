/*
 * Checks how form 0503184 turns saved codes and amounts into sections with headings and a closing
 * total, and how it exchanges them with other programs. Most tests store rows in mdoh_184 for an
 * organisation, open the report and compare its rows as text. Opening already places the rows and
 * totals them, whereas after an import total() has to be called before headings and sums appear.
 * Stored rows carry only code, line and amount, so the section and the printed line number in the
 * expected rows are derived.
 */
#include "reports/budget/execution/older_layout.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

// The first three digits are the administrator, 182 or 901, and the other 17 are the code that the
// exchange formats carry separately.
const std::string tax = "18210102010010000110", loan = "90101020000050000710";
const Columns saved{col::kod, col::str_num, col::c[4]};
const Columns shown{col::rasdel, col::schem_str, col::kod, col::c[4]};

using Form184 = ReportsTest;

TEST_F(Form184, TheConsolidatingOrganisationSumsTheOthersBySections) {
    // With administrators switched off the first three digits become 000, so the school's 182 and
    // the library's 100 fall on one code: 10.01 + 5 = 15.01. With the loan of 200 the total is
    // 215.01, without the outsider's 7000.
    set_scheme_options(u"templ84", "", "voc_adm");
    store(u"mdoh_184", school, saved, {tax + "|1000500|10.01", loan + "|5200060|200"});
    store(u"mdoh_184", library, saved, {"10010102010010000110|1000500|5"});
    store(u"mdoh_184", outsider, saved, {tax + "|1000500|7000"});
    open("0503184")->save_click();
    const auto report = open("0503184", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("1|010||15.01", "1|010|00010102010010000110|15.01", "3|020||200",
                            "3||00001020000050000710|200", "3| 30||215.01"));
    EXPECT_EQ(lines_of(report->print_proc(report->rows()).tables.front(), shown).back(), "3| 30||215.01");
}

// A row's section is the first digit of its line, and a line of 0 is an income. A section without rows has no line,
// and a report without rows no total.
TEST_F(Form184, EachRowIsPlacedInTheSectionOfItsLine) {
    const std::pair<Lines, Lines> cases[] = {
        {{tax + "|0|5"}, {"1|010|" + tax + "|5", "1|010||5", "3| 30||5"}},
        {{loan + "|5000010|7"}, {"3|020||7", "3||" + loan + "|7", "3| 30||7"}},
        {{}, {}},
    };
    // Each pass replaces what the previous one stored, so the loan is expected without the tax of
    // the case before it.
    for (const auto& [stored_rows, expected] : cases) {
        store(u"mdoh_184", school, saved, stored_rows);
        EXPECT_THAT(lines_of(open("0503184")->rows(), shown), testing::ElementsAreArray(expected));
    }
}

TEST_F(Form184, ThePickerOffersTheClassifierOfTheCurrentSection) {
    folder().transact([](Transaction& change) {
        change.update(u"templ84", {}, [](Row line) { line.set(ColumnName(u"filtt"), "130,710"); });
    });
    store(u"mdoh_184", school, saved, {tax + "|1000500|10"});
    const auto report = open("0503184");
    const Table ist_fin = folder().read(u"ist_fin");
    dialogs.will_pick(ist_fin.filter(equals(col::str_num, 5200060)));
    dialogs.will_answer("Изменить схему", Answer::yes);
    // The last row is the closing total, which belongs to section 3. The picker therefore offers
    // the classifier of sources although the form holds only an income. The pick and the answer
    // must be prepared before this call, which uses them.
    report->add_codes(report->rows().size() - 1);

    const PickRequest& request = dialogs.pick_requests.at(0);
    EXPECT_EQ(request.form_voc, "FVoc_Ist");
    EXPECT_EQ(ist_fin.count(request.filter), 8u);
    // The picked code gets 000 for its administrator and a zero amount, and stands last because
    // the totals have not been run since.
    EXPECT_EQ(lines_of(report->rows(), shown).back(), "3|520|00001020000050000710|0");
}

// Криста brings the incomes on its line 010 and the sources on lines of their own: only the incomes are taken, each on
// the line of its code.
TEST_F(Form184, KristaBringsOnlyTheIncomesOnTheLinesOfTheirCodes) {
    const auto report = open("0503184", school, Caller::importing);
    const Table page = table_of({integer_field(col::str_num), integer_field(ColumnName(u"adm")),
                                 text_field(col::kod, 17), amount_field(col::c[4])},
                                {"10|182|10102010010000110|12.5", "520|901|01020000050000710|40"});
    report->take_imported(from_krista(*report, page), {ImportSource::krista});
    EXPECT_THAT(lines_of(report->rows(), saved + Columns{col::rasdel, col::schem_str, col::calc_mark}),
                ElementsAre(tax + "|1000500|12.5|1||F"));
    report->total();
    EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("1|010||12.5", "1|010|" + tax + "|12.5", "3| 30||12.5"));
}

TEST_F(Form184, AnExportHasTheTotalsOf0503317AndComesBackAsItWas) {
    store(u"mdoh_184", school, saved, {tax + "|1000500|10", loan + "|5200060|200"});
    const auto report = open("0503184");
    const Lines before = lines_of(report->rows(), shown);
    KeysystemsExport run;
    Table exported = keysystems_layout(*report, report->rows(), run);
    EXPECT_THAT(lines_of(exported.filter(equals(col::str_num, 10)), {col::kod, col::c[4]}),
                ElementsAre("18285000000000000000|10", "18210000000000000000|10", "18210100000000000000|10",
                            "18210102000010000110|10", tax + "|10"));

    // A code without a place in the form: the import has to report it in a listing and leave its 1
    // out. The exported totals must not return as details either, or the rows would differ from
    // those before.
    exported.append({{col::str_num, 10}, {col::kod, "18219999999990000110"}, {col::c[4], 1}});
    EXPECT_EQ(report->take_imported(exported, {}).listings.size(), 1u);
    report->total();
    EXPECT_EQ(lines_of(report->rows(), shown), before);

    Table older = details_of(*report);
    older.add_column(text_field(ColumnName(u"lic_ch"), 11));
    EXPECT_THAT(lines_of(older_layout_184(context, older)),
                ElementsAre("|1|10|182|10102010010000110|10|1", "|3|5200060|901|01020000050000710|200|1"));
}

// A month that the others left empty leaves the consolidating organisation's certificate empty, whatever an earlier
// calculation had saved.
TEST_F(Form184, TheConsolidationOfAMonthThatTheOthersLeftEmptyIsEmpty) {
    store(u"mdoh_184", chief, saved, {tax + "|1000500|10.01"});
    const auto report = open("0503184", chief);
    // Without this the test would prove nothing: the saved 10.01 must be visible first, so that
    // the empty result comes from calculate().
    ASSERT_FALSE(report->rows().empty());
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown), testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina

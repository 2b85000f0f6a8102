// The forms that hold the whole institution, whichever of its kinds of support they are saved under: its balance
// and the certificate of its off-balance accounts, its financial results, its cash flows and their analytic part, and
// the certificate on the closing of its accounts. An institution that has saved one under the row of each of its
// kinds counts once in its founder's consolidation.

#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "reports/institutions/institutions_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

struct WholeForm {
    const char* form_num;
    QStringView table;
    Columns stored;
    std::string school_row, library_row;
    Columns shown;
    RowTest line;
    std::string expected;  // the school's amounts once and the library's
    std::string school_alone;
    bool kept_by_empty_entries = true;  // the second part of the closing certificate is emptied by them
};

class WholeInstitution : public InstitutionsTest {
protected:
    void consolidate(const WholeForm& form, const std::vector<int>& school_rows) {
        for (const int id : school_rows) store(form.table, id, form.stored, {form.school_row});
        store(form.table, library, form.stored, {form.library_row});
        const auto report = open(form.form_num, chief);
        report->calculate().show(dialogs);
        EXPECT_THAT(lines_of(report->rows().filter(form.line), form.shown), ElementsAre(form.expected));
    }
};

const std::string chapter_code = "90308010000000000111";

const std::vector<WholeForm> whole_forms{
    {"0503723_1",
     u"k_723",
     {col::str_num, IntColumn(u"str_num1"), c[4], c[5]},
     "40|40|100|0",
     "40|40|5|0",
     {col::str_num, c[4], c[5]},
     equals(col::str_num, 40),
     "40|105|0",
     "40|100|0"},
    {"0503723_4",
     u"k2_723",
     {col::str_num, col::eco_st, col::vid, col::rasd, c[7]},
     "900|211|111|0801|100",
     "900|211|111|0801|5",
     {col::eco_st, col::vid, col::rasd, c[7]},
     [](ConstRow row) { return !row[col::calc_mark]; },
     "211|111|0801|105",
     "211|111|0801|100"},
    {"0503721",
     u"k_721",
     {col::str_num, c[4], c[5], c[6], c[7]},
     "161|0|10|0|10",
     "161|0|5|0|5",
     {col::str_num, c[5], c[7]},
     equals(col::str_num, 161),
     "161|15|15",
     "161|10|10"},
    {"b_0503730",
     u"k_730",
     {col::str_num, c[3], c[8]},
     "10|1|10",
     "10|2|20",
     {col::str_num, c[3], c[8], c[10]},
     equals(col::str_num, 10),
     "10|3|30|30",
     "10|1|10|10"},
    {"s_0503730",
     u"g_730",
     {col::str_num, c[5], c[9]},
     "210|1|10",
     "210|2|20",
     {c[5], c[7], c[9], c[11]},
     equals(col::str_num, 210),
     "3|3|30|30",
     "1|1|10|10"},
    {"0503710",
     u"k_710",
     {col::rasds, col::rasdel, col::str_num, col::chet, col::kod, c[4]},
     "1|2|20|440120211|" + chapter_code + "|600",
     "1|2|20|440120211|" + chapter_code + "|50",
     {col::chet, c[4]},
     [](ConstRow row) { return !row[col::calc_mark] && row[col::chet] == u"440120211"; },
     "440120211|650",
     "440120211|600"},
    {"05037102",
     u"k_7103",
     {col::str_num, col::chet, col::kod, col::rasd, col::eco_st, c[4], c[5]},
     "10|240110131|90100000000000000130|0801|226|100|0",
     "10|240110131|90100000000000000130|0801|226|20|0",
     {col::chet, c[4]},
     [](ConstRow row) { return !row[col::calc_mark]; },
     "240110131|120",
     "240110131|100",
     false},
};

// Without a turnover file, or with one that holds only entries of another month or of another institution, a
// calculation leaves the report as it was; the second part of the closing certificate is the entries' alone.
TEST_F(WholeInstitution, WithoutEntriesOfItsOwnACalculationLeavesTheReportAsItWas) {
    using namespace post;
    const QString file = turnover_file(files.postings_path(), "7700000001");
    const Table others =
        rows_of(Table(posting_fields()), {mes, col::inn, prik, nd, nk, gsum},
                {"02|7700000001|33|420111510|420531131|1000", "03|7700000002|33|420111510|420531131|70"});
    for (const bool has_file : {false, true}) {
        if (has_file) write_dbf(file, others);
        for (const WholeForm& form : whole_forms) {
            SCOPED_TRACE(std::string(form.form_num) + (has_file ? " with others' entries" : " without a file"));
            store(form.table, school, form.stored, {form.school_row});
            const auto report = open(form.form_num);
            report->calculate();
            const Lines shown = lines_of(report->rows().filter(form.line), form.shown);
            if (has_file && !form.kept_by_empty_entries) {
                EXPECT_THAT(shown, testing::IsEmpty());
            } else {
                EXPECT_THAT(shown, ElementsAre(form.school_alone));
            }
        }
    }
}

TEST_F(WholeInstitution, SavedUnderEveryKindItCountsOnceInTheFoundersConsolidation) {
    for (const WholeForm& form : whole_forms) {
        SCOPED_TRACE(form.form_num);
        consolidate(form, {school, own_income});
    }
}

TEST_F(WholeInstitution, SavedUnderAnotherKindOnlyItCountsAsWell) {
    for (const WholeForm& form : whole_forms) {
        SCOPED_TRACE(form.form_num);
        consolidate(form, {own_income});
    }
}

// The library's balance is kept under its state assignment, the school's only as a separating balance of its own
// income; each is counted once, and a separating balance beside the balance of another kind does not add to it.
TEST_F(WholeInstitution, TheBalanceAndTheSeparatingBalanceMeetAsOneForm) {
    const Columns balance{col::str_num, c[3], c[8]};
    store(u"k_730", school, balance, {"10|1|10"});
    store(u"k_830", own_income, balance, {"10|1|10"});
    store(u"k_730", library, balance, {"10|2|20"});
    const auto report = open("b_0503730", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 10)), {c[3], c[8], c[10]}), ElementsAre("3|30|30"));
}

}  // namespace
}  // namespace zelmina

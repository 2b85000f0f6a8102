// The reference checks between pairs of saved forms.

#include "app/organisations.h"
#include "base/text.h"
#include "calc/columns.h"
#include "control/references/reference_scope.h"
#include "control/references/settlements_debts.h"
#include "delivery/demo/municipality.h"
#include "support/context.h"
#include "support/december.h"

namespace zelmina {
namespace {

using namespace reference_col;

Organisation organisation(int id, const char* name) {
    return {.id = id, .inn = u"98010000%1"_s.arg(id, 2, 10, QChar(u'0')), .org_name = QString::fromUtf8(name)};
}

// Two organisations of a month: the first reports an income receivable, an expense payable and an account of
// 304.04; the second only what must stay out of the first one's result.
struct SettlementsAndDebts : StarterContext {
    explicit SettlementsAndDebts(int month, bool administrators = true) {
        const std::string adm = administrators ? "T" : "F";
        put(u"pbchet", {col::chet, FlagColumn(u"show_flag2")},
            {"120551000|T", "130205000|T", "130404000|T", "140110000|F"});
        put(u"templ25", {col::chet, col::rasdel, FlagColumn(u"gr7"), FlagColumn(u"voc_adm")},
            {"120551000|1|F|" + adm, "130205000|2|T|" + adm, "130404000|2|T|" + adm, "140110000|1|F|" + adm});
        put(u"templ69", {IntColumn(u"rasdeln"), col::rasdel, IntColumn(u"kol_zn"), FlagColumn(u"voc_adm")},
            {"1|1|17|T", "1|2|14|T", "1|3|17|T", "2|1|17|T"});
        const auto of_month = [month](Lines lines) {
            for (std::string& line : lines) line.replace(line.find("|M|"), 3, "|" + std::to_string(month) + "|");
            return lines;
        };
        put(u"m_125", {col::org_id, col::month_n, col::chet, col::kod, col::c[6], col::c[7], col::calc_mark},
            of_month({"1|M|120551000|90111105035050000120|100|30|F", "1|M|130205000|90101049900000110244|10|60|F",
                      "1|M|130404000|90101049900000110244|0|7|F",
                      "1|M|140110000|90111105035050000120|999|0|F",   // not in 0503169
                      "1|M|120551000|90111105035050000120|500|0|T",   // a total
                      "2|M|120551000|90111105035050000120|300|0|F",   // another organisation
                      "1|M|120551000|91111105035050000120|0|0|F"}));  // nothing to compare
        put(u"g_169",
            {col::org_id, col::month_n, IntColumn(u"rasdeln"), TextColumn(u"dk"), col::kod, TextColumn(u"kodbk"),
             IntColumn(u"rasdell"), col::c[9], col::calc_mark},
            of_month({"1|M|1|д|120551000|90111105035050000120|1|70|F",
                      "1|M|1|к|120551000|90111105035050000120|1|5|F",  // payables on an asset account
                      "1|M|1|к|130205000|90101049900000110233|2|50.01|F",
                      "1|M|2|д|120551000|90111105035050000120|1|800|F",  // part 2
                      "1|M|1|д|120551000|Итого|0|75|T"}));
    }
    Table check() const {
        return settlements_against_debts(context, ReferenceScope({organisation(1, "Школа")}, month));
    }
    int month = 0;
};

TEST(SettlementsAgainstDebts, ComparesAccountsAndCodesOfBothFormsAsTheSchemesShapeThem) {
    struct Case {
        int month;
        bool administrators;
        Lines expected;
    };
    // Expenses keep 14 characters after the administrator, so 110244 and 110233 meet; the payable on an asset
    // account counts against the receivable; 304.04 is left out in December.
    for (const Case& c :
         std::vector<Case>{{3,
                            true,
                            {"020551000|90111105035050000120|70|65|5", "030205000|90101049900000110000|50|50.01|-0.01",
                             "030404000|90101049900000110000|7|0|7", "|Всего|127|115.01|11.99"}},
                           {12,
                            true,
                            {"020551000|90111105035050000120|70|65|5", "030205000|90101049900000110000|50|50.01|-0.01",
                             "|Всего|120|115.01|4.99"}},
                           {12,
                            false,
                            {"020551000|00011105035050000120|70|65|5", "030205000|00001049900000110000|50|50.01|-0.01",
                             "|Всего|120|115.01|4.99"}}}) {
        SettlementsAndDebts folder(c.month, c.administrators);
        folder.month = c.month;
        EXPECT_EQ(lines_of(folder.check(), {col::chet, col::kod, of_125, of_169, otkl}), c.expected) << c.month;
    }
}

TEST(SettlementsAgainstDebts, WithNothingToCompareSaysSoAndWithNoRowsShowsOnlyTheTotal) {
    SettlementsAndDebts folder(3);
    folder.month = 4;
    EXPECT_EQ(lines_of(folder.check(), {col::chet, col::kod, of_125, of_169, otkl}), Lines{"|Всего|0|0|0"});
    folder.put(u"pbchet", {col::chet, FlagColumn(u"show_flag2")}, {"120551000|F"});
    EXPECT_THROW(folder.check(), Error);
}

}  // namespace
}  // namespace zelmina

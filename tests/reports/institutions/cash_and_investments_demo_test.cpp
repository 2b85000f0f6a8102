// The sports school's cash by bank and personal account (0503779) and its financial investments (0503771), as
// "Расчет" makes them from the demo's turnover file, against its balance: each kind of support in its column.

#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;
using testing::IsEmpty;

std::unique_ptr<creport> calculated(DemoContext& demo, QStringView form, int org_id) {
    auto report = make_report(demo.context, demo.context.forms().at(form), {org_id, 12, Caller::batch});
    report->load().show(demo.dialogs);
    report->calculate().show(demo.dialogs);
    return report;
}

Decimal on_line(const Table& rows, int line, const AmountColumn& column) {
    return rows.sum(column, equals(col::str_num, line));
}

struct Kind {
    int org_id;
    AmountColumn opening, closing;  // the balance's columns of the kind
};

TEST(CashAndInvestmentsOnTheDemo, TheSportsSchoolsFormsTieToItsBalance) {
    DemoContext t(demo::Role::sports_school);
    const int task = demo::sports_school.id, earnings = demo::sports_school.id + 1;
    const auto balance = make_report(t.context, *t.context.forms().find_report(u"k_730"), {task, 12, Caller::batch});
    balance->load().show(t.dialogs);
    balance->calculate().show(t.dialogs);
    const Table& lines = balance->rows();

    for (const Kind& kind : {Kind{task, c[4], c[8]}, Kind{earnings, c[5], c[9]}}) {
        SCOPED_TRACE(kind.org_id);
        // The cash of each section is the balance's line of its accounts, the funds in transit with it; the treasury's
        // personal accounts are section 2, the bank's section 1, the till section 3.
        const auto cash = calculated(t, u"0503779", kind.org_id);
        EXPECT_TRUE(cash->save_click().done);
        for (const auto& [section_total, line] : {std::pair{100, 172}, std::pair{200, 171}, std::pair{300, 173}}) {
            SCOPED_TRACE(line);
            const Table& rows = cash->rows();
            EXPECT_EQ(on_line(rows, section_total, c[3]) + on_line(rows, section_total, c[4]),
                      on_line(lines, line, kind.opening));
            EXPECT_EQ(on_line(rows, section_total, c[5]) + on_line(rows, section_total, c[6]),
                      on_line(lines, line, kind.closing));
        }
        EXPECT_EQ(on_line(cash->rows(), 900, c[5]) + on_line(cash->rows(), 900, c[6]),
                  on_line(lines, 170, kind.closing));

        // The bonds are the earnings': 30 000 bought in each October of the demo's two years.
        const auto investments = calculated(t, u"0503771", kind.org_id);
        const Decimal bonds = kind.org_id == earnings ? Decimal(60'000) : Decimal(0);
        EXPECT_EQ(on_line(investments->rows(), 888888888, c[2]), bonds);
        EXPECT_EQ(on_line(lines, 190, kind.closing), bonds);
    }
    EXPECT_EQ(on_line(lines, 172, c[9]), 50'000);
    EXPECT_THAT(t.dialogs.messages, IsEmpty());
}

}  // namespace
}  // namespace zelmina

// The institutions' cash flows on their way to the founder: each institution calculates its forms for all its kinds
// of support, as the accounting program has it do, and saves its cash flows under its state assignment; the chief
// administrator, who receives them under the same rows, holds each institution once.

#include "app/organisations.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"

namespace zelmina {
namespace {

const IntColumn str_num1{u"str_num1"};

// Column 4 of each line that has one.
std::map<int, Decimal> by_line(const Table& rows) {
    std::map<int, Decimal> lines;
    for (ConstRow row : rows) lines[row[str_num1]] += row[col::c[4]];
    std::erase_if(lines, [](const auto& line) { return line.second.is_zero(); });
    return lines;
}

// The institution's 0503723 of December as it saved it under each of its rows.
Table saved_cash_flows(demo::Role role) {
    const demo::Organisation& institution = demo::organisation_of(role);
    DemoContext demo(role);
    save_december_of(demo.context, std::array{institution});
    std::vector<int> rows;
    for (const Organisation& one : Organisations(demo.folder()).with_inn(institution.inn.toString()))
        rows.push_back(one.id);
    EXPECT_EQ(rows.size(), 2u) << "its state assignment and its own income, and no budget activity";
    const Table saved = demo.folder().read(u"k_723", {.organisations = rows, .month = 12});
    EXPECT_FALSE(by_line(saved).empty());
    EXPECT_THAT(saved.distinct({col::org_id}).values(col::org_id), testing::ElementsAre(institution.id))
        << "a form of the whole institution is saved under its state assignment";
    return saved;
}

TEST(FoundersCashFlows, HoldEachInstitutionOnce) {
    Table sent = saved_cash_flows(demo::Role::culture_house);
    sent.append(saved_cash_flows(demo::Role::sports_school));

    std::map<int, Decimal> expected;
    for (const int id : {demo::culture_house.id, demo::sports_school.id}) {
        for (const auto& [line, amount] : by_line(sent.filter(equals(col::org_id, id)))) expected[line] += amount;
    }

    DemoContext chief(demo::Role::chief_administrator);
    chief.folder().transact([&](Transaction& change) { change.append(u"k_723", sent); });
    const auto report =
        make_report(chief.context, chief.context.forms().at(u"0503723_1"), {demo::consolidated_id, 12, Caller::batch});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    EXPECT_EQ(by_line(report->rows()), expected);
}

}  // namespace
}  // namespace zelmina

// Every check of the page "Справки" that the budget's side is offered, run over the demo's December as each role
// has it: the forms that the role's start-up saves, and those that reach it in packages.

#include <cstdlib>
#include <iostream>

#include "base/error.h"
#include "delivery/demo/demo_folder.h"
#include "support/context.h"
#include "support/december.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

struct RoleRun {
    demo::Role role;
    std::vector<demo::Organisation> saved;  // whose December the role's start-up saves
};

std::vector<std::string> differing_checks(const RoleRun& run) {
    DemoContext demo(run.role);
    Context& context = demo.context;
    context.settings.qmembase.month_bas = 12;
    if (!run.saved.empty()) save_december_of(context, run.saved);
    const Organisations directory(context.folder());
    std::vector<Organisation> of_budget;
    for (const Organisation& organisation : directory.all()) {
        if (organisation.plat_mark.trimmed() == u"БД") of_budget.push_back(organisation);
    }
    const ReferenceSituation situation = situation_of(context, u"БД"_s, nullptr, false);
    std::vector<std::string> found;
    for (const ReferenceCheck& check : reference_checks()) {
        const ButtonFace face = check.face(situation);
        if (!face.shown) continue;
        const std::string name = demo::folder_of(run.role).toStdString() + " " + face.caption.toStdString();
        try {
            const ReferenceLevel first = check.first({context, situation, ReferenceScope(of_budget, 12)});
            const std::size_t differing = first.differs ? first.rows.count(first.differs) : 0;
            std::cout << name << ": " << first.rows.size() << " rows, " << differing << " differ\n";
            if (differing > 0) {
                found.push_back(name + ": " + std::to_string(differing));
                if (std::getenv("SHOW_ROWS"))
                    for (const std::string& line : lines_of(first.rows.filter(first.differs))) std::cout << "   " << line << '\n';
            }
        } catch (const Error& error) {
            std::cout << name << ": " << error.what() << '\n';
        }
    }
    return found;
}

TEST(ReferencePageOnTheDemo, ProbeChief) {
    EXPECT_THAT(differing_checks({demo::Role::chief_administrator,
                                  {demo::organisations.begin(), demo::organisations.end()}}),
                testing::IsEmpty());
}
TEST(ReferencePageOnTheDemo, ProbeSchool) {
    EXPECT_THAT(differing_checks({demo::Role::school, {demo::school}}), testing::IsEmpty());
}
TEST(ReferencePageOnTheDemo, ProbeFinance) {
    EXPECT_THAT(differing_checks({demo::Role::financial_body, {demo::financial_body}}), testing::IsEmpty());
}
TEST(ReferencePageOnTheDemo, ProbeBudgets) {
    EXPECT_THAT(differing_checks({demo::Role::budgets, {}}), testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina

/*
 * Prepares the start-up calculation, brings the first organisation into view and calculates for
 * the whole list.
 */
#include "service/start_up_calculation.h"

#include "ui/main/commands/commands.h"
#include "ui/main/organisation_panel.h"

namespace zelmina {

void calculate_at_start(MainWindow& window) {
    const std::vector<Organisation> organisations = prepare_start_up_calculation(window.run());
    window.reload();
    // An empty list still leaves the window reloaded, but nothing is chosen or calculated.
    if (organisations.empty()) return;
    window.choose_tab(window.organisation_panel().tab_of(organisations.front().plat_mark));
    window.choose_organisation(organisations.front().id);
    run_start_up_calculation(window.context(), organisations);
    window.reload();
}

}  // namespace zelmina

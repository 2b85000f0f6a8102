#pragma once

// The pages that a preparation adds to the export window.

namespace zelmina {

class Context;
struct DiscrepancyPage;
class ExportRun;
class PageFrame;

// The export tables, the control's result and findings, and the status of the forms. The last page before the status
// comes to the front. They must be removed before the run discards its preparation.
void add_prepared_pages(PageFrame& frame, const Context& context, const ExportRun& run);

// The page of what a preliminary check found, its deviations painted.
void add_discrepancy_page(PageFrame& frame, const DiscrepancyPage& page);

}  // namespace zelmina

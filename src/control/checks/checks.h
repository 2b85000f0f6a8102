#pragma once

// The preliminary checks: relations that the formula tables cannot express. Each hands what it finds to
// ControlRun::report() and returns false when the sink stops the run.

namespace zelmina {

class ControlRun;

// Of the budget reports.
bool mdkst0(ControlRun& run);
// Of the consolidated report.
bool mdkst0uf(ControlRun& run);
// Of the budget reports against last year's: the opening balances of 0503324 and 0503190.
bool mdkgod0(ControlRun& run);
// Of the consolidated report against last year's: the opening balance of 0503324's part 1, in all but monthly runs.
bool mdkgod00(ControlRun& run);
// Of the institutions' forms.
bool mdkst033(ControlRun& run);
// Of the institutions' forms against last year's: the objects of 0503790.
bool mdkgod033(ControlRun& run);

}  // namespace zelmina

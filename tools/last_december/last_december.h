#pragma once

#include <QString>

namespace zelmina {

// Saves in last year's folder of each of the demo's roles the December reports that the program makes of that
// year's turnover files, as the accounting program's `zelm26 INN 12` would have done in its time: the reports of
// each organisation whose books the role keeps, and then those that consolidate them. Its clock stands at the end
// of that December, so the demo stays the same every time it is made. The budgets' balances that the demo delivers,
// of either year, are saved again with the total lines of their form.
void save_last_december(const QString& demo_folder);

}  // namespace zelmina

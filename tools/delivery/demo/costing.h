#pragma once

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// The sports school runs paid sections with an invited coach. Each quarter it takes the visitors' fees, and what the
// coach is paid, under a contract of the whole year, gathers on the cost of the services, which is charged to their
// income.
void cost_paid_sections(Ledger& earnings);

}  // namespace zelmina::demo

#pragma once

#include "table/requests.h"

class QWidget;

namespace zelmina {

// Shows the rows on a read-only grid with its tools, and waits.
void show_listing(QWidget* parent, const Listing& listing);

}  // namespace zelmina

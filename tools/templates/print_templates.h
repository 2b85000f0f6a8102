#pragma once

// The delivered print templates. Drawing them needs LibreOffice: without it these throw NoOffice.

#include "delivery/archives.h"
#include "reports/engine/creport.h"

namespace zelmina {

// The templates of every form of the list that the program has, resolved, each once.
std::vector<PrintTemplate> described_templates(Context& context);

// All of them, and those of the explanatory notes.
ArchiveFiles print_templates();

// Draws only the templates that a loaded report prints through, into its working folder: enough for a test.
void install_templates_of(const creport& report);

}  // namespace zelmina

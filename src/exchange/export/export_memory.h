#pragma once

#include "exchange/export/format.h"
#include "exchange/export/organisations.h"

namespace zelmina {

// What the export window keeps from one opening to the next, in `exp_form.mem` of the temporary folder.
struct ExportMemory {
    struct OfFormat {
        QString folder = {};
        ExportMode mode = ExportMode::by_organisation;
    };

    std::array<OfFormat, 4> formats = {};
    ExportTarget target = ExportTarget::package;
    bool lists_all = true;  // "Все отчеты"

    OfFormat& current() { return formats.at(std::size_t(target) - 1); }
    // Each format keeps its own folder; one that has none yet takes the folder shown, which the user expects to stay.
    void choose(ExportTarget chosen);

    // The defaults, when there is no file.
    static ExportMemory load(const Context& context);
    void save(const Context& context, bool saving_is_on) const;
    static void erase(const Context& context);
};

}  // namespace zelmina

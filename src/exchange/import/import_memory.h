#pragma once

#include <array>

#include "reports/engine/exchange_hooks.h"

namespace zelmina {

class Context;

// What the import window remembers between its openings, in `imp_form.mem` of the station's temporary folder.
struct ImportMemory {
    struct OfSource {
        QString folder, version;
    };

    ImportSource source = ImportSource::package;
    std::array<OfSource, 8> sources = {};

    OfSource& current() { return sources.at(std::size_t(source) - 1); }

    // The defaults when there is no file.
    static ImportMemory load(const Context& context);
    // The states of the switches are written too, but every opening sets them anew.
    struct Switches {
        bool saving_is_on, excel, all_kinds;
    };
    void save(const Context& context, const Switches& switches) const;
    static void erase(const Context& context);
};

}  // namespace zelmina

/*
 * Loads and stores the import window's choices as named values of one memory file, with a folder
 * and a version for each source.
 */
#include "exchange/import/import_memory.h"

#include "exchange/window_memory.h"

namespace zelmina {
namespace {

const QString file_name = "imp_form.mem";
const QString folder_key = "imp_form_obzor%1", version_key = "imp_form_nvers%1", source_key = "imp_form_op_format";

}  // namespace

ImportMemory ImportMemory::load(const Context& context) {
    const WindowMemory file(context, file_name);
    ImportMemory memory;
    memory.source = ImportSource(file.choice(source_key, int(memory.sources.size())));
    // Keys are numbered from 1, as current() counts the sources: the second source's folder is
    // under `imp_form_obzor2`.
    for (int number = 1; OfSource & source : memory.sources) {
        source = {file.value(folder_key.arg(number)).toString(), file.value(version_key.arg(number)).toString()};
        ++number;
    }
    return memory;
}

void ImportMemory::save(const Context& context, const Switches& switches) const {
    WindowMemory file(context, file_name);
    for (int number = 1; const OfSource& one : sources) {
        file.setValue(folder_key.arg(number), one.folder);
        // The number grows only in this second call, so that both keys of a source carry the same
        // one, as load() expects.
        file.setValue(version_key.arg(number++), one.version);
    }
    file.setValue(source_key, int(source));
    file.setValue("imp_form_but_ust", switches.saving_is_on);
    file.setValue("imp_form_check1_value", switches.excel);
    file.setValue("IMP_FORM_СР1", switches.all_kinds);
    file.write();
}

void ImportMemory::erase(const Context& context) {
    WindowMemory(context, file_name).erase();
}

}  // namespace zelmina

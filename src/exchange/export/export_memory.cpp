/*
 * Loads and saves the export window's choices through WindowMemory, under keys held in one place
 * so that both directions agree. The formats are numbered from 1 in array order, the numbering by
 * which current() finds the chosen format's entry.
 */
#include "exchange/export/export_memory.h"

#include "exchange/window_memory.h"

namespace zelmina {
namespace {

const QString file_name = "exp_form.mem";
const QString folder_key = "exp_form_obzor%1", mode_key = "exp_form_op_org%1";
const QString target_key = "exp_form_op_format", lists_all_key = "exp_form_check1_value";

}  // namespace

ExportMemory ExportMemory::load(const Context& context) {
    const WindowMemory file(context, file_name);
    ExportMemory memory{.target = ExportTarget(file.choice(target_key, 4)),
                        .lists_all = file.value(lists_all_key, true).toBool()};
    const bool can_group = has_consolidated_inns(context.folder());
    for (int number = 1; OfFormat & format : memory.formats) {
        format.folder = file.value(folder_key.arg(number)).toString();
        // Without consolidated INNs in the directory the default mode by_organisation stands,
        // whatever the file holds.
        if (can_group) format.mode = ExportMode(file.choice(mode_key.arg(number), 3));
        ++number;
    }
    return memory;
}

void ExportMemory::save(const Context& context, bool saving_is_on) const {
    WindowMemory file(context, file_name);
    for (int number = 1; const OfFormat& format : formats) {
        file.setValue(folder_key.arg(number), format.folder);
        // The number moves on only here, after both keys of the format have used it.
        file.setValue(mode_key.arg(number++), int(format.mode));
    }
    file.setValue(target_key, int(target));
    file.setValue(lists_all_key, lists_all);
    file.setValue("exp_form_but_ust", saving_is_on);
    file.write();
}

void ExportMemory::choose(ExportTarget chosen) {
    // Copied before target changes, because current() follows target and would then give the new
    // format's folder.
    const QString shown = current().folder;
    target = chosen;
    if (current().folder.isEmpty()) current().folder = shown;
}

void ExportMemory::erase(const Context& context) {
    WindowMemory(context, file_name).erase();
}

}  // namespace zelmina

#include "exchange/export/export_memory.h"

#include <QSettings>

#include "base/error.h"
#include "base/text.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

const QString folder_key = "exp_form_obzor%1", mode_key = "exp_form_op_org%1";
const QString target_key = "exp_form_op_format", lists_all_key = "exp_form_check1_value";

QString memory_path(const Context& context) {
    return resolve_path(context.TmpDir(), "exp_form.mem");
}

}  // namespace

ExportMemory ExportMemory::load(const Context& context) {
    const QSettings file(memory_path(context), QSettings::IniFormat);
    const auto choice = [&](const QString& key, int last) { return std::clamp(file.value(key).toInt(), 1, last); };
    ExportMemory memory{.target = ExportTarget(choice(target_key, 4)),
                        .lists_all = file.value(lists_all_key, true).toBool()};
    const bool can_group = has_consolidated_inns(context.folder());
    for (int number = 1; OfFormat & format : memory.formats) {
        format.folder = file.value(folder_key.arg(number)).toString();
        if (can_group) format.mode = ExportMode(choice(mode_key.arg(number), 3));
        ++number;
    }
    return memory;
}

void ExportMemory::save(const Context& context, bool saving_is_on) const {
    QSettings file(memory_path(context), QSettings::IniFormat);
    for (int number = 1; const OfFormat& format : formats) {
        file.setValue(folder_key.arg(number), format.folder);
        file.setValue(mode_key.arg(number++), int(format.mode));
    }
    file.setValue(target_key, int(target));
    file.setValue(lists_all_key, lists_all);
    file.setValue("exp_form_but_ust", saving_is_on);
    file.sync();
    if (file.status() == QSettings::AccessError) throw Error("Не удалось записать файл " + file.fileName());
}

void ExportMemory::erase(const Context& context) {
    const QString path = memory_path(context);
    if (file_exists(path) && !QFile::remove(path)) throw Error("Не удалось удалить файл " + path);
}

}  // namespace zelmina

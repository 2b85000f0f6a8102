#include "exchange/window_memory.h"

#include "app/context.h"
#include "base/error.h"
#include "storage/paths.h"

namespace zelmina {

WindowMemory::WindowMemory(const Context& context, const QString& file_name)
    : QSettings(resolve_path(context.TmpDir(), file_name), IniFormat) {}

int WindowMemory::choice(const QString& key, int last) const {
    return std::clamp(value(key).toInt(), 1, last);
}

void WindowMemory::write() {
    sync();
    if (status() == AccessError) throw Error("Не удалось записать файл " + fileName());
}

void WindowMemory::erase() {
    if (file_exists(fileName()) && !QFile::remove(fileName())) throw Error("Не удалось удалить файл " + fileName());
}

}  // namespace zelmina

#include "exchange/import/reader.h"

#include "base/error.h"
#include "exchange/package/reader.h"

namespace zelmina {

ImportReader reader_for(const ImportOptions& options) {
    if (!options.excel_variant) {
        if (options.source == ImportSource::package) return read_package;
        if (options.source == ImportSource::krista) throw not_available("Импорт из Кристы в формате XML");
    }
    if (options.source == ImportSource::keysystems) throw not_available("Импорт из Кейсистемс");
    throw not_available("Импорт из книг Excel");
}

}  // namespace zelmina

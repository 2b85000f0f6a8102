/*
 * Picks the reading function for a source. With `excel_variant` set, package and krista files fall
 * through to the workbook reader, while keysystems keeps its text reader either way.
 */
#include "exchange/import/reader.h"

#include "base/error.h"
#include "exchange/import/foreign_files.h"
#include "exchange/package/reader.h"

namespace zelmina {

ImportReader reader_for(const ImportOptions& options) {
    if (!options.excel_variant) {
        if (options.source == ImportSource::package) return read_package;
        if (options.source == ImportSource::krista) return read_krista_file;
    }
    if (options.source == ImportSource::keysystems) return read_keysystems_text;
    return read_mapped_workbook;
}

}  // namespace zelmina

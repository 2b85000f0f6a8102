#pragma once

// What the user has chosen for an import, as the report's own steps see it.

#include <QString>

namespace zelmina {

// In the order of the import window's choices.
enum class ImportSource { package = 1, parus, one_c, one_c_8, one_c_other, krista, keysystems, tax_service };

struct ImportOptions {
    ImportSource source = ImportSource::package;
    bool excel_variant = false;
    bool keep_existing = false;  // "Не удалять существующий отчет"
    bool only_own_ppp = false;   // "Импорт доxодов только по коду ППП из Сервиса"
    QString way = {};            // "Способ выгрузки"
};

}  // namespace zelmina

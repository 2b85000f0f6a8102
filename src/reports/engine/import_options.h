#pragma once

// What the user has chosen for an import, as the report's own steps see it.

#include <QString>
#include <memory>
#include <optional>
#include <set>

namespace zelmina {

// In the order of the import window's choices.
enum class ImportSource { package = 1, parus, one_c, one_c_8, one_c_other, krista, keysystems, tax_service };

struct ImportOptions {
    ImportSource source = ImportSource::package;
    bool excel_variant = false;
    bool keep_existing = false;  // "Не удалять существующий отчет"
    bool only_own_ppp = false;   // "Импорт доxодов только по коду ППП из Сервиса"
    QString way = {};            // "Способ выгрузки"
    // The INNs whose earlier rows of the month a form of several tables has given way already in this import, so
    // that the parts it saves later keep those that it saved first. The copies of one import's options share it.
    std::shared_ptr<std::set<QString>> cleared_inns = std::make_shared<std::set<QString>>();
    // The organisations whose reports the import saves, when it saves some kinds of support of an INN and not the
    // others (without "Все ВФО"): the earlier rows of the others are theirs to keep. None: every kind is saved.
    std::optional<std::set<int>> saved_organisations = std::nullopt;
};

}  // namespace zelmina

#pragma once

// What the export and the import hand to a form.

#include <map>

#include "reports/engine/report_column.h"

namespace zelmina {

// Export tables by their names: "f127_d".
using ExportTables = std::map<QString, Table>;

// The export table with other rows. The columns that those lack, such as the INN, repeat its first row.
Table refilled(const Table& exported, const Table& rows);

// A form's Keysystems settings. One that is not set runs neither the step for true nor the step for false.
struct KeysystemsFlags {
    std::optional<bool> vvv_adm;   // keep the administrator
    std::optional<bool> vvv_adm1;  // put the chief administrator's code in its place
    std::optional<bool> vvv_kodp;  // keep the income sub-kind
    std::optional<bool> vvv_itog;  // add the totals of the consolidated scheme

    // What the administrator of every code becomes; empty when codes stay as they are.
    QString administrator(const QString& kppp) const;
};

struct KeysystemsExport {
    KeysystemsFlags flags = {};
    ExportTables other_tables = {};  // those of this export that are prepared already; a form may change them
    QString form_fk_vb = {};  // the budget element that the user has chosen for this export; empty: the usual one
};

// In the order of the import window's choices.
enum class ImportSource { package = 1, parus, one_c, one_c_8, one_c_other, krista, keysystems, tax_service };

struct ImportOptions {
    ImportSource source = ImportSource::package;
    bool excel_variant = false;
    bool keep_existing = false;  // "Не удалять существующий отчет"
    bool only_own_ppp = false;   // "Импорт доxодов только по коду ППП из Сервиса"
    QString way = {};            // "Способ выгрузки"
};

// The rows of a form that the user inspects before they are saved.
struct ImportPreview {
    Table rows;
    ReportColumns choices = {};  // the `vkl_` columns that the form adds for the user to tick
};

}  // namespace zelmina

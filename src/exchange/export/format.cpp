#include "exchange/export/format.h"

#include "base/error.h"
#include "base/text.h"
#include "exchange/export/converter.h"
#include "exchange/export/tax_file_settings.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "exchange/keysystems/text_export.h"
#include "exchange/package/sending.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

class PackageFormat : public ExportFormat {
    std::optional<Stamp> stamp() const override { return Stamp::packed; }
    bool names_forms() const override { return true; }

    Sent send(const Context& context, const Shipment& shipment, const QString& folder) const override {
        return exp_zip(context, shipment, folder);
    }
};

// A form that sets no switch leaves every step of them undone.
KeysystemsFlags flags_of(const creport& report, const Shipment& shipment) {
    return exported_switches(shipment.keysystems_switches, report.form()).value_or(KeysystemsFlags{});
}

class KeysystemsFormat : public ExportFormat {
    std::optional<Stamp> stamp() const override { return Stamp::keysystems; }

    std::optional<Message> refusal(const Context& context) const override {
        if (!context.okat().isEmpty()) return {};
        return Message{"В \"Сервисе\" на вкладке \"Реквизиты\" не заполнен ОКТМО. ", "Возврат"};
    }

    bool takes(const FormRow& form) const override { return form.handling.to_keysystems; }

    Table rework(creport& report, Table rows, Shipment& shipment) const override {
        KeysystemsExport run{flags_of(report, shipment), shipment.tables,
                             KeysystemsSettings::load(report.context()).form_fk_vb.trimmed(), shipment.shared_inn};
        rows = keysystems_layout(report, std::move(rows), run);
        shipment.tables = std::move(run.other_tables);
        return rows;
    }

    Sent send(const Context& context, const Shipment& shipment, const QString& folder) const override {
        return send_keysystems_texts(context, shipment, folder);
    }
};

class TaxServiceFormat : public ExportFormat {
    std::optional<Message> refusal(const Context& context) const override {
        if (context.folder().has(u"fil_fns")) return {};
        return Message{"Отстуствует файл описания шаблонов " + resolve_path(context.BasePath(), "fil_fns.dbf"),
                       "Выполните в Сервисе Обновление схем отчетов"};
    }

    Table rework(creport& report, Table rows, Shipment& shipment) const override {
        ExchangeHooks* hooks = exchange_hooks(report);
        if (!hooks) return rows;
        for (const auto& [name, table] : hooks->export_fns(rows)) {
            // A table without rows is still written, so that the writer sees that there is nothing to say; but
            // when another form fills it, it takes that form's columns.
            Table& kept = shipment.format_tables.try_emplace(name, table.structure()).first->second;
            if (kept.empty() && !table.empty()) kept = table.structure();
            kept.append(table);
        }
        return rows;
    }

    // The converter writes the files; it needs the recipients that the user keeps in the year folder.
    Sent send(const Context& context, const Shipment& shipment, const QString& folder) const override {
        return convert_for_tax_service(context, shipment, folder, TaxFileSettings::load(context).recipients());
    }
};

// The site's converter is started only once the settings of the Keysystems files name the source and the
// organisation, and with the version of the files kept there.
class OfficialSiteFormat : public ExportFormat {
    Sent send(const Context& context, const Shipment& shipment, const QString& folder) const override {
        const KeysystemsSettings settings = KeysystemsSettings::load(context);
        if (const auto missing = settings.missing_sender()) return Sent::refused(*missing);
        return convert_for_official_site(context, shipment, folder, settings.version());
    }
};

}  // namespace

const ExportFormat& export_format(ExportTarget target) {
    static const PackageFormat package;
    static const KeysystemsFormat keysystems;
    static const TaxServiceFormat tax_service;
    static const OfficialSiteFormat official_site;
    static const std::array<const ExportFormat*, 4> formats{&package, &keysystems, &tax_service, &official_site};
    return *formats.at(std::size_t(target) - 1);
}

}  // namespace zelmina

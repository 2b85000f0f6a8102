#pragma once

// An export format: prepared tables in, files and messages out.

#include "app/context.h"
#include "app/status_stamps.h"
#include "control/request.h"
#include "exchange/keysystems/export_switches.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

class creport;

// In the order of the export window's buttons.
enum class ExportTarget { package = 1, keysystems, tax_service, official_site };

// A form whose rows are in the shipment, as the list of forms names it.
struct ShippedForm {
    QString form_num, form_name;
    QString param_str;  // its base table
    QString ei_alias;   // the export table that holds its rows
};

// What is sent.
struct Shipment {
    int month = 0;
    ControlPeriod period = ControlPeriod::monthly;
    QString inn = {};               // of the organisation that it is made for; empty when it is for many
    QString consolidated_inn = {};  // its consolidated INN, when the reports are grouped by that
    QString shared_inn = {};        // the one INN of all the exported organisations; empty when they have several
    QDateTime time = {};            // of its stamps

    ExportTables tables = {};             // by exchange alias
    ExportTables format_tables = {};      // those that the format has made for itself
    std::optional<Table> status = {};     // with `dback`
    std::vector<ShippedForm> forms = {};  // those that hold rows
    // The Keysystems switches of this export: first those that the user set, then those of the composition table.
    std::vector<FormSwitches> keysystems_switches = {};

    // Whom the files of other programs name as their sender.
    const QString& sender() const { return consolidated_inn.isEmpty() ? inn : consolidated_inn; }
};

struct Sent {
    bool done = false;
    QStringList files = {};  // those written by now
    // The export tables whose rows the files hold: only their forms are stamped. None: every form shipped.
    std::optional<QStringList> tables = {};
    std::vector<Message> messages = {};

    static Sent refused(const Message& why) { return {.messages = {why}}; }
};

class ExportFormat {
public:
    virtual ~ExportFormat() = default;

    // What a form is stamped with once it is sent. Only a format that stamps has a status page.
    virtual std::optional<Stamp> stamp() const { return {}; }
    // Why nothing can be prepared.
    virtual std::optional<Message> refusal(const Context&) const { return {}; }
    virtual bool takes(const FormRow&) const { return true; }
    // Forms of different base tables that share an alias name the form of each of their rows, so that the receiver
    // can put each row back into its own table.
    virtual bool names_forms() const { return false; }
    // The export table of all forms of an alias, as the format wants it; one without columns is not exported.
    // The shipment holds the other tables prepared so far, and may be changed.
    virtual Table rework(creport&, Table rows, Shipment&) const { return rows; }

    // Into a folder that exists. A failure throws.
    virtual Sent send(const Context& context, const Shipment& shipment, const QString& folder) const = 0;
};

const ExportFormat& export_format(ExportTarget target);

}  // namespace zelmina

#pragma once

#include "exchange/export/export_control.h"
#include "exchange/export/organisations.h"
#include "exchange/export/preparation.h"

namespace zelmina {

// What was chosen in the main window, and what the export remembers.
struct ExportStart {
    int org_id = 0;  // 0: all
    int month = 0;
    ExportMode mode = ExportMode::by_organisation;
    ExportTarget target = ExportTarget::package;
    QString filter_text = {};  // of the list of organisations: it may name a consolidated INN
    QString chosen_node = {};  // of the tree of forms
};

struct SendRequest {
    QString folder;
    bool with_printed_reports = false;
};

// One export from its opening to its close, without a window. Only a successful send() changes the year folder's
// tables, by stamping what was sent. What the user has to know goes to the context's dialogs.
//
//     ExportRun run(context, {.org_id = 2, .month = 12});
//     run.prepare();
//     const Sent sent = run.send({folder});
class ExportRun {
public:
    ExportRun(Context& context, ExportStart start);

    const ExportedOrganisations& organisations() const { return exported_; }
    const std::vector<OfferedForm>& forms() const { return forms_; }
    // The lines under the list of forms: how the preparation went and what comes next.
    const QStringList& hints() const { return hints_; }
    bool has_reports() const;
    ExportTarget target() const { return start_.target; }
    ControlPeriod period() const { return period_; }
    QString title() const;

    // These three discard what is prepared. A change of mode forgets the main window's organisation, and a change of
    // format after a preparation leaves only the prepared forms in the list.
    void choose_mode(ExportMode mode);
    void choose_target(ExportTarget target);
    void choose_period(ControlPeriod period);
    void tick(std::size_t form, bool on) { forms_.at(form).exp_inc = on; }
    // The Keysystems switches of the next preparation as the user left them; a form that they lack takes those of
    // the composition table.
    void set_keysystems_switches(std::vector<FormSwitches> switches) { keysystems_switches_ = std::move(switches); }

    // Prepares the ticked forms and controls them.
    void prepare();
    void control();
    // Whatever the control has found. It can be repeated.
    Sent send(const SendRequest& request);
    // Keeps an archive of the Keysystems files that were written.
    void close() const;

    // Null until some form is prepared.
    const Preparation* prepared() const { return prepared_ ? &*prepared_ : nullptr; }
    const ExportControl& controlled() const { return control_; }

private:
    void select(ExportMode mode, int org_id);
    void discard();
    Shipment new_shipment() const;
    std::vector<FormSwitches> all_keysystems_switches() const;
    void write_hints(const Preparation& prepared);
    ControlPeriod control_period() const;
    void read_status();
    void stamp_as_controlled();
    void finish_shipment();
    StampOptions stamp_options() const;

    Context& context_;
    ExportStart start_;
    ControlPeriod period_;
    ExportedOrganisations exported_;
    std::vector<OfferedForm> forms_;
    QStringList hints_;
    QString soo_mdk_;  // сообщение МДК: the note on the control that every exported row carries
    std::optional<Preparation> prepared_;
    ExportControl control_;
    Table status_;  // the month's stamps as they will be once the shipment has left
    std::vector<FormSwitches> keysystems_switches_;
};

}  // namespace zelmina

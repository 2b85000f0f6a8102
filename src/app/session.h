#pragma once

// Who works with the year folder and on what: `Registr` (clients), `Current` (open sessions) and `protocol` (the log).

#include <QDateTime>
#include <functional>
#include <optional>

#include "app/context.h"

namespace zelmina {

class Row;

// A row of `Registr`. The defaults are what a register without the column gives.
struct Client {
    QString fio;  // фамилия, имя, отчество
    QString klient;
    bool vkl_ras = true;
    bool vkl_corr = true;
    bool vkl_read = false;
    bool vkl_adm = true;
    QString inn;
    QString parol;  // see app/password.h
    QDate dat;
    bool vkl_reor = false;  // daily table check
    bool vkl_copy = false;  // daily backup

    Rights rights() const { return {vkl_read, vkl_ras, inn.trimmed()}; }
};

// A row of `Current`.
struct OpenSession {
    QString stanc, klient;
    QDate dat;
    QString zelm;  // the label of the open form
    QString inn, plat_mark;
    bool prosmotr = false;  // просмотр: the form is only viewed

    QString who() const { return stanc.trimmed() + u'#' + klient.trimmed(); }
};

struct FormClaim {
    QString label;     // FormRow::label()
    QString inn = {};  // empty in a consolidation, and without an organisation
    QString plat_mark = {};
    bool all_kinds = false;  // the tab "все" is chosen, where nothing is edited
};

enum class ReportAction { saved, recalculated, calculated_at_start, imported, deleted };

// The session of the context's station and client. It keeps nothing, so make one where it is needed.
// Every change joins a running transaction. Without the tables, or without a row for this session, nothing is
// written and no other station is seen.
//
//     const bool view_only = Session(context).open_form({form.label(), organisation.inn, organisation.plat_mark});
class Session {
public:
    explicit Session(const Context& context) : context_(context) {}

    struct Opened {
        Client client;
        bool alone = false;  // no other client has a session, so the daily work may run
    };
    // Registers a new client, takes or resets the session's row and, when alone, purges the log of earlier months.
    // Nothing when the folder has no register, or a structure too old for one.
    std::optional<Opened> open() const;
    void close() const;

    // Registers the open report. True when it may only be viewed: by the client's rights, on the tab of all kinds, or
    // because another session edits the same form of the same organisation today.
    bool open_form(const FormClaim& claim) const;
    void release_form() const;
    void log(ReportAction action, int month) const;

    // The editor may be opened over a report; the report then keeps its claim.
    void open_dictionary(const QString& name) const;
    void release_dictionary() const;
    void log_dictionary(const QString& name, const QString& regim) const;

    // Logs service work that ends now; the session's row stays as it is.
    void log_service(const QString& text, const QDateTime& started) const;

    // The sessions of other stations and clients, of any day, in table order.
    std::vector<OpenSession> others() const;
    // Empties the date of another station's or client's session that ended without closing, so that it no longer
    // counts.
    void strike_off(const Station& other) const;
    // Those of today that do not only view; on this form and for this INN where they are given.
    std::vector<OpenSession> others_at_work(const QString& label = {}, const QString& inn = {}) const;
    // Lists them, when there are any, and asks whether to go on.
    bool confirm_despite_others(const QString& label = {}, const QString& inn = {}) const;

private:
    bool has_log() const;

    void change_own_row(const std::function<void(Row)>& change) const;
    void append_to_log(const std::function<void(Row)>& change) const;
    void log_action(const QString& regim, const QString& label) const;

    const Context& context_;
};

}  // namespace zelmina

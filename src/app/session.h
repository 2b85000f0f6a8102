#pragma once

// Who works with the year folder and on what: `Registr` (clients), `Current` (open sessions) and `protocol` (the log).

#include <QDateTime>
#include <functional>
#include <optional>

#include "app/context.h"

namespace zelmina {

class Row;
class Transaction;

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

// The report that a claim holds.
struct FormClaim {
    QString label;     // FormRow::label()
    QString inn = {};  // empty in a consolidation, and without an organisation
    QString plat_mark = {};
    bool all_kinds = false;   // the tab "все" is chosen, where nothing is edited
    bool only_views = false;  // the report is only looked at, whatever the others do
};

// A dictionary or a scheme that the editor has open.
struct DictionaryClaim {
    QString name;
};

enum class ReportAction { saved, recalculated, calculated_at_start, imported, deleted };

// The session of the context's station and client. It keeps nothing, so make one where it is needed; what the
// station works on is a StationClaim. Every change joins a running transaction. Without the tables, or without a row
// for this session, nothing is written and no other station is seen.
class Session {
public:
    explicit Session(const Context& context) : context_(context) {}

    struct Opened {
        Client client;
        bool alone = false;  // no other client has a session, so the daily work may run
    };
    // A start purges the log of earlier months when it is alone; a restore registers the session again and leaves the
    // log as the backup brought it.
    enum class Opening { at_start, after_restore };
    // Registers a new client, takes or resets the session's row and, at a start, purges the log.
    // Nothing when the folder has no register, or a structure too old for one.
    std::optional<Opened> open(Opening opening = Opening::at_start) const;
    void close() const;
    // Removes every other session, of whatever station, and renews this one's row as a start does; the register and
    // the log stay as they are. For the table check, which has the folder to itself.
    void drop_others() const;

    // Logs a save, a deletion or an import of a report, or a change of a dictionary, that holds no claim; the
    // session's row stays as it is.
    void log(const FormClaim& report, ReportAction action, int month) const;
    void log(const FormClaim& what, const QString& regim) const;

    // Logs service work that ends now; the session's row stays as it is.
    void log_service(const QString& text, const QDateTime& started) const;

    // The sessions of other stations and clients, of any day, in table order.
    std::vector<OpenSession> others() const;
    // Empties the date of another station's or client's session that ended without closing, so that it no longer
    // counts. Throws while that station's program still has the folder open: its claims must go on counting.
    void strike_off(const Station& other) const;
    // Whether the program of that station and client still has the folder open.
    bool is_at_work(const Station& other) const;
    // Those that do not only view and whose program is still at work, since whatever day their row bears; on this
    // form and for this INN where they are given.
    std::vector<OpenSession> others_at_work(const QString& label = {}, const QString& inn = {}) const;
    // Lists them, when there are any, and asks whether to go on.
    bool confirm_despite_others(const QString& label = {}, const QString& inn = {}) const;

private:
    bool has_log() const;
    // Another process of this station and client had the folder first, and the session's row is that one's.
    bool is_second_copy() const;

    void change_own_row(const std::function<void(Row)>& change) const;
    void append_to_log(const std::function<void(Row)>& change) const;

    friend class StationClaim;
    const Context& context_;
};

// Widens the password column of an earlier register, which has room only for a password as it was typed, so that
// `digest` is stored whole.
void make_room_for_password(Transaction& change, const QString& digest);

// Logs service work on a folder in which this station may have no session yet, as when a correction of the structure
// mends the container at start: the entry is made of the session's row when there is one, else of the station.
void log_service_work(YearFolder& folder, const Workplace& place, const QString& text, const QDateTime& started);

// The station's claim on a report or a dictionary, which its row of `Current` shows the other stations for as long as
// the object lives. Claims nest: the row says what the outermost one says, so that a second report object (an
// export's, an import's, a batch's, the picker's) leaves the window's report claimed. When the outermost ends, the
// row shows the claim that is then outermost, and when the last ends the row is cleared.
//
//     StationClaim claim(context, {form.label(), organisation.inn, organisation.plat_mark});
//     if (claim.view_only()) ...
class StationClaim {
public:
    // Decides whether the report may only be viewed: by the client's rights, on the tab of all kinds, or because
    // another session at work edits the same form of the same organisation. Looking and claiming are one transaction,
    // so that two stations cannot both get the form.
    StationClaim(const Context& context, const FormClaim& report);
    StationClaim(const Context& context, const DictionaryClaim& dictionary);
    ~StationClaim();
    StationClaim(const StationClaim&) = delete;
    StationClaim& operator=(const StationClaim&) = delete;

    // The same claim on another report, in the same place among the station's claims.
    void renew(const FormClaim& report);

    bool view_only() const { return view_only_; }
    bool outermost() const;

    // Logs a save, a deletion or an import, or what was done in a dictionary, with the transaction that runs. The
    // entry names what this claim holds; the row of `Current` takes its action only from the outermost claim.
    void log(ReportAction action, int month) const;
    void log(const QString& regim) const;

private:
    void take(const std::function<void()>& first_look);
    void decide(const FormClaim& report);
    void show() const;  // puts this claim in the session's row

    const Context& context_;
    QString label_, inn_, plat_mark_;
    bool is_report_ = true;
    bool view_only_ = false;
    QTime started_;
};

// The claims of a context and its copies, oldest first. Only StationClaim uses it.
class StationClaims {
    friend class StationClaim;
    std::vector<const StationClaim*> held_;
};

}  // namespace zelmina

/*
 * Keeps one row per station and client in `current`, and makes log entries in `protocol` mostly by
 * copying that row and overwriting some columns. A session counts as running by the name that its
 * program holds in the folder's lock, built from the stored row, and not by the row alone. `open`
 * must come first: without a row of its own a session neither changes `current` nor logs through
 * `append_to_log`. Claims share one list among the copies of a context, and the first one of a
 * station decides what the row shows. Reads that lead to a write are put in the same transaction
 * as the write.
 */
#include "app/session.h"

#include "app/lookups.h"
#include "app/record.h"
#include "base/error.h"
#include "platform/password.h"

namespace zelmina {
namespace {

constexpr QStringView registr = u"registr", current = u"current", protocol = u"protocol";
constexpr TextColumn fio{u"fio"}, stanc{u"stanc"}, tim{u"tim"}, zelm{u"zelm"}, regim{u"regim"};
constexpr TextColumn timbeg{u"timbeg"}, timend{u"timend"};
constexpr DateColumn dat{u"dat"};
constexpr FlagColumn prosmotr{u"prosmotr"};

// `read_record` goes by these pairs, so a column left out here is never read into `Client` nor
// written for a new one.
const Members<Client> client_members{
    {u"fio", &Client::fio},           {u"klient", &Client::klient},     {u"vkl_ras", &Client::vkl_ras},
    {u"vkl_corr", &Client::vkl_corr}, {u"vkl_read", &Client::vkl_read}, {u"vkl_adm", &Client::vkl_adm},
    {u"inn", &Client::inn},           {u"parol", &Client::parol},       {u"dat", &Client::dat},
    {u"vkl_reor", &Client::vkl_reor}, {u"vkl_copy", &Client::vkl_copy}};

const Members<OpenSession> session_members{
    {u"stanc", &OpenSession::stanc},      {u"klient", &OpenSession::klient}, {u"dat", &OpenSession::dat},
    {u"zelm", &OpenSession::zelm},        {u"inn", &OpenSession::inn},       {u"plat_mark", &OpenSession::plat_mark},
    {u"prosmotr", &OpenSession::prosmotr}};

// A text longer than its column is stored cut, and must still be found.
bool holds(ConstRow row, const TextColumn& column, const QString& text) {
    // With a column 8 wide, the machine "WORKSHOP-12" is stored as "WORKSHOP" and matches here
    // because the text sought is cut the same way. An empty text matches only a blank column, so
    // callers for whom empty means "any" must test that first.
    return row[column].trimmed() == text.left(row.table().field(column).width).trimmed();
}

// The station is captured by value, so the test may be kept after the argument is gone. Both names
// must match: the same client on another machine is another session.
RowTest of_session(const Station& station) {
    return
        [station](ConstRow row) { return holds(row, col::klient, station.user) && holds(row, stanc, station.machine); };
}

// How a station is known by the byte that it holds in the lock file: by its session's row, whose names may be cut.
QString announced_name(ConstRow row) {
    return row[stanc].trimmed() + u'#' + row[col::klient].trimmed();
}

QString still_at_work(const Station& station) {
    return QString(
               "Станция %1#%2 работает с базой данных. Снять можно только сеанс станции, которая прекратила работу.")
        .arg(station.machine.trimmed(), station.user.trimmed());
}

// An empty date marks a session that `strike_off` took out of account; its row stays until some
// station's start erases it.
RowTest of_other_sessions(const Station& station) {
    return [own = of_session(station)](ConstRow row) { return !own(row) && row[dat].isValid(); };
}

// Leaves the date, the station and the client alone, so the row still counts as an open session,
// only one without a form.
void clear_form(Row row) {
    for (const TextColumn& column : {zelm, regim, timbeg, timend, col::inn, col::plat_mark}) row[column] = QString();
    row[prosmotr] = false;
}

// Finds the client by name alone, whatever the machine, and takes the first row when there are
// several. A new client gets the daily check and backup switched on, though the defaults of
// `Client` have them off.
Client registered_client(const Context& context, Transaction& change) {
    const QString& user = context.station().user;
    const Selection of_user{.where = [&](ConstRow row) { return holds(row, col::klient, user); }};
    Table rows = change.read(registr, of_user);
    if (rows.empty()) {
        Client client;
        client.klient = user;
        client.dat = context.clock().today();
        client.vkl_reor = client.vkl_copy = true;
        client.parol = stored_password(installation_setting(context.WorkDir(), "initial_password"));
        // Must come before the rows are read again: the second read is still empty, but brings the
        // structure with the widened column, in which the new row is then built.
        make_room_for_password(change, client.parol);
        rows = change.read(registr, of_user);
        write_record(rows.append(), client, client_members);
        change.append(registr, rows);
    }
    return read_record(rows.front(), client_members);
}

// As at the start of a session: no form, today and now.
void renew(const Context& context, Row row) {
    clear_form(row);
    row[stanc] = context.station().machine;
    row[col::klient] = context.station().user;
    row[dat] = context.clock().today();
    row[tim] = time_text(context.clock().now().time());
}

// The row of an earlier session is used again, so the table does not grow with every start.
void take_session_row(const Context& context, Transaction& change, const Client& client) {
    const auto reset = [&](Row row) {
        renew(context, row);
        row[fio] = client.fio;
    };
    // Rows marked as deleted are read too, so that one of them can be revived instead of adding
    // another. The record numbers tell duplicates apart.
    Selection own{.where = of_session(context.station()), .with_deleted = true, .with_record_numbers = true};
    Table rows = change.read(current, own);
    if (rows.empty()) {
        reset(rows.append());
        // The record number and the deletion mark were only asked for by the selection, so they
        // are dropped before the row is added.
        change.append(current, rows.without({record_number, record_deleted}));
        return;
    }
    // One row survives. If records 4 and 9 both belong to this session, 4 is unmarked and reset,
    // while 9 is marked as deleted and otherwise left as it is.
    const int first = rows.front()[record_number];
    change.update(current, own, [&](Row row) {
        row[record_deleted] = row[record_number] != first;
        if (row[record_number] == first) reset(row);
    });
    // An administrator empties the date of a session that is no longer running.
    change.erase(current, {.where = [](ConstRow row) { return !row[dat].isValid(); }});
}

// Earlier months go once the log has an entry of this month.
void purge_log(Transaction& change, QDate today) {
    // With entries of 27 February and 3 March and today 3 March, the newest date is of this month
    // and February goes. If February's entries were the newest, nothing would be erased, so the
    // log is not emptied before a new month has begun in it. A single date leaves nothing to
    // compare.
    const Table dates = change.read(protocol, {.columns = {dat}}).distinct({dat}).sorted_by({dat});
    if (dates.size() < 2 || dates.back()[dat].month() != today.month()) return;
    change.erase(protocol, {.where = [&](ConstRow row) {
                     return row[dat].month() < today.month() || row[dat].year() < today.year();
                 }});
}

// The word stored in `regim`: a save for month 3 gives "запись (3)", while an import carries no
// month. `saved` leaves the switch to reach the last return, which also serves as the fallback.
QString action_word(ReportAction action, int month) {
    const QString month_text = QString(" (%1)").arg(month);
    switch (action) {
        case ReportAction::imported: return "импорт";
        case ReportAction::calculated_at_start: return "расчет" + month_text;
        case ReportAction::recalculated: return "пересчет" + month_text;
        case ReportAction::deleted: return "удаление" + month_text;
        case ReportAction::saved: break;
    }
    return "запись" + month_text;
}

}  // namespace

std::optional<Session::Opened> Session::open(Opening opening) const {
    YearFolder& folder = context_.folder();
    // The number of columns in `ras_cl` tells an older structure, for which no session is opened
    // and nothing is written.
    if (!folder.has(registr) || !folder.has(current) || column_count(folder, u"ras_cl") < 10) return std::nullopt;

    const auto own_row = [&] { return read_if_present(folder, current, {.where = of_session(context_.station())}); };
    // A second copy of the program of this station and client finds the first at work, and leaves the row, whose
    // claims are the first's, as it is.
    const Table live = own_row();
    // Only a row that existed before this start can show a second copy; with no row there is no
    // stored name to announce yet, and that is done after the transaction.
    const bool second_copy = !live.empty() && !folder.announce_station(announced_name(live.front()));
    Opened opened;
    folder.transact([&](Transaction& change) {
        opened.client = registered_client(context_, change);
        if (!second_copy) take_session_row(context_, change, opened.client);
        // Compares the client only, so the same client on another machine does not prevent the
        // daily work. Rows whose program no longer holds its lock do not count either.
        opened.alone = !change.read(current).any([&](ConstRow row) {
            return !holds(row, col::klient, context_.station().user) && folder.is_station_at_work(announced_name(row));
        });
        if (opened.alone && opening == Opening::at_start && folder.has(protocol)) {
            purge_log(change, context_.clock().today());
        }
    });
    // The row was made in the transaction just ended. It is read back so that the name announced
    // is the one that other stations will build from the stored, possibly cut, columns.
    if (const Table own = live.empty() ? own_row() : Table(); !own.empty()) {
        folder.announce_station(announced_name(own.front()));
    }
    return opened;
}

// A second copy leaves without erasing, since the row and the claims in it belong to the first
// copy, which may still be running.
void Session::close() const {
    if (!context_.folder().has(current) || is_second_copy()) return;
    context_.folder().transact(
        [&](Transaction& change) { change.erase(current, {.where = of_session(context_.station())}); });
}

void Session::drop_others() const {
    if (!context_.folder().has(current)) return;
    context_.folder().transact([&](Transaction& change) {
        // Read before everything is erased, because the renewed row is a copy of it and so keeps
        // `fio`, which `renew` does not set. Without an own row the table is left empty.
        const Table own = change.read(current, {.where = of_session(context_.station())});
        change.erase(current, {});
        if (own.empty()) return;
        Table renewed = own.structure();
        renew(context_, renewed.append(own.front()));
        change.append(current, renewed);
    });
}

void Session::log(const FormClaim& report, ReportAction action, int month) const {
    log(report, action_word(action, month));
}

// What is not set here, such as `timbeg`, comes from the session's row as it stands.
void Session::log(const FormClaim& what, const QString& word) const {
    append_to_log([&](Row entry) {
        entry[zelm] = what.label.trimmed();
        entry[col::inn] = what.inn;
        entry[col::plat_mark] = what.plat_mark;
        entry[regim] = word;
        entry[timend] = time_text(context_.clock().now().time());
    });
}

void Session::log_service(const QString& text, const QDateTime& started) const {
    append_to_log([&](Row entry) {
        entry[zelm] = text;
        entry[timbeg] = time_text(started.time());
        entry[timend] = time_text(context_.clock().now().time());
    });
}

// Does nothing when the column is missing or already wide enough. Otherwise, say for a digest of
// 60 characters and a column of 20, the whole table is written again with a width of 128, so a
// structure read earlier in the transaction is out of date afterwards.
void make_room_for_password(Transaction& change, const QString& digest) {
    constexpr TextColumn parol{u"parol"};
    Table clients = change.read(registr);
    if (!clients.has(parol) || clients.field(parol).width >= digest.size()) return;
    clients.alter_column(parol, text_field(parol, 128));
    change.create(registr, clients);
}

// Takes a folder and a workplace instead of a context, so it can run before a session is opened.
// Without a session row the entry starts from the structure of `protocol` and is given the
// station, client and time that the row would have supplied.
void log_service_work(YearFolder& folder, const Workplace& place, const QString& text, const QDateTime& started) {
    if (!folder.has(current) || !folder.has(protocol)) return;
    const QDateTime now = place.clock->now();
    folder.transact([&](Transaction& tables) {
        const Table own = tables.read(current, {.where = of_session(place.station)});
        Table entry = own.empty() ? folder.structure(protocol) : own.structure();
        Row row = own.empty() ? entry.append() : entry.append(own.front());
        if (own.empty()) {
            row[stanc] = place.station.machine;
            row[col::klient] = place.station.user;
            row[tim] = time_text(now.time());
        }
        row[zelm] = text;
        row[timbeg] = time_text(started.time());
        row[timend] = time_text(now.time());
        // The date is that of the end, so work that ran past midnight is logged under the new day
        // with a `timbeg` of the evening before.
        entry.fill(dat, now.date());
        tables.append(protocol, entry);
    });
}

std::vector<OpenSession> Session::others() const {
    return read_records(read_if_present(context_.folder(), current, {.where = of_other_sessions(context_.station())}),
                        session_members);
}

// The own session is excluded even if its names are passed in. The check and the change share a
// transaction, and one matching row whose program is at work stops the change for all of them.
void Session::strike_off(const Station& other) const {
    const auto is_meant = [&](ConstRow row) { return of_session(other)(row) && !of_session(context_.station())(row); };
    context_.folder().transact([&](Transaction& change) {
        const Table rows = change.read(current, {.where = is_meant});
        if (rows.any([&](ConstRow row) { return context_.folder().is_station_at_work(announced_name(row)); })) {
            throw Error(still_at_work(other));
        }
        change.update(current, {.where = is_meant}, [](Row row) { row[dat] = QDate(); });
    });
}

bool Session::is_at_work(const Station& other) const {
    return context_.folder().is_station_at_work(other.machine.trimmed() + u'#' + other.user.trimmed());
}

std::vector<OpenSession> Session::others_at_work(const QString& label, const QString& inn) const {
    const RowTest is_other = of_other_sessions(context_.station());
    // Viewers hinder nobody and are left out. With an empty label even sessions that have no form
    // open pass, as their `prosmotr` is false, so a call without arguments finds every other
    // session at work that is not viewing.
    const auto edits = [&](ConstRow row) {
        return is_other(row) && !row[prosmotr] && (label.isEmpty() || holds(row, zelm, label)) &&
               (inn.isEmpty() || holds(row, col::inn, inn));
    };
    Table rows = read_if_present(context_.folder(), current, {.where = edits});
    // A claim lasts as long as the program that made it, whatever day it was made on: one that still works after
    // midnight keeps its report, while a station that died has left its row, but not the byte that it held in the
    // lock file.
    rows.erase_if([&](ConstRow row) { return !context_.folder().is_station_at_work(announced_name(row)); });
    return read_records(rows, session_members);
}

bool Session::confirm_despite_others(const QString& label, const QString& inn) const {
    QString list;
    for (const OpenSession& other : others_at_work(label, inn)) list += u' ' + other.who();
    // With nobody listed the answer is yes and no question is shown.
    return list.isEmpty() ||
           context_.dialogs().confirm({"ЗЕЛМИНА открыта на локальных станциях \n" + list, "Продолжить?", Answer::no});
}

// Both tables are needed, since an entry starts as a copy of the session's row; `change_own_row`
// keeps to the same condition.
bool Session::has_log() const {
    return context_.folder().has(current) && context_.folder().has(protocol);
}

bool Session::is_second_copy() const {
    return context_.folder().is_station_held_elsewhere();
}

void Session::change_own_row(const RowChange& change) const {
    if (!has_log() || is_second_copy()) return;
    context_.folder().transact(
        [&](Transaction& tables) { tables.update(current, {.where = of_session(context_.station())}, change); });
}

// `change` sees a copy of the session's row, and the row itself stays untouched. The date is
// filled in last, so whatever `change` puts there is overwritten. A second copy may log too, but
// its entry then starts from the first copy's row, so the caller must set each column that has to
// be its own.
void Session::append_to_log(const RowChange& change) const {
    if (!has_log()) return;
    context_.folder().transact([&](Transaction& tables) {
        Table own = tables.read(current, {.where = of_session(context_.station())});
        if (own.empty()) return;
        Table entry = own.structure();
        change(entry.append(own.front()));
        entry.fill(dat, context_.clock().today());
        tables.append(protocol, entry);
    });
}

StationClaim::StationClaim(const Context& context, const FormClaim& report) : context_(context) {
    take([&] { decide(report); });
}

// A dictionary has neither INN nor viewing mode and does not look at what others have open; it
// only shows itself, and only when no earlier claim of the station does.
StationClaim::StationClaim(const Context& context, const DictionaryClaim& dictionary)
    : context_(context), label_(dictionary.name.trimmed()), is_report_(false), started_(context.clock().now().time()) {
    take([&] {
        if (outermost()) show();
    });
}

StationClaim::~StationClaim() {
    // Has to be asked before the claim leaves the list, as afterwards it is never outermost. An
    // inner claim that ends changes nothing in the row.
    const bool was_outermost = outermost();
    std::erase(context_.claims().held_, this);
    if (!was_outermost) return;
    try {
        const auto next = std::ranges::find_if(context_.claims().held_, [&](const StationClaim* other) {
            return other->context_.station() == context_.station();
        });
        if (next == context_.claims().held_.end()) {
            Session(context_).change_own_row(clear_form);
        } else {
            (*next)->show();
        }
    } catch (const Error& error) {
        // An exception must not leave a destructor, so a failure to write the row is only told to
        // the user.
        context_.dialogs().notice(error.message());
    }
}

void StationClaim::take(const std::function<void()>& first_look) {
    // Listed before the first look, because `outermost` searches the list and would otherwise not
    // find this claim. If the look throws, the constructor fails and no destructor will run, so
    // the entry has to be removed here, or the list would keep a dangling pointer.
    context_.claims().held_.push_back(this);
    try {
        // Looking at the others and claiming are one transaction, so that two stations cannot both get the form.
        context_.folder().transact([&](Transaction&) { first_look(); });
    } catch (...) {
        std::erase(context_.claims().held_, this);
        throw;
    }
}

void StationClaim::renew(const FormClaim& report) {
    // If the new report cannot be claimed, the object goes back to describing the old one, which
    // it still holds.
    const auto before = std::tuple(label_, inn_, plat_mark_, view_only_, started_);
    try {
        context_.folder().transact([&](Transaction&) { decide(report); });
    } catch (...) {
        std::tie(label_, inn_, plat_mark_, view_only_, started_) = before;
        throw;
    }
}

// Claims of several stations can stand in one list, as copies of a context share it. With A1, B1,
// A2 held by stations A and B, both A1 and B1 are outermost and A2 is not.
bool StationClaim::outermost() const {
    const auto first = std::ranges::find_if(context_.claims().held_, [&](const StationClaim* other) {
        return other->context_.station() == context_.station();
    });
    return first != context_.claims().held_.end() && *first == this;
}

void StationClaim::decide(const FormClaim& report) {
    // Without an INN nothing is ever taken. Another session that edits the same form and INN under
    // a different `plat_mark` does not block this one; the own session is not among those
    // compared, so nested claims do not block each other.
    const bool taken =
        !report.inn.isEmpty() &&
        std::ranges::any_of(Session(context_).others_at_work(report.label, report.inn),
                            [&](const OpenSession& other) { return other.plat_mark.trimmed() == report.plat_mark; });
    label_ = report.label;
    inn_ = report.inn;
    plat_mark_ = report.plat_mark;
    is_report_ = true;
    // A second copy of the program of this station cannot claim a report: the row is the first copy's.
    view_only_ = context_.rights.vkl_read || report.all_kinds || report.only_views || taken ||
                 Session(context_).is_second_copy();
    started_ = context_.clock().now().time();
    // An inner claim still decides its `view_only_`, but leaves the row to the outermost one.
    if (outermost()) show();
}

void StationClaim::show() const {
    Session(context_).change_own_row([&](Row row) {
        // A dictionary sets neither INN nor `plat_mark`, so those of an earlier report must be
        // cleared or the others would see them next to the dictionary's name.
        if (!is_report_) clear_form(row);
        row[dat] = context_.clock().today();
        row[zelm] = label_;
        row[timbeg] = time_text(started_);
        if (!is_report_) return;
        row[col::inn] = inn_;
        row[col::plat_mark] = plat_mark_;
        // A report without an INN is shown as viewed, so it does not count among the others'
        // editors, yet `view_only()` does not change for that reason.
        row[prosmotr] = view_only_ || inn_.isEmpty();
    });
}

void StationClaim::log(ReportAction action, int month) const {
    log(action_word(action, month));
}

// One time is taken for both the row and the entry, so that they agree.
void StationClaim::log(const QString& word) const {
    const Session session(context_);
    const QString now = time_text(context_.clock().now().time());
    context_.folder().transact([&](Transaction&) {
        if (outermost()) {
            session.change_own_row([&](Row row) {
                row[regim] = word;
                row[timend] = now;
            });
        }
        // The copied row may show the outermost claim, so every column that describes a claim is
        // set from this one. An export's claim inside the window's report is thus logged under its
        // own label and INN, while the row goes on showing the window's.
        session.append_to_log([&](Row entry) {
            entry[zelm] = label_;
            entry[timbeg] = time_text(started_);
            entry[regim] = word;
            entry[timend] = now;
            entry[col::inn] = inn_;
            entry[col::plat_mark] = plat_mark_;
            entry[prosmotr] = is_report_ && (view_only_ || inn_.isEmpty());
        });
    });
}

}  // namespace zelmina

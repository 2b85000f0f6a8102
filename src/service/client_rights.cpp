#include "service/client_rights.h"

#include "app/lookups.h"
#include "app/session.h"
#include "base/text.h"
#include "platform/password.h"
#include "table/columns.h"

namespace zelmina {
namespace {

constexpr QStringView registr = u"registr";
constexpr TextColumn fio{u"fio"}, parol{u"parol"};
constexpr FlagColumn vkl_ras{u"vkl_ras"}, vkl_corr{u"vkl_corr"}, vkl_read{u"vkl_read"}, vkl_adm{u"vkl_adm"};
constexpr FlagColumn vkl_reor{u"vkl_reor"}, vkl_copy{u"vkl_copy"};
constexpr FlagColumn password_fits{u"password_fits"};
constexpr int password_length = 10;

bool is_client(ConstRow row, const QString& name) {
    return row[col::klient].trimmed() == name.trimmed();
}

}  // namespace

ClientRights::ClientRights(Context& context, YearFolder& folder) : context_(context), folder_(folder) {
    load();
}

void ClientRights::load() {
    const Table stored = read_if_present(folder_, registr);
    const auto administrator = stored.find(equals(vkl_adm, true));
    const bool is_administrator = administrator && is_client(*administrator, context_.station().user);
    view_ = stored.count(equals(vkl_adm, true)) == stored.size() ? View::open
            : is_administrator                                   ? View::administrator
                                                                 : View::ordinary;
    passwords_.clear();
    rows_ = stored.without({parol});
    if (!folder_.has(registr)) return;
    rows_.add_columns({text_field(nparol, password_length), logical_field(password_fits), logical_field(primeni)});
    rows_.add_column(view_ == View::administrator ? text_field(new_parol, password_length) : logical_field(removed));
    for (ConstRow client : stored) {
        passwords_ << client[parol];
        rows_[client.index()][password_fits] = is_blank(client[parol]);
    }
}

bool ClientRights::is_unlocked(ConstRow row) const {
    return view_ != View::ordinary || row[password_fits];
}

bool ClientRights::may_edit(ConstRow row, const ColumnName& column) const {
    if (view_ == View::administrator || column == nparol) return true;
    return is_unlocked(row) && (one_of(column, fio, primeni, removed) || column.view().startsWith(u"vkl_"));
}

void ClientRights::edit(std::size_t index, const ColumnName& column, const Value& value) {
    const Row row = rows_[index];
    if (!may_edit(row, column)) return;
    row.set(column, value);
    if (column == nparol) row[password_fits] = password_matches(row[nparol], passwords_[qsizetype(index)]);
}

void ClientRights::write(Transaction& change, ConstRow entered) {
    const Selection same_client{.where = [&](ConstRow row) { return is_client(row, entered[col::klient]); }};
    if (entered.get(removed) == true) return void(change.erase(registr, same_client));

    const QString digest = stored_password(entered.get(new_parol).value_or(""));
    make_room_for_password(change, digest);
    change.update(registr, same_client, [&](Row client) {
        client.assign(entered, {fio, col::inn, vkl_ras, vkl_corr, vkl_read, vkl_adm, vkl_reor, vkl_copy});
        for (const FlagColumn& right : {vkl_adm, vkl_corr, vkl_ras})
            client[right] = entered[right] && !entered[vkl_read];
        if (!digest.isEmpty()) client[parol] = digest;
    });
}

void ClientRights::apply() {
    const Table applied = rows_.filter([&](ConstRow row) { return row[primeni] && is_unlocked(row); });
    folder_.transact([&](Transaction& change) {
        for (ConstRow row : applied) write(change, row);
    });
    const auto own = applied.find([&](ConstRow row) { return is_client(row, context_.station().user); });
    if (own && own->get(removed) != true && &folder_ == &context_.folder()) {
        context_.rights = {(*own)[vkl_read], (*own)[vkl_ras], (*own)[col::inn].trimmed()};
    }
    load();
}

}  // namespace zelmina

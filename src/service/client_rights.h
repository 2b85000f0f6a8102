#pragma once

// The page "Журнал регистрации" without its grid: a working copy of the register, without the stored passwords.

#include "app/context.h"
#include "storage/year_folder.h"

namespace zelmina {

class ClientRights {
public:
    // The columns that the working copy adds.
    static constexpr TextColumn nparol{u"nparol"};        // the client's password, as typed to unlock the row
    static constexpr TextColumn new_parol{u"new_parol"};  // the password that the administrator gives the client
    static constexpr FlagColumn primeni{u"primeni"};      // применить: the row is to be applied
    static constexpr FlagColumn removed{u"removed"};      // and is then taken out of the register

    enum class View {
        ordinary,       // a row is unlocked by its client's password
        administrator,  // the register's first administrator changes anything, but removes nobody
        open,           // all clients are administrators, and every row is unlocked
    };

    // `folder` may be another than the context's, whose client then keeps the rights that they have.
    ClientRights(Context& context, YearFolder& folder);

    View view() const { return view_; }
    // Without columns when the folder has no register.
    const Table& rows() const { return rows_; }
    bool is_unlocked(ConstRow row) const;
    bool may_edit(ConstRow row, const ColumnName& column) const;
    void edit(std::size_t row, const ColumnName& column, const Value& value);

    // Writes or removes the unlocked rows that are marked `primeni`, and reads the register anew.
    void apply();

private:
    void load();
    void write(Transaction& change, ConstRow entered);

    Context& context_;
    YearFolder& folder_;
    View view_ = View::open;
    Table rows_;
    QStringList passwords_;
};

}  // namespace zelmina

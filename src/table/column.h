#pragma once

#include <QDateTime>
#include <QString>
#include <string_view>
#include <vector>

#include "base/decimal.h"

namespace zelmina {

// The name of a column, in lower case, with a key that is worked out once (for a constant, by the
// compiler). A table finds the column by the key, so reading a cell compares no names.
class ColumnName {
public:
    static constexpr std::size_t max_length = 35;

    constexpr ColumnName() = default;
    constexpr explicit ColumnName(const char16_t* name) { assign(name); }
    explicit ColumnName(QStringView name) { assign({name.utf16(), std::size_t(name.size())}); }

    QString name() const { return view().toString(); }
    QStringView view() const { return {letters_, length_}; }
    constexpr std::uint64_t key() const { return key_; }
    constexpr bool empty() const { return length_ == 0; }

    friend constexpr bool operator==(const ColumnName& left, const ColumnName& right) {
        return left.key_ == right.key_;
    }

private:
    constexpr void assign(std::u16string_view name) {
        if (name.size() > max_length) throw_too_long(name);
        for (char16_t c : name) {
            if ((c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я')) c += 32;
            letters_[length_++] = c;
            key_ = (key_ ^ c) * 0x100000001b3;  // FNV-1a
        }
    }
    [[noreturn]] static void throw_too_long(std::u16string_view name);

    std::uint64_t key_ = 0xcbf29ce484222325;
    char16_t letters_[max_length] = {};
    std::uint16_t length_ = 0;
};

// A column whose cells are read and written as T:
//
//     constexpr AmountColumn limit{u"limit"};
//     row[limit] = row[col::plan] - row[col::fact];
//
// Columns that many tables have are in table/columns.h; the others are declared by the code that owns them.
template <class T>
struct Column : ColumnName {
    using ColumnName::ColumnName;
    constexpr explicit Column(const ColumnName& name) : ColumnName(name) {}
};

using TextColumn = Column<QString>;
using AmountColumn = Column<Decimal>;  // any numeric field
using IntColumn = Column<int>;         // any numeric field that holds whole numbers
using FlagColumn = Column<bool>;
using DateColumn = Column<QDate>;
using TimeColumn = Column<QDateTime>;

using Columns = std::vector<ColumnName>;

// The two lists, one after the other.
Columns operator+(Columns left, const Columns& right);
bool contains(const Columns& columns, const ColumnName& column);

}  // namespace zelmina

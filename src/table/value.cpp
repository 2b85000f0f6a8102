/*
 * Carries out the operations on a cell's value that depend on its kind, mostly by a switch over
 * the kind held. Equality and hash have to agree, since values serve as hashed keys: equals() and
 * hash() both drop a text's trailing blanks through significant(). Values of different kinds are
 * never equal, and compare() orders them by kind alone.
 */
#include "table/value.h"

#include <QHashFunctions>

#include "base/error.h"

namespace zelmina {
namespace {

// Drops only plain spaces at the end, not tabs, and copies nothing; a text of spaces alone becomes
// empty.
QStringView significant(QStringView text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

template <class T>
std::strong_ordering order(const T& left, const T& right) {
    if (left == right) return std::strong_ordering::equal;
    return left < right ? std::strong_ordering::less : std::strong_ordering::greater;
}

}  // namespace

bool Value::is_empty() const {
    switch (kind()) {
        case Kind::null: return true;
        case Kind::logical: return !*get_if<bool>();
        case Kind::number: return get_if<Decimal>()->is_zero();
        case Kind::text: return is_blank(*get_if<QString>());
        case Kind::date: return !get_if<QDate>()->isValid();
        case Kind::date_time: return !get_if<QDateTime>()->isValid();
    }
    return true;
}

QString Value::to_string() const {
    switch (kind()) {
        case Kind::null: return {};
        case Kind::logical: return *get_if<bool>() ? u".T."_s : u".F."_s;
        case Kind::number: return get_if<Decimal>()->to_string();
        case Kind::text: return *get_if<QString>();
        case Kind::date: return date_text(*get_if<QDate>());
        case Kind::date_time: return get_if<QDateTime>()->toString(u"dd/MM/yyyy HH:mm:ss");
    }
    return {};
}

std::size_t Value::hash() const {
    switch (kind()) {
        case Kind::null: return 0;
        // Gives 1 for false and 2 for true, apart from null's 0.
        case Kind::logical: return 1 + *get_if<bool>();
        case Kind::number: return qHash(get_if<Decimal>()->hash());
        // "12" and "12 " are equal, so they must hash alike, or a hash map could keep them as two
        // keys.
        case Kind::text: return qHash(significant(*get_if<QString>()));
        case Kind::date: return qHash(*get_if<QDate>());
        case Kind::date_time: return qHash(*get_if<QDateTime>());
    }
    return 0;
}

bool Value::equals(const Value& other) const {
    const QString* text = get_if<QString>();
    const QString* other_text = other.get_if<QString>();
    // Two nulls are equal here, while null and zero are not, as their kinds differ.
    if (!text || !other_text) return held_ == other.held_;
    // Texts that share their memory, as equal texts read from a file do, are equal without a look at them.
    if (text->constData() == other_text->constData() && text->size() == other_text->size()) return true;
    return significant(*text) == significant(*other_text);
}

std::strong_ordering Value::compare(const Value& other) const {
    // Follows the order in which Kind lists its members, so the number 100 comes before the text
    // "1".
    if (kind() != other.kind()) return kind() <=> other.kind();
    switch (kind()) {
        case Kind::null: break;
        case Kind::logical: return *get_if<bool>() <=> *other.get_if<bool>();
        case Kind::number: return *get_if<Decimal>() <=> *other.get_if<Decimal>();
        case Kind::text: return compare_text(*get_if<QString>(), *other.get_if<QString>());
        case Kind::date: return order(*get_if<QDate>(), *other.get_if<QDate>());
        case Kind::date_time: return order(*get_if<QDateTime>(), *other.get_if<QDateTime>());
    }
    return std::strong_ordering::equal;
}

void Value::throw_mismatch() const {
    throw Error(QString("Несоответствие типа данных: значение «%1».").arg(to_string()));
}

std::size_t KeyHash::operator()(const Key& key) const {
    std::size_t hash = 0;
    // The multiplication makes position count: {false, null} gives 1 * 1'000'003 + 0, while {null,
    // false} gives 1.
    for (const Value& value : key) hash = hash * 1'000'003 + value.hash();
    return hash;
}

}  // namespace zelmina

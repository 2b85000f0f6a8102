/*
 * Builds the table of unary and binary operators and looks entries up by sign and operand count.
 * Each entry works on evaluated arguments: the comparisons go through order(), "not" through
 * truth_of(), and "+" and "-" choose their meaning from the kinds of both operands. A pair of
 * kinds without a meaning ends in one shared mismatch error. "and" and "or" have no entry, because
 * the parser turns them into node kinds of their own.
 */
#include "expr/library.h"

namespace zelmina::expr {
namespace {

using Kind = Value::Kind;

Error mismatch(const Value& left, const Value& right) {
    return Error(
        QString("Несоответствие типа данных: «%1» и «%2».").arg(rtrim(left.to_string()), rtrim(right.to_string())));
}

bool are(const Arguments& a, Kind left, Kind right) {
    return a[0].kind() == left && a[1].kind() == right;
}

bool is_moment(const Value& value) {
    return value.kind() == Kind::date || value.kind() == Kind::date_time;
}

// A date counts as the start of its day, so {31/12/2026} comes before any later time of that day.
// Other values pass unchanged.
Value as_time(const Value& moment) {
    const QDate* date = moment.get_if<QDate>();
    return date ? Value(date->startOfDay()) : moment;
}

// A date moves by days and a time by seconds; an empty one stays empty.
Value moved(const Value& moment, const Decimal& distance) {
    // An empty moment has no valid year, so without this return it would fail the range check
    // below.
    if (moment.is_empty()) return moment;
    const QDate* date = moment.get_if<QDate>();
    const Value result =
        date ? Value(date->addDays(distance.to_int())) : Value(moment.as<QDateTime>().addSecs(distance.to_int()));
    // Reading through Arguments gives the year for both kinds in one way. An invalid QDate reports
    // year 0, so a move that overflows the calendar is refused here too.
    const int year = Arguments{{&result, 1}}.date(0).year();
    if (year < 1 || year > 9999) throw Error("Неверная дата.");
    return result;
}

QString joined(const QString& left, const QString& right) {
    // The length is checked before the joined text is allocated.
    check_text_length(left.size() + right.size());
    return left + right;
}

Value add(const Arguments& a) {
    if (are(a, Kind::number, Kind::number)) return a.number(0) + a.number(1);
    if (are(a, Kind::text, Kind::text)) return joined(a.text(0), a.text(1));
    // The number may stand on either side of the moment, since addition is symmetric; subtract()
    // accepts it on the right alone.
    if (is_moment(a[0]) && a[1].kind() == Kind::number) return moved(a[0], a.number(1));
    if (is_moment(a[1]) && a[0].kind() == Kind::number) return moved(a[1], a.number(0));
    throw mismatch(a[0], a[1]);
}

Value subtract(const Arguments& a) {
    if (are(a, Kind::number, Kind::number)) return a.number(0) - a.number(1);
    // Texts are joined, with the trailing blanks of the first moved to the end.
    if (are(a, Kind::text, Kind::text)) {
        // "ab  " - "cd" joins "ab" and "cd", then pads to 4 + 2 = 6 characters: "abcd  ".
        return padded(joined(rtrim(a.text(0)), a.text(1)), int(a.text(0).size() + a.text(1).size()));
    }
    if (is_moment(a[0]) && a[1].kind() == Kind::number) return moved(a[0], -a.number(1));
    // daysTo() runs from the right operand to the left, so a later left date gives a positive
    // number. A date minus a time is a mismatch, although order() compares the two.
    if (are(a, Kind::date, Kind::date)) return Decimal(a.date(1).daysTo(a.date(0)));
    if (are(a, Kind::date_time, Kind::date_time)) return Decimal(a[1].as<QDateTime>().secsTo(a[0].as<QDateTime>()));
    throw mismatch(a[0], a[1]);
}

std::vector<Function> operators() {
    using A = const Arguments&;
    constexpr unsigned ignores_padding = Function::ignores_padding;
    // The names are the normalized spellings that the scanner emits. "+" and "-" appear twice and
    // differ in operand count. The parser reads ignores_padding to mark operands whose trailing
    // blanks make no difference.
    return {
        {"=", 2, 2, [](A a) { return order(a[0], a[1]) == 0; }, ignores_padding},
        {"<>", 2, 2, [](A a) { return order(a[0], a[1]) != 0; }, ignores_padding},
        {"<", 2, 2, [](A a) { return order(a[0], a[1]) < 0; }, ignores_padding},
        {"<=", 2, 2, [](A a) { return order(a[0], a[1]) <= 0; }, ignores_padding},
        {">", 2, 2, [](A a) { return order(a[0], a[1]) > 0; }, ignores_padding},
        {">=", 2, 2, [](A a) { return order(a[0], a[1]) >= 0; }, ignores_padding},
        {"$", 2, 2, [](A a) { return occurs(a.text(0), a.text(1)); }},
        {"+", 2, 2, add},
        {"-", 2, 2, subtract},
        {"*", 2, 2, [](A a) { return a.number(0) * a.number(1); }},
        {"/", 2, 2, [](A a) { return a.number(0) / a.number(1); }},
        {"%", 2, 2, [](A a) { return a.number(0) % a.number(1); }},
        {"+", 1, 1, [](A a) { return a.number(0); }},
        {"-", 1, 1, [](A a) { return -a.number(0); }},
        {"not", 1, 1, [](A a) { return truth_of(a[0]) == false; }},
    };
}

}  // namespace

const Function* find_operator(QStringView sign, int operands) {
    // Built once and never changed, so the pointers handed out stay valid after the call; syntax
    // tree nodes keep them.
    static const std::vector<Function> all = operators();
    const auto found = std::ranges::find_if(
        all, [&](const Function& candidate) { return candidate.name == sign && candidate.min_arguments == operands; });
    return found == all.end() ? nullptr : &*found;
}

std::strong_ordering order(const Value& left, const Value& right) {
    if (left.kind() == right.kind()) return left <=> right;
    if (is_moment(left) && is_moment(right)) return as_time(left) <=> as_time(right);
    throw mismatch(left, right);
}

std::optional<bool> truth_of(const Value& value) {
    // Logical values alone have a truth: a number or a text used as a condition throws instead of
    // being converted.
    if (const bool* flag = value.get_if<bool>()) return *flag;
    if (value.is_null()) return std::nullopt;
    throw Error(QString("Несоответствие типа данных: «%1» вместо условия.").arg(rtrim(value.to_string())));
}

}  // namespace zelmina::expr

/*
 * Builds predicates and text readers as closures over formula rows and table rows, which blocks
 * combine into their matching rules. Each operator captures copies of its operands, so an
 * expression made of temporaries stays valid after the statement that built it. Comparisons work
 * on trimmed text, and numbers are brought to a common text first, with zero written as empty. The
 * constants at the end are built from one another in order of definition, so one that uses another
 * must stand below it.
 */
#include "control/operands/terms.h"

#include "app/codes.h"
#include "app/row_terms.h"

namespace zelmina::operands {
namespace {

// Zero gives an empty text, so a numeric term passes `empty()` when its number is zero, and a zero
// on one side agrees with a zero on the other.
QString number_text(const Decimal& value) {
    return value.is_zero() ? QString() : value.to_string();
}

FormulaText member(QString FormulaRow::*pointer) {
    return FormulaText([pointer](const FormulaRow& row) { return row.*pointer; });
}

}  // namespace

template <class Subject>
Test<Subject> Test<Subject>::operator&&(const Test& other) const {
    return Test([self = *this, other](Subject subject) { return self(subject) && other(subject); });
}

template <class Subject>
Test<Subject> Test<Subject>::operator||(const Test& other) const {
    return Test([self = *this, other](Subject subject) { return self(subject) || other(subject); });
}

template <class Subject>
Test<Subject> Test<Subject>::operator!() const {
    return Test([self = *this](Subject subject) { return !self(subject); });
}

template <class Subject>
Text<Subject> Text<Subject>::at(int from, int length) const {
    // Slices the stored text, not the trimmed one: leading spaces count as positions, and trimming
    // first would shift the fields of a fixed-width code.
    return Text([=, stored = stored_](Subject subject) { return slice(stored(subject), from, length); });
}

template <class Subject>
Text<Subject> Text<Subject>::last(int length) const {
    // Counts from the end of the trimmed text, so trailing padding is not taken for characters; a
    // text shorter than `length` comes back whole.
    return Text([=, self = *this](Subject subject) { return self(subject).right(length); });
}

template <class Subject>
Text<Subject> Text<Subject>::number() const {
    // Both functions must read the same number, the first as text and the second as a value. Terms
    // derived further with `at` or `last` carry only text.
    return Text([self = *this](Subject subject) { return number_text(Decimal::leading(self(subject))); },
                [self = *this](Subject subject) { return Decimal::leading(self(subject)); });
}

template <class Subject>
template <class Predicate>
Test<Subject> Text<Subject>::test(Predicate predicate) const {
    return Test<Subject>([predicate, self = *this](Subject subject) { return predicate(self(subject)); });
}

template <class Subject>
Test<Subject> Text<Subject>::is(const QString& text) const {
    return test([text](const QString& own) { return own == text; });
}

template <class Subject>
Test<Subject> Text<Subject>::has(const QString& part) const {
    return test([part](const QString& own) { return own.contains(part); });
}

template <class Subject>
Test<Subject> Text<Subject>::starts(const QString& part) const {
    return test([part](const QString& own) { return own.startsWith(part); });
}

template <class Subject>
Test<Subject> Text<Subject>::length(int least, int most) const {
    // With `most` left at 0 the upper bound becomes `least`: `length(3)` accepts only 3
    // characters, `length(2, 5)` accepts 2 to 5, and `length(0)` only an empty text.
    return test([=](const QString& own) { return own.size() >= least && own.size() <= std::max(least, most); });
}

// The member templates are defined in this source file, so a further subject type needs its own
// instantiation here to link.
template class Test<const FormulaRow&>;
template class Test<ConstRow>;
template class Text<const FormulaRow&>;
template class Text<ConstRow>;

const FormulaText kodf = member(&FormulaRow::kodf);
const FormulaText nstr = member(&FormulaRow::nstr);
const FormulaText kod = member(&FormulaRow::kod);
const FormulaText ngr = member(&FormulaRow::ngr);
const FormulaText kv = member(&FormulaRow::kv);
const FormulaText coment = member(&FormulaRow::coment);
const FormulaText pr = member(&FormulaRow::pr);
const FormulaText ngod = member(&FormulaRow::ngod);
const FormulaText suma([](const FormulaRow& row) { return number_text(row.suma); });

OfFormula section(int constant) {
    return OfFormula([constant](const FormulaRow& row) { return row.suma == constant; });
}

OfFormula form(const QString& code, const QString& relation_word) {
    return kodf.is(code) && !nstr.empty() && !nstr.is(relation_word);
}

OfFormula any_line_of(const QString& part) {
    // `has` matches a part of the code, so "f_117" also takes "f_117.1"; rows with the relation
    // word are not left out here.
    return kodf.has(part) && !nstr.empty();
}

RowText text(QStringView column) {
    return RowText([name = ColumnName(column)](ConstRow row) { return row.value(name).to_string(); });
}

RowText number(QStringView column) {
    // A number's text begins with the number itself.
    return RowText(text(column).number(), [name = ColumnName(column)](ConstRow row) {
        const Value& cell = row.value(name);
        if (const Decimal* number = cell.get_if<Decimal>()) return *number;
        return Decimal::leading(cell.to_string().trimmed());
    });
}

OfRow holds(QStringView column, int value) {
    return OfRow(equals(IntColumn(column), value));
}

OfRow of_side(const QString& side) {
    return OfRow([side](ConstRow row) { return row[TextColumn(u"dk")].trimmed() == side; });
}

OfRow any_amount(const Columns& amounts) {
    return OfRow(holds_amounts(amounts));
}

const RowText code = text(u"kod");
const RowText expense_code(voc_ras_key);
const RowText account = text(u"chet");
const RowText printed_line([](ConstRow row) { return str_templ(row[col::str_num]); });
const OfRow totals([](ConstRow row) { return row[col::calc_mark]; });
const OfRow details = !totals;

// Both sides go through `number()`, so "010" in the formula agrees with 10 in the row.
const Same same_line = nstr.number() == number(u"str_num");

bool code_continues_with_kod(const FormulaRow& formula, ConstRow row) {
    // Skips the first three characters: row code "00011105" leaves "11105", which `kod` "111"
    // matches. An empty `kod` matches every row.
    return row[col::kod].mid(3).startsWith(formula.kod.trimmed());
}

}  // namespace zelmina::operands

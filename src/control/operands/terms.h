#pragma once

// The words in which blocks say what formula rows they take and what rows of a form those stand for:
//
//     {section(2) && kod.empty() && nstr.length(4), {nstr == code.at(4, 4)}, details}

#include "control/formulas.h"
#include "table/table.h"

namespace zelmina::operands {

// A test of a formula row or of a form's row. The default one passes everything.
template <class Subject>
class Test {
public:
    Test() = default;
    explicit Test(std::function<bool(Subject)> holds) : holds_(std::move(holds)) {}

    bool operator()(Subject subject) const { return !holds_ || holds_(subject); }

    Test operator&&(const Test& other) const;
    Test operator||(const Test& other) const;
    Test operator!() const;

private:
    std::function<bool(Subject)> holds_;
};

// A text read from a formula row or from a form's row. Positions count from 1 in the text as stored; everything
// else sees it trimmed.
template <class Subject>
class Text {
public:
    explicit Text(std::function<QString(Subject)> stored) : stored_(std::move(stored)) {}
    // The text of a number, which `numbered` gives without making the text.
    Text(std::function<QString(Subject)> stored, std::function<Decimal(Subject)> numbered)
        : stored_(std::move(stored)), numbered_(std::move(numbered)) {}

    QString operator()(Subject subject) const { return stored_(subject).trimmed(); }
    // Of the text of a number: the number itself, which says as much as the text does (zero for empty).
    bool is_number() const { return bool(numbered_); }
    Decimal number_of(Subject subject) const { return numbered_(subject); }

    Text at(int from, int length) const;
    Text last(int length) const;
    // The number that it begins with; empty for zero.
    Text number() const;

    Test<Subject> is(const QString& text) const;
    Test<Subject> has(const QString& part) const;
    Test<Subject> starts(const QString& part) const;
    Test<Subject> length(int least, int most = 0) const;  // exactly `least`, unless `most` is given
    Test<Subject> empty() const { return length(0); }

private:
    template <class Predicate>
    Test<Subject> test(Predicate predicate) const;

    std::function<QString(Subject)> stored_;
    std::function<Decimal(Subject)> numbered_ = {};
};

using OfFormula = Test<const FormulaRow&>;
using OfRow = Test<ConstRow>;
using FormulaText = Text<const FormulaRow&>;
using RowText = Text<ConstRow>;

extern template class Test<const FormulaRow&>;
extern template class Test<ConstRow>;
extern template class Text<const FormulaRow&>;
extern template class Text<ConstRow>;

// What a formula row and a form's row must agree in.
struct Same {
    FormulaText of_formula;
    RowText of_row;
};
inline Same operator==(const FormulaText& of_formula, const RowText& of_row) {
    return {of_formula, of_row};
}

// Of a formula row. `suma` is its constant, as number() writes it.
extern const FormulaText kodf, nstr, kod, ngr, kv, coment, pr, ngod, suma;
OfFormula section(int constant);
// The rows of a form code that name a place on the form: the relation row of a computed side does not.
OfFormula form(const QString& code, const QString& relation_word = u"Итого"_s);
// The same for forms that have a line of that name, and for any code that holds `part`.
OfFormula any_line_of(const QString& part);

// Of a form's row.
RowText text(QStringView column);
RowText number(QStringView column);  // empty for zero
OfRow holds(QStringView column, int value);
OfRow of_side(const QString& side);  // of a debt: `dk`, "д" or "к"
OfRow any_amount(const Columns& amounts);
extern const RowText code;          // `kod`
extern const RowText expense_code;  // the five parts of an expense row's code, joined
extern const RowText account;       // `chet`
extern const RowText printed_line;  // `str_num` with at least three digits: "010"
extern const OfRow details, totals;

// `nstr` is the internal number of the row's line.
extern const Same same_line;

// The trimmed `kod` of the formula row stands in the row's code after its administrator.
bool code_continues_with_kod(const FormulaRow& formula, ConstRow row);

}  // namespace zelmina::operands

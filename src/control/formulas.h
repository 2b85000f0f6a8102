#pragma once

// The rows of a formula table, and which of them a run takes.

#include <QDate>

#include "control/request.h"

namespace zelmina {

// One operand of a formula, or the relation of its computed side. data/tables/control/mdk.table says what the
// members mean. `nstr` and `kod` keep their leading blanks, since they are read by position; the rest is trimmed.
struct FormulaRow {
    int nin = 0, nn = 0;
    QString nfo, bn, kodf, nstr, ngr, kod, sigr, signal, kv, vidbud;
    int suma = 0;
    QString treb, coment, usl00, pr;
    QDate datai;
    QString ngod = {};  // of a formula between the years: the date whose value the operand takes
};

using FormulaRows = std::vector<FormulaRow>;

// The constant that marks an operand taken from an institution of the same INN.
inline constexpr int institution_marker = 33;

// In the order of `nin`; rows without one are left out.
FormulaRows read_formulas(const Table& table);

// Whether the row is switched on and has the period's letter.
bool applies_in(const FormulaRow& row, ControlPeriod period);

// Drops every formula that has a row on a listed form of which no part is exported.
void drop_unexported(FormulaRows& rows, const std::vector<ExportedForm>& forms);

// Drops every formula number that has a row on this form: "128".
void drop_numbers_on(FormulaRows& rows, QStringView form);

}  // namespace zelmina

#include "ui/control/result_columns.h"

#include "base/text.h"
#include "control/result.h"

namespace zelmina {
namespace {

using namespace control_col;

Value sign_of(ConstRow row) {
    return is_separator_row(row) ? u"__"_s : is_blank(row[sigr]) ? row[control_col::signal] : row[sigr];
}

}  // namespace

// The comment shares the width of a common screen with eleven columns, so the captions that are wider than their
// figures break within a word, at their soft hyphens (U+00AD), which do not show where they do not break.
GridColumns operand_columns() {
    return {{nn, "№ п/п", 44},
            {nfo, "Формула"},
            {kodf, "Код формы", 66},
            {nstr, "Строка"},
            {ngr, "Гра\u00ADфа"},
            {col::kod, "Код БК"},
            {constant, "Кон\u00ADстан\u00ADта"},
            {.column = sigr, .caption = "Знак", .computed = sign_of},
            {suma, "Сумма", 0, "99 999 999 999 999.99"}};
}

QColor deviation_colour(ConstRow row) {
    if (is_admissible_deviation(row)) return deviation_to_explain;
    return is_deviation_row(row) ? deviation_to_correct : QColor();
}

}  // namespace zelmina

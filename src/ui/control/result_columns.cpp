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

GridColumns operand_columns() {
    return {{nn, "№ п/п", 44},
            {nfo, "Формула"},
            {kodf, "Код формы", 66},
            {nstr, "Строка"},
            {ngr, "Графа"},
            {col::kod, "Код БК"},
            {constant, "Константа"},
            {.column = sigr, .caption = "Знак", .computed = sign_of},
            {suma, "Сумма", 0, "99 999 999 999 999.99"}};
}

QColor deviation_colour(ConstRow row) {
    if (is_admissible_deviation(row)) return deviation_to_explain;
    return is_deviation_row(row) ? deviation_to_correct : QColor();
}

}  // namespace zelmina

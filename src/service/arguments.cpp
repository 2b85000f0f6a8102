#include "service/arguments.h"

#include "app/turnover_files.h"
#include "base/decimal.h"

namespace zelmina {

StartArguments parse_arguments(const QStringList& words) {
    StartArguments arguments;
    arguments.given = !words.isEmpty();
    arguments.inn = checked_inn(words.value(0).section(u'*', 0, 0));
    arguments.year_folder = words.value(0).section(u'*', 1).trimmed();
    const Decimal month = Decimal::leading(words.value(1));
    if (month >= 1 && month <= 12) arguments.month = month.to_int();
    return arguments;
}

}  // namespace zelmina

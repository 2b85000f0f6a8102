#include "delivery/demo/balance_changes.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

void correct_past_years_error(Ledger& school) {
    const QDate first(school.year(), 1, 1);
    const QString text = u"Исправление ошибки прошлых лет: излишки материальных запасов"_s;
    school.post({first, {u"110536000"_s}, {}, stores_found, text});
    school.post({first, {}, {u"140130000"_s}, stores_found, text});
}

}  // namespace zelmina::demo

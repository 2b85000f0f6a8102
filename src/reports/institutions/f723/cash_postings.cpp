/*
 * Decides which postings the report counts; callers test the turnover file by its columns first
 * and stop with the message if that fails.
 */
#include "reports/institutions/f723/cash_postings.h"

#include "base/text.h"
#include "calc/postings/posting_fields.h"
#include "storage/dbf.h"
#include "table/columns.h"

namespace zelmina::f723 {

Postings cash_postings(const QString& file, int month, const QString& inn) {
    using post::nd, post::nk;
    const auto usable = [](const QString& account) {
        return !account.trimmed().isEmpty() && slice(account, 2, 1) != u"5";
    };
    // `inn` must come already trimmed, since only the posting's side is trimmed here.
    return Postings::read(file, month).filter({col::inn, post::prik, nd, nk}, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == inn && usl33(posting) && usable(posting[nd]) && usable(posting[nk]);
    });
}

bool lists_kosgu(QStringView list, QStringView code) {
    const QStringView own = code.trimmed();
    // Qt finds an empty string in any text, so without the first test a blank code would match
    // each list.
    return !own.isEmpty() && list.contains(own);
}

bool marks_returns(const QString& file) {
    return Table(read_dbf_fields(file)).has(post::col_p1);
}

Message old_turnover_file() {
    return {"Версия по бухгалтерскому учету устарела. Выполните обновление Тармина.", "Возврат"};
}

}  // namespace zelmina::f723

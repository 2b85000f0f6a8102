#include "reports/engine/printout.h"

#include <QStringList>

namespace zelmina {

QString long_name(ConstRow row, const Columns& parts) {
    QStringList texts;
    for (const ColumnName& part : parts) texts << row.get(TextColumn(part)).value_or(QString()).trimmed();
    texts.removeAll(QString());
    return texts.join(u' ');
}

}  // namespace zelmina

#include "calc/source_kinds.h"

#include "calc/postings/rule_matcher.h"

namespace zelmina {

QSet<QString> source_payment_kinds(const Table& ndnk) {
    constexpr int whole_account = 9;
    QSet<QString> kinds;
    for (const AccountRule& rule : account_rules(ndnk, u"1283").rules) {
        if (rule.bch.size() == whole_account) kinds << rule.bch.right(3);
    }
    return kinds;
}

}  // namespace zelmina

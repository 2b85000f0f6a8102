/*
 * Picks one posting as the model, takes an account and a source code from it, and writes that code
 * to the matching sides of all postings. Candidates are listed by their credit sides first, then
 * searched for an opening balance, which has one account empty. One call settles one synthetic
 * account even if `shown` holds several.
 */
#include "calc/fillers/source_codes.h"

#include "calc/account_codes.h"
#include "calc/postings/posting_fields.h"

namespace zelmina {

using namespace post;
using account_part::synthetic;

void one_source_code(Table& postings, const QSet<QString>& shown) {
    std::vector<std::size_t> credits, debits;
    for (ConstRow posting : postings) {
        if (!posting[ist1].isEmpty() && shown.contains(synthetic(posting[nk]))) credits.push_back(posting.index());
    }
    for (ConstRow posting : postings) {
        if (!posting[ist].isEmpty() && shown.contains(synthetic(posting[nd]))) debits.push_back(posting.index());
    }
    // The order matters when there is no opening balance: `listed.front()` is then the first
    // credit entry, and a debit entry only when there are no credits. A posting can be listed
    // twice, once for each side.
    std::vector<std::size_t> listed = credits;
    listed.insert(listed.end(), debits.begin(), debits.end());
    if (listed.empty()) return;

    const auto first_where = [&](auto test) -> std::optional<std::size_t> {
        const auto found = std::ranges::find_if(listed, [&](std::size_t index) { return test(postings[index]); });
        return found == listed.end() ? std::nullopt : std::optional(*found);
    };
    QString account, code;
    // Without a credit account the posting was listed by its debit side, so `ist` has a code,
    // provided that `shown` holds no empty account.
    if (const auto opening = first_where([](ConstRow posting) { return posting[nk].isEmpty(); })) {
        account = postings[*opening][nd];
        code = postings[*opening][ist];
    } else if (const auto credit_opening = first_where([](ConstRow posting) { return posting[nd].isEmpty(); })) {
        account = postings[*credit_opening][nk];
        code = postings[*credit_opening][ist1];
    } else if (const Row first = postings[listed.front()]; !first[ist].isEmpty()) {
        account = first[nd];
        code = first[ist];
    } else {
        // The first posting is listed by its credit side alone: its debit side has no code to give, and would take
        // the codes of the debit account's postings away.
        account = first[nk];
        code = first[ist1];
    }
    const QString reference = synthetic(account);
    for (Row posting : postings) {
        // Sides without a code stay without one. If the model gives 206 and code A, a debit of 206
        // with code B gets A, while a credit of 302 in the same posting keeps its own.
        if (synthetic(posting[nd]) == reference && !posting[ist].isEmpty()) posting[ist] = code;
        if (synthetic(posting[nk]) == reference && !posting[ist1].isEmpty()) posting[ist1] = code;
    }
}

}  // namespace zelmina

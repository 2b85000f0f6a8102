#include "calc/fillers/source_codes.h"

#include <gmock/gmock.h>

#include "calc/postings/posting_fields.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using namespace post;

Table postings_of(const Lines& lines) {
    return table_of({text_field(nd, 9), text_field(nk, 9), text_field(ist, 20), text_field(ist1, 20)}, lines);
}

// A month without opening balances on the borrowings: their first posting gives the code, which is that of its
// credit side when its debit side has none. The codes of the cash account stay as they are.
TEST(OneSourceCode, FirstPostingWithoutDebitCodeGivesItsCreditCode) {
    Table postings = postings_of({
        "120211510|130111710||01020000050000710",  // the borrowing received
        "120211510|121002560|01050201050000510|",  // cash under a code of its own
        "130111810|120211610|01020000050000810|",  // a part repaid
    });
    one_source_code(postings, {u"30111"_s});
    EXPECT_THAT(lines_of(postings),
                ElementsAre("120211510|130111710||01020000050000710", "120211510|121002560|01050201050000510|",
                            "130111810|120211610|01020000050000710|"));
}

// An opening balance gives the code before any turnover; a debit one before a credit one.
TEST(OneSourceCode, OpeningBalanceGivesTheCode) {
    Table postings = postings_of({
        "120211510|130111710||01020000050000710",
        "|130111000||01020000050000700",
        "130111000||01020000050000800|",
    });
    one_source_code(postings, {u"30111"_s});
    EXPECT_THAT(lines_of(postings), ElementsAre("120211510|130111710||01020000050000800",
                                                "|130111000||01020000050000800", "130111000||01020000050000800|"));
}

}  // namespace
}  // namespace zelmina

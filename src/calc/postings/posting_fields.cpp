/*
 * Defines the fields that a posting can have and the small tests and texts that the readers and
 * fillers of postings share. The tests look at both sides of a posting through `debit_side` and
 * `credit_side`, so a rule is written once for debit and credit. They change nothing and keep no
 * state apart from the list of fields.
 */
#include "calc/postings/posting_fields.h"
#include "calc/columns.h"

namespace zelmina {
namespace {

using namespace post;

Fields make_fields() {
    Fields fields{text_field(vbdp, 5),
                  text_field(vbdi, 20),
                  text_field(col::plat_mark, 30),
                  text_field(vbd, 5),
                  text_field(ndnk127, 6),
                  text_field(ot_form, 254),
                  text_field(col::inn, 17),
                  text_field(korg, 40),
                  text_field(org, 250),
                  text_field(krn, 10),
                  text_field(mes, 2),
                  amount_field(gsum),
                  date_field(dv),
                  text_field(prik, 4),
                  text_field(n_org, 254),
                  text_field(col::ved, 4),
                  text_field(okato, 20),
                  text_field(dopkod, 8),
                  text_field(bchet, 23),
                  text_field(nbank, 3),
                  text_field(bo_next, 1),
                  text_field(col::st_name, 254),
                  text_field(im, 254),
                  text_field(pri, 254),
                  text_field(nd0, 10),
                  date_field(dd0),
                  date_field(dgash),
                  text_field(rk, 3),
                  text_field(grbs, 3),
                  text_field(grbs1, 3),
                  text_field(col_p, 1),
                  text_field(col_p1, 1),
                  text_field(rasd769, 5),
                  text_field(uf, 1),
                  text_field(soo_erro, 100)};
    // Both sides get the same fields with the same widths, so a value can move between debit and
    // credit without being cut.
    for (const PostingSide& side : both_sides) {
        fields.insert(fields.end(),
                      {text_field(side.account, 12), text_field(side.administrator, 3), text_field(side.income, 20),
                       text_field(side.source, 20), text_field(side.section, 5), text_field(side.article, 11),
                       text_field(side.kind, 9), text_field(side.kosgu, 4), text_field(side.party, 254),
                       text_field(side.party_inn, 17), text_field(side.transfer, 40), text_field(side.transfer2, 40),
                       text_field(side.transfer_code, 22)});
    }
    return fields;
}

}  // namespace

const Fields& posting_fields() {
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const Fields fields = make_fields();
    return fields;
}

bool is_turnover(ConstRow posting) {
    // A posting with an account on one side only is not a turnover.
    return !posting[nd].isEmpty() && !posting[nk].isEmpty();
}

bool touches(ConstRow posting, QStringView account) {
    // The text may stand anywhere in the account, not only at its start, so a short one can also
    // match digits of the analytic code or KOSGU.
    return occurs(account, posting[nd]) || occurs(account, posting[nk]);
}

bool has_code(ConstRow posting, TextColumn PostingSide::*part) {
    // The part is given as a member of PostingSide, for example `&PostingSide::party`; one filled
    // side is enough.
    return !posting[debit_side.*part].isEmpty() || !posting[credit_side.*part].isEmpty();
}

QString side_expense_code(ConstRow posting, const PostingSide& side) {
    // Blank or short parts are padded to 4, 10 and 3 characters, so each part keeps its place:
    // "0113", "9900000190" and "244" give "01139900000190244".
    return padded(posting[side.section], 4) + padded(posting[side.article], 10) + padded(posting[side.kind], 3);
}

bool usl191(ConstRow posting) {
    // A posting without a tag belongs to both instructions, so it passes this test and usl33()
    // alike.
    return posting[prik].isEmpty() || occurs(u"191", posting[prik]);
}

bool usl33(ConstRow posting) {
    return posting[prik].isEmpty() || posting[prik].contains(u"33");
}

QString month_text(int month) {
    // March gives "03" and December "12".
    return QString::number(month).rightJustified(2, u'0');
}

}  // namespace zelmina

/*
 * Turns one organisation's rows of the extract `vedom2.dbf` into the printable lines of its
 * account. `vipis` reads the rows up to the last day once, splits off the period's documents, sums
 * the period and the time since January, and appends the totals to the documents as ordinary rows.
 * `statement_rows` then converts the whole table to text. A total is told from a document only by
 * the words in `korg`, so the totals have to be appended before that conversion.
 */
#include "calc/derived/ledger_statement.h"

#include "app/codes.h"
#include "app/context.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

constexpr TextColumn rk{u"rk"}, rasdr{u"rasdr"}, cstv{u"cstv"}, pvid{u"pvid"}, st{u"st"}, nd{u"nd"}, nk{u"nk"},
    nd0{u"nd0"}, pri{u"pri"}, nbank{u"nbank"}, korg{u"korg"};
constexpr AmountColumn sumst{u"sumst"}, sumst1{u"sumst1"};
constexpr DateColumn dv{u"dv"}, dd0{u"dd0"};
// In the statement the dates are text, so that a total can name itself in the date's place.
constexpr TextColumn dv_text{u"dv"}, dd0_text{u"dd0"};

// `names_a_total` and the short labels in `statement_rows` look for pieces of these texts, so a
// new wording here has to be matched there.
const QString month_total = u"ИТОГО ЗА МЕСЯЦ"_s, period_total = u"ИТОГО ЗА ПЕРИОД"_s,
              year_total = u"ИТОГО С НАЧ. ГОДА"_s, balance = u"САЛЬДО С НАЧ. ГОДА"_s;

struct Sums {
    Decimal debit, credit;
};

bool names_a_total(ConstRow row) {
    return row[korg].contains(u"ИТОГО") || row[korg].contains(u"САЛЬДО");
}

// Whether the scheme of 0503127 keeps the extension of the expense kind; a scheme that cannot be read keeps none.
bool shows_kind_extension(const Context& context) {
    // One row with the flag set is enough, and a row without a value counts as unset.
    try {
        const FlagColumn voc_pvid{u"voc_pvid"};
        return context.folder().has(u"templ27") &&
               context.folder().read(u"templ27").any([&](ConstRow row) { return row.get(voc_pvid).value_or(false); });
    } catch (const Error&) {
        return false;
    }
}

// The total goes to the end of documents already sorted, so the totals print in the order of the
// calls. It is dated `last` and carries the fillers 9999 and 999, which `printed_code` blanks
// later.
Row add_total(Table& documents, QDate last, const QString& label, const Sums& sums) {
    return documents.append(
        {{dv, last}, {rasdr, u"9999"_s}, {st, u"999"_s}, {korg, label}, {sumst, sums.debit}, {sumst1, sums.credit}});
}

// The fillers that stand for "no code" are not printed; a code cut short by "*" loses the last place of its column.
QString printed_code(const QString& code, const QString& filler, int width) {
    if (code.trimmed() == filler) return {};
    // One place is cut however many asterisks there are: at width 4, "012*" prints as "012" and
    // "01**" as "01*".
    if (code.contains(u'*')) return slice(code, 1, width - 1);
    return code;
}

Table statement_rows(const Table& documents, bool with_extension) {
    Table statement{
        text_field(dv_text, 10),      amount_field(sumst),           amount_field(sumst1),  text_field(rk, 3),
        text_field(rasdr, 4),         text_field(col::cst, kolscst), text_field(cstv, 7),   text_field(st, 6),
        text_field(nd0, 20),          text_field(dd0_text, 10),      text_field(nd, 10),    text_field(nk, 10),
        text_field(pri, 10),          text_field(col::chet, 20),     text_field(nbank, 10), text_field(korg, 254),
        logical_field(col::calc_mark)};
    // The widths are those of the extract's columns, not of the statement's, which are fixed
    // above.
    const auto width = [&](const TextColumn& column) { return documents.field(column).width; };
    for (ConstRow document : documents) {
        const bool total = names_a_total(document);
        Row row = statement.append();
        for (const TextColumn& column : {rk, nd, nk, pri, col::chet, nbank, korg, nd0}) row[column] = document[column];
        row[sumst] = document[sumst];
        row[sumst1] = document[sumst1];
        row[rasdr] = printed_code(document[rasdr], u"9999"_s, width(rasdr));
        row[st] = printed_code(document[st], u"999"_s, width(st));
        row[col::cst] = printed_code(document[col::cst], QString(kolscst, u'9'), width(col::cst));
        const QString kind = printed_code(document[cstv], u"999"_s, width(cstv));
        // The extension is joined after the filler is cleared, so a 999 that means "no code" does
        // not get in front of `pvid`.
        row[cstv] = with_extension ? slice(kind, 1, width(cstv)) + document[pvid] : kind;
        row[col::calc_mark] = false;
        // A total leaves here with both date columns empty; the loop below puts its label into
        // `dv`.
        if (total) {
            row[nd0] = QString();
            continue;
        }
        row[dv_text] = date_text(document[dv]);
        row[dd0_text] = date_text(document[dd0]);
    }
    // The balance row holds "С НАЧ. ГОДА" too: it is named last, as "САЛЬДО".
    const std::pair<QStringView, QStringView> labels[] = {{u"ЗА МЕСЯЦ", u"ЗА МЕСЯЦ"},
                                                          {u"ЗА ПЕРИОД", u"ЗА ПЕРИОД"},
                                                          {u"С НАЧ. ГОДА", u"С НАЧ.ГОДА"},
                                                          {u"САЛЬДО", u"САЛЬДО"}};
    // The labels are tried in turn without stopping, so the last match stands. The date column
    // holds ten characters: "С НАЧ. ГОДА" has eleven, hence the label without the inner space.
    for (Row row : statement) {
        for (const auto& [found, label] : labels) {
            if (row[korg].contains(found)) row[dv_text] = label.toString();
        }
    }
    return statement;
}

}  // namespace

std::optional<AccountStatement> vipis(const Context& context, const std::vector<Organisation>& chosen, QDate first,
                                      QDate last) {
    if (chosen.size() != 1) {
        context.dialogs().inform({u"Не выбрана организация!"_s, u"Возврат"_s, Icon::warning});
        return std::nullopt;
    }
    const Organisation& organisation = chosen.front();
    const QString extract = resolve_path(context.TmpDir(), "vedom2.dbf");
    if (!file_exists(extract)) {
        context.dialogs().inform({u"Нет файла с оперативными документами"_s, u"Возврат"_s});
        return std::nullopt;
    }
    // Only the end of the period limits the reading, because the total since January also needs
    // the rows before `first`. The sorting is done here once, and `documents` is filtered from the
    // sorted rows.
    const Table all =
        read_dbf(extract,
                 {.where = [&](ConstRow row) { return row[col::org_id] == organisation.id && QDate(row[dv]) <= last; }})
            .sorted_by({dv, rk, rasdr, col::cst, cstv, st});
    const Table year = all;
    Table documents = all.filter([&](ConstRow row) { return QDate(row[dv]) >= first; });

    // From 1 to 31 March the total is named for the month, from 15 March to 10 April for the
    // period.
    const bool same_month = first.year() == last.year() && first.month() == last.month();
    const QString label = same_month ? month_total : period_total;
    Sums period;
    for (ConstRow row : documents) {
        const int month = QDate(row[dv]).month();
        // A row with a blank `nd` or `nk` is still printed and still counts since January, but
        // stays out of the period's total, as does a row that is itself a total.
        if (trimmed_text_of(row, nd).isEmpty() || trimmed_text_of(row, nk).isEmpty() || month < first.month() ||
            month > last.month() || row[korg].contains(u"ИТОГО")) {
            continue;
        }
        period.debit += row[sumst];
        period.credit += row[sumst1];
    }
    Sums since_january;
    for (ConstRow row : year) {
        // A total of the same name that the extract already holds would count its documents twice.
        if (row[korg].contains(label)) continue;
        since_january.debit += row[sumst];
        since_january.credit += row[sumst1];
    }
    // From the first of January on, the period is the year, whose total follows anyway.
    const bool is_from_january = first.month() == 1 && first.day() == 1 && last.month() > 1;
    // A period from 1 January to 31 March gets no total of its own, while 1 to 31 January does, as
    // its last month is not past January. A period whose two sums are both zero gets none either.
    if (!is_from_january && (period.debit != 0 || period.credit != 0)) add_total(documents, last, label, period);
    add_total(documents, last, year_total, since_january);
    const Decimal zero;
    // The balance stands on one side only: debits of 1000 and credits of 400 give 600 and 0, the
    // reverse gives 0 and 600, equal sums give two zeros. This row and the year's total are added
    // even when the period has no documents.
    add_total(documents, last, balance,
              {std::max(since_january.debit - since_january.credit, zero),
               std::max(since_january.credit - since_january.debit, zero)});

    return AccountStatement{"Выписка из лицевого счета. " + organisation.org_name.trimmed() + ". С " +
                                date_text(first) + " по " + date_text(last),
                            statement_rows(documents, shows_kind_extension(context))};
}

}  // namespace zelmina

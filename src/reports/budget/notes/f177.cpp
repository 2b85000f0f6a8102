// The use of information and communication technologies, an attachment of the explanatory note of the years that
// had it: the expenses on them by indicator line of the scheme and by expense code, with the purposes typed for them.

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/reason_texts.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using reason_col::c5;

// The first four flags are read over the whole scheme in options(), while voc_str is looked up for
// one line number in is_indivisible().
constexpr FlagColumn voc_kbk{u"voc_kbk"};      // the form has no codes
constexpr FlagColumn voc_vid{u"voc_vid"};      // codes keep their kind of expense
constexpr FlagColumn voc_eco{u"voc_eco"};      // and their КОСГУ
constexpr FlagColumn voc_null1{u"voc_null1"};  // indivisible lines have no codes
constexpr FlagColumn voc_str{u"voc_str"};      // of a line: indivisible

// itog_click sets this digit on rows that have an amount but no code; describe() ties the red code
// columns and the check on saving to the same digit.
constexpr ErrorDigit without_code{1};
constexpr QStringView no_codes = u"В схеме отчёта назначен режим без кодов БК";

// The order matters: it is the sort order of the codes within a line and the order of the parts in
// the key that finished() builds. The hidden eco_st belongs to the set, so two rows that look
// alike on screen stay apart if their eco_st differs.
const Columns codes{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
const Columns line_and_codes = Columns{col::str_num} + codes;

// True only when all five codes are blank. A single filled one, even "000", makes it false, which
// is why the placeholder also keeps a row from being marked as lacking a code.
bool has_no_code(ConstRow row) {
    return std::ranges::all_of(codes, [&](const ColumnName& code) { return is_blank(row[TextColumn(code)]); });
}
void clear_codes(Row row) {
    for (const ColumnName& code : codes) row.set(code, QString());
}

// Keeps no data of its own: the options are read from the scheme on each call, and the rows live
// in the base class. Both calculations end in finished(), which settles codes and purposes, while
// itog_click rebuilds the table around the scheme, totals it and marks the rows without codes.
class f_177 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    KeysystemsSteps keysystems_steps() override;

private:
    // The options of the whole scheme.
    struct Options {
        // without_codes overrides the rest where rows are recoded, and chief_code takes effect
        // only together with administrator.
        bool without_codes, administrator, chief_code, kind, kosgu, indivisible_bare;
    };

    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    Options options() const;
    bool is_indivisible(ConstRow row) const;
    Calculation finished(Table rows);
    Table bare_lines() const;
    std::optional<PickOffer> offer(std::optional<ConstRow> current, bool replaces) const;
};

const ReportClass<f_177> registered("f_177");

f_177::Options f_177::options() const {
    const Table& lines = scheme();
    return {.without_codes = option_of(lines, voc_kbk),
            .administrator = option_of(lines, scheme_col::voc_adm),
            .chief_code = option_of(lines, scheme_col::voc_adm1) && !context().kppp().isEmpty(),
            .kind = option_of(lines, voc_vid),
            .kosgu = option_of(lines, voc_eco),
            .indivisible_bare = option_of(lines, voc_null1)};
}

bool f_177::is_indivisible(ConstRow row) const {
    // The flag comes from the scheme line with the same number, not from the row itself; a number
    // the scheme lacks counts as divisible.
    return scheme().first(voc_str, equals(col::str_num, row[col::str_num])).value_or(false);
}

FormDescription f_177::describe() const {
    const Options chosen = options();
    const CodePicker picker{
        .offer = [this](std::optional<ConstRow> current, bool replaces) { return offer(current, replaces); },
        .inherited = {col::str_num, col::eco_name},
        .fills_current = has_no_code,
        .order = CodePicker::Order::candkey};
    // The four visible code columns share one picker and turn red together, since the error
    // concerns the whole set of codes and not one of them.
    const auto code_column = [&](const ColumnName& field, QStringView caption, int width) {
        return key_column(field, caption, width).picker(picker).red_if(without_code);
    };
    // With without_codes the saving test is left empty, in step with itog_click, which does not
    // mark rows in that mode. Members' rows with a zero amount are not taken.
    return {
        .columns = {key_column(col::eco_name, u"1.Наименование показателя", 254).from_scheme(),
                    key_column(col::str_num, u"2.Код строки", 50), code_column(col::ved, u"3.ГРБС", 30),
                    code_column(col::rasd, u"Р,Пр", 30), code_column(col::cst, u"ЦСР", 72),
                    code_column(col::vid, u"ВР", 30), amount_column(col::c[4], u"4.Сумма, руб"),
                    plain_column(c5, u"5.Основные цели произведенных расходов", 100).role(ReportColumn::Role::linear),
                    hidden_column(col::eco_st)},
        .uni_key = line_and_codes,
        .candkey = Columns{col::org_id} + line_and_codes,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.budget_kind = true},
                    .rows = [](ConstRow row) { return row[col::c[4]] != 0; }},
        .saving = {.kont_save = chosen.without_codes ? RowTest() : RowTest(without_code),
                   .refusal = {"Заполните коды БК", "Прерывание"},
                   .soer = "(Нет кода БК)",
                   // An amount typed since the last totals has no error digit until they run.
                   .checks_totals = true,
                   .cleaned_texts = {{c5}}},
        .prints =
            {{.templ_name = "f_177",
              .title = "СВЕДЕНИЯ ОБ ИСПОЛЬЗОВАНИИ ИНФОРМАЦИОННО-КОММУНИКАЦИОННЫХ ТЕХНОЛОГИЙ",
              .sheets = {{.columns = {print_name(col::eco_name, u"Наименование показателя", 40),
                                      print_code(col::str_num, u"Код строки", 6),
                                      numbered(print_code(col::ved, u"Код по бюджетной классификации|ГРБС", 5), 3),
                                      numbered(print_code(col::rasd, u"Код по бюджетной классификации|Р, Пр", 6), 3),
                                      numbered(print_code(col::cst, u"Код по бюджетной классификации|ЦСР", 12), 3),
                                      numbered(print_code(col::vid, u"Код по бюджетной классификации|ВР", 5), 3),
                                      numbered(print_amount(col::c[4], u"Сумма, руб"), 4),
                                      numbered(print_name(c5, u"Основные цели произведенных расходов", 40), 5)}}}}},
    };
}

// The members' lines by line and code, each with the greatest of their purposes, as the totals keep it.
Calculation f_177::from_members() {
    Table rows = members_rows();
    // Cut before the sum because vid is part of its key: rows that differ only after the third
    // character must fall together.
    for (Row row : rows) row[col::vid] = row[col::vid].left(3);
    // The sum does not add up purposes, so the order of the rows decides which text is left; the
    // sort has to come before sum_by.
    rows = rows.sorted_by({c5});
    return finished(rows.sum_by(line_and_codes, {col::c[4]}));
}

// The payments of the month into the accounts of payables, by the kind of expense and КОСГУ of each line.
Calculation f_177::from_postings() {
    using namespace post;
    const QString& inn = organisation().inn.trimmed();
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    // Without an INN or a turnover file an empty calculation is returned at once, and finished()
    // with its bare lines of the scheme is not reached. The same holds below when no posting
    // passes the filter.
    if (inn.isEmpty() || !file_exists(file)) return {};
    const Columns read{col::inn, nd, nk, prik, adm1, rasdr1, cst1, cstv1, st1, gsum};
    // Accounts are matched by an occurrence inside the number, not by equality. Postings without
    // st1 are dropped here because st1 is later searched for in the scheme's text.
    const Postings payments = Postings::read(file, month(), read).filter(read, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == inn && !is_blank(posting[nd]) && !is_blank(posting[nk]) &&
               posting[prik].trimmed() == u"191" && !occurs(u"40130", posting[nd]) && !occurs(u"40130", posting[nk]) &&
               occurs(u"30405", posting[nk]) && !is_blank(posting[st1]);
    });
    if (payments.empty()) return {};

    Table found = own_form(rows().structure());
    const Table postings = payments.rows(read);
    for (ConstRow line : scheme()) {
        const QString kind = line[col::vid].trimmed().left(3), kosgu = line[col::eco_st].trimmed();
        // A line of the scheme takes postings only if it names both a kind and a КОСГУ; headings
        // and totals without them are passed over.
        if (kind.isEmpty() || kosgu.isEmpty()) continue;
        for (ConstRow posting : postings) {
            // The posting's code is looked for inside the line's text, so one line may list
            // several: "221, 225" takes postings of 221 and of 225. A posting that suits two lines
            // of the scheme is added under both.
            if (posting[cstv1].left(3) != kind || !occurs(posting[st1].trimmed(), kosgu) || posting[gsum] == 0) {
                continue;
            }
            // Only the line number comes from the scheme; the codes and the amount are the
            // posting's. Repeated combinations are left as they are, for finished() to sum.
            Row row = found.append();
            row[col::str_num] = line[col::str_num];
            row[col::ved] = posting[adm1].trimmed();
            row[col::rasd] = posting[rasdr1].trimmed();
            row[col::cst] = posting[cst1].trimmed();
            row[col::vid] = posting[cstv1].left(3);
            row[col::eco_st] = posting[st1].trimmed();
            row[col::c[4]] = posting[gsum];
        }
    }
    return finished(found);
}

// Codes as the options keep them, one row for each line and code, with the purposes typed before in place of those
// that came with them. Nothing left: the bare lines of the scheme.
Calculation f_177::finished(Table rows) {
    // The codes are rewritten before the sum so that rows made equal by it merge, and the saved
    // purposes are looked up last, by the final codes.
    const Options chosen = options();
    for (Row row : rows) {
        row[col::org_id] = org_id();
        row[col::month_n] = month();
        if (chosen.without_codes) {
            clear_codes(row);
            continue;
        }
        // Only filled codes are replaced. With administrators not kept, rows of "075" and "092"
        // both become "000" and add up to one, while a blank code stays blank and can still be
        // reported as missing.
        if (!chosen.administrator && !is_blank(row[col::ved])) row[col::ved] = u"000"_s;
        if (chosen.administrator && chosen.chief_code && !is_blank(row[col::ved])) row[col::ved] = context().kppp();
        if (!chosen.kind && !is_blank(row[col::vid])) row[col::vid] = u"000"_s;
    }
    // The chief administrator is part of the key: rows of two administrators stay two.
    rows = rows.filter([](ConstRow row) { return row[col::c[4]] != 0; })
               .sum_by(Columns{col::org_id} + line_and_codes, {col::c[4]});

    const auto key = [](ConstRow row) {
        QString key = QString::number(row[col::str_num]);
        for (const ColumnName& code : codes) key += u'|' + row[TextColumn(code)].trimmed();
        return key;
    };
    // Saved rows without an amount or a purpose are left out, so an empty text does not wipe a
    // purpose that came with the calculated row. A row with no saved match keeps its own text.
    const Table typed =
        saved_rows(month()).filter([](ConstRow row) { return row[col::c[4]] != 0 && !is_blank(row[c5]); });
    for (Row row : rows) {
        const auto before = typed.find([&](ConstRow saved) { return key(saved) == key(row); });
        if (before) row[c5] = (*before)[c5];
    }
    if (rows.empty()) rows = bare_lines();
    return {Calculation::End::replaced, rows};
}

// The steps depend on each other: codes are put in order, lines are spread over the scheme, rows
// with equal codes are summed, links are totalled, and only then are missing codes marked, on the
// final amounts.
Table f_177::itog_click(Table rows, const Totals& totals) {
    const Options chosen = options();
    const QString chief = context().kppp();
    for (Row row : rows) {
        // A ved shorter than three characters counts as unfilled: "07" is cleared, "000" stays.
        if (rtrim(row[col::ved]).size() < 3) row[col::ved] = QString();
        if (chosen.indivisible_bare && is_indivisible(row)) clear_codes(row);
        // Must be set before the grouping by organisation below, or rows without an organisation
        // would form a group of their own.
        if (row.value(col::org_id).is_null()) row[col::org_id] = org_id();
    }

    // Every line of the scheme, with the rows of its number, once for each organisation and code; with the line's
    // sign and links while they are totalled.
    Table lines = rows.structure();
    // Working columns for total_by_links, filled from the scheme and removed again in the return
    // statement.
    lines.add_columns({text_field(col::znak, 2), integer_field(col::itog[0]), integer_field(col::itog[1]),
                       integer_field(col::itog[2])});
    for (const Table& whose : rows.empty() ? std::vector<Table>{} : rows.group_by({col::org_id})) {
        // The loop runs over the scheme, not over the rows, so each organisation gets the full set
        // of lines, and a row whose number is not in the scheme drops out of the result.
        for (ConstRow line : scheme()) {
            const Table own = whose.filter(equals(col::str_num, line[col::str_num]));
            const Table grouped = own.sum_by(line_and_codes, {col::c[4]});
            const auto add = [&](std::optional<ConstRow> from) {
                Row row = lines.append();
                // Only codes and amount are carried over from the summed rows. The name, the total
                // mark, the sign and the links are taken afresh from the scheme, so changes made
                // to them in the rows do not survive.
                if (from) row.assign(*from, codes + Columns{col::c[4]});
                row[col::org_id] = whose.front()[col::org_id];
                row[col::month_n] = whose.front()[col::month_n];
                row[col::str_num] = line[col::str_num];
                row.assign(line, {col::eco_name, col::calc_mark, col::znak, col::itog[0], col::itog[1], col::itog[2]});
                // The greatest of the texts typed for the code, in the order of the tables' texts.
                QString text;
                for (ConstRow typed : own) {
                    // Texts are compared only among rows with exactly the same codes; a purpose
                    // typed for one code does not spread to the others of the line.
                    if (from && Key(typed.key(codes)) == Key(from->key(codes)) && compare_text(typed[c5], text) > 0)
                        text = typed[c5];
                }
                row[c5] = text;
            };
            if (grouped.empty()) add(std::nullopt);
            for (ConstRow code : grouped) add(code);
        }
    }
    // With no rows there is no organisation to group by, so the loop above adds nothing and the
    // form is built here for the current organisation and month.
    if (lines.empty()) {
        for (ConstRow line : scheme()) {
            Row row = lines.append();
            row[col::org_id] = org_id();
            row[col::month_n] = month();
            row.assign(line, {col::str_num, col::eco_name, col::calc_mark, col::znak, col::itog[0], col::itog[1],
                              col::itog[2]});
        }
    }

    for (Row row : lines) {
        const bool signed_line = !is_blank(row[col::znak]);
        // Totals and ">=" lines carry no codes, so that their rows fold into one for each line and
        // organisation in the sum below.
        if (chosen.without_codes || row[col::calc_mark] || row[col::znak].trimmed() == u">=") {
            clear_codes(row);
            continue;
        }
        // Blank codes are filled with "000" only where the row has an amount and both rasd and
        // cst. A row with an amount and no codes at all must stay blank, or the check for missing
        // codes would not see it.
        const bool qualified =
            !signed_line && row[col::c[4]] != 0 && !is_blank(row[col::rasd]) && !is_blank(row[col::cst]);
        if (!chosen.administrator && !is_blank(row[col::ved])) row[col::ved] = u"000"_s;
        if (qualified && is_blank(row[col::ved])) row[col::ved] = u"000"_s;
        // Has to follow the two lines above: with chief "075", a qualified row with a blank ved
        // first gets "000" and then "075".
        if (chosen.administrator && chosen.chief_code && !is_blank(row[col::ved])) row[col::ved] = chief;
        // A code that is kept is completed with "000" on qualified rows; one that is not kept is
        // cleared on signed lines and otherwise left as it stands.
        for (const auto& [kept, code] : {std::pair{chosen.kind, col::vid}, std::pair{chosen.kosgu, col::eco_st}}) {
            if (!kept && signed_line) row[code] = QString();
            if (kept && qualified && is_blank(row[code])) row[code] = u"000"_s;
        }
    }
    // Lines that have lost their codes are one row.
    Table summed = lines.sum_by(Columns{col::org_id} + line_and_codes, {col::c[4]});
    summed = summed.sorted_by(Columns{col::org_id, col::str_num} + codes);
    // The sign of a line decides how the links treat it: none means it receives the sum, ">=" the
    // larger value, and with another sign it takes nothing.
    total_by_links(summed, {.passes = 3, .amounts = {col::c[4]}, .takes = [](ConstRow line) {
                                const QString sign = line[col::znak].trimmed();
                                return sign.isEmpty() ? Takes::sum : sign == u">=" ? Takes::larger : Takes::nothing;
                            }});
    if (totals.entry()) {
        summed.fill(col::org_id, org_id());
        summed.fill(col::month_n, month());
    }
    if (!chosen.without_codes) {
        // An amount of 500 with five blank codes is marked; with "000" in ved it is not.
        // Indivisible lines are exempt only under indivisible_bare, the option that cleared their
        // codes above.
        mark_rows(summed, without_code, [&](ConstRow row) {
            return !row[col::calc_mark] && is_blank(row[col::znak]) && has_no_code(row) && row[col::c[4]] != 0 &&
                   !(chosen.indivisible_bare && is_indivisible(row));
        });
    }
    // The first line that wants a code, or else the top of the form.
    if (const auto first_error = summed.find(without_code)) {
        focus(first_error->index());
    } else if (!summed.empty()) {
        focus(0);
    }
    return summed.without({col::znak, col::itog[0], col::itog[1], col::itog[2]});
}

// A row for each line of the scheme, without codes or amounts.
Table f_177::bare_lines() const {
    // The local table hides the member function of the same name, hence this->.
    Table rows = own_form(this->rows().structure());
    for (ConstRow line : scheme()) {
        Row row = rows.append();
        row.assign(line, {col::str_num, col::eco_name, col::calc_mark});
    }
    return rows;
}

// Last quarter's lines and codes without their amounts, or else the lines of the scheme.
void f_177::new_templ() {
    Table rows;
    // Month 6 looks back to month 3, while month 3 itself starts from the scheme, so the form does
    // not reach into the previous year. The question is asked only if saved rows exist, and a
    // refusal empties the table so that the bare lines are used.
    if (!options().without_codes && month() > 3) {
        rows = saved_rows(month() - 3);
        if (!rows.empty() && !dialogs().confirm({"Сформировать отчёт из данных прошлого квартала?"})) rows = Table();
    }
    if (rows.empty()) rows = bare_lines();
    rows = own_form(rows);
    rows.fill(col::c[4], Decimal());
    // The copies are given a zero id so that they do not carry the ids of the saved rows they were
    // made from.
    rows.fill(col::id, 0);
    // The new rows are added to those already in the form, not put in their place.
    Table all = this->rows();
    all.append(rows);
    set_rows(all);
}

std::optional<PickOffer> f_177::offer(std::optional<ConstRow> current, bool replaces) const {
    // Totals get no picker at all, whereas a form without codes answers with a message that says
    // why.
    if (current && is_total(*current)) return std::nullopt;
    const Options chosen = options();
    if (chosen.without_codes) return PickOffer{.refusal = Message{no_codes.toString()}};
    return PickOffer{.request = {.form_voc = "FVoc_Ras_cl",
                                 .replaced_code = replaces ? std::optional(u"000"_s) : std::nullopt,
                                 .filter = is_detail},
                     .take = [chosen](Row row, ConstRow entry) {
                         for (const ColumnName& code : codes) {
                             // The picked entry need not have all five columns; a code it lacks
                             // keeps the row's present value.
                             if (entry.has(code)) row.set(code, entry[TextColumn(code)].trimmed());
                         }
                         row[col::vid] = row[col::vid].left(3);
                         // Codes that the form does not keep are written as "000" and not blank,
                         // as in finished(), so picked rows match calculated ones.
                         if (!chosen.administrator) row[col::ved] = u"000"_s;
                         if (!chosen.kind) row[col::vid] = u"000"_s;
                         row[col::id] = 0;
                     }};
}

// Парус and 1С write a line's number once, above the rows of its codes, on a heading of their own.
Table f_177::import_rows(Table rows, const ImportOptions& how) {
    using enum ImportSource;
    if (one_of(how.source, parus, one_c, one_c_8, one_c_other)) {
        std::vector<std::size_t> headings;
        // Numbers 10, 0, 0, 20, 0 become 10, 10, 10, 20, 20, and the headings at indexes 0 and 3
        // are then removed. A numbered row directly followed by another numbered one has no codes
        // beneath it and is kept as a line in its own right.
        int number = 0;
        bool after_numbered = false;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            Row row = rows[index];
            if (row[col::str_num] != 0) {
                number = row[col::str_num];
                after_numbered = true;
                continue;
            }
            row[col::str_num] = number;
            if (after_numbered && index > 0) headings.push_back(index - 1);
            after_numbered = false;
        }
        // Erased from the last to the first, as removing an earlier row would shift the indexes
        // still to be used.
        for (auto heading = headings.rbegin(); heading != headings.rend(); ++heading) rows.erase(*heading);
    }
    const Options chosen = options();
    // Applies to all sources. Codes are blanked here, not set to "000"; itog_click puts "000" back
    // into ved where the row has an amount, rasd and cst.
    for (Row row : rows) {
        if (!chosen.administrator) row[col::ved] = QString();
        if (!chosen.kind) row[col::vid] = QString();
        if (!chosen.kosgu) row[col::eco_st] = QString();
    }
    return rows;
}

// One step that puts the administrator of the run in place of the filled ved codes. Rows with a
// blank ved stay blank, and without an administrator the table passes through unchanged.
KeysystemsSteps f_177::keysystems_steps() {
    return {{"administrators", {}, [this](Table rows, KeysystemsExport& run) {
                 const QString administrator = run.flags.administrator(context().kppp());
                 if (administrator.isEmpty()) return rows;
                 for (Row row : rows) {
                     if (!is_blank(row[col::ved])) row[col::ved] = administrator;
                 }
                 return rows;
             }}};
}

}  // namespace
}  // namespace zelmina

/*
 * Builds the lines of the analytic section of credits and debt, tests and marks them, and opens
 * the report; a derived report such as f_1723 puts the steps together. Lines come from postings
 * (from_turnover), from saved sections 1 and 2 (from_sections) or from members' reports
 * (from_members), and are summed so that equal keys become one line. with_completion then brings
 * in details from the rows the form still holds, so it must run before those rows are replaced.
 * reconcile compares the balances with the saved sections and sets the two difference marks that
 * analytic_description turns into red cells.
 */
#include "reports/budget/f172/debt_analytics.h"

#include "app/row_terms.h"
#include "base/text.h"
#include "reports/budget/f175/obligation_lines.h"
#include "table/amounts.h"

namespace zelmina::debt {
namespace {

// Upper limit on the source characters that kept() returns, whatever the scheme says.
constexpr int most_kept = 14;

// The column is captured by value because the returned test outlives this call. Totals and lines
// without a balance never count as missing a value, so a freshly added empty line is not red.
RowTest missing(const ColumnName& column) {
    return [column](ConstRow row) { return has_analytic_balance(row) && row.value(column).is_empty(); };
}

}  // namespace

const Columns& analytic_balances() {
    static const Columns balances{year_start, period_end};
    return balances;
}

// The document, its dates and the counterparty code are part of the key, so one account and code
// may have several lines. party_name is not in it: a sum that must tell names apart has to add
// that column itself.
const Columns& analytic_key() {
    static const Columns key{rasdeln,  col::rasdel,   col::chet, col::kod,  instrument,
                             document, document_date, repayment, party_code};
    return key;
}

// Totals are excluded even when they carry amounts, so the checks built on this test concern
// detail lines only.
bool has_analytic_balance(ConstRow row) {
    return is_detail(row) && has_amounts(row, analytic_balances());
}

// A date counts as missing when it is blank or does not give a valid QDate. The counterparty's
// code and name are not required here.
bool lacks_texts(ConstRow row) {
    return is_blank(row[instrument]) || is_blank(row[document]) || !QDate(row[document_date]).isValid() ||
           !QDate(row[repayment]).isValid();
}

// With kol_zn of 17 the result is 14, with 4 it stays 4. The count is taken from the line of
// section 2, not from that of the analytic section.
int Analytics::kept() const {
    return std::min(section_line(scheme(), 2).kol_zn, most_kept);
}

FormDescription Analytics::analytic_description(QStringView party_code_caption) const {
    // For key fields the user types in directly, as opposed to those filled through a picker.
    const auto editable = [](const ColumnName& field, QStringView caption, int width) {
        return key_column(field, caption, width).frozen(false).editable();
    };
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 33),
                key_column(col::chet, u"1.Код счета бюджетного учета", 90)
                    .picker(debt::account_picker(*this, chart(), section_line(scheme(), 2).accounts))
                    .red_if([](ConstRow row) { return has_analytic_balance(row) && is_blank(row[col::chet]); }),
                key_column(col::kod, u"1.Код БК", 130).picker(code_picker()).red_if([](ConstRow row) {
                    // A full code is 20 characters: 3 of the administrator and 17 of the source,
                    // the length made_code pads to.
                    return has_analytic_balance(row) && row[col::kod].trimmed().size() != 20;
                }),
                key_column(instrument, u"2.Вид задолженности (долговой инструмент)", 100)
                    .picker(instrument_picker())
                    .red_if(missing(instrument))
                    .wrapped(),
                editable(document, u"3.Номер документа - основание возникновения задолженности", 80)
                    .red_if(missing(document)),
                editable(document_date, u"4.Дата документа - основание возникновения задолженности", 100)
                    .red_if(missing(document_date)),
                amount_column(year_start, u"5.Остаток на начало года").red_if(start_differs),
                amount_column(period_end, u"6.Остаток на конец периода").red_if(end_differs),
                editable(repayment, u"7.Срок погашения задолженности", 100).red_if(missing(repayment)),
                editable(party_code, party_code_caption, 100),
                editable(party_name, u"9.Наименование контрагента", 100).wrapped(),
                key_column(rasdeln, u"Раздел отчета", 33).shown(false),
            },
        .uni_key = analytic_key(),
        .candkey = analytic_key(),
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .same_kind = true},
                    .rows =
                        [](ConstRow row) {
                            // Members' lines without a balance or a code are not taken, nor is a
                            // row whose code is the word for a total, which would count its
                            // details twice.
                            const QString code = row[col::kod].trimmed();
                            return row[rasdeln] == analytic_section && has_analytic_balance(row) && !code.isEmpty() &&
                                   code != u"Итого";
                        }},
    };
}

std::vector<PrintColumn> Analytics::analytic_print_columns(QStringView party_code_caption) {
    return {print_code(col::chet, u"Код счета бюджетного учета"),
            print_code(col::kod, u"Код по БК", 24),
            print_name(instrument, u"Вид задолженности (долговой инструмент)"),
            print_code(document, u"Документ-основание|номер"),
            print_code(document_date, u"Документ-основание|дата"),
            print_amount(year_start, u"Остаток|на начало года"),
            print_amount(period_end, u"Остаток|на конец отчетного периода"),
            print_code(repayment, u"Срок погашения задолженности"),
            print_code(party_code, party_code_caption),
            print_name(party_name, u"Контрагент|наименование")};
}

// The common part, when there is one, replaces the line's own administrator. The source is cut to
// the kept characters and filled with zeros to 17: administrator 092, source 01060501010000640 and
// kept 4 give 092, 0106 and thirteen zeros. The lower bound of 0 matters because QString::left
// returns the whole string for a negative length.
QString Analytics::made_code(const QString& administrator, const QString& source, int kept) const {
    const QString common = common_part(*this);
    return (common.isEmpty() ? administrator : common) + source.left(std::max(kept, 0)).leftJustified(17, u'0');
}

Calculation Analytics::from_members() {
    Table rows = members_rows().filter(equals(rasdeln, analytic_section));
    for (Row row : rows) {
        const QString code = row[col::kod].trimmed();
        // The first three characters are the administrator, padded with zeros if short; the rest
        // is the source, cut to the length set for members.
        row[col::kod] = made_code(code.left(3).leftJustified(3, u'0'), code.mid(3), members_kept());
    }
    // Summing has to follow the recoding, since shortened codes can become equal. The organisation
    // is not in the key, so matching lines of different members merge.
    return Calculation::of(own_form(rows.sum_by(analytic_key(), analytic_balances())));
}

// from_turnover reads its fields from postings loaded with this list, so a field newly used there
// has to be added here as well.
const Columns& analytic_posting_columns() {
    static const Columns columns{post::nd,   post::nk,  post::adm, post::adm1,  post::ist,  post::ist1,
                                 post::gsum, post::nd0, post::dd0, post::dgash, post::n_org};
    return columns;
}

Table Analytics::from_turnover(const Postings& postings) const {
    const SectionLine of_credits = section_line(scheme(), analytic_section, credits);
    const SectionLine of_debts = section_line(scheme(), analytic_section, debts);

    const Table of_lines = postings_of(postings, {of_credits, of_debts}, analytic_posting_columns());
    Table lines = rows().structure();
    for (ConstRow posting : of_lines) {
        // A posting with both accounts filled is a movement of the period; with one of them blank
        // it is treated as an opening balance.
        const bool turnover = !is_blank(posting[post::nd]) && !is_blank(posting[post::nk]);
        // Each side is judged on its own, so a posting between two accounts of credits gives two
        // lines with opposite signs, and one with neither side on these accounts gives none.
        for (const PostingSide& side : both_sides) {
            const QString account = posting[side.account];
            const bool is_credit = of_credits.holds(account);
            const bool is_debt = of_debts.holds(account);
            if (!is_credit && !is_debt) continue;
            const SectionLine& line = is_credit ? of_credits : of_debts;
            // Credits granted grow on the debit side and debt on the credit side, so both come out
            // positive when they increase: 100 debited to a credit account is +100, 100 debited to
            // a debt account is -100.
            const int sign = (side.is_debit() ? 1 : -1) * (is_credit ? 1 : -1);
            const Decimal amount = Decimal(posting[post::gsum]) * sign;
            // An opening balance goes into both amounts, a movement only into the closing one. An
            // opening 500 on a credit account followed by 200 credited to it sums to 500 at the
            // start and 300 at the end.
            lines.append({{col::org_id, org_id()},
                          {col::month_n, month()},
                          {rasdeln, analytic_section},
                          {col::rasdel, is_credit ? credits : debts},
                          {col::chet, synthetic(account)},
                          {col::kod, made_code(QString(posting[side.administrator]).trimmed(),
                                               QString(posting[side.source]).trimmed(), line.kol_zn)},
                          {document, posting[post::nd0]},
                          {document_date, posting[post::dd0]},
                          {repayment, posting[post::dgash]},
                          {party_name, posting[post::n_org]},
                          {year_start, turnover ? Decimal() : amount},
                          {period_end, amount}});
        }
    }
    // Postings give no counterparty code, so the name joins the key; without it, counterparties
    // under the same document would merge in this sum.
    lines =
        lines.sum_by(Columns{col::org_id, col::month_n} + analytic_key() + Columns{party_name}, analytic_balances());
    // Only after summing can it be seen that the postings of a line cancel out.
    lines.erase_if([](ConstRow line) { return !has_amounts(line, analytic_balances()); });
    return lines;
}

// Gives an empty table when the folder lacks the saved one. The instrument, document, dates and
// counterparty stay blank, as the sections are read only for account, code and balances.
Table Analytics::from_sections(QStringView table) const {
    Table lines = rows().structure();
    if (!folder().has(table)) return lines;
    for (ConstRow saved : folder().read(table, {.organisations = {{org_id()}}, .month = month()})) {
        // Totals are skipped because their details are read too.
        if (is_total(saved) || !one_of(int(saved[rasdeln]), 1, 2)) continue;
        const int marker = saved[rasdeln] == 1 ? credits : debts;
        lines.append({{col::org_id, org_id()},
                      {col::month_n, month()},
                      {rasdeln, analytic_section},
                      {col::rasdel, marker},
                      {col::chet, saved[col::chet]},
                      {col::kod, laid_out_code(saved[col::kod], marker)},
                      {year_start, saved[col::c[2]]},
                      {period_end, saved[col::c[3]]}});
    }
    lines =
        lines.sum_by(Columns{col::org_id, col::month_n} + analytic_key() + Columns{party_name}, analytic_balances());
    lines.erase_if([](ConstRow line) { return !has_amounts(line, analytic_balances()); });
    return lines;
}

Table Analytics::with_completion(Table lines) const {
    // Two lines are the same debt when marker, account and the kept source characters agree; the
    // administrator, the first three characters, is left out of the comparison. A negative count
    // must become 0, since QString::mid would otherwise return the whole remainder.
    const auto same_debt = [this](ConstRow line) {
        const int marker = line[col::rasdel];
        const int source_kept = section_line(scheme(), analytic_section, marker).kol_zn;
        return Key{marker, line[col::chet].trimmed(), line[col::kod].trimmed().mid(3, std::max(source_kept, 0))};
    };
    // The texts listed are those that neither the postings nor the sections supply, so a
    // recalculated line can get them only from the form's present rows.
    obligation_lines::keep_completed(lines, rows(), has_analytic_balance,
                                     {.same = same_debt,
                                      .closest = {document, document_date, repayment, party_name},
                                      .texts = {instrument, party_code}});
    return lines;
}

// Compares sums for each pair of account and code, not single lines, because one saved row may be
// broken down into several documents. If the section has 300 and two lines have 100 and 150, both
// are marked.
void Analytics::reconcile(Table& lines, QStringView table, bool with_totals) const {
    using Sums = std::pair<Decimal, Decimal>;
    std::map<Key, Sums> of_sections, of_this;
    const auto pair_of = [](ConstRow row) { return Key{row[col::chet].trimmed(), row[col::kod].trimmed()}; };
    if (folder().has(table)) {
        for (ConstRow saved : folder().read(table, {.organisations = {{org_id()}}, .month = month()})) {
            if ((!with_totals && is_total(saved)) || !one_of(int(saved[rasdeln]), 1, 2)) continue;
            Sums& sums = of_sections[pair_of(saved)];
            sums.first += saved[col::c[2]];
            sums.second += saved[col::c[3]];
        }
    }
    for (ConstRow line : std::as_const(lines)) {
        Sums& sums = of_this[pair_of(line)];
        sums.first += line[year_start];
        sums.second += line[period_end];
    }
    const auto saved_of = [&](ConstRow line) {
        // A pair absent from the sections is compared with zero, so its lines are marked when
        // their sum is not zero; the same holds for every pair if the saved table does not exist.
        const auto found = of_sections.find(pair_of(line));
        return found == of_sections.end() ? Sums{} : found->second;
    };
    mark_rows(lines, start_differs,
              [&](ConstRow line) { return of_this[pair_of(line)].first != saved_of(line).first; });
    mark_rows(lines, end_differs,
              [&](ConstRow line) { return of_this[pair_of(line)].second != saved_of(line).second; });
}

// The question is asked only if carried rows remain after the other sections are removed. With
// none left, or on refusal, the report is calculated instead.
void Analytics::open_with(std::optional<Table> carried) {
    if (carried) carried->erase_if([](ConstRow row) { return row[rasdeln] != analytic_section; });
    if (carried && !carried->empty() &&
        dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий год?"})) {
        set_rows(own_form(*carried));
        return run_totals();
    }
    take(calculateform());
}

// Another document of the same account and code; the cursor stays where it was.
void Analytics::newstr(std::optional<std::size_t> current, const Columns&) {
    Table lines = rows();
    if (lines.empty() || !current || is_total(lines[*current])) return;
    // The new row goes in after the current one, whose index therefore stays valid for the copy
    // and for the focus below.
    const Row row = lines.insert(*current + 1);
    row.assign(lines[*current], {col::org_id, col::month_n, rasdeln, col::rasdel, col::str_num, col::calc_mark});
    for (Row line : lines) {
        line[col::str_num] = 1;
        line[rasdeln] = analytic_section;
    }
    set_rows(lines);
    focus(*current);
}

// The data marker follows the account: credits on 207, debt on 301.
Table Analytics::import_rows(Table rows, const ImportOptions&) {
    for (Row row : rows) {
        if (is_detail(row) && !is_blank(row[col::kod])) {
            // A code is split as in from_members, into administrator and source. Blank codes are
            // left alone; padding would turn them into zeros.
            const QString code = row[col::kod].trimmed();
            row[col::kod] = imported_code(code.left(3).leftJustified(3, u'0'), code.mid(3), kept());
        }
        // Rows on neither account keep the section and marker they came with. Unlike the codes,
        // the markers are set on totals too.
        if (row[col::chet].contains(u"207")) {
            row[rasdeln] = analytic_section;
            row[col::rasdel] = credits;
        }
        if (row[col::chet].contains(u"301")) {
            row[rasdeln] = analytic_section;
            row[col::rasdel] = debts;
        }
    }
    return rows;
}

CodePicker Analytics::instrument_picker() const {
    return {.offer = [this](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                // Nothing is offered without a current row, on a total, or on a line that has no
                // data marker yet.
                if (!current || is_total(*current) || int((*current)[col::rasdel]) == 0) return std::nullopt;
                // The line stores the chosen name itself, not a code, so the present text is what
                // is passed as the value to replace.
                return PickOffer{.request = {.form_voc = "FKlas_172",
                                             .replaced_code = (*current)[instrument],
                                             .rows = folder().read(u"klas172", {.where = is_detail}),
                                             .shown = {col::k_name}},
                                 .take = [](Row row, ConstRow chosen) { row[instrument] = chosen[col::k_name]; }};
            },
            .added = CodePicker::Added::none};
}

}  // namespace zelmina::debt

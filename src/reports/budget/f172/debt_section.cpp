/*
 * Makes the balance lines of one section from postings and looks after them while the form is
 * opened, extended and totalled. lines_of_postings returns detail lines summed by account and
 * code; totalled merges detail lines again and builds the total lines afresh from them. open_with
 * and add_line instead replace the form's own rows and then either run the totals or set the
 * focus. The section and marker come from the caller throughout.
 */
#include "reports/budget/f172/debt_section.h"

#include "app/row_terms.h"
#include "base/text.h"
#include "table/amounts.h"

namespace zelmina::debt {
namespace {

constexpr int total_marker = 9;

}  // namespace

const Columns& balances() {
    static const Columns columns{section_start, section_end};
    return columns;
}

// A negative balance counts as well. Total lines do not, which keeps them out of the red marking
// of codes and accounts.
bool has_balance(ConstRow row) {
    return is_detail(row) && (row[section_start] != 0 || row[section_end] != 0);
}

// A line still without balances may have a short or empty code, so one that the user has just
// added is not marked.
bool lacks_full_code(ConstRow row) {
    return has_balance(row) && row[col::kod].trimmed().size() != 20;
}

const Columns& section_key() {
    static const Columns key{rasdeln, col::rasdel, col::chet, col::kod};
    return key;
}

std::vector<ReportColumn> section_columns(CodePicker accounts, CodePicker codes) {
    return {
        key_column(rasdeln, u"Раздел отчета", 33).shown(false),
        key_column(col::rasdel, u"Раздел", 33).shown(false),
        key_column(col::chet, u"1.Код счета бюджетного учета", 90).picker(std::move(accounts)).red_if([](ConstRow row) {
            return has_balance(row) && row[col::chet].trimmed().isEmpty();
        }),
        key_column(col::kod, u"1.Код БК", 130).picker(std::move(codes)).red_if(lacks_full_code),
        amount_column(section_start, u"2.Остаток на начало года"),
        amount_column(section_end, u"3.Остаток на конец периода"),
    };
}

std::vector<PrintColumn> section_print_columns() {
    return {print_code(col::chet, u"Код счета бюджетного учета"), print_code(col::kod, u"Код по БК", 24),
            print_amount(section_start, u"Остаток|на начало года"),
            print_amount(section_end, u"Остаток|на конец отчетного периода")};
}

// With `sign` 1 an amount of 100 gives +100 on the debit side and -100 on the credit side; with -1
// it is the reverse.
Table SectionForm::lines_of_postings(
    const Postings& postings, int section, int marker, const SectionLine& line, int sign,
    const std::function<QString(const QString& administrator, const QString& source)>& code) const {
    Table lines = rows().structure();
    const Table all =
        postings_of(postings, {line}, {post::nd, post::nk, post::adm, post::adm1, post::ist, post::ist1, post::gsum});
    for (ConstRow posting : all) {
        const bool turnover = !is_blank(posting[post::nd]) && !is_blank(posting[post::nk]);
        for (const PostingSide& side : both_sides) {
            const QString account = posting[side.account];
            // postings_of admits a posting for either of its sides, so each side is tested again.
            // When both belong to the group, the posting gives two lines of opposite sign.
            if (!line.holds(account)) continue;
            const Decimal amount = Decimal(posting[post::gsum]) * ((side.is_debit() ? 1 : -1) * sign);
            // QString::left returns the whole string for a negative count, hence the lower bound
            // of 0.
            const QString source = QString(posting[side.source]).trimmed().left(std::max(line.kol_zn, 0));
            // An opening balance goes into both columns, a turnover into the end alone. With
            // `sign` 1, a debit balance of 500 and a later credit of 200 add up to 500 at the
            // start and 300 at the end.
            lines.append(
                {{col::org_id, org_id()},
                 {col::month_n, month()},
                 {rasdeln, section},
                 {col::rasdel, marker},
                 {col::chet, synthetic(account)},
                 {col::kod, code(QString(posting[side.administrator]).trimmed(), source.leftJustified(17, u'0'))},
                 {section_start, turnover ? Decimal() : amount},
                 {section_end, amount}});
        }
    }
    lines = lines.sum_by({col::org_id, col::month_n, rasdeln, col::rasdel, col::chet, col::kod}, balances());
    // Has to follow the summing: +100 and -100 on one account and code are lines with amounts
    // until they are added together.
    lines.erase_if([](ConstRow line) { return !has_amounts(line, balances()); });
    return lines;
}

// Old totals are dropped first, so totalling twice does not double anything. The section is
// written into every line, so `rows` should hold lines of this section alone.
Table SectionForm::totalled(Table rows, int section) {
    Table lines = rows.filter(is_detail);
    lines.fill(rasdeln, section);
    lines = lines.sum_by({col::org_id, rasdeln, col::rasdel, col::chet, col::kod}, balances());
    append_totals(lines, section, total_marker, balances());
    lines.fill(col::str_num, 1);
    // The calculation mark stands before the account in the order to put each organisation's total
    // after its details; by account alone, "Всего" would be sorted among them.
    return lines.sorted_by({col::org_id, col::calc_mark, col::chet, col::kod});
}

// Other sections are erased before the test for emptiness, so the user is asked only when this
// section has something to carry over.
void SectionForm::open_with(std::optional<Table> carried, int section, int marker) {
    if (carried) carried->erase_if([section](ConstRow row) { return row[rasdeln] != section; });
    if (carried && !carried->empty() &&
        dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий год?"})) {
        for (Row row : *carried) {
            // Carried lines without a marker get the section's; any other marker is left as it
            // was.
            if (int(row[col::rasdel]) == 0) row[col::rasdel] = marker;
        }
        set_rows(own_form(*carried));
        return run_totals();
    }
    Table lines = rows().structure();
    lines.append({{col::org_id, org_id()},
                  {col::month_n, month()},
                  {rasdeln, section},
                  {col::rasdel, marker},
                  {col::str_num, 1}});
    set_rows(lines);
    focus(0);
}

void SectionForm::add_line(std::optional<std::size_t> current, const Columns& copied, int section, int marker) {
    Table lines = rows();
    // A table with lines needs a current detail line to insert after; an empty one takes its first
    // line without any.
    if (!lines.empty() && (!current || is_total(lines[*current]))) return;
    const Row row = lines.insert(current ? *current + 1 : lines.size());
    if (current) {
        row.assign(lines[*current], copied + Columns{col::org_id, col::month_n});
    } else {
        row[col::org_id] = org_id();
        row[col::month_n] = month();
    }
    // Every line of the table gets the section and marker, not just the new one, so the form's
    // rows must belong to this section.
    for (Row line : lines) {
        line[col::str_num] = 1;
        line[rasdeln] = section;
        line[col::rasdel] = marker;
    }
    set_rows(lines);
    focus(row.index());
}

}  // namespace zelmina::debt

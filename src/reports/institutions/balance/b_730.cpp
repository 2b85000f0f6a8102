// The balance of an institution, 0503730, and its separating (liquidating) balance, 0503830: one class, two
// schemes. Either is calculated from the turnover file by the rules of its scheme; the founder's 0503730 is the sum
// of its institutions' balances of both kinds.

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/exclusive_pair.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "reports/engine/tax_tables.h"
#include "reports/institutions/balance/balance.h"
#include "storage/paths.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn chetm{u"chetm"};
constexpr FlagColumn flag{u"flag"};        // the line's amounts must equal those of the lines that add into it
constexpr FlagColumn voc_prn{u"voc_prn"};  // the working lines are printed too
constexpr IntColumn kont{u"kont"};         // контроль: the digits of the columns that differ from their parts
constexpr TextColumn kr2_name{u"kr2_name"};
const std::array<AmountColumn, 8> kont_of{AmountColumn(u"kont3"), AmountColumn(u"kont4"), AmountColumn(u"kont5"),
                                          AmountColumn(u"kont6"), AmountColumn(u"kont7"), AmountColumn(u"kont8"),
                                          AmountColumn(u"kont9"), AmountColumn(u"kont10")};

constexpr int assets = 1, liabilities = 2;

const Columns amounts{c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]};
const Columns entered{c[3], c[4], c[5], c[7], c[8], c[9]};

struct BalanceColumn {
    AmountColumn field;
    QStringView caption, printed;
};

// A cell in error carries its column's number less one.
constexpr BalanceColumn balance_columns[] = {
    {c[3], u"3.На начало года: деятельность с целевыми средствами",
     u"На начало года|деятельность с целевыми средствами"},
    {c[4], u"4.На начало года: деятельность по государственному заданию",
     u"На начало года|деятельность по государственному заданию"},
    {c[5], u"5.На начало года: приносящая доход деятельность", u"На начало года|приносящая доход деятельность"},
    {c[6], u"6.Итого на начало года", u"На начало года|итого"},
    {c[7], u"7.На конец отчетного периода: деятельность с целевыми средствами",
     u"На конец отчетного периода|деятельность с целевыми средствами"},
    {c[8], u"8.На конец отчетного периода: деятельность по государственному заданию",
     u"На конец отчетного периода|деятельность по государственному заданию"},
    {c[9], u"9.На конец отчетного периода: приносящая доход деятельность",
     u"На конец отчетного периода|приносящая доход деятельность"},
    {c[10], u"10.Итого на конец отчетного периода", u"На конец отчетного периода|итого"},
};

// The printed forms are headed by their official names, which the tree shortens.
QString printed_title(bool is_separating) {
    return is_separating ? u"РАЗДЕЛИТЕЛЬНЫЙ (ЛИКВИДАЦИОННЫЙ) БАЛАНС ГОСУДАРСТВЕННОГО (МУНИЦИПАЛЬНОГО) УЧРЕЖДЕНИЯ"_s
                         : u"БАЛАНС ГОСУДАРСТВЕННОГО (МУНИЦИПАЛЬНОГО) УЧРЕЖДЕНИЯ"_s;
}

int digit_of(std::size_t column) {
    return int(column) + 2;
}

PrintSheet sheet(QStringView side) {
    PrintSheet printed{.columns = {print_name(col::bal_name, side), print_code(col::str_kod, u"Код строки")}};
    for (const BalanceColumn& column : balance_columns)
        printed.columns.push_back(print_amount(column.field, column.printed));
    return printed;
}

// A line that the official form lacks.
bool is_working_line(ConstRow line) {
    return line[col::chet].contains(u"**");
}

// The scheme's mask has no positions for the two totals.
QString with_total_positions(const QString& maska) {
    return slice(maska, 1, 3) + u'9' + slice(maska, 4, 3) + u'9';
}

QString accounts_of(ConstRow line) {
    const QString subtracted = line[chetm].trimmed();
    return slice(subtracted.isEmpty() ? line[col::chet].trimmed() : line[col::chet].trimmed() + " - " + subtracted, 1,
                 120)
        .trimmed();
}

// Accounts whose balance is never negative: assets, advances, accountable persons, payables, taxes.
bool is_never_negative(ConstRow line) {
    const QString group = slice(line[col::chet], 2, 3);
    return (group >= u"101" && group <= u"107") || occurs(group, u"206*208*302*201") ||
           occurs(slice(line[col::chet], 2, 5), u"30402*30301*30403*30401");
}

// An account that is closed at the end of each year has no opening balance, nor a closing one in December.
bool is_closed_yearly(ConstRow line) {
    return line[col::chet].contains(u'*') && !line[col::chet].contains(u"40130");
}

class b_730 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    ExportTables export_fns(Table rows) override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The lines shown by counterparty, which are never negative either.
    bool is_split(ConstRow line) const { return split_lines_.contains({line[col::str_num]}); }
    Table of_section(const Table& rows, int section) const;
    void check(Table& lines) const;

    Lookup split_lines_{Table(), {col::str_num}};
};

const ReportClass<b_730> registered("b_730");

// Other programs know the lines by their printed codes. A code that comes again right after itself is the next line
// of the same code, whose code ends in ".1", where the scheme has one. A row that finds no line is listed with its
// figures before it leaves the report.
Table b_730::import_rows(Table rows, const ImportOptions& options) {
    if (options.source < ImportSource::parus || options.source > ImportSource::keysystems) return rows;
    if (!rows.has(col::str_kod)) return rows;
    const Lookup by_code(scheme(), trimmed(col::str_kod));
    QString before;
    for (Row row : rows) {
        QString code = row[col::str_kod].trimmed();
        if (code.isEmpty()) {
            before.clear();
            continue;
        }
        code = code.rightJustified(3, u'0');
        const QString read = code;
        if (code == before && by_code.contains({code + u".1"_s})) code += u".1"_s;
        row[col::str_kod] = code;
        if (const auto line = by_code.find({code})) row[col::str_num] = (*line)[col::str_num];
        before = read;
    }
    const RowTest has_no_line = equals(col::str_num, 0);
    tell_dropped(rows.filter(has_no_line).filter(is_detail));
    rows.erase_if(has_no_line);
    return rows;
}

FormDescription b_730::describe() const {
    const_cast<Lookup&>(split_lines_) = Lookup(scheme().filter([](ConstRow line) {
        const QString split = line[scheme_col::chet1];
        return split.contains(u'д', Qt::CaseInsensitive) || split.contains(u'к', Qt::CaseInsensitive);
    }),
                                               {col::str_num});

    const bool is_separating = form().param_str != u"k_730";
    const std::optional<Consolidator> consolidator = consolidator_of_institutions(*this, is_separating);

    FormDescription form{
        .columns = {key_column(col::bal_name, u"1.Наименование показателя", 300).from_scheme(),
                    key_column(col::chet, u"Код счета", 90).from_scheme(),
                    key_column(col::str_kod, u"2.Код строки", 50).from_scheme()},
        .working_fields = {logical_field(flag), number_field(kont, 8)},
        .vkl_maska = amounts,
        .members = {.consolidator = consolidator,
                    .rule = {.once_per_institution = true},
                    .tables = {u"k_730"_s, u"k_830"_s},
                    .sum_by = {col::str_num},
                    .summed = amounts},
        .prints = {{.title = printed_title(is_separating),
                    .header = PrintTemplate::Header::institution,
                    .sheets = {sheet(u"АКТИВ"), sheet(u"ПАССИВ")},
                    .every_kind = true}},
    };
    for (const AmountColumn& control : kont_of) form.working_fields.push_back(number_field(control, 20, 2));
    for (std::size_t at = 0; at < std::size(balance_columns); ++at) {
        form.columns.push_back(
            amount_column(balance_columns[at].field, balance_columns[at].caption).red_if(ErrorDigit{digit_of(at)}));
        form.columns.back().is_read_only = at == 3 || at == 7;
    }
    return form;
}

Calculation b_730::from_members() {
    return Calculation::of(lay_on_scheme(summed(members_rows()), scheme(), org_id()));
}

Calculation b_730::from_postings() {
    TurnoverCalculation found = from_turnover_file(*this, entered);
    if (found.file.isEmpty()) return found.calculation;
    const Table grouped = balance_postings(Postings::read(found.file, month()), organisation().inn.trimmed(), scheme());
    // With no postings this report stays as it was, and so does the partner's: it goes only with the save of a
    // calculated report, and a calculation that gives none would leave the organisation without a balance.
    if (!grouped.empty()) {
        take_lines(found.calculation, *this, balance_from_postings(context(), grouped, scheme(), form().sxema));
    }
    return found.calculation;
}

void b_730::new_templ() {
    if (make_way_for(*this)) set_rows(opening_lines(*this, institution_balance_columns));
}

Table b_730::itog_click(Table rows, const Totals&) {
    Table masked = scheme();
    for (Row line : masked) line[col::maska] = with_total_positions(line[col::maska]);

    Table lines = lay_on_scheme(rows, masked, org_id());
    std::vector<LinkTotals::ControlSum> controls;
    for (std::size_t at = 0; at < amounts.size(); ++at) {
        controls.push_back({AmountColumn(amounts[at]), kont_of[at]});
        lines.add_column(number_field(kont_of[at], 20, 2));
    }
    lines.add_column(number_field(kont, 8));
    total_within_masks(lines, amounts,
                       {.passes = 6,
                        .amounts = amounts,
                        .takes = by_sign_of_total,
                        .control_sums = controls,
                        .controlled = equals(flag, true)});
    // What a mask blocks is not typed on the line, so nothing is compared with it there.
    update_maska(lines, Columns(kont_of.begin(), kont_of.end()));
    for (Row line : lines) {
        line[col::chet] = accounts_of(*masked.find(equals(col::str_num, line[col::str_num])));
        line[c[6]] = line[c[3]] + line[c[4]] + line[c[5]];
        line[c[10]] = line[c[7]] + line[c[8]] + line[c[9]];
        for (const std::size_t total : {3, 7}) {
            line[kont_of[total]] = line[kont_of[total - 3]] + line[kont_of[total - 2]] + line[kont_of[total - 1]];
        }
    }
    drop_empty_control_lines(lines);
    // The first differing line is the first in line order, which the scheme's own order need not be.
    lines = lines.sorted_by({col::org_id, col::str_num});
    check(lines);
    return lines;
}

void b_730::check(Table& lines) const {
    // A flag line whose amounts differ from those of its parts: it and, for the first such line, its parts.
    for (Row line : lines) {
        int differing = 0;
        if (line[flag] && !is_blank(line[col::znak])) {
            // The totals of the two periods follow from the columns that were entered.
            for (std::size_t at = 0; at < amounts.size(); ++at) {
                const bool is_entered = at != 3 && at != 7;
                if (is_entered && line[AmountColumn(amounts[at])] != line[kont_of[at]]) {
                    differing = differing * 10 + digit_of(at);
                }
            }
        }
        line[kont] = differing;
    }
    const auto first = lines.find([](ConstRow line) { return line[kont] != 0; });
    if (first) {
        const int target = (*first)[col::str_num], code = (*first)[kont];
        for (Row line : lines) {
            const bool adds_into = std::ranges::any_of(
                std::span(col::itog).first(3), [&](const IntColumn& link) { return std::abs(line[link]) == target; });
            if (adds_into) line[kont] = code;
        }
    }
    // A control total of exactly 1 marks its line where no column differs.
    for (Row line : lines) {
        if (line[kont] >= 2) continue;
        const bool marked =
            std::ranges::any_of(kont_of, [&](const AmountColumn& control) { return line[control] == 1; });
        line[kont] = marked ? 1 : 0;
    }

    const bool december = month() == 12;
    for (std::size_t at = 0; at < amounts.size(); ++at) {
        const AmountColumn column(amounts[at]);
        const bool is_opening = at < 4;
        mark_rows(lines, ErrorDigit{digit_of(at)}, [&](ConstRow line) {
            const Decimal amount = line[column];
            const bool negative = amount < 0 && (is_never_negative(line) || is_split(line));
            const bool closed = amount != 0 && (is_opening || december) &&
                                (is_closed_yearly(line) || (december && slice(line[col::chet], 2, 5) == u"21003"));
            const bool marked = line[kont] == 1 && line[kont_of[at]] == 1;
            return negative || closed || marked || QString::number(line[kont]).contains(QChar(u'0' + digit_of(at)));
        });
    }
}

Table b_730::of_section(const Table& rows, int section) const {
    const Lookup lines(scheme().filter(equals(col::rasdel, section)), {col::str_num});
    return rows.filter([&](ConstRow row) { return lines.contains({row[col::str_num]}); });
}

Printout b_730::print_proc(const Table& shown) const {
    const bool prints_all = option(voc_prn) || !scheme().has(voc_prn);
    Printout printout;
    for (const int section : {assets, liabilities}) {
        Table lines = of_section(shown, section);
        if (!prints_all) lines.erase_if(is_working_line);
        printout.tables.push_back(lines);
    }
    return printout;
}

ExportTables b_730::export_fns(Table rows) {
    rows.erase_if(is_working_line);
    return tax_tables(
        *this, with_scheme_names(*this, rows, {kr_name, kr1_name, kr2_name, col::znak}), [](const Table& taken) {
            return split_by_period(taken, institution_balance_columns.opening, institution_balance_columns.closing);
        });
}

}  // namespace
}  // namespace zelmina

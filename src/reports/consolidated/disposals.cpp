// The analytical information on disposals of 0503323: the members' payments of 0503123.4 by line, КОСГУ, section
// and kind of expense, in the columns of their budgets' levels, less the transfers between the budgets of the
// territory; checked against the consolidated cash flows as they were saved, and against the admissible pairs of
// codes.

#include <set>

#include "app/context.h"
#include "app/organisation_types.h"
#include "app/row_terms.h"
#include "base/error.h"
#include "calc/budget_consolidation.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;
using namespace settlement_col;

constexpr TextColumn line_code{u"str_voc"};
constexpr IntColumn scheme_line{u"str_voc"};  // the scheme numbers its lines
constexpr IntColumn str_num1{u"str_num1"};
constexpr AmountColumn c54{u"c54"}, c55{u"c55"}, c56{u"c56"};
constexpr AmountColumn value{u"value"};

const QString expenses = "900", refunds = "980", others = "990";
const ConsolidatedColumns derived{
    .consolidated = c[7], .levels = {c[11], c[14], c[15], c[16]}, .corrections = {c54, c55, c56}, .excluded = c[8]};
const Columns codes{col::eco_st, col::rasd, col::vid};
const Columns key{line_code, col::eco_st, col::rasd, col::vid};

// Each amount with its control value and the column of the saved cash flows that gives it.
struct Controlled {
    AmountColumn column, control, of_323;
    ErrorDigit differs;
};
const std::array<Controlled, 9> controlled{{
    {c[7], AmountColumn(u"kont7"), c[6], {1}},
    {c[8], AmountColumn(u"kont8"), c[7], {2}},
    {c[11], AmountColumn(u"kont11"), c[10], {3}},
    {c[14], AmountColumn(u"kont14"), c[13], {4}},
    {c[15], AmountColumn(u"kont15"), c[14], {5}},
    {c[16], AmountColumn(u"kont16"), c[15], {6}},
    {c54, AmountColumn(u"kont54"), AmountColumn(u"c56"), {7}},
    {c55, AmountColumn(u"kont55"), AmountColumn(u"c57"), {8}},
    {c56, AmountColumn(u"kont56"), AmountColumn(u"c58"), {9}},
}};

Columns amounts() {
    Columns all;
    for (const Controlled& one : controlled) all.push_back(one.column);
    return all;
}

Columns controls() {
    Columns all;
    for (const Controlled& one : controlled) all.push_back(one.control);
    return all;
}

// A kind that does not suit the КОСГУ or the section; more exclusions than the districts and settlements have.
constexpr CellMark kind_against_kosgu{u'1'}, kind_against_section{u'2'}, excluded_too_much{u'8'};

// The first line of the cash flows whose calculation number marks the financial assets.
constexpr int first_financial_line = 3300;
// The line of the cash flows of the refunds of last years' receivables.
constexpr int refunds_line_323 = 421;

bool in_territory(ConstRow row, const QString& territory) {
    const QString party = row[okato].trimmed();
    return one_of(row[vidb].toInt(), 5, 10, 13) && !party.isEmpty() && territory.size() >= 5 &&
           slice(party, 1, 5) == slice(territory, 1, 5);
}

// The members' payments to the other budgets of the territory, by the correspondent account that `z_3232` names,
// on line 900 by their КОСГУ, section and kind: c54 municipal districts, c55 urban and c56 rural settlements.
Table exclusions_3232(const Context& context, const Organisation& head, int month) {
    struct Mapped {
        QString account, correspondent, text;
        int sign;
    };
    const Table templ25 = context.folder().read(u"templ25");
    std::vector<Mapped> mapped;
    for (ConstRow account : templ25) {
        if (is_blank(account[z_3232])) continue;
        const ExclusionMapping mapping = ExclusionMapping::parse(account[z_3232]);
        mapped.push_back({account[col::chet].trimmed().mid(1), mapping.body, account[z_3232].trimmed(), mapping.sign});
    }
    Table rows{integer_field(col::org_id), text_field(col::eco_st, 3), text_field(col::rasd, 4),
               text_field(col::vid, 3), amount_field(value)};
    if (mapped.empty()) return rows;

    const QString cash = templ25.first(v_chet, equals(col::str_num, monetary_line)).value_or(QString());
    const QString territory = context.okat();
    const Table saved = context.folder().read(u"m_125", {.month = month, .where = [&](ConstRow row) {
                                                             return row[col::org_id] != head.id &&
                                                                    !row[col::calc_mark] && !is_blank(row[col::chet]) &&
                                                                    !is_blank(row[korrch]) &&
                                                                    in_territory(row, territory);
                                                         }});
    for (ConstRow row : saved) {
        const QString own = row[col::chet].trimmed(), other = row[korrch].trimmed();
        if (!own.startsWith(u'1') || !cash.contains(slice(other, 2, 5))) continue;
        for (const Mapped& account : mapped) {
            if (other != account.correspondent || own.mid(1) != account.account || account.text.contains(own.mid(1)))
                continue;
            Decimal dt = row[debit], kt = row[credit];
            if (other == u"130405251") {
                dt -= kt;
                kt = 0;
            } else if (other.startsWith(u"12100215")) {
                dt = kt = 0;
            }
            if (dt == 0 && kt == 0) continue;
            rows.append({{col::org_id, row[col::org_id]},
                         {col::eco_st, slice(other, 7, 3)},
                         {col::rasd, slice(row[col::kod], 4, 4)},
                         {col::vid, slice(row[col::kod], 18, 3)},
                         {value, (dt + kt) * Decimal(account.sign)}});
        }
    }
    Table excluded = sum_by_level(rows, MemberLevels(context.folder()),
                                  {{value, BudgetLevel::municipal_district, c54},
                                   {value, BudgetLevel::urban_settlement, c55},
                                   {value, BudgetLevel::rural_settlement, c56}},
                                  codes);
    excluded.add_column(text_field(line_code, 3));
    excluded.fill(line_code, expenses);
    return excluded;
}

class k_3232 : public creport {
public:
    using creport::creport;

private:
    // The classifier of КОСГУ with the report's codes marked. The rows are the members' and their settlements', so
    // nothing chosen there becomes a row; what is edited in it names the rows at the next totals.
    void open_voc(const std::optional<CodeCell>&) override {
        dialogs().pick_codes({.form_voc = "FVoc_Eco", .report = rows(), .with_editing = true});
        run_totals();
    }
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    bool has_older_kosgu() const { return context().year() <= 2018 && month() < 9; }
    ConstRow head_of(const QString& code) const {
        const auto head = scheme().find(equals(scheme_line, code.toInt()));
        if (!head) throw Error("В схеме temp1232 нет строки " + code);
        return *head;
    }
    Row add_detail(Table& rows, const QString& code) const;
    void take_control_values(Table& lines) const;
    void mark_differences(Table& lines) const;
    void check_codes(Table& lines) const;
};

const ReportClass<k_3232> registered("k_3232");

FormDescription k_3232::describe() const {
    const auto digit = [](int number) { return ErrorDigit{number}; };
    const auto amount = [&](const AmountColumn& column, QStringView caption, int number, RowTest also = {}) {
        return amount_column(column, caption).red_if([error = digit(number), also](ConstRow row) {
            return error(row) || (also && also(row));
        });
    };
    ReportColumns columns{
        key_column(col::k_name, u"1. Наименование показателя", 254),
        key_column(line_code, u"2. Код строки", 50),
        key_column(col::eco_st, u"3. Код по КОСГУ", 50).red_if(kind_against_kosgu),
        key_column(col::rasd, u"4. Код по БК раздела, подраздела", 50).red_if(kind_against_section),
        key_column(col::vid, u"4. Вид расходов", 50).red_if([](ConstRow row) {
            return kind_against_kosgu(row) || kind_against_section(row);
        }),
    };
    for (const int hidden : {5, 6, 9, 10, 12, 13, 17}) columns.push_back(hidden_column(c[hidden]));
    columns.push_back(amount(c[7], u"7. Конс. БС РФ", 1).read_only());
    columns.push_back(amount(c[8], u"8. Суммы, подлежащие исключению", 2, excluded_too_much).read_only());
    columns.push_back(amount(c[11], u"11. Бюджеты городских округов", 3));
    columns.push_back(amount(c[14], u"14. Бюджеты муниципальных районов", 4, excluded_too_much));
    columns.push_back(amount(c[15], u"15. Бюджеты городских поселений", 5, excluded_too_much));
    columns.push_back(amount(c[16], u"16. Бюджеты  сельских поселений", 6, excluded_too_much));
    columns.push_back(amount(c54, u"14. Корректировка МР Ф.125", 7));
    columns.push_back(amount(c55, u"15. Корректировка ГП Ф.125", 8));
    columns.push_back(amount(c56, u"16. Корректировка СП Ф.125", 9));

    std::vector<PrintColumn> printed{print_name(col::k_name, u"Наименование показателя"),
                                     print_code(line_code, u"Код строки"),
                                     print_code(col::eco_st, u"Код по КОСГУ"),
                                     print_code(col::rasd, u"Код раздела, подраздела"),
                                     print_code(col::vid, u"Код вида расходов"),
                                     numbered(print_amount(c[7], u"Консолидированный бюджет"), 7),
                                     numbered(print_amount(c[8], u"Суммы, подлежащие исключению"), 8)};
    for (PrintColumn& level : printed_levels(derived.levels, {11, 14, 15, 16})) printed.push_back(std::move(level));
    Fields control_fields;
    for (const Controlled& one : controlled) control_fields.push_back(amount_field(one.control));
    return {
        .columns = columns,
        .working_fields = control_fields,
        .uni_key = key,
        .candkey = key,
        .vkl_maska = codes + amounts(),
        .members = members_by_level(*this, Consolidator::budget_code, u"m2_123", into_levels(c[5], derived.levels), key,
                                    [](ConstRow row) { return !row[col::calc_mark] && row[c[5]] != 0; }),
        .prints = {{.templ_name = "f_3234",
                    .title = "Аналитическая информация по выбытиям",
                    .sheets = {{.columns = printed}}}},
    };
}

// A row added by hand stays in the line of the row that it follows, or among the expenses: its КОСГУ, section and
// kind are not typed, and a row of no line would lose what is typed into it at the next totals.
void k_3232::newstr(std::optional<std::size_t> current, const Columns& copied) {
    Table all = rows();
    const Row added = all.insert(current ? *current + 1 : all.size());
    if (current) added.assign(rows()[*current], copied + Columns{line_code, col::str_num});
    if (added[line_code].isEmpty()) added[line_code] = expenses;
    set_rows(all);
    focus(added.index());
}

Row k_3232::add_detail(Table& rows, const QString& code) const {
    Row row = rows.append({{line_code, code}, {col::str_num, head_of(code)[col::str_num] + 1}});
    for (const ColumnName& column : amounts()) row.set(column, Decimal(0));
    return row;
}

// Every line has its row, which is empty where the members paid nothing on it.
Calculation k_3232::from_members() {
    Table rows = own_form(members_rows().select(Columns{col::org_id, col::month_n} + key +
                                                Columns{col::k_name, c[11], c[14], c[15], c[16]}));
    for (const QString& code : {expenses, refunds, others}) {
        if (!rows.any(equals(line_code, code))) add_detail(rows, code);
    }
    if (context().OrgType() == OrganisationType::budgets)
        rows.append(own_form(exclusions_3232(context(), organisation(), month())));
    return Calculation::of(summed(rows));
}

// A file carries no row of a line that nothing was paid on: the line gets its empty row again, as the calculation
// gives it, for the accountant to type into.
Table k_3232::import_rows(Table rows, const ImportOptions&) {
    for (const QString& code : {expenses, refunds, others}) {
        if (!rows.any([&](ConstRow row) { return is_detail(row) && row[line_code] == code; })) add_detail(rows, code);
    }
    return rows;
}

Table k_3232::itog_click(Table rows, const Totals& totals) {
    Table details = rows.filter(is_detail);
    details.erase_if([&](ConstRow row) { return !scheme().any(equals(scheme_line, row[line_code].toInt())); });
    for (Row row : details) {
        if (row[col::org_id] == 0) row[col::org_id] = org_id();
        if (totals.entry() && has_older_kosgu() && row[col::eco_st].startsWith(u"29")) row[col::eco_st] = "290";
    }
    details = details.sum_by(Columns{col::org_id} + key, amounts()).sorted_by(Columns{col::org_id} + key);
    // The rows of a line follow its number: in the entry grid one after the other, in a consolidation all of them
    // just after it.
    int running = 0;
    for (Row row : details) {
        const int first = head_of(row[line_code])[col::str_num] + 1;
        const bool continues =
            totals.entry() && row.index() > 0 && details[row.index() - 1][line_code] == row[line_code];
        running = continues ? running + 1 : first;
        row[col::str_num] = running;
    }

    Table lines = details;
    for (ConstRow sum : details.sum_by({col::org_id, line_code}, amounts())) {
        const ConstRow head = head_of(sum[line_code]);
        Row total = lines.append(sum);
        total.assign(head, {col::k_name, col::str_num, col::calc_mark});
        for (const ColumnName& code : codes) total.set(code, QString());
        total[col::maska] = head[col::maska].trimmed() + u"999999999"_s;
    }
    for (const ColumnName& control : controls()) {
        if (!lines.has(control)) lines.add_column(amount_field(control));
    }
    if (totals.entry()) take_control_values(lines);
    for (Row row : lines) {
        if (row[col::calc_mark]) continue;
        row[col::maska] = row[col::maska].leftJustified(12, u'9');
    }

    // Each line's total leads its rows, the blank one of a line without codes as well.
    lines = lines.sorted_by([](ConstRow row) {
        return Key{row[col::org_id], row[line_code], !row[col::calc_mark],
                   row[col::eco_st], row[col::rasd], row[col::vid]};
    });
    const Lookup names(folder().read(u"eco_cl"), {col::eco_st});
    for (Row row : lines) {
        if (row[col::eco_st].isEmpty()) continue;
        if (const auto entry = names.find({row[col::eco_st]})) row[col::k_name] = (*entry)[col::eco_name];
    }
    for (Row row : lines) derived.derive(row);
    update_maska(lines, codes + amounts());
    for (Row row : lines) row[col::id] = 0;
    if (!totals.entry()) return lines;

    lines.fill(col::org_id, org_id());
    lines.fill(col::month_n, month());
    mark_differences(lines);
    check_codes(lines);
    const auto wrong = lines.find([](ConstRow row) { return row[col::id] != 0 || !cell_marks(row).isEmpty(); });
    if (wrong) focus(wrong->index());
    return lines;
}

// The control values come from the consolidated cash flows as they were saved: a КОСГУ's payments, their sum for
// the line, and the refunds.
void k_3232::take_control_values(Table& lines) const {
    // The payments are the lines of section 2 of the members' scheme that are booked to an account, before the
    // financial assets. Their КОСГУ block what the cash flows' line blocks, whether those were saved or not.
    std::set<int> payment_lines;
    std::set<QString> payment_kosgu;
    for (ConstRow line : folder().read(u"templ23")) {
        if (line[col::rasdel] != 2 || is_blank(line[col::chet]) || line[str_num1] >= first_financial_line) continue;
        payment_lines.insert(line[str_num1]);
        if (!is_blank(line[col::str_kod])) payment_kosgu.insert(line[col::str_kod].trimmed());
    }
    const Table flows = folder().read(u"k_323", {.organisations = {{org_id()}}, .month = month()});
    const Table payments = flows.filter([&](ConstRow flow) {
        return !flow[col::calc_mark] && !is_blank(flow[col::str_kod]) && payment_lines.contains(flow[str_num1]);
    });
    const Table templ323 = folder().read(u"templ323");

    for (Row row : lines) {
        const bool blank_codes = row[col::eco_st].isEmpty() && row[col::rasd].isEmpty() && row[col::vid].isEmpty();
        if (!row[col::calc_mark] && !row[col::eco_st].isEmpty()) {
            const auto flow = payments.find(equals(col::str_kod, row[col::eco_st]));
            if (flow) {
                for (const Controlled& one : controlled) row[one.control] = (*flow)[one.of_323];
            }
            const auto line = templ323.find(equals(col::str_kod, row[col::eco_st]));
            if (line && payment_kosgu.contains(row[col::eco_st]))
                row[col::maska] = u"999"_s + (*line)[col::maska].trimmed();
        } else if (row[col::calc_mark] && row[line_code] == expenses) {
            for (const Controlled& one : controlled) row[one.control] = payments.sum(one.of_323);
        } else if (row[line_code] == refunds && blank_codes) {
            for (const Controlled& one : controlled)
                row[one.control] = -flows.sum(one.of_323, equals(col::str_num, refunds_line_323));
        }
    }
}

// Line 900 of each КОСГУ is compared with what the cash flows paid on it; its total, without a КОСГУ, with all that
// they paid; the refunds with their line. The total is no row of the КОСГУ left blank: it holds them already.
void k_3232::mark_differences(Table& lines) const {
    const Table spent = lines.filter([](ConstRow row) { return row[line_code] == expenses && is_detail(row); });
    const Lookup sums(spent.sum_by({col::eco_st}, amounts()), {col::eco_st});
    for (const Controlled& one : controlled) {
        mark_rows(lines, one.differs, [&](ConstRow row) {
            if (row[line_code] == expenses) {
                if (row[col::calc_mark]) return row[one.column] != row[one.control];
                return (*sums.find({row[col::eco_st]}))[one.column] != row[one.control];
            }
            const bool blank_codes = row[col::eco_st].isEmpty() && row[col::rasd].isEmpty() && row[col::vid].isEmpty();
            return row[line_code] == refunds && blank_codes && row[one.column] != row[one.control];
        });
    }
}

void k_3232::check_codes(Table& lines) const {
    clear_cell_marks(lines);
    const Lookup by_kosgu(
        folder().read(u"pril5").filter([](ConstRow pair) { return is_detail(pair) && !is_blank(pair[col::vid]); }),
        {col::vid, col::eco_st});
    // A subsection that the table of correspondence does not mention admits every kind.
    const Table pril6 = folder().read(u"pril6").filter(is_detail);
    const Lookup by_section(pril6, {col::vid, col::rasd}), mentioned(pril6, {col::rasd});
    mark_cells(lines, kind_against_kosgu, [&](ConstRow row) {
        const bool exempt = has_older_kosgu() && row[col::eco_st].startsWith(u"29");
        return is_detail(row) && !exempt && !row[col::vid].isEmpty() && !row[col::eco_st].isEmpty() &&
               !by_kosgu.contains(row.key({col::vid, col::eco_st}));
    });
    mark_cells(lines, kind_against_section, [&](ConstRow row) {
        return is_detail(row) && !row[col::vid].isEmpty() && mentioned.contains({row[col::rasd]}) &&
               !by_section.contains(row.key({col::vid, col::rasd}));
    });
    mark_cells(lines, excluded_too_much, [](ConstRow row) { return derived.excludes_too_much(row); });
}

}  // namespace
}  // namespace zelmina

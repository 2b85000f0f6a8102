// 0503775, sections 1 and 2: the obligations, and the monetary obligations, that an institution has taken and not
// executed, one row per account, budget code, month of origin and counterparty, with the reason. Expenses come in part
// 2 of the classification, sources in part 3. A consolidating organisation collects its members' rows; the others
// calculate from their postings by the rules of the 0503738 scheme, or take the saved 0503738; section 2 may copy
// section 1. A calculation keeps what the user completed of the obligations that are still there. Rows at or below the
// reporting threshold are left out. A save is never refused: an incomplete row is only pointed out.

#include "app/codes.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "base/error.h"
#include "calc/budget_codes.h"
#include "calc/expense_pairs.h"
#include "calc/month_year.h"
#include "calc/reporting_threshold.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/budget/f175/obligation_lines.h"
#include "reports/budget/f175/obligation_section.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "reports/institutions/obligations/obligations.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using namespace obligations_775;
using obligation_lines::expenses, obligation_lines::grand_total, obligation_lines::item_line, obligation_lines::sources;

using namespace obligation_lines::listed;
using obligation_lines::blank, obligation_lines::is_item;

const QString account_caption = "Итого по коду счета: ";

using obligation_lines::wrong_kosgu_kind, obligation_lines::wrong_section_kind;
constexpr ErrorDigit wrong_account{3}, starred_date{4};

// What makes two rows one obligation: they are merged by the totals.
const Columns obligation_key{col::rasdel, col::chet, kodbk, arisen, due, inn_775, col::kod, col::k_name};
const Columns item_key = Columns{col::org_id} + obligation_key;

bool counts(ConstRow row) {
    return is_item(row) && row[unfulfilled] != 0;
}

// Sections 3 and 4: any of their three amounts makes a row count.
bool holds_amounts(ConstRow row) {
    return is_item(row) && (row[c[2]] != 0 || row[c[3]] != 0 || row[c[4]] != 0);
}

constexpr int competitive_section = 4;

// The BK code's column holds a whole code, and before any code is chosen an account's total line reads
// "Итого по коду счета: " there whole.
constexpr int bk_code_width = 150;

// What tells the sections apart.
struct ListedSection {
    int number;
    AmountColumn from_738;  // the column of the saved 0503738 that the section takes
    const char* template_name;
    const char* heading;
};

constexpr ListedSection unexecuted{1, c[10], "f_775_1", "Раздел 1. Сведения о неисполненных обязательствах"};
constexpr ListedSection unpaid{2, c[11], "f_775_2", "Раздел 2. Сведения о неисполненных денежных обязательствах"};

class ListedObligations : public ObligationSection {
public:
    ListedObligations(Context& context, FormRow form, Scope scope, const ListedSection& section)
        : ObligationSection(context, std::move(form), std::move(scope), section.number,
                            {.counted = section.number <= 2 ? RowTest(counts) : RowTest(holds_amounts),
                             .code_needed = section.number == competitive_section,
                             .section_checked = false}),
          listed_(section) {}

    KeysystemsSteps keysystems_steps() override;
    // A file of several kinds of support gives each row to the kind of its account.
    void import_preview(ImportPreview& preview, const ImportOptions& options) override {
        ObligationSection::import_preview(preview, options);
        kinds_by_account(folder(), preview.rows, options);
    }

protected:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Table first_lines() const override;
    Table import_rows(Table rows, const ImportOptions& options) override;
    Printout print_proc(const Table& shown) const override;
    // The pairs of KOSGU and kind that the form's codes are checked by.
    RowTest kind_suits_kosgu() const override {
        return [kinds = std::make_shared<KosguKinds>(folder())](ConstRow row) { return kinds->admits(row); };
    }

    // Section 2 may copy section 1 in place of the postings.
    virtual std::optional<Table> from_other_section() { return std::nullopt; }
    // The months, MMYYYY, that an import gives with points.
    virtual Columns dates() const { return {arisen, due}; }

    const ListedSection& listed() const { return listed_; }
    // The account of a part: the report's kind of support before the scheme's account.
    QString part_account(int part) const;
    ReportingThreshold threshold() const { return ReportingThreshold::of(context(), own_lines()); }
    Table thresholded(Table rows) const;
    Table placeholders(const Table& rows) const;
    // The rows of the saved 0503738 that `taken` admits, under the section's account of expenses for both parts,
    // with the amounts that `put` gives them.
    Table from_0503738(const RowTest& taken, const std::function<void(Row, ConstRow line)>& put) const;
    // The part, the account and the BK code, with their pickers and the marks of their checks.
    ReportColumns with_code_columns(int code_width, ReportColumns others) const;
    // The figures come from the postings: the scheme does not ask for the saved 0503738, and there is a turnover file.
    bool reads_postings() const { return !option(voc_738) && has_turnover_file(); }
    // From the postings where they are read, else from the saved 0503738 as `from_0503738` takes it.
    Calculation from_postings_or_0503738(const RowTest& taken, const std::function<void(Row, ConstRow line)>& put);
    // An institution's file is always its own.
    bool has_turnover_file() const override;
    CodePicker code_picker() const;

    // The steps of the totals that every section takes: administrators as the scheme keeps them, the rows equal in
    // `key` merged with their amounts summed (the other columns from the last of them), the totals, a row for each
    // empty part where `placeheld`, each account's total after its rows, and the masks.
    Table totalled_lines(Table rows, const Columns& key, const RowTest& counted,
                         const obligation_lines::TotalsLayout& layout, bool placeheld) const;
    // The checks of the codes of the rows that `counted` admits; false when the pass ends for want of the table of
    // sections and kinds of expense. `code_needed` also marks an account whose row has no code. The section of a
    // code is checked only in the report that the user enters, not in a consolidation.
    bool marks_codes(Table& lines, const RowTest& counted, bool code_needed, const Totals& totals);
    // The members' rows as they saved them, their codes with the administrators and sections that the scheme keeps.
    Table members_as_kept(Table rows) const;
    // A code of a part with the administrator and section that the scheme keeps.
    QString kept_code(int part, const QString& code) const;
    // The calculated rows that `counted` admits with what the user completed of the same obligations in the report
    // as it stands: its part, account and code as the scheme keeps codes, and of several the row that agrees in
    // most of the code as it is written and `closest`.
    Table completed(Table rows, const RowTest& counted, const Columns& closest, const Columns& texts,
                    const Columns& amounts = {}) const;

private:
    const ListedSection& listed_;
};

QString ListedObligations::part_account(int part) const {
    const QString account = own_lines().first(col::chet, equals(col::rasdel, part)).value_or(QString()).trimmed();
    return account.isEmpty() ? QString() : vbd() + account.mid(1);
}

ReportColumns ListedObligations::with_code_columns(int code_width, ReportColumns others) const {
    ReportColumns columns{
        key_column(col::rasdel, u"Раздел", 33),
        key_column(col::chet, u"1.Код счета ", 120)
            // Savings of procurement may be of obligations of later years.
            .picker(obligation_lines::account_picker(
                folder(), [this](int part) { return part_account(part); }, CodePicker::Added::at_end,
                section() == competitive_section))
            .red_if(wrong_account)
            .red_if(wrong_kosgu_kind),
        key_column(kodbk, u"1.Код БК", code_width)
            .picker(code_picker())
            .red_if(wrong_section_kind)
            .red_if(wrong_kosgu_kind),
    };
    std::ranges::move(others, std::back_inserter(columns));
    return columns;
}

FormDescription ListedObligations::describe() const {
    const auto marked = [](CellMark mark) { return [mark](ConstRow row) { return mark(row); }; };
    const auto incomplete = [](ConstRow row) {
        return counts(row) && (blank(row, col::chet) || blank(row, kodbk) || blank(row, arisen) || blank(row, due) ||
                               row[inn_775].trimmed().size() < 10);
    };
    return {
        .columns = with_code_columns(
            bk_code_width,
            {
                amount_column(unfulfilled, u"2.Не исполнено обязательств").red_if(below_threshold),
                key_column(arisen, u"3.Дата возникновения обязательства", 80)
                    .editable()
                    .mask(dat_mask)
                    .red_if(marked(bad_arisen)),
                key_column(due, u"4.Дата исполнения по правовому основанию", 80)
                    .editable()
                    .mask(dat_mask)
                    .red_if(marked(bad_due)),
                key_column(inn_775, u"5.ИНН контрагента", 100).frozen(false).editable().red_if(marked(bad_inn)),
                // The counterparty is read by its whole name.
                plain_column(col::k_name, u"6.Наименование контрагента", 100).wrapped().red_if(marked(lacks_name)),
                key_column(col::kod, u"7.Код причины неисполнения", 100)
                    .editable()
                    .picker(obligation_lines::reason_picker("FKlas_775", section()))
                    .red_if(marked(lacks_reason)),
                key_column(kod_name, u"8.Пояснение причины неисполнения", 200)
                    .frozen(false)
                    .editable()
                    .picker(obligation_lines::reason_picker("FKlas_775", section()))
                    .red_if(marked(lacks_explanation)),
            }),
        .working_fields = {text_field(maska, 8)},
        .uni_key = {col::rasdel, col::chet, kodbk, arisen, due, inn_775, col::kod, col::k_name},
        .candkey = {col::rasdel, col::str_num, col::chet, kodbk, arisen, due, inn_775, col::kod, col::k_name},
        .vkl_maska = {col::chet, unfulfilled, arisen, due, inn_775, col::k_name, col::kod, kod_name},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rule = {.same_kind = true},
                    .rows = counts},
        .saving = {.kont_save = incomplete,
                   .refusal = {"Возможно:\nневерный номер (код) счета или\nне заполнены графы     3, 4, 5",
                               "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .only_warns = true},
        .prints = {{.templ_name = listed_.template_name,
                    .title = "СВЕДЕНИЯ О ПРИНЯТЫХ И НЕИСПОЛНЕННЫХ ОБЯЗАТЕЛЬСТВАХ",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.heading = listed_.heading,
                                .columns = print_columns(u"Номер (код) счета бухгалтерского учета", inn_775)}}}},
    };
}

Table ListedObligations::itog_click(Table rows, const Totals& totals) {
    Table lines = totalled_lines(std::move(rows), item_key, counts, {.amounts = {unfulfilled}}, true);
    if (!marks_codes(lines, counts, false, totals)) return lines;
    // A date of origin with a star is marked once: the star goes.
    mark_rows(lines, starred_date, [](ConstRow row) { return row[arisen].startsWith(u'*'); });
    for (Row row : lines) row[arisen] = QString(row[arisen]).remove(u'*');

    mark_incomplete(lines, threshold(), inn_775);
    return lines;
}

// A part without rows shows one, under its account and with nothing in it.
Table ListedObligations::placeholders(const Table& rows) const {
    Table added = rows.structure();
    for (const int part : {expenses, sources}) {
        if (rows.any(equals(col::rasdel, part))) continue;
        added.append({{col::org_id, org_id()},
                      {col::month_n, month()},
                      {col::rasdel, part},
                      {col::chet, part_account(part)},
                      {col::str_num, item_line},
                      {col::calc_mark, false}});
    }
    return added;
}

Table ListedObligations::thresholded(Table rows) const {
    threshold().leave_out_small(rows, obligation_key, unfulfilled);
    return rows;
}

// The members' rows as they saved them, each on its own: the totals merge the equal ones.
Calculation ListedObligations::from_members() {
    Table rows = own_form(members_rows());
    rows.append(placeholders(rows));
    return Calculation::of(thresholded(members_as_kept(std::move(rows))));
}

Table ListedObligations::totalled_lines(Table rows, const Columns& key, const RowTest& counted,
                                        const obligation_lines::TotalsLayout& layout, bool placeheld) const {
    obligation_lines::put_administrators(rows, [this](int part) { return administrator(part); });
    Table items = rows.filter(is_item);
    items.fill(col::str_num, item_line);
    Table lines = items.sum_by(key, layout.amounts);
    lines.fill(col::calc_mark, false);
    obligation_lines::append_totals(lines, counted, layout, account_caption);
    if (placeheld) lines.append(placeholders(lines));
    Columns order{col::org_id, col::rasdel, col::chet, col::calc_mark};
    for (const ColumnName& column : key) {
        if (std::ranges::find(order, column) == order.end()) order.push_back(column);
    }
    lines = lines.sorted_by(order);
    const qsizetype width = description().vkl_maska.size();
    const QString total_mask = own_lines().first(maska).value_or(QString());
    for (Row row : lines) row[maska] = row[col::rasdel] == grand_total ? total_mask : QString(width, u'9');
    // What the mask closes holds nothing: the grid would show the mask over a figure that is still saved.
    update_maska(lines, description().vkl_maska);
    lines.fill(col::id, 0);
    return lines;
}

bool ListedObligations::marks_codes(Table& lines, const RowTest& counted, bool code_needed, const Totals& totals) {
    const auto is_expense = [&](ConstRow row) { return counted(row) && row[col::rasdel] == expenses; };
    const KosguKinds kosgu_kinds(folder());
    mark_rows(lines, wrong_kosgu_kind, [&](ConstRow row) { return is_expense(row) && !kosgu_kinds.admits(row); });
    mark_rows(lines, wrong_account, [&](ConstRow row) {
        const QString account = row[col::chet].trimmed();
        // All the kinds of support together have no digit that an account must begin with.
        const bool other_kind = !vbd().isEmpty() && account.left(1) != vbd();
        return counted(row) && (account.isEmpty() || slice(account, 7, 3) == u"000" || other_kind ||
                                (code_needed && blank(row, kodbk)));
    });
    mark_rows(lines, wrong_kosgu_kind, [&](ConstRow row) { return counted(row) && blank(row, kodbk); });
    if (!option(voc_rasd)) return true;
    if (const std::optional<Message> lack = lack_of_section_kinds(folder())) {
        tell(*lack);
        return false;
    }
    if (in_window() && totals.entry()) {
        const SectionKinds section_kinds(folder(), folder().read(u"pril6").filter(is_detail));
        mark_rows(lines, wrong_section_kind, [&](ConstRow row) {
            return is_expense(row) && !blank(row, kodbk) &&
                   !section_kinds.admits(slice(row[kodbk], 4, 4), slice(row[kodbk], 18, 3));
        });
    }
    return true;
}

Table ListedObligations::members_as_kept(Table rows) const {
    for (Row row : rows) {
        const int part = row[col::rasdel];
        if (part == expenses || part == sources) row[kodbk] = kept_code(part, row[kodbk]);
    }
    return rows;
}

QString ListedObligations::kept_code(int part, const QString& code) const {
    // A row without a code keeps none: zeros in its place would hide it from the check of empty codes.
    if (code.trimmed().isEmpty()) return code;
    const QString taken = administrator(part);
    const QString with_taken = taken.isEmpty() ? code : with_administrator(code, taken);
    if (option(voc_rasd)) return with_taken;
    // Without the section the codes keep only their administrator and their kind.
    const QString whole = with_taken.leftJustified(20, u' ');
    return whole.left(3) + QString(14, u'0') + whole.mid(17, 3);
}

Table ListedObligations::completed(Table rows, const RowTest& counted, const Columns& closest, const Columns& texts,
                                   const Columns& amounts) const {
    const auto obligation = [this](ConstRow row) {
        const int part = row[col::rasdel];
        return Key{part, row[col::chet].trimmed(), kept_code(part, row[kodbk])};
    };
    // The codes as the totals will write them, so that they compare with those the report has.
    obligation_lines::put_administrators(rows, [this](int part) { return administrator(part); });
    // What tells obligations apart, the counterparty's name with its INN, goes back only to the one that the user
    // completed: two obligations that the calculation now lists for it are not made one under its month or name.
    obligation_lines::keep_completed(rows, this->rows(), counted,
                                     {.same = obligation,
                                      .closest = Columns{kodbk} + closest,
                                      .texts = texts,
                                      .amounts = amounts,
                                      .alone = closest + Columns{col::k_name}});
    return rows;
}

Table ListedObligations::from_0503738(const RowTest& taken, const std::function<void(Row, ConstRow)>& put) const {
    if (!folder().has(u"kras_738")) {
        throw Error("Сведения ф.0503738 еще не ведутся в этой папке года: расчет из ф.0503738 невозможен.");
    }
    Table rows = working_form(Table());
    const QString stem = part_account(expenses).left(6);
    const Selection own{.organisations = {{org_id()}}, .month = month(), .where = [&](ConstRow line) {
                            return !line[col::calc_mark] && taken(line);
                        }};
    const auto add = [&](int part, const QString& account, const QString& code, ConstRow line) {
        const Row row = rows.append({{col::org_id, org_id()},
                                     {col::month_n, month()},
                                     {col::rasdel, part},
                                     {col::str_num, item_line},
                                     {col::chet, account},
                                     {kodbk, code},
                                     {col::calc_mark, false}});
        put(row, line);
    };
    // Sources come where the folder keeps them.
    for (ConstRow line : folder().has(u"kist_738") ? folder().read(u"kist_738", own) : Table()) {
        add(sources, stem + slice(line[col::kod], 18, 3), line[col::kod].left(20), line);
    }
    for (ConstRow line : folder().read(u"kras_738", own)) {
        add(expenses, stem + line[col::eco_st].trimmed(),
            line[col::ved].trimmed() + line[col::rasd].trimmed() + line[col::cst].trimmed() + line[col::vid].trimmed(),
            line);
    }
    return rows;
}

Calculation ListedObligations::from_postings_or_0503738(const RowTest& taken,
                                                        const std::function<void(Row, ConstRow)>& put) {
    if (!reads_postings()) return Calculation::of(from_0503738(taken, put));
    Calculation calculation = zapot(context(), calculation_order());
    if (calculation.end == Calculation::End::replaced) calculation.rows = working_form(calculation.rows);
    return calculation;
}

bool ListedObligations::has_turnover_file() const {
    return file_exists(turnover_file(context().workplace.dfoxusf, organisation().inn));
}

// What the user wrote of an obligation that is still there stays with it, the reason above all: the calculation
// gives its amount, and its month of origin and counterparty where the user wrote none. Section 2 copied from
// section 1 keeps only its own reasons, since the copy leaves them out.
Calculation ListedObligations::from_postings() {
    const Columns closest{arisen, inn_775};
    const Columns written{arisen, due, inn_775, col::k_name, col::kod, kod_name};
    if (std::optional<Table> copied = from_other_section()) {
        return Calculation::of(thresholded(completed(*copied, counts, closest, {col::kod, kod_name})));
    }
    if (reads_postings()) {
        Calculation calculation = zapot(context(), calculation_order());
        if (calculation.end == Calculation::End::failed || calculation.end == Calculation::End::unchanged) {
            return calculation;
        }
        calculation.rows = thresholded(completed(working_form(calculation.rows), counts, closest, written));
        calculation.end = calculation.rows.empty() ? Calculation::End::emptied : Calculation::End::replaced;
        return calculation;
    }
    // The saved 0503738: its column of what is not executed.
    const AmountColumn& column = listed_.from_738;
    const Table rows = from_0503738([&](ConstRow line) { return line[column] > 0; },
                                    [&](Row row, ConstRow line) { row[unfulfilled] = line[column]; });
    return Calculation::of(thresholded(completed(rows, counts, closest, written)));
}

// The rows of every kind of support of the institution as those of one, for the print: the other kinds' saved rows
// of the month with the shown ones, those that `kept` admits, the rows with equal `key` summed. Where `summed_zero`
// says so, a line whose column 2 sums to nothing is not printed. Where `others_taken` says so, the other kinds' rows
// are summed among themselves before `kept` sees them: a line of one kind without column 2 then still adds its other
// amounts to the same line of another kind.
enum class SummedZero { printed, dropped };
enum class OtherKinds { each, summed_first };

Table all_kinds_of(const creport& report, const Table& shown, const RowTest& kept, const Columns& key,
                   const Columns& amounts, SummedZero summed_zero, OtherKinds others_taken = OtherKinds::each) {
    Table rows = shown.filter(kept);
    std::vector<int> others;
    for (const Organisation& one : Organisations(report.context().folder()).with_inn(report.organisation().inn)) {
        if (one.id != report.org_id()) others.push_back(one.id);
    }
    if (!others.empty()) {
        Table saved =
            report.context().folder().read(report.form().param_str, {.organisations = others, .month = report.month()});
        if (others_taken == OtherKinds::summed_first) saved = saved.sum_by(key + Columns{col::calc_mark}, amounts);
        for (ConstRow row : saved) {
            if (kept(row)) rows.append(row);
        }
    }
    Table summed = rows.sum_by(key + Columns{col::calc_mark}, amounts);
    if (summed_zero == SummedZero::dropped) summed.erase_if([](ConstRow row) { return row[c[2]] == 0; });
    // In the order of the form: each account's rows, then its total; the whole form's total last.
    return summed.sorted_by({col::rasdel, col::chet, col::calc_mark});
}

// The dates are printed as month and year, "03.2026"; an empty one as blanks. With `voc_exp` all the kinds of support
// print as one, from the whole report whatever the grid's filter leaves in sight, and a line whose amounts cancel out
// is not printed.
Printout ListedObligations::print_proc(const Table& shown) const {
    const RowTest printed = [](ConstRow row) { return row[col::str_num] != 4; };
    const Table rows = option(voc_exp) ? all_kinds_of(*this, this->rows(), printed,
                                                      {col::rasdel, col::str_num, col::chet, kodbk, arisen, due,
                                                       inn_775, col::k_name, col::kod, kod_name},
                                                      {unfulfilled}, SummedZero::dropped)
                                       : shown.filter(printed);
    return {.tables = {obligation_lines::with_printed_dates(rows, {arisen, due})}};
}

// A new report has a row for every KOSGU that goes with a kind of expense and every source account that the rules
// know, all under the section's account of expenses.
Table ListedObligations::first_lines() const {
    const KosguKinds kosgu_kinds(folder());
    const Table made = obligation_lines::new_report_rows(folder(), rows(), org_id(), month(), part_account(expenses),
                                                         part_account(expenses));
    return made.filter([&](ConstRow row) {
        return row[col::rasdel] != expenses || kosgu_kinds.has_kosgu(slice(row[col::chet], 7, 3));
    });
}

// The codes that go with the row's account: source codes of its KOSGU, or the kinds of expense that go with it,
// with their sections where the scheme keeps them.
CodePicker ListedObligations::code_picker() const {
    return {
        .offer = [this](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
            if (!current || !is_item(*current)) return std::nullopt;
            const int part = (*current)[col::rasdel];
            const QString kosgu = (*current)[col::chet].trimmed().right(3);
            if (kosgu.trimmed().isEmpty() || kosgu == u"000") {
                return PickOffer{.refusal = Message{"Уточните код счета", "Возврат"}};
            }
            // The dictionary's own rows, in its own columns, as its window shows them; the choice makes the code.
            // The row's own code is found where the dictionary keeps it whole: a kind of expense.
            const auto offer = [&](const QString& form_voc, const Table& rows, const Columns& shown,
                                   std::function<QString(ConstRow)> code) {
                const QString own = form_voc == u"FVoc_Vid" ? slice((*current)[kodbk], 18, 3) : QString();
                // The dictionaries' own `kod` and name are no reason and no counterparty of the report.
                return PickOffer{.request = {.form_voc = form_voc, .replaced_code = own, .rows = rows, .shown = shown},
                                 .take = [code](Row row, ConstRow chosen) { row[kodbk] = code(chosen); },
                                 .apart = {col::kod, col::k_name}};
            };
            // The classifier has a code of the KOSGU for each level of budget; the choice makes the code of the
            // KOSGU alone, which is offered once, under the name of the last of them.
            if (part == sources) {
                Table offered = folder().read(u"ist_fin", {.where = [&](ConstRow source) {
                                                  return is_detail(source) && slice(source[col::kod], 18, 3) == kosgu;
                                              }});
                for (Row source : offered) source[col::kod] = QString(17, u'0') + slice(source[col::kod], 18, 3);
                return offer("FVoc_Ist", offered.sum_by({col::kod}, {}), {col::kod, col::k_name},
                             [](ConstRow chosen) { return QString(17, u'0') + slice(chosen[col::kod], 18, 3); });
            }
            if (part != expenses) return std::nullopt;
            const KosguKinds kinds(folder());
            const auto goes_with = [&](ConstRow code) {
                return is_detail(code) && kinds.admits(kosgu, code[col::vid].trimmed().left(3));
            };
            if (!option(voc_rasd)) {
                return offer("FVoc_Vid", folder().read(u"vid_ras", {.where = goes_with}), {},
                             [](ConstRow chosen) { return QString(17, u'0') + chosen[col::vid].trimmed(); });
            }
            const QString administrator = option(scheme_col::voc_adm) ? QString() : u"000"_s;
            return offer("FVoc_Ras_cl",
                         folder().read(u"ras_cl", {.where = goes_with}).distinct({col::ved, col::rasd, col::vid}), {},
                         [administrator](ConstRow chosen) {
                             return (administrator.isEmpty() ? chosen[col::ved].left(3) : administrator) +
                                    chosen[col::rasd].left(4) + QString(10, u'0') + chosen[col::vid].trimmed().left(3);
                         });
        },
        .added = CodePicker::Added::at_end,
        .inherited = {col::org_id, col::month_n, col::rasdel, col::chet, col::str_num}};
}

// The import reshapes what other programs give, and the save that takes the rows also clears this month's earlier
// rows of all four sections for the organisation's INN: nothing is deleted before the user saves.
Table ListedObligations::import_rows(Table rows, const ImportOptions& options) {
    rows = shaped_import(folder(), std::move(rows), options, dates());
    at_save(clear_sections_of_inn(folder(), organisation().inn, month(), form().param_str, org_id(),
                                  options.cleared_inns, options.saved_organisations));
    return rows;
}

// Keysystems takes the items without totals, with an INN of ten characters; with `voc_exp` all the kinds of support
// of the institution come as one.
KeysystemsSteps ListedObligations::keysystems_steps() {
    const bool as_one = option(voc_exp);
    return {{"items without totals", {}, [as_one](Table rows, KeysystemsExport&) {
                 Table items = rows.filter(is_item);
                 for (Row row : items) row[inn_775] = row[inn_775].left(10);
                 return as_one ? kinds_as_one(items, {unfulfilled}) : items;
             }}};
}

class b_7751 : public ListedObligations {
public:
    b_7751(Context& context, FormRow form, Scope scope)
        : ListedObligations(context, std::move(form), std::move(scope), unexecuted) {}
};

class b_7752 : public ListedObligations {
public:
    b_7752(Context& context, FormRow form, Scope scope)
        : ListedObligations(context, std::move(form), std::move(scope), unpaid) {}

private:
    // The obligations as section 1 has them, under the accounts of section 2 and without reasons.
    std::optional<Table> from_other_section() override {
        if (!option(voc_1)) return std::nullopt;
        const QString account = own_lines().first(col::chet).value_or(QString()).trimmed();
        const QString stem = vbd() + account.mid(1, 5);
        Table rows =
            working_form(folder().read(u"g1_775", {.organisations = {{org_id()}}, .month = month(), .where = counts}));
        for (Row row : rows) {
            row[col::chet] = stem + slice(row[col::chet], 7, 3);
            row[col::kod] = QString();
            row[kod_name] = QString();
        }
        return rows;
    }
};

// Sections 3 and 4 list amounts, not obligations: three columns of them, any of which makes a row count; their rows
// merge by account and code (and the month of origin in section 3), sources get no account totals, and the whole
// form's total carries column 2 alone.
const Columns three_amounts{c[2], c[3], c[4]};

// The rows that print when all the kinds of support print as one.
bool with_column_2(ConstRow row) {
    return row[c[2]] != 0;
}

const obligation_lines::TotalsLayout amounts_layout{
    .amounts = three_amounts, .grand = {c[2]}, .sources_by_account = false, .grand_of_any_rows = true};

// What sections 3 and 4 share beyond the rest: imported rows without amounts are dropped, and Keysystems takes the
// rows without totals, all the kinds of support as one with `voc_exp`.
class ListedAmounts : public ListedObligations {
public:
    using ListedObligations::ListedObligations;

    KeysystemsSteps keysystems_steps() override;

protected:
    Table import_rows(Table rows, const ImportOptions& options) override;
};

// What other programs give without an amount is no row of this form.
Table ListedAmounts::import_rows(Table rows, const ImportOptions& options) {
    rows = ListedObligations::import_rows(std::move(rows), options);
    if (options.source < ImportSource::parus || options.source > ImportSource::one_c_other) return rows;
    return rows.filter(holds_amounts);
}

KeysystemsSteps ListedAmounts::keysystems_steps() {
    const bool as_one = option(voc_exp);
    return {{"items without totals", {}, [as_one](Table rows, KeysystemsExport&) {
                 Table items = rows.filter(is_item);
                 return as_one ? kinds_as_one(items, three_amounts) : items;
             }}};
}

constexpr ListedSection above_plan{3, c[6], "f_775_3",
                                   "Раздел 3. Сведения об обязательствах, принятых сверх утвержденного плана "
                                   "финансово-хозяйственной деятельности"};
constexpr ListedSection competitive{competitive_section, c[5], "f_775_4",
                                    "Раздел 4. Сведения об экономии при заключении договоров с применением "
                                    "конкурентных способов"};

// The obligations taken above the approved plan: what each code took beyond its plan, how much of it falls on
// payments to budgets and on court decisions, when it arose, when it is due and on what basis it was taken.
class b_7753 : public ListedAmounts {
public:
    b_7753(Context& context, FormRow form, Scope scope)
        : ListedAmounts(context, std::move(form), std::move(scope), above_plan) {}

private:
    static constexpr TextColumn origin{u"c5"}, execution{u"c6"};  // MMYYYY
    static constexpr ErrorDigit starred{4}, bad_origin{5}, bad_execution{6};

    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Printout print_proc(const Table& shown) const override;
    Columns dates() const override { return {origin, execution}; }
};

FormDescription b_7753::describe() const {
    const auto lacks = [](const TextColumn& column) {
        return [column](ConstRow row) { return holds_amounts(row) && blank(row, column); };
    };
    const auto split_wrongly = [](ConstRow row) { return is_item(row) && row[c[2]] != row[c[3]] + row[c[4]]; };
    const CodePicker bases = obligation_lines::reason_picker("FKlas_775", section());
    return {
        .columns = with_code_columns(
            bk_code_width,
            {
                amount_column(c[2], u"2.Обязательства сверх утверж- денного плана (всего)").red_if(split_wrongly),
                amount_column(c[3], u"3. из них,                По платежам в бюджеты"),
                amount_column(c[4], u"4. из них,                По судебным решениям"),
                key_column(origin, u"5.Дата возникновения обязательства", 80)
                    .editable()
                    .mask(dat_mask)
                    .red_if(bad_origin)
                    .red_if(lacks(origin)),
                // The date of execution and the basis are not what tells one line from another: "Свод" leaves
                // them out rather than show one member's for a line that several make.
                plain_column(execution, u"6.Дата исполнения по правовому основанию", 80)
                    .frozen()
                    .mask(dat_mask)
                    .red_if(bad_execution)
                    .red_if(lacks(execution)),
                plain_column(col::kod, u"7.Код основания принятия обязательства", 100)
                    .frozen()
                    .read_only()
                    .picker(bases)
                    .red_if(lacks(col::kod)),
                plain_column(kod_name, u"8.Пояснение", 200).editable().picker(bases).red_if(lacks(kod_name)),
            }),
        .working_fields = {text_field(maska, 8)},
        .uni_key = {col::rasdel, col::chet, kodbk, origin},
        .candkey = {col::rasdel, col::chet, kodbk, origin, execution},
        .vkl_maska = {col::chet, c[2], c[3], c[4], origin, execution, col::kod, kod_name},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rule = {.same_kind = true},
                    .rows = holds_amounts},
        .saving = {.kont_save =
                       [](ConstRow row) {
                           return is_item(row) && row[c[2]] != 0 &&
                                  (blank(row, col::chet) || blank(row, kodbk) || blank(row, origin));
                       },
                   .refusal = {"Возможно:\nневерный номер (код) счета или\nне заполнены графы     5, 6",
                               "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .only_warns = true},
        .prints =
            {{.templ_name = listed().template_name,
              .title = "СВЕДЕНИЯ О ПРИНЯТЫХ И НЕИСПОЛНЕННЫХ ОБЯЗАТЕЛЬСТВАХ",
              .header = PrintTemplate::Header::institution,
              .sheets = {{.heading = listed().heading,
                          .columns = {numbered(print_code(col::chet, u"Номер (код) счета бухгалтерского учета"), 1),
                                      numbered(print_code(kodbk, u"Код по бюджетной классификации", 24), 1),
                                      numbered(print_amount(c[2], u"Сумма|всего"), 2),
                                      numbered(print_amount(c[3], u"Сумма|из них по платежам в бюджеты"), 3),
                                      numbered(print_amount(c[4], u"Сумма|из них по судебным решениям"), 4),
                                      numbered(print_code(origin, u"Дата возникновения"), 5),
                                      numbered(print_code(execution, u"Дата исполнения по правовому основанию"), 6),
                                      numbered(print_code(col::kod, u"Основание|код"), 7),
                                      numbered(print_name(kod_name, u"Основание|пояснение"), 8)}}}}},
    };
}

Table b_7753::itog_click(Table rows, const Totals& totals) {
    Table lines = totalled_lines(std::move(rows), {col::org_id, col::rasdel, col::chet, kodbk, origin}, holds_amounts,
                                 amounts_layout, true);
    if (!marks_codes(lines, holds_amounts, false, totals)) return lines;
    // A month of origin with a star is marked once: the star goes.
    mark_rows(lines, starred, [](ConstRow row) { return row[origin].startsWith(u'*'); });
    for (Row row : lines) row[origin] = QString(row[origin]).remove(u'*');
    mark_rows(lines, bad_origin,
              [](ConstRow row) { return holds_amounts(row) && !is_valid_month_year(row[origin].trimmed()); });
    mark_rows(lines, bad_execution,
              [](ConstRow row) { return holds_amounts(row) && !is_valid_month_year(row[execution].trimmed()); });
    return lines;
}

// The members' rows without their bases, which stay as this organisation gave them; the totals merge the equal
// ones.
Calculation b_7753::from_members() {
    Table rows = own_form(members_rows());
    rows.fill(col::kod, QString());
    rows.fill(kod_name, QString());
    rows.append(placeholders(rows));
    return Calculation::of(completed(members_as_kept(std::move(rows)), holds_amounts, {origin}, {col::kod, kod_name}));
}

// From the postings, the obligations that each code took beyond its plan; from the saved 0503738, where the
// obligations taken (column 6) exceed the approved plan (column 4). What falls on payments to budgets and court
// decisions, the dates and the basis stay as the user entered them for the same obligation.
Calculation b_7753::from_postings() {
    Calculation calculation =
        from_postings_or_0503738([](ConstRow line) { return line[c[6]] > line[c[4]]; },
                                 [](Row row, ConstRow line) { row[c[2]] = line[c[6]] - line[c[4]]; });
    calculation.rows = completed(std::move(calculation.rows), holds_amounts, {origin},
                                 {origin, execution, col::kod, kod_name}, {c[3], c[4]});
    return calculation;
}

// The dates are printed as month and year, "03.2026"; with `voc_exp` all the kinds of support print as one, from the
// whole report whatever the grid's filter leaves in sight.
Printout b_7753::print_proc(const Table& shown) const {
    const Table rows =
        option(voc_exp)
            ? all_kinds_of(*this, this->rows(), with_column_2,
                           {col::rasdel, col::str_num, col::chet, kodbk, origin, execution, col::kod, kod_name},
                           three_amounts, SummedZero::printed)
            : shown;
    return {.tables = {obligation_lines::with_printed_dates(rows, {origin, execution})}};
}

// The savings of competitive procurement: what was put to competition (column 2), what the contracts took (column
// 3), and the saving that the user enters (column 4).
class b_7754 : public ListedAmounts {
public:
    b_7754(Context& context, FormRow form, Scope scope)
        : ListedAmounts(context, std::move(form), std::move(scope), competitive) {}

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Printout print_proc(const Table& shown) const override;
    Columns dates() const override { return {}; }
};

FormDescription b_7754::describe() const {
    return {
        .columns = with_code_columns(
            bk_code_width,
            {
                amount_column(c[2], u"2.Обязательства, принимаемые с примeнением конкурентных способов"),
                amount_column(c[3], u"3. Принято обязательств по контрактам"),
                amount_column(c[4], u"4.Экономия в результате применения конкурентных способов")
                    .red_if([](ConstRow row) { return row[c[4]] < 0; }),
            }),
        .working_fields = {text_field(maska, 4)},
        .uni_key = {col::rasdel, col::chet, kodbk},
        .candkey = {col::rasdel, col::chet, kodbk},
        .vkl_maska = {col::chet, c[2], c[3], c[4]},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rule = {.same_kind = true},
                    .rows = holds_amounts},
        .saving = {.kont_save =
                       [](ConstRow row) { return holds_amounts(row) && (blank(row, col::chet) || blank(row, kodbk)); },
                   .refusal = {"Возможно:\nневерный номер (код) счета", "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .only_warns = true},
        .prints = {{.templ_name = listed().template_name,
                    .title = "СВЕДЕНИЯ О ПРИНЯТЫХ И НЕИСПОЛНЕННЫХ ОБЯЗАТЕЛЬСТВАХ",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.heading = listed().heading,
                                .columns = {numbered(print_code(col::chet, u"Номер (код) счета бухгалтерского учета"),
                                                     1),
                                            numbered(print_code(kodbk, u"Код по бюджетной классификации", 24), 1),
                                            numbered(print_amount(c[2],
                                                                  u"Обязательства, принимаемые с применением "
                                                                  u"конкурентных способов"),
                                                     2),
                                            numbered(print_amount(c[3], u"Принято обязательств по контрактам"), 3),
                                            numbered(print_amount(c[4], u"Экономия"), 4)}}}}},
    };
}

// The saving stays as the user entered it; the whole form's total carries column 2 alone.
Table b_7754::itog_click(Table rows, const Totals& totals) {
    Table lines = totalled_lines(std::move(rows), {col::org_id, col::rasdel, col::chet, kodbk}, holds_amounts,
                                 amounts_layout, false);
    marks_codes(lines, holds_amounts, true, totals);
    return lines;
}

Calculation b_7754::from_members() {
    return Calculation::of(members_as_kept(own_form(members_rows())));
}

// From the postings, what was put to competition and what the contracts took; from the saved 0503738, the rows
// whose obligations being taken (column 5) exceed those taken by competitive procurement (column 7). The saving is
// the user's and stays with the same account and code.
Calculation b_7754::from_postings() {
    Calculation calculation = from_postings_or_0503738([](ConstRow line) { return line[c[5]] > line[c[7]]; },
                                                       [](Row row, ConstRow line) {
                                                           row[c[2]] = line[c[5]];
                                                           row[c[3]] = line[c[7]];
                                                       });
    calculation.rows = completed(std::move(calculation.rows), holds_amounts, {}, {}, {c[4]});
    return calculation;
}

Printout b_7754::print_proc(const Table& shown) const {
    if (!option(voc_exp)) return {.tables = {shown}};
    return {.tables = {all_kinds_of(*this, shown, with_column_2, {col::rasdel, col::str_num, col::chet, kodbk},
                                    three_amounts, SummedZero::printed, OtherKinds::summed_first)}};
}

const ReportClass<b_7751> section_1("b_7751");
const ReportClass<b_7752> section_2("b_7752");
const ReportClass<b_7753> section_3("b_7753");
const ReportClass<b_7754> section_4("b_7754");

}  // namespace
}  // namespace zelmina

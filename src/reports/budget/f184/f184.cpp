// 0503184, the certificate of consolidated receipts: an amount for each income or source code.

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/code_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/krista_codes.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;

// The form's single amount: the columns, the printout, the Krista map and the grand totals all go
// through this constant.
constexpr AmountColumn amount = col::c[4];

// Values of col::rasdel. The calculation, the code picker and the printout choose rows by them, so
// a row with any other value is offered no codes and is not printed.
constexpr int incomes = 1, sources = 3;
constexpr int income_line = 10;

// The first decimal digit of the line decides: 10 and 110 are incomes, 520 is not. A row without a
// line, where the number is 0, counts as income too.
bool is_income(ConstRow row) {
    return row[col::str_num] == 0 || QString::number(row[col::str_num]).startsWith(u'1');
}

// The line number is what a row's section is derived from: itog_click() writes the section anew
// from it on each calculation. An import or a picked code therefore has to set col::str_num
// correctly, whatever the section says.
class f_184 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override {
        return {{"incomes by the totals of 0503317", {}, [this](Table rows, KeysystemsExport& run) {
                     return with_income_totals(std::move(rows), run);
                 }}};
    }
    KristaMap krista_map() const override {
        return {.columns = {{krista_administrator, col::kod, KristaColumn::Conversion::code_of_administrator},
                            {col::str_num, col::str_num},
                            {amount, amount}}};
    }

private:
    Table with_income_totals(Table rows, KeysystemsExport& run);
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals&) override;
    // Whichever the column, the code of the row is chosen.
    void open_voc(const std::optional<CodeCell>& cell) override {
        // With a cell, the row of that cell is passed on; without one the current row serves, and
        // the last argument is false.
        pick_codes(code_picker(), cell ? std::optional(cell->row) : current_row(), cell.has_value());
    }
    CodePicker code_picker() const;
    Table import_rows(Table rows, const ImportOptions& options) override;

    Table section_totals(const Table& details) const;
    Table grand_totals(const Table& sections) const;
    void place_by_code(Table& rows, QStringView classifier, const RowTest& unplaced) const;
};

const ReportClass<f_184> registered("f_184");

// The section column has no role and is not printed, yet it belongs to the form because the
// totals, the picker and the printout select by it. Line and code together make the key, so one
// code may stand on two different lines.
FormDescription f_184::describe() const {
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование поступления", 254),
                key_column(col::schem_str, u"2.Код строки", 30),
                key_column(col::kod, u"3.Код по БК", 150).picker(code_picker()),
                amount_column(amount, u"4.Сумма"),
                key_column(col::rasdel, u"Раздел БК", 100).role(ReportColumn::Role::none).mask(u"9"),
            },
        .uni_key = {col::str_num, col::kod},
        .candkey = {col::str_num, col::kod},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rows = is_detail,
                    .sum_by = {col::kod}},
        .carry_over = {.keeps_amounts = false},
        .traits = {.without_0503317 = true},
        .prints = {{.title = "СПРАВКА о суммах консолидируемых поступлений, подлежащих зачислению на счет бюджета",
                    .sheets = {{.columns = {{col::k_name}, {col::schem_str}, {col::kod}, {amount}}}}}},
    };
}

Calculation f_184::from_postings() {
    // The result is empty without an organisation, or when the form's month is not the report
    // month.
    if (!org_id() || month() != context().ReportMonth()) return {};
    return zapot(context(), calculation_order());
}

Calculation f_184::from_members() {
    Table rows = members_rows();
    // Has to come before the summing: codes that differ only in their administrator are equal by
    // then and fall together, unless the option voc_adm keeps them apart.
    if (!option(voc_adm)) set_administrator(rows, col::kod, "000");
    return Calculation::of(summed(rows.without({col::id})));
}

// Only the details survive from the incoming rows; section lines and grand totals are built again
// from them. Calculating twice thus never adds an old total to a new one.
Table f_184::itog_click(Table rows, const Totals&) {
    Table details = rows.filter(is_detail);
    for (Row row : details) {
        row[col::rasdel] = is_income(row) ? incomes : sources;
        if (is_income(row)) row[col::schem_str] = str_templ(income_line);
    }
    Table lines = section_totals(details);
    // Taken while the table holds section lines only, since grand_totals() sums each row it is
    // given. The details join afterwards.
    lines.append(grand_totals(lines));
    lines.append(details);
    return lines.sum_by({col::org_id, col::rasdel, col::str_num, col::kod});
}

// The section lines, each with the link to its total.
Table f_184::section_totals(const Table& details) const {
    Table lines = details.structure();
    // The details have no link column, and grand_totals() groups by it.
    lines.add_column(integer_field(col::itog[0]));
    for (ConstRow line : scheme()) {
        // A line that names no total has nothing to pass on to grand_totals(), so it is left out
        // here.
        if (line[col::itog[0]] == 0) continue;
        const Table sums = subtotals(details, {.over = equals(col::rasdel, line[col::rasdel])});
        for (ConstRow sum : sums) {
            const Row row = lines.append(sum);
            // The amounts stay those of the details' sum, while code, name, section, number and
            // link come from the scheme line.
            row.assign(line, {col::kod, col::k_name, col::rasdel, col::str_num, col::itog[0]});
            row[col::schem_str] = str_templ(line[str_voc]);
        }
    }
    return lines;
}

Table f_184::grand_totals(const Table& sections) const {
    const Lookup lines(scheme(), {col::str_num});
    Table totals = sections.sum_by({col::org_id, col::itog[0]}, {amount});
    // Links to a line that the scheme lacks go first, because the loop below dereferences the
    // lookup's result unchecked.
    totals.erase_if([&](ConstRow total) { return !lines.contains({total[col::itog[0]]}); });
    for (Row total : totals) {
        const ConstRow line = *lines.find({total[col::itog[0]]});
        total.assign(line, {col::kod, col::k_name, col::rasdel, col::str_num});
        // A total line's code is filled to three places with blanks, a section line's with zeros.
        total[col::schem_str] = str_templ1(line[str_voc]).rightJustified(3, u' ');
    }
    return totals;
}

// The section of the current row decides between the two classifiers. A code that is there already is added again.
CodePicker f_184::code_picker() const {
    const auto offer = [this](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        // Without a current row the incomes are offered. A row whose section is neither 1 nor 3,
        // such as one not yet filled, gets no offer.
        const int section = current ? (*current)[col::rasdel] : incomes;
        if (!one_of(section, incomes, sources)) return std::nullopt;
        PickRequest request{.form_voc = section == incomes ? "FVoc_Dohod" : "FVoc_Ist"};
        // Reads the current row unchecked, so `replaces` may be true only when there is one;
        // open_voc() keeps to this by deriving both from the same cell.
        if (replaces) request.replaced_code = (*current)[col::kod];
        const QString groups = scheme().first(filtt, equals(col::rasdel, section)).value_or(QString());
        if (!is_blank(groups)) {
            // Tests the three characters from the 18th on: 00010302000010000110 is offered if
            // "110" occurs in the section's list. The list is captured by value because the filter
            // is used after this call has returned. With a blank list no filter is set.
            request.filter = [groups](ConstRow code) {
                return is_detail(code) && occurs(slice(code[col::kod], 18, 3), groups);
            };
        }
        return PickOffer{.request = request, .take = [section, replaces](Row row, ConstRow code) {
                             // A replaced row stays in its section; an added one joins the section
                             // whose classifier was shown.
                             if (!replaces) row[col::rasdel] = section;
                             row.assign(code, {col::kod, col::str_num, col::k_name, col::calc_mark});
                             row[col::schem_str] = str_templ(code[col::str428]);
                         }};
    };
    return {.offer = offer, .distinct = {col::kod, col::str_num}};
}

Printout f_184::print_proc(const Table& shown) const {
    // Income names are looked up by line number, and a line that the classifier lacks prints
    // without a name. Sources keep the names they have.
    const Lookup names(folder().read(u"dohod"), {col::str_num});
    Table rows = shown.filter(equals(col::rasdel, incomes));
    // Changed before the loop, so that the long names are written into a memo field. `shown`
    // itself is untouched.
    rows.alter_column(col::k_name, memo_field(col::k_name));
    for (Row row : rows) {
        const auto entry = names.find({row[col::str_num]});
        row[col::k_name] = entry ? long_name(*entry) : QString();
    }
    rows.append(shown.filter(equals(col::rasdel, sources)));
    return {.tables = {rows}};
}

// Incomes go with the totals of 0503317, all under one administrator; the other rows go as they are.
Table f_184::with_income_totals(Table rows, KeysystemsExport&) {
    // The first three characters of the first code that is not empty; if there is none, the
    // administrator is an empty string.
    const QString administrator = rows.first(col::kod, std::not_fn(equals(col::kod, ""))).value_or(QString()).left(3);
    Table details = working_form(rows.filter(is_income).filter(is_detail));
    // Done before the totalling, so that equal codes of different administrators meet in one
    // total.
    set_administrator(details, col::kod, administrator);
    const Recoded totals = total_by_codes(context(), details,
                                          {.codes = {CodeKind::income, month(), option(voc_kodp)},
                                           .hierarchy = lines_of_0503317(context(), CodeKind::income, month()),
                                           .taken = {col::str_num, col::calc_mark}});
    tell_dropped(totals.dropped);

    Table exported = refilled(rows, totals.rows);
    set_administrator(exported, col::kod, administrator);
    exported.fill(col::str_num, income_line);
    exported.fill(col::rasdel, incomes);
    exported.fill(col::schem_str, str_templ(income_line));
    exported.append(rows.filter(std::not_fn(is_income)));

    const Lookup ist_fin(folder().read(u"ist_fin"), code_proper);
    // The incomes have just been given section 1, so only appended rows can still have 0. They
    // take their line from the classifier, or 0 if their code is not in it.
    exported.update(equals(col::rasdel, 0), [&](Row row) {
        const auto entry = ist_fin.find({code_proper(row)});
        row[col::str_num] = entry ? (*entry)[col::str428] : 0;
        row[col::schem_str] = str_templ(row[col::str_num]);
        row[col::rasdel] = sources;
    });
    return exported;
}

Table f_184::import_rows(Table rows, const ImportOptions& options) {
    const RowTest has_no_line = equals(col::str_num, 0);
    if (options.source == ImportSource::package || options.source == ImportSource::keysystems) {
        rows.update(equals(col::str_num, income_line), [](Row row) { row[col::str_num] = 0; });
        // The order matters: a row that gets its line from the first classifier is no longer
        // without one, so the second sees only what remains.
        for (const QStringView classifier : {u"dohod", u"ist_fin"}) place_by_code(rows, classifier, has_no_line);
        // A Keysystems file carries the totals of the code groups beside their codes, and its grand total once more
        // without a code: the form's totals make them again from the codes, so read as lines they would be counted
        // twice.
        if (options.source == ImportSource::keysystems) {
            // Runs after the placing, which brings the total mark along, and before the report of
            // dropped rows, so that these totals are not announced as lost.
            rows.erase_if([](ConstRow row) { return is_total(row) || row[col::kod].trimmed().isEmpty(); });
        }
        tell_dropped(rows.filter(has_no_line).filter(is_detail));
        rows.erase_if(has_no_line);
    } else if (options.source == ImportSource::krista) {
        rows = rows.filter(equals(col::str_num, income_line));
        rows.fill(col::rasdel, incomes);
        place_by_code(rows, u"dohod", [](ConstRow) { return true; });
        for (Row row : rows) row[col::schem_str] = is_total(row) ? str_templ1(income_line) : QString();
    }
    return rows;
}

// Both sides are compared through code_proper. A row without an entry is left as it was, which
// lets import_rows() find it by its zero line.
void f_184::place_by_code(Table& rows, QStringView classifier, const RowTest& unplaced) const {
    const Lookup entries(folder().read(classifier), code_proper);
    rows.update(unplaced, [&](Row row) {
        if (const auto entry = entries.find({code_proper(row)}))
            row.assign(*entry, {col::str_num, col::k_name, col::calc_mark});
    });
}

}  // namespace
}  // namespace zelmina

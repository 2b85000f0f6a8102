// 0503123.4: its columns, entry and exchange.

#include "reports/budget/f123/payments.h"

#include "base/error.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace flow_col;

const ReportClass<f_1232> registered("f_1232");

// A restriction that would leave nothing to choose from is not applied.
Table restricted(const Table& codes, const RowTest& test) {
    // Used for the pickers: if a classifier has no entry for the wanted article, the user sees the
    // full list and not an empty one.
    const Table passing = codes.filter(test);
    return passing.empty() ? codes : passing;
}

// Repeats are judged by `fields` alone. A section and kind that occur in several classifier rows
// are offered once, with the names, id and flag of the row that is kept.
Table distinct_codes(const Table& classifier, const Columns& fields, const Columns& names) {
    return classifier.filter(is_detail).distinct(fields).select(fields + names + Columns{col::id, col::show_flag});
}

}  // namespace

// A conflict lies between two cells, so its mark is declared on both: kind_against_kosgu colours
// the КОСГУ and the kind, kind_against_section the section and the kind.
FormDescription f_1232::describe() const {
    // new_templ() turns the sign of the refunds taken from 0503123, so they are expected here as
    // positive amounts.
    const RowTest is_negative_refund = [](ConstRow row) { return row[line_code] == refunds && row[amount] < 0; };
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 480),
                key_column(line_code, u"2.Код строки", 50),
                key_column(col::eco_st, u"3.Код по КОСГУ", 50)
                    .picker(picker(col::eco_st))
                    .red_if(no_kosgu)
                    .red_if(kind_against_kosgu),
                key_column(col::rasd, u"4.Раздел, подраздел", 50)
                    .picker(picker(col::rasd))
                    .red_if(no_section)
                    .red_if(kind_against_section),
                key_column(col::vid, u"4.Вид расxодов", 50)
                    .picker(picker(col::vid))
                    .red_if(no_kind)
                    .red_if(kind_against_kosgu)
                    .red_if(kind_against_section),
                amount_column(amount, u"5.Сумма").red_if(differs_from_123).red_if(is_negative_refund),
                hidden_column(col::str_num),
            },
        .working_fields = {amount_field(kont7)},
        .uni_key = Columns{col::str_num, line_code} + codes,
        .candkey = Columns{col::str_num, line_code} + codes,
        .vkl_maska = codes,
        .members = {.consolidator = Consolidator::either_code,
                    .rows = [](ConstRow row) { return is_detail(row) && row[amount] != 0; },
                    .sum_by = Columns{line_code} + codes},
        .prints = {{.templ_name = "f_1234",
                    .title = "ОТЧЕТ О ДВИЖЕНИИ ДЕНЕЖНЫХ СРЕДСТВ",
                    .okud = "0503123",
                    .sheets = {{.heading = "4. Аналитическая информация по выбытиям",
                                .columns = {{col::k_name},
                                            {line_code},
                                            {col::eco_st},
                                            {col::rasd, "Код по БК|раздел, подраздел"},
                                            {col::vid, "Код по БК|вид расходов"},
                                            {amount}}}}}},
    };
}

// Looks for the total line of this code first and falls back on whichever line has it, for codes
// without a total. Text that is no number converts to 0 and is searched as such. Callers get a
// line or an exception, so they need no test of their own.
ConstRow f_1232::head_of(const QString& code) const {
    const RowTest is_of_line = equals(scheme_col::str_voc, code.toInt());
    auto line = scheme().find([&](ConstRow row) { return is_of_line(row) && is_total(row); });
    if (!line) line = scheme().find(is_of_line);
    if (!line) throw Error("В схеме отчета " + form().sxema + " нет строки " + code + '.');
    return *line;
}

Row f_1232::add_head(Table& rows, const QString& code) const {
    const Row head = rows.append({{line_code, code}, {col::calc_mark, true}});
    head.assign(head_of(code), {col::str_num, col::k_name, col::maska});
    return head;
}

Row f_1232::add_detail(Table& rows, const QString& code) const {
    const ConstRow head = head_of(code);
    // The number is the head's plus one, which puts details behind their head when sorted by
    // str_num: a head at 10 has details at 11. Expenses start without a name, since theirs depends
    // on the КОСГУ chosen; other lines take the head's.
    return rows.append({{col::org_id, org_id()},
                        {line_code, code},
                        {col::str_num, head[col::str_num] + 1},
                        {col::k_name, code == expenses ? QString() : head[col::k_name]},
                        {col::maska, code == others ? head[col::maska] : "999"}});
}

Table f_1232::explained_payments(const Table& flows) const {
    // A payment is explained here if its line in templ23 passes takes_payments. The match goes by
    // calculation number, not by line code, which several lines may share.
    const Lookup with_accounts(folder().read(u"templ23").filter(takes_payments), {str_num1});
    return flows.filter([&](ConstRow flow) {
        return flow[col::rasdel] == cash_payments && is_detail(flow) && !is_blank(flow[col::str_kod]) &&
               with_accounts.contains({flow[str_num1]});
    });
}

void f_1232::new_templ() {
    constexpr int last_expense_line = 324;
    const Table flows = saved_cash_flows();
    const Lookup names(folder().read(u"eco_cl"), {col::eco_st});

    Table lines = rows();
    // The scheme can hold several lines with one code, and each code gets one head.
    for (ConstRow line : scheme().distinct({scheme_col::str_voc})) {
        add_head(lines, QString::number(line[scheme_col::str_voc]));
    }
    for (ConstRow flow : explained_payments(flows)) {
        // Empty flows and lines above 324 give no row: 324 is still included.
        if (flow[this_year] == 0 || flow[col::str_num] > last_expense_line) continue;
        const Row row = add_detail(lines, expenses);
        row[col::eco_st] = flow[col::str_kod];
        row[amount] = flow[this_year];
        if (const auto entry = names.find({flow[col::str_kod]})) row[col::k_name] = (*entry)[col::eco_name];
    }
    // An empty expense row gives the user a place to start. This must precede the refunds and the
    // others, which are details too and would make the test fail.
    if (!lines.any(is_detail)) add_detail(lines, expenses);
    // The sign is turned: -300 on the refund line of 0503123 becomes 300.
    add_detail(lines, refunds)[amount] = -flows.sum(this_year, equals(col::str_num, refunds_line_123));
    add_detail(lines, others);
    set_rows(lines.sorted_by({col::str_num}));
    run_totals();
}

Table f_1232::offered_kosgu(ConstRow row, const QString& undetailed) const {
    Table offered = distinct_codes(folder().read(u"eco_cl"), {col::eco_st}, {col::eco_name});
    // When the row still has the article that 0503123 shows whole, its sub-articles are offered:
    // 290 is cut to "29", and 291 or 296 fit. This holds for years after 2018 and for December.
    if (!undetailed.isEmpty() && row[col::eco_st] == undetailed && (context().year() > 2018 || month() == 12)) {
        offered = restricted(offered, [&](ConstRow code) { return code[col::eco_st].startsWith(undetailed.left(2)); });
    }
    if (has_older_kosgu()) {
        // The order matters. First all codes of group 29 but 291 are removed, then 291 is renamed
        // to 290. The other way round the renamed 290 would be removed as well.
        offered.erase_if(
            [](ConstRow code) { return code[col::eco_st].startsWith(u"29") && code[col::eco_st] != u"291"; });
        offered.update(equals(col::eco_st, "291"), [](Row code) { code[col::eco_st] = "290"; });
    }
    return offered;
}

// The sections with the kinds of expense that suit this КОСГУ.
Table f_1232::offered_pairs(const QString& code, const QString& undetailed) const {
    const Table pairs = distinct_codes(folder().read(u"ras_cl"), {col::rasd, col::vid}, {});
    if (code.isEmpty()) return pairs;
    // The undetailed article is cut to two characters so that all its sub-articles count; another
    // code, such as 213, must match as a prefix in full.
    const QString stem = code == undetailed ? code.left(2) : code;
    const Lookup suiting(
        folder().read(u"pril5").filter([&](ConstRow pair) { return pair[col::eco_st].startsWith(stem); }), {col::vid});
    // Compared by kind of expense alone, so each section stays that occurs with a suiting kind.
    return restricted(pairs, [&](ConstRow pair) { return suiting.contains({pair[col::vid]}); });
}

// Chooses the list by the clicked column and by what the row already holds. КОСГУ has a list of
// its own once a section is present. Section and kind have separate lists while КОСГУ is blank. In
// the remaining cases pairs are offered and one choice fills both cells. A click on КОСГУ in a row
// without a section thus leads to the pairs first.
CodePicker f_1232::picker(const TextColumn& column) const {
    // `column` is captured by value, as the function is kept in the picker and called later.
    const auto offered = [this, column](ConstRow row) -> Offered {
        // The article that 0503123 shows whole and this form by its sub-articles.
        const auto is_undetailed = [](ConstRow line) { return !is_blank(line[kosgu]) && !is_blank(line[col::znak]); };
        // Empty if the scheme has no such article; offered_kosgu() then skips its restriction.
        const QString undetailed = folder().read(u"templ23").first(col::str_kod, is_undetailed).value_or("");
        if (column == col::eco_st && !row[col::rasd].isEmpty()) {
            return {{.form_voc = "FVoc_Eco", .rows = offered_kosgu(row, undetailed)}, {column}};
        }
        if (column == col::vid && row[col::eco_st].isEmpty()) {
            return {
                {.form_voc = "FVoc_Vid", .rows = distinct_codes(folder().read(u"vid_ras"), {column}, {col::v_name})},
                {column}};
        }
        if (column == col::rasd && row[col::eco_st].isEmpty()) {
            return {
                {.form_voc = "FVoc_Rasd", .rows = distinct_codes(folder().read(u"rasdel"), {column}, {col::r_name})},
                {column}};
        }
        return {{.form_voc = "FVoc_Ras_cl",
                 .rows = offered_pairs(contains(codes, column) ? row[col::eco_st] : QString(), undetailed)},
                {col::rasd, col::vid}};
    };
    return codes_picker(offered, {col::str_num, line_code, col::maska});
}

void f_1232::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (!current) return;
    // Refunds have a single section and therefore one detail row, so the request is answered with
    // a message.
    if (rows()[*current][line_code] == refunds) {
        return tell({"По стр.980 указывается одно значение раздела, подраздела", "Возврат"});
    }
    creport::newstr(current, copied + Columns{line_code, col::maska});
}

// A workbook names a line once, in its head row, and has crosses where there is no code.
Table f_1232::from_workbook(const Table& imported) const {
    // Keeps rows whose line code is blank or has three characters, which removes captions and
    // similar text from the table.
    const Table lines = imported.filter([](ConstRow row) { return one_of(row[line_code].trimmed().size(), 0, 3); });
    Table result = rows().structure();
    // Carries the last code read down to the rows beneath it. A row with 900 and a cross becomes
    // the head, a following row with a blank code and 211 becomes a detail of 900, and one with
    // neither code is skipped.
    QString code;
    for (ConstRow read : lines) {
        const bool names_line = !is_blank(read[line_code]);
        if (names_line) code = read[line_code].trimmed();
        const bool has_kosgu = read[col::eco_st].trimmed().size() == 3;
        if (!has_kosgu && !names_line) continue;

        // Whether the КОСГУ has three characters decides between detail and head; a cross is too
        // short and makes a head.
        const Row row = result.append({{line_code, code}, {col::calc_mark, !has_kosgu}});
        row.assign(read, {col::k_name, col::vid, amount});
        if (has_kosgu) row[col::eco_st] = read[col::eco_st].trimmed();
        // Four characters make a section; a cross or other text leaves the cell empty.
        if (read[col::rasd].trimmed().size() == 4) row[col::rasd] = read[col::rasd].trimmed();
    }
    return result;
}

Table f_1232::import_rows(Table imported, const ImportOptions& options) {
    Table lines = is_foreign_workbook(options.source) ? from_workbook(imported) : working_form(imported);
    if (options.source == ImportSource::keysystems) {
        // Keysystems rows are named after their section; if the classifier does not know it, the
        // imported name stays.
        const Lookup sections(folder().read(u"rasdel"), {col::rasd});
        for (Row line : lines) {
            if (const auto section = sections.find({line[col::rasd].trimmed()}))
                line[col::k_name] = (*section)[col::r_name];
        }
    }
    // Totals make head rows from the details, so an amount that came in a head row alone needs one.
    const Lookup details(lines.filter(is_detail), {line_code});
    for (Row line : lines) {
        // Example: a refund of 500 that came in a head row without details becomes a detail of
        // 500, from which the total is made again.
        if (!details.contains({line[line_code]})) line[col::calc_mark] = false;
    }
    return lines;
}

// Prepares the export: details of the other payments are left out, and refunds get a head row if
// they have none. Refunds of 100 and 50 gain a head of 150; if a total is already there, or there
// are no refunds, nothing is added.
Table f_1232::with_refunds_total(Table rows, KeysystemsExport&) {
    rows.erase_if([](ConstRow row) { return row[line_code] == others && is_detail(row); });
    const RowTest is_refund = equals(line_code, refunds);
    if (const Table refunded = rows.filter(is_refund); !refunded.empty() && !refunded.any(is_total)) {
        // Details move up one number, the same distance from the head that add_detail() keeps.
        rows.update(is_refund, [](Row row) { row[col::str_num] += 1; });
        const Row head = rows.append(refunded.back());
        // Summed from the table filtered beforehand. The new head starts as a copy of a detail, so
        // a sum over `rows` would count that amount twice.
        head[amount] = refunded.sum(amount);
        head[col::calc_mark] = true;
        // The copied codes belong to one detail, not to the total, and they are keys of the sort
        // below, so they are cleared first.
        for (const ColumnName& code : codes) head.set(code, "");
    }
    return rows.sorted_by(Columns{line_code} + codes);
}

}  // namespace zelmina

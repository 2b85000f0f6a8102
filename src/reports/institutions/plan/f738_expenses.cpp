// 0503738, the institution's obligations: its expenses by expense kind, with the plan, the obligations being taken
// and taken, of them by competitive procurement, the monetary obligations, what was paid and what is left. The
// consolidating organisation adds up the others' forms; any other institution calculates it from its postings, or,
// when the scheme says so or there is no turnover file, from its saved 0503737 and 0503769.

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/filler_run.h"
#include "calc/zapot.h"
#include "reports/engine/registry.h"
#include "reports/engine/tax_tables.h"
#include "reports/institutions/plan/obligations_form.h"
#include "reports/institutions/plan/plan_execution.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn eco_name{u"eco_name"};
constexpr TextColumn schem_str{u"schem_str"};  // "2.Код строки"
constexpr IntColumn str_voc{u"str_voc"};
constexpr TextColumn v_name{u"v_name"};
constexpr FlagColumn voc_adm{u"voc_adm"};  // "Включить АДБ(ИФДБ),ГРБС"
constexpr FlagColumn voc_137{u"voc_137"};  // "Расчет из ф.0503737"
constexpr FlagColumn voc_769{u"voc_769"};  // "Гр.8 из гр.9 ф.0503769"
constexpr FlagColumn voc_dbo{u"voc_dbo"};  // of the account rules: "Принятые БО = Денежные БО"
constexpr TextColumn dk{u"dk"}, kodbk{u"kodbk"};
constexpr IntColumn rasdell{u"rasdell"};

constexpr int expense_line = 2000001;
constexpr int expenses_section = 2;
constexpr ErrorDigit unplanned_kind{7}, above_plan{9};

const Columns key{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
const Columns amounts{c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]};

bool has_no_codes(ConstRow row) {
    return std::ranges::all_of(key, [&](const ColumnName& code) { return is_blank(row.value(code).to_string()); });
}

// A row that names no expense: its KOSGU alone does not make one.
bool names_no_expense(ConstRow row) {
    return std::ranges::all_of(Columns{col::ved, col::rasd, col::cst, col::vid},
                               [&](const ColumnName& code) { return is_blank(row.value(code).to_string()); });
}

bool has_amounts(ConstRow row) {
    return std::ranges::any_of(amounts, [&](const ColumnName& column) { return row[AmountColumn(column)] != 0; });
}

class b_738r : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override {
        return obligations_738::whole_form(*this, obligations_738::expenses, shown);
    }
    KeysystemsSteps keysystems_steps() override;
    ExportTables export_fns(Table rows) override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    int rasdel() const override { return expenses_section; }
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    Table import_rows(Table rows, const ImportOptions& options) override;
    // The expense kinds are chosen from any column: a double click replaces the kind of its row, the button and a
    // new form add kinds. A total has no kind to replace.
    void open_voc(const std::optional<CodeCell>& cell) override {
        if (cell && rows()[cell->row][col::calc_mark]) return;
        pick_codes(kinds_picker(), cell ? std::optional(cell->row) : current_row(), cell.has_value());
    }

    // The section's first line of the scheme: the total's name, number and printed code.
    std::optional<ConstRow> total_line() const {
        return scheme().find([](ConstRow line) { return line[col::rasdel] == expenses_section; });
    }
    QSet<QString> admitted_kinds() const;
    CodePicker kinds_picker() const;
    Table expense_rows() const { return working_form(Table()); }
    // The codes of a row as the section keeps them: the administrator only when the scheme asks for it.
    void normalise(Row row) const {
        if (!option(voc_adm) || is_blank(row[col::ved])) row[col::ved] = u"000"_s;
        row[col::rasd] = u"0000"_s;
        row[col::cst] = u"0000000000"_s;
        row[col::vid] = row[col::vid].left(3);
        row[col::eco_st] = u"000"_s;
        row[col::str_num] = expense_line;
        row[col::calc_mark] = false;
    }
    Table plan_and_execution() const;
    Table payables() const;
};

const ReportClass<b_738r> registered("b_738r");

FormDescription b_738r::describe() const {
    ReportColumns columns{
        // The codes and eight columns of amounts leave an expense kind's name little room: it breaks into lines.
        key_column(eco_name, u"1.Наименование показателя", 200).wrapped(),
        key_column(schem_str, u"2.Код строки", 30),
        key_column(col::ved, u"3.ГРБС", 30).mask(u"999").picker(kinds_picker()),
        key_column(col::rasd, u"Р,Пр", 30).mask(u"9999").picker(kinds_picker()),
        key_column(col::cst, u"ЦСР", 72).mask(u"NNNNNNNNNN").picker(kinds_picker()),
        key_column(col::vid, u"ВР", 60).picker(kinds_picker()).red_if(unplanned_kind),
    };
    // A plan below what is being taken and taken paints the obligations being taken.
    std::ranges::copy(obligations_738::amount_columns({.being_taken = above_plan}), std::back_inserter(columns));
    columns.push_back(hidden_column(col::eco_st));
    return {
        .columns = columns,
        .working_fields = {text_field(schem_str, 3)},
        .uni_key = key,
        .candkey = {col::org_id, col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st},
        .dynamic999 = false,
        .members = obligations_738::members(),
        .saving = {.saves_in_batch = true},
        .prints = {obligations_738::print_template()},
    };
}

// The expense kinds of the lines of 0503737's expenses.
QSet<QString> b_738r::admitted_kinds() const {
    QSet<QString> kinds;
    for (ConstRow line : folder().read(u"templ737")) {
        if (line[col::rasdel] == 2 && !line[col::calc_mark] && !is_blank(line[plan_execution::str_kod]))
            kinds << line[plan_execution::str_kod].trimmed();
    }
    return kinds;
}

// The expense kinds of the classifier that 0503737 plans and the form lacks, once each, as this section keeps them.
CodePicker b_738r::kinds_picker() const {
    const auto offer = [this](std::optional<ConstRow>, bool replaces) -> std::optional<PickOffer> {
        const QSet<QString> admitted = admitted_kinds();
        QSet<QString> present;
        for (ConstRow row : rows()) present << row[col::vid].trimmed();
        Table offered{text_field(col::vid, 3), text_field(eco_name, 254)};
        for (ConstRow code : folder().read(u"ras_cl")) {
            const QString kind = code[col::vid].trimmed().left(3);
            if (is_total(code) || !admitted.contains(kind) || present.contains(kind)) continue;
            offered.append({{col::vid, kind}, {eco_name, code[eco_name]}});
            present << kind;
        }
        return PickOffer{.request = {.form_voc = "FVoc_Ras_cl", .rows = offered.sorted_by({col::vid})},
                         .take = [replaces](Row row, ConstRow chosen) {
                             // An added kind starts empty, also where it fills the row of no kind that the user
                             // is on, such as the total: its sums are the other rows', which would count twice.
                             if (!replaces) {
                                 const Value org = row.value(col::org_id);
                                 for (const Field& field : row.table().fields())
                                     row.set(field.name, field.empty_value());
                                 row.set(col::org_id, org);
                                 row[schem_str] = u"200"_s;
                             }
                             row[col::vid] = chosen[col::vid];
                             row[eco_name] = chosen[eco_name];
                             row[col::ved] = u"000"_s;
                             row[col::rasd] = u"0000"_s;
                             row[col::cst] = u"0000000000"_s;
                             row[col::eco_st] = u"000"_s;
                             row[col::str_num] = expense_line;
                             row[col::calc_mark] = false;
                         }};
    };
    return {.offer = offer, .fills_current = [](ConstRow row) { return is_blank(row[col::vid]); }};
}

Table b_738r::itog_click(Table rows, const Totals&) {
    rows.erase_if([](ConstRow row) { return !row[col::calc_mark] && names_no_expense(row) && !has_amounts(row); });
    claim_unowned(rows);
    Table expenses = rows.filter(is_detail).sum_by(Columns{col::org_id} + key, amounts);
    expenses.add_columns({integer_field(col::str_num), text_field(schem_str, 3), text_field(eco_name, 254),
                          logical_field(col::calc_mark)});
    const Lookup kinds(folder().read(u"vid_ras"), {col::vid});
    const std::optional<ConstRow> first = total_line();
    const QString total_name = first ? QString((*first)[col::k_name]) : QString();
    const int total_number = first ? int((*first)[col::str_num]) : 0;
    const int total_code = first ? int((*first)[str_voc]) : 0;
    const QString total_code_text =
        total_code == 0 ? QString() : QString::number(total_code).rightJustified(3, u'0').left(3);
    for (Row row : expenses) {
        row[col::str_num] = expense_line;
        row[schem_str] = u"200"_s;
        row[col::calc_mark] = false;
        const auto kind = kinds.find({row[col::vid].trimmed()});
        row[eco_name] = kind ? QString((*kind)[v_name]) : QString();
    }
    expenses = expenses.sorted_by(Columns{col::org_id} + key);
    Table lines = expenses;
    lines.clear();
    for (const int org : organisations_of(expenses)) {
        Row total = lines.append();
        total[col::org_id] = org;
        total[col::str_num] = total_number;
        total[col::calc_mark] = true;
        for (const ColumnName& code : key) total.set(code, QString());
        for (ConstRow row : expenses.filter(equals(col::org_id, org))) {
            for (const ColumnName& column : amounts) total[AmountColumn(column)] += row[AmountColumn(column)];
        }
        for (ConstRow row : expenses.filter(equals(col::org_id, org))) lines.append(row);
    }
    for (Row row : lines) {
        if (has_no_codes(row)) {
            row[schem_str] = total_code_text;
            row[eco_name] = total_name;
        }
        row[c[10]] = row[c[6]] - row[c[9]];
        row[c[11]] = row[c[8]] - row[c[9]];
    }
    lines.fill(col::month_n, month());

    const QSet<QString> admitted = admitted_kinds();
    lines.fill(col::id, 0);
    mark_rows(lines, unplanned_kind, [&](ConstRow row) {
        return !row[col::calc_mark] && has_amounts(row) && !admitted.contains(row[col::vid].trimmed());
    });
    // The plan must cover what is being taken and what was taken. What a competition passed on to the obligations
    // taken, column 7, stands in both of them, and counts once.
    mark_rows(lines, above_plan,
              [](ConstRow row) { return !row[col::calc_mark] && row[c[4]] < row[c[5]] + row[c[6]] - row[c[7]]; });
    return lines;
}

Calculation b_738r::from_members() {
    Table rows = members_rows();
    // The chief administrator consolidates its members' expenses under its own code.
    const bool under_chief = option(voc_adm) && organisation().inn.trimmed() == context().kppp();
    for (Row row : rows) {
        normalise(row);
        if (under_chief) row[col::ved] = context().kppp().left(3);
    }
    const QSet<QString> admitted = admitted_kinds();
    rows = rows.filter([&](ConstRow row) { return admitted.contains(row[col::vid].trimmed()); });
    if (option(voc_137)) {
        for (Row row : rows) {
            row[c[4]] = 0;
            row[c[9]] = 0;
        }
        rows.append(plan_and_execution());
    }
    if (option(voc_769)) {
        // The monetary obligations are what 0503769 owes at the end of the period, and what was paid.
        rows.fill(c[8], 0);
        Table owed = payables();
        for (Row row : owed) {
            row[c[8]] = row[c[11]];
            row[c[11]] = 0;
        }
        rows.append(owed);
        rows = rows.sum_by({col::ved, col::rasd, col::cst, col::vid}, amounts);
        for (Row row : rows) row[c[8]] += row[c[9]];
    }
    return Calculation::of(rows.sum_by(key, amounts));
}

// The plan and what was executed of it, by expense kind, from the organisation's saved 0503737.
Table b_738r::plan_and_execution() const {
    const Table saved = folder().read(u"k_737", {.organisations = {{org_id()}}, .month = month()});
    Table rows = expense_rows();
    for (ConstRow line : saved) {
        if (line[col::rasdel] != 2 || line[col::calc_mark] || (line[c[4]] == 0 && line[c[9]] == 0)) continue;
        Row row = rows.append();
        row[col::org_id] = org_id();
        row[col::vid] = line[plan_execution::str_kod].trimmed();
        normalise(row);
        row[col::ved] = u"000"_s;
        row[c[4]] = line[c[4]];
        row[c[9]] = line[c[9]];
    }
    return rows;
}

// The payables of expenses at the end of the period, by expense kind, from the organisation's saved 0503769,
// in `c11`; those of account 401 are not obligations.
Table b_738r::payables() const {
    Table rows = expense_rows();
    if (!folder().has(u"g_769")) return rows;
    const Table saved = folder().read(u"g_769", {.organisations = {{org_id()}}, .month = month()});
    for (ConstRow line : saved) {
        if (line[dk].trimmed() != u"к" || line[rasdell] != 2 || slice(line[col::kod], 2, 3) == u"401") continue;
        Row row = rows.append();
        row[col::org_id] = org_id();
        row[col::vid] = slice(line[kodbk], 18, 3);
        normalise(row);
        row[col::ved] = u"000"_s;
        row[c[11]] = line[c[9]];
    }
    return rows;
}

Calculation b_738r::from_postings() {
    const QString file = turnover_file(context().workplace.dfoxusf, organisation().inn);
    if (!option(voc_137) && file_exists(file)) return zapot(context(), calculation_order());

    // From the other forms: the plan and its execution of 0503737, the payables of 0503769, and what the form holds
    // of the obligations.
    Table rows = plan_and_execution();
    Table saved = own_form(saved_rows(month()));
    for (Row row : saved) {
        if (row[col::calc_mark]) continue;
        normalise(row);
        for (const AmountColumn& column : {c[4], c[9], c[10], c[11]}) row[column] = 0;
    }
    rows.append(saved.filter(is_detail));
    rows.append(payables());
    rows = rows.sum_by(key, amounts);
    for (Row row : rows) {
        row[c[8]] = row[c[11]] + row[c[9]];
        row[c[11]] = 0;
    }
    if (folder().read(u"ndnk").first(voc_dbo).value_or(false)) {
        for (Row row : rows) row[c[6]] = row[c[8]];
    }
    return Calculation::of(rows);
}

// A form whose 0503737 or 0503769 is saved is calculated; else from June on it carries the plan of three months
// before, and otherwise the user chooses its expense kinds.
void b_738r::new_templ() {
    const bool has_737 = !folder()
                              .read(u"k_737", {.organisations = {{org_id()}}, .month = month()})
                              .filter(equals(col::rasdel, 2))
                              .empty();
    // Any debt of the expenses at the end of the period, of whatever account.
    const bool has_769 =
        folder().has(u"g_769") &&
        folder().read(u"g_769", {.organisations = {{org_id()}}, .month = month()}).any([](ConstRow line) {
            return line[rasdell] == 2 && line[dk].trimmed() == u"к" && line[c[9]] != 0;
        });
    if (has_737 || has_769) {
        take(calculateform());
        return;
    }
    if (month() >= 6) {
        Table carried = own_form(saved_rows(month() - 3)).filter([](ConstRow row) { return row[c[4]] != 0; });
        for (Row row : carried) {
            for (const AmountColumn& column : {c[5], c[6], c[7], c[8], c[9], c[10], c[11]}) row[column] = 0;
            row[col::id] = 0;
        }
        if (!carried.empty()) {
            set_rows(carried);
            run_totals();
            return;
        }
    }
    open_voc(std::nullopt);
}

// Keysystems wants every row on line 200, with subtotals by the groups of expense kinds: the first digit ("200") and,
// for a kind that does not end in 0, the first two ("240"); then line 999 of the whole form.
KeysystemsSteps b_738r::keysystems_steps() {
    const auto subtotalled = [](Table rows, KeysystemsExport&) {
        rows.fill(col::str_num, 200);
        const Columns within{col::month_n, col::inn, col::plat_mark, col::ved, col::rasd, col::cst};
        Table groups = rows.structure();
        for (ConstRow row : rows.filter(is_detail)) {
            const QString kind = row[col::vid].trimmed();
            QStringList of_kind{kind.left(1) + u"00"_s};
            if (!kind.endsWith(u'0')) of_kind << kind.left(2) + u"0"_s;
            for (const QString& group : of_kind) {
                Row subtotal = groups.append(row);
                subtotal[col::vid] = group;
                subtotal[col::calc_mark] = true;
            }
        }
        rows.append(groups.sum_by(within + Columns{col::vid}, amounts));
        rows = rows.sorted_by({col::plat_mark, col::str_num, col::ved, col::rasd, col::cst, col::vid});
        for (Row row : rows) {
            row[c[10]] = row[c[6]] - row[c[9]];
            row[c[11]] = row[c[8]] - row[c[9]];
        }
        return rows;
    };
    return unless_empty({{"subtotals", {}, subtotalled}, obligations_738::control_line_exported(*this)});
}

// Each of the tax service's tables takes the rows of its kind of support.
ExportTables b_738r::export_fns(Table rows) {
    for (Row row : rows) {
        row[schem_str] = QString::number(row[col::str_num]).left(3);
        if (is_blank(row[col::eco_st])) row[col::eco_st] = u"000"_s;
    }
    return tax_tables(*this, rows, [](Table taken, ConstRow described) { return of_served_kind(taken, described); });
}

// Keysystems knows only the expense kind: the other codes are this section's, and the name is the classifier's. The
// line without a kind is the section's total, which the totals make anew.
void b_738r::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source != ImportSource::keysystems) return;
    const Lookup kinds(folder().read(u"vid_ras"), {col::vid});
    for (Row row : preview.rows) {
        row[col::ved] = u"000"_s;
        row[col::rasd] = u"0000"_s;
        row[col::cst] = u"0000000000"_s;
        if (row[col::vid].trimmed().isEmpty()) {
            row[col::calc_mark] = true;
        } else if (const auto kind = kinds.find({row[col::vid].trimmed()})) {
            row[col::calc_mark] = (*kind)[col::calc_mark];
            row[eco_name] = (*kind)[v_name];
        }
        row[col::str_num] = expense_line;
    }
}

// Imported codes in this section's shape. A code that holds placeholders is no code; a group of expense kinds is a
// total, which the totals make anew.
Table b_738r::import_rows(Table rows, const ImportOptions&) {
    const Table kinds = folder().read(u"vid_ras");
    const auto is_group = [&](const QString& kind) {
        return kinds.any([&](ConstRow entry) { return entry[col::vid].trimmed() == kind && entry[col::calc_mark]; });
    };
    const std::pair<TextColumn, int> codes[] = {{col::ved, 3}, {col::rasd, 4}, {col::cst, 10}, {col::vid, 3}};
    for (Row row : rows) {
        if (row[col::calc_mark]) continue;
        for (const auto& [code, filler] : {std::pair{col::ved, u"000"_s},
                                           {col::rasd, u"0000"_s},
                                           {col::cst, u"0000000000"_s},
                                           {col::vid, u"000"_s},
                                           {col::eco_st, u"000"_s}}) {
            if (is_blank(row[code])) row[code] = filler;
        }
        if (!option(voc_adm)) row[col::ved] = u"000"_s;
        for (const auto& [code, length] : codes) {
            if (QString(row[code]).remove(QChar(u'x'), Qt::CaseInsensitive).trimmed().size() != length)
                row[code] = QString();
        }
        if (row[col::str_num] != 4500000 && row[col::str_num] != 2000000) row[col::str_num] = expense_line;
        if (!is_blank(row[col::vid]) && is_group(row[col::vid].trimmed())) row[col::calc_mark] = true;
    }
    return rows.filter(is_detail);
}

}  // namespace
}  // namespace zelmina

// 0503738, section 2: the institution's obligations of payments from the sources of financing, by the code of the
// source (administrator, fourteen zeros, KOSGU), with the section's total first. The consolidating organisation adds
// up the others' sections; any other institution calculates it from its postings, or without a turnover file keeps
// what the form holds of the obligations and takes the plan and its execution from its saved 0503737.

#include "app/codes.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/filler_run.h"
#include "calc/scheme_options.h"
#include "calc/source_kinds.h"
#include "calc/zapot.h"
#include "reports/engine/registry.h"
#include "reports/institutions/plan/obligations_form.h"
#include "reports/institutions/plan/plan_execution.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace obligations_738;
using col::c;

constexpr FlagColumn voc_adm{u"voc_adm"};  // "Включить АДБ(ИФДБ),ГРБС"
constexpr FlagColumn voc_137{u"voc_137"};  // "Расчет из ф.0503737"
constexpr TextColumn st{u"st"};
constexpr int imported_line = 5000011;  // a row read from Keysystems, which knows no lines

// Of the source's code, the administrator and the KOSGU: what this section tells apart.
QString reduced(const QString& administrator, QStringView code) {
    return administrator + QString(14, u'0') + slice(code, 18, 3);
}

// The KOSGU 510 is money coming into the accounts, no source's payment. It is read at the end of the code only: an
// administrator such as 951 followed by zeros also holds the digits 510.
bool is_cash_movement(ConstRow row) {
    return row[col::kod].trimmed().right(3) == u"510";
}

class b_738i : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return whole_form(*this, sources, shown); }
    KeysystemsSteps keysystems_steps() override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;
    bool mdblclick(ConstRow, const ColumnName& column) const override { return column == col::kod; }
    // A blank code has nothing to replace: a double click on it adds sources.
    bool adds_codes_on(ConstRow row, const ColumnName& column) const override {
        return column == col::kod && is_blank(row[col::kod]);
    }

private:
    int rasdel() const override { return sources; }
    FormDescription describe() const override;
    void after_load() override { run_totals(); }
    void new_templ() override { open_voc(std::nullopt); }
    // The sources have one picker, of their codes: a new report and the dictionary's button open it whatever
    // column the user is on.
    void open_voc(const std::optional<CodeCell>& cell) override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;

    std::optional<PickOffer> codes_offered(bool replaces) const;
    // What the administrator of a code becomes.
    QString administrator(QStringView code) const {
        if (!option(voc_adm)) return u"000"_s;
        if (organisation().inn.trimmed() == context().kppp()) return context().kppp().left(3);
        return code.left(3).toString();
    }
    // The plan and its execution by the kind of source, from the saved 0503737.
    Table plan_and_execution() const;
    // Codes rebuilt and named; money that only moves leaves.
    Table shaped(Table rows) const;
    int section_line() const { return section_lines().first(col::str_num).value_or(0); }
};

const ReportClass<b_738i> registered("b_738i");

FormDescription b_738i::describe() const {
    ReportColumns columns{

        key_column(col::k_name, u"1.Наименование показателя", 254),
        key_column(col::schem_str, u"2.Код строки", 30),
        key_column(col::kod, u"3.Код по БК", 150)
            .picker({.offer = [this](std::optional<ConstRow>, bool replaces) { return codes_offered(replaces); },
                     .passes_present = true,
                     .order = CodePicker::Order::candkey}),
    };
    std::ranges::copy(amount_columns(), std::back_inserter(columns));
    return {
        .columns = columns,
        .working_fields = {text_field(col::schem_str, 10)},
        .uni_key = {col::kod},
        .candkey = {col::org_id, col::str_num, col::kod},
        .dynamic999 = false,
        .members = members(),
        .saving = {.saves_in_batch = true},
        .prints = {print_template()},
    };
}

// The classifier's codes reduced to their KOSGU, once each, under the name of the KOSGU. Money that only moves
// between accounts is not offered: it never reaches the form.
std::optional<PickOffer> b_738i::codes_offered(bool) const {
    const Lookup kosgu(folder().read(u"tspgs"), {st});
    Table offered{text_field(col::kod, 20), text_field(col::k_name, 254), integer_field(col::str_num)};
    for (const Table& same : folder().read(u"ist_fin").filter(is_detail).group_by({col::kod})) {
        const QString kind = slice(same.back()[col::kod], 18, 3);
        if (kind == u"510") continue;
        Row row = offered.append();
        row[col::kod] = QString(17, u'0') + kind;
        row.assign(same.back(), {col::k_name, col::str_num});
        if (const auto name = kosgu.find({kind})) row[col::k_name] = (*name)[col::k_name];
    }
    offered = offered.sum_by({col::kod}, {}).sorted_by({col::kod});
    return PickOffer{.request = {.form_voc = "FVoc_Ist", .rows = offered, .shown = {col::kod, col::k_name}},
                     .take = [](Row row, ConstRow chosen) {
                         row.assign(chosen, {col::kod, col::k_name, col::str_num});
                         row[col::calc_mark] = false;
                     }};
}

void b_738i::open_voc(const std::optional<CodeCell>& cell) {
    if (cell) return creport::open_voc(cell);
    const auto codes = std::ranges::find(description().columns, ColumnName(col::kod), &ReportColumn::field);
    pick_codes(*codes->code_picker, current_row(), false);
}

Table b_738i::itog_click(Table rows, const Totals&) {
    claim_unowned(rows);
    // Rows are told apart by their codes: two sources of one name stay two.
    Table details = rows.filter([](ConstRow row) { return is_detail(row) && !is_blank(row[col::kod]); })
                        .sum_by({col::org_id, col::kod}, amounts);
    const QString line_code = str_templ(section_lines().first(scheme_col::str_voc).value_or(0));
    details = details.sorted_by({col::org_id, col::str_num, col::kod});
    Table lines = details.structure();
    for (const int org : organisations_of(details)) {
        const Table own = details.filter(equals(col::org_id, org));
        Row total = lines.append({{col::org_id, org}, {col::calc_mark, true}, {col::kod, QString()}});
        if (!section_lines().empty()) total.assign(section_lines().front(), {col::k_name, col::str_num});
        for (ConstRow row : own) add_amounts(total, row, amounts);
        lines.append(own);
    }
    for (Row line : lines) {
        line[col::schem_str] = line_code;
        line[col::month_n] = month();
        line[c[10]] = line[c[6]] - line[c[9]];
        line[c[11]] = line[c[8]] - line[c[9]];
    }
    return lines;
}

Table b_738i::plan_and_execution() const {
    const QSet<QString> kinds = source_payment_kinds(folder().read(u"ndnk"));
    // 0503737 shows what goes out negated where the line of its scheme says so, while an obligation and what was
    // paid of it are no negative amounts.
    QSet<QString> shown_negated;
    for (ConstRow line : folder().read(u"templ737")) {
        if (line[col::rasdel] == sources && !is_total(line) && line[col::znak].trimmed() == u"-")
            shown_negated << line[plan_execution::str_kod].trimmed().left(3);
    }
    Table rows = working_form(Table());
    for (ConstRow line : folder().read(u"k_737", {.organisations = {{org_id()}}, .month = month()})) {
        const QString kind = line[plan_execution::str_kod].trimmed();
        if (line[col::rasdel] != sources || is_total(line) || (line[c[4]] == 0 && line[c[9]] == 0) ||
            !kinds.contains(kind))
            continue;
        Row row = rows.append();
        row[col::org_id] = org_id();
        row[col::kod] = reduced(
            option(voc_adm) && organisation().inn.trimmed() == context().kppp() ? context().kppp().left(3) : u"000"_s,
            QString(17, u'0') + kind);
        row[col::calc_mark] = false;
        const bool negated = shown_negated.contains(kind);
        for (const AmountColumn& column : {c[4], c[9]}) row[column] = negated ? -line[column] : Decimal(line[column]);
    }
    return rows;
}

Table b_738i::shaped(Table rows) const {
    const Lookup kosgu(folder().read(u"tspgs"), {st});
    rows = rows.filter([](ConstRow row) { return is_detail(row) && !is_cash_movement(row); });
    for (Row row : rows) {
        row[col::kod] = reduced(row[col::kod].left(3), row[col::kod]);
        const auto name = kosgu.find({row[col::kod].right(3)});
        row[col::k_name] = name ? QString((*name)[col::k_name]) : QString();
        row[col::str_num] = section_line();
        row[col::org_id] = org_id();
        row[c[10]] = 0;
        row[c[11]] = 0;
    }
    return rows.filter(holds_amounts({c[4], c[5], c[6], c[7], c[8], c[9]})).sum_by({col::kod}, amounts);
}

Calculation b_738i::from_members() {
    Table rows = members_rows();
    for (Row row : rows) row[col::kod] = administrator(row[col::kod]) + row[col::kod].mid(3);
    if (option(voc_137)) {
        for (Row row : rows) {
            row[c[4]] = 0;
            row[c[9]] = 0;
        }
        rows.append(plan_and_execution());
    }
    return Calculation::of(shaped(rows));
}

Calculation b_738i::from_postings() {
    const QString file = turnover_file(context().workplace.dfoxusf, organisation().inn);
    if (file_exists(file)) return zapot(context(), calculation_order());

    // What the form holds of the obligations, with the plan and its execution of 0503737.
    Table rows = own_form(saved_rows(month())).filter(is_detail);
    for (Row row : rows) {
        for (const AmountColumn& column : {c[4], c[9], c[10], c[11]}) row[column] = 0;
        if (!option(voc_adm)) row[col::kod] = u"000"_s + row[col::kod].mid(3);
    }
    rows.append(plan_and_execution());
    return Calculation::of(shaped(rows));
}

// Keysystems names a source by its KOSGU alone, on line 520.
KeysystemsSteps b_738i::keysystems_steps() {
    return unless_empty({{"KOSGU",
                          {},
                          [](Table rows, KeysystemsExport&) {
                              for (Row row : rows) {
                                  if (!is_blank(row[col::kod])) row[col::kod] = row[col::kod].trimmed().right(3);
                              }
                              rows.fill(col::schem_str, "520");
                              return rows;
                          }},
                         control_line_exported(*this)});
}

// Keysystems gives the KOSGU alone: it takes the name of the classifier, and a line of its own. The line without a
// code is the section's total, which the totals make anew.
void b_738i::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source != ImportSource::keysystems) return;
    const Lookup kosgu(folder().read(u"tspgs"), {st});
    for (Row row : preview.rows) {
        row[col::str_num] = imported_line;
        if (row[col::kod].trimmed().isEmpty()) {
            row[col::calc_mark] = true;
            continue;
        }
        const QString code = row[col::kod].trimmed();
        if (const auto entry = kosgu.find({code})) {
            row[col::calc_mark] = (*entry)[col::calc_mark];
            row[col::k_name] = (*entry)[col::k_name];
        }
        row[col::kod] = code.rightJustified(20, u'0');
    }
}

}  // namespace
}  // namespace zelmina

// Appendix 1 of the chief income administrator: for every income code what was approved, what was executed and what
// is left, with one total line, from the organisation's saved 0503127. The chief administrator's appendix is the sum
// of its members'. 0503164 takes its plan from here where 0503127 has none.

#include "app/codes.h"
#include "app/organisation_types.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr AmountColumn approved = col::c[3], executed = col::c[4], unexecuted = col::c[5];
const Columns amounts{approved, executed, unexecuted};

class f_pr8 : public creport {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;

    // The administrator of a code as the scheme of 0503127 keeps it.
    QString rewritten(const QString& code) const;
    // The income classification, whatever the column: a double click replaces the line's code, the button adds.
    void open_voc(const std::optional<CodeCell>& cell) override {
        pick_codes(picker(), cell ? std::optional(cell->row) : current_row(), cell.has_value());
    }
    CodePicker picker() const;
    // The code of a classifier's entry put in place of a line's, as the scheme of 0503127 reports it.
    QString replacing_code(ConstRow entry) const;
};

const ReportClass<f_pr8> registered("f_pr8");

}  // namespace

FormDescription f_pr8::describe() const {
    // The chief administrator's appendix of the budget's own funds sums its members' of every kind of support.
    const bool chief = (context().OrgType() == OrganisationType::administrator ||
                        context().OrgType() == OrganisationType::chief_administrator) &&
                       vbd() == digit_of(Funding::budget);
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 254).picker(),
                key_column(col::kod, u"2.Код дохода по БК", 150).picker(),
                amount_column(approved, u"3.Утверждено"),
                amount_column(executed, u"4.Исполнено"),
                amount_column(unexecuted, u"5.Неисполнено").read_only(),
            },
        .candkey = {col::org_id, col::str_num, col::kod},
        .dynamic999 = false,
        .members = {.consolidator = chief ? std::optional(Consolidator::chief_administrator) : std::nullopt,
                    .report_month_only = true,
                    .rows = is_detail},
        .carry_over = {.refusal = Message{"Для создания отчета из ф.0503127 нажмите кнопку \"Расчет\""}},
        .traits = {.without_0503317 = true},
        .prints = {{.templ_name = "fpril8",
                    .title = "ОТЧЕТ ОБ ИСПОЛНЕНИИ ДОХОДНОЙ ЧАСТИ БЮДЖЕТА ГЛАВНОГО АДМИНИСТРАТОРА ДОХОДОВ БЮДЖЕТА",
                    .okud = "Приложение 1",
                    .sheets = {{.columns = {print_name(col::k_name, u"Наименование показателя", 50),
                                            print_code(col::kod, u"Код дохода по БК", 22),
                                            print_amount(approved, u"Утверждено"), print_amount(executed, u"Исполнено"),
                                            print_amount(unexecuted, u"Неисполнено")}}}}},
    };
}

QString f_pr8::rewritten(const QString& code) const {
    const Table templ27 = folder().read(u"templ27");
    const bool keeps = option_of(templ27, scheme_col::voc_adm), takes_kppp = option_of(templ27, scheme_col::voc_adm1);
    const QString administrator = common_administrator(keeps, takes_kppp, context().kppp());
    return with_administrator(code, administrator);
}

// The appendix's lines are one for each code, whatever the key of a line says.
CodePicker f_pr8::picker() const {
    CodePicker picker = own_dictionary([this](std::optional<ConstRow>, bool replaces) -> std::optional<PickOffer> {
        if (!replaces) return PickOffer{};
        return PickOffer{.take = [this](Row row, ConstRow entry) {
            row.assign(entry);
            row[col::kod] = replacing_code(entry);
        }};
    });
    picker.present_by = {col::kod};
    return picker;
}

// Without the sub-kind of income an entry goes under its reporting code where that is the entry's code with "000" in
// place of the sub-kind.
QString f_pr8::replacing_code(ConstRow entry) const {
    const Table templ27 = folder().read(u"templ27");
    const bool keeps = option_of(templ27, scheme_col::voc_adm), takes_kppp = option_of(templ27, scheme_col::voc_adm1);
    QString code = entry[col::kod];
    if (!keeps) code = with_administrator(code, u"000"_s);
    if (!option_of(templ27, scheme_col::voc_kodp) && entry.has(col::kod_ot)) {
        const QString reported = entry[col::kod_ot];
        if (code != reported && overlay(code, 15, u"000") == reported) code = reported;
    }
    if (keeps && takes_kppp && !context().kppp().isEmpty()) code = with_administrator(code, context().kppp());
    return code;
}

Calculation f_pr8::from_members() {
    Table rows = members_rows();
    for (Row row : rows) row[col::kod] = rewritten(row[col::kod]);
    return Calculation::of(rows.sum_by({col::kod}, {approved, executed}));
}

// The month's 0503127 income, and where it has no plan, the plan of last month's appendix.
Calculation f_pr8::from_postings() {
    const Table income =
        folder().read(u"kdoh_127", {.organisations = {{org_id()}}, .month = month()}).filter([](ConstRow row) {
            return is_detail(row) && has_amounts(row, {col::plan, col::fact});
        });
    Table rows = own_form(Table());
    for (ConstRow line : income) {
        rows.append({{col::kod, rewritten(line[col::kod])},
                     {col::str_num, line[col::str_num]},
                     {approved, line[col::plan]},
                     {executed, line[col::fact]},
                     {col::calc_mark, false}});
    }
    if (rows.sum(approved).is_zero() && month() > 1) {
        for (ConstRow saved : saved_rows(month() - 1)) {
            if (is_total(saved) || saved[approved].is_zero()) continue;
            rows.append({{col::kod, rewritten(saved[col::kod])},
                         {col::str_num, saved[col::str_num]},
                         {approved, saved[approved]},
                         {col::calc_mark, false}});
        }
    }
    // A month whose 0503127 has nothing leaves nothing of an earlier calculation.
    return Calculation::of(own_form(rows.sum_by({col::kod}, {approved, executed})));
}

Table f_pr8::itog_click(Table rows, const Totals&) {
    Table details = rows.filter(is_detail);
    for (Row row : details) {
        if (row.value(col::org_id).is_null()) row[col::org_id] = org_id();
        if (row.value(col::month_n).is_null()) row[col::month_n] = month();
    }
    details = details.sum_by({col::org_id, col::month_n, col::kod}, {approved, executed});
    for (Row row : details) row[unexecuted] = row[approved] - row[executed];

    // Named and numbered as the classification has the code, or failing that the code under another administrator.
    const Table dohod = folder().read(u"dohod");
    const Lookup by_code(dohod, trimmed(col::kod));
    const Lookup by_code_proper(dohod, [](ConstRow row) { return slice(row[col::kod], 4, 17); });
    for (Row row : details) {
        auto entry = by_code.find({row[col::kod].trimmed()});
        if (!entry) entry = by_code_proper.find({slice(row[col::kod], 4, 17)});
        row[col::k_name] = entry ? QString((*entry)[col::k_name]) : QString();
        row[col::str_num] = entry ? int((*entry)[col::str_num]) : 0;
        row[col::calc_mark] = false;
    }

    const auto total_entry = dohod.find(equals(col::str_num, vvsdoh45));
    Table all = details.structure();
    for (ConstRow organisation : details.distinct({col::org_id})) {
        const Row total = all.append({{col::org_id, organisation[col::org_id]},
                                      {col::month_n, organisation[col::month_n]},
                                      {col::str_num, vvsdoh45},
                                      {col::kod, total_entry ? QString((*total_entry)[col::kod]) : QString()},
                                      {col::k_name, total_entry ? QString((*total_entry)[col::k_name]) : QString()},
                                      {col::calc_mark, true}});
        for (ConstRow detail : details.filter(equals(col::org_id, organisation[col::org_id]))) {
            add_amounts(total, detail, amounts);
        }
    }
    all.append(details);
    return all.sorted_by({col::org_id, col::str_num, col::kod});
}

// Names are printed whole, as the classification continues them. A line is the classification's entry of its line
// number, which the totals found for it under whatever administrator.
Printout f_pr8::print_proc(const Table& shown) const {
    Table printed = shown;
    printed.alter_column(col::k_name, memo_field(col::k_name));
    const auto line = [](ConstRow row) { return int(row[col::str_num]); };
    const Lookup names(folder().read(u"dohod"), line);
    for (Row row : printed) {
        if (line(row) == 0) continue;
        if (const auto entry = names.find({line(row)})) row[col::k_name] = long_name(*entry);
    }
    return {.templ_name = "fpril8", .tables = {printed}};
}

}  // namespace zelmina

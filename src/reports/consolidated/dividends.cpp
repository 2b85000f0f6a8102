// 0503374, the consolidated budget's income from the part of the profit of unitary enterprises and from dividends:
// the members' 0503174 by income code and legal form (OKOPF), with the number of paying organisations, the debt at
// the start of the year, what was accrued and received, and the debt at the end of the period.

#include <optional>
#include <set>

#include "app/row_terms.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn okopf{u"okopf"};
constexpr IntColumn kolich{u"kolich"};  // количество: the paying organisations summed into the line
constexpr AmountColumn debt_at_start = c[4], accrued = c[6], received = c[7], debt_at_end = c[8];
const Columns amounts{debt_at_start, accrued, received, debt_at_end};
const Columns masked{okopf, kolich, debt_at_start, col::kod, accrued, received, debt_at_end};

constexpr int total_section = 3;

bool has_turnover(ConstRow row) {
    return (row[debt_at_start] + row[accrued] + row[received]) != 0;
}
// A member's line counts when any of its debt at the start, accrued or received has an amount, even when they add
// up to nought, as an accrual reduced by 30 with 30 received does.
bool is_reported(ConstRow row) {
    return has_amounts(row, {debt_at_start, accrued, received});
}
RowTest lacks(const ColumnName& column) {
    return [column](ConstRow row) {
        return is_detail(row) && (has_turnover(row) || row[debt_at_end] != 0) && row.value(column).is_empty();
    };
}

class k_374 : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    // Any other organisation's lines are only totalled.
    Calculation from_postings() override { return Calculation::of(rows()); }
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }
    // A replaced code is totalled at once: its row may now be the same line as another, and the administrator may
    // come from the settings.
    void open_voc(const std::optional<CodeCell>& cell) override {
        const Table before = rows();
        creport::open_voc(cell);
        if (rows() == before) return;
        run_totals();
        focus(0);
    }

    CodePicker income_picker() const;
    // The administrator of the settings that every code takes, when the scheme says so.
    std::optional<QString> settings_administrator() const;
};

const ReportClass<k_374> registered("k_374");

FormDescription k_374::describe() const {
    FormDescription form{
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 30),
                plain_column(col::k_name, u"1.Наименование", 254),
                plain_column(okopf, u"2.ОКОПФ", 100).red_if(lacks(okopf)),
                plain_column(kolich, u"3.Количество", 100).mask(u"999").red_if(lacks(kolich)),
                key_column(col::kod, u"5.Код доходов по БК", 150).picker(income_picker()).red_if(lacks(col::kod)),
                amount_column(debt_at_start, u"4.Задолженность на начало года"),
                amount_column(accrued, u"6.Начислено доходов"),
                amount_column(received, u"7.Поступило доходов"),
                amount_column(debt_at_end, u"8.Задолженность на конец отчетного периода").read_only(),
                hidden_column(col::str_num),
            },
        .uni_key = {col::rasdel, col::str_num, okopf, kolich, col::kod},
        .candkey = {col::rasdel, col::str_num, okopf, kolich, col::kod},
        .vkl_maska = masked,
        .totals_when_empty = true,
        .members = {.consolidator = Consolidator::budget,
                    // The payers of the budget's own kind of support, whichever kind the body itself stands under.
                    .rule = {.budget_kind = true},
                    .tables = {"g_174"},
                    .rows = is_reported},
        .saving = {.kont_save =
                       [](ConstRow row) {
                           return is_detail(row) && has_turnover(row) &&
                                  (is_blank(row[col::kod]) || row[kolich] == 0 || is_blank(row[okopf]));
                       },
                   .refusal = {"Не заполнен код БК, ОКОПФ или Количество", "Запись не может быть осуществлена"},
                   .soer = "(Нет кода)"},
        .prints = {{.templ_name = "f_374",
                    .title = "СВЕДЕНИЯ О ДОХОДАХ КОНСОЛИДИРОВАННОГО БЮДЖЕТА ОТ ПЕРЕЧИСЛЕНИЯ ЧАСТИ ПРИБЫЛИ (ДИВИДЕНДОВ) "
                             "ГОСУДАРСТВЕННЫХ (МУНИЦИПАЛЬНЫХ) УНИТАРНЫХ ПРЕДПРИЯТИЙ И ИНЫХ ОРГАНИЗАЦИЙ",
                    .okud = "0503374",
                    .sheets = {{.columns = {print_name(col::k_name, u"Наименование показателя", 36),
                                            print_code(okopf, u"Код по ОКОПФ"), print_code(kolich, u"Количество"),
                                            print_amount(debt_at_start, u"Задолженность на начало года"),
                                            print_code(col::kod, u"Код дохода по БК", 22),
                                            print_amount(accrued, u"Доходы|начислено"),
                                            print_amount(received, u"Доходы|поступило"),
                                            print_amount(debt_at_end, u"Задолженность на конец отчетного периода")}}}}},
    };
    // The body of the budget makes the information once, from its members': it has no «Свод» of its own.
    form.columns = without_consolidation(std::move(form.columns));
    return form;
}

// The income codes that contain the fragment of the section's line in the scheme.
CodePicker k_374::income_picker() const {
    const auto offer = [this](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (!current || !replaces) return std::nullopt;
        if ((*current)[col::calc_mark])
            return PickOffer{.refusal = Message{"Выберите неитоговую строку", "Прерывание"}};
        const int section = (*current)[col::rasdel];
        const QString fragment =
            scheme()
                .first(col::kod,
                       [section](ConstRow line) { return line[col::rasdel] == section && !is_blank(line[col::kod]); })
                .value_or(QString())
                .trimmed();
        PickRequest request{.form_voc = "FVoc_Dohod", .replaced_code = (*current)[col::kod]};
        if (!fragment.isEmpty()) {
            request.filter = [fragment](ConstRow code) { return is_detail(code) && code[col::kod].contains(fragment); };
        }
        return PickOffer{.request = request,
                         .take = [](Row row, ConstRow chosen) { row[col::kod] = chosen[col::kod]; }};
    };
    return {.offer = offer, .added = CodePicker::Added::none};
}

std::optional<QString> k_374::settings_administrator() const {
    const QString kppp = context().kppp();
    if (!option_of(scheme(), scheme_col::voc_adm1) || !option_of(scheme(), scheme_col::voc_adm) || kppp.isEmpty())
        return std::nullopt;
    return kppp.left(3);
}

// The members' lines by section, legal form, line and code, the code without the administrator and the sub-kind
// unless the scheme keeps them; each line counts the members' lines that it sums. An administrator that the totals
// replace by the settings' is replaced before the lines are counted: the members of two administrators that pay the
// same income are one line of two payers.
Calculation k_374::from_members() {
    const bool keeps_administrator = option_of(scheme(), scheme_col::voc_adm);
    const bool keeps_sub_kind = option_of(scheme(), scheme_col::voc_kodp);
    const std::optional<QString> administrator = settings_administrator();
    Table lines = members_rows();
    for (Row line : lines) {
        QString code = line[col::kod];
        if (code.isEmpty()) continue;
        code = code.leftJustified(20, u' ');
        if (!keeps_administrator) code = overlay(code, 1, u"000");
        if (administrator && !is_blank(code)) code = overlay(code, 1, *administrator);
        if (!keeps_sub_kind) code = overlay(code, 14, u"0000");
        line[col::kod] = code.trimmed();
    }
    Table summed_lines = working_form({});
    for (const Table& group : lines.group_by({col::rasdel, okopf, col::str_num, col::kod})) {
        const Row line = summed_lines.append(group.back());
        line[kolich] = int(group.size());
        for (const ColumnName& amount : amounts) line.set(amount, group.sum(amount));
        line[col::k_name] = QString();
    }
    return Calculation::of(own_form(summed_lines));
}

Table k_374::itog_click(Table rows, const Totals& totals) {
    const std::optional<QString> administrator = settings_administrator();
    Table details = rows.filter(is_detail);
    for (Row line : details) {
        if (administrator && !is_blank(line[col::kod])) line[col::kod] = overlay(line[col::kod], 1, *administrator);
        line[debt_at_end] = line[debt_at_start] + line[accrued] - line[received];
    }

    // A total for each section that has lines, and always the grand total of section 3.
    std::set<int> owners;
    for (ConstRow line : details) owners.insert(line[col::org_id]);
    if (owners.empty()) owners.insert(org_id());
    Table section_totals = details.structure();
    section_totals.add_column(integer_field(col::itog[0]));
    for (const int owner : owners) {
        for (ConstRow line : scheme()) {
            const int section = line[col::rasdel];
            const Table parts =
                details.filter([&](ConstRow row) { return row[col::org_id] == owner && row[col::rasdel] == section; });
            if (parts.empty() && section != total_section) continue;
            const Row total = section_totals.append(
                {{col::org_id, owner}, {col::month_n, month()}, {col::rasdel, section}, {col::calc_mark, true}});
            total.assign(line, {col::k_name, col::str_num, col::maska, col::itog[0]});
            total[kolich] = section == total_section ? 0 : int(parts.sum(kolich).to_int());
            for (const ColumnName& amount : amounts) total.set(amount, parts.sum(amount));
        }
    }
    // One level of totals: what the section totals were before it.
    const Table before = section_totals;
    for (Row target : section_totals) {
        const Table linked = before.filter([&](ConstRow part) {
            return part[col::org_id] == target[col::org_id] && part[col::itog[0]] != 0 &&
                   std::abs(int(part[col::itog[0]])) == int(target[col::str_num]);
        });
        if (linked.empty()) continue;
        for (const ColumnName& amount : amounts) {
            Decimal sum;
            for (ConstRow part : linked)
                sum += part[col::itog[0]] < 0 ? -part[AmountColumn(amount)] : part[AmountColumn(amount)];
            target.set(amount, sum);
        }
    }

    details.append(section_totals);
    update_maska(details, masked);
    Table lines =
        details.sum_by({col::org_id, col::rasdel, col::str_num, okopf, col::kod, col::k_name, kolich}, amounts);
    if (totals.entry()) {
        lines.fill(col::org_id, org_id());
        lines.fill(col::month_n, month());
    }
    return lines;
}

}  // namespace
}  // namespace zelmina

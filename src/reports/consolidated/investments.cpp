// 0503371, the financial investments of the consolidated budget: the members' 0503171 of its kind of support, by
// section, synthetic account, code and kind of investment, with a total for each account and a grand total. Codes
// are picked as the members pick theirs.

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "reports/budget/f171/f171.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using col::c;

constexpr AmountColumn invested = c[2];
constexpr TextColumn kind_name{u"c3"}, kind_code{u"c4"};

constexpr int account_total = 8, grand_total = 9;
constexpr int grand_total_line = 888888888;

constexpr ErrorDigit lacks_code{1};

// Investments in shares (204) and in other forms of capital (215) keep their codes as the scheme says.
QString investment_group(QStringView account) {
    for (const QStringView group : {u"204", u"215"}) {
        if (account.contains(group)) return group.toString();
    }
    return {};
}

class k_371 : public f_171 {
public:
    using f_171::f_171;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override { return {}; }
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }
    // The members' own scheme says which accounts an investment may be on: the consolidated one lists none.
    QString account_groups() const override {
        if (!folder().has(u"templ71")) return {};
        return folder().read(u"templ71").first(scheme_col::filtt).value_or(QString());
    }
    // The consolidated form leaves as its columns stand: it has no issuer to cut, and its totals go too.
    KeysystemsSteps keysystems_steps() override { return {}; }

    // The characters that a code of the section and the group keeps after its administrator; none: it stays whole.
    std::optional<int> kept_of(int section, const QString& group) const {
        const auto line = scheme().find(
            [&](ConstRow line) { return line[col::rasdel] == section && line[col::chet].contains(group); });
        if (!line) return std::nullopt;
        return line->get(scheme_col::kol_zn).value_or(0);
    }
};

const ReportClass<k_371> registered("k_371");

FormDescription k_371::describe() const {
    const auto is_counted = [](ConstRow row) { return is_detail(row) && row[invested] != 0; };
    FormDescription form{
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 33),
                key_column(col::chet, u"1.Код счета бюджетного учета", 90).picker(account_picker()).red_if(lacks_code),
                key_column(col::kod, u"1.Код БК", 130).picker(code_picker()),
                amount_column(invested, u"2.Сумма,руб.").red_if([](ConstRow row) {
                    return row[col::kod].trimmed().endsWith(u"120451000") && row[invested] != 0;
                }),
                key_column(kind_name, u"3.Вид финансового вложения", 280).picker(kind_picker()),
                key_column(kind_code, u"4.Код финансового вложения", 100)
                    .picker(kind_picker())
                    .red_if([=](ConstRow row) { return is_counted(row) && row[kind_code].trimmed().isEmpty(); }),
                hidden_column(col::str_num).not_exchanged(),
            },
        .uni_key = {col::rasdel, col::chet, col::kod, kind_code},
        .candkey = {col::org_id, col::str_num, col::rasdel, col::chet, col::kod},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::budget,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .same_kind = true},
                    .tables = {"g_171"},
                    .rows = is_counted},
        .prints = {{.templ_name = "f_371",
                    .title = "СВЕДЕНИЯ О ФИНАНСОВЫХ ВЛОЖЕНИЯХ",
                    .okud = "0503371",
                    .sheets = {{.columns = {print_code(col::chet, u"Код счета бюджетного учета"),
                                            print_code(col::kod, u"Код по БК", 24), print_amount(invested, u"Сумма"),
                                            print_name(kind_name, u"Финансовое вложение|вид"),
                                            print_code(kind_code, u"Финансовое вложение|код")}}}}},
    };
    // Made once from the members' forms, it is laid out by no organisation or month: it has no «Свод».
    form.columns = without_consolidation(std::move(form.columns));
    return form;
}

Calculation k_371::from_members() {
    const Columns key{col::rasdel, col::chet, col::kod, kind_code};
    Table rows = members_rows().sum_by(key, {invested});
    const bool keeps_codes = option_of(scheme(), scheme_col::voc_bk);
    const bool keeps_administrator = option_of(scheme(), scheme_col::voc_adm);
    for (Row row : rows) {
        QString code = row[col::kod].trimmed();
        if (!keeps_codes) {
            code = QString(20, u'0');
        } else {
            if (!keeps_administrator && !code.isEmpty()) code = with_administrator(code, u"000"_s);
            const QString group = investment_group(row[col::chet]);
            const auto kept =
                one_of(row[col::rasdel], 2, 3) && !group.isEmpty() ? kept_of(row[col::rasdel], group) : std::nullopt;
            if (kept) code = reduced_code(code, *kept).leftJustified(20, u'0');
        }
        row[col::kod] = code;
        row[col::chet] = slice(row[col::chet], 1, 6) + "000";
    }
    return Calculation::of(own_form(rows.sum_by(key + Columns{kind_name}, {invested})));
}

Table k_371::itog_click(Table rows, const Totals&) {
    Table lines = rows.filter(is_detail);
    for (Row line : lines) line[col::str_num] = line[col::chet].trimmed().toInt();
    // A group's total follows the last of its accounts, whichever section and place its rows have.
    for (const Table& group : lines.sorted_by({col::org_id, col::str_num}).group_by([](ConstRow row) {
             return Key{row[col::org_id], slice(row[col::chet], 1, 5)};
         })) {
        lines.append({{col::org_id, group.front()[col::org_id]},
                      {col::month_n, group.front()[col::month_n]},
                      {col::rasdel, account_total},
                      {col::chet, slice(group.front()[col::chet], 1, 5) + "0000"},
                      {col::kod, u"Итого по коду счета: "_s},
                      {col::str_num, group.back()[col::str_num]},
                      {invested, group.sum(invested)},
                      {col::calc_mark, true}});
    }
    for (const Table& own : rows.filter(is_detail).group_by({col::org_id})) {
        lines.append({{col::org_id, own.front()[col::org_id]},
                      {col::month_n, own.front()[col::month_n]},
                      {col::rasdel, grand_total},
                      {col::chet, u"Всего"_s},
                      {col::str_num, grand_total_line},
                      {invested, own.sum(invested)},
                      {col::calc_mark, true}});
    }
    lines = lines.sorted_by({col::org_id, col::str_num, col::rasdel, col::chet, col::kod});

    // Where the scheme keeps the codes of a group, an investment in it needs one.
    const bool keeps_codes = option_of(scheme(), scheme_col::voc_bk);
    const auto group_keeps_codes = [&](const QString& group) {
        const auto line = scheme().find([&](ConstRow line) { return line[col::chet].contains(group); });
        return line && line->get(scheme_col::kol_zn).value_or(0) != 0;
    };
    mark_rows(lines, lacks_code, [&](ConstRow row) {
        const QString group = slice(row[col::chet], 2, 3);
        return keeps_codes && is_detail(row) && row[col::kod].trimmed() == QString(20, u'0') &&
               one_of(group, u"204", u"215") && group_keeps_codes(group);
    });
    return lines;
}

}  // namespace
}  // namespace zelmina

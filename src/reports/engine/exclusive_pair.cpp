#include "reports/engine/exclusive_pair.h"

#include <algorithm>

#include "app/lookups.h"
#include "app/row_terms.h"
#include "calc/calculation.h"
#include "reports/engine/creport.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr ExclusivePair pairs[] = {
    {u"kgr_110", u"klik_110", u"0503110(230)"},
    {u"klik_110", u"kgr_110", u"0503110(130)"},
    {u"g_130", u"g_230", u"0503230(справка)"},
    {u"g_230", u"g_130", u"0503130(справка)"},
    {u"k_130", u"k_230", u"0503230"},
    {u"k_230", u"k_130", u"0503130"},
    {u"k_730", u"k_830", u"0503830"},
    {u"k_830", u"k_730", u"0503730"},
    {u"g_730", u"g_830", u"0503830(справка)"},
    {u"g_830", u"g_730", u"0503730(справка)"},
    {u"k_710", u"klik_710", u"0503810(830)", true, u"0503710(830)"},
    {u"klik_710", u"k_710", u"0503710(730)", true},
};

bool holds_money(const Table& rows) {
    Columns money = amount_columns(rows);
    std::erase_if(money, [&](const ColumnName& column) { return rows.field(column).decimals == 0; });
    return rows.any(holds_amounts(money));
}

Selection own_report(const creport& report) {
    const RowTest same_section = [section = report.form().selector](ConstRow row) { return section.matches(row); };
    return {.organisations = {{report.org_id()}}, .month = report.month(), .where = same_section};
}

}  // namespace

QString ExclusivePair::label() const {
    return name.toString().remove("(справка)");
}

const ExclusivePair* partner_of(QStringView table) {
    const ExclusivePair* pair = std::ranges::find(pairs, table, &ExclusivePair::table);
    return pair == std::end(pairs) ? nullptr : pair;
}

bool make_way_for(creport& report) {
    const ExclusivePair* pair = partner_of(report.form().param_str);
    if (!pair) return true;
    const QString partner = pair->partner.toString(), label = pair->label();
    const RowTest same_section = [section = report.form().selector](ConstRow row) { return section.matches(row); };
    const Selection own{.organisations = {{report.org_id()}}, .month = report.month(), .where = same_section};
    if (!holds_money(read_if_present(report.context().folder(), partner, own))) return true;

    Dialogs& dialogs = report.context().dialogs();
    if (dialogs.confirm({"По данной организации обнаружен отчет ф." + label + ". Выполнить перенос отчета из ф." +
                             label + " в текущую?",
                         "Внимание!"})) {
        report.perenos_zelm(partner, same_section).show(dialogs);
        return false;
    }
    const QString deleted = "При создании текущего отчета отчет " + label + " будет удален.";
    const Question replacing =
        pair->names_found_report
            ? Question{.text = "По данной организации обнаружен отчет ф." + label + ".\n" + deleted,
                       .title = "Продолжить?",
                       .preselected = Answer::no}
            : Question{.text = deleted + " Продолжить?", .title = "Внимание!", .preselected = Answer::no};
    if (!dialogs.confirm(replacing)) return false;
    report.replace_partner_on_save(partner, same_section);
    return true;
}

bool may_calculate_over(const creport& report, const Columns& amounts, std::vector<ReplacedReport>& replaced) {
    const ExclusivePair* pair = partner_of(report.form().param_str);
    if (!pair) return true;
    const Selection own = own_report(report);
    const Table saved = read_if_present(report.context().folder(), pair->partner.toString(), own);
    if (!saved.any(holds_amounts(amounts))) return true;

    // "0503830 (справка)": a reference is named as such.
    const auto named = [](QStringView name) { return name.toString().replace(u"("_s, u" ("_s); };
    const QString form = named(partner_of(pair->partner)->name), partner = named(pair->name);
    if (!report.context().dialogs().confirm(
            {.text = "При расчете ф." + form + " отчет " + partner + " будет удален. Выполнить расчет?",
             .title = "Внимание!",
             .preselected = Answer::no})) {
        return false;
    }
    replaced.push_back({pair->partner.toString(), own.where});
    return true;
}

}  // namespace zelmina

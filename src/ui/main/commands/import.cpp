#include "app/lookups.h"
#include "base/error.h"
#include "ui/main/commands/commands.h"

namespace zelmina {
namespace {

// An organisation has either its balance or its liquidation balance for a month, never both.
struct Partner {
    QStringView table, partner, name;
};

constexpr Partner partners[] = {
    {u"kgr_110", u"klik_110", u"0503110(230)"}, {u"klik_110", u"kgr_110", u"0503110(130)"},
    {u"g_130", u"g_230", u"0503230(справка)"},  {u"g_230", u"g_130", u"0503130(справка)"},
    {u"k_130", u"k_230", u"0503230"},           {u"k_230", u"k_130", u"0503130"},
    {u"k_730", u"k_830", u"0503830"},           {u"k_830", u"k_730", u"0503730"},
    {u"g_730", u"g_830", u"0503830(справка)"},  {u"g_830", u"g_730", u"0503730(справка)"},
    {u"k_710", u"klik_710", u"0503710(830)"},   {u"klik_710", u"k_710", u"0503710(730)"},
};

const Partner* saved_partner(const creport& report) {
    const Partner* pair = std::ranges::find(partners, report.form().param_str, &Partner::table);
    if (pair == std::end(partners)) return nullptr;
    const Selection own{.organisations = {{report.org_id()}}, .month = report.month()};
    return read_if_present(report.context().folder(), pair->partner, own).empty() ? nullptr : pair;
}

// `replaced_partner` is for creport::replace_partner_on_save() once rows are imported; empty when there is none.
void open_import(MainWindow&, const QString& /*replaced_partner*/) {
    throw not_available("Импорт отчетов");
}

}  // namespace

void import_reports(MainWindow& window) {
    const Partner* pair = window.report() ? saved_partner(*window.report()) : nullptr;
    if (!pair) return open_import(window, {});
    const QString question = "По выбранной организации обнаружен отчет " + pair->name.toString() +
                             ".\nПри продолжении импорта отчет будет удален. Продолжить импорт?";
    if (window.context().dialogs().confirm({question, "Внимание!"})) open_import(window, pair->partner.toString());
}

}  // namespace zelmina

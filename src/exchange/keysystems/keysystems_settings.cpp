/*
 * Keeps the nine text settings of the Keysystems export in a memory file in the year folder and
 * works out the values to offer for a given organisation and period. One table of keys and fields
 * drives both loading and saving. An offer starts from the loaded settings, recalculates what
 * depends on the period or organisation, and fills some blanks from the context. The source code
 * and organisation name get no default, so the completeness checks look at just those two.
 */
#include "exchange/keysystems/keysystems_settings.h"

#include "base/text.h"
#include "exchange/window_memory.h"

namespace zelmina {
namespace {

const QString file_name = "form_fk.mem";

struct Named {
    const char* key;
    QString KeysystemsSettings::*value;
};
// Load and save both walk this table, so a field left out of it is neither read nor written. The
// array size must change with the number of rows.
constexpr std::array<Named, 9> all_values{{{"form_fk_prd", &KeysystemsSettings::form_fk_prd},
                                           {"form_fk_rdt", &KeysystemsSettings::form_fk_rdt},
                                           {"form_fk_vid", &KeysystemsSettings::form_fk_vid},
                                           {"form_fk_ist", &KeysystemsSettings::form_fk_ist},
                                           {"form_fk_vv", &KeysystemsSettings::form_fk_vv},
                                           {"form_fk_vb", &KeysystemsSettings::form_fk_vb},
                                           {"form_fk_krn", &KeysystemsSettings::form_fk_krn},
                                           {"form_fk_rkr", &KeysystemsSettings::form_fk_rkr},
                                           {"form_fk_org", &KeysystemsSettings::form_fk_org}}};

// The budget element and the kind of source that an organisation reports under.
std::pair<QString, QString> element_and_kind(const Context& context, const QString& inn) {
    const OrganisationType type = context.OrgType();
    const BudgetLevel level = context.budget_level();
    if (type == OrganisationType::budgets) {
        // The organisation whose INN equals the context's KodB gets its own pair; other INNs share
        // 15.
        return inn.trimmed() == context.KodB() ? std::pair{"05", "5"} : std::pair{"15", "15"};
    }
    // The less-than test depends on the declared order of OrganisationType, so reordering that
    // enum changes who enters this switch.
    if (type == OrganisationType::financial_body || type < OrganisationType::financial_body) {
        switch (level) {
            case BudgetLevel::municipal_district: return {"15", "15"};
            case BudgetLevel::city_district: return {"04", "4"};
            case BudgetLevel::region:
                if (type != OrganisationType::financial_body) return {"02", "2"};
                // A financial body at region level leaves the switch and gets the final 13 and БГ,
                // as do unlisted levels.
                break;
            case BudgetLevel::rural_settlement: return {"10", "БС"};
            default: break;
        }
    }
    return {"13", "БГ"};
}

QString or_default(const QString& saved, const QString& otherwise) {
    return is_blank(saved) ? otherwise : saved;
}

}  // namespace

KeysystemsSettings KeysystemsSettings::load(const Context& context) {
    const WindowMemory file = WindowMemory(context, file_name, WindowMemory::Place::year_folder);
    KeysystemsSettings settings;
    for (const Named& named : all_values) settings.*named.value = file.value(named.key).toString();
    return settings;
}

void KeysystemsSettings::save(const Context& context) const {
    WindowMemory file = WindowMemory(context, file_name, WindowMemory::Place::year_folder);
    for (const Named& named : all_values) {
        QString value = this->*named.value;
        // Line breaks in the organisation's name become spaces, so the value is stored as a single
        // line. The change is made on a copy, leaving the field as it was.
        if (named.value == &KeysystemsSettings::form_fk_org) value.replace(u'\r', u' ').replace(u'\n', u' ');
        file.setValue(named.key, value.trimmed());
    }
    file.write();
}

KeysystemsSettings KeysystemsSettings::offered(const Context& context, const QString& inn, ControlPeriod period,
                                               int month) const {
    // December's report is dated in the next year, matching the month's wrap to 01 below: month 12
    // of 2023 gives 01.01.2024, month 3 gives 01.04.2023.
    const int year = context.year() + (month == 12 ? 1 : 0);
    const auto [element, kind] = element_and_kind(context, inn);
    KeysystemsSettings offer = *this;
    offer.form_fk_prd = keysystems_period_code(period);
    offer.form_fk_rdt = u"01.%1.%2"_s.arg(month % 12 + 1, 2, 10, QChar(u'0')).arg(year);
    offer.form_fk_vid = kind;
    offer.form_fk_vv = version();
    // A saved value wins here and in the next two lines; the calculated one only fills a blank.
    offer.form_fk_vb = or_default(form_fk_vb, element);
    offer.form_fk_krn = or_default(form_fk_krn, context.KodB());
    offer.form_fk_rkr = or_default(form_fk_rkr, context.kppp());
    return offer;
}

bool KeysystemsSettings::is_complete() const {
    return !is_blank(form_fk_ist) && !is_blank(form_fk_org);
}

// The user is sent to the settings to fill in what the message names, so it names only what is missing.
std::optional<Message> KeysystemsSettings::missing_sender() const {
    // Tests the same two fields as is_complete, so an empty result here means that it returns
    // true.
    const bool no_source = is_blank(form_fk_ist), no_name = is_blank(form_fk_org);
    if (!no_source && !no_name) return {};
    const QString missing = no_source && no_name ? u"не заполнены код источника и наименование организации"_s
                            : no_source ? u"не заполнен код источника"_s
                                        : u"не заполнено наименование организации"_s;
    return Message{"На вкладке \"Настройки\" " + missing, "Прерывание."};
}

QString KeysystemsSettings::version() const {
    return or_default(form_fk_vv, "01");
}

QString keysystems_period_code(ControlPeriod period) {
    // Any period other than monthly or annual gets 4.
    return period == ControlPeriod::monthly ? "3" : period == ControlPeriod::annual ? "5" : "4";
}

}  // namespace zelmina

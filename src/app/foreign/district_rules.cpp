#include "app/foreign/district_rules.h"

#include "app/foreign/maps.h"
#include "base/text.h"

namespace zelmina {
namespace {

// 0503164 keeps the maps of its first section under the district's code and those of its second under the code
// followed by a point.
std::optional<QString> by_section(const DistrictFacts& facts, bool holds) {
    const QString district = facts.district.trimmed();
    if (!holds || district.isEmpty()) return std::nullopt;
    if (facts.section == 1) return district;
    if (facts.section == 2) return district + u'.';
    return std::nullopt;
}

bool is_krista(const DistrictFacts& facts) {
    return facts.type == map_source::krista;
}

QString workbook_engine(const DistrictFacts& facts, bool second) {
    const bool own_budget = facts.budget_code.trimmed() == u"1042" &&
                            (second ? facts.alias.contains(u"124_d") || facts.alias.contains(u"124_r")
                                    : facts.key.contains(u"0503124_d") || facts.alias.contains(u"124_r"));
    if (is_krista(facts) && own_budget) return facts.budget_code.trimmed();
    if (is_krista(facts)) return facts.district.trimmed();
    const QString& named = second ? facts.alias : facts.key;
    return by_section(facts, named.contains(u"164")).value_or(QString());
}

// The district's rows are taken when the district has maps of this form: the keys of bound maps are compared by
// their ends, which name the form without its "0503".
QString excel_reader(const DistrictFacts& facts, const ImportMaps& maps) {
    const qsizetype length = facts.alias.contains(u'_') ? 5 : 3;
    QString bound;
    for (const MapSheet& sheet : maps.sheets) {
        if (!sheet.kodb.trimmed().isEmpty()) bound += sheet.repkey.trimmed().right(length) + u'*';
    }
    const QString district = facts.district.trimmed();
    const QString form = facts.alias.mid(1, length);
    return !district.isEmpty() && !form.isEmpty() && bound.contains(form) ? district : QString();
}

}  // namespace

QString district_of(DistrictRule rule, const DistrictFacts& facts, const ImportMaps* maps) {
    const bool by_treasury = facts.way.contains(u"ФК");
    switch (rule) {
        case DistrictRule::workbook_engine: return workbook_engine(facts, false);
        case DistrictRule::second_excel_reader: return workbook_engine(facts, true);
        case DistrictRule::text_engine:
            return by_section(facts, facts.key.contains(u"164") && !by_treasury).value_or(QString());
        case DistrictRule::keysystems_reader:
            return by_section(facts, facts.alias.contains(u"164") && !by_treasury).value_or(QString());
        case DistrictRule::second_text_engine: return by_section(facts, facts.key.contains(u"164")).value_or(QString());
        case DistrictRule::excel_reader: return maps ? excel_reader(facts, *maps) : QString();
    }
    return {};
}

}  // namespace zelmina

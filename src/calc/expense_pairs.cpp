/*
 * Checks expense kinds against subsections. The constructor collects the detail subsections, then
 * strikes out those that have pairs; what remains takes any kind.
 */
#include "calc/expense_pairs.h"

#include "app/row_terms.h"
#include "base/text.h"
#include "storage/year_folder.h"

namespace zelmina {

SectionKinds::SectionKinds(const YearFolder& folder, const Table& pril6) {
    for (ConstRow section : folder.read(u"rasdel")) {
        if (is_detail(section)) unlisted_sections_.insert(section[col::rasd].trimmed());
    }
    // Section 0000 never counts as unlisted, so it takes only kinds paired with it.
    unlisted_sections_.remove("0000");
    for (ConstRow pair : pril6) {
        pairs_.insert(pair[col::rasd].trimmed() + pair[col::vid].trimmed());
        unlisted_sections_.remove(pair[col::rasd].trimmed());
    }
}

bool SectionKinds::admits(const QString& code) const {
    // Characters 4 to 7 are the subsection, 18 to 20 the kind.
    return admits(slice(code, 4, 4), slice(code, 18, 3));
}

bool SectionKinds::admits(const QString& section, const QString& kind) const {
    return unlisted_sections_.contains(section) || pairs_.contains(section + kind);
}

std::optional<Message> lack_of_section_kinds(const YearFolder& folder) {
    if (!folder.has(u"pril6")) return Message{"Выполните в Сервисе Корректировку структуры БД", "Внимание!"};
    // With an empty table every detail subsection but 0000 would admit any kind.
    if (!folder.read(u"pril6").empty()) return std::nullopt;
    return Message{
        "В \"НСИ\" выполните обновление классификатора \"Таблица соответствия разделов, подразделов и видов расходов\"",
        "Внимание!"};
}

}  // namespace zelmina

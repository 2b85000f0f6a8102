/*
 * Keeps the list of layouts of one report table in the shared `katal` table and turns an entry
 * into the path of its workbook, with own_entries limiting both reading and replacing to the rows
 * of table_.
 */
#include "output/layout_catalogue.h"

#include "base/error.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr auto katal = u"katal";
constexpr int name_width = 10;

}  // namespace

// The name is cut to the width of the imf field, because own_entries compares it with stored
// values: 12 letters would never equal a stored 10.
LayoutCatalogue::LayoutCatalogue(const QString& work_dir, const QString& table, const QString& title)
    : folder_(make_folder(resolve_path(work_dir, "ze_exl"))), table_(table.trimmed().toUpper().left(name_width)) {
    folder_.transact([&](Transaction& change) {
        Table first{text_field(imf, name_width), number_field(fnom, 2), text_field(im, 40),
                    text_field(cshabl, name_width)};
        if (!folder_.has(katal)) change.create(katal, first);
        first.append({{imf, table_}, {fnom, 1}, {im, title}});
        // Read only once `katal` exists; a name already listed gets no second first entry.
        if (entries().empty()) change.append(katal, first);
    });
}

Selection LayoutCatalogue::own_entries() const {
    return {.where = [this](ConstRow row) { return row[imf].trimmed().toUpper() == table_; }};
}

Table LayoutCatalogue::entries() const {
    return folder_.read(katal, own_entries());
}

void LayoutCatalogue::save(const Table& entries) {
    folder_.transact([&](Transaction& change) { change.replace(katal, own_entries(), entries); });
}

QString LayoutCatalogue::layout_path(ConstRow entry) const {
    // "Plan.XLS " and "Plan" both lead to "Plan.xls"; a stem with a slash is refused, since it
    // could lead out of the folder.
    const QString stem = entry[cshabl].remove(".xls", Qt::CaseInsensitive).trimmed();
    if (stem.contains(u'/') || stem.contains(u'\\')) throw Error(u"Недопустимое имя шаблона «%1»."_s.arg(stem));
    return stem.isEmpty() ? QString() : resolve_path(folder_.path(), stem + ".xls");
}

}  // namespace zelmina

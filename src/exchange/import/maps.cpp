/*
 * Answers what the import window can offer for the chosen form by filtering two tables of the
 * folder. Versions and ways come from `xl_set`, the key of a field map from `xl_comp`. A caller
 * first turns the source into a type number with map_type and passes that number on to the others,
 * which keep no state between calls.
 */
#include "exchange/import/maps.h"

#include "app/lookups.h"
#include "reports/engine/creport.h"

namespace zelmina {
namespace {

constexpr IntColumn tip{u"tip"};
constexpr TextColumn repkey{u"repkey"}, set_id{u"set_id"}, nvers{u"nvers"}, sposob{u"sposob"};

QStringList listed(const Context& context, const ImportTarget& target, int type, const TextColumn& column,
                   const QString& version) {
    if (!target.chosen_form) return {};
    const QString& key = target.form_number_has(u"0503") ? target.chosen_form->form_num : target.chosen_form->parent_n;
    const Table maps = read_if_present(context.folder(), u"xl_set").filter([&](ConstRow map) {
        // An empty `version` switches its test off, which is how map_versions gets the maps of all
        // versions; a given one must equal the trimmed `nvers`.
        return map[tip] == type && occurs(key, map[repkey]) && (version.isEmpty() || map[nvers].trimmed() == version);
    });
    QStringList values;
    // A blank is no choice: beside named ones the reading refuses it, and alone it is what nothing chosen means.
    for (ConstRow map : maps) {
        if (!is_blank(map[column])) values << map[column].trimmed();
    }
    values.sort();
    values.removeDuplicates();
    return values;
}

}  // namespace

int map_type(const ImportOptions& options) {
    switch (options.source) {
        case ImportSource::package: return options.excel_variant ? 1 : 0;
        case ImportSource::parus: return 2;
        case ImportSource::one_c: return 3;
        case ImportSource::one_c_8: return 38;
        case ImportSource::one_c_other: return 382;
        case ImportSource::krista: return 4;
        case ImportSource::keysystems: return 11;
        case ImportSource::tax_service: return 12;
    }
    // Reached only by a value that is no enumerator: the switch has no default, so that a compiler
    // can warn about a source added without a type.
    return 0;
}

bool has_map_versions(ImportSource source) {
    using enum ImportSource;
    return one_of(source, parus, one_c_other, keysystems, tax_service);
}

QStringList map_versions(const Context& context, const ImportTarget& target, int type) {
    return listed(context, target, type, nvers, {});
}

QStringList map_ways(const Context& context, const ImportTarget& target, int type, const QString& version) {
    return listed(context, target, type, sposob, version);
}

std::optional<QString> map_key(const Context& context, const ImportTarget& target, int type) {
    if (!target.chosen_form || type == 0) return std::nullopt;
    const FormRow& form = *target.chosen_form;
    QStringList keys{form.is_account() ? form.parent_n : form.form_num};
    // The plain key stands first and so wins over the one with a suffix: form 0503127 with a `vbd`
    // of 1 tries `0503127`, then `0503127_1`.
    if (target.open_report) keys << keys.front() + u'_' + target.open_report->vbd();

    const Table maps = read_if_present(context.folder(), u"xl_comp");
    for (const QString& key : keys) {
        if (maps.any([&](ConstRow map) { return map[tip] == type && map[set_id].trimmed() == key; })) return key;
    }
    return std::nullopt;
}

}  // namespace zelmina

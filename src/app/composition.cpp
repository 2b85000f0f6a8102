/*
 * Keeps the list of reporting forms in the stored table klassot. ot_list() rebuilds that table
 * from the form list, carrying over what the old rows held, and with_composition() goes the other
 * way, putting the stored statuses on the forms. Both match rows by the trimmed form_num.
 */
#include "app/composition.h"

#include "app/lookups.h"
#include "app/row_terms.h"
#include "app/settings.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr QStringView klassot = u"klassot";
constexpr TextColumn form_num{u"form_num"}, form_name{u"form_name"}, vfo{u"vfo"};
constexpr TextColumn form_stat{u"form_stat"}, exp_stat{u"exp_stat"};
constexpr FlagColumn form_inc{u"form_inc"}, exp_inc{u"exp_inc"}, god_inc{u"god_inc"};
constexpr FlagColumn mes_inc{u"mes_inc"}, kv_inc{u"kv_inc"}, pgod_inc{u"pgod_inc"};
constexpr FlagColumn voc_adm1{u"voc_adm1"};

Lookup by_form(const Table& composition) {
    return {composition, trimmed(form_num)};
}

// The parts of 0503117 always offer to replace the administrator on export; null means "not offered".
void offer_administrator_option(YearFolder& folder, const Table& composition) {
    const auto lacks_option = [](ConstRow row) { return row[form_num].contains("117_") && !row.get(voc_adm1); };
    // Checked on the table already read, so no transaction is opened when no row needs the option.
    if (!composition.has(voc_adm1) || !composition.any(lacks_option)) return;
    folder.transact([&](Transaction& change) {
        // False means "offered but not chosen", unlike null. Rows that already have a value are
        // not touched.
        change.update(klassot, {.where = lacks_option}, [](Row row) { row[voc_adm1] = false; });
    });
}

// The forms under a root, at any depth, without the accounts.
std::vector<const FormRow*> forms_under(const FormList& forms, QStringView root) {
    QSet<QString> parents{root.toString()};
    std::vector<const FormRow*> found;
    for (const FormRow& form : forms.rows()) {
        // One pass is enough only because parents precede their children in the list: a form
        // placed before its parent would be missed. The root itself is not returned, and the
        // pointers are good only as long as `forms` is.
        if (form.is_account() || !parents.contains(form.parent_n)) continue;
        parents.insert(form.form_num);
        found.push_back(&form);
    }
    return found;
}

struct Block {
    QStringView root;
    const char* heading;
    const char* vfo;
};

// The block without a heading continues under the heading before it.
constexpr Block blocks[] = {{u"0503m", "БЮДЖЕТНАЯ ОТЧЕТНОСТЬ", "1"},
                            {u"0503kv", nullptr, "1"},
                            {u"0503kons", "   КОНСОЛИДИРОВАННЫЕ ОТЧЕТЫ", "1"},
                            {u"0503a", "БУХГАЛТЕРСКАЯ ОТЧЕТНОСТЬ", "2,3,4,5,6,7,8,9"}};

// The row that the form had, or one that offers no export option.
Row carried_row(Table& table, const std::optional<ConstRow>& old) {
    // The whole old row is copied, and the caller overwrites only some columns. So mes_inc,
    // kv_inc, pgod_inc and the export options survive a rebuild.
    if (old) return table.append(*old);
    const Row row = table.append();
    for (const Field& field : table.fields()) {
        if (field.nullable && field.name.view().startsWith(u"voc_")) row.set(field.name, {});
    }
    return row;
}

}  // namespace

std::vector<FormRow> with_composition(std::vector<FormRow> forms, YearFolder& folder) {
    const Table composition = read_if_present(folder, klassot);
    // Without the stored statuses the forms keep their own, and the table is not changed.
    if (!composition.has(form_stat) || !composition.has(exp_stat)) return forms;
    offer_administrator_option(folder, composition);

    const Lookup rows = by_form(composition);
    for (FormRow& form : forms) {
        if (const auto row = rows.find({form.form_num})) {
            // Both statuses go into one field with an asterisk between them: "1" and "2" give
            // "1*2". A form that is not in the table keeps what it had.
            form.org_type = (*row)[form_stat].trimmed() + u'*' + (*row)[exp_stat].trimmed();
        }
    }
    return forms;
}

void ot_list(YearFolder& folder, const FormList& forms, const Membase& settings) {
    const Lookup old = by_form(read_if_present(folder, klassot));
    // Starting from the old structure keeps columns not named below, such as the export options.
    Table table = old.table().structure();
    table.add_columns({number_field(col::id, 4), text_field(form_num, 20), text_field(form_name, 254),
                       text_field(form_stat, 20), logical_field(form_inc), text_field(exp_stat, 20),
                       logical_field(exp_inc), logical_field(col::calc_mark), logical_field(mes_inc),
                       logical_field(kv_inc), logical_field(pgod_inc), logical_field(god_inc),
                       number_field(col::str_num, 4), text_field(vfo, 20)});

    const auto add = [&](const Block& block, const QString& key, const QString& name) {
        // A heading has no key and is not looked up, so it starts from a new row.
        const Row row = carried_row(table, key.isEmpty() ? std::nullopt : old.find({key}));
        // The size already includes the new row, so numbering starts at 1 and runs on through the
        // blocks, headings included.
        row[col::id] = int(table.size());
        row[col::str_num] = int(table.size());
        row[form_num] = key;
        row[form_name] = name;
        row[col::calc_mark] = key.isEmpty();
        row[vfo] = block.vfo;
        return row;
    };
    for (const Block& block : blocks) {
        if (block.heading) add(block, {}, block.heading);
        for (const FormRow* form : forms_under(forms, block.root)) {
            const Row row = add(block, form->form_num, form->form_name);
            row[form_stat] = form->form_stat();
            row[exp_stat] = form->exp_stat();
            // The inclusion flags are computed anew from the station's organisation type and
            // budget kind, so earlier values of these three are not kept.
            row[form_inc] = has_status(form->form_stat(), settings.orgtyp_bas, settings.vidbud_bas);
            row[exp_inc] = has_status(form->exp_stat(), settings.orgtyp_bas, settings.vidbud_bas);
            row[god_inc] = row[form_inc];
        }
    }
    // The table is stored only when complete, after the old rows have been used.
    folder.transact([&](Transaction& change) { change.create(klassot, table); });
}

}  // namespace zelmina

/*
 * Works out which organisations and which parts of a form a set of rows covers, and records one
 * time for each of them. parts_of() says how a form splits, stamp_rows() builds one record per
 * organisation and part, and new_stamps() removes repeats and sets the time. f_data_mdk() merges
 * the result into the stored table within a transaction, and stamp_copy() merges it into a table
 * in memory. Both touch only the column of the given kind in a record that exists, so its other
 * stamps remain for comparison.
 */
#include "app/status_stamps.h"

#include "app/context.h"
#include "app/form_list.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr QStringView data_mdk = u"data_mdk";
constexpr TextColumn form_num{u"form_num"}, form_name{u"form_name"}, kodform{u"kodform"}, org_name{u"org_name"};
constexpr TextColumn f_chet{u"f_chet"}, dk{u"dk"};
constexpr IntColumn rasdeln{u"rasdeln"};
// In the order of Stamp, whose values start at 1: stamp_column() takes `imported`, 4, to index 3,
// `dt_imp`. A new kind needs its column at the matching place.
constexpr std::array stamp_columns{TimeColumn{u"dt_save"}, TimeColumn{u"dt_mdk"}, TimeColumn{u"dt_mdksv"},
                                   TimeColumn{u"dt_imp"},  TimeColumn{u"dt_zip"}, TimeColumn{u"dt_krist"},
                                   TimeColumn{u"dt_keys"}};

// What one table of a form is stamped as: a whole, or its accounts, sides or sections one by one.
struct Parts {
    // The columns that tell the parts apart; `number` turns their values into the `form_num` of
    // the stamp.
    Columns columns;
    std::function<QString(ConstRow)> number;
    QString name;  // empty: each part's own
};

Parts parts_of(const FormRow& form) {
    // A copy, because the functions returned below capture it and outlive this call. For code 125,
    // section 2 and side 1 the number is "125.2_1" by section and side, and "125_2" by section
    // alone.
    const QString code = form.kodform;
    switch (form.handling.stamps) {
        case FormHandling::Stamps::by_account:
            return {{f_chet}, [](ConstRow row) { return row[f_chet].trimmed(); }, "ф. " + code};
        case FormHandling::Stamps::by_section_and_side:
            return {
                {rasdeln, dk},
                [=](ConstRow row) { return QString("%1.%2_%3").arg(code).arg(row[rasdeln]).arg(row[dk].trimmed()); },
                {}};
        case FormHandling::Stamps::by_section:
            return {
                {rasdeln}, [=](ConstRow row) { return QString("%1_%2").arg(code).arg(row[rasdeln]); }, "ф. " + code};
        case FormHandling::Stamps::whole: break;
    }
    return {{}, [key = form.form_num](ConstRow) { return key; }, form.form_name};
}

// A package may give an INN without the budget's code before it.
const Organisation* owner_by_inn(const Context& context, const Organisations& directory, ConstRow row) {
    // The INN is tried as it stands first; only if that finds nobody is the budget's code put
    // before it. Null when neither is listed in the directory.
    const Organisation* owner = directory.find(row[col::inn], row[col::plat_mark]);
    return owner ? owner : directory.find(context.KodB() + row[col::inn].trimmed(), row[col::plat_mark]);
}

Table stamp_rows(const Context& context, const FormRow& form, const Table& rows, const StampOptions& options) {
    const bool by_inn = options.by_inn || !rows.has(col::org_id);
    Table stamps = empty_stamps();
    // Rows with neither `org_id` nor `inn` name no organisation, so nothing is stamped and
    // f_data_mdk() returns false.
    if (by_inn && !rows.has(col::inn)) return stamps;

    const auto& first = options.exported_first;
    const bool as_administrator =
        first && one_of(context.OrgType(), OrganisationType::administrator, OrganisationType::chief_administrator) &&
        context.is_consolidating(first->inn);
    const std::vector<int> ids = by_inn ? std::vector<int>{} : rows.values(col::org_id);
    const auto& own = options.owner;
    // The given owner is used only if every row carries its id; one row of another organisation
    // brings the directory back in.
    const bool all_own = own && !by_inn && std::ranges::all_of(ids, [&](int id) { return id == own->id; });
    std::optional<Organisations> directory;
    // An INN may be looked up in two spellings, so that way needs the whole directory; ids are
    // known beforehand and limit what is read.
    if (!all_own) directory.emplace(by_inn ? Organisations(context.folder()) : Organisations(context.folder(), ids));
    const Parts parts = parts_of(form);
    // One sample for each organisation and part, so the loop does its lookups once per stamp and
    // not once per row.
    const Table samples =
        rows.distinct((by_inn ? Columns{col::inn, col::plat_mark} : Columns{col::org_id}) + parts.columns);
    for (ConstRow row : samples) {
        const Organisation* owner = all_own  ? &*own
                                    : by_inn ? owner_by_inn(context, *directory, row)
                                             : directory->find(row[col::org_id]);
        if (!owner || !owner->listed()) continue;
        // An administrator's own rows go out under the consolidating organisation's INN and name,
        // but keep their own `plat_mark`.
        const Organisation& named = as_administrator && owner->inn == context.inn() ? *first : *owner;
        const QString number = parts.number(row);
        // Null when the form list has no entry of that number; the name then comes from the form
        // itself.
        const FormRow* part = context.forms().find(number);
        stamps.append({{col::inn, named.inn},
                       {col::plat_mark, owner->plat_mark},
                       {org_name, named.org_name},
                       {form_num, number},
                       {form_name, parts.name.isEmpty() ? (part ? *part : form).form_name : parts.name},
                       {kodform, form.kodform},
                       {col::month_n, context.ReportMonth()}});
    }
    return stamps;
}

// What identifies a record, both among new stamps and in the stored table.
const Columns key{col::inn, col::plat_mark, form_num};

Table new_stamps(const Context& context, Stamp kind, const FormRow& form, const Table& rows,
                 const StampOptions& options) {
    // Different samples can end in one key, as when account numbers differ only in blanks around
    // them, so repeats are removed here. The merging below relies on keys being unique.
    Table stamps = stamp_rows(context, form, rows, options).distinct(key);
    stamps.fill(stamp_column(kind), options.time.isValid() ? options.time : context.clock().now());
    return stamps;
}

}  // namespace

Table empty_stamps() {
    Table table{text_field(col::inn, 12), text_field(col::plat_mark, 20), text_field(form_num, 20)};
    for (const TimeColumn& column : stamp_columns) table.add_column(date_time_field(column));
    table.add_columns(
        {integer_field(col::month_n), text_field(kodform, 20), text_field(form_name, 254), text_field(org_name, 254)});
    return table;
}

TimeColumn stamp_column(Stamp kind) {
    return stamp_columns.at(std::size_t(kind) - 1);
}

bool f_data_mdk(const Context& context, Stamp kind, const FormRow& form, const Table& rows,
                const StampOptions& options) {
    // Built before the transaction: with nothing to stamp, the table is neither created nor
    // cleared of other months.
    Table stamps = new_stamps(context, kind, form, rows, options);
    if (stamps.empty()) return false;

    context.folder().transact([&](Transaction& change) {
        if (!context.folder().has(data_mdk)) change.create(data_mdk, empty_stamps());
        // Records of other months must go before the update, as the key holds no month and an old
        // record would otherwise be taken for this month's.
        change.erase(data_mdk, {.month = context.ReportMonth(), .other_months = true});

        const Lookup fresh(stamps, key);
        // The table has a stamp for each organisation and form: the records of the same INN are found through the
        // folder's index, and the rest of the key is tested in those few.
        QSet<QString> fresh_inns;
        for (ConstRow stamp : stamps) fresh_inns.insert(stamp[col::inn]);
        const auto may_be_stamped_again = [&](ConstRow row) { return fresh_inns.contains(row[col::inn]); };
        const Selection same_inns{.inns = std::vector<QString>(fresh_inns.begin(), fresh_inns.end()),
                                  .where = may_be_stamped_again,
                                  .tested = {col::inn}};
        change.update(data_mdk, same_inns, [&](Row row) {
            const Key stamped = row.key(key);
            const auto found = fresh.find(stamped);
            if (!found) return;
            // The names are refreshed along with the time, since the organisation or form may have
            // been renamed since the last stamp.
            row.assign(*found, {form_name, org_name, stamp_column(kind)});
            // What has found its record leaves the list, so that the append below adds only the
            // stamps that had none and makes no duplicates.
            stamps.erase_if([&](ConstRow stamp) { return stamp.key(key) == stamped; });
        });
        change.append(data_mdk, stamps);
    });
    return true;
}

void stamp_copy(Table& copy, const Context& context, Stamp kind, const FormRow& form, const Table& rows,
                const StampOptions& options) {
    // Built once, before rows are appended: the new stamps have distinct keys, so none needs to
    // find a row added in this loop. Unlike f_data_mdk(), this leaves rows of other months in
    // place.
    const Lookup earlier(copy, key);
    for (const Table stamps = new_stamps(context, kind, form, rows, options); ConstRow stamp : stamps) {
        if (const auto found = earlier.find(stamp.key(key))) {
            copy[found->index()].assign(stamp, {form_name, org_name, stamp_column(kind)});
        } else {
            copy.append(stamp);
        }
    }
}

}  // namespace zelmina

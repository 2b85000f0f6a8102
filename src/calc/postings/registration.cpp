// Organisations that first appear in postings.

#include "calc/columns.h"
#include "calc/postings/preparation.h"
#include "calc/postings/readings.h"
#include "calc/scheme_options.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using namespace post;

constexpr int inn_length = 12;
const QString transfers = "МБТ";

// Both sources of names start from this layout, so that their rows can be appended to one another
// even when one has none.
Table no_organisations() {
    return {text_field(col::inn, inn_length), text_field(col::plat_mark, 30), text_field(col::org_name, 254),
            text_field(col::full_name, 254), text_field(krn, 10)};
}

// Gives an entry for each different non-empty `grbs` in `q01`, but only when the option is set. A
// code that `ved_cl` lacks still gets its entry, with an empty name.
Table chief_administrators(const FillerRun& run) {
    Table named = no_organisations();
    if (!run.option(u"ndnk", scheme_col::voc_adm)) return named;
    const Table ved_cl = run.context.folder().read(u"ved_cl");
    for (const QString& code : run.q01.summed_by({grbs}).values(grbs)) {
        if (code.isEmpty()) continue;
        named.append({{col::inn, code},
                      {col::plat_mark, transfers},
                      {col::org_name, ved_cl.first(col::ved_name, equals(col::ved, code)).value_or("")},
                      {krn, "0"}});
    }
    return named;
}

// The result is remembered under `q01` alone, so this must read nothing else of the run; any
// further input has to join that key.
Table owners(const FillerRun& run) {
    Table named = no_organisations();
    // A posting that has both codes yields two entries, one with `krn` and one with the INN, and
    // both codes land in the INN column.
    for (const TextColumn& code : {krn, col::inn}) {
        for (const Table found = run.q01.summed_by({code, korg, org, col::plat_mark}); ConstRow owner : found) {
            if (owner[code].isEmpty() || owner[col::plat_mark].isEmpty()) continue;
            named.append({{col::inn, owner[code].trimmed()},
                          {col::plat_mark, owner[col::plat_mark]},
                          {col::org_name, owner[korg]},
                          {col::full_name, owner[org]}});
        }
    }
    return named;
}

// An organisation is known by its INN and `plat_mark` together: an INN already in the directory
// under another mark still counts as missing.
Table missing_from(const Organisations& directory, const Table& named) {
    return named.distinct({col::inn, col::plat_mark}).filter([&](ConstRow row) {
        return !directory.find(row[col::inn], row[col::plat_mark]);
    });
}

void add_transfers_kind(Transaction& change) {
    Table kinds = change.read(u"org_vbd");
    if (kinds.any(equals(col::plat_mark, transfers))) return;
    // Drops the rows just read, so that the append adds the new kind alone and not a second copy
    // of the others.
    kinds.clear();
    kinds.append({{col::plat_mark, transfers},
                  {col::k_name, "Межбюджетные трансферты"},
                  {vbd, "1"},
                  {vbdi, "1"},
                  {vbdp, "0"},
                  {ot_form, "0503127"}});
    change.append(u"org_vbd", kinds);
}

}  // namespace

void register_organisations(FillerRun& run) {
    Table named = chief_administrators(run);
    // Every form of a calculation looks for the same owners in the same postings.
    named.append(TurnoverReadings::remembered<Table>({u"owners named by the postings"_s, {run.q01}, {}, {}},
                                                     [&] { return owners(run); }));
    // Most of the work ends here without a transaction when the run's directory already has them
    // all.
    if (missing_from(run.organisations, named).empty()) return;

    YearFolder& folder = run.context.folder();
    folder.transact([&](Transaction& change) {
        // Another station may have added some since the directory was read.
        const Table added = change.append(u"org", missing_from(Organisations(folder), named));
        // Looks at the rows really added, so the kind is written in the same transaction as the
        // first organisation that needs it.
        if (added.any(equals(col::plat_mark, transfers))) add_transfers_kind(change);
    });
    // The run still holds what it read before the transaction. Both are loaded again, since the
    // kinds may have grown along with the directory.
    run.organisations = Organisations(folder);
    run.kinds = SupportKinds(folder);
}

}  // namespace zelmina

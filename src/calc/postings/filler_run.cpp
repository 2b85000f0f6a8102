/*
 * Normalises the request that a calculation starts from and answers the fillers' lookups:
 * organisation ids, schemes and options, names for conditions, saved rows. Reads of base tables go
 * through the year folder and then through `staged`, so a filler sees what an earlier one replaced
 * although nothing has been written yet. Postings themselves are not read here; has_own_postings()
 * needs `q255` to be filled first.
 */
#include "calc/postings/filler_run.h"

#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "expr/expression.h"
#include "storage/year_folder.h"

namespace zelmina {

FillerRun::FillerRun(const Context& workplace, const FillerRequest& request)
    : FillerRequest(request), context(workplace), organisations(context.folder()), kinds(context.folder()) {
    // Later comparisons are exact, so the request is brought to one form here: " 0503127M "
    // becomes "0503127m". `grinn` is never left to the fillers to work out: an empty `finn` falls
    // back to the INN of the settings.
    fali = fali.trimmed().toLower();
    finn = finn.trimmed().toUpper();
    fplat = fplat.trimmed();
    grinn = finn.isEmpty() ? context.inn() : finn;
    grkrn = context.KodB();
    plat_mark1 = kinds.b_plat_mark();
}

int FillerRun::org_id(QStringView inn, QStringView plat_mark) const {
    const Organisation* found = organisations.find(inn.trimmed(), plat_mark.trimmed());
    return found ? found->id : 0;
}

bool FillerRun::has_own_postings() const {
    return q255.any({col::inn}, [&](ConstRow posting) { return posting[col::inn].trimmed() == finn; });
}

Table FillerRun::with_organisations(Table rows, const QString& plat_mark) const {
    rows.add_columns({integer_field(col::org_id), integer_field(col::month_n)});
    rows.fill(col::month_n, month);
    for (Row row : rows) {
        row[col::org_id] = org_id(row[col::inn], plat_mark.isEmpty() ? QString(row[col::plat_mark]) : plat_mark);
    }
    // org_id() gives 0 for an INN and kind that the directory lacks, and such rows must not reach
    // a base table.
    return rows.filter([](ConstRow row) { return row[col::org_id] != 0; });
}

const Table& FillerRun::table(QStringView name) const {
    const auto known = tables_.find(name.toString());
    // A std::map does not move its elements, so references handed out earlier stay valid while
    // further tables are read.
    if (known != tables_.end()) return known->second;
    // The folder keeps it while the stored file is unchanged, so the forms of a calculation read it once.
    return tables_[name.toString()] = context.folder().read(name, {.remembered = true});
}

bool FillerRun::option(QStringView name, const FlagColumn& option, int section) const {
    return option_of(table(name), option, section);
}

Names FillerRun::condition_names(const QString& digits) const {
    Names names = context.names();
    names.set(u"cur_mon"_s, Value(month));
    names.set(u"grmes"_s, Value(month_text(month)));
    names.set(u"grgod1"_s, Value(QString::number(context.year())));
    names.set(u"cur_org"_s, Value(orgid()));
    names.set(u"cur_inn"_s, Value(finn));
    names.set(u"cur_plat"_s, Value(fplat));
    names.set(u"vvi"_s, Value(digits));
    names.set(u"r30406"_s, Value(r30406.toString()));
    names.set(u"r40103"_s, Value(u"40130000"_s));
    return names;
}

Table FillerRun::saved(QStringView table, const Selection& selection) const {
    // The staged rows are laid over the stored ones, with the same selection for both.
    return staged.over(table, context.folder().read(table, selection), selection);
}

void FillerRun::replace(QStringView table, const Selection& selection, const Table& rows) {
    // Starting from the stored table's structure gives the staged rows its fields. Without `rows`
    // the selection is replaced by nothing, that is, deleted.
    Table stored = context.folder().structure(table);
    stored.append(rows);
    staged.replace(table, selection, stored);
}

std::vector<int> organisations_of(const Table& rows) {
    return rows.select({col::org_id}).sum_by({col::org_id}).values(col::org_id);
}

}  // namespace zelmina

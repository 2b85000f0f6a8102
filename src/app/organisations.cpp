/*
 * Turns the directories `org`, `org_sv` and `org_vbd` of a year folder into lists in memory and
 * answers questions about them by searching from the front. The key texts are trimmed once on
 * loading, so the searches trim just their argument. Both public constructors of the organisations
 * lead to the private one, which also fetches `innsv` from `org_sv`. The pointers that the
 * searches return point into these lists and die with them. The section of expenses is looked up
 * in the tables themselves.
 */
#include "app/organisations.h"

#include "app/lookups.h"
#include "app/record.h"
#include "base/error.h"

namespace zelmina {
namespace {

// `innsv` is absent because it is no value of `org`: the private constructor fills it from
// `org_sv`.
const Members<Organisation> organisation_members{{u"id", &Organisation::id},
                                                 {u"inn", &Organisation::inn},
                                                 {u"plat_mark", &Organisation::plat_mark},
                                                 {u"org_name", &Organisation::org_name},
                                                 {u"full_name", &Organisation::full_name},
                                                 {u"krn", &Organisation::krn},
                                                 {u"inn_sort", &Organisation::inn_sort},
                                                 {u"tipu", &Organisation::tipu},
                                                 {u"tipuk", &Organisation::tipuk},
                                                 {u"inn_kontr", &Organisation::inn_kontr},
                                                 {u"kod_ppp", &Organisation::kod_ppp},
                                                 {u"okato", &Organisation::okato},
                                                 {u"lic_ch", &Organisation::lic_ch},
                                                 {u"exp_kr", &Organisation::exp_kr},
                                                 {u"iskl_ras", &Organisation::iskl_ras},
                                                 {u"sv_id", &Organisation::sv_id}};

const Members<SupportKind> kind_members{
    {u"plat_mark", &SupportKind::plat_mark}, {u"vbd", &SupportKind::vbd},         {u"vbdi", &SupportKind::vbdi},
    {u"vbdp", &SupportKind::vbdp},           {u"ot_form", &SupportKind::ot_form}, {u"ot_form1", &SupportKind::ot_form1},
    {u"k_name", &SupportKind::k_name},       {u"v_bch", &SupportKind::v_bch},     {u"i_bch", &SupportKind::i_bch}};

std::vector<SupportKind> default_kinds() {
    std::vector<SupportKind> kinds;
    // In the order of Funding.
    for (const char* name : {"БД", "ПДД", "ВР", "ГМЗ", "СИЦ", "БИ", "ОМС"}) {
        SupportKind& kind = kinds.emplace_back();
        kind.plat_mark = name;
        // The size already counts the new element, so "БД" gets 1 and "ОМС" 7, the values of
        // Funding. A name moved within the list would change its digit.
        kind.vbd = kind.vbdi = QString::number(kinds.size());
    }
    return kinds;
}

// The directories are read for each of hundreds of organisations of a batch: the station keeps them.
Table directory(const YearFolder& folder, QStringView table) {
    return read_if_present(folder, table, {.remembered = true});
}

Table with_ids(const Table& rows, const std::vector<int>& ids) {
    // The set spares a scan of `ids` for each row. A number without a row is passed over silently,
    // and a repeated one does not repeat its row.
    return rows.filter(
        [wanted = QSet<int>(ids.begin(), ids.end())](ConstRow row) { return wanted.contains(row[col::id]); });
}

// Null when nothing passes the test; among several matches the first in table order wins. The
// pointer holds as long as the vector is neither changed nor destroyed.
template <class Item>
const Item* first_of(const std::vector<Item>& items, const auto& test) {
    const auto found = std::ranges::find_if(items, test);
    return found == items.end() ? nullptr : &*found;
}

}  // namespace

Organisations::Organisations(const YearFolder& folder) : Organisations(folder, directory(folder, u"org")) {}

// Filters before the records are built, so that the search of `org_sv` also runs just for the
// wanted rows.
Organisations::Organisations(const YearFolder& folder, const std::vector<int>& ids)
    : Organisations(folder, with_ids(directory(folder, u"org"), ids)) {}

Organisations::Organisations(const YearFolder& folder, const Table& rows)
    : all_(read_records(rows, organisation_members)) {
    const Table levels = directory(folder, u"org_sv");
    for (Organisation& organisation : all_) {
        organisation.inn = organisation.inn.trimmed();
        organisation.plat_mark = organisation.plat_mark.trimmed();
        organisation.krn = organisation.krn.trimmed();
        // Zero refers to no row, and `innsv` stays empty; it is empty as well when `org_sv` has no
        // row of that number.
        if (organisation.sv_id == 0) continue;
        organisation.innsv = levels.first(col::inn, equals(col::id, organisation.sv_id)).value_or("").trimmed();
    }
}

const Organisation* Organisations::find(int id) const& {
    return first_of(all_, [&](const Organisation& one) { return one.id == id; });
}

const Organisation* Organisations::find(QStringView inn, QStringView plat_mark) const& {
    return first_of(all_, [&](const Organisation& one) {
        return one.inn == inn.trimmed() && one.plat_mark == plat_mark.trimmed();
    });
}

Organisation Organisations::at(int id) const {
    if (const Organisation* organisation = find(id)) return *organisation;
    throw Error(QString("В справочнике организаций нет записи с номером %1.").arg(id));
}

std::vector<Organisation> Organisations::with_inn(QStringView inn) const {
    std::vector<Organisation> found = all_;
    std::erase_if(found, [&](const Organisation& one) { return one.inn != inn.trimmed(); });
    return found;
}

bool SupportKind::makes(QStringView form) const {
    return occurs(form, ot_form) || occurs(form, ot_form1);
}

// The defaults apply where the table is missing; an `org_vbd` without rows gives no kinds at all.
SupportKinds::SupportKinds(const YearFolder& folder)
    : all_(folder.has(u"org_vbd") ? read_records(directory(folder, u"org_vbd"), kind_members) : default_kinds()) {
    for (SupportKind& kind : all_) {
        kind.plat_mark = kind.plat_mark.trimmed();
        kind.vbd = kind.vbd.trimmed();
        // Needs `vbd` trimmed first: a kind that lists no account digits admits just its own.
        if (is_blank(kind.vbdi)) kind.vbdi = kind.vbd;
    }
}

const SupportKind* SupportKinds::find(QStringView plat_mark) const& {
    return first_of(all_, [&](const SupportKind& kind) { return kind.plat_mark == plat_mark.trimmed(); });
}

QString SupportKinds::vbd(QStringView plat_mark) const {
    const SupportKind* kind = find(plat_mark);
    return kind ? kind->vbd : QString();
}

QString SupportKinds::plat_mark(Funding funding) const {
    // Goes by the digit, not the name, so a folder may name its kinds differently: with the
    // defaults Funding::state_assignment is 4 and gives "ГМЗ".
    const auto* found =
        first_of(all_, [&](const SupportKind& kind) { return Decimal::leading(kind.vbd) == int(funding); });
    return found ? found->plat_mark : QString();
}

QString section_of_expenses(const YearFolder& folder, int org_id) {
    return section_of_expenses(read_if_present(folder, u"org"), read_if_present(folder, u"rasdel"), org_id);
}

QString section_of_expenses(const Table& directory, const Table& sections, int org_id) {
    const auto own = directory.find(equals(col::id, org_id));
    // No row of the organisation, no value and a zero all mean that it has no section; a number
    // that `rasdel` lacks ends in the same empty text.
    const int section = own ? own->get(IntColumn(u"rasd_id")).value_or(0) : 0;
    if (section == 0) return {};
    return sections.first(TextColumn(u"rasd"), equals(col::id, section)).value_or(QString()).trimmed();
}

}  // namespace zelmina

// The organisation directory and its companions.

#include "dictionaries/catalogs/pick_lists.h"
#include "dictionaries/stored_rows.h"
#include "table/lookup.h"

namespace zelmina::catalogs {
namespace {

// Defines four linked catalogs: the directory org, the requisites org_rek, the consolidation level
// list org_sv and the kinds of financial support org_vbd. The directory picks its kind from
// org_vbd and its level from org_sv, and org_sv in turn refers back to org through sv_id. The
// directory may hold an INN several times, once for each kind of support, whereas the requisites
// are keyed by INN alone. perenos_rek bridges that difference each time before org_rek is opened.
constexpr TextColumn vbd{u"vbd"};  // the digit of a kind of financial support
constexpr TextColumn okato{u"okato"};
// Named here because perenos_rek copies it, like okato, from the directory into new requisites
// under the same column name.
constexpr TextColumn kod_ppp{u"kod_ppp"};  // chapter code

Catalog voc_org() {
    // The kind is part of the key of org, so it can be picked only while a record is being
    // created.
    const PickList kinds{.table = "org_vbd", .code = col::plat_mark, .name = col::k_name, .only_when_creating = true};
    // The fourth column, sv_id, receives the id of the chosen row; voc_sv declares the matching
    // reference from the other side.
    const PickList levels{"org_sv", col::inn, col::org_name, voc::sv_id};
    // Compares the first 50 characters of the short name, then the kind of support. Shorter names
    // are used whole, and names that agree in those 50 characters are ordered by plat_mark alone.
    const auto by_name = [](ConstRow row) { return Key{row[col::org_name].left(50), row[col::plat_mark]}; };
    return {
        .table = "org",
        .key = {col::plat_mark, col::inn},
        .order = {col::inn, col::plat_mark},
        .columns =
            {
                text(u"inn", u"ИНН/Код бюджета", 100).fixed().read_only(),
                text(u"plat_mark", u"Вид финансового обеспечения", 100).fixed().read_only().picked_from(kinds),
                text(u"org_name", u"Краткое наименование", 150).fixed(),
                text(u"full_name", u"Полное наименование", 200),
                pick_mark(),
                text(u"krn", u"Признак консолидации", 50),
                text(u"inn_sort", u"Код бюджета", 50),
                text(u"tipu", u"Тип учреждения", 50)
                    .one_of({{"", ""}, {"А", "автономные"}, {"Б", "бюджетные"}, {"К", "казенные"}}),
                text(u"tipuk", u"Тип учреждения Кейсистемс", 50)
                    .one_of({{"", ""},
                             {"А", "Автономный"},
                             {"Б", "Бюджетный"},
                             {"К", "Казенный"},
                             {"С", "Сводный"},
                             {"И", "Иные"},
                             {"Г", "ГРБС ГАД ГАИФ"},
                             {"Р", "РБС"}}),
                text(u"ved", u"ГРБС", 50).read_only().picked_from(ved_list),
                text(u"rasd", u"Р, Пр", 50).read_only().picked_from(rasd_list),
                text(u"cst", u"ЦСР", 88).read_only().picked_from(cst_list),
                text(u"vid", u"ВР", 50).read_only().picked_from(vid_list),
                text(u"sv_inn", u"Вид бюджета / Сводный ИНН", 100).read_only().picked_from(levels),
                text(u"inn_kontr", u"ИНН контрагента по конс. расчетам", 80),
                text(u"kod_ppp", u"ППП", 80),
                text(u"okato", u"ОКТМО", 80),
                check(u"iskl_ras", u"Не выполнять расчет", 50),
            },
        .options = {option(u"voc_sort", u"Сортировать по краткому наименованию").kept().sorts_by(by_name)},
        .totals_switch = false,
        .tools = {true, true, true, Copying::optional, Purge::reports_of_organisation},
        .update = {.from_last_year = true},
        .references = {{.theirs = {col::org_id}, .ours = {col::id}}},
        .transfer = YearTransfer{.while_records_at_most = 0},
    };
}

// The requisites have one row for each INN of the directory.
void perenos_rek(Transaction& change) {
    // The same trimmed key is used for both tables, so blanks around an INN do not make a known
    // organisation look new.
    const auto by_inn = [](ConstRow row) { return trimmed_key(row, {col::inn}); };
    // An INN with two kinds of support has two rows in org; distinct leaves one, so it cannot get
    // two rows of requisites.
    const Lookup directory(change.read(u"org").distinct(by_inn), by_inn);
    rewrite(change, "org_rek", [&](Table& requisites) {
        // Only live rows count as known: an organisation whose requisites were all deleted gets a
        // new row. The lookup is built before the loop below marks more rows, which does no harm,
        // as those INNs are not in the directory and are not asked for again.
        const Lookup known(requisites.filter(is_live), by_inn);
        for (Row row : requisites) {
            // The row is marked and not removed, so the loop over the table is not disturbed.
            if (!directory.contains(by_inn(row))) row[record_deleted] = true;
        }
        for (ConstRow organisation : directory.table()) {
            // Existing requisites are left untouched, so what the user has typed there is not
            // overwritten by a later change in the directory.
            if (known.contains(by_inn(organisation))) continue;
            // Only four fields come from the directory; the signatories and the other codes start
            // out unfilled. Appending is possible here because the loop runs over the directory
            // and not over the requisites.
            requisites.append().assign(organisation, {col::inn, col::full_name, okato, kod_ppp});
        }
    });
}

Catalog voc_org_rek() {
    // okato is listed twice with different titles, ОКАТО until 2013 and ОКТМО from 2014. The two
    // ranges must meet without overlapping, so that a year shows the field once.
    const CatalogColumns codes{
        text(u"kod_budp", u"Код бюджето - получателя в Кейсистемс", 80),
        text(u"kpp", u"* КПП", 80),
        text(u"okpo", u"ОКПО", 80),
        text(u"okato", u"ОКАТО", 80).until_year(2013),
        text(u"okato", u"ОКТМО", 80).from_year(2014),
        text(u"kod_ppp", u"Глава по БК", 50),
    };
    const CatalogColumns signatories{
        text(u"priznak", u"* Признак подписи ", 50)
            .one_of({{"", ""}, {"1", "Руководитель"}, {"2", "Уполномоченный представитель"}}),
        text(u"famil1", u"* Фамилия руководителя ", 80),
        text(u"name1", u"* Имя руководителя", 80),
        text(u"zelmec1", u"Отчество руководителя", 80),
        text(u"famil2", u"* Фамилия главного бухгалтера", 80),
        text(u"name2", u"* Имя главного бухгалтера", 80),
        text(u"zelmec2", u"Отчество главного бухгалтера", 80),
        text(u"famil3", u"* Фамилия руководителя фин.-эконом. службы", 80),
        text(u"name3", u"* Имя руководителя фин.-эконом. службы", 80),
        text(u"zelmec3", u"Отчество руководителя фин.-эконом. службы", 80),
        text(u"tel1", u"Телефон руководителя", 80),
        text(u"tel2", u"Телефон главного бухгалтера", 80),
        text(u"tel3", u"Телефон руководителя фин.-эконом. службы", 80),
        text(u"mail1", u"E-mail руководителя", 80),
        text(u"mail2", u"E-mail главного бухгалтера", 80),
        text(u"mail3", u"E-mail руководителя фин.-эконом. службы", 80),
    };
    YearTransfer blanks{.kind = YearTransfer::Kind::fill_blanks};
    // Takes the names from the column lists themselves, so a field added to either list is carried
    // over from year to year without further work. The columns of `subject` stay out of the
    // transfer: INN, full name, subject code and sorting.
    for (const CatalogColumn& column : codes + signatories) blanks.columns.push_back(column.name());

    const CatalogColumns subject{
        text(u"inn", u"* ИНН", 100).fixed().read_only(),
        text(u"full_name", u"* Полное наименование", 200),
        text(u"tipuch", u"Код субъекта бюджетной отчетности", 80)
            .one_of({{"ПБС", "Получатель бюджетныx средств"},
                     {"АД", "Администратор доxодов бюджета"},
                     {"РБС", "Распорядитель бюджетныx средств"},
                     {"ГРБС", "Главный распорядитель бюджетныx средств"},
                     {"ГлАД", "Главный администратор доxодов бюджета"}}),
        number(u"sorti", u"Сортировка для перекрестных сводов", 81),
    };
    return {
        .table = "org_rek",
        .key = {col::inn},
        .order = {col::inn},
        .columns = subject + codes + signatories,
        .remark = "* отмечены поля, обязательные для заполнения",
        .totals_switch = false,
        .transfer = blanks,
        .before_opening = perenos_rek,
    };
}

// The id of a row here is what org stores as sv_id, and the reference ties the two together.
Catalog voc_sv() {
    return {
        .table = "org_sv",
        .key = {col::inn},
        .order = {col::inn},
        .columns =
            {
                text(u"inn", u"ИНН", 100),
                text(u"org_name", u"Краткое наименование", 230),
                text(u"zna", u"Вид бюджета", 100),
                text(u"kokr", u"Вид бюджета в Кейсистемс", 100),
                text(u"licc_ch", u"Лицевой счет", 100),
            },
        .totals_switch = false,
        .tools = all_record_tools,
        .references = {{"org", {voc::sv_id}, {col::id}}},
    };
}

// Rows are keyed by vbd, yet the directory picks by plat_mark and shows k_name. A change to
// plat_mark therefore matters to the organisations even though the key stays the same.
Catalog voc_vbd() {
    return {
        .table = "org_vbd",
        .key = {vbd},
        .order = {vbd},
        .columns =
            {
                text(u"plat_mark", u"Вид финансового обеспечения", 100),
                text(u"vbd", u"Код ВФО", 50),
                text(u"vbdi", u"Исходный код", 50),
                text(u"vbdp", u"Условие расчета", 30).fixed(),
                text(u"ot_form", u"Отчетные формы", 200),
                text(u"ot_form1", u"Отчетные формы", 200),
                text(u"k_name", u"Наименование ВФО", 200),
            },
        .totals_switch = false,
        .shapes_form_list = true,
    };
}

}  // namespace

Catalogs organisations() {
    return {voc_org(), voc_org_rek(), voc_sv(), voc_vbd()};
}

}  // namespace zelmina::catalogs

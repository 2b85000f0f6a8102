/*
 * Gathers the short texts that identify an organisation, its signatories and its founder on
 * printed workbooks. The organisation's come from its row of a table of the year folder, the
 * founder's and the title of the finance head from the settings. Nothing is kept between calls.
 */
#include "output/requisites.h"

#include "app/folder_paths.h"
#include "app/lookups.h"
#include "storage/paths.h"

namespace zelmina {

Requisites requisites_of(const YearFolder& folder, const QString& inn) {
    const Table org_rek = read_if_present(folder, u"org_rek");
    // The column is trimmed but `inn` is not, so it has to come without spaces around it.
    const auto found = org_rek.find([&](ConstRow row) { return row[TextColumn(u"inn")].trimmed() == inn; });
    if (!found) return {};

    const auto text = [&](const QString& column) { return found->get(TextColumn(column)).value_or("").trimmed(); };
    // Empty parts leave no stray dots: "Иванов", "Иван" and an empty third column give "Иванов
    // И.", and three empty columns give an empty text.
    const auto person = [&](QChar number) {
        QStringList parts{text(u"famil"_s + number)};
        for (const QString& name : {text(u"name"_s + number), text(u"zelmec"_s + number)}) {
            if (!name.isEmpty()) parts << name.left(1) + u'.';
        }
        return parts.join(u' ').trimmed();
    };
    // Filled by position, so persons 1, 2 and 3 must match the order head, accountant,
    // finance_head in the struct.
    return {person(u'1'), person(u'2'), person(u'3'), text("kod_ppp"), text("okato"), text("okpo"), text("tipuch")};
}

QString finance_head_title(const Membud& settings) {
    return is_blank(settings.fin_) ? u"Руководитель финансово-экономической службы"_s : settings.fin_;
}

std::map<int, QString> founder_texts(const Membux& settings) {
    return {
        {15, settings.name1_bux}, {16, settings.name2_bux}, {20, settings.okato_bux}, {21, settings.okpo_bux},
        {22, settings.ved_bux},   {29, settings.name3_bux}, {30, settings.name4_bux}, {31, settings.ogrn_bux},
        {32, settings.inn_bux},   {33, settings.kpp_bux},   {34, settings.podp2_bux}, {35, settings.podp1_bux},
        {36, settings.podp4_bux}, {37, settings.podp3_bux}, {38, settings.podp5_bux},
    };
}

QString template_folder(const Context& context) {
    return resolve_path(context.WorkDir(), "templ_" + two_digits(context.year()));
}

}  // namespace zelmina

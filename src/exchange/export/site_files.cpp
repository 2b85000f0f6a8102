#include "exchange/export/site_files.h"

#include <map>

#include "base/text.h"
#include "exchange/export/saved_export.h"
#include "exchange/package/layout.h"
#include "platform/xml.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// The layout of these files is the program's own. The root names the organisation, the period and the version:
//
//     <annualBalance form="0503130" inn="9801000023" name="Школа" year="2026" month="12" period="y" version="01"
//                    sender="9801000016">
//      <line part="b_0503130" kind="БД" code="10" bal_name="Основные средства" c3="1500.00" c4="0.00" ... />
//     </annualBalance>
//
// Each line carries the cells of its form's export table under their column names: its part, its kind of support,
// its line code, its texts as they are saved and its amounts with two decimals and a point. These columns are the
// root's, the line's kind and code, or nobody's business on the site.
constexpr std::array<QStringView, 7> not_cells{u"month_n",   u"inn", u"org_name", u"plat_mark",
                                               u"calc_mark", u"mdk", u"str_num"};

// The form's number without the prefix of a balance's parts: "b_0503130" is 0503130, and so is its certificate.
std::optional<int> site_form_of(const FormRow& form) {
    QStringView number = form.form_num;
    if (number.startsWith(u"b_") || number.startsWith(u"s_")) number = number.mid(2);
    for (const int site_form : site_forms) {
        const QString whole = u"0503%1"_s.arg(site_form);
        if (number == whole || number.startsWith(whole + u'_')) return site_form;
    }
    return std::nullopt;
}

QString cell_text(const Field& field, const Value& value) {
    if (const Decimal* number = value.get_if<Decimal>()) {
        return field.decimals > 0 ? number->to_string(2) : number->to_string(0);
    }
    return value.to_string().trimmed();
}

void write_line(const XmlNode& root, const QString& part, const Table& table, ConstRow row) {
    root.append_text(u"\n "_s);
    const XmlNode line = root.append_child(u"line"_s);
    line.set_attribute(u"part"_s, part);
    line.set_attribute(u"kind"_s, row[col::plat_mark].trimmed());
    if (table.has(col::str_num))
        line.set_attribute(u"code"_s, cell_text(table.field(col::str_num), row.value(col::str_num)));
    for (const Field& field : table.fields()) {
        const QString name = field.name.view().toString();
        if (std::ranges::count(not_cells, name) > 0) continue;
        const QString text = cell_text(field, row.value(field.name));
        if (!text.isEmpty()) line.set_attribute(name, text);
    }
}

}  // namespace

QString site_file_name(int form) {
    return u"annualBalanceF0503%1_№.xml"_s.arg(form);
}

Sent write_site_files(Context& context, const SiteExport& request) {
    const Preparation prepared =
        prepare_saved(context, export_format(ExportTarget::official_site),
                      {.inn = request.inn, .month = request.month, .wanted = [](const FormRow& form) {
                           return site_form_of(form).has_value();
                       }});
    Sent sent;
    for (const QString& failure : prepared.failures)
        sent.messages.push_back({"Не подготовлен отчет " + failure, "Ошибка"});

    // The parts of a form, in the order of the tree, go into its one file.
    std::map<int, std::vector<const PreparedForm*>> parts;
    for (const PreparedForm& form : prepared.forms) {
        if (!form.rows.empty()) parts[*site_form_of(form.form)].push_back(&form);
    }
    for (const int form : site_forms) {
        const auto of_form = parts.find(form);
        if (of_form == parts.end()) continue;
        const Table& first = of_form->second.front()->rows;
        XmlDocument document = XmlDocument::create(u"annualBalance"_s);
        const XmlNode root = document.root();
        root.set_attribute(u"form"_s, u"0503%1"_s.arg(form));
        root.set_attribute(u"inn"_s, request.inn.trimmed());
        root.set_attribute(u"name"_s, first.front()[package_col::org_name].trimmed());
        root.set_attribute(u"year"_s, QString::number(context.year()));
        root.set_attribute(u"month"_s, QString::number(request.month));
        root.set_attribute(u"period"_s, request.annual ? u"y"_s : u"m"_s);
        root.set_attribute(u"version"_s, request.version.trimmed());
        root.set_attribute(u"sender"_s, request.sender.trimmed());
        for (const PreparedForm* part : of_form->second) {
            for (ConstRow row : part->rows) write_line(root, part->form.form_num, part->rows, row);
        }
        root.append_text(u"\n"_s);
        const QString path = resolve_path(request.folder, site_file_name(form));
        document.save(path);
        sent.files << path;
    }
    if (sent.files.isEmpty()) {
        sent.messages.push_back({"Нет сохраненных отчетов для единого сайта за " + QString::number(request.month) +
                                     " месяц по ИНН " + request.inn.trimmed(),
                                 "Прерывание"});
        return sent;
    }
    sent.done = true;
    return sent;
}

}  // namespace zelmina

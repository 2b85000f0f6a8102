#include "base/error.h"
#include "exchange/xml/fintech.h"
#include "platform/xml.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

const QString tail = u" в xml-файле описания структуры отчета"_s;

XmlNode child_any_case(const XmlNode& node, const QString& name) {
    return node.child(name, Qt::CaseInsensitive);
}

QString required(const XmlNode& node, const QString& name) {
    if (const auto value = node.find_attribute(name)) return *value;
    throw Error(QString("у элемента %1 нет атрибута %2").arg(node.name(), name));
}

// The attributes of an element that the form needs, named as the description spells it.
std::vector<FintechAttribute> attributes_of(const XmlNode& node, const QString& name, bool may_be_empty) {
    if (!node.exists()) throw Error("Отсутствует узел " + name + tail);
    std::vector<FintechAttribute> read;
    for (const auto& [name, value] : node.attributes()) read.push_back({name, value.trimmed()});
    if (read.empty() && !may_be_empty) throw Error(QString("у элемента %1 нет атрибутов").arg(node.name()));
    return read;
}

FintechColumn column_of(const XmlNode& node) {
    for (const char* name : {"Num", "Name", "tablefieldname"}) {
        if (!node.find_attribute(name)) throw Error(QString("Ошибка при обработке поля %1").arg(name) + tail);
    }
    return {node.attribute("Num"), node.attribute("Name"), node.attribute("tablefieldname").trimmed(),
            node.find_attribute("showempty").has_value()};
}

FintechForm form_of(const XmlNode& node) {
    // What kind of form it is comes first: a form of neither kind is told so, whatever else it lacks.
    const XmlNode document = child_any_case(node, "document");
    const XmlNode signature = child_any_case(node, "signature");
    if (!document.exists() && !signature.exists())
        throw Error(node.find_attribute("code", Qt::CaseInsensitive).value_or(QString()) + "; Неизвестный тип формы");
    FintechForm form{.code = required(node, "Code"), .name = required(node, "Name")};
    form.kind = document.exists() ? FintechForm::Kind::document : FintechForm::Kind::signature;
    const XmlNode table = child_any_case(node, "table");
    if (!table.exists()) throw Error("Отсутствует узел table" + tail);
    form.table = required(table, "tablename").trimmed();
    if (!is_bare_file_name(form.table))
        throw Error(QString("имя таблицы «%1» — не имя файла в папке данных").arg(form.table));
    if (form.kind == FintechForm::Kind::signature) {
        form.signature = attributes_of(child_any_case(signature, "SignatureItem"), "SignatureItem", false);
        return form;
    }
    const XmlNode columns = child_any_case(node, "columns");
    if (!columns.exists()) throw Error("Отсутствует узел columns" + tail);
    for (const XmlNode& column : columns.children()) form.columns.push_back(column_of(column));
    if (form.columns.empty()) throw Error("Нет ни одного поля в узле columns" + tail);
    form.document = attributes_of(document, "document", true);
    form.data = attributes_of(child_any_case(document, "data"), "data", false);
    if (signature.exists()) {
        const auto table_name = signature.find_attribute("tablename", Qt::CaseInsensitive);
        if (!table_name) throw Error("у элемента Signature нет атрибута tablename");
        form.signature_table = table_name->trimmed();
        if (!is_bare_file_name(form.signature_table))
            throw Error(QString("имя таблицы «%1» — не имя файла в папке данных").arg(form.signature_table));
        form.signature = attributes_of(child_any_case(signature, "SignatureItem"), "SignatureItem", false);
    }
    return form;
}

}  // namespace

FintechDescription read_fintech_description(const QString& path) {
    if (!file_exists(path)) throw Error(QString("Отсутствует xml-файл описания структуры отчета (%1)").arg(path));
    const XmlDocument document = XmlDocument::load(path);
    const XmlNode root = document.root();
    FintechDescription read{.path = path};
    try {
        read.code = required(root, "Code");
        read.name = required(root, "Name");
    } catch (const Error& broken) {
        throw Error(QString("Описание отчета %1 не прочитано: %2.").arg(path, broken.message()));
    }
    const XmlNode forms = child_any_case(root, "Forms");
    if (!forms.exists() || forms.children().empty())
        throw Error(QString("Описание отчета %1 не прочитано: в нем нет форм (узел Forms).").arg(path));
    for (const XmlNode& form : forms.children()) {
        const auto code = form.find_attribute("Code");
        if (!code) throw Error(QString("Описание отчета %1 не прочитано: у формы нет атрибута Code.").arg(path));
        try {
            read.forms.push_back(form_of(form));
        } catch (const Error& broken) {
            throw Error(QString("Описание отчета %1 не прочитано: %2;%3").arg(path, *code, broken.message()));
        }
    }
    return read;
}

}  // namespace zelmina

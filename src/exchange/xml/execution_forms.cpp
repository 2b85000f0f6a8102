#include "exchange/xml/execution_forms.h"

#include <algorithm>

#include "base/error.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina::execution {
namespace {

const Value& cell(ConstRow row, const QString& column) {
    const ColumnName name(column);
    if (!row.has(name)) throw Error(QString("В таблице %1 нет столбца %2.").arg(row.table().name(), column));
    return row.value(name);
}

// An amount with two decimals and a point, a text as it stands, a date as the other XML files write it; nothing
// for an empty cell, of whatever type (a false flag is as empty as a zero). A set flag or a moment has no spelling
// here.
std::optional<QString> shown(ConstRow row, const QString& column) {
    const Value& value = cell(row, column);
    if (value.is_empty()) return std::nullopt;
    const Field& field = row.table().field(ColumnName(column));
    switch (field.type) {
        case FieldType::logical:
        case FieldType::date_time:
            throw Error(QString("Столбец %1 таблицы %2: значения этого типа не записываются в файл XML.")
                            .arg(column, row.table().name()));
        case FieldType::text:
        case FieldType::memo: return value.as<QString>();
        case FieldType::date: return xml_date(value.as<QDate>());
        default: return xml_amount(value.as<Decimal>(), two_decimals);
    }
}

bool number_is(ConstRow row, const QString& column, int value) {
    const Value& held = cell(row, column);
    return !held.is_null() && held.as<Decimal>() == Decimal(value);
}

}  // namespace

XmlNode emit(const XmlNode& parent, const Tree& tree) {
    const XmlNode node = parent.append_child(tree.name);
    for (const auto& [name, value] : tree.attributes) node.set_attribute(name, value);
    for (const Tree& child : tree.children) emit(node, child);
    return node;
}

QString text(ConstRow row, const QString& column) {
    const Value& value = cell(row, column);
    return value.is_null() ? QString() : value.as<QString>();
}

QString bare(QString code) {
    return code.remove(u' ');
}

QString kod_part(ConstRow row, qsizetype from, qsizetype length) {
    return bare(text(row, u"kod"_s).mid(from - 1, length));
}

RowAttributes whole(const QString& attribute, const QString& column) {
    return [=](ConstRow row) { return Attributes{{attribute, bare(text(row, column))}}; };
}

RowAttributes fixed(Attributes attributes) {
    return [attributes = std::move(attributes)](ConstRow) { return attributes; };
}

QStringList cells(const QString& letter, int first, int last) {
    QStringList names;
    for (int k = first; k <= last; ++k) names << letter + QString::number(k);
    return names;
}

FormBuild::FormBuild(const FormKind& kind, const QString& code, const QString& name, ConstRow first) : kind_(&kind) {
    form_.name = u"Form"_s;
    form_.attributes = {{u"Code"_s, code}, {u"Name"_s, name}};
    if (kind.form_status) form_.attributes.emplace_back(u"Status"_s, *kind.form_status);
    for (qsizetype k = 0; k < kind.columns.size(); ++k)
        form_.children.push_back({u"Column"_s, {{u"Num"_s, QString::number(k + 1)}, {u"Name"_s, kind.columns[k]}}});
    open(first, kind.first_status);
}

void FormBuild::add(ConstRow row) {
    if (kind_->document && kind_->document(row) != form_.children.back().attributes) open(row, kind_->further_status);
    Tree& document = form_.children.back();
    if (kind_->status_before_each_row) document.children.push_back({u"DocStatus"_s, {{u"Status"_s, u"1"_s}}});
    Tree data{u"Data"_s, kind_->keys ? kind_->keys(row) : Attributes{}};
    for (qsizetype k = 0; k < kind_->values.size(); ++k) {
        if (const auto value = shown(row, kind_->values[k]))
            data.children.push_back({u"Px"_s, {{u"Num"_s, QString::number(k + 1)}, {u"Value"_s, *value}}});
    }
    document.children.push_back(std::move(data));
}

void FormBuild::open(ConstRow row, const std::optional<QString>& status) {
    Tree document{u"Document"_s, kind_->document ? kind_->document(row) : Attributes{}};
    if (status) document.children.push_back({u"DocStatus"_s, {{u"Status"_s, *status}}});
    form_.children.push_back(std::move(document));
}

TakesRow any_row() {
    return [](const QString&, ConstRow) { return true; };
}

TakesRow table_named(const QString& stem) {
    return [=](const QString& own, ConstRow) { return own == stem; };
}

TakesRow numbered(const QString& column, std::vector<int> values, const QString& only_table) {
    return [=](const QString& stem, ConstRow row) {
        if (!only_table.isEmpty() && stem != only_table) return false;
        return std::ranges::any_of(values, [&](int value) { return number_is(row, column, value); });
    };
}

bool is_blank(const QString& path) {
    return path.trimmed().isEmpty();
}

QString stem_of(const QString& path) {
    return path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
}

DataTable read_data_table(const QString& path) {
    const QString file = path + u".dbf"_s;
    if (!file_exists(file)) throw Error("Не найден файл данных по отчету " + file);
    DataTable table{stem_of(path), read_dbf(file)};
    table.rows.set_name(table.stem + u".dbf"_s);
    return table;
}

std::vector<Tree> forms_of(const std::vector<Section>& sections, const DataTable& table) {
    std::vector<std::optional<FormBuild>> builds(sections.size());
    for (ConstRow row : table.rows) {
        for (std::size_t k = 0; k < sections.size(); ++k) {
            if (!sections[k].holds(table.stem, row)) continue;
            if (!builds[k]) builds[k].emplace(sections[k].kind, sections[k].code, sections[k].name, row);
            builds[k]->add(row);
            break;
        }
    }
    std::vector<Tree> forms;
    for (auto& build : builds)
        if (build) forms.push_back(build->take());
    return forms;
}

XmlDocument checked_template(const QString& template_path, const std::vector<QString>& tables,
                             const ExecutionConditions& conditions) {
    if (!file_exists(template_path)) throw Error("Не найдены шаблоны отчетов " + template_path);
    for (const QString& table : tables) {
        if (!is_blank(table) && !file_exists(table + u".dbf"_s))
            throw Error("Не найден файл данных по отчету " + table + u".dbf"_s);
    }
    if (!conditions.date.isValid()) throw Error(u"Не задана дата отчета об исполнении бюджета."_s);
    return XmlDocument::load(template_path);
}

XmlNode append_period(const XmlDocument& document, const std::optional<QString>& report_code,
                      const ExecutionConditions& conditions) {
    const XmlNode report = document.root().append_child(u"Report"_s);
    if (report_code) report.set_attribute(u"Code"_s, *report_code);
    report.set_attribute(u"Name"_s, u"Отчетность субъектов РФ об исполнении бюджета"_s);
    report.set_attribute(u"Status"_s, u"0"_s);
    const XmlNode period = report.append_child(u"Period"_s);
    period.set_attribute(u"Code"_s, QString("%1").arg(conditions.period, 2, 10, QChar(u'0')));
    period.set_attribute(u"Date"_s, xml_date(conditions.date));
    period.set_attribute(u"Name"_s, period_title(conditions.date, conditions.period));
    period.set_attribute(u"Status"_s, u"0"_s);
    return period;
}

Attributes source_attributes(SourceClass kind, const QString& code, const QString& name) {
    Attributes attributes;
    if (kind == SourceClass::municipality)
        attributes = {{u"ClassCode"_s, u"МНЦП"_s}, {u"ClassName"_s, u"Муниципальные образования"_s}};
    if (kind == SourceClass::region) attributes = {{u"ClassCode"_s, u"Рег"_s}, {u"ClassName"_s, u"Регионы"_s}};
    attributes.insert(attributes.end(), {{u"Code"_s, code}, {u"Name"_s, name}, {u"Status"_s, u"0"_s}});
    return attributes;
}

const QStringList& budget_level_columns() {
    static const QStringList names{u"Консолидированный бюджет субъекта РФ (ЗАТО)"_s, u"Бюджет субъекта РФ"_s,
                                   u"Местные бюджеты (ЗАТО)"_s};
    return names;
}

// Names 9 and 12 hold two blanks after "счету", and name 9 an account of eight digits: the receiving system
// knows the columns by these very names.
const QStringList& closing_columns() {
    static const QStringList names{
        u"Остаток на 1 января бюджетные средства по дебету"_s,
        u"Остаток на 1 января бюджетные средства по кредиту"_s,
        u"Остаток на 1 января внебюджетные средства по дебету"_s,
        u"Остаток на 1 января внебюджетные средства по кредиту"_s,
        u"Остаток заключительные записи бюджетные средства по дебету"_s,
        u"Остаток заключительные записи бюджетные средства по кредиту"_s,
        u"Остаток заключительные записи внебюджетные средства по дебету"_s,
        u"Остаток заключительные записи внебюджетные средства по кредиту"_s,
        u"Остаток заключительные записи по счету  04010300 бюджетные средства по дебету"_s,
        u"Остаток заключительные записи по счету 040103000 бюджетные средства по кредиту"_s,
        u"Остаток заключительные записи по счету 040103000 внебюджетные средства по дебету"_s,
        u"Остаток заключительные записи по счету  040103000 внебюджетные средства по кредиту"_s,
        u"Остаток заключительные записи по счету 040203000 бюджетные средства по дебету"_s,
        u"Остаток заключительные записи по счету 040203000 бюджетные средства по кредиту"_s,
        u"Остаток заключительные записи по счету 040203000 внебюджетные средства по дебету"_s,
        u"Остаток заключительные записи по счету 040203000 внебюджетные средства по кредиту"_s};
    return names;
}

}  // namespace zelmina::execution

#include <QFileInfo>

#include "base/error.h"
#include "exchange/xml/fintech.h"
#include "expr/expression.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr QStringView no_table = u"no_table";
constexpr QStringView no_data = u"NoData";

// A value named by the description on a row: a column, or an expression over the row.
class RowValue {
public:
    RowValue(const Table& rows, const QString& source) : source_(source) {
        const ColumnName column(std::size_t(source.size()) <= ColumnName::max_length ? source : QString());
        if (!source.isEmpty() && rows.has(column)) {
            column_ = column;
            return;
        }
        try {
            expression_.emplace(source);
        } catch (const Error&) {
            // Neither a column nor an expression: value() tells it, text() writes the marker for it.
        }
    }

    // The value itself, for the test whether it is empty; a name that the row cannot give throws.
    Value value(ConstRow row) const {
        if (column_) return row.value(*column_);
        if (!expression_) {
            throw Error(QString("«%1» — не столбец таблицы %2 и не выражение над ее строкой.")
                            .arg(source_, row.table().name()));
        }
        return expression_->evaluate(row);
    }

    // The value as the file spells it. What the row cannot give, like a value of a type without a spelling,
    // is written as the marker that the upper-level system knows, as it was always written.
    QString text(ConstRow row) const {
        if (column_) return cell_text(row.table().field(*column_), row.value(*column_), fintech_numbers);
        std::optional<Value> found;
        try {
            found = value(row);
        } catch (const Error&) {
            return unknown_field_type.toString();
        }
        switch (found->kind()) {
            case Value::Kind::number: return found->as<Decimal>().rounded(0).to_string(0);
            case Value::Kind::text: return found->as<QString>().trimmed();
            case Value::Kind::date: return xml_date(found->as<QDate>());
            case Value::Kind::null: return {};
            case Value::Kind::logical:
            case Value::Kind::date_time: break;
        }
        return unknown_field_type.toString();
    }

private:
    QString source_;
    std::optional<ColumnName> column_;
    std::optional<Expression> expression_;
};

void set_attributes(const XmlNode& node, const std::vector<FintechAttribute>& attributes, ConstRow row) {
    for (const FintechAttribute& attribute : attributes) {
        if (attribute.name == no_data) continue;
        node.set_attribute(attribute.name, RowValue(row.table(), attribute.value).text(row));
    }
}

void write_signature(const XmlNode& form, const std::vector<FintechAttribute>& attributes, const Table& rows) {
    const XmlNode signature = form.append_child("Signature");
    for (ConstRow row : rows) set_attributes(signature.append_child("SignatureItem"), attributes, row);
}

QString document_key(const std::vector<FintechAttribute>& attributes, ConstRow row) {
    QStringList key;
    for (const FintechAttribute& attribute : attributes)
        if (attribute.name != no_data) key << RowValue(row.table(), attribute.value).text(row);
    return key.join(QChar(0));
}

void write_documents(const XmlNode& form, const FintechForm& described, const Table& rows) {
    std::vector<RowValue> columns;
    for (const FintechColumn& column : described.columns) columns.emplace_back(rows, column.value);
    std::optional<XmlNode> document;
    QString key;
    for (ConstRow row : rows) {
        const QString own = document_key(described.document, row);
        if (!document || own != key) {
            document = form.append_child("Document");
            set_attributes(*document, described.document, row);
            document->append_child("DocStatus").set_attribute("Status", "3");
            document->append_text("\r");
            key = own;
        }
        std::vector<std::pair<std::size_t, QString>> values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].value(row).is_empty() || described.columns[i].show_empty)
                values.emplace_back(i + 1, columns[i].text(row));
        }
        if (values.empty()) continue;
        const XmlNode data = document->append_child("Data");
        set_attributes(data, described.data, row);
        for (const auto& [num, text] : values) {
            const XmlNode px = data.append_child("Px");
            px.set_attribute("Num", QString::number(num));
            px.set_attribute("Value", text);
        }
    }
}

}  // namespace

Written write_fintech_xml(const QString& template_path, const FintechConditions& conditions) {
    if (!file_exists(template_path))
        throw Error(QString("Отсутствует xml-файл шаблона для формирования отчета (%1)").arg(template_path));
    const FintechDescription described = read_fintech_description(conditions.description);
    // The caller's name is made of codes from the settings: a separator in it would put the file elsewhere.
    const QString name = (conditions.file_name.isEmpty() ? "f_" + described.forms.front().code.trimmed().left(3)
                                                         : conditions.file_name) +
                         ".xml";
    if (!is_bare_file_name(name)) throw Error(QString("«%1» не годится в имена файлов").arg(name));
    XmlDocument document = XmlDocument::load(template_path);
    const auto table_path = [&](const QString& name) { return resolve_path(conditions.data_folder, name); };
    if (std::ranges::none_of(described.forms,
                             [&](const FintechForm& form) { return file_exists(table_path(form.table)); })) {
        throw Error("Не найден файл с исходными данными отчета " + table_path(described.forms.back().table));
    }

    const XmlNode report = document.root().append_child("Report");
    report.set_attribute("Code", described.code);
    report.set_attribute("Name", described.name);
    report.set_attribute("Status", "0");
    const XmlNode period = report.append_child("Period");
    period.set_attribute("Code", QString("%1").arg(conditions.period, 2, 10, QChar(u'0')));
    period.set_attribute("Date", xml_date(conditions.report_date));
    period.set_attribute("Name", period_title(conditions.report_date, conditions.period));
    period.set_attribute("Status", "0");
    const XmlNode source = period.append_child("Source");
    source.set_attribute("ClassCode", conditions.class_code);
    source.set_attribute("ClassName", conditions.class_name);
    source.set_attribute("Code", conditions.source_code);
    source.set_attribute("Name", conditions.source_name);
    source.set_attribute("Status", "0");

    bool anything = false;
    for (const FintechForm& form : described.forms) {
        // A form named "no_table" is written without data whatever the folder holds; one whose table is a file
        // of that name only when the file is there. Any other form without its table is left out.
        const bool present = file_exists(table_path(form.table));
        if (!present && form.table != no_table) continue;
        const auto write_form = [&](const XmlNode& into) {
            into.set_attribute("Code", form.code);
            into.set_attribute("Name", form.name);
            into.set_attribute("Status", "0");
        };
        if (QFileInfo(form.table).completeBaseName() == no_table) {
            write_form(source.append_child("Form"));
            continue;
        }
        std::optional<QString> signature_path;
        if (form.kind == FintechForm::Kind::document && !form.signature_table.isEmpty()) {
            signature_path = table_path(form.signature_table);
            if (!file_exists(*signature_path))
                throw Error("No table " + *signature_path + " for signature node was found.");
        }
        try {
            const Table rows = read_dbf(table_path(form.table));
            const std::optional<Table> signature =
                signature_path ? std::optional(read_dbf(*signature_path)) : std::nullopt;
            const bool has_rows = !rows.empty() || (signature && !signature->empty());
            if (!has_rows) continue;
            anything = true;
            const XmlNode written = source.append_child("Form");
            write_form(written);
            if (form.kind == FintechForm::Kind::signature) {
                write_signature(written, form.signature, rows);
                continue;
            }
            for (const FintechColumn& column : form.columns) {
                const XmlNode element = written.append_child("Column");
                element.set_attribute("Num", column.num);
                element.set_attribute("Name", column.name);
            }
            write_documents(written, form, rows);
            if (signature) write_signature(written, form.signature, *signature);
        } catch (const Error& failed) {
            throw Error(form.code + "; " + failed.message());
        }
    }
    if (!anything) return {};
    const Written written{file_in(conditions.report_folder, name)};
    document.save(*written.path);
    return written;
}

}  // namespace zelmina

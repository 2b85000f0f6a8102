#include <QFile>
#include <limits>
#include <map>

#include "base/error.h"
#include "exchange/xml/krista.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr TextColumn plat_mark2{u"plat_mark2"};

Field column_of(const DescribedField& described, const QString& page_table) {
    const QString type = described.type.trimmed().toUpper();
    const ColumnName name(described.column);
    if (type == u"INTEGER") return number_field(name, 20);
    if (type == u"DOUBLE") return number_field(name, 20, 2);
    bool digits = false;
    const int length = type.startsWith(u"STRING") ? type.mid(6).toInt(&digits) : 0;
    if (digits && length > 0) return text_field(name, std::min(length, 254));
    throw Error(
        QString("Тип поля «%1» столбца %2 таблицы %3 не известен.").arg(described.type, described.column, page_table));
}

// The position that an attribute's name gives from its second letter on: v12 is 12, and a name with no
// digits there is 0.
std::size_t position_of(const QString& name) {
    qsizetype end = 1;
    while (end < name.size() && name[end].isDigit() && name[end].unicode() < 128) ++end;
    if (end == 1) return 0;
    bool fits = false;
    const std::size_t position = name.mid(1, end - 1).toULongLong(&fits);
    // A number too long to hold is beyond every page's fields, not the first of them.
    return fits ? position : std::numeric_limits<std::size_t>::max();
}

// A text from outside is never cut: a shorter one would be a value that the file does not hold.
Value whole_text(const Field& field, const QString& text, const QString& page_table) {
    try {
        return field.fitted(text);
    } catch (const Error& error) {
        throw Error(QString("Таблица %1: %2").arg(page_table, error.message()));
    }
}

Value value_of(const Field& field, const QString& text, const QString& page_table) {
    if (field.is_text()) return whole_text(field, QString(text).replace(u'\r', u' ').remove(u'\n'), page_table);
    if (text.trimmed().isEmpty()) return Decimal();
    const auto number = Decimal::parse(QString(text).trimmed().replace(u',', u'.'));
    if (!number) {
        throw Error(QString("Значение «%1» столбца %2 таблицы %3 не число.").arg(text, field.name.name(), page_table));
    }
    return field.fitted(*number);
}

// The table of a page as the first caption in force for it shapes it.
Table shaped(const DescribedPage& page, bool with_activity) {
    Fields fields;
    if (with_activity) fields.push_back(text_field(plat_mark2, 10));
    for (const DescribedField& described : page.fields) {
        if (described.has_column()) fields.push_back(column_of(described, page.table));
    }
    return Table(std::move(fields), page.table);
}

}  // namespace

std::vector<QString> read_krista_xml(const QString& source, const KristaConditions& conditions) {
    // A source named without a drive or a root, alone or with a folder, lies in the report folder.
    const bool relative = !source.contains(u':') && !source.startsWith(u'/') && !source.startsWith(u'\\');
    const QString path = relative ? resolve_path(conditions.report_folder, source) : source;
    if (!file_exists(path)) throw Error("Отсутствует xml-файл с данными для формирования отчета " + path);
    const Description description =
        read_description(conditions.description, DescriptionFormat::krista, conditions.budget_code);
    const XmlDocument document = XmlDocument::load(path);
    const XmlNode data = document.root().child("Report").child("ReportData");
    if (!data.exists()) throw Error(QString("В файле %1 нет узла Report/ReportData.").arg(path));

    // Pages that name one table fill it together, as the first of them to come shapes it.
    std::map<QString, Table> tables;
    const auto table_of_page = [&](const DescribedPage& page) { return tables.find(page.table.toLower()); };
    std::optional<XmlNode> caption;
    for (const XmlNode& block : data.children()) {
        for (const XmlNode& node : block.children()) {
            if (node.name() == u"Caption") {
                caption = node;
                continue;
            }
            if (node.name() != u"Page") continue;
            if (!caption) throw Error(QString("В файле %1 страница отчета стоит прежде заголовка Caption.").arg(path));
            bool number = false;
            const std::size_t n = node.attribute("Num").toULongLong(&number);
            if (!number || n >= description.pages.size()) {
                throw Error(QString("В файле %1 страница с номером «%2» не описана в %3.")
                                .arg(path, node.attribute("Num"), description.path));
            }
            const DescribedPage& page = description.pages[n];
            const std::optional<QString> activity = caption->find_attribute("ACTIVITYKIND");
            auto found = table_of_page(page);
            if (found == tables.end())
                found = tables.emplace(page.table.toLower(), shaped(page, activity.has_value())).first;
            Table& table = found->second;
            // An activity that comes only with a later block is not lost: its column comes first, empty for the
            // rows read before it.
            if (activity && !table.has(plat_mark2)) {
                const Columns read_before = table.columns();
                table.add_column(text_field(plat_mark2, 10));
                table = table.select(Columns{plat_mark2} + read_before);
            }
            // The page's table and the file, for what a value that cannot be kept says.
            const QString where = QString("%1 файла %2").arg(page.table, path);
            for (const XmlNode& element : node.children()) {
                std::vector<QString> texts(page.fields.size());
                for (const auto& [name, value] : element.attributes()) {
                    if (const std::size_t k = position_of(name); k < texts.size()) texts[k] = value;
                }
                Row row = table.append();
                if (table.has(plat_mark2))
                    row.set(plat_mark2, whole_text(table.field(plat_mark2), activity.value_or(QString()), where));
                for (std::size_t k = 0; k < page.fields.size(); ++k) {
                    if (!page.fields[k].has_column()) continue;
                    const ColumnName column(page.fields[k].column);
                    if (!table.has(column)) {
                        throw Error(QString("Страница %1 файла %2 пишет в таблицу %3 столбец %4, которого у нее нет.")
                                        .arg(n)
                                        .arg(path, page.table, page.fields[k].column));
                    }
                    row.set(column, value_of(table.field(column), texts[k], where));
                }
            }
        }
    }

    // A page none of whose fields has a column, read without an activity, has nothing to keep: it gets no table.
    const auto kept = [&](const DescribedPage& page) {
        const auto found = table_of_page(page);
        return found != tables.end() && !found->second.fields().empty();
    };
    // Only now, with every page read, do the tables of an earlier reading give way.
    std::vector<QString> written;
    for (const DescribedPage& page : description.pages) {
        const bool already = std::ranges::any_of(
            written, [&](const QString& name) { return name.compare(page.table, Qt::CaseInsensitive) == 0; });
        if (!kept(page) || already) continue;
        write_dbf(resolve_path(conditions.data_folder, page.table), table_of_page(page)->second);
        written.push_back(page.table);
    }
    for (const DescribedPage& page : description.pages) {
        const QString stale = resolve_path(conditions.data_folder, page.table);
        if (!kept(page) && file_exists(stale) && !QFile::remove(stale))
            throw Error(QString("Не удалось удалить таблицу %1 прежнего чтения.").arg(stale));
    }
    return written;
}

}  // namespace zelmina

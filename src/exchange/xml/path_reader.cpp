/*
 * Turns the children of one element of an XML file into table rows. read_by_path makes the columns
 * from the wanted fields with field_of, walks down from the root with matches choosing a child at
 * each step, and then copies attributes into rows. Position ties these stages together: field k of
 * the reading, column k of the table and cell k of a row belong to the same field. A failure
 * leaves as an Error, so no partly filled table is returned.
 */
#include "exchange/xml/path_reader.h"

#include "base/error.h"
#include "platform/xml.h"

namespace zelmina {
namespace {

Field field_of(const PathField& wanted) {
    if (wanted.type == 'N') return number_field(wanted.name, wanted.width, wanted.decimals);
    if (wanted.type == 'C') return text_field(wanted.name, wanted.width);
    throw Error(
        QString("Поле %1 имеет тип «%2»: читаются только N и C.").arg(wanted.name.name()).arg(QChar(wanted.type)));
}

// A step without attributes matches on the name alone, and further attributes of the node are
// ignored. An attribute that the node lacks comes back as an empty optional, which equals no
// string, so the step does not match.
bool matches(const XmlNode& node, const PathStep& step) {
    return node.name() == step.element && std::ranges::all_of(step.attributes, [&](const auto& wanted) {
               return node.find_attribute(wanted.first) == wanted.second;
           });
}

QString step_text(const PathStep& step) {
    QString text = step.element;
    for (const auto& [name, value] : step.attributes) text += QString("[%1=\"%2\"]").arg(name, value);
    return text;
}

}  // namespace

// One digit of the fraction counts: "20.15" gives {20, 1}. Text that is no number becomes 0
// without an error, because toInt answers 0 on failure.
std::pair<int, int> PathField::width_of(const QString& length) {
    const QString whole = length.section(u'.', 0, 0).trimmed();
    const QString fraction = length.section(u'.', 1).trimmed();
    return {whole.toInt(), fraction.isEmpty() ? 0 : fraction.left(1).toInt()};
}

QString field_list(const std::vector<PathField>& fields, bool names_only) {
    QStringList entries;
    for (const PathField& field : fields) {
        QString entry = field.name.name();
        if (!names_only) {
            entry += QString(" %1(%2").arg(QChar(field.type)).arg(field.width);
            if (field.decimals > 0) entry += QString(",%1").arg(field.decimals);
            entry += u')';
        }
        entries << entry;
    }
    return entries.join(u", ");
}

Table read_by_path(const PathReading& reading) {
    Fields fields;
    for (const PathField& wanted : reading.fields) fields.push_back(field_of(wanted));
    Table rows(fields);

    const XmlDocument document = XmlDocument::load(reading.file);
    XmlNode reached = document.root();
    QString walked = reached.name();
    for (const PathStep& step : reading.path) {
        const std::vector<XmlNode> children = reached.children();
        // The first match is taken and the walk does not go back: if a later step fails below it,
        // a second matching sibling is not tried.
        const auto found = std::ranges::find_if(children, [&](const XmlNode& child) { return matches(child, step); });
        // Added before the check, so that the message ends with the element that was not found.
        walked += u'/' + step_text(step);
        if (found == children.end()) throw Error(QString("В файле %1 нет элемента %2.").arg(reading.file, walked));
        reached = *found;
    }
    // Every child is a row: a text or a comment among them is no row with attributes, and the file is not
    // what the reading expects.
    if (!reached.holds_only_elements()) {
        throw Error(QString("В файле %1 элемент %2 содержит, кроме элементов, текст или комментарий.")
                        .arg(reading.file, walked));
    }
    for (const XmlNode& child : reached.children()) {
        Row row = rows.append();
        for (std::size_t k = 0; k < reading.fields.size(); ++k) {
            const PathField& wanted = reading.fields[k];
            const QString text = child.find_attribute(wanted.attribute).value_or(u"0"_s);
            if (wanted.type == 'C') {
                row.set(k, fields[k].fitted(text));
                continue;
            }
            // Both forms of a number reach the parser alike: " 1234,56 " becomes "1234.56". The
            // message below quotes the text as it stood in the file.
            const auto number = Decimal::parse(QString(text).trimmed().replace(u',', u'.'));
            if (!number) {
                throw Error(QString("В файле %1 значение «%2» атрибута %3 не число.")
                                .arg(reading.file, text, wanted.attribute));
            }
            row.set(k, fields[k].fitted(*number));
        }
    }
    return rows;
}

}  // namespace zelmina

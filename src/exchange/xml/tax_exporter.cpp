/*
 * Builds the XML tree of one tax report in memory from a template, a description and DBF tables,
 * and saves it once the whole tree stands. FormReport sets the conditions and the description that
 * the other methods read, so it has to run first; CreateTemplate then adds the header and
 * CreateData walks the pages. For a page whose table exists, FillData takes the rows in table
 * order, place finds or makes the group elements around a row, and ProcField turns cells into
 * attributes. Derived writers replace the virtual steps, while l_holedataexists gathers from the
 * pages whether a file is due.
 */
#include "exchange/xml/tax_exporter.h"

#include "base/error.h"
#include "exchange/xml/value_text.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// Digits, hyphens and points may follow the first character but not open the name: "Раздел1"
// passes, "1Раздел" does not. Letters of any script count, and a colon is refused, so no prefixed
// name gets through. The empty test has to come first, since front() needs a character.
bool is_element_name(const QString& name) {
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == u'_')) return false;
    return std::ranges::all_of(name, [](QChar c) { return c.isLetterOrNumber() || one_of(c, u'_', u'-', u'.'); });
}

void write_items(const XmlNode& element, const std::vector<xml_exporter_fns::HeaderItem>& items,
                 const FnsHeader& header);

}  // namespace

// The conditions are kept by pointer, not copied, so they must outlive the call and any later use
// of the accessors.
Written xml_exporter_fns::FormReport(const QString& template_path, const ConditFNS& conditions) {
    conditions_ = &conditions;
    // Reset here so that a second report from the same exporter does not inherit the first one's
    // result.
    l_holedataexists = false;
    if (!file_exists(template_path))
        throw Error("Отсутствует xml-файл шаблона для формирования отчета " + template_path);
    description_ = read_fns_description(conditions.description, conditions.header.table_suffix);
    XmlDocument document = XmlDocument::load(template_path);
    // Must precede the search for tables: with no pages none_of is true and the message below
    // would call back() on an empty vector. Some forms' report_element also reads the first page.
    if (description_.pages.empty()) throw Error("В описании отчета " + description_.path + " нет ни одной страницы");
    // One existing table is enough, even one without rows; the search stops at the first found.
    // CreateData reads the tables again for itself.
    if (std::ranges::none_of(description_.pages, [&](const FnsPage& page) { return rows_of(page).has_value(); })) {
        throw Error("Не найден файл с исходными данными отчета " +
                    resolve_path(conditions.data_folder, description_.pages.back().table));
    }
    const QString name = conditions.header.file_name + ".xml";
    if (!is_bare_file_name(name)) throw Error(QString("«%1» не годится в имена файлов").arg(name));

    CreateData(CreateTemplate(document.root()));
    if (!l_holedataexists) return {};
    const QString path = file_in(conditions.report_folder, name);
    document.save(path);
    return {path};
}

// Derived writers start from this layout and extend or replace its groups. Attributes are set in
// the order listed.
xml_exporter_fns::HeaderLayout xml_exporter_fns::header_layout() const {
    return {.root = {{u"ВерсФорм", &FnsHeader::form_version},
                     {u"ВерсПрог", &FnsHeader::program_version},
                     {u"ИдФайл", &FnsHeader::file_id},
                     {u"xsi:noNamespaceSchemaLocation", &FnsHeader::schema},
                     {u"xmlns:xsi", &FnsHeader::schema_namespace}},
            .document = {{u"НомКорр", &FnsHeader::correction},
                         {u"Период", &FnsHeader::period},
                         {u"ОтчетГод", &FnsHeader::year},
                         {u"КНД", &FnsHeader::knd},
                         {u"ДатаДок", &FnsHeader::document_date}},
            .taxpayer = {{u"ОКПО_Учр", &FnsHeader::founder_okpo},
                         {u"ОКПО", &FnsHeader::okpo},
                         {u"ОКТМО", &FnsHeader::oktmo}},
            .company = {{u"ИННЮЛ", &FnsHeader::inn},
                        {u"УчредПолн", &FnsHeader::founder_full_name},
                        {u"КПП", &FnsHeader::kpp},
                        {u"Учредит", &FnsHeader::founder_name},
                        {u"НаимОрг", &FnsHeader::full_name}}};
}

// Elements are appended in the order of the calls, so the signers follow `СвНП`, and the report's
// element, which CreateData appends to the returned `Документ`, follows the signers.
XmlNode xml_exporter_fns::CreateTemplate(const XmlNode& root) {
    const HeaderLayout layout = header_layout();
    write_items(root, layout.root, header());
    const XmlNode document = append(root, "Документ");
    write_items(document, layout.document, header());
    const XmlNode taxpayer = append(document, "СвНП");
    write_items(taxpayer, layout.taxpayer, header());
    write_items(append(taxpayer, "НПЮЛ"), layout.company, header());
    for (const FnsSigner& signer : conditions().signers) {
        const XmlNode signs = append(document, "Подписант");
        signs.set_attribute("E-mail", signer.email);
        signs.set_attribute("ПрПодп", signer.sign);
        signs.set_attribute("Тлф", signer.phone);
        const XmlNode name = append(signs, "ФИО");
        name.set_attribute("Фамилия", signer.surname);
        name.set_attribute("Отчество", signer.patronymic);
        name.set_attribute("Имя", signer.first_name);
    }
    return document;
}

// CreateData puts the pages into the element returned here, so an override has to append one and
// return it.
XmlNode xml_exporter_fns::report_element(const XmlNode& document) {
    const XmlNode report = append(document, description().report_tag);
    report.set_attribute("ОКЕИ", header().okei);
    report.set_attribute("ДатаОтч", header().report_date);
    // The expenses of 0503737 name their budget's chapter and the kind of support in the report's element.
    if (header().knd.contains(u"737")) {
        report.set_attribute("ГлаваБК", header().chapter);
        report.set_attribute("ВидФО", header().funding);
    }
    return report;
}

// A page without a table is skipped even when the description asks for empty pages; that switch
// concerns tables that exist but hold no rows.
void xml_exporter_fns::CreateData(const XmlNode& document) {
    const XmlNode report = report_element(document);
    for (const FnsPage& page : description().pages) {
        const std::optional<Table> rows = rows_of(page);
        if (!rows) continue;
        const bool written = page.has_element() || writes_pageless_rows();
        // A page without an element, in a form that does not write such rows, still gets one here
        // as a scratch place: FillData runs on it in full, with its errors, and the element is
        // removed below. Its rows nevertheless count towards writing the file.
        const bool own = has_page_elements() && (page.has_element() || !written);
        const XmlNode target = own ? append(report, page.tag) : report;
        // FillData stands before the `||` so that it runs whatever with_no_data says.
        const bool shown = FillData(target, page, *rows, record_tag(page)) || description().with_no_data;
        if (own && !(shown && written)) target.remove();
        l_holedataexists = l_holedataexists || shown;
    }
}

// Groups live for one call, so a group never continues from one page into the next. Without a flag
// column, a row with an empty element name is the group row and its values go onto the target;
// with one, they go onto the innermost group that the row names.
bool xml_exporter_fns::FillData(const XmlNode& target, const FnsPage& page, const Table& rows,
                                const QString& record_tag) {
    Groups groups;
    for (ConstRow row : rows) {
        const std::vector<FnsField> entries = entries_of(page, row);
        const QString name = page.tag_field.isEmpty() ? record_tag : getFieldValue(row, page.tag_field);
        const Placed placed = place(target, page, row, groups);
        // A group's own row puts its values onto the element that holds the others, and makes none.
        const bool group_row = page.flag_field.isEmpty() ? name.isEmpty() : is_group_row(row, page);
        const XmlNode element = !group_row                  ? append(placed.parent, name)
                                : page.flag_field.isEmpty() ? target
                                                            : placed.parent;
        before_entries(element, placed, page, row);
        for (const FnsField& entry : entries) {
            // Fields marked for groups are left out of ordinary rows, but a group row takes the
            // unmarked fields as well.
            if (entry.group_field && !group_row) continue;
            if (writes_entry(entry, group_row, element, placed))
                ProcField(element, entry.name, entry.column, entry.show_empty, row);
        }
    }
    return !rows.empty();
}

// Only the last element made at each level is remembered, so rows of one group have to stand
// together: first-level names А, Б, А give three elements, the second А being a new one.
xml_exporter_fns::Placed xml_exporter_fns::place(const XmlNode& target, const FnsPage& page, ConstRow row,
                                                 Groups& groups) const {
    std::array<QString, 3> names;
    for (std::size_t level = 0; level < names.size(); ++level) {
        if (!page.group_tags[level].isEmpty()) names[level] = getFieldValue(row, page.group_tags[level]);
    }
    // Has to come before the names are tested: a form may clear all three here, which sends the
    // row straight into the target.
    adjust_group_names(names);
    Placed placed{.parent = target};
    // A row without a group of the first level lies in the target, and the groups stay for the rows after it.
    if (names[0].isEmpty()) return placed;
    const QString account = account_of(page, row);
    bool above_is_new = false;
    // The first empty level ends the walk, so a third-level name without a second-level one is
    // ignored.
    for (std::size_t level = 0; level < names.size() && !names[level].isEmpty(); ++level) {
        std::optional<XmlNode>& made = groups.made[level];
        // The middle level is not compared by account itself; it is remade when the level above
        // is. With the accounts 01 and then 02 under the same names А and Б, the second row makes
        // a new А and, inside it, a new Б.
        const bool by_account = level != 1 && groups.accounts[level] != account;
        if (!made || made->name() != names[level] || above_is_new || by_account) {
            made = append(placed.parent, names[level]);
            groups.accounts[level] = account;
            // The groups made below the one before it are not this one's: a row of this group that names them
            // makes its own.
            for (std::size_t below = level + 1; below < groups.made.size(); ++below) groups.made[below].reset();
            // Called once for each element made, so what a form writes here comes from the row
            // that opened the group.
            on_new_group(int(level), *made, page, row);
            above_is_new = true;
        } else {
            above_is_new = false;
        }
        placed.parent = *made;
        placed.groups.push_back(*made);
    }
    return placed;
}

// is_empty is evaluated even when show_empty is set, and it throws for a column that the table
// lacks. Without that, getFieldValue would put its marker for unknown fields into the file. A zero
// amount is left out unless show_empty is set.
void xml_exporter_fns::ProcField(const XmlNode& element, const QString& name, const QString& column, bool show_empty,
                                 ConstRow row) const {
    if (!is_empty(row, column) || show_empty) element.set_attribute(name, getFieldValue(row, column));
}

// getFieldValue spells amounts through this virtual method, so an override changes them throughout
// a form's attributes.
QString xml_exporter_fns::getValue(const Decimal& amount) const {
    return xml_amount(amount, two_decimals);
}

// "А = c3; Б = kod": each item takes the switches of the described field of its column.
std::vector<FnsField> xml_exporter_fns::entries_of(const FnsPage& page, ConstRow row) const {
    // A page with a list column never falls back to its own fields: a row whose list is blank gets
    // no entries.
    if (page.field_list_field.isEmpty()) return page.fields;
    std::vector<FnsField> entries;
    for (const QString& item : getFieldValue(row, page.field_list_field).split(u';')) {
        if (item.trimmed().isEmpty()) continue;
        const qsizetype equals_sign = item.indexOf(u'=');
        if (equals_sign < 0) {
            throw Error(QString("В списке полей «%1» таблицы %2 нет знака «=» в «%3»")
                            .arg(row[TextColumn(page.field_list_field)], page.table, item.trimmed()));
        }
        // The item is split at its first "=". In "А = c3; Б = kod" the entries are numbered 1 and
        // 2; blank items, such as one after a closing semicolon, take no number.
        FnsField entry{.num = QString::number(entries.size() + 1),
                       .name = item.left(equals_sign).trimmed(),
                       .column = item.mid(equals_sign + 1).trimmed()};
        // The first described field with that column wins. A column not described keeps both
        // switches off: its blank cells give no attribute, and it is written on ordinary rows too.
        const auto described = std::ranges::find_if(page.fields, [&](const FnsField& field) {
            return field.column.compare(entry.column, Qt::CaseInsensitive) == 0;
        });
        if (described != page.fields.end()) {
            entry.show_empty = described->show_empty;
            entry.group_field = described->group_field;
        }
        entries.push_back(entry);
    }
    return entries;
}

QString xml_exporter_fns::getFieldValue(ConstRow row, const QString& column) const {
    const ColumnName name(column);
    // The tax service's descriptions name columns for element names that a form may not have; such an element
    // is named so that the file shows what went wrong.
    if (!row.has(name)) {
        // A description may name a number where a column would stand: it is written as the number.
        if (const auto number = Decimal::parse(column.trimmed())) return number->rounded(0).to_string(0);
        return unknown_field_type.toString();
    }
    return cell_text(row.table().field(name), row.value(name),
                     [this](const Decimal& amount) { return getValue(amount); });
}

const Field& xml_exporter_fns::written_column(ConstRow row, const QString& column) const {
    const ColumnName name(column);
    if (!row.has(name)) {
        throw Error(QString("В таблице %1 нет столбца %2, который называет описание %3")
                        .arg(row.table().name(), column, description().path));
    }
    return row.table().field(name);
}

// A number in place of a column is judged after rounding, as it would be written: "0.4" counts as
// empty, "5" does not. A real column of that name takes precedence.
bool xml_exporter_fns::is_empty(ConstRow row, const QString& column) const {
    if (const auto number = Decimal::parse(column.trimmed()); number && !row.has(ColumnName(column))) {
        return number->rounded(0).is_zero();
    }
    // Called only for the error it throws when the column is missing.
    written_column(row, column);
    return row.value(ColumnName(column)).is_empty();
}

// The cell is trimmed but the flag value is not, and case matters.
bool xml_exporter_fns::is_group_row(ConstRow row, const FnsPage& page) const {
    if (written_column(row, page.flag_field).type != FieldType::text) {
        throw Error(QString("Столбец признака %1 таблицы %2 не текстовый").arg(page.flag_field, row.table().name()));
    }
    return row[TextColumn(page.flag_field)].trimmed() == page.flag_value;
}

// An absent file and an empty table are different results: the first makes CreateData pass over
// the page, the second may still give an empty page.
std::optional<Table> xml_exporter_fns::rows_of(const FnsPage& page) const {
    const QString path = resolve_path(conditions().data_folder, page.table);
    if (!file_exists(path)) return std::nullopt;
    Table rows = read_dbf(path);
    rows.set_name(page.table);
    return rows;
}

// Names taken from table cells pass through here, so a blank or malformed one stops the report
// instead of spoiling the XML.
XmlNode xml_exporter_fns::append(const XmlNode& parent, const QString& name) {
    if (!is_element_name(name)) {
        throw Error(
            QString("«%1» не годится в имена элементов XML: проверьте столбцы имен в таблице данных").arg(name));
    }
    return parent.append_child(name);
}

// Does not go through getValue, so a form's own format for amounts has no effect on it.
QString xml_exporter_fns::number_text(const Decimal& number) {
    return number.to_string();
}

namespace {

// Each item holds a pointer to a member of FnsHeader, so one layout serves whichever header is
// passed.
void write_items(const XmlNode& element, const std::vector<xml_exporter_fns::HeaderItem>& items,
                 const FnsHeader& header) {
    for (const auto& [attribute, value] : items) element.set_attribute(QString::fromUtf16(attribute), header.*value);
}

}  // namespace
}  // namespace zelmina

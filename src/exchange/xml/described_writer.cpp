/*
 * Turns table rows into the texts that a description asks for, over a document grown from a
 * template. A caller takes rows from rows_of(), passes each to values() with the same page, puts
 * the texts into document() and ends with save(). Tables are not kept: each rows_of() call reads
 * its file again.
 */
#include "exchange/xml/described_writer.h"

#include "base/error.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// Called from the constructor's initialiser list, so that a missing template gets its own message
// before loading is tried.
XmlDocument template_of(const QString& path) {
    require_template(path);
    return XmlDocument::load(path);
}

}  // namespace

void require_template(const QString& path) {
    if (!file_exists(path)) throw Error("Отсутствует xml-файл шаблона для формирования отчета " + path);
}

bool any_page_table(const Description& description, const QString& data_folder) {
    // A description without pages gives false, just like one whose tables are all absent.
    return std::ranges::any_of(description.pages, [&](const DescribedPage& page) {
        return file_exists(resolve_path(data_folder, page.table));
    });
}

QString file_in(const QString& folder, const QString& name) {
    // "out" and "a.xml" give "out/a.xml", "out/" gets no second separator, and an empty folder
    // leaves the bare name.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder + name;
    return folder + u'/' + name;
}

QString no_data_tables_message() {
    return u"Отсутствуют *.dbf файлы с данными для формирования отчета"_s;
}

DescribedWriter::DescribedWriter(Description description, QString data_folder, const QString& template_path,
                                 NumberStyle numbers)
    : description_(std::move(description)),
      data_folder_(std::move(data_folder)),
      document_(template_of(template_path)),
      numbers_(numbers) {}

std::optional<Table> DescribedWriter::rows_of(const DescribedPage& page) const {
    const QString path = resolve_path(data_folder_, page.table);
    if (!file_exists(path)) return std::nullopt;
    Table rows = read_dbf(path);
    // values() quotes this name when a column is missing, so the error shows the table as the
    // description spells it.
    rows.set_name(page.table);
    return rows;
}

std::vector<DescribedWriter::Value> DescribedWriter::values(const DescribedPage& page, ConstRow row) const {
    // Supplies cell_text() with an integer field for values that have no column and are written
    // from a constant 0.
    static const Field none = integer_field(ColumnName(u"0"));
    std::vector<Value> found;
    for (std::size_t k = 0; k < page.fields.size(); ++k) {
        const DescribedField& described = page.fields[k];
        const bool own = described.has_column();
        const ColumnName column(described.column);
        // Checked per row, so a table without rows does not reveal a missing column.
        if (own && !row.has(column)) {
            throw Error(QString("В таблице %1 нет столбца %2, который называет описание %3.")
                            .arg(row.table().name(), described.column, description_.path));
        }
        // The reference keeps a temporary result alive until the end of this pass. The qualified
        // name is needed because plain Value means the nested struct here.
        const zelmina::Value& cell = own ? row.value(column) : zelmina::Value(0);
        if (cell.is_empty() && !described.show_empty) continue;
        found.push_back({k, cell_text(own ? row.table().field(column) : none, cell, numbers_)});
    }
    return found;
}

Written DescribedWriter::save(const QString& path) const {
    document_.save(path);
    return {path};
}

}  // namespace zelmina

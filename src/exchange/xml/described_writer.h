#pragma once

// What the writers of the upper-level systems' XML share: a description, the tables of its pages in a data
// folder, a template that the document grows from, and the values of a row as the description asks for them.
//
//     DescribedWriter writer(read_description(path, DescriptionFormat::bars), data_folder, template_path,
//                            krista_numbers);
//     for (const DescribedPage& page : writer.description().pages)
//         if (const auto rows = writer.rows_of(page)) for (ConstRow row : *rows) for (auto [k, text] : ...)
//     writer.document().save(output);

#include <optional>

#include "exchange/xml/description.h"
#include "exchange/xml/value_text.h"
#include "platform/xml.h"
#include "table/table.h"

namespace zelmina {

// What a writer did: a file at the path, or nothing because there was nothing to write. Failures throw.
struct Written {
    std::optional<QString> path;

    bool wrote() const { return path.has_value(); }
};

class DescribedWriter {
public:
    // Loads the template; throws when it is missing or not well formed.
    DescribedWriter(Description description, QString data_folder, const QString& template_path, NumberStyle numbers);

    const Description& description() const { return description_; }
    XmlDocument& document() { return document_; }

    // The rows of a page's table in their stored order; nothing when the file is absent.
    std::optional<Table> rows_of(const DescribedPage& page) const;

    struct Value {
        std::size_t position;  // of the field in its page, from 0
        QString text;
    };
    // One value per field whose cell is not empty or whose field shows empty ones, in field order. A column
    // that the table lacks throws an error naming it and the table.
    std::vector<Value> values(const DescribedPage& page, ConstRow row) const;

    // Beside the file and renamed, in the template's encoding.
    Written save(const QString& path) const;

private:
    Description description_;
    QString data_folder_;
    XmlDocument document_;
    NumberStyle numbers_;
};

// The template's absence is told before anything of the description, as the writers check them in that order.
void require_template(const QString& path);
// Whether the table of any page is in the data folder: without one there is no report to write.
bool any_page_table(const Description& description, const QString& data_folder);

// A file's path in a folder that may or may not end in a separator.
QString file_in(const QString& folder, const QString& name);

// What a writer says when no page of the description has its table.
QString no_data_tables_message();

}  // namespace zelmina

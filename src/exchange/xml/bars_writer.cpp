/*
 * Fills the template in memory, root and caption first and then the pages in the description's
 * order, and saves once at the end. Because the output is touched only by that last step, an error
 * on the way leaves an earlier report as it was.
 */
#include "base/error.h"
#include "exchange/xml/bars.h"
#include "storage/paths.h"

namespace zelmina {

Written write_bars(const QString& template_path, const BarsConditions& conditions) {
    require_template(template_path);
    Description description = read_description(conditions.description, DescriptionFormat::bars);
    if (!any_page_table(description, conditions.data_folder)) throw Error(no_data_tables_message());
    // The description is moved from here, so the code below reads it through writer.description().
    DescribedWriter writer(std::move(description), conditions.data_folder, template_path, krista_numbers);
    const XmlNode root = writer.document().root();
    root.set_attribute("ID", conditions.form_id);
    const XmlNode caption = root.child("c");
    if (!caption.exists()) throw Error(QString("В шаблоне %1 нет элемента c.").arg(template_path));
    caption.set_text(conditions.caption_value);
    caption.set_attribute("ID", conditions.caption_id);

    bool anything = false;
    for (const DescribedPage& page : writer.description().pages) {
        const std::optional<Table> rows = writer.rows_of(page);
        // An absent table skips its page in either case; `with_no_data` only lets an existing
        // empty one through, as a `Таблица` without `a` children.
        if (!rows || (rows->empty() && !writer.description().with_no_data)) continue;
        anything = true;
        const XmlNode table = root.append_child("Таблица");
        table.set_attribute("ID", page.id);
        for (ConstRow row : *rows) {
            const XmlNode element = table.append_child("a");
            // values() leaves out some empty cells, so the position, not the order of the results,
            // finds the name: with the second of three left out, the positions are 0 and 2.
            for (const auto& [position, text] : writer.values(page, row))
                element.set_attribute(page.fields[position].name, text);
        }
    }
    if (!anything) return {};
    return writer.save(file_in(conditions.report_folder, conditions.report_name + ".bxml"));
}

}  // namespace zelmina

#pragma once

// БАРС's XML: the template's document with the form's identifier on its root, the organisation in its first
// `c` element, and one `Таблица` per page of the description whose table has rows, one `a` per row.

#include "exchange/xml/described_writer.h"

namespace zelmina {

struct BarsConditions {
    QString description;
    QString report_folder;  // where report_name + ".bxml" is written
    QString data_folder;
    QString form_id;
    QString caption_id;     // of the `c` element
    QString caption_value;  // its text
    QString report_name;
};

// Writes the file when any page has rows (or, when the description asks for it, a table); nothing otherwise.
// No table at all, a template without `c`, and the failures of the Криста writer throw.
Written write_bars(const QString& template_path, const BarsConditions& conditions);

}  // namespace zelmina

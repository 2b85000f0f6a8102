#pragma once

// What the SKIF export keeps between openings of its window, in `ustskif.mem` of the year folder that every
// station shares, and the month, year and dates that the window works out when it opens.
//
//     SkifSettings settings = SkifSettings::load(context);
//     settings.folder = chosen;
//     settings.save(context);

#include <QDate>
#include <array>

#include "base/text.h"

namespace zelmina {

class Context;

namespace skif {

struct SkifSettings {
    QString folder;                 // "Путь для экспорта в СКИФ"
    QString budget_code = u"  "_s;  // "Код бюджета"
    QString budget_name = u" "_s;   // "Наименование бюджета"
    QString administrator = u"000"_s;
    QString report_code;            // "ДМС" or "МНЦП"; empty when none is chosen
    std::array<QString, 3> posts;   // of the head, the chief accountant and the head of the financial service
    QString period = u"5"_s;        // "Периодичность": "5" a year, any other a quarter
    QString source_code = u"51"_s;  // "Код источника данных", shown only
    QString budget_kind = u"02"_s;  // "Вид бюджета", shown only
    // Shown only and not kept.
    QString source_kind = u"4"_s;
    QString unit = u"1"_s;

    // The defaults, with what the file holds in their place.
    static SkifSettings load(const Context& context);
    // Throws when the file cannot be written.
    void save(const Context& context) const;
};

// The report's month and year, and its dates: December's report is dated the first of January of its own year,
// while the window shows the first of January after it; the report of any other month is dated, and shown, the first
// day of that month.
struct SkifDates {
    int month = 1;
    QString year;       // four digits
    QString shown;      // "Регламентная дата"
    QDate report_date;  // what the files carry

    // The year is the start-up one, or that of `ZeMem.mem` of the working folder when it holds one.
    static SkifDates of(const Context& context);
    QString title() const;
};

}  // namespace skif
}  // namespace zelmina

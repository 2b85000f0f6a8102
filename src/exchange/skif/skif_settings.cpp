/*
 * Loads and saves the settings of the SKIF export window in a file of the year folder, and works
 * out the dates that the export shows. Loading and saving go through one table of names, so a text
 * is read back under the name it was written with. The dates do not depend on these settings: they
 * come from the context and an older settings file.
 */
#include "exchange/skif/skif_settings.h"

#include "app/context.h"
#include "app/folder_paths.h"
#include "app/old_settings.h"
#include "exchange/window_memory.h"
#include "storage/paths.h"

namespace zelmina::skif {
namespace {

const QString file_name = u"ustskif.mem"_s;

// The names under which the file keeps each setting.
using Kept = WindowMemory::Text<SkifSettings>;
// These names are the keys in the user's existing file; with a changed one, the value saved
// earlier is no longer found.
constexpr std::array kept{
    Kept{"tttkvart", &SkifSettings::folder},         Kept{"tttkod", &SkifSettings::budget_code},
    Kept{"tttname", &SkifSettings::budget_name},     Kept{"tttadm", &SkifSettings::administrator},
    Kept{"tttdms_mncp", &SkifSettings::report_code}, Kept{"tttprd", &SkifSettings::period},
    Kept{"tttist", &SkifSettings::source_code},      Kept{"tttvidb", &SkifSettings::budget_kind},
};

}  // namespace

SkifSettings SkifSettings::load(const Context& context) {
    SkifSettings settings;
    const WindowMemory file(context, file_name, WindowMemory::Place::year_folder);
    file.read_texts(kept, settings);
    for (int k = 0; k < 3; ++k) {
        const QString key = QString("tttp%1").arg(k + 1);
        // A post that the file lacks keeps the default of SkifSettings.
        if (file.contains(key)) settings.posts[k] = file.value(key).toString();
    }
    return settings;
}

void SkifSettings::save(const Context& context) const {
    WindowMemory file(context, file_name, WindowMemory::Place::year_folder);
    file.keep_texts(kept, *this);
    for (int k = 0; k < 3; ++k) file.setValue(QString("tttp%1").arg(k + 1), posts[k]);
    file.write();
}

SkifDates SkifDates::of(const Context& context) {
    SkifDates dates{.month = context.ReportMonth(), .year = QString::number(context.year())};
    const QString older = resolve_path(context.WorkDir(), u"ZeMem.mem"_s);
    if (file_exists(older)) {
        // A year in the older file goes before the context's, and only its first four characters
        // count.
        const QString year = old_setting(older, u"memgod"_s).trimmed();
        if (!year.isEmpty()) dates.year = year.left(4);
    }
    const int year = dates.year.toInt();
    const QString month = two_digits(dates.month);
    // The date shown is the first of the report month, except that December gives the first day of
    // the next year: month 12 of 2023 is shown as 01.01.2024, month 5 as 01.05.2023.
    dates.shown = dates.month == 12 ? u"01.01."_s + QString::number(year + 1) : u"01."_s + month + u"."_s + dates.year;
    dates.report_date = QDate(year, dates.month == 12 ? 1 : dates.month, 1);
    return dates;
}

QString SkifDates::title() const {
    return u"Экспорт отчетов в ПП \"СКИФ\" ЗА  "_s + two_digits(month) + u"  МЕСЯЦ "_s + year + u" г."_s;
}

}  // namespace zelmina::skif

// The text import: lines of values separated by "|", in blocks between the map's key words, reshaped by the
// layouts that some forms and the treasury's ways of unloading need (text_layouts.cpp).

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "app/foreign/foreign_import.h"
#include "base/amount_text.h"
#include "base/code_page.h"
#include "base/error.h"
#include "base/text.h"
#include "expr/expression.h"

namespace zelmina {
namespace {

// Other programs write these files in Windows-1251; a file that is valid UTF-8 is taken as such.
QString decoded(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? decode(bytes, CodePage::windows_1251) : text;
}

}  // namespace

Table text_lines(const QString& text, const ChosenMap& map, const ForeignImport& call) {
    // The values of a line go into the fields by their places, so a field named twice would shift every value after
    // it into the wrong column.
    Fields fields;
    for (const MapField& field : map.fields) {
        const ColumnName name(field.column_name());
        if (std::ranges::count(fields, name, &Field::name) > 0) {
            throw Error(u"В настройках колонок отчета %1 колонка %2 названа дважды"_s.arg(call.key, name.view()));
        }
        fields.push_back(field.is_amount() ? number_field(name, 20, 2) : text_field(name, text_width));
    }
    const MapSheet* sheet = map.layout();
    const QString start = call.diagnostic || !sheet ? QString() : sheet->begkey.trimmed();
    const QString end = call.diagnostic || !sheet ? QString() : sheet->endkey.trimmed();
    const auto holds = [](const QString& field, const QString& key) { return !key.isEmpty() && field.contains(key); };

    Table lines(fields);
    // Of the kept lines, those that go after all: comments, with "#" in the line field, and the repeated part of
    // 0503769.
    std::vector<bool> dropped;
    bool in_block = false;
    QString block_account;  // of the block that the last account line began
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || fields.empty()) continue;
        const QList<QStringView> values = line.split(u'|');
        const QString first = values.front().toString();
        if (first.startsWith(u"REPORTS_ATR_ACC") && first.contains(u'=')) {
            block_account = first.section(u'=', 1).trimmed();
        }
        if (!call.account.isEmpty() && !block_account.isEmpty() && block_account != call.account) continue;
        // A diagnostic reading keeps every line, so that the user sees what the file holds.
        const bool opens = holds(first, start), closes = holds(first, end);
        if (!call.diagnostic && !in_block && !opens && !closes) continue;
        if (opens)
            in_block = true;
        else if (closes)
            in_block = false;
        dropped.push_back(first.contains(u'#'));

        Row row = lines.append();
        for (std::size_t n = 0; n < fields.size() && n < std::size_t(values.size()); ++n) {
            const Field& field = fields[n];
            const QString value = values[qsizetype(n)].toString();
            row.set(field.name, field.is_numeric() ? Value(amount_in_text(value).value_or(0)) : field.stored(value));
        }
    }
    // The treasury's 0503769 part 1 repeats the budget's lines between its second and third parts.
    if (call.variant == EngineVariant::first && call.key.contains(u"769.1") && call.way.contains(u"ФК") &&
        lines.has(ColumnName(u"kodbk"))) {
        const auto at = [&](QStringView mark) {
            const auto found =
                lines.find([&](ConstRow row) { return row.value(ColumnName(u"kodbk")).to_string().contains(mark); });
            return found ? std::optional(found->index()) : std::nullopt;
        };
        // A "ТБ=03" that comes first marks no repeat: the lines after it are the third part's own.
        const auto second = at(u"ТБ=02"), third = at(u"ТБ=03");
        if (second && third) {
            for (std::size_t n = *second; n <= *third; ++n) dropped[n] = true;
        }
    }
    lines.erase_if([&](ConstRow row) { return dropped[row.index()]; });
    return lines;
}

ImportedRows import_text(const ImportMaps& maps, const ForeignImport& call) {
    const DistrictRule rule =
        call.variant == EngineVariant::second ? DistrictRule::second_text_engine : DistrictRule::text_engine;
    const ChosenMap map = chosen_map(maps, call, rule);
    QFile file(call.path);
    // The file may have gone, or be no file, since the user chose it: nothing is read, and the user looks again.
    if (!QFileInfo(call.path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw Error(u"Нет файла %1\n\nПроверьте правильность выбора файла и настройки."_s.arg(call.path),
                    u"Ошибка импорта"_s);
    }
    const Table lines = text_lines(decoded(file.readAll()), map, call);
    Table rows = reshaped_lines(lines, call);
    const QString condition = map.condition();
    if (!condition.isEmpty()) {
        const Expression test(condition);
        rows = rows.filter([&](ConstRow row) { return test.holds(row); });
    }
    return {.rows = std::move(rows), .raw = lines, .condition = condition};
}

}  // namespace zelmina

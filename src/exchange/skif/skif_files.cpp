#include "exchange/skif/skif_files.h"

#include <QDir>
#include <QFile>

#include "app/context.h"
#include "app/old_settings.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "exchange/xml/fintech.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina::skif {
namespace {

const ColumnName c0{u"c0"}, c1{u"c1"}, c2{u"c2"}, c00{u"c00"};

Table signature_table(const QString& name) {
    return Table({number_field(c0, 1), text_field(c1, 100), text_field(c2, 100), text_field(c00, 100)}, name);
}

void add(Table& table, int order, const QString& post, const QString& name, const QString& role) {
    table.append({{c0, order}, {c1, post}, {c2, name}, {c00, role}});
}

struct Source {
    QString description, class_code, class_name;
};

// Where the files go: the export folder, or the working folder while none is set. A folder kept with the older
// program's separators is spelt as this file system spells it, so that the file is written where it is looked for.
QString export_folder(const Context& context, const SkifSettings& settings) {
    return settings.folder.trimmed().isEmpty() ? context.WorkDir() : resolve_path(settings.folder.trimmed());
}

// The folder as the messages name it, as it was typed and ending in its separator, so that the words after it do
// not run into its name.
QString shown_folder(const Context& context, const SkifSettings& settings) {
    const QString folder = settings.folder.trimmed().isEmpty() ? context.WorkDir() : settings.folder.trimmed();
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

Source source_of(const Context& context, const SkifSettings& settings, AnnualFile file) {
    if (file == AnnualFile::institutions) return {u"fcnd_700.xml"_s, u"МНЦП"_s, u"Муниципальные образования"_s};
    if (int(context.OrgType()) < 4) return {u"fcnd_100.xml"_s, settings.report_code, u"Бюджет субъекта"_s};
    return {u"fcnd_400.xml"_s, u"МНЦП"_s, u"Муниципальные образования"_s};
}

FintechConditions conditions_of(const Context& context, const SkifSettings& settings, const SkifDates& dates,
                                const SkifData& data, const QString& description, const QString& file_name) {
    const bool below_4 = int(context.OrgType()) < 4;
    return {.description = resolve_path(context.BasePath(), description),
            .report_date = dates.report_date,
            .period = settings.period.trimmed() == u"5" ? 5 : 3,
            .report_folder = export_folder(context, settings),
            .data_folder = data.path(),
            .file_name = file_name,
            .class_code = below_4 ? settings.report_code : u"МНЦП"_s,
            .class_name = below_4 ? u"Бюджет субъекта"_s : u"Муниципальные образования"_s,
            .source_code = settings.budget_code.trimmed(),
            .source_name = settings.budget_name.trimmed()};
}

// A budget code with a separator or another sign that a file name cannot hold would put the file into a folder
// below the export folder, or nowhere: the transfer refuses it before any file is touched.
bool may_name_files(const Context& context, const SkifSettings& settings, const QString& name) {
    if (is_bare_file_name(name + u".xml"_s)) return true;
    context.dialogs().inform({.text = u"Код бюджета «"_s + settings.budget_code.trimmed() +
                                      u"» не годится в имена файлов: в нем не должно быть знаков / \\ : * ? \" < > |"_s,
                              .title = u"Ошибка"_s,
                              .icon = Icon::error});
    return false;
}

void remove_earlier(const QString& path) {
    if (file_exists(path) && !QFile::remove(path)) throw Error("Не удалось удалить прежний файл " + path);
}

// Whether the file is there after the writer; its failure is shown as the writer's error.
bool written(const Context& context, const FintechConditions& conditions, const QString& path) {
    try {
        write_fintech_xml(resolve_path(context.BasePath(), u"XmlTmpFt.xml"_s), conditions);
    } catch (const Error& failure) {
        context.dialogs().inform({.text = failure.message(), .title = u"Ошибка"_s, .icon = Icon::error});
    }
    return file_exists(path);
}

// Whether some form of the description, beside the signatures, finds rows in its table. The signatures are written
// on every run, so a file of them alone would be announced as sent while it holds no report at all. A description
// that cannot be read is shown as the writer shows its failures.
bool has_report_rows(const Context& context, const FintechConditions& conditions) {
    try {
        const FintechDescription described = read_fintech_description(conditions.description);
        return std::ranges::any_of(described.forms, [&](const FintechForm& form) {
            if (form.kind != FintechForm::Kind::document) return false;
            const QString table = resolve_path(conditions.data_folder, form.table);
            return file_exists(table) && !read_dbf(table).empty();
        });
    } catch (const Error& failure) {
        context.dialogs().inform({.text = failure.message(), .title = u"Ошибка"_s, .icon = Icon::error});
        return false;
    }
}

// `podpis.dbf`, `podpis1.dbf` and `podpis2.dbf` of the budget's file, or `podpis7.dbf` of the institutions'.
void write_signatures(const SkifData& data, const SkifSettings& settings, const Signatories& names, bool institutions) {
    const auto first_two = [&](const QString& name) {
        Table table = signature_table(name);
        add(table, 1, settings.posts[0], names.head, u"Руководитель"_s);
        add(table, 2, settings.posts[1], names.accountant, u"ГлБух"_s);
        return table;
    };
    if (institutions) {
        Table table = first_two(u"podpis7"_s);
        add(table, 3, names.authorised_post, names.authorised, u"РукУп"_s);
        add(table, 4, names.executor_post, names.executor, u"Исполнитель"_s);
        data.put(table);
        return;
    }
    Table all = first_two(u"podpis"_s);
    add(all, 3, settings.posts[2], names.finance, u"РукФЭС"_s);
    data.put(all);
    data.put(first_two(u"podpis1"_s));
    Table planning = first_two(u"podpis2"_s);
    add(planning, 3, settings.posts[2], names.finance, u"РукПЭС"_s);
    data.put(planning);
}

// The code of the form in a description's name: "121" of "skf_121.xml"; 0503124 is sent as "424".
QString form_code_of(const QString& description) {
    const QString code = description.section(u'_', 1).section(u'.', 0, 0);
    return code == u"124" ? u"424"_s : code;
}

}  // namespace

SkifData::SkifData(const Context& context) : folder_(file_in(context.TmpDir(), u"skif-XXXXXX"_s)) {
    if (!folder_.isValid()) throw Error(u"Не создана папка данных выгрузки в СКИФ в "_s + context.TmpDir());
}

void SkifData::put(const Table& table) const {
    write_dbf(file_in(path(), table.name() + u".dbf"_s), table);
}

Signatories Signatories::of(const Context& context, bool with_authorised) {
    const QString base = resolve_path(context.BasePath(), u"BaseMem.mem"_s);
    Signatories names{.head = old_setting(base, u"membaseruk"_s),
                      .accountant = old_setting(base, u"membasebuh"_s),
                      .finance = old_setting(base, u"membasefin_ec"_s)};
    if (with_authorised) {
        const QString founder = resolve_path(context.BasePath(), u"m33prik.mem"_s);
        names.authorised = old_setting(founder, u"m33podp1"_s);
        names.authorised_post = old_setting(founder, u"m33podp2"_s);
        names.executor = old_setting(founder, u"m33podp3"_s);
        names.executor_post = old_setting(founder, u"m33podp4"_s);
    }
    return names;
}

bool write_annual_file(const Context& context, const SkifSettings& settings, const SkifDates& dates,
                       const SkifData& data, AnnualFile file) {
    const bool institutions = file == AnnualFile::institutions;
    const Source source = source_of(context, settings, file);
    const QString name =
        (institutions ? u"742_"_s : u"042_"_s) + dates.year + u"_МНЦП_"_s + settings.budget_code.trimmed();
    if (!may_name_files(context, settings, name)) return false;
    write_signatures(data, settings, Signatories::of(context, institutions), institutions);

    const QString path = file_in(export_folder(context, settings), name + u".xml"_s);
    remove_earlier(path);
    FintechConditions conditions = conditions_of(context, settings, dates, data, source.description, name);
    conditions.class_code = source.class_code;
    conditions.class_name = source.class_name;
    if (!has_report_rows(context, conditions) || !written(context, conditions, path)) {
        context.dialogs().inform({.text = u"Экспорт не состоялся"_s});
        return false;
    }
    context.dialogs().inform(
        {.text = u"В папке "_s + shown_folder(context, settings) + u"сформирован файл для передачи: "_s + name,
         .title = u"Передача выполнена"_s});
    return true;
}

std::vector<QString> write_form_files(const Context& context, const SkifSettings& settings, const SkifDates& dates,
                                      const SkifData& data) {
    const QString owner = u"042_"_s + dates.year + u"_год_Рег_"_s + settings.budget_code.trimmed() + u"_Форма_"_s;
    if (!may_name_files(context, settings, owner)) return {};
    const QString pattern = int(context.OrgType()) < 4 ? u"skf_1*.xml"_s : u"skf_4*.xml"_s;
    const QStringList descriptions =
        QDir(context.BasePath()).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    std::vector<QString> formed;
    for (const QString& description : descriptions) {
        const QString code = form_code_of(description);
        context.dialogs().notice(u"processing for "_s + code);
        const QString name = owner + code;
        const QString path = file_in(export_folder(context, settings), name + u".xml"_s);
        remove_earlier(path);
        if (written(context, conditions_of(context, settings, dates, data, description, name), path))
            formed.push_back(code);
    }
    if (formed.empty()) {
        context.dialogs().inform({.text = u"Экспорт не состоялся"_s});
    } else {
        QStringList codes(formed.begin(), formed.end());
        context.dialogs().inform({.text = u"В папке "_s + shown_folder(context, settings) +
                                          u"сформированы файлы для передачи: "_s + codes.join(u","_s),
                                  .title = u"Передача выполнена"_s});
    }
    return formed;
}

}  // namespace zelmina::skif

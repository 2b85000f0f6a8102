#include "exchange/import/foreign_files.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "app/context.h"
#include "app/foreign/foreign_import.h"
#include "base/amount_text.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "base/text.h"
#include "exchange/import/maps.h"
#include "exchange/package/layout.h"
#include "exchange/xml/krista.h"
#include "output/word_tables.h"
#include "platform/zip.h"
#include "reports/engine/creport.h"
#include "reports/engine/registry.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// The title of a stop that waits for the user's choice of version or way, before any file is chosen.
const QString choice_missing = u"Внимание!"_s;

// The report whose layout the rows take: the open one, or the chosen form of the chosen organisation.
struct Destination {
    const FormRow& form;
    std::unique_ptr<creport> own;
    const creport* report;
};

Destination destination_of(const ReadRequest& request) {
    const ImportTarget& target = request.target;
    if (!target.chosen_form || target.chosen_form->ei_alias.trimmed().isEmpty() || !target.chosen_form->is_report()) {
        throw Error("Нет настроек для импорта: выберите в дереве форму отчета.");
    }
    if (target.open_report) return {*target.chosen_form, nullptr, target.open_report};
    auto& context = const_cast<Context&>(request.context);
    auto own = make_report(context, *target.chosen_form, {target.organisation.id, target.month, Caller::importing});
    own->load();
    own->release_claim();
    const creport* report = own.get();
    return {*target.chosen_form, std::move(own), report};
}

QString form_key(const FormRow& form) {
    return form.is_account() ? form.parent_n : form.form_num;
}

OpenReportFacts facts_of(const creport& report, const ImportTarget& target) {
    const Table& rows = report.rows();
    const ColumnName chet(u"chet");
    OpenReportFacts facts{.base_alias = report.form().param_str.trimmed().toLower(),
                          .has_text_chet = rows.has(chet) && rows.field(chet).is_text()};
    // 0503164 keeps a district's maps of its incomes and of its expenses apart: the line of the open report that the
    // user is on says which section the file holds.
    const std::optional<std::size_t> line = target.open_report == &report ? target.open_row : std::nullopt;
    if (facts.base_alias.contains(u"64") && line && *line < rows.size() && rows.has(col::rasdel)) {
        facts.section = rows[*line][col::rasdel];
    }
    return facts;
}

bool any_sheet(const ImportMaps& maps, const QString& key, int type, const std::function<bool(const MapSheet&)>& test) {
    return std::ranges::any_of(maps.sheets, [&](const MapSheet& sheet) {
        return sheet.repkey.trimmed() == key && sheet.tip == type && test(sheet);
    });
}

// The passes of a reading: a key and a sheet number each, in order.
struct Pass {
    QString key;
    int sheet;
    // A reading without key words, asked for by a right click on «Получить», reads the first key, each of its
    // sheets; the further sections of a form read in sections are read by their key words.
    bool may_be_diagnostic = true;
};

std::vector<Pass> passes_of(const ImportMaps& maps, const QString& key, const QString& vbd, MapChoice choice) {
    for (const QString& tried : {key, key + u'_' + vbd}) {
        choice.key = tried;
        std::vector<Pass> passes;
        for (int sheet : maps.sheet_numbers(choice)) passes.push_back({tried, sheet});
        if (!passes.empty()) return passes;
        // The kind of support's maps are listed without the version.
        choice.version.reset();
    }
    throw Error("Ошибка в настройках");
}

QString strip_leading_non_digits(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && !text[first].isDigit()) ++first;
    return text.mid(first);
}

void change_text(Table& rows, QStringView column, const std::function<QString(const QString&)>& change) {
    const ColumnName name(column);
    if (!rows.has(name)) return;
    for (Row row : rows) row.set(name, change(row.value(name).to_string()));
}

QString without_strays(QString text) {
    static const QString strays = u"\u0000\u0001\t\n\r\u001C\u001D\u001E\u001F\u007F\u0098\u00A0 "_s;
    for (QChar c : strays) text.remove(c);
    return text;
}

// A Keysystems file writes an empty text as "-", and no text of its own is a lone dash: a code without a line,
// a counterparty without a name or a total without a code all come back empty, whatever form reads them.
void dashes_as_empty_texts(Table& read) {
    const Fields& fields = read.fields();
    for (std::size_t position = 0; position < fields.size(); ++position) {
        if (!fields[position].is_text()) continue;
        for (Row row : read) {
            const Value& value = row.value(position);
            if (value.kind() == Value::Kind::text && value.to_string().trimmed() == u"-") row.set(position, QString());
        }
    }
}

// The file that the user chose, and the folder whose files go with it.
struct Chosen {
    QString path;
    std::shared_ptr<QTemporaryDir> unpacked = {};
};

std::optional<QString> choose_file(const ReadRequest& request, const QString& start, const QString& filter) {
    return request.context.dialogs().choose_path(
        {.kind = PathRequest::Kind::existing_file, .title = "Файл импорта", .start = start, .filter = filter});
}

// The window starts from the user's folder the next time, even when this file cannot be read.
void remember_folder(const ReadRequest& request, const QString& chosen) {
    if (request.chosen_in) *request.chosen_in = QFileInfo(chosen).path();
}

Table read_passes(const ReadRequest& request, const Destination& to, const std::vector<Pass>& passes,
                  const QString& path, bool is_text, ImportVariant variant, const ImportMaps& maps) {
    const Context& context = request.context;
    const creport& report = *to.report;
    ForeignImport call{.path = path,
                       .output = u"q"_s + to.form.ei_alias.trimmed(),
                       .type = is_text ? map_source::keysystems : map_type(request.choices.options),
                       // A text's map is listed whatever its version, but the engine reads by the chosen one's.
                       .version = request.choices.version.trimmed(),
                       .way = request.choices.options.way.trimmed(),
                       .budget_code = context.KodB(),
                       .district = context.settings.qmembud.kodra_bud.trimmed(),
                       .alias = to.form.ei_alias.trimmed().toLower(),
                       .report = facts_of(report, request.target),
                       .account = to.form.is_account() ? to.form.selector.f_chet.trimmed() : QString(),
                       .diagnostic = request.choices.diagnostic,
                       .diagnostic_offered = true,
                       .variant = variant == ImportVariant::second ? EngineVariant::second : EngineVariant::first,
                       .scheme = TextSchemeOptions::read(context.folder(), context.kppp())};
    Table collected;
    ImportedRows told;  // of all the passes
    // The line goes when the reading ends or fails, before what the reading found is said.
    std::optional<Waiting> reading(std::in_place, context.dialogs(),
                                   is_text ? u"Импорт файла ... "_s : u"Импорт файла Excel... "_s);
    for (const Pass& pass : passes) {
        call.key = pass.key;
        // A key of one sheet leaves the sheet to its map row, and then its fields of every sheet are read; so does
        // each section of a form read in sections.
        const auto sheets_of_key = std::ranges::count(passes, pass.key, &Pass::key);
        call.sheet = sheets_of_key > 1 ? pass.sheet : 0;
        call.diagnostic = request.choices.diagnostic && pass.may_be_diagnostic;
        const ImportedRows read = is_text ? import_text(maps, call) : import_workbook(maps, call);
        if (call.diagnostic) {
            const QString where = read.condition.isEmpty() ? QString() : u" where "_s + read.condition;
            context.dialogs().list({u"Выбор:"_s + where, read.raw});
        }
        told.warnings << read.warnings;
        told.notes.insert(told.notes.end(), read.notes.begin(), read.notes.end());
        if (collected.fields().empty()) collected = read.rows.structure();
        for (const Field& field : read.rows.fields()) {
            if (!collected.has(field.name)) collected.add_column(field);
        }
        collected.append(read.rows);
    }
    reading.reset();
    tell(context.dialogs(), told);
    return collected;
}

// The organisation and the month go in front of what was read, as an export table has them. A file whose lines
// name their kind of support, as an institution's text files do for each line, keeps it; the other lines are the
// chosen organisation's.
Table shaped(const Table& read, const ImportTarget& target) {
    Table rows{integer_field(col::month_n), text_field(col::inn, 12), text_field(package_col::org_name, 254),
               text_field(col::plat_mark, 10)};
    for (const Field& field : read.fields()) {
        if (!rows.has(field.name)) rows.add_column(field);
    }
    rows.append(read);
    rows.fill(col::month_n, target.month);
    rows.fill(col::inn, target.organisation.inn);
    rows.fill(package_col::org_name, target.organisation.org_name);
    if (read.has(col::plat_mark)) {
        for (Row row : rows) {
            if (is_blank(row[col::plat_mark])) row[col::plat_mark] = target.organisation.plat_mark;
        }
    } else {
        rows.fill(col::plat_mark, target.organisation.plat_mark);
    }
    return rows;
}

// The forms of one table told apart by the budget kind (0503373) are read from a file of that kind alone, whose lines
// do not name it: they are the chosen form's.
void of_the_chosen_kind(Table& rows, const FormRow& form) {
    if (form.selector.tip.isEmpty()) return;
    const TextColumn tip(u"tip");
    if (!rows.has(tip)) rows.add_column(text_field(tip, 2));
    for (Row row : rows) {
        if (is_blank(row[tip])) row[tip] = form.selector.tip;
    }
}

// A map may read a column as text or as number whatever the form keeps in it, and a cell of another program holds
// what that program wrote. A number read for a column of codes or names is a code, written whole (rounded half away
// from zero); a text read for a column of amounts gives the figure that it holds, and one that holds no digit, as a
// "?", a dash or the "Х" of a cell not to be filled, gives none.
Table in_the_forms_types(const Table& read, const Table& structure) {
    Fields fields;
    std::vector<std::vector<Value>> columns;
    for (std::size_t position = 0; position < read.fields().size(); ++position) {
        const Field& field = read.fields()[position];
        std::vector<Value>& cells = columns.emplace_back(read.cells(position).begin(), read.cells(position).end());
        const auto kept = structure.find_column(field.name);
        if (kept && structure.fields()[*kept].is_text() && field.is_numeric()) {
            fields.push_back(text_field(field.name, text_width));
            for (Value& cell : cells) {
                cell = cell.is_null() ? Value(QString()) : Value(cell.as<Decimal>().rounded(0).to_string());
            }
        } else if (kept && structure.fields()[*kept].is_numeric() && field.is_text()) {
            fields.push_back(number_field(field.name, 20, 2));
            for (Value& cell : cells) cell = amount_in_text(cell.to_string()).value_or(Decimal());
        } else {
            fields.push_back(field);
        }
    }
    return Table::from_columns(std::move(fields), std::move(columns), read.name());
}

std::optional<ImportedFile> finish(const ReadRequest& request, const Destination& to, const Table& read_as_mapped,
                                   const Chosen& chosen, ImportVariant variant, int type) {
    const Table structure = export_structure(*to.report);
    // A text without a line of the form's block is reshaped into no columns at all: the file, not the map, holds
    // nothing of the form, and the list says that the import failed.
    const bool nothing_read = read_as_mapped.empty() && read_as_mapped.fields().empty();
    const Table read = nothing_read ? structure.structure() : in_the_forms_types(read_as_mapped, structure);
    const bool any_field = std::ranges::any_of(read.fields(), [&](const Field& field) {
        return structure.has(field.name) && !one_of(field.name, col::month_n, col::inn, col::plat_mark);
    });
    if (!any_field) throw Error("Нет настроек для импорта");
    Table rows = shaped(read, request.target);
    of_the_chosen_kind(rows, to.form);
    correct_shaped_rows(rows, to.form.ei_alias.trimmed().toLower(), type, variant);
    ImportedFile file{.path = chosen.path, .unpacked = chosen.unpacked};
    file.tables.emplace(to.form.ei_alias, ReadTable{std::move(rows), ReadTable::Layout::exported});
    return file;
}

// An archive of text files is unpacked into a folder of its own, inner archives too; the user's files beside it
// stay as they are.
std::optional<Chosen> unpacked_text(const ReadRequest& request, const QString& archive) {
    const Context& context = request.context;
    auto folder = std::make_shared<QTemporaryDir>(resolve_path(context.TmpDir(), u"unpacked-XXXXXX"_s));
    if (!folder->isValid()) throw Error(u"Не удалось создать папку для файлов архива %1"_s.arg(archive));
    const UnzipOptions options{.includepath = false, .limits = ZipLimits::from_outside()};
    QStringList files;
    try {
        files = unzip(archive, folder->path(), options);
    } catch (const Error& error) {
        context.dialogs().inform({error.message()});
    }
    // A damaged archive inside is told and passed over: the texts beside it are good all the same.
    for (const QString& file : QStringList(files)) {
        if (!file.endsWith(u".zip", Qt::CaseInsensitive)) continue;
        files.removeOne(file);
        try {
            files << unzip(file, folder->path(), options);
        } catch (const Error& error) {
            const QString inner = QFileInfo(file).fileName();
            context.dialogs().inform(
                {QString(error.message()).replace(file, inner) + u"\n(в архиве "_s + archive + u')'});
        }
        QFile::remove(file);
    }
    const bool has_text = std::ranges::any_of(files, [](const QString& file) {
        return file.endsWith(u".txt", Qt::CaseInsensitive) && QFileInfo::exists(file);
    });
    // The user did choose a file: the reading stops with this alone.
    if (!has_text) throw Error(u"В файле %1 не обнаружено текстовых файлов"_s.arg(archive));
    context.dialogs().inform({u"Файл %1 разархивирован. Выберите txt файл для импорта"_s.arg(archive)});
    const auto chosen = choose_file(request, folder->path(), u"Текстовые файлы (*.txt *.TXT)"_s);
    if (!chosen) return std::nullopt;
    return Chosen{*chosen, folder};
}

}  // namespace

void correct_read_rows(Table& rows, const QString& form_number, const QString& alias, const QString& way,
                       ImportVariant variant) {
    (void)variant;
    if (form_number.contains(u"169.2") || form_number.contains(u"769.2")) {
        change_text(rows, u"c5", [](const QString& text) {
            const QString clean = without_strays(text);
            return clean.contains(u".00") && clean.contains(u'5') ? clean.mid(clean.indexOf(u'5')) : clean;
        });
        change_text(rows, u"c3", [](QString text) { return text.remove(u'.'); });
        change_text(rows, u"c4", [](QString text) { return text.remove(u'.'); });
    } else if (alias.contains(u"125")) {
        // INN and OKTMO are numbers with words in front of them in some programs' cells: only those go.
        for (const char16_t* column : {u"inn125", u"inn1251", u"okato1"})
            change_text(rows, column, strip_leading_non_digits);
        change_text(rows, u"kod_ppp1", [](const QString& text) {
            const QString trimmed = text.trimmed();
            return trimmed.endsWith(u".00") ? trimmed.left(trimmed.size() - 3).right(3) : text;
        });
    } else if (alias.contains(u"738_3") || alias.contains(u"128_3")) {
        change_text(rows, u"str_voc", [](const QString& text) {
            const qsizetype nine = text.indexOf(u'9');
            return nine < 0 ? QString() : text.mid(nine);
        });
    } else if (alias.contains(u"710") && way == u"Ф.0503710" && rows.has(ColumnName(u"chet"))) {
        for (Row row : rows) {
            const QString chet = row.value(ColumnName(u"chet")).to_string().remove(u' ');
            row.set(ColumnName(u"kod"), u"000"_s + chet.left(17));
            row.set(ColumnName(u"chet"), chet.right(9));
        }
    }
}

void correct_shaped_rows(Table& rows, const QString& alias, int type, ImportVariant variant) {
    const bool first = variant == ImportVariant::first;
    // A text file writes the lines and codes as the form keeps them: only a workbook's cells lose their zeros in
    // front or take a code together with its account.
    const bool from_workbook = type != map_source::keysystems;
    if (alias == u"f7751" || alias == u"f7752") {
        change_text(rows, u"inn_775", [](const QString& text) { return text.trimmed(); });
    } else if (first && from_workbook && alias.contains(u"168")) {
        change_text(rows, u"str_voc", [](const QString& text) { return text.trimmed().rightJustified(3, u'0'); });
    } else if (from_workbook && alias.contains(u"110")) {
        change_text(rows, u"kod",
                    [](const QString& text) { return text.trimmed().size() == 26 ? text.trimmed().left(17) : text; });
    } else if (alias == u"f1751" || alias == u"f1752") {
        change_text(rows, u"inn_175", [](const QString& text) { return text.trimmed(); });
        for (const char16_t* column : {u"c3", u"c4"})
            change_text(rows, column, [](const QString& text) { return text.trimmed().remove(u'/'); });
    } else if (first && alias.contains(u"737") && type == map_source::one_c_other && rows.has(col::str_num)) {
        for (Row row : rows) {
            if (row.value(col::str_num).to_string().trimmed().toInt() < 910) continue;
            for (int n = 10; n >= 5; --n) row.set(col::c[n], row.value(col::c[n - 1]));
            row.set(col::c[4], Value(Decimal()));
        }
    }
}

std::optional<ImportedFile> read_mapped_workbook(const ReadRequest& request) {
    const ImportVariant variant = request.choices.variant;
    const Context& context = request.context;
    const Destination to = destination_of(request);
    const QString key = form_key(to.form);
    const int type = map_type(request.choices.options);
    const QString version = request.choices.version.trimmed(), way = request.choices.options.way.trimmed();
    const ImportMaps maps = ImportMaps::read(context.folder());
    if (version.isEmpty() &&
        any_sheet(maps, key, type, [](const MapSheet& s) { return !s.nvers.trimmed().isEmpty(); })) {
        throw Error(u"Для отчета %1 не выбран номер версии"_s.arg(key), choice_missing);
    }
    if (way.isEmpty() && any_sheet(maps, key, type, [&](const MapSheet& s) {
            return !s.sposob.trimmed().isEmpty() && (version.isEmpty() || s.nvers.trimmed() == version);
        })) {
        throw Error(u"Для отчета %1 не выбран способ выгрузки"_s.arg(key), choice_missing);
    }

    const auto path = choose_file(request, request.choices.folder,
                                  u"Книги Excel (*.xls *.xlsx *.XLS *.XLSX);;Документы (*.rtf *.RTF)"_s);
    if (!path) return std::nullopt;
    remember_folder(request, *path);
    // A Word document's tables are read as the one sheet of the workbook into which they are written beside it.
    const QString read_path = path->endsWith(u".rtf", Qt::CaseInsensitive) ? wd_xl(*path) : *path;

    const DistrictFacts facts{.type = type,
                              .budget_code = context.KodB(),
                              .district = context.settings.qmembud.kodra_bud,
                              .key = key,
                              .alias = to.form.ei_alias.trimmed().toLower(),
                              .way = way,
                              .section = facts_of(*to.report, request.target).section};
    const DistrictRule rule =
        variant == ImportVariant::second ? DistrictRule::second_excel_reader : DistrictRule::excel_reader;
    const QString district = district_of(rule, facts, &maps);
    const bool in_sections = request.choices.options.source == ImportSource::parus && facts.alias.contains(u"737") &&
                             (variant == ImportVariant::second || !version.contains(u"Парус-10"));
    std::vector<Pass> passes;
    if (in_sections) {
        for (const QString& section : {u"0503737_1"_s, u"0503737_2"_s, u"0503737_3"_s}) {
            for (Pass pass : passes_of(maps, section, to.report->vbd(), {.type = type, .district = district})) {
                pass.may_be_diagnostic = section.endsWith(u"_1");
                passes.push_back(pass);
            }
        }
    } else {
        MapChoice choice{.type = type, .district = district};
        if (!version.isEmpty() && variant == ImportVariant::first) choice.version = version;
        passes = passes_of(maps, key, to.report->vbd(), choice);
    }
    Table read = read_passes(request, to, passes, read_path, false, variant, maps);
    correct_read_rows(read, to.form.form_num, u"q"_s + facts.alias, way, variant);
    return finish(request, to, read, {*path}, variant, type);
}

std::optional<ImportedFile> read_keysystems_text(const ReadRequest& request) {
    const ImportVariant variant = request.choices.variant;
    const Context& context = request.context;
    const Destination to = destination_of(request);
    const QString key = form_key(to.form);
    const QString way = request.choices.options.way.trimmed();
    const ImportMaps maps = ImportMaps::read(context.folder());
    if (way.isEmpty() &&
        any_sheet(maps, key, map_source::keysystems, [](const MapSheet& s) { return !s.sposob.trimmed().isEmpty(); })) {
        throw Error(u"Для отчета %1 не выбран способ выгрузки"_s.arg(key), choice_missing);
    }
    const QString filter = variant == ImportVariant::first ? u"Файлы Кейсистемс (*.txt *.TXT *.zip *.ZIP)"_s
                                                           : u"Файлы Кейсистемс (*.txt *.TXT)"_s;
    const auto path = choose_file(request, request.choices.folder, filter);
    if (!path) return std::nullopt;
    remember_folder(request, *path);
    std::optional<Chosen> chosen = Chosen{*path};
    if (variant == ImportVariant::first && path->endsWith(u"zip", Qt::CaseInsensitive))
        chosen = unpacked_text(request, *path);
    if (!chosen) return std::nullopt;

    const QString alias = to.form.ei_alias.trimmed().toLower();
    const DistrictFacts facts{.type = map_source::keysystems,
                              .district = context.settings.qmembud.kodra_bud,
                              .key = key,
                              .alias = alias,
                              .way = way,
                              .section = facts_of(*to.report, request.target).section};
    const std::vector<Pass> passes = passes_of(
        maps, key, to.report->vbd(),
        {.type = map_source::keysystems, .district = district_of(DistrictRule::keysystems_reader, facts, &maps)});
    Table read = read_passes(request, to, passes, chosen->path, true, variant, maps);
    dashes_as_empty_texts(read);
    // The codes of 0503123's third section come without their administrator.
    if (variant == ImportVariant::first && alias.contains(u"1233") && read.has(ColumnName(u"adm"))) {
        for (Row row : read) {
            row.set(col::kod,
                    row.value(ColumnName(u"adm")).to_string().trimmed() + row.value(col::kod).to_string().trimmed());
        }
    }
    return finish(request, to, read, *chosen, variant, map_source::keysystems);
}

QString krista_description_code(QStringView base, int kind) {
    const QString last = base.right(3).toString();
    if (base.contains(u"387")) return base.right(4).left(3).toString();
    if (base.contains(u"268") && kind == 1) return u"168B"_s;
    if (base.contains(u"268") && kind == 2) return u"168V"_s;
    if (one_of(last, u"125", u"169", u"178") && kind == 2) return last + u'V';
    if (one_of(last, u"169", u"178") && kind == 1) return last + u'B';
    if (base.contains(u"178") && kind == 3) return last + u'T';
    if (base.contains(u"kfo_110", Qt::CaseInsensitive)) return last + u"_140"_s;
    return last;
}

std::optional<ImportedFile> read_krista_file(const ReadRequest& given) {
    const Context& context = given.context;
    // All the accounts of 0503125 come in one file: its group stands for them, through the first of its accounts.
    ImportTarget target = given.target;
    if (target.chosen_form && !target.chosen_form->is_report() && target.chosen_form->form_num.contains(u"125")) {
        const std::vector<const FormRow*> accounts = context.forms().children(target.chosen_form->form_num);
        if (!accounts.empty()) target.chosen_form = *accounts.front();
    }
    const ReadRequest request{context, target, given.choices, given.aliases, given.chosen_in};
    const Destination to = destination_of(request);
    const QString alias = to.form.ei_alias.trimmed().toLower();
    QString base = QString(to.form.param_str).remove(u'"').remove(u'\'').trimmed();
    if (base.isEmpty()) base = to.form.form_kod.trimmed().right(3);
    // 0503125's file holds a page of each account, qf125 + a number, whatever `fil_kris` binds.
    const bool by_accounts = base.contains(u"125");

    const std::vector<SupportKind> kinds = SupportKinds(context.folder()).all();
    const QString mark = request.target.organisation.plat_mark.trimmed();
    const auto kind = std::ranges::find_if(kinds, [&](const SupportKind& k) { return k.plat_mark.trimmed() == mark; });
    const int kind_code = kind == kinds.end() ? 0 : kind->vbd.trimmed().toInt();
    const QString code = krista_description_code(base, one_of(kind_code, 1, 2, 3) ? kind_code : 0);

    const auto path = choose_file(request, request.choices.folder, u"Файлы XML (*.xml *.XML)"_s);
    if (!path) return std::nullopt;

    const QString shablon = u"CND_"_s + code.toUpper();
    QStringList pages;
    if (context.folder().has(u"fil_kris")) {
        for (ConstRow row : context.folder().read(u"fil_kris")) {
            if (row.value(ColumnName(u"imf1")).to_string().toLower().contains(alias) &&
                row.value(ColumnName(u"shablon")).to_string().trimmed().toUpper() == shablon)
                pages << row.value(ColumnName(u"imf2")).to_string().trimmed();
        }
    }
    // A folder of the reading's own: the page tables of one file and nothing else.
    QTemporaryDir folder(resolve_path(context.TmpDir(), u"krista-XXXXXX"_s));
    if (!folder.isValid()) throw Error(u"Не удалось создать папку для таблиц файла Кристы."_s);
    const KristaConditions conditions{
        .description = resolve_path(context.folder().path(), u"cnd_"_s + code + u".xml"_s),
        .report_folder = folder.path(),
        .data_folder = folder.path()};
    // What stops the reading (a missing or malformed description, a file that is not Криста's) is told as it is,
    // and then that nothing was imported.
    std::vector<QString> written;
    try {
        written = read_krista_xml(*path, conditions);
    } catch (const Cancelled&) {
        throw;
    } catch (const Error& error) {
        context.dialogs().inform({error.message(), u"Ошибка"_s, Icon::error});
        throw Error(u"Импорт не состоялся"_s);
    }

    if (by_accounts) {
        pages.clear();
        for (int n = 0; n <= 31; ++n) pages << u"qf125"_s + QString::number(n);
    } else {
        // The registry may bind one page to the form in several rows (for several settlement forms, say): the page
        // is read once, or its amounts would count twice.
        pages.sort(Qt::CaseInsensitive);
        const auto [first, last] = std::ranges::unique(
            pages, [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; });
        pages.erase(first, last);
    }
    // The form's page tables, in that order, as one table of all their columns.
    Table read;
    bool any = false;
    for (const QString& page : pages) {
        const auto found = std::ranges::find_if(written, [&](const QString& table) {
            return table.section(u'.', 0, 0).compare(page, Qt::CaseInsensitive) == 0;
        });
        if (found == written.end()) continue;
        const Table rows = read_dbf(resolve_path(folder.path(), *found));
        // An account that the form list does not have is passed over.
        if (by_accounts &&
            (rows.empty() || !rows.has(col::chet) || !context.forms().find(rows.front()[col::chet].trimmed()))) {
            continue;
        }
        for (const Field& field : rows.fields())
            if (!read.has(field.name)) read.add_column(field);
        for (ConstRow row : rows) {
            Row added = read.append();
            for (const Field& field : rows.fields()) added.set(field.name, row.value(field.name));
        }
        any = true;
    }
    if (!any && by_accounts) throw Error(u"Не обнаружено данных в импортируемом отчёте "_s + *path, u"Возврат"_s);
    // The user learns why nothing came: the form takes no page of Криста's files, or this file has none of its pages.
    const QString form = to.form.form_num.trimmed();
    const QString description = u"cnd_"_s + code + u".xml"_s;
    if (!any && pages.isEmpty()) {
        throw Error(
            u"Импорт не состоялся: форма %1 не читается из XML-файлов Кристы, для нее не указаны страницы "
            u"описания %2"_s.arg(form, description));
    }
    if (!any) {
        throw Error(u"Импорт не состоялся: в файле %1 нет строк формы %2 (ее страниц описания %3)"_s.arg(*path, form,
                                                                                                         description));
    }
    // The rows are the chosen organisation's of the chosen month, whatever the file's pages say of them: a page's
    // own kind of support is Криста's number of it, not the kind that the organisation is kept under.
    const Table converted =
        from_krista(*to.report, read).without({col::month_n, col::inn, package_col::org_name, col::plat_mark});
    ImportedFile file{.path = *path};
    file.tables.emplace(to.form.ei_alias, ReadTable{shaped(converted, request.target), ReadTable::Layout::exported});
    return file;
}

}  // namespace zelmina

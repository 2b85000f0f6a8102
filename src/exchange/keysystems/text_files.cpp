/*
 * Turns template rows and export tables into the bytes of a text file. `write_template_rows` does
 * the work for both templates: a row with a constant becomes a header line, any other row selects
 * from an export table and gives a line for each row selected. `KeysystemsTemplate` finds the
 * forms that the shipped tables cover and calls it with the rows of one form, while the older
 * export brings its own rows and account keys. The current account passes from a header line to
 * the selections below it, so the order of the rows matters.
 */
#include "exchange/keysystems/text_files.h"

#include "base/code_page.h"
#include "base/error.h"
#include "base/text.h"
#include "expr/query_fragments.h"

namespace zelmina {
namespace {

const TextColumn kodf(u"kodf"), kod(u"kod"), vbd(u"vbd"), fil(u"fil"), const_line(u"const"), fil0(u"fil0");
const TextColumn pole(u"pole"), dopusl(u"dopusl"), uppole(u"uppole"), upusl(u"upusl"), ord(u"ord"), mproc(u"mproc");
const Column<Decimal> str_num(u"str_num");

// Forms with writers of their own: the settlement forms, those of several parts and the institutions' forms.
bool written_elsewhere(const QString& code) {
    // Codes are matched by their ending, so "0503125" and "125" both count. A code listed here
    // drops out of `forms_of` and is looked up by `fil0` in `describes`.
    static const QStringList endings{"125", "725", "769", "169", "178", "164", "174", "737", "723", "766",  "762",
                                     "775", "374", "175", "320", "321", "710", "190", "790", "373", "128b", "127b"};
    return std::ranges::any_of(endings, [&](const QString& end) { return code.endsWith(end, Qt::CaseInsensitive); }) ||
           code.contains("pril4", Qt::CaseInsensitive) || code.contains("87m", Qt::CaseInsensitive);
}

// "f127_d.dbf" names the export table "f127_d".
QString table_name(const QString& file) {
    QString name = file.trimmed().toLower();
    if (name.endsWith(".dbf")) name.chop(4);
    return name;
}

// The result points into `tables`, which must outlive its use; null means that the shipment lacks
// the table.
const Table* find_table(const ExportTables& tables, const QString& name) {
    for (const auto& [alias, table] : tables) {
        if (alias.compare(name, Qt::CaseInsensitive) == 0) return &table;
    }
    return nullptr;
}

}  // namespace

QString keysystems_text(const Value& value, const QString& column, const QString& empty, std::optional<int> longest) {
    switch (value.kind()) {
        case Value::Kind::null: return empty;
        case Value::Kind::text: {
            QString text = value.as<QString>().trimmed();
            // The cut comes before the cleaning, so the second trim can remove a space left at the
            // cut: "ab cd" cut to 3 becomes "ab". A separator or line break inside a value would
            // split the line, hence the spaces.
            if (longest) text.truncate(*longest);
            for (QChar& c : text) {
                if (c == u'|' || c == u'\r' || c == u'\n') c = u' ';
            }
            text = text.trimmed();
            return text.isEmpty() ? empty : text;
        }
        case Value::Kind::number: {
            const Decimal number = value.as<Decimal>();
            // Whole numbers lose their decimals and one closing zero is dropped: 5.00 gives "5",
            // 12.50 gives "12.5", 12.34 stays.
            if (number == number.rounded(0)) return number.to_string(0);
            QString text = number.to_string(2);
            if (text.endsWith(u'0')) text.chop(1);
            return text;
        }
        default:
            throw Error("Поле " + column + " нельзя записать в текстовый файл Кейсистемс: это не текст и не число");
    }
}

std::optional<QString> KeysystemsHeader::line_for(const QString& text) const {
    const QString line = text.trimmed();
    // Whatever the template has after the key is replaced: "ПРД=5" becomes "ПРД=4" when `prd` is
    // "4". For other lines the empty result leaves the choice to the caller.
    for (const auto& [key, value] :
         {std::pair{u"РДТ=", &rdt}, {u"ВИД=", &vid}, {u"ИСТ=", &ist}, {u"ПРД=", &prd}, {u"ВБ=", &vb}}) {
        if (text.startsWith(QStringView(key))) return QString::fromUtf16(key) + value->trimmed();
    }
    return {};
}

QString period_letter(const QString& period_code) {
    const QString code = period_code.trimmed();
    // Every code besides "3", "4" and "6" gives "Y", a blank one too.
    return code == u"3" ? "M" : code == u"4" ? "Q" : code == u"6" ? "P" : "Y";
}

KeysystemsTemplate::KeysystemsTemplate(Table rows) : rows_(std::move(rows)) {}

std::vector<KeysystemsForm> KeysystemsTemplate::forms_of(const QStringList& base_tables, QStringList* elsewhere) const {
    std::vector<KeysystemsForm> forms;
    const auto covers = [&](ConstRow row) {
        return std::ranges::any_of(base_tables, [&](const QString& table) {
            return !is_blank(table) && row[fil].contains(table.trimmed(), Qt::CaseInsensitive);
        });
    };
    // Sorting by `kodf` is what lets the check below compare with the last form only. The first
    // row of a `kodf` supplies its `kod` and `vbd`, and `write` later takes only rows with that
    // same `kod`.
    for (ConstRow row : rows_.filter(covers).sorted_by({ColumnName(u"kodf")})) {
        const QString code = row[kod].trimmed(), form = row[kodf].trimmed();
        if (written_elsewhere(code)) {
            if (elsewhere && !elsewhere->contains(code)) *elsewhere << code;
            continue;
        }
        if (!forms.empty() && forms.back().kodf == form) continue;
        forms.push_back({form, code, row[vbd].trimmed()});
    }
    return forms;
}

bool KeysystemsTemplate::describes(const QString& base_table, const QString& export_table) const {
    const QString base = base_table.trimmed(), alias = export_table.trimmed();
    return rows_
        .find([&](ConstRow row) {
            // Forms with their own writers are recognised by the export table in `fil0`, the
            // others by the base table in `fil`. A blank name matches nothing, though every text
            // contains it.
            if (written_elsewhere(row[kod].trimmed())) {
                return !alias.isEmpty() && row[fil0].contains(alias, Qt::CaseInsensitive);
            }
            return !base.isEmpty() && row[fil].contains(base, Qt::CaseInsensitive);
        })
        .has_value();
}

KeysystemsText write_template_rows(const Table& steps, const ExportTables& tables, const LineRules& rules, Names run) {
    KeysystemsText file;
    QStringList lines;
    QString account = rules.first_account;
    const auto follow_account = [&](const QString& line) {
        for (const QString& key : rules.account_keys) {
            // Works on the finished header line, so a value put in by `rules.header` counts:
            // "КСБУ=20600" leaves "20600".
            if (line.contains(key)) account = QString(line).remove(key).trimmed();
        }
    };
    for (ConstRow step : steps) {
        if (!is_blank(step[const_line])) {
            lines << rules.header(step[const_line]);
            follow_account(lines.back());
            continue;
        }
        if (is_blank(step[fil0])) continue;
        const QString source_name = table_name(step[fil0]);
        const Table* source = find_table(tables, source_name);
        // A template may describe more tables than are shipped, so an absent one is passed over
        // without an error.
        if (!source) continue;

        // Set before the selection because its condition may use `rf_chet`. `run` is a copy, so
        // the caller's names do not change.
        run.set("rf_chet", account);
        const Table reshaped = rules.before_selection ? rules.before_selection(*source, account) : Table();
        Table selected = select_rows(rules.before_selection ? reshaped : *source,
                                     {.condition = step[dopusl], .order = step[ord]}, run);
        file.rows += int(selected.size());
        // This is the total of the file so far, not the count of this selection: once a row has
        // been selected, a later step that selects none still goes on and names its source table.
        if (file.rows == 0) continue;

        if (!file.source_tables.contains(source_name)) file.source_tables << source_name;
        if (const QString name = step[mproc].trimmed(); !name.isEmpty()) {
            const KeysystemsFixUp* fix_up = keysystems_fix_up(name);
            // The procedure gets the whole selected rows, before `pole` narrows them, so it can
            // use columns that are not written.
            if (!fix_up) throw Error("Нет процедуры обработки " + name);
            (*fix_up)(selected, FixUpPlace{rules.context, run});
        }
        Table values = select_rows(selected, {.fields = step[pole]}, run);
        // Updates run on the narrowed table and therefore see the names that `pole` gives.
        if (!is_blank(step[uppole])) update_rows(values, step[uppole], step[upusl], run);
        const Fields& fields = values.fields();
        for (ConstRow row : values) {
            QString line;
            for (std::size_t at = 0; at < fields.size(); ++at) {
                const QString column = fields[at].name.name();
                const Value& value = row.value(at);
                const std::optional<QString> own =
                    rules.own_text ? rules.own_text(value, column, source_name) : std::nullopt;
                // The separator closes each value, the last one too: "abc" and 12.50 give
                // "abc|12.5|".
                line += own.value_or(keysystems_text(value, column, rules.empty_text, rules.longest_text)) + u'|';
            }
            lines << line;
        }
    }
    // Header lines count as well, so `bytes` can be filled while `rows` is 0. Without any line
    // `bytes` stays empty.
    if (!lines.isEmpty()) file.bytes = encode(lines.join("\r\n") + "\r\n", CodePage::windows_1251);
    return file;
}

KeysystemsText KeysystemsTemplate::write(const KeysystemsForm& form, const ExportTables& tables,
                                         const KeysystemsHeader& header, const QString& letter, const QString& version,
                                         Names run, const Context* context) const {
    // The names by which the template's expressions reach the form. For `kodf` "127.1" `fff` keeps
    // the dot and `dfff` is "1271".
    run.set("fff", form.kodf);
    run.set("dfff", QString(form.kodf).remove(u'.'));
    run.set("fff1", form.kod);
    run.set("vbd0", form.vbd);
    const auto of_form = [&](ConstRow row) {
        return row[kodf].trimmed() == form.kodf && row[kod].trimmed() == form.kod;
    };
    const LineRules rules{.header = [&](const QString& text) { return header.line_for(text).value_or(text.trimmed()); },
                          .context = context};
    try {
        KeysystemsText file = write_template_rows(rows_.filter(of_form).sorted_by({str_num}), tables, rules, run);
        // Form "127.1" with letter "M" and version "01" gives "1271M01.txt".
        file.name = QString(form.kodf).remove(u'.') + letter + version.trimmed() + ".txt";
        return file;
    } catch (const Error& error) {
        // Both codes go into the message because rows are chosen by the pair, and one `kodf` can
        // stand with several `kod`.
        throw Error("Шаблон формы " + form.kodf + " (" + form.kod + "): " + error.message());
    }
}

}  // namespace zelmina

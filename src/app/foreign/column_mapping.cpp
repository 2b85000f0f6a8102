// The workbook import: the map's columns of the intermediate table become the form's fields.

#include "app/foreign/foreign_import.h"

#include <QRegularExpression>

#include "base/amount_text.h"
#include "base/code_page.h"
#include "base/error.h"
#include "base/text.h"
#include "expr/expression.h"

namespace zelmina {
namespace {

constexpr int output_width = 254;
constexpr int code_part = 10;  // characters of a target article in an expense code

using Command = std::function<void(Table&)>;

bool is_second(const ForeignImport& call) {
    return call.variant == EngineVariant::second;
}

QString text_of(ConstRow row, const ColumnName& column) {
    // A column that the table lacks reads as empty text, so joins over optional columns need no
    // test of their own.
    return row.has(column) ? row.value(column).to_string() : QString();
}

QString trimmed_text(ConstRow row, QStringView column) {
    return text_of(row, ColumnName(column)).trimmed();
}

void set_text(Table& table, QStringView column, const std::function<QString(ConstRow)>& value) {
    const ColumnName name(column);
    // A missing column is created here, 254 characters wide. Callers that must not add one to a
    // form, such as `clean` and `strip_blanks`, ask `has` first.
    if (!table.has(name)) table.add_column(text_field(name, output_width));
    for (Row row : table) row.set(name, value(row));
}

// Characters named by their codes in Windows-1251, the code page of the programs that write these files.
QString characters_of(std::initializer_list<unsigned char> codes) {
    QByteArray bytes;
    for (unsigned char code : codes) bytes += char(code);
    return decode(bytes, CodePage::windows_1251);
}

// Stray characters of other programs' cells: control characters, and the undefined and the no-break blank of
// Windows-1251.
QString without_strays(QString text, QStringView more = {}) {
    static const QString strays = characters_of({0, 1, 9, 10, 13, 28, 29, 30, 31, 127, 152, 160});
    // Ordinary blanks go as well, inside the text too: "12 3" becomes "123". `more` adds
    // characters for a single format.
    text.remove(u' ');
    for (QChar c : strays) text.remove(c);
    for (QChar c : more) text.remove(c);
    return text;
}

void clean(Table& table, QStringView column, QStringView also = {}) {
    if (!table.has(ColumnName(column))) return;
    set_text(table, column, [&](ConstRow row) { return without_strays(text_of(row, ColumnName(column)), also); });
}

bool name_is(const QString& name, QStringView wanted) {
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// The columns of one output, in order, while they are made.
struct Output {
    // The two lists run in parallel: `columns[i]` holds the cells of `fields[i]`, one per source
    // row. Adding through `add` keeps them level, as `Table::from_columns` takes them together at
    // the end.
    Fields fields;
    std::vector<std::vector<Value>> columns;

    bool has(const QString& name) const {
        return std::ranges::any_of(fields, [&](const Field& field) { return field.name == ColumnName(name); });
    }
    void add(Field field, std::vector<Value> cells) {
        fields.push_back(std::move(field));
        columns.push_back(std::move(cells));
    }
    void add_text(const QString& name, std::vector<Value> cells) {
        add(text_field(ColumnName(name), output_width), std::move(cells));
    }
};

std::vector<Value> texts(const Table& rows, const std::function<QString(ConstRow)>& value) {
    std::vector<Value> cells;
    cells.reserve(rows.size());
    for (ConstRow row : rows) cells.emplace_back(value(row));
    return cells;
}

QString joined(ConstRow row, std::initializer_list<const char16_t*> columns) {
    QString text;
    for (const char16_t* column : columns) text += trimmed_text(row, column);
    return text;
}

// An expense code of 20 characters, or of 17 without its administrator.
void split_expense_code(Output& out, const Table& rows, const ColumnName& source, bool with_administrator) {
    // The padding to 20 gives the slices fixed places, counted from 1. "00107020110200590244" is
    // read as administrator 001, section 0702, article 0110200590 and kind 244. Without the first
    // three characters the other parts start at 1, 5 and 15, and for `bkr` the administrator
    // becomes "000".
    const auto code = [&](ConstRow row) { return padded(without_blanks(text_of(row, source)), 20); };
    // For `bkr1` this is false whatever the length, so its code is read from the short positions.
    const auto is_whole = [&](ConstRow row) { return with_administrator && code(row).trimmed().size() == 20; };
    const auto part = [&](ConstRow row, int whole_from, int short_from, int length) {
        return slice(code(row), is_whole(row) ? whole_from : short_from, length);
    };
    if (with_administrator) {
        out.add_text(u"ved"_s,
                     texts(rows, [&](ConstRow row) { return is_whole(row) ? slice(code(row), 1, 3) : u"000"_s; }));
    }
    out.add_text(u"rasd"_s, texts(rows, [&](ConstRow row) { return part(row, 4, 1, 4); }));
    out.add_text(u"cst"_s, texts(rows, [&](ConstRow row) { return part(row, 8, 5, code_part); }));
    out.add_text(u"vid"_s, texts(rows, [&](ConstRow row) { return part(row, 8 + code_part, 5 + code_part, 3); }));
    out.add_text(u"eco_st"_s, texts(rows, [](ConstRow) { return u"000"_s; }));
}

// The clean-up of codes that a field's name asks for, in the order in which they run. A further field of a name
// asks for it again, after its part has been joined on, so that the whole code is cleaned; only the budget's
// "000" is not put in front twice.
void queue_clean_up(std::vector<Command>& queue, const QString& name, const ForeignImport& call, bool further) {
    // The steps are queued, not run, because the output table exists only after the last field is
    // read. They capture what they need by value, so that nothing in the queue refers back to
    // `call` or `name`.
    const bool open = call.report.has_value();
    if (name_is(name, u"kod") || name_is(name, u"korrch") || name_is(name, u"chet")) {
        const QString column = name.toLower();
        if (name_is(name, u"kod") && open && call.alias.contains(u"110")) {
            queue.push_back([](Table& t) {
                set_text(t, u"kod",
                         [](ConstRow r) { return text_of(r, ColumnName(u"kod")).remove(u'.').remove(u' '); });
            });
        } else if (name_is(name, u"kod") && open && call.report->base_alias.contains(u"69")) {
            queue.push_back([](Table& t) {
                set_text(t, u"kod", [](ConstRow r) {
                    const QString kod = text_of(r, ColumnName(u"kod"));
                    // A code that opens with something other than 1 to 9, a zero or a letter for
                    // instance, keeps its blanks.
                    return !kod.isEmpty() && kod[0] >= u'1' && kod[0] <= u'9' ? without_blanks(kod) : kod;
                });
            });
        } else {
            queue.push_back([column](Table& t) {
                set_text(t, column,
                         [&](ConstRow r) { return without_blanks(text_of(r, ColumnName(column))).remove(u'с'); });
            });
        }
    }
    if (name_is(name, u"kod")) {
        if (open && call.report->has_text_chet) {
            // This must be queued ahead of the shortening of `kod` below: the account is the last
            // nine of 26 characters, and six of them are gone once `kod` has been cut to 20. An
            // account already filled in is kept.
            queue.push_back([](Table& t) {
                set_text(t, u"chet", [](ConstRow r) {
                    const QString kod = trimmed_text(r, u"kod"), chet = text_of(r, ColumnName(u"chet"));
                    return kod.size() == 26 && chet.trimmed().isEmpty() ? kod.right(9) : chet;
                });
            });
        }
        const QString district = call.district.trimmed();
        QStringList excluded{u"69"_s, u"171"_s, u"64"_s, u"125"_s, u"110"_s};
        if (!is_second(call)) excluded << u"710"_s;
        const bool excluded_form =
            std::ranges::any_of(excluded, [&](const QString& n) { return call.alias.contains(n); });
        if (!(further && district == u"31100"))
            queue.push_back([district, excluded_form](Table& t) {
                set_text(t, u"kod", [&](ConstRow r) {
                    const QString kod = trimmed_text(r, u"kod");
                    if (district == u"31100") return u"000"_s + kod;
                    // Characters 1 to 17 and 24 to 26 stay, which makes 20; the six between them
                    // drop out. Codes of another length pass unchanged. District 31100 has
                    // returned before this, so its codes are not shortened.
                    if (!excluded_form && kod.size() == 26) return kod.left(17) + kod.mid(23, 3);
                    return text_of(r, ColumnName(u"kod"));
                });
            });
    }
    for (const char16_t* code : {u"schem_str", u"str_kod", u"vidb", u"kod_ppp", u"okato"}) {
        if (!name_is(name, code)) continue;
        const QString column = name.toLower();
        queue.push_back([column](Table& t) {
            // "10.00", as a number cell yields, becomes "10", so the decimals do not end up in the
            // code.
            set_text(t, column,
                     [&](ConstRow r) { return without_blanks(text_of(r, ColumnName(column)).remove(u".00"_s)); });
        });
    }
}

// A later field of the same name completes the earlier one.
Command merge(const QString& name, const QString& further, const MapField& field) {
    // Names and amounts take the later field's value where theirs is empty or zero; other fields
    // are joined, the later part padded with zeros. With a padding of 3, "0702" and "5" give
    // "0702005".
    const bool fills_gaps = name.contains(u"name", Qt::CaseInsensitive) || field.is_amount();
    const int width = field.padding();
    return [=](Table& t) {
        const ColumnName target(name), source(further);
        // A field may be queued for merging and yet add no column, as with the fixed-column joins
        // in `mapped_columns`; the merge then leaves the table alone.
        if (!t.has(target) || !t.has(source)) return;
        for (Row row : t) {
            const Value& mine = row.value(target);
            const Value& other = row.value(source);
            if (fills_gaps) {
                const bool empty =
                    mine.is_empty() || (mine.kind() == Value::Kind::number && mine.as<Decimal>().is_zero());
                if (empty) row.set(target, other);
            } else {
                row.set(target, mine.to_string().trimmed() + other.to_string().trimmed().rightJustified(width, u'0'));
            }
        }
    };
}

// A code that the other program keeps in a number cell reaches the intermediate table as the number's text, right
// aligned with two decimals: the code is the whole number's digits, or its decimals would be joined into the code.
// A code typed as text stays as it was typed.
QString code_text(const QString& text) {
    static const QRegularExpression whole_number(uR"(^ +(\d+)\.00$)"_s);
    // Number cells arrive at one fixed width, so text of another length was typed and stays,
    // "244.00" included. At that width, blanks followed by 244.00 give "244", while a number with
    // other decimals, such as 10.50, is not touched.
    if (text.size() != number_text_width) return text;
    const auto found = whole_number.match(text);
    return found.hasMatch() ? found.captured(1) : text;
}

struct Mapped {
    Table rows;
    std::vector<Command> queue;
};

Mapped mapped_columns(const Table& source, const ChosenMap& map, const ForeignImport& call,
                      const ReadingOptions& reading) {
    Output out;
    Mapped mapped;
    bool special_done = false;
    bool kod_special_done = false, chet_special_done = false;
    int j = 0;
    for (const MapField& field : map.fields) {
        // `j` counts map rows, the skipped ones included, and names the further fields: a second
        // `kod` in the fourth row becomes `kod4`. `join_parts` and `run_queued` rely on these
        // numbers, so a change to the count breaks them.
        ++j;
        // Column numbers start at 1; a field with no column, or with one beyond the limit of the
        // reading, is left out of the output.
        if (field.col_num <= 0 || field.col_num > reading.columns) continue;
        const ColumnName column(u"n"_s + QString::number(field.col_num));
        const auto cell = [&](ConstRow row) { return text_of(row, column); };
        const QString own_name = field.column_name();
        QString name = own_name;
        // Asked of the output built so far, so the first field of a name keeps it plain and
        // becomes the target of the merges.
        const bool further = out.has(name);
        if (further) {
            name = own_name + QString::number(j);
            mapped.queue.push_back(merge(own_name, name, field));
        }
        queue_clean_up(mapped.queue, own_name, call, further);

        // The rows that join a column of their own from fixed columns go by their own name: a later row of the
        // same name adds nothing, not even a column of its numbered name.
        const bool for_775 = !is_second(call) && call.alias.contains(u"775") && call.type == map_source::one_c_other;
        const bool for_710 = is_second(call) && call.alias.contains(u"710") && call.way == u"Текущий бланк";
        if (name_is(name, u"bkr") || name_is(name, u"bkr1")) {
            split_expense_code(out, source, column, name_is(name, u"bkr"));
        } else if (for_775 && (name_is(own_name, u"chet") || name_is(own_name, u"kodbk"))) {
            if (special_done) continue;
            special_done = true;
            // Whichever of the two names the map gives first decides the layout: `chet` makes
            // `kodbk` alone from n1, n2, n4 and n6, while `kodbk` takes n1, n2, n3 and n7 and
            // brings `chet` from n12.
            if (name_is(own_name, u"chet")) {
                out.add_text(u"kodbk"_s, texts(source, [](ConstRow r) {
                                 return joined(r, {u"n1", u"n2", u"n4", u"n6"});
                             }));
            } else {
                out.add_text(u"kodbk"_s, texts(source, [](ConstRow r) {
                                 return joined(r, {u"n1", u"n2", u"n3", u"n7"});
                             }));
                out.add_text(u"chet"_s, texts(source, [](ConstRow r) { return trimmed_text(r, u"n12"); }));
            }
        } else if (for_710 && name_is(own_name, u"kod")) {
            if (kod_special_done) continue;
            kod_special_done = true;
            out.add_text(u"kod"_s, texts(source, [](ConstRow r) { return joined(r, {u"n1", u"n2", u"n4", u"n6"}); }));
        } else if (for_710 && name_is(own_name, u"chet")) {
            if (chet_special_done) continue;
            chet_special_done = true;
            out.add_text(u"chet"_s, texts(source, [](ConstRow r) { return joined(r, {u"n7", u"n8"}); }));
        } else if (field.is_amount()) {
            std::vector<Value> cells;
            cells.reserve(source.size());
            // A cell that does not read as an amount counts as zero, which a later field of the
            // same name may then replace.
            for (ConstRow row : source) cells.emplace_back(amount_in_text(cell(row)).value_or(Decimal()));
            out.add(number_field(ColumnName(name), 20, 2), std::move(cells));
        } else if (field.f_typ.trimmed() == u"C" && !name.contains(u"kod", Qt::CaseInsensitive)) {
            out.add_text(name, texts(source, [&](ConstRow r) { return cell(r).remove(u".00"_s); }));
        } else if (field.f_typ.trimmed() == u"C") {
            // Codes go through `code_text` because ".00" can be part of a code; the branch above
            // strips it wherever it stands.
            out.add_text(name, texts(source, [&](ConstRow r) { return code_text(cell(r)); }));
        } else {
            out.add_text(name, texts(source, cell));
        }
    }
    mapped.rows = Table::from_columns(std::move(out.fields), std::move(out.columns));
    const bool names_kod =
        std::ranges::any_of(map.fields, [](const MapField& f) { return name_is(f.column_name(), u"kod"); });
    if (names_kod && call.report && call.report->has_text_chet && !mapped.rows.has(ColumnName(u"chet"))) {
        // The nine characters are the length of the account that the queued step takes from a
        // 26-character `kod`.
        mapped.rows.add_column(text_field(ColumnName(u"chet"), 9));
    }
    return mapped;
}

void clean_output(Table& t, const ForeignImport& call) {
    // The choices go by the output's name, not by `alias`, and run on the mapped table before the
    // queue of merges and code clean-ups.
    const QString& name = call.output;
    const bool second = is_second(call);
    if (!second && name.contains(u"190"))
        set_text(t, u"str_voc", [](ConstRow r) { return ltrim(text_of(r, ColumnName(u"str_voc"))); });
    if (name.contains(u"127_r") || name.contains(u"124_r")) {
        clean(t, u"ved");
        clean(t, u"rasd");
        // Where `rasd3` is there, `rasd` and `rasd3` are both brought to at least two characters,
        // "7" becoming "07".
        if (t.has(ColumnName(u"rasd3"))) {
            set_text(t, u"rasd", [](ConstRow r) { return trimmed_text(r, u"rasd").rightJustified(2, u'0'); });
            set_text(t, u"rasd3", [](ConstRow r) {
                return without_strays(text_of(r, ColumnName(u"rasd3"))).rightJustified(2, u'0');
            });
        }
    }
    if (name.contains(u"152") && call.type == map_source::treasury_other) {
        // The degree sign, the Ukrainian "є" and the currency sign that the treasury's file puts into its codes.
        static const QString marks = characters_of({176, 186, 164});
        clean(t, u"n1", marks);
        for (const char16_t* column : {u"n3", u"n4", u"n5"}) {
            if (t.has(ColumnName(column)))
                set_text(t, column, [&](ConstRow r) {
                    return without_strays(text_of(r, ColumnName(column))).replace(u',', u'.');
                });
        }
    }
    if (name.contains(u"1234")) {
        clean(t, u"str_voc");
        if (!second && call.type == map_source::parus && t.has(ColumnName(u"vid")) && t.has(ColumnName(u"rasd"))) {
            for (Row row : t) {
                const QString vid = trimmed_text(row, u"vid");
                // A three-character `vid` leaves the row as it is, its `rasd` uncut. Otherwise
                // `rasd` keeps its start and `vid` its end: "07020000" becomes "0702" and
                // "0000000244" becomes "244".
                if (vid.size() == 3) continue;
                row.set(ColumnName(u"rasd"), text_of(row, ColumnName(u"rasd")).left(4));
                row.set(ColumnName(u"vid"), vid.right(3));
            }
        }
    }
    if (!second && name.contains(u"725") && call.type == map_source::parus && t.has(ColumnName(u"korrch"))) {
        set_text(t, u"korrch", [](ConstRow r) { return text_of(r, ColumnName(u"korrch")).remove(u' ').right(9); });
    }
}

void strip_blanks(Table& t, QStringView column) {
    if (t.has(ColumnName(column)))
        set_text(t, column, [&](ConstRow r) { return text_of(r, ColumnName(column)).remove(u' '); });
}

// The current blank of 1С gives the code in four columns and the account in two.
void join_parts(Table& t, const char16_t* account, const char16_t* account_end) {
    strip_blanks(t, account);
    strip_blanks(t, account_end);
    // The parts are those that `mapped_columns` numbered by map row, so the map must give them in
    // rows 2 to 4. `kod` is both read and overwritten, hence a second run, or a run after the
    // merges, would append the parts twice.
    set_text(t, u"kod", [](ConstRow r) { return joined(r, {u"kod", u"kod2", u"kod3", u"kod4"}); });
    set_text(t, u"chet", [&](ConstRow r) { return trimmed_text(r, account) + trimmed_text(r, account_end); });
}

void run(Table& t, const std::vector<Command>& queue) {
    for (const Command& command : queue) command(t);
}

// Some forms join their code from parts, instead of the queued clean-up or beside it.
void run_queued(Table& t, const std::vector<Command>& queue, const ForeignImport& call) {
    const QString& name = call.output;
    const bool current_blank = call.way == u"Текущий бланк";
    if (is_second(call)) {
        // Form 710 of the second variant leaves its queue unrun; for the current blank its columns
        // were joined in `mapped_columns`.
        if (!name.contains(u"710")) run(t, queue);
        return;
    }
    if ((name.contains(u"124_d") || name.contains(u"124_i")) && call.district.trimmed() == u"32100") {
        set_text(t, u"kod", [](ConstRow r) { return joined(r, {u"kod1", u"kod"}); });
    } else if (name.contains(u"710")) {
        // Here the account comes from the fifth and sixth map rows, also named `kod`; for 110
        // below it is `chet` in its own column with the rest in `chet6`.
        if (current_blank) join_parts(t, u"kod5", u"kod6");
        strip_blanks(t, u"kod");
        strip_blanks(t, u"chet");
        if (call.version.contains(u"Парус-10")) {
            set_text(t, u"chet", [](ConstRow r) { return trimmed_text(r, u"chet").right(9); });
            set_text(t, u"kod", [](ConstRow r) { return trimmed_text(r, u"kod").left(17); });
        } else if (call.version.contains(u"0025.2017.06") || name.contains(u"7103")) {
            // `chet` has to be taken first, since the next line cuts away the end of `kod`: of 26
            // characters the last 9 become the account and the first 17 stay.
            set_text(t, u"chet", [](ConstRow r) { return trimmed_text(r, u"kod").right(9); });
            set_text(t, u"kod", [](ConstRow r) { return trimmed_text(r, u"kod").left(17); });
        }
    } else if (name.contains(u"110")) {
        if (current_blank)
            join_parts(t, u"chet", u"chet6");
        else
            run(t, queue);
        strip_blanks(t, u"kod");
        strip_blanks(t, u"chet");
    } else if (name.contains(u"775")) {
        strip_blanks(t, u"chet");
    } else {
        run(t, queue);
    }
}

}  // namespace

ChosenMap chosen_map(const ImportMaps& maps, const ForeignImport& call, DistrictRule rule) {
    // The checks run from the whole report to the single layout, so that the message tells what
    // the settings lack. Whoever gets a map back can use `layout()` without a test, as both
    // importers do.
    if (!maps.has_sheets(call.key, call.type)) {
        throw Error(
            u"Данного отчета нет в файле настроек. Выполните в Сервисе Обновление схем отчетов\n(%1)"_s.arg(call.key),
            call.key);
    }
    if (!maps.has_fields(call.key, call.type)) throw Error(u"Проверьте файл настроек колонок\n(%1)"_s.arg(call.key));
    // Without an open report the section is passed as 0.
    const DistrictFacts facts{.type = call.type,
                              .budget_code = call.budget_code,
                              .district = call.district,
                              .key = call.key,
                              .alias = call.alias,
                              .way = call.way,
                              .section = call.report ? call.report->section : 0};
    ChosenMap map = maps.choose({.key = call.key,
                                 .type = call.type,
                                 .district = district_of(rule, facts, &maps),
                                 .sheet = call.sheet,
                                 .version = call.version.trimmed(),
                                 .way = call.way.trimmed()});
    if (!map.layout()) {
        throw Error(u"Ошибка в настройках: у отчета %1 нет листа для выбранных версии, способа выгрузки и района"_s.arg(
            call.key));
    }
    return map;
}

ImportedRows map_columns(const Table& intermediate, const ChosenMap& map, const ForeignImport& call) {
    const ReadingOptions reading{.columns = is_second(call) ? 150 : 200};
    const QString condition = map.condition();
    // `raw` keeps the whole intermediate table, whether or not the condition narrows what is
    // mapped.
    ImportedRows result{.raw = intermediate, .condition = condition};
    Table selected = intermediate;
    if (!condition.isEmpty()) {
        const Expression test(condition);
        selected = intermediate.filter([&](ConstRow row) { return test.holds(row); });
    }
    Mapped mapped = mapped_columns(selected, map, call, reading);
    // The order counts: `clean_output` works on the parts as they were read, and the queued steps
    // then join them.
    clean_output(mapped.rows, call);
    if (!mapped.queue.empty()) {
        run_queued(mapped.rows, mapped.queue, call);
        // Without a condition every row is taken in the first place.
        if (mapped.rows.empty() && !condition.isEmpty()) {
            result.notes.push_back(
                {u"Условие выбора задано некорректно \nили для отчета нет данных"_s, u"Выбор для всех"_s});
            mapped = mapped_columns(intermediate, map, call, reading);
        }
    }
    result.rows = std::move(mapped.rows);
    return result;
}

namespace {

SheetLayout layout_of(const MapSheet& sheet, const ForeignImport& call) {
    // A diagnostic call sets the map's key words and end row aside and takes 1000 as the last row;
    // the columns, the sheet and the rows to remove still come from the map.
    return {.start_key = call.diagnostic ? QString() : sheet.begkey.trimmed(),
            .start_column = sheet.begcol,
            .end_key = call.diagnostic ? QString() : sheet.endkey.trimmed(),
            .end_column = sheet.endcol,
            .sheet = sheet.n_sheet,
            .last_row = call.diagnostic ? 1000 : sheet.endrow,
            .rows_removed = sheet.begrow};
}

ReadingOptions reading_of(const ForeignImport& call) {
    // The column counts equal those in `map_columns`, so a map field beyond the columns asked for
    // here is passed over there. Change both together.
    return {.columns = is_second(call) ? 150 : 200, .removes_top_rows = !is_second(call)};
}

ImportedRows mapped(const std::function<SheetReading()>& read_cells_of, const ChosenMap& map,
                    const ForeignImport& call) {
    SheetReading read;
    try {
        // The reading comes in as a function so that its errors arise inside this `try`; those of
        // the mapping, called after it, leave unchanged.
        read = read_cells_of();
    } catch (const KeyWordMissing& missing) {
        // Where a diagnostic reading is on offer, the message points to the right click on
        // <Получить>; otherwise it points to the choice of the file and the settings.
        if (!call.diagnostic_offered) {
            throw Error(missing.message() + u"\n\nПроверьте правильность выбора файла excel и настройки."_s,
                        u"Ошибка импорта"_s);
        }
        // The spelling of the second variant's message is its own.
        const QString click = is_second(call) ? u"щелчек"_s : u"щелчок"_s;
        throw Error(
            missing.message() +
            u"\n\nДля импорта документа в полном объеме\nвыполните %1 ПрКнМыши по кнопке <Получить>"_s.arg(click));
    } catch (const NoOffice&) {
        // This error and `Cancelled` go on untouched; their handlers stand before the one for
        // `Error`, which must not reword them.
        throw;
    } catch (const Cancelled&) {
        throw;
    } catch (const Error& unreadable) {
        // A file that is gone, is no workbook or lacks the map's sheet: the import window sends the user back to
        // the choice of the file and to the map, as it does for a text file.
        if (!call.diagnostic_offered) throw;
        throw Error(unreadable.message() + u"\n\nПроверьте правильность выбора файла excel и настройки."_s,
                    u"Ошибка импорта"_s);
    }
    ImportedRows result = map_columns(read.cells, map, call);
    // The reader's warnings come first, then those of the mapping.
    result.warnings = read.warnings + result.warnings;
    return result;
}

}  // namespace

void tell(Dialogs& dialogs, const ImportedRows& read) {
    // The warnings are shown together in one message, the notes one by one after them.
    if (!read.warnings.isEmpty()) dialogs.inform({read.warnings.join(u"\n"), u"Импорт"_s});
    for (const Message& note : read.notes) dialogs.inform(note);
}

ImportedRows import_workbook(const ImportMaps& maps, const ForeignImport& call) {
    const ChosenMap map = chosen_map(maps, call, DistrictRule::workbook_engine);
    const SheetLayout layout = layout_of(*map.layout(), call);
    // `layout` and `call` are captured by reference, which holds because `mapped` runs the reading
    // before it returns.
    return mapped([&] { return read_sheet(call.path, layout, reading_of(call)); }, map, call);
}

ImportedRows import_document(const ImportMaps& maps, const ForeignImport& call) {
    const ChosenMap map = chosen_map(maps, call, DistrictRule::workbook_engine);
    SheetLayout layout = layout_of(*map.layout(), call);
    // The map's sheet number is replaced by 0; the rest of the layout and the way through `mapped`
    // are those of a workbook.
    layout.sheet = 0;
    return mapped([&] { return read_sheet(call.path, layout, reading_of(call)); }, map, call);
}

}  // namespace zelmina

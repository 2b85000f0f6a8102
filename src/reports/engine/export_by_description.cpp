#include "reports/engine/export_by_description.h"

#include "base/code_page.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "reports/engine/exchange_hooks.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr TextColumn imf1{u"imf1"};            // "e" and the export table's name
constexpr TextColumn imf2{u"imf2"};            // the table's name in the description
constexpr TextColumn shablon{u"shablon"};      // the description's file,
constexpr TextColumn shablonuf{u"shablonuf"};  // and the one for a consolidating body
constexpr TextColumn usl{u"usl"};
constexpr TextColumn f_chet{u"f_chet"};
constexpr TextColumn ctr{u"ctr"};

struct Described {
    enum class Type { text, amount, whole };

    ColumnName name;
    Type type;
};

std::optional<Described> field_of(const QString& line) {
    const QString name = line.section(u"tablefieldname=\""_s, 1).section(u'"', 0, 0).left(10);
    if (name.isEmpty() || name == u"0") return std::nullopt;
    if (line.contains(u"String")) return Described{ColumnName(name), Described::Type::text};
    if (line.contains(u"Double")) return Described{ColumnName(name), Described::Type::amount};
    if (line.contains(u"Integer")) return Described{ColumnName(name), Described::Type::whole};
    return std::nullopt;
}

// A description is read as plain lines, one element each.
std::optional<std::vector<Described>> read_section(const QString& path, const QString& table) {
    std::optional<std::vector<Described>> fields;
    for (const QString& whole : decode(read_file(path), CodePage::windows_1251).split(u'\n')) {
        const QString line = whole.section(u'>', 0, 0).remove(u'\t');
        if (!fields) {
            if (line.contains("tablename=\"" + table + ".dbf", Qt::CaseInsensitive)) fields.emplace();
        } else if (line.contains(u"table tablename=\"", Qt::CaseInsensitive)) {
            break;
        } else if (const auto field = field_of(line)) {
            fields->push_back(*field);
        }
    }
    return fields;
}

bool has_text(const Table& rows, const ColumnName& column) {
    return rows.has(column) && rows.field(column).is_text();
}

// Descriptions name parts of codes that the export table holds whole, and the other way round.
Table with_derived_codes(const Table& source) {
    Table rows = source;
    const auto derive = [&](const char16_t* name, int width, const std::function<QString(ConstRow)>& value) {
        const TextColumn column(name);
        if (rows.has(column)) return;
        rows.add_column(text_field(column, width));
        for (Row row : rows) row[column] = value(row);
    };
    const auto derive_part = [&](const char16_t* name, const TextColumn& whole, int from, int length) {
        if (has_text(source, whole))
            derive(name, length, [&](ConstRow row) { return slice(row[whole], from, length); });
    };
    for (const char16_t* name : {u"adm", u"ved", u"ppp"}) derive_part(name, col::kod, 1, 3);
    derive_part(u"rasd", col::kod, 4, 4);
    derive_part(u"cst", col::kod, 8, 10);
    derive_part(u"vid", col::kod, 18, 3);
    derive_part(u"eco_st", col::kod, 21, 3);
    const auto derive_whole = [&](const char16_t* name, const TextColumn& whole) {
        if (has_text(source, whole)) derive_part(name, whole, 1, source.field(whole).width);
    };
    derive_whole(u"korrch0", TextColumn(u"korrch"));
    derive_whole(u"vidb0", TextColumn(u"vidb"));

    const Columns parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
    if (std::ranges::all_of(parts, [&](const ColumnName& part) { return has_text(source, part); })) {
        derive(u"kod", 23, [](ConstRow row) { return expense_code(row) + slice(row[col::eco_st], 1, 3); });
    }
    return rows;
}

// Nothing when the source's column cannot become the described type.
std::optional<Field> output_field(const Described& wanted, const Table& source) {
    const Field* given = source.has(wanted.name) ? &source.field(wanted.name) : nullptr;
    if (given && !given->is_numeric() && !given->is_text()) return std::nullopt;
    switch (wanted.type) {
        case Described::Type::whole: return number_field(wanted.name, 20);
        case Described::Type::text: return given && given->is_text() ? *given : text_field(wanted.name, given ? 16 : 1);
        case Described::Type::amount: break;
    }
    if (!given) return amount_field(wanted.name);
    return given->is_numeric() ? std::optional(*given) : std::nullopt;
}

Value converted(const Value& value, const Field& to) {
    if (value.is_null() || value.kind() == to.kind()) return value;
    if (to.is_text()) return value.as<Decimal>().to_string(0).rightJustified(16);
    const QString text = value.as<QString>().trimmed();
    return Decimal::leading(to.name.view() == u"okato" ? text.leftJustified(8, u'0', true) : text);
}

Table reshape(Table source, const std::vector<Described>& described, const QString& own_account, Columns order) {
    source = with_derived_codes(source);
    source.update([](ConstRow row) { return row[col::lic_ch].isEmpty(); },
                  [&](Row row) { row[col::lic_ch] = own_account; });

    Table output{source.field(col::lic_ch)};
    for (const Described& wanted : described) {
        if (const auto field = output_field(wanted, source)) output.add_column(*field);
    }
    if (order.empty()) {
        order = output.columns();
        order.pop_back();
    }
    const TextColumn fchet{u"fchet"}, ctr_{u"ctr_"};
    if (has_text(source, f_chet)) output.add_column(text_field(fchet, 9));
    // The kind of support and the line and section numbers go along, each when it is of its proper type.
    if (has_text(source, col::plat_mark)) output.add_column(source.field(col::plat_mark));
    for (const ColumnName& extra : Columns{col::str_num, col::rasdel}) {
        if (source.has(extra) && source.field(extra).is_numeric()) output.add_column(source.field(extra));
    }
    if (has_text(source, ctr)) output.add_column(source.field(ctr).renamed(ctr_));

    for (ConstRow from : source) {
        const Row row = output.append();
        for (const Field& field : output.fields()) {
            const ColumnName& origin = field.name == fchet ? f_chet : field.name == ctr_ ? ctr : field.name;
            if (from.has(origin)) row.set(field.name, converted(from.value(origin), field));
        }
    }
    return output.sorted_by(order);
}

// The bound descriptions, each once, with the file's stem in `shablon`.
Table bindings(const creport& report, const QString& ff, bool settlements) {
    Table bound = report.context().folder().read(u"fil_kris").filter([&](ConstRow row) {
        return row[imf1].trimmed().compare("e" + ff, Qt::CaseInsensitive) == 0 &&
               (!settlements || occurs(report.form().form_num, row[usl]));
    });
    const auto has_own = [](ConstRow row) { return !row[shablonuf].isEmpty(); };
    if (report.context().OrgType() == OrganisationType::budgets && bound.any(has_own)) {
        for (Row row : bound) row[shablon] = row[shablonuf];
    }
    return bound.filter([](ConstRow row) { return !row[shablon].isEmpty(); }).distinct({shablon});
}

}  // namespace

std::optional<Table> export_by_description(const creport& report, const QString& ff, const Table& exported,
                                           const Columns& ssort) {
    const ExchangeHooks* hooks = exchange_hooks(report);
    if (hooks) {
        if (auto own = hooks->own_export_layout(exported)) return own;
    }
    const Table rows = hooks ? hooks->described_rows(exported) : exported;
    const Context& context = report.context();
    const bool settlements = report.description().traits.settlements;
    Table output;
    if (!context.folder().has(u"fil_kris")) return output;

    for (ConstRow binding : bindings(report, ff, settlements)) {
        const QString path = resolve_path(context.folder().path(), binding[shablon].trimmed() + ".xml");
        if (!file_exists(path)) continue;
        const auto described = read_section(path, binding[imf2].trimmed());
        if (!described) return std::nullopt;
        if (described->empty()) continue;

        const bool is_first = output.fields().empty();
        const Table source = is_first ? rows : rows.filter(report.description().dop_usl_vib);
        const Table part = reshape(source, *described, context.lic_ch(), ssort);
        if (is_first) output = part.structure();
        output.append(part);
    }
    if (settlements && has_text(output, col::kod)) {
        output.update([](ConstRow row) { return row[col::kod].trimmed().size() == 20; },
                      [](Row row) { row[col::kod] = slice(row[col::kod], 4, 14); });
    }
    return output;
}

}  // namespace zelmina

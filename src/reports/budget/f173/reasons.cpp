// 0503173, the reasons of the changes that its lines book under reason 01: one entry for each group of accounts,
// chapter, OKTMO code and budget element, with the reason's code and words.

#include <set>

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f173/f173.h"
#include "reports/budget/f175/obligation_lines.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr AmountColumn amount = col::c[2];  // the discrepancy
constexpr TextColumn chapter{u"c3"}, oktmo{u"c4"}, element{u"c40"}, reason_code{u"c50"}, reason{u"c5"};
constexpr TextColumn element_and_oktmo{u"prn_c40"}, code_and_reason{u"prn_c50"};  // as they are printed

constexpr FlagColumn voc_kons{u"voc_kons"};    // the consolidating organisation's form is the sum of the others'
constexpr FlagColumn voc_173_2{u"voc_173_2"};  // the line's changes under reason 01 are explained here

constexpr ErrorDigit without_reason{1};
constexpr ErrorDigit unknown_reason{2};

constexpr int assets = 1, liabilities = 2;

const Columns entry_key{col::rasdel, col::chet, chapter, oktmo, element};
const Columns order{col::rasdel, col::chet, col::str_num, chapter, oktmo, element};

QString total_label(int section) {
    return section == assets ? " Счета актива баланса, итого" : " Счета пассива баланса, итого";
}

// The group of an account: the kind of support and the synthetic account, "010100000".
QString account_group(const QString& account) {
    return account.left(4) + "00000";
}

// An account of a whole section of the balance, such as 010000000.
bool is_section_account(ConstRow row) {
    return row[col::chet].mid(2, 2) == u"00";
}

bool is_total_label(ConstRow row) {
    return row[col::chet].contains(u"баланс", Qt::CaseInsensitive);
}

// Codes are compared on their first four characters.
QString code_key(const QString& code) {
    return code.left(4).trimmed();
}

}  // namespace

namespace {

const ReportClass<f_1732> registered("f_1732");

}  // namespace

std::optional<PickOffer> reasons_offered(std::optional<ConstRow> current, bool replaces) {
    if (!current || !replaces || (*current)[col::calc_mark]) return std::nullopt;
    return PickOffer{.request = {.form_voc = "FKlas_173", .replaced_code = (*current)[reason_code]},
                     .take = [](Row row, ConstRow chosen) { row[reason_code] = chosen[col::kod].trimmed(); }};
}

FormDescription f_1732::describe() const {
    const auto in_error = [](ConstRow row) { return row[col::id] != 0; };
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 50),
                key_column(col::chet, u"1.Код счета", 215),  // wide enough for the labels of the totals
                key_column(chapter, u"3.Код главы по БК", 60).mask(u"999").editable().frozen(false),
                key_column(element, u"4.Элемент бюджета", 80).editable().frozen(false),
                key_column(oktmo, u"4.Код по ОКТМО", 80).editable().frozen(false),
                amount_column(amount, u"2.Сумма расхождений "),
                plain_column(reason_code, u"5. Код причины", 100)
                    .read_only()
                    .picker(
                        {.offer = reasons_offered, .added = CodePicker::Added::none, .replacing = u"Заменить код"_s})
                    .red_if(in_error),
                // A reason is read whole, on as many lines as it takes.
                plain_column(reason, u"5.Причина изменений ", 220).wrapped().red_if(in_error),
            },
        .uni_key = entry_key,
        .candkey = entry_key,
        .members = {.consolidator = option(voc_kons) ? std::optional(Consolidator::either) : std::nullopt,
                    .report_month_only = true,
                    .rule = {.same_kind = true},
                    .rows = [](ConstRow row) { return !row[col::calc_mark] && !row[amount].is_zero(); },
                    .sum_by = entry_key,
                    .summed = {amount}},
        .traits = {.add_row_tip = "Добавить запись для непустого кода главы, ОКАТО"},
        .prints = {{.templ_name = "f2_173",
                    .title = "СВЕДЕНИЯ ОБ ИЗМЕНЕНИИ ОСТАТКОВ ВАЛЮТЫ БАЛАНСА. Причины изменений",
                    .sheets = {{.columns = {print_name(col::chet, u"Код счета", 24),
                                            {amount, "Сумма расхождений"},
                                            print_code(chapter, u"Код главы по БК"),
                                            print_code(element_and_oktmo, u"Элемент бюджета // код по ОКТМО", 16),
                                            print_name(code_and_reason, u"Код причины // причина изменений", 40)}}}}},
    };
}

std::set<QString> f_1732::reason_codes() const {
    std::set<QString> codes;
    if (!folder().has(u"klas173")) return codes;
    for (ConstRow row : folder().read(u"klas173")) codes.insert(code_key(row[col::kod]));
    return codes;
}

void f_1732::add_total_rows(Table& rows) const {
    for (const int section : {assets, liabilities}) {
        const auto of_section = [&](ConstRow row) { return row[col::rasdel] == section; };
        if (!rows.any([&](ConstRow row) { return of_section(row) && !row[amount].is_zero(); })) continue;
        const auto balance = section_lines().find(
            [&](ConstRow line) { return of_section(line) && line[col::bal_name].trimmed().startsWith(u"БАЛАНС"); });
        if (!balance) continue;
        Row total = rows.append();
        total[col::org_id] = org_id();
        total[col::month_n] = month();
        total[col::rasdel] = section;
        total[col::str_num] = (*balance)[col::str_num];
        total[col::chet] = total_label(section);
        total[col::calc_mark] = true;
    }
}

Calculation f_1732::from_postings() {
    const Lookup flagged(section_lines().filter([](ConstRow line) { return line.value(voc_173_2) == Value(true); }),
                         {col::str_num});
    Table changes = first_part_rows();
    // The account of a line of part 1 is its scheme's: a row saved without it, as another program may leave it, is
    // still explained under its group.
    const Lookup lines(section_lines(), {col::str_num});
    changes.update([](ConstRow row) { return row[col::chet].trimmed().isEmpty(); },
                   [&](Row row) {
                       if (const auto line = lines.find({row[col::str_num]})) row[col::chet] = (*line)[col::chet];
                   });
    changes.erase_if([&](ConstRow row) {
        return row[col::c[4]].is_zero() || !flagged.contains({row[col::str_num]}) || is_section_account(row);
    });
    Table entries = working_form({});
    for (const Table& group : changes.group_by([this](ConstRow row) {
             return Key{row[col::rasdel], calculated_group_of(row[col::chet])};
         })) {
        Row entry = entries.append();
        entry[col::rasdel] = group.front()[col::rasdel];
        entry[col::chet] = group_of(group.front()[col::chet]);
        entry[col::str_num] = std::ranges::min(group.values(col::str_num));
        entry[amount] = group.sum(col::c[4]);
    }
    if (entries.empty()) {
        tell(nothing_to_explain());
        return Calculation::failure();
    }
    // The first part gives the discrepancy of each group, the accountant where it belongs and why: what was entered
    // for the group stays with it.
    if (keeps_entries()) {
        obligation_lines::keep_completed(
            entries, rows(), is_detail,
            {.same = {col::rasdel, col::chet}, .texts = {chapter, oktmo, element, reason_code, reason}});
    }
    add_total_rows(entries);
    return Calculation::of(own_form(entries).sorted_by(entry_order()));
}

Columns f_1732::entry_order() const {
    return order;
}

QString f_1732::group_of(const QString& account) const {
    return account_group(account);
}

Table f_1732::first_part_rows() const {
    return folder().read(u"g_173", {.organisations = {{org_id()}}, .month = month()});
}

Calculation f_1732::from_members() {
    Table members = members_rows();
    // A form that explains synthetic accounts sums its members' entries by their groups: entries that cancel each
    // other in a group leave it nothing to explain, and its section no total.
    if (merges_into_groups()) {
        for (Row row : members) row[col::chet] = group_of(row[col::chet]);
    }
    Table entries = summed(members);
    if (entries.empty() && empties_without_members()) return Calculation::of(own_form(entries));
    if (entries.empty()) {
        tell(nothing_to_explain());
        return Calculation::failure();
    }
    add_total_rows(entries);
    return Calculation::of(own_form(entries).sorted_by(entry_order()));
}

void f_1732::split_reasons(Table& rows, const std::set<QString>& codes) const {
    for (Row row : rows) {
        if (!row[reason_code].trimmed().isEmpty()) continue;
        const QString text = row[reason];
        const qsizetype separator = text.indexOf(u"//");
        if (separator < 0) continue;
        const QString code = text.left(separator).trimmed();
        if (code.isEmpty() || code.size() > 4 || !codes.contains(code)) continue;
        row[reason_code] = code;
        row[reason] = text.mid(separator + 2).trimmed();
    }
}

Table f_1732::itog_click(Table rows, const Totals&) {
    const std::set<QString> codes = reason_codes();
    split_reasons(rows, codes);

    const Lookup scheme(section_lines(), {col::str_num});
    rows.erase_if([&](ConstRow row) { return !scheme.contains({row[col::str_num]}); });
    if (merges_into_groups()) {
        for (Row row : rows) {
            if (!is_total_label(row) && row[col::str_num] != deviation_line())
                row[col::chet] = group_of(row[col::chet]);
        }
    }
    // Every line of the scheme has a row of each organisation, so that its totals have somewhere to go.
    std::set<int> organisations;
    for (ConstRow row : rows) organisations.insert(row[col::org_id]);
    if (organisations.empty()) organisations.insert(org_id());
    for (const int organisation : organisations) {
        for (ConstRow line : section_lines()) {
            const auto has_row = [&](ConstRow row) {
                return row[col::org_id] == organisation && row[col::str_num] == line[col::str_num];
            };
            if (rows.any(has_row)) continue;
            Row blank = rows.append();
            blank[col::org_id] = organisation;
            blank[col::month_n] = month();
            blank[col::str_num] = line[col::str_num];
            blank[col::rasdel] = line[col::rasdel];
        }
    }

    Table lines = rows.sum_by({col::org_id, col::str_num, col::rasdel, col::chet, chapter, oktmo, element}, {amount});
    Columns links{col::znak};
    for (int pass = 0; pass < link_passes(); ++pass) links.push_back(col::itog[std::size_t(pass)]);
    for (const ColumnName& link : links) {
        if (!lines.has(link) && section_lines().has(link)) lines.add_column(section_lines().field(link));
    }
    for (Row line : lines) {
        const ConstRow from = *scheme.find({line[col::str_num]});
        for (const ColumnName& link : links) {
            if (lines.has(link) && section_lines().has(link)) line.set(link, from.value(link));
        }
        line[col::calc_mark] = from[col::calc_mark];
        if (line[col::str_num] == deviation_line()) line[col::chet] = " Отклонение";
    }
    total_by_links(lines, {.passes = link_passes(), .amounts = {amount}, .takes = by_sign_of_total});

    lines.erase_if([](ConstRow line) {
        if (line[col::chet].trimmed().isEmpty() || is_section_account(line)) return true;
        return line[amount].is_zero() && !is_total_label(line);
    });
    lines = lines.sorted_by(Columns{col::org_id} + entry_order());

    const auto explained = [](ConstRow line) { return !line[col::calc_mark] && !line[amount].is_zero(); };
    mark_rows(lines, without_reason,
              [&](ConstRow line) { return explained(line) && line[reason_code].trimmed().isEmpty(); });
    mark_rows(lines, unknown_reason, [&](ConstRow line) {
        const QString code = line[reason_code].trimmed();
        return explained(line) && !code.isEmpty() && !codes.contains(code_key(code));
    });
    return lines;
}

// Without a current row the entry is for the first account that the scheme explains here.
void f_1732::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (!current) {
        const auto line = section_lines().find(
            [](ConstRow line) { return line.value(voc_173_2) == Value(true) && !line[col::chet].trimmed().isEmpty(); });
        if (!line) return;
        Table rows = this->rows();
        Row entry = rows.append();
        entry[col::org_id] = org_id();
        entry[col::month_n] = month();
        entry[col::rasdel] = (*line)[col::rasdel];
        entry[col::str_num] = (*line)[col::str_num];
        entry[col::chet] = group_of((*line)[col::chet]);
        set_rows(rows);
        focus(entry.index());
        return;
    }
    if (rows()[*current][col::calc_mark]) return;
    const QString account = rows()[*current][col::chet];
    const auto unspecified = rows().find([&](ConstRow row) {
        return row[col::chet] == account && row[chapter].trimmed().isEmpty() && row[oktmo].trimmed().isEmpty();
    });
    if (unspecified) {
        focus(unspecified->index());
        return;
    }
    creport::newstr(current, copied + Columns{col::chet});
}

// Rows from other programs are put under the lines of their groups of accounts; other accounts are not taken. A
// group may have several lines, in both sections (0401: the deferred expenses among the assets, the deferred
// incomes and the financial result among the liabilities): a row keeps the line that it names where that line is of
// its group, else it goes under the line of its very account, else under the first line of its group in the section
// that it names, else in either.
Table f_1732::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::package || options.source == ImportSource::tax_service) return rows;
    struct Group {
        int section, line;
    };
    std::map<int, std::pair<QString, Group>> named;       // each line, with its group
    std::map<QString, Group> exact;                       // by the line's own account
    std::map<std::pair<int, QString>, Group> in_section;  // by section and group
    std::map<QString, Group> anywhere;                    // the group's first line in either
    const auto keep_first = [](auto& groups, const auto& key, const Group& group) {
        const auto found = groups.find(key);
        if (found == groups.end() || found->second.line > group.line) groups[key] = group;
    };
    for (ConstRow line : section_lines()) {
        const QString account = line[col::chet].trimmed();
        if (account.isEmpty() || line[col::calc_mark]) continue;
        const QString key = group_of(account).mid(1, 8);
        const Group group{line[col::rasdel], line[col::str_num]};
        named[group.line] = {key, group};
        keep_first(exact, account.mid(1, 8), group);
        keep_first(in_section, std::pair{group.section, key}, group);
        keep_first(anywhere, key, group);
    }
    const bool sections_named = rows.has(col::rasdel), lines_named = rows.has(col::str_num);
    const auto group_of_row = [&](ConstRow row) -> std::optional<Group> {
        const QString key = row[col::chet].trimmed().mid(1, 8);
        if (lines_named) {
            const auto found = named.find(row[col::str_num]);
            if (found != named.end() && found->second.first == key) return found->second.second;
        }
        if (const auto found = exact.find(key); found != exact.end()) return found->second;
        if (sections_named) {
            if (const auto found = in_section.find({row[col::rasdel], key}); found != in_section.end()) {
                return found->second;
            }
        }
        if (const auto found = anywhere.find(key); found != anywhere.end()) return found->second;
        return std::nullopt;
    };
    rows.erase_if([&](ConstRow row) { return !group_of_row(row); });
    for (Row row : rows) {
        const Group group = *group_of_row(row);
        row[col::rasdel] = group.section;
        row[col::str_num] = group.line;
        row[col::calc_mark] = false;
    }
    add_total_rows(rows);
    return rows.sorted_by(order);
}

Printout f_1732::print_proc(const Table& shown) const {
    Table printed = shown.filter([](ConstRow row) { return row[col::calc_mark] || !row[amount].is_zero(); });
    printed.add_column(text_field(element_and_oktmo, 40));
    printed.add_column(text_field(code_and_reason, 254));
    const auto joined = [](const QString& first, const QString& second) {
        const QString text = first.trimmed() + " // " + second.trimmed();
        return text.trimmed() == u"//" ? QString() : text;
    };
    for (Row row : printed) {
        row[element_and_oktmo] = joined(row[element], row[oktmo]);
        row[code_and_reason] = joined(row[reason_code], row[reason]);
    }
    return {.tables = {printed}};
}

// Keysystems takes an OKTMO code of eight characters.
KeysystemsSteps f_1732::keysystems_steps() {
    return {{"OKTMO of eight characters", {}, [](Table rows, KeysystemsExport&) {
                 for (Row row : rows) row[oktmo] = row[oktmo].left(8);
                 return rows;
             }}};
}

}  // namespace zelmina

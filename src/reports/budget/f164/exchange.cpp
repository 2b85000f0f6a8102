// 0503164 in the layouts of other programs: the Keysystems copy, and what comes from Криста, Keysystems, Парус and 1C.

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "reports/budget/f164/f164.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f164 {

namespace {

constexpr FlagColumn voc_kosgu{u"voc_kosgu"};
constexpr TextColumn administrator_part{u"adm"};

// A table of income brings the plan by quarters; one of expenses brings column 4.
bool is_income_table(const Table& rows) {
    if (!rows.has(quarters[0])) return false;
    Decimal total;
    for (const AmountColumn& quarter : quarters) {
        if (rows.has(quarter)) total += rows.sum(quarter);
    }
    return !total.is_zero();
}

QString zeros_before(const QString& text, int width) {
    return text.trimmed().right(width).rightJustified(width, u'0');
}

// The characters of an imported code that a section keeps after the administrator, of the fourteen before the
// analytic group: a section that counts none keeps them all, as the calculation does.
int kept_of_code(const Scheme& scheme, int rasdel) {
    const int counted = scheme.kept_characters(rasdel);
    return counted == 0 ? 14 : std::min(counted, 14);
}

// A total line's code by its section: incomes, expenses, the result of execution, sources.
QString total_code(int rasdel) {
    const std::array prefixes{u"00085"_s, u"00096"_s, u"00079"_s, u"00090"_s};
    return prefixes.at(std::clamp(rasdel, 1, 4) - 1).leftJustified(20, u'0');
}

}  // namespace

// The form's own export layout: a total line takes its section's code, and a code goes in its parts. Incomes and
// sources keep their code after the administrator; expenses and the result split it by the places of the parts that
// the other programs read: section (4 characters), then 7, 3 and 3, which Криста's expense tables join back into the
// same code. Only the lines with an approved, communicated or executed amount go.
std::optional<Table> f_164::own_export_layout(const Table& rows) const {
    Table output{text_field(col::lic_ch, 20),       integer_field(col::rasdel), integer_field(col::str_num),
                 text_field(administrator_part, 3), text_field(col::kod, 17),   text_field(col::rasd, 4),
                 text_field(col::cst, 7),           text_field(col::vid, 3),    text_field(col::eco_st, 3)};
    for (const AmountColumn& amount : {approved, communicated, executed, percent, deviation})
        output.add_column(amount_field(amount));
    output.add_column(text_field(reason_code, 10));
    output.add_column(text_field(reason, 254));
    for (ConstRow row : rows) {
        if (!has_amounts(row, {approved, communicated, executed})) continue;
        const int rasdel = row[col::rasdel];
        const QString code = row[col::kod].trimmed().isEmpty() ? total_code(rasdel) : row[col::kod];
        const bool by_parts = rasdel == 2 || rasdel == 3;
        Row out = output.append(row);
        out[col::lic_ch] = rows.has(col::lic_ch) ? row[col::lic_ch] : context().lic_ch();
        out[administrator_part] = slice(code, 1, 3);
        out[col::kod] = by_parts ? QString(17, u' ') : slice(code, 4, 17);
        out[col::rasd] = by_parts ? slice(code, 4, 4) : u"0000"_s;
        out[col::cst] = by_parts ? slice(code, 8, 7) : u"0000000"_s;
        out[col::vid] = by_parts ? slice(code, 15, 3) : u"000"_s;
        out[col::eco_st] = by_parts ? slice(code, 18, 3) : u"000"_s;
    }
    return output;
}

// Keysystems takes the reasons as its classifier of reasons names them, and the typed text only under code 99.
KeysystemsSteps f_164::keysystems_steps() {
    return {{"administrators",
             {},
             [this](Table rows, KeysystemsExport& run) {
                 set_administrator(rows, col::kod, run.flags.administrator(context().kppp()));
                 return rows;
             }},
            {"reasons", {}, [this](Table rows, KeysystemsExport&) {
                 const Lookup reasons(folder().read(u"klas164"), trimmed(col::kod));
                 for (Row row : rows) {
                     const QString code = row[reason_code].trimmed();
                     if (code == u"99") continue;
                     const auto found = code.isEmpty() ? std::nullopt : reasons.find({code});
                     row[reason] = found ? (*found)[col::k_name1] : QString();
                 }
                 return rows;
             }}};
}

// From Криста, its XML files and its workbooks alike: a table of income has its plan up to the report quarter, one
// of expenses its codes in parts.
Table f_164::in_own_columns(Table converted) const {
    if (is_income_table(converted)) {
        const int quarter = quarter_of(month());
        for (Row row : converted) {
            Decimal plan;
            for (int n = 0; n < quarter; ++n) plan += row[quarters[n]];
            row[approved] = plan;
        }
        return converted;
    }
    if (!converted.has(administrator_part)) return converted;
    for (Row row : converted) {
        // A part longer than its place keeps its last characters.
        row[col::kod] = zeros_before(row[administrator_part], 3) + zeros_before(row[col::rasd], 4) +
                        zeros_before(row[col::cst], 7) + zeros_before(row[col::vid], 3) + row[col::eco_st].trimmed();
    }
    return converted;
}

Table f_164::after_krista(Table converted, const Table&) const {
    return in_own_columns(std::move(converted));
}

// A workbook that the map of its program read; a file of Криста's XML has been through after_krista already.
void f_164::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source == ImportSource::krista && options.excel_variant)
        preview.rows = in_own_columns(std::move(preview.rows));
}

// The imported rows of a section in place of the saved ones' `replaced` column: the imported rows with their total
// of that column, those of one code summed; then the saved rows of the month with the column cleared, and the imported
// rows added, the lines of one code summed.
Table f_164::merged_with_saved(const Table& rows, const Scheme& scheme, const ImportedSection& section) const {
    const auto& [rasdel, line, replaced] = section;
    // A code that comes twice brings both its amounts.
    Table imported = rows.sum_by({col::kod}, {approved, communicated, executed});
    const Row total = imported.append(
        {{col::rasdel, rasdel}, {col::str_num, line}, {col::k_name, scheme.name_of(rasdel)}, {col::calc_mark, true}});
    total[replaced] = imported.sum(replaced, is_detail_line);

    Table saved = working_form(saved_rows(month()));
    for (Row row : saved) {
        if (row[col::rasdel] == rasdel) row[replaced] = 0;
    }
    saved.append(working_form(imported));
    Table others = saved.filter([&](ConstRow row) { return row[col::rasdel] != rasdel || !is_detail_line(row); });
    const Table lines = saved.filter([&](ConstRow row) { return row[col::rasdel] == rasdel && is_detail_line(row); })
                            .sum_by({col::kod}, {approved, communicated, executed});
    others.append(lines);
    return others.sorted_by({col::rasdel, col::kod});
}

Table f_164::krista_expenses(Table rows, const Scheme& scheme) {
    const bool with_kosgu = scheme.section_option(expenses, voc_kosgu);
    const int kept = kept_of_code(scheme, expenses);
    const QString kppp = context().kppp();
    const bool takes_kppp = option(scheme_col::voc_adm) && scheme.option(scheme_col::voc_adm1) && !kppp.isEmpty();
    Table lines = rows.filter([](ConstRow row) { return !row[communicated].is_zero() && !is_blank(row[col::kod]); });
    for (Row row : lines) {
        QString code = row[col::kod].leftJustified(20, u'0');
        if (!option(scheme_col::voc_adm))
            code = overlay(code, 1, u"000");
        else if (takes_kppp)
            code = overlay(code, 1, kppp.left(3));
        if (!with_kosgu) code = overlay(code, 18, u"000");
        row[col::kod] = code.left(3) + slice(code, 4, kept).leftJustified(14, u'0') + slice(code, 18, 3);
        row[col::rasdel] = expenses;
        row[col::str_num] = expense_line;
        row[col::calc_mark] = false;
    }
    return merged_with_saved(lines, scheme, {.rasdel = expenses, .line = expense_line, .replaced = communicated});
}

Table f_164::krista_income(Table rows, const Scheme& scheme) {
    const bool with_kosgu = scheme.section_option(income, voc_kosgu);
    const int kept = kept_of_code(scheme, income);
    const QString kppp = context().kppp();
    const bool takes_kppp = option(scheme_col::voc_adm) && scheme.option(scheme_col::voc_adm1) && !kppp.isEmpty();
    const bool keeps_sub_kind = option_of(folder().read(from_117() ? u"templ17" : u"templ27"), scheme_col::voc_kodp);
    const auto without_kosgu = [&](QString code) { return with_kosgu ? code : overlay(code, 18, u"000"); };

    const Table dohod = folder().read(u"dohod").filter(is_detail);
    QSet<QString> classified, sub_kinds;
    for (ConstRow row : dohod) {
        const QString code = row[col::kod].leftJustified(20);
        classified << slice(code, 4, 10) + slice(code, 15, 3);
        if (slice(code, 14, 4) != u"0000") sub_kinds << slice(without_kosgu(code), 4, 17);
    }
    // The names by the classification's part of a code and its analytic group, of which a key keeps three characters
    // more than the section keeps of a code: the group to the element of ten characters keeps its analytic group.
    const auto name_key_of = [&](const QString& key) { return key.left(3 + kept).leftJustified(13, u'0'); };
    std::map<QString, QString> names;
    for (ConstRow row : dohod) {
        const QString code = row[col::kod].leftJustified(20);
        if (slice(code, 4, 17).contains(u"0000000000")) continue;
        names.try_emplace(name_key_of(slice(code, 4, 10) + (with_kosgu ? slice(code, 18, 3) : u"000"_s)),
                          row[col::k_name]);
    }
    const Lookup by_sub_kind(dohod, [&](ConstRow row) { return Key{slice(without_kosgu(row[col::kod]), 4, 17)}; });

    Table lines = rows.structure(), dropped = rows.structure();
    for (ConstRow row : rows) {
        QString code = row[col::kod].leftJustified(20, u'0');
        if (!classified.contains(slice(code, 4, 10) + slice(code, 15, 3))) {
            dropped.append(row);
            continue;
        }
        if (!option(scheme_col::voc_adm))
            code = overlay(code, 1, u"000");
        else if (takes_kppp)
            code = overlay(code, 1, kppp.left(3));
        code = without_kosgu(code);
        if (!keeps_sub_kind && !sub_kinds.contains(slice(code, 4, 17))) code = overlay(code, 14, u"0000");
        QString name;
        if (sub_kinds.contains(slice(code, 4, 17))) {
            name = (*by_sub_kind.find({slice(code, 4, 17)}))[col::k_name];
        } else {
            const auto found = names.find(name_key_of(classification_of(code)));
            if (found == names.end()) {
                dropped.append(row);
                continue;
            }
            name = found->second;
        }
        const Row line = lines.append(row);
        line[col::kod] = code;
        line[col::k_name] = name;
        line[col::rasdel] = income;
        line[col::str_num] = income_line;
        line[col::calc_mark] = false;
    }
    tell_dropped(dropped);
    return merged_with_saved(lines, scheme, {.rasdel = income, .line = income_line, .replaced = approved});
}

Table f_164::import_rows(Table rows, const ImportOptions& options) {
    const Scheme scheme = read_scheme();
    switch (options.source) {
        case ImportSource::krista:
            return is_income_table(rows) ? krista_income(std::move(rows), scheme)
                                         : krista_expenses(std::move(rows), scheme);
        case ImportSource::keysystems: {
            const Lookup reasons(folder().read(u"klas164"), trimmed(col::kod));
            const Lookup articles(folder().read(u"statya"), trimmed(col::cst));
            const Table dohod = folder().read(u"dohod").filter(is_detail);
            const Lookup incomes(dohod, [](ConstRow row) { return Key{classification_of(row[col::kod])}; });
            for (Row row : rows) {
                // A line without a code is the total of its section again.
                const int line = row[col::str_num];
                row[col::rasdel] = line == income_line    ? income
                                   : line == expense_line ? expenses
                                   : line == result_line  ? result
                                   : line >= sources_line ? sources
                                                          : row[col::rasdel];
                row[col::calc_mark] = !is_detail_line(row);
                const QString code = row[reason_code].trimmed();
                if (code.isEmpty()) {
                    row[reason] = QString();
                } else if (const auto found = reasons.find({code})) {
                    row[reason] = (*found)[col::k_name];
                }
                const int rasdel = row[col::rasdel];
                if (is_detail_line(row) && rasdel == expenses) {
                    if (const auto found = articles.find({slice(row[col::kod], 8, 10).trimmed()})) {
                        row[col::k_name] = (*found)[TextColumn(u"st_name")];
                    }
                } else if (is_detail_line(row) && rasdel == income) {
                    const QString code_key = classification_of(row[col::kod]);
                    if (const auto found = incomes.find({code_key})) row[col::k_name] = (*found)[col::k_name];
                } else if (!is_detail_line(row) && rasdel != sources) {
                    row[col::k_name] = scheme.name_of(rasdel);
                }
                if (rasdel == sources) {
                    if (const auto scheme_line = scheme.line(line)) row[col::k_name] = (*scheme_line)[col::k_name];
                }
            }
            return rows;
        }
        case ImportSource::parus:
        case ImportSource::one_c:
        case ImportSource::one_c_8:
        case ImportSource::one_c_other: {
            std::optional<std::pair<int, int>> before;  // the line and section of the row before
            for (Row row : rows) {
                if (const auto scheme_line = scheme.line(row[col::str_num])) {
                    // A line of the scheme is a total, which the totals make again.
                    row[col::rasdel] = (*scheme_line)[col::rasdel];
                    row[col::k_name] = (*scheme_line)[col::k_name];
                    row[col::kod] = QString();
                } else {
                    row[col::rasdel] = 0;
                    row[col::str_num] = 0;
                    row[col::k_name] = QString();
                }
                if (row[col::str_num] == 0 && before) {
                    row[col::str_num] = before->first;
                    row[col::rasdel] = before->second;
                }
                if (!is_blank(row[col::kod])) {
                    row[col::kod] = row[col::kod].trimmed().leftJustified(17, u'0', true).rightJustified(20, u'0');
                }
                row[col::calc_mark] = !is_detail_line(row);
                before = std::pair{int(row[col::str_num]), int(row[col::rasdel])};
            }
            return rows;
        }
        default: return rows;
    }
}

}  // namespace zelmina::f164

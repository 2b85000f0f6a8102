/*
 * Compares the consolidated report with the treasury's figures by section, code and budget level.
 * Every reader of either side fills the same row layout, the report in the `fact_of` columns and
 * the treasury in the `sumofk_of` columns. The treasury's reader also says how its codes are
 * shaped, the report's codes are put into that shape, and summing the stacked rows by section and
 * code then pairs the two sides. The year decides the number of levels, and with it which columns
 * exist, so all steps must take it from the same function. After the user edits the act, its
 * totals, deviations and numbering are rebuilt from the rows shown, and the notes are carried
 * over.
 */
#include "control/treasury/levels_act.h"

#include <QFile>
#include <QFileInfo>

#include "app/context.h"
#include "app/foreign/foreign_import.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/amount_text.h"
#include "base/code_page.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "control/treasury/acts.h"
#include "output/word_tables.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using namespace act_col;

// The layout shared by both sides. Only the columns of existing levels are created, so code that
// writes amounts must stop at `levels` and not at the three places of its arrays.
Table level_rows(int levels) {
    Table rows{number_field(col::rasdel, 1), text_field(col::kod, 30)};
    for (int level = 0; level < levels; ++level) rows.add_column(amount_field(fact_of[level]));
    for (int level = 0; level < levels; ++level) rows.add_column(amount_field(sumofk_of[level]));
    return rows;
}

// Blanks and the characters that the treasury's documents scatter among the digits.
QString without_strays(QString text) {
    // The literal's length is known at compile time, so the zero character inside it does not end
    // the list early.
    static const QString strays = u" \u0000\u0001\t\n\r\u001C\u001D\u001E\u001F\u007F\u0098\u00A0"_s;
    for (const QChar c : strays) text.remove(c);
    return text;
}

// Joins pieces of a code. Positions count from 1 and both ends are included; a negative end means
// up to the end of the text. For example, {1, 3} and {5, -1} turn "1234567890" into "123567890",
// dropping the fourth character.
QString keep(QStringView code, std::initializer_list<std::pair<int, int>> ranges) {
    QString kept;
    for (const auto& [from, to] : ranges) kept += code.mid(from - 1, to < 0 ? -1 : to - from + 1);
    return kept;
}

// Both sides pass the same flag through here. Codes that become equal once the sub-kind is dropped
// are added together later.
QString sub_kind_key(const QString& key, bool keeps_sub_kind) {
    return keeps_sub_kind ? key : without_sub_kind(key);
}

// How the treasury's side writes the codes of a section. The report's codes are put into the same shape, so that a
// code meets its own: a workbook of the treasury, for one, writes every code without its administrator.
enum class CodeShape {
    as_written,
    without_administrator,
    subsection_and_kind,  // the expenses of the summed acts, which lose their target article
};

// Total keys come back unchanged, so totals still meet each other whatever the shape. In the
// subsection and kind shape, 90101049900000590244 becomes "000", "0104", ten zeros and "244",
// again 20 characters.
QString shaped(const QString& key, CodeShape shape) {
    if (is_total_key(key)) return key;
    switch (shape) {
        case CodeShape::as_written: break;
        case CodeShape::without_administrator: return u"000"_s + key.mid(3);
        case CodeShape::subsection_and_kind: return u"000"_s + slice(key, 4, 4) + QString(10, u'0') + slice(key, 18, 3);
    }
    return key;
}

// The treasury's rows, and the shape of the codes of income, expenses and sources in them.
struct TreasurySide {
    Table rows;
    // Indexed by section number less one.
    std::array<CodeShape, 3> shapes{};
};

constexpr std::array<CodeShape, 3> written{CodeShape::as_written, CodeShape::as_written, CodeShape::as_written};
constexpr std::array<CodeShape, 3> without_administrators{
    CodeShape::without_administrator, CodeShape::without_administrator, CodeShape::without_administrator};

// The report's rows with their codes in the treasury's shapes; codes that then agree are summed in the act.
Table in_shapes_of(Table report, const std::array<CodeShape, 3>& shapes) {
    for (Row row : report) {
        const int section = row[col::rasdel];
        // The range test keeps the index inside the array; rows of any other section keep their
        // code.
        if (section >= 1 && section <= 3) row[col::kod] = shaped(row[col::kod], shapes[section - 1]);
    }
    return report;
}

// Fills only the treasury's columns. The sums are passed in, as the caller also needs them for the
// result of execution.
void add_totals(Table& rows, int section, const std::array<Decimal, 3>& sums, int levels) {
    Row total = rows.append({{col::rasdel, section}, {col::kod, section_total(section)}});
    for (int level = 0; level < levels; ++level) total[sumofk_of[level]] = sums[level];
}

// Adds up every row, so it has to be called before a total row joins the table.
std::array<Decimal, 3> sums_of(const Table& rows, int levels) {
    std::array<Decimal, 3> sums{};
    for (int level = 0; level < levels; ++level) sums[level] = rows.sum(sumofk_of[level]);
    return sums;
}

// The workbook's three passes. Before 2016 the levels are the district's and the settlements'.
Table read_workbook(const Context& context, TreasurySource source, const QString& path, bool keeps_sub_kind) {
    // Reads the three sections in turn: income, expenses, sources. Each line's code is brought to
    // 20 characters starting with "000", lines whose code does not fit are dropped, and a total
    // follows each section.
    const int year = context.year(), levels = budget_levels(year);
    if (source == TreasurySource::workbook && year >= 2016) {
        throw Error(u"С 2016 года отчет 0503152 в виде книги Excel читается по источнику «xls новый»"_s);
    }
    const int type = source == TreasurySource::workbook   ? 4
                     : source == TreasurySource::document ? map_source::treasury_other
                                                          : map_source::treasury_third;
    const ImportMaps maps = ImportMaps::read(context.folder());
    const std::array keys{u"0503152_d"_s, u"0503152_r"_s, u"0503152_i"_s};
    Table rows = level_rows(levels);
    // Indexed by section, place 0 staying empty. It outlives the passes because the result after
    // the expenses needs the income total too.
    std::array<std::array<Decimal, 3>, 4> totals{};
    for (int section = 1; section <= 3; ++section) {
        const ForeignImport call{.path = path,
                                 .output = u"q152"_s,
                                 .key = keys[section - 1],
                                 .type = type,
                                 .budget_code = context.KodB(),
                                 .district = type == 4 ? context.settings.qmembud.kodra_bud : QString()};
        const ImportedRows read =
            imported_treasury_rows(maps, context.dialogs(), call, source == TreasurySource::document);
        Table part = level_rows(levels);
        for (ConstRow row : read.rows) {
            QString code = without_strays(mapped_text(row, 1));
            if (year < 2016) {
                if (source == TreasurySource::workbook) {
                    // Takes out the separator after the administrator; the next two lines take out
                    // the others. An income code of 23 characters is cut to 22 here and to 20 by
                    // dropping positions 14 and 19. An expense code of 24 goes to 23 and then
                    // loses positions 8, 16 and 20.
                    if (code.size() > 20) code.remove(3, 1);
                    if (code.size() > 20 && section == 1) code = keep(code, {{1, 13}, {15, 18}, {20, 22}});
                    if (code.size() > 20 && section == 2) code = keep(code, {{1, 7}, {9, 15}, {17, 19}, {21, 23}});
                } else {
                    // A stray sign before the code goes; a "0", as of the administrator "000", is the code's own.
                    if (!code.isEmpty() && !code[0].isDigit()) code = code.mid(1);
                    // The groups of a code are cut out of their separators; a code of 20 is whole already.
                    if (code.size() > 20) {
                        // These positions still count the separator after the administrator, so
                        // they stand one higher than those of the workbook above. Sources lose
                        // only that one separator.
                        code = section == 1   ? keep(code, {{1, 3}, {5, 14}, {16, 19}, {21, 23}})
                               : section == 2 ? keep(code, {{1, 3}, {5, 8}, {10, 16}, {18, 20}, {22, 24}})
                                              : keep(code, {{1, 3}, {5, -1}});
                    }
                }
                // Headings and partial codes fail this test. Expenses must have exactly 20
                // characters; the other sections may have a longer tail, which the slice below
                // ignores.
                const bool fits = section == 2 ? code.size() == 20 : code.size() >= 20;
                if (!fits) continue;
                const QString key = u"000"_s + slice(code, 4, 17);
                // Field 3 goes to the first level, and fields 2 and 4 together to the second: 10
                // and 5 give 15.
                part.append({{col::rasdel, section},
                             {col::kod, section == 2 ? key : sub_kind_key(key, keeps_sub_kind)},
                             {sumofk_of[0], mapped_amount(row, 3)},
                             {sumofk_of[1], mapped_amount(row, 2) + mapped_amount(row, 4)}});
                continue;
            }
            QString key;
            std::array<Decimal, 3> amounts{};
            if (source == TreasurySource::new_workbook) {
                // A part may be written in its groups, "1 01 02010 01": the blanks between them are no part of it.
                const QString two = without_strays(mapped_text(row, 2)), three = without_strays(mapped_text(row, 3)),
                              four = without_strays(mapped_text(row, 4));
                // The first part counts only towards the length; the key puts "000" in its place.
                const QString parts = without_strays(mapped_text(row, 1)) + two + three + four;
                if (section == 2 ? parts.size() != 20 : parts.size() < 20) continue;
                key = u"000"_s + two + three + four;
                // With parts "1010201001", "1000" and "110" the key becomes 00010102010010000110:
                // the third part gives way to four zeros.
                if (!keeps_sub_kind && section == 1) key = u"000"_s + two + u"0000"_s + four;
                // In the sources the first two characters of the third part belong to the code and
                // stay; the zeros replace only what follows them.
                if (!keeps_sub_kind && section == 3) key = u"000"_s + two + three.left(2) + u"0000"_s + four;
                amounts = {mapped_amount(row, 5), mapped_amount(row, 6), mapped_amount(row, 7)};
            } else {
                // Here the first field alone holds the whole code, and the amounts begin at field
                // 3.
                if (section == 2 ? code.size() != 20 : code.size() < 20) continue;
                key = u"000"_s + slice(code, 4, 17);
                if (section != 2) key = sub_kind_key(key, keeps_sub_kind);
                amounts = {mapped_amount(row, 3), mapped_amount(row, 4), mapped_amount(row, 5)};
            }
            Row added = part.append({{col::rasdel, section}, {col::kod, key}});
            for (int level = 0; level < levels; ++level) added[sumofk_of[level]] = amounts[level];
        }
        // Dropping the sub-kind can leave several lines with one code, so income and sources are
        // summed at once. Expense codes are not shortened here, and any repeats are added up in
        // `act_rows`.
        if (section != 2) {
            Columns summed;
            for (int level = 0; level < levels; ++level) summed.push_back(sumofk_of[level]);
            part = part.sum_by({col::rasdel, col::kod}, summed);
        }
        // Taken while `part` holds codes only, before the total is added.
        totals[section] = sums_of(part, levels);
        rows.append(part);
        add_totals(rows, section, totals[section], levels);
        // The result stands under section 2 and follows the expenses because both totals are known
        // only now. Income of 100 against expenses of 120 gives -20.
        if (section == 2) {
            Row result = rows.append({{col::rasdel, 2}, {col::kod, execution_result}});
            for (int level = 0; level < levels; ++level) result[sumofk_of[level]] = totals[1][level] - totals[2][level];
        }
    }
    return rows;
}

// The lines of a "|"-separated text, every one, each field as text.
Table text_fields(const QString& path, int fields, CodePage page) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) throw Error(u"Нет файла %1"_s.arg(path));
    ChosenMap layout;
    // A layout made on the spot in place of one from the import maps: one sheet and numbered text
    // fields. Amounts are turned into numbers later, when a field is asked for.
    layout.sheets.push_back({});
    for (int field = 1; field <= fields; ++field) layout.fields.push_back({.f_num = field, .f_typ = u"C"_s});
    return text_lines(decode(file.readAll(), page), layout, {.path = path, .diagnostic = true});
}

// Reads a text in which marker lines open the three sections. Income and sources share one code
// layout and one loop; expenses have more code fields, so their amounts stand three fields further
// on, and they get a loop of their own.
Table read_text(const Context& context, const QString& path, bool keeps_sub_kind) {
    const int levels = budget_levels(context.year());
    const Table lines = text_fields(path, 12, CodePage::dos_866);
    // Gives the index of the first line with the mark in its first ten characters, and 0 when no
    // line has it.
    const auto marker = [&](QStringView mark) -> std::size_t {
        for (std::size_t at = 0; at < lines.size(); ++at) {
            if (mapped_text(lines[at], 1).left(10).contains(mark)) return at;
        }
        return 0;
    };
    const std::size_t income = marker(u"РД=1"), expenses = marker(u"РД=2"), sources = marker(u"РД=3");
    // Takes lines with a three-character line code and at least one amount other than 0 in three
    // neighbouring fields. A marker line has four characters or more there, so it never counts,
    // and the loops can include the marker lines in their bounds.
    const auto counted = [&](ConstRow line, int from) {
        return mapped_text(line, 1).left(10).trimmed().size() == 3 &&
               (mapped_amount(line, from) != 0 || mapped_amount(line, from + 1) != 0 ||
                mapped_amount(line, from + 2) != 0);
    };
    Table rows = level_rows(levels);
    const auto add = [&](int section, const QString& key, const Decimal& first, const Decimal& second) {
        rows.append({{col::rasdel, section}, {col::kod, key}, {sumofk_of[0], first}, {sumofk_of[1], second}});
    };
    const auto code_key = [&](ConstRow line) {
        const QString administrator = mapped_text(line, 2).left(3).trimmed(),
                      code = mapped_text(line, 3).left(20).trimmed();
        // Without sub-kinds, characters 11 to 14 of the code become zeros: administrator 182 with
        // 10102010011000110 gives 182 1010201001 0000 110, written without blanks.
        return keeps_sub_kind ? administrator + code : administrator + code.left(10) + u"0000"_s + code.mid(14, 3);
    };
    // Collected apart from `rows` so that only income and sources are summed by code.
    Table summed = level_rows(levels);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const ConstRow line = lines[at];
        const bool is_income = at >= income && at <= expenses, is_sources = at > sources;
        if (!(is_income || is_sources) || !counted(line, 6)) continue;
        const bool total = mapped_text(line, 3).contains(u'*');
        if (is_sources && total && !mapped_text(line, 1).contains(u"500")) continue;
        const int section = is_income ? 1 : 3;
        const QString key = total ? section_total(section) : code_key(line);
        // The middle one of the three amounts is the first level's, the outer two together are the
        // second's.
        summed.append({{col::rasdel, section},
                       {col::kod, key},
                       {sumofk_of[0], mapped_amount(line, 7)},
                       {sumofk_of[1], mapped_amount(line, 6) + mapped_amount(line, 8)}});
    }
    rows.append(summed.sum_by({col::rasdel, col::kod}, {sumofk_of[0], sumofk_of[1]}));
    for (std::size_t at = expenses; at <= sources && at < lines.size(); ++at) {
        const ConstRow line = lines[at];
        if (mapped_text(line, 1).left(5).trimmed().size() != 3 || !counted(line, 9)) continue;
        QString key;
        if (mapped_text(line, 3).contains(u'*')) {
            key = mapped_text(line, 1).contains(u"200")   ? expense_total
                  : mapped_text(line, 1).contains(u"450") ? execution_result
                                                          : QString();
            if (key.isEmpty()) continue;
        } else {
            // The code is spread over five fields: up to three characters from the first and up to
            // ten from each of the others, trimmed and joined.
            for (int field = 2; field <= 6; ++field)
                key += mapped_text(line, field).left(field == 2 ? 3 : 10).trimmed();
        }
        // With 5, 100 and 7 in fields 9 to 11 the first level gets 100 and the second 12.
        add(2, key, mapped_amount(line, 10), mapped_amount(line, 9) + mapped_amount(line, 11));
    }
    return rows;
}

// Reads a text in which every line names its own section, so the order of the lines does not
// matter. Totals are taken from the file and not worked out here.
Table read_ks7(const Context& context, const QString& path, bool keeps_sub_kind) {
    const int levels = budget_levels(context.year());
    const bool three = levels == 3;
    Table rows = level_rows(levels);
    for (ConstRow line : text_fields(path, 12, CodePage::dos_866)) {
        const QString kind = mapped_text(line, 1), line_code = mapped_text(line, 2).trimmed(),
                      code = mapped_text(line, 3).trimmed();
        // A line with none of the three marks belongs to no section and is passed over.
        const int section = kind.contains(u"KS_DOH")   ? 1
                            : kind.contains(u"KS_RAS") ? 2
                            : kind.contains(u"KS_IST") ? 3
                                                       : 0;
        if (section == 0) continue;
        const int from = three ? 10 : 7;
        if (mapped_amount(line, from) == 0 && mapped_amount(line, from + 1) == 0 && mapped_amount(line, from + 2) == 0)
            continue;
        QString key;
        if (code.isEmpty()) {
            // A line without a code can only be a summary, and its section and line number say
            // which. Summaries that the act has no key for are skipped.
            key = section == 1                          ? income_total
                  : section == 3 && line_code == u"500" ? sources_total
                  : section == 2 && line_code == u"200" ? expense_total
                  : section == 2 && line_code == u"450" ? execution_result
                                                        : QString();
            if (key.isEmpty()) continue;
        } else {
            // The sources lose their administrator here, which is why `read_0503152` asks for the
            // report's sources in the same shape. Income and expenses keep the file's own.
            key = section == 3 ? u"000"_s + code.mid(3) : code;
            if (section != 2) key = sub_kind_key(key, keeps_sub_kind);
        }
        Row row = rows.append({{col::rasdel, section}, {col::kod, key}});
        if (three) {
            for (int level = 0; level < 3; ++level) row[sumofk_of[level]] = mapped_amount(line, 10 + level);
        } else if (section == 1 && code.isEmpty()) {
            // The income total has its amounts one field further left than the coded lines, in
            // fields 6 to 8 and not 7 to 9.
            row[sumofk_of[0]] = mapped_amount(line, 7);
            row[sumofk_of[1]] = mapped_amount(line, 6) + mapped_amount(line, 8);
        } else {
            row[sumofk_of[0]] = mapped_amount(line, 8);
            row[sumofk_of[1]] = mapped_amount(line, 7) + mapped_amount(line, 9);
        }
    }
    return rows;
}

// The month's acts 117-151 of every organisation, each under the level of its budget.
Table from_cash_acts(const Context& context, bool keeps_sub_kind) {
    const int levels = budget_levels(context.year());
    ActFile file(context.folder(), context.dialogs(), ActKind::cash, context.ReportMonth(), context.year());
    // Without any acts for the month there is nothing to sum, and the calculation stops with an
    // Error.
    const std::optional<Table> acts = file.all();
    if (!acts) {
        throw Error(
            u"Не существует файл с актами сверки МО за %1 месяц. Выполните расчет актов сверки отчетов "
            u"0503117 и 0503151"_s.arg(context.ReportMonth(), 2, 10, QChar(u'0')),
            u"Внимание!"_s);
    }
    const Organisations organisations(context.folder());
    Table rows = level_rows(levels);
    for (ConstRow row : *acts) {
        const Organisation* whose = organisations.find(row[col::org_id]);
        // An organisation that is not found gives an empty level, and its rows are left out below.
        const QString level = whose ? whose->innsv.trimmed() : QString();
        // The district; the settlements, urban and rural apart where the act has three levels.
        int column = -1;
        // The test for "4" with three levels must come before the general one: then "4" goes to
        // the third column and "2" and "5" to the second. With two levels all three go to the
        // second.
        if (level == u"3") {
            column = 0;
        } else if (levels == 3 && level == u"4") {
            column = 2;
        } else if (one_of(level, u"2"_s, u"4"_s, u"5"_s)) {
            column = 1;
        }
        if (column < 0) continue;
        QString key = row[col::kod];
        if (row[col::rasdel] == 2) {
            // The target article is zeroed just as `in_shapes_of` zeroes it in the report, so
            // expenses meet by subsection and kind. Total keys pass unchanged, and the
            // organisations' expense totals add up within each level.
            key = shaped(key, CodeShape::subsection_and_kind);
        } else if (row[col::rasdel] != 2) {
            key = sub_kind_key(key, keeps_sub_kind);
        }
        // Only the treasury's amount of the 117-151 act is used; the report's side here comes from
        // 0503317. Repeated codes are summed later in `act_rows`.
        rows.append({{col::rasdel, row[col::rasdel]}, {col::kod, key}, {sumofk_of[column], row[sumofk]}});
    }
    return rows;
}

// Reads the three tables of 0503317 for the organisation and the month, sums each by code, and
// adds a total to each section that has rows. If the user declines to go on without a section, it
// throws `Cancelled`, which `levels_act` turns into an empty answer.
Table report_side(const Context& context, int org_id, bool keeps_sub_kind) {
    const int levels = budget_levels(context.year());
    const Selection month{.organisations = {{org_id}}, .month = context.ReportMonth()};
    Table rows = level_rows(levels);
    // Kept across the passes, since the result needs the totals of income and expenses together.
    std::array<Decimal, 3> income{}, spent{};
    bool has_income = false;
    for (int section = 1; section <= 3; ++section) {
        const QStringView table = section == 1 ? u"kdoh_317" : section == 2 ? u"kras_317" : u"kist_317";
        Table part = level_rows(levels);
        for (ConstRow row : read_if_present(context.folder(), table, month)) {
            const int line = row[col::str317];
            // Income and expenses take one line number each; the sources take every line below
            // 750.
            const bool wanted = section == 1 ? line == 10 : section == 2 ? line == 200 : line < 750;
            if (!wanted || row[col::calc_mark]) continue;
            std::array<Decimal, 3> amounts{};
            bool any = false;
            for (int level = 0; level < 3; ++level) {
                // The levels' amounts stand in three neighbouring columns, 26 to 28.
                amounts[level] = row[col::c[26 + level]];
                any = any || amounts[level] != 0;
            }
            if (!any) continue;
            // Expense codes are taken as they are; only income and sources can lose the sub-kind.
            Row added = part.append(
                {{col::rasdel, section},
                 {col::kod, section == 2 ? QString(row[col::kod]) : sub_kind_key(row[col::kod], keeps_sub_kind)}});
            for (int level = 0; level < levels; ++level) added[fact_of[level]] = amounts[level];
        }
        Columns summed;
        for (int level = 0; level < levels; ++level) summed.push_back(fact_of[level]);
        part = part.sum_by({col::rasdel, col::kod}, summed);
        const QString missing = section == 1   ? u"Не расcчитан отчет ф.0503317. Доходы"_s
                                : section == 2 ? u"Не расcчитан отчет ф.0503317. Расходы"_s
                                               : u"Не расcчитан отчет ф.0503317. ИФДБ"_s;
        if (part.empty()) {
            if (!context.dialogs().confirm({missing, u"Продолжить?"_s, Answer::yes})) throw Cancelled();
        } else {
            Row total = part.append({{col::rasdel, section}, {col::kod, section_total(section)}});
            for (int level = 0; level < levels; ++level) {
                // The total row is already in `part` at this point, so the sum passes over rows
                // with total keys and counts codes alone.
                total[fact_of[level]] =
                    part.sum(fact_of[level], [](ConstRow row) { return !is_total_key(row[col::kod]); });
                (section == 1 ? income : spent)[level] = total[fact_of[level]];
            }
            has_income = has_income || section == 1;
        }
        rows.append(part);
        // This has to happen in the second pass: the third one overwrites `spent` with the total
        // of the sources. Without income no result is written; without expenses the result equals
        // the income.
        if (section == 2 && has_income) {
            Row result = rows.append({{col::rasdel, 2}, {col::kod, execution_result}});
            for (int level = 0; level < levels; ++level) result[fact_of[level]] = income[level] - spent[level];
        }
    }
    return rows;
}

// The act's rows from both sides, or from the rows the user has left: numbered, with sums and deviations. A new
// act leaves out the codes that neither side has; a recount keeps every row shown, though its amounts be typed to 0.
Table act_rows(const Table& sides, int levels, bool drops_empty = true) {
    Table act{text_field(npp, 10), number_field(col::rasdel, 1), text_field(col::kod, 30), amount_field(col::fact)};
    for (int level = 0; level < levels; ++level) act.add_column(amount_field(fact_of[level]));
    act.add_column(amount_field(sumofk));
    for (int level = 0; level < levels; ++level) act.add_column(amount_field(sumofk_of[level]));
    act.add_column(amount_field(otkl0));
    for (int level = 0; level < levels; ++level) {
        // The grid of three levels shows no notes, but the file keeps a place for each, as it does of two.
        act.add_columns({amount_field(otkl_of[level]), text_field(pri_of[level], 254)});
    }
    act.add_columns({text_field(pr, 1), text_field(pri, 254)});

    Columns summed;
    for (int level = 0; level < levels; ++level) summed.insert(summed.end(), {fact_of[level], sumofk_of[level]});
    int number = 0;
    // Here the two sides meet: their rows share section and code but fill different columns, so
    // the sum puts them side by side. A code known to one side only has 0 on the other.
    for (ConstRow row : sides.sum_by({col::rasdel, col::kod}, summed)) {
        bool any = false;
        for (int level = 0; level < levels; ++level)
            any = any || row[fact_of[level]] != 0 || row[sumofk_of[level]] != 0;
        if (!any && drops_empty) continue;
        Row out = act.append(row);
        Decimal reported = 0, treasury = 0;
        for (int level = 0; level < levels; ++level) {
            // Report less treasury. With 100 and 40 reported against 90 and 50, the levels deviate
            // by 10 and -10 while the overall deviation is 0, so a zero overall does not mean that
            // the levels agree.
            out[otkl_of[level]] = row[fact_of[level]] - row[sumofk_of[level]];
            reported += row[fact_of[level]];
            treasury += row[sumofk_of[level]];
        }
        out[col::fact] = reported;
        out[sumofk] = treasury;
        out[otkl0] = reported - treasury;
        out[pr] = is_total_key(row[col::kod]) ? u"1"_s : QString();
        // Only rows that stay are numbered. Padding on the left to ten characters makes the text
        // sort like numbers, 2 before 10.
        out[npp] = QString::number(++number).rightJustified(10);
    }
    return act;
}

// The rows of a 0503152 file by budget level: `rasdel`, `kod`, `sumofk1` ... The workbooks write no administrator;
// the texts write the file's own, but for the sources of "KS7".
TreasurySide read_0503152(const Context& context, TreasurySource source, const QString& path, bool keeps_sub_kind) {
    // Pairs each reader with the shapes its codes have; a reader that changes how it writes codes
    // needs its shapes changed here too.
    switch (source) {
        case TreasurySource::workbook:
        case TreasurySource::new_workbook:
            return {read_workbook(context, source, path, keeps_sub_kind), without_administrators};
        // A document is read as the workbook into which its tables are written beside it.
        case TreasurySource::document:
            return {read_workbook(context, source, wd_xl(path), keeps_sub_kind), without_administrators};
        case TreasurySource::text: return {read_text(context, path, keeps_sub_kind), written};
        case TreasurySource::ks7:
            return {read_ks7(context, path, keeps_sub_kind),
                    {CodeShape::as_written, CodeShape::as_written, CodeShape::without_administrator}};
        default: throw Error(u"Выберите источник отчета 0503152"_s);
    }
}

// The month's acts 117-151 summed by level. Their incomes and sources are keyed as the 0503117's scheme keys them.
TreasurySide summed_cash_acts(const Context& context, bool keeps_sub_kind) {
    // The setting decides for income and sources only. Expenses have "000" for the administrator
    // in either case, as `from_cash_acts` writes them.
    const CodeShape administrator = option_of(read_if_present(context.folder(), u"templ17"), scheme_col::voc_adm)
                                        ? CodeShape::as_written
                                        : CodeShape::without_administrator;
    return {from_cash_acts(context, keeps_sub_kind), {administrator, CodeShape::subsection_and_kind, administrator}};
}

// "Району" of the district name in `prim2`, for the act's title.
QString district_in_dative(const Context& context) {
    const Table names = read_if_present(context.folder(), u"prim2");
    const QString code = context.KodB();
    // Above 1030 the first name found for the code is used as it is written. Other codes, and any
    // that is not a number, since `toInt` then gives 0, go on to the search for a district below.
    if (code.toInt() > 1030) {
        return names.first(col::k_name, [&](ConstRow row) { return row[TextColumn(u"krn")].trimmed() == code; })
            .value_or(QString())
            .trimmed();
    }
    QString name =
        names
            .first(col::k_name,
                   [&](ConstRow row) {
                       return row[TextColumn(u"krn")].trimmed() == code && row[col::k_name].contains(u"район");
                   })
            .value_or(QString());
    // An empty answer makes the title fall back on the organisation's name.
    if (is_blank(name)) return {};
    // Puts the adjective and then the noun into the dative: "Ленинский район" becomes "Ленинскому
    // району". The endings are replaced wherever they occur in the name.
    name.replace(u"ий"_s, u"ому"_s).replace(u"ый"_s, u"ому"_s);
    return name.trimmed() + u"у"_s;
}

}  // namespace

// The one place that ties the year to the number of levels: 2015 gives 2, 2016 gives 3. Tables for
// the two cases differ in their columns.
int budget_levels(int year) {
    return year < 2016 ? 2 : 3;
}

// Offers the stored act first, then reads the report, then the treasury's side by the source
// chosen, and stores the new act last. Every early return after the question leaves the stored act
// unreplaced.
std::optional<Act> levels_act(const Context& context, const ActRequest& request) {
    YearFolder& folder = context.folder();
    Dialogs& dialogs = context.dialogs();
    const int levels = budget_levels(context.year());
    const std::optional<Organisation> whose = act_organisation(context, request.org_id, true, u"0503152");
    if (!whose) return std::nullopt;
    // Without the district in `prim2` the act names the budget as the 117-151 act names its organisation, the name
    // standing as it is written.
    const QString district = district_in_dative(context);
    const QString title =
        act_title(context, district.isEmpty() ? u"организации: "_s + whose->full_name.trimmed() : district);
    ActFile file(folder, dialogs, ActKind::levels, context.ReportMonth(), context.year());
    ActFile(folder, dialogs, ActKind::cash, context.ReportMonth(), context.year()).all();
    if (const std::optional<Table> stored = file.all()) {
        const bool anew = dialogs.confirm({u"Акт сверки с ОФК за %1 месяц существует. Выполнить новый расчет?"_s.arg(
                                               context.ReportMonth(), 2, 10, QChar(u'0')),
                                           u"Внимание!"_s, Answer::no});
        if (!anew) return Act{working_copy(*stored, has_total_mark), title, whose->id};
    }

    Table report;
    try {
        report = report_side(context, whose->id, request.keeps_sub_kind);
    } catch (const Cancelled&) {
        return std::nullopt;
    }
    // What stands when the amounts are to be typed or no file is chosen: no treasury rows, and
    // shapes that leave the report's codes alone. The act then shows the report against zeros.
    TreasurySide treasury{.rows = level_rows(levels), .shapes = written};
    switch (request.source) {
        case TreasurySource::typed: break;
        case TreasurySource::from_acts: treasury = summed_cash_acts(context, request.keeps_sub_kind); break;
        case TreasurySource::workbook:
        case TreasurySource::text:
        case TreasurySource::ks7:
        case TreasurySource::document:
        case TreasurySource::new_workbook: {
            const QString filter = request.source == TreasurySource::text || request.source == TreasurySource::ks7
                                       ? u"Текст (*.txt *.TXT)"_s
                                   : request.source == TreasurySource::document
                                       ? u"Документы (*.rtf *.RTF)"_s
                                       : u"Книги Excel (*.xls *.xlsx *.XLS *.XLSX)"_s;
            // A cancelled choice leaves the treasury's amounts to be typed in.
            const auto path = dialogs.choose_path(
                {.title = u"Выбор файла отчета 0503152"_s, .filter = filter, .button = u"Выбрать"_s});
            if (path && !path->isEmpty()) {
                treasury = read_0503152(context, request.source, *path, request.keeps_sub_kind);
                // Without this stop, a file that gave no amounts would replace the stored act by
                // one with an empty treasury side.
                if (!read_any_amount(context, treasury.rows, *path, request.source)) return std::nullopt;
            }
            break;
        }
        default: dialogs.inform({u"Выберите источник отчета 0503152"_s, u"Возврат"_s}); return std::nullopt;
    }
    // Only the report is reshaped, and before the rows are joined; the treasury's codes already
    // have their final form.
    Table sides = in_shapes_of(std::move(report), treasury.shapes);
    sides.append(treasury.rows);
    Table rows = act_rows(sides, levels);
    // Stored before the next line moves `rows` away.
    file.store(rows);
    return Act{working_copy(std::move(rows), has_total_mark), title, whose->id};
}

// Rebuilds the act after the user has edited it. Totals are thrown away and worked out again from
// the codes still shown, `act_rows` renews sums, deviations and numbers, and the result is stored
// and returned.
Table recount_levels_act(const Context& context, const Table& shown) {
    const int levels = budget_levels(context.year());
    Table codes = shown.filter([](ConstRow row) { return !is_total_key(row[col::kod]); });
    // Leaves only what the user's edits decide, the codes and the amounts by level. The notes are
    // lost here too, hence the copying back at the end.
    Table sides = codes.select([&] {
        Columns kept{col::rasdel, col::kod};
        for (int level = 0; level < levels; ++level) kept.insert(kept.end(), {fact_of[level], sumofk_of[level]});
        return kept;
    }());
    // The totals that the act has are recounted from its codes: a total whose section has no code left is 0, and a
    // section without a total gets none.
    std::array<std::array<Decimal, 6>, 4> totals{};
    // Each section's six places hold the report's levels in 0 to 2 and the treasury's in 3 to 5.
    // The sums are taken before the section's total joins `sides`, so it is not counted in itself.
    for (int section = 1; section <= 3; ++section) {
        const Table part = sides.filter(equals(col::rasdel, section));
        for (int level = 0; level < levels; ++level) {
            totals[section][level] = part.sum(fact_of[level]);
            totals[section][3 + level] = part.sum(sumofk_of[level]);
        }
        const QString key = section_total(section);
        const auto is_total = [&](ConstRow row) { return row[col::rasdel] == section && row[col::kod] == key; };
        // The sums above are kept even when the section shows no total, because the result of
        // execution may still need them.
        if (!shown.any(is_total)) continue;
        Row total = sides.append({{col::rasdel, section}, {col::kod, key}});
        for (int level = 0; level < levels; ++level) {
            total[fact_of[level]] = totals[section][level];
            total[sumofk_of[level]] = totals[section][3 + level];
        }
    }
    // The result is recounted where the act has one; an act without income has none to recount.
    if (shown.any([](ConstRow row) { return row[col::kod] == execution_result; })) {
        Row result = sides.append({{col::rasdel, 2}, {col::kod, execution_result}});
        for (int level = 0; level < levels; ++level) {
            result[fact_of[level]] = totals[1][level] - totals[2][level];
            result[sumofk_of[level]] = totals[1][3 + level] - totals[2][3 + level];
        }
    }
    Table rows = act_rows(sides, levels, false);
    // The notes stay with their rows.
    for (Row row : rows) {
        // Section and code together identify a row, since `act_rows` leaves one row for each such
        // pair.
        const auto before = shown.find(
            [&](ConstRow old) { return old[col::rasdel] == row[col::rasdel] && old[col::kod] == row[col::kod]; });
        if (!before) continue;
        // An act of two levels has no third note column, so each note is copied only where both
        // tables have it.
        for (const TextColumn& note : {pri, pri_of[0], pri_of[1], pri_of[2]}) {
            if (rows.has(note) && shown.has(note)) row[note] = (*before)[note];
        }
    }
    rows = working_copy(std::move(rows), has_total_mark);
    ActFile(context.folder(), context.dialogs(), ActKind::levels, context.ReportMonth(), context.year()).store(rows);
    return rows;
}

}  // namespace zelmina

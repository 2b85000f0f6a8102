/*
 * Fills the blank lines of a new report from an earlier one. For opening balances, OpeningSource
 * picks the folder and month, the user is asked, and the earlier rows are added up into the lines
 * that the scheme assigns them to. Last year's cash flows take a shorter path, with no question
 * and one earlier row for each line.
 */
#include "reports/engine/opening_balances.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/row_terms.h"
#include "calc/other_reports.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/creport.h"
#include "reports/engine/fixed_lines.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr ColumnName str_num0{u"str_num0"};  // the line, or lines, of the earlier report

LineList sources_of(ConstRow line, int code_width) {
    // A number here only says yes or no: the line then takes the balance of its own code, not of
    // the line with that number. A text is read as a list of lines to add and subtract.
    const Value& named = line.value(str_num0);
    if (named.kind() == Value::Kind::text) return LineList::of_earlier_report(named.as<QString>(), code_width);
    return named.is_empty() ? LineList{} : LineList{.added = {line[col::str_num]}};
}

// No rows when there is no such report, or the user does not want its balances.
Table offered_balances(const creport& report, const OpeningRule& rule) {
    // Month 1 goes back to last December even when the scheme asks for quarters.
    const OpeningSource source(report.context(), report.month(), report.option(voc_ost) && report.month() > 1);
    const QString& table = report.form().param_str;
    Dialogs& dialogs = report.context().dialogs();
    const QString question = "Выполнить перенос остатков на начало года из отчета за предыдущий " + source.period();
    if (!source.folder() || !source.folder()->has(table)) return {};
    // Here the rows are read first, so that the question is asked only when there is something to
    // carry over.
    if (rule.offers_only_balances) {
        std::optional<Table> rows = rows_in_folder(*source.folder(), table, report.organisation(), source.month());
        if (rows) rows->erase_if([&](ConstRow row) { return is_total(row) || !has_amounts(row, rule.closing); });
        if (!rows || rows->empty() || !dialogs.confirm({question + '?'})) return {};
        return source.as_opening(*rows, rule);
    }
    // Here the question comes first, so a missing organisation comes to light, and is reported,
    // only after the user has agreed.
    if (!dialogs.confirm({question + '?'})) return {};

    const std::optional<Table> rows = rows_in_folder(*source.folder(), table, report.organisation(), source.month());
    if (rows) return source.as_opening(*rows, rule);
    dialogs.inform({"По выбранной организации не обнаружен отчет за прошлый " + source.period()});
    return {};
}

}  // namespace

// A quarterly source for month 9 reads month 6 of the current folder; otherwise it is month 12 of
// last year's.
OpeningSource::OpeningSource(const Context& context, int month, bool quarterly)
    : quarterly_(quarterly),
      month_(quarterly ? month - 3 : 12),
      folder_(quarterly ? &context.folder() : context.last_year()) {
    if (!quarterly || month != 12) return;
    // The annual report may be made in a folder of its own, whose name has "N_" added; the folders above it keep
    // theirs.
    const QFileInfo annual(QDir::cleanPath(context.BasePath()));
    const QString name = annual.fileName();
    if (!name.contains("N_", Qt::CaseInsensitive)) return;
    // For example, "N_2024" leads to "2024" beside it. Without such a folder the source stays with
    // the current one.
    const QString of_quarters = QDir(annual.path()).filePath(QString(name).remove("N_", Qt::CaseInsensitive));
    if (!folder_exists(of_quarters)) return;
    // `folder_` is a plain pointer, so `opened_` has to keep this folder alive; copies of the
    // source share it.
    opened_ = std::make_shared<YearFolder>(of_quarters, YearFolder::Options{.read_only = true});
    folder_ = opened_.get();
}

// A report of the same year already has the start of the year in its opening columns, so the
// quarterly case only empties the closing ones. Last year's report gives its closing amounts as
// the new opening ones.
Table OpeningSource::as_opening(Table rows, const OpeningRule& rule) const {
    if (!quarterly_) {
        const Columns& earlier = rule.earlier_closing.empty() ? rule.closing : rule.earlier_closing;
        rows = with_copied_amounts(std::move(rows), earlier, rule.opening);
    }
    for (Row row : rows) clear_amounts(row, rule.closing);
    return rows;
}

Table opening_lines(const creport& report, const OpeningRule& rule) {
    Table lines = blank_lines(report);
    const Table balances = offered_balances(report, rule);
    if (balances.empty()) return lines;

    const Lookup earlier(balances, {col::str_num});
    const Lookup scheme(report.section_lines(), {col::str_num});
    for (Row line : lines) {
        // Rows that share a line code are all added, and a code that the earlier report lacks adds
        // nothing.
        const auto take = [&](const std::vector<int>& codes, int sign) {
            for (const int code : codes) {
                for (ConstRow row : earlier.all({code})) add_amounts(line, row, rule.opening, sign);
            }
        };
        // This relies on each blank line having its code among the section's lines.
        const LineList sources = sources_of(*scheme.find({line[col::str_num]}), rule.code_width);
        take(sources.added, 1);
        take(sources.subtracted, -1);
    }
    return lines;
}

std::optional<Table> lines_with_last_year(const creport& report) {
    // In last year's rows `this_year` is the column of that year's own figures; they land in
    // `last_year` here.
    constexpr AmountColumn this_year = col::c[4], last_year = col::c[5];
    auto flows = last_year_rows(report.context(), report.form().param_str, report.organisation(), report.month());
    if (flows) flows->erase_if([&](ConstRow row) { return is_total(row) || row[this_year].is_zero(); });
    if (!flows || flows->empty()) return std::nullopt;

    const Lookup earlier(*flows, {col::str_num});
    // The loop below pairs lines with the scheme by position, so the control line is taken out to
    // keep both in step.
    const Table scheme = report.section_lines().filter(std::not_fn(equals(col::str_num, control_line_999)));
    Table lines = blank_lines(report);
    for (Row line : lines) {
        if (const auto row = earlier.find({scheme[line.index()].value(str_num0)})) line[last_year] = (*row)[this_year];
    }
    return lines;
}

}  // namespace zelmina

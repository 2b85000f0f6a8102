/*
 * Builds the consolidated views of one report from its saved rows. consolidate refuses what cannot
 * be summed, lets the report adjust the options and then runs one layout: a plain list, or a cross
 * table with a column per organisation or per month. The layouts label copies of rows with block
 * ids in place of an organisation and run the report's own totals over them; the cross layouts
 * then pass the result to crossed, which spreads one amount over the columns. Messages of the
 * totals passes gather in one outcome that crossed copies, so those passes must come before it.
 */
#include "reports/engine/consolidation.h"

#include <QRegularExpression>
#include <algorithm>

#include "app/codes.h"
#include "app/lookups.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "reports/engine/cell_rules.h"
#include "table/amounts.h"
#include "table/cross_tab.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using Role = ReportColumn::Role;

// The columns of a cross table that are not organisations, under ids that no organisation has.
enum Block { all = 0, as_saved = -1, deviations = -2, rural = -4, urban = -5 };

// The order here is the order of the columns on screen. One list serves both ways of comparing
// organisations, since add_column passes over a block that the cross table does not have.
const std::pair<Block, const char*> block_captions[] = {
    {all, "Всего"},
    {urban, "Итого по городским поселениям"},
    {rural, "Итого по сельским поселениям"},
    {deviations, "Отклонения"},
    {as_saved, "Итого в отчетах"},
};

// Works on its own copy, so the same saved rows can be put under several blocks in turn.
Table under(Block block, Table rows) {
    rows.fill(col::org_id, int(block));
    return rows;
}

Consolidation refusal(const QString& reason) {
    return {.outcome = {.done = false, .messages = {{reason, "Прерывание"}}}};
}

// Starts from what the entry grid shows, then drops the pickers and the colours meant for entry
// only, since these columns show a result.
ReportColumns with_roles(const creport& report, std::initializer_list<Role> roles) {
    ReportColumns columns = entry_columns(report.description(), report.rows());
    std::erase_if(columns, [&](const ReportColumn& column) { return std::ranges::count(roles, column.f_kons) == 0; });
    for (ReportColumn& column : columns) {
        column.has_picker = false;
        std::erase_if(column.colours, &ReportColumn::Colour::in_entry_only);
    }
    return columns;
}

QString caption_of(const Organisation& organisation) {
    static const QRegularExpression unprintable(R"(["'\x00\x01\t\n\r\x1C-\x1F\x7F\x{98}\x{A0}])");
    // Line breaks are stripped from the name, which keeps the one after `plat_mark` as the break
    // between the two parts of the caption.
    return organisation.inn + ' ' + organisation.plat_mark + '\n' + QString(organisation.org_name).remove(unprintable);
}

// By the users' own sort numbers where any are set, and by id among equals.
std::vector<Organisation> in_column_order(const YearFolder& folder) {
    constexpr IntColumn sorti{u"sorti"};
    const Table requisites = read_if_present(folder, u"org_rek", {.columns = {col::inn, sorti}});
    const bool is_sorted = requisites.any([&](ConstRow row) { return row.get(sorti).value_or(0) != 0; });
    const Lookup by_inn(requisites, trimmed(col::inn));

    std::vector<Organisation> organisations = Organisations(folder).all();
    std::ranges::sort(organisations, {}, [&](const Organisation& organisation) {
        const auto row = is_sorted ? by_inn.find({organisation.inn}) : std::nullopt;
        // With sort numbers in use, a number of 0 counts as 999 and an organisation without a row
        // in `org_rek` goes by its id: numbers 2 and 0 and a missing row with id 7 give places 2,
        // 999 and 7.
        const int place = !row ? organisation.id : (*row)[sorti] != 0 ? (*row)[sorti] : 999;
        return std::pair(place, organisation.id);
    });
    return organisations;
}

class Layouts {
public:
    Layouts(creport& report, const ConsolidationRequest& request)
        : report_(report), request_(request), amount_(request.amount), folder_(report.context().folder()) {}

    Consolidation linear() {
        const bool keys_only = request_.layout == Layout::keys;
        // For a form with 's' the list of keys starts from the structure of the open report's
        // rows, not from saved ones, so its lines are left to the totals pass.
        const Table saved = keys_only && report_.form().has('s') ? report_.rows().structure() : saved_of_month();
        Table rows = totalled(under(all, saved), Totals::Mode::linear);
        rows.fill(col::month_n, report_.month());
        // The amounts are shown from the start: a list of codes without them would say nothing of the figures.
        return {rows, with_roles(report_, {Role::key, Role::summed, Role::linear}), outcome_};
    }

    Consolidation by_organisation() {
        const Table saved = saved_of_month();
        // With `ks_check` the totals are made anew for each organisation; otherwise its saved
        // figures stand beside the consolidated ones, with the deviations.
        const Table rows = request_.options.ks_check ? totalled_each(saved) : compared_with_saved(saved);
        Consolidation cross = crossed(rows, rows.filter(equals(col::org_id, int(all))), Totals::Mode::by_organisation);
        for (const auto& [block, caption] : block_captions) add_column(cross, block, caption, true);
        for (const Organisation& member : in_column_order(folder_)) add_column(cross, member.id, caption_of(member));
        return cross;
    }

    Consolidation by_month() {
        Table rows = taking_part(std::nullopt);
        if (report_.description().traits.totals_by_month) rows = counted(totalled(rows, Totals::Mode::by_month));
        // The rows of all months give the figures; this consolidated report of the current month
        // only names the lines.
        const Table of_month = totalled(under(all, saved_of_month()), Totals::Mode::linear);
        Consolidation cross = crossed(rows, of_month, Totals::Mode::by_month);
        for (int month = 1; month <= 12; ++month) {
            // The number is padded to two digits, so March begins with "03".
            add_column(cross, month, u"%1 %2"_s.arg(month, 2, 10, QChar(u'0')).arg(getCmonth(month).toLower()));
        }
        return cross;
    }

private:
    Table taking_part(std::optional<int> month) const {
        return report_.saved_rows(month).filter(
            [&](ConstRow row) { return report_.is_consolidated(row, request_.options); });
    }

    Table saved_of_month() const { return taking_part(report_.month()); }

    Table totalled(const Table& rows, Totals::Mode mode) {
        return report_.totalled(rows, {mode, request_.options}, outcome_);
    }

    // Beside reports as they were saved, only those new totals count that a save would keep.
    Table counted(const Table& rows) const {
        const FormDescription& form = report_.description();
        return !request_.options.ks_check || form.traits.cross_takes_saved_only ? rows.filter(form.saving.del_save)
                                                                                : rows;
    }

    Table totalled_each(const Table& saved) {
        Table rows = under(all, saved);
        rows.append(saved);
        rows = counted(totalled(rows, Totals::Mode::by_organisation));
        // The members are picked by their own ids after the totals pass, so these two blocks
        // gather totals already made for each organisation. The rows of `all` have an id that is
        // no member's and are not counted twice.
        const Table rural_rows = of_budget_element(rows, "10");
        rows.append(under(urban, of_budget_element(rows, "13")));
        rows.append(under(rural, rural_rows));
        return rows;
    }

    Table of_budget_element(const Table& rows, const QString& element) const {
        const auto is_element = [&](ConstRow level) { return level[TextColumn(u"zna")].trimmed() == element; };
        const int level = voc_temp(folder_, u"org_sv", col::id, is_element).value_or(0);
        QSet<int> members;
        for (const Organisation& member : Organisations(folder_).all()) {
            // A code not found in `org_sv` gives level 0. Without the test for it, organisations
            // whose `innsv` reads as zero would pass for members.
            if (level != 0 && Decimal::leading(member.innsv) == level) members.insert(member.id);
        }
        return rows.filter([&](ConstRow row) { return members.contains(row[col::org_id]); });
    }

    Table compared_with_saved(const Table& saved) {
        const Table consolidated = counted(totalled(under(all, saved), Totals::Mode::by_organisation));
        // The deviations are the consolidated rows plus the saved ones with the sign turned: a
        // consolidated 100 against saved 60 and 30 leaves 100 - 60 - 30 = 10.
        Table negated = under(deviations, saved);
        for (Row row : negated) scale_amounts(row, {amount_}, -1);

        Table rows = consolidated;
        for (const Table& block : {saved, under(as_saved, saved), negated, under(deviations, consolidated)}) {
            rows.append(block);
        }
        return rows;
    }

    // A line is named as in the consolidated report, or else as in the last report that has it.
    Consolidation crossed(const Table& rows, const Table& consolidated, Totals::Mode mode) const {
        // Zero amounts are dropped before the table is crossed, so a line or an organisation with
        // nothing but zeros does not appear, and a table of zeros is refused as having no data.
        const Table figures = rows.filter([&](ConstRow row) { return !row[amount_].is_zero(); });
        if (figures.empty()) return refusal("Для расчета нет данных");

        const KeyOf key = report_.cross_key({mode, request_.options});
        const IntColumn& across = mode == Totals::Mode::by_month ? col::month_n : col::org_id;
        Consolidation cross{cross_tab(figures, key, across, amount_), with_roles(report_, {Role::key}), outcome_};
        const Lookup lines(consolidated, key);
        for (Row row : cross.rows) {
            if (const auto line = lines.find(key(row))) row.assign(*line);
        }
        // The list of amounts comes from `figures`, which has no cross columns, so only the
        // report's original amounts go. Left in, they would show the figures of a single source
        // row beside the crossed ones.
        cross.rows = cross.rows.without(amount_columns(figures));
        // The colour tests may read the amounts just removed.
        for (ReportColumn& column : cross.columns) column.colours.clear();
        return cross;
    }

    void add_column(Consolidation& cross, int key, const QString& caption, bool read_only = false) const {
        if (!cross.rows.has(cross_column(key))) return;
        const ReportColumns summed = summed_columns(report_.description());
        const auto model = std::ranges::find(summed, ColumnName(amount_), &ReportColumn::field);
        // The column is as wide as the chosen amount is in the report, or 100 where that amount is
        // not among the summed columns.
        cross.columns.push_back(amount_column(cross_column(key), caption, model == summed.end() ? 100 : model->width));
        cross.columns.back().is_read_only = read_only;
    }

    creport& report_;
    // A reference, so the request has to outlive the layouts; consolidate keeps it as its own
    // parameter.
    const ConsolidationRequest& request_;
    const AmountColumn amount_;
    const YearFolder& folder_;
    Outcome outcome_;
};

}  // namespace

Consolidation consolidate(creport& report, ConsolidationRequest request) {
    if (summed_columns(report.description()).empty()) return refusal("Недопустимая операция");
    const bool is_cross = request.layout == Layout::by_organisation || request.layout == Layout::by_month;
    if (is_cross && request.amount.empty()) return refusal("Не выбрана колонка для расчёта суммы");
    // The options are settled before a layout reads them, since both the choice of rows and the
    // totals depend on them. A refused request returns earlier and leaves the report alone.
    report.adjust(request.options);

    Layouts layouts(report, request);
    if (!is_cross) return layouts.linear();
    return request.layout == Layout::by_month ? layouts.by_month() : layouts.by_organisation();
}

bool can_consolidate(const FormDescription& description) {
    return std::ranges::any_of(
        description.columns, [](const ReportColumn& column) { return column.is_shown && column.f_kons != Role::none; });
}

ReportColumns summed_columns(const FormDescription& description) {
    ReportColumns columns = description.columns;
    std::erase_if(columns,
                  [](const ReportColumn& column) { return !column.is_shown || column.f_kons != Role::summed; });
    return columns;
}

KeyOf creport::cross_key(const Totals&) const {
    const Columns& key = description_.uni_key;
    // A form keyed by one column other than the code keeps a row for each of its values: where printed codes
    // repeat, a line is known by its own number, and a list by KOSGU has no line numbers at all.
    if (key.size() == 1 && key.front() != col::kod) return {key.front()};
    // This takes in a form with no key and one keyed by the code alone: both tell lines by their
    // number.
    if (key.size() < 2) return {col::str_num};
    // The result of execution comes last. Under the expense codes it is one line whatever codes a report gave it, and
    // the consolidated report names it.
    const bool is_expense_code = key == expense_code_parts || key == expense_code_parts + Columns{col::eco_st};
    // The key is captured by copy, so the function returned does not depend on the report's
    // description.
    return [key, is_expense_code](ConstRow row) {
        const bool is_result = row.has(col::str_num) && row.value(col::str_num) == vvsras45;
        // Under expense codes a result row gets blanks in place of its codes: results saved under
        // two different codes both become (true, "", "", ...) and meet in one line. Other rows
        // keep their codes behind a false, which sorts before true.
        Key line = is_result && is_expense_code ? Key(key.size(), Value(QString())) : row.key(key);
        line.insert(line.begin(), is_result);
        return line;
    };
}

}  // namespace zelmina

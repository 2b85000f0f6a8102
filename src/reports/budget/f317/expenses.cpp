// 0503317, expenses.

#include <set>

#include "app/codes.h"
#include "app/context.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "reports/budget/f317/f317.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace col317;
using namespace f317;

// Builds the expenses section of form 0503317 and describes how it is shown, checked, imported and
// exported. The class k_317r receives working rows in itog_click, where expense_totals turns them
// into lines with totals, and the checks that follow put error digits on those lines. The method
// describe ties such digits to column colours, so a digit and the column coloured by it have to be
// changed together. File exchange goes through two free functions: one drops the totals from
// imported rows, the other reshapes rows for export.
constexpr ErrorDigit unadmitted_kind{1}, too_much_plan{2}, too_much_fact{3}, negative{4};
// One digit for each budget level, so an overrun at one level colours only that level's plan
// column.
constexpr ErrorDigit over_plan{5}, over_plan_city{6}, over_plan_district{7}, over_plan_urban{8}, over_plan_rural{9};

bool is_result(ConstRow row) {
    return row[col::str317] == 450;
}

bool below_zero_outside_result(ConstRow row, const AmountColumn& column) {
    return !is_result(row) && row[column] < 0;
}

// The subsections that admit only the kinds listed for them; a subsection that the list never names admits every
// kind, unless the classifier of sections does not know it either.
class AdmittedKinds {
public:
    // The list of pairs has to be read first, because the loop over sections tests listed_ to find
    // the subsections left unrestricted.
    explicit AdmittedKinds(const YearFolder& folder) {
        for (ConstRow pair : folder.read(u"pril6").filter(is_detail)) {
            pairs_.insert(pair[col::rasd].trimmed() + pair[col::vid].trimmed());
            listed_.insert(pair[col::rasd].trimmed());
        }
        for (ConstRow section : folder.read(u"rasdel").filter(is_detail)) {
            const QString rasd = section[col::rasd].trimmed();
            if (rasd != u"0000" && !listed_.contains(rasd)) free_.insert(rasd);
        }
    }

    // Characters 4-7 of the code are the subsection and 18-20 the kind: 00001040000000000244
    // passes if 0104 is free or the joined key 0104244 is in pairs_.
    bool admits(ConstRow row) const {
        const QString rasd = slice(row[col::kod], 4, 4);
        return free_.contains(rasd) || pairs_.contains(rasd + slice(row[col::kod], 18, 3));
    }

private:
    std::set<QString> pairs_, listed_, free_;
};

// Keysystems takes the expenses of all sections by kind only as their total, and a section's rows without their
// target article's last characters.
Table keysystems_rows(Table rows, KeysystemsExport&) {
    // This has to run before the loop below: it recognises the unwanted section rows by characters
    // 15-17, which the loop sets to zeros.
    rows.erase_if([](ConstRow row) {
        const QString code = row[col::kod];
        return (slice(code, 4, 4) == u"9600" && code != u"00096000000000000000") ||
               (slice(code, 6, 2) == u"00" && slice(code, 18, 3) == u"000" && slice(code, 15, 3) != u"000");
    });
    for (Row row : rows) {
        // Characters 15-17 become zeros and the kind stays: 00001000000012345244 turns into
        // 00001000000012000244.
        if (slice(row[col::kod], 6, 2) == u"00")
            row[col::kod] = row[col::kod].left(14) + u"000"_s + row[col::kod].mid(17);
    }
    // Rows whose codes became equal after the cut are merged here, so each code leaves once with
    // its amounts added up.
    return rows.sum_by({col::kod}, amount_columns(rows));
}

// A Keysystems file carries the totals of the expenses beside their rows: of each section, of each group and subgroup
// of kinds, of all expenses by kind, and the result of execution. The form works them all out from its rows, so only
// the rows that no other row of the file is totalled into are read; the section totals, which the file sends without
// their target article's last characters, come back whole from the rows.
Table rows_without_totals(Table rows) {
    const auto with_kind = [](const QString& code, const QString& kind) { return code.left(17) + kind; };
    std::set<QString> totals;
    // Each row names the totals it would belong to: kind 244 names 240, 200 and 000 under the same
    // first 17 characters. A row never names itself, so a row of kind 240 stays unless a more
    // detailed row such as 244 is present.
    for (ConstRow row : rows) {
        const QString code = row[col::kod].trimmed(), kind = slice(code, 18, 3);
        for (const QString& total : {with_kind(code, kind.left(2) + u"0"_s), with_kind(code, kind.left(1) + u"00"_s),
                                     with_kind(code, u"000"_s)})
            if (total != code) totals.insert(total);
    }
    // Erasing waits until the set is complete, since a total may stand before or after its rows in
    // the file.
    rows.erase_if([&](ConstRow row) {
        const QString code = row[col::kod].trimmed();
        return is_result(row) || slice(code, 4, 4) == u"9600" || slice(code, 6, 2) == u"00" || totals.contains(code);
    });
    return rows;
}

class k_317r : public creport, public ExchangeHooks {
public:
    using creport::creport;

    KeysystemsSteps keysystems_steps() override { return {{"by section, subsection and kind", {}, keysystems_rows}}; }

private:
    int rasdel() const override { return 2; }
    FormDescription describe() const override;
    Calculation from_members() override { return ras317(context(), calculation_order(), rasdel()); }
    // This form is calculated from members' reports only; here the user gets a message and the
    // calculation ends as a failure.
    Calculation from_postings() override { return refused(context()); }
    Table itog_click(Table rows, const Totals& totals) override;
    // Rows from other sources pass through unchanged.
    Table import_rows(Table rows, const ImportOptions& options) override {
        return options.source == ImportSource::keysystems ? rows_without_totals(std::move(rows)) : rows;
    }
};

const ReportClass<k_317r> registered("k_317r");

FormDescription k_317r::describe() const {
    const auto below_zero = [](const AmountColumn& column) {
        return [column](ConstRow row) { return below_zero_outside_result(row, column); };
    };
    ReportColumns columns{
        key_column(col::k_name, u"1.Наименование показателя", 254).frozen(),
        key_column(col::str317, u"2.Код строки", 30).frozen(),
        key_column(col::kod, u"3. Код расхода по БК", 150)
            .mask(ras_mask(context().year()))
            .frozen()
            .red_if(unadmitted_kind),
    };
    // The digit colours the plan column, not the executed one. These pairs have to agree with
    // plan_and_fact in itog_click, which sets the digits.
    const std::array over_plan_of{std::pair{col::c[6], over_plan}, std::pair{col::c[10], over_plan_city},
                                  std::pair{col::c[13], over_plan_district}, std::pair{col::c[14], over_plan_urban},
                                  std::pair{col::c[15], over_plan_rural}};
    for (const AmountColumn& amount : shown_amounts_317()) {
        ReportColumn column = amount_317(amount);
        if (one_of(amount, col::c[7], col::c[13], col::c[14], col::c[15]))
            column = std::move(column).red_if(too_much_plan);
        if (one_of(amount, col::c[20], col::c[26], col::c[27], col::c[28]))
            column = std::move(column).red_if(too_much_fact);
        if (one_of(amount, col::c[19], col::c[23], col::c[26], col::c[27], col::c[28]))
            column = std::move(column).red_if(below_zero(amount));
        // A column may already have a red condition: column 13 turns red for too_much_plan and
        // yellow for over_plan_district.
        for (const auto& [plan, digit] : over_plan_of)
            if (plan == amount) column = std::move(column).yellow_if(digit);
        columns.push_back(std::move(column));
    }
    return {.columns = without_consolidation(std::move(columns)),
            .working_fields = {amount_field(kontrol)},
            .uni_key = {col::kod},
            .dynamic999 = false,
            .members = {.consolidator = Consolidator::budget},
            .saving = {.del_save = holds_amounts_317()},
            .prints = {print_317("f_317_r", "2. Расходы бюджета")}};
}

Table k_317r::itog_click(Table rows, const Totals& totals) {
    Table lines = expense_totals(*this, std::move(rows), totals);
    without_planned_surplus(folder(), lines);
    const AdmittedKinds kinds(folder());
    // Calculated lines are skipped, because their codes carry group kinds such as 240 or 000
    // rather than a kind entered by the user.
    mark_rows(lines, unadmitted_kind, [&](ConstRow line) { return !line[col::calc_mark] && !kinds.admits(line); });
    // Magnitudes are compared, so negative exclusions are checked too: -100 in column 7 against
    // -60, -30 and 0 gives 100 > 90 and is marked. Equal magnitudes pass.
    mark_rows(lines, too_much_plan, [](ConstRow line) {
        return abs(line[col::c[7]]) > abs(line[col::c[13]]) + abs(line[col::c[14]]) + abs(line[col::c[15]]);
    });
    mark_rows(lines, too_much_fact, [](ConstRow line) {
        return abs(line[col::c[20]]) > abs(line[col::c[26]]) + abs(line[col::c[27]]) + abs(line[col::c[28]]);
    });
    // The test is copied into the returned lambda, which therefore doesn't depend on the
    // argument's lifetime.
    const auto outside_result = [](const std::function<bool(ConstRow)>& test) {
        return [test](ConstRow line) { return !is_result(line) && test(line); };
    };
    mark_rows(
        lines, negative, outside_result([](ConstRow line) {
            return std::ranges::any_of(std::array{19, 20, 26, 27, 28}, [&](int k) { return line[col::c[k]] < 0; });
        }));
    // Column numbers of plan and execution for each level. The comparison is strict: a plan of 100
    // with 100 executed passes, with 120 it is marked, and so is any positive execution against a
    // zero plan.
    const std::array plan_and_fact{std::pair{over_plan, std::pair{6, 19}}, std::pair{over_plan_city, std::pair{10, 23}},
                                   std::pair{over_plan_district, std::pair{13, 26}},
                                   std::pair{over_plan_urban, std::pair{14, 27}},
                                   std::pair{over_plan_rural, std::pair{15, 28}}};
    for (const auto& [digit, pair] : plan_and_fact) {
        const auto [plan, fact] = pair;
        mark_rows(lines, digit,
                  outside_result([plan, fact](ConstRow line) { return line[col::c[plan]] < line[col::c[fact]]; }));
    }
    // expense_totals leaves id at 0 in every line, so a nonzero id means that a check above marked
    // the line.
    const auto wrong = lines.find([](ConstRow line) { return line[col::id] != 0; });
    // The cursor moves to the first marked line only during entry; otherwise the marks are set
    // without moving it.
    if (wrong && totals.entry()) focus(wrong->index());
    return lines;
}

}  // namespace
}  // namespace zelmina

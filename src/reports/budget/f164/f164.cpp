// 0503164: the form, its totals and checks, its pickers and its print.

#include "reports/budget/f164/f164.h"

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina::f164 {

namespace {

// Registration makes the form known under its name; describe then gives its columns, pickers,
// print templates and rules of saving. Rows come in through the pickers or from the calculation
// and pass through itog_click, which brings codes to one form, merges equal lines, fills totals,
// deviation and percentage, drops expense lines within the threshold and ends by setting the error
// digits. The column rules in describe turn those digits into red and yellow cells. Scheme is the
// shared source of masks, line numbers and options, and f_164 builds it anew from the report's
// scheme and month when it needs one.
const ReportClass<f_164> registered("f_164");

// voc_bole goes into the thresholds, voc_kra switches on the comparison of columns 3 and 4, and
// voc_prin2 chooses the print template; these are read from the scheme's first line. voc_kosgu is
// read from the first line of the income section. voc_4plan and voc_4lim exclude each other: with
// both set, itog_click refuses to work.
constexpr FlagColumn voc_bole{u"voc_bole"}, voc_kra{u"voc_kra"}, voc_4plan{u"voc_4plan"}, voc_4lim{u"voc_4lim"},
    voc_kosgu{u"voc_kosgu"}, voc_prin2{u"voc_prin2"};

// The digits of a row's error code, as the cells show them.
constexpr ErrorDigit approved_apart{1}, communicated_apart{2}, executed_apart{3}, approved_not_communicated{5},
    without_reason{6}, wrong_reason_code{7}, nothing_communicated{9};

// What makes two rows the same line. The totals merge by it and sort by it, and open_voc finds the
// cursor's row again by it, so a change here alters all three.
const Columns key{col::org_id, col::rasdel, col::kod, col::str_num};
// The percentage is left out because percentages don't add up; itog_click works it out again after
// the merge. The same list decides which cells mdblclick opens.
const Columns summed_amounts{approved,   communicated, executed,   deviation,
                             col::c[31], col::c[32],   col::c[33], col::c[34]};

RowTest of_section(int rasdel) {
    return equals(col::rasdel, rasdel);
}

RowTest of_line(int str_num) {
    return equals(col::str_num, str_num);
}

}  // namespace

bool is_detail_line(ConstRow row) {
    return !is_blank(row[col::kod]);
}

// The month serves only the thresholds; the other lookups depend on the lines alone.
Scheme::Scheme(const Table& lines, int month) : lines_(lines), month_(month) {}

std::optional<ConstRow> Scheme::section(int rasdel) const {
    return lines_.find(of_section(rasdel));
}

std::optional<ConstRow> Scheme::line(int str_num) const {
    return lines_.find(of_line(str_num));
}

bool Scheme::option(const FlagColumn& name) const {
    return option_of(lines_, name);
}

// A missing section and an empty flag both count as switched off, so callers need no test of their
// own.
bool Scheme::section_option(int rasdel, const FlagColumn& name) const {
    const auto first = section(rasdel);
    return first && first->get(name).value_or(false);
}

bool Scheme::line_option(int str_num, const FlagColumn& name) const {
    const auto found = line(str_num);
    return found && found->get(name).value_or(false);
}

// Zero means that the section is missing or sets no number; income_codes then takes 14.
int Scheme::kept_characters(int rasdel) const {
    const auto first = section(rasdel);
    return first ? first->get(scheme_col::kol_zn).value_or(0) : 0;
}

// The section's first line supplies the limits, while voc_bole comes from the first line of the
// whole scheme. A section that is missing gets a default threshold.
DeviationThreshold Scheme::threshold_of_section(int rasdel) const {
    const auto first = section(rasdel);
    return first ? DeviationThreshold::of(*first, month_, option(voc_bole)) : DeviationThreshold{};
}

DeviationThreshold Scheme::threshold_of_line(int str_num) const {
    const auto found = line(str_num);
    return found ? DeviationThreshold::of(*found, month_, option(voc_bole)) : DeviationThreshold{};
}

int Scheme::line_of(int rasdel) const {
    const auto first = section(rasdel);
    return first ? (*first)[col::str_num] : 0;
}

QString Scheme::name_of(int rasdel) const {
    const auto first = section(rasdel);
    return first ? (*first)[col::k_name] : QString();
}

QString Scheme::mask_of(int rasdel) const {
    const auto first = section(rasdel);
    return first ? (*first)[col::maska] : QString();
}

FormDescription f_164::describe() const {
    // Digit 5 is a disagreement between columns 3 and 4, so it colours both cells; digits 1 and 2
    // belong to one column each.
    const RowTest first_column = [](ConstRow row) { return approved_apart(row) || approved_not_communicated(row); };
    const RowTest second_column = [](ConstRow row) {
        return communicated_apart(row) || approved_not_communicated(row);
    };
    // Both print templates share these columns; the second only puts the name of the line in front
    // of them.
    const std::vector<PrintColumn> figures{
        print_code(col::kod, u"Код бюджетной классификации", 22),
        print_code(col::str_num, u"Код строки"),
        print_amount(approved, u"Утвержденные бюджетные назначения (прогнозные показатели)"),
        print_amount(communicated, u"Доведенные бюджетные данные"),
        print_amount(executed, u"Исполнено"),
        print_amount(percent, u"Процент исполнения, %"),
        print_amount(deviation, u"Сумма отклонения (гр.5 - гр.3)"),
        print_code(reason_code, u"Причины отклонений|код"),
        print_name(reason, u"Причины отклонений|наименование", 40),
    };
    std::vector<PrintColumn> named{print_name(col::k_name, u"Наименование показателя", 40)};
    named.insert(named.end(), figures.begin(), figures.end());
    const auto print = [](QString templ_name, std::vector<PrintColumn> columns) {
        return PrintTemplate{.templ_name = std::move(templ_name),
                             .title = "СВЕДЕНИЯ ОБ ИСПОЛНЕНИИ БЮДЖЕТА",
                             .okud = "0503164",
                             .sheets = {{.columns = std::move(columns)}}};
    };
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 30),
                key_column(col::k_name, u"Наименование ", 190),
                key_column(col::kod, u"1.Код бюджетной классификации", 124).picker(income_codes()),
                key_column(col::str_num, u"2.Код строки", 50),
                amount_column(approved, u"3.Утвержденные бюджетные назначения (прогнозные показатели),руб.")
                    .red_if(first_column),
                amount_column(communicated, u"4.Доведенные бюджетные данные,руб.")
                    .red_if(second_column)
                    .yellow_if(nothing_communicated),
                amount_column(executed, u"5.Исполнено,руб.").red_if(executed_apart),
                // A percentage, which the thousands of roubles leave as it is.
                amount_column(percent, u"6.Процент исполнения, %", 80).role(ReportColumn::Role::linear).counted(),
                amount_column(deviation, u"7.Сумма отклонения, руб (гр.5-гр.3)"),
                plain_column(reason_code, u"8.Код причины отклонения", 30)
                    .role(ReportColumn::Role::key)
                    .picker(reasons())
                    .red_if(wrong_reason_code),
                plain_column(reason, u"9.Причины отклонений", 250)
                    .role(ReportColumn::Role::key)
                    .picker(reasons())
                    .red_if(without_reason)
                    .wrapped(),
                hidden_column(col::c[31]),
                hidden_column(col::c[32]),
                hidden_column(col::c[33]),
                hidden_column(col::c[34]),
                hidden_column(ColumnName(u"adm")),
                hidden_column(col::rasd),
                hidden_column(col::cst),
                hidden_column(col::vid),
                hidden_column(col::eco_st),
            },
        .working_fields = {text_field(col::maska, 7)},
        .uni_key = {col::rasdel, col::kod, col::str_num},
        .candkey = key,
        .vkl_maska = masked,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either, .report_month_only = true},
        // The save is refused for rows whose error code begins with 4, a digit that the totals never set: as it
        // stands, nothing is refused, and a missing reason only colours its cell. A batch lists the form with its
        // remark where an expense line lacks its reason code.
        .saving = {
            .kont_save = [](ConstRow row) { return QString::number(row[col::id]).startsWith(u'4'); },
            .refusal = {"По разделу 2 не заполнен код причины отклонений", "Запись не может быть осуществлена"},
            .soer = "Не заполнен код причины отклонения по 2 разделу",
            .checks_totals = true,
            .saves_in_batch = true,
            .marks_in_batch = [](ConstRow row) { return row[col::rasdel] == expenses && wrong_reason_code(row); },
            .cleaned_texts = {{reason}}},
        // A report is made by "Расчет": asked to carry an earlier month's lines over, the form says so instead.
        .carry_over = {.refusal = Message{"Для создания отчета  нажмите кнопку \"Расчет\""}},
        .traits = {.without_0503317 = true, .groups_by_reasons = true},
        .prints = {print("f_164", figures), print("f_164p", named)},
    };
}

// The two names must stay equal to those given to the templates in describe.
Printout f_164::print_proc(const Table& shown) const {
    return {.templ_name = option(voc_prin2) ? "f_164p" : "f_164", .tables = {shown}};
}

// A total of income or expenses can be typed over until the next totals.
bool f_164::mdblclick(ConstRow row, const ColumnName& column) const {
    // The totals of the result and of the sources stay closed, and so does the percentage, which
    // is not among the summed amounts.
    const int rasdel = row[col::rasdel];
    return is_total(row) && (rasdel == income || rasdel == expenses) && contains(summed_amounts, column);
}

// The reason of an expense line, from the classifier of reasons; the other lines take none.
CodePicker f_164::reasons() const {
    // An offer needs an existing expense line with a code, and replaces must be true. A total of
    // section 2, whose code is blank, gets none, nor does an income line.
    const auto offer = [](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (!current || !replaces || !is_detail_line(*current) || (*current)[col::rasdel] != expenses) {
            return std::nullopt;
        }
        return PickOffer{.request = {.form_voc = "FKlas_164", .replaced_code = (*current)[reason_code]},
                         .take = [](Row row, ConstRow chosen) {
                             // Code and text are written together, since the checks look at them
                             // separately: digit 7 watches the code and digit 6 the text.
                             row[reason_code] = chosen[col::kod].trimmed();
                             row[reason] = chosen[col::k_name].trimmed();
                         }};
    };
    return {.offer = offer, .added = CodePicker::Added::none};
}

// A reason is chosen for its row by a double click; the button that adds codes has none to add.
void f_164::open_voc(const std::optional<CodeCell>& cell) {
    if (!cell && one_of(current_column(), ColumnName(reason_code), ColumnName(reason))) {
        return tell({"Для выбора коды причины дважды щелкните мышкой", "Возврат"});
    }
    // Income codes added to a report without the total of income come with that total, named as the scheme names
    // the section; the cursor stays on the row that it was on.
    const auto is_income_total = [](ConstRow row) { return row[col::rasdel] == income && !is_detail_line(row); };
    // Settled before the picker runs, because the picker may change the rows that are looked at
    // here.
    const bool adds_income = !cell && current_column() == col::kod && !rows().any(is_income_total);
    // The row count before the picker is the only sign of whether codes were added; if it is
    // unchanged afterwards, no total is made.
    const std::size_t before = rows().size();
    const std::optional<std::size_t> at = current_row();
    // The key is kept instead of the index, because the new total and the sorting move the rows.
    // The comparison with the row count guards against a cursor that points past the last row.
    const std::optional<Key> remembered =
        at && *at < before ? std::optional(rows()[*at].key(key)) : std::optional<Key>();
    creport::open_voc(cell);
    if (!adds_income || rows().size() == before) return;

    const Scheme lines = read_scheme();
    Table all = rows();
    // The total belongs to the organisation of the cursor's row, or to the report's own when there
    // is no such row. Its code stays unset, which is what makes it a total for is_detail_line. No
    // amounts are set here; itog_click sums the approved ones later.
    all.append({{col::org_id, at && *at < before ? int(all[*at][col::org_id]) : org_id()},
                {col::month_n, month()},
                {col::rasdel, income},
                {col::str_num, lines.line_of(income) == 0 ? income_line : lines.line_of(income)},
                {col::k_name, lines.name_of(income)},
                {col::calc_mark, true}});
    all = all.sorted_by(key);
    set_rows(all);
    if (remembered) {
        // The index is looked up in the sorted rows. If the key is no longer found, the cursor is
        // not moved.
        if (const auto row = rows().find([&](ConstRow one) { return one.key(key) == *remembered; }))
            focus(row->index());
    }
}

// With voc_adm set, a code that begins with 182 keeps 182; without it every administrator becomes
// 000, as itog_click also writes it.
QString f_164::administrator_of(const QString& code) const {
    return option(scheme_col::voc_adm) ? code.left(3) : QStringLiteral("000");
}

// Income codes as the form keeps them: the administrator, the characters that section 1 keeps, and the analytic
// group when the section keeps it.
CodePicker f_164::income_codes() const {
    // Income codes can only be added; a code that a row already has is not offered for
    // replacement.
    const auto offer = [this](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (replaces) return std::nullopt;
        const Scheme lines = read_scheme();
        // The number counts characters after the three of the administrator.
        int kept = lines.kept_characters(income);
        if (kept == 0) kept = 14;
        const bool with_kosgu = lines.section_option(income, voc_kosgu);
        Table codes = folder().read(u"dohod").filter(is_detail);
        for (Row code : codes) {
            const QString full = code[col::kod];
            // Positions in slice count from 1, so the text goes on right after the administrator.
            // With 10 kept characters the code has 3 + 10 = 13 and zeros fill it to 17; with 14 it
            // reaches 17 by itself. The limit of 14 keeps the last three positions out of this
            // part.
            QString stored = administrator_of(full) + slice(full, 4, std::min(kept, 14)).trimmed();
            stored = stored.leftJustified(17, u'0');
            // Positions 18 to 20 come from the classifier when voc_kosgu is set and are zeros
            // otherwise, which brings the code to 20 characters.
            code[col::kod] = with_kosgu ? stored + slice(full, 18, 3) : stored.leftJustified(20, u'0');
        }
        // Cutting the codes can make different ones equal, so repeats are removed only after the
        // cut.
        codes = codes.distinct({col::kod});
        QSet<QString> present;
        for (ConstRow row : rows()) present << row[col::kod];
        // The comparison works because the codes in the list have already been given the form in
        // which the report stores them.
        codes.erase_if([&](ConstRow code) { return present.contains(code[col::kod]); });
        // Worked out here and captured by value, since take is called with the chosen row after
        // this function has returned.
        const int line = lines.line_of(income) == 0 ? income_line : lines.line_of(income);
        (void)current;
        return PickOffer{.request = {.form_voc = "FVoc_Dohod", .rows = codes, .shown = {col::kod, col::k_name}},
                         .take = [line](Row row, ConstRow chosen) {
                             row[col::kod] = chosen[col::kod];
                             row[col::k_name] = chosen[col::k_name];
                             row[col::rasdel] = income;
                             row[col::str_num] = line;
                             // A chosen code makes a detail line, so the mark that totals carry is
                             // cleared.
                             row[col::calc_mark] = false;
                         }};
    };
    return {.offer = offer, .added = CodePicker::Added::at_end, .order = CodePicker::Order::candkey};
}

// Grouped by reasons, a line is a row for each reason in the cross table as it is in the linear consolidation.
KeyOf f_164::cross_key(const Totals& totals) const {
    // The usual key is enough unless the table is by organisation and grouped by reasons.
    KeyOf line = creport::cross_key(totals);
    if (totals.mode != Totals::Mode::by_organisation || !totals.options.by_reasons) return line;
    return [line](ConstRow row) {
        Key key = line(row);
        // Two characters of the code and fifty of the text tell reasons apart; reasons that differ
        // only beyond that share a row.
        key.push_back(slice(row[reason_code], 1, 2));
        key.push_back(slice(row[reason], 1, 50));
        return key;
    };
}

// The order of the steps matters: codes are settled before the merge that compares them, totals
// are filled before small deviations are dropped, and the error digits come last, when the amounts
// no longer change.
Table f_164::itog_click(Table rows, const Totals& totals) {
    const Scheme lines = read_scheme();
    // Tested before anything is altered, so the refusal hands back the rows exactly as they came.
    if (lines.option(voc_4plan) && lines.option(voc_4lim)) {
        tell(
            {"В схеме отчета установлен режим расчет гр.4 из плана и из лимитов. Выберите что-то одно. Пересчет "
             "итогов не выполнен.",
             "Внимание"});
        return rows;
    }

    // The administrator part of the codes.
    const QString kppp = context().kppp();
    for (Row row : rows) {
        if (!is_detail_line(row)) continue;
        const int rasdel = row[col::rasdel];
        // Without voc_adm, codes that differ only in their administrator become equal here and
        // fall into one row at the merge. With it, the codes of a section that has voc_adm1 take
        // the current administrator, provided that this is three characters long; the result is
        // excepted, and other codes stay as they are.
        if (!option(scheme_col::voc_adm)) {
            row[col::kod] = with_administrator(row[col::kod], u"000"_s);
        } else if (kppp.size() == 3 && rasdel != result && lines.section_option(rasdel, scheme_col::voc_adm1)) {
            row[col::kod] = with_administrator(row[col::kod], kppp);
        }
    }
    // Done before the merge, so two income rows of 5 and -5 both remain and merge into a row of
    // zero.
    rows.erase_if([](ConstRow row) {
        return row[col::rasdel] == income && is_detail_line(row) &&
               !has_amounts(row, {approved, communicated, executed});
    });
    claim_unowned(rows);

    // One row for each line; apart by reason when the consolidation asks for it.
    Columns merged_by = key;
    // With reasons added to the key, a line that has two reasons stays as two rows. Entry never
    // splits lines this way.
    if (!totals.entry() && totals.options.by_reasons) merged_by = merged_by + Columns{reason_code, reason};
    rows = rows.sum_by(merged_by, summed_amounts);

    for (Row row : rows) {
        const int rasdel = row[col::rasdel];
        // The scheme line must agree in both section and number; the section's first line is only
        // the fallback for the mask.
        const auto own = lines.lines().find(
            [&](ConstRow line) { return line[col::rasdel] == rasdel && line[col::str_num] == row[col::str_num]; });
        const auto first = lines.section(rasdel);
        // A section that the scheme lacks has every column open; a scheme row without a mask closes none but
        // admits its line to no comparison of the result with the sources.
        row[col::maska] = own ? (*own)[col::maska] : first ? (*first)[col::maska] : u"9999999"_s;
        row[col::calc_mark] = !is_detail_line(row);
    }

    // Outside entry the totals stay as the merge added them up.
    if (totals.entry()) {
        // The totals that the report has take the sums of their lines where nothing was typed; a section without
        // its total, as the scheme may leave it out, gets none.
        const auto sum_of = [&](const AmountColumn& column, const RowTest& test) { return rows.sum(column, test); };
        // Only column 4 is summed for expenses, and only column 3 for income below.
        const Decimal expense_details =
            sum_of(communicated, [](ConstRow row) { return row[col::rasdel] == expenses && is_detail_line(row); });
        for (Row row : rows) {
            // Zero is taken as not typed: a total of 80 stays 80 even when its lines add up to
            // 100, while a typed zero is replaced by 100.
            if (!is_detail_line(row) && row[col::str_num] == expense_line && row[communicated].is_zero()) {
                row[communicated] = expense_details;
            }
        }
        // Summed after the loop above, so that it sees the total just filled in. Lines of 60 and
        // 40 under an empty total give 100 there and -100 in the result.
        const Decimal expense_totals =
            sum_of(communicated, [](ConstRow row) { return row[col::rasdel] == expenses && !is_detail_line(row); });
        const Decimal income_details =
            sum_of(approved, [](ConstRow row) { return row[col::rasdel] == income && is_detail_line(row); });
        for (Row row : rows) {
            // Unlike the two totals, the result is overwritten every time, whatever it held.
            if (row[col::str_num] == result_line) row[communicated] = -expense_totals;
            if (!is_detail_line(row) && row[col::str_num] == income_line && row[approved].is_zero()) {
                row[approved] = income_details;
            }
        }
    }

    // Replaces the deviations that the merge summed.
    for (Row row : rows) row[deviation] = row[executed] - row[approved];
    update_maska(rows, masked);
    for (Row row : rows) {
        const Decimal plan = row[approved], fact = row[executed];
        // A plan of 200 with 150 executed gives 75.00. A zero plan has no percentage to work out
        // and shows 0, which also avoids dividing by it.
        Decimal share = plan > 0 ? execution_percent(plan, fact).rounded(2) : Decimal();
        // Any negative amount makes the percentage meaningless, so it shows 0.
        if (share < 0 || plan < 0 || fact < 0) share = 0;
        row[percent] = share;
    }

    const DeviationThreshold threshold = lines.threshold_of_section(expenses);
    rows.erase_if([&](ConstRow row) {
        return row[col::rasdel] == expenses && is_detail_line(row) &&
               !threshold.short_of_plan(row[approved], row[executed]);
    });
    // An expense line that is listed shows its deviation from what its columns hold now, whatever its mask.
    for (Row row : rows) {
        if (row[col::rasdel] == expenses && is_detail_line(row)) row[deviation] = row[executed] - row[approved];
    }
    for (Row row : rows) {
        if (row[col::str_num] == sources_line && row[approved].is_zero()) row[deviation] = 0;
    }
    rows = rows.sorted_by(key);

    // The checks.
    rows.fill(col::id, 0);
    // Positions count from 1 for column 3. If the line has no row at all the answer is no, and the
    // comparison is skipped.
    const auto mask_admits = [&](int line, int position) {
        const auto first = rows.find(of_line(line));
        return first && slice((*first)[col::maska], position, 1) == u"9";
    };
    // The digits stand in the order of the columns compared below: n = 0 is column 3 with digit 1
    // and mask position 1.
    const std::array<ErrorDigit, 3> apart{approved_apart, communicated_apart, executed_apart};
    for (int n = 0; n < 3; ++n) {
        const AmountColumn column = std::array{approved, communicated, executed}[n];
        // Signs are ignored because a deficit of -100 is matched by sources of 100. The sums take
        // in every row of a line, so with several organisations their joint amounts are compared,
        // not each one's.
        const bool differs =
            mask_admits(result_line, n + 1) && mask_admits(sources_line, n + 1) &&
            abs(rows.sum(column, of_line(result_line))) != abs(rows.sum(column, of_line(sources_line)));
        if (!differs) continue;
        // Only rows whose own mask opens the column are marked, even though the sums used all rows
        // of the two lines.
        mark_rows(rows, apart[n], [&](ConstRow row) {
            const int line = row[col::str_num];
            return (line == result_line || line == sources_line) && slice(row[col::maska], n + 1, 1) == u"9";
        });
    }
    // If column 4 of the expenses sums to zero the comparison is skipped; otherwise every expense
    // row with an approved amount would be marked. Totals are compared as well as detail lines.
    if (lines.option(voc_kra) && rows.sum(communicated, of_section(expenses)) != 0) {
        mark_rows(rows, approved_not_communicated,
                  [](ConstRow row) { return row[col::rasdel] == expenses && row[approved] != row[communicated]; });
    }
    // The text is required of detail lines in every section, unlike the code.
    mark_rows(rows, without_reason, [](ConstRow row) { return is_detail_line(row) && is_blank(row[reason]); });
    // The equality catches two cases: an expense line without a code, and a line of another
    // section that has one. An expense line with a code and an income line without one both pass.
    mark_rows(rows, wrong_reason_code, [](ConstRow row) {
        if (!is_detail_line(row)) return false;
        return (row[col::rasdel] == expenses) == is_blank(row[reason_code]);
    });
    // An empty number is ruled out first, so that two blank ones do not count as the same
    // organisation.
    const QString inn = organisation().inn.trimmed();
    const OrganisationType type = context().OrgType();
    const bool own_report = (!inn.isEmpty() && inn == context().inn() && type >= OrganisationType::administrator &&
                             type <= OrganisationType::financial_body) ||
                            consolidates(context(), organisation());
    if (own_report) {
        // In entry the total has already taken the sum of its lines, so a zero here means that
        // they add up to nothing either.
        mark_rows(rows, nothing_communicated,
                  [](ConstRow row) { return row[col::str_num] == expense_line && row[communicated].is_zero(); });
    }
    return rows;
}

}  // namespace zelmina::f164

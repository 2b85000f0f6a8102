// 0503169 part 2: the overdue receivables or payables of part 1, one debtor or creditor at a time, with the month
// in which each arose, the month due, the reason and its explanation.

#include "reports/budget/f169/part2.h"
#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/month_year.h"
#include "calc/reporting_threshold.h"
#include "calc/scheme_options.h"
#include "reports/budget/f169/imported_lines.h"
#include "reports/budget/f169/overdue.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina::f169 {
namespace {

using namespace debt_col;
using account_part::synthetic;

using namespace overdue;

constexpr TextColumn ch_name{u"ch_name"};
constexpr FlagColumn voc_prin{u"voc_prin"}, voc_name{u"voc_name"}, show_flag2{u"show_flag2"};

enum Role { detail = 0, of_account = 2, all_debts = 4 };

// The lines of one debt, which the totals merge into one: one account and code, dates, debtor and reason.
const Columns merged_key{col::org_id, dk, col::kod, kodbk, arose, due, party_inn, party_name, reason};

QString account_head(ConstRow row) {
    return row[col::kod].left(6);
}

// Where a line stands: an account's total after its lines, the grand total last; dates by year, then month.
Key line_order(ConstRow row) {
    const QString account = row[col::rasdel] == all_debts    ? u"999999999"_s
                            : row[col::rasdel] == of_account ? row[col::kod].right(9).left(6) + "999"
                                                             : row[col::kod];
    return {row[col::org_id],           row[dk],       account, row[kodbk], month_year_order(row[arose]),
            month_year_order(row[due]), row[party_inn]};
}

}  // namespace

namespace {

const ReportClass<f_1692> registered("f_1692");

}  // namespace

FormDescription f_1692::describe() const {
    FormDescription form{
        .columns =
            {
                hidden_column(rasdeln),
                hidden_column(dk),
                key_column(rasdell, u"Раздел кода БК", 33),
                // The totals' labels break into two lines, which leaves the debtor and the reason in sight.
                key_column(col::kod, u"1.Код счета бюджетного учета", 145).picker().wrapped(),
                key_column(kodbk, u"Код БК", 130).picker().red_if(ErrorDigit{3}),
                amount_column(amount, u"2.Сумма, руб.").red_if([](ConstRow row) {
                    return ErrorDigit{4}(row) || ErrorDigit{2}(row);
                }),
                arose_column(),
                due_column(),
                key_column(party_inn, u"5.ИНН дебитора (кредитора)", 100)
                    .frozen(false)
                    .editable()
                    .picker(picker(party_inn))
                    .red_if(ErrorDigit{8}),
                plain_column(party_name, u"6.Наименование дебитора (кредитора)", 100).picker(picker(party_name)),
                reason_column(picker(reason)),
                explanation_column(picker(explanation)),
                hidden_column(col::rasdel),
                hidden_column(col::str_num).not_exchanged(),
            },
        .uni_key = line_key(),
        .candkey = line_key(),
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.same_kind = true},
                    .rows =
                        [side = side_of(*this)](ConstRow row) {
                            return is_detail(row) && row[dk] == side && row[rasdeln] == 2 && !row[amount].is_zero();
                        }},
        .saving = {.del_save_kont =
                       [](ConstRow row) {
                           return row[rasdeln] != 2 ||
                                  (row[amount].is_zero() &&
                                   (is_blank(row[col::kod]) || is_blank(row[kodbk]) || is_blank(row[arose])));
                       },
                   // Without codes in the part the first line of the message stays, empty.
                   .refusal = {QString(part().first(scheme_col::voc_bk).value_or(false) ? "Не заполнен код БК или "
                                                                                        : "") +
                                   "\nне указан год возникновения задолженности или"
                                   "\nкод счета не соответствует виду задолженности или"
                                   "\nсумма просроченной задолженности не совпадает с 1 разделом",
                               "Запись не может быть осуществлена"},
                   .soer = "(Нет кода)",
                   .checks_totals = true},
        .traits = {.add_row_tip = "Добавить запись по выбранным коду счета, коду БК"},
        .prints = {{.templ_name = "f_1692",
                    .title = "СВЕДЕНИЯ о просроченной задолженности",
                    .okud = "0503169",
                    .sheets = {{"<TEXT17> задолженность", printed_columns(false)}}},
                   {.templ_name = "f_1692n",
                    .title = "СВЕДЕНИЯ о просроченной задолженности",
                    .okud = "0503169",
                    .sheets = {{"<TEXT17> задолженность", printed_columns(true)}}}},
    };
    if (!is_chief_administrator()) {
        form.saving.kont_save = [](ConstRow row) {
            return is_detail(row) && !row[amount].is_zero() && (ErrorDigit{3}(row) || is_blank(row[arose]));
        };
    }
    return form;
}

void f_1692::shape_codes(Table& rows) const {
    const CodeLengths lengths(part(), col::rasdel);
    const bool keeps_administrator = scheme().first(scheme_col::voc_adm).value_or(false);
    for (Row row : rows) {
        const int section = row[rasdell];
        if (!one_of(section, 1, 2, 3)) continue;
        if (!keeps_codes(section)) {
            row[rasdell] = 0;
            row[kodbk] = no_code.toString();
            continue;
        }
        QString code = row[kodbk];
        if (!keeps_administrator && !code.isEmpty()) code = overlay(code, 1, u"000");
        row[kodbk] = reduced_code(code, lengths.of(section));
    }
}

// The members' lines by account, code, dates and debtor.
Calculation f_1692::summed_members() {
    QSet<QString> shown;
    for (ConstRow account : folder().read(u"pbchet")) {
        if (account[show_flag2]) shown.insert(synthetic(account[col::chet].trimmed()));
    }
    Table rows = members_rows().filter([&](ConstRow row) { return shown.contains(synthetic(row[col::kod])); });
    for (Row row : rows) row[col::kod] = account_head(row) + "000";
    // The codes are cut before the debts are summed: two debts whose codes differ only where the scheme keeps no
    // characters are one debt of the code kept, not two lines of one key.
    shape_codes(rows);
    rows = overdue::summed_as_own(rows, org_id(), month());
    return Calculation::of(own_form(rows));
}

Calculation f_1692::from_members() {
    Calculation summed = summed_members();
    completed(summed.rows);
    return summed;
}

// Of any other organisation: the overdue debts of its saved part 1, for the user to part by debtor, with the reasons
// of the lines that it had saved, and without those that the threshold leaves out.
Calculation f_1692::from_postings() {
    const QString side = side_of(*this);
    const Table first_part = folder().read(u"g_169", {.organisations = {{org_id()}}, .month = month()});
    Table rows = creport::rows().structure();
    for (const int section : {1, 2, 3}) {
        Table overdue = first_part.filter([&](ConstRow row) {
            return row[dk] == side && row[rasdeln] == 1 && !row[col::calc_mark] && row[rasdell] == section &&
                   !row[c11].is_zero();
        });
        for (Row row : overdue) {
            row[col::kod] = account_head(row) + "000";
            if (!keeps_codes(section)) row[kodbk] = no_code.toString();
        }
        append_overdue(rows, overdue.sum_by({dk, col::rasdel, rasdell, col::kod, kodbk}, {c11}), org_id(), month());
    }
    completed(rows);
    return Calculation::of(rows);
}

// The calculated lines, of the members or of part 1, take the reasons of the lines that the organisation had saved,
// and lose those that the threshold leaves out.
void f_1692::completed(Table& rows) const {
    // The codes are those that the totals will give the lines: debts that the chief administrator's code makes one
    // are one debt, which the threshold weighs whole and whose reason is the one saved under that code.
    give_chief_administrator(rows);
    const Table saved = saved_rows(month()).filter(is_detail);
    for (Row row : rows) {
        const auto before = saved.find([&](ConstRow line) {
            return line[rasdell] == row[rasdell] && line[col::kod] == row[col::kod] &&
                   (!keeps_codes(2) || line[kodbk] == row[kodbk]);
        });
        if (before && !is_blank((*before)[reason])) row.assign(*before, {reason, explanation});
    }
    threshold().leave_out_small(rows, merged_key, amount);
}

void f_1692::give_chief_administrator(Table& rows) const {
    const QString chief = chief_administrator_code(scheme(), context().kppp());
    if (chief.isEmpty()) return;
    for (Row row : rows) {
        if (keeps_codes(row[rasdell]) && !row[kodbk].isEmpty()) row[kodbk] = overlay(row[kodbk], 1, chief);
    }
}

Table f_1692::itog_click(Table rows, const Totals& totals) {
    give_chief_administrator(rows);
    for (Row row : rows) {
        row[rasdeln] = 2;
        row[col::str_num] = 1;
    }
    Table details = rows.filter(is_detail);
    if (organisation().inn.trimmed() != context().kppp()) {
        details.update([&](ConstRow row) { return one_of(row[rasdell], 1, 2, 3) && !keeps_codes(row[rasdell]); },
                       [](Row row) { row[kodbk] = no_code.toString(); });
    }
    std::vector<Key> starred;
    for (Row row : details) {
        const bool was_starred = QString(row[arose]).startsWith(u'*');
        row[arose] = QString(row[arose]).remove(u'*');
        if (was_starred && variant().tells_starred_dates) starred.push_back(row.key(merged_key));
    }

    Table lines = details.sum_by(merged_key, {amount});
    const auto total = [&](const Table& covered, Role role, const QString& caption) {
        append_total(lines, covered.front(), covered, caption, role);
    };
    if (variant().totals_each_account) {
        for (const Table& account : details.group_by([](ConstRow row) {
                 return Key{row[col::org_id], row[col::month_n], row[dk], account_head(row)};
             })) {
            total(account, of_account, "Итого по коду счета: " + account_head(account.front()) + "000");
        }
    }
    for (const Table& whole : details.group_by({col::org_id, col::month_n})) total(whole, all_debts, "Всего");
    lines = lines.sorted_by(line_order);

    for (Row line : lines) line[col::id] = 0;
    const auto in_details = [](RowTest test) {
        return [=](ConstRow row) { return is_detail(row) && !row[amount].is_zero() && test(row); };
    };
    mark_rows(lines, ErrorDigit{3}, in_details([&](ConstRow row) {
                  return one_of(row[rasdell], 1, 2, 3) && keeps_codes(row[rasdell]) &&
                         row[kodbk].trimmed().size() != 20;
              }));
    mark_rows(lines, ErrorDigit{4}, [&](ConstRow row) {
        return is_detail(row) && std::ranges::find(starred, row.key(merged_key)) != starred.end();
    });
    mark_rows(lines, ErrorDigit{5}, in_details([](ConstRow row) { return !is_valid_month_year(row[arose]); }));
    mark_rows(lines, ErrorDigit{6}, in_details([](ConstRow row) { return !is_valid_month_year(row[due]); }));
    if (variant().checks_debtors) {
        const ReportingThreshold limit = threshold();
        mark_rows(lines, ErrorDigit{2}, [&](ConstRow row) { return limit.leaves_out(row[amount]); });
        mark_rows(lines, ErrorDigit{8}, in_details([](ConstRow row) { return row[party_inn].trimmed().size() != 10; }));
    }
    if (totals.cross()) lines.erase_if([](ConstRow line) { return !one_of(line[col::rasdel], detail, all_debts); });
    return lines;
}

// The debts are compared as the members saved them: a view side by side shows the reports' own totals and how far
// the consolidated ones stray from them.
void f_1692::adjust(ConsolidationOptions& options) const {
    options.ks_check = false;
}

// A view of several reports side by side takes their debts and grand totals, not the totals of their accounts.
bool f_1692::is_consolidated(ConstRow row, const ConsolidationOptions&) const {
    return one_of(row[col::rasdel], detail, all_debts);
}

// Reasons from their classifier; debtors and creditors from the directory's counterparties.
CodePicker f_1692::picker(const ColumnName& column) const {
    const bool of_reasons = column == reason || column == explanation;
    const auto offer = [this, of_reasons](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (!current || !is_detail(*current)) return std::nullopt;
        PickRequest request{.form_voc = of_reasons ? "FKlas_169" : "FVoc_Org"};
        if (!of_reasons) {
            request.filter = [](ConstRow organisation) {
                return organisation.get(TextColumn(u"krn")).value_or(QString()).trimmed() == u"-";
            };
        }
        if (replaces) request.replaced_code = QString();
        return PickOffer{.request = request, .take = [of_reasons](Row row, ConstRow chosen) {
                             if (of_reasons) {
                                 row[reason] = chosen[col::kod];
                                 row[explanation] = chosen[col::k_name];
                             } else {
                                 row[party_inn] = chosen[col::inn];
                                 row[party_name] = chosen[TextColumn(u"org_name")];
                             }
                         }};
    };
    return {.offer = offer, .added = CodePicker::Added::none};
}

// Accounts from the chart, once for each section that they serve; codes from the classifier of the line's section,
// as many of their characters as the part keeps.
CodePicker f_1692::code_picker(const ColumnName& column) const {
    const bool is_account = column == col::kod;
    const auto offer = [this, is_account](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (replaces && (!current || !is_detail(*current))) return std::nullopt;
        if (is_account || !current) {
            const DebtSide side = DebtSide::of(side_of(*this), folder().read(u"templ30"));
            const auto admits = [&](const QString& chet) {
                return account_class(chet) == side.class_digit || occurs(slice(chet, 2, 3), side.list);
            };
            return chart_accounts(folder().read(u"pbchet"), admits, current, replaces);
        }
        const int section = (*current)[rasdell];
        if (!is_detail(*current) || !one_of(section, 1, 2, 3) || !part().first(scheme_col::voc_bk).value_or(false)) {
            return PickOffer{.refusal = Message{"В схеме отчета установлен режим без кодов БК", " "}};
        }
        const CodeLengths lengths(part(), col::rasdel);
        const bool keeps_administrator = scheme().first(scheme_col::voc_adm).value_or(false);
        const SectionClassifier classifier = section_classifier(section);
        PickRequest request{.form_voc = classifier.form_voc,
                            .rows = codes_as_kept(folder().read(classifier.table).filter(is_detail), section,
                                                  keeps_administrator, lengths)};
        if (replaces) request.replaced_code = (*current)[kodbk];
        return PickOffer{.request = request, .take = takes_code(section, keeps_administrator, lengths)};
    };
    // A line of an account without its code is the one that the first code chosen completes.
    return {.offer = offer,
            .inherited = {col::kod, rasdell, dk, rasdeln},
            .fills_current = [](ConstRow row) { return is_detail(row) && is_blank(row[kodbk]); },
            .order = CodePicker::Order::candkey};
}

void f_1692::open_voc(const std::optional<CodeCell>& cell) {
    const ColumnName column = cell ? cell->column : rows().empty() ? ColumnName() : current_column();
    const std::optional<std::size_t> row = cell ? std::optional(cell->row) : current_row();
    if (column.empty() || column == col::kod || column == kodbk) {
        return pick_codes(code_picker(column == kodbk ? kodbk : col::kod), row, cell.has_value());
    }
    if (!cell ||
        !one_of(column, ColumnName(reason), ColumnName(explanation), ColumnName(party_inn), ColumnName(party_name))) {
        return tell({"В схеме отчета установлен режим без кодов БК", " "});
    }
    pick_codes(picker(column), cell->row, true);
}

// A debt is parted by debtor or creditor on lines of its account and code, each with its own amount, dates and
// counterparty; the cursor stays on the line that was parted. A total, or an empty report, has nothing to part.
void f_1692::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (!current || rows().empty() || rows()[*current][col::calc_mark]) return;
    creport::newstr(current, copied + Columns{rasdell, col::kod, kodbk});
    focus(*current);
}

// A file just read, in the layout of the program that wrote it. Each line takes its section from the chart: the
// treasury's with the way "ФК" as it does for part 1, the others by the first section of the synthetic account, and
// a line whose account the chart lacks is left out.
void f_1692::import_preview(ImportPreview& preview, const ImportOptions& options) {
    Table& rows = preview.rows;
    const bool is_keysystems = options.source == ImportSource::keysystems;
    const bool is_accounting = one_of(options.source, ImportSource::parus, ImportSource::one_c, ImportSource::one_c_8,
                                      ImportSource::one_c_other);
    if ((!is_keysystems && !is_accounting) || !rows.has(kodbk) || !rows.has(party_inn)) return;
    for (Row row : rows) as_imported_line(row, 2, side_of(*this));
    if (is_keysystems && options.way.contains(u"ФК")) {
        sections_by_chart_or_code(rows, folder());
        for (Row row : rows) {
            const QString code = row[kodbk].trimmed();
            if (code.size() == 17) row[kodbk] = u"000"_s + code;
        }
        return;
    }
    if (is_accounting) {
        for (Row row : rows) {
            row[kodbk] = QString(row[kodbk]).remove(u' ');
            row[col::kod] = without_stray_characters(row[col::kod]);
            row[party_inn] = without_stray_characters(row[party_inn]);
        }
        split_code_and_account(rows);
        for (Row row : rows) {
            row[col::kod] = chart_digit + row[col::kod].trimmed().right(8);
            row[kodbk] = package_code(row[kodbk]);
        }
    }
    QHash<QString, int> first_sections;
    for (ConstRow account : folder().read(u"pbchet")) {
        const QString of_account = synthetic(account[col::chet].trimmed());
        if (!first_sections.contains(of_account)) {
            first_sections.insert(of_account, account_part::section_digits(account[col::rasdel]).front());
        }
    }
    Table kept = rows.structure();
    for (ConstRow row : rows) {
        const auto found = first_sections.constFind(synthetic(row[col::kod]));
        if (found != first_sections.cend()) kept.append(row)[rasdell] = *found;
    }
    rows = kept;
    if (!part().first(scheme_col::voc_bk).value_or(false)) return;
    const CodeLengths lengths(part(), col::rasdel);
    const bool keeps_administrator = scheme().first(scheme_col::voc_adm).value_or(false);
    for (Row row : rows) {
        QString code = row[kodbk].isEmpty() ? no_code.toString() : QString(row[kodbk]);
        if (!keeps_administrator) code = overlay(code, 1, u"000");
        row[kodbk] = lengths.reduce(code, row[rasdell]);
    }
}

// The codes of the sections of codes come without blanks and of 20 characters; a line of no section keeps its text.
Table f_1692::import_rows(Table rows, const ImportOptions&) {
    for (Row row : rows) {
        if (!one_of(row[rasdell], 1, 2, 3)) continue;
        row[kodbk] = package_code(row[kodbk]);
    }
    return rows;
}

Printout f_1692::print_proc(const Table& shown) const {
    const bool whole_codes = variant().prints_whole_codes || scheme().first(voc_prin).value_or(false);
    QHash<QString, QString> names;
    for (ConstRow account : folder().read(u"pbchet")) names.insert(account[col::chet].trimmed(), account[ch_name]);
    Table rows = shown;
    rows.add_column(text_field(ch_name, 254));
    for (Row row : rows) {
        if (!whole_codes) row[kodbk] = row[kodbk].mid(3);
        if (row[col::calc_mark]) continue;
        const QString account = row[col::kod].right(9);
        row[ch_name] = names.value(chart_digit + account.mid(1));
        row[col::kod] = row[col::kod].left(row[col::kod].size() - 9) + vbd() + account.mid(1);
    }
    return {.templ_name = scheme().first(voc_name).value_or(false) ? "f_1692n" : "f_1692", .tables = {rows}};
}

// Keysystems: the administrators as its settings say, the INN of ten characters and the reason in its own words.
KeysystemsSteps f_1692::keysystems_steps() {
    return unless_empty({
        {"administrators",
         {},
         [this](Table rows, KeysystemsExport& run) {
             const QString administrator = run.flags.administrator(context().kppp());
             if (administrator.isEmpty()) return rows;
             rows.update([](ConstRow row) { return !row[kodbk].isEmpty(); },
                         [&](Row row) {
                             const QString code = row[kodbk];
                             if (administrator != u"000" && code.count(u'0') == code.size()) return;
                             row[kodbk] = overlay(code, 1, administrator);
                         });
             return rows;
         }},
        debtors_and_reasons(*this, false),
    });
}

}  // namespace zelmina::f169

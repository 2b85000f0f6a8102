// 0503769 part 2: an institution's overdue receivables or payables of part 1, one debtor or creditor at a time,
// with the month in which each arose, the month due, the reason and its explanation.

#include <QHash>
#include <QSet>

#include "app/organisations.h"
#include "app/row_terms.h"
#include "base/text.h"
#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/institution_debts.h"
#include "calc/reporting_threshold.h"
#include "calc/scheme_options.h"
#include "reports/budget/f169/overdue.h"
#include "reports/budget/f175/obligation_lines.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "reports/engine/tax_tables.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina::f769 {
namespace {

using namespace debt_col;
using namespace institution_debts;

using namespace overdue;

constexpr TextColumn ch_name{u"ch_name"}, priz{u"priz"}, c50{u"c50"}, c60{u"c60"}, vfo{u"vfo"};
constexpr FlagColumn voc_name{u"voc_name"}, show_flag2{u"show_flag2"};
constexpr int total_line = 4;

const Message without_codes{"В схеме отчета установлен режим без кодов БК", " "};

// Six characters of a month and its year, or none. The month may be "00"; a year has no upper bound.
bool is_wrong_date(QStringView date) {
    const QString text = date.trimmed().toString();
    return text.isEmpty() || text.left(2) > u"12" || text.mid(2, 4).toInt() < 1950;
}

// The account as part 2 has it: its synthetic account, without the КОСГУ.
QString account_head(QStringView kod) {
    return kod.left(6).toString() + u"000"_s;
}

// What the user typed on a line is known again by its side, section, code and account.
QString typed_key(ConstRow row) {
    return row[dk] + QString::number(row[rasdell]) + u'|' + row[kodbk].trimmed() + u'|' + row[col::kod].trimmed();
}

class b_7692 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    ExportTables export_fns(Table rows) override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals& totals) override;
    // The institutions' debts are compared as they saved them: a view side by side shows their own totals and how
    // far the founder's stray from them.
    void adjust(ConsolidationOptions& options) const override { options.ks_check = false; }
    Calculation from_members() override;
    Calculation from_postings() override;
    void new_templ() override { take(calculateform()); }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    void open_voc(const std::optional<CodeCell>& cell) override;
    Table import_rows(Table rows, const ImportOptions&) override;

    QString side() const { return form().selector.dk; }
    Table part() const { return scheme().filter(equals(rasdeln, 2)); }
    bool keeps_codes() const { return part().first(scheme_col::voc_bk).value_or(false); }
    ReportingThreshold threshold() const { return ReportingThreshold::of(context(), part()); }
    bool belongs_to_side(QStringView kod) const;
    bool is_members_account(QStringView kod) const;
    void shape_codes(Table& rows) const;
    CodePicker picker(const ColumnName& column) const;
    Table income_codes(ConstRow current) const;
    Table expense_codes() const;
    Table source_codes() const;
    Table institutions_debts(const Table& own) const;
};

const ReportClass<b_7692> registered("b_7692");

FormDescription b_7692::describe() const {
    const QString side = this->side();
    return {
        .columns =
            {
                hidden_column(rasdeln),
                hidden_column(dk),
                key_column(rasdell, u"Раздел кода БК", 33),
                key_column(col::kod, u"1.Код счета бюджетного учета", 100).picker(picker(col::kod)),
                key_column(kodbk, u"Код БК", 170).picker(picker(kodbk)).red_if(ErrorDigit{3}),
                amount_column(amount, u"2.Сумма, руб.").red_if([](ConstRow row) {
                    return ErrorDigit{5}(row) || ErrorDigit{2}(row);
                }),
                arose_column(),
                due_column(),
                plain_column(party_inn, u"5.ИНН дебитора (кредитора)", 100)
                    .role(ReportColumn::Role::key)
                    .red_if(ErrorDigit{8}),
                plain_column(party_name, u"6.Наименование дебитора (кредитора)", 100),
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
                        [this, side](ConstRow row) {
                            return is_detail(row) && row[dk] == side && row[rasdeln] == 2 && !row[amount].is_zero() &&
                                   is_members_account(row[col::kod]);
                        }},
        .saving = {.del_save_kont =
                       [side](ConstRow row) {
                           return row[dk] != side || row[rasdeln] != 2 ||
                                  (row[amount].is_zero() && (is_blank(row[col::kod]) || is_blank(row[kodbk]) ||
                                                             is_blank(row[arose]) || is_blank(row[due])));
                       },
                   // A wrong code refuses the save only where it is all that is wrong with the line: a line with
                   // further faults shows them in its cells and is saved.
                   .kont_save =
                       [side](ConstRow row) {
                           if (!is_detail(row) || row[amount].is_zero()) return false;
                           return is_blank(row[arose]) || is_blank(row[due]) || row[dk] != side || row[col::id] == 3;
                       },
                   .refusal = {QString(keeps_codes() ? "Не заполнен код БК или " : "") +
                                   "\nне указан год возникновения задолженности или"
                                   "\nкод счета не соответствует виду задолженности или"
                                   "\nсумма просроченной задолженности не совпадает с 1 разделом",
                               "Запись не может быть осуществлена"},
                   .soer = "(Нет кода БК)",
                   .checks_totals = true,
                   // A debt being parted between counterparties keeps its new line while another line refuses the
                   // save.
                   .drops_when_saving = true},
        .traits = {.add_row_tip = "Добавить запись по выбранным коду счета, коду БК"},
        .prints = {{.templ_name = "f_7692",
                    .title = "СВЕДЕНИЯ о просроченной задолженности учреждения",
                    .okud = "0503769",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{"<TEXT17> задолженность", printed_columns(false)}}},
                   {.templ_name = "f_7692n",
                    .title = "СВЕДЕНИЯ о просроченной задолженности учреждения",
                    .okud = "0503769",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{"<TEXT17> задолженность", printed_columns(true)}}}},
    };
}

// The accounts of the side: the chart's flagged ones of its class, and those of the groups that the balance's
// scheme lists for it.
bool b_7692::belongs_to_side(QStringView kod) const {
    const DebtSide list = side_terms(folder(), side());
    if (list.lists(kod, true)) return true;
    const QString class_digit = side() == debtors ? u"2"_s : u"3"_s;
    for (ConstRow account : folder().read(u"pbchet1")) {
        const QString chet = account[col::chet].trimmed();
        if (account[show_flag2] && slice(chet, 2, 5) == slice(kod, 2, 5) && slice(chet, 2, 1) == class_digit) {
            return true;
        }
    }
    return false;
}

// What the founder takes from its institutions: a debt of the side on any account that the chart flags for the form,
// whatever its class (the payables of part 1 have those of class 4 too), or on one of the balance scheme's groups.
bool b_7692::is_members_account(QStringView kod) const {
    if (side_terms(folder(), side()).lists(kod, true)) return true;
    return folder().read(u"pbchet1").any([&](ConstRow account) {
        return account[show_flag2] && slice(account[col::chet].trimmed(), 2, 5) == slice(kod, 2, 5);
    });
}

void b_7692::shape_codes(Table& rows) const {
    if (!keeps_codes()) {
        for (Row row : rows) {
            row[rasdell] = 0;
            row[kodbk] = no_code.toString();
        }
        return;
    }
    const Table lines = part();
    const CodeLengths lengths(lines, col::rasdel);
    const bool keeps_administrator = scheme().first(scheme_col::voc_adm).value_or(false);
    for (Row row : rows) {
        QString code = row[kodbk].leftJustified(20, u'0');
        if (!keeps_administrator) code = overlay(code, 1, u"000");
        const int section = row[rasdell];
        const bool kosgu = lines.first(FlagColumn(u"voc_kosgu"), equals(col::rasdel, section)).value_or(false);
        const QString ending = kosgu ? code.right(3) : u"000"_s;
        const int kept = lengths.of(section);
        if (section == 2 && row[col::rasdel] == 0) {
            code = kept == 4    ? code.left(7) + QString(10, u'0') + ending
                   : kept == 10 ? code.left(3) + u"0000"_s + code.mid(7, 10) + ending
                                : QString(17, u'0') + ending;
        } else if (section == 3 && row[col::rasdel] == 0) {
            code = kept == 0 ? QString(17, u'0') + ending
                             : code.left(3) + code.mid(3, kept).leftJustified(14, u'0', true) + ending;
        }
        row[kodbk] = code;
    }
}

// The founder's sum of its institutions' debts, by account, code, dates and debtor, without the sums that the
// threshold leaves out.
Calculation b_7692::from_members() {
    Table rows = members_rows();
    for (Row row : rows) row[col::kod] = account_head(row[col::kod]);
    // The codes are cut before the debts are summed: two debts whose codes differ only where the scheme keeps no
    // characters are one debt of the code kept, not two lines of one key that the threshold weighs apart.
    shape_codes(rows);
    rows = overdue::summed_as_own(rows, org_id(), month());
    const ReportingThreshold limit = threshold();
    rows.erase_if([&](ConstRow row) { return limit.leaves_out(row[amount]); });
    return Calculation::of(own_form(rows));
}

// Of an institution: the overdue debts of its saved part 1, for the user to part by debtor, with the dates, INN and
// reason typed on the lines that it had saved (not the debtor's name), and without those that the threshold leaves out.
Calculation b_7692::from_postings() {
    const QString side = this->side();
    const Table first_part = folder().read(u"g_769", {.organisations = {{org_id()}}, .month = month()});
    Table overdue = first_part.filter([&](ConstRow row) {
        return row[dk] == side && row[rasdeln] == 1 && row[col::rasdel] == 0 && !row[col::calc_mark] &&
               !row[c11].is_zero();
    });
    for (Row row : overdue) {
        row[col::kod] = account_head(row[col::kod]);
        if (!keeps_codes()) row[kodbk] = no_code.toString();
    }
    Table rows = creport::rows().structure();
    append_overdue(rows, overdue.sum_by({rasdell, col::kod, kodbk}, {c11}), org_id(), month());
    // The first of the lines that the user had saved for a debt is the one that the others were split from: the lines
    // are taken in the order in which they were saved.
    QHash<QString, std::size_t> typed;
    const Table saved =
        folder().read(form().param_str, {.organisations = {{org_id()}}, .month = month()}).filter([](ConstRow row) {
            return is_detail(row) && row[rasdeln] == 2;
        });
    for (ConstRow line : saved) {
        if (!typed.contains(typed_key(line))) typed.insert(typed_key(line), line.index());
    }
    for (Row row : rows) {
        const auto found = typed.constFind(typed_key(row));
        if (found == typed.cend()) continue;
        const ConstRow before = saved[*found];
        // The name of the debtor or creditor is not taken over; the user types it again.
        row.assign(before, {arose, due, party_inn});
        if (!is_blank(before[reason])) row.assign(before, {reason, explanation});
    }
    const ReportingThreshold limit = threshold();
    rows.erase_if([&](ConstRow row) { return limit.leaves_out(row[amount]); });
    return Calculation::of(rows);
}

// The debts as they are, with one total line last; checks of the code, of part 1, of the dates, of the threshold
// and of the INN, and the cursor on the first line that fails one.
Table b_7692::itog_click(Table rows, const Totals& totals) {
    Table lines = rows.filter(is_detail);
    for (Row line : lines) {
        line[rasdeln] = 2;
        line[col::str_num] = 1;
        line[col::id] = 0;
    }
    for (const Table& whole : lines.group_by({col::org_id, col::month_n})) {
        append_total(lines, whole.back(), whole, u"Всего"_s, total_line);
    }
    const auto of_a_debt = [](RowTest test) {
        return [=](ConstRow row) { return is_detail(row) && !row[amount].is_zero() && test(row); };
    };
    const bool with_codes = keeps_codes();
    if (with_codes) {
        mark_rows(lines, ErrorDigit{3}, of_a_debt([](ConstRow row) { return row[kodbk].trimmed().size() != 20; }));
    }
    if (totals.entry() && org_id() != 0) {
        // Each account and code must add up to the overdue debt of part 1.
        const auto key = [&](ConstRow row) {
            return account_head(row[col::kod].trimmed()) + (with_codes ? row[kodbk].trimmed() : QString());
        };
        QHash<QString, Decimal> first_part, second_part;
        for (ConstRow row : folder().read(u"g_769", {.organisations = {{org_id()}}, .month = month()})) {
            if (row[dk] == side() && row[rasdeln] == 1 && row[col::rasdel] == 0 && !row[col::calc_mark]) {
                first_part[key(row)] += row[c11];
            }
        }
        for (ConstRow row : lines) {
            if (is_detail(row)) second_part[key(row)] += row[amount];
        }
        mark_rows(lines, ErrorDigit{4},
                  [&](ConstRow row) { return is_detail(row) && second_part[key(row)] != first_part.value(key(row)); });
    }
    mark_rows(lines, ErrorDigit{5}, of_a_debt([](ConstRow row) { return is_wrong_date(row[arose]); }));
    mark_rows(lines, ErrorDigit{6}, of_a_debt([](ConstRow row) { return is_wrong_date(row[due]); }));
    const ReportingThreshold limit = threshold();
    mark_rows(lines, ErrorDigit{2}, [&](ConstRow row) { return limit.leaves_out(row[amount]); });
    mark_rows(lines, ErrorDigit{8}, of_a_debt([](ConstRow row) { return row[party_inn].trimmed().size() != 10; }));
    // The user is taken to the first line to mend.
    const auto wrong = lines.find([](ConstRow row) { return row[col::id] != 0; });
    if (!lines.empty()) focus(wrong ? wrong->index() : 0);
    return lines;
}

// "+" parts a debt between counterparties: a line of the same account and code.
void b_7692::newstr(std::optional<std::size_t> current, const Columns&) {
    if (rows().empty() || !current || !is_detail(rows()[*current])) return;
    Table lines = rows();
    const Row row = lines.insert(*current + 1);
    row.assign(rows()[*current], {col::org_id, col::rasdel, rasdell, rasdeln, col::kod, kodbk, col::str_num, dk,
                                  col::calc_mark, col::month_n});
    set_rows(lines);
    focus(*current);
}

// Accounts of the side from the chart, once for each section that they serve; codes from the classifier of the
// line's section; reasons from their classifier.
CodePicker b_7692::picker(const ColumnName& column) const {
    const auto offer = [this, column](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (!current || !is_detail(*current)) return std::nullopt;
        if (column == reason || column == explanation) {
            PickRequest request{.form_voc = "FKlas_169"};
            if (replaces) request.replaced_code = (*current)[reason];
            return PickOffer{.request = request, .take = [](Row row, ConstRow chosen) {
                                 row[reason] = chosen[col::kod];
                                 row[explanation] = chosen[col::k_name];
                             }};
        }
        if (column == col::kod) {
            const Table chart = folder().read(u"pbchet1");
            // An account of all three sections only where the form's admitted accounts name it for this kind of
            // support.
            QSet<QString> admitted;
            for (ConstRow row : folder().read(u"pril69")) {
                if (row[vfo].trimmed() == vbd().trimmed()) admitted.insert(slice(row[col::chet].trimmed(), 2, 8));
            }
            Table offered = chart.structure();
            for (ConstRow account : chart) {
                const QString chet = account[col::chet].trimmed();
                if (!account[show_flag2] || !belongs_to_side(chet)) continue;
                const std::vector<int> digits = account_part::section_digits(account[col::rasdel]);
                if (digits.size() == 3 && !admitted.contains(slice(chet, 2, 8))) continue;
                for (const int digit : digits) {
                    if (digit != (*current)[rasdell]) continue;
                    const Row entry = offered.append(account);
                    entry[col::rasdel] = digit;
                }
            }
            PickRequest request{.form_voc = "FVoc_Chet1", .rows = offered.sorted_by({col::chet, col::rasdel})};
            if (replaces) request.replaced_code = (*current)[col::kod];
            return PickOffer{.request = request, .take = [](Row row, ConstRow chosen) {
                                 row[col::kod] = stored_digit + chosen[col::chet].trimmed().mid(1);
                             }};
        }
        const int section = (*current)[rasdell];
        if (!keeps_codes() || !one_of(section, 1, 2, 3)) return PickOffer{.refusal = without_codes};
        PickRequest request{.form_voc = section_classifier(section).form_voc, .filter = is_detail};
        if (section == 1) {
            request.rows = income_codes(*current);
            request.shown = {col::kod, col::k_name};
        }
        if (section == 2) request.rows = expense_codes();
        if (section == 3) {
            request.rows = source_codes();
            request.shown = {col::kod, col::k_name};
        }
        if (replaces) request.replaced_code = (*current)[kodbk];
        return PickOffer{.request = request, .take = [this, section](Row row, ConstRow chosen) {
                             row[kodbk] = section == 2 ? expense_code(chosen) : chosen[col::kod];
                             Table shaped = rows().structure();
                             shaped.append(row);
                             shape_codes(shaped);
                             row[kodbk] = shaped.front()[kodbk];
                         }};
    };
    return {.offer = offer, .added = CodePicker::Added::none};
}

// An institution's incomes are known by their administrator, at most their section and subsection, and their КОСГУ:
// the picker offers them so, and not the budget's codes of its own incomes.
Table b_7692::income_codes(ConstRow current) const {
    const Table lines = part();
    const bool kosgu = lines.first(FlagColumn(u"voc_kosgu"), equals(col::rasdel, 1)).value_or(false);
    const bool keeps_administrator = scheme().first(scheme_col::voc_adm).value_or(false);
    const Table incomes = folder().read(u"dohod").filter(is_detail);
    const auto ending = [&](QStringView code) { return kosgu ? slice(code, 18, 3) : u"000"_s; };
    Table offered = incomes.structure();
    QSet<QString> taken;
    const auto offer = [&](const QString& code, const QString& name) {
        if (taken.contains(code)) return;
        taken.insert(code);
        const Row row = offered.append();
        row[col::id] = int(offered.size());
        row[col::kod] = code;
        row[col::k_name] = name;
    };
    if (CodeLengths(lines, col::rasdel).of(1) != 4) {
        for (ConstRow income : incomes) {
            const QString code = income[col::kod].trimmed();
            offer((keeps_administrator ? code.left(3) : u"000"_s) + QString(14, u'0') + ending(code),
                  income[col::k_name]);
        }
        return offered;
    }
    // By section and subsection: the line's own КОСГУ with the name of each section, or, while the line has no code
    // yet, every КОСГУ of the incomes with every section.
    const QString kppp = context().kppp().trimmed();
    const bool chief = keeps_administrator && scheme().first(scheme_col::voc_adm1).value_or(false) && !kppp.isEmpty();
    const QString administrator = chief ? kppp.left(3).rightJustified(3, u'0') : u"000"_s;
    const QString own = current[kodbk].trimmed();
    QStringList endings;
    if (!own.isEmpty()) {
        endings << (kosgu ? own.right(3) : u"000"_s);
    } else {
        for (ConstRow income : incomes) {
            const QString last = ending(income[col::kod].trimmed());
            if (!endings.contains(last)) endings << last;
        }
    }
    for (ConstRow section : folder().read(u"rasdel").filter(is_detail)) {
        for (const QString& last : endings) {
            offer(administrator + section[col::rasd].trimmed() + QString(10, u'0') + last,
                  own.isEmpty() ? QString() : QString(section[col::r_name]));
        }
    }
    return offered;
}

// The expense codes as the part keeps them, each once: what the user picks is what the line gets.
Table b_7692::expense_codes() const {
    const Table lines = part();
    const bool kosgu = lines.first(FlagColumn(u"voc_kosgu"), equals(col::rasdel, 2)).value_or(false);
    const bool keeps_administrator = scheme().first(scheme_col::voc_adm).value_or(false);
    const int kept = CodeLengths(lines, col::rasdel).of(2);
    Table offered = expense_code_offers();
    QSet<QString> taken;
    for (ConstRow expense : folder().read(u"ras_cl").filter(is_detail)) {
        const QString code = (keeps_administrator ? padded(expense[col::ved], 3) : u"000"_s) +
                             (kept == 4 ? padded(expense[col::rasd], 4) : u"0000"_s) +
                             (kept == 10 ? padded(expense[col::cst], 10) : QString(10, u'0')) +
                             (kosgu ? padded(expense[col::vid].trimmed(), 3) : u"000"_s);
        if (taken.contains(code)) continue;
        taken.insert(code);
        offer_expense_code(offered, code, {}, expense.get(col::eco_name).value_or(QString()));
    }
    return offered;
}

// The sources as the part keeps them, each once, with the name of the first that gives the code.
Table b_7692::source_codes() const {
    const Table sources = folder().read(u"ist_fin").filter(is_detail);
    Table shaped = rows().structure();
    for (ConstRow source : sources) {
        const Row row = shaped.append();
        row[kodbk] = source[col::kod].trimmed();
        row[rasdell] = 3;
        row[col::rasdel] = 0;
    }
    shape_codes(shaped);
    Table offered({integer_field(col::id), text_field(col::kod, 20), text_field(col::k_name, 254)});
    QSet<QString> taken;
    for (ConstRow row : shaped) {
        const QString code = row[kodbk];
        if (taken.contains(code)) continue;
        taken.insert(code);
        const Row entry = offered.append();
        entry[col::id] = int(offered.size());
        entry[col::kod] = code;
        entry[col::k_name] = sources[row.index()][col::k_name];
    }
    return offered;
}

void b_7692::open_voc(const std::optional<CodeCell>& cell) {
    if (!cell ||
        !one_of(cell->column, ColumnName(col::kod), ColumnName(kodbk), ColumnName(reason), ColumnName(explanation))) {
        return tell(without_codes);
    }
    const Table before = rows();
    pick_codes(picker(cell->column), cell->row, true);
    // What was taken in is checked with the rest of the line at once, from the top.
    if (rows() == before) return;
    run_totals();
    focus(0);
}

// The package's codes without blanks and of twenty characters.
Table b_7692::import_rows(Table rows, const ImportOptions&) {
    for (Row row : rows) {
        row[kodbk] = package_code(row[kodbk]);
    }
    return rows;
}

// Files of other programs: their accounts and codes in this form's layout, dates without their points.
void b_7692::import_preview(ImportPreview& preview, const ImportOptions& options) {
    Table& rows = preview.rows;
    if (!rows.has(kodbk) || options.source == ImportSource::package || options.source == ImportSource::tax_service) {
        return;
    }
    const QString kppp = context().kppp().trimmed();
    const bool chief = scheme().first(scheme_col::voc_adm).value_or(false) &&
                       scheme().first(scheme_col::voc_adm1).value_or(false) && !kppp.isEmpty();
    // Only Keysystems' layout leaves the administrator out of a code; another program's code of seventeen characters
    // has none.
    const QString administrator =
        chief && options.source == ImportSource::keysystems ? kppp.left(3).rightJustified(3, u'0') : u"000"_s;
    QHash<QString, QList<int>> sections;  // of each synthetic account: the first digit of each of its rows
    for (ConstRow account : folder().read(u"pbchet1")) {
        const int first = QString::number(account[col::rasdel]).left(1).toInt();
        QList<int>& digits = sections[slice(account[col::chet].trimmed(), 2, 5)];
        if (!digits.contains(first)) digits << first;
    }
    // Blanks and the control characters that other programs leave in codes and INNs.
    const auto cleaned = [](QString text) {
        for (const char16_t control : {0, 1, 9, 10, 13, 28, 29, 30, 31, 127, 0x98, 0xa0, 0x20}) {
            text.remove(QChar(control));
        }
        return text;
    };
    Table taken = rows.structure();
    for (ConstRow read : rows) {
        QString kod = cleaned(read[col::kod]);
        kod.remove(u".00"_s);
        QString code = QString(read[kodbk]).remove(u' ');
        if (code.isEmpty()) code = "000" + kod.left(17);
        if (code.size() == 17) code = administrator + code;
        kod = stored_digit + kod.right(9).right(8);
        const auto found = sections.constFind(slice(kod, 2, 5));
        if (found == sections.cend()) continue;
        for (const int digit : *found) {
            const Row row = taken.append(read);
            row[col::kod] = kod;
            row[kodbk] = code;
            row[rasdell] = digit;
            row[rasdeln] = 2;
            row[dk] = side();
            row[col::rasdel] = 0;
            row[col::str_num] = 100;
            row[col::calc_mark] = false;
            row[arose] = QString(row[arose]).remove(u'.');
            row[due] = QString(row[due]).remove(u'.');
            row[party_inn] = cleaned(row[party_inn]);
            if (keeps_codes() && !scheme().first(scheme_col::voc_adm).value_or(false)) {
                row[kodbk] = overlay(row[kodbk], 1, u"000");
            }
        }
    }
    rows = taken;
}

Printout b_7692::print_proc(const Table& shown) const {
    QHash<QString, QString> names;
    for (ConstRow account : folder().read(u"pbchet1")) names.insert(account[col::chet].trimmed(), account[ch_name]);
    Table rows = shown.filter(is_detail);
    rows.add_column(text_field(ch_name, 254));
    for (Row row : rows) {
        const QString kod = row[col::kod].trimmed();
        row[ch_name] = names.value(kod.right(9));
        row[col::kod] = kod.left(kod.size() - 9) + vbd() + kod.right(8);
    }
    // The months of the debts as the form shows them, with the point.
    return {.templ_name = scheme().first(voc_name).value_or(false) ? "f_7692n" : "f_7692",
            .tables = {obligation_lines::with_printed_dates(rows, {arose, due})}};
}

// Keysystems: the budget's own form with the debts of its institutions, the administrators as its settings say, only
// the debts, the INN of ten characters and the reason in its own words.
KeysystemsSteps b_7692::keysystems_steps() {
    return unless_empty({
        {"the budget's own form of all its institutions",
         {},
         [this](Table rows, KeysystemsExport&) {
             const bool budgets_own =
                 context().consolidates_budgets() && organisation().inn.trimmed() == context().KodB();
             return budgets_own ? institutions_debts(rows) : rows;
         }},
        {"administrators",
         {},
         [this](Table rows, KeysystemsExport& run) {
             const QString administrator =
                 run.flags.vvv_adm.value_or(false) ? run.flags.administrator(context().kppp()) : u"000"_s;
             if (administrator.isEmpty()) return rows;
             rows.update([](ConstRow row) { return !row[kodbk].trimmed().isEmpty(); },
                         [&](Row row) { row[kodbk] = overlay(row[kodbk], 1, administrator); });
             return rows;
         }},
        debtors_and_reasons(*this, true),
    });
}

// The debts of the side that the institutions of the budget saved, each kind of their support apart, under the
// budget's own form: its month, INN and name stay those of the form exported.
Table b_7692::institutions_debts(const Table& own) const {
    const Organisations directory(folder());
    const QString budget = context().KodB();
    Table saved = folder().read(form().param_str, {.month = month()});
    if (!saved.has(col::plat_mark)) saved.add_column(text_field(col::plat_mark, 30));
    saved.erase_if([&](ConstRow row) {
        const Organisation* member = directory.find(int(row[col::org_id]));
        return !member || !member->in_consolidation() || member->inn.trimmed() == budget || !is_detail(row) ||
               row[rasdeln] != 2 || row[dk] != side();
    });
    for (Row row : saved) row[col::plat_mark] = directory.find(int(row[col::org_id]))->plat_mark.trimmed();
    saved = saved.sum_by({col::plat_mark, rasdeln, col::rasdel, dk, rasdell, col::kod, kodbk, arose, due, party_inn,
                          party_name, reason, explanation},
                         {amount});
    Table rows = own.structure();
    const ConstRow form_row = own.front();
    for (ConstRow sum : saved) {
        const Row row = rows.append(sum);
        for (const ColumnName& column :
             {ColumnName(col::month_n), ColumnName(col::inn), ColumnName(u"org_name"), ColumnName(u"mdk")}) {
            if (rows.has(column)) row.set(column, form_row.value(column));
        }
    }
    return rows;
}

// The tax service's tables: a person's INN apart from an organisation's, and dates with their point.
ExportTables b_7692::export_fns(Table rows) {
    return tax_tables(*this, rows, [](Table taken) {
        taken.add_columns({text_field(priz, 1), text_field(c50, 20), text_field(c60, 254)});
        for (Row row : taken) {
            const QString inn = row[party_inn].trimmed();
            if (inn.size() > 10) {
                row[c50] = row[party_inn];
                row[c60] = row[party_name];
                row[party_inn] = QString();
                row[party_name] = QString();
                row[priz] = "0";
            } else if (inn.size() == 10) {
                row[priz] = "1";
            }
            for (const TextColumn& date : {arose, due}) {
                const QString text = row[date].trimmed();
                if (!text.isEmpty()) row[date] = text.left(2) + u'.' + text.mid(2, 4);
            }
        }
        return taken;
    });
}

}  // namespace
}  // namespace zelmina::f769

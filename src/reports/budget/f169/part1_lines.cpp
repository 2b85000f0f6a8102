// 0503169 part 1: where its lines come from in a new report and the code pickers, its print and its copy for
// Keysystems.

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/other_reports.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "reports/budget/f169/debt_prints.h"
#include "reports/budget/f169/part1.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina::f169 {
namespace {

using namespace debt_col;

constexpr TextColumn kod1{u"kod1"};  // the code as it is printed
constexpr TextColumn ch_name{u"ch_name"};
constexpr FlagColumn voc_prin{u"voc_prin"}, voc_191{u"voc_191"}, voc_pr1{u"voc_pr1"}, voc_name{u"voc_name"};
constexpr FlagColumn show_flag2{u"show_flag2"};
constexpr TextColumn vfo{u"vfo"}, vid{u"vid"};

const Message without_codes{"В схеме отчета установлен режим без кодов БК", " "};

bool is_detail_or_account_total(ConstRow row) {
    return one_of(row[col::rasdel], 0, 2);
}

const DebtPrints debt_prints{"f_169", "СВЕДЕНИЯ по дебиторской и кредиторской задолженности", "0503169"};

}  // namespace

std::function<void(Row, ConstRow)> takes_code(int section, bool keeps_administrator, const CodeLengths& lengths) {
    return [=](Row row, ConstRow chosen) {
        QString code = section == 2 ? expense_code(chosen) : chosen[col::kod];
        if (!keeps_administrator) code = overlay(code, 1, u"000");
        row[kodbk] = lengths.reduce(code, section);
        row[rasdell] = section;
    };
}

PickOffer chart_accounts(const Table& chart, const std::function<bool(const QString& account)>& admits,
                         std::optional<ConstRow> current, bool replaces) {
    Table offered = chart.structure();
    for (ConstRow account : chart) {
        if (!account[show_flag2] || !admits(account[col::chet].trimmed())) continue;
        for (const int digit : account_part::section_digits(account[col::rasdel])) {
            if (replaces && current && digit != (*current)[rasdell]) continue;
            offered.append(account)[col::rasdel] = digit;
        }
    }
    PickRequest request{.form_voc = "FVoc_Chet", .rows = offered.sorted_by({col::chet, col::rasdel})};
    if (replaces) request.replaced_code = QString();
    return PickOffer{.request = request, .take = [replaces](Row row, ConstRow chosen) {
                         row[col::kod] = chart_digit + chosen[col::chet].trimmed().mid(1);
                         if (replaces) return;
                         row[kodbk] = QString();
                         row[rasdell] = chosen[col::rasdel];
                     }};
}

std::vector<PrintTemplate> f_1691::prints() const {
    return debt_print_templates(debt_prints);
}

// The template and the rows as the scheme's print options say.
Printout f_1691::print_proc(const Table& shown) const {
    const Table& scheme = this->scheme();
    const auto option = [&](const FlagColumn& name) { return scheme.first(name).value_or(false); };
    const bool by_191 = option(voc_191), on_one_sheet = option(voc_pr1), with_names = option(voc_name);

    Table rows = shown;
    rows.add_columns({text_field(kod1, 20), text_field(ch_name, 254)});
    if (by_191) {
        rows.update(is_detail_or_account_total, [](Row row) { clear_amounts(row, {c12, c13, c14}); });
        rows.erase_if([](ConstRow row) { return !has_amounts(row, debt_amounts); });
    }
    QHash<QString, QString> names;
    for (ConstRow account : folder().read(u"pbchet")) names.insert(account[col::chet].trimmed(), account[ch_name]);
    for (Row row : rows) {
        const QString code = row[kodbk];
        row[kod1] = option(voc_prin) ? code : code.mid(3);
        row[kodbk] = row[kod1];
        const QString account = row[col::kod].right(9);
        row[ch_name] = names.value(account);  // the chart's code, before the kind of support replaces its digit
        if (!row[col::kod].startsWith(u"Всего")) {
            row[col::kod] = row[col::kod].left(row[col::kod].size() - 9) + vbd() + account.mid(1);
        }
    }
    const QString templ_name = debt_print_name(debt_prints, by_191, on_one_sheet, with_names);
    if (on_one_sheet || with_names) return {.templ_name = templ_name, .tables = {rows}};
    return {.templ_name = templ_name, .tables = {rows, rows}};
}

// The copy for Keysystems: accounts with the digit of budget activity, no columns of last year on the lines of
// accounts, the administrator as its settings say, and the totals under their key codes.
KeysystemsSteps f_1691::keysystems_steps() {
    return unless_empty({
        {"accounts of budget activity",
         {},
         [](Table rows, KeysystemsExport&) {
             rows.update(is_detail, [](Row row) { row[col::kod] = overlay(row[col::kod], 1, u"1"); });
             return rows;
         }},
        {"last year only on the synthetic totals",
         {},
         [](Table rows, KeysystemsExport&) {
             rows.update(is_detail_or_account_total, [](Row row) { clear_amounts(row, {c12, c13, c14}); });
             rows.erase_if([](ConstRow row) { return !has_amounts(row, debt_amounts); });
             return rows;
         }},
        {"administrators",
         {},
         [this](Table rows, KeysystemsExport& run) {
             // A form that the export settings say nothing of sends its codes without the administrator; only
             // without the settings at all do the codes go as the form has them.
             const bool is_set = run.flags.vvv_adm.has_value() || !folder().has(u"klassot");
             const QString administrator = is_set ? run.flags.administrator(context().kppp()) : u"000"_s;
             if (administrator.isEmpty()) return rows;
             rows.update(is_detail, [&](Row row) {
                 const QString code = row[kodbk];
                 if (code.isEmpty() || (administrator != u"000" && code.trimmed().count(u'0') == code.trimmed().size()))
                     return;
                 row[kodbk] = overlay(code, 1, administrator);
             });
             return rows;
         }},
        {"totals under key codes",
         {},
         [](Table rows, KeysystemsExport&) {
             rows.update(is_total, [](Row row) {
                 row[col::kod] = row[col::rasdel] == 4 ? u"888888888"_s : u'1' + row[col::kod].right(8);
                 row[kodbk] = QString(20, u'8');
             });
             return rows;
         }},
    });
}

// A new report offers last year's balances, then the last quarter's, and else takes the lines that others have.
void f_1691::new_templ() {
    const QString side = side_of(*this);
    const bool keeps_codes = part_lines(scheme(), 1).first(scheme_col::voc_bk).value_or(false);
    const bool keeps_administrator = scheme().first(scheme_col::voc_adm).value_or(false);
    const auto carried = [&](const Table& saved, const Columns& from, const Columns& into) {
        Table lines = rows().structure();
        for (ConstRow line : saved) {
            if (!is_detail(line) || line[dk] != side || line[rasdeln] != 1 || !has_amounts(line, from)) continue;
            const Row row = lines.append();
            row.assign(line, {dk, rasdeln, col::rasdel, rasdell, col::kod, col::str_num, kodbk});
            if (!keeps_codes) row[kodbk] = QString();
            if (keeps_codes && !keeps_administrator && !row[kodbk].isEmpty())
                row[kodbk] = overlay(row[kodbk], 1, u"000");
            for (std::size_t i = 0; i < from.size(); ++i) row[AmountColumn(into[i])] = line[AmountColumn(from[i])];
            row[col::org_id] = org_id();
            row[col::month_n] = month();
        }
        return lines;
    };

    Table lines = rows().structure();
    bool is_carried = false;
    if (const auto same_month = last_year_rows(context(), u"g_169", organisation(), month())) {
        lines.append(carried(*same_month, {c9, c10, c11}, {c12, c13, c14}));
        if (month() >= 3) {
            if (const auto december = last_year_rows(context(), u"g_169", organisation(), 12)) {
                lines.append(carried(*december, {c9, c10, c11}, {c2, c3, c4}));
            }
        }
        if (!lines.empty() &&
            dialogs().confirm({"Выполнить перенос остатков на начало года и в гр.12-14 из базы прошлого года?"})) {
            set_rows(lines);
            is_carried = true;
        }
    }
    if (month() >= 4) {
        const Table quarter = carried(own_form(saved_rows(month() - 3)), {c2, c3, c4}, {c2, c3, c4});
        if (!quarter.empty() &&
            dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий квартал?"})) {
            Table kept = is_carried ? rows() : rows().structure();
            for (Row row : kept) clear_amounts(row, {c2, c3, c4});
            kept.append(quarter);
            set_rows(kept);
            is_carried = true;
        }
    }
    if (!is_carried) {
        const Table others = folder().read(form().param_str, {.month = month()}).filter([&](ConstRow row) {
            return is_detail(row) && row[dk] == side && row[rasdeln] == 1;
        });
        Table distinct = own_form(others.distinct({rasdell, col::rasdel, col::kod, kodbk}));
        for (Row row : distinct) clear_amounts(row, debt_amounts + debt_exclusions);
        if (distinct.empty()) return open_voc(std::nullopt);
        set_rows(distinct);
    }
    run_totals();
}

// Accounts from the chart, once for each section that they serve; codes from the classifier of the line's section,
// each as the scheme keeps it.
CodePicker f_1691::code_picker(const ColumnName& column) const {
    const bool is_account = column == col::kod;
    const auto offer = [this, is_account](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        const Table part = part_lines(scheme(), 1);
        if (is_account || !current) {
            const DebtSide side = DebtSide::of(side_of(*this), folder().read(u"templ30"));
            const DebtAccounts accounts = DebtAccounts::of(folder(), side, vbd());
            return chart_accounts(
                folder().read(u"pbchet"), [&](const QString& account) { return accounts.admits(account); }, current,
                replaces);
        }
        const int section = (*current)[rasdell];
        if (!one_of(section, 1, 2, 3) || !part.first(scheme_col::voc_bk).value_or(false)) {
            return PickOffer{.refusal = without_codes};
        }
        const CodeLengths lengths(part, col::rasdel);
        const bool keeps_administrator = scheme().first(scheme_col::voc_adm).value_or(false);
        const Table pril69 = folder().read(u"pril69");
        const auto analytics = pril69.find([&](ConstRow row) {
            return row[vfo].trimmed() == vbd() && row[col::chet].contains(slice((*current)[col::kod], 2, 8)) &&
                   row[col::rasdel] == section;
        });
        const QString endings = analytics ? (*analytics)[vid] : QString();
        // A group of the classifier is no code that a line can take.
        PickRequest request{.form_voc = section_classifier(section).form_voc, .filter = is_detail};
        if (!is_blank(endings)) {
            request.filter = [endings, section](ConstRow code) {
                const QString ending = section == 2 ? code[col::vid] : code[col::kod].right(3);
                return is_detail(code) && occurs(ending, endings);
            };
        }
        const Table offered = section == 1   ? incomes_offered(endings, (*current)[col::kod])
                              : section == 2 ? expenses_offered(request.filter, (*current)[col::kod])
                                             : folder().read(u"ist_fin").filter(request.filter);
        request.rows = codes_as_kept(offered, section, keeps_administrator, lengths);
        request.filter = {};
        if (replaces) request.replaced_code = (*current)[kodbk];
        return PickOffer{.request = request, .take = takes_code(section, keeps_administrator, lengths)};
    };
    // The lines added take the cursor, for their codes and amounts to be typed.
    return {.offer = offer,
            .inherited = {col::kod, rasdell, dk, rasdeln},
            .order = CodePicker::Order::candkey,
            .focus = CodePicker::Focus::last_row};
}

// The expenses that a line of the account may take: those of the kinds that the table of analytic codes lists for it,
// or all when it lists none that the classifier has. The classifier holds a code once for each KOSGU that goes with it,
// and a line takes the code without its KOSGU: each code is offered once. The other creditors of 30406 are often owed
// outside any expense, so their list has a code of zeros: none where the classifier's own list does.
Table f_1691::expenses_offered(const RowTest& of_kinds, QStringView account) const {
    const bool others_of_30406 = account.contains(r30406);
    const Table expenses = folder().read(u"ras_cl");
    Table offered = of_kinds ? expenses.filter(of_kinds) : expenses.filter(is_detail);
    if (offered.empty()) offered = expenses.filter(is_detail);
    offered = offered.distinct({col::ved, col::rasd, col::cst, col::vid});
    if (offered.has(col::eco_st)) offered.fill(col::eco_st, QString());
    const bool has_zeros = offered.any([](ConstRow code) { return expense_code(code).count(u'0') == 20; });
    if (others_of_30406 && !has_zeros) {
        offered.append(
            {{col::ved, u"000"_s}, {col::rasd, u"0000"_s}, {col::cst, u"0000000000"_s}, {col::vid, u"000"_s}});
    }
    return offered;
}

// The incomes that a line of the account may take: those whose code ends as the table of analytic codes lists for it,
// and none where it lists nothing, since no income is admitted there. The deferred incomes of 40140182 may also take
// the groups of the gratuitous receipts, the codes of "20" with nothing after the group, which stand as totals in the
// classifier and are chosen here like any code.
Table f_1691::incomes_offered(const QString& endings, QStringView account) const {
    const Table incomes = folder().read(u"dohod");
    if (is_blank(endings)) return incomes.structure();
    const bool takes_groups = account.contains(u"40140182");
    const QString nothing_after(14, u'0');
    Table offered = incomes.filter([&](ConstRow code) {
        const QString kod = code[col::kod].trimmed();
        const bool admitted = is_detail(code) && occurs(kod.right(3), endings);
        return admitted || (takes_groups && slice(kod, 4, 2) == u"20" && kod.contains(nothing_after));
    });
    for (Row code : offered) code[col::calc_mark] = false;
    return offered.sorted_by({col::kod});
}

// Codes are picked for the account or the code of a line; without an active column, for the account.
void f_1691::open_voc(const std::optional<CodeCell>& cell) {
    const ColumnName column = cell ? cell->column : rows().empty() ? ColumnName() : current_column();
    if (!column.empty() && column != col::kod && column != kodbk) return tell(without_codes);
    pick_codes(code_picker(column == kodbk ? kodbk : col::kod), cell ? std::optional(cell->row) : current_row(),
               cell.has_value());
}

// A new line is of the current line's account and section, for the user to give its code and amounts; the cursor
// stays on the line that it copies. A report without lines has no line to copy: its first lines are the accounts
// picked from the chart.
void f_1691::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (rows().empty()) return open_voc(std::nullopt);
    creport::newstr(current, copied + Columns{rasdell, col::kod});
    if (current) focus(*current);
}

}  // namespace zelmina::f169

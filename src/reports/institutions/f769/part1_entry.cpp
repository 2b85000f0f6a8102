// 0503769 part 1 by hand: a new report from last year's, a line for another code of the same account, the pickers of
// accounts and codes, and the print.

#include <QHash>

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "reports/budget/f169/debt_prints.h"
#include "reports/institutions/f769/part1.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina::f769 {
namespace {

using namespace debt_col;

constexpr TextColumn ch_name{u"ch_name"}, vfo{u"vfo"}, vid{u"vid"};
constexpr FlagColumn show_flag2{u"show_flag2"}, voc_pr1{u"voc_pr1"}, voc_33{u"voc_33"}, voc_name{u"voc_name"};

const Message without_codes{"В схеме отчета установлен режим без кодов БК", " "};

// The line number of a line typed or calculated, whatever line the cursor stood on when its code was picked: the
// number of a total or of an imported line would keep the new line apart from the others of its account and code.
constexpr int ordinary_line = 1;

const DebtPrints debt_prints{"f_769", "СВЕДЕНИЯ по дебиторской и кредиторской задолженности учреждения", "0503769",
                             PrintTemplate::Header::institution};

// The administrator that the income and source codes of the picker take.
QString picked_administrator(const DebtScheme& part, const QString& kppp) {
    return part.keeps_administrator && part.chief_administrator && !kppp.trimmed().isEmpty()
               ? kppp.trimmed().left(3).rightJustified(3, u'0')
               : u"000"_s;
}

}  // namespace

std::vector<PrintTemplate> b_7691::prints() const {
    return debt_print_templates(debt_prints);
}

// The rows that the user sees, each account under the digit of the report's kind of support and with its name.
Printout b_7691::print_proc(const Table& shown) const {
    const auto option = [&](const FlagColumn& name) { return scheme().first(name).value_or(false); };
    const bool by_33 = option(voc_33), on_one_sheet = option(voc_pr1), with_names = option(voc_name);

    Table rows = shown;
    rows.add_columns({text_field(ch_name, 254)});
    if (by_33) {
        // Instruction 33n has no comparison with last year on the lines of the accounts.
        rows.update([](ConstRow row) { return one_of(row[col::rasdel], int(detail), int(of_account)); },
                    [](Row row) {
                        clear_amounts(row, {c12, c13, c14});
                    });
        rows.erase_if([](ConstRow row) { return !has_amounts(row, debt_amounts); });
    }
    QHash<QString, QString> names;
    for (ConstRow account : folder().read(u"pbchet1")) {
        names.insert(slice(account[col::chet].trimmed(), 2, 8), account[ch_name]);
    }
    for (Row row : rows) {
        const QString kod = row[col::kod].trimmed();
        row[ch_name] = names.value(slice(kod.right(9), 2, 8));
        if (one_of(row[col::rasdel], int(detail), int(of_synthetic), int(of_account))) {
            row[col::kod] = kod.left(kod.size() - 9) + vbd() + kod.right(8);
        }
    }
    const QString templ_name = debt_print_name(debt_prints, by_33, on_one_sheet, with_names);
    if (on_one_sheet || with_names) return {.templ_name = templ_name, .tables = {rows}};
    return {.templ_name = templ_name, .tables = {rows, rows}};
}

// Last year's debts at the end of a month, under this year's organisation and month.
Table b_7691::last_years(int of_month, const Columns& into) const {
    Table lines = rows().structure();
    const std::optional<Table> saved = last_year_rows(context(), u"g_769", organisation(), of_month);
    if (!saved) return lines;
    const DebtScheme part = DebtScheme::of(scheme());
    const QString side = side_of(*this);
    const Columns from{c9, c10, c11};
    for (ConstRow line : *saved) {
        if (!is_detail(line) || line[dk] != side || line[rasdeln] != 1 || !has_amounts(line, from)) continue;
        const Row row = lines.append();
        row.assign(line, {dk, rasdeln, col::rasdel, rasdell, col::kod, col::str_num});
        row[kodbk] = !part.keeps_codes          ? QString(20, u' ')
                     : part.keeps_administrator ? line[kodbk]
                                                : overlay(line[kodbk], 1, u"000");
        for (std::size_t i = 0; i < from.size(); ++i) row[AmountColumn(into[i])] = line[AmountColumn(from[i])];
        row[col::org_id] = org_id();
        row[col::month_n] = month();
        if (!has_amounts(row, {c2, c3, c4, c12, c13, c14})) lines.erase(row.index());
    }
    return lines;
}

// A new report carries over last December's debts as those at the start of the year and the same month's as last
// year's columns; without them, the user picks the accounts.
void b_7691::new_templ() {
    Table lines = last_years(12, {c2, c3, c4});
    lines.append(last_years(month(), {c12, c13, c14}));
    if (!lines.empty() &&
        dialogs().confirm({"Выполнить перенос остатков на начало года и в гр.12-14 из отчета за предыдущий год?"})) {
        set_rows(lines);
        run_totals();
        return;
    }
    open_voc(std::nullopt);
}

// "+" adds a line of the same account and section for another code; on an empty report it opens the picker.
void b_7691::newstr(std::optional<std::size_t> current, const Columns&) {
    if (rows().empty()) return open_voc(std::nullopt);
    if (!current || rows()[*current][col::calc_mark] || rows()[*current][col::rasdel] != 0) return;
    Table lines = rows();
    const Row row = lines.insert(*current + 1);
    row.assign(rows()[*current], {col::org_id, col::rasdel, rasdell, col::kod, chet, rasdeln, col::str_num, dk,
                                  col::calc_mark, col::month_n});
    set_rows(lines);
    focus(*current);
}

// Accounts from the chart, once for each section that they serve; codes from the classifier of the line's section,
// narrowed to the endings that the table of analytic codes admits for the account.
CodePicker b_7691::code_picker(const ColumnName& column) const {
    const bool is_account = column == col::kod || column.empty();
    const bool is_code = column == kodbk;
    const auto offer = [this, is_account, is_code](std::optional<ConstRow> current,
                                                   bool replaces) -> std::optional<PickOffer> {
        const DebtScheme part = DebtScheme::of(scheme());
        const QString side = side_of(*this);
        if (is_account || !current) {
            const DebtSide terms = side_terms(folder(), side);
            const DebtAccounts accounts = side_accounts(folder(), terms, vbd());
            const Table chart = folder().read(u"pbchet1");
            Table offered = chart.structure();
            for (ConstRow account : chart) {
                const QString chet = account[col::chet].trimmed();
                if (!account[show_flag2] || !accounts.admits(chet)) continue;
                if (terms.is_creditors() && chet.contains(u"21005")) continue;
                for (const int digit : account_part::section_digits(account[col::rasdel])) {
                    if (replaces && current && digit != (*current)[rasdell]) continue;
                    const Row entry = offered.append(account);
                    entry[col::rasdel] = digit;
                }
            }
            offered = offered.sorted_by({col::chet, col::rasdel});
            for (Row entry : offered) entry[col::id] = int(entry.index()) + 1;
            PickRequest request{.form_voc = "FVoc_Chet1", .rows = offered};
            if (replaces) request.replaced_code = QString();
            return PickOffer{.request = request, .take = [replaces](Row row, ConstRow chosen) {
                                 row[col::kod] = stored_digit + chosen[col::chet].trimmed().mid(1);
                                 row[chet] = account_key(row[col::kod]);
                                 if (replaces) return;
                                 row[kodbk] = QString();
                                 row[rasdell] = chosen[col::rasdel];
                                 row[col::str_num] = ordinary_line;
                             }};
        }
        const int section = (*current)[rasdell];
        if (!is_code || !one_of(section, 1, 2, 3) || !part.keeps_codes) return PickOffer{.refusal = without_codes};

        // The endings that the account admits in this section.
        const Table pril69 = folder().read(u"pril69");
        const auto analytics = pril69.find([&](ConstRow row) {
            return row[vfo].trimmed() == vbd() && row[col::rasdel] == section &&
                   row[col::chet].contains(slice((*current)[col::kod], 2, 8));
        });
        const QString endings = analytics ? (*analytics)[vid].trimmed() : QString();
        const int length = part.length(section);
        const bool kosgu = part.keeps_kosgu(section);
        const SectionClassifier classifier = section_classifier(section);
        const Table codes = folder().read(classifier.table).filter(is_detail);
        // The codes as the scheme keeps them, each once, with a name where the classifier has one. The picker of
        // expense codes shows them by their parts.
        Table offered = section == 2
                            ? expense_code_offers()
                            : Table({integer_field(col::id), text_field(col::kod, 20), text_field(col::k_name, 254)});
        const auto name_of = [](ConstRow code) {
            return code.get(col::k_name).value_or(code.get(col::eco_name).value_or(QString()));
        };
        QSet<QString> seen;
        const auto offer_code = [&](const QString& code, const QString& name) {
            if (seen.contains(code)) return;
            seen.insert(code);
            if (section == 2) {
                // The code carries no KOSGU of its own.
                offer_expense_code(offered, code, {}, name);
                return;
            }
            const Row entry = offered.append();
            entry[col::kod] = code;
            entry[col::k_name] = name;
        };
        if (section == 2) {
            const bool keeps_administrator = part.keeps_administrator;
            for (ConstRow code : codes) {
                const QString ending = kosgu ? code[col::vid].trimmed() : u"000"_s;
                if (!endings.isEmpty() && !occurs(code[col::vid].trimmed(), endings) &&
                    codes.any([&](ConstRow other) { return occurs(other[col::vid].trimmed(), endings); })) {
                    continue;
                }
                const QString reduced = (keeps_administrator ? padded(code[col::ved], 3) : u"000"_s) +
                                        (length == 4 ? padded(code[col::rasd], 4) : u"0000"_s) +
                                        (length == 10 ? padded(code[col::cst], 10) : QString(10, u'0')) + ending;
                offer_code(reduced, name_of(code));
            }
            if ((*current)[col::kod].contains(u"30406")) offer_code(QString(20, u'0'), QString());
        } else {
            const QString administrator = picked_administrator(part, context().kppp());
            if (length == 4) {
                // The sections in the order of their codes, wherever the directory has them.
                const Table sections = folder().read(u"rasdel").filter(is_detail).sorted_by({col::rasd});
                if (endings == u"000" && one_of(slice((*current)[col::kod], 2, 5), u"21005", u"30406")) {
                    offer_code(QString(20, u'0'), QString());
                } else if (!endings.isEmpty() && endings != u"000") {
                    QStringList kinds;
                    for (ConstRow code : codes) {
                        const QString kind = kosgu ? slice(code[col::kod], 18, 3) : u"000"_s;
                        if (occurs(slice(code[col::kod], 18, 3), endings) && !kinds.contains(kind)) kinds << kind;
                    }
                    if (kinds.isEmpty()) offer_code(QString(20, u'0'), QString());
                    for (const QString& kind : kinds) {
                        for (ConstRow of : sections) {
                            offer_code(administrator + padded(of[col::rasd], 4) + QString(10, u'0') + kind,
                                       of.get(TextColumn(u"r_name")).value_or(QString()));
                        }
                    }
                } else {
                    for (ConstRow of : sections) {
                        offer_code(administrator + padded(of[col::rasd], 4) + QString(13, u'0'),
                                   of.get(TextColumn(u"r_name")).value_or(QString()));
                    }
                }
            } else {
                for (ConstRow code : codes) {
                    const QString ending = slice(code[col::kod], 18, 3);
                    if (!endings.isEmpty() && !occurs(ending, endings)) continue;
                    offer_code((part.keeps_administrator ? code[col::kod].left(3) : u"000"_s) + QString(14, u'0') +
                                   (kosgu ? ending : u"000"_s),
                               name_of(code));
                }
            }
        }
        for (Row entry : offered) entry[col::id] = int(entry.index()) + 1;
        PickRequest request{.form_voc = classifier.form_voc, .rows = offered};
        if (section != 2) request.shown = {col::kod, col::k_name};
        if (replaces) request.replaced_code = (*current)[kodbk];
        const QString current_code = (*current)[kodbk];
        return PickOffer{.request = request, .take = [=](Row row, ConstRow chosen) {
                             if (!replaces) row[col::str_num] = ordinary_line;
                             QString code = section == 2 ? expense_code(chosen) : chosen[col::kod];
                             // A code of a section with a target article takes the line's own section instead.
                             if (section != 2 && endings != u"000" &&
                                 (slice(code, 8, 10) != QString(10, u'0') || slice(code, 4, 4) == u"0000")) {
                                 code = code.left(3) + slice(current_code, 4, 4) + QString(10, u'0') + code.right(3);
                             }
                             row[kodbk] = code;
                             row[rasdell] = section;
                         }};
    };
    return {.offer = offer,
            .inherited = {col::kod, chet, rasdell, dk, rasdeln, col::str_num},
            .order = CodePicker::Order::candkey,
            // the amounts of the lines just added are typed next
            .focus = CodePicker::Focus::last_row};
}

void b_7691::open_voc(const std::optional<CodeCell>& cell) {
    const ColumnName column = cell ? cell->column : current_column();
    if (!rows().empty() && !column.empty() && column != col::kod && column != kodbk) {
        tell(without_codes);
        return;
    }
    pick_codes(code_picker(rows().empty() ? col::kod : column), cell ? std::optional(cell->row) : current_row(),
               cell.has_value());
}

}  // namespace zelmina::f769

// 0503369 part 1, the receivables and payables of the consolidated budget: one class for the debtors' and the
// creditors' form. The consolidating organisation adds up its members' 0503169 of its side, by synthetic account and
// code, and takes off what they owe each other: at the end of the period by their 0503125 of the month, at the
// start of the year by last December's.

#include <map>

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/budget_consolidation.h"
#include "calc/debt_terms.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace debt_col;
using namespace settlement_col;
using account_part::synthetic;

// The debts at the start of the year and at the end of the period, each in all and of which overdue.
constexpr AmountColumn at_start = col::c[2], overdue_at_start = col::c[3], at_end = col::c[4],
                       overdue_at_end = col::c[5];
// What 0503125 changed in them.
constexpr AmountColumn start_change{u"f_1250"}, end_change{u"f_125"};
const Columns debts{at_start, overdue_at_start, at_end, overdue_at_end};
const Columns changes{start_change, end_change};

// The kinds of row, in `rasdel`.
enum Kind { picked = 0, computed = 2, group_total = 3, side_total = 4, memo = 5 };

constexpr int first_memo_line = 500, second_memo_line = 600;

// The digits put on a row's `klient` by the totals: a negative amount, or one that an exclusion made negative.
constexpr CellMark negative_2{u'2'}, negative_3{u'3'}, negative_4{u'4'}, negative_5{u'5'};
constexpr CellMark start_turned{u'8'}, end_turned{u'9'};

bool is_detail_row(ConstRow row) {
    return !row[col::calc_mark];
}

// Accounts 304 06 are settled within the organisation and never show here.
bool is_internal(ConstRow row) {
    return row[col::kod].contains(u"30406");
}

// The accounts on which a negative debt is an error.
bool is_controlled(QStringView account, const DebtSide& side) {
    const QString group = slice(account, 2, 3), synthetic_account = slice(account, 2, 5);
    return one_of(group, u"206", u"208", u"302") || one_of(synthetic_account, u"30402", u"30301", u"30403", u"30401") ||
           side.lists(account, true);
}

// A code as the scheme keeps it: none at all, or without the administrator, cut to the characters of its section.
struct CodeShape {
    bool keeps_codes = false;
    bool keeps_administrator = false;
    CodeLengths lengths;

    QString operator()(QStringView code, int section) const {
        if (!keeps_codes) return no_code.toString();
        QString shaped = code.trimmed().toString().leftJustified(20, u'0', true);
        if (!keeps_administrator) shaped = overlay(shaped, 1, u"000");
        return lengths.reduce(shaped, section).leftJustified(20, u'0', true);
    }
};

// A settlement on the side that its account and the sign of its debit say. A debit that is negative on an account
// of receivables is owed to the organisation the other way round.
std::optional<QString> side_of_settlement(Row row, bool other_classes_count) {
    const QString of_class = account_class(row[col::chet].trimmed());
    if (of_class == u"2") {
        if (row[debit] > 0) return debtors.toString();
        if (row[debit] < 0) {
            row[debit] = -row[debit];
            return creditors.toString();
        }
        return std::nullopt;
    }
    if (other_classes_count && (of_class == u"3" || of_class == u"4")) return creditors.toString();
    return std::nullopt;
}

class k_369 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override {
        return {.tables = {shown}, .texts = {{17, side() == debtors ? "Дебиторская" : "Кредиторская"}}};
    }
    KeysystemsSteps keysystems_steps() override {
        return {{"accounts under the chart's digit, without totals", {}, [](Table rows, KeysystemsExport&) {
                     rows.erase_if([](ConstRow row) { return row[col::kod].contains(u"Итого"); });
                     for (Row row : rows) {
                         if (!row[col::calc_mark]) row[col::kod] = overlay(row[col::kod], 1, u"1");
                     }
                     return rows;
                 }}};
    }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    // The form has the one picker: asked for codes in whatever column, as by a new form, it adds the accounts that the
    // user marks. A double click replaces an account: on every row of it, whatever its code.
    void open_voc(const std::optional<CodeCell>& cell) override {
        if (!cell) return pick_codes(account_picker(), current_row(), false);
        const QString replaced = rows()[cell->row][col::kod];
        const std::map<QString, int> before = accounts_of_details();
        creport::open_voc(cell);
        const std::map<QString, int> after = accounts_of_details();
        const auto chosen = std::ranges::find_if(after, [&](const auto& account) {
            const auto was = before.find(account.first);
            return account.second > (was == before.end() ? 0 : was->second);
        });
        if (chosen == after.end() || !after.contains(replaced)) return;
        Table lines = rows();
        for (Row row : lines) {
            if (is_detail_row(row) && row[col::kod] == replaced) row[col::kod] = chosen->first;
        }
        set_rows(lines);
        run_totals();
    }
    // How many detail rows each account has.
    std::map<QString, int> accounts_of_details() const {
        std::map<QString, int> accounts;
        for (ConstRow row : rows()) {
            if (is_detail_row(row)) ++accounts[row[col::kod]];
        }
        return accounts;
    }
    // "+" adds a row of the current one's account and side, for another code: whatever else the user marks, these
    // it takes.
    void newstr(std::optional<std::size_t> current, const Columns& copied) override {
        creport::newstr(current, copied + Columns{col::org_id, col::month_n, rasdeln, dk, col::kod, col::calc_mark});
    }

    QString side() const { return form().selector.dk; }
    DebtSide debt_side() const { return DebtSide::of(side(), folder().read(u"templ30")); }
    Table part_lines() const { return scheme().filter(equals(rasdeln, 1)); }
    CodeShape code_shape() const {
        const Table lines = part_lines();
        return {.keeps_codes = option_of(scheme(), scheme_col::voc_bk),
                .keeps_administrator = option_of(scheme(), scheme_col::voc_adm),
                .lengths = CodeLengths(lines, col::rasdel)};
    }

    Table settlements_at_end() const;
    Table settlements_at_start() const;
    Table exclusions() const;
    CodePicker account_picker() const;
};

const ReportClass<k_369> registered("k_369");

FormDescription k_369::describe() const {
    const auto overdue_exceeds = [](const AmountColumn& overdue, const AmountColumn& all) {
        return [=](ConstRow row) { return row[overdue] > row[all] && row[all] >= 0; };
    };
    const auto marked = [](CellMark a, CellMark b) { return [=](ConstRow row) { return a(row) || b(row); }; };
    const auto debt = [](const AmountColumn& field, QStringView caption) { return amount_column(field, caption); };
    FormDescription form{
        .columns =
            {
                hidden_column(rasdeln),
                hidden_column(dk),
                key_column(rasdell, u"Раздел кода БК", 33),
                key_column(col::kod, u"1.Код счета бюджетного учета", 280)
                    .picker(account_picker())
                    .red_if([](ConstRow row) { return is_internal(row) && has_amounts(row, debts); }),
                key_column(kodbk, u"Код БК", 130),
                debt(at_start, u"2.Сумма задолженности на начало года,руб.").red_if(marked(negative_2, start_turned)),
                debt(overdue_at_start, u"3.В т.ч. просроченная задолженность на начало года,руб.")
                    .red_if(overdue_exceeds(overdue_at_start, at_start))
                    .yellow_if(negative_3),
                debt(at_end, u"4.Сумма задолженности на конец отчетного периода,руб.")
                    .red_if(marked(negative_4, end_turned)),
                debt(overdue_at_end, u"5.В т.ч. просроченная задолженность на конец отчетного периода,руб.")
                    .red_if(overdue_exceeds(overdue_at_end, at_end))
                    .yellow_if(negative_5),
                amount_column(start_change, u"2. Изменено по ф.0503125 гр.2")
                    .read_only()
                    .not_exchanged()
                    .red_if(start_turned),
                amount_column(end_change, u"4. Изменено по ф.0503125 гр.4")
                    .read_only()
                    .not_exchanged()
                    .red_if(end_turned),
                hidden_column(col::rasdel).not_exchanged(),
                hidden_column(chet).not_exchanged(),
            },
        .uni_key = {rasdeln, dk, col::kod, col::rasdel},
        .candkey = {col::org_id, dk, chet, col::rasdel},
        .dynamic999 = false,
        .dop_usl_vib = [side = side()](ConstRow row) { return row[dk] == side && row[rasdeln] == 1; },
        .members = {.consolidator = Consolidator::either,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .same_kind = true},
                    .tables = {"g_169"}},
        .traits = {.add_row_tip = "Добавить запись по выбранному коду счета"},
        .prints = {{.templ_name = "f_369",
                    .title = "СВЕДЕНИЯ ПО ДЕБИТОРСКОЙ И КРЕДИТОРСКОЙ ЗАДОЛЖЕННОСТИ",
                    .okud = "0503369",
                    .sheets = {{.heading = "<TEXT17> задолженность",
                                .columns = {print_code(col::kod, u"Номер (код) счета бюджетного учета", 24),
                                            print_code(kodbk, u"Код по бюджетной классификации", 22),
                                            print_amount(at_start, u"Сумма задолженности на начало года|всего"),
                                            print_amount(overdue_at_start,
                                                         u"Сумма задолженности на начало года|из них просроченная"),
                                            print_amount(at_end, u"Сумма задолженности на конец периода|всего"),
                                            print_amount(
                                                overdue_at_end,
                                                u"Сумма задолженности на конец периода|из них просроченная")}}}}},
    };
    // Made once from the members' forms, it is laid out by no organisation or month: it has no «Свод».
    form.columns = without_consolidation(std::move(form.columns));
    return form;
}

CodePicker k_369::account_picker() const {
    const auto offer = [this](std::optional<ConstRow>, bool replaces) -> std::optional<PickOffer> {
        const DebtSide terms = debt_side();
        Table offered = folder().read(u"pbchet").structure();
        for (ConstRow account : folder().read(u"pbchet")) {
            const QString chet_text = account[col::chet].trimmed();
            if (!account.get(FlagColumn(u"show_flag2")).value_or(false)) continue;
            if (account_class(chet_text) == terms.class_digit || terms.lists(chet_text, true)) offered.append(account);
        }
        PickRequest request{.form_voc = "FVoc_Chet", .rows = offered.sorted_by({col::chet, col::rasdel})};
        return PickOffer{.request = request,
                         .take =
                             [this, replaces](Row row, ConstRow chosen) {
                                 row[col::kod] = chosen[col::chet].trimmed();
                                 // A replaced account keeps its row as it was, amounts and kind.
                                 if (replaces) return;
                                 row[col::rasdel] = int(picked);
                                 row[dk] = side();
                                 row[rasdeln] = 1;
                                 row[col::str_num] = 1;
                             },
                         // The chart's sections of codes and its account are not the row's kind and sort key.
                         .apart = {col::rasdel, chet}};
    };
    return {.offer = offer, .added = CodePicker::Added::at_end, .totals_after = true};
}

// The settlements of the month that 0503125 maps for either side; each keeps the sign of its own mapping.
Table k_369::settlements_at_end() const {
    const SettlementRule rule{.mapping = z_369,
                              .tail_alone_selects = true,
                              .parties = SettlementRule::Parties::of_own_budget,
                              .needs_correspondent = false,
                              .follows_voc_0 = false};
    Table rows = mapped_settlements(context(), organisation(), month(), rule);
    const Table templ25 = folder().read(u"templ25");
    const Lookup debtors_mapping(templ25, trimmed(col::chet));
    SettlementRule payables = rule;
    payables.mapping = z_369k;
    for (ConstRow row : mapped_settlements(context(), organisation(), month(), payables)) {
        const auto account = debtors_mapping.find({row[f_chet].trimmed()});
        if (!account || is_blank((*account)[z_369])) rows.append(row);
    }
    return rows;
}

// Last December's settlements within the budget on the accounts that `z_369` maps, of the members of the same kind
// of support, those left out of other consolidations too, as their debts count here: the difference of their credit
// and debit is what the start of the year owes less.
Table k_369::settlements_at_start() const {
    Table found{text_field(dk, 1), text_field(col::chet, 9), text_field(col::kod, 20), amount_field(start_change)};
    const Table last_december = last_years_settlements(context(), organisation(),
                                                       {.mapping = z_369,
                                                        .account = SettlementRule::Account::chet_of_any_kind,
                                                        .parties = SettlementRule::Parties::of_own_budget,
                                                        .needs_correspondent = false,
                                                        .follows_voc_0 = false},
                                                       MemberRule::LeftOut::nobody);
    const Organisations directory(folder());
    for (ConstRow settled : last_december) {
        const Organisation* member = directory.find(settled[col::org_id]);
        if (!member || member->plat_mark != organisation().plat_mark) continue;
        Table one = last_december.structure();
        const Row row = one.append(settled);
        const auto side = side_of_settlement(row, false);
        if (!side) continue;
        found.append({{dk, *side},
                      {col::chet, row[col::chet]},
                      {col::kod, row[col::kod]},
                      {start_change, row[credit] - row[debit]}});
    }
    return found;
}

// What the members owe each other, by side, synthetic account and code, in the form's columns of changes.
Table k_369::exclusions() const {
    Table excluded{text_field(dk, 1),          text_field(col::chet, 5),   text_field(col::kod, 20),
                   integer_field(col::rasdel), amount_field(start_change), amount_field(end_change)};
    const Table templ25 = folder().read(u"templ25");
    Table rows = settlements_at_end();

    // Each entry that names a КОСГУ after "*" keeps, of its account's settlements, those with that correspondent
    // КОСГУ, moved to the correspondent account; the others are cleared.
    for (ConstRow account : templ25) {
        for (const TextColumn& mapping : {z_369, z_369k}) {
            const ExclusionMapping entry = ExclusionMapping::parse(account[mapping]);
            const QString kosgu = entry.tail.mid(1).trimmed();
            if (kosgu.isEmpty()) continue;
            for (Row row : rows) {
                if (row[col::chet].trimmed() != entry.body) continue;
                if (row[korrch].trimmed().endsWith(kosgu)) {
                    row[col::chet] = row[korrch];
                } else {
                    row[debit] = 0;
                    row[credit] = 0;
                }
            }
        }
    }

    const Lookup mappings(templ25, trimmed(col::chet));
    for (Row row : rows) {
        const auto settled_side = side_of_settlement(row, true);
        if (!settled_side || *settled_side != side()) continue;
        if ((row[debit] == 0 && row[credit] == 0) || !occurs(row[col::chet].left(1), vbd())) continue;
        const auto account = mappings.find({row[f_chet].trimmed()});
        int sign = 1;
        if (account) {
            const QString own = (*account)[z_369];
            sign = ExclusionMapping::parse(is_blank(own) ? (*account)[z_369k] : own).sign;
        }
        const QString chet_text = row[col::chet].trimmed();
        const Decimal balance = chet_text.endsWith(u"000") ? (row[debit] - row[credit]) * sign : Decimal();
        excluded.append(
            {{dk, *settled_side}, {col::chet, synthetic(chet_text)}, {col::kod, row[col::kod]}, {end_change, balance}});
    }
    for (ConstRow row : settlements_at_start()) {
        if (row[dk] != side()) continue;
        excluded.append({{dk, row[dk]},
                         {col::chet, synthetic(row[col::chet].trimmed())},
                         {col::kod, row[col::kod]},
                         {start_change, row[start_change]}});
    }

    // The section of the code is that of the account in 0503125's scheme.
    std::map<QString, int> sections;
    for (ConstRow account : templ25) {
        const QString chet_text = account[col::chet].trimmed();
        if (!chet_text.isEmpty()) sections.try_emplace(synthetic(chet_text), account[col::rasdel]);
    }
    const CodeShape shape = code_shape();
    for (Row row : excluded) {
        const auto section = sections.find(row[col::chet]);
        row[col::rasdel] = section == sections.end() ? 0 : section->second;
        row[col::kod] = shape(row[col::kod], row[col::rasdel]);
    }
    return excluded.sum_by({dk, col::chet, col::kod}, changes);
}

Calculation k_369::from_members() {
    const CodeShape shape = code_shape();
    QSet<QString> shown;
    for (ConstRow account : folder().read(u"pbchet")) {
        if (account.get(FlagColumn(u"show_flag2")).value_or(false))
            shown.insert(synthetic(account[col::chet].trimmed()));
    }

    // The members' 0503169 of the side, by account without its КОСГУ (class 4 keeps it) and shaped code.
    Table lines = rows().structure();
    for (ConstRow member : members_rows()) {
        if (member[col::calc_mark] || member[dk] != side() || member[rasdeln] != 1 ||
            !shown.contains(synthetic(member[col::kod].trimmed()))) {
            continue;
        }
        const QString account = member[col::kod].trimmed();
        const Row row = lines.append({{dk, side()},
                                      {rasdeln, 1},
                                      {col::kod, account_class(account) == u"4" ? account : account.left(6) + "000"},
                                      {kodbk, shape(member[kodbk], member[rasdell])},
                                      {rasdell, shape.keeps_codes ? int(member[rasdell]) : 0},
                                      {at_start, member[c2]},
                                      {overdue_at_start, member[c4]},
                                      {at_end, member[c9]},
                                      {overdue_at_end, member[c11]}});
        row[col::org_id] = org_id();
        row[col::month_n] = month();
    }

    const DebtSide side_terms = debt_side();
    const QStringList refused = drop_inadmissible(lines, DebtAccounts::of(folder(), side_terms, vbd()), vbd(), debts);
    if (!refused.isEmpty()) {
        tell({"В расчет отчета не будут включены счета, недопустимые для " + side_terms.word +
                  " задолженности: " + refused.join(u','),
              "Внимание!", Icon::warning});
    }
    const Columns key{dk, rasdeln, col::kod, kodbk, rasdell};
    lines = lines.sum_by(key, debts);

    // Each exclusion goes to the members' lines of its account and code. An account that no member has gets a row of
    // its own, under the digit "0" that marks it as the settlements' (the export puts the chart's digit there); one
    // that they have under other codes only is left out, and the user is told. An exclusion that leaves out nothing
    // (a settlement on a line of the account's КОСГУ other than 000) changes no line and is not told.
    QStringList unused;
    for (ConstRow exclusion : exclusions()) {
        if (!has_amounts(exclusion, changes)) continue;
        const auto of_account = [&](ConstRow row) { return synthetic(row[col::kod]) == exclusion[col::chet]; };
        if (!lines.any(of_account)) {
            const Row row = lines.append({{dk, side()},
                                          {rasdeln, 1},
                                          {col::kod, "0" + exclusion[col::chet] + "000"},
                                          {kodbk, no_code.toString()},
                                          {start_change, exclusion[start_change]},
                                          {end_change, exclusion[end_change]}});
            row[col::org_id] = org_id();
            row[col::month_n] = month();
            continue;
        }
        bool used = false;
        for (Row row : lines) {
            if (!of_account(row) || row[kodbk] != exclusion[col::kod]) continue;
            row[start_change] += exclusion[start_change];
            row[end_change] += exclusion[end_change];
            used = true;
        }
        if (!used) unused << chart_digit + exclusion[col::chet] + "000 " + exclusion[col::kod];
    }
    if (!unused.isEmpty()) {
        tell({"Исключения по ф.0503125 не учтены: у участников нет строк с таким кодом БК по счету:\n" +
                  unused.join(u'\n'),
              "Внимание!", Icon::warning});
    }
    for (Row row : lines) {
        row[at_start] += row[start_change];
        row[at_end] += row[end_change];
    }

    lines = lines.filter(
        [](ConstRow row) { return !is_internal(row) && (has_amounts(row, debts) || has_amounts(row, changes)); });
    lines = lines.sum_by({col::org_id, col::month_n, dk, rasdeln, col::kod, kodbk, rasdell}, debts + changes);
    lines.fill(col::rasdel, int(computed));
    return Calculation::of(lines);
}

Table k_369::itog_click(Table rows, const Totals&) {
    // The rows are ordered by account whatever the digit of the kind of support, so that the side's total "033333"
    // follows the debts and each memo line the accounts that it sums.
    const auto sort_key = [](QStringView kod, int length) { return "0" + slice(kod, 2, length - 1); };
    Table details = rows.filter(is_detail_row);
    for (Row row : details) row[chet] = sort_key(row[col::kod], 6);
    const auto is_balance = [](ConstRow row) { return account_class(row[col::kod]) != u"4"; };
    const int owner = details.empty() ? org_id() : details.front()[col::org_id];

    Table totals = details.structure();
    const auto total = [&](const Table& parts, int kind, const QString& label, const QString& key) {
        const Row row =
            totals.append({{dk, side()}, {rasdeln, 1}, {col::rasdel, kind}, {col::kod, label}, {chet, key}});
        for (const ColumnName& column : debts + changes) row.set(column, parts.sum(column));
    };
    const Table balances = details.filter(is_balance);
    for (const Table& group : balances.group_by([](ConstRow row) { return slice(row[col::kod], 1, 4); })) {
        const QString group_code = slice(group.front()[col::kod], 1, 4);
        total(group, group_total, "Итого по коду счета: " + group_code, sort_key(group_code, 4) + "99");
    }
    if (!balances.empty()) total(balances, side_total, QString("Всего задолженности").leftJustified(20), "033333");
    const auto memo_line = [&](QStringView account, int line, const QString& key) {
        const Table parts = details.filter([&](ConstRow row) { return row[col::kod].contains(account); });
        if (parts.empty()) return;
        total(parts, memo, scheme().first(col::k_name, equals(col::str_num, line)).value_or(QString()), key);
    };
    memo_line(u"40140", first_memo_line, "040149");
    memo_line(u"40160", second_memo_line, "040169");
    for (Row row : totals) {
        row[col::calc_mark] = true;
        row[kodbk] = QString();
        row[col::org_id] = owner;
        row[col::month_n] = month();
    }

    details.append(totals);
    Table lines = details.sorted_by({dk, chet, col::rasdel});
    lines.fill(col::str_num, 1);

    const DebtSide side_terms = debt_side();
    clear_cell_marks(lines);
    const std::array<std::pair<CellMark, AmountColumn>, 4> negatives{
        {{negative_2, at_start}, {negative_3, overdue_at_start}, {negative_4, at_end}, {negative_5, overdue_at_end}}};
    for (const auto& [mark, column] : negatives) {
        mark_cells(lines, mark, [&, column](ConstRow row) {
            return is_detail_row(row) && is_controlled(row[col::kod], side_terms) && row[column] < 0;
        });
    }
    mark_cells(lines, start_turned, [](ConstRow row) { return row[start_change] != 0 && row[at_start] < 0; });
    mark_cells(lines, end_turned, [](ConstRow row) { return row[end_change] != 0 && row[at_end] < 0; });
    return lines;
}

}  // namespace
}  // namespace zelmina

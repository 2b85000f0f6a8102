// Appendix 1 on subventions and subsidies: the funds that a budget receives from the region's and the federal budget
// for a purpose and passes on through its chief administrators, by administrator and income code of the transfer.

#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/pril1/subventions.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace subvention_col;

constexpr FlagColumn voc_324{u"voc_324"};  // of `ndnk`: receipts are counted on account 20551
constexpr FlagColumn voc_sum{u"voc_sum"};  // of `ndnk`: a new report carries all amounts, not only the opening ones

// Both captions are written into `kod` and later serve to find the total lines again: itog_click
// looks for the grand total, print_proc for the administrators' totals.
constexpr QStringView administrator_total = u"ИТОГО", grand_total = u"ВСЕГО";

// The order from c1 to c18 matters: new_templ skips the first three entries, the opening balance,
// when it chooses which amounts to clear.
const Columns all_amounts = [] {
    Columns columns;
    for (int n = 1; n <= 18; ++n) columns.push_back(col::c[n]);
    return columns;
}();

// Columns stand in threes, total, regional and federal, so 1, 4, 7, 10, 13 and 16 are totals. The
// user cannot type into them, because complete_movements works them out.
bool is_total_column(int n) {
    return n % 3 == 1;
}

// The captions as the delivered layouts know them, trailing blanks included.
constexpr std::array<QStringView, 18> captions{u"2.Остаток на начало года, всего",
                                               u"3.в т.ч. областные",
                                               u"4.в т.ч. федеральные",
                                               u"5.Поступило денежных средств",
                                               u"6.в т.ч. областные",
                                               u"7.в т.ч. федеральные ",
                                               u"8.Возвраты текущего года",
                                               u"9.в т.ч. областные",
                                               u"10.в т.ч. федеральные",
                                               u"11. Возвраты остатков прошлых лет",
                                               u"12.в т.ч. областные ",
                                               u"13.в т.ч. федеральные ",
                                               u"14.Кассовые расходы",
                                               u"15.в т.ч. областные ",
                                               u"16.в т.ч. федеральные",
                                               u"17.Остаток на конец период",
                                               u"18.в т.ч. областные",
                                               u"19.в т.ч. федеральные "};

// What the printed table calls each movement.
constexpr std::array<QStringView, 6> printed_movements{u"Остаток на начало года", u"Поступило денежных средств",
                                                       u"Возвраты текущего года", u"Возвраты остатков прошлых лет",
                                                       u"Кассовые расходы",       u"Остаток на конец периода"};

// Rows come from the members' appendices or from the postings, and both ways bring codes to one
// form: the administrator's three places are kept or become 000, as `voc_adm1` of `ndnk` says.
// itog_click recomputes the dependent amounts, merges rows of one key and rebuilds the total
// lines. new_templ fills a new report from saved rows instead, and print_proc narrows the printed
// lines to one administrator where it can.
class f_pril1 : public creport {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void open_voc(const std::optional<CodeCell>& clicked) override { pick_in_chosen_column(clicked); }

    // An option that `ndnk` does not give counts as off: codes then take 000, receipts are counted
    // by 202, and a new report carries only the opening balance.
    bool ndnk_option(const FlagColumn& option) const { return folder().read(u"ndnk").first(option).value_or(false); }
    std::optional<Consolidator> consolidator() const;
    bool takes_chief_administrator_code() const;
    QString rewritten(const QString& code) const;
    // True once rows were taken; false lets new_templ go on to its next source.
    bool carry_from(const Table& saved, const QString& question, const Columns& cleared);
};

const ReportClass<f_pril1> registered("f_pril1");

bool has_amounts_of_form(ConstRow row) {
    return has_amounts(row, all_amounts);
}

// The income codes of transfers: those whose КОСГУ begins with 15.
PickOffer income_codes(std::optional<ConstRow> current, bool replaces) {
    // `kod` has the administrator's three places before the 17-character income code, so
    // characters 15 and 16 of the income code are 18 and 19 here. `current` can be dereferenced
    // because picker_of makes no offer without a row.
    return {
        .request = {.form_voc = "FVoc_Dohod",
                    .replaced_code = replaces ? std::optional((*current)[col::kod]) : std::nullopt,
                    .filter = [](ConstRow code) { return is_detail(code) && slice(code[col::kod], 18, 2) == u"15"; }},
        .take = [](Row row, ConstRow chosen) { row[col::kod] = chosen[col::kod]; }};
}

PickOffer administrators(std::optional<ConstRow> current, bool replaces) {
    return {.request = {.form_voc = "FVoc_Ved",
                        .replaced_code = replaces ? std::optional((*current)[col::ved]) : std::nullopt},
            .take = [](Row row, ConstRow chosen) { row[col::ved] = chosen[col::ved]; }};
}

// `kept` is the other half of the key: the administrators' picker passes `kod`, the income codes'
// picker `ved`.
CodePicker picker_of(PickOffer (*offer)(std::optional<ConstRow>, bool), const ColumnName& kept) {
    return {.offer = [offer](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
                if (!current) return std::nullopt;
                return offer(current, replaces);
            },
            .inherited = {kept, col::str_num}};
}

}  // namespace

FormDescription f_pril1::describe() const {
    ReportColumns columns{
        key_column(col::ved, u"1.ППП", 30).picker(picker_of(administrators, col::kod)),
        key_column(col::kod, u"1.Код дохода по БК", 120).picker(picker_of(income_codes, col::ved)),
    };
    for (int n = 1; n <= 18; ++n) {
        ReportColumn column = amount_column(col::c[n], captions[n - 1]);
        columns.push_back(is_total_column(n) ? std::move(column).read_only() : std::move(column));
    }
    std::vector<PrintColumn> printed{print_code(col::ved, u"ППП"), print_code(col::kod, u"Код дохода по БК", 22)};
    for (int n = 1; n <= 18; ++n) {
        // The remainder picks the part and (n - 1) / 3 the movement: column 6 has remainder 0, the
        // federal part, and 5 / 3 = 1, the receipts.
        const QStringView part = n % 3 == 1 ? u"всего" : n % 3 == 2 ? u"в т.ч. областные" : u"в т.ч. федеральные";
        printed.push_back(print_amount(col::c[n], printed_movements[(n - 1) / 3].toString() + u'|' + part.toString()));
    }
    return {
        .columns = std::move(columns),
        .uni_key = {col::ved, col::kod},
        .dynamic999 = false,
        .members = {.consolidator = consolidator(),
                    .rows = [](ConstRow row) { return is_detail(row) && has_amounts_of_form(row); },
                    .sum_by = {col::ved, col::kod}},
        .saving = {.kont_save =
                       [](ConstRow row) {
                           // Catches a detail row that has amounts but lacks its administrator or
                           // its code. A row without amounts may lack both.
                           return is_detail(row) && (is_blank(row[col::kod]) || is_blank(row[col::ved])) &&
                                  has_amounts_of_form(row);
                       },
                   .refusal = {"Ошибка заполнения КБК", "Прерывание"},
                   .soer = "(ош.КБК)"},
        .prints = {{.templ_name = "f_pril1",
                    .title = "СВЕДЕНИЯ О ДВИЖЕНИИ ДЕНЕЖНЫХ СРЕДСТВ, ПЕРЕДАВАЕМЫХ В ВИДЕ СУБВЕНЦИЙ И СУБСИДИЙ",
                    .okud = "Приложение 1",
                    .sheets = {{.heading = "<TEXT26> <TEXT27>", .columns = std::move(printed)}}}},
    };
}

// A body that consolidates budgets sums its budgets' appendices, and a chief administrator its recipients'; the
// financial body of a local budget calculates its own from the postings.
std::optional<Consolidator> f_pril1::consolidator() const {
    // Only budget funds are consolidated; for any other funding the report has no members to sum.
    if (vbd() != digit_of(Funding::budget)) return std::nullopt;
    switch (context().OrgType()) {
        case OrganisationType::budgets: return Consolidator::budget;
        case OrganisationType::administrator:
        case OrganisationType::chief_administrator: return Consolidator::chief_administrator;
        default: return std::nullopt;
    }
}

// With `voc_adm1` off, a code that begins 0562023 begins 0002023 afterwards. subvention_movements
// writes the same 000 under the same option, so both ways of calculating give matching keys.
QString f_pril1::rewritten(const QString& code) const {
    return ndnk_option(scheme_col::voc_adm1) ? code : overlay(code, 1, u"000");
}

// Codes are rewritten before the summing. Rows of one `ved` whose codes differ only in the
// administrator's places then share a key and become one line; in the other order they would stay
// apart as duplicates.
Calculation f_pril1::from_members() {
    Table rows = members_rows();
    for (Row row : rows) row[col::kod] = rewritten(row[col::kod]);
    // Without members' appendices the consolidated one stays as it is.
    Table sums = summed(rows);
    if (sums.empty()) return {};
    return Calculation::of(sums);
}

Calculation f_pril1::from_postings() {
    const Context& whose = context();
    // Only the budget's own report is calculated here: the organisation's `inn` must equal the
    // budget code. The test for an empty code keeps an empty `inn` from matching it.
    const bool is_budget = vbd() == digit_of(Funding::budget) && whose.OrgType() == OrganisationType::financial_body &&
                           !whose.KodB().isEmpty() && organisation().inn == whose.KodB();
    if (!is_budget) return {};

    const QString& folder = whose.workplace.dfoxusf;
    // `inn` is not among the columns that the movements need, but the filter in `take` reads it.
    const Columns columns = subvention_posting_columns() + Columns{col::inn};
    Postings postings;
    QStringList read;
    // Adds one organisation's postings from one file. A missing file is passed over and stays out
    // of `read`, so the copying on save is given only files that were there.
    const auto take = [&](const QString& file, const QString& inn) {
        if (!file_exists(file)) return;
        postings.append(Postings::read(file, month(), columns).filter({col::inn}, [&](ConstRow posting) {
            return posting[col::inn].trimmed() == inn;
        }));
        read << file;
    };
    take(budget_turnover_file(folder, whose.KodB()), whose.KodB());
    if (!whose.inn().isEmpty()) take(turnover_file(folder, whose.inn()), whose.inn());
    if (postings.empty()) return {};

    // The administrator option is the one that `rewritten` asks, and has to stay so for
    // consolidated and calculated codes to agree.
    Table movements = subvention_movements(
        postings, {.keeps_administrator = ndnk_option(scheme_col::voc_adm1), .by_account_20551 = ndnk_option(voc_324)});
    // Postings can cancel out and leave a code without amounts. Such rows are dropped, and if none
    // remain the result is empty, as it is without postings.
    movements = own_form(movements.filter(has_amounts_of_form));
    movements.fill(col::str_num, 1);
    if (movements.empty()) return {};
    Calculation calculation = Calculation::of(movements);
    calculation.on_save = copies_on_save(read, whose.folder());
    return calculation;
}

// The scheme of 0503127 says whether codes take the chief administrator's code of the settings.
bool f_pril1::takes_chief_administrator_code() const {
    // Without a code in the settings there is nothing to write over the administrator's places,
    // whatever the scheme says.
    if (context().kppp().isEmpty()) return false;
    const Table templ27 = folder().read(u"templ27");
    // Both flags must be set, `voc_adm` in the first row and `voc_adm1` in the first row of
    // section 1; a missing one counts as not set.
    return templ27.first(scheme_col::voc_adm).value_or(false) &&
           templ27.first(scheme_col::voc_adm1, equals(col::rasdel, 1)).value_or(false);
}

Table f_pril1::itog_click(Table rows, const Totals&) {
    // Old total lines are dropped and made anew from the details, so totalling again does not
    // count them twice.
    Table details = rows.filter(is_detail);
    const bool chief_code = takes_chief_administrator_code();
    for (Row row : details) {
        complete_movements(row);
        // A blank code stays blank, so that the check in `kont_save` can still find it. The
        // overlay comes before sum_by, because it can make two codes equal.
        if (chief_code && !is_blank(row[col::kod])) row[col::kod] = overlay(row[col::kod], 1, context().kppp().left(3));
        // The organisation is part of the key below: a row without it would not merge with the
        // others of its administrator and code.
        if (row.value(col::org_id).is_null()) row[col::org_id] = org_id();
    }
    // Each amount of a row is a sum or difference of the others, so adding completed rows keeps
    // totals and closing balances right: closings of 70 and 30 merge into 100.
    details = details.sum_by({col::org_id, col::ved, col::kod});
    details.fill(col::str_num, 1);
    details.fill(col::calc_mark, false);

    Table lines = details;
    // Both kinds of total are taken from `details`, not from `lines`, or the grand total would
    // count the administrators' totals as well.
    lines.append(subtotals(details, {.key = {col::ved}, .label = [](Row total) {
                                         total[col::kod] = administrator_total.toString();
                                         total[col::str_num] = 1;
                                     }}));
    lines.append(subtotals(details, {.label = [](Row total) {
                               // A stand-by key for sorting only: 999 puts the grand total after
                               // administrators with lower codes, and it is blanked again once the
                               // lines are in order.
                               total[col::ved] = "999";
                               total[col::kod] = grand_total.toString();
                               total[col::str_num] = 1;
                           }}));
    // Within an administrator the total follows the codes, since its Cyrillic caption sorts after
    // digits.
    lines = lines.sorted_by({col::org_id, col::ved, col::kod});
    // print_proc relies on this blank: the grand total then belongs to no administrator.
    lines.update(equals(col::kod, grand_total.toString()), [](Row total) { total[col::ved] = ""; });
    return lines;
}

// Takes the codes of saved rows, one row for each, with the amounts that are not `cleared`.
bool f_pril1::carry_from(const Table& saved, const QString& question, const Columns& cleared) {
    // Nothing to carry means no question to the user; a refusal below likewise returns false and
    // leaves the rows as they are.
    if (saved.empty()) return false;
    const Table carried = saved.filter(is_detail).sum_by({col::ved, col::kod});
    if (carried.empty() || !dialogs().confirm({question})) return false;
    Table rows = own_form(carried);
    rows.fill(col::str_num, 1);
    // Carried rows are new ones and must not keep the ids of the saved rows they were made from.
    rows.fill(col::id, 0);
    for (Row row : rows) clear_amounts(row, cleared);
    // The rows are set first, so that run_totals works on them.
    set_rows(rows);
    run_totals();
    return true;
}

void f_pril1::new_templ() {
    // A month that already has saved amounts is left alone.
    if (saved_rows(month()).any(has_amounts_of_form)) return;
    const bool carries_sums = ndnk_option(voc_sum);
    const QString sums = carries_sums ? " с переносом сумм " : "";
    // Without the option only the balance at the start of the year goes on.
    const Columns cleared = carries_sums ? Columns{} : Columns(all_amounts.begin() + 3, all_amounts.end());
    // Months before January give an empty table, which carry_from passes over. In February the
    // quarter's offer would be month -1 and is skipped, while the next one reads January.
    const auto with_amounts = [&](int earlier) {
        return earlier < 1 ? Table() : saved_rows(earlier).filter(has_amounts_of_form);
    };
    // The sources are tried in turn and the first one accepted ends the search. In June the user
    // is offered March, then May, then the other organisations' rows of June.
    if (carry_from(with_amounts(month() - 3), "Сформировать отчет из данных прошлого квартала" + sums + "?", cleared)) {
        return;
    }
    if (carry_from(with_amounts(month() - 1), "Сформировать отчет из данных прошлого месяца" + sums + "?", cleared)) {
        return;
    }
    const Table others = folder().read(form().param_str, {.month = month()}).filter([&](ConstRow row) {
        return row[col::org_id] != org_id() && has_amounts_of_form(row);
    });
    // The other organisations' list of administrators and codes, without their amounts.
    if (carry_from(working_form(others), "Сформировать отчет из данных текущего месяца?", all_amounts)) return;
    // Reached only when each source was empty or declined.
    newstr(std::nullopt, {});
}

// The row that the user is on decides: on one of an administrator's rows only that administrator is printed, named
// in the heading; on the grand total all are, and each total says whose it is. Printed from nowhere in particular,
// the grid's filter decides: one administrator in view is printed as such, several as from the grand total.
Printout f_pril1::print_proc(const Table& shown) const {
    QString ved;
    if (const auto current = pointed_row()) {
        // On the grand total this is empty, because itog_click blanks its `ved`, and so everything
        // is printed.
        ved = (*current)[col::ved].trimmed();
    } else {
        // The grand total's blank `ved` is left out, or a grid with one administrator would seem
        // to hold two.
        const Table administrators =
            shown.filter([](ConstRow row) { return !is_blank(row[col::ved]); }).distinct({col::ved});
        if (administrators.size() == 1) ved = administrators.front()[col::ved].trimmed();
    }
    if (!ved.isEmpty()) {
        // Keeps the administrator's rows and its own total line; the grand total, with a blank
        // `ved`, drops out.
        const Table printed = shown.filter([&](ConstRow row) { return row[col::ved].trimmed() == ved; });
        const QString name = folder()
                                 .read(u"ved_cl")
                                 .first(col::ved_name, [&](ConstRow entry) { return entry[col::ved].trimmed() == ved; })
                                 .value_or(QString());
        // Texts 26 and 27 fill the sheet heading set in `describe`. An administrator that `ved_cl`
        // does not list is printed with its code and no name.
        return {.tables = {printed}, .texts = {{26, ved}, {27, name}}};
    }
    Table printed = shown;
    // With all administrators on paper, the total of 056 reads "ИТОГО по ГРБС 056".
    printed.update(equals(col::kod, administrator_total.toString()), [](Row total) {
        total[col::kod] = administrator_total.toString() + u" по ГРБС "_s + total[col::ved];
    });
    return {.tables = {printed}, .texts = {{26, {}}, {27, {}}}};
}

}  // namespace zelmina

// Appendix 9: the reference that the chief administrator of a region's budget attaches to 0503127. For each expense
// code it shows the payables and receivables from the turnover file beside the appropriations and the cash expenses
// of the saved 0503127.

#include "app/codes.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "calc/totals/expense_subtotals.h"
#include "reports/budget/execution/expense_report.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;

// The index of a column is the number its caption carries on the form: 6 to 10, then 13 to 17.
// Numbers 11 and 12 have no column here, so the jump from unspent to unspent_to_date is deliberate
// numbering and not a slip to close up.
constexpr AmountColumn payables_at_start = col::c[6], appropriated = col::c[7], appropriated_to_date = col::c[8],
                       spent = col::c[9], unspent = col::c[10], unspent_to_date = col::c[13], payables = col::c[14],
                       overdue = col::c[15], receivables_at_start = col::c[16], receivables = col::c[17];
// Summing, clearing, the test for empty lines and the division into thousands run over this list.
// An amount column added to the form has to join it, or those steps pass it by.
const Columns amounts{payables_at_start, appropriated, appropriated_to_date, spent,      unspent, unspent_to_date,
                      payables,          overdue,      receivables_at_start, receivables};
// The grouping key of the calculation, without the administrator. It serves both periods because
// from 2016 eco_st is emptied before the sums are taken, which leaves section, article and kind to
// tell lines apart.
const Columns codes{col::rasd, col::cst, col::vid, col::eco_st};

// The order of the two numbers matters: itog_click sorts by line number within an organisation, so
// 2000000 puts the total above the details at 2000001.
constexpr int total_line = 2000000, detail_line = 2000001;
constexpr FlagColumn voc_otkl{u"voc_otkl"};  // a remaining appropriation is kept where nothing was appropriated
constexpr IntColumn f1272b{u"f1272b"};       // of `ndnk`: 4 the appropriations, 5 the limits of 0503127
constexpr FlagColumn show_flag2{u"show_flag2"};
constexpr ErrorDigit kind_not_of_section{1};
constexpr TextColumn rule_side{u"dk"}, rule_account{u"bch"};  // of `ndnk`

bool has_form_amounts(ConstRow row) {
    return has_amounts(row, amounts);
}

// The calculation and the totals share the work. from_members or from_postings delivers detail
// lines with their amounts; itog_click then throws away old totals, merges equal codes, derives
// the remainders in columns 10 and 13, and builds subtotals, the total line and the red marks. A
// remainder set during the calculation is therefore overwritten there.
class f_pr4 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    KeysystemsSteps keysystems_steps() override;

    Printout print_proc(const Table& shown) const override {
        return {.templ_name = "fpril4", .tables = {printed_expenses(folder(), shown, has_subtotals())}};
    }

    // The appendix is printed in roubles or, on request, in thousands, with one decimal.
    PrintUnits print_units(const PrintUnits& shown) const override {
        // A form already shown in thousands is printed so without asking, and just gets its one
        // decimal. Otherwise the user is asked, and a refusal leaves the shown units untouched.
        if (shown.thousands) return {true, 1};
        const Question question{"Печатать отчет в тыс.руб.?", {}, Answer::yes};
        return context().dialogs().confirm(question) ? PrintUnits{true, 1} : shown;
    }

private:
    int rasdel() const override { return 2; }
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }

    bool from_2016() const { return context().year() >= 2016; }
    bool has_subtotals() const { return option(scheme_col::voc_itog); }
    // The flags of the whole 0503127 as its first line has them; only the subtotals follow its expenses.
    bool first_line_option(const FlagColumn& name) const { return option_of(scheme(), name); }
    // What makes a line unique on the form and in the picker. From 2016 the administrator takes
    // the place that КОСГУ had in the key, so code that compares lines should go through this
    // method and not assume four fixed columns.
    Columns key() const { return from_2016() ? Columns{col::ved, col::rasd, col::cst, col::vid} : codes; }
    Table grouped(const Table& rows) const;
    Table saved_debts(int month, const Columns& kept, const Columns& nonzero) const;
    std::optional<Table> debts_from_postings(Calculation& calculation);
    CodePicker expense_codes() const;
};

const ReportClass<f_pr4> registered("f_pr4");

// A 0503127 line or a posting's expense code as a row of the appendix.
Table empty_lines() {
    // Lines from 0503127 and lines from the postings both start from this structure, which lets
    // from_postings append one to the other and group them together.
    Table rows{text_field(col::rasd, 5), text_field(col::cst, 11), text_field(col::vid, 4), text_field(col::eco_st, 4),
               text_field(col::eco_name, 254)};
    for (const ColumnName& amount : amounts) rows.add_column(amount_field(amount));
    return rows;
}

}  // namespace

FormDescription f_pr4::describe() const {
    // The mark belongs to the whole row and is set at the end of itog_click. Both the section and
    // the kind cells turn red by it, since it is their combination that is not admitted.
    const RowTest wrong_pair = kind_not_of_section;
    const QString article_mask = QString(kolscst, u'N');
    // The comparison relies on the order of the organisation types: those placed before the
    // financial body count here. For funds other than the budget's own, no consolidator is set.
    const bool own_chief = vbd() == digit_of(Funding::budget) && context().OrgType() < OrganisationType::financial_body;
    return {
        .columns =
            {
                key_column(col::eco_name, u"1. Наименование расходов", 254),
                key_column(col::rasd, u"2. Р,Пр", 30).mask(u"9999").picker(expense_codes()).red_if(wrong_pair),
                key_column(col::cst, u"3. ЦСР", 72).mask(article_mask).picker(expense_codes()),
                key_column(col::vid, u"4. ВР", 30).picker(expense_codes()).red_if(wrong_pair),
                key_column(col::eco_st, u"5. КОСГУ", 30).mask(u"999").picker(expense_codes()).shown(!from_2016()),
                amount_column(payables_at_start, u"6. Кредиторская задолженность на 01.01"),
                amount_column(appropriated, u"7. Ассигнования на год"),
                amount_column(appropriated_to_date, u"8. Ассигнования на текущий период"),
                amount_column(spent, u"9. Кассовые расходы"),
                amount_column(unspent, u"10. Остаток ассигнований на год"),
                amount_column(unspent_to_date, u"13. Остаток ассигнований на текущий период"),
                amount_column(payables, u"14. Кредиторская задолженность на отчетную дату"),
                amount_column(overdue, u"15. В том числе просроченная"),
                amount_column(receivables_at_start, u"16. Дебиторская задолженность на 01.01"),
                amount_column(receivables, u"17. Дебиторская задолженность на отчетную дату"),
                hidden_column(col::ved).not_exchanged(),
            },
        .uni_key = key(),
        .candkey = {col::org_id, col::str_num},
        .dynamic999 = false,
        .members = {.consolidator = own_chief ? std::optional(Consolidator::chief_administrator) : std::nullopt,
                    .report_month_only = true,
                    .rows = [](ConstRow row) { return is_detail(row) && has_form_amounts(row); }},
        .prints =
            {{.templ_name = "fpril4",
              .title = "СПРАВКА К ОТЧЕТУ ОБ ИСПОЛНЕНИИ БЮДЖЕТА ГЛАВНОГО РАСПОРЯДИТЕЛЯ СРЕДСТВ ОБЛАСТНОГО БЮДЖЕТА",
              .okud = "Приложение 9",
              .sheets =
                  {{.columns =
                        {print_name(col::eco_name, u"Наименование расходов"), print_code(col::rasd, u"Код по БК|Р,Пр"),
                         print_code(col::cst, u"Код по БК|ЦСР", 12), print_code(col::vid, u"Код по БК|ВР"),
                         numbered(print_amount(payables_at_start, u"Кредиторская задолженность на 01.01"), 6),
                         numbered(print_amount(appropriated, u"Ассигнования|на год"), 7),
                         numbered(print_amount(appropriated_to_date, u"Ассигнования|на текущий период"), 8),
                         numbered(print_amount(spent, u"Кассовые расходы"), 9),
                         numbered(print_amount(unspent, u"Остаток ассигнований|на год"), 10),
                         numbered(print_amount(unspent_to_date, u"Остаток ассигнований|на текущий период"), 13),
                         numbered(print_amount(payables, u"Кредиторская задолженность|на отчетную дату"), 14),
                         numbered(print_amount(overdue, u"Кредиторская задолженность|в т.ч. просроченная"), 15),
                         numbered(print_amount(receivables_at_start, u"Дебиторская задолженность|на 01.01"), 16),
                         numbered(print_amount(receivables, u"Дебиторская задолженность|на отчетную дату"), 17)}}}}},
    };
}

// The picker offers the expense classifier one row for each code without КОСГУ, and puts only the codes chosen in.
CodePicker f_pr4::expense_codes() const {
    const auto offer = [this](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        // A total line has no code of its own to replace, so it gets no offer.
        if (current && is_total(*current)) return std::nullopt;
        PickRequest request{.form_voc = "FVoc_Ras_cl"};
        if (from_2016()) {
            request.rows = folder()
                               .read(u"ras_cl")
                               .distinct({col::ved, col::rasd, col::cst, col::vid})
                               .select({col::ved, col::rasd, col::cst, col::vid, col::calc_mark, col::eco_name});
        }
        // The code to be replaced is the key's parts run together in the key's order. From 2016 a
        // line with "000", "0104", "0020400" and "121" gives "00001040020400121"; before that, the
        // administrator is absent and КОСГУ ends the string.
        if (replaces && current) {
            QString code;
            for (const ColumnName& part : key()) code += (*current)[TextColumn(part)];
            request.replaced_code = code;
        }
        // Just the code and the name are taken from the classifier, so the amounts of a line whose
        // code is replaced stay. From 2016 the offered rows have no КОСГУ column, hence the test
        // before copying it. The classifier's administrator gives way to "000", and the line
        // number and cleared mark make the row a detail that itog_click keeps.
        return PickOffer{.request = std::move(request), .take = [](Row row, ConstRow chosen) {
                             row.assign(chosen, {col::rasd, col::cst, col::vid, col::eco_name});
                             if (chosen.has(col::eco_st)) row[col::eco_st] = chosen[col::eco_st];
                             row[col::ved] = "000";
                             row[col::str_num] = detail_line;
                             row[col::calc_mark] = false;
                         }};
    };
    // The classifier has the codes under their administrators, the appendix's lines under "000": a code is known by
    // its parts without the administrator.
    Columns present_by = key();
    std::erase(present_by, ColumnName(col::ved));
    return {.offer = offer,
            .passes_present = true,
            .present_by = present_by,
            .order = CodePicker::Order::candkey_when_added};
}

// Emptying КОСГУ before the sum is what merges lines that differ in nothing else: from 2016, 100
// under 211 and 30 under 213 of one section, article and kind become a single line of 130.
Table f_pr4::grouped(const Table& rows) const {
    Table lines = rows;
    if (from_2016()) lines.fill(col::eco_st, "");
    return lines.sum_by(codes, amounts);
}

// The row test in describe() lets through members' details with amounts, so their totals and
// subtotals are not counted a second time. Remainders are summed along with the rest, but
// itog_click works them out again from the summed appropriations and expenses.
Calculation f_pr4::from_members() {
    Table rows = members_rows();
    if (from_2016()) rows.fill(col::eco_st, "");
    return Calculation::of(rows.sum_by(codes, amounts));
}

// The saved rows of a month with one of `nonzero`, with only the `kept` amounts.
Table f_pr4::saved_debts(int month, const Columns& kept, const Columns& nonzero) const {
    // January asks for month 0 as its previous month and gets an empty table, so nothing is
    // carried over from the year before.
    Table rows =
        month < 1 ? Table()
                  : saved_rows(month).filter([&](ConstRow row) { return is_detail(row) && has_amounts(row, nonzero); });
    // Rows are chosen by `nonzero` first and cleared afterwards, so a row may stay with its chosen
    // amount set to zero. Clearing matters for the cash expenses: they come from 0503127, and a
    // saved copy would double them in the grouping.
    for (Row row : rows) {
        for (const ColumnName& amount : amounts) {
            if (!contains(kept, amount)) row.set(amount, 0);
        }
    }
    return rows;
}

// Lines are built in layers. The saved 0503127 gives appropriations and expenses; what the
// appendix already has saved for this month is laid over them. If it has nothing, last month's
// opening debts are carried over and the postings are tried. So once the month has saved debts or
// appropriations, a new calculation keeps the saved debts and does not read the postings.
Calculation f_pr4::from_postings() {
    Table lines = empty_lines();
    {
        Table from_127 =
            folder().read(u"kras_127", {.organisations = {{org_id()}}, .month = month()}).filter(is_detail);
        Table summed = from_127.sum_by(codes, {col::plan, col::limit, col::k_fact});
        for (ConstRow line : summed) {
            const Row row = lines.append();
            row.assign(line, codes + Columns{col::eco_name});
            row[appropriated] = line[col::plan];
            row[appropriated_to_date] = line[col::limit];
            row[spent] = line[col::k_fact];
        }
    }
    // A flag that is off means its column is entered by hand in the appendix: it joins `entered`,
    // and the saved figure then outranks the one from 0503127.
    const bool plan_calculated = first_line_option(scheme_col::voc_plan),
               limits_calculated = first_line_option(scheme_col::voc_lim);
    Columns entered;
    if (!plan_calculated) entered.push_back(appropriated);
    if (!limits_calculated) entered.push_back(appropriated_to_date);
    // The entered columns are cleared before the saved rows are added, because grouping sums both.
    // With 500 in 0503127 and 450 saved, the line becomes 0 + 450 = 450; without clearing it would
    // be 950. When nothing is saved this is not called, and the 0503127 figure stands.
    const auto keep_entered = [&](const Table& saved) {
        Table merged = lines;
        for (Row line : merged) clear_amounts(line, entered);
        merged.append(saved);
        return grouped(merged);
    };

    Calculation calculation;
    // Cash expenses are missing from the second list, so saved rows that have nothing but expenses
    // do not count as entered and the postings still get their turn.
    const Table this_month = saved_debts(
        month(), Columns{payables_at_start, payables, overdue, receivables_at_start, receivables} + entered,
        {payables_at_start, appropriated, appropriated_to_date, payables, overdue, receivables_at_start, receivables});
    if (!this_month.empty()) {
        lines = keep_entered(this_month);
    } else {
        // Debts at 01.01 are the same through the year and can be carried from month to month.
        // Debts at the reporting date and overdue ones belong to their own month and are left
        // behind.
        const Table last_month =
            saved_debts(month() - 1, Columns{payables_at_start, receivables_at_start} + entered,
                        {payables_at_start, receivables_at_start, appropriated, appropriated_to_date});
        if (!last_month.empty()) lines = keep_entered(last_month);
        // The postings replace the debts carried or entered, and by the scheme the appropriations too.
        if (const auto debts = debts_from_postings(calculation)) {
            // Clearing has to match what debts_from_postings adds: it fills both appropriation
            // columns under the same voc_plan flag. Clearing more would lose figures, clearing
            // less would count them twice. Overdue debt is not listed because the postings do not
            // yield it.
            for (Row line : lines) {
                clear_amounts(line, {payables_at_start, payables, receivables_at_start, receivables});
                if (plan_calculated) clear_amounts(line, {appropriated, appropriated_to_date});
            }
            lines.append(*debts);
            lines = grouped(lines);
        }
    }
    // Nothing left to report leaves nothing of an earlier calculation.
    const Table result = own_form(lines.filter(has_form_amounts));
    if (result.empty()) return Calculation::of(result);
    // Calculation::of makes a new object, so the save action that debts_from_postings put into the
    // old one is carried across by hand. An empty result has returned before this point and takes
    // no such action with it.
    const auto on_save = calculation.on_save;
    calculation = Calculation::of(result);
    calculation.on_save = on_save;
    return calculation;
}

// The debts, and by the scheme the appropriations, from the organisation's own postings of the month; nothing when it
// has none.
std::optional<Table> f_pr4::debts_from_postings(Calculation& calculation) {
    const Context& whose = context();
    // The turnover file is looked up by the INN of the working context, so it answers for that
    // organisation in its current reporting month and for budget funds. In other cases nothing is
    // returned, and the caller keeps the debts it carried over.
    if (vbd() != digit_of(Funding::budget) || month() != whose.ReportMonth() || whose.inn().isEmpty() ||
        organisation().inn != whose.inn()) {
        return std::nullopt;
    }
    const QString file = turnover_file(whose.workplace.dfoxusf, whose.inn());
    if (!file_exists(file)) return std::nullopt;
    // Postings alike in both accounts and in the codes of both sides are summed into one before
    // the rules are applied. The INN is read for the filter and is not part of the grouping.
    const Columns sides{nd, nk, rasdr, cst, cstv, st, rasdr1, cst1, cstv1, st1};
    const Table postings = Postings::read(file, month(), sides + Columns{col::inn, gsum})
                               .filter({col::inn}, [&](ConstRow row) { return row[col::inn].trimmed() == whose.inn(); })
                               .summed_by(sides);
    if (postings.empty()) return std::nullopt;

    Table found = empty_lines();
    // A call appends a row with one amount filled, even if the code was met before; grouped()
    // later brings the rows of a code together. This is why reductions can be added as plain
    // negative sums.
    const auto add = [&](ConstRow posting, const PostingSide& side, const AmountColumn& column, const Decimal& sum) {
        const Row row = found.append();
        row[col::rasd] = posting[side.section].trimmed();
        row[col::cst] = posting[side.article].trimmed();
        row[col::vid] = posting[side.kind].trimmed();
        row[col::eco_st] = from_2016() ? QString() : slice(posting[side.kosgu], 1, 3).trimmed();
        row[column] = sum;
    };

    if (first_line_option(scheme_col::voc_plan)) {
        const Table rules = folder().read(u"ndnk").filter([](ConstRow rule) {
            return rule[rule_side] == u"д" && !rule.value(f1272b).is_null() && rule[f1272b] != 0;
        });
        for (ConstRow posting : postings) {
            // A posting without a credit account is an opening balance, not a movement of
            // appropriations. The expense code is taken from the debit side if that has a section,
            // otherwise from the credit side; with no section there either, the posting has no
            // line to go to.
            if (is_blank(posting[nk]) || posting[nk].contains(r40103)) continue;
            const PostingSide& side = is_blank(posting[rasdr]) ? credit_side : debit_side;
            if (is_blank(posting[side.section])) continue;
            for (ConstRow rule : rules) {
                // The first character is left out on both sides and the rest is compared as a
                // prefix: a rule for "1503" covers the account "050315211", as "50315211" begins
                // with "503". The loop does not stop at a match, so one posting may serve several
                // rules.
                if (!posting[nd].mid(1).startsWith(rule[rule_account].trimmed().mid(1))) continue;
                // The size of the number picks the column and its sign the direction: a rule with
                // -4 turns a posting of 100 into -100 of yearly appropriations, and one with 5
                // adds 100 to the limits.
                const int kind = std::abs(rule[f1272b]);
                const Decimal sum = rule[f1272b] < 0 ? -posting[gsum] : posting[gsum];
                if (kind == 4) add(posting, side, appropriated, sum);
                if (kind == 5) add(posting, side, appropriated_to_date, sum);
            }
        }
    }

    // The accounts of 0503169, by their synthetic account: payables begin with 3, receivables with 2.
    QSet<QString> payable, receivable;
    for (ConstRow account : folder().read(u"pbchet").filter(equals(show_flag2, true))) {
        // Five characters from the second one: "130211000" gives "30211", which begins with 3 and
        // goes to the payables.
        const QString synthetic = slice(account[col::chet], 2, 5);
        if (synthetic.startsWith(u'3')) payable << synthetic;
        if (synthetic.startsWith(u'2')) receivable << synthetic;
    }
    // Besides the synthetic account, the first character is checked, by string order: with "30211"
    // among the payables, "130211000" is accepted and "230211000" is not.
    const auto on = [](const QSet<QString>& accounts, const QString& account) {
        return !is_blank(account) && account.left(1) <= u"1" && accounts.contains(slice(account, 2, 5));
    };
    // Payables grow on credit and shrink on debit, receivables the other way round. An opening
    // balance, with the opposite account blank, counts in both the opening and the closing column.
    // An opening credit of 100, a credit of 50 and a debit of 120 on a payable give 100 at the
    // start and 30 at the date. The two sides are tested separately, so one posting can change two
    // lines.
    for (ConstRow posting : postings) {
        const Decimal sum = posting[gsum];
        const bool opening_credit = is_blank(posting[nd]), opening_debit = is_blank(posting[nk]);
        if (!is_blank(posting[rasdr1])) {
            if (on(payable, posting[nk])) {
                add(posting, credit_side, payables, sum);
                if (opening_credit) add(posting, credit_side, payables_at_start, sum);
            }
            if (on(receivable, posting[nk])) {
                add(posting, credit_side, receivables, -sum);
                if (opening_credit) add(posting, credit_side, receivables_at_start, -sum);
            }
        }
        if (!is_blank(posting[rasdr])) {
            if (on(payable, posting[nd])) {
                add(posting, debit_side, payables, -sum);
                if (opening_debit) add(posting, debit_side, payables_at_start, -sum);
            }
            if (on(receivable, posting[nd])) {
                add(posting, debit_side, receivables, sum);
                if (opening_debit) add(posting, debit_side, receivables_at_start, sum);
            }
        }
    }

    // Named by the kind of expense, before 2016 by the КОСГУ; a code that the classifier lacks stays out.
    Table debts = grouped(found);
    const bool by_kind = from_2016();
    const Lookup names(by_kind ? folder().read(u"vid_ras") : folder().read(u"eco_cl"),
                       {by_kind ? col::vid : col::eco_st});
    Table named = debts.structure(), dropped = debts.structure();
    for (ConstRow debt : debts) {
        const auto name = names.find({debt[by_kind ? col::vid : col::eco_st]});
        const Row row = name ? named.append(debt) : dropped.append(debt);
        if (name) row[col::eco_name] = (*name)[by_kind ? col::v_name : col::eco_name];
    }
    // The user is told of the codes left out. Even if that is all of them, an empty table is
    // returned and not nullopt, so the caller still clears the carried debts.
    tell_dropped(dropped);
    calculation.on_save = copies_on_save({file}, whose.folder());
    return named;
}

// Keysystems takes the code rows and the total of expenses, without subtotals, in thousands with one decimal.
KeysystemsSteps f_pr4::keysystems_steps() {
    return {{"in thousands", {}, [this](Table rows, KeysystemsExport&) {
                 // A missing code brings a message and does not stop the export.
                 if (context().kppp().isEmpty()) {
                     dialogs().inform(
                         {"В \"Сервисе\" отсутствует код ППП. Приложение 9 будет выгружено с нулевым администратором",
                          "Внимание"});
                 }
                 // The grand total has a blank section, and that is what tells it from the
                 // subtotals removed here.
                 rows.erase_if([](ConstRow row) { return is_total(row) && !is_blank(row[col::rasd]); });
                 for (Row row : rows) {
                     for (const ColumnName& amount : amounts) {
                         // Cells without a decimal value are left as they are. The others are
                         // rounded one by one, the total from its own sum: two lines of 1040 go
                         // out as 1.0 each, and their total of 2080 as 2.1.
                         if (const Decimal* sum = row.value(amount).get_if<Decimal>()) {
                             row.set(amount, (*sum / 1000).rounded(1));
                         }
                     }
                 }
                 return rows;
             }}};
}

Table f_pr4::itog_click(Table rows, const Totals& totals) {
    Table details = rows.filter(is_detail);
    if (from_2016()) details.fill(col::eco_st, "");
    // The sum below groups by organisation, so a newly entered row without one must get it first.
    // Two rows entered with the same code then become one line.
    for (Row row : details) {
        if (row.value(col::org_id).is_null()) row[col::org_id] = org_id();
    }
    details = details.sum_by(Columns{col::org_id} + codes, amounts);
    details.fill(col::str_num, detail_line);
    details.fill(col::calc_mark, false);
    details.update([](ConstRow row) { return !is_blank(row[col::rasd]); }, [](Row row) { row[col::ved] = "000"; });

    const bool keeps_unappropriated = first_line_option(voc_otkl);
    // Where nothing was appropriated, the remainder is normally zero: expenses of 50 against 0
    // would give -50, which stays only if the voc_otkl flag is set. Columns 10 and 13 are judged
    // separately, each by its own appropriation.
    const auto remaining = [&](Row row) {
        row[unspent] = row[appropriated] - row[spent];
        row[unspent_to_date] = row[appropriated_to_date] - row[spent];
        if (keeps_unappropriated) return;
        if (row[appropriated] == 0) row[unspent] = 0;
        if (row[appropriated_to_date] == 0) row[unspent_to_date] = 0;
    };
    for (Row row : details) remaining(row);

    Table lines = details;
    if (has_subtotals()) {
        const ExpenseSubtotals built =
            itog_click2_16(folder(), details, {totals.options.levels, !totals.entry(), totals.options.ks_check});
        tell_dropped(built.dropped);
        lines = built.rows;
        // The subtotals may bring a total without a section; it is removed so that the "Всего"
        // line built below is the single one for its organisation.
        lines.erase_if([](ConstRow row) { return is_total(row) && is_blank(row[col::rasd]); });
    }
    // The total is of the lines that stay: those whose code the classifier lacks have left the form.
    const Table kept = lines.filter(is_detail);
    Table all = details.structure();
    for (ConstRow organisation : kept.distinct({col::org_id})) {
        const Row total = all.append({{col::org_id, organisation[col::org_id]},
                                      {col::month_n, month()},
                                      {col::str_num, total_line},
                                      {col::eco_name, "Всего"},
                                      {col::calc_mark, true}});
        for (ConstRow detail : kept.filter(equals(col::org_id, organisation[col::org_id]))) {
            add_amounts(total, detail, amounts);
        }
        // This must follow the summing, as it replaces the added-up remainders by ones from the
        // total's own columns. With lines of 100 appropriated and 30 spent, and 0 and 20, the
        // lines show 70 and 0, but the total 100 - 50 = 50.
        remaining(total);
    }
    all.append(lines);
    all = all.sorted_by({col::org_id, col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st});
    all.fill(col::id, 0);

    // If the lists needed to check sections against kinds are lacking, the user is told and the
    // finished form goes back without new marks; the amounts do not depend on the check.
    if (const auto lack = lack_of_section_kinds(folder())) {
        tell(*lack);
        return all;
    }
    const SectionKinds pairs(folder(), folder().read(u"pril6").filter(is_detail));
    mark_rows(all, kind_not_of_section, [&](ConstRow row) {
        return is_detail(row) && !pairs.admits(row[col::rasd].trimmed(), row[col::vid].trimmed());
    });
    return all;
}

}  // namespace zelmina

// 0503172, section 3: the analytic detail of the credits granted (data marker 2) and of the debt (3), a line for each
// account, source code, kind of debt instrument, document, repayment date and counterparty, with a subtotal for each
// group of accounts and a grand total. Calculated from the turnover file, or else laid out from the saved sections 1
// and 2 for the user to break down; the totals compare each account and code with those sections.

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "reports/budget/f172/debt_codes.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/last_year_balances.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;
using debt::rasdeln;

constexpr int section = 3, credits = 2, debts = 3, grand_total = 9;
constexpr int most_kept = 14;
constexpr TextColumn instrument{u"c2"}, document{u"c3"}, party_code{u"c8"}, party_name{u"c9"};
constexpr DateColumn document_date{u"c4"}, repayment{u"c7"};
constexpr AmountColumn year_start = c[5], period_end = c[6];
const Columns balances{year_start, period_end};
const Columns detail_key{rasdeln,  col::rasdel,   col::chet, col::kod,  instrument,
                         document, document_date, repayment, party_code};

constexpr ErrorDigit start_differs{2}, end_differs{3};

bool has_balance(ConstRow row) {
    return is_detail(row) && has_amounts(row, balances);
}
bool lacks_texts(ConstRow row) {
    return is_blank(row[instrument]) || is_blank(row[document]) || !QDate(row[document_date]).isValid() ||
           !QDate(row[repayment]).isValid();
}
RowTest missing(const ColumnName& column) {
    return [column](ConstRow row) { return has_balance(row) && row.value(column).is_empty(); };
}

class f_1723 : public creport, public ExchangeHooks {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // Of the first line of section 2: what the consolidation, the picker and the import keep of a code.
    int kept() const { return std::min(debt::section_line(scheme(), 2).kol_zn, most_kept); }
    Table from_sections() const;
    void reconcile(Table& lines) const;
    CodePicker account_picker() const;
    CodePicker code_picker() const;
    CodePicker instrument_picker() const;
};

const ReportClass<f_1723> registered("f_1723");

FormDescription f_1723::describe() const {
    const auto editable = [](const ColumnName& field, QStringView caption, int width) {
        return key_column(field, caption, width).frozen(false).editable();
    };
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 33),
                key_column(col::chet, u"1.Код счета бюджетного учета", 90)
                    .picker(account_picker())
                    .red_if([](ConstRow row) { return has_balance(row) && is_blank(row[col::chet]); }),
                key_column(col::kod, u"1.Код БК", 130).picker(code_picker()).red_if([](ConstRow row) {
                    return has_balance(row) && row[col::kod].trimmed().size() != 20;
                }),
                key_column(instrument, u"2.Вид задолженности (долговой инструмент)", 100)
                    .picker(instrument_picker())
                    .red_if(missing(instrument)),
                editable(document, u"3.Номер документа - основание возникновения задолженности", 80)
                    .red_if(missing(document)),
                editable(document_date, u"4.Дата документа - основание возникновения задолженности", 100)
                    .red_if(missing(document_date)),
                amount_column(year_start, u"5.Остаток на начало года").red_if(start_differs),
                amount_column(period_end, u"6.Остаток на конец периода").red_if(end_differs),
                editable(repayment, u"7.Срок погашения задолженности", 100).red_if(missing(repayment)),
                editable(party_code, u"8.Код контрагента по ИНН/ОКСМ", 100),
                editable(party_name, u"9.Наименование контрагента", 100),
                key_column(rasdeln, u"Раздел отчета", 33).shown(false),
            },
        .uni_key = detail_key,
        .candkey = detail_key,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .same_kind = true},
                    .rows =
                        [](ConstRow row) {
                            const QString code = row[col::kod].trimmed();
                            return row[rasdeln] == section && has_balance(row) && !code.isEmpty() && code != u"Итого";
                        }},
        .saving = {.del_save_kont =
                       [](ConstRow row) {
                           return !has_amounts(row, balances) && (is_blank(row[col::kod]) || lacks_texts(row));
                       },
                   .kont_save =
                       [](ConstRow row) {
                           return has_balance(row) &&
                                  (row[col::kod].trimmed().size() != 20 || lacks_texts(row) || row[col::id] != 0);
                       },
                   .refusal = {"Возможно:\nномера счета нет в разделах 1,2 или\nне заполнены графы     2, 3, 4, 7 "
                               "или\nне совпадает сумма с разделами 1, 2",
                               "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .only_warns = true},
        .prints = {{.templ_name = "f_1723",
                    .title = "СВЕДЕНИЯ О ГОСУДАРСТВЕННОМ (МУНИЦИПАЛЬНОМ) ДОЛГЕ, ПРЕДОСТАВЛЕННЫХ БЮДЖЕТНЫХ КРЕДИТАХ",
                    .okud = "0503172",
                    .header = PrintTemplate::Header::appendix,
                    .sheets = {{.heading = "3. Аналитическая информация",
                                .columns = {print_code(col::chet, u"Код счета бюджетного учета"),
                                            print_code(col::kod, u"Код по БК", 24),
                                            print_name(instrument, u"Вид задолженности (долговой инструмент)"),
                                            print_code(document, u"Документ-основание|номер"),
                                            print_code(document_date, u"Документ-основание|дата"),
                                            print_amount(year_start, u"Остаток|на начало года"),
                                            print_amount(period_end, u"Остаток|на конец отчетного периода"),
                                            print_code(repayment, u"Срок погашения задолженности"),
                                            print_code(party_code, u"Контрагент|код по ИНН/ОКСМ"),
                                            print_name(party_name, u"Контрагент|наименование")}}}}},
    };
}

Calculation f_1723::from_members() {
    Table rows = members_rows().filter(equals(rasdeln, section));
    for (Row row : rows) row[col::kod] = debt::shaped_code(*this, row[col::kod], kept());
    return Calculation::of(own_form(rows.sum_by(detail_key, balances)));
}

// The postings on the accounts of credits (claims, debit balances plus) and of debt (credit balances plus), each
// side of a posting by itself; a posting with one account is the balance it brought into the year.
Calculation f_1723::from_postings() {
    const std::optional<Postings> postings =
        debt::debt_postings(*this, {post::adm, post::adm1, post::ist, post::ist1, post::nd0, post::dd0});
    if (!postings) {
        const Table laid_out = from_sections();
        return laid_out.empty() ? Calculation{} : Calculation::of(own_form(laid_out));
    }
    const debt::SectionLine of_credits = debt::section_line(scheme(), section, credits);
    const debt::SectionLine of_debts = debt::section_line(scheme(), section, debts);
    const QString common = debt::common_part(*this);

    Table lines = rows().structure();
    const Table all = postings->rows({post::nd, post::nk, post::adm, post::adm1, post::ist, post::ist1, post::gsum,
                                      post::nd0, post::dd0, post::n_org});
    for (ConstRow posting : all) {
        const bool turnover = !is_blank(posting[post::nd]) && !is_blank(posting[post::nk]);
        for (const PostingSide& side : both_sides) {
            const QString account = posting[side.account];
            const QString group = slice(account, 2, 3);
            const bool is_credit = !of_credits.accounts.isEmpty() && group == of_credits.accounts;
            const bool is_debt = !of_debts.accounts.isEmpty() && group == of_debts.accounts;
            if (!is_credit && !is_debt) continue;
            const debt::SectionLine& line = is_credit ? of_credits : of_debts;
            const int sign = (side.is_debit() ? 1 : -1) * (is_credit ? 1 : -1);
            const Decimal amount = Decimal(posting[post::gsum]) * sign;
            const QString own = QString(posting[side.administrator]).trimmed();
            const QString source = QString(posting[side.source]).trimmed().left(std::max(line.kol_zn, 0));
            lines.append({{col::org_id, org_id()},
                          {col::month_n, month()},
                          {rasdeln, section},
                          {col::rasdel, is_credit ? credits : debts},
                          {col::chet, debt::synthetic(account)},
                          {col::kod, (common.isEmpty() ? own : common) + source.leftJustified(17, u'0')},
                          {document, posting[post::nd0]},
                          {document_date, posting[post::dd0]},
                          {party_name, posting[post::n_org]},
                          {year_start, turnover ? Decimal() : amount},
                          {period_end, amount}});
        }
    }
    lines = lines.sum_by(Columns{col::org_id, col::month_n} + detail_key + Columns{party_name}, balances);
    lines.erase_if([](ConstRow line) { return !has_amounts(line, balances); });
    return Calculation::of(own_form(lines));
}

// Without postings, each line of the saved sections 1 and 2, to be broken down by document and counterparty.
Table f_1723::from_sections() const {
    Table lines = rows().structure();
    if (!folder().has(u"g_172")) return lines;
    for (ConstRow saved : folder().read(u"g_172", {.organisations = {{org_id()}}, .month = month()})) {
        if (is_total(saved) || !one_of(int(saved[rasdeln]), 1, 2)) continue;
        lines.append({{col::org_id, org_id()},
                      {col::month_n, month()},
                      {rasdeln, section},
                      {col::rasdel, saved[rasdeln] == 1 ? credits : debts},
                      {col::chet, saved[col::chet]},
                      {col::kod, saved[col::kod]},
                      {year_start, saved[c[2]]},
                      {period_end, saved[c[3]]}});
    }
    lines = lines.sum_by(Columns{col::org_id, col::month_n} + detail_key + Columns{party_name}, balances);
    lines.erase_if([](ConstRow line) { return !has_amounts(line, balances); });
    return lines;
}

Table f_1723::itog_click(Table rows, const Totals& totals) {
    const QString chief = debt::chief_part(*this);
    Table lines = rows.filter(is_detail);
    for (Row line : lines) {
        if (totals.entry()) line[col::kod] = debt::normalised_code(line[col::kod]);
        if (!chief.isEmpty() && !is_blank(line[col::kod])) line[col::kod] = with_administrator(line[col::kod], chief);
        // A line that came without its section is this one's, so that the totals and the lines agree.
        if (int(line[rasdeln]) == 0) line[rasdeln] = section;
        line[col::id] = 0;
    }
    lines = lines.sum_by(Columns{col::org_id} + detail_key, balances);
    if (totals.entry()) reconcile(lines);

    const Table details = lines;
    for (const Table& group : details.group_by([](ConstRow row) {
             return Key{row[col::org_id], row[col::rasdel], slice(row[col::chet], 1, 6)};
         })) {
        lines.append({{col::org_id, group.front()[col::org_id]},
                      {col::month_n, group.front()[col::month_n]},
                      {rasdeln, section},
                      {col::rasdel, group.front()[col::rasdel]},
                      {col::chet, slice(group.front()[col::chet], 1, 6) + "000"},
                      {year_start, group.sum(year_start)},
                      {period_end, group.sum(period_end)},
                      {col::calc_mark, true}});
    }
    for (const Table& own : details.group_by({col::org_id})) {
        lines.append({{col::org_id, own.front()[col::org_id]},
                      {col::month_n, own.front()[col::month_n]},
                      {rasdeln, section},
                      {col::rasdel, grand_total},
                      {col::chet, QString("Всего")},
                      {year_start, own.sum(year_start)},
                      {period_end, own.sum(period_end)},
                      {col::calc_mark, true}});
    }
    lines.fill(col::str_num, 1);
    // A subtotal stands after the lines of its accounts, as if its code were all nines.
    return lines.sorted_by([](ConstRow row) {
        return Key{row[col::org_id],   row[col::rasdel],
                   row[col::chet],     is_total(row) ? QString(20, u'9') : QString(row[col::kod]),
                   row[instrument],    row[document],
                   row[document_date], row[repayment],
                   row[party_code]};
    });
}

// Each account and code of this section against the same of sections 1 and 2 of the organisation's month.
void f_1723::reconcile(Table& lines) const {
    std::map<Key, std::pair<Decimal, Decimal>> of_sections, of_this;
    if (folder().has(u"g_172")) {
        for (ConstRow saved : folder().read(u"g_172", {.organisations = {{org_id()}}, .month = month()})) {
            if (is_total(saved) || !one_of(int(saved[rasdeln]), 1, 2)) continue;
            auto& sums = of_sections[Key{saved[col::chet].trimmed(), saved[col::kod].trimmed()}];
            sums.first += saved[c[2]];
            sums.second += saved[c[3]];
        }
    }
    const auto pair_of = [](ConstRow row) { return Key{row[col::chet].trimmed(), row[col::kod].trimmed()}; };
    for (ConstRow line : std::as_const(lines)) {
        auto& sums = of_this[pair_of(line)];
        sums.first += line[year_start];
        sums.second += line[period_end];
    }
    const auto differs = [&](ConstRow line, bool at_start) {
        const auto& own = of_this[pair_of(line)];
        const auto found = of_sections.find(pair_of(line));
        const std::pair<Decimal, Decimal> saved =
            found == of_sections.end() ? std::pair<Decimal, Decimal>{} : found->second;
        return at_start ? own.first != saved.first : own.second != saved.second;
    };
    mark_rows(lines, start_differs, [&](ConstRow line) { return differs(line, true); });
    mark_rows(lines, end_differs, [&](ConstRow line) { return differs(line, false); });
}

// Last December's closing balances, when the user wants them; otherwise the calculation.
void f_1723::new_templ() {
    const QString chief = debt::chief_part(*this);
    std::optional<Table> carried = last_year_balances(
        *this, {.closing = {period_end}, .opening = {year_start}, .administrator = chief.isEmpty() ? "000" : chief});
    if (carried) carried->erase_if([](ConstRow row) { return row[rasdeln] != section; });
    if (carried && !carried->empty() &&
        dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий год?"})) {
        set_rows(own_form(*carried));
        return run_totals();
    }
    take(calculateform());
}

// Another document of the same account and code; the cursor stays where it was.
void f_1723::newstr(std::optional<std::size_t> current, const Columns&) {
    Table lines = rows();
    if (lines.empty() || !current || is_total(lines[*current])) return;
    const Row row = lines.insert(*current + 1);
    row.assign(lines[*current], {col::org_id, col::month_n, rasdeln, col::rasdel, col::str_num, col::calc_mark});
    for (Row line : lines) {
        line[col::str_num] = 1;
        line[rasdeln] = section;
    }
    set_rows(lines);
    focus(*current);
}

// The data marker follows the account: credits on 207, debt on 301.
Table f_1723::import_rows(Table rows, const ImportOptions&) {
    for (Row row : rows) {
        if (is_detail(row) && !is_blank(row[col::kod])) row[col::kod] = debt::shaped_code(*this, row[col::kod], kept());
        if (row[col::chet].contains(u"207")) {
            row[rasdeln] = section;
            row[col::rasdel] = credits;
        }
        if (row[col::chet].contains(u"301")) {
            row[rasdeln] = section;
            row[col::rasdel] = debts;
        }
    }
    return rows;
}

CodePicker f_1723::account_picker() const {
    return {.offer = [this](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                if (!current || is_total(*current) || int((*current)[col::rasdel]) == 0) return std::nullopt;
                const QString groups = debt::section_line(scheme(), 2).accounts;
                Table accounts =
                    folder().read(u"pbchet", {.where = [&](ConstRow account) {
                                      return is_detail(account) &&
                                             (groups.isEmpty() || occurs(slice(account[col::chet], 2, 3), groups));
                                  }});
                for (Row account : accounts) account[col::chet] = vbd() + slice(account[col::chet], 2, 5) + "000";
                return PickOffer{
                    .request = {.form_voc = "FVoc_Chet",
                                .replaced_code = (*current)[col::chet],
                                .rows = accounts.select({col::chet, TextColumn(u"ch_name")}).distinct({col::chet}),
                                .shown = {col::chet, TextColumn(u"ch_name")}},
                    .take = [](Row row, ConstRow chosen) { row[col::chet] = chosen[col::chet]; }};
            },
            .added = CodePicker::Added::none,
            .order = CodePicker::Order::candkey};
}

// Source codes of the groups of credits on a credit line with an account, of debt otherwise.
CodePicker f_1723::code_picker() const {
    return {.offer = [this](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                if (!current || is_total(*current) || int((*current)[col::rasdel]) == 0) return std::nullopt;
                const bool of_credits = (*current)[col::rasdel] == credits && !is_blank((*current)[col::chet]);
                const QString groups = debt::section_line(scheme(), section, of_credits ? credits : debts).code_groups;
                Table codes =
                    folder().read(u"ist_fin", {.where = [&](ConstRow source) {
                                      return is_detail(source) &&
                                             (groups.isEmpty() || occurs(slice(source[col::kod], 18, 3), groups));
                                  }});
                return PickOffer{.request = {.form_voc = "FVoc_Ist",
                                             .replaced_code = (*current)[col::kod],
                                             .rows = codes,
                                             .shown = {col::kod, col::k_name}},
                                 .take = [this](Row row, ConstRow chosen) {
                                     const QString code = QString(chosen[col::kod]).trimmed();
                                     const QString chief = debt::chief_part(*this);
                                     const QString shaped = code.left(3).leftJustified(3, u'0') +
                                                            code.mid(3, kept()).leftJustified(17, u'0');
                                     row[col::kod] = chief.isEmpty() ? shaped : with_administrator(shaped, chief);
                                 }};
            },
            .added = CodePicker::Added::none,
            .order = CodePicker::Order::candkey};
}

CodePicker f_1723::instrument_picker() const {
    return {.offer = [this](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                if (!current || is_total(*current) || int((*current)[col::rasdel]) == 0) return std::nullopt;
                return PickOffer{.request = {.form_voc = "FKlas_172",
                                             .replaced_code = (*current)[instrument],
                                             .rows = folder().read(u"klas172", {.where = is_detail}),
                                             .shown = {col::k_name}},
                                 .take = [](Row row, ConstRow chosen) { row[instrument] = chosen[col::k_name]; }};
            },
            .added = CodePicker::Added::none};
}

}  // namespace
}  // namespace zelmina

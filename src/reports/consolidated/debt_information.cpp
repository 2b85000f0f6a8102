// 0503372, the consolidated information on the state (municipal) debt of a budget and on the credits it has granted:
// the members' 0503172 of the month, account by account, less what the members lent and owe each other as their
// 0503125 declares it (section 1 the credits granted, 2 the debt, 3 its documents, 4 the guarantees).

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/settlements.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using namespace settlement_col;

constexpr IntColumn rasdeln{u"rasdeln"};  // the section of the form
constexpr AmountColumn start_change{u"f_1250"}, end_change{u"f_125"};
constexpr TextColumn filtt{u"filtt"};  // of the members' scheme: the account groups that the picker offers

constexpr int data_line = 3, total_line = 9;

// The members' saved rows of a table and month: every organisation but the consolidating one whose kind of support
// is the budget's own, whatever its `krn`.
Table members_of_budget(const creport& report, QStringView table, const RowTest& where) {
    const QString budget_activity = SupportKinds(report.context().folder()).b_plat_mark();
    std::vector<int> members;
    for (const Organisation& member : Organisations(report.context().folder()).all()) {
        if (member.id != report.org_id() && member.plat_mark.trimmed() == budget_activity) members.push_back(member.id);
    }
    return report.context().folder().read(table, {.organisations = members, .month = report.month(), .where = where});
}

// The settlements within the budget on the accounts that the mapping columns name, booked to the account that the
// mapping names unless it holds "000". Its sign and its tail are not read here. A 0503125 account that two columns
// map counts twice.
Table debt_settlements(const creport& report, std::initializer_list<TextColumn> mappings) {
    Table rows;
    for (const TextColumn& mapping : mappings) {
        Table mapped = mapped_settlements(report.context(), report.organisation(), report.month(),
                                          {.mapping = mapping,
                                           .parties = SettlementRule::Parties::of_own_budget,
                                           .needs_correspondent = false,
                                           .follows_voc_0 = false});
        for (Row row : mapped) {
            const QString account = row[col::chet].trimmed();
            row[col::chet] = slice(ExclusionMapping::of(row).target(account), 1, 6) + "000";
        }
        if (rows.columns().empty())
            rows = mapped;
        else
            rows.append(mapped);
    }
    return rows.filter([](ConstRow row) { return row[debit] != 0 || row[credit] != 0; });
}

// What an account's settlements take off its balances at the end of the period and at the start of the year. Those
// without a correspondent account are balances; those with one are turnovers, which the start of the year lacks.
struct Parts {
    Decimal closing, opening;
};
Parts parts_of(const Table& settlements, int sign, bool zero_is_no_correspondent) {
    Decimal balance, turnover;
    for (ConstRow row : settlements) {
        const QString correspondent = row[korrch].trimmed();
        const bool has_correspondent =
            !correspondent.isEmpty() && !(zero_is_no_correspondent && correspondent.toLongLong() == 0);
        const Decimal net = (row[debit] - row[credit]) * sign;
        if (has_correspondent)
            turnover -= net;
        else
            balance += net;
    }
    return {balance, turnover + balance};
}

ErrorDigit turned_negative_at_start{1}, turned_negative_at_end{2};

// Sections 1 and 2: one line for each account.
template <int section>
class DebtBalances : public creport {
public:
    using creport::creport;

private:
    // Credits granted are claims, debit balances; the debt is a liability, a credit balance.
    static constexpr int sign = section == 1 ? 1 : -1;
    static constexpr AmountColumn at_start = c[2], at_end = c[3];

    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    CodePicker account_picker() const;
};

const ReportClass<DebtBalances<1>> credits_granted("k_3721");
const ReportClass<DebtBalances<2>> debt_sums("k_3722");

template <int section>
FormDescription DebtBalances<section>::describe() const {
    const auto turned = [](const AmountColumn& balance, const AmountColumn& change) {
        return [=](ConstRow row) { return row[change] != 0 && row[balance] < 0; };
    };
    FormDescription form{
        .columns =
            {
                key_column(col::chet, u"1.Код счета бюджетного учета", 90).picker(account_picker()),
                key_column(col::kod, u"1.Код БК", 130),
                amount_column(at_start, u"2.Остаток на начало года").red_if(turned_negative_at_start),
                amount_column(at_end, u"3.Остаток на конец периода").red_if(turned_negative_at_end),
                amount_column(start_change, u"2.Изменено по ф.0503125 гр.2")
                    .read_only()
                    .not_exchanged()
                    .red_if(turned(at_start, start_change)),
                amount_column(end_change, u"3.Изменено по ф.0503125 гр.3")
                    .read_only()
                    .not_exchanged()
                    .red_if(turned(at_end, end_change)),
                hidden_column(rasdeln),
                hidden_column(col::rasdel),
            },
        .uni_key = {rasdeln, col::rasdel, col::chet},
        .candkey = {rasdeln, col::rasdel, col::chet},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::budget},
        .saving = {.del_save_kont =
                       [](ConstRow row) {
                           return !has_amounts(row, {at_start, at_end}) && row[col::chet].trimmed().isEmpty();
                       }},
        .prints = {{.templ_name = section == 1 ? "f_3721" : "f_3722",
                    .title = "СВЕДЕНИЯ О ГОСУДАРСТВЕННОМ (МУНИЦИПАЛЬНОМ) ДОЛГЕ, ПРЕДОСТАВЛЕННЫХ БЮДЖЕТНЫХ КРЕДИТАХ",
                    .okud = "0503372",
                    .sheets = {{.heading = section == 1
                                               ? "1. Предоставленные бюджетные кредиты"
                                               : "2. Сведения о суммах государственного (муниципального) долга",
                                // The account's column is the widest, so that the page's spare room goes to it:
                                // the names of the organisation and of the budget stand above it.
                                .columns = {print_code(col::chet, u"Код счета бюджетного учета", 16),
                                            print_amount(at_start, u"Остаток|на начало года"),
                                            print_amount(at_end, u"Остаток|на конец отчетного периода")}}}}},
    };
    form.columns = without_consolidation(std::move(form.columns));
    return form;
}

// Accounts of the chart under the report's digit and without their КОСГУ, of the groups that the members' scheme
// lists for the section.
template <int section>
CodePicker DebtBalances<section>::account_picker() const {
    const auto offer = [this](std::optional<ConstRow>, bool) -> std::optional<PickOffer> {
        const Table scheme72 = folder().has(u"templ72") ? folder().read(u"templ72") : Table();
        const QString groups =
            scheme72.empty() ? QString() : scheme72.first(filtt, equals(rasdeln, section)).value_or(QString());
        Table accounts =
            folder().read(u"pbchet", {.where = [&](ConstRow account) {
                              return is_detail(account) &&
                                     (groups.trimmed().isEmpty() || occurs(slice(account[col::chet], 2, 3), groups));
                          }});
        for (Row account : accounts) account[col::chet] = vbd() + slice(account[col::chet], 2, 5) + "000";
        return PickOffer{.request = {.form_voc = "FVoc_Chet", .rows = accounts.distinct({col::chet})},
                         .take = [](Row row, ConstRow chosen) {
                             row[col::chet] = chosen[col::chet];
                             row[rasdeln] = section;
                             // A line whose account is replaced stays in the members' data section that it stands
                             // in; a new one is of entered data.
                             if (row[col::rasdel] == 0) row[col::rasdel] = data_line;
                             row[col::str_num] = 1;
                         }};
    };
    return {.offer = offer, .added = CodePicker::Added::at_end};
}

template <int section>
Calculation DebtBalances<section>::from_members() {
    Table lines = working_form(members_of_budget(*this, u"g_172", [](ConstRow row) {
        return row[rasdeln] == section && !row[col::calc_mark] && (row[at_start] != 0 || row[at_end] != 0);
    }));
    // The credits granted are all entered data; the debt keeps its members' sections apart.
    if (section == 1) lines.fill(col::rasdel, data_line);
    lines = lines.sum_by({col::rasdel, col::chet}, {at_start, at_end});

    // An account's exclusion lowers its balances once, on the first of its lines: the debt that the members keep
    // apart by its section is one debt to the other budgets.
    const Table settlements = debt_settlements(*this, {section == 1 ? z_3721 : z_372});
    for (const Table& of_account : settlements.group_by({col::chet})) {
        const Parts parts = parts_of(of_account, sign, section == 2);
        const QString account = of_account.front()[col::chet].trimmed();
        const auto first = lines.find([&](ConstRow line) { return line[col::chet].trimmed() == account; });
        if (!first) continue;
        Row line = lines[first->index()];
        line[end_change] = -parts.closing;
        line[start_change] = -parts.opening;
    }
    for (Row line : lines) {
        line[at_end] += line[end_change];
        line[at_start] += line[start_change];
        line[rasdeln] = section;
        line[col::kod] = QString();
    }
    return Calculation::of(own_form(lines));
}

template <int section>
Table DebtBalances<section>::itog_click(Table rows, const Totals& totals) {
    Table lines = rows.filter(is_detail);
    for (Row line : lines) {
        if (totals.entry() && !line[col::chet].trimmed().isEmpty())
            line[col::chet] = overlay(line[col::chet], 1, vbd());
    }
    lines = lines.sum_by({col::org_id, col::rasdel, col::chet, col::kod}, {at_start, at_end, start_change, end_change});
    for (const Table& own : Table(lines).group_by({col::org_id})) {
        lines.append({{col::org_id, own.front()[col::org_id]},
                      {col::month_n, own.front()[col::month_n]},
                      {rasdeln, section},
                      {col::rasdel, total_line},
                      {col::chet, QString("Всего")},
                      {at_start, own.sum(at_start)},
                      {at_end, own.sum(at_end)},
                      {col::calc_mark, true}});
    }
    lines.fill(col::str_num, 1);
    lines.fill(rasdeln, section);
    lines = lines.sorted_by({col::org_id, col::calc_mark, col::chet, col::kod});
    mark_rows(lines, turned_negative_at_start,
              [](ConstRow row) { return row[start_change] != 0 && row[at_start] < 0; });
    mark_rows(lines, turned_negative_at_end, [](ConstRow row) { return row[end_change] != 0 && row[at_end] < 0; });
    // The accountant is taken to the first line that is wrong, else to the top of the form.
    const auto wrong = lines.find([](ConstRow row) { return row[col::id] != 0; });
    focus(wrong ? wrong->index() : 0);
    return lines;
}

// Section 3: a line for each document of the debt.
constexpr TextColumn kind_of_debt{u"c2"}, document{u"c3"}, party_code{u"c8"}, party_name{u"c9"};
constexpr ColumnName document_date{u"c4"}, maturity{u"c7"};
constexpr AmountColumn doc_start = c[5], doc_end = c[6];

const Columns document_key{col::rasdel, col::chet,     col::kod, kind_of_debt,
                           document,    document_date, maturity, party_code};

constexpr ErrorDigit start_differs{2}, end_differs{3}, start_turned{5}, end_turned{6};

bool is_blank_value(ConstRow row, const ColumnName& column) {
    return row.value(column).is_empty();
}

class DebtDocuments : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
};

const ReportClass<DebtDocuments> debt_documents("k_3723");

// "+" adds another document of the current one's debt: the same account, kind of debt, document, dates and
// counterparty, with its balances to be typed. It keeps the section of the form, without which the totals would
// drop it, and the cursor stays where it was.
void DebtDocuments::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (!current || rows().empty() || rows()[*current][col::calc_mark]) return;
    creport::newstr(current, copied + Columns{col::org_id, col::month_n, rasdeln} + document_key + Columns{party_name});
    focus(*current);
}

FormDescription DebtDocuments::describe() const {
    const auto has_balance = [](ConstRow row) { return is_detail(row) && has_amounts(row, {doc_start, doc_end}); };
    const auto incomplete = [=](ConstRow row) {
        return has_balance(row) && (row[col::chet].trimmed().size() < 9 || is_blank_value(row, kind_of_debt) ||
                                    is_blank_value(row, document) || is_blank_value(row, document_date) ||
                                    is_blank_value(row, maturity) || row[col::id] != 0);
    };
    FormDescription form{
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 33),
                key_column(col::chet, u"1.Код счета бюджетного учета", 90),
                key_column(col::kod, u"1.Код БК", 130),
                // The kinds of debt and the counterparties' names are long: narrow, they would make each document a
                // tall row.
                key_column(kind_of_debt, u"2.Вид задолженности (долговой инструмент)", 220).wrapped(),
                plain_column(document, u"3.Номер документа - основание возникновения задолженности", 80),
                plain_column(document_date, u"4.Дата документа - основание возникновения задолженности", 100),
                amount_column(doc_start, u"5.Остаток на начало года").red_if([](ConstRow row) {
                    return start_differs(row) || start_turned(row);
                }),
                amount_column(doc_end, u"6.Остаток на конец периода").red_if([](ConstRow row) {
                    return end_differs(row) || end_turned(row);
                }),
                plain_column(maturity, u"7.Срок погашения задолженности", 100).red_if([=](ConstRow row) {
                    return has_balance(row) && is_blank_value(row, maturity);
                }),
                plain_column(party_code, u"8.Код контрагента по ОКПО", 100),
                plain_column(party_name, u"9.Наименование контрагента", 200).wrapped(),
                amount_column(start_change, u"5.Изменено по ф.0503125 гр.5")
                    .read_only()
                    .not_exchanged()
                    .red_if(start_turned),
                amount_column(end_change, u"6.Изменено по ф.0503125 гр.6")
                    .read_only()
                    .not_exchanged()
                    .red_if(end_turned),
                hidden_column(rasdeln),
            },
        .uni_key = Columns{rasdeln} + document_key,
        .candkey = Columns{rasdeln} + document_key,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::budget},
        .saving = {.del_save_kont =
                       [](ConstRow row) {
                           return !has_amounts(row, {doc_start, doc_end}) &&
                                  (row[col::chet].trimmed().isEmpty() || is_blank_value(row, kind_of_debt) ||
                                   is_blank_value(row, document) || is_blank_value(row, document_date) ||
                                   is_blank_value(row, maturity));
                       },
                   .kont_save = incomplete,
                   .refusal = {"Возможно:\nномера счета нет в разделах 1,2 или\nне заполнены графы     2, 3, 4, 7 или\n"
                               "не совпадает сумма с разделами 1, 2",
                               "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .only_warns = true},
        .prints = {{.templ_name = "f_3723",
                    .title = "СВЕДЕНИЯ О ГОСУДАРСТВЕННОМ (МУНИЦИПАЛЬНОМ) ДОЛГЕ, ПРЕДОСТАВЛЕННЫХ БЮДЖЕТНЫХ КРЕДИТАХ",
                    .okud = "0503372",
                    .sheets = {{.heading = "3. Аналитическая информация",
                                .columns = {print_code(col::chet, u"Код счета бюджетного учета"),
                                            print_name(kind_of_debt, u"Вид задолженности (долговой инструмент)", 24),
                                            print_code(document, u"Документ - основание|номер", 12),
                                            print_code(document_date, u"Документ - основание|дата"),
                                            print_amount(doc_start, u"Остаток|на начало года"),
                                            print_amount(doc_end, u"Остаток|на конец отчетного периода"),
                                            print_code(maturity, u"Срок погашения"),
                                            print_code(party_code, u"Контрагент|код по ОКПО"),
                                            print_name(party_name, u"Контрагент|наименование", 24)}}}}},
    };
    form.columns = without_consolidation(std::move(form.columns));
    return form;
}

Calculation DebtDocuments::from_members() {
    Table documents = working_form(members_of_budget(*this, u"g3_172", [](ConstRow row) {
        return row[rasdeln] == 3 && !row[col::calc_mark] && (row[doc_start] != 0 || row[doc_end] != 0) &&
               !row[col::kod].trimmed().isEmpty() && row[col::chet].trimmed() != u"Итого";
    }));
    documents = documents.sum_by(Columns{col::org_id} + document_key, {doc_start, doc_end});

    // Each member's exclusion on an account lowers its balance on that account once, on the first of its documents:
    // a member with two documents owes the other budgets no more for that.
    const Table settlements = debt_settlements(*this, {z_372, z_3721});
    for (const Table& of_member : settlements.group_by({col::org_id, col::chet})) {
        const Parts parts = parts_of(of_member, 1, false);
        const int member = of_member.front()[col::org_id];
        const QString account = of_member.front()[col::chet].trimmed();
        const auto first = documents.find(
            [&](ConstRow row) { return row[col::org_id] == member && row[col::chet].trimmed() == account; });
        if (!first) continue;
        Row row = documents[first->index()];
        row[end_change] = -abs(parts.closing);
        row[start_change] = -abs(parts.opening);
    }
    for (Row row : documents) {
        row[doc_end] += row[end_change];
        row[doc_start] += row[start_change];
        row[col::kod] = QString();
    }
    documents = documents.sum_by(document_key, {doc_start, doc_end, start_change, end_change});
    documents.fill(rasdeln, 3);
    return Calculation::of(own_form(documents));
}

Table DebtDocuments::itog_click(Table rows, const Totals& totals) {
    Table lines = rows.filter([](ConstRow row) { return is_detail(row) && row[rasdeln] != 0; });
    for (Row line : lines) {
        if (totals.entry() && line[col::chet].trimmed().size() == 9)
            line[col::chet] = overlay(line[col::chet], 1, vbd());
    }
    lines = lines.sum_by(Columns{col::org_id, rasdeln} + document_key, {doc_start, doc_end, start_change, end_change});
    for (const Table& own : Table(lines).group_by({col::org_id})) {
        lines.append({{col::org_id, own.front()[col::org_id]},
                      {col::month_n, own.front()[col::month_n]},
                      {rasdeln, 3},
                      {col::rasdel, total_line},
                      {col::chet, QString("Всего")},
                      {doc_start, own.sum(doc_start)},
                      {doc_end, own.sum(doc_end)},
                      {col::calc_mark, true}});
    }
    lines.fill(col::str_num, 1);
    lines = lines.sorted_by({col::org_id, rasdeln, col::calc_mark, col::rasdel, col::chet, col::kod, kind_of_debt,
                             document, document_date, maturity, party_code});

    // The documents of an account add up to its balances in sections 1 and 2, and the total to theirs.
    if (totals.entry()) {
        const Table saved =
            folder().read(u"g_372", {.organisations = {{org_id()}}, .month = month(), .where = [](ConstRow row) {
                                         return one_of(row[rasdeln], 1, 2);
                                     }});
        const auto key_of = [](ConstRow row) { return Key{row[col::chet].trimmed(), row[col::kod].trimmed()}; };
        const Table expected = saved.sum_by(key_of, {c[2], c[3]});
        for (const Table& group : Table(lines).group_by(key_of)) {
            const auto balances = expected.find([&](ConstRow row) { return key_of(row) == key_of(group.front()); });
            const Decimal opening = balances ? Decimal((*balances)[c[2]]) : Decimal();
            const Decimal closing = balances ? Decimal((*balances)[c[3]]) : Decimal();
            const bool opening_differs = group.sum(doc_start) != opening,
                       closing_differs = group.sum(doc_end) != closing;
            for (Row line : lines) {
                if (key_of(line) != key_of(group.front())) continue;
                if (opening_differs) line[col::id] = line[col::id] * 10 + start_differs.digit;
                if (closing_differs) line[col::id] = line[col::id] * 10 + end_differs.digit;
            }
        }
    }
    mark_rows(lines, start_turned, [](ConstRow row) { return row[start_change] != 0 && row[doc_start] < 0; });
    mark_rows(lines, end_turned, [](ConstRow row) { return row[end_change] != 0 && row[doc_end] < 0; });
    // The accountant is taken to the first line that is wrong, else to the top of the form.
    const auto wrong = lines.find([](ConstRow row) { return row[col::id] != 0; });
    focus(wrong ? wrong->index() : 0);
    return lines;
}

// Section 4: the members' guarantees, each as it is.
constexpr TextColumn principal{u"c1"}, principal_code{u"c2"};
constexpr AmountColumn guaranteed = c[3], with_recourse = c[4];
constexpr ColumnName guarantee_end{u"c5"};

class Guarantees : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override {
        FormDescription form{
            .columns =
                {
                    plain_column(principal, u"1.Наименование принципала", 260),
                    plain_column(principal_code, u"2.Код принципала по ОКПО", 100),
                    amount_column(guaranteed, u"3.Сумма всего"),
                    amount_column(with_recourse, u"4.Из них с правом регрессного требования"),
                    plain_column(guarantee_end, u"5.Дата окончания действия гарантии", 100),
                    hidden_column(rasdeln),
                },
            .uni_key = {rasdeln, col::rasdel, principal, guarantee_end},
            .candkey = {rasdeln, col::rasdel, principal, guarantee_end},
            .dynamic999 = false,
            .members = {.consolidator = Consolidator::budget},
            .prints = {{.templ_name = "f_3724",
                        .title = "СВЕДЕНИЯ О ГОСУДАРСТВЕННОМ (МУНИЦИПАЛЬНОМ) ДОЛГЕ, ПРЕДОСТАВЛЕННЫХ БЮДЖЕТНЫХ КРЕДИТАХ",
                        .okud = "0503372",
                        .sheets = {{.heading = "4. Государственные (муниципальные) гарантии",
                                    .columns = {print_name(principal, u"Наименование принципала", 30),
                                                print_code(principal_code, u"Код принципала по ОКПО"),
                                                print_amount(guaranteed, u"Сумма|всего"),
                                                print_amount(with_recourse,
                                                             u"Сумма|из них с правом регрессного требования"),
                                                print_code(guarantee_end, u"Дата окончания действия гарантии")}}}}},
        };
        form.columns = without_consolidation(std::move(form.columns));
        return form;
    }
    // Every guarantee is its own line, even of one principal and date.
    Calculation from_members() override {
        Table guarantees = members_of_budget(*this, u"g4_172", [](ConstRow row) {
            return row[rasdeln] == 4 && !row[col::calc_mark] && (row[guaranteed] != 0 || row[with_recourse] != 0);
        });
        for (Row row : guarantees) {
            row[principal_code] = QString();
            row[col::rasdel] = 0;
        }
        return Calculation::of(own_form(guarantees));
    }
    Table itog_click(Table rows, const Totals&) override { return rows; }
};

const ReportClass<Guarantees> guarantees("k_3724");

}  // namespace
}  // namespace zelmina

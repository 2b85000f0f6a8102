// 0503771: the columns, the calculation from postings, the totals and new rows.

#include "reports/institutions/f771/f771.h"

#include "app/lookups.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "reports/budget/f175/obligation_lines.h"
#include "reports/engine/account_number.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"

namespace zelmina::f771 {
namespace {

using namespace post;

const ReportClass<b_771> registered("b_771");

// Has the full 20 characters, so a row without a real code still passes the length check.
const QString no_code(20, u'0');
constexpr ErrorDigit incomplete_code{3};

// Checks, the carrying over of completed rows and the members' sums go by this, so a new row is
// not reported as faulty until it has an amount.
bool is_entered(ConstRow row) {
    return is_detail(row) && !row[amount].is_zero();
}

// A code of 17 characters after its administrator, of which the scheme keeps the first.
QString cut(const QString& code, int kept) {
    // With 4 kept, 07020000000000244 becomes 0702 and thirteen zeros. An empty code stays empty
    // instead of turning into zeros: from_postings tells by this that a side names no source.
    return code.isEmpty() ? code : code.left(kept).leftJustified(17, u'0');
}

// Lets one loop body read either side of a posting; the sign is 1 for debit and -1 for credit.
struct Side {
    const PostingSide& side;
    int sign;
};

}  // namespace

// A section that the scheme does not list keeps 0 characters, so its codes become zeros after the
// administrator.
int b_771::kept_characters(int section) const {
    return scheme().first(scheme_col::kol_zn, equals(col::rasdel, section)).value_or(0);
}

// When false, from_postings and itog_click put twenty zeros in place of every code, and the length
// check is left out.
bool b_771::keeps_codes() const {
    return option(scheme_col::voc_bk);
}

QString b_771::account_groups() const {
    return scheme().first(scheme_col::filtt).value_or(QString()).trimmed();
}

// Ties the columns to their pickers, keys, checks and print layout. Empty fields are only coloured
// red while the user types; the refusal on saving rests on the conditions in the saving part.
FormDescription b_771::describe() const {
    const auto lacks = [](const TextColumn& column) {
        // The column is captured by value, because the returned check outlives this call.
        return [column](ConstRow row) { return is_entered(row) && row[column].isEmpty(); };
    };
    // The code is checked as it stands, before the totals mark it: a row given an amount shows at once what it lacks.
    const auto has_short_code = [](ConstRow row) { return is_entered(row) && row[col::kod].trimmed().size() != 20; };
    // The first digit, the kind of support, is left free, so 420451000 and 520451000 are both
    // coloured. Group totals end in four zeros and never match.
    const auto is_investment_in_institutions = [](ConstRow row) {
        return !row[amount].is_zero() && row[col::chet].trimmed().endsWith(u"20451000");
    };
    FormDescription form{
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 33),
                key_column(col::chet, u"1.Код счета бюджетного учета", 90).picker().red_if(lacks(col::chet)),
                key_column(col::kod, u"1.Код БК", 130).picker().red_if(has_short_code),
                amount_column(amount, u"2.Сумма,руб.").red_if(is_investment_in_institutions),
                key_column(kind_name, u"3.Вид финансового вложения", 150).picker(),
                key_column(kind_code, u"4.Код финансового вложения", 100).picker().red_if(lacks(kind_code)),
                key_column(okpo, u"5.Код по ОКПО", 100).frozen(false).editable().red_if(lacks(okpo)),
                key_column(issuer, u"6.Наименование эмитента", 180).frozen(false).editable(),
            },
        .uni_key = {col::str_num, col::rasdel, col::chet, col::kod, kind_code, okpo},
        .candkey = {col::org_id, col::str_num, col::rasdel, col::chet, col::kod, kind_code, okpo},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .same_kind = true, .listed_only = true},
                    .rows = [](ConstRow row) { return is_entered(row) && !row[col::kod].isEmpty(); },
                    .sum_by = {col::rasdel, col::chet, col::kod, kind_code, okpo},
                    .summed = {amount}},
        .saving = {.kont_save =
                       [](ConstRow row) {
                           // The last test reads the mark that itog_click sets, so a report
                           // excused from marking there is not refused for short codes.
                           return is_entered(row) &&
                                  (row[kind_code].isEmpty() || row[okpo].isEmpty() || incomplete_code(row));
                       },
                   .refusal = {"Не заполнен номер счета или\nне заполнен код финансового вложения или\n"
                               "не заполнен код по ОКПО",
                               "Прерывание"},
                   .soer = "(ош.Граф)",
                   // The short codes are those that fresh totals mark, not what the last totals found.
                   .checks_totals = true,
                   .saves_in_batch = true},
        .prints = {{.templ_name = "f_771",
                    .title = "СВЕДЕНИЯ о финансовых вложениях учреждения",
                    .okud = "0503771",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.columns = {account_number_column(), print_amount(amount, u"Сумма, руб."),
                                            print_name(kind_name, u"Вид финансового вложения", 30),
                                            print_code(kind_code, u"Код финансового вложения", 12),
                                            print_code(okpo, u"Код по ОКПО", 12),
                                            print_name(issuer, u"Наименование эмитента", 36)}}}}},
    };
    // Runs once the columns are complete, since each picker is built for the field of its own
    // column.
    for (ReportColumn& column : form.columns) {
        if (column.has_picker) column.code_picker = picker(column.field);
    }
    return form;
}

// The balance of each account of the groups, by code and counterparty: what came in less what went out; a month without
// postings on them has no investments. The kind of investment and the issuer's code, which no posting gives, stay as
// the user completed them on the row of the same account and code, of several such the one of the same issuer.
Calculation b_771::from_postings() {
    // Filters the month's postings, sums them, turns each side on an admitted account into a
    // signed row, and sums these into balances. Only then are the user's own columns brought over
    // from the present rows.
    const QString& inn = organisation().inn;
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    // Without a turnover file the result is a default Calculation, not one made from an empty
    // table as for a month without postings.
    if (!file_exists(file)) return {};

    const QString groups = account_groups();
    const auto in_groups = [&](const QString& account) {
        return !account.isEmpty() && occurs(slice(account, 2, 3), groups);
    };
    // One side within the groups is enough to keep a posting here; the loop below tests each side
    // again on its own.
    const Postings postings = Postings::read(file, month()).filter({col::inn, prik, nd, nk}, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == inn.trimmed() && usl33(posting) &&
               (in_groups(posting[nd]) || in_groups(posting[nk]));
    });

    const SupportKinds kinds(folder());
    const SupportKind* kind = kinds.find(organisation().plat_mark);
    // The first digits of the accounts that belong to this kind of support; where the kind is not
    // found, the report's own digit stands in.
    const QString admitted = kind ? kind->vbdi : vbd();
    const int expense_kept = kept_characters(of_expenses), source_kept = kept_characters(of_sources);
    // Equal accounts, codes and counterparty are added up first, so the loop handles fewer rows.
    // Both sides' columns must be in the key, as the loop reads them.
    const Table entries = postings.summed_by(accounts + administrators + source_codes + expense_codes + Columns{n_org});

    Table found = rows().structure();
    for (ConstRow posting : entries) {
        // A posting of 100 between two admitted accounts gives two rows, 100 on the debit account
        // and -100 on the credit one. With the same account, code and counterparty on both sides
        // they cancel out.
        for (const auto& [side, sign] : {Side{debit_side, 1}, Side{credit_side, -1}}) {
            const QString account = posting[side.account];
            if (!in_groups(account) || !admitted.contains(slice(account, 1, 1))) continue;
            // Section, article and three characters of kind make 4 + 10 + 3 = 17 characters, the
            // length that cut() pads to.
            const QString expense = cut(posting[side.section].trimmed() + posting[side.article].trimmed() +
                                            slice(posting[side.kind], 1, 3).trimmed(),
                                        expense_kept);
            const QString source = cut(posting[side.source].trimmed(), source_kept);
            // A side with a section is listed among the expense codes, under its source where it names one too; a
            // section of zeros is none: a security bought out of cash carries the zero section of its payment, and
            // stands among the sources.
            const QString section = posting[side.section].trimmed();
            // The zeros are made as long as the section itself, so a zero section is recognised at
            // any width.
            const bool by_expense = !section.isEmpty() && section != QString(section.size(), u'0');
            // A source wins over the expense code even on a row of the expenses section; with
            // neither, seventeen zeros follow the administrator.
            QString code = slice(posting[side.administrator], 1, 3) + (!source.isEmpty() ? source
                                                                       : by_expense      ? expense
                                                                                         : QString(17, u'0'));
            // Replaces the first three characters only, keeping the length at 20; the next step,
            // where it applies, overrides the whole code.
            if (!option(scheme_col::voc_adm)) code = "000" + code.mid(3);
            if (!keeps_codes()) code = no_code;
            found.append({{col::org_id, org_id()},
                          {col::month_n, month()},
                          {col::rasdel, by_expense ? of_expenses : of_sources},
                          {col::chet, account.left(6) + "000"},
                          {col::kod, code},
                          {issuer, posting[n_org].trimmed()},
                          {amount, posting[gsum] * sign}});
        }
    }
    // The issuer is part of the key, so investments in two issuers under one account and code stay
    // two rows.
    Table rows = found.sum_by({col::rasdel, col::chet, col::kod, issuer}, {amount});
    // What came in and went out in full leaves no row, and so nothing to complete.
    rows.erase_if([](ConstRow row) { return row[amount].is_zero(); });
    // The local rows are the new balances, this->rows() those now in the form; the kind and the
    // issuer's code are taken from the latter.
    obligation_lines::keep_completed(
        rows, this->rows(), is_entered,
        {.same = {col::rasdel, col::chet, col::kod}, .closest = {issuer}, .texts = {kind_name, kind_code, okpo}});

    Calculation calculation = Calculation::of(rows);
    // The turnover file is handed over to be copied when the report is saved, not during the
    // calculation.
    calculation.on_save = copies_on_save({file}, context().folder());
    return calculation;
}

// Rebuilds the totals from the detail rows at each call: cleans the rows, merges equal ones, adds
// group and grand totals, sorts, and last marks short codes, which the check on saving reads.
Table b_771::itog_click(Table rows, const Totals&) {
    // Must come before the summing, so that rows of one account that differed only by code merge.
    if (!keeps_codes()) rows.fill(col::kod, no_code);
    // Totals of the previous call go first, or they would be counted again as details.
    rows.erase_if([](ConstRow row) { return is_total(row) || row[col::rasdel] == 0; });
    rows.update(equals(col::org_id, 0), [&](Row row) { row[col::org_id] = org_id(); });
    // The account serves as line number, so sorting follows accounts: 420451000 comes before
    // 420452000, and an empty account gives 0 and comes first.
    for (Row row : rows) row[col::str_num] = row[col::chet].trimmed().toInt();

    const Columns order{col::org_id, col::str_num, col::rasdel, col::chet, col::kod, kind_code, okpo};
    const Table details = rows.sum_by(order, {amount});
    Table totals = details.structure();
    // A row without a code stays in the table but counts in no total, the same condition by which
    // is_consolidated takes rows.
    const Table coded = details.filter([](ConstRow row) { return !row[col::kod].isEmpty(); });
    // Five characters make a group: 420451000 and 420452000 are both 42045 and share the total
    // 420450000.
    for (const Table& group : coded.group_by([](ConstRow row) {
             return Key{row[col::org_id], row[col::chet].left(5)};
         })) {
        // The total borrows the line number of the group's last row. With section 8, above 2 and
        // 3, it sorts right after the details of that account.
        const ConstRow last = group.back();
        totals.append({{col::org_id, last[col::org_id]},
                       {col::month_n, last[col::month_n]},
                       {col::rasdel, group_total},
                       {col::chet, last[col::chet].left(5) + "0000"},
                       {col::kod, "Итого по коду счета: "},
                       {col::str_num, last[col::str_num]},
                       {amount, group.sum(amount)},
                       {col::calc_mark, true}});
    }
    // Summed from the details and not from the group totals, so no amount counts twice. Its line
    // number 888888888 puts it below accounts with smaller numbers.
    for (const Table& own : coded.group_by({col::org_id})) {
        totals.append({{col::org_id, own.front()[col::org_id]},
                       {col::month_n, own.front()[col::month_n]},
                       {col::rasdel, grand_total},
                       {col::chet, "Всего"},
                       {col::str_num, grand_total_line},
                       {amount, own.sum(amount)},
                       {col::calc_mark, true}});
    }
    rows = details;
    rows.append(totals);
    rows = rows.sorted_by(order);

    // The consolidated report of an administrator, or of a budget that reports in full, keeps what its members sent.
    const OrganisationType type = context().OrgType();
    // A financial body is excused only with vidbud_bas equal to 1; other types need only be
    // consolidating.
    const bool is_excused = consolidates(context(), organisation()) &&
                            (type != OrganisationType::financial_body || context().settings.qmembase.vidbud_bas == 1);
    if (keeps_codes() && !is_excused) {
        mark_rows(rows, incomplete_code,
                  [](ConstRow row) { return is_entered(row) && row[col::kod].trimmed().size() != 20; });
    }
    return rows;
}

// An empty form gets its first rows here; otherwise one row is added at the end, taking the
// section and organisation of the current row.
void b_771::newstr(std::optional<std::size_t> current, const Columns& copied) {
    Table all = rows();
    if (all.empty()) {
        all.append({{col::rasdel, of_expenses}, {col::str_num, 1}, {col::org_id, org_id()}, {col::month_n, month()}});
        // Without codes a single starting row is made, in the expenses section.
        if (keeps_codes()) {
            all.append(
                {{col::rasdel, of_sources}, {col::str_num, 1}, {col::org_id, org_id()}, {col::month_n, month()}});
        }
        set_rows(all);
        return focus(0);
    }
    const Row added = all.append();
    // Without a current row nothing is copied, and the section is left for others to fill;
    // itog_click drops a row whose section is still 0.
    if (current) added.assign(all[*current], copied + Columns{col::rasdel, col::str_num, col::org_id});
    // The totals number the rows anew.
    all.fill(col::str_num, 1);
    // The table is stored before the focus moves, because the index is that of the enlarged table.
    set_rows(all);
    focus(all.size() - 1);
}

Printout b_771::print_proc(const Table& shown) const {
    return {.tables = {with_account_numbers(shown)}};
}

// Keysystems does not say which codes are of sources.
Table b_771::import_rows(Table rows, const ImportOptions& options) {
    // The section has to be set, since itog_click would drop rows that arrive with section 0.
    if (options.source == ImportSource::keysystems) rows.fill(col::rasdel, of_expenses);
    return rows;
}

}  // namespace zelmina::f771

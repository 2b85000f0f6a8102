// Сведения об остатках денежных средств учреждения (0503779): the balances and the funds in transit of each cash
// account, by bank or personal account, at the start of the year and at the end of the period.

#include "app/lookups.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/other_reports.h"
#include "calc/postings/postings.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "reports/engine/tax_tables.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;

constexpr AmountColumn opening = col::c[3], opening_in_transit = col::c[4];
constexpr AmountColumn closing = col::c[5], closing_in_transit = col::c[6];
constexpr TextColumn bank_account = bchet;
constexpr IntColumn itog1{u"itog1"}, itog2{u"itog2"}, itog3{u"itog3"};
const Columns amounts{opening, opening_in_transit, closing, closing_in_transit};
const Columns links{itog1, itog2, itog3};
// The mask's first place, the bank account's, closes that cell in the grid but never clears it: a row that lost its
// bank account would fall into the line of the account as a whole.
const Columns cleared_by_mask = Columns{ColumnName()} + amounts;

// The accounts of the funds in transit, in the sections of credit organisations and of the treasury.
bool is_in_transit(int section, const QString& account) {
    const QString synthetic = slice(account, 2, 5);
    return (section == 1 && synthetic == u"20123") || (section == 2 && synthetic == u"20113");
}

// What a tax service's table names a section by, where it has no row of its own.
QString account_of_section(int section) {
    return section == 1 ? "020120000" : section == 2 ? "020110000" : "020134000";
}

class b_779 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    ExportTables export_fns(Table exported) override;

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The scheme's lines of accounts, a copy of each for every digit under which the kind of support lists it.
    Table expanded_scheme(const QString& digit) const;
    Table blank_report() const;
};

const ReportClass<b_779> registered("b_779");

FormDescription b_779::describe() const {
    const auto negative = [](const AmountColumn& column) { return [column](ConstRow row) { return row[column] < 0; }; };
    return {
        .columns =
            {
                key_column(bank_account, u"1.Номер счета (банковского (лицевого))", 200).frozen(false).editable(),
                key_column(col::chet, u"2.Код счета бухгалтерского учета", 80),
                amount_column(opening, u"3.Остаток средств на счете на начало года").red_if(negative(opening)),
                amount_column(opening_in_transit, u"4.Средства в пути на начало года")
                    .red_if(negative(opening_in_transit)),
                amount_column(closing, u"5.Остаток средств на счете  на конец года").red_if(negative(closing)),
                amount_column(closing_in_transit, u"6.Средства в пути на конец года")
                    .red_if(negative(closing_in_transit)),
                key_column(col::rasdel, u"Раздел", 80).shown(false),
            },
        .uni_key = {col::rasdel, col::str_num, col::chet, bank_account},
        .candkey = {col::org_id, col::rasdel, col::str_num, col::chet, bank_account},
        .vkl_maska = Columns{bank_account} + amounts,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rule = {.same_kind = true},
                    .sum_by = {col::rasdel, col::str_num, bank_account, col::chet},
                    .summed = amounts},
        .prints = {{.templ_name = "f_779",
                    .title = "СВЕДЕНИЯ об остатках денежных средств учреждения",
                    .okud = "0503779",
                    .header = PrintTemplate::Header::institution}},
    };
}

Table b_779::expanded_scheme(const QString& digit) const {
    const TextColumn listed(u"vfo"_s + digit);
    Table lines = scheme().filter(is_detail);
    if (!lines.has(listed)) return lines.structure();
    lines = lines.filter([&](ConstRow line) { return !is_blank(line[listed]); });
    Table expanded = lines.structure();
    for (ConstRow line : lines) {
        const QString account = line[col::chet].trimmed();
        if (account.isEmpty()) continue;
        for (const QChar kind : line[listed].trimmed()) {
            for (ConstRow copied : lines.filter([&](ConstRow other) { return other[col::chet].contains(account); })) {
                const Row copy = expanded.append(copied);
                copy[col::chet] = overlay(copy[col::chet], 1, QString(kind));
            }
        }
    }
    return expanded;
}

// The scheme's lines without amounts, as this organisation's rows of the month.
Table b_779::blank_report() const {
    return own_form(expanded_scheme(vbd()));
}

void b_779::new_templ() {
    const std::optional<Table> last_year = last_year_rows(context(), form().param_str, organisation());
    Table carried = last_year ? last_year->filter([](ConstRow row) {
        return is_detail(row) && (!row[closing].is_zero() || !row[closing_in_transit].is_zero());
    })
                              : Table();
    if (!carried.empty() &&
        dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий год?"})) {
        for (Row row : carried) {
            row[opening] = row[closing];
            row[opening_in_transit] = row[closing_in_transit];
            row[closing] = 0;
            row[closing_in_transit] = 0;
        }
        set_rows(own_form(carried));
        return run_totals();
    }
    set_rows(blank_report());
    focus(0);
}

// The balances of the month's postings on the scheme's accounts: all of them at the end of the period, the opening
// entries (those with one side) at the start of the year.
Calculation b_779::from_postings() {
    const QString& inn = organisation().inn;
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    if (!file_exists(file)) return {};
    const Postings postings = Postings::read(file, month()).filter({col::inn, prik}, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == inn.trimmed() && usl33(posting);
    });
    if (postings.empty()) return {};

    // The scheme lists the accounts under the digits that the kind admits; a kind that admits several has no column
    // of them, and its accounts are those listed under its own digit, as the report lays them out.
    const SupportKinds kinds(folder());
    const SupportKind* kind = kinds.find(organisation().plat_mark);
    QString digits = kind ? kind->vbdi.trimmed() : vbd();
    if (!scheme().has(TextColumn(u"vfo"_s + digits))) digits = vbd();
    const TextColumn listed(u"vfo"_s + digits);
    const Table lines = scheme().filter(is_detail);
    const Table entries = postings.summed_by(accounts + Columns{bchet});

    Table found = rows().structure();
    for (ConstRow line : lines) {
        const QString digits = lines.has(listed) ? line[listed].trimmed() : QString();
        const int section = line[col::rasdel];
        for (ConstRow entry : entries) {
            for (const PostingSide& side : both_sides) {
                const QString account = entry[side.account];
                if (account.isEmpty() || slice(account, 2, 5) != slice(line[col::chet], 2, 5) ||
                    !digits.contains(slice(account, 1, 1))) {
                    continue;
                }
                const Decimal amount = side.is_debit() ? entry[gsum] : -entry[gsum];
                const bool transit = is_in_transit(section, account);
                const bool is_opening = entry[side.opposite().account].isEmpty();
                found.append({{col::rasdel, section},
                              {col::str_num, line[col::str_num]},
                              {col::chet, account.left(6) + "000"},
                              {bank_account, section == 3 ? QString() : entry[bchet].trimmed()},
                              {transit ? closing_in_transit : closing, amount},
                              {transit ? opening_in_transit : opening, is_opening ? amount : Decimal()}});
            }
        }
    }
    // The accounts without postings stand in the report with nothing, under each digit that lists them.
    const Table posted = found;
    for (ConstRow line : expanded_scheme(digits)) {
        const auto is_posted = [&](ConstRow row) {
            return slice(row[col::chet], 2, 5) == slice(line[col::chet], 2, 5);
        };
        if (!posted.any(is_posted)) found.append(line);
    }
    Table rows = found.sum_by({col::rasdel, col::chet, bank_account, col::str_num}, amounts);
    rows.fill(col::org_id, org_id());
    rows.fill(col::month_n, month());
    Calculation calculation = Calculation::of(rows);
    calculation.on_save = copies_on_save({file}, context().folder());
    return calculation;
}

Table b_779::itog_click(Table rows, const Totals& totals) {
    const Columns key{col::org_id, col::str_num, bank_account, col::chet, col::rasdel};
    if (!totals.entry()) return rows.sum_by(key, amounts);

    rows.update(equals(col::org_id, 0), [&](Row row) {
        row[col::org_id] = org_id();
        row[col::month_n] = month();
    });
    // The lines keep the links and masks of the scheme.
    Table lines = expanded_scheme(vbd());
    lines.append(scheme().filter(is_total));
    lines.add_columns(rows.fields());
    lines.fill(col::org_id, org_id());
    lines.fill(col::month_n, month());
    const Table merged = rows.filter(is_detail).sum_by(key, amounts);

    const auto same_place = [](ConstRow row) {
        return Key{row[col::rasdel], row[col::chet].trimmed(), row[bank_account].trimmed()};
    };
    const Lookup entered(merged, same_place);
    for (Row line : lines) {
        if (const auto row = entered.find(same_place(line))) line.assign(*row, amounts);
    }
    // Bank accounts of the scheme's accounts keep the mask and the links of their line.
    const Lookup placed(lines.filter(is_detail), same_place);
    const Lookup by_account(lines.filter(is_detail), [](ConstRow line) {
        return Key{line[col::rasdel], line[col::chet].trimmed()};
    });
    const Lookup known_accounts(lines.filter(is_detail), trimmed(col::chet));
    Table accounts_rows = lines.structure();
    for (ConstRow row : merged) {
        if (placed.contains(same_place(row)) || row[bank_account].isEmpty() ||
            !known_accounts.contains({row[col::chet].trimmed()})) {
            continue;
        }
        const Row kept = accounts_rows.append(row);
        if (const auto line = by_account.find({row[col::rasdel], row[col::chet].trimmed()})) {
            kept.assign(*line, Columns{col::maska, col::str_num} + links);
        }
    }
    lines.append(accounts_rows);
    lines.update(equals(col::maska, QString()), [](Row line) { line[col::maska] = "99999"; });
    lines = lines.sorted_by({col::org_id, col::str_num, col::chet, bank_account});

    // A blocked cell is empty before the totals too, so that no total holds what the form does not show.
    total_within_masks(lines, cleared_by_mask, {.passes = 3, .amounts = amounts, .takes = [](ConstRow line) {
                                                    return is_total(line) ? Takes::sum : Takes::nothing;
                                                }});
    return lines.sum_by({col::org_id, col::rasdel, col::str_num, col::chet, bank_account}, amounts);
}

void b_779::newstr(std::optional<std::size_t> current, const Columns&) {
    Table all = rows();
    const Row added = all.append();
    if (current) added.assign(all[*current], {col::org_id, col::rasdel, col::chet, col::str_num, col::month_n});
    set_rows(all);
    focus(all.size() - 1);
}

// Other programs know the bank accounts, not the lines: each imported row takes the first line of its account. The
// scheme is matched as it is, without asking about last year's balances.
Table b_779::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::package) return rows;
    const Table lines = blank_report().filter([](ConstRow line) { return line[bank_account].isEmpty(); });
    Table placed = rows.structure();
    for (ConstRow row : rows) {
        const QString account = row[col::chet].trimmed();
        const auto line = lines.find([&](ConstRow line) { return line[col::chet].contains(account); });
        if (account.isEmpty() || !line) continue;
        const Row copy = placed.append(*line);
        copy.assign(row, amounts);
        copy[bank_account] = row[bank_account].trimmed();
    }
    return placed;
}

// A table for each group of kinds of support that the tax service takes together, with each section present.
ExportTables b_779::export_fns(Table exported) {
    if (exported.empty()) return {};
    for (Row row : exported) {
        if (is_detail(row)) row[bank_account] = row[bank_account].trimmed().leftJustified(20, u'0', true);
    }
    const Table described = read_if_present(folder(), u"fil_fns");
    QStringList groups;
    for (ConstRow table : described) groups << table[col::plat_mark].trimmed();
    groups.removeDuplicates();
    groups.sort();
    for (Row row : exported) {
        for (const QString& group : groups) {
            if (occurs(row[col::plat_mark].trimmed(), group)) row[col::plat_mark] = group;
        }
    }
    exported = exported.sum_by({col::month_n, col::inn, col::plat_mark, bank_account, col::chet, col::rasdel}, amounts);

    // A section without rows of a kind gets an empty one, which the table of that section then takes.
    return tax_tables(
        *this, exported,
        [](Table taken, ConstRow table) {
            const QString kinds = table[col::plat_mark].trimmed();
            taken = taken.filter([&](ConstRow row) { return occurs(row[col::plat_mark].trimmed(), kinds); });
            if (!taken.empty()) {
                for (const int section : {1, 2, 3}) {
                    if (taken.any(equals(col::rasdel, section))) continue;
                    const std::size_t last = taken.size() - 1;
                    const Row zero = taken.append(taken.take({&last, 1}).front());
                    zero[col::plat_mark] = kinds;
                    zero[col::rasdel] = section;
                    zero[col::calc_mark] = false;
                    zero[bank_account] = QString(20, u'0');
                    zero[col::chet] = account_of_section(section);
                    clear_amounts(zero, amounts);
                }
            }
            const TextColumn priz{u"priz"};
            taken.add_column(text_field(priz, 1));
            for (Row row : taken) {
                if (!row[bank_account].contains(u"Итого")) continue;
                row[priz] = "1";
                row[bank_account] = QString();
                row[col::chet] = account_of_section(row[col::rasdel]);
            }
            return taken;
        },
        ConditionOn::shaped_rows);
}

}  // namespace
}  // namespace zelmina

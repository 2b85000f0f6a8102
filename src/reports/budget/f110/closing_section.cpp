#include "reports/budget/f110/closing_section.h"

#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;

const Columns line_order{col::org_id, col::rasdel, col::str_num, col::chet, col::kod};

// A line whose debit and credit cancel out holds no balance.
bool has_balance(ConstRow row) {
    return !(row[debit] + row[credit]).is_zero();
}

// The scheme writes "9" for a cell that is filled, and anything else for one that is not.
QString blocking_mask(const QString& maska) {
    QString mask = padded(maska, 8);
    for (QChar& cell : mask) {
        if (cell != u'9') cell = u'x';
    }
    return mask;
}

Table account_totals(const Table& details, const QStringList& by_group) {
    Table parts = details.filter([](ConstRow row) {
        const bool is_synthetic = row[col::rasdel] == no_code && kosgu(row[col::chet]) == u"000";
        return !is_synthetic && has_amounts(row, {debit, credit, ckorbd, ckorbk});
    });
    for (Row part : parts) {
        const int kept = by_group.contains(synthetic(part[col::chet])) ? 7 : 6;
        part[col::chet] = slice(part[col::chet], 1, kept).leftJustified(9, u'0');
    }
    return subtotals(parts, {.key = {col::rasdel, col::str_num, col::chet}, .from_last_row = {col::rasds}});
}

}  // namespace

SavePolicy refusing(RowTest lacks_code) {
    return {.kont_save = std::move(lacks_code),
            .refusal = {"Для заполненного раздела нет кода БК", "Прерывание"},
            .soer = "(Нет кода)"};
}

// The codes widen their column to show whole; a section without them, as the funds in temporary disposal mostly
// are, leaves its room to the closing entries, whose last column then stays in sight at 1366×768.
FormDescription ClosingSection::common_description(const QStringList& result_accounts) const {
    FormDescription form{
        .columns = {key_column(col::rasdel, u"Раздел", 33),
                    key_column(col::chet, u"1.Код счета бюджетного учета", 70).picker(picker(col::chet)),
                    key_column(col::kod, u"Код БК", 60).picker(picker(col::kod)),
                    amount_column(debit, u"2.Остаток на 1 января по дебету"),
                    amount_column(credit, u"3.Остаток на 1 января по кредиту")},
        .uni_key = {col::rasdel, col::str_num, col::chet, col::kod},
        .candkey = line_order,
        .vkl_maska = {debit, credit},
    };
    PrintSheet sheet{.columns = {account_number_column(),
                                 {debit, "Остаток на 1 января до заключительных записей|по дебету"},
                                 {credit, "Остаток на 1 января до заключительных записей|по кредиту"}}};
    int number = 4;
    for (const QString& account : QStringList{""} + result_accounts) {
        const QString entries = ("Заключительные записи по счету " + account).trimmed();
        for (const QString& side : {u"по дебету"_s, u"по кредиту"_s}) {
            form.columns.push_back(amount_column(col::c[number], u"%1.%2 %3 "_s.arg(number).arg(entries, side)));
            form.vkl_maska.push_back(col::c[number]);
            sheet.columns.push_back({col::c[number++], entries + u'|' + side});
        }
    }
    form.saving = refusing([amounts = form.vkl_maska](ConstRow row) {
        return is_detail(row) && row[col::rasdel] != no_code && row[col::kod].isEmpty() && has_amounts(row, amounts);
    });
    form.prints = {{.title = certificate_title.toString(), .okud = "0503110", .sheets = {sheet}}};
    return form;
}

bool ClosingSection::has_saved_balances() const {
    return saved_rows(month()).any(has_balance);
}

Table ClosingSection::merged_on_lines(Table rows, const Table& lines) {
    const auto place = [](ConstRow row) { return Key{row[col::rasdel], account_head(row)}; };
    const Lookup places(lines, place);
    for (Row row : rows) {
        const auto line = places.find(place(row));
        if (line) row[col::str_num] = (*line)[col::str_num];
        row[col::maska] = line ? blocking_mask((*line)[col::maska]) : QString();
    }
    return rows.sum_by(line_order);
}

Table ClosingSection::with_totals(const Table& details, const QStringList& by_group) const {
    const auto label = [&](Row total) {
        total[col::rasdel] = grand_total;
        if (const auto line = scheme().find(equals(col::rasdel, grand_total))) {
            total.assign(*line, {col::rasds, col::chet, col::str_num});
        }
    };
    Table lines = details;
    lines.append(account_totals(details, by_group));
    lines.append(subtotals(details, {.label = label}));
    // A form of one section of a table that holds both marks all its rows so; a form of a table of its own, as the
    // consolidated certificate, keeps the section that each row brought from its members or its scheme.
    if (const int section = form().selector.rasds; section != 0) lines.fill(col::rasds, section);
    update_maska(lines, description().vkl_maska);
    return lines.sorted_by(line_order);
}

Table ClosingSection::completed_import(const Table& read) const {
    const auto is_account = [](ConstRow row) {
        const QString account = row[col::chet].trimmed();
        return !account.isEmpty() && account.size() <= 9 && account.front().isDigit();
    };
    Table accounts = read.filter(is_account);
    for (Row row : accounts) row[col::chet] = row[col::chet].trimmed();

    const Lookup coded(scheme().filter(has_code_part), account_head);
    const Lookup uncoded(scheme().filter(equals(col::rasdel, no_code)), account_head);
    Table completed = working_form(accounts);
    for (Row row : completed) {
        row[col::chet] = row[col::chet].leftJustified(9, u'0');
        if (uncoded.contains({account_head(row)})) {
            row[col::kod] = QString();
        } else if (!row[col::kod].isEmpty()) {
            row[col::kod] = row[col::kod].trimmed().leftJustified(17, u'0');
        } else if (coded.contains({account_head(row)})) {
            row[col::kod] = QString(17, u'0') + kosgu(row[col::chet]);
        }
    }
    return completed;
}

std::function<int(ConstRow)> ClosingSection::parts_of_kosgu() const {
    return [classifier = Lookup(folder().read(u"tspgs"), {st})](ConstRow row) {
        const auto entry = classifier.find({kosgu(row[col::chet])});
        return entry ? (*entry)[col::rasdel] : 0;
    };
}

PickRequest ClosingSection::cut_codes(int part, const RowTest& offered, const RowTest& added) const {
    const Scheme section = section_scheme();
    const bool is_income = part == incomes;
    Table codes = folder().read(is_income ? u"dohod" : u"ist_fin").filter([&](ConstRow entry) {
        if (!section.keeps_administrator() && !entry[col::kod].startsWith(u"000")) return false;
        return (is_detail(entry) && offered(entry)) || (added && added(entry));
    });
    // The group codes added for an account stand where the classifier has them; otherwise the list goes by the code
    // as the report will show it.
    const bool has_additions = added && codes.any(added);
    codes = codes.select({col::id, col::kod, col::k_name}).sorted_by({col::kod});
    for (Row code : codes) code[col::kod] = offered_code(section, code[col::kod], part);
    if (!has_additions) codes = codes.sorted_by({col::kod});
    return {.form_voc = is_income ? "FVoc_Dohod" : "FVoc_Ist",
            .rows = codes.distinct({col::kod}),
            .shown = {col::kod, col::k_name}};
}

}  // namespace zelmina::f110

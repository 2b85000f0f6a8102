// 0503773 part 2: the reasons of the changes of an institution's balance currency. Unlike 0503173 it has no budget
// element, and a reason is one text: its code, " // " and the words.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f173/f173.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr TextColumn chapter{u"c3"}, oktmo{u"c4"}, element{u"c40"}, reason_code{u"c50"}, reason{u"c5"};
constexpr TextColumn maska2{u"maska2"};  // the scheme's mask of this part: chapter, OKATO, sum and reason

constexpr ErrorDigit without_reason{1}, unknown_reason{2};

// A letter for each of the chapter, the OKATO code, the sum and the reason.
const Columns masked{chapter, oktmo, col::c[2], reason};

// The words of a reason, without the code in front of them.
QString words_of(const QString& text) {
    const qsizetype separator = text.indexOf(u"//");
    return separator >= 0 && separator <= 5 ? text.mid(separator + 2).trimmed() : text.trimmed();
}

class b_7732 : public f_1732 {
public:
    using f_1732::f_1732;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals& totals) override;
    Table first_part_rows() const override {
        return folder().read(u"g_773", {.organisations = {{org_id()}}, .month = month()});
    }
    Message nothing_to_explain() const override { return {"Нет данныx для расчета в гр.4 ф.0503773", "Возврат"}; }
    // The entries are made afresh from part 1 at every calculation: chapters, OKATO codes and reasons entered before
    // stay only in the saved report.
    bool keeps_entries() const override { return false; }
    // A consolidation that finds no entry of the members leaves the form empty: the saved report stays until it is
    // saved again. The calculation of all forms would empty it unseen at every run, so a form that it calculates
    // stays as it stands.
    bool empties_without_members() const override { return !form().has('z'); }
    // The institution's entries follow the lines of part 1, and each section's total, on its line of the balance, comes
    // after them.
    Columns entry_order() const override { return {col::rasdel, col::str_num, col::chet, chapter, oktmo}; }
    // The deviation of the institution's form is its control line of four nines.
    int deviation_line() const override { return 9999; }
    // The institution's scheme links a line to its totals six times over.
    int link_passes() const override { return 6; }
    // The institution's chart tells its financial results apart by five digits, the rest by four.
    QString group_of(const QString& account) const override {
        return account.mid(1, 3) == u"401" ? account.left(5) + "0000" : f_1732::group_of(account);
    }
    // A calculation keeps the lines of part 1 apart by five digits, so that a line and the lines that break it down
    // stay entries of their own: only the line itself goes into the totals.
    QString calculated_group_of(const QString& account) const override { return account.left(5) + "0000"; }
};

const ReportClass<b_7732> registered("b_7732");

// The totals read the code off the text and give it back to the text. The scheme's mask blocks what a line does not
// take; a sum whose reason is blocked asks for none. A reason with no code of the classifier in front of it is
// marked apart from a missing one.
Table b_7732::itog_click(Table rows, const Totals& totals) {
    rows = f_1732::itog_click(rows, totals);
    if (!rows.has(col::maska)) rows.add_column(text_field(col::maska, int(masked.size())));
    const Lookup lines(section_lines(), {col::str_num});
    for (Row row : rows) {
        const auto line = lines.find({row[col::str_num]});
        row[col::maska] = line && (*line).has(maska2) ? (*line)[maska2].left(int(masked.size())) : QString();
    }
    update_maska(rows, masked);
    const std::set<QString> codes = reason_codes();
    for (Row row : rows) {
        const bool blocked = is_masked(row, masked, reason);
        const QString split = blocked ? QString() : row[reason_code].trimmed();
        // A code typed alone is a reason of its own, without words yet.
        const QString typed = row[reason].trimmed();
        const bool code_alone = !blocked && split.isEmpty() && codes.contains(typed);
        const bool unexplained =
            !is_total(row) && !row[col::c[2]].is_zero() && !blocked && split.isEmpty() && !code_alone;
        row[col::id] = !unexplained ? 0 : typed.isEmpty() ? without_reason.digit : unknown_reason.digit;
        row[reason_code] = QString();
        if (!split.isEmpty()) row[reason] = split + " // " + typed;
    }
    if (const auto wrong = rows.find([](ConstRow row) { return row[col::id] != 0; })) focus(wrong->index());
    return rows;
}

FormDescription b_7732::describe() const {
    FormDescription form = f_1732::describe();
    std::erase_if(form.columns, [](const ReportColumn& column) {
        return column.field == element || column.field == reason_code || column.field == reason;
    });
    form.columns.push_back(
        plain_column(reason, u"5.Причина изменений (код // пояснения)", 400)  // wide enough to read
            .picker({.offer = [](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
                         if (!current || !replaces || (*current)[col::calc_mark]) return std::nullopt;
                         return PickOffer{.request = {.form_voc = "FKlas_173", .replaced_code = (*current)[reason]},
                                          .take = [](Row row, ConstRow chosen) {
                                              row[reason] = chosen[col::kod].trimmed() + " // " + words_of(row[reason]);
                                          }};
                     },
                     .added = CodePicker::Added::none,
                     .replacing = u"Заменить код"_s})
            .red_if([](ConstRow row) { return row[col::id] != 0; }));
    for (ReportColumn& column : form.columns) {
        if (column.field == oktmo) column.caption = u"4.Код по ОКАТО"_s;
    }
    form.vkl_maska = masked;
    // A line and the lines that break it down show one account, and the members' entries of each stay apart, as
    // they are in the members' forms: summed together, the breakdown would go into the totals with its line.
    form.members.sum_by = {col::rasdel, col::str_num, col::chet, chapter, oktmo, element};
    form.prints.front().sheets = {{.columns = {print_name(col::chet, u"Код счета", 24),
                                               {col::c[2], "Сумма расхождений"},
                                               print_code(TextColumn(u"c3"), u"Код главы по БК"),
                                               print_code(oktmo, u"Код по ОКАТО", 12),
                                               print_name(reason, u"Причина изменений (код // пояснения)", 40)}}};
    form.prints.front().templ_name = "f2_773";
    form.prints.front().title = "СВЕДЕНИЯ ОБ ИЗМЕНЕНИИ ОСТАТКОВ ВАЛЮТЫ БАЛАНСА УЧРЕЖДЕНИЯ. Причины изменений";
    form.prints.front().header = PrintTemplate::Header::institution;
    form.prints.front().names_activity = true;
    return form;
}

}  // namespace
}  // namespace zelmina

// 0503324, part 3: the target articles whose balance at the end of the period is a larger share of the year's
// receipts than the scheme allows, each with the reason why the balance is left.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "reports/budget/f175/obligation_lines.h"
#include "reports/budget/f324/f324.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f324 {
namespace {

// Index 4 is this part's own fourth column. The two amounts below belong to other lines, those of
// part 1, and are read only in from_postings.
constexpr AmountColumn balance = col::c[4];
constexpr TextColumn reason{u"c5"}, reason_text{u"c6"};
constexpr AmountColumn received = col::c[7], at_end = col::c[12];  // of part 1

// The reason is part of the key, so one article may stand on several lines, each with its own
// reason and its share of the balance.
const Columns key{col::ved, col::cst, reason};

// A line with a zero balance passes with any codes blank. The red colouring, which uses `empty`,
// has no such exception.
bool lacks_code(ConstRow row) {
    return is_detail(row) && !row[balance].is_zero() &&
           (row[col::ved].trimmed().isEmpty() || row[col::cst].trimmed().isEmpty() || row[reason].trimmed().isEmpty());
}

RowTest empty(const TextColumn& column) {
    return [column](ConstRow row) { return row[column].trimmed().isEmpty(); };
}

// Part 3 of the form. It is derived from the lines of part 1, so those have to be in the folder
// before this part is calculated. The accountant then supplies the reasons, which a new
// calculation carries over.
class f_3243 : public TransferPart {
public:
    using TransferPart::TransferPart;

private:
    int rasdel() const override { return reasons; }
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    Calculation from_postings() override;
    Calculation from_members() override;
    // Starts from a calculation at once, without the questions about earlier months that part 1
    // asks.
    void new_templ() override { take(calculateform()); }
    CodePicker picker(const ColumnName& column) const;
};

const ReportClass<f_3243> registered("f_3243");

FormDescription f_3243::describe() const {
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 250),
                key_column(col::ved, u"2.Код главы", 30).picker(picker(col::ved)).red_if(empty(col::ved)),
                key_column(col::cst, u"3.Код целевой статьи расходов", 72)
                    .picker(picker(col::cst))
                    .red_if(empty(col::cst)),
                amount_column(balance, u"4.Остаток на конец периода"),
                key_column(reason, u"5.Код причины образования остатка", 50)
                    .picker(picker(reason))
                    .red_if(empty(reason)),
                // The reason is read whole: it breaks into lines rather than end in the cell's edge.
                plain_column(reason_text, u"6.Причина образования остатка", 250).picker(picker(reason_text)).wrapped(),
            },
        .uni_key = key,
        .candkey = Columns{col::org_id} + key,
        .dynamic999 = false,
        .members = {.consolidator = sums_others() ? std::optional(Consolidator::either) : std::nullopt,
                    .rows = [](ConstRow row) { return !row[balance].is_zero(); }},
        .saving = {.kont_save = lacks_code,
                   .refusal = {"Ошибка заполнения граф отчета", "Запись не может быть осуществлена"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .saves_in_batch = true},
        .prints = {{.templ_name = "f_3243",
                    .title = "ОТЧЕТ об использовании межбюджетных трансфертов из федерального бюджета",
                    .sheets = {{.heading = "3. Анализ причин образования остатков целевых средств",
                                .columns = {print_name(col::k_name, u"Наименование показателя", 40),
                                            print_code(col::ved, u"Код главы", 6),
                                            print_code(col::cst, u"Код целевой статьи расходов", 12),
                                            {balance, "Остаток на конец периода"},
                                            print_code(reason, u"Причина образования остатка|код", 8),
                                            print_name(reason_text, u"Причина образования остатка|наименование",
                                                       40)}}}}},
    };
}

// Merges lines of equal codes and reason and refreshes their names; unlike part 1, it adds no
// total lines.
Table f_3243::itog_click(Table rows, const Totals&) {
    const bool shortens = scheme_option(scheme(), voc_null);
    if (shortens) {
        // Done before the grouping so that programmes merge: 0123456789 and 0987656789 both become
        // 0000056789. Repeating it on a shortened article changes nothing, so the totals can be
        // run any number of times.
        for (Row row : rows) row[col::cst] = without_programme(row[col::cst], false);
    }
    Table lines = rows.sum_by({col::org_id, col::month_n, col::ved, col::cst, reason}, {balance});
    lines.fill(col::str_num, 1);
    lines.fill(col::calc_mark, false);
    lines.fill(col::id, 0);
    // Shortened articles are not looked up, since their zeros replace the digits that the
    // classifier's codes begin with. Otherwise the name is taken afresh, and an article the
    // classifier lacks gets an empty one.
    if (!shortens) {
        const Lookup articles(folder().read(u"statya"), trimmed(col::cst));
        for (Row line : lines) {
            const auto article = articles.find(trimmed(col::cst)(line));
            line[col::k_name] = article ? (*article)[col::st_name] : QString();
        }
    }
    return lines;
}

// The articles of part 1 whose balance is more than the scheme's share of what they received. An article is weighed
// as the report lists it: where the scheme drops the programme, with all the articles of the same target. The reason
// that the accountant gave an article's balance stays with the article, also where the batch calculates the report
// again.
Calculation f_3243::from_postings() {
    if (!org_id()) return {};
    // A whole number of per cent. Without a value it is 0, and then any positive balance on
    // positive receipts is listed.
    const int threshold = scheme().first(proc_ot, equals(col::rasdel, reasons)).value_or(0);
    const bool shortens = scheme_option(scheme(), voc_null);
    Table movement_lines =
        folder().read(u"k1_324", {.organisations = {{org_id()}}, .month = month(), .where = is_detail});
    // Shortening precedes the grouping, so the share is measured over all the programmes of a
    // target together, not for each one.
    if (shortens) {
        for (Row line : movement_lines) line[col::cst] = without_programme(line[col::cst], false);
    }
    Table listed = rows().structure();
    // Part 1 has a line for each income code; here they are taken together, so one code's surplus
    // can be offset by another's.
    for (const Table& article : movement_lines.group_by({col::ved, col::cst})) {
        // The share of the receipts that is left, in per cent, without dividing: a negative receipt turns it round.
        const Decimal left = article.sum(at_end) * 100, got = article.sum(received);
        // With a threshold of 5 and 1000 received, a balance of 60 is listed (6000 > 5000) and one
        // of 50 is not, as the comparison is strict. With -1000 received, -60 is listed (-6000 <
        // -5000). With nothing received, no balance is listed.
        const bool above = got > 0 ? left > got * threshold : got < 0 && left < got * threshold;
        if (!above) continue;
        const Row row = listed.append();
        // Codes are the same throughout the group; the name is that of its first line.
        row.assign(article.front(), {col::ved, col::cst, col::k_name});
        row[balance] = article.sum(at_end);
    }
    // The rows in hand may still hold full articles if the option was switched on since, so the
    // article is shortened on both sides before they are compared.
    const KeyOf same_article = [shortens](ConstRow row) {
        const QString article = shortens ? without_programme(row[col::cst], false) : row[col::cst];
        return Key{row[col::ved].trimmed(), article.trimmed()};
    };
    // Needs the old rows, so it has to run before the calculation's result takes their place.
    obligation_lines::keep_completed(listed, rows(), is_detail, {.same = same_article, .texts = {reason, reason_text}});
    return Calculation::of(own_form(listed));
}

Calculation f_3243::from_members() {
    // The threshold is not applied again: an article that a member listed stays, even if its share
    // of the members' joint receipts is small.
    return Calculation::of(summed(members_rows()));
}

CodePicker f_3243::picker(const ColumnName& column) const {
    const auto offer = [column](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        // Codes can only be replaced on an existing line; the picker never starts a new one,
        // because the lines come from the calculation.
        if (!replaces || !current) return std::nullopt;
        PickOffer offer;
        if (column == col::cst) {
            offer.request = {.form_voc = "FVoc_Cst", .replaced_code = (*current)[col::cst]};
            offer.take = [](Row row, ConstRow chosen) {
                row[col::cst] = chosen[col::cst];
                row[col::k_name] = chosen[col::st_name];
            };
        } else if (column == col::ved) {
            offer.request = {.form_voc = "FVoc_Ved", .replaced_code = (*current)[col::ved]};
            offer.take = [](Row row, ConstRow chosen) { row[col::ved] = chosen[col::ved]; };
        } else {
            // Serves both reason columns. The classifier is given the line's chapter and article
            // joined, such as 073 and 0123456789 as 0730123456789, and not the present reason.
            offer.request = {.form_voc = "FKlas_324", .replaced_code = (*current)[col::ved] + (*current)[col::cst]};
            offer.take = [](Row row, ConstRow chosen) {
                // Code and text are set together, whichever of the two cells was opened, so that
                // they keep matching.
                row[reason] = chosen[col::kod];
                row[reason_text] = chosen[col::k_name];
            };
        }
        return offer;
    };
    return {.offer = offer, .added = CodePicker::Added::none};
}

}  // namespace
}  // namespace zelmina::f324

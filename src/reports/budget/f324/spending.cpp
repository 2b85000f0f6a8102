// 0503324, part 2: the cash spent out of the targeted funds, for each chapter and expense code. Its totals by chapter
// are those of part 1's cash expense.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f324/f324.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f324 {
namespace {

constexpr AmountColumn spent = col::c[4];
constexpr AmountColumn movement_spent = col::c[8];  // of part 1

// Each digit is raised by mark_rows in itog_click and read back as a row test by the red rules of
// describe. A cell's colour by these digits therefore shows what the last run of the totals found.
constexpr ErrorDigit unlike_movement{4}, unpaired_kind{1};

// The identity of a line: this list serves as the unique key, as part of the candidate key, as the
// grouping of the sums and as the sorting order. A column added here splits the sums in all of
// these places at once.
const Columns code{adm, col::ved, col::rasd, col::cst, col::vid};

bool spends(ConstRow row) {
    return !row[spent].is_zero();
}

// The returned test holds its own copy of the column, since it outlives this call. Totals and
// lines without an amount are let through: a code is demanded only of a detail line that spends
// money.
RowTest empty_where_spent(const TextColumn& column) {
    return [column](ConstRow row) { return is_detail(row) && spends(row) && row[column].trimmed().isEmpty(); };
}

RowTest empty_or_unpaired(const TextColumn& column) {
    return [column](ConstRow row) {
        return is_detail(row) && spends(row) && (row[column].trimmed().isEmpty() || unpaired_kind(row));
    };
}

class f_3242 : public TransferPart {
public:
    using TransferPart::TransferPart;

    Printout print_proc(const Table& shown) const override;

private:
    int rasdel() const override { return spending; }
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals& totals) override;
    Calculation from_members() override;
    void new_templ() override;
    void open_voc(const std::optional<CodeCell>& cell) override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    CodePicker picker(const ColumnName& column) const;

    // With the option off, from_members and the picker write kind 000, so lines that differ in
    // nothing but the kind fall together when they are summed.
    bool keeps_kind() const { return scheme_option(scheme(), voc_vid); }
    void mark_unlike_movement(Table& lines) const;
    void mark_unpaired(Table& lines);
};

const ReportClass<f_3242> registered("f_3242");

FormDescription f_3242::describe() const {
    return {
        .columns =
            {
                key_column(col::eco_name, u"1.Наименование показателя", 254),
                key_column(adm, u"2.Код главы", 30).editable().picker(picker(adm)).red_if(empty_where_spent(adm)),
                key_column(col::ved, u"3.ГРБС", 30).picker(picker(col::ved)).red_if(empty_where_spent(col::ved)),
                key_column(col::rasd, u"Р,Пр", 30).picker(picker(col::rasd)).red_if(empty_or_unpaired(col::rasd)),
                key_column(col::cst, u"ЦСР", 72).picker(picker(col::cst)).red_if(empty_where_spent(col::cst)),
                key_column(col::vid, u"ВР", 60).picker(picker(col::vid)).red_if(empty_or_unpaired(col::vid)),
                key_column(col::eco_st, u"КОСГУ", 30),
                amount_column(spent, u"4.Сумма кассового расхода").red_if([](ConstRow row) {
                    return is_total(row) && spends(row) && unlike_movement(row);
                }),
            },
        .uni_key = code,
        .candkey = Columns{col::org_id} + code,
        .dynamic999 = false,
        .members = {.consolidator = sums_others() ? std::optional(Consolidator::either) : std::nullopt, .rows = spends},
        .prints = {{.templ_name = "f_3242",
                    .title = "ОТЧЕТ об использовании межбюджетных трансфертов из федерального бюджета",
                    .sheets = {{.heading = "2. Расходование целевых средств",
                                .columns = {print_name(col::eco_name, u"Наименование показателя", 50),
                                            print_code(adm, u"Код главы", 6),
                                            print_code(col::ved, u"Код расхода по БК|ГРБС", 6),
                                            print_code(col::rasd, u"Код расхода по БК|раздел, подраздел", 8),
                                            print_code(col::cst, u"Код расхода по БК|целевая статья", 12),
                                            print_code(col::vid, u"Код расхода по БК|вид расходов", 9),
                                            {spent, "Кассовый расход"}}}}}},
    };
}

// The detail codes are first brought to the scheme's form, then summed, and the totals are derived
// from the summed lines. Incoming totals are dropped at the start, so they are not counted again.
// The marks come last because they are set on the finished rows.
Table f_3242::itog_click(Table rows, const Totals& totals) {
    const bool voc_adm = section_option(scheme(), spending, scheme_col::voc_adm);
    const bool replaces = section_option(scheme(), spending, voc_adm1);
    const bool shortens = scheme_option(scheme(), voc_null);
    const Lookup articles(folder().read(u"statya"), trimmed(col::cst));

    Table details = rows.filter(is_detail);
    for (Row row : details) {
        row[col::ved] = totalled_administrator(row[col::ved], voc_adm, replaces, kppp());
        if (shortens) row[col::cst] = without_programme(row[col::cst], true);
        row[col::eco_st] = QString();
    }
    // Rewriting the administrator or the article can make two lines alike: 100.00 and 50.00 under
    // codes that now coincide become one line of 150.00. Organisations and months stay apart.
    details = details.sum_by(Columns{col::org_id, col::month_n} + code, {spent});
    details.fill(col::str_num, 1);
    details.fill(col::calc_mark, false);
    // The article is looked up as it stands in the line, so this step is left out where voc_null
    // has shortened it. An article the classifier lacks leaves the name empty.
    if (!shortens) {
        for (Row row : details) {
            const auto article = articles.find(trimmed(col::cst)(row));
            row[col::eco_name] = article ? (*article)[col::st_name] : QString();
        }
    }

    const QString grand_total = grand_total_name(scheme(), spending);
    // Both kinds of totals are taken from details and not from lines, so the chapter totals do not
    // enter the grand total.
    Table lines = subtotals(details, {.label = [&](Row total) { total[col::eco_name] = grand_total; }});
    lines.append(subtotals(details, {.key = {adm}, .label = [](Row total) { total[col::eco_name] = chapter_total; }}));
    lines.append(details);
    lines.fill(col::str_num, 1);
    lines = lines.sorted_by(Columns{col::org_id} + code + Columns{col::eco_st});
    lines.fill(col::id, 0);
    if (totals.entry()) mark_unlike_movement(lines);
    mark_unpaired(lines);
    return lines;
}

// Each chapter spends what part 1 says it spent; the grand total meets part 1's.
void f_3242::mark_unlike_movement(Table& lines) const {
    // Part 1 keeps the chapter of its totals in ved, this part in adm, so the map is filled by one
    // column and searched by the other. A total with a blank chapter meets part 1's blank one.
    // Totals that share a chapter are added up.
    std::map<QString, Decimal> movement_totals;
    for (ConstRow total : saved_section(u"k1_324").filter(is_total)) {
        movement_totals[total[col::ved].trimmed()] += total[movement_spent];
    }
    mark_rows(lines, unlike_movement, [&](ConstRow row) {
        if (!is_total(row)) return false;
        const auto found = movement_totals.find(row[adm].trimmed());
        // With 500.00 for chapter 092 in part 1 and a total of 480.00 here, the row is marked. A
        // chapter that part 1 lacks counts as zero: its total is marked only if something was
        // spent.
        return found == movement_totals.end() ? spends(row) : found->second != row[spent];
    });
}

void f_3242::mark_unpaired(Table& lines) {
    // If the data for the check is lacking, the user is told why and the lines go out without this
    // mark; the totals are not held back.
    if (const std::optional<Message> lack = lack_of_section_kinds(folder())) return tell(*lack);
    const SectionKinds pairs(folder(), folder().read(u"pril6").filter(is_detail));
    mark_rows(lines, unpaired_kind, [&](ConstRow row) {
        return is_detail(row) && !pairs.admits(row[col::rasd].trimmed(), row[col::vid].trimmed());
    });
}

// Applies this scheme's code rules to the members' detail lines before adding them up. The key of
// the sum has no organisation, so equal codes of two members merge: 30.00 and 70.00 give one line
// of 100.00.
Calculation f_3242::from_members() {
    Table rows = members_rows().filter(is_detail);
    const bool voc_adm = section_option(scheme(), spending, scheme_col::voc_adm);
    const bool replaces = section_option(scheme(), spending, voc_adm1);
    const bool kinds = keeps_kind();
    for (Row row : rows) {
        // Without voc_adm the administrator becomes 000 and no replacement is considered. With it,
        // kppp() takes the place of a filled administrator only; an empty one stays empty and can
        // still turn red.
        if (!voc_adm) {
            row[col::ved] = u"000"_s;
        } else if (replaces && !kppp().isEmpty() && !row[col::ved].isEmpty()) {
            row[col::ved] = kppp();
        }
        if (!kinds) row[col::vid] = u"000"_s;
        row[col::eco_st] = QString();
    }
    return Calculation::of(rows.sum_by(code + Columns{col::eco_st}, {spent}));
}

void f_3242::new_templ() {
    // The starting points are tried in order: saved lines that spend, then earlier data, then one
    // fresh line. Saved lines end the search at once, so they are not replaced.
    if (holds_saved_lines(spends)) return;
    if (!starts_from_earlier(spends, code + Columns{col::eco_st}, {spent})) newstr(std::nullopt, {});
    if (!rows().empty()) run_totals();
}

void f_3242::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (current && is_total(rows()[*current])) return;
    const Columns expense{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
    // The expense code is copied whole or not at all: a request for rasd alone also brings ved,
    // cst, vid and eco_st, so a new line does not start with part of a code.
    const bool copies_code = std::ranges::any_of(expense, [&](const ColumnName& one) { return contains(copied, one); });
    TransferPart::newstr(current, copies_code ? copied + expense + Columns{col::org_id, col::month_n}
                                              : copied + Columns{col::org_id, col::month_n});
}

// An empty report takes a line for each expense code chosen.
void f_3242::open_voc(const std::optional<CodeCell>& cell) {
    if (rows().empty()) return pick_codes(picker(col::ved), std::nullopt, false);
    TransferPart::open_voc(cell);
}

// One picker serves the chapter and the four code columns. The offer is built when it is called,
// so it sees the scheme and the row of that moment. A line added for an expense code inherits the
// chapter; one added for a chapter does not, as the chapter is what is being chosen.
CodePicker f_3242::picker(const ColumnName& column) const {
    const bool chapters = column == adm;
    const auto offer = [this, chapters](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (current && is_total(*current))
            return PickOffer{.refusal = Message{"Выберите неитоговую строку", "Прерывание"}};
        PickOffer offer;
        const bool kinds = keeps_kind();
        if (chapters) {
            offer.request = {.form_voc = "FVoc_Ved"};
            if (replaces) offer.request.replaced_code = (*current)[adm];
            offer.take = [](Row row, ConstRow chosen) { row[adm] = chosen[col::ved]; };
            return offer;
        }
        offer.request = {.form_voc = "FVoc_Ras_cl", .filter = is_detail};
        if (replaces) {
            // The four parts are joined without separators, so 092, 0709, 4360100 and 001 are
            // sought as 09207094360100001.
            offer.request.replaced_code =
                (*current)[col::ved] + (*current)[col::rasd] + (*current)[col::cst] + (*current)[col::vid];
        }
        const Lookup articles(folder().read(u"statya"), trimmed(col::cst));
        offer.take = [kinds, replaces, articles](Row row, ConstRow chosen) {
            row.assign(chosen, {col::ved, col::rasd, col::cst, col::vid});
            // Has to follow the assignment, which has just copied the chosen kind into the row.
            if (!kinds) row[col::vid] = u"000"_s;
            const auto article = articles.find(trimmed(col::cst)(chosen));
            // Only a replaced line is named here. An added one starts without a name, which
            // itog_click looks up unless voc_null is set.
            row[col::eco_name] = replaces && article ? (*article)[col::st_name] : QString();
        };
        return offer;
    };
    return {.offer = offer,
            .inherited = chapters ? Columns{col::org_id, col::month_n} : Columns{adm, col::org_id, col::month_n}};
}

Printout f_3242::print_proc(const Table& shown) const {
    const Lookup articles(folder().read(u"statya"), trimmed(col::cst));
    Table rows = shown;
    // The change to a memo column has to come before the loop, which writes the long names into
    // it.
    rows.alter_column(col::eco_name, memo_field(col::eco_name));
    for (Row row : rows) {
        // Totals have no article and keep their labels; a line whose article is not found keeps
        // its name too.
        if (row[col::cst].trimmed().isEmpty()) continue;
        if (const auto article = articles.find(trimmed(col::cst)(row))) {
            row[col::eco_name] = long_name(*article, article_name);
        }
    }
    return {.tables = {rows}};
}

}  // namespace
}  // namespace zelmina::f324

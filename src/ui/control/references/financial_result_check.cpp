/*
 * Checks account 040100000 between two forms that result_forms picks from the situation and the
 * scope. Both levels start from financial_result_by_organisation: the first folds its rows into a
 * summary, the second keeps the rows of one key and adds the organisations' names. The field `pr`
 * carries the outcome: blank means no difference, and its digits tell which pairs of the summary
 * for institutions to colour. Both levels must pick the same forms, or a key from the summary
 * would be looked up among other figures.
 */
#include "app/context.h"
#include "app/lookups.h"
#include "calc/columns.h"
#include "control/references/financial_result.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

// Without a colour function the cell falls back to the colour of the whole row, which the budget
// variant of the summary relies on.
GridColumn amount(const AmountColumn& column, const QString& caption, std::function<QColor(ConstRow)> colour = {}) {
    return {.column = column, .caption = caption, .width = 120, .mask = reference_amount_mask, .colour = colour};
}

// The total mark wins over a difference, so a total row keeps the total colour even where its `pr`
// is filled.
QColor total_or(ConstRow row, bool differs) {
    if (row[col::calc_mark]) return reference_total;
    return differs ? reference_difference : QColor();
}

// The pair of columns follows its own digit in `pr`.
std::function<QColor(ConstRow)> pair_colour(QChar digit) {
    // With "13" in `pr` the pairs of digits 1 and 3 are coloured as differences and that of digit
    // 2 is not. The digit is copied, since the function outlives this call.
    return [digit](ConstRow row) { return total_or(row, row[pr].contains(digit)); };
}

ReferenceLevel summary(const ReferenceRun& run) {
    const ResultForms forms = result_forms(run.situation, run.scope);
    const auto [first, second] = result_form_numbers(forms);
    ReferenceLevel level{
        .title = u"Контроль по сч.040100000 в ф.0503%1 и 0503%2"_s.arg(second, first),
        .rows = financial_result_summary(financial_result_by_organisation(run.context, run.scope, forms)),
        .columns = {{.column = section, .caption = u"Раздел"_s, .width = 30},
                    {.column = col::kod, .caption = u"КОСГУ"_s, .width = 50}},
        .differs = [](ConstRow row) { return !is_blank(row[pr]); }};
    // Institutions get three pairs without deviation columns, each pair coloured on its own. This
    // branch returns before a row colour is set, so the section and КОСГУ cells stay uncoloured.
    if (forms == ResultForms::institutions) {
        // The digit ties a pair to its mark in `pr`; reordering the entries moves the columns, but
        // changing a digit would colour the wrong pair.
        for (const auto& [digit, activity, debit, credit] :
             {std::tuple{u'1', u"ДЦС"_s, b321, b110}, {u'2', u"ГМЗ"_s, c321, c110}, {u'3', u"ПДД"_s, p321, p110}}) {
            level.columns.push_back(amount(debit, activity + u"_721 "_s, pair_colour(digit)));
            level.columns.push_back(amount(credit, activity + u"_710 "_s, pair_colour(digit)));
        }
        return level;
    }
    level.colour = [](ConstRow row) { return total_or(row, !is_blank(row[pr])); };
    level.columns.push_back(amount(b321, u"ДЦС_"_s + first));
    level.columns.push_back(amount(b110, u"ДЦС_110"_s));
    level.columns.push_back(amount(b321_110, u"ДЦС "_s + first + u"-110"_s));
    return level;
}

ReferenceLevel by_organisation(const ReferenceRun& run, const QString& key) {
    const ResultForms forms = result_forms(run.situation, run.scope);
    const auto [first, second] = result_form_numbers(forms);
    // The key is computed by the same function that keys the first level, so the comparison holds
    // only while both kinds of row yield the same key.
    Table rows = financial_result_by_organisation(run.context, run.scope, forms).filter([&](ConstRow row) {
        return financial_result_key(row) == key;
    });
    rows.add_column(text_field(col::org_name, 254));
    const Table names = read_if_present(run.context.folder(), u"org", {.remembered = true});
    // The column just added is filled from the table of organisations by id; an id not found there
    // leaves the name empty, and the row is still shown.
    for (Row row : rows) {
        row[col::org_name] =
            names.first(col::org_name, equals(col::id, row[col::org_id])).value_or(QString()).trimmed();
    }
    ReferenceLevel level{.title = u"Контроль по сч.040100000 в ф.0503%1 и 0503%2 по коду %3"_s.arg(first, second, key),
                         .rows = rows.sorted_by({col::org_name, section, col::kod}),
                         .columns = {{.column = section, .caption = u"Раздел"_s, .width = 30},
                                     {.column = col::kod, .caption = u"КОСГУ"_s, .width = 50}},
                         .differs = [](ConstRow row) { return !row[col::calc_mark] && !is_blank(row[pr]); }};
    // Captions are built from the form numbers: for "321" and "110" the activity "БД" gives
    // "БД_321", "БД_110" and "БД 321-110".
    const auto add_pair = [&](const QString& activity, const AmountColumn& of_first, const AmountColumn& of_second,
                              const AmountColumn& difference) {
        level.columns.push_back(amount(of_first, activity + u'_' + first));
        level.columns.push_back(amount(of_second, activity + u'_' + second));
        level.columns.push_back(amount(difference, activity + u' ' + first + u'-' + second));
    };
    add_pair(u"БД"_s, b321, b110, b321_110);
    if (forms == ResultForms::institutions) {
        add_pair(u"ГМЗ"_s, c321, c110, c321_110);
        add_pair(u"ПДД"_s, p321, p110, p321_110);
    }
    level.columns.push_back({.column = col::org_name, .caption = u"Наименование орг."_s});
    return level;
}

}  // namespace

ReferenceCheck financial_result_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            // The kind is tested first, so the later cases concern budget organisations only; what
            // matches neither condition is shown as "121-110".
            if (!situation.of_budget_kind()) {
                return {.caption = u"721-710"_s, .tip = u"Контроль по сч.040100000 в ф.0503721 и 0503710"_s};
            }
            if (situation.above_institutions() && situation.budget_itself()) {
                return {.caption = u"321-110"_s, .tip = u"Контроль по сч.040100000 в ф.0503321 и 0503110"_s};
            }
            return {.caption = u"121-110"_s, .tip = u"Контроль по сч.040100000 в ф.0503121 и 0503110"_s};
        },
        .first = summary,
        .second = by_organisation,
        .key = financial_result_key,
        .key_back = financial_result_key,
        .faces_its_run = true,
    };
}

}  // namespace zelmina

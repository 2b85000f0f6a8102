/*
 * Compares account 030406000 between forms 0503710 and 0503725, separately for activity codes 5,6
 * and 2,4. Both levels start from settlements_304_by_institution: the first sums it up by account,
 * the second lists it as it comes. The same six amount columns follow the descriptive ones on
 * both, and the trimmed account is the key in both directions.
 */
#include "calc/columns.h"
#include "control/references/institution_settlements.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

const QString title = u"Контроль по счету 030406000 ф.0503710 и 0503725"_s;

// Deviations take a width of their own: the second level narrows the four form figures to 110 and
// keeps the two deviations at 130, while the first uses 130 throughout.
GridColumns amount_columns(int width, int deviation_width) {
    GridColumns columns;
    // The flag marks a deviation column and only chooses between the two widths.
    for (const auto& [column, caption, wide] : {std::tuple{targeted_725, u"Ф.0503725 ВФО 5,6"_s, false},
                                                {targeted_710, u"Ф.0503710 ВФО 5,6"_s, false},
                                                {otkl1, u"Отклонение ВФО 5,6"_s, true},
                                                {other_725, u"Ф.0503725 ВФО 2,4"_s, false},
                                                {other_710, u"Ф.0503710 ВФО 2,4"_s, false},
                                                {otkl2, u"Отклонение ВФО 2,4"_s, true}}) {
        columns.push_back({.column = column,
                           .caption = caption,
                           .width = wide ? deviation_width : width,
                           .mask = reference_amount_mask});
    }
    return columns;
}

// The two groups are tested apart, not added up: deviations of 5 and -5 still make the row differ.
bool deviates(ConstRow row) {
    return row[otkl1] != 0 || row[otkl2] != 0;
}

}  // namespace

ReferenceCheck institution_settlements_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            return {.caption = u"710-725"_s, .tip = u"Контроль по счету 30406"_s, .shown = !situation.of_budget_kind()};
        },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            // Total rows are coloured but not counted as differing, so a total that deviates does
            // not by itself report a difference. With no rows at all the level shows nothing.
            ReferenceLevel level{
                .title = title,
                .rows = settlements_304_summary(settlements_304_by_institution(run.context, run.scope)),
                .columns = {{.column = col::chet, .caption = u"Код счета"_s, .width = 130}},
                .colour = [](ConstRow row) { return row[col::calc_mark] ? reference_total : QColor(); },
                .differs = [](ConstRow row) { return !row[col::calc_mark] && deviates(row); },
                .nothing_when_empty = true};
            std::ranges::copy(amount_columns(130, 130), std::back_inserter(level.columns));
            return level;
        },
        // Every account of every institution: the key only tells where to come back.
        .second = [](const ReferenceRun& run, const QString&) -> ReferenceLevel {
            // Here every row is tested, with no exception for a total mark, and no row colour is
            // set.
            ReferenceLevel level{.title = title,
                                 .rows = settlements_304_by_institution(run.context, run.scope),
                                 .columns = {{.column = col::org_name, .caption = u"Наименование орг."_s},
                                             {.column = col::chet, .caption = u"Код счета"_s, .width = 90}},
                                 .differs = deviates};
            std::ranges::copy(amount_columns(110, 130), std::back_inserter(level.columns));
            return level;
        },
        .key = [](ConstRow row) { return row[col::chet].trimmed(); },
        .key_back = [](ConstRow row) { return row[col::chet].trimmed(); },
    };
}

}  // namespace zelmina

/*
 * Joins the catalogs of all subjects into one list and defines the basic words in which those
 * catalogs are written. The column functions pair a typed field with a caption and a width, and
 * the option functions pair a caption with the flag column it sets. Subject functions use these
 * words to build their catalogs, and all_catalogs() calls each subject once and hands out the
 * joined result.
 */
#include "dictionaries/catalogs/terms.h"

namespace zelmina {

const std::vector<Catalog>& all_catalogs() {
    using namespace catalogs;
    // Built on the first call and then kept for the life of the program, so references to it stay
    // valid until exit. Initialisation of a local static is thread-safe.
    static const Catalogs all = [] {
        Catalogs joined;
        // The functions are listed, not called, and must all have the same signature for the list
        // to compile. Their order is the order of the catalogs.
        for (const auto subject : {
                 organisations,
                 income_and_source_codes,
                 expense_codes,
                 expense_code_parts,
                 accounts,
                 form_composition,
                 small_classifiers,
                 execution_schemes,
                 balance_schemes,
                 result_schemes,
                 settlement_schemes,
                 reference_table_schemes,
                 debt_schemes,
                 asset_schemes,
                 note_schemes,
             }) {
            // Each subject returns a temporary, so its catalogs can be moved instead of copied.
            std::ranges::move(subject(), std::back_inserter(joined));
        }
        return joined;
    }();
    return all;
}

namespace catalogs {
namespace {

CatalogOptions section_boxes(const QString& group, QStringView column, const QStringList& captions, IncomeBox income) {
    CatalogOptions boxes;
    for (const QString& caption : captions) {
        // The last value numbers the boxes from 1: the size is read before the box is added, so
        // three captions get 1, 2 and 3. All boxes of a group share one column.
        boxes.push_back({caption, FlagColumn(column), group, int(boxes.size()) + 1});
    }
    // Only the first box depends on the income setting, so the income caption must come first and
    // the list must not be empty.
    boxes.front().is_disabled = income == IncomeBox::disabled;
    return boxes;
}

}  // namespace

// The field gets 254 whatever the width, which affects only the display.
CatalogColumn text(QStringView name, QStringView caption, int width) {
    return {text_field(ColumnName(name), 254), caption.toString(), width};
}

CatalogColumn number(QStringView name, QStringView caption, int width) {
    return {integer_field(ColumnName(name)), caption.toString(), width};
}

CatalogColumn check(QStringView name, QStringView caption, int width) {
    return {logical_field(ColumnName(name)), caption.toString(), width};
}

CatalogColumn date(QStringView name, QStringView caption, int width) {
    return {date_field(ColumnName(name)), caption.toString(), width};
}

// A hidden column is an ordinary one with an empty caption and zero width.
CatalogColumn hidden_number(QStringView name) {
    return number(name, {}, 0);
}

CatalogColumn hidden_check(QStringView name) {
    return check(name, {}, 0);
}

CatalogColumns totals_targets(int count, int width) {
    CatalogColumns columns;
    // Numbering starts at 1: a count of 3 gives itog1, itog2 and itog3, and a count of 0 gives no
    // columns.
    for (int n = 1; n <= count; ++n) columns.push_back(number(u"itog%1"_s.arg(n), u"Итог%1"_s.arg(n), width));
    return columns;
}

CatalogColumn pick_mark() {
    return check(voc::rep_mark.view(), u"Вкл. в отчет", 50);
}

CatalogColumn kosgu_mark() {
    return check(voc::rep_kosgu.view(), u"В КОСГУ счета", 60);
}

CatalogColumn update_mark(int width) {
    return text(voc::obnov.view(), u"Обновление", width);
}

CatalogColumn update_mode() {
    return hidden_number(voc::itt.view());
}

CatalogOption option(QStringView name, QStringView caption) {
    return {caption.toString(), FlagColumn(name)};
}

// Has a caption but no flag column, unlike option().
CatalogOption action(QStringView caption) {
    return {caption.toString()};
}

CatalogOptions subtotal_boxes(IncomeBox income) {
    CatalogOptions boxes = section_boxes("Промежуточные итоги", u"voc_itog", {"Доходы", "Расходы", "ИФДБ"}, income);
    // Applies to the last caption, so reordering the captions would make another box bold.
    boxes.back().is_bold_when_on = true;
    return boxes;
}

CatalogOptions chapter_boxes(IncomeBox income) {
    return section_boxes("Замена ППП из Сервиса", u"voc_adm1", {"АДМ Доходов", "ГРБС Расходов", "АДМ ИФДБ"}, income);
}

}  // namespace catalogs
}  // namespace zelmina

/*
 * Reads a formula table into trimmed rows ordered by `nin`, then narrows them for a run. The
 * period is tested row by row, but the drops take two passes: they collect the keys of the
 * formulas to leave, then erase every row with such a key. A drop therefore never leaves a formula
 * with part of its rows.
 */
#include "control/formulas.h"

#include <set>

#include "app/record.h"

namespace zelmina {

FormulaRows read_formulas(const Table& table) {
    using F = FormulaRow;
    const Members<F> members{
        {u"nin", &F::nin},     {u"nn", &F::nn},         {u"nfo", &F::nfo},   {u"bn", &F::bn},
        {u"kodf", &F::kodf},   {u"nstr", &F::nstr},     {u"ngr", &F::ngr},   {u"kod", &F::kod},
        {u"sigr", &F::sigr},   {u"signal", &F::signal}, {u"kv", &F::kv},     {u"vidbud", &F::vidbud},
        {u"suma", &F::suma},   {u"treb", &F::treb},     {u"pr", &F::pr},     {u"coment", &F::coment},
        {u"usl00", &F::usl00}, {u"datai", &F::datai},   {u"ngod", &F::ngod},
    };
    // A table without these would read as formulas that never deviate.
    for (const char16_t* needed : {u"nin", u"nn", u"bn", u"kodf", u"nstr", u"signal", u"kv", u"vidbud"}) {
        table.position_of(ColumnName(needed));
    }

    FormulaRows rows = read_records(table, members);
    for (F& row : rows) {
        for (auto text : {&F::nfo, &F::bn, &F::kodf, &F::ngr, &F::sigr, &F::signal, &F::kv, &F::vidbud, &F::treb,
                          &F::coment, &F::usl00, &F::pr, &F::ngod}) {
            row.*text = (row.*text).trimmed();
        }
    }
    std::erase_if(rows, [](const F& row) { return row.nin == 0; });
    std::ranges::stable_sort(rows, {}, &F::nin);
    return rows;
}

bool applies_in(const FormulaRow& row, ControlPeriod period) {
    // The periods count from 1 in the order of these letters: value 2 picks "к".
    const QChar letter = QStringView(u"мкгп")[int(period) - 1];
    return row.bn == u"1" && row.kv.contains(letter);
}

void drop_unexported(FormulaRows& rows, const std::vector<ExportedForm>& forms) {
    std::map<QString, bool> is_exported;
    for (const ExportedForm& form : forms) {
        const QString alias = form.ei_alias.trimmed().toLower();
        // The alias "V738m" gives the key "v_738", to match the first five characters of `kodf`.
        // Parts with the same key are joined by "or", so one exported part keeps the form.
        if (!alias.isEmpty()) is_exported[alias.left(1) + u'_' + alias.mid(1, 3)] |= form.exp_inc;
    }
    std::set<std::pair<int, QString>> left_out;
    for (const FormulaRow& row : rows) {
        // A form absent from the list drops nothing.
        const auto form = is_exported.find(row.kodf.left(5));
        if (form != is_exported.end() && !form->second) left_out.insert({row.nn, row.nfo});
    }
    std::erase_if(rows, [&](const FormulaRow& row) { return left_out.contains({row.nn, row.nfo}); });
}

void drop_numbers_on(FormulaRows& rows, QStringView form) {
    std::set<int> numbers;
    for (const FormulaRow& row : rows) {
        // The number alone is the key here, so its rows go under every `nfo`.
        if (row.kodf.contains(form)) numbers.insert(row.nn);
    }
    std::erase_if(rows, [&](const FormulaRow& row) { return numbers.contains(row.nn); });
}

}  // namespace zelmina

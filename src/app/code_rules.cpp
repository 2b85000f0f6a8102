/*
 * Matches budget codes to classifier rows, trying exact forms of a code before more general ones.
 * obnov_voc_kod() works on a dictionary given by the caller and searches by the row's own code.
 * nsi_kod() reads the classifier from the year's folder and searches by reporting code through
 * ReportingRows, leaving its findings in separate columns, which to_reporting_codes() then copies
 * over the original ones.
 */
#include "app/code_rules.h"

#include "app/codes.h"
#include "app/context.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

QString own_code(ConstRow row) {
    return row[col::kod].trimmed();
}

QString reporting_code(ConstRow row) {
    return row[col::kod_ot].trimmed();
}

bool reports_as_itself(ConstRow row) {
    return own_code(row) == reporting_code(row);
}

// The rows of a classifier that amounts are reported on.
class ReportingRows {
public:
    // Totals and rows without a reporting code are left out. The second lookup is filtered from
    // the table of the first, so details_ must stay declared before common_.
    explicit ReportingRows(const Table& classifier)
        : details_(classifier.filter([](ConstRow row) { return !row[col::calc_mark] && !is_blank(row[col::kod_ot]); }),
                   reporting_code),
          common_(details_.table().filter([](ConstRow row) { return row[col::kod].startsWith("000"); }),
                  reporting_code) {}

    // Each reporting code among the common rows needs a row whose own code equals it. A classifier
    // without common rows passes.
    bool is_consistent() const {
        return !common_.table().any(
            [&](ConstRow row) { return std::ranges::none_of(common_.all({reporting_code(row)}), reports_as_itself); });
    }

    std::optional<ConstRow> find(const QString& code, bool voc_kodp) const {
        const QString key = without_administrator(code);
        // With the sub-kind kept, a row that reports as itself wins at once. The search goes by
        // reporting code, not by the row's own code.
        if (const auto first = details_.find({key}); voc_kodp && first && reports_as_itself(*first)) return first;
        // Code 18210102010011000110 is sought as 00010102010011000110, then as
        // 00010102010010000110. Of several common rows with the same reporting code the last is
        // taken.
        for (const QString& form : {key, without_subkind(code)}) {
            if (const auto rows = common_.all({form}); !rows.empty()) return rows.back();
        }
        return std::nullopt;
    }

private:
    Lookup details_;
    Lookup common_;  // those without an administrator
};

}  // namespace

QString classifier_name(CodeKind kind, int year, int month) {
    if (kind == CodeKind::sources) return "ist_fin";
    return year == 2018 && month < 9 ? "dohodst" : "dohod";
}

Recoded obnov_voc_kod(const Table& rows, const Table& dictionary) {
    Table marked = rows;
    Columns taken{col::str_num, col::calc_mark, col::k_name};
    for (const IntColumn& link : col::itog) {
        // Dictionaries differ in how many totals links they have, so only those present are added
        // and copied.
        if (!dictionary.has(link)) continue;
        marked.add_column(dictionary.field(link));
        taken.push_back(link);
    }

    const Lookup codes(dictionary, {col::kod});
    std::array<std::vector<std::size_t>, 3> matched;
    std::vector<std::size_t> unknown;
    for (Row row : marked) {
        const QString code = row[col::kod];
        // The order is the priority: the first form that the dictionary knows decides, and its
        // position picks the group in `matched`.
        const std::array forms{code, without_administrator(code), without_subkind(code)};
        const auto form = std::ranges::find_if(forms, [&](const QString& one) { return codes.contains({one}); });
        // A row without a code is dropped even if the dictionary has a row with an empty one.
        if (code.isEmpty() || form == forms.end()) {
            unknown.push_back(row.index());
            continue;
        }
        row.assign(*codes.find({*form}), taken);
        matched[form - forms.begin()].push_back(row.index());
    }

    std::vector<std::size_t> known;
    // Groups are joined one after another: if row 0 matched by the third form and rows 1 and 2 by
    // the first, the result is 1, 2, 0.
    for (const auto& indexes : matched) known.insert(known.end(), indexes.begin(), indexes.end());
    // The dropped rows come from the input, not from the marked copy, so they keep their original
    // columns. The indexes fit both tables because no row was added or removed.
    return {marked.take(known), rows.take(unknown)};
}

Table nsi_kod(const Context& context, const Table& rows, const ReportingCodes& codes) {
    // Findings of an earlier call are removed first, so that a row not found this time does not
    // keep them.
    Table result = rows.without({col::kkod_ot, col::kcalc_mark, col::kstr_num, col::kk_name, col::k_zapkod});
    result.add_columns({logical_field(col::calc_mark), text_field(col::kkod_ot, 30), logical_field(col::kcalc_mark),
                        number_field(col::kstr_num, 12), text_field(col::kk_name, 254),
                        number_field(col::k_zapkod, 1)});
    // With nothing to look up, the classifier is not read and the user is not asked, but the new
    // columns are there.
    if (result.empty()) return result;

    const ReportingRows classifier(
        context.folder().read(classifier_name(codes.kind, context.year(), codes.month),
                              {.columns = {col::kod, col::kod_ot, col::calc_mark, col::str_num, col::k_name}}));
    // The message does not stop the work: the codes are still looked up in the classifier as it
    // is.
    if (codes.tells_of_classifier && !classifier.is_consistent()) {
        context.dialogs().inform({codes.kind == CodeKind::income ? "Выполните в НСИ обновление классификатора ДОХОДОВ"
                                                                 : "Выполните в НСИ обновление классификатора ИФДБ",
                                  "Проверка", Icon::information});
    }
    for (Row row : result) {
        const auto found = classifier.find(row[col::kod], codes.voc_kodp);
        // The row stays in the result with k_zapkod at 0, by which to_reporting_codes() tells the
        // dropped rows.
        if (!found) continue;
        row[col::kkod_ot] = (*found)[col::kod_ot];
        row[col::kcalc_mark] = (*found)[col::calc_mark];
        row[col::kstr_num] = (*found)[col::str_num];
        row[col::kk_name] = (*found)[col::k_name];
        row[col::k_zapkod] = 1;
    }
    return result;
}

Recoded to_reporting_codes(const Context& context, const Table& rows, const ReportingCodes& codes) {
    const Table found = nsi_kod(context, rows, codes);
    Table known = found.filter(equals(col::k_zapkod, 1));
    for (Row row : known) {
        row[col::calc_mark] = row[col::kcalc_mark];
        if (row.has(col::str_num)) row[col::str_num] = row[col::kstr_num];
        if (row.has(col::k_name)) row[col::k_name] = row[col::kk_name];
        // Characters 1 to 3 stay and the rest comes from the reporting code: 182 with
        // 00010102010010000110 gives 18210102010010000110.
        if (!codes.voc_kodp) row[col::kod] = slice(row[col::kod], 1, 3) + row[col::kkod_ot].mid(3);
    }
    // Selecting the input's columns removes the working columns of nsi_kod() from both parts.
    return {known.select(rows.columns()), found.filter(equals(col::k_zapkod, 0)).select(rows.columns())};
}

}  // namespace zelmina

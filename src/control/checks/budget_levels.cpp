// What a form of the consolidated report excludes was counted in the columns of the budget levels, so by absolute
// value it cannot be more than they hold together.

#include <algorithm>

#include "control/checks/each_check.h"

namespace zelmina::checks {
namespace {

// The key column of the KOSGU, named here because by_kosgu() is the one place in these forms that
// needs it.
constexpr TextColumn str_kod{u"str_kod"};

// Columns are given by their numbers.
struct Exclusion {
    int excluded;
    std::vector<int> levels;
    // Each exclusion of a form needs a number of its own here, because tally_for() makes an amount
    // of it and is_within_levels() a column of the list. A shared number would mix the figures of
    // two tests.
    int sum;  // where the signed sum of the levels is shown
    QString excluded_caption, sum_caption;
};

struct ConsolidatedForm {
    QString number;  // "317"
    QString page;
    // The position in the list becomes the section number of the rows, so the order matters. The
    // list must not be empty, as the first table also supplies the key fields for all of them.
    QStringList tables;  // several are its sections 1, 2 ...
    std::vector<ListedColumn> key;
    std::vector<ListedColumn> labels = {};
    std::vector<Exclusion> exclusions;
};

// The absolute sum is the limit of the test and the signed one is for show. With levels of 100,
// -50 and 0 the limit is 150, while the list shows 50.
Decimal sum_of_levels(ConstRow row, const Exclusion& exclusion, bool by_absolute_value) {
    Decimal sum;
    for (const int level : exclusion.levels) sum += by_absolute_value ? abs(row[c(level)]) : row[c(level)];
    return sum;
}

// The comparison is strict, so an exclusion equal to the limit passes. Against levels of 100, -50
// and 0 an exclusion of -200 fails, as 200 is more than 150, and one of -150 passes.
bool exceeds(ConstRow row, const Exclusion& exclusion) {
    return abs(row[c(exclusion.excluded)]) > sum_of_levels(row, exclusion, true);
}

Tally tally_for(const ConsolidatedForm& form, const Table& structure) {
    Fields key;
    Columns amounts, labels;
    for (const ListedColumn& part : form.key) {
        // The section is not looked up in the saved structure, because is_within_levels() adds
        // that column to the rows itself. The other parts of the key take the field that the first
        // table has.
        key.push_back(part.column == col::rasdel ? integer_field(col::rasdel) : structure.field(part.column));
    }
    for (const ListedColumn& label : form.labels) labels.push_back(label.column);
    for (const Exclusion& exclusion : form.exclusions)
        amounts = amounts + Columns{c(exclusion.excluded), c(exclusion.sum)};
    return Tally(key, amounts, labels);
}

bool is_within_levels(ControlRun& run, const ConsolidatedForm& form) {
    Tally lines = tally_for(form, run.tables.saved(form.tables.front()));
    for (int section = 1; const QString& table : form.tables) {
        Table rows = own_rows(run, table);
        // A form with one table gets no section column here, so its key cannot rely on one.
        if (form.tables.size() > 1) {
            rows.add_column(integer_field(col::rasdel));
            // For 317 the rows of kdoh_317 get 1, those of kras_317 get 2 and those of kist_317
            // get 3. Without the number, equal codes of two sections would share a key.
            rows.fill(col::rasdel, section++);
        }
        // Each row that fails a test comes once, in its own place, so that a line takes the account of its last
        // row; it shows the amounts of the tests that it fails, and zeros for the others.
        const auto fails_any = [&](ConstRow row) {
            return std::ranges::any_of(form.exclusions,
                                       [&](const Exclusion& exclusion) { return exceeds(row, exclusion); });
        };
        Terms terms;
        // The functions made here are used after their turn of the loop is over. They refer to the
        // elements of form.exclusions, which last through the call; a loop over copies would leave
        // dangling references.
        for (const Exclusion& exclusion : form.exclusions) {
            terms.push_back({c(exclusion.excluded), [&](ConstRow row) {
                                 return exceeds(row, exclusion) ? row[c(exclusion.excluded)] : Decimal();
                             }});
            terms.push_back({c(exclusion.sum), [&](ConstRow row) {
                                 return exceeds(row, exclusion) ? sum_of_levels(row, exclusion, false) : Decimal();
                             }});
        }
        lines.add(rows.filter(fails_any), terms);
    }

    std::vector<ListedColumn> columns = form.key;
    columns.insert(columns.end(), form.labels.begin(), form.labels.end());
    // The two captions are read across as one relation, "Гр.7 <=" and then "Гр.13+гр.14+гр.15", so
    // the excluded amount has to stand right before its sum.
    for (const Exclusion& exclusion : form.exclusions) {
        columns.push_back({c(exclusion.excluded), exclusion.excluded_caption});
        columns.push_back({c(exclusion.sum), exclusion.sum_caption});
    }
    // A line that fails several tests is brought into one row.
    return report(
        run, form.exclusions.size() > 1 ? lines.sums() : lines.sorted_rows(),
        {.page = form.page,
         .title = "Обнаружено превышение сумм исключений над суммой по видам бюджетов в ф.0503" + form.number,
         .columns = columns,
         .message =
             u"В отчете ф.%1 обнаружено превышение сумм исключений над суммой по видам бюджетов  "_s.arg(form.number)});
}

// For "323" this gives the table k_323 and the page q323u323.
ConsolidatedForm by_kosgu(const QString& number) {
    return {.number = number,
            .page = u"q%1u%1"_s.arg(number),
            .tables = {"k_" + number},
            .key = {{col::str_num, "Код строки"}, {str_kod, "Код КОСГУ"}},
            .exclusions = {{7, {13, 14, 15}, 70, "Гр.7 <=", "Гр.13+гр.14+гр.15"}}};
}

}  // namespace

// The second test is the first one moved 13 columns on: 7 becomes 20, and 13 to 15 become 26 to
// 28.
bool exclusions_317(ControlRun& run) {
    return is_within_levels(run, {.number = "317",
                                  .page = "q317u317",
                                  .tables = {"kdoh_317", "kras_317", "kist_317"},
                                  .key = {{col::rasdel, "Раздел"}, {col::kod, "Код БК"}},
                                  .exclusions = {{7, {13, 14, 15}, 70, "Гр.7 Искл. план <=", "Гр.13+гр.14+гр.15,"},
                                                 {20, {26, 27, 28}, 200, "Гр.20 Искл. факт <=", "Гр.26+гр.27+гр.28"}}});
}

// Amounts and their ФБ parts take turns in the columns, so the levels step by two: 19, 21, 23 for
// column 7 and 20, 22, 24 for column 8. The tests of the fact lie 20 columns further on.
bool exclusions_387(ControlRun& run) {
    return is_within_levels(run,
                            {.number = "387",
                             .page = "q387u387",
                             .tables = {"k_387"},
                             .key = {{TextColumn(u"ctr"), "Код строки"}},
                             .exclusions = {{7, {19, 21, 23}, 70, "Гр.7 Искл. план <=", "Гр.19+гр.21+гр.23,"},
                                            {8, {20, 22, 24}, 80, "Гр.8 Искл.план ФБ <=", "Гр.20+гр.22+гр.24,"},
                                            {27, {39, 41, 43}, 270, "Гр.27 Искл. факт <=", "Гр.39+гр.41+гр.43,"},
                                            {28, {40, 42, 44}, 280, "Гр.28 Искл.факт ФБ <=", "Гр.40+гр.42+гр.44"}}});
}

bool exclusions_323(ControlRun& run) {
    return is_within_levels(run, by_kosgu("323"));
}

// The amounts stand one column further on than in by_kosgu(): 8 against 14 to 16.
bool exclusions_323_analytics(ControlRun& run) {
    return is_within_levels(
        run, {.number = "323.2",
              .page = "q3232u323",
              .tables = {"k2_323"},
              .key = {{str_voc, "Код строки"}, {col::eco_st, "Код КОСГУ"}, {col::rasd, "РПр"}, {col::vid, "Вид расx"}},
              .exclusions = {{8, {14, 15, 16}, 70, "Гр.8 <=", "Гр.14+гр.15+гр.16"}}});
}

// The account is a label and not a part of the key, so it is shown without splitting a line.
bool exclusions_320(ControlRun& run) {
    return is_within_levels(run, {.number = "320",
                                  .page = "q320u320",
                                  .tables = {"k_320"},
                                  .key = {{col::str_num, "Код строки"}},
                                  .labels = {{col::chet, "Код счета"}},
                                  .exclusions = {{6, {12, 13, 14}, 60, "Гр.6 Искл НГ <=", "Гр.12+гр.13+гр.14"},
                                                 {19, {25, 26, 27}, 190, "Гр.19 Искл KГ <=", "Гр.25+гр.26+гр.27"}}});
}

bool exclusions_321(ControlRun& run) {
    return is_within_levels(run, by_kosgu("321"));
}

// The signed sum of a single level is the level itself, so it is shown under the level's own
// number, 13 or 20.
bool exclusions_368(ControlRun& run) {
    return is_within_levels(
        run, {.number = "368",
              .page = "q368u368",
              .tables = {"g_468"},
              .key = {{col::str_num, "Код строки"}},
              .labels = {{col::chet, "Код счета"}},
              .exclusions = {{11, {13}, 13, "Гр.11 <=", "Гр.13,"}, {18, {20}, 20, "Гр.18 <=", "Гр.20"}}});
}

}  // namespace zelmina::checks

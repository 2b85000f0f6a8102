#include <QSet>

#include "base/text.h"
#include "calc/columns.h"
#include "dictionaries/stored_rows.h"
#include "service/tidying.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr int expense_total_line = 2'000'000, expense_line = 2'000'001;

qsizetype digits_of(int number) {
    return QString::number(number).size();
}

void number_expense_line(Row row) {
    if (!is_blank(row[col::rasd])) {
        row[col::str_num] = expense_line;
    } else if (row[col::str_num] == expense_line) {
        row[col::str_num] = expense_total_line;
    }
}

// The length that the classifier's line numbers have now: the most frequent among its links, the shorter on a tie.
qsizetype line_number_length(const Table& classifier) {
    std::map<qsizetype, int> counts;
    for (ConstRow row : classifier) {
        if (row[col::itog[0]] > 0) ++counts[digits_of(row[col::itog[0]])];
    }
    return counts.empty() ? 0 : std::ranges::max_element(counts, {}, [](auto count) { return count.second; })->first;
}

void clean_classifier(const TableEdits& tables, QStringView classifier, qsizetype least_digits) {
    tables.erase(classifier, {col::kod, col::str_num}, [&](ConstRow row) {
        return digits_of(row[col::str_num]) < least_digits || QString(row[col::kod]).remove(u' ').size() != 20;
    });
    tables.set(classifier, col::show_flag, false);
}

// Finds the line of a code: under the code itself, or failing that without its sub-kind.
class ClassifierLines {
public:
    // `scope` are the columns that a report row and its line must share besides the code.
    ClassifierLines(const Table& rows, const Columns& scope) : scope_(scope), lines_(rows, scope + Columns{col::kod}) {}

    int find(ConstRow row, const QString& code) const {
        for (const QString& variant : {code, overlay(code, 14, u"0000")}) {
            Key key = row.key(scope_);
            key.push_back(rtrim(variant));
            const auto lines = lines_.all(key);
            // Totals of different lines may share a code.
            const auto is_own = [&](ConstRow line) { return line[col::str_num] == row[col::str_num]; };
            if (!lines.empty()) return std::ranges::any_of(lines, is_own) ? row[col::str_num] : lines[0][col::str_num];
        }
        return 0;
    }

private:
    Columns scope_;
    Lookup lines_;
};

// Returns the lines that the report uses.
QSet<int> renumber(const TableEdits& tables, const QString& report, const Table& classifier,
                   const Columns& scope = {}) {
    QSet<int> used;
    if (classifier.empty()) return used;
    const ClassifierLines lines(classifier, scope);
    tables.update(report, scope + Columns{col::kod, col::str_num}, [&](Row row) {
        if (is_blank(row[col::kod])) return;
        const int line = lines.find(row, overlay(row[col::kod], 1, u"000"));
        used << line << lines.find(row, row[col::kod]);
        // A total that the classifier does not know is a line of the form's scheme.
        if (line != 0 || !is_total(row)) row[col::str_num] = line;
    });
    return used;
}

Tidying by_classifier(const QString& report, const QString& classifier) {
    return {report, [=](const TableEdits& tables) {
                const QSet<int> used = renumber(tables, report, tables.read(classifier, {col::kod, col::str_num}));
                tables.update(classifier, {col::str_num, col::show_flag}, [&](Row row) {
                    if (used.contains(row[col::str_num])) row[col::show_flag] = true;
                });
            }};
}

void renumber_consolidated_sources(const TableEdits& tables) {
    const Table scheme = tables.read(u"templ317", {col::rasdel, col::str317, col::kod, col::str_num});
    renumber(tables, "kist_317", scheme.filter(equals(col::rasdel, 3)), {col::str317});
}

}  // namespace

std::vector<Tidying> line_renumberings() {
    std::vector<Tidying> steps;
    for (const QString report : {"kras_127", "mras_117", "mras_124", "kras_128"}) {
        steps.push_back({report, [=](const TableEdits& tables) {
                             tables.update(report, {col::rasd, col::str_num}, number_expense_line);
                         }});
    }
    steps.push_back({"dohod", [](const TableEdits& tables) {
                         clean_classifier(tables, u"dohod", line_number_length(tables.read(u"dohod", {col::itog[0]})));
                     }});
    for (const auto report : {"kdoh_127", "mdoh_117", "mdoh_124", "kdoh_317", "mdoh_184"}) {
        steps.push_back(by_classifier(report, "dohod"));
    }
    steps.push_back({"ist_fin", [](const TableEdits& tables) { clean_classifier(tables, u"ist_fin", 0); }});
    for (const auto report : {"kist_127", "mist_117", "mist_124"}) steps.push_back(by_classifier(report, "ist_fin"));
    steps.push_back({"kist_317", renumber_consolidated_sources});
    return steps;
}

}  // namespace zelmina

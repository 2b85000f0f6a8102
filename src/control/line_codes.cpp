/*
 * Translates line labels in two stages: a list of pairs of internal number and printed code is
 * read from the saved tables once, then each row's label is compared with that list. A number
 * whose table, row or code is missing gets no pair, so its label stays as it was.
 */
#include "control/line_codes.h"

#include "app/codes.h"
#include "control/evaluation.h"
#include "control/result.h"

namespace zelmina {
namespace {

using control_col::kodf;
using control_col::nstr;

// A longer `nstr` is a budget classification code, whatever digits it holds.
constexpr int longest_line_label = 16;

struct NumberedLine {
    QString number;
    QString code;
    QStringList forms;  // on whose operands it is shown
    bool in_deviations = true;
};

// `vvsist52` depends on the year, so the list holds good for one year only.
std::vector<NumberedLine> numbered_lines(ControlTables& tables, int year) {
    std::vector<NumberedLine> lines;
    const auto add = [&](int number, QStringView table, QStringView column, const QStringList& forms) {
        if (!tables.has(table)) return;
        const auto row = tables.whole(table).find(equals(col::str_num, number));
        const QString code = row ? str_templ(row->value(ColumnName(column)).to_string()) : QString();
        // The code of `vvsis520` is kept out of deviation rows: there a label "<number> откл"
        // stays a number.
        if (!code.isEmpty()) lines.push_back({QString::number(number), code, forms, number != vvsis520});
    };
    for (const int number : {vvsdoh45, vvsras, vvsras45, vvsist45, vvsist52(year), vvsist81, 5200015}) {
        add(number, u"templ27", u"str_voc", {"f_127", "f_117", "f_114", "f_137", "f_124", "f_134", "f_128", "f_138"});
    }
    for (const int number : {vvsis811, vvsis812}) add(number, u"templ27", u"str_voc", {"f_127"});
    add(vvsis520, u"ist_fin", u"str428", {"f_127", "f_117"});
    return lines;
}

}  // namespace

void show_line_codes(Table& rows, ControlTables& tables, int year) {
    const std::vector<NumberedLine> lines = numbered_lines(tables, year);
    // A longer label skips the last replacement too, and keeps its spaces, since nothing is
    // written back.
    for (Row row : rows) {
        QString label = row[nstr].trimmed();
        if (label.size() > longest_line_label) continue;
        const QString form = row[kodf];
        for (const NumberedLine& line : lines) {
            if (form == deviation_kodf && line.in_deviations && label == line.number + " откл") {
                label = line.code + " откл";
            } else if (line.forms.contains(form) && label == line.number) {
                label = line.code;
            }
        }
        row[nstr] = label.replace(QString::number(vvs999), "999");
    }
}

}  // namespace zelmina

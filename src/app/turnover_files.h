#pragma once

// Where the accounting program's turnover files are.

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>

namespace zelmina {

class Context;
class Transaction;
class YearFolder;

// The INN (or a code that stands for one), trimmed. Throws unless it is only letters and digits.
QString checked_inn(const QString& inn);

// The file of an organisation is named by characters 3 to 10 of its INN, the budget's own by its code. Both check.
QString turnover_file(const QString& folder, const QString& inn);
QString budget_turnover_file(const QString& folder, const QString& KodB);
// The file a calculation reads as the organisation's own: for a four-character budget code, the budget's.
QString own_turnover_file(const QString& folder, const QString& inn);

// Copies a turnover file, with its memos, into the folder, unless that very file is there already.
void keep_copy(const QString& file, const QString& folder);
// Whether the file at `copy` is one that a transaction kept of `source`, as it is now.
bool is_kept_copy_of(const QString& copy, const QString& source);
// The same files by name, with the paths to copy them from, for a transaction; those that the folder holds as they
// are now are left out.
std::map<QString, QString> files_to_copy(const QString& file, const QString& folder);
// What keeps those of these files in the year folder, in the transaction that saves the reports made from them.
// Throws, naming the file, when its name is that of a table of the folder, which a copy would overwrite.
std::function<void(Transaction&)> copies_on_save(const QStringList& files, const YearFolder& folder);

// Throws, naming the file and its latest year, when no posting of an existing turnover file is dated in the report
// year: its months would be taken for this year's. A file whose postings carry no date passes.
void check_turnover_year(const Context& context, const QString& file);

struct TurnoverFolder {
    QString dfoxusf;       // the folder to read from
    bool is_copy = false;  // it is the folder of the year's copies
    bool fits = true;      // false: the INN's file is missing, or no file is of the report month
};

// From January to March the accounting program already exports the new year while the last months are still being
// reported. So then a file of the report month is copied into `res/<year>`, and once the file in `res` has moved on
// to another month the copy is chosen; `res` is the folder as set at start (`dfoxusf_0`), whatever the context reads
// from by now. A file in `res` of another year than the report's is never read as the report's, nor copied: whenever
// that is, the copy of the report month in `res/<year>` is chosen, and without one main_fil() throws as
// check_turnover_year() does.
TurnoverFolder main_fil(const Context& context, const QString& inn);

}  // namespace zelmina

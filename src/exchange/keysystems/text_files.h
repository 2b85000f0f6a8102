#pragma once

// Keysystems text files. A template table holds, form by form, the lines of each file: a header row gives one line,
// a data row one line for each row that it selects from an export table. Lines are values followed by "|", in
// code page 1251, ending in CR LF.

#include "expr/expression.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

// The main files cut a text to 250 letters; the internal layout carries it whole.
constexpr std::optional<int> main_files_text_width = 250;

// A value as a line carries it: a text trimmed and cut to `longest` letters (`empty` when nothing is left, with "|"
// and line breaks made blanks, since they would shift the columns); a number whole, or with two decimals of which a
// last zero is dropped: 12.5, 12.05, 3.0 for 2.999. Other kinds throw, naming the column.
QString keysystems_text(const Value& value, const QString& column, const QString& empty = "-",
                        std::optional<int> longest = main_files_text_width);

// The lines that the header keys "РДТ=", "ВИД=", "ИСТ=", "ПРД=" and "ВБ=" stand for.
struct KeysystemsHeader {
    QString rdt, vid, ist, prd, vb;

    // The whole line of the key that the text begins with; nothing for any other.
    std::optional<QString> line_for(const QString& text) const;
};

class Context;

// Where a fix-up runs: the year folder whose schemes and classifiers it reads, and the values of the run.
struct FixUpPlace {
    const Context* context;
    const Names& run;
};

// A fix-up that a template row names in `mproc`: it makes the selected rows what the row's values expect.
using KeysystemsFixUp = std::function<void(Table& rows, const FixUpPlace& place)>;
// Null for a name that no fix-up has.
const KeysystemsFixUp* keysystems_fix_up(const QString& name);

// How the rows of a template become lines.
struct LineRules {
    // The line of a header row, from its text as the template holds it.
    std::function<QString(const QString&)> header = [](const QString& text) { return text.trimmed(); };
    // What an empty text is written as, and how many letters of a text are written; none: all.
    QString empty_text = "-";
    std::optional<int> longest_text = main_files_text_width;
    // Of the fix-ups' schemes and classifiers.
    const Context* context = nullptr;
    // A header line that holds one of these keys makes the text after it the current account, `rf_chet` of the
    // template's texts. None: no account is followed.
    QStringList account_keys = {};
    QString first_account = {};  // until a line names one
    // Reshapes the rows of an export table before a data row selects from them, for the current account.
    std::function<Table(const Table& rows, const QString& account)> before_selection = {};
    // A text of the named column of the named table written otherwise than trimmed; nothing: as usual.
    std::function<std::optional<QString>(const Value&, const QString& column, const QString& table)> own_text = {};
};

struct KeysystemsText {
    QString name;
    QByteArray bytes;
    int rows = 0;               // that its data rows selected; a file without any is not written
    QStringList source_tables;  // that the lines were selected from
};

// The lines of template rows in their order. The names of the run are those that the template's texts may use
// besides the columns. A fault of a template text or a fix-up throws.
KeysystemsText write_template_rows(const Table& steps, const ExportTables& tables, const LineRules& rules, Names run);

// A Keysystems form of the template, with what its file is named by.
struct KeysystemsForm {
    QString kodf, kod, vbd;
    QString period_code;  // of its header line "ПРД="
};

class KeysystemsTemplate {
public:
    explicit KeysystemsTemplate(Table rows);

    const Table& rows() const { return rows_; }

    // The forms whose `fil` names one of these base tables, by ascending `kodf`, leaving out those that `kod`
    // sends elsewhere; those go to `elsewhere` by their `kod`.
    std::vector<KeysystemsForm> forms_of(const QStringList& base_tables, QStringList* elsewhere = nullptr) const;
    // Whether any of its rows write the form of this base table: a row of the main files that names it in `fil`, or
    // a row of the forms with writers of their own that selects from its export table.
    bool describes(const QString& base_table, const QString& export_table) const;

    // The file of a form. `fff`, `dfff`, `fff1` and `vbd0` are added to the names of the run here. A fault of a
    // template text throws, naming the form.
    KeysystemsText write(const KeysystemsForm& form, const ExportTables& tables, const KeysystemsHeader& header,
                         const QString& period_letter, const QString& version, Names run,
                         const Context* context = nullptr) const;

private:
    Table rows_;
};

// "M", "Q", "P" or "Y" by the period code of the settings.
QString period_letter(const QString& period_code);

}  // namespace zelmina

#pragma once

// What the budget-execution reports share: the frame of Report, Period and Source, the checks before a run, and
// the building of a Form from the rows of its section. A form is a FormKind (its Columns, statuses, the
// attributes of its Documents and Data, the cells of its values); a table's Forms are a list of Sections, each
// saying which rows it takes.

#include <QStringList>
#include <functional>
#include <optional>

#include "exchange/xml/budget_execution.h"
#include "table/table.h"

namespace zelmina::execution {

using Attributes = std::vector<std::pair<QString, QString>>;

// An element put together apart from the document: a Form enters its Source only when its table has been read,
// and a municipality's Source enters the Period only when every table has.
struct Tree {
    QString name;
    Attributes attributes = {};
    std::vector<Tree> children = {};
};

// Appends the tree under the parent and returns its top.
XmlNode emit(const XmlNode& parent, const Tree& tree);

// The text of a cell; a column that the table lacks is an error naming both.
QString text(ConstRow row, const QString& column);
// A code as the receiving system compares it: with no blank anywhere.
QString bare(QString code);
// Characters of `kod` by position from 1, blanks removed.
QString kod_part(ConstRow row, qsizetype from, qsizetype length = -1);

using RowAttributes = std::function<Attributes(ConstRow)>;

// One attribute: the column's text with no blank.
RowAttributes whole(const QString& attribute, const QString& column = u"kod"_s);
RowAttributes fixed(Attributes attributes);

// "C4" to "C21".
QStringList cells(const QString& letter, int first, int last);

// How one form is laid out.
struct FormKind {
    QStringList columns;
    std::optional<QString> form_status = u"0"_s;   // none: the Form has no Status
    std::optional<QString> first_status = u"0"_s;  // of the first Document's DocStatus; none: it has none
    QString further_status = u"1"_s;               // of a Document opened on a change of its attributes
    bool status_before_each_row = false;           // a DocStatus "1" before every Data
    RowAttributes document = {};                   // the Document's attributes; a change opens another
    RowAttributes keys = {};                       // the Data's
    QStringList values = {};                       // the cells of the Px, numbered from 1
};

// A Form being filled from the rows of its section, one Data for each, in their order.
class FormBuild {
public:
    FormBuild(const FormKind& kind, const QString& code, const QString& name, ConstRow first);

    void add(ConstRow row);
    Tree take() { return std::move(form_); }

private:
    void open(ConstRow row, const std::optional<QString>& status);

    const FormKind* kind_;
    Tree form_;
};

using TakesRow = std::function<bool(const QString& stem, ConstRow)>;

// One section of a form: the rows it takes, the Form's code and name, and its layout.
struct Section {
    TakesRow holds;
    QString code;
    QString name;
    FormKind kind;
};

TakesRow any_row();
TakesRow table_named(const QString& stem);
TakesRow numbered(const QString& column, std::vector<int> values, const QString& only_table = {});

// A prepared table: the name it is known by, and its rows.
struct DataTable {
    QString stem;
    Table rows;
};

bool is_blank(const QString& path);
// The part of a path after its last separator.
QString stem_of(const QString& path);
// The rows of path + ".dbf"; its absence is the error that a run gives before it starts.
DataTable read_data_table(const QString& path);

// A table's Forms, one for each section that has rows, in the order of the sections; a row of no section
// gives nothing.
std::vector<Tree> forms_of(const std::vector<Section>& sections, const DataTable& table);

// The template, once it and the tables of the non-empty paths are known to exist and the report has a date.
XmlDocument checked_template(const QString& template_path, const std::vector<QString>& tables,
                             const ExecutionConditions& conditions);

// The Report with its Period under the template's root; a Code for the Report when one is given.
XmlNode append_period(const XmlDocument& document, const std::optional<QString>& report_code,
                      const ExecutionConditions& conditions);

// Whom a Source stands for: a region, a municipality, or a reporter of a class that the report does not name.
enum class SourceClass { unnamed, region, municipality };

// The attributes of a Source, in the order the receiving system expects them.
Attributes source_attributes(SourceClass kind, const QString& code, const QString& name);

// Column lists that two reports share.
const QStringList& budget_level_columns();  // the consolidated budget, the region's and the local ones
const QStringList& closing_columns();       // the certificate to the balance on the closing of the year

}  // namespace zelmina::execution

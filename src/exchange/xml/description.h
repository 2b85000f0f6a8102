#pragma once

// A description file tells, for one report, which table of a data folder holds the rows of each page and
// which of its columns become which values of the upper-level system's XML:
//
//     <report code="117" name="..." budgetcode="..." xml_with_no_data="1">
//       <pages>
//         <page number="1"><table tablename="qf117.dbf"/>
//           <fields><field num="1" fieldname="КБК" type="STRING20" tablefieldname="kod"/> ...</fields>
//         </page>
//       </pages>
//     </report>
//
// The attributes of the root and of a field are found whatever their case, `real_code`, `tablename` and a
// page's `ID` only as spelled here. A field's position in its page, from 0, names its value in the files.

#include <vector>
#include "base/text.h"

namespace zelmina {

struct DescribedField {
    QString num;
    QString name;             // `fieldname`: what the upper-level system calls the value
    QString type;             // INTEGER, DOUBLE, STRING + a length
    QString column;           // `tablefieldname`: the column of the page's table; "0" for none, which reads as zero
    bool show_empty = false;  // written also when empty: set by the attribute's presence, whatever its value

    bool has_column() const { return column != u"0"; }
};

struct DescribedPage {
    QString table;  // a file name in the data folder, with its extension
    QString id;     // the page's identifier, which only some formats have
    std::vector<DescribedField> fields;
};

struct Description {
    QString path;
    QString code;
    QString name;
    QString budget_code;
    QString real_code;          // written in place of the code when not blank
    bool with_no_data = false;  // a page whose table exists is written even without rows
    std::vector<DescribedPage> pages;

    QString report_code() const { return real_code.trimmed().isEmpty() ? code : real_code; }
};

enum class DescriptionFormat {
    krista,  // the root names the report; pages have no identifier
    bars,    // the root names nothing; each page has its `ID`
};

// Reads the whole description or throws an error that says what is wrong and where, so that nothing is
// written or deleted after a broken one. A table name must be a bare file name: it names a file of the data
// folder and nothing outside it. A missing file throws too. The root's `budgetcode` is needed only when the caller
// gives none or a blank one.
Description read_description(const QString& path, DescriptionFormat format, const QString& budget_code = {});

}  // namespace zelmina

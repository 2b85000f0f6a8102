#pragma once

// The tax service's description of a report file: its pages, the data table of each and the columns that become
// attributes, as the delivered schemes keep it in the year folder:
//
//     <report xml_with_no_data="0">
//       <pages tagname="ДенСредОст">
//         <page number="1" tagname="Раздел1">
//           <table tablename="f779_1.dbf"/>
//           <fields tagnamefield="" flaggrpfieldname="priz" flaggrpfieldval="1">
//             <field num="1" fieldname="КодСчет" type="C" tablefieldname="chet" showempty="1"/> ...
//           </fields>
//         </page>
//       </pages>
//     </report>
//
// Elements are found by their exact names; attributes in any case, but `tablename` only as spelled here. A page and
// a field may be named anything: they are the children of `pages` and of `fields`, in order.

#include <array>
#include <vector>

#include "base/text.h"

namespace zelmina {

struct FnsField {
    QString num;
    QString name;    // `fieldname`: of the attribute written
    QString type;    // kept, though nothing writes by it
    QString column;  // `tablefieldname`: of the page's table
    bool show_empty = false;
    bool group_field = false;  // written only where a row's values go onto the element above it
};

struct FnsPage {
    QString table;   // a file of the data folder, with the file's suffix put before each "."
    QString tag;     // of the page's element
    QString number;  // for messages
    // Columns of the page's table, each empty when the description names none.
    QString tag_field;                  // the name of each row's element
    std::array<QString, 3> group_tags;  // the names of the group elements of three levels
    QString account_field;              // `attrnamegrpfield`: an account that groups carry
    QString line_name_field;            // `attr1namegrpfield`: the name of a line
    QString line_name_flag;             // `attr1nameflagfield`: "1" where a row has that name
    QString flag_field;                 // a row whose trimmed text in it is `flag_value` is a group's own row
    QString flag_value;
    QString nopage = u"0"_s;   // anything else: the page has no element of its own
    QString field_list_field;  // its text gives each row its own list of attributes

    std::vector<FnsField> fields;

    bool has_element() const { return nopage == u"0"; }
};

struct FnsDescription {
    QString path;
    bool with_no_data = false;  // a page whose table exists is written even without rows, and so is the file
    QString report_tag;
    std::vector<FnsPage> pages;
};

// The whole description, with `suffix` put into the names of its tables (tab.dbf with "7" is tab7.dbf), or an error
// that says what is missing and where, so that no file is written after a broken one. A table must be named by a
// bare file name: it is read from the data folder and from nowhere else.
FnsDescription read_fns_description(const QString& path, const QString& suffix);

}  // namespace zelmina

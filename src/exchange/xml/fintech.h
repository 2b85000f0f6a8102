#pragma once

// ФинТех's XML: a report of forms, each a table of the data folder written as documents of numbered values
// (runs of rows with equal document attributes) or as the rows of a signature, on a template, as a description
// lays them out:
//
//     <report Code="..." Name="..."><Forms>
//       <form Code="..." Name="..."><table tablename="f125.dbf"/>
//         <document Kod="kod"><data Chet="f_chet"/></document>
//         <columns><column Num="1" Name="..." tablefieldname="c3" showempty=""/></columns>
//         <Signature tablename="podpis.dbf"><SignatureItem Post="c1" Name="c2"/></Signature>
//       </form>
//     </Forms></report>
//
// Elements are found in any case; the attributes `Code`, `Name`, `Num`, `tablename`, `tablefieldname` and
// `showempty` only as spelled here. A form with `document` is a document form, one with `Signature` alone a
// signature form whose own table holds the signature's rows.

#include <QDate>

#include "exchange/xml/described_writer.h"

namespace zelmina {

struct FintechAttribute {
    QString name;   // of the written attribute
    QString value;  // a column of the table, or an expression over its row
};

struct FintechColumn {
    QString num;
    QString name;
    QString value;
    bool show_empty = false;
};

struct FintechForm {
    enum class Kind { document, signature };

    QString code;
    QString name;
    QString table;  // a file of the data folder; "no_table" for a form written without data
    Kind kind = Kind::document;
    std::vector<FintechColumn> columns;
    std::vector<FintechAttribute> document;  // none: all the rows are one document
    std::vector<FintechAttribute> data;
    QString signature_table;  // of a document form's signature; empty when it has none
    std::vector<FintechAttribute> signature;
};

struct FintechDescription {
    QString path;
    QString code;
    QString name;
    std::vector<FintechForm> forms;
};

// The whole description, or an error naming the form and what it lacks.
FintechDescription read_fintech_description(const QString& path);

struct FintechConditions {
    QString description;
    QDate report_date;
    int period = 5;  // 3 a month, 5 a year
    QString report_folder;
    QString data_folder;
    QString file_name;  // without extension; "f_" + the first form's code cut to three when empty
    QString class_code;
    QString class_name;
    QString source_code;
    QString source_name;
};

// Writes the report when any form has rows, or its signature has; nothing otherwise, and an older file stays.
// A file name that holds a separator or a drive's colon throws, and nothing is written.
Written write_fintech_xml(const QString& template_path, const FintechConditions& conditions);

}  // namespace zelmina

#pragma once

// The tax service's XML file of one report: the header of the organisation and its signers, then the report's
// element with a page element per page of its description, whose rows come from the data tables of a folder.
//
//     const std::unique_ptr<xml_exporter_fns> exporter = createExporter(779);
//     const Written written = exporter->FormReport(template_path, conditions);
//
// The file is written, beside its place and renamed, only when some page had rows (or the description asks for
// empty pages); nothing else in the report folder is touched. A failure anywhere throws, and then no file is
// written: a file with a page left out is never sent.

#include <array>
#include <memory>
#include <optional>

#include "exchange/xml/described_writer.h"
#include "exchange/xml/tax_description.h"

namespace zelmina {

// The values of the file's header, which the export run works out for each file.
struct FnsHeader {
    QString form_version;      // ВерсФорм: of the tax service's format
    QString program_version;   // ВерсПрог
    QString file_id = u"1"_s;  // ИдФайл
    QString schema;            // xsi:noNamespaceSchemaLocation
    QString schema_namespace = u"http://www.w3.org/2001/XMLSchema-instance"_s;
    QString correction;           // НомКорр
    QString period;               // Период: the tax service's code of the reporting period
    QString year;                 // ОтчетГод
    QString knd;                  // КНД: "0503" and the form's number
    QString document_date;        // ДатаДок, DD.MM.YYYY
    QString founder_okpo;         // ОКПО_Учр
    QString okpo;                 // ОКПО
    QString oktmo;                // ОКТМО, or ОКАТО in 0503710
    QString chapter;              // ГлаваБК: the chief administrator's code
    QString founder_inn;          // ИННЮЛ_Учр, ten characters
    QString branch_kpp = u" "_s;  // КПП_ОП
    QString inn;                  // ИННЮЛ, ten characters
    QString branch_name;          // НаимОП
    QString founder_kpp;          // КПП_Учр
    QString founder_full_name;    // УчредПолн
    QString kpp;                  // КПП
    QString founder_name;         // Учредит
    QString full_name;            // НаимОрг
    QString okei = u"383"_s;      // ОКЕИ: roubles
    QString report_date;          // ДатаОтч: the first day after the reporting month, DD.MM.YYYY
    QString file_name;            // without the extension
    QString table_suffix;         // put into the names of the description's tables
    QString funding;              // ВидДеят, ВидФО: the digit of the kind of support; empty when none
    QString debt_kind = u" "_s;   // ВидЗдлж of 0503769
    QString budget_name;          // НаимБюдж of 0503130
};

struct FnsSigner {
    QString surname, patronymic, first_name;
    QString email;
    QString sign;  // ПрПодп
    QString phone;
};

struct ConditFNS {
    QString description;  // the path of its file
    QString report_folder;
    QString data_folder;
    FnsHeader header;
    std::vector<FnsSigner> signers;
};

// The generic writer. A form whose file the tax service lays out in its own way has a writer derived from it, which
// replaces some of its steps; `createExporter` gives each form its writer.
class xml_exporter_fns {
public:
    virtual ~xml_exporter_fns() = default;

    // The file `report_folder/file_name.xml`, or nothing when there was nothing to write.
    Written FormReport(const QString& template_path, const ConditFNS& conditions);

    // Which header attributes go where, in order: the root, `Документ`, `СвНП` and `НПЮЛ`.
    struct HeaderItem {
        const char16_t* attribute;
        QString FnsHeader::*value;
    };
    struct HeaderLayout {
        std::vector<HeaderItem> root, document, taxpayer, company;
    };

protected:
    // What a page's walk remembers from row to row: the group element of each level last made, and the account with
    // which it was made.
    struct Groups {
        std::array<std::optional<XmlNode>, 3> made;
        std::array<QString, 3> accounts;
    };
    // Where a row lies: the groups that it names, innermost last.
    struct Placed {
        XmlNode parent;
        std::vector<XmlNode> groups;
    };

    virtual HeaderLayout header_layout() const;
    // Writes the header into the template's root and gives `Документ`.
    XmlNode CreateTemplate(const XmlNode& root);
    // The report's element with its attributes, appended to `Документ`.
    virtual XmlNode report_element(const XmlNode& document);
    // Whether each page has an element of its own; without, its rows lie in the report's element.
    virtual bool has_page_elements() const { return true; }
    // Whether the rows of a page described without an element of its own lie in the report's element. The forms'
    // own writers read such a page and count its rows, but write none of them: it only feeds the report.
    virtual bool writes_pageless_rows() const { return true; }
    virtual void CreateData(const XmlNode& document);
    // Writes a page's rows into the target and tells whether there were any. `record_tag` names a row's element when
    // the page names no column for it.
    virtual bool FillData(const XmlNode& target, const FnsPage& page, const Table& rows, const QString& record_tag);
    virtual QString record_tag(const FnsPage&) const { return {}; }
    virtual void ProcField(const XmlNode& element, const QString& name, const QString& column, bool show_empty,
                           ConstRow row) const;
    // An amount's text: two decimals with a point.
    virtual QString getValue(const Decimal& amount) const;

    // Steps of the walk of FillData that some forms change.
    virtual void adjust_group_names(std::array<QString, 3>&) const {}
    // An account that a level-1 and level-3 group element stands for: a row of another account makes new ones.
    virtual QString account_of(const FnsPage&, ConstRow) const { return {}; }
    virtual void on_new_group(int /*level*/, const XmlNode&, const FnsPage&, ConstRow) const {}
    virtual void before_entries(const XmlNode& /*target*/, const Placed&, const FnsPage&, ConstRow) const {}
    virtual bool writes_entry(const FnsField&, bool /*group_row*/, const XmlNode& /*target*/, const Placed&) const {
        return true;
    }

    // The attributes of a row: its own list when the page has a column for it, or the page's.
    std::vector<FnsField> entries_of(const FnsPage& page, ConstRow row) const;
    // A cell as the file spells it: a text trimmed, a number with decimals by getValue(), one without as a whole
    // number rounded half away from zero, a date as 2019-01-31. A number in place of a column is written as a
    // whole number. A column that the table lacks, or a type that the file has no spelling for (a logical, a memo,
    // a date with time), gives unknown_field_type.
    QString getFieldValue(ConstRow row, const QString& column) const;
    // A column that an attribute is written from: one that the table lacks throws an error naming it.
    const Field& written_column(ConstRow row, const QString& column) const;
    // Blank, zero, no date or false; the column must be there, unless a number stands in its place.
    bool is_empty(ConstRow row, const QString& column) const;
    // Whether the page's flag column, a text, holds its flag value: the row's values go onto the element above.
    bool is_group_row(ConstRow row, const FnsPage& page) const;
    // The page's data table, or nothing when the data folder lacks it.
    std::optional<Table> rows_of(const FnsPage& page) const;
    static XmlNode append(const XmlNode& parent, const QString& name);
    static QString number_text(const Decimal& number);

    const ConditFNS& conditions() const { return *conditions_; }
    const FnsHeader& header() const { return conditions_->header; }
    const FnsDescription& description() const { return description_; }
    bool l_holedataexists = false;  // some page had rows: the file is written

private:
    Placed place(const XmlNode& target, const FnsPage& page, ConstRow row, Groups& groups) const;

    const ConditFNS* conditions_ = nullptr;
    FnsDescription description_;
};

// The writer of a form, by the three digits after "0503" of its number; the generic writer for a form without one.
std::unique_ptr<xml_exporter_fns> createExporter(int form);

}  // namespace zelmina

// The forms whose tax-service files are laid out in a way of their own.

#include "base/error.h"
#include "exchange/xml/tax_exporter.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using Layout = xml_exporter_fns::HeaderLayout;

// A row of a page of the balance's certificate that lists the property received for use without charge: such rows
// lie straight in the page and carry no group's values.
const QString free_use = u"СпрИмущОбЗС"_s;

// 0503738: the rows of every page lie in the report's element itself, one page after another.
class xml_exporter_fns_738 : public xml_exporter_fns {
    bool has_page_elements() const override { return false; }
    QString record_tag(const FnsPage& page) const override { return page.tag; }
};

// The balances of an institution and of a budget, with their certificates on the off-balance accounts, and 0503710:
// their own header, which names the chief administrator under `СвНП`, and the name of a line in its group.
class grouped_exporter : public xml_exporter_fns {
protected:
    bool writes_pageless_rows() const override { return false; }
    QString record_tag(const FnsPage& page) const override { return page.tag; }
    // 12.30 as 12.3 and 12.00 as 12.
    static QString without_trailing_zeros(const Decimal& amount) { return xml_amount(amount, fintech_numbers); }

    // The line's name in a group element, where the row's flag says that the line has one.
    void write_line_name(const XmlNode& element, const FnsPage& page, ConstRow row) const {
        if (page.line_name_field.isEmpty() || page.line_name_flag.isEmpty()) return;
        if (getFieldValue(row, page.line_name_flag) != u"1") return;
        element.set_attribute("НаимПок", getFieldValue(row, page.line_name_field));
    }
};

// 0503730: the balance.
class xml_exporter_fns_730 : public grouped_exporter {
    HeaderLayout header_layout() const override {
        HeaderLayout layout = xml_exporter_fns::header_layout();
        layout.taxpayer.push_back({u"ГлаваБК", &FnsHeader::chapter});
        return layout;
    }

    QString getValue(const Decimal& amount) const override { return without_trailing_zeros(amount); }

    void adjust_group_names(std::array<QString, 3>& names) const override {
        if (names[0] == free_use) names = {};
    }

    void on_new_group(int level, const XmlNode& group, const FnsPage& page, ConstRow row) const override {
        if (level == 0 && !page.account_field.isEmpty()) ProcField(group, "НомСчетЗаб", page.account_field, false, row);
        if (level == 1 && group.name() != free_use) write_line_name(group, page, row);
    }

    // Some of the tax service's lines have no column of the targeted funds, or of the state task either. Which line
    // a row is on is told by the groups that it lies in.
    bool writes_entry(const FnsField& entry, bool group_row, const XmlNode& target,
                      const Placed& placed) const override {
        if (group_row) return target.name() != free_use;
        const QString level_2 = placed.groups.size() > 1 ? placed.groups[1].name() : QString();
        const QString level_3 = placed.groups.size() > 2 ? placed.groups[2].name() : QString();
        if (level_2 == free_use || level_3 == free_use) return false;
        struct LeftOut {
            QStringView level_2, level_3;
            bool task;  // also the state task's column
        };
        static constexpr std::array<LeftOut, 5> left_out{{{u"ПрРасчКредит", u"РасчВремСр", true},
                                                          {u"ФинРезЭкСуб", u"ФинРезНАмОЦИ", false},
                                                          {u"ПрочРасчДеб", u"РасчУчред", false},
                                                          {u"ПрочРасчДеб", u"АмортизОЦИ", false},
                                                          {u"ПрочРасчДеб", u"ОстатСтОЦИ", false}}};
        for (const LeftOut& line : left_out) {
            if (level_2 != line.level_2 || level_3 != line.level_3) continue;
            if (entry.name == u"ДеятЦелСр" || (line.task && entry.name == u"ДеятГосЗадан")) return false;
        }
        return true;
    }
};

// 0503710: the certificate on the closing of the accounts, whose every account has group elements of its own.
class xml_exporter_fns_710 : public grouped_exporter {
    HeaderLayout header_layout() const override {
        HeaderLayout layout = xml_exporter_fns::header_layout();
        layout.taxpayer = {{u"ОКПО_Учр", &FnsHeader::founder_okpo},
                           {u"ОКПО", &FnsHeader::okpo},
                           {u"ОКАТО", &FnsHeader::oktmo},
                           {u"ГлаваБК", &FnsHeader::chapter}};
        layout.company = {{u"ИННЮЛ_Учр", &FnsHeader::founder_inn},
                          {u"КПП_ОП", &FnsHeader::branch_kpp},
                          {u"ИННЮЛ", &FnsHeader::inn},
                          {u"НаимОП", &FnsHeader::branch_name},
                          {u"КПП_Учр", &FnsHeader::founder_kpp},
                          {u"УчредПолн", &FnsHeader::founder_full_name},
                          {u"КПП", &FnsHeader::kpp},
                          {u"Учредит", &FnsHeader::founder_name},
                          {u"НаимОрг", &FnsHeader::full_name}};
        return layout;
    }

    QString getValue(const Decimal& amount) const override { return without_trailing_zeros(amount); }

    XmlNode report_element(const XmlNode& document) override {
        const XmlNode report = append(document, "СпрЗаклСч");
        report.set_attribute("ОКЕИ", header().okei);
        report.set_attribute("ДатаОтч", header().report_date);
        return report;
    }

    QString account_of(const FnsPage& page, ConstRow row) const override {
        return page.account_field.isEmpty() ? QString() : getFieldValue(row, page.account_field);
    }

    void on_new_group(int level, const XmlNode& group, const FnsPage& page, ConstRow row) const override {
        if (level == 0 && !page.account_field.isEmpty()) ProcField(group, "НомСчет", page.account_field, false, row);
    }
};

// 0503130: the budget's balance.
class xml_exporter_fns_130 : public grouped_exporter {
    HeaderLayout header_layout() const override {
        HeaderLayout layout = xml_exporter_fns::header_layout();
        layout.document.push_back({u"НаимБюдж", &FnsHeader::budget_name});
        layout.document.push_back({u"ОКЕИ", &FnsHeader::okei});
        layout.taxpayer = {
            {u"ОКПО", &FnsHeader::okpo}, {u"ОКТМО", &FnsHeader::oktmo}, {u"ГлаваБК", &FnsHeader::chapter}};
        layout.company = {{u"ИННЮЛ", &FnsHeader::inn}, {u"КПП", &FnsHeader::kpp}, {u"НаимОрг", &FnsHeader::full_name}};
        return layout;
    }

    XmlNode report_element(const XmlNode& document) override {
        const XmlNode report = append(document, description().report_tag);
        report.set_attribute("ДатаОтч", header().report_date);
        return report;
    }

    // The off-balance account belongs to the group that a row lies in; each row of it says it again.
    void before_entries(const XmlNode& target, const Placed& placed, const FnsPage& page, ConstRow row) const override {
        write_line_name(target, page, row);
        if (page.account_field.isEmpty()) return;
        ProcField(placed.groups.empty() ? target : placed.groups.front(), "НомСчетЗаб", page.account_field, false, row);
    }
};

// A column that 0503779 and 0503769 read by its name: a table without it fails its file, rather than leave out
// every row silently.
ColumnName required_column(ConstRow row, const char16_t* column) {
    const ColumnName name{QStringView(column)};
    if (!row.has(name)) {
        throw Error(QString("В таблице %1 нет столбца %2").arg(row.table().name(), name.name()));
    }
    return name;
}

// The totals and amounts that 0503779 and 0503769 write onto their elements as plain numbers.
Decimal amount_of(ConstRow row, const char16_t* column) {
    return row.value(required_column(row, column)).as<Decimal>();
}

QString text_of(ConstRow row, const char16_t* column) {
    return row.value(required_column(row, column)).as<QString>().trimmed();
}

// 0503779: the balances of the institution's bank and personal accounts, one flat element per account.
class xml_exporter_fns_779 : public xml_exporter_fns {
    bool writes_pageless_rows() const override { return false; }

    XmlNode report_element(const XmlNode& document) override {
        const XmlNode report = append(document, description().report_tag);
        report.set_attribute("ДатаОтч", header().report_date);
        std::array<Decimal, 4> totals{};  // at the start, in transit at the start, at the end, in transit at the end
        if (const auto table = totals_table(); table && !table->empty()) {
            const ConstRow first = table->front();
            totals = {amount_of(first, u"c3"), amount_of(first, u"c4"), amount_of(first, u"c5"),
                      amount_of(first, u"c6")};
        }
        report.set_attribute("СредПутК_Вс", number_text(totals[3]));
        report.set_attribute("ОстатокК_Вс", number_text(totals[2]));
        report.set_attribute("СредПутН_Вс", number_text(totals[1]));
        report.set_attribute("ОстатокН_Вс", number_text(totals[0]));
        report.set_attribute("ВидДеят", header().funding);
        report.set_attribute("ОКЕИ", header().okei);
        return report;
    }

    // Beside the first page's table f779_14.dbf lies f779_04.dbf, the report's totals.
    std::optional<Table> totals_table() const {
        const QString first = description().pages.front().table;
        const qsizetype underscore = first.indexOf(u'_'), dot = first.lastIndexOf(u'.');
        if (underscore < 0 || dot < 1) return std::nullopt;
        const QString name = first.left(underscore + 1) + u'0' + first.at(dot - 1) + u".dbf"_s;
        const QString path = resolve_path(conditions().data_folder, name);
        if (!file_exists(path)) return std::nullopt;
        Table rows = read_dbf(path);
        rows.set_name(name);
        return rows;
    }

    bool FillData(const XmlNode& target, const FnsPage& page, const Table& rows, const QString&) override {
        for (ConstRow row : rows) {
            const bool group_row = !page.flag_field.isEmpty() && is_group_row(row, page);
            const XmlNode element = group_row ? target : append(target, "НомСчет");
            for (const FnsField& entry : entries_of(page, row)) {
                if (entry.group_field && !group_row) continue;
                if (is_empty(row, entry.column) && !entry.show_empty) continue;
                // The totals of a section are named as such, but for the account that the section stands for.
                const bool as_total = group_row && !one_of(entry.name, u"КодСчет", u"НомСчет");
                element.set_attribute(as_total ? entry.name + u"_Ит"_s : entry.name, getFieldValue(row, entry.column));
            }
        }
        return !rows.empty();
    }
};

// 0503769: the debts, whose elements follow from the section of each row; the rows come ordered so that a
// section's totals lead its accounts.
class xml_exporter_fns_769 : public xml_exporter_fns {
    bool writes_pageless_rows() const override { return false; }

    XmlNode report_element(const XmlNode& document) override {
        const XmlNode report = append(document, description().report_tag);
        report.set_attribute("ВидЗдлж", header().debt_kind);
        report.set_attribute("ОКЕИ", header().okei);
        report.set_attribute("ДатаОтч", header().report_date);
        report.set_attribute("ВидДеят", header().funding);
        return report;
    }

    bool FillData(const XmlNode& target, const FnsPage& page, const Table& rows, const QString&) override {
        if (page.tag == u"СвЗадолж") {
            write_debts(target, page, rows);
        } else if (page.tag == u"ИнфПрсчЗад") {
            for (ConstRow row : rows) write_overdue(target, row);
        }
        return !rows.empty();
    }

    // The account of the budget's books: the code's 17 characters after the administrator, the kind of support and
    // the synthetic account.
    QString account_number(ConstRow row, const char16_t* account) const {
        return text_of(row, u"kodbk").mid(3, 17) + header().funding + text_of(row, account).mid(1, 8);
    }

    void write_amounts(const XmlNode& element, ConstRow row, QStringView ending) const {
        static constexpr std::array<std::pair<const char16_t*, const char16_t*>, 13> amounts{{
            {u"c2", u"ЗадНачВсего"},
            {u"c3", u"ЗадНачДлг"},
            {u"c4", u"ЗадНачПрсч"},
            {u"c55", u"ЗадУвлВсего"},
            {u"c6", u"ЗадУвлНеДен"},
            {u"c77", u"ЗадУменВсего"},
            {u"c8", u"ЗадУменНеДен"},
            {u"c9", u"ЗадКонВсего"},
            {u"c10", u"ЗадКонДлг"},
            {u"c11", u"ЗадКонПрсч"},
            {u"c12", u"ЗадКонАнВсего"},
            {u"c13", u"ЗадКонАнДлг"},
            {u"c14", u"ЗадКонАнПрсч"},
        }};
        for (const auto& [column, name] : amounts) {
            element.set_attribute(QString::fromUtf16(name) + ending.toString(), number_text(amount_of(row, column)));
        }
    }

    void write_entries(const XmlNode& element, const FnsPage& page, ConstRow row) const {
        for (const FnsField& entry : entries_of(page, row)) {
            if (entry.column.compare(u"kod", Qt::CaseInsensitive) == 0 ||
                entry.column.compare(u"chet", Qt::CaseInsensitive) == 0) {
                continue;
            }
            ProcField(element, entry.name, entry.column, entry.show_empty, row);
        }
    }

    void write_debts(const XmlNode& page_element, const FnsPage& page, const Table& rows) const {
        std::optional<XmlNode> container, all;
        bool account_group_open = false;
        const auto into = [&] { return container.value_or(page_element); };
        for (ConstRow row : rows) {
            required_column(row, u"rasdel");
            const QString section = getFieldValue(row, u"rasdel"_s);
            const bool is_report_total = text_of(row, u"chet") == u"99999";
            if (is_report_total && section == u"7") {
                write_amounts(page_element, row, u"Вс");
            } else if (!is_report_total && section == u"0") {
                const XmlNode debt = append(into(), "ЗадолжСч");
                debt.set_attribute("НомСчетБУч", account_number(row, u"chet"));
                write_entries(debt, page, row);
            } else if (!is_report_total && (section == u"4" || section == u"3")) {
                if (section == u"4" && !account_group_open) {
                    container = append(page_element, "ИтогоСчетБУ");
                    account_group_open = true;
                }
                if (section == u"3") account_group_open = false;
                const XmlNode total = append(into(), section == u"4" ? "ИтогоСчет" : "ИтогоСинСчет");
                total.set_attribute("НомСчетБУчИт", text_of(row, u"chet"));
                write_amounts(total, row, u"Ит");
            } else if (!is_report_total && (section == u"5" || section == u"6")) {
                container = append(page_element, section == u"5" ? "КрупСделИт" : "СделИнтересИт");
                write_entries(*container, page, row);
            } else if (is_report_total && (section == u"8" || section == u"9")) {
                if (!all) {
                    all = append(page_element, "Всего");
                    all->set_attribute("КодСчет", text_of(row, u"kod"));
                }
                container = append(*all, section == u"8" ? "КрупСделВс" : "СделИнтересВс");
                write_entries(*container, page, row);
            }
        }
    }

    // The overdue debts, each with its creditor: a person ("0") or an organisation ("1").
    void write_overdue(const XmlNode& page_element, ConstRow row) const {
        const XmlNode debt = append(page_element, "ИнфПрсчЗадСч");
        debt.set_attribute("НомСчетБУч", account_number(row, u"kod"));
        debt.set_attribute("Сумма", number_text(amount_of(row, u"c2")));
        debt.set_attribute("ДатаВозник", text_of(row, u"c3"));
        debt.set_attribute("ДатаИспОсн", text_of(row, u"c4"));
        debt.set_attribute("ПричОбразКод", text_of(row, u"c7"));
        debt.set_attribute("ПричОбразНаим", text_of(row, u"c8"));
        const QString creditor = text_of(row, u"priz");
        if (creditor == u"0") {
            const XmlNode person = append(debt, "СвКредФЛ");
            person.set_attribute("ИННФЛ", text_of(row, u"c50"));
            person.set_attribute("ФИО", text_of(row, u"c60"));
        } else if (creditor == u"1") {
            const XmlNode company = append(debt, "СвКредЮЛ");
            company.set_attribute("ИННЮЛ", text_of(row, u"c5"));
            company.set_attribute("НаимОрг", text_of(row, u"c6"));
        }
    }
};

}  // namespace

std::unique_ptr<xml_exporter_fns> createExporter(int form) {
    switch (form) {
        case 710: return std::make_unique<xml_exporter_fns_710>();
        case 738: return std::make_unique<xml_exporter_fns_738>();
        case 769: return std::make_unique<xml_exporter_fns_769>();
        case 130: return std::make_unique<xml_exporter_fns_130>();
        case 779: return std::make_unique<xml_exporter_fns_779>();
        case 730: return std::make_unique<xml_exporter_fns_730>();
        default: return std::make_unique<xml_exporter_fns>();
    }
}

}  // namespace zelmina

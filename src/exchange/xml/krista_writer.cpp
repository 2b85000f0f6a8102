/*
 * Turns the page tables of a data folder into one report: the form's structure first, then under
 * ReportData a Data block for an activity, with its Caption and Pages. A page is known by its
 * position in the description, which indexes the tables, the rows chosen and the Num written. The
 * tables are read once and filtered anew for each activity. Saving is the last step, so a throw or
 * an early return before it writes no file.
 */
#include "base/error.h"
#include "exchange/xml/krista.h"
#include "expr/expression.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// Fields without a table column are listed too. The reader never looks here: it takes the
// structure from the description again and goes straight to ReportData.
void write_template(const XmlNode& report, const Description& description) {
    const XmlNode structure = report.append_child("Template");
    for (std::size_t n = 0; n < description.pages.size(); ++n) {
        const XmlNode page = structure.append_child("Page");
        page.set_attribute("Num", QString::number(n));
        const XmlNode fields = page.append_child("Fields");
        for (const DescribedField& described : description.pages[n].fields) {
            const XmlNode field = fields.append_child("Field");
            field.set_attribute("Num", described.num);
            field.set_attribute("FieldName", described.name);
            field.set_attribute("Type", described.type);
        }
    }
}

// The Caption has to be appended before the block's pages, since the reader refuses a Page that no
// Caption precedes. No ACTIVITYKIND is written, so a file from here is read back without the
// plat_mark2 column.
void write_caption(const XmlNode& data, const KristaConditions& conditions, const KristaActivity& activity,
                   bool numbered) {
    const XmlNode caption = data.append_child("Caption");
    caption.set_attribute("FACIALACC_CLS", conditions.facial_account.trimmed());
    if (numbered) caption.set_attribute("FINT1", QString::number(activity.number.value_or(0)));
    caption.set_attribute("REGIONCLS", conditions.region.trimmed());
    caption.set_attribute("REPORTDATE", conditions.report_date.trimmed());
    caption.set_attribute("REPORTMONTH", QString::number(conditions.month));
    caption.set_attribute("REPORTYEAR", QString::number(conditions.year));
    caption.set_attribute("PERIOD", QString::number(conditions.period));
}

}  // namespace

QString krista_file_name(const KristaConditions& conditions) {
    // Either kind of separator ends the folder part: forms/cnd_117.xml gives CND_117.XML, then the
    // stem CND_117 and, from index 3 on, _117. With month 3 and account 40 the name is
    // 0340_117.xml.
    const QString own = conditions.description.section(u'/', -1).section(u'\\', -1).toUpper();
    const QString stem = own.endsWith(u".XML") ? own.chopped(4) : own;
    const QString name =
        QString("%1").arg(conditions.month, 2, 10, QChar(u'0')) + conditions.facial_account + stem.mid(3) + ".xml";
    // The facial account is typed into the settings and goes into every file's name: a separator in it would put
    // the file into another folder than the chosen one, or into none.
    if (!is_bare_file_name(name))
        throw Error(QString("Лицевой счет «%1» не годится в имена файлов").arg(conditions.facial_account));
    return file_in(conditions.report_folder, name);
}

Written write_krista_xml(const QString& template_path, const KristaConditions& conditions) {
    require_template(template_path);
    const QString path = krista_file_name(conditions);
    Description description =
        read_description(conditions.description, DescriptionFormat::krista, conditions.budget_code);
    // A form none of whose tables was prepared is no failure: a run over many forms goes on with the next.
    if (!any_page_table(description, conditions.data_folder)) return {};
    // The description is moved away here, so the check for tables has to come before, and what
    // follows reads it through the writer.
    DescribedWriter writer(std::move(description), conditions.data_folder, template_path, krista_numbers);
    const Description& described = writer.description();

    const XmlNode report = writer.document().root().append_child("Report");
    report.set_attribute("ReportCode", described.report_code());
    report.set_attribute("BudgetCode", described.budget_code);
    report.set_attribute("ReportName", described.name);
    report.set_attribute("OrgLevel", QString::number(conditions.org_level));
    write_template(report, described);

    std::vector<std::optional<Table>> tables;
    for (const DescribedPage& page : described.pages) tables.push_back(writer.rows_of(page));

    const XmlNode report_data = report.append_child("ReportData");
    // One numbered activity is enough to give all captions a FINT1: of two activities, numbered 1
    // and not at all, the second gets 0.
    const bool numbered =
        std::ranges::any_of(conditions.activities, [](const auto& a) { return a.number.has_value(); });
    bool anything = false;
    for (const KristaActivity& activity : conditions.activities) {
        const std::optional<Expression> condition =
            activity.condition.trimmed().isEmpty() ? std::nullopt : std::optional(Expression(activity.condition));
        // The rows of each page that has its table, and whether the page is written.
        std::vector<std::optional<std::vector<std::size_t>>> chosen(described.pages.size());
        for (std::size_t n = 0; n < described.pages.size(); ++n) {
            if (!tables[n]) continue;
            std::vector<std::size_t> rows;
            for (ConstRow row : *tables[n])
                if (!condition || condition->holds(row)) rows.push_back(row.index());
            // An empty selection stays nullopt and the page is left out, unless with_no_data is
            // set; then a page whose table exists is written without rows.
            if (!rows.empty() || described.with_no_data) chosen[n] = std::move(rows);
        }
        // Once an activity has pages, every later one is written, with its caption when it has nothing else.
        anything = anything || std::ranges::any_of(chosen, [](const auto& rows) { return rows.has_value(); });
        // With rows for the second of three activities alone and with_no_data off, the first
        // leaves no Data, the second gets its caption and pages, and the third a Data holding just
        // its caption.
        if (!anything) continue;
        const XmlNode data = report_data.append_child("Data");
        write_caption(data, conditions, activity, numbered);
        for (std::size_t n = 0; n < described.pages.size(); ++n) {
            if (!chosen[n]) continue;
            const XmlNode page = data.append_child("Page");
            page.set_attribute("Num", QString::number(n));
            for (const std::size_t index : *chosen[n]) {
                const XmlNode element = page.append_child("Data");
                for (const auto& [position, text] : writer.values(described.pages[n], (*tables[n])[index]))
                    element.set_attribute(QString("v%1").arg(position), text);
            }
        }
    }
    if (!anything) return {};
    return writer.save(path);
}

}  // namespace zelmina

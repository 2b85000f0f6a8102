/*
 * Writes the monthly execution report of one region: a checked template receives a period, the
 * period a single Source, and that Source the Forms made from each table given. A table's name
 * alone decides how it is read, since sections_of maps it to the list of sections of 414, 428 or
 * 487. Each section says which rows or which table it takes, the code and name of its Form, and
 * the kind that turns a row into keys and values. The Forms follow the order in which the tables
 * are given.
 */
#include <map>

#include "exchange/xml/budget_execution.h"
#include "exchange/xml/execution_forms.h"

namespace zelmina {
namespace {

using namespace execution;

// A line of 414 is known by its codes and its number joined into one attribute, which a line without a number
// does not get.
FormKind monthly_414(const QString& key) {
    // The key is captured by copy because the lambda is kept in the FormKind and runs long after
    // the caller's string is gone. It is the one thing in which the kinds of 414 differ.
    return {.columns = budget_level_columns(),
            .form_status = std::nullopt,
            .first_status = std::nullopt,
            .keys = [key](ConstRow row) -> Attributes {
                const QString line = text(row, u"Ctr"_s);
                if (line.trimmed().isEmpty()) return {};
                // The blanks are taken out after joining: kod "01 04", kod1 "200" and Ctr "010"
                // give the single value 0104200010.
                return {{key, bare(text(row, u"kod"_s) + text(row, u"kod1"_s) + line)}};
            },
            .values = cells(u"C"_s, 5, 7)};
}

std::vector<Section> sections_414() {
    // Sections 2 and 6 share this kind, as their lines are keyed by the same attribute. The
    // sections split one table by its rasdel column, and the numbers claimed are 1, 2, 4, 5 and 6;
    // no section here takes 3.
    const FormKind by_expense = monthly_414(u"РзПрПСРСтрока"_s);
    return {{numbered(u"rasdel"_s, {1}), u"41401"_s, u"Доходы"_s, monthly_414(u"ВДПППСтрока"_s)},
            {numbered(u"rasdel"_s, {2}), u"41402"_s, u"Расходы"_s, by_expense},
            {numbered(u"rasdel"_s, {4}), u"41404"_s,
             u"Государственный внутренний долг субъекта российской федерации и муниципальный внутренний долг"_s,
             monthly_414(u"КИВФГВнутДСтрока"_s)},
            {numbered(u"rasdel"_s, {5}), u"41405"_s,
             u"Государственный внешний долг субъекта Российской Федерации и муниципальный внешний долг"_s,
             monthly_414(u"КИВнФГВнешДСтрока"_s)},
            {numbered(u"rasdel"_s, {6}), u"41406"_s, u"Расчеты с дебиторами и кредиторами"_s, by_expense}};
}

// Every row of a table of 428 goes into the one Document of its Form with its whole code.
std::vector<Section> sections_428() {
    // The order carries meaning: the sixteen headings answer to the cells numbered 4 to 19, 19 - 4
    // + 1 = 16, the first eight for what was approved and the last eight for what was executed. A
    // heading added or moved needs the same change in the cells.
    static const QStringList columns{
        u"Утверждено консолидированный бюджет субъекта РФ (ЗАТО) и бюджеты территориальных государственных "
        u"внебюджетных фондов "_s,
        u"Утверждено консолидированный бюджет субъекта РФ(ЗАТО) "_s,
        u"Утверждено бюджет субъекта РФ "_s,
        u"Утверждено бюджеты гор. округов, бюджеты внутригор.мо городов федер. значения"_s,
        u"Утверждено бюджеты муниципальных районов"_s,
        u"Утверждено бюджеты городских и сельских поселений"_s,
        u"Утверждено всего по местным бюджетам"_s,
        u"Утверждено бюджеты территор. гос. внебюджетных фондов"_s,
        u"Исполнено консолид. бюджет субъекта РФ и бюджеты террит. гос.внеб. фондов"_s,
        u"Исполнение консолидированного бюджета субъекта РФ"_s,
        u"Исполнено бюджет субъекта РФ"_s,
        u"Исполнено бюджеты городских округов, бюджеты внутригор.муниц. образований, гор-в фед.знач."_s,
        u"Исполнено по бюджетам муниципальных районов"_s,
        u"Исполнено по бюджетам городских и сельских поселений"_s,
        u"Исполнено всего по местным бюджетам"_s,
        u"Исполнено по бюджетам территор. гос. внебюджетных фондов"_s};
    // The lambda can use the columns without capturing them because they are static. Both statuses
    // are left at FormKind's defaults here, whereas 414 switches both off.
    const auto kind = [](const QString& key) {
        return FormKind{.columns = columns, .keys = whole(key), .values = cells(u"C"_s, 4, 19)};
    };
    const FormKind incomes = kind(u"АдмВД"_s), expenses = kind(u"ПППРзПрЦСРВРЭКР"_s), sources = kind(u"АдмКиВФ"_s);
    // All six sections are handed over whichever table of 428 is being read, so table_named is
    // what ties a table to its own Form. A table ending in v shares the kind of its plain
    // counterpart and differs in the Form's code, 42801V against 42801.
    return {{table_named(u"f_428d"_s), u"42801"_s, u"Доходы бюджета"_s, incomes},
            {table_named(u"f_428dv"_s), u"42801V"_s, u"Доходы бюджета"_s, incomes},
            {table_named(u"f_428r"_s), u"42802"_s, u"Расходы бюджета"_s, expenses},
            {table_named(u"f_428rv"_s), u"42802V"_s, u"Расходы бюджета"_s, expenses},
            {table_named(u"f_428i"_s), u"42803"_s, u"Источники финансирования дефицита бюджета"_s, sources},
            {table_named(u"f_428iv"_s), u"42803V"_s, u"Источники финансирования дефицита бюджета"_s, sources}};
}

// In 487 every row stands in the one Document after a DocStatus of its own.
std::vector<Section> sections_487() {
    // Twelve headings for the cells 1 to 12, six approved and then six executed, in the same order
    // of budgets.
    static const QStringList columns{u"Утверждено консолидированный бюджет субъекта РФ"_s,
                                     u"Утверждено бюджет субъекта Российской Федерации"_s,
                                     u"Утверждено бюджеты внутригородских и МО городов федер. значения Москвы и СПб"_s,
                                     u"Утверждено бюджеты городских округов"_s,
                                     u"Утверждено бюджеты муниципальных районов"_s,
                                     u"Утверждено бюджеты городских и сельских поселений"_s,
                                     u"Исполнено консолидированный бюджет субъекта РФ"_s,
                                     u"Исполнено бюджет субъекта Российской Федерации"_s,
                                     u"Исполнено бюджеты внутригородских и МО городов федер. значения Москвы и СПб"_s,
                                     u"Исполнено бюджеты городских округов"_s,
                                     u"Исполнено бюджеты муниципальных районов"_s,
                                     u"Исполнено бюджеты городских и сельских поселений"_s};
    // One kind serves all four tables, so a change to its key or columns reaches 48701 to 48704
    // alike.
    const FormKind kind{.columns = columns,
                        .form_status = u"1"_s,
                        .first_status = std::nullopt,
                        .status_before_each_row = true,
                        .keys = whole(u"РзПрПСРЭКРСтрока"_s),
                        .values = cells(u"C"_s, 1, 12)};
    return {{table_named(u"f_4871"_s), u"48701"_s, u"Расходы"_s, kind},
            {table_named(u"f_4872"_s), u"48702"_s,
             u"Государственный внутренний долг субъекта РФ и муниципальный долг"_s, kind},
            {table_named(u"f_4873"_s), u"48703"_s, u"Государственный внешний долг субъекта РФ"_s, kind},
            {table_named(u"f_4874"_s), u"48704"_s, u"Расходы бюджетов"_s, kind}};
}

// The forms by the names of their tables.
const std::vector<Section>* sections_of(const QString& stem) {
    // The lists must be declared before the map, which stores their addresses. Being static, they
    // are built on the first call and stay in place, so the pointer returned remains good for
    // later calls.
    static const std::vector<Section> of_414 = sections_414(), of_428 = sections_428(), of_487 = sections_487();
    static const std::map<QString, const std::vector<Section>*> tables{
        {u"f_414"_s, &of_414},   {u"f_428d"_s, &of_428}, {u"f_428dv"_s, &of_428}, {u"f_428r"_s, &of_428},
        {u"f_428rv"_s, &of_428}, {u"f_428i"_s, &of_428}, {u"f_428iv"_s, &of_428}, {u"f_4871"_s, &of_487},
        {u"f_4872"_s, &of_487},  {u"f_4873"_s, &of_487}, {u"f_4874"_s, &of_487}};
    // The match is exact, letter case included. An unknown name yields null, which the caller
    // takes as a table to pass over.
    const auto found = tables.find(stem);
    return found == tables.end() ? nullptr : found->second;
}

}  // namespace

Written write_monthly_execution(const QString& template_path, const std::vector<QString>& tables, const QString& result,
                                const ExecutionConditions& conditions) {
    const XmlDocument document = checked_template(template_path, tables, conditions);
    // The region comes from the conditions and not from the tables, so one Source is made before
    // any table is read and all Forms go under it.
    const XmlNode source = emit(
        append_period(document, u"042"_s, conditions),
        {u"Source"_s, source_attributes(SourceClass::region, conditions.code.trimmed(), conditions.name.trimmed())});
    for (const QString& table : tables) {
        // The blank test comes first, so an empty entry in the list is never looked up or read.
        // Neither it nor an unknown name is an error.
        const std::vector<Section>* sections = is_blank(table) ? nullptr : sections_of(stem_of(table));
        if (!sections) continue;
        for (const Tree& form : forms_of(*sections, read_data_table(table))) emit(source, form);
    }
    // Saving does not depend on what was found: when no table is recognised, the file still gets
    // its period and a Source without Forms.
    document.save(result);
    return {result};
}

}  // namespace zelmina

/*
 * Writes the execution of regional budgets as XML, one table after another. A form's name leads
 * through sections_of to a list of Sections, each joining a test for rows, a code, a title and a
 * FormKind that says which attributes and values its lines carry. append_regional_forms reads a
 * table, has forms_of build trees from it by those Sections and emits them under a Source node.
 * write_regional_execution does this for a whole list of tables, where the place in the list
 * decides the form, and saves the document last.
 */
#include <array>
#include <map>

#include "base/error.h"
#include "exchange/xml/budget_execution.h"
#include "exchange/xml/execution_forms.h"

namespace zelmina {
namespace {

using namespace execution;

// The forms of the year's report that show amounts by budget: a Status on the Form and a DocStatus "0" in its one
// Document.
FormKind kind_of(QStringList columns, RowAttributes keys, QStringList values) {
    // The members not named here keep the defaults that FormKind gives them, and that is where the
    // two statuses come from. A kind that needs another DocStatus or its own Document attributes
    // is filled in by hand, as the expenses of 428 are.
    return {.columns = std::move(columns), .keys = std::move(keys), .values = std::move(values)};
}

// The forms of the cash execution (649, 650, 651, 414): neither a Status nor a DocStatus.
FormKind cash_kind(QStringList columns, RowAttributes keys, QStringList values) {
    // Both statuses have to be emptied by name: left out, they would fall back to the defaults of
    // FormKind that kind_of relies on.
    return {.columns = std::move(columns),
            .form_status = std::nullopt,
            .first_status = std::nullopt,
            .keys = std::move(keys),
            .values = std::move(values)};
}

// Takes rows of a table that holds several forms together: f5051 has to equal the form and vo the
// section, as exact text with no trimming here. The captures are copies because the test is kept
// in a Section and runs long after the arguments of this call are gone. The table's name, the
// first argument, plays no part.
TakesRow marked(const QString& form, const QString& section) {
    return [=](const QString&, ConstRow row) { return text(row, u"f5051"_s) == form && text(row, u"vo"_s) == section; };
}

// For rows that do not name their form: only vo is compared, so nothing here would notice the rows
// of another form in the same table.
TakesRow in_section(const QString& section) {
    return [=](const QString&, ConstRow row) { return text(row, u"vo"_s) == section; };
}

// The lines of a cash execution form carry their codes and line number as attributes of their own; in 414 only
// when the line has a number.
RowAttributes line_keys(const QString& code, const QString& chapter, bool only_numbered = false) {
    // The result is evaluated for each row, not once for the form. With only_numbered set, a row
    // whose Ctr is blank or just spaces gets no attributes at all, neither codes nor line number;
    // with it unset the same row still gets all three. The two code names come from the caller,
    // because each section calls kod2 and kod3 differently.
    return [=](ConstRow row) -> Attributes {
        if (only_numbered && text(row, u"Ctr"_s).trimmed().isEmpty()) return {};
        return {{code, bare(text(row, u"kod2"_s))},
                {chapter, bare(text(row, u"kod3"_s))},
                {u"Строка"_s, bare(text(row, u"Ctr"_s))}};
    };
}

// The four titles that follow are shared by 649 and 650. The title of the third section is not
// among them, since the two forms spell it differently and each passes its own.
const QString income_section = u"Раздел 1. ДОХОДЫ"_s;
const QString expense_section = u"Раздел 2. РАСХОДЫ"_s;
const QString internal_sources_section =
    u"Раздел 4. ИСТОЧНИКИ ВНУТРЕННЕГО ФИНАНСИРОВАНИЯ ДЕФИЦИТОВ БЮДЖЕТОВ СУБЪЕКТОВ РОССИЙСКОЙ ФЕДЕРАЦИИ И МЕСТНЫХ "
    u"БЮДЖЕТОВ"_s;
const QString external_sources_section =
    u"Раздел 5. ИСТОЧНИКИ ВНЕШНЕГО ФИНАНСИРОВАНИЯ ДЕФИЦИТОВ БЮДЖЕТОВ СУБЪЕКТОВ РОССИЙСКОЙ ФЕДЕРАЦИИ И МЕСТНЫХ "
    u"БЮДЖЕТОВ"_s;
// In 651 and 414 sections 4 and 5 are about debt, so they take these titles and not the two on
// sources of financing above.
const QString internal_debt =
    u"Государственный внутренний долг субъекта российской федерации и муниципальный внутренний долг"_s;
const QString external_debt =
    u"Государственный внешний долг субъекта Российской Федерации и муниципальный внешний долг"_s;

// 649 and 650 by their five sections. The names of the third section hold entities as plain text, which the file
// escapes once more: the receiving system has always read them so.
std::vector<Section> execution_sections(const QString& form, const QString& surplus, const FormKind& by_code,
                                        const FormKind& by_subsection, const FormKind& by_internal,
                                        const FormKind& by_external) {
    // The code of a section is the form with a two-digit number behind it: form "649" and section
    // "1" give "64901". Sections 2 and 3 share one kind, as both key their lines by subsection,
    // while the other three have a kind of their own.
    return {{marked(form, u"1"_s), form + u"01"_s, income_section, by_code},
            {marked(form, u"2"_s), form + u"02"_s, expense_section, by_subsection},
            {marked(form, u"3"_s), form + u"03"_s, surplus, by_subsection},
            {marked(form, u"4"_s), form + u"04"_s, internal_sources_section, by_internal},
            {marked(form, u"5"_s), form + u"05"_s, external_sources_section, by_external}};
}

// The columns and the value fields are two parallel lists of six, gk standing for the first name
// and tm for the last, so a change in one needs the same change at the same place in the other.
// The four kinds differ in nothing but the name of the attribute that holds the whole code of a
// line.
std::vector<Section> sections_649() {
    static const QStringList columns{
        u"Утверждено на год консолидированный бюджет"_s, u"Утверждено на год по бюджету субъекта"_s,
        u"Утверждено на год по местным бюджетам"_s,      u"Утверждено на период консолидированный бюджет"_s,
        u"Утверждено на период по бюджету субъекта"_s,   u"Утверждено на период по местным бюджетам"_s};
    const QStringList values{u"gk"_s, u"gc"_s, u"gm"_s, u"tk"_s, u"tc"_s, u"tm"_s};
    return execution_sections(
        u"649"_s,
        u"Раздел 3. ПРОФИЦИТ БЮДЖЕТА (со знаком &quot;плюс&quot;) ДЕФИЦИТ БЮДЖЕТА (со знаком &quot;минус&quot;)"_s,
        cash_kind(columns, whole(u"ВД"_s), values), cash_kind(columns, whole(u"РзПр"_s), values),
        cash_kind(columns, whole(u"КИВФ"_s), values), cash_kind(columns, whole(u"КИВнФ"_s), values));
}

// Built like 649 with three amounts in place of six. The title of the third section is escaped one
// level deeper than there: when the file escapes the ampersands again, &quot; of 649 becomes
// &amp;quot;, while &amp;quot; of 650 becomes &amp;amp;quot;. Making the two titles alike would
// change what one of the forms sends.
std::vector<Section> sections_650() {
    static const QStringList columns{u"Кассовое исполнение консолидированного бюджета субъекта РФ (ЗАТО) всего"_s,
                                     u"Кассовое исполнение субъекта РФ"_s,
                                     u"Кассовое исполнение местных бюджетов (ЗАТО)"_s};
    const QStringList values{u"fk"_s, u"fc"_s, u"fm"_s};
    return execution_sections(
        u"650"_s,
        u"Раздел 3. ПРОФИЦИТ БЮДЖЕТА (со знаком &amp;quot;плюс&amp;quot;) ДЕФИЦИТ БЮДЖЕТА (со знаком "
        u"&amp;quot;минус&amp;quot;)"_s,
        cash_kind(columns, whole(u"ВД"_s), values), cash_kind(columns, whole(u"РзПр"_s), values),
        cash_kind(columns, whole(u"КИВФ"_s), values), cash_kind(columns, whole(u"КИВнФ"_s), values));
}

// 651 and 414 differ in how a row names its section and in the codes of the debt sections.
std::vector<Section> sections_651_414(bool of_651) {
    const QStringList values{u"fk"_s, u"fc"_s, u"fm"_s};
    // Rows of 651 name both their form and their section, rows of 414 the section alone. The
    // choice is made here once, so that the list of sections below can be the same for both forms.
    const auto section = [&](const QString& number) { return of_651 ? marked(u"651"_s, number) : in_section(number); };
    const QString form = of_651 ? u"651"_s : u"414"_s;
    // Passed to every line_keys below: in 414 a line without a number goes out without its codes,
    // in 651 it keeps them.
    const bool numbered_only = !of_651;
    const FormKind by_income = cash_kind(budget_level_columns(), line_keys(u"ВД"_s, u"ППП"_s, numbered_only), values);
    const FormKind by_expense =
        cash_kind(budget_level_columns(), line_keys(u"РзПр"_s, u"ПСР"_s, numbered_only), values);
    // The first code of a debt section has another attribute name in each form, КИВФ in 651 and
    // АдмКИВФ in 414; the second, ГВнутД, is common to both. The external debt follows the same
    // pattern.
    const FormKind by_internal = cash_kind(
        budget_level_columns(), line_keys(of_651 ? u"КИВФ"_s : u"АдмКИВФ"_s, u"ГВнутД"_s, numbered_only), values);
    const FormKind by_external = cash_kind(
        budget_level_columns(), line_keys(of_651 ? u"КИВнФ"_s : u"АдмКИВнФ"_s, u"ГВнешД"_s, numbered_only), values);
    // There is no section 3 here, so a row whose vo is "3" passes none of these tests. The code
    // keeps the number from the row and not the place in the list: the third entry, section 4, is
    // "65104" or "41404". Section 6 has no kind of its own and borrows the keys of the expenses.
    return {{section(u"1"_s), form + u"01"_s, u"Доходы"_s, by_income},
            {section(u"2"_s), form + u"02"_s, u"Расходы"_s, by_expense},
            {section(u"4"_s), form + u"04"_s, internal_debt, by_internal},
            {section(u"5"_s), form + u"05"_s, external_debt, by_external},
            {section(u"6"_s), form + u"06"_s, of_651 ? u"Задолженность"_s : u"Расчеты с дебиторами и кредиторами"_s,
             by_expense}};
}

// The names hold nine budgets as approved and then the same nine as executed. Doubled and trailing
// spaces are part of the strings, and they are not the same in both halves, so the second half
// cannot be made from the first by changing the leading word.
std::vector<Section> sections_428() {
    static const QStringList columns{
        u"Утверждено консолидированный бюджет субъекта РФ и бюджеты территориальных государственных внебюджетных "
        u"фондов "_s,
        u"Утверждено консолидированный бюджет субъекта РФ "_s,
        u"Утверждено бюджет субъекта РФ "_s,
        u"Утверждено бюджеты  внутригородских муниципальных образований городов федерального значения Москвы и "
        u"Санкт-Петербурга"_s,
        u"Утверждено бюджеты городских округов"_s,
        u"Утверждено бюджеты муниципальных районов"_s,
        u"Утверждено бюджеты городских и сельских поселений"_s,
        u"Утверждено местные бюджеты "_s,
        u"Утверждено бюджеты территориальных государственных внебюджетных фондов"_s,
        u"Исполнено консолидированный бюджет субъекта РФ и бюджеты территориальных государственных внебюджетных "
        u"фондов "_s,
        u"Исполнено консолидированный бюджет субъекта РФ"_s,
        u"Исполнено бюджет субъекта РФ "_s,
        u"Исполнено бюджеты  внутригородских муниципальных образований городов федерального значения Москвы и "
        u"Санкт-Петербурга"_s,
        u"Исполнено бюджеты городских округов"_s,
        u"Исполнено бюджеты муниципальных районов"_s,
        u"Исполнено бюджеты городских и сельских поселений"_s,
        u"Исполнено  местные бюджеты "_s,
        u"Исполнено бюджеты территориальных государственных внебюджетных фондов"_s};
    // With both ends counted, 4 to 21 is 18 fields, one for each column name above: C4 to C12 for
    // the approved amounts and C13 to C21 for the executed ones.
    const QStringList values = cells(u"C"_s, 4, 21);
    const FormKind incomes = kind_of(columns, whole(u"АдмВД"_s), values);
    const FormKind sources = kind_of(columns, whole(u"АдмКиВФ"_s), values);
    // The expenses of the budget go into one Document for each run of rows of one administrator, subsection,
    // target article and expense kind; their Data carry only the economic classification.
    FormKind expenses{.columns = columns,
                      .first_status = u"1"_s,
                      .document =
                          [](ConstRow row) {
                              // The parts lie end to end in one code of 20 characters, each
                              // starting where the one before it stops: 1 to 3, 4 to 7, 8 to 14,
                              // 15 to 17, and 18 to 20 for the key below. The code
                              // 00101020010300500211 thus gives Адм 001, РзПр 0102, ЦСР 0010300,
                              // ВР 500 and ЭКР 211. A change to one start or length has to be
                              // carried on through the rest.
                              return Attributes{{u"Адм"_s, kod_part(row, 1, 3)},
                                                {u"РзПр"_s, kod_part(row, 4, 4)},
                                                {u"ЦСР"_s, kod_part(row, 8, 7)},
                                                {u"ВР"_s, kod_part(row, 15, 3)}};
                          },
                      .keys =
                          [](ConstRow row) {
                              return Attributes{{u"ЭКР"_s, kod_part(row, 18, 3)}};
                          },
                      .values = values};
    // The same amounts and the same DocStatus "1", but without a document function: the code is
    // not split, and each line carries it whole in a single attribute.
    FormKind whole_expenses{
        .columns = columns, .first_status = u"1"_s, .keys = whole(u"ПППРзПрЦСРВРЭКР"_s), .values = values};
    // The table's name picks the section, so one table list entry fills one of these seven. A
    // table with a v at the end of its name has a code with V before the closing g. Of the expense
    // tables only f_428r is split into Documents; f_428r1 and f_428rv keep the code whole,
    // although f_428rv bears the same title as f_428r.
    return {{table_named(u"f_428d"_s), u"42801g"_s, u"Доходы бюджета"_s, incomes},
            {table_named(u"f_428dv"_s), u"42801Vg"_s, u"Доходы бюджета"_s, incomes},
            {table_named(u"f_428r"_s), u"42812g"_s, u"Расходы доходов"_s, expenses},
            {table_named(u"f_428r1"_s), u"42822g"_s, u"Обороты, результат исполнения бюджета"_s, whole_expenses},
            {table_named(u"f_428rv"_s), u"42812Vg"_s, u"Расходы доходов"_s, whole_expenses},
            {table_named(u"f_428i"_s), u"42803g"_s, u"Источники финансирования дефицита бюджета"_s, sources},
            {table_named(u"f_428iv"_s), u"42803Vg"_s, u"Источники финансирования дефицита бюджета"_s, sources}};
}

// The deviations of execution from the budget list (464) and the execution against last year (479) name their
// rows' groups by the section.
std::vector<Section> by_sections(const QStringList& columns, const QStringList& values, const QString& table,
                                 const QString& form, const std::vector<int>& sources) {
    // The lambda holds references to the arguments, which is enough because it is used up within
    // this call. The line codes are read from kod1, named here explicitly, where the other forms
    // leave the second argument of whole out.
    const auto kind = [&](const QString& key) { return kind_of(columns, whole(key, u"kod1"_s), values); };
    return {
        {numbered(u"rasdel"_s, {1}, table), form + u"01"_s, u"Доходы"_s, kind(u"Дохгр"_s)},
        {numbered(u"rasdel"_s, {2, 3}, table), form + u"02"_s, u"Расходы"_s, kind(u"РзПр"_s)},
        {numbered(u"rasdel"_s, sources, table), form + u"03"_s, u"Источники финансирования "_s, kind(u"ИФгрСтрока"_s)}};
}

// The data tables are called f_164 and f_164v while the form they fill is 464, so neither name can
// be derived from the other by adding a prefix.
std::vector<Section> sections_464() {
    static const QStringList columns{u"Назначено в соответствии с уточненой бюджетной росписью"_s,
                                     u"Исполнено (кассовое исполнение)"_s,
                                     u"Отклонение кассового исполнения от уточненной бюджетной росписи -сумма"_s,
                                     u"Причины отклонения кассового исполнения от уточненной бюдж. росписи"_s};
    const QStringList values = cells(u"C"_s, 2, 5);
    std::vector<Section> sections = by_sections(columns, values, u"f_164"_s, u"464"_s, {4});
    // The second table repeats the three sections with a V behind the code: "46401" becomes
    // "46401V". Each call returns a fresh list, so changing and moving out its elements touches
    // nothing shared, and the list lives until the loop ends.
    for (Section& section : by_sections(columns, values, u"f_164v"_s, u"464"_s, {4})) {
        section.code += u'V';
        sections.push_back(std::move(section));
    }
    return sections;
}

std::vector<Section> sections_479() {
    static const QStringList columns{
        u"Утверждено на год законом о бюджете с учетом изменений на предыдущий год"_s,
        u"Утверждено на год законом о бюджете с учетом изменений на отчетный год"_s,
        u"Исполнено за предыдущий год"_s,
        u"Процент исполнения к годовым назначениям"_s,
        u"Исполнено за отчетный год"_s,
        u"Процент исполнения к годовым назначениям (отчетный год)"_s,
        u"Доля показателей  в общем объеме доходов и расходов годовых назначений в предыдущем году"_s,
        u"Доля показателей  в общем объеме доходов и расходов исполненных  в предыдущем году"_s,
        u"Доля показателей  в общем объеме доходов и расходов годовых назначений в отчетном году"_s,
        u"Доля показателей  в общем объеме доходов и расходов исполненных  в отчетном году"_s};
    // Ten fields, C2 to C11, stand for the ten names. Unlike 464, the financing section gathers
    // rows of both rasdel 4 and 5, and there is one set of sections instead of two.
    return by_sections(columns, cells(u"C"_s, 2, 11), {}, u"479"_s, {4, 5});
}

// Shared by 468 and 476. The list is a local static, so the returned reference stays valid after
// the call. Its order, total, budget, outside the budget, is also that of Total_Sum, Bud and
// Nebud, which both callers write out themselves.
const QStringList& assets_columns() {
    static const QStringList names{u"Всего"_s, u"За счет бюджетных средств"_s, u"За счет внебюджетных средств"_s};
    return names;
}

// Four tables of the same layout share one kind and differ in code and title. The last letter of
// the table is the last letter of the code: f_168m gives "468m".
std::vector<Section> sections_468() {
    const FormKind kind = kind_of(assets_columns(), whole(u"ДОС"_s), {u"Total_Sum"_s, u"Bud"_s, u"Nebud"_s});
    return {
        {table_named(u"f_168a"_s), u"468a"_s, u"Сведения о движении нефинансовых активов (непроизведенных активов)"_s,
         kind},
        {table_named(u"f_168m"_s), u"468m"_s, u"Сведения о движении нефинансовых активов (материальных запасов)"_s,
         kind},
        {table_named(u"f_168n"_s), u"468n"_s, u"Сведения о движении нефинансовых активов (нематериальных активов)"_s,
         kind},
        {table_named(u"f_168o"_s), u"468o"_s, u"Сведения о движении нефинансовых активов (основных средств)"_s, kind}};
}

// any_row puts no condition on the table's name or its rows: whatever table is passed for this
// form goes into it whole. The columns and fields are those of 468, and only the key attribute is
// new.
std::vector<Section> sections_476() {
    return {{any_row(), u"476"_s, u"Сведения о недостачах и хищениях денежных средств и материальных ценностей"_s,
             kind_of(assets_columns(), whole(u"НедХищ"_s), {u"Total_Sum"_s, u"Bud"_s, u"Nebud"_s})}};
}

// This one form covers two codes: tables f_169 and f_169v make 469 and 469V, tables f_159 and
// f_159v make 459 and 459V. There is no entry for "459" in sections_of, so those tables too have
// to be passed under the name "469".
std::vector<Section> sections_469() {
    static const QStringList columns{u"Сумма, руб"_s, u"Наименование дебитора (кредитора)"_s,
                                     u"Номер документа-основание возникновения задолженности"_s, u"Дата документа"_s,
                                     u"Причина образования задолженности"_s};
    const FormKind kind = kind_of(columns, whole(u"ПлСч"_s), cells(u"C"_s, 2, 6));
    return {{table_named(u"f_169"_s), u"469"_s, u"Сведения по кредиторской задолженности (по бюджетной деятельности)"_s,
             kind},
            {table_named(u"f_169v"_s), u"469V"_s,
             u"Сведения по кредиторской задолженности (по внебюджетной деятельности)"_s, kind},
            {table_named(u"f_159"_s), u"459"_s, u"Сведения по дебиторской задолженности (по бюджетной деятельности)"_s,
             kind},
            {table_named(u"f_159v"_s), u"459V"_s,
             u"Сведения по дебиторской задолженности (по внебюджетной деятельности)"_s, kind}};
}

std::vector<Section> sections_43001() {
    // The groups of the balance at the beginning of the year (1 to 20) and at the end of the period (21 to 40),
    // with the slips of the receiving system's own names.
    static const QStringList columns{
        u"Консолидироавнный бюджет субъекта РФ и бюджет территориального государственног внебюджетного фонда деятельность итого на начало года"_s,
        u"Консолидированный бюджет субъекта РФ и бюджет территориального государственного внебюджетного фонда бюджетная деятельность на начало года "_s,
        u"Консолидированный бюджет субъекта РФ и бюджет территориального государственного внебюджетного фонда приносящая доход  деятельность на начало года "_s,
        u"Консолидированный бюджет субъекта РФ деятельность итого на начало года"_s,
        u"Консолидированный бюджет субъекта РФ бюджетная деятельность  на начало года"_s,
        u"Консолидированный бюджет субъекта РФ приносящая доход деятельность на начало года"_s,
        u"Бюджет субъекта РФ бюджетная деятельность на начало года"_s,
        u"Бюджет субъекта РФ приносящая доход  деятельность на начало года"_s,
        u"Бюджеты внутригородских муниципальных образований городов федеральногозначения Москвы и Санкт-Петербурга бюджетная  деятельность на начало года"_s,
        u"Бюджеты внутригородских муниципальных образований городов федеральногозначения Москвы и Санкт-Петербурга приносящая доход  деятельность на начало года"_s,
        u"Бюджеты городских округов бюджетная деятельность на начало года"_s,
        u"Бюджеты городских округов приносящая доход деятельность на начало года"_s,
        u"Бюджеты муниципальных районов бюджетная деятельность на начало года"_s,
        u"Бюджеты муниципальных районов приносящая доход деятельность на начало года"_s,
        u"Бюджеты городских и сельских поселений бюджетная деятельность на начало года"_s,
        u"Бюджеты городских и сельских поселений приносящая доход деятельность на начало года"_s,
        u"Местные бюджеты бюджетная деятельность на начало года"_s,
        u"Местные бюджеты приносящая доход деятельность на начало года"_s,
        u"Бюджет территориального государственного внебюджетного фонда бюджетная деятельность на начало года"_s,
        u"Бюджет территориального государственного внебюджетного фонда приносящая доход деятельность на начало года"_s,
        u"Консолидироавнный бюджет субъекта РФ и бюджет территориального государственног внебюджетного фонда деятельность итого на конец отчетного периода"_s,
        u"Консолидированный бюджет субъекта РФ и бюджет территориального государственного внебюджетного фонда бюджетная деятельность на конец отчетного периода "_s,
        u"Консолидированный бюджет субъекта РФ и бюджет территориального государственного внебюджетного фонда приносящая доход  деятельность на конец отчетного периода "_s,
        u"Консолидированный бюджет субъекта РФ деятельность итого на конец отчетного периода"_s,
        u"Консолидированный бюджет субъекта РФ бюджетная деятельность на конец отчетного периода"_s,
        u"Консолидированный бюджет субъекта РФ приносящая доход деятельность на конец отчетного периода"_s,
        u"Бюджет субъекта РФ бюджетная деятельность на конец отчетного периода"_s,
        u"Бюджет субъекта РФ приносящая доход деятельность на конец отчетного периода"_s,
        u"Бюджеты внутригородских муниципальных образований городов федеральногозначения Москвы и Санкт-Петербурга бюджетная  деятельность на конец отчетного периода"_s,
        u"Бюджеты внутригородских муниципальных образований городов федеральногозначения Москвы и Санкт-Петербурга приносящая доход  деятельность на конец отчетного периодан"_s,
        u"Бюджеты городских округов бюджетная деятельность на конец отчетного периодао года"_s,
        u"Бюджеты городских округов приносящая доход деятельность на конец отчетного периода"_s,
        u"Бюджеты муниципальных районов бюджетная деятельность на конец отчетного периода"_s,
        u"Бюджеты муниципальных районов приносящая доход деятельность на конец отчетного периода"_s,
        u"Бюджеты городских и сельских поселений бюджетная деятельность на конец отчетного периода"_s,
        u"Бюджеты городских и сельских поселений приносящая доход деятельность на конец отчетного периода"_s,
        u"Местные бюджеты бюджетная деятельность на конец отчетного периода"_s,
        u"Местные бюджеты приносящая доход деятельность на конец отчетного периода"_s,
        u"Бюджет территориального государственного внебюджетного фонда бюджетная деятельность на конец отчетного периода"_s,
        u"Бюджет территориального государственного внебюджетного фонда приносящая доход деятельность на конец отчетного периода"_s};
    // Fields C3 to C42 are 40, as many as the names. Name n stands at field n + 2: the beginning
    // of the year fills C3 to C22 and the end of the period C23 to C42. Leaving out a name would
    // shift every later one onto a neighbour's amounts.
    return {{any_row(), u"43001g"_s, u"Баланс исполнения бюджета"_s,
             kind_of(columns, whole(u"ПлСч"_s), cells(u"C"_s, 3, 42))}};
}

std::vector<Section> sections_43002() {
    // The range C2 to C17 makes 16 fields. The names come from closing_columns(), which is not
    // local to this form, so a change to that list has to be weighed against this range.
    return {{any_row(), u"43002g"_s, u"Справка к балансу"_s,
             kind_of(closing_columns(), whole(u"ПлСч"_s), cells(u"C"_s, 2, 17))}};
}

std::vector<Section> sections_421() {
    // Twenty names for the twenty fields C4 to C23. The two leading budgets have a total besides
    // the two kinds of activity; the seven after them have no total, so the pattern of the list
    // changes after the sixth name.
    static const QStringList columns{
        u"Консолидированный бюджет субъекта РФ и бюджет ТГВФ итого"_s,
        u"Консолидированный бюджет субъекта РФ и бюджет ТГВФ бюджетная деятельность"_s,
        u"Консолидированный бюджет субъекта РФ и бюджет ТГВФприносящая доход деятельность"_s,
        u"Консолидированный бюджет субъекта РФ итого "_s,
        u"Консолидированный бюджет субъекта РФ  бюджетная деятельность"_s,
        u"Консолидированный бюджет субъекта РФ приносящая доход деятельность"_s,
        u"Бюджет субъекта РФ бюджетная деятельность"_s,
        u"Бюджет субъекта РФ приносящая доход деятельность"_s,
        u"Бюджеты внутригородских муниципальных образований городов федерального значения Москвы и "
        u"Санкт-Петербурга бюджетная деятельность"_s,
        u"Бюджеты внутригородских муниципальных образований городов федерального значения Москвы и "
        u"Санкт-Петербурга приносящая доход деятельность"_s,
        u"Бюджеты городских округов бюджетная деятельность"_s,
        u"Бюджеты городских округов приносящая доход деятельность"_s,
        u"Бюджеты муниципальных районов бюджетная деятельность"_s,
        u"Бюджеты муниципальных районов приносящая доход деятельность"_s,
        u"Бюджеты городских и сельских советов бюджетная деятельность "_s,
        u"Бюджеты городских и сельских советов приносящая доход деятельность "_s,
        u"Местные бюджеты  бюджетная деятельность"_s,
        u"Местные бюджеты  приносящая доход деятельность"_s,
        u"Бюджет территроиального государственного внебюджетного фонда бюджетная деятельность"_s,
        u"Бюджет территроиального государственного внебюджетного фонда приносящая доход  деятельность"_s};
    return {{any_row(), u"421g"_s,
             u"Отчет о финансовых результатах деятельности субъекта РФ и территориального государственного "
             u"внебюджетного фонда "_s,
             kind_of(columns, whole(u"КОСГУ"_s), cells(u"C"_s, 4, 23))}};
}

// 474 and 475 by the table of each part.
std::vector<Section> parts_of(const QString& form, const QStringList& columns) {
    // Tables and codes are both composed from the form: "474" gives the tables f_474d, f_474r and
    // f_474i and the codes 47401, 47402 and 47403. The fields start at C1 here, and four of them
    // meet the four names that each caller passes.
    const QStringList values = cells(u"C"_s, 1, 4);
    return {
        {table_named(u"f_"_s + form + u'd'), form + u"01"_s, u"Доходы"_s, kind_of(columns, whole(u"АдмВД"_s), values)},
        {table_named(u"f_"_s + form + u'r'), form + u"02"_s, u"Расходы"_s,
         kind_of(columns, whole(u"ПППРзПрЦСРВРЭКР"_s), values)},
        {table_named(u"f_"_s + form + u'i'), form + u"03"_s, u"Источники финансирования"_s,
         kind_of(columns, whole(u"ВИСТ"_s), values)}};
}

// form_at yields neither 474 nor 475, so write_regional_execution does not reach these two; they
// are built when append_regional_forms is called with the form's name. The same goes for 649, 650,
// 651 and 414.
std::vector<Section> sections_474() {
    return parts_of(u"474"_s,
                    {u"Исполнение консолидированноо бюджета субъекта РФ(ЗАТО) за 2004 "_s,
                     u"Исполнение консолидированноо бюджета субъекта РФ(ЗАТО) за 2005 "_s,
                     u"В % к плановым показателям за 2004 год"_s, u"В % к плановым показателям за 2005 год"_s});
}

std::vector<Section> sections_475() {
    return parts_of(u"475"_s, {u"Утверждено по консолидированному бюджету субъекта РФ и бюджетам территориальных "
                               u"государственных внебюджетных фондов"_s,
                               u"Фактическое  исполнение по консолидированному бюджету субъекта РФ и бюджетам "
                               u"территориальных государственных внебюджетных фондов"_s,
                               u"Отклонение"_s, u"Факторы, повлиявшие на отклонение"_s});
}

// The map is built at the first call, with the sections of every form at once, and kept until the
// program ends, so callers may hold the returned reference. A new form needs an entry here, and a
// place in form_at as well if it belongs to the year's list. An unknown name is an error and not
// an empty list.
const std::vector<Section>& sections_of(const QString& form) {
    static const std::map<QString, std::vector<Section>> forms{
        {u"649"_s, sections_649()},          {u"650"_s, sections_650()},     {u"651"_s, sections_651_414(true)},
        {u"414"_s, sections_651_414(false)}, {u"428"_s, sections_428()},     {u"464"_s, sections_464()},
        {u"468"_s, sections_468()},          {u"469"_s, sections_469()},     {u"476"_s, sections_476()},
        {u"479"_s, sections_479()},          {u"43001"_s, sections_43001()}, {u"43002"_s, sections_43002()},
        {u"421"_s, sections_421()},          {u"474"_s, sections_474()},     {u"475"_s, sections_475()}};
    const auto found = forms.find(form);
    if (found == forms.end()) throw Error(QString("В отчете об исполнении бюджетов региона нет формы %1.").arg(form));
    return found->second;
}

// The form that each place of the year's list is read as.
QString form_at(std::size_t place) {
    // Places count from 0. A form stands here once for each of its tables: 428 fills places 2 to
    // 8, one for each of its seven tables, 468 places 10 to 13, 469 places 15 to 18 and 464 places
    // 19 and 20. Inserting a place moves all later tables to another form. A place past the last,
    // 21, gives an empty name, which the caller takes as nothing to write.
    static const std::array<QStringView, 22> forms{u"421", u"43001", u"428", u"428", u"428", u"428", u"428", u"428",
                                                   u"428", u"43002", u"468", u"468", u"468", u"468", u"476", u"469",
                                                   u"469", u"469",   u"469", u"464", u"464", u"479"};
    return place < forms.size() ? forms[place].toString() : QString();
}

}  // namespace

void append_regional_forms(const XmlNode& source, const QString& form, const QString& table) {
    // Looked up before the blank table is passed over, so a wrong form name is reported even when
    // there is no table for it.
    const std::vector<Section>& sections = sections_of(form);
    if (is_blank(table)) return;
    // The table is read once and offered to all sections of the form together; for forms split by
    // table name, the name decides which of them take its rows. The trees are added below source
    // in the order in which forms_of returns them.
    for (const Tree& built : forms_of(sections, read_data_table(table))) emit(source, built);
}

// The order of tables is a contract with form_at, since nothing here derives the form from a
// table's name. A report without some table has to keep a blank entry in its place; dropping the
// entry would shift the rest. The list may be shorter than 22, and the missing places at its end
// are then simply not written.
Written write_regional_execution(const QString& template_path, const std::vector<QString>& tables,
                                 const QString& result, const ExecutionConditions& conditions) {
    const XmlDocument document = checked_template(template_path, tables, conditions);
    // The length of the code tells the level: 2 is a region, 5 a municipality, and any other
    // length is written as unnamed and not refused.
    const SourceClass kind = conditions.code_length == 2   ? SourceClass::region
                             : conditions.code_length == 5 ? SourceClass::municipality
                                                           : SourceClass::unnamed;
    // The period is appended first because Source is its child, and the node returned by emit is
    // the parent of every form that follows.
    const XmlNode source =
        emit(append_period(document, std::nullopt, conditions),
             {u"Source"_s, source_attributes(kind, conditions.code.trimmed(), conditions.name.trimmed())});
    for (std::size_t place = 0; place < tables.size(); ++place) {
        // With place 4, for example, the form is 428, and tables[4] then selects its own section
        // among the seven by name.
        if (const QString form = form_at(place); !form.isEmpty()) append_regional_forms(source, form, tables[place]);
    }
    // Saved after the last table: an Error from any form leaves the function before this line, so
    // no half-built report is written to result.
    document.save(result);
    return {result};
}

}  // namespace zelmina

/*
 * Writes the execution report of many municipalities: the rows of each recognised table are sorted
 * under the municipality they name, and the result goes into one period of a checked template. A
 * table's name picks a MunicipalForm, which says how rows become Documents, keys and values.
 * Municipalities gathers the Forms as trees across all tables, and they are turned into XML once
 * the last table is read. This order matters, because a municipality met in several tables must
 * still get a single Source.
 */
#include <algorithm>
#include <deque>
#include <map>

#include "exchange/xml/budget_execution.h"
#include "exchange/xml/execution_forms.h"

namespace zelmina {
namespace {

using namespace execution;

// What a table's name stands for: the code and name given to its Form, and the kind by which its
// rows are read.
struct MunicipalForm {
    QString code;
    QString name;
    FormKind kind;
};

const Attributes budget_activity{{u"ВБ"_s, u"03"_s}};

// Serves the tables whose Document is the same for all rows, marked with ВБ 03, and whose rows are
// keyed by their whole code. The forms of 128 put 00 there instead.
FormKind of_balance(QStringList columns, const QString& key, QStringList values) {
    return {.columns = std::move(columns),
            .document = fixed(budget_activity),
            .keys = whole(key),
            .values = std::move(values)};
}

const QStringList& assignment_columns() {
    static const QStringList names{
        u"Бюджетные ассигнования, утвержденные законом о бюджете, нормативными правовыми актами о бюджете "_s,
        u"Лимиты бюджетных обязательств"_s, u"Исполнено"_s, u"Неисполненные назначения по ассигнованиям"_s,
        u"Неисполненные назначения по лимитам бюджетных обязательств"_s};
    return names;
}

// Paired by position with assignment_columns: Fact is third here as Исполнено is third there.
// Reordering one list alone would put amounts under the wrong headings.
const QStringList assignments{u"Plan"_s, u"Limit"_s, u"Fact"_s, u"P_Saldo"_s, u"L_Saldo"_s};
// Goes with the three headings of both incomes and sources, in the same order.
const QStringList executed{u"Plan"_s, u"Fact"_s, u"Saldo"_s};

// The execution of the budget opens a Document for each administrator (the first three characters of the code)
// in turn; only the first Document of a Form is new, the further ones are marked as continued.
RowAttributes by_administrator() {
    return [](ConstRow row) { return Attributes{{u"ВБ"_s, u"00"_s}, {u"Адм"_s, kod_part(row, 1, 3)}}; };
}

// Positions in kod_part count from 1, so 4 is the first character after the administrator. The key
// is copied into the lambda, which outlives this call.
RowAttributes code_from(const QString& key, qsizetype from, qsizetype length = -1) {
    return [=](ConstRow row) { return Attributes{{key, kod_part(row, from, length)}}; };
}

MunicipalForm incomes(const QString& code) {
    return {code,
            u"Доходы бюджета"_s,
            {.columns = {u"Доходы, утвержденные законом о бюджете,нормативными правовыми актами о бюджете"_s,
                         u"Исполнено"_s, u"Неиспользованные назначения"_s},
             .document = by_administrator(),
             .keys = code_from(u"ВД"_s, 4),
             .values = executed}};
}

// The code is limited to 17 characters, the 4th to the 20th, where incomes sets no length.
MunicipalForm sources(const QString& code) {
    return {code,
            u"Источники финансирования дефицита бюджета"_s,
            {.columns = {u"Источники финансирования,утвержденные сводной бюджетной росписью"_s, u"Исполнено"_s,
                         u"Неиспользованные назначения"_s},
             .document = by_administrator(),
             .keys = code_from(u"КиВФ"_s, 4, 17),
             .values = executed}};
}

// Expenses go by administrator, subsection, target article and expense kind; a Data holds the economic
// classification alone.
MunicipalForm expenses(const QString& code) {
    return {code,
            u"Расходы бюджета"_s,
            {.columns = assignment_columns(),
             .first_status = u"1"_s,
             .document =
                 [](ConstRow row) {
                     // The parts join without gaps: 00101040020400500211 splits into Адм 001, РзПр
                     // 0104, ЦСР 0020400 and ВР 500, which leaves 211, characters 18 to 20, for
                     // ЭКР. Moving one boundary means moving its neighbour.
                     return Attributes{{u"ВБ"_s, u"00"_s},
                                       {u"Адм"_s, kod_part(row, 1, 3)},
                                       {u"РзПр"_s, kod_part(row, 4, 4)},
                                       {u"ЦСР"_s, kod_part(row, 8, 7)},
                                       {u"ВР"_s, kod_part(row, 15, 3)}};
                 },
             .keys = code_from(u"ЭКР"_s, 18, 3),
             .values = assignments}};
}

// The result of execution is the budget's whole: one Document, whatever the administrators. Its code loses its
// blanks before the administrator is cut off.
MunicipalForm result(const QString& code) {
    return {code,
            u"Результат исполнения бюджета"_s,
            {.columns = assignment_columns(),
             .document = fixed({{u"ВБ"_s, u"00"_s}, {u"Адм"_s, u"000"_s}}),
             .keys =
                 [](ConstRow row) {
                     // Here mid counts from 0, so 3 skips the administrator: "001 0104 0020400 500
                     // 211" becomes 01040020400500211. Cutting before the blanks are gone would
                     // shift the parts; a code with a leading blank would keep the administrator's
                     // last digit.
                     return Attributes{{u"РзПрЦСРВРЭКР"_s, bare(text(row, u"kod"_s)).mid(3, 17)}};
                 },
             .values = assignments}};
}

// Gives null for a name it does not know. The map is built once and never changed, so a pointer
// into it stays good.
const MunicipalForm* form_of(const QString& stem) {
    static const std::map<QString, MunicipalForm> forms{
        {u"f_120"_s,
         {u"12001"_s, u"Баланс исполнения бюджета"_s,
          of_balance({u"Остаток бюджетных средств на начало года"_s, u"Остаток внебюджетных средств на начало года"_s,
                      u"Средства во временном распоряжении на начало года"_s, u"Итого на начало года"_s,
                      u"Остаток бюджетных средств на конец года"_s, u"Остаток внебюджетных средств на конец года"_s,
                      u"Средства во временном распоряжении на конец года"_s, u"Итого на конец года"_s},
                     u"ПлСч"_s,
                     {u"B_bud"_s, u"B_nebud"_s, u"B_vrem"_s, u"B_total"_s, u"E_bud"_s, u"E_nebud"_s, u"E_vrem"_s,
                      u"E_total"_s})}},
        {u"f_12002"_s,
         {u"12002"_s, u"Справка к балансу по заключению счетов бюджетного учета отчетного финансового года"_s,
          of_balance(closing_columns(), u"ПлСч"_s, cells(u"C"_s, 2, 17))}},
        {u"f_121"_s,
         {u"121"_s, u"Отчет о финансовых результатах деятельности "_s,
          of_balance({u"Бюджетная деятельность"_s, u"Внебюджетная деятельность"_s,
                      u"Деятельность со средствами во временном распоряжении"_s, u"Итого"_s},
                     u"КОСГУ"_s, {u"Bud"_s, u"Nebud"_s, u"Vrem"_s, u"Total"_s})}},
        {u"f_12822"_s, result(u"12822"_s)},
        {u"f_12822v"_s, result(u"12822V"_s)},
        {u"f_128d"_s, incomes(u"12801"_s)},
        {u"f_128dv"_s, incomes(u"12801V"_s)},
        {u"f_128r"_s, expenses(u"12812"_s)},
        {u"f_128rv"_s, expenses(u"12812V"_s)},
        {u"f_128i"_s, sources(u"12803"_s)},
        {u"f_128iv"_s, sources(u"12803V"_s)}};
    const auto found = forms.find(stem);
    return found == forms.end() ? nullptr : &found->second;
}

// The municipalities in the order in which they first occur, each with the Forms it has been given.
class Municipalities {
public:
    // Finds a municipality by its trimmed code, or adds it. The name is taken from the first row
    // that brings the code; a different name in a later row changes nothing.
    Tree& source_of(ConstRow row) {
        const QString code = text(row, u"org_id_b"_s).trimmed();
        const auto known = std::ranges::find_if(sources_, [&](const Tree& source) { return code_of(source) == code; });
        if (known != sources_.end()) return *known;
        return sources_.emplace_back(
            u"Source"_s, source_attributes(SourceClass::municipality, code, text(row, u"org_name"_s).trimmed()));
    }

    // Each run of one municipality's rows in a table is one Form under its Source.
    void read(const MunicipalForm& form, const Table& rows) {
        // Rows of A, A, B, A give A a Form of two rows, B a Form of one, and A a second Form of
        // one, so a table sorted by municipality yields one Form for each.
        std::optional<FormBuild> build;
        Tree* source = nullptr;
        for (ConstRow row : rows) {
            Tree& own = source_of(row);
            if (&own != source) {
                // The finished Form must go to the old Source before build and source are
                // replaced. On the first row source is null, but build is empty as well, so
                // nothing is pushed.
                if (build) source->children.push_back(build->take());
                build.emplace(form.kind, form.code, form.name, row);
                source = &own;
            }
            // The row that opens a Form is also its first line, hence this is done for each row
            // and not just in the other case.
            build->add(row);
        }
        // The last run has no following row to close it. A table without rows never starts a build
        // and adds nothing.
        if (build) source->children.push_back(build->take());
    }

    void emit_into(const XmlNode& period) const {
        for (const Tree& source : sources_) emit(period, source);
    }

private:
    // Relies on source_attributes placing a municipality's code third. If that order changes,
    // source_of no longer recognises the municipalities it has already added.
    static QString code_of(const Tree& source) { return source.attributes[2].second; }

    // A deque keeps a Source where it is while later ones are added.
    std::deque<Tree> sources_;
};

}  // namespace

Written write_municipal_execution(const QString& template_path, const std::vector<QString>& tables,
                                  const QString& result, const ExecutionConditions& conditions) {
    const XmlDocument document = checked_template(template_path, tables, conditions);
    const XmlNode period = append_period(document, u"042"_s, conditions);
    Municipalities municipalities;
    for (const QString& table : tables) {
        const MunicipalForm* form = is_blank(table) ? nullptr : form_of(stem_of(table));
        // The table read is a temporary that ends with this statement; what lasts is the trees
        // that read builds from it.
        if (form) municipalities.read(*form, read_data_table(table).rows);
    }
    municipalities.emit_into(period);
    document.save(result);
    return {result};
}

}  // namespace zelmina

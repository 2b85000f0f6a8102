/*
 * Builds the numbered header texts of a print as one map, for a district appendix or for a
 * standard form. The standard path first settles whose report is printed, then uses that subject's
 * INN and mark to find the signatures, the budget and the kind of support. Its map is filled in
 * layers where a number already present keeps its text, so the order of the layers decides which
 * text is printed: signatures, founder, then the general texts. The debt and periodicity texts are
 * assigned last and replace what stands under their numbers.
 */
#include "reports/engine/print_texts.h"

#include "app/lookups.h"
#include "output/requisites.h"
#include "reports/engine/print.h"

namespace zelmina {
namespace {

using Texts = std::map<int, QString>;

const QString city_budget = u"бюджет городского округа"_s, district_budget = u"бюджет муниципального района"_s,
              village_budget = u"бюджет сельского поселения"_s, town_budget = u"бюджет городского поселения"_s;

// Whose report is printed.
struct Subject {
    QString name, plat_mark, inn;
};

// An organisation consolidated alone is printed as its own report prints it, by its full name.
Subject subject_of(const creport& report, const Organisations& directory) {
    // An org_id() of 0 marks a consolidation. When its scope has one member, that member's
    // directory row stands in for the report's organisation.
    const bool is_alone = report.org_id() == 0 && report.scope().members.size() == 1;
    const Organisation& chosen = is_alone ? directory.at(report.scope().members.front()) : report.organisation();
    // A consolidation of several members takes its name from the context, but its mark and INN
    // still from report.organisation(). An empty mark becomes "бюджетные", so that support_name()
    // has a mark to look up.
    return {is_alone || report.org_id() ? chosen.full_name : report.context().OrgName(),
            chosen.plat_mark.isEmpty() ? u"бюджетные"_s : chosen.plat_mark, chosen.inn};
}

// For a budgets body, or a financial body printing under its own INN or KodB(), a filled
// `inn_kontr` in the directory takes the place of the INN. Failing that, an empty INN or one equal
// to KodB() or kppp() gives way to the context's INN, and another INN is printed unchanged.
QString printed_inn(const Context& context, const QString& inn, const Organisations& directory) {
    if (context.OrgType() == OrganisationType::budgets ||
        (context.OrgType() == OrganisationType::financial_body && one_of(inn, context.inn(), context.KodB()))) {
        const auto rows = directory.with_inn(inn);
        if (!rows.empty() && !is_blank(rows.front().inn_kontr)) return rows.front().inn_kontr;
    }
    return one_of(inn, QString(), context.KodB(), context.kppp()) ? context.inn() : inn;
}

// Chooses between own_signatures() and subordinate_signatures(). A consolidation counts as own
// whatever its INN. A single organisation does so when its INN is the code tested for the
// context's type, or when it is the context's INN and every directory row carries it. The
// comparisons with < and >= depend on the order in which OrganisationType declares its values.
bool is_own_print(const creport& report, const QString& inn, const Organisations& directory) {
    const Context& context = report.context();
    const bool is_alone = directory.with_inn(inn).size() == directory.all().size();
    return report.org_id() == 0 || (context.OrgType() >= OrganisationType::financial_body && inn == context.KodB()) ||
           (context.OrgType() < OrganisationType::chief_administrator && inn == context.kppp()) ||
           (inn == context.inn() && is_alone);
}

// The body that consolidates a territory's budgets has no kind of budget of its own: a budget's print names the level
// that the budget belongs to, and the territory's own print names the territory's consolidated budget.
QString budget_words(const creport& report, const PrintTemplate& form, const QString& inn,
                     const Organisations& directory) {
    const Context& context = report.context();
    const QStringList kinds{"бюджет субъекта", city_budget, district_budget,
                            village_budget,    town_budget, "федеральный бюджет"};
    // The list is indexed by budget_level() less one: level 3 reads index 2, "бюджет
    // муниципального района". QStringList::value() gives an empty text for an index outside the
    // list.
    if (context.OrgType() <= OrganisationType::financial_body) return kinds.value(int(context.budget_level()) - 1);
    const QHash<QString, QString> by_suffix{
        {"05", district_budget}, {"10", village_budget}, {"13", town_budget}, {"04", city_budget}};
    // This test comes after the return for the types up to financial_body, so the suffix counts
    // only for the types beyond them. A form number ending in "10" gives "бюджет сельского
    // поселения", and an ending that is not in the table gives an empty text.
    if (form.budget_by_suffix) return by_suffix.value(report.form().form_num.trimmed().right(2));
    if (context.OrgType() != OrganisationType::budgets) return {};
    // An empty INN counts as the territory's own, and the KodB() row then supplies the name. For
    // another budget, the `sv_id` of its first directory row leads to the wording in `org_sv`.
    const bool is_own = one_of(inn.trimmed(), QString(), context.KodB(), context.inn());
    const auto budget = directory.with_inn(is_own ? context.KodB() : inn);
    if (budget.empty()) return {};
    if (is_own) return budget.front().org_name.trimmed();
    return voc_temp(context.folder(), u"org_sv", TextColumn(u"org_name"), equals(col::id, budget.front().sv_id))
        .value_or("")
        .trimmed();
}

QString support_name(const YearFolder& folder, const QString& plat_mark, const PrintTemplate& form) {
    const SupportKinds kinds(folder);
    const QHash<QString, QString> activities{
        {digit_of(Funding::other_purposes), "деятельность с целевыми средствами"},
        {digit_of(Funding::state_assignment), "деятельность по оказанию услуг (работ)"},
        {digit_of(Funding::temporary_disposal), "средства во временном распоряжении"}};
    const QString vbd = kinds.vbd(plat_mark).trimmed();
    // Only the three listed kinds have an activity wording. Other kinds fall through to the
    // classifier's `k_name`, and a mark that it lacks gives an empty text.
    if (form.names_activity && activities.contains(vbd)) return activities[vbd];
    return kinds.find(plat_mark) ? kinds.find(plat_mark)->k_name : QString();
}

// The report of December is the year's, and that of the last month of a quarter (the half-year among them) the
// quarter's.
QString periodicity_of(int month) {
    // December is tested first because 12 also divides by 3. Month 6 gives "квартальная" and month
    // 5 "месячная".
    if (month == 12) return "годовая";
    return month % 3 == 0 ? "квартальная" : "месячная";
}

Texts own_signatures(const Context& context) {
    const Membud& own = context.settings.qmembud;
    return {{3, own.ruk_bud},   {4, own.buh_bud},     {9, own.fin_bud},
            {11, own.okpo_bud}, {18, context.kppp()}, {19, context.okat()}};
}

// Where a centralised office keeps the books, its head signs as the chief accountant.
Texts subordinate_signatures(const Context& context, const QString& inn) {
    const Membud& own = context.settings.qmembud;
    const Requisites its = requisites_of(context.folder(), inn);
    Texts texts{{3, its.head},   {11, its.okpo}, {18, its.kod_ppp}, {19, its.okato},
                {20, its.okato}, {21, its.okpo}, {22, its.kod_ppp}};
    // With `ruk_cb` filled, tags 6, 40 and 41 are taken here, so the titles that standard_texts()
    // inserts for them later are ignored. With it blank they stay open for the later layers.
    if (is_blank(own.ruk_cb)) {
        texts.insert({{4, its.accountant}, {9, its.finance_head}});
    } else {
        texts.insert({{40, own.rukcb_title()},
                      {4, own.ruk_cb},
                      {6, own.buhcb_title()},
                      {41, own.buhcb_title()},
                      {9, own.buh_cb},
                      {44, own.buhcb_title()},
                      {42, own.buh_cb},
                      {43, "_________"},
                      {45, "(подпись)"},
                      {52, finance_head_title(own)},
                      {53, own.fin_bud}});
    }
    return texts;
}

Texts standard_texts(const creport& report, const PrintTemplate& form) {
    const Context& context = report.context();
    const Membud& own = context.settings.qmembud;
    const Organisations directory(context.folder());
    const Subject subject = subject_of(report, directory);
    const QDate date = context.report_date(report.month());
    const QString number = report.form().form_num.trimmed();

    // What is inserted later does not replace what is there.
    Texts texts = is_own_print(report, subject.inn, directory) ? own_signatures(context)
                                                               : subordinate_signatures(context, subject.inn);
    // merge() moves over only the numbers that the signatures have not taken. What it adds in turn
    // holds against the insert below.
    texts.merge(founder_texts(context.settings.qmembux));
    // Tag 12 is offered today's date when `dataot_bas` is 1 and the report date otherwise, while
    // tag 24 is offered the report date in both cases.
    texts.insert({
        {1, subject.name},
        {2, support_name(context.folder(), subject.plat_mark, form)},
        {support_code_text, SupportKinds(context.folder()).vbd(subject.plat_mark).trimmed()},
        {5, form_code(report.form())},
        {6, finance_head_title(own)},
        {7, printed_inn(context, subject.inn, directory)},
        {10, budget_words(report, form, subject.inn, directory)},
        {12, (context.settings.qmembase.dataot_bas == 1 ? context.clock().today() : date).toString("dd.MM.yyyy")},
        {13, own.ruk_bud},
        {14, own.buh_bud},
        {23, number},
        {24, date.toString("dd.MM.yyyy")},
        {26, u"01.01.%1"_s.arg(context.year())},
        {39, own.ruk_title()},
        {40, own.buh_title()},
        {41, finance_head_title(own)},
        {46, QString::number(context.year())},
        {47, requisites_of(context.folder(), report.organisation().inn).tipuch},
    });
    // Assignment through [] replaces an earlier text, which insert() would not do. Among numbers
    // containing "69", a final "д" selects "Дебиторская" and any other ending "Кредиторская".
    if (number.contains(u"69")) texts[17] = number.endsWith(u'д') ? "Дебиторская" : "Кредиторская";
    if (says_how_often(form)) texts[periodicity_text] = periodicity_of(report.month());
    return texts;
}

// Characters 5 to 8 of an INN are the code of a district, or of one of its settlements: "1001", "1002" ...
Texts district_names(const YearFolder& folder) {
    // The rows are held by value, so the iterators found below stay valid after the temporary
    // directory is gone.
    const std::vector<Organisation> all = Organisations(folder).all();
    const auto district =
        std::ranges::find_if(all, [](const auto& row) { return row.innsv == u"3" && row.inn.size() == 8; });
    // Without a district row the map stays empty, and district_texts() then supplies only its own
    // tags, 24 to 31.
    if (district == all.end()) return {};

    const QString budget_activity = SupportKinds(folder).b_plat_mark();
    const auto name_of = [&](const QString& code) {
        // Several rows may share a code, so the budget activity's mark must match as well. A code
        // without such a row gives an empty text under its tag.
        const auto found = std::ranges::find_if(
            all, [&](const auto& row) { return slice(row.inn, 5, 4) == code && row.plat_mark == budget_activity; });
        return found == all.end() ? QString() : found->org_name;
    };
    const QString district_code = slice(district->inn, 5, 4);
    Texts names{{1, name_of(district_code)}};
    // Tag 2 stands for code 1001. With district code "1004" the loop names 1001, 1002 and 1003
    // under tags 2 to 4 and stops before the district itself, which has tag 1. The limit of 23
    // keeps the settlements clear of tag 24, and a code that is not a number converts to 0, so no
    // settlement is named.
    for (int number = 2; number <= 23 && 999 + number < district_code.toInt(); ++number) {
        names[number] = name_of(QString::number(999 + number));
    }
    return names;
}

Texts district_texts(const Context& context) {
    const Membud& own = context.settings.qmembud;
    // Not const, because remove() below edits it in place: "Ивановский район" is printed as
    // "ИВАНОВСКИЙ". Where no row matches, tag 24 is empty.
    QString district =
        voc_temp(context.folder(), u"prim2", col::k_name, [&](ConstRow row) {
            return row[col::k_name].contains(u"район") && row[TextColumn(u"krn")].trimmed() == context.KodB();
        }).value_or("");
    Texts texts = district_names(context.folder());
    texts.insert({{24, district.remove("район").trimmed().toUpper()},
                  {25, QString::number(context.year())},
                  {26, own.ruk_bud},
                  {27, own.fin_bud},
                  {28, own.buh_bud},
                  {29, own.ruk_title()},
                  {30, own.buh_title()},
                  {31, finance_head_title(own)}});
    return texts;
}

}  // namespace

QString form_code(const FormRow& form) {
    // "f_127" gives "127" and "sv_127" gives "127СВ". Only the first "_" separates, so "f_127_d"
    // keeps "127_d".
    return form.param_str.section(u'_', 1) + (form.param_str.startsWith(u"sv") ? "СВ" : "");
}

Texts header_texts(const creport& report, const PrintTemplate& form) {
    return form.header == PrintTemplate::Header::district ? district_texts(report.context())
                                                          : standard_texts(report, form);
}

}  // namespace zelmina

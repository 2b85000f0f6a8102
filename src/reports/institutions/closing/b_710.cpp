// The first part of an institution's certificate on the closing of its accounts, 0503710, and of its separating
// balance, 0503810: the balances of the accounts that the year closes, by the two kinds of activity, and the closing
// entries that follow from them. Calculated from the turnover file by the scheme's lines, or summed from the members'
// certificates of both kinds.

#include "reports/institutions/closing/b_710.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "reports/engine/exclusive_pair.h"
#include "reports/engine/registry.h"
#include "reports/institutions/balance/balance.h"
#include "reports/institutions/closing/closing.h"

namespace zelmina {

using namespace post;
using col::c;

namespace {

const ReportClass<b_710> registered("b_710");

}  // namespace

bool b_710::is_separating() const {
    return form().param_str.contains(u"klik");
}

bool b_710::is_budgets_own() const {
    return context().consolidates_budgets() && organisation().inn.trimmed() == context().KodB();
}

FormDescription b_710::describe() const {
    // A chief administrator's certificate, or a budget's: the budget's code makes a sum only in a budget's folder,
    // unlike the balance's. The separating certificate is nobody's sum.
    const std::optional<Consolidator> consolidator =
        is_separating() ? std::nullopt : std::optional(Consolidator::either);
    const auto account_in_error = ErrorDigit{3};
    const auto code_in_error = [](ConstRow row) {
        return ErrorDigit{3}(row) || ErrorDigit{1}(row) || ErrorDigit{7}(row);
    };
    FormDescription form{
        .columns = {key_column(col::rasdel, u"Раздел", 33),
                    key_column(col::chet, u"1.Код счета", 70).red_if(account_in_error).picker(),
                    key_column(col::kod, u"Код БК", 130).mask(u" ").red_if(code_in_error).picker()},
        .uni_key = {col::rasdel, col::str_num, col::chet, col::kod},
        .candkey = {col::rasdel, col::str_num, col::chet, col::kod},
        .vkl_maska = closing::masked(),
        .dynamic999 = false,
        // Another month's certificate of the founder is its own, from its entries.
        .members = {.consolidator = consolidator,
                    .report_month_only = true,
                    .rule = {.once_per_institution = true},
                    .tables = {u"k_710"_s, u"klik_710"_s},
                    .sum_by = {col::rasdel, col::chet, col::kod},
                    .summed = closing::summed()},
        .saving = {.kont_save = closing::lacks_code,
                   .refusal = {"Для заполненного раздела нет кода БК", "Прерывание"},
                   .soer = "(Нет кода)"},
        .prints = {{.templ_name = "f_710",
                    .title = "СПРАВКА по заключению учреждением счетов бухгалтерского учета отчетного финансового года",
                    // Both certificates print through the same template, each under its own code.
                    .okud = is_separating() ? u"0503810"_s : u"0503710"_s,
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.columns = print_columns()}}}},
    };
    // The captions of the entries on 040130000 are the longest; at the usual width their words are broken.
    for (const closing::Caption& caption : closing::captions()) {
        const bool on_result = caption.text.contains(u"040130000");
        form.columns.push_back(amount_column(caption.field, caption.text, on_result ? 150 : 100));
    }
    for (const closing::Caption& caption : closing::correction_captions())
        form.columns.push_back(amount_column(caption.field, caption.text).read_only());
    return form;
}

std::vector<PrintColumn> b_710::print_columns() {
    std::vector<PrintColumn> columns{print_code(col::chet, u"Номер (код) счета бюджетного учета", 12),
                                     print_code(col::kod, u"Код по БК", 22)};
    constexpr QStringView groups[] = {u"Остаток на 1 января года, следующего за отчетным", u"Заключительные записи",
                                      u"Заключительные записи по счету 040130000"};
    constexpr QStringView sides[] = {
        u"деятельность с целевыми средствами: по дебету", u"деятельность с целевыми средствами: по кредиту",
        u"деятельность по государственному заданию, приносящая доход деятельность: по дебету",
        u"деятельность по государственному заданию, приносящая доход деятельность: по кредиту"};
    for (std::size_t at = 0; at < closing::captions().size(); ++at) {
        columns.push_back(
            print_amount(closing::captions()[at].field, groups[at / 4].toString() + u'|' + sides[at % 4].toString()));
    }
    return columns;
}

closing::CodeShaping b_710::code_shaping(bool consolidating) const {
    closing::CodeShaping shaping{.rules = closing::SchemeRules::of(scheme()), .consolidating = consolidating};
    const OrganisationType type = context().OrgType();
    const bool chief = type == OrganisationType::administrator || type == OrganisationType::chief_administrator;
    if (consolidating && chief && !context().kppp().isEmpty()) {
        shaping.chief_administrator = context().kppp().left(3).rightJustified(3, u'0');
    }
    const QString section = section_of_expenses(folder(), org_id());
    shaping.own_section = section.isEmpty() ? u"0000"_s : section.rightJustified(4, u'0', true);
    return shaping;
}

Calculation b_710::from_members() {
    Table rows = members_rows().filter([](ConstRow row) { return !row[col::calc_mark]; });
    for (const AmountColumn& correction : {closing::ckorbd, closing::ckorbk, closing::ckorvd, closing::ckorvk}) {
        rows.fill(correction, Decimal());
    }
    if (context().consolidates_budgets()) {
        // A budget's consolidated certificate shows the accounts without the codes of its institutions.
        rows.update(
            [](ConstRow row) { return row[col::rasdel] >= 1 && row[col::rasdel] <= 3 && !row[col::kod].isEmpty(); },
            [](Row row) { row[col::kod] = QString(20, u'0'); });
    }
    Table lines = closing::shaped(rows, code_shaping(true));
    lines.fill(col::org_id, org_id());
    lines.fill(col::month_n, month());
    return Calculation::of(lines);
}

// 0503810 is not calculated while the organisation has 0503710 for the month, and 0503710 does not look at 0503810:
// neither asks, and only creating one offers to move or delete the other.
Calculation b_710::from_postings() {
    const Selection own{.organisations = {{org_id()}}, .month = month()};
    if (is_separating() && !read_if_present(folder(), u"k_710", own).empty()) return {};
    TurnoverCalculation found = from_turnover_file(*this, {});
    if (found.file.isEmpty()) return found.calculation;
    const Table postings = Postings::read(found.file, month()).rows();
    const QString inn = organisation().inn.trimmed();
    // A month without the institution's postings leaves the certificate as it stands; one whose postings bring
    // nothing to its lines leaves it empty, not holding what an earlier calculation found.
    if (!postings.any([&](ConstRow posting) { return closing::is_read(posting, inn); })) return found.calculation;
    Table lines = closing::shaped(closing::from_postings(postings, inn, scheme()), code_shaping(false));
    lines.fill(col::org_id, org_id());
    lines.fill(col::month_n, month());
    found.calculation.end = lines.empty() ? Calculation::End::emptied : Calculation::End::replaced;
    found.calculation.rows = lines;
    return found.calculation;
}

void b_710::new_templ() {
    if (org_id() == 0) return run_totals();
    if (!make_way_for(*this)) return;
    Table lines = closing::new_lines(scheme(), folder().read(u"pbchet1"), read_if_present(folder(), u"tspgs"));
    lines.fill(col::org_id, org_id());
    lines.fill(col::month_n, month());
    set_rows(working_form(lines));
    // The lines are the scheme's already; the totals add none of their own this once.
    laying_out_ = true;
    try {
        run_totals();
    } catch (...) {
        laying_out_ = false;
        throw;
    }
    laying_out_ = false;
}

Table b_710::itog_click(Table rows, const Totals& totals) {
    const closing::SchemeRules rules = closing::SchemeRules::of(scheme());
    if (totals.entry() && !laying_out_) {
        Table laid =
            closing::scheme_lines(scheme(), read_if_present(folder(), u"pbchet"), read_if_present(folder(), u"tspgs"));
        laid.fill(col::org_id, org_id());
        laid.fill(col::month_n, month());
        rows.append(laid);
    }
    Table lines = closing::totalled(rows, scheme(), folder().read(u"pbchet1"), rules);
    if (totals.entry()) {
        lines.fill(col::org_id, org_id());
        lines.fill(col::month_n, month());
    }

    const Table pril6 = read_if_present(folder(), u"pril6");
    std::optional<SectionKinds> kinds;
    if (rules.sections[2]) {
        if (const std::optional<Message> lack = lack_of_section_kinds(folder())) {
            tell(*lack);
            return lines;
        }
        if (totals.entry()) kinds.emplace(folder(), pril6.filter([](ConstRow row) { return !row[col::calc_mark]; }));
    }
    const Table chart = folder().read(u"pbchet1");
    const Table pril5 = read_if_present(folder(), u"pril5");
    closing::check_codes(lines, {.chart = chart,
                                 .pril5 = pril5,
                                 .kinds = kinds ? &*kinds : nullptr,
                                 .marks_accounts = !is_budgets_own(),
                                 .keeps_income_sections = rules.sections[1]});
    return lines;
}

}  // namespace zelmina

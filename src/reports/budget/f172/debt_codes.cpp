#include "reports/budget/f172/debt_codes.h"

#include "app/organisation_types.h"
#include "app/turnover_files.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "storage/paths.h"

namespace zelmina::debt {

namespace {

constexpr int code_width = 20, kept_of_typed = 9;

}  // namespace

SectionLine section_line(const Table& scheme, int section, std::optional<int> marker) {
    const auto line =
        scheme.find([&](ConstRow row) { return row[rasdeln] == section && (!marker || row[col::rasdel] == *marker); });
    if (!line) return {};
    return {.kol_zn = (*line)[scheme_col::kol_zn],
            .accounts = QString((*line)[scheme_col::filtt]).trimmed(),
            .code_groups = QString((*line)[TextColumn(u"filtt1")]).trimmed()};
}

QString common_part(const creport& report) {
    const Table& scheme = report.scheme();
    return common_administrator(scheme.first(scheme_col::voc_adm).value_or(false),
                                scheme.first(scheme_col::voc_adm1).value_or(false), report.context().kppp());
}

QString chief_part(const creport& report) {
    const Table& scheme = report.scheme();
    const QString kppp = report.context().kppp();
    const bool takes_kppp =
        scheme.first(scheme_col::voc_adm).value_or(false) && scheme.first(scheme_col::voc_adm1).value_or(false);
    return takes_kppp ? kppp : QString();
}

QString shaped_code(const creport& report, const QString& code, int kept) {
    const QString trimmed = code.trimmed();
    const QString own = trimmed.left(3).leftJustified(3, u'0');
    const QString common = common_part(report);
    const QString source = trimmed.mid(3, std::max(kept, 0)).leftJustified(code_width - 3, u'0');
    return (common.isEmpty() ? own : common) + source;
}

QString normalised_code(const QString& code) {
    QString typed = code;
    typed.remove(u' ');
    typed = typed.trimmed();
    if (typed.size() == code_width) return typed;
    return typed.right(kept_of_typed).rightJustified(code_width, u'0');
}

std::optional<Postings> debt_postings(const creport& report, const Columns& columns) {
    const Context& context = report.context();
    const QString& folder = context.workplace.dfoxusf;
    const QString inn = report.organisation().inn.trimmed();
    if (inn.isEmpty()) return std::nullopt;
    const QString file = turnover_file(folder, inn);
    if (!file_exists(file)) return std::nullopt;

    Columns wanted = columns + Columns{col::inn, post::prik, post::nd, post::nk, post::gsum, post::n_org};
    Postings postings =
        Postings::read(file, report.month(), wanted).filter({col::inn, post::prik}, [&](ConstRow posting) {
            return posting[col::inn].trimmed() == inn && usl191(posting);
        });
    const bool of_budget = context.OrgType() == OrganisationType::financial_body && !context.KodB().isEmpty() &&
                           file_exists(budget_turnover_file(folder, context.KodB()));
    if (of_budget) {
        postings.update({post::nd, post::nk, post::n_org, post::gsum}, [](Row posting) {
            const bool one_sided = is_blank(posting[post::nd]) || is_blank(posting[post::nk]);
            if (one_sided && is_blank(posting[post::n_org])) posting[post::gsum] = Decimal();
        });
    }
    return postings;
}

QString synthetic(const QString& account) {
    return account.left(6) + "000";
}

}  // namespace zelmina::debt

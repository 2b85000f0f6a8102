/*
 * Turns the scheme's settings and the month's turnover file into the pieces that sections are
 * built from. A SectionLine taken from the scheme decides which postings postings_of lets through,
 * and the administrator flags of the scheme's first line decide how shaped_code begins a code.
 * append_totals closes a section, and the two pickers let the user replace an account or a code by
 * hand. Nothing is kept between calls. Note that slice counts characters from 1, while
 * QString::mid counts from 0.
 */
#include "reports/budget/f172/debt_codes.h"

#include <algorithm>

#include "app/organisation_types.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "storage/paths.h"

namespace zelmina::debt {

namespace {

constexpr int code_width = 20, kept_of_typed = 9;

}  // namespace

// The account "120711000" has "207" as characters 2 to 4 and belongs to a line whose accounts are
// "207". The test for empty makes a line that the scheme lacks hold no account at all, not even a
// blank one.
bool SectionLine::holds(QStringView account) const {
    return !accounts.isEmpty() && slice(account, 2, 3) == accounts;
}

// A posting passes whole when either side matches, and once even when both do. The other side may
// lie outside the group, so whoever splits the rows into sides has to ask holds() again for each.
Table postings_of(const Postings& postings, const std::vector<SectionLine>& lines, const Columns& columns) {
    const auto holds = [&](const QString& account) {
        return std::ranges::any_of(lines, [&](const SectionLine& line) { return line.holds(account); });
    };
    return postings
        .filter({post::nd, post::nk},
                [&](ConstRow posting) { return holds(posting[post::nd]) || holds(posting[post::nk]); })
        .rows(columns);
}

// Without a marker the section's first line of any marker is taken, so the order of the scheme's
// lines matters.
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

// Both flags have to be set; one alone, or a scheme without lines, gives the empty string, which
// picked_code reads as "leave the administrator as it is".
QString chief_part(const creport& report) {
    const Table& scheme = report.scheme();
    const QString kppp = report.context().kppp();
    const bool takes_kppp =
        scheme.first(scheme_col::voc_adm).value_or(false) && scheme.first(scheme_col::voc_adm1).value_or(false);
    return takes_kppp ? kppp : QString();
}

// With no common part and 4 characters kept, "12301020000000000710" splits into "123" and "0102",
// and comes out as "12301020000000000000".
QString shaped_code(const creport& report, const QString& code, int kept) {
    const QString trimmed = code.trimmed();
    const QString own = trimmed.left(3).leftJustified(3, u'0');
    const QString common = common_part(report);
    // A negative count has to become 0 here, because QString::mid takes a negative length as "all
    // the rest" and would keep the whole source.
    const QString source = trimmed.mid(3, std::max(kept, 0)).leftJustified(code_width - 3, u'0');
    return (common.isEmpty() ? own : common) + source;
}

// "123 0102 710" shrinks to the ten characters "1230102710", of which the last nine, "230102710",
// get eleven zeros in front. An empty entry comes out as twenty zeros, not as an empty code.
QString normalised_code(const QString& code) {
    QString typed = code;
    typed.remove(u' ');
    typed = typed.trimmed();
    if (typed.size() == code_width) return typed;
    return typed.right(kept_of_typed).rightJustified(code_width, u'0');
}

// No value means that there is no taxpayer number or no file to read; a file without fitting
// postings still gives a value, only an empty one. Callers can tell the two apart.
std::optional<Postings> debt_postings(const creport& report, const Columns& columns) {
    const Context& context = report.context();
    const QString& folder = context.workplace.dfoxusf;
    const QString inn = report.organisation().inn.trimmed();
    if (inn.isEmpty()) return std::nullopt;
    const QString file = turnover_file(folder, inn);
    if (!file_exists(file)) return std::nullopt;

    // The columns that the filter and the correction below need are added to the caller's, which
    // therefore need not name them.
    Columns wanted = columns + Columns{col::inn, post::prik, post::nd, post::nk, post::gsum, post::n_org};
    Postings postings =
        Postings::read(file, report.month(), wanted).filter({col::inn, post::prik}, [&](ConstRow posting) {
            return posting[col::inn].trimmed() == inn && usl191(posting);
        });
    const bool of_budget = context.OrgType() == OrganisationType::financial_body && !context.KodB().isEmpty() &&
                           file_exists(budget_turnover_file(folder, context.KodB()));
    if (of_budget) {
        // The amount is set to zero and the posting stays; a line made from it adds nothing to the
        // sums. Postings with both accounts, or with a counterparty, keep their amounts.
        postings.update({post::nd, post::nk, post::n_org, post::gsum}, [](Row posting) {
            const bool one_sided = is_blank(posting[post::nd]) || is_blank(posting[post::nk]);
            if (one_sided && is_blank(posting[post::n_org])) posting[post::gsum] = Decimal();
        });
    }
    return postings;
}

// "120711560" becomes "120711000", so accounts that differ just in their last three characters
// fall into one line when summed.
QString synthetic(const QString& account) {
    return account.left(6) + "000";
}

// Total lines already in the table are not summed, but they are not removed either: a caller that
// totals again must drop them first, as SectionForm::totalled does. An organisation without detail
// lines gets no total.
void append_totals(Table& lines, int section, int marker, const Columns& balances) {
    const Table details = lines.filter(is_detail);
    for (const Table& own : details.group_by({col::org_id})) {
        const Row total = lines.append({{col::org_id, own.front()[col::org_id]},
                                        {col::month_n, own.front()[col::month_n]},
                                        {rasdeln, section},
                                        {col::rasdel, marker},
                                        {col::chet, QString("Всего")},
                                        {col::calc_mark, true}});
        for (const ColumnName& balance : balances) total.set(balance, own.sum(balance));
    }
}

// The report is captured by reference and has to outlive the picker, whose offer is made anew at
// each click.
CodePicker account_picker(const creport& report, QStringView chart, const QString& groups,
                          std::function<void(Row)> also) {
    return {.offer = [&report, chart = chart.toString(), groups, also](std::optional<ConstRow> current,
                                                                       bool) -> std::optional<PickOffer> {
                if (!current || is_total(*current) || int((*current)[col::rasdel]) == 0) return std::nullopt;
                Table accounts = report.context().folder().read(
                    chart, {.where = [&](ConstRow account) {
                        return is_detail(account) &&
                               (groups.isEmpty() || occurs(slice(account[col::chet], 2, 3), groups));
                    }});
                for (Row account : accounts) {
                    // Dropping the analytic code makes accounts coincide: where vbd() gives "4",
                    // both "120711560" and "120711660" turn into "420711000". Hence the distinct()
                    // below, which leaves one of them in the offer.
                    account[col::chet] = report.vbd() + slice(account[col::chet], 2, 5) + "000";
                }
                return PickOffer{
                    .request = {.form_voc = "FVoc_Chet",
                                .replaced_code = (*current)[col::chet],
                                .rows = accounts.select({col::chet, TextColumn(u"ch_name")}).distinct({col::chet}),
                                .shown = {col::chet, TextColumn(u"ch_name")}},
                    .take = [also](Row row, ConstRow chosen) {
                        row[col::chet] = chosen[col::chet];
                        // Runs after the new account is in place, so `also` can derive other
                        // fields from it.
                        if (also) also(row);
                    }};
            },
            .added = CodePicker::Added::none,
            .order = CodePicker::Order::candkey};
}

// As with the accounts, the report is held by reference. Total lines and lines with marker 0 get
// no offer.
CodePicker source_picker(const creport& report, std::function<QString(ConstRow line)> groups,
                         std::function<QString(const QString& chosen)> shaped) {
    return {.offer = [&report, groups, shaped](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                if (!current || is_total(*current) || int((*current)[col::rasdel]) == 0) return std::nullopt;
                // Asked at the moment of the click and for the current line, so lines of one table
                // can admit different groups.
                const QString admitted = groups(*current);
                Table codes = report.context().folder().read(
                    u"ist_fin", {.where = [&](ConstRow source) {
                        return is_detail(source) &&
                               (admitted.isEmpty() || occurs(slice(source[col::kod], 18, 3), admitted));
                    }});
                return PickOffer{.request = {.form_voc = "FVoc_Ist",
                                             .replaced_code = (*current)[col::kod],
                                             .rows = codes,
                                             .shown = {col::kod, col::k_name}},
                                 .take = [shaped](Row row, ConstRow chosen) {
                                     row[col::kod] = shaped(QString(chosen[col::kod]).trimmed());
                                 }};
            },
            .added = CodePicker::Added::none,
            .order = CodePicker::Order::candkey};
}

// Unlike shaped_code, this neither trims the code nor looks at the scheme: the caller passes a
// trimmed code, as source_picker does, and the chief's code if one applies. A chosen "12" gives
// "120" and seventeen zeros.
QString picked_code(const QString& chosen, int kept, const QString& chief) {
    const QString code = chosen.left(3).leftJustified(3, u'0') + chosen.mid(3, kept).leftJustified(17, u'0');
    return chief.isEmpty() ? code : with_administrator(code, chief);
}

}  // namespace zelmina::debt

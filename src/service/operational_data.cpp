#include "service/operational_data.h"

#include <QFileInfo>

#include "app/session.h"
#include "app/turnover_files.h"
#include "calc/postings/preparation.h"
#include "calc/postings/readings.h"
#include "calc/zapot.h"
#include "reports/engine/batch.h"
#include "service/archive_dates.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using namespace post;

const Columns statement_order{nd, nk, dv};

// What the statement shows; the rest of a large file stays on the disk.
Columns shown_columns() {
    Columns columns{mes,     gsum, dopkod, n_org, bo_next,  col_p1, nd0,  dd0,      dv,
                    rasd769, pri,  bchet,  nbank, col::ved, okato,  prik, col::inn, soo_erro};
    for (const PostingSide& side : both_sides) {
        columns = columns + Columns{side.account, side.administrator, side.income,    side.source,
                                    side.section, side.article,       side.kind,      side.kosgu,
                                    side.party,   side.transfer,      side.transfer2, side.transfer_code};
    }
    return columns;
}

Table as_statement(const Postings& postings) {
    return postings.rows(shown_columns());
}

Table turnover_statement(const Context& context, const QString& inn) {
    const QString& folder = context.workplace.dfoxusf;
    Table rows = as_statement({});
    if (!file_exists(turnover_file(folder, inn))) return rows;
    const Selection shown{.columns = rows.without({soo_erro}).columns()};
    rows.append(read_dbf(turnover_file(folder, inn), shown));

    const QString of_budget = budget_turnover_file(folder, context.KodB());
    if (inn == context.inn() && !context.KodB().isEmpty() && file_exists(of_budget))
        rows.append(read_dbf(of_budget, shown));
    for (const TextColumn& administrator : {adm, adm1}) {
        rows.update([&](ConstRow row) { return row[administrator].isEmpty(); },
                    [&](Row row) { row[administrator] = "000"; });
    }
    return rows;
}

bool needs_structure_correction(const Context& context) {
    const QString archive = structure_archive_stem(context.year() % 100) + ".zip";
    return is_outdated(resolve_path(context.BasePath(), archive), resolve_path(context.WorkDir(), archive));
}

std::optional<Message> refusal(const Context& context, const Organisation* organisation) {
    // The list on the screen may be older than a ban that another station has set since.
    const Organisations directory(context.folder());
    const Organisation* stored = organisation ? directory.find(organisation->id) : nullptr;
    if (stored ? stored->iskl_ras : organisation && organisation->iskl_ras) {
        return Message{"В  <НСИ. Организации> установлен режим \"Не выполнять расчет.\"", "Прерывание."};
    }
    if (needs_structure_correction(context)) {
        return Message{"Выполните в меню <СЕРВИС> корректировку структуры базы данных.", "Внимание!"};
    }
    if (!organisation) return Message{"Для расчета отчета не выбрана организация", "Прерывание"};
    return std::nullopt;
}

// The chief administrator's (or administrator's) consolidated report: each of its forms sums the members' saved
// reports with its own «Расчет», and the accounting program makes it no file, so the calculation of all forms would
// fill nothing. The user is told so, as for any organisation without a file, instead of the button doing nothing.
bool is_chief_administrators_sum(const Context& context, const QString& inn) {
    using enum OrganisationType;
    return one_of(context.OrgType(), administrator, chief_administrator) && context.is_consolidating(inn);
}

// The financial body's row of its own budget: the budget's forms sum its administrators' saved reports, each with its
// own «Расчет», and the budget's file serves the calculations of those administrators. A calculation of all its forms
// from that file would replace those sums, so the row needs a file of its own, which the accounting program makes it
// not, as for any organisation. The territory's consolidated budget reads its own file to sum the budgets' forms.
bool is_financial_bodys_budget(const Context& context, const QString& inn) {
    return context.OrgType() == OrganisationType::financial_body && inn.trimmed() == context.KodB();
}

// Points the context at the turnover files of the report month. False when there are none, or the user declines.
bool choose_turnover_folder(Context& context, const QString& inn) {
    const TurnoverFolder folder = main_fil(context, inn);
    context.workplace.dfoxusf = folder.dfoxusf;
    // The file that the calculation will read, so that the user is asked about the file it really uses; where the
    // calculation does without one, it tells the user itself what it finds.
    const QString file = is_financial_bodys_budget(context, inn) ? turnover_file(folder.dfoxusf, inn)
                                                                 : own_turnover_file(folder.dfoxusf, inn);
    if (!file_exists(file)) {
        if (!needs_own_turnover_file(context, inn) && !is_chief_administrators_sum(context, inn)) return true;
        report_missing_file(context, inn, file);
        return false;
    }
    const QString date = date_text(QFileInfo(file).lastModified().date());
    return !folder.is_copy ||
           context.dialogs().confirm({"Расчет будет выполнен из резервной копии файла\n" + file + " от " + date + " г.",
                                      "Продолжить?", Answer::no});
}

}  // namespace

PostingStatement posting_statement(const Context& context, const QString& inn, const Postings& calculated) {
    const Postings own = calculated.filter(
        {col::inn}, [inn = inn.trimmed()](ConstRow posting) { return posting[col::inn].trimmed() == inn; });
    if (!own.empty()) return {as_statement(own).sorted_by(statement_order), true};
    return {turnover_statement(context, inn).sorted_by(statement_order)};
}

std::optional<Postings> calculate_all_reports(Context& context, const Organisation* organisation) {
    if (const auto reason = refusal(context, organisation)) {
        context.dialogs().inform(*reason);
        return std::nullopt;
    }
    Context of_month = context;
    if (!choose_turnover_folder(of_month, organisation->inn) ||
        !Session(context).confirm_despite_others({}, organisation->inn.trimmed()))
        return std::nullopt;

    // The totals pass calculates some forms again, from the same reading.
    const TurnoverReadings once;
    const auto filled = zapot_all_forms(of_month, organisation->inn, organisation->plat_mark);
    if (!filled) return std::nullopt;
    const BatchResult saved = glob_itog(of_month, {.month = context.ReportMonth(),
                                                   .ginn = organisation->inn,
                                                   .calcform = true,
                                                   .calculated = &filled->reports,
                                                   .others_asked = true});
    if (!saved.declined) {
        saved.told.show(context.dialogs());
        context.dialogs().inform({saved.text, "Пересчет итогов"});
    }
    return filled->q02g;
}

std::optional<QString> total_all_reports(Context& context, int month, const Organisation* organisation) {
    const BatchResult saved =
        glob_itog(context, {.month = month, .gid = organisation ? std::vector{organisation->id} : std::vector<int>()});
    if (saved.declined) return std::nullopt;
    saved.told.show(context.dialogs());
    return saved.text.isEmpty() ? QString() : "Выполнен пересчет итогов: \n" + saved.text;
}

}  // namespace zelmina

/*
 * Settles whether the forms of the INN from the command line are to be calculated, and then
 * calculates them. prepare_start_up_calculation() checks the rights and the state of the archives,
 * enters in the directory the organisations that the postings show and it lacks, asks one
 * question, and returns the rows to work on. run_start_up_calculation() takes that list, puts the
 * program's own INN back into the shared context and hands the ids to the batch. An empty list
 * means that there is nothing to calculate, and the second step then does nothing.
 */
#include "service/start_up_calculation.h"

#include "app/codes.h"
#include "app/turnover_files.h"
#include "base/error.h"
#include "calc/columns.h"
#include "calc/postings/readings.h"
#include "calc/zapot.h"
#include "reports/engine/batch.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

// An INN that already has this many listed rows does not have its postings read for more.
constexpr std::size_t most_kinds = 8;
constexpr TextColumn nd{u"nd"}, nk{u"nk"}, korg{u"korg"};

QString refusal(const Run& run) {
    if (!run.context.rights.may_calculate(run.argument_inn)) return "Функция расчета недоступна.";
    if (!run.archives.korrektirovka_struktur)
        return "Расчет может быть выполнен после корректировки структуры базы данных";
    if (!run.archives.obnovlenie_sxem) return "Расчет может быть выполнен после обновления схем отчетов";
    return {};
}

// An account begins with the digit of its kind of support; 0 is off the balance.
Table organisations_in_postings(const Context& context, const QString& inn) {
    const QString file = turnover_file(context.workplace.dfoxusf, inn);
    if (!file_exists(file)) throw Error("Нет файла " + file);
    const SupportKinds kinds(context.folder());
    Table found = context.folder().structure(u"org");
    QSet<QString> seen;
    for (ConstRow posting : read_dbf(file, {.columns = {col::inn, nd, nk, korg}})) {
        // A posting without an INN counts for the one asked for; one that names another INN adds
        // an organisation for that INN.
        const QString owner = posting.get(col::inn).value_or(inn).trimmed();
        for (const TextColumn& account : {nd, nk}) {
            // toInt() gives 0 for an empty account or one that begins with a letter, so these get
            // no kind and are skipped as well.
            const int digit = posting.get(account).value_or(QString()).left(1).toInt();
            const QString kind = digit > 0 ? kinds.plat_mark(Funding(digit)) : QString();
            if (owner.isEmpty() || kind.isEmpty() || seen.contains(owner + kind)) continue;
            seen.insert(owner + kind);
            // The first posting of a pair of INN and kind gives the name; later ones are passed
            // over by `seen`.
            const QString name = posting.get(korg).value_or(QString());
            found.append({{col::inn, owner}, {col::plat_mark, kind}, {col::org_name, name}, {col::full_name, name}});
        }
    }
    return found;
}

void add_new(YearFolder& folder, const Table& organisations) {
    folder.transact([&](Transaction& change) {
        // Only pairs of INN and kind that the directory lacks are appended, so a second call with
        // the same postings adds nothing.
        const Organisations known(folder);
        change.append(u"org", organisations.filter(
                                  [&](ConstRow row) { return !known.find(row[col::inn], row[col::plat_mark]); }));
    });
}

std::vector<Organisation> listed_with_inn(const YearFolder& folder, const QString& inn) {
    std::vector<Organisation> rows = Organisations(folder).with_inn(inn);
    std::erase_if(rows, [](const Organisation& row) { return !row.listed(); });
    // Budget activity comes first, then the state assignment.
    const SupportKinds kinds(folder);
    // false sorts before true, so the kinds "2", "4", "1", "3" come out as "1", "4", "2", "3".
    std::ranges::stable_sort(rows, {}, [&](const Organisation& row) {
        const QString vbd = kinds.vbd(row.plat_mark);
        return std::pair(!one_of(vbd, u"1", u"4"), vbd);
    });
    return rows;
}

}  // namespace

std::vector<Organisation> prepare_start_up_calculation(Run& run) {
    Context& context = run.context;
    Dialogs& dialogs = context.dialogs();
    if (const QString reason = refusal(run); !reason.isEmpty()) {
        dialogs.inform({reason});
        return {};
    }
    const QString& inn = run.argument_inn;
    const QString month = getCmonth(context.ReportMonth());
    const std::size_t known = listed_with_inn(context.folder(), inn).size();
    const QString to_add = "Добавить ИНН " + inn + " в НСИ \n и расчитать отчеты за " + month + "?";
    if (known == 0 && !dialogs.confirm({to_add, "ИНН нет в НСИ", Answer::no})) return {};
    // This comes before the question for a known INN, so the added rows stay even when the user
    // then declines the calculation.
    if (known < most_kinds) add_new(context.folder(), organisations_in_postings(context, inn));

    const QString to_calculate = "Расчитать отчеты для ИНН " + inn + " за " + month + "?";
    if (known > 0 && !dialogs.confirm({.text = to_calculate, .preselected = Answer::no})) return {};
    // Read anew, since add_new() may have added rows after the count above was taken.
    return listed_with_inn(context.folder(), inn);
}

void run_start_up_calculation(Context& context, const std::vector<Organisation>& organisations) {
    // Without organisations the batch would take every one of the directory.
    if (organisations.empty()) return;
    // Whatever comes of it, the program then works for its own organisation again, not for that of the command line.
    Context for_argument = context;
    const QString own_inn = load_settings(context.folder()).qmembud.inn_bud;
    // A blank stored INN leaves the one of the command line in place.
    if (!is_blank(own_inn)) context.settings.qmembud.inn_bud = own_inn;
    const TurnoverReadings once;
    const std::optional<AllFormsRun> calculated = zapot_all_forms(for_argument);

    // Only the stations at work on this INN, under any of its kinds of support, are worth the warning.
    BatchRequest request{.month = context.ReportMonth(),
                         .caller = Caller::start_up,
                         .ginn = organisations.front().inn,
                         .calcform = true};
    // The request only points at the reports, so `calculated` has to live until glob_itog() is
    // done.
    if (calculated) request.calculated = &calculated->reports;
    for (const Organisation& organisation : organisations) request.gid.push_back(organisation.id);
    const BatchResult result = glob_itog(context, request);
    if (result.declined) return;
    result.told.show(context.dialogs());
    if (!result.text.isEmpty()) context.dialogs().inform({result.text, "Выполнен пересчет итогов"});
}

}  // namespace zelmina

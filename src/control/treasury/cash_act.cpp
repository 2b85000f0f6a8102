/*
 * Builds the act that compares an organisation's 0503117 with the treasury's 0503151. The report's
 * income, expenses and sources are brought to common code keys, the treasury's rows are appended
 * to them, and summing by section and key lets the two sides meet in one row with their deviation.
 * The same key rules go to both sides. A stored act is offered first, and the new one is stored
 * only after each question and file reading has succeeded, so that giving up halfway leaves the
 * old act in place.
 */
#include "control/treasury/cash_act.h"

#include <QFile>
#include <QFileInfo>

#include "app/codes.h"
#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/scheme_options.h"
#include "control/treasury/acts.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

// Gathers the three sections in turn, each summed by key before its total row is added. The total
// is made here from the codes and not taken from the report.
Table report_side(const Context& context, int org_id, const KeyRules& rules) {
    YearFolder& folder = context.folder();
    const Selection month{.organisations = {{org_id}}, .month = context.ReportMonth()};
    // Calculated rows are left out because they would count the same amounts again in the total.
    const auto entered = [](ConstRow row) { return !row[col::calc_mark] && row[col::fact] != 0; };

    Table rows = treasury_rows();
    const auto add_codes = [&](int section, QStringView table) {
        Table part = treasury_rows();
        for (ConstRow row : read_if_present(folder, table, month).filter(entered)) {
            const QString code = row[col::kod];
            // The first three characters give way to the administrator part. When the
            // administrator is not kept, "182" becomes "000", and codes that differ only there are
            // merged by the sum below.
            part.append({{col::rasdel, section},
                         {col::kod, administrator_part(code, rules.keeps_administrator) + code.mid(3)},
                         {col::fact, row[col::fact]}});
        }
        return part.sum_by({col::rasdel, col::kod}, {col::fact});
    };
    const auto with_total = [&](Table part, int section, const QString& missing) {
        if (part.empty()) {
            // Declining throws Cancelled, which cash_act turns into no act. Agreeing lets the
            // section through empty, without a total row.
            if (!context.dialogs().confirm({missing, u"Продолжить?"_s, Answer::yes})) throw Cancelled();
            return part;
        }
        // The sum is taken before the row is appended, so the total does not include itself.
        part.append({{col::rasdel, section}, {col::kod, section_total(section)}, {col::fact, part.sum(col::fact)}});
        return part;
    };

    Table income = add_codes(1, u"mdoh_117");
    // Keys are converted before the total is added, so the conversion meets codes and not the
    // total's text key.
    to_reporting_keys(context, income, rules);
    rows.append(with_total(income, 1, u"Не расчитан отчет ф.0503117. Доходы"_s));

    const Table expenses = read_if_present(folder, u"mras_117", month);
    Table spent = treasury_rows();
    for (ConstRow row : expenses.filter(entered)) {
        // The execution result is no expense; counted here, it would distort the expense total.
        if (row[col::str_num] == vvsras45) continue;
        // The key joins three characters of the administrator, four of rasd, kolscst of cst, and
        // three each of vid and eco_st.
        spent.append({{col::rasdel, 2},
                      {col::kod, administrator_part(row[col::ved], rules.keeps_administrator) +
                                     slice(row[col::rasd], 1, 4) + slice(row[col::cst], 1, kolscst) +
                                     slice(row[col::vid], 1, 3) + slice(row[col::eco_st], 1, 3)},
                      {col::fact, row[col::fact]}});
    }
    rows.append(
        with_total(spent.sum_by({col::rasdel, col::kod}, {col::fact}), 2, u"Не расчитан отчет ф.0503117. Расходы"_s));
    // Read from the unfiltered rows, so a result row marked as calculated is taken too. It comes
    // after the expense total and does not change it.
    for (ConstRow row : expenses.filter(equals(col::str_num, vvsras45))) {
        rows.append({{col::rasdel, 2}, {col::kod, execution_result}, {col::fact, row[col::fact]}});
    }

    Table sources = add_codes(3, u"mist_117");
    to_reporting_keys(context, sources, rules);
    rows.append(with_total(sources, 3, u"Не расчитан отчет ф.0503117. ИФДБ"_s));
    return rows;
}

// The act's rows from both sides: summed by section and key, those with an amount on either side.
Table act_rows(const Table& sides, int org_id) {
    Table act{number_field(col::rasdel, 1),  text_field(col::kod, 30),    amount_field(col::fact),
              amount_field(act_col::sumofk), amount_field(act_col::otkl), text_field(act_col::pri, 254),
              text_field(act_col::pr, 1),    integer_field(col::org_id)};
    // Rows of both sides with one section and key become one. Amounts of 150.00 in the report and
    // 120.00 at the treasury give a deviation of 30.00; a code that only the treasury has, with
    // 120.00, gives -120.00.
    for (ConstRow row : sides.sum_by({col::rasdel, col::kod}, {col::fact, act_col::sumofk})) {
        if (row[col::fact] == 0 && row[act_col::sumofk] == 0) continue;
        // The mark in pr is stored with the act, and from it the total rows are recognised when
        // the act is opened again.
        act.append({{col::rasdel, row[col::rasdel]},
                    {col::kod, row[col::kod]},
                    {col::fact, row[col::fact]},
                    {act_col::sumofk, row[act_col::sumofk]},
                    {act_col::otkl, row[col::fact] - row[act_col::sumofk]},
                    {act_col::pr, is_total_key(row[col::kod]) ? u"1"_s : QString()},
                    {col::org_id, org_id}});
    }
    return act;
}

QString filter_of(TreasurySource source) {
    switch (source) {
        case TreasurySource::text:
        case TreasurySource::rd5: return u"Текст (*.txt *.TXT)"_s;
        case TreasurySource::document:
        case TreasurySource::municipalities: return u"Документы (*.rtf *.RTF)"_s;
        default: return u"Книги Excel (*.xls *.xlsx *.XLS *.XLSX)"_s;
    }
}

}  // namespace

std::optional<Organisation> act_organisation(const Context& context, int org_id, bool budget_when_none,
                                             QStringView form) {
    const Organisations organisations(context.folder());
    const Organisation* whose = org_id != 0 ? organisations.find(org_id) : nullptr;
    // This also catches an id that the directory does not know, not just an id of 0.
    if (!whose && budget_when_none) {
        whose = organisations.find(context.KodB(), SupportKinds(context.folder()).b_plat_mark());
    }
    if (!whose) {
        context.dialogs().inform({u"Не выбрана организация"_s, u"Возврат"_s, Icon::warning});
        return std::nullopt;
    }
    if (!has_treasury_map(context, form)) {
        context.dialogs().inform({u"Выполните Обновление схем отчетов"_s, u"Возврат"_s});
        return std::nullopt;
    }
    // Returned as a copy, since the pointer leads into the local directory, which ends with this
    // call.
    return *whose;
}

std::optional<QString> chosen_act_file(const Context& context, const ActRequest& request, const QString& title,
                                       const QString& filter) {
    const auto path = context.dialogs().choose_path(
        {.title = title, .start = request.start_folder, .filter = filter, .button = u"Выбрать"_s});
    if (!path || path->isEmpty()) return std::nullopt;
    // The folder is remembered as soon as a file is chosen, even if reading it then fails.
    if (request.remember_folder) request.remember_folder(QFileInfo(*path).absolutePath());
    return path;
}

QString act_title(const Context& context, const QString& whose) {
    return u"Акт сверки показателей бюджетной отчетности на %1 по %2"_s.arg(
        context.report_date(context.ReportMonth()).toString(u"dd.MM.yyyy"), whose);
}

std::optional<Act> cash_act(const Context& context, const ActRequest& request) {
    YearFolder& folder = context.folder();
    Dialogs& dialogs = context.dialogs();
    const std::optional<Organisation> whose =
        act_organisation(context, request.org_id, context.OrgType() == OrganisationType::financial_body, u"0503151");
    if (!whose) return std::nullopt;
    const Table scheme = read_if_present(folder, u"templ17");
    const KeyRules rules{.keeps_administrator = option_of(scheme, scheme_col::voc_adm),
                         .keeps_reporting_code = option_of(scheme, scheme_col::voc_kodp),
                         .keeps_sub_kind = request.keeps_sub_kind};
    // Title and id are fixed once, for both the stored and the newly calculated act.
    const Act shown{.title = act_title(context, u"организации: "_s + whose->full_name.trimmed()), .org_id = whose->id};

    ActFile file(folder, dialogs, ActKind::cash, context.ReportMonth(), context.year());
    if (const std::optional<Table> stored = file.block(whose->id)) {
        const bool anew = dialogs.confirm({u"Акт сверки с ОФК за %1 месяц существует. Выполнить новый расчет?"_s.arg(
                                               context.ReportMonth(), 2, 10, QChar(u'0')),
                                           u"Внимание!"_s, Answer::no});
        // Declining a new calculation shows the stored rows, and neither the report nor a treasury
        // file is read.
        if (!anew) return Act{working_copy(*stored, has_total_mark), shown.title, shown.org_id};
    }

    Table sides;
    try {
        sides = report_side(context, whose->id, rules);
    } catch (const Cancelled&) {
        return std::nullopt;
    }
    switch (request.source) {
        case TreasurySource::typed:
        // These sources add no treasury rows here, so the act begins with the report's side alone.
        case TreasurySource::from_acts: break;
        case TreasurySource::workbook:
        case TreasurySource::text:
        case TreasurySource::rd5:
        case TreasurySource::document:
        case TreasurySource::municipalities:
        case TreasurySource::new_workbook: {
            const auto path =
                chosen_act_file(context, request, u"Выбор файла отчета 0503151"_s, filter_of(request.source));
            if (!path) return std::nullopt;
            const Table treasury = read_0503151(context, request.source, *path, whose->okato, rules);
            // Leaving here, before anything is stored, keeps the previous act.
            if (!read_any_amount(context, treasury, *path, request.source)) return std::nullopt;
            sides.append(treasury);
            break;
        }
        default: dialogs.inform({u"Выберите источник отчета 0503151"_s, u"Возврат"_s}); return std::nullopt;
    }
    // Done once both sides are together, so that codes differing only in sub-kind merge in
    // act_rows. Expenses are passed over, because their keys hold other parts in those positions.
    if (!rules.keeps_sub_kind) {
        for (Row row : sides) {
            if (row[col::rasdel] != 2) row[col::kod] = without_sub_kind(row[col::kod]);
        }
    }
    Table rows = act_rows(sides, whose->id);
    // Stored before the working copy is made, so the calc_mark column added for the page does not
    // get into the file.
    file.store(rows, whose->id);
    return Act{working_copy(std::move(rows), has_total_mark), shown.title, shown.org_id};
}

}  // namespace zelmina

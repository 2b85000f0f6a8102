#include "last_december/last_december.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "app/form_nodes.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "app/session.h"
#include "app/turnover_files.h"
#include "base/clock.h"
#include "base/error.h"
#include "delivery/demo/demo_folder.h"
#include "delivery/demo/municipality.h"
#include "delivery/demo/programmes.h"
#include "delivery/unattended.h"
#include "delivery/working_folder.h"
#include "reports/engine/batch.h"
#include "reports/engine/creport.h"
#include "reports/engine/exclusive_pair.h"
#include "reports/engine/reason_texts.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

constexpr int last_year = ZELMINA_YEAR - 1;

constexpr int december = 12;
// The months of this year whose package the administration has sent, whose balance the budget has made and whose
// reports the budgets have sent to the body that consolidates them: the first quarter's and the year's.
constexpr std::array delivered_months{demo::first_quarter, december};

// An organisation has a balance or a separating balance for a month, never both. Its balance comes first, and a
// separating balance made after it would take its place.
bool has_partner(const Context& context, const FormRow& form, int id, int month) {
    const ExclusivePair* pair = partner_of(form.param_str);
    return pair &&
           !read_if_present(context.folder(), pair->partner.toString(), {.organisations = {{id}}, .month = month})
                .empty();
}

// What the maker saves of an organisation: the forms that the main window offers it, as the next start of the program
// shows them (which accounts have forms is told by a build of the form list). A budget's row of the financial body's
// folder holds the budget's reports, which go on to the body that consolidates the territory's budgets and are opened
// there: of them, only the forms that that body's list offers a budget as well, so that the budget reports its
// execution in 0503117, which sums its administrators' 0503127 and 0503127b, and makes neither itself.
class Offered {
public:
    Offered(const Context& context, int id) : id_(id) {
        Context fresh = context;
        fresh.rebuild_forms();
        const Organisation organisation = Organisations(context.folder()).at(id);
        here_.emplace(fresh, organisation);
        if (!is_budget(context, organisation)) return;
        fresh.settings.qmembase.set_type(OrganisationType::budgets, context.budget_level());
        fresh.update_formlist();
        there_.emplace(fresh, organisation);
    }

    int id() const { return id_; }
    bool offers(const FormRow& form) const { return here_->offers(form) && (!there_ || there_->offers(form)); }

private:
    static bool is_budget(const Context& context, const Organisation& organisation) {
        return context.OrgType() == OrganisationType::financial_body &&
               (context.is_consolidating(organisation.inn) || context.is_another_budget(organisation.inn));
    }

    int id_;
    std::optional<OfferedForms> here_, there_;
};

// Calculates the organisation's form of the month and saves it with its totals; a refused «Сохранить» stops the
// maker with what the program said. A form that the organisation is not offered is left alone.
void save_calculated(Context& context, const Offered& whose, const FormRow& form, int month, bool delivered = false) {
    if (!whose.offers(form)) return;
    const auto report = make_report(context, form, {whose.id(), month, Caller::batch});
    report->load();
    if (report->rows().empty()) report->create();
    if (!delivered && !report->calculate().done) return;
    report->total();
    if (const Outcome saved = report->save_click(); !saved.done) {
        QStringList why;
        for (const Message& message : saved.messages) why << message.text;
        throw Error(u"Не сохранен свод %1 за %2 месяц:\n%3"_s.arg(form.caption()).arg(month).arg(why.join(u'\n')));
    }
}

// A consolidated report is the sum of what the members have saved of it. One that the demo delivers stands as its
// budget made it, and is only totalled.
void save_consolidated(Context& context, int id, int month = december) {
    const Offered whose(context, id);
    for (const FormRow& form : context.forms().rows()) {
        if (!has_report_class(form) || has_partner(context, form, id, month)) continue;
        const bool delivered =
            read_if_present(context.folder(), form.param_str, {.organisations = {{id}}, .month = month})
                .any([&](ConstRow row) { return form.selector.matches(row); });
        save_calculated(context, whose, form, month, delivered);
    }
}

}  // namespace

// The budgets' balances, results, closing certificates, cash flows and reports on the execution of their budgets that
// the demo delivers list only their lines of accounts, payments and codes: they are saved again with the total lines
// of their form, as their budgets' own program would have saved them.
// The obligations of the budgets (0503128), the changes of their balances (0503173), their consolidated settlements
// (0503125) and the tables of their notes that the demo delivers (0503161, 0503169, 0503171, 0503172, 0503174) too; a
// recipient's, which the program made or the demo delivered with its totals, stay as they are. So do the other
// administrators' reports on the execution of the budget (0503127), and the changes of the administration's balance
// that the financial body holds. Of the first quarter the budgets deliver their execution reports, obligations, cash
// flows and consolidated settlements, and of January the settlements' execution reports and their administrations'
// 0503127, whose lines are totalled so too.
void total_delivered_reports(Context& context, int year, int month) {
    std::vector<int> budgets{demo::budget_id}, administrators{demo::tax_service.id};
    for (const demo::Settlement& settlement : demo::settlements) {
        budgets.push_back(settlement.id);
        administrators.push_back(settlement.administration_id);
    }
    // The other administrators report to the financial body alone: its directory is the one that has them.
    const Organisations directory(context.folder());
    std::erase_if(administrators, [&](int id) { return !directory.find(id); });
    const auto total = [&](const FormRow& form, const std::vector<int>& whose, int month = december) {
        const BatchResult totalled =
            glob_itog(context, {.month = month, .caller = Caller::start_up, .gid = whose, .open_form = form});
        if (totalled.text.contains(u"Не сохранены"))
            throw Error(
                u"Не удалось пересчитать итоги отчетов бюджетов за %1 месяц %2 г.:\n%3"_s.arg(month).arg(year).arg(
                    totalled.text));
    };
    const auto total_named = [&](QStringView name, const std::vector<int>& whose, int month = december) {
        total(context.forms().at(name), whose, month);
    };
    if (month != december) {
        for (const QStringView name : {u"0503117_d", u"0503117_r", u"0503117_i", u"0503123_1", u"0503123_4"})
            total_named(name, {}, month);
        for (const FormRow& form : context.forms().rows()) {
            if (form.is_report() && form.param_str == u"m_125") total(form, budgets, month);
        }
        // Of the quarter their obligations as well.
        if (month == demo::first_quarter) total_named(u"0503128_r", budgets, month);
        // The settlements' administrations send the financial body their January's 0503127 too, with the consolidated
        // settlements of the transfers that they received.
        if (context.OrgType() != OrganisationType::financial_body) return;
        for (const QStringView name : {u"0503127_d", u"0503127_r", u"0503127_i"})
            total_named(name, administrators, month);
        std::erase(administrators, demo::tax_service.id);
        for (const FormRow& form : context.forms().rows()) {
            if (form.is_report() && form.param_str == u"m_125") total(form, administrators, month);
        }
        return;
    }
    for (const QStringView name : {u"b_0503120", u"s_0503120", u"0503121", u"0503110", u"0503123_1", u"0503123_4",
                                   u"0503117_d", u"0503117_r", u"0503117_i"})
        total_named(name, {});
    for (const QStringView name :
         {u"0503128_r", u"0503173_1", u"0503173_2", u"0503169.1_д", u"0503169.1_к", u"0503169.2_д", u"0503169.2_к",
          u"0503161", u"0503171", u"0503172_1", u"0503172_2", u"0503172_3", u"0503174"})
        total_named(name, budgets);
    for (const FormRow& form : context.forms().rows()) {
        if (form.is_report() && form.param_str == u"m_125") total(form, budgets);  // by each of its accounts
    }
    // They are in the financial body's folder only.
    if (context.OrgType() != OrganisationType::financial_body) return;
    for (const QStringView name : {u"0503173_1", u"0503173_2"}) total_named(name, {demo::administration.id});
    for (const QStringView name : {u"0503127_d", u"0503127_r", u"0503127_i", u"0503128_r"}) {
        total_named(name, administrators);
        // The tax office's report of the first quarter too.
        if (name.startsWith(u"0503127")) total_named(name, {demo::tax_service.id}, 3);
    }
    total_named(u"0503110gr", {demo::tax_service.id});
    // The settlements' administrations send their budget assignments, balance, closing certificate and consolidated
    // settlements of the year too.
    std::vector<int> settlements_administrations;
    for (const demo::Settlement& settlement : demo::settlements)
        settlements_administrations.push_back(settlement.administration_id);
    for (const QStringView name : {u"0503128b", u"b_0503130", u"0503110gr"})
        total_named(name, settlements_administrations);
    for (const FormRow& form : context.forms().rows()) {
        if (form.is_report() && form.param_str == u"m_125") total(form, settlements_administrations);
    }
    // The tax office spends nothing, and its program saved the expenses of its 0503127 as their total lines alone:
    // no expenses, and the result that its incomes make. Expenses without lines have nothing that the totals above
    // would save.
    const FormRow& expense_part = context.forms().at(u"0503127_r"_s);
    for (const int month : {1, 3, december}) {
        const Selection of_office{.organisations = {{demo::tax_service.id}}, .month = month};
        if (!read_if_present(context.folder(), expense_part.param_str, of_office).empty()) continue;
        const auto expenses = make_report(context, expense_part, {demo::tax_service.id, month, Caller::batch});
        expenses->load();
        expenses->total();
        if (const Outcome saved = expenses->save_click(); !saved.done) {
            QStringList why;
            for (const Message& message : saved.messages) why << message.text;
            throw Error(u"Не сохранены расходы налоговой инспекции за %1 месяц:\n%2"_s.arg(month).arg(why.join(u'\n')));
        }
    }
}

namespace {

// Runs `work` in a session of the demo's maker in that year's folder for the month, its clock at the end of the year's
// December. This year's December export lies in the postings folder itself and its other months' in their folders,
// which the accountant copies it from; last year's December lies in the postings folder of that year, and its other
// months' in the month folders beside it.
void at_month_end(const QString& working_folder, int year, int month, const std::function<void(Context&)>& work) {
    const QTemporaryDir station;
    if (!station.isValid()) throw Error(station.errorString());
    Unattended nobody(Answer::yes);
    const FixedClock clock(QDateTime(QDate(year, 12, 31), QTime(18, 0)));
    const auto folder = std::make_shared<YearFolder>(year_folder_in(working_folder, year));
    // Last year's months are read from its copies, as a station of that year would have kept them.
    const QString postings =
        year == last_year ? month == december ? resolve_path(postings_folder_in(working_folder), QString::number(year))
                                              : month_postings_folder_in(working_folder, month, year)
        : month == december ? postings_folder_in(working_folder)
                            : month_postings_folder_in(working_folder, month);
    Context context(folder, load_settings(*folder),
                    {.dialogs = &nobody,
                     .clock = &clock,
                     .station = {u"zelm-dist"_s, u"demo"_s},
                     .WorkDir = working_folder,
                     .TmpDir = station.path(),
                     .dfoxusf = postings,
                     .dfoxusf_0 = postings});
    context.settings.qmembase.month_bas = month;
    const Session session(context);
    session.open();
    work(context);
    session.close();
}

void at_year_end(const QString& working_folder, int year, const std::function<void(Context&)>& work) {
    at_month_end(working_folder, year, december, work);
}

void save_last_december_in(Context& context) {
    // The members first, so that the consolidated reports sum what they have saved.
    std::vector<int> consolidating;
    for (const Organisation& one : Organisations(context.folder()).all()) {
        if (context.is_consolidating(one.inn)) {
            consolidating.push_back(one.id);
        } else if (file_exists(turnover_file(context.workplace.dfoxusf, one.inn))) {
            if (!calculate_and_save_month(context, one, 12))
                throw Error(u"Не удалось рассчитать отчеты %1 за декабрь %2 г."_s.arg(one.inn).arg(last_year));
            save_list_changes(context, one, 12);
            type_competitive_savings(context, one.id, 12);
            spread_guarantees(context, one.id, 12);
        }
    }
    context.rebuild_forms();
    // The financial body's own reference table, which «Расчет всех отчетов» leaves to be calculated, before the
    // budget's sums it, as this year's.
    if (context.OrgType() == OrganisationType::financial_body)
        save_calculated(context, Offered(context, demo::financial_body.id), context.forms().at(u"0503387"_s), december);
    for (const int id : consolidating) save_consolidated(context, id);
    total_delivered_reports(context, last_year);
}

// The chapter's December as the administration sends it to the financial body, table by table: its annual forms on the
// execution of the budget. Its balance with the certificates that close its accounts, its financial results, cash
// flows and consolidated settlements; its reports on the execution of the budget and on its obligations, with their
// budget assignments; the consolidated receipts; and the tables of its explanatory note: the changes of its budget
// list, its debts, its unexecuted obligations, its assets, investments and cash left, its debt and court decisions,
// the federal transfers, its reference table, and the changes of its balance (0503173) that explain how its
// opening differs from last year's closing. Its institutions' forms go to their own consolidation, and a separating
// balance is made only on a reorganisation.
constexpr std::array chapters_package{
    u"k_130",    u"g_130",    u"kgr_110",  u"kgr_1103", u"k_1103",   u"k_121",    u"m_123",    u"m3_123",
    u"m2_123",   u"m_125",    u"kdoh_127", u"kras_127", u"kist_127", u"bdoh_127", u"bras_127", u"bist_127",
    u"kras_128", u"kist_128", u"k_128",    u"bras_128", u"mdoh_184", u"g_161",    u"g_162",    u"g_163",
    u"g_164",    u"g_166",    u"g_169",    u"g2_169",   u"g_171",    u"g_172",    u"g3_172",   u"g4_172",
    u"g_174",    u"g_178",    u"g1_175",   u"g2_175",   u"g3_175",   u"g4_175",   u"k_190",    u"g_268",
    u"g1_296",   u"g2_296",   u"k1_324",   u"k2_324",   u"k3_324",   u"k_387m",   u"g_173",    u"g2_173"};

using Package = std::map<QString, Table>;

// The accountant types why each programme fell short of its list before saving 0503166, which shows the reason of an
// unexecuted amount in red until it is given; what the members give, their chief administrator's sum and the
// budget's carry on.
void explain_shortfalls(creport& programmes) {
    constexpr AmountColumn not_executed{u"c60"};
    for (std::size_t line = 0; line < programmes.rows().size(); ++line) {
        const ConstRow row = programmes.rows()[line];
        if (row[col::calc_mark] || row[not_executed] == 0) continue;
        const QStringView reason = demo::shortfall_reason(row[col::cst].trimmed());
        if (!reason.isEmpty()) programmes.edit(line, reason_col::c6, reason.toString());
    }
}

// The package as the chapter's saved reports of the month of the context's year hold it.
Package package_of_chapter(const Context& context, int month = december) {
    const Selection of_chapter{.organisations = {{demo::consolidated_id}}, .month = month};
    Package sent;
    for (const QStringView table : chapters_package)
        sent[table.toString()] = read_if_present(context.folder(), table, of_chapter);
    return sent;
}

// This year's package of the month, made in a copy of the administration's folder, whose own months stay unmade: its
// recipients' forms calculated from their books, and the chapter's consolidated reports, as last December's were.
Package chapters_month(const QString& demo_folder, int month) {
    const QTemporaryDir copy;
    if (!copy.isValid()) throw Error(copy.errorString());
    std::filesystem::copy(
        QDir(resolve_path(demo_folder, demo::folder_of(demo::Role::chief_administrator))).filesystemPath(),
        QDir(copy.path()).filesystemPath(), std::filesystem::copy_options::recursive);
    Package sent;
    at_month_end(copy.path(), ZELMINA_YEAR, month, [&](Context& context) {
        const Organisations directory(context.folder());
        for (const demo::Organisation& member : demo::organisations) {
            if (!calculate_and_save_month(context, directory.at(member.id), month))
                throw Error(u"Не удалось рассчитать отчеты %1 за %2 месяц %3 г."_s.arg(member.inn)
                                .arg(month)
                                .arg(ZELMINA_YEAR));
            save_list_changes(context, directory.at(member.id), month);
            // The attachment on the programmes, which the accountant of each member that has them calculates on its
            // own at the end of the year.
            if (month != december) continue;
            const auto programmes =
                make_report(context, context.forms().at(u"0503166"_s), {member.id, month, Caller::batch});
            programmes->load();
            if (!programmes->calculate().done) continue;
            explain_shortfalls(*programmes);
            if (!programmes->save_click().done)
                throw Error(u"Не удалось сохранить ф.0503166 %1 за декабрь %2 г."_s.arg(member.inn).arg(ZELMINA_YEAR));
        }
        save_consolidated(context, demo::consolidated_id, month);
        sent = package_of_chapter(context, month);
    });
    return sent;
}

// The financial body has imported the administration's package for «Администрация района», whose row its reports
// take, in place of whatever the folder held of the administration's in those tables.
void receive_chapters_package(Context& context, Package sent, int month = december) {
    const Selection of_administration{.organisations = {{demo::administration.id}}, .month = month};
    context.folder().transact([&](Transaction& change) {
        for (auto& [table, rows] : sent) {
            rows.fill(col::org_id, demo::administration.id);
            change.replace(table, of_administration, rows);
        }
    });
}

// The institutions sent their founder their reports of last December, as they send this year's: the administration's
// folder holds what each saved of its forms of both kinds, so that the consolidations of their forms sum them and
// this year's controls against last year's find the chapter's institutions as they closed the year.
void receive_institutions_december(Context& context, const QString& demo_folder) {
    std::set<QString> tables;
    for (const FormRow& form : context.forms().rows())
        if (has_report_class(form)) tables.insert(form.param_str.toLower());
    const std::pair<demo::Role, demo::Organisation> senders[] = {{demo::Role::culture_house, demo::culture_house},
                                                                 {demo::Role::sports_school, demo::sports_school}};
    for (const auto& [role, institution] : senders) {
        const YearFolder sent(year_folder_in(resolve_path(demo_folder, demo::folder_of(role)), last_year));
        // Its rows of the directory follow one another, one for each kind of its support.
        std::vector<int> ids;
        for (qsizetype kind = 0; kind < institution.kinds.split(u' ', Qt::SkipEmptyParts).size(); ++kind)
            ids.push_back(institution.id + int(kind));
        const Selection of_institution{.organisations = ids, .month = december};
        context.folder().transact([&](Transaction& change) {
            for (const QString& table : tables) {
                const Table rows = read_if_present(sent, table, of_institution);
                if (!rows.empty()) change.replace(table, of_institution, rows);
            }
        });
    }
}

// The district budget's balance with its off-balance accounts, its financial results and the certificates that close
// its accounts, as the financial body's accountant makes them once the administrators' reports of the month are in:
// each summed from what the administrators saved, the administration's package and the financial body's own month
// among them. They are made in a copy of the financial body's folder, from which the financial body's folder takes
// them and the financial body's own month that they sum, but no other report of the budget; the certificates close
// the year only, in the two sections that the body that consolidates the territory's budgets takes of them.
constexpr std::array budgets_balance_forms{u"b_0503120", u"s_0503120", u"0503121", u"0503110", u"05031102"};
constexpr std::array budgets_balance_tables{u"k_120", u"g_120", u"k_121", u"k_110"};

// What an organisation's month holds in each table of the reports of the folder, one that it saved nothing in among
// them.
Package budgets_reports(const Context& context, int budget_id, int month = december) {
    const Selection of_budget{.organisations = {{budget_id}}, .month = month};
    Package saved;
    for (const FormRow& form : context.forms().rows()) {
        if (!form.is_report() || form.param_str.isEmpty() || saved.contains(form.param_str)) continue;
        if (context.folder().has(form.param_str))
            saved[form.param_str] = read_if_present(context.folder(), form.param_str, of_budget);
    }
    return saved;
}

// What the copy of the financial body's folder makes of the district budget's month: the balance forms that the
// financial body's folder receives, with the financial body's own month that they sum, and the reports of the month,
// which the budget delivers to the body that consolidates the territory.
struct BudgetsMonth {
    Package balance, own, reports;
};

// The budget's December reports that its accountant makes once the balance forms are: the financial body's own
// reference table, which «Расчет всех отчетов» leaves to be calculated; the budget's execution report, from the
// financial body's 0503124 and its administrators' 0503127; and then every other report of the budget, the sum of what
// its administrators saved, as last December's were made.
void save_budgets_year(Context& context) {
    save_calculated(context, Offered(context, demo::financial_body.id), context.forms().at(u"0503387"_s), december);
    const Offered budgets(context, demo::budget_id);
    for (const QStringView table : {u"mdoh_117", u"mras_117", u"mist_117"})
        save_calculated(context, budgets, *context.forms().find_report(table), december);
    save_consolidated(context, demo::budget_id);
}

// The budget's reports of the first quarter, each with «Расчет» and «Сохранить» once the financial body's own month is
// saved: the financial body's reference table, the budget's execution report, and the quarter's forms that sum its
// administrators', its consolidated settlements (0503125, by each of its accounts) among them. The budget's balance
// forms are made before.
constexpr std::array budgets_quarter_forms{u"0503117_d",   u"0503117_r",   u"0503117_i",   u"0503123_1", u"0503123_3",
                                           u"0503123_4",   u"0503128_r",   u"0503128_i",   u"0503128_3", u"0503169.1_д",
                                           u"0503169.1_к", u"0503169.2_д", u"0503169.2_к", u"0503387"};

void save_budgets_quarter(Context& context, int month) {
    save_calculated(context, Offered(context, demo::financial_body.id), context.forms().at(u"0503387"_s), month);
    const Offered budgets(context, demo::budget_id);
    for (const QStringView name : budgets_quarter_forms)
        save_calculated(context, budgets, context.forms().at(name.toString()), month);
    for (const FormRow& form : context.forms().rows()) {
        if (form.is_report() && form.param_str == u"m_125") save_calculated(context, budgets, form, month);
    }
}

BudgetsMonth budgets_month(const QString& finance_folder, int month) {
    const QTemporaryDir copy;
    if (!copy.isValid()) throw Error(copy.errorString());
    std::filesystem::copy(QDir(finance_folder).filesystemPath(), QDir(copy.path()).filesystemPath(),
                          std::filesystem::copy_options::recursive);
    BudgetsMonth made;
    at_month_end(copy.path(), ZELMINA_YEAR, month, [&](Context& context) {
        const Organisations directory(context.folder());
        if (!calculate_and_save_month(context, directory.at(demo::financial_body.id), month))
            throw Error(
                u"Не удалось рассчитать отчеты финансового органа за %1 месяц %2 г."_s.arg(month).arg(ZELMINA_YEAR));
        save_list_changes(context, directory.at(demo::financial_body.id), month);
        spread_guarantees(context, demo::financial_body.id, month);
        const Offered budgets(context, demo::budget_id);
        for (const QStringView name : budgets_balance_forms) {
            if (month != december && name.startsWith(u"050311")) continue;
            save_calculated(context, budgets, context.forms().at(name.toString()), month);
        }
        const Selection of_budget{.organisations = {{demo::budget_id}}, .month = month};
        for (const QStringView table : budgets_balance_tables)
            made.balance[table.toString()] = read_if_present(context.folder(), table, of_budget);
        if (month == december) {
            save_budgets_year(context);
        } else {
            save_budgets_quarter(context, month);
        }
        made.reports = budgets_reports(context, demo::budget_id, month);
        made.own = budgets_reports(context, demo::financial_body.id, month);
    });
    return made;
}

// An organisation's reports of the month, the budget's unless said, in place of whatever the folder held of them in
// those tables, in the columns that the folder's tables have: a folder of another kind of organisation keeps fewer of
// some.
void receive_budgets_month(Context& context, const Package& made, int month = december, int whose = demo::budget_id) {
    const Selection of_whose{.organisations = {{whose}}, .month = month};
    context.folder().transact([&](Transaction& change) {
        for (const auto& [table, rows] : made) {
            if (!context.folder().has(table)) continue;
            Table fitted = context.folder().structure(table);
            fitted.append(rows);
            change.replace(table, of_whose, fitted);
        }
    });
}

// January's reports on the execution of the budget (0503127) of each organisation whose books the folder's role keeps,
// calculated from January's turnover files, and then those of the organisations that consolidate them, the sum of
// what their members saved. The changes of the budget list of every later month compare their plan, the one that
// the budget law approved, with the month's.
constexpr int january = 1;
constexpr std::array execution_forms{u"0503127_d", u"0503127_r", u"0503127_i"};
constexpr std::array execution_tables{u"kdoh_127", u"kras_127", u"kist_127"};

void save_january_in(Context& context) {
    std::vector<const Organisation*> members, consolidating;
    const Organisations directory(context.folder());
    for (const Organisation& one : directory.all()) {
        if (context.is_consolidating(one.inn)) {
            consolidating.push_back(&one);
        } else if (file_exists(turnover_file(context.workplace.dfoxusf, one.inn))) {
            members.push_back(&one);
        }
    }
    for (const std::vector<const Organisation*>& whose : {members, consolidating}) {
        for (const Organisation* one : whose) {
            const Offered offered(context, one->id);
            for (const QStringView name : execution_forms)
                save_calculated(context, offered, context.forms().at(name.toString()), january);
        }
    }
}

// The district budget's January execution report, whose expenses and sources the changes of its budget list read, as
// the financial body's accountant makes it: the sum of what its administrators saved of January, the administration's
// package and the tax office's incomes among them, so that it balances as any month's does.
constexpr std::array budgets_january_forms{u"0503117_d", u"0503117_r", u"0503117_i"};
constexpr std::array budgets_january_tables{u"mdoh_117", u"mras_117", u"mist_117"};

Package budgets_january(Context& context) {
    const Offered budgets(context, demo::budget_id);
    for (const QStringView name : budgets_january_forms)
        save_calculated(context, budgets, context.forms().at(name.toString()), january);
    const Selection of_budget{.organisations = {{demo::budget_id}}, .month = january};
    Package made;
    for (const QStringView table : budgets_january_tables)
        made[table.toString()] = read_if_present(context.folder(), table, of_budget);
    return made;
}

}  // namespace

void save_list_changes(Context& context, const Organisation& organisation, int month) {
    const FormRow* form = context.forms().find(u"0503163");
    if (!form || !Offered(context, organisation.id).offers(*form)) return;
    const auto report = make_report(context, *form, {organisation.id, month, Caller::batch});
    report->load();
    // Without its execution report of the month there is nothing to show.
    if (!report->calculate().done || report->rows().empty()) return;
    if (const Outcome saved = report->save_click(); !saved.done) {
        QStringList why;
        for (const Message& message : saved.messages) why << message.text;
        throw Error(
            u"Не сохранена ф.0503163 %1 за %2 месяц:\n%3"_s.arg(organisation.inn).arg(month).arg(why.join(u'\n')));
    }
}

void type_competitive_savings(Context& context, int org_id, int month) {
    const FormRow* form = context.forms().find(u"0503775_4");
    if (!form) return;
    const auto report = make_report(context, *form, {org_id, month, Caller::batch});
    report->load();
    const Table& rows = report->rows();
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const ConstRow line = rows[at];
        if (line[col::calc_mark] || line[col::c[4]] != 0) continue;
        const Decimal saving = line[col::c[2]] - line[col::c[3]];
        if (saving > 0) report->edit(at, col::c[4], saving);
    }
    if (!report->changed()) return;
    if (const Outcome saved = report->save_click(); !saved.done) {
        QStringList why;
        for (const Message& message : saved.messages) why << message.text;
        throw Error(
            u"Не сохранена экономия от конкурентных способов за %1 месяц:\n%2"_s.arg(month).arg(why.join(u'\n')));
    }
}

bool spread_guarantees(creport& certificate) {
    constexpr int guarantees = 110, municipal = 112;
    const Table& rows = certificate.rows();
    const auto at_line = [&](int line) -> std::optional<std::size_t> {
        for (std::size_t at = 0; at < rows.size(); ++at) {
            if (rows[at][col::str_num] == line) return at;
        }
        return std::nullopt;
    };
    const std::optional<std::size_t> all = at_line(guarantees), own = at_line(municipal);
    if (!all || !own) return false;
    bool spread = false;
    for (const AmountColumn& amount : {col::c[4], col::c[5]}) {
        if (rows[*own][amount] == 0 && rows[*all][amount] != 0) {
            certificate.edit(*own, amount, rows[*all][amount]);
            spread = true;
        }
    }
    return spread;
}

void spread_guarantees(Context& context, int org_id, int month) {
    const FormRow* form = context.forms().find(u"s_0503130");
    if (!form) return;
    const auto report = make_report(context, *form, {org_id, month, Caller::batch});
    report->load();
    if (!spread_guarantees(*report) || !report->changed()) return;
    if (const Outcome saved = report->save_click(); !saved.done) {
        QStringList why;
        for (const Message& message : saved.messages) why << message.text;
        throw Error(u"Не сохранена справка о забалансовых счетах за %1 месяц:\n%2"_s.arg(month).arg(why.join(u'\n')));
    }
}

void save_last_december(const QString& demo_folder) {
    // The administration's folder comes first: the financial body received its package of last December before it
    // made the budget's reports of that December, which sum the administration's. The body that consolidates the
    // territory comes last, and receives the district budget's reports of December as the financial body made them.
    const QString chief = resolve_path(demo_folder, demo::folder_of(demo::Role::chief_administrator));
    const QString finance = resolve_path(demo_folder, demo::folder_of(demo::Role::financial_body));
    const QString budgets = resolve_path(demo_folder, demo::folder_of(demo::Role::budgets));
    std::optional<Package> sent_last_year, district_last_year, sent_january, district_january;
    // The institutions keep their own books, and their December is made before their founder's, which receives it.
    QStringList folders = working_folders_in(demo_folder, Edition::demo);
    std::ranges::stable_partition(folders, [&](const QString& folder) {
        return folder == resolve_path(demo_folder, demo::folder_of(demo::Role::culture_house)) ||
               folder == resolve_path(demo_folder, demo::folder_of(demo::Role::sports_school));
    });
    for (const QString& working_folder : folders) {
        // The plans of last January that the chief administrator's members reported, which the changes of their
        // lists of last December start from.
        if (working_folder == chief) at_month_end(chief, last_year, january, save_january_in);
        at_year_end(working_folder, last_year, [&](Context& context) {
            if (working_folder == finance) {
                if (!sent_last_year) throw Error(u"Пакет администрации за декабрь %1 г. не готов"_s.arg(last_year));
                receive_chapters_package(context, *sent_last_year);
            }
            if (working_folder == budgets) {
                if (!district_last_year)
                    throw Error(u"Отчеты бюджета района за декабрь %1 г. не готовы"_s.arg(last_year));
                receive_budgets_month(context, *district_last_year);
            }
            if (working_folder == chief) receive_institutions_december(context, demo_folder);
            save_last_december_in(context);
            if (working_folder == chief) sent_last_year = package_of_chapter(context);
            if (working_folder == finance) district_last_year = budgets_reports(context, demo::budget_id);
        });
        // The settlements' plans of last January, which the changes of their lists of last December start from.
        if (working_folder == finance || working_folder == budgets)
            at_month_end(working_folder, last_year, january,
                         [](Context& context) { total_delivered_reports(context, last_year, january); });
        // January's plans, which this year's changes of the budget lists start from: the administration's package
        // goes to the financial body, and the district budget's report to the body that consolidates the territory.
        at_month_end(working_folder, ZELMINA_YEAR, january, [&](Context& context) {
            if (working_folder == finance) {
                if (!sent_january) throw Error(u"Пакет администрации за январь %1 г. не готов"_s.arg(ZELMINA_YEAR));
                receive_chapters_package(context, *sent_january, january);
            }
            // The settlements deliver theirs where their December's lie.
            if (working_folder == finance || working_folder == budgets)
                total_delivered_reports(context, ZELMINA_YEAR, january);
            if (working_folder == budgets) {
                if (!district_january)
                    throw Error(u"Отчеты бюджета района за январь %1 г. не готовы"_s.arg(ZELMINA_YEAR));
                receive_budgets_month(context, *district_january, january);
                return;
            }
            save_january_in(context);
            if (working_folder == chief) {
                sent_january = package_of_chapter(context, january);
                std::erase_if(*sent_january, [](const auto& table) {
                    return std::ranges::none_of(execution_tables,
                                                [&](QStringView kept) { return kept == table.first; });
                });
            }
            if (working_folder == finance) district_january = budgets_january(context);
        });
        // The territory's are totalled once the district's December is in.
        if (working_folder != budgets)
            at_year_end(working_folder, ZELMINA_YEAR,
                        [](Context& context) { total_delivered_reports(context, ZELMINA_YEAR); });
    }
    for (const int month : delivered_months) {
        const Package sent = chapters_month(demo_folder, month);
        at_month_end(finance, ZELMINA_YEAR, month,
                     [&](Context& context) { receive_chapters_package(context, sent, month); });
        const BudgetsMonth made = budgets_month(finance, month);
        // The budget's balance forms sum what the financial body saved of the month as well: an accountant who
        // calculates them again finds them as they are.
        at_month_end(finance, ZELMINA_YEAR, month, [&](Context& context) {
            receive_budgets_month(context, made.own, month, demo::financial_body.id);
            receive_budgets_month(context, made.balance, month);
        });
        at_month_end(budgets, ZELMINA_YEAR, month, [&](Context& context) {
            receive_budgets_month(context, made.reports, month);
            total_delivered_reports(context, ZELMINA_YEAR, month);
        });
    }
}

}  // namespace zelmina

/*
 * Reads plans of expenses and incomes from the accounting program's DBF files and turns them into
 * report tables. Each plan is made by finding the folder in the settings, picking the entries that
 * count and, except in expense_plan_of, adding them up by code. plan_bo and planras1 then add
 * codes that the year folder's classifiers lack, in one transaction. A missing plan folder or plan
 * file gives an empty table or no table, not an error. planras1 takes its folder from the old
 * settings and reads budget documents of another layout.
 */
#include "app/plans.h"

#include <map>
#include <set>

#include "app/codes.h"
#include "app/context.h"
#include "app/expense_codes.h"
#include "app/folder_paths.h"
#include "app/old_settings.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// The accounting program's columns.
constexpr TextColumn rk{u"rk"}, cstv{u"cstv"}, pvid{u"pvid"}, st{u"st"};
constexpr TextColumn imrk{u"imrk"}, imrasd{u"imrasd"}, imcst{u"imcst"}, imcst2{u"imcst2"}, imcstv{u"imcstv"},
    imst{u"imst"};
constexpr TextColumn ist{u"ist"}, krn{u"krn"}, nbank{u"nbank"}, nomb{u"nomb"}, pbank{u"pbank"};
constexpr AmountColumn sumst{u"sumst"}, edizm{u"edizm"};
constexpr std::array quarters{AmountColumn{u"sum1"}, AmountColumn{u"sum2"}, AmountColumn{u"sum3"},
                              AmountColumn{u"sum4"}};
constexpr DateColumn dat{u"dat"}, dv{u"dv"};

// extend_classifiers pairs these with the classifiers by index, so both orders must change
// together. `imcst2` is absent because take_names carries it along with `imcst`.
constexpr std::array part_names{imrk, imrasd, imcst, imcstv, imst};  // as expense_classifiers()
constexpr auto no_plan = "План не выбран!";

QString plan_folder(const Context& context) {
    return stored_folder(context.WorkDir(), context.settings.qmembase.vemo8_bas);
}

// The padding keeps joined fields apart: without it account `12` with bank `3` and account `1`
// with bank `23` would both read `123`. Texts compared with each other must be built this way on
// both sides.
QString whole_field(ConstRow row, const TextColumn& column) {
    return padded(row[column], row.table().field(column).width);
}

// Also what plan_bo returns when there is no plan, so its callers find the same columns either
// way.
Table empty_expense_plan() {
    Table plan{text_field(col::inn, 12),          number_field(col::org_id, 4),  number_field(col::month_n, 2),
               number_field(col::kod_id, 10),     text_field(col::ved, 4),       text_field(col::rasd, 5),
               text_field(col::cst, kolscst + 1), text_field(col::vid, 9),       text_field(col::eco_st, 4),
               text_field(col::eco_name, 254),    logical_field(col::calc_mark), amount_field(col::plan),
               amount_field(col::c[4]),           amount_field(col::fact),       integer_field(col::str_num),
               amount_field(col::c[5]),           amount_field(col::c[6]),       amount_field(col::c[7])};
    for (const TextColumn& name : {imrk, imrasd, imcst, imcst2, imcstv, imst}) plan.add_column(text_field(name, 254));
    return plan;
}

// The plan by code, with the date of its calculation in a further column.
Table sum_expense_plan(const Table& entries, const ExpensePlan& request) {
    Table plan = empty_expense_plan();
    plan.add_column(date_field(dat));
    for (ConstRow entry : entries) {
        // All four parts must be there, even one that the request replaces with zeros.
        if (is_blank(entry[rk]) || is_blank(entry[col::rasd]) || is_blank(entry[col::cst]) || is_blank(entry[cstv]))
            continue;
        const Row row = plan.append();
        // A code of zeros must not take the name of one that it replaces.
        row.assign(entry, {col::rasd, imrasd, imst, dat});
        if (request.administrator) row.assign(entry, {imrk});
        if (request.target_article) row.assign(entry, {imcst, imcst2, imcstv});
        // Zeros in place of a part that was not asked for let sum_by join the entries that differ
        // in it alone: 100 for administrator 010 and 50 for 020 become one row of 150 under `000`.
        row[col::ved] = request.administrator ? entry[rk] : "000";
        row[col::cst] = request.target_article ? entry[col::cst] : QString(kolscst, u'0');
        // The subkind follows the padded kind and so starts at a fixed place. Without the article
        // the kind is zeroed too, and the blank in `000 ` pads it likewise.
        row[col::vid] =
            (request.target_article ? whole_field(entry, cstv) : "000 ") + (request.subkind ? entry[pvid] : "");
        // Finer codes add up under their first three characters: `2261` and `2262` both count as
        // `226`.
        row[col::eco_st] = entry[st].left(3);
        row[col::plan] = entry[sumst];
        row[col::c[4]] = entry[sumst];
    }
    return plan.sum_by({col::ved, col::rasd, col::cst, col::vid, col::eco_st});
}

// A plan calculated in the report's month passes without a question. Otherwise the user decides,
// and a refusal makes plan_bo return the empty plan.
bool accepts_date(const Context& context, const QString& folder, QDate calculated, int month) {
    if (calculated.month() == month) return true;
    return context.dialogs().confirm({"Отчётная дата " + date_text(context.report_date(month)) +
                                          ".\nРасчёт плана в файле " + folder_text(folder) + "zeplan.dbf выполнен на " +
                                          date_text(calculated) + ".\n\nПродолжить расчёт?",
                                      "Внимание!", Answer::no});
}

// Indexes the rows by trimmed code, because the plan and the classifier may hold it at different
// widths. What is looked up must be trimmed as well.
Lookup by_code(const Table& rows, const ExpenseClassifier& part) {
    return {rows, [column = part.code](ConstRow row) { return row[column].trimmed(); }};
}

// A blank name never erases one that the classifier has. The second name `st_name1` belongs to the
// article, so it is touched just for `imcst`.
void take_names(Row row, ConstRow planned, const ExpenseClassifier& part, const TextColumn& name) {
    if (!is_blank(planned[name])) row[part.name] = planned[name];
    if (name == imcst && !is_blank(planned[imcst2])) row[col::st_name1] = planned[imcst2];
}

// Adds codes without a row in the classifier, under the name in the last plan row of the code.
// Codes already there are left to update_names.
void add_missing_codes(Transaction& change, const Table& plan, const ExpenseClassifier& part, const TextColumn& name) {
    const Lookup known = by_code(change.read(part.table), part);
    Table added{known.table().field(part.code), known.table().field(part.name), text_field(col::st_name1, 254)};
    for (const Table& rows : plan.group_by({part.code})) {
        const QString code = rows.back()[part.code].trimmed();
        if (!known.contains({code})) take_names(added.append({{part.code, code}}), rows.back(), part, name);
    }
    change.append(part.table, added);
}

void update_names(Transaction& change, const Table& plan, const ExpenseClassifier& part, const TextColumn& name) {
    const Lookup planned = by_code(plan, part);
    const auto source = [&](ConstRow row) { return planned.find({row[part.code].trimmed()}); };
    // The condition also guards the second step, which takes the found row without a test.
    change.update(part.table, {.where = [&](ConstRow row) { return source(row).has_value(); }},
                  [&](Row row) { take_names(row, *source(row), part, name); });
}

void extend_classifiers(const Context& context, const Table& plan) {
    const auto parts = expense_classifiers(context.year());
    context.folder().transact([&](Transaction& change) {
        // A plan on a group of the last part is no code of its own.
        const Lookup last = by_code(change.read(parts.back().table), parts.back());
        // A row whose last part is still unknown passes, since that code is to be added. New codes
        // come from these rows, while names are refreshed from the whole plan.
        const Table details = plan.filter([&](ConstRow row) {
            const auto found = last.find({row[parts.back().code].trimmed()});
            return !found || !(*found)[col::calc_mark];
        });
        for (std::size_t i = 0; i < parts.size(); ++i) {
            add_missing_codes(change, details, parts[i], part_names[i]);
            // Sections and KOSGU keep the names of the official classification.
            if (!one_of(parts[i].code, col::rasd, col::eco_st)) update_names(change, plan, parts[i], part_names[i]);
        }
        add_to_ras_cl(change, details, context.year());
    });
}

// The bank accounts whose entries are no part of the plan, as one text.
QString excluded_accounts(const QString& folder) {
    const QString file = resolve_path(folder, "bchet.dbf");
    if (!file_exists(file)) return {};
    QString accounts;
    for (ConstRow row : read_dbf(file)) {
        // The comma keeps a search from matching across the end of one account and the start of
        // the next. The order, account and then bank, is the one in which sum_income_plan builds
        // its key.
        if (row[pbank] == u"-") accounts += u',' + whole_field(row, col::chet) + whole_field(row, nomb);
    }
    return accounts;
}

QString income_plan_file(const QString& folder, CodeKind kind) {
    return resolve_path(folder, kind == CodeKind::income ? "pland.dbf" : "planI.dbf");
}

// The map gives one sum per code, ordered by code. Without `administrator` the codes lose that
// part first, so those that differ in it alone share a sum.
std::map<Value, Decimal> sum_income_plan(const QString& folder, const IncomePlan& request) {
    const bool incomes = request.kind == CodeKind::income;
    const QString excluded = excluded_accounts(folder);
    std::map<Value, Decimal> sums;
    for (ConstRow entry : read_dbf(income_plan_file(folder, request.kind))) {
        // Entries of later months are left out; one without a date counts as month 0 and stays in.
        if (entry[krn].trimmed() != request.krn.trimmed() || entry[dv].month() > request.month) continue;
        if (occurs(whole_field(entry, col::chet) + whole_field(entry, nbank), excluded)) continue;
        const QString code = entry[incomes ? col::rasd : ist];
        Decimal& sum = sums[request.administrator ? code : without_administrator(code)];
        // All four quarters count, whatever the month: 10, 20, 0 and 5 with an `edizm` of 1000 add
        // 35000.
        for (const AmountColumn& quarter : quarters) sum += entry[quarter] * entry[edizm];
    }
    return sums;
}

// Turns the sign where the last three characters of the 20-character code are listed in `tspgs`
// with a negative first `itog`: a plan of 500 becomes -500.
void negate_outflows(const YearFolder& folder, Table& plan) {
    const Lookup outflows(folder.read(u"tspgs", {.where = [](ConstRow row) { return row[col::itog[0]] < 0; }}), {st});
    for (Row row : plan) {
        if (outflows.contains({slice(row[col::kod], 18, 3)})) row[col::plan] = -row[col::plan];
    }
}

// The accounting program's budget documents of plans, in the layout of its older versions.
namespace legacy {

constexpr TextColumn vo{u"vo"}, planfakt{u"planfakt"}, pr{u"pr"}, p_f{u"p_f"}, lich{u"lich"}, nrs{u"nrs"},
    innsv{u"innsv"}, inn1{u"inn1"}, im{u"im"};
constexpr AmountColumn limit{u"limit"};
const Columns code{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
const Columns summed{col::plan, limit, col::k_fact, col::b_fact, col::n_fact, col::fact};
constexpr QStringView excluded_administrator = u"181";

// A missing file gives a table without rows and columns: loops over it do nothing, and add_missing
// tests for the column before it reads.
Table read(const QString& folder, QStringView name) {
    const QString file = resolve_path(folder, name.toString() + ".dbf");
    return file_exists(file) ? read_dbf(file) : Table();
}

// The personal and the settlement accounts of an INN, each after a "*".
std::pair<QString, QString> accounts_of(const QString& folder, const QString& inn) {
    // `inn` must be trimmed and not empty, or rows with a blank INN would match. The star ties a
    // search to the start of an account: in `*123*456` the text `*23` is not found.
    QString personal, settlement;
    for (ConstRow row : read(folder, u"bspl")) {
        if (trimmed_text_of(row, innsv) == inn || trimmed_text_of(row, col::inn) == inn)
            personal += u'*' + trimmed_text_of(row, lich);
    }
    for (ConstRow row : read(folder, u"bsporg1")) {
        if (trimmed_text_of(row, inn1) == inn || trimmed_text_of(row, col::inn) == inn)
            settlement += u'*' + whole_field(row, nrs) + whole_field(row, nomb);
    }
    return {personal, settlement};
}

void add_missing(Transaction& change, const Table& source, const TextColumn& from, QStringView table,
                 const TextColumn& to, const TextColumn& name) {
    if (source.empty() || !source.has(from)) return;
    std::set<QString> known;
    for (ConstRow row : change.read(table)) known.insert(row[to].trimmed());
    const Table structure = change.read(table).structure();
    Table added{structure.field(to), structure.field(name)};
    for (ConstRow row : source) {
        const QString entry = trimmed_text_of(row, from);
        // insert() refuses codes that the classifier has and codes met earlier in the source, so
        // the first source row of a new code gives its name. Names already in the classifier stay
        // as they are.
        if (entry.isEmpty() || !known.insert(entry).second) continue;
        added.append({{to, entry}, {name, trimmed_text_of(row, im)}});
    }
    change.append(table, added);
}

}  // namespace legacy

}  // namespace

Table plan_bo(const Context& context, const ExpensePlan& request) {
    const QString folder = plan_folder(context);
    if (folder.isEmpty()) return empty_expense_plan();
    const QString file = resolve_path(folder, "zeplan.dbf");
    if (!file_exists(file)) {
        context.dialogs().inform({"Не выполнен расчёт файла " + folder_text(folder) + "zeplan.dbf  ", no_plan});
        return empty_expense_plan();
    }

    const Table plan = sum_expense_plan(read_dbf(file), request);
    // The order matters: front() needs a row, and the user must agree to the date before the
    // classifiers of the year folder are changed.
    if (plan.empty() || !accepts_date(context, folder, plan.front()[dat], request.month)) return empty_expense_plan();
    extend_classifiers(context, plan);
    return plan.without({dat});
}

// No value means that the folder, the file or the administrator is missing; an empty table means
// that the file has no entry of the administrator, who must be given trimmed. Unlike plan_bo it
// asks nothing, changes no classifier and keeps one row per entry.
std::optional<Table> expense_plan_of(const Context& context, const QString& administrator) {
    const QString folder = plan_folder(context);
    if (folder.isEmpty() || administrator.isEmpty()) return std::nullopt;
    const QString file = resolve_path(folder, "zeplan.dbf");
    if (!file_exists(file)) return std::nullopt;

    Table plan = empty_expense_plan().select({col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::plan});
    for (ConstRow entry : read_dbf(file)) {
        if (entry[rk].trimmed() != administrator) continue;
        plan.append({{col::ved, administrator},
                     {col::vid, entry[cstv]},
                     {col::eco_st, entry[st]},
                     {col::plan, entry[sumst]}})
            .assign(entry, {col::rasd, col::cst});
    }
    return plan;
}

// Merges the plan from the budget documents with the rows of `target` and returns the result;
// `target` itself is left alone. Documents pass by kind, bank account, month and, if an INN is
// given, by its own accounts. No value means that the plan is switched off or its files are
// absent, the INN is unknown or no document passed; the year folder is unchanged in these cases.
std::optional<Table> planras1(const Context& context, const QString& inn, const Table& target,
                              const LegacyPlanTarget& organisation) {
    using namespace legacy;
    const Settings old = memprg(context.WorkDir(), context.folder().path(), context.workplace.clock->today());
    const QString folder = stored_folder(context.WorkDir(), old.qmembase.vemo8_bas);
    if (folder.isEmpty() || !file_exists(resolve_path(folder, "bsp9.dbf"))) return std::nullopt;
    const Table scheme = context.folder().has(u"templ27") ? context.folder().read(u"templ27") : Table();
    // An option counts as off when `templ27`, its first row, the column or the value is missing.
    const auto option = [&](QStringView name) {
        return !scheme.empty() && scheme.front().get(FlagColumn(name)).value_or(false);
    };
    if (!option(u"voc_plan")) return std::nullopt;
    const bool by_administrator = option(u"voc_adm");

    QString personal, settlement;
    if (!inn.trimmed().isEmpty()) {
        std::tie(personal, settlement) = accounts_of(folder, inn.trimmed());
        if (personal.isEmpty() && settlement.isEmpty()) {
            context.dialogs().inform({"В бюджетной базе не найден ИНН " + inn});
            return std::nullopt;
        }
    }
    QStringList kinds;
    for (ConstRow row : read(folder, u"bsp9")) {
        const QString mark = trimmed_text_of(row, pr);
        if (trimmed_text_of(row, planfakt) == u"План" && mark != u"ц" && mark != u"-" && mark != u"ц-")
            kinds << trimmed_text_of(row, vo);
    }
    QStringList accounts;
    for (ConstRow row : read(folder, u"bchet")) {
        // This list names the accounts that count, the reverse of excluded_accounts, and is
        // searched for the same padded account and bank.
        if (trimmed_text_of(row, p_f).toUpper() != u"Ф" && trimmed_text_of(row, pbank) != u"-")
            accounts << whole_field(row, col::chet) + whole_field(row, nomb);
    }
    const QString account_list = accounts.join(u',');

    Table plan{text_field(col::ved, 3), text_field(col::rasd, 4),   text_field(col::cst, 10),
               text_field(col::vid, 3), text_field(col::eco_st, 3), amount_field(col::plan)};
    for (const QStringView table : {u"bd01", u"bd02", u"bd03"}) {
        for (ConstRow document : read(folder, table)) {
            const QString administrator = trimmed_text_of(document, rk);
            if (trimmed_text_of(document, st).isEmpty() || administrator == excluded_administrator) continue;
            if (!occurs(whole_field(document, col::chet) + whole_field(document, nbank), account_list)) continue;
            if (!kinds.contains(trimmed_text_of(document, vo)) || document[dv].month() > context.ReportMonth())
                continue;
            if (!inn.trimmed().isEmpty()) {
                // A document without an account of its own is nobody's: it must not match every entry's "*".
                const QString own_personal = trimmed_text_of(document, lich);
                // Padded as accounts_of pads it, so that the two compare. Blank fields thus give
                // spaces rather than an empty text, hence the trimming in the test below.
                const QString own_settlement = whole_field(document, nrs) + whole_field(document, nomb);
                const bool personal_found = !own_personal.isEmpty() && occurs(u'*' + own_personal, personal);
                const bool settlement_found =
                    !own_settlement.trimmed().isEmpty() && occurs(u'*' + own_settlement, settlement);
                if (!personal_found && !settlement_found) continue;
            }
            Decimal amount;
            for (const AmountColumn& quarter : quarters) amount += document[quarter];
            plan.append({{col::ved, by_administrator ? administrator : QStringLiteral("000")},
                         {col::rasd, trimmed_text_of(document, col::rasd)},
                         {col::cst, trimmed_text_of(document, col::cst)},
                         {col::vid, trimmed_text_of(document, cstv)},
                         {col::eco_st, trimmed_text_of(document, st).left(3)},
                         {col::plan, amount * document[edizm]}});
        }
    }
    plan = plan.sum_by(code);
    if (plan.empty()) return std::nullopt;

    YearFolder& year = context.folder();
    year.transact([&](Transaction& change) {
        // The new codes must be in place before the sets below are read; otherwise a code just
        // added would count as unknown.
        add_missing(change, read(folder, u"tsp12"), col::cst, u"statya", col::cst, col::st_name);
        add_missing(change, read(folder, u"tsp13"), cstv, u"vid_ras", col::vid, col::v_name);
        add_missing(change, read(folder, u"bsprk"), rk, u"ved_cl", col::ved, col::ved_name);
        add_to_ras_cl(change, plan, context.year(), true);
    });
    const auto known = [&](QStringView table, const TextColumn& column) {
        std::set<QString> codes;
        for (ConstRow row : year.read(table)) codes.insert(row[column].trimmed());
        return codes;
    };
    const auto sections = known(u"rasdel", col::rasd), articles = known(u"statya", col::cst),
               expense_kinds = known(u"vid_ras", col::vid), administrators = known(u"ved_cl", col::ved);
    const Lookup kosgu({year.read(u"eco_cl"), [](ConstRow row) { return row[col::eco_st].trimmed(); }});

    Table result = target.structure();
    for (ConstRow planned : plan) {
        Row row = result.append();
        for (const ColumnName& part : code) row.set(part, planned.value(part));
        row[col::org_name] = organisation.org_name;
        row[col::inn] = organisation.inn;
        row[col::plat_mark] = organisation.plat_mark;
        row[col::month_n] = organisation.month;
        row[col::str_num] = 2000001;
        row[col::plan] = planned[col::plan];
        row.set(limit, planned.value(col::plan));
        const auto name = kosgu.find({planned[col::eco_st].trimmed()});
        // The name is given when all five parts of the code are known. `eco_cl` gets no rows from
        // add_missing above, so an `eco_st` that it lacks leaves the name empty.
        const bool found =
            name && sections.contains(planned[col::rasd].trimmed()) && articles.contains(planned[col::cst].trimmed()) &&
            expense_kinds.contains(planned[col::vid].trimmed()) && administrators.contains(planned[col::ved].trimmed());
        row[col::eco_name] = found ? QString((*name)[col::eco_name]) : QString();
    }
    for (ConstRow existing : target) {
        // Old rows keep their facts and lose their plan, so a second run replaces the plan instead
        // of doubling it. Where a row with plan 100 and fact 80 meets a new plan of 120, the sums
        // are 120 + 0 and 0 + 80.
        Row row = result.append(existing);
        row[col::plan] = 0;
        row.set(limit, Decimal());
    }
    Columns amounts;
    for (const ColumnName& amount : summed) {
        if (result.has(amount)) amounts.push_back(amount);
    }
    return result.sum_by(code, amounts).sorted_by(code);
}

// The table has its columns on every way out and is empty when there is no plan. Rows come in the
// order of their codes, as the map gives them.
Table plandI(const Context& context, const IncomePlan& request) {
    Table plan{integer_field(col::month_n), integer_field(col::org_id),   integer_field(col::kod_id),
               text_field(col::kod, 20),    integer_field(col::str_num),  amount_field(col::plan),
               amount_field(col::fact),     text_field(col::k_name, 254), logical_field(col::calc_mark)};
    const QString folder = plan_folder(context);
    if (folder.isEmpty()) return plan;
    // The accounting program's folder is known by its plan of incomes, which it always keeps.
    if (!file_exists(income_plan_file(folder, CodeKind::income)) ||
        !file_exists(income_plan_file(folder, request.kind))) {
        context.dialogs().inform({"В СЕРВИСЕ ошибочный путь к базе данных  " + folder_text(folder), no_plan});
        return plan;
    }

    for (const auto& [code, sum] : sum_income_plan(folder, request)) {
        // Entries that cancel out, such as 500 and -500, leave no row.
        if (sum == 0) continue;
        plan.append({{col::month_n, request.month}, {col::org_id, request.org_id}, {col::kod, code}, {col::plan, sum}});
    }
    // Works on the finished sums, and for sources alone: incomes keep their sign.
    if (request.kind == CodeKind::sources) negate_outflows(context.folder(), plan);
    return plan;
}

}  // namespace zelmina

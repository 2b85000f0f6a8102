// The second stage of the filler of 0503125: from settlements to the lines of each account's form.

#include "app/row_terms.h"
#include "base/error.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/fillers/f125.h"
#include "calc/fillers/fillers.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "expr/expression.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace settlement_col;

constexpr QStringView scheme = u"templ25";

constexpr FlagColumn vn_grbs{u"vn_grbs"};  // counterparties are named as in the directory of chapters
constexpr FlagColumn voc_30406{u"voc_30406"};

const Columns both_amounts{debit, credit};

// Blanks a column whose flag is off in the scheme; the rows stay. When this is done before a sum,
// lines that differed in that column alone become one.
void clear_absent(Table& lines, ConstRow account, std::initializer_list<std::pair<FlagColumn, TextColumn>> columns) {
    for (const auto& [present, column] : columns) {
        if (!account[present]) lines.fill(column, "");
    }
}

Table settlements_of_account(const FillerRun& run, const Table& settlements, ConstRow account) {
    const QString pattern = account_pattern(account[col::chet].trimmed());
    // Matches by containment, since the pattern may be shorter than the account and has no leading
    // zero.
    const Table rows = settlements.filter([&](ConstRow row) { return occurs(pattern, row[post::nd]); });
    // An account without a condition takes the settlements that fit its pattern as they are.
    if (is_blank(account[v_chet])) return rows;
    try {
        const Expression condition(account[v_chet]);
        const Names names = run.context.names();
        return rows.filter([&](ConstRow row) { return condition.holds(row, names); });
    } catch (const Error& error) {
        // The expression's own message doesn't say where it was written, so the account is added
        // for the user to find the line of the scheme.
        throw Error("Схема 0503125, счет " + account[col::chet] + ", условие расчёта.\n" + error.message());
    }
}

// Turns settlements into lines of one form: renames columns to those of the form, blanks what the
// form doesn't show, nets the amounts if one side is missing, and sums the rest. The counterparty
// is completed later, by `completed`.
Table lines_of_account(const FillerRun& run, const Table& settlements, ConstRow account) {
    Table lines = settlements_of_account(run, settlements, account);
    lines.rename_column(post::nd, col::chet);
    lines.rename_column(post::ndnk, korrch);
    lines.rename_column(post::n_org, col::k_name);
    lines.rename_column(col::ved, kod_ppp);
    lines.add_columns({text_field(f_chet, 9), integer_field(col::str_num), integer_field(col::month_n),
                       text_field(vidb, 2), text_field(inn1251, 12), text_field(kod_ppp1, 4), text_field(okato1, 11)});
    lines.fill(f_chet, account[col::chet].trimmed());
    lines.fill(col::str_num, account[col::str_num]);
    lines.fill(col::month_n, run.month);
    // Done before the sum below, so settlements that differ in a hidden name, INN, code or
    // correspondent account fall into one line.
    clear_absent(
        lines, account,
        {{has_name, col::k_name}, {has_inn, inn125}, {has_budget_code, col::kod}, {has_correspondent, korrch}});

    if (!account[has_debit] || !account[has_credit]) {
        // A form with one amount column shows a balance in it. With debit kept, 100 in debit and
        // 30 in credit become 70 and 0; 30 and 100 become -70 and 0. If neither flag is set,
        // credit is the side kept.
        const auto [kept, absent] = account[has_debit] ? std::pair(debit, credit) : std::pair(credit, debit);
        for (Row line : lines) line[kept] -= line[absent];
        lines.fill(absent, 0);
    }
    lines = lines.sum_by({col::rasdel, okato, col::org_id, col::chet, col::k_name, inn125, kod_ppp, col::kod, korrch},
                         both_amounts);
    // After the sum, so lines of different chapters stay apart at this point. An empty chapter
    // also makes `Requisites` pass over the search by code.
    if (occurs(u"40110189", account[col::chet])) lines.fill(kod_ppp, "");
    return lines;
}

// Completes what the postings say of a counterparty from the directories.
class Requisites {
public:
    // Reads the directory of chapters once for the whole calculation. It must be made after
    // `settlements_of_postings`, which may add chapters to that directory.
    explicit Requisites(const FillerRun& run)
        : organisations_(run.organisations),
          from_organisations_(run.option(scheme, voc_inn)),
          by_code_(run.context.folder().read(u"ved_cl"), trimmed(col::ved)),
          by_name_(by_code_.table(), [](ConstRow chapter) { return chapter[col::ved_name].left(100); }),
          // A code of more than three characters names one counterparty within a chapter.
          members_(by_code_.table().filter([](ConstRow chapter) { return chapter[col::ved].trimmed().size() > 3; }),
                   [](ConstRow chapter) {
                       return Key{chapter[col::ved].left(3), chapter[col::ved_name].left(94)};
                   }) {}

    // Looks by chapter code first. The search by name is a last resort: it needs the
    // organisations' option off, an empty INN and a name, and it also supplies the missing chapter
    // code.
    void complete(Row line, bool takes_name) const {
        if (!line[kod_ppp].isEmpty()) {
            take_by_chapter(line, takes_name);
            // Must follow `take_by_chapter`: the organisation is looked for by code and territory,
            // and the territory may have been filled in just above.
            if (from_organisations_) take_from_organisations(line);
        }
        if (from_organisations_ || !line[inn125].isEmpty() || line[col::k_name].isEmpty()) return;
        if (const auto chapter = by_name_.find({line[col::k_name].left(100)})) {
            take_all(line, *chapter);
            line[kod_ppp] = (*chapter)[col::ved];
        }
    }

private:
    // Copies empty values too, because the match by name points to one particular counterparty.
    // The general chapter, in contrast, overwrites mostly with what it has filled.
    static void take_all(Row line, ConstRow chapter) {
        line.assign(chapter, {okato, vidb});
        line[inn125] = chapter[col::inn];
    }

    void take_by_chapter(Row line, bool takes_name) const {
        // Tries the more exact entry first: a line with chapter 123 finds the entry 1234 if the
        // first 94 characters of the names agree. The line then keeps its own name and its
        // three-character code.
        if (const auto member = members_.find({QString(line[kod_ppp]), line[col::k_name].left(94)})) {
            return take_all(line, *member);
        }
        const auto chapter = by_code_.find({line[kod_ppp].trimmed()});
        if (!chapter) return;
        const auto take_filled = [&](const TextColumn& into, const TextColumn& from) {
            if (!is_blank((*chapter)[from])) line[into] = (*chapter)[from];
        };
        if (takes_name) take_filled(col::k_name, col::ved_name);
        take_filled(okato, okato);
        take_filled(inn125, col::inn);
        // Taken even when blank, unlike the three columns above.
        line[vidb] = (*chapter)[vidb];
    }

    void take_from_organisations(Row line) const {
        // The first organisation in which both the code and the territory agree wins; with none
        // the line keeps what the chapter gave it.
        const auto found = std::ranges::find_if(organisations_.all(), [&](const Organisation& known) {
            return known.kod_ppp.trimmed() == line[kod_ppp] && known.okato.trimmed() == line[okato];
        });
        if (found == organisations_.all().end()) return;
        line[inn125] = found->inn;
        line[vidb] = found->inn_sort;
        line[col::k_name] = found->full_name;
    }

    // A reference, so the run's organisations must outlive this object.
    const Organisations& organisations_;
    bool from_organisations_;
    // The order of declaration matters: `by_name_` and `members_` are built from the table of
    // `by_code_`, which must exist by then.
    Lookup by_code_, by_name_, members_;
};

// Columns 10 to 12 name the reporting organisation, or the one that it reports through.
void take_own_requisites(const FillerRun& run, Row line) {
    // The line's `org_id` must be one of the run's organisations, as the result is used without a
    // check.
    const Organisation& own = *run.organisations.find(line[col::org_id]);
    const Organisation* of_budget = run.organisations.find(own.inn, run.plat_mark1);
    // The INN to report through is taken from the organisation's record of the budget kind.
    // Without such a record, or with that field blank, it is the organisation's own INN.
    const QString inn = of_budget && !is_blank(of_budget->inn_kontr) ? of_budget->inn_kontr.trimmed() : own.inn;
    line[inn1251] = inn;
    if (const Organisation* through = run.organisations.find(inn, run.plat_mark1)) {
        line[kod_ppp1] = through->kod_ppp;
        line[okato1] = through->okato;
    }
    // Both options are needed. The code's administrator then becomes the first three characters of
    // the reporting organisation's own chapter.
    if (run.option(scheme, scheme_col::voc_adm) && run.option(scheme, scheme_col::voc_adm1)) {
        line[col::kod] = with_administrator(line[col::kod], own.kod_ppp.trimmed().left(3));
    }
}

// What went both ways between the same accounts stays as a difference, on the first line of the larger side.
Table folded(const Table& lines) {
    const auto settlement = [](ConstRow line) {
        return Key{line[col::org_id], line[col::k_name], line[col::kod], line[korrch].left(6)};
    };
    Table result = lines.structure();
    for (const Table& group : lines.group_by(settlement)) {
        // Debits of 100 and credits of 30 leave 70 in debit; 30 and 100 leave 70 in credit. Equal
        // sums leave a line with two zeros, which `completed` filters out.
        const Decimal difference = group.sum(debit) - group.sum(credit);
        const AmountColumn& larger = difference > 0 ? debit : credit;
        // Takes the other columns from the first line that has an amount on the larger side, or
        // from the first of the group if there is none.
        const Row line =
            result.append(group.find([&](ConstRow row) { return row[larger] != 0; }).value_or(group.front()));
        clear_amounts(line, both_amounts);
        line[larger] = abs(difference);
        // The two asterisks are the mark that `complete_names` gives to unnamed creditors. They
        // are removed after grouping, so the mark still separates those lines while the
        // differences are made.
        line[col::k_name] = QString(line[col::k_name]).remove(u"**"_s);
    }
    return result;
}

Table completed(const FillerRun& run, Table lines, ConstRow account, const Requisites& requisites) {
    const QString own_account = account[col::chet].trimmed();
    for (Row line : lines) {
        requisites.complete(line, account[vn_grbs]);
        take_own_requisites(run, line);
        // On a form that ends in 000, lines of several detailed accounts take the form's account,
        // so the sum below can bring them together.
        if (account[voc_nul] && slice(own_account, 7, 3) == u"000") line[col::chet] = own_account;
    }
    // A second sum is needed because the directories may have given two lines the same name, INN
    // or chapter.
    lines = lines.sum_by({col::org_id, col::chet, col::k_name, col::rasdel, col::kod, kod_ppp, korrch, okato},
                         both_amounts);
    // Comes after the completion, which needs the chapter and the territory to search by, even
    // when the form doesn't show them.
    clear_absent(lines, account, {{has_okato, okato}, {has_element, vidb}, {has_chapter, kod_ppp}});
    if (occurs(u"30406000", own_account) && run.option(scheme, voc_30406)) lines = folded(lines);
    return lines.filter(holds_amounts(both_amounts));
}

// The tree of forms offers the accounts that somebody has reported on, or that this calculation reports on.
void show_accounts_in_use(Transaction& change, const StagedRows& staged) {
    // Considers the stored rows with those of this calculation laid over them, so it has to run at
    // commit, when the staged rows are known.
    const Table used = staged.over(u"m_125", change.read(u"m_125"), {}).distinct({f_chet});
    if (used.empty()) return;
    change.update(scheme, {}, [&](Row account) {
        const QString own = account[col::chet].trimmed();
        account[col::show_flag] = !own.isEmpty() && used.any([&](ConstRow row) {
            // For accounts that share a form, the first eight characters decide: rows under
            // 140110189 also show 140110183, since both begin with 14011018.
            return row[f_chet] == own ||
                   (shares_form_with_neighbours(row[f_chet]) && row[f_chet].left(8) == own.left(8));
        });
    });
}

}  // namespace

// Runs both stages. The settlements are made once and then laid onto each suitable account of the
// scheme, whose completed lines are joined into one table. If no posting fits a rule, the run ends
// with no data and nothing is replaced.
Filling zap125(FillerRun& run) {
    const std::optional<Table> settlements = settlements_of_postings(run);
    if (!settlements) return Filling::no_data();

    const QString chosen = run.f_name125;
    const Requisites requisites(run);
    Filling filling{.rows = run.context.folder().structure(u"m_125"),
                    .replaces_monthless = true,
                    .notice = "Выполнен расчёт формы 0503125. "};
    for (ConstRow account : run.table(scheme)) {
        // The form of one account takes the settlements of the accounts that share it through its own pattern: the
        // lines of those accounts would be the same settlements once more, and the form holds them as its own.
        if (account[col::calc_mark] || (!chosen.isEmpty() && account[col::chet].trimmed() != chosen)) continue;
        const Table lines = lines_of_account(run, *settlements, account);
        // Collected before `completed` drops lines without amounts, so an organisation whose
        // turnovers have cancelled out is still on the list. Its number may be added again for
        // another account.
        std::ranges::copy(organisations_of(lines), std::back_inserter(filling.organisations));
        filling.rows->append(completed(run, lines, account, requisites));
    }
    // Turnovers that cancel out leave nothing to report: the form is not said to be calculated.
    filling.counted = !filling.rows->empty();
    filling.netdan = filling.rows->empty();
    // When one form is calculated, the replacement is limited to its rows, and the other accounts'
    // forms stay as saved.
    if (!chosen.isEmpty()) filling.replaced = equals(f_chet, chosen);
    if (run.all_forms()) run.at_commit(show_accounts_in_use);
    return filling;
}

}  // namespace zelmina

/*
 * Checks the budget codes of the postings in `run.q01` against the year folder's classifiers.
 * Income and source codes take one path: posted_codes() nets the amounts of each code, and
 * report_unknown() lists those the classifier lacks and marks their postings in `run.q02g`.
 * Expense codes take another: provras() adds to the classifiers and to `ras_cl` from the postings,
 * runs the control of both sides, and last rebuilds `run.qfk` from the folder. That order matters,
 * since join_ras() sees only what is already saved.
 */
#include "calc/postings/code_checks.h"

#include "app/codes.h"
#include "app/expense_codes.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;

constexpr FlagColumn voc_calc{u"voc_calc"};  // target articles take their names from the postings
constexpr FlagColumn del_mark{u"del_mark"};

// `part` points to a member of PostingSide, so one check reads the same kind of code from the
// debit and the credit side.
struct CodeCheck {
    TextColumn PostingSide::*part;
    QStringView classifier;
    const char* heading;
    const char* mark;
};

// The codes whose amounts do not cancel over the month.
QStringList posted_codes(const FillerRun& run, const CodeCheck& check, bool vadm) {
    // Both sides are added without a change of sign: 100 on the debit and -100 on the credit of
    // one code give 0, and the code is dropped.
    Table sums{text_field(col::kod, 20), amount_field(gsum)};
    for (const PostingSide& side : both_sides) {
        for (const Table groups = run.q01.summed_by({side.administrator, side.*check.part}); ConstRow group : groups) {
            const QString code = group[side.*check.part];
            if (code.isEmpty()) continue;
            // The code gets a three-character prefix. Without `vadm` it is "000" for all
            // administrators, so their amounts under one code are netted together.
            sums.append(
                {{col::kod, (vadm ? padded(group[side.administrator], 3) : u"000"_s) + code}, {gsum, group[gsum]}});
        }
    }
    QStringList codes;
    for (const Table summed = sums.sum_by({col::kod}); ConstRow sum : summed) {
        if (sum[gsum] != 0) codes << sum[col::kod];
    }
    return codes;
}

void report_unknown(FillerRun& run, const CodeCheck& check, const QStringList& codes) {
    const Lookup known(run.table(check.classifier),
                       [](ConstRow entry) { return without_administrator(entry[col::kod]); });
    QString listed;
    for (const QString& code : codes) {
        // A code is listed only if both forms are missing from the classifier, whose own
        // administrators are ignored.
        if (!known.contains({without_administrator(code)}) && !known.contains({without_subkind(code)})) {
            listed += "   " + code;
        }
    }
    if (listed.isEmpty()) return;

    run.context.dialogs().inform({check.heading + listed, "Внимание!"});
    const TextColumn &debit = debit_side.*check.part, &credit = credit_side.*check.part;
    run.q02g.update({debit, credit, soo_erro}, [&](Row posting) {
        // The posting's column has no administrator prefix, while the listed codes do, so it is
        // searched for inside the text rather than compared whole.
        if (occurs(posting[debit].trimmed(), listed) || occurs(posting[credit].trimmed(), listed)) {
            posting[soo_erro] = check.mark;
        }
    });
}

// The expense codes of both sides, in the columns of `ras_cl`, and the name that the posting gives to its article.
Table posted_expense_codes(const FillerRun& run, const PostingSide& side) {
    // `st_name` is among the distinct columns, so a code comes once for each name its postings
    // give it. The renaming lets the rows of both sides be appended to one table.
    Table codes = run.q01.distinct({side.administrator, side.section, side.article, side.kind, col::st_name});
    codes.rename_column(side.administrator, col::ved);
    codes.rename_column(side.section, col::rasd);
    codes.rename_column(side.article, col::cst);
    codes.rename_column(side.kind, col::vid);
    return codes;
}

void register_articles(const FillerRun& run, const Table& codes, const Table& credit_codes) {
    YearFolder& folder = run.context.folder();
    const Table articles = codes.filter([](ConstRow code) { return !code[col::cst].isEmpty(); });
    // Unless the first row of `statya` has `voc_calc` set, articles are neither added nor renamed
    // from the postings.
    if (articles.empty() || folder.read(u"statya", {.columns = {voc_calc}}).first(voc_calc) != true) return;

    dob_cst(folder, articles);
    const Lookup named(
        credit_codes.filter([](ConstRow code) { return !code[col::cst].isEmpty() && !code[col::st_name].isEmpty(); }),
        trimmed(col::cst));
    const auto posted_name = [&](ConstRow article) {
        const auto code = named.find({article[col::cst].trimmed()});
        // An article that no credit posting names gets its own name back, so the `where` below
        // finds no difference and leaves its row alone.
        return code ? (*code)[col::st_name] : article[col::st_name];
    };
    folder.transact([&](Transaction& change) {
        change.update(u"statya",
                      {.where = [&](ConstRow article) { return article[col::st_name] != posted_name(article); }},
                      [&](Row article) { article[col::st_name] = posted_name(article); });
    });
}

void control_expense_codes(FillerRun& run) {
    const Columns seen = administrators + expense_codes + Columns{st, st1, soo_erro};
    const Table codes = run.q01.distinct(seen);
    run.q02g.update_all(seen, [&](Table& marked) {
        PROV_KODRAS(run.context, codes, debit_code, "Контроль БК по дебету.", &marked);
        PROV_KODRAS(run.context, codes, credit_code, "Контроль БК по кредиту.", &marked);
    });
}

void register_combinations(const Context& context, Table codes) {
    // Rows that differ only in `st_name` become one here, and rows without a section are not
    // registered.
    codes = codes.filter([](ConstRow code) { return !code[col::rasd].isEmpty(); }).sum_by(expense_code_parts);
    codes.add_column(text_field(col::eco_st, 3));
    context.folder().transact([&](Transaction& change) { add_to_ras_cl(change, codes, context.year()); });
}

void name_codes_by_kind(YearFolder& folder, const Table& ras_cl) {
    const auto is_whole_kind = [](ConstRow code) { return one_of(code[col::eco_st].trimmed(), u"", u"000"); };
    const auto is_nameless = [&](ConstRow code) {
        return is_whole_kind(code) && !code[col::calc_mark] && code[col::eco_name].isEmpty();
    };
    // One nameless code is enough to start the update, which then renames every whole-kind row
    // whose kind is in `vid_ras`, including those that already had a name.
    if (!ras_cl.any(is_nameless)) return;
    const Lookup kinds(folder.read(u"vid_ras"), trimmed(col::vid));
    folder.transact([&](Transaction& change) {
        change.update(u"ras_cl", {.where = is_whole_kind}, [&](Row code) {
            if (const auto kind = kinds.find({code[col::vid].trimmed()})) code[col::eco_name] = (*kind)[col::v_name];
        });
    });
}

}  // namespace

void provdoh(FillerRun& run, bool vadm) {
    constexpr CodeCheck check{&PostingSide::income, u"dohod", "В отчёт не попадут коды доходов: ", "См. код доходов"};
    report_unknown(run, check, posted_codes(run, check, vadm));
}

void provist(FillerRun& run, bool vadm) {
    constexpr CodeCheck check{&PostingSide::source, u"ist_fin", "В отчёт не попадут коды ИФДБ: ", "См. код ИФДБ"};
    QStringList codes = posted_codes(run, check, vadm);
    for (QString& code : codes) {
        // Positions 18 to 20 end the prefixed code, so one ending in 000 is looked up as ending in
        // 510. It may then equal another posted code, hence the removal of duplicates.
        if (slice(code, 18, 3) == u"000") code = overlay(code, 18, u"510");
    }
    codes.removeDuplicates();
    report_unknown(run, check, codes);
}

void provras(FillerRun& run, bool vadm) {
    const Table credit_codes = posted_expense_codes(run, credit_side);
    Table codes = posted_expense_codes(run, debit_side);
    codes.append(credit_codes);

    // Has to precede the filling with "000" below, which overwrites the administrators that are
    // added to the classifier here.
    if (vadm) complete_classifiers(run.context, codes, {col::ved});
    register_articles(run, codes, credit_codes);
    control_expense_codes(run);
    if (!vadm) codes.fill(col::ved, "000");
    register_combinations(run.context, codes);
    run.qfk = join_ras(run.context);
}

Table join_ras(const Context& context) {
    YearFolder& folder = context.folder();
    const Table ras_cl = folder.read(u"ras_cl");
    Table codes =
        ras_cl.filter([](ConstRow code) { return !code[del_mark]; })
            .select(expense_code_parts + Columns{col::id, col::eco_st, col::eco_name, del_mark, col::show_flag});
    const auto parts = expense_classifiers(context.year());
    const bool has_kosgu = parts.back().code == col::eco_st;
    // In a year whose last classifier is not that of `eco_st`, the column is blanked, so that rows
    // differing only there merge in the sum below.
    if (!has_kosgu) codes.fill(col::eco_st, "");

    for (const ExpenseClassifier& part : parts) {
        const Lookup entries(folder.read(part.table, {.columns = {part.code, part.name}}), trimmed(part.code));
        for (Row code : codes) {
            const auto entry = entries.find({code[part.code].trimmed()});
            // A part found in its classifier takes the spelling there; one not found becomes
            // blank.
            code[part.code] = entry ? (*entry)[part.code] : QString();
            // The name comes from the last classifier alone. The test compares addresses, so
            // `part` must stay a reference into `parts`.
            if (&part == &parts.back()) code[col::eco_name] = entry ? (*entry)[part.name] : QString();
        }
    }
    if (!has_kosgu) name_codes_by_kind(folder, ras_cl);

    // No amounts are summed: this only leaves one row for each combination, as blanked parts can
    // make several rows alike.
    codes = codes.sum_by(expense_code_parts + Columns{col::eco_st}, {});
    codes.add_columns({integer_field(col::str428), text_field(col::str_num, 10), logical_field(col::calc_mark)});
    codes.fill(col::str428, vvsras);
    return codes;
}

void complete_classifiers(const Context& context, const Table& rows, const Columns& parts) {
    context.folder().transact([&](Transaction& change) {
        for (const ExpenseClassifier& part : expense_classifiers(context.year())) {
            if (!contains(parts, part.code)) continue;
            const Lookup known(change.read(part.table, {.columns = {part.code}}), trimmed(part.code));
            // Codes are compared trimmed and each is added once: with "020" known, rows of "010",
            // "010 ", "020" and "" add a single "010". A second call with the same rows adds
            // nothing.
            change.append(part.table, rows.select({part.code}).sum_by(trimmed(part.code)).filter([&](ConstRow row) {
                return !row[part.code].isEmpty() && !known.contains({row[part.code].trimmed()});
            }));
        }
    });
}

Key expense_key(ConstRow row) {
    // The order is administrator, section, article, kind; a lookup searched with this key must
    // list its columns in the same order, trimmed.
    return {row[col::ved].trimmed(), row[col::rasd].trimmed(), row[col::cst].trimmed(), row[col::vid].trimmed()};
}

}  // namespace zelmina

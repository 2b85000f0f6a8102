/*
 * Carries imported expense rows from raw codes to rows that the year's classifiers know. The
 * classifiers of the parts come from expense_classifiers() for the year, and `part_offers` is read
 * by the same index, so the two must stay in step. KnownParts answers for one classifier whether
 * it has a row's code. The preview reads the folder without changing it; accept_parts() and
 * admit_codes() write, each in a transaction of its own. The methods share no state but the
 * context and the rules.
 */
#include "reports/budget/execution/expense_import.h"

#include "app/codes.h"
#include "app/context.h"
#include "app/expense_codes.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/import_choices.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// In the order of expense_classifiers(). Sections and KOSGU are the official ones: no user adds to them.
constexpr struct {
    const char* caption;
    // One length serves three uses: which unknown codes get a box, which parts are blanked as
    // malformed, and how wide a part read from Криста is made.
    int length;
    bool read_only;
} part_offers[] = {{"Вкл. ГРБС", 3, false},
                   {"Вкл. Р,пр", 4, true},
                   {"Вкл. ЦСР", kolscst, false},
                   {"Вкл. ВР", 3, false},
                   {"Вкл. КОСГУ", 3, true}};

// A classifier, asked about the code in an imported row.
class KnownParts {
public:
    KnownParts(const YearFolder& folder, const ExpenseClassifier& part)
        : code_(part.code), entries_(folder.read(part.table), key()) {}

    // Codes are trimmed both here and in entry_of(), so padding on either side does not hide a
    // match.
    KeyOf key() const { return trimmed(code_); }
    std::optional<ConstRow> entry_of(ConstRow row) const { return entries_.find({row[code_].trimmed()}); }

    // Total lines have a mark in the place of a code.
    bool lacks(ConstRow row) const {
        // The marks are compared in lower case, so a capital X is a mark too and not an unknown
        // code.
        return !one_of(row[code_].trimmed().toLower(), u"", u"x", u"?") && !entry_of(row);
    }

private:
    // Must stay declared before `entries_`, whose initialiser calls key() and so reads this
    // member.
    TextColumn code_;
    Lookup entries_;
};

// Imported tables may come without the name columns; a missing one reads as an empty text.
QString imported_text(ConstRow row, const TextColumn& name) {
    return row.get(name).value_or(QString()).trimmed();
}

// Whether the row can name an article that has only its code for a name.
bool names_article(ConstRow row, ConstRow article) {
    // An article "A1" that is named "A1" can be named by a row whose name is "Roads", but not by a
    // row that only repeats "A1".
    const QString code = article[col::cst].trimmed();
    return one_of(article[col::st_name].trimmed(), u"", code) && !one_of(imported_text(row, col::st_name), u"", code);
}

void name_articles(Transaction& change, const Table& rows, const ExpenseImportRules& rules) {
    const KeyOf article_code = trimmed(col::cst);
    const Lookup imported(rows.filter(std::not_fn(equals(col::cst, ""))), article_code);
    const auto take_names = [&](Row article) {
        // Several rows may bring the same article. Once one of them has named it, names_article()
        // is false for the rest, so the first usable name stays.
        for (ConstRow row : imported.all(article_code(article))) {
            if (names_article(row, article) && (!rules.offers_article_names || is_accepted(row, col::cst))) {
                article[col::st_name] = imported_text(row, col::st_name);
            }
            // Compared after the name may have been taken above, so a row that has just named the
            // article counts as continuing its name.
            const bool continues_name =
                !rules.offers_article_names && imported_text(row, col::st_name) == article[col::st_name].trimmed();
            const QString second_line = imported_text(row, col::st_name1);
            // A second line replaces an existing one only under the same first line; otherwise it
            // would be joined to a name it does not belong to. An empty place is filled in either
            // case.
            if (!second_line.isEmpty() && (continues_name || is_blank(article[col::st_name1]))) {
                article[col::st_name1] = second_line;
            }
        }
    };
    change.update(u"statya", {.where = [&](ConstRow article) { return imported.contains(article_code(article)); }},
                  take_names);
}

}  // namespace

void ExpenseImport::offer_unknown_parts(ImportPreview& preview) const {
    const auto parts = expense_classifiers(context_.year());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const TextColumn& code = parts[i].code;
        const KnownParts known(context_.folder(), parts[i]);
        const auto is_new = [&](ConstRow row) {
            // The article is looked up only when names are offered, so for the other parts a code
            // is new just when the classifier lacks it.
            const auto article = rules_.offers_article_names && code == col::cst ? known.entry_of(row) : std::nullopt;
            return known.lacks(row) || (article && names_article(row, *article));
        };
        if (!preview.rows.any(is_new)) continue;
        offer_codes(preview, {code, part_offers[i].caption, part_offers[i].read_only}, [&](ConstRow row) {
            // An unknown kind "24" gets no box, as a kind has 3 characters, unless the rules offer
            // any length.
            return is_new(row) && (rules_.offers_any_length || row[code].trimmed().size() == part_offers[i].length);
        });
    }
}

void ExpenseImport::blank_malformed_parts(Table& rows) const {
    const auto parts = expense_classifiers(context_.year());
    // In the years when the last part is not KOSGU the loop below does not reach this column, so
    // it is cleared here.
    if (parts.back().code != col::eco_st) rows.fill(col::eco_st, "");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (Row row : rows) {
            using enum ExpenseImportRules::Crosses;
            QString digits = row[parts[i].code];
            const bool crossed = digits.contains(QChar(u'x'), Qt::CaseInsensitive);
            // For a kind, of length 3, "24x" stays as it is under `characters`, but is blanked
            // under the other two rules, as "24" is too short. "244x" becomes "244" under
            // `missing_digits` and is blanked under the others.
            if (rules_.crosses == missing_digits) digits.remove(QChar(u'x'), Qt::CaseInsensitive);
            digits = digits.trimmed();
            const bool is_code = digits.size() == part_offers[i].length && !(crossed && rules_.crosses == no_code);
            row[parts[i].code] = is_code ? digits : QString();
        }
    }
}

void ExpenseImport::number_lines(Table& rows) {
    for (Row row : rows) {
        // Rows that already stand on one of these two lines keep their number and their mark.
        if (one_of(int(row[col::str_num]), vvsras, vvsras45)) continue;
        // The administrator is not looked at: a row that has only `ved` filled is still a total
        // line.
        const bool is_line =
            std::ranges::all_of(row.key({col::rasd, col::cst, col::vid, col::eco_st}), &Value::is_empty);
        // Zeros are added on the right: "200" becomes 2000000 and "2001" becomes 2001000. An empty
        // or non-numeric code gives 0, and the row then falls to `vvsras`.
        const int line = row[col::schem_str].trimmed().leftJustified(7, u'0').toInt();
        row[col::calc_mark] = is_line;
        row[col::str_num] = !is_line ? vvsras + 1 : line != 0 ? line : vvsras;
    }
}

void ExpenseImport::accept_parts(const Table& rows) const {
    // Named articles that nobody was asked about come in with their names.
    const bool takes_all_articles =
        !rules_.offers_article_names && rows.has(col::st_name) && !has_code_offer(rows, col::cst);
    // One transaction covers the additions to all the classifiers and the article names.
    context_.folder().transact([&](Transaction& change) {
        for (const ExpenseClassifier& part : expense_classifiers(context_.year())) {
            const KnownParts known(context_.folder(), part);
            const Table accepted = rows.filter([&](ConstRow row) {
                return known.lacks(row) &&
                       (is_accepted(row, part.code) || (takes_all_articles && part.code == col::cst));
            });
            Table added{text_field(part.code, 254), text_field(part.name, 254)};
            // A code that comes in many rows is added once, under the name found in the row that
            // distinct() keeps.
            for (ConstRow row : accepted.distinct(known.key())) {
                const QString code = row[part.code].trimmed();
                const QString name = part.code == col::cst ? imported_text(row, col::st_name) : QString();
                added.append({{part.code, code}, {part.name, name.isEmpty() ? code : name}});
            }
            change.append(part.table, added);
        }
        if (rows.has(col::st_name)) name_articles(change, rows, rules_);
    });
}

Recoded ExpenseImport::admit_codes(const Table& rows, bool keeps_administrator) const {
    const auto parts = expense_classifiers(context_.year());
    // The administrator is replaced in this copy only. The caller gets its rows back with their
    // own, and the row index ties the two tables together.
    Table codes = rows;
    if (!keeps_administrator) set_administrator(codes, col::ved, "000");
    context_.folder().transact([&](Transaction& change) { add_to_ras_cl(change, codes, context_.year()); });

    const KeyOf whole_code = whole_expense_code(context_.year());
    // Read after the transaction, so that the codes just added are found; read earlier, it would
    // make their rows look inadmissible.
    const Lookup admitted(context_.folder().read(u"ras_cl"), whole_code);
    const KnownParts kinds(context_.folder(), parts.back());
    Recoded result{rows.structure(), rows.structure()};
    for (ConstRow row : rows) {
        const Key code = whole_code(codes[row.index()]);
        // A row with an empty part in its code is let through: it has no whole code to look for in
        // `ras_cl`.
        if (admitted.contains(code) || std::ranges::any_of(code, &Value::is_empty)) {
            result.rows.append(row);
        } else if (const auto kind = kinds.entry_of(row); !kind || is_detail(*kind)) {
            // Reached when the kind is unknown or is a detail. A row of a known total kind goes
            // into neither table, so nobody is told of it.
            result.dropped.append(row);
        }
    }
    return result;
}

Table ExpenseImport::of_detail_kinds(const Table& rows) const {
    const ExpenseClassifier& last_part = expense_classifiers(context_.year()).back();
    const KnownParts kinds(context_.folder(), last_part);
    Table details = rows.structure();
    for (ConstRow row : rows) {
        const auto kind = kinds.entry_of(row);
        // A row whose kind the classifier lacks is left out as well, without any report of it.
        if (kind && is_detail(*kind)) details.append(row)[col::eco_name] = (*kind)[last_part.name];
    }
    return details;
}

KristaMap expenses_krista_map() {
    using enum KristaColumn::Conversion;
    // The rows start with the number that number_lines() gives to code rows.
    KristaMap map{.columns = {{.to = col::str_num, .conversion = fixed, .fixed = vvsras + 1},
                              {.to = col::eco_st, .conversion = fixed, .fixed = QString()}},
                  .keeps_amounts = true};
    const RowTest has_kind = [](ConstRow row) { return !row.value(col::vid).is_empty(); };
    // `part_offers` is indexed by the parts of the code here, so its first entries must follow the
    // order of `expense_code_parts` too. The length makes up for zeros lost in numbers: a section
    // read as 104 becomes "0104".
    for (std::size_t i = 0; i < expense_code_parts.size(); ++i) {
        map.columns.push_back({.from = expense_code_parts[i],
                               .to = expense_code_parts[i],
                               .conversion = leading_zeros,
                               .length = part_offers[i].length,
                               .where = has_kind});
    }
    return map;
}

}  // namespace zelmina

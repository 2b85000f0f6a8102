/*
 * Checks expense codes against the year folder's classifiers and fills the directories with codes
 * met in the rows. One table lists the parts of a code with their classifiers, and
 * `expense_classifiers` cuts it to the parts that the year uses. The check, the whole-code key and
 * the additions to `ras_cl` loop over that span, so they agree on what a code consists of.
 * `dob_cst` stands apart and deals with target articles alone.
 */
#include "app/expense_codes.h"

#include "app/context.h"
#include "app/row_terms.h"
#include "storage/year_folder.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr TextColumn soo_erro{u"soo_erro"};

// `complaints` and both `ExpenseColumns` match this order by index. KOSGU must stay last, because
// the span for later years simply drops the tail: 2015 gives five parts, 2016 four.
constexpr ExpenseClassifier classifiers[] = {{u"ved_cl", col::ved, col::ved_name, IntColumn{u"ved_id"}},
                                             {u"rasdel", col::rasd, col::r_name, IntColumn{u"rasd_id"}},
                                             {u"statya", col::cst, col::st_name, IntColumn{u"cst_id"}},
                                             {u"vid_ras", col::vid, col::v_name, IntColumn{u"vid_id"}},
                                             {u"eco_cl", col::eco_st, col::eco_name, IntColumn{u"eco_id"}}};

constexpr struct {
    const char* caption;
    const char* hint;
} complaints[] = {{" Нет ведомств -", "См. код ГРБС"},
                  {" Нет РПр -", "См. код Р,Пр"},
                  {" Нет целевых статей -", "См. код ЦСР"},
                  {" Нет видов расходов -", "См. код ВР"},
                  {" Нет статей расходов -", "См. КОСГУ"}};

QStringList missing_codes(const Table& combinations, const TextColumn& part, const Lookup& known) {
    QStringList missing;
    for (ConstRow row : combinations) {
        const QString code = row[part].trimmed();
        if (!known.contains({code}) && !missing.contains(code) && !occurs(code, missing.join(u','))) missing << code;
    }
    return missing;
}

}  // namespace

std::span<const ExpenseClassifier> expense_classifiers(int year) {
    return {classifiers, year < 2016 ? 5u : 4u};
}

KeyOf whole_expense_code(int year) {
    // The lambda keeps a copy of the span, which points into the static table, so the key function
    // may outlive this call.
    return [parts = expense_classifiers(year)](ConstRow row) {
        Key code;
        for (const ExpenseClassifier& part : parts) code.push_back(row[part.code].trimmed());
        return code;
    };
}

void PROV_KODRAS(const Context& context, const Table& rows, const ExpenseColumns& code, const QString& title,
                 Table* marked) {
    const Columns order{code[1], code[0], code[2], code[3], code[4]};
    const Table combinations = rows.select(order)
                                   .filter([&](ConstRow row) { return !is_blank(row[code[1]]); })
                                   .distinct(order)
                                   .sorted_by(order);

    QString lines;
    const auto parts = expense_classifiers(context.year());
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const ExpenseClassifier& classifier = parts[part];
        const Lookup known(context.folder().read(classifier.table, {.columns = {classifier.code}}),
                           trimmed(classifier.code));
        const QStringList missing = missing_codes(combinations, code[part], known);
        if (missing.isEmpty()) continue;

        // Missing kinds 244 and 999 give the line " Нет видов расходов -244,999".
        const QString listed = missing.join(u',');
        lines += complaints[part].caption + listed + u'\n';
        if (!marked) continue;
        // `marked` is searched by its debit and credit columns, whatever `code` names. A later
        // part overwrites the hint of an earlier one, so a row whose section and kind of expense
        // are both unknown ends with "См. код ВР".
        marked->update(
            [&](ConstRow row) {
                return occurs(row[debit_code[part]].trimmed(), listed) ||
                       occurs(row[credit_code[part]].trimmed(), listed);
            },
            [&](Row row) { row[soo_erro] = complaints[part].hint; });
    }
    if (!lines.isEmpty()) context.dialogs().inform({(title.isEmpty() ? title : title + u'\n') + lines, "Внимание!"});
}

void add_to_ras_cl(Transaction& change, const Table& rows, int year, bool shown) {
    const auto parts = expense_classifiers(year);
    const KeyOf whole_code = whole_expense_code(year);
    const Lookup present(change.read(u"ras_cl"), whole_code);
    Table added = present.table().structure();
    for (ConstRow row : rows.distinct(whole_code)) {
        if (present.contains(whole_code(row))) continue;
        const Row code = added.append();
        for (const ExpenseClassifier& part : parts) code[part.code] = row[part.code].trimmed();
    }

    for (const ExpenseClassifier& part : parts) {
        const bool is_last = &part == &parts.back();
        const Lookup known(change.read(part.table), trimmed(part.code));
        // Codes with an unknown part must go before the ids are filled in, since the next loop
        // dereferences what it finds. The test for a total concerns the last part alone: the kind
        // of expense from 2016, KOSGU before.
        added.erase_if([&](ConstRow code) {
            const auto entry = known.find({code[part.code]});
            return !entry || (is_last && (*entry)[col::calc_mark]);
        });
        for (Row code : added) {
            const ConstRow entry = *known.find({code[part.code]});
            code[part.ras_cl_id] = entry[col::id];
            // The name goes to `eco_name` whichever part is last, so from 2016 that column gets
            // the name of the kind of expense.
            if (is_last) code[col::eco_name] = entry[part.name];
        }
    }
    if (shown && added.has(col::show_flag)) added.fill(col::show_flag, true);
    change.append(u"ras_cl", added);
}

void dob_cst(YearFolder& folder, const Table& rows) {
    // Named rows first, so that a code gets a name if any of its rows has one.
    const Lookup given(rows.select({col::cst, col::st_name})
                           .sorted_by([](ConstRow row) { return is_blank(row[col::st_name]); })
                           .distinct(trimmed(col::cst))
                           .sorted_by({col::cst}),
                       trimmed(col::cst));
    folder.transact([&](Transaction& change) {
        // Read before the update, which changes names but no codes, so the set is still right for
        // the append below.
        const Lookup known(change.read(u"statya", {.columns = {col::cst}}), trimmed(col::cst));
        const auto given_row = [&](ConstRow article) { return given.find({article[col::cst].trimmed()}); };
        change.update(
            u"statya",
            {.where = [&](ConstRow article) { return is_blank(article[col::st_name]) && given_row(article); }},
            [&](Row article) { article[col::st_name] = (*given_row(article))[col::st_name]; });
        change.append(u"statya",
                      given.table().filter([&](ConstRow row) { return !known.contains({row[col::cst].trimmed()}); }));
    });
}

}  // namespace zelmina

// The preliminary checks of the institutions' forms (instruction 33n): relations that their formulas cannot
// express, between the sections of a form, its columns, or two forms of the same institution.

#include "calc/reporting_threshold.h"
#include "control/checks/each_check.h"
#include "control/last_year_side.h"

namespace zelmina::checks {
namespace {

// Both columns are filled by with_kinds from a row's organisation. Tables built in these checks
// carry them only after that call, so a list or key that names the kind needs with_kinds to run
// first.
const TextColumn vbd{u"vbd"}, kind_column{u"plat_mark"};
// The numbers of an object of 0503790: at the reporting date, and before it was received.
const TextColumn object_now{u"c6"}, object_before{u"c7"};

// The kind of support of a row's organisation, as the lists show it ("ВФО"), and its digit.
QString kind_of(const ControlRun& run, ConstRow row) {
    // The directory may not know the organisation. Such a row gets an empty kind and stays in its
    // list instead of stopping the check.
    const Organisation* one = run.directory.find(row[col::org_id]);
    return one ? one->plat_mark.trimmed() : QString();
}

// Adds the two kind columns where they are lacking and writes them on each row, over whatever was
// there. The rows must still carry col::org_id, which is why the tallies by organisation keep it
// in their key. The table goes in and comes out by value, so the call can wrap a filter or a sum
// directly.
Table with_kinds(const ControlRun& run, Table rows) {
    if (!rows.has(kind_column)) rows.add_column(text_field(kind_column, 10));
    if (!rows.has(vbd)) rows.add_column(text_field(vbd, 1));
    for (Row row : rows) {
        row[kind_column] = kind_of(run, row);
        // The digit is looked up from the kind written one line above, so these two assignments
        // can't be swapped.
        row[vbd] = run.kinds.vbd(row[kind_column]);
    }
    return rows;
}

ListedColumn kind_listed() {
    return {kind_column, "ВФО"};
}

}  // namespace

bool idle_debts_769_are_overdue(ControlRun& run) {
    // Positions in slice count from 1, so this looks at the second character of the account code:
    // "040120000" is left out, "020531000" stays if is_idle_debt accepts it.
    const Table idle = with_kinds(run, details_of_all_kinds(run, u"g_769").filter([](ConstRow row) {
        return is_idle_debt(row) && slice(row[col::kod], 2, 1) != u"4";
    }));
    if (idle.empty()) return true;

    // Sorting comes before the codes are rewritten, so the order follows the debit or credit mark
    // and the code as saved, not the text put together below.
    Table found = idle.sorted_by({dk, col::kod, kodbk});
    // The first character of the code gives way to the digit of the kind, and the mark from dk is
    // added at the end. With digit "4" and mark "к", "030221000" becomes "430221000_к".
    for (Row row : found) row[col::kod] = row[vbd] + slice(row[col::kod], 2, 8) + u'_' + row[dk].trimmed();
    return report_idle_debts(run, found.select({col::kod, kodbk, c(2), c(55), c(77), c(9), c(11), vbd}), "769");
}

// Operations without cash need an explanation.
bool non_cash_737_explained(ControlRun& run) {
    const Table found =
        with_kinds(run, run.tables.saved(u"k_737", run.strid0).filter([](ConstRow row) { return row[c(8)] != 0; }));
    const QString says = "В ф.0503737 обнаружено операции по некаccовым операциям, требуются пояснения";
    return report(run, found,
                  {.title = says,
                   .columns = {kind_listed(),
                               {col::str_num, "Код строки"},
                               {TextColumn(u"str_kod"), "Код аналитики"},
                               {c(8), "гр.8 Некассовые оп."}},
                   .message = says});
}

// The parts of a debt never exceed the debt.
bool columns_769_agree(ControlRun& run) {
    // The kinds are added once to the whole table, so each of the filtered lists below already has
    // the column that kind_listed shows.
    const Table rows = with_kinds(run, details_of_all_kinds(run, u"g_769"));
    struct Relation {
        int whole, part;
        QString whole_caption, part_caption, title;
    };
    // Each entry pairs a column with one that must not exceed it: 9 with 10 and 11 at the end of
    // the period, 2 with 3 and 4 at its beginning. The numbers serve for both the test and the
    // listed columns, so a new relation needs only an entry here.
    const std::vector<Relation> relations{
        {9, 10, "гр.9 ост.на конец", "гр.10 в тч долгосрочная",
         "В ф.0503769 обнаружено несоответствие по колонкам (гр.9>=гр.10), требуются пояснения"},
        {9, 11, "гр.9 ост.на конец", "гр.11 в тч просроченная",
         "В ф.0503769 обнаружено несоответствие по колонкам (гр.9>=гр.11), требуются пояснения"},
        {2, 3, "гр.2 ост.на начало", "гр.3 в тч долгосрочная",
         "В ф.0503769 обнаружено несоответствие по колонкам (гр.2>=гр.3), требуются пояснения"},
        {2, 4, "гр.2 ост.на начало", "гр.4 в тч просроченная",
         "В ф.0503769 обнаружено несоответствие по колонкам (гр.2>=гр.4), требуются пояснения"},
    };
    std::vector<Listing> listings;
    for (const Relation& relation : relations) {
        // Equality is allowed: 100.00 in both columns passes, while a part of 100.01 against a
        // whole of 100.00 is listed.
        Table found = rows.filter([&](ConstRow row) { return row[c(relation.part)] > row[c(relation.whole)]; });
        if (found.empty()) continue;
        listings.push_back({relation.title,
                            std::move(found),
                            {kind_listed(),
                             {col::kod, "Код счета"},
                             {kodbk, "Код БК"},
                             {c(relation.whole), relation.whole_caption},
                             {c(relation.part), relation.part_caption}}});
    }
    if (listings.empty()) return true;
    // All the broken relations go into one finding, so the user gets a single message with several
    // lists. The first list is the main one and the rest follow as further listings. Taking
    // front() relies on the return above for an empty vector.
    Finding finding{.message = "В ф.0503769 обнаружено несоответствие по колонкам, требуются пояснения",
                    .listing = listings.front()};
    // With a single listing this range is empty, and the finding simply has no further lists.
    finding.further_listings.assign(listings.begin() + 1, listings.end());
    return run.report(std::move(finding));
}

// Accounts that the chart no longer has, each once, in the order of their codes as 0503169 names them.
bool accounts_769_are_current(ControlRun& run) {
    // The entries have five characters because they are compared with characters 2 to 6 of the
    // account code, past its first one: "020541000" gives "20541".
    static const QStringList outdated{"20541", "20582", "20691", "20930", "20983", "30291"};
    // The columns in which an amount makes an outdated account matter: 2 to 14, and also 55 and
    // 77, which lie outside that range.
    Columns amounts = c_range(2, 14);
    amounts.insert(amounts.end(), {c(55), c(77)});
    const Table rows = details_of_all_kinds(run, u"g_769").filter([&](ConstRow row) {
        // get yields an optional, so a row with no section at all does not equal 0 and is left
        // out, just as one of another section is.
        return row.get(col::rasdel) == 0 && outdated.contains(slice(row[col::kod], 2, 5)) &&
               holds_amounts(amounts)(row);
    });
    // Whole codes are collected, not the five characters tested above, so two accounts of one
    // outdated group are both named in the message.
    const CodeSet accounts = codes_of(rows, [](ConstRow row) { return row[col::kod].trimmed(); });
    const QStringList found(accounts.begin(), accounts.end());
    if (found.isEmpty()) return true;
    const QString message = "В ф.0503769 обнаружены устаревшие коды счетов: " + found.join(u',');
    // The export only tells of them.
    if (run.request.caller != ControlCaller::export_window) return run.report({message});
    // After the dialog the check returns true, so on export outdated accounts do not make it fail.
    // Other callers get the result of run.report instead.
    run.context.dialogs().inform({.text = message, .title = "Внимание!"});
    return true;
}

namespace {

const AmountColumn otkl1{u"otkl1"};
// Of the lines of 0503738 as its checks list them: the section, "1" to "3", and the code or line.
const TextColumn shown_section{u"rasdel_t"}, shown_code{u"kod_t"};
// These are built from kind_column, so they must stay below its definition: objects of one source
// file are initialised in the order in which they are written.
const ListedColumn kind_of_row{kind_column, "ВФО"}, section_listed{col::rasdel, "Раздел"},
    code_listed{col::kod, "Код БК"};

// A budget code of which only its last three characters, the kind of expense, count.
QString by_expense_kind(QStringView kind) {
    // Seventeen zeros and three characters give the usual twenty of a budget code: "244" becomes
    // "00000000000000000244". Rows that differ only in the earlier parts of their codes thus fall
    // under one key and are added together.
    return QString(17, u'0') + kind.trimmed().toString();
}

// A source code without its administrator.
QString source_without_administrator(ConstRow row) {
    // The first three characters are replaced by zeros and the other seventeen kept, so the length
    // stays at twenty: "12311301991010000130" becomes "00011301991010000130".
    return u"000"_s + slice(row[col::kod], 4, 17);
}

// 0503738 against a section of 0503775, by organisation, part and code.
struct AgainstObligations {
    int section;  // of 0503775
    int column;   // of 0503738
    QString page, title, message;
};

// Puts both forms into one tally, where c(3) gathers column 2 of 0503775 and c(30) the chosen
// column of 0503738. Rows with equal keys are summed before the comparison, so amounts may be
// split differently between the rows of the two forms.
bool obligations_738_equal_775(ControlRun& run, const AgainstObligations& against) {
    Tally sides({integer_field(col::org_id), integer_field(col::rasdel), code_field(col::kod)}, {c(3), c(30)});
    // The section number picks the table: 1 gives "g1_775". In the pairs of columns the tally's
    // own column comes first and the source column second.
    sides.add(details_of_all_kinds(run, u"g%1_775"_s.arg(against.section)), {{c(3), c(2)}}, [](ConstRow row) {
        return Key{row[col::org_id], row[col::rasdel], by_expense_kind(slice(row[kodbk], 18, 3))};
    });
    // The section is fixed at 2 for expenses here and at 3 for sources below, to meet the section
    // read from the rows of 0503775. These are not the numbers that lines_of_738 shows in its
    // lists.
    sides.add(details_of_all_kinds(run, u"kras_738"), {{c(30), c(against.column)}}, [](ConstRow row) {
        return Key{row[col::org_id], 2, by_expense_kind(row[col::vid])};
    });
    sides.add(details_of_all_kinds(run, u"kist_738"), {{c(30), c(against.column)}}, [](ConstRow row) {
        return Key{row[col::org_id], 3, source_without_administrator(row)};
    });
    const QString part = QString::number(against.section), column = QString::number(against.column);
    // Kinds are added after the summing, because the sums hold only the key and the amounts. The
    // organisation in the key is what lets each kind be found.
    return report(run, with_kinds(run, deviating(sides.sums(), {{otkl, c(3), c(30)}})),
                  {.page = against.page,
                   .title = against.title,
                   .columns = {kind_of_row,
                               section_listed,
                               code_listed,
                               {c(30), "ф.0503738 гр." + column},
                               {c(3), "ф.0503775." + part + " гр.2"},
                               {otkl, "Отклонение (738." + column + "=775." + part + ".2)"}},
                   .message = against.message});
}

// The rows of the three sections of 0503738 side by side, under the code that the lists show.
Table lines_of_738(ControlRun& run, bool with_sections_2_and_3) {
    // The kind columns are not declared here, as with_kinds adds them at the end. The four parts
    // of the expense code stand apart from shown_code because one relation in columns_738_agree
    // lists them separately.
    Table lines{integer_field(col::org_id), text_field(shown_section, 1), text_field(shown_code, 60),
                text_field(col::ved, 3),    text_field(col::rasd, 4),     text_field(col::cst, 10),
                text_field(col::vid, 3)};
    const Columns amounts = c_range(4, 11);
    for (const ColumnName& amount : amounts) lines.add_column(amount_field(amount));
    // The sections differ only in how a row's code is made, so that is passed in as a function.
    // The amounts are copied under the same column names for each section.
    const auto add = [&](const Table& rows, const QString& section, const std::function<QString(ConstRow)>& code) {
        for (ConstRow source : rows) {
            Row line = lines.append();
            line[col::org_id] = source[col::org_id];
            line[shown_section] = section;
            line[shown_code] = code(source);
            // Only the expense rows are asked for these columns. On the lines of the other
            // sections they stay as append left them.
            if (section == u"1") line.assign(source, {col::ved, col::rasd, col::cst, col::vid});
            line.assign(source, amounts);
        }
    };
    add(details_of_all_kinds(run, u"kras_738"), "1", spaced_expense_code);
    if (with_sections_2_and_3) {
        add(details_of_all_kinds(run, u"kist_738"), "2", [](ConstRow row) { return row[col::kod]; });
        // Section 3 is read from the saved form of run.strid0, unlike the two sections above. Its
        // line code is trimmed, so that columns_738_agree can compare it with "911".
        add(run.tables.saved(u"k_738", run.strid0), "3", [](ConstRow row) { return row[str_voc].trimmed(); });
    }
    return with_kinds(run, lines);
}

}  // namespace

// The values follow the order of the fields of AgainstObligations: first the section of 0503775,
// then the column of 0503738. Both are int, so swapping them would still compile.
bool unexecuted_738_equal_775_1(ControlRun& run) {
    return obligations_738_equal_775(run, {1, 10, "q7751738", "Обнаружено расхождение в ф.0503738 и 0503775.1",
                                           "Обнаружено расхождение в отчетах 0503738 и 0503775.1 "});
}

bool unpaid_738_equal_775_2(ControlRun& run) {
    return obligations_738_equal_775(run, {2, 11, "q7750738", "Обнаружено расхождение в ф.0503738 и 0503775.2",
                                           "Обнаружено расхождение в отчетах 0503738 и 0503775.2 "});
}

// What was taken above the plan is at most what 0503775.3 lists as excess obligations.
bool excess_738_within_775_3(ControlRun& run) {
    // Three amounts are kept for each key: c(4) is what 0503775.3 lists, c(20) what was taken and
    // c(50) what was planned.
    Tally sides({integer_field(col::org_id), integer_field(col::rasdel), code_field(col::kod)}, {c(4), c(20), c(50)});
    sides.add(details_of_all_kinds(run, u"g3_775"), {{c(4), c(2)}}, [](ConstRow row) {
        return Key{row[col::org_id], row[col::rasdel], by_expense_kind(slice(row[kodbk], 18, 3))};
    });
    // Lines are tested before they are summed, so a line below its plan can't hide one above it.
    // With 120 taken of 100 and 50 taken of 80 under one key, only the first counts and the excess
    // is 20; all together they would give 170 against 180 and no excess.
    const auto in_excess = [](ConstRow row) { return row[c(6)] > row[c(4)]; };
    const Terms taken{{c(20), c(6)}, {c(50), c(4)}};
    sides.add(details_of_all_kinds(run, u"kras_738").filter(in_excess), taken, [](ConstRow row) {
        return Key{row[col::org_id], 2, by_expense_kind(row[col::vid])};
    });
    sides.add(details_of_all_kinds(run, u"kist_738").filter(in_excess), taken, [](ConstRow row) {
        return Key{row[col::org_id], 3, source_without_administrator(row)};
    });
    Table found = sides.sums();
    found.add_column(amount_field(otkl1));
    for (Row row : found) {
        const Decimal excess = row[c(20)] - row[c(50)];
        // A positive excess that differs from c(4) leaves c(4) minus the excess: 120 taken of 100
        // against 15 listed gives 15 - 20 = -5. A key without excess, such as one found only in
        // 0503775.3, gets 0 and is dropped by the filter below.
        row[otkl1] = excess > 0 && excess != row[c(4)] ? row[c(4)] - excess : Decimal(0);
    }
    return report(run, with_kinds(run, found.filter(holds_amounts({otkl1}))),
                  {.page = "q7753738",
                   .title = "Обнаружено расхождение в ф.0503738 и 0503775.3",
                   .columns = {kind_of_row,
                               section_listed,
                               code_listed,
                               {c(20), "ф.0503738 гр.6"},
                               {c(50), "ф.0503738 гр.4"},
                               {c(4), "ф.0503775.3 гр.2"},
                               {otkl1, "Отклонение (738.(6-4)<=775.2)"}},
                   .message = "Обнаружено расхождение в отчетах 0503738 и 0503775.3  "});
}

bool tendered_738_equal_775_4(ControlRun& run) {
    // The section is not part of this key, unlike in obligations_738_equal_775, so equal codes of
    // one organisation are added together whichever section they come from.
    Tally sides({integer_field(col::org_id), code_field(col::kod)}, {c(3), c(30)});
    sides.add(details_of_all_kinds(run, u"g4_775"), {c(3)}, [](ConstRow row) {
        // Takes the last three characters of the trimmed code wherever they stand, and not
        // positions 18 to 20 as the other comparisons with 0503775 do.
        return Key{row[col::org_id], by_expense_kind(row[kodbk].trimmed().right(3))};
    });
    sides.add(details_of_all_kinds(run, u"kras_738"), {{c(30), c(7)}}, [](ConstRow row) {
        return Key{row[col::org_id],
                   u"000"_s + row[col::rasd].trimmed() + row[col::cst].trimmed() + row[col::vid].trimmed()};
    });
    sides.add(details_of_all_kinds(run, u"kist_738"), {{c(30), c(7)}}, [](ConstRow row) {
        return Key{row[col::org_id], row[col::kod]};
    });
    return report(run, with_kinds(run, deviating(sides.sums(), {{otkl, c(3), c(30)}})),
                  {.page = "q7754738",
                   .title = "Обнаружено расхождение в ф.0503738 и 0503775.4",
                   .columns = {kind_of_row,
                               code_listed,
                               {c(30), "ф.0503738 гр.7"},
                               {c(3), "ф.0503775.4 гр.3"},
                               {otkl, "Отклонение (738.7=775.4.3)"}},
                   .message = "Обнаружено расхождение в отчетах 0503738 и 0503775.4 "});
}

// The loans of sections 1 and 2 of 0503772 are those that section 3 itemises.
bool sections_772_agree(ControlRun& run) {
    Tally sides({code_field(col::chet), code_field(col::kod)}, {c(2), c(3), c(20), c(30)});
    const auto below = [](int section) {
        // A row without a section counts as 0 and so belongs to the sections below 3; its amounts
        // are not lost from the comparison.
        return [section](ConstRow row) { return row.get(rasdeln).value_or(0) < section; };
    };
    // No key function is given, so the rows are grouped by their own account and code columns. The
    // organisation is not needed, since both tables are read for run.strid0 alone.
    sides.add(run.tables.saved(u"g_772", run.strid0).filter(below(3)), {c(2), c(3)});
    sides.add(run.tables.saved(u"g3_772", run.strid0).filter(equals(rasdeln, 3)), {{c(20), c(5)}, {c(30), c(6)}});
    // Two pairs are compared in one pass, column 2 with 5 and column 3 with 6, each with a
    // deviation column of its own, so that one list can show both.
    return report(run, deviating(sides.sums(), {{otkl, c(2), c(20)}, {otkl1, c(3), c(30)}}),
                  {.page = "q772_772",
                   .title = "Обнаружено расхождение в ф.0503772",
                   .columns = {{col::chet, "Код счета"},
                               code_listed,
                               {c(2), "Раздел 1,2. Гр.2"},
                               {c(20), "Раздел 3.Гр.5"},
                               {c(3), "Раздел 1,2. Гр.3"},
                               {c(30), "Раздел 3.Гр.6"}},
                   .message = "В отчете ф.772 обнаружено расхождение "});
}

// Relations between the columns of 0503738 that hold on every line, each with a list of its own.
bool columns_738_agree(ControlRun& run) {
    const std::vector<ListedColumn> common{kind_of_row, {shown_section, "Раздел"}, {shown_code, "Код БК / строки"}};
    // The relations below hold pointers to these two tables, which therefore have to live until
    // the last report is made.
    const Table expenses = lines_of_738(run, false), all = lines_of_738(run, true);
    const auto not_911 = [](ConstRow row) { return !(row[shown_section] == u"3" && row[shown_code] == u"911"); };
    const ListedColumn planned{c(4), "Гр.4 Утверждено"}, taken{c(6), "Гр.6 Принятые об-ва"};
    const QString expense_message = "В отчете ф.738 (расходы) обнаружено несоответствие между колонками ";
    const QString explained = "В отчете ф.738 обнаружено несоответствие между колонками, требуется пояснение";
    struct Relation {
        const Table* lines;
        RowTest is_broken;
        std::vector<ListedColumn> columns;
        QString title, message;
    };
    const std::vector<Relation> relations{
        {&expenses,
         [](ConstRow row) { return row[c(6)] < row[c(7)]; },
         {kind_of_row,
          {col::ved, "ГРБС"},
          {col::rasd, "РПР"},
          {col::cst, "ЦСР"},
          {col::vid, "ВР"},
          taken,
          {c(7), "Гр.7 Из них конк.спос."}},
         "Обнаружено несоответствие в ф.0503738 между колонками (гр.6>=гр.7)",
         expense_message},
        {&all,
         [](ConstRow row) { return row[c(11)] < 0; },
         {{c(8), "Гр.8 Принятые денеж. об-ва"}, {c(9), "Гр.9 исполнено"}, {c(11), "Гр.11 Не исполнено денеж.об."}},
         "Обнаружено несоответствие в ф.0503738 между колонками (гр.11>=0 (гр.8>=гр.9), требуется пояснение",
         expense_message},
        {&all,
         [](ConstRow row) { return row[c(10)] < 0; },
         {taken, {c(9), "Гр.9 исполнено"}, {c(10), "Гр.10 Не исполнено принятых об."}},
         "Обнаружено несоответствие в ф.0503738 между колонками (гр.10>=0 (гр.6>=гр.9)), требуется пояснение",
         expense_message},
        {&all,
         [&](ConstRow row) { return row[c(6)] > row[c(4)] && not_911(row); },
         {planned, taken},
         "Обнаружено несоответствие в ф.0503738 между колонками (гр.4>=гр.6), требуется пояснение",
         explained},
        {&all,
         [&](ConstRow row) { return row[c(8)] > row[c(6)] && not_911(row); },
         {taken, {c(8), "Гр.8 Денежные об-ва"}},
         "Обнаружено несоответствие в ф.0503738 между колонками (гр.6>=гр.8), требуется пояснение",
         explained},
    };
    // all_of stops at the first relation whose report returns false, so the order of the entries
    // decides which finding comes first and whether the later ones are looked at.
    return std::ranges::all_of(relations, [&](const Relation& relation) {
        std::vector<ListedColumn> columns = relation.columns;
        // The first relation lists the kind and the parts of the code itself; the others get the
        // common columns put in front. It is recognised by its address, so it must stay first in
        // the vector, and the lambda must take the relation by reference: a copy would have
        // another address.
        if (&relation != &relations.front()) columns.insert(columns.begin(), common.begin(), common.end());
        return report(run, relation.lines->filter(relation.is_broken),
                      {.title = relation.title, .columns = columns, .message = relation.message});
    });
}

// The monetary obligations that 0503738 leaves unpaid are the expense creditors of 0503769, kind by kind. Differences
// that cancel over all the kinds are not reported.
bool unpaid_738_equal_creditors_769(ControlRun& run) {
    // Column 11 of 0503738 is gathered under a name of its own, to stand beside column 9 of
    // 0503769 in the same row.
    const AmountColumn c12{u"c12"};
    Tally sides({code_field(kind_column), code_field(col::kod)}, {c12, c(9)});
    const auto of_kind = [](const QString& code) {
        return [code](ConstRow row) { return Key{row[kind_column], code}; };
    };
    const auto unpaid = [](ConstRow row) { return row[c(11)] != 0; };
    // The kind is part of the key, so with_kinds has to run before the rows are added, and not on
    // the sums as in the other comparisons.
    sides.add(with_kinds(run, details_of_all_kinds(run, u"kras_738").filter(unpaid)), {{c12, c(11)}}, [](ConstRow row) {
        return Key{row[kind_column], spaced_expense_code(row)};
    });
    sides.add(with_kinds(run, run.tables.saved(u"k_738", run.strid0).filter([&](ConstRow row) {
                  return row[str_voc].trimmed() == u"910" && unpaid(row);
              })),
              {{c12, c(11)}}, of_kind("738.3 стр.910"));
    // Only credit rows of section 2 with a balance in column 9 count, and accounts with "401" in
    // characters 2 to 4 are left out.
    const Table creditors = details_of_all_kinds(run, u"g_769").filter([](ConstRow row) {
        return row[dk].trimmed() == u"к" && row.get(rasdell) == 2 && row[c(9)] != 0 &&
               slice(row[col::kod], 2, 3) != u"401";
    });
    sides.add(with_kinds(run, creditors), {c(9)}, [](ConstRow row) {
        const QString code = row[kodbk];
        // Characters 4 to 7 of the budget code are replaced by zeros: "12307020000000000244"
        // becomes "123 0000 0000000000 244". Creditors that differ only there are added together.
        // The two forms meet in one row only where these texts are equal, spaces included.
        return Key{row[kind_column], slice(code, 1, 3) + " 0000 " + slice(code, 8, 10) + u' ' + slice(code, 18, 3)};
    });
    Table rows = sides.sums();
    rows.add_column(logical_field(col::calc_mark));
    // The totals are taken before they are appended, otherwise they would count themselves. They
    // then get the code and mark columns, so that they can join the rows they sum up.
    Table totals = rows.sum_by({kind_column}, {c12, c(9)});
    totals.add_column(text_field(col::kod, 60));
    totals.add_column(logical_field(col::calc_mark));
    totals.fill(col::kod, "Всего");
    totals.fill(col::calc_mark, true);
    rows.append(totals);
    rows = deviating(rows.sorted_by({kind_column, col::kod}), {{otkl, c12, c(9)}});
    // The sum takes in the totals as well, which counts each deviation twice but does not change
    // whether it is zero. Deviations of 5 and -5 pass; 10 and -4 give 6, with the total 12, and
    // are reported.
    if (rows.sum(otkl).is_zero()) return true;
    return report(
        run, rows,
        {.page = "q769_738",
         .title = "Обнаружено расхождение в ф.0503738 и ф.0503769 ",
         .columns =
             {kind_of_row, code_listed, {c(9), "ф.0503769 гр.9"}, {c12, "ф.0503738 гр.11"}, {otkl, "Отклонение"}},
         .message = "В отчетах ф.738 и 769 обнаружено расхождение "});
}

// The overdue debts of section 1 of 0503769 are those that section 2 itemises, where they are above the threshold.
bool sections_769_agree(ControlRun& run) {
    const Table& scheme = run.tables.whole(u"templ769");
    const auto has_codes = [&](int part) { return scheme.first(FlagColumn(u"voc_bk"), equals(rasdeln, part)) == true; };
    // Budget codes are compared only if the template has them in both sections. Otherwise both
    // sides get the same twenty zeros and the rows are matched by account alone, since a section
    // without codes could not match one that has them. A flag missing from the template counts as
    // no.
    const auto key = [by_codes = has_codes(1) && has_codes(2)](ConstRow row) {
        return Key{row[col::kod].trimmed(), by_codes ? row[kodbk] : QString(20, u'0')};
    };
    Tally parts({code_field(col::kod), code_field(kodbk)}, {c(3), c(30)});
    parts.add(details_of_all_kinds(run, u"g_769").filter(equals(rasdeln, 1)), {{c(3), c(11)}}, key);
    parts.add(details_of_all_kinds(run, u"g2_769").filter(equals(rasdeln, 2)), {{c(30), c(2)}}, key);
    Table rows = parts.sums();
    const ReportingThreshold threshold = ReportingThreshold::of(run.context, scheme.filter(equals(rasdeln, 2)));
    // The threshold is applied to the summed amount of section 2 and not to its single rows, so it
    // must come after the sums: several small rows of one account are judged together.
    rows.erase_if([&](ConstRow row) { return threshold.leaves_out(row[c(30)]); });
    return report(
        run, rows.filter([](ConstRow row) { return row[c(3)] != row[c(30)]; }),
        {.page = "q769_769",
         .title = "Обнаружено расхождение в ф.0503769",
         .columns = {{col::kod, "Код счета"}, {kodbk, "Код БК"}, {c(3), "Раздел 1.Гр.11"}, {c(30), "Раздел 2.Гр.2"}},
         .message = "В отчете ф.769 обнаружено расхождение "});
}

// The result is true whatever was removed, so this step does not make the control fail.
bool remove_ownerless_institution_rows(ControlRun& run) {
    remove_ownerless_rows(run, {"g_768", "g_769", "g_772", "g_776"});
    return true;
}

bool objects_790_open_as_closed(ControlRun& run) {
    const LastYearSide& last = *run.last_year;
    const std::set<int> base(run.strid.begin(), run.strid.end());
    // Calculated rows are skipped, as they would count the objects' amounts again, and so are rows
    // without a name, which name no object.
    const auto of_objects = [](ConstRow row) { return !row[col::calc_mark] && !row[col::k_name].trimmed().isEmpty(); };
    const Table now = run.tables.saved(u"k_790", run.strid).filter(of_objects);
    // An organisation may have had another id last year, so its id is mapped to this year's before
    // it is looked up among the organisations of the run.
    const Table december = last.tables.saved(u"k_790").filter([&](ConstRow row) {
        return row[col::month_n] == 12 && of_objects(row) && base.contains(last.map.this_years(row[col::org_id]));
    });
    // Objects are told apart by their whole names, which a code's width would cut and so add together.
    const int name_width = std::max(now.field(col::k_name).width, december.field(col::k_name).width);
    const Fields key{code_field(col::str_num), text_field(col::k_name, name_width), code_field(TextColumn(u"inn3")),
                     code_field(object_now), code_field(object_before)};
    const Columns amounts{c(17), c(20)};
    Tally objects(key, amounts);
    // Both years go through the same function, and the texts are trimmed so that padding alone
    // can't split an object in two.
    const auto key_of = [](ConstRow row) {
        return Key{line_number(row), row[col::k_name].trimmed(), row[TextColumn(u"inn3")].trimmed(),
                   row[object_now].trimmed(), row[object_before].trimmed()};
    };
    objects.add(now, {c(17)}, key_of);
    objects.add(december, {c(20)}, key_of);
    Table found = deviating(objects.sums(), {{otkl, c(20), c(17)}});
    // The key holds the line code as line_number gives it, so the printed codes are put back from
    // the two source tables once the matching is done.
    show_printed_line_codes(found, {&now, &december});
    const QString this_year = QString::number(run.context.year()), last_year = QString::number(run.context.year() - 1);
    return report(run, found,
                  {.page = "q790_790",
                   .title = "Обнаружено расхождение в ф.0503790 с прошлым годом",
                   .columns = {{col::str_num, "2.Код строки"},
                               {col::k_name, "1.Наименование показателя"},
                               {TextColumn(u"inn3"), "3.ИНН учреждения"},
                               {object_now, "6.Номер объекта на отч.дату"},
                               {object_before, "7.Номер объекта до поступления"},
                               {c(17), "Гр.17 " + this_year + " г."},
                               {c(20), "Гр.20 " + last_year + " г."},
                               {otkl, "Отклонение"}},
                   .message = "В отчете ф.790 обнаружено расхождение"});
}

}  // namespace zelmina::checks

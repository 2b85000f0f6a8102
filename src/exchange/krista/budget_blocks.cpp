// The budget's forms: the closing certificate, the results, the balances, the obligations, the targeted funds,
// the cash flows, and the incomes, expenses and sources of 0503114 and 0503137.
//
// Some forms keep fewer amount columns than the pages of Криста have: the budget's activity, the funds in
// temporary disposal and the total fill their places, and the income-generating activity, which a budget's
// forms do not have, is sent as zero.

#include "exchange/krista/krista_blocks.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina::krista {
namespace {

using col::c;

bool not_control_line(ConstRow row) {
    return row[col::str_num] != 999;
}

// The amounts under the names c<first>, c<first + 1> ... of the page, each from its column of the form, or zero
// where the form has none (an empty name).
std::vector<Shaped> amounts_as(int first, std::initializer_list<const char16_t*> sources) {
    // The place in the list decides the target. From first = 0, the list c4, "", c5, c6 gives c0
    // from c4, c1 as zero, c2 from c5 and c3 from c6. An empty name must therefore stay in its
    // place, or every later amount moves one column to the left.
    std::vector<Shaped> columns;
    int n = first;
    for (const char16_t* source : sources) {
        const AmountColumn name = c[n++];
        columns.push_back(*source ? keep_as(name, ColumnName(source), amount_field(name))
                                  : computed(amount_field(name), [](ConstRow) { return Value(Decimal()); }));
    }
    return columns;
}

// Replaces a text code by its number under the same column name. The column is captured by value
// because the returned Shaped is used after this call has ended.
Shaped code(const TextColumn& column) {
    return computed(code_number(column), [column](ConstRow row) { return number_in(row[column]); });
}

// 0503110 in the own report, or 0503310 in the consolidated one; its rows go by the sections of their codes.
void closing(Preparation& p) {
    // The consolidated report and an organisation of type 4 have one source table each. For the
    // others the rows of two tables are put together before grouping, so equal keys from both are
    // summed.
    std::vector<Table> bases;
    if (p.consolidated())
        bases = {p.base(u"kkon_110"_s)};
    else if (p.organisation_type() == 4)
        bases = {p.base(u"k_110"_s)};
    else
        bases = {p.base(u"kgr_110"_s), p.base(u"klik_110"_s)};

    // The code is split here: its first three characters become the number adm, and the next
    // fourteen stay as text in kod. Of the sixteen amounts the first eight come from c2 to c9 and
    // the rest are zero.
    const std::vector<Shaped> columns =
        std::vector<Shaped>{
            keep(col::rasdel, integer_field(col::rasdel)),
            computed(code_number(kc::adm), [](ConstRow row) { return number_in(slice(row[col::kod], 1, 3)); }),
            computed(text_field(col::kod, 14),
                     [](ConstRow row) {
                         // A short code is filled with zeros on the right, so "0011700" leaves
                         // "1700" and is sent as "17000000000000". A blank one stays blank here
                         // and is dealt with after the sections are divided.
                         const QString part = rtrim(slice(row[col::kod], 4, 14));
                         return part.isEmpty() ? part : part.leftJustified(14, u'0');
                     }),
            keep(col::chet, text_field(col::chet, 9))} +
        amounts_as(0, {u"c2", u"c3", u"c4", u"c5", u"c6", u"c7", u"c8", u"c9", u"", u"", u"", u"", u"", u"", u"", u""});
    Table rows;
    for (const Table& base : bases) {
        Table part = shape(p.month(base, amounts(2, 5), not_computed, p.request.condition), columns);
        // The first part replaces the table, which has no fields yet. The later part can be
        // appended because both were shaped by the same columns.
        if (rows.fields().empty())
            rows = part;
        else
            rows.append(part);
    }
    const auto all =
        grouped(p.accounts(rows), {u"q3"_s, {col::rasdel, kc::adm, col::kod, col::chet}, amounts(0, 15)}, p.run);
    // Without a grouped table no section is sent, not even an empty one.
    if (!all) return;

    // The KOSGU codes that the table tspgs gives to a section, trimmed, since they are compared
    // with trimmed pieces of the account.
    const auto kosgu_of_section = [&](int section) {
        QSet<QString> codes;
        for (ConstRow row : p.base(u"tspgs"_s))
            if (row[col::rasdel] == section) codes.insert(row[TextColumn(u"st")].trimmed());
        return codes;
    };
    const auto section_table = [&](const QString& name, const RowTest& test) {
        Table part = all->filter(test);
        part.set_name(name);
        return part;
    };
    std::vector<Table> parts;
    if (p.organisation_type() > 3) {
        // A row without a section goes wherever its account or KOSGU belongs, into more than one or into none.
        const auto of = [&](int section, const RowTest& account) {
            // The set is read once for the section and captured by value, because the returned
            // test is used after this lambda has ended.
            const QSet<QString> kosgu = kosgu_of_section(section);
            return [section, account, kosgu](ConstRow row) {
                // A section of the row's own decides alone. Only a row with section 0 is judged by
                // its account and by characters 7 to 9 of it: "140110120" gives the KOSGU "120".
                if (row[col::rasdel] == section) return true;
                if (row[col::rasdel] != 0) return false;
                // Section 3 comes without an account test, so the test is checked for being
                // present before it is called.
                return (account && account(row)) || kosgu.contains(slice(row[col::chet], 7, 3).trimmed());
            };
        };
        parts = {
            section_table(u"qf11011"_s, of(1, [](ConstRow row) { return occurs(u"21002", row[col::chet]); })),
            section_table(u"qf11012"_s, of(2, [](ConstRow row) { return slice(row[col::chet], 2, 4) == u"3040"; })),
            section_table(u"qf11013"_s, of(3, {}))};
    } else {
        // For organisation types up to 3 the section number alone divides the rows, and those
        // without a section have a table of their own, qf11014, instead of being matched by
        // account.
        parts = {
            section_table(u"qf11011"_s, equals(col::rasdel, 1)), section_table(u"qf11012"_s, equals(col::rasdel, 2)),
            section_table(u"qf11013"_s, equals(col::rasdel, 3)), section_table(u"qf11014"_s, equals(col::rasdel, 0))};
    }
    // Only the tables of sections 1 to 3 get fourteen zeros for a blank code; qf11014 keeps it
    // blank. As this comes after grouping, a blank code and one of zeros are not summed into one
    // row.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k < 3) {
            for (Row row : parts[k])
                if (row[col::kod].trimmed().isEmpty()) row[col::kod] = u"00000000000000"_s;
        }
        p.put(parts[k]);
    }
}

// The amounts c4, c5 and c6 of the form go to c0, c2 and c3 of the page, with zero in c1. The line
// number and its code are the keys; the name and the total mark stand outside them.
void results(Preparation& p) {
    Table rows = shape(p.month(p.base(u"k_121"_s), amounts(4, 6), not_control_line, p.request.condition),
                       std::vector<Shaped>{keep(col::str_num, integer_field(col::str_num)),
                                           keep(kc::str_kod, text_field(kc::str_kod, 3)),
                                           keep(col::k_name, text_field(col::k_name, 254))} +
                           amounts_as(0, {u"c4", u"", u"c5", u"c6"}) +
                           std::vector<Shaped>{keep(col::calc_mark, logical_field(col::calc_mark))});
    p.group(p.accounts(rows), {u"qf1211"_s, {col::str_num, kc::str_kod}, amounts(0, 3), {col::k_name, col::calc_mark}});
}

// The balance pages hold the line number as text of up to ten characters, not as a number, so both
// tables of a balance take it from here.
Shaped line_as_text() {
    return computed(text_field(col::str_num, 10), [](ConstRow row) { return line_text(row[col::str_num]); });
}

// A balance and its certificate of off-balance accounts.
void balance(Preparation& p, const QString& form, const QString& stem) {
    // Besides the control line, this leaves out accounts masked with "**" and rows where both c5
    // and c8 are zero. A row that has amounts only in c3 or c4 is thus not sent.
    const auto lines = [](ConstRow row) {
        return not_control_line(row) && !occurs(u"**", row[col::chet]) && !(row[c[5]].is_zero() && row[c[8]].is_zero());
    };
    // Each half of the page has four amounts and the form has three, so the second of each four is
    // zero: c3, zero, c4, c5 fill c0 to c3, and c6, zero, c7, c8 fill c4 to c7.
    Table rows = shape(p.month(p.base(u"k_"_s + form), {}, lines, p.request.condition),
                       std::vector<Shaped>{line_as_text(), keep(col::chet, text_field(col::chet, 254)),
                                           keep_as(col::k_name, kc::bal_name, text_field(col::k_name, 254))} +
                           amounts_as(0, {u"c3", u"", u"c4", u"c5", u"c6", u"", u"c7", u"c8"}) +
                           std::vector<Shaped>{keep(col::calc_mark, logical_field(col::calc_mark))});
    p.group(p.accounts(rows), {stem, {col::str_num, col::chet}, amounts(0, 7), {col::k_name, col::calc_mark}});

    // The certificate comes from the table with the prefix g_ and goes out under the stem with "s"
    // added, for example g_130 as qf1301s. Its pst is a key but is 0 in every row, so it does not
    // divide the rows; the last four of its six amounts are zero.
    Table reference =
        shape(p.month(p.base(u"g_"_s + form), {c[4], c[5]}, {}, p.request.condition),
              std::vector<Shaped>{line_as_text(), keep_as(col::k_name, kc::bal_name, text_field(col::k_name, 254)),
                                  fixed(small_number(kc::pst, 1), 0)} +
                  amounts_as(0, {u"c4", u"c5", u"", u"", u"", u""}) +
                  std::vector<Shaped>{keep(col::calc_mark, logical_field(col::calc_mark))});
    p.group(p.accounts(reference),
            {stem + u"s"_s, {col::str_num, kc::pst}, amounts(0, 5), {col::k_name, col::calc_mark}});
}

// Reads k_130 and g_130 and writes qf1301 and qf1301s.
void balance_130(Preparation& p) {
    balance(p, u"130"_s, u"qf1301"_s);
}

// Reads k_230 and g_230 and writes qf2301 and qf2301s, in the same layout as 0503130.
void balance_230(Preparation& p) {
    balance(p, u"230"_s, u"qf2301"_s);
}

// The expense codes of 0503128 and 0503138 as numbers; a total line without a section goes as 9600.
std::vector<Shaped> expense_codes() {
    return {fixed(small_number(col::str_num, 3), 200),
            code(col::ved),
            computed(code_number(col::rasd),
                     [](ConstRow row) {
                         return row[col::rasd].trimmed().isEmpty() ? Value(9600) : number_in(row[col::rasd]);
                     }),
            code(col::cst),
            code(col::vid),
            code(col::eco_st)};
}

// The grouping keys for what expense_codes makes. A code added there must be added here as well,
// or rows that differ only in it are not kept apart by the keys.
const Columns expense_keys{col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st};

// The plan or the limits of a KOSGU that the budget plans in one way only are not sent as executed.
void clear_by_plan_and_limit(Preparation& p, Table& rows) {
    // Only the first row of the scheme is asked for the two marks. A missing column or an empty
    // value counts as not set, and so does a scheme without rows.
    const Table scheme = p.base(u"templ27"_s);
    constexpr FlagColumn s_plan{u"s_plan"}, s_limit{u"s_limit"};
    const bool plan = !scheme.empty() && scheme.front().get(s_plan).value_or(false);
    const bool limit = !scheme.empty() && scheme.front().get(s_limit).value_or(false);
    const Table flagged = p.base(u"eco_cl"_s).filter([&](ConstRow row) {
        return row.get(s_plan).value_or(false) || row.get(s_limit).value_or(false);
    });
    // Amounts are changed only if the scheme has at least one of the marks and the directory marks
    // at least one KOSGU.
    if (flagged.empty() || !(plan || limit)) return;
    // The directory holds the KOSGU as text and the shaped rows hold it as a number, so the key is
    // converted here. This function must therefore get rows that expense_codes has already shaped.
    const Lookup codes(flagged, [](ConstRow row) { return number_of(row[col::eco_st]); });
    for (Row row : rows) {
        const auto found = codes.find({row.value(col::eco_st)});
        if (!found) continue;
        const bool by_plan = found->get(s_plan).value_or(false), by_limit = found->get(s_limit).value_or(false);
        // A marked KOSGU loses c6 to c12 in any case. With s_plan alone it also loses c5 and keeps
        // c4; with s_limit alone it loses c4 and keeps c5; with both marks c4 and c5 stay.
        for (int n = 6; n <= 12; ++n) row[c[n]] = Decimal();
        if (by_limit && !by_plan) row[c[4]] = Decimal();
        if (by_plan && !by_limit) row[c[5]] = Decimal();
    }
}

void obligations(Preparation& p) {
    Table expenses =
        shape(p.month(p.base(u"kras_128"_s), amounts(4, 12), {}, p.request.condition),
              expense_codes() + std::vector<Shaped>{keep(c[4]), keep(c[5]), keep(c[6]), keep(c[7]), keep(c[8]),
                                                    keep(c[9]), keep(c[10]), keep(c[11]), keep(c[12])});
    // Must come after shaping, which makes eco_st a number, and before grouping, so that the
    // cleared amounts do not enter the sums.
    clear_by_plan_and_limit(p, expenses);
    p.group(p.accounts(expenses), {u"qf1281"_s, expense_keys, amounts(4, 12)});

    std::vector<Shaped> sources{
        fixed(small_number(col::str_num, 3), 510),
        computed(code_number(col::ved), [](ConstRow row) { return number_in(slice(row[col::kod], 1, 3)); }),
        computed(text_field(col::kod, 17), [](ConstRow row) { return slice(row[col::kod], 4, 17); })};
    for (int n = 4; n <= 12; ++n) sources.push_back(keep(c[n]));
    Table rows = shape(p.month(p.base(u"kist_128"_s), amounts(4, 12), {}, p.request.condition), sources);
    p.group(p.accounts(rows), {u"qf1282"_s, {col::str_num, col::ved, col::kod}, amounts(4, 12)});
}

// Differs from 0503128 in that the amounts end at c11, nothing is cleared by plan or limit, and
// there is no second table for the sources.
void obligations_138(Preparation& p) {
    std::vector<Shaped> columns = expense_codes();
    for (int n = 4; n <= 11; ++n) columns.push_back(keep(c[n]));
    Table rows = shape(p.month(p.base(u"kras_138"_s), amounts(4, 11), {}, p.request.condition), columns);
    p.group(p.accounts(rows), {u"qf1381"_s, expense_keys, amounts(4, 11)});
}

// Two tables from two sources: qf324 with nine amounts, c5 to c13, by the code of the target, and
// qf32420 with c4 alone by the full expense classification. In the first kod stays text, while the
// codes around it become numbers.
void targeted_funds(Preparation& p) {
    std::vector<Shaped> first{code(col::ved), code(col::cst), keep(col::kod, text_field(col::kod, 20))};
    for (int n = 5; n <= 13; ++n) first.push_back(keep(c[n]));
    Table rows = shape(p.month(p.base(u"k1_324"_s), {}, not_computed, p.request.condition), first);
    p.group(p.accounts(rows), {u"qf324"_s, {col::ved, col::cst, col::kod}, amounts(5, 13)});

    Table second = shape(p.month(p.base(u"k2_324"_s), {}, not_computed, p.request.condition),
                         {code(TextColumn(kc::adm)), code(col::ved), code(col::rasd), code(col::cst), code(col::vid),
                          code(col::eco_st), keep(c[4])});
    p.group(p.accounts(second),
            {u"qf32420"_s, {kc::adm, col::ved, col::rasd, col::cst, col::vid, col::eco_st}, {c[4]}});
}

// The region comes from the request, so all rows of a table get the same one.
Shaped region(const Preparation& p) {
    return fixed(text_field(kc::reg, 20), p.request.region);
}

// Our facial account, which every row of a form sent for one organisation carries.
Shaped account() {
    return keep(facial_account, text_field(facial_account, 30));
}

// One organisation's rows of the month, whatever the run's grouping and conditions, in the columns given: each
// form places our account among them where the receiving pages read it.
Table alone(Preparation& p, const QString& table, int organisation, const Columns& tested, const RowTest& keep,
            const std::vector<Shaped>& columns, const QString& name) {
    // An empty `keep` accepts every row of the organisation. There is no grouping after this, so
    // each selected row goes out as a row of its own, in the order of the given columns.
    Table rows =
        shape(p.month_alone(p.base(table), tested,
                            [&](ConstRow row) { return row[col::org_id] == organisation && (!keep || keep(row)); }, {}),
              columns);
    // The organisation number served to choose the rows and is still in the shaped table, but the
    // page has no column for it.
    rows = rows.without({col::org_id});
    rows.set_name(name);
    return rows;
}

void cash_flows(Preparation& p) {
    // This page has numbered names for more than its amounts: c1 is the row's name, c2 its line
    // and c3 its line code as a number. Only c4 to c6 are amounts, and they keep their names.
    p.put(alone(p, u"m_123"_s, p.request.organisation, amounts(4, 6), {},
                {keep(col::rasdel, integer_field(col::rasdel)), keep_as(c[1], col::k_name, text_field(c[1], 254)),
                 keep_as(c[2], col::str_num, integer_field(c[2])),
                 computed(code_number(c[3]), [](ConstRow row) { return number_in(row[kc::str_kod]); }), keep(c[4]),
                 keep(c[5]), keep(c[6]), account(), region(p)},
                u"qdox231"_s));
}

// The first three digits of a line number of seven.
QString line_of_three(ConstRow row) {
    // 2000000 gives "200" and 5000010 gives "500". A number of three digits or fewer comes out
    // unchanged.
    return QString::number(row[col::str_num]).left(3);
}

void reports_114(Preparation& p) {
    // This form has an organisation of its own in the request, which need not be the one that
    // cash_flows and balance_120 use.
    const int who = p.request.organisation_114;
    // The three parts share one set of amounts, c4 to c6 of the form as c0 to c2 of the page.
    const auto amounts_c0 = amounts_as(0, {u"c4", u"c5", u"c6"});
    p.put(alone(p, u"kdoh_114"_s, who, amounts(4, 6), {},
                std::vector<Shaped>{
                    region(p), account(), keep(col::k_name, text_field(col::k_name, 254)),
                    fixed(small_number(col::str_num, 3), 10),
                    computed(code_number(kc::adm), [](ConstRow row) { return number_in(slice(row[col::kod], 1, 3)); }),
                    computed(text_field(col::kod, 17), [](ConstRow row) { return row[col::kod].mid(3); })} +
                    amounts_c0,
                u"qdox14"_s));

    Table expenses =
        alone(p, u"kras_114"_s, who, amounts(4, 6), {},
              std::vector<Shaped>{
                  region(p), account(),
                  computed(code_number(col::str_num), [](ConstRow row) { return number_in(line_of_three(row)); }),
                  computed(code_number(kc::adm), [](ConstRow row) { return number_in(row[col::ved]); }),
                  code(col::rasd), code(col::cst), code(col::vid), code(col::eco_st)} +
                  amounts_c0,
              u"qras14"_s);
    // Shaping has made these three columns numbers, so they are read here as amounts and no longer
    // as the text or integer columns of the form.
    constexpr AmountColumn section{u"rasd"}, kosgu{u"eco_st"}, line{u"str_num"};
    for (Row row : expenses) {
        // A row with neither section nor KOSGU is taken for a total and gets a section by its
        // shortened line: 200, from 2000000, gives 9600, and 450 gives 7900. A row with either
        // code filled is left as it is.
        if (!row[section].is_zero() || !row[kosgu].is_zero()) continue;
        if (row[line] == 200) row[section] = Decimal(9600);
        if (row[line] == 450) row[section] = Decimal(7900);
    }
    p.put(expenses);

    const Lookup sources(p.base(u"ist_fin"_s), {col::str_num});
    const std::optional<Table> scheme = p.base_if_present(u"templ14"_s);
    // Without the scheme an empty table with the same two columns takes its place, so the search
    // below works as usual and finds no line.
    const Lookup lines(scheme.value_or(Table{integer_field(col::str_num), integer_field(ColumnName(u"str_voc"))}),
                       {col::str_num});
    Table listed = alone(
        p, u"kist_114"_s, who, amounts(4, 6), [](ConstRow row) { return row[col::str_num] != 9999999; },
        std::vector<Shaped>{
            region(p), account(),
            computed(code_number(col::str_num),
                     [&](ConstRow row) -> Value {
                         if (const auto source = sources.find({row.value(col::str_num)}))
                             return source->value(ColumnName(u"str428"));
                         if (const auto scheme_line = lines.find({row.value(col::str_num)}))
                             return scheme_line->value(ColumnName(u"str_voc"));
                         return {};
                     }),
            computed(code_number(kc::adm), [](ConstRow row) { return number_in(slice(row[col::kod], 1, 3)); }),
            computed(text_field(col::kod, 17), [](ConstRow row) { return row[col::kod].mid(3); })} +
            amounts_c0,
        u"qist14"_s);
    for (Row row : listed)
        if (row[line] == 500) row[col::kod] = u"90000000000000000"_s;
    p.put(listed);
}

// The pages of 0503137: the same layout for its three parts, numbered within an account and kind of support.
OutputTable layout_137(const Preparation& p, const QString& name) {
    // By rows the line comes before the kind of support; in the sums the kind comes first, so that
    // the lines of one kind stand together.
    const Columns keys = p.run.grouping == Grouping::rows ? Columns{col::str_num, kind_number, col::kod}
                                                          : Columns{kind_number, col::str_num, col::kod};
    return {name, keys, amounts(0, 5), {kc::pst, col::k_name, kc::str_num1, col::calc_mark, kc::reg}};
}

// The region of each facial account, by the table of regions where the accounts are the organisations' own.
void add_regions(Preparation& p, Table& rows) {
    rows.add_column(text_field(kc::reg, 20));
    // The table of regions is read only when the request takes accounts from the directory.
    // Otherwise every row gets the region of the request.
    const std::optional<Table> regions =
        p.request.accounts_from_directory ? p.base_if_present(u"prim2"_s) : std::nullopt;
    const std::optional<Lookup> by_account =
        regions
            ? std::optional<Lookup>(std::in_place, *regions, [](ConstRow row) { return row[facial_account].trimmed(); })
            : std::nullopt;
    for (Row row : rows) {
        // Accounts are trimmed on both sides of the comparison. An account that the table lacks
        // falls back to the region of the request, so no row is left without this step.
        const auto found = by_account ? by_account->find({row[facial_account].trimmed()}) : std::nullopt;
        row[kc::reg] = found ? (*found)[kc::reg] : p.request.region;
    }
}

// Numbers the rows in pst from 1 within an account and kind. Totals get 0 and do not advance the
// count: total, row, row, total, row gives 0, 1, 2, 0, 3. Each row is compared only with the one
// before it, so the table must already be in its final order.
void number_137(Table& rows) {
    QString previous;
    int counter = 0;
    bool first = true;
    for (Row row : rows) {
        const QString key = row[facial_account].trimmed() + QString::number(row.get(kind_number).value_or(0));
        if (first || key != previous) counter = 0;
        first = false;
        previous = key;
        if (row[col::calc_mark]) {
            row[kc::pst] = 0;
        } else {
            row[kc::pst] = ++counter;
        }
    }
}

// The common end of the three parts of 0503137. layout_137 names pst and reg, so both columns have
// to be there before grouping; pst is filled with 0 first and gets its real numbers only at the
// end.
void finish_137(Preparation& p, Table rows, const QString& name, int pst_width, bool numbered) {
    rows.add_column(small_number(kc::pst, pst_width));
    rows.fill(kc::pst, 0);
    rows = with_kind_of_two(p.accounts(rows), p.second_kind());
    add_regions(p, rows);
    auto table = grouped(rows, layout_137(p, name), p.run);
    if (!table) return;
    // The table begins with its keys: the account, the line, the kind of support and the code of every row, or the
    // account, the kind, the level, the line and the code of sums by account, or the account, the kind, the line
    // and the code of sums under ours; then come the row's number and name, the amounts and the marks. Sums by
    // account go in the order of their keys, so that a kind's rows are numbered on across the levels.
    const bool by_account = p.run.grouping == Grouping::by_account;
    Columns order = p.run.grouping == Grouping::rows ? Columns{facial_account, col::str_num, kind_number, col::kod}
                    : by_account ? Columns{facial_account, kind_number, level, col::str_num, col::kod}
                                 : Columns{facial_account, kind_number, col::str_num, col::kod};
    // Only sums by account have the column level in their order and are sorted again; the other
    // two groupings keep the row order that grouped gave.
    if (by_account) *table = table->sorted_by(order);
    order.insert(order.end(), {kc::pst, col::k_name});
    for (const ColumnName& amount : amounts(0, 5)) order.push_back(amount);
    order.insert(order.end(), {kc::str_num1, col::calc_mark, kc::reg});
    *table = table->select(order);
    // Has to follow the sorting, because the count goes by neighbouring rows. Where numbered is
    // false, pst remains 0.
    if (numbered) number_137(*table);
    p.put(*table);
}

// Six amounts, c4 to c9 of the form as c0 to c5 of the page, which are the ones that layout_137
// sums and finish_137 puts in order.
std::vector<Shaped> amounts_137() {
    return amounts_as(0, {u"c4", u"c5", u"c6", u"c7", u"c8", u"c9"});
}

void income_137(Preparation& p) {
    Table rows = shape(
        p.month(p.base(u"kdoh_137"_s), amounts(4, 9), {}, p.request.condition),
        std::vector<Shaped>{
            computed(text_field(col::str_num, 3), [](ConstRow row) { return row[col::calc_mark] ? u"10"_s : u"20"_s; }),
            fixed(small_number(kc::str_num1, 1), 0),
            computed(text_field(col::kod, 20),
                     [](ConstRow row) { return row[col::calc_mark] ? u"00085000000000000000"_s : row[col::kod]; }),
            keep(col::k_name, text_field(col::k_name, 254))} +
            amounts_137() + std::vector<Shaped>{keep(col::calc_mark, logical_field(col::calc_mark))});
    finish_137(p, rows, u"qdox1v"_s, 5, true);
}

void expenses_137(Preparation& p) {
    // One piece of the joined code. In a total without KOSGU each piece becomes its zeros,
    // whatever the row holds; otherwise it is the trimmed text, cut to `length` characters unless
    // that is 0.
    const auto part = [](ConstRow row, const TextColumn& column, const QString& blank, int length = 0) {
        const bool total_without_kosgu = row[col::calc_mark] && row[col::eco_st].trimmed().isEmpty();
        if (total_without_kosgu) return blank;
        return length ? slice(row[column], 1, length) : row[column].trimmed();
    };
    const auto code_137 = [part](ConstRow row) {
        QString section = row[col::rasd].trimmed();
        if (row[col::calc_mark]) {
            if (row[col::str_num] == 2000000) section = u"9600"_s;
            if (row[col::str_num] == 4500000) section = u"7900"_s;
        }
        return part(row, col::ved, u"000"_s) + section + part(row, col::cst, u"0000000"_s) +
               part(row, col::vid, u"000"_s, 3) + part(row, col::eco_st, u"000"_s);
    };
    Table rows = shape(p.month(p.base(u"kras_137"_s), amounts(4, 9), {}, p.request.condition),
                       std::vector<Shaped>{computed(text_field(col::str_num, 3), line_of_three),
                                           computed(text_field(col::kod, 30), code_137),
                                           keep_as(col::k_name, col::eco_name, text_field(col::k_name, 254))} +
                           amounts_137() +
                           std::vector<Shaped>{fixed(small_number(kc::str_num1, 1), 0),
                                               keep(col::calc_mark, logical_field(col::calc_mark))});
    finish_137(p, rows, u"qras1v"_s, 5, true);
}

void sources_137(Preparation& p) {
    // A line without a code is sent with the code of the total of sources on line 5000010, and with zeros on any
    // other.
    const auto code = [](ConstRow row) -> QString {
        if (!row[col::kod].trimmed().isEmpty()) return row[col::kod];
        return row[col::str_num] == 5000010 ? u"00090000000000000000"_s : u"00000000000000000000"_s;
    };
    // A line that is not a total takes the line of its code, as sent, in the directory of sources.
    const Lookup directory(p.base(u"ist_fin"_s), [](ConstRow row) { return row[col::kod].trimmed(); });
    // The directory is searched by what `code` returns, so a row with a blank code is sought by
    // its replacement. Totals, and rows whose code is not found, get the first three digits of
    // their own line: 5000010 gives "500".
    const auto line = [&](ConstRow row) {
        if (!row[col::calc_mark])
            if (const auto source = directory.find({code(row).trimmed()}))
                return QString::number((*source)[IntColumn(u"str428")]);
        return line_of_three(row);
    };
    Table rows = shape(
        p.month(
            p.base(u"kist_137"_s), amounts(4, 9), [](ConstRow row) { return row[col::str_num] != 9999999; },
            p.request.condition),
        std::vector<Shaped>{computed(text_field(col::str_num, 10), line), computed(text_field(col::kod, 20), code),
                            keep(col::k_name, text_field(col::k_name, 254))} +
            amounts_137() +
            std::vector<Shaped>{fixed(small_number(kc::str_num1, 1), 0),
                                keep(col::calc_mark, logical_field(col::calc_mark))});
    // The sources are not numbered, so pst stays 0 and one digit is wide enough for it.
    finish_137(p, rows, u"qist1v"_s, 1, false);
}

void balance_120(Preparation& p) {
    // Unlike the test in balance, this one does not look at the amounts; c3 to c8 are passed to
    // alone as the tested columns instead.
    const auto lines = [](ConstRow row) { return not_control_line(row) && !occurs(u"**", row[col::chet]); };
    p.put(alone(p, u"k_120"_s, p.request.organisation, amounts(3, 8), lines,
                std::vector<Shaped>{keep(col::str_num, integer_field(col::str_num))} +
                    amounts_as(0, {u"c3", u"", u"c4", u"c5", u"c6", u"", u"c7", u"c8"}) +
                    std::vector<Shaped>{account()},
                u"qf1201"_s));

    // The certificate takes its line code and name from the scheme by line number. A line that is
    // not there gives empty values, and its row is still sent.
    const Lookup scheme(p.base(u"templs20"_s), {col::str_num});
    const auto scheme_value = [&scheme](ConstRow row, const ColumnName& column) -> Value {
        const auto line = scheme.find({row.value(col::str_num)});
        return line ? line->value(column) : Value();
    };
    Table reference = alone(
        p, u"g_120"_s, p.request.organisation, {c[4], c[5]}, {},
        std::vector<Shaped>{
            computed(text_field(col::str_num, 10),
                     [&](ConstRow row) { return scheme_value(row, ColumnName(u"str1")); }),
            fixed(small_number(kc::pst, 3), 0),
            computed(text_field(col::k_name, 254), [&](ConstRow row) { return scheme_value(row, kc::bal_name); })} +
            amounts_as(0, {u"c4", u"c5", u"", u"", u"", u""}) + std::vector<Shaped>{account()},
        u"qf1201s"_s);
    // Rows with the same line code are told apart by pst. This has to wait until the rows are
    // shaped, because only then does str_num hold the scheme's code instead of the form's line
    // number.
    number_repeats(reference, kc::pst, col::str_num, Value(0));
    // A line that the scheme lacks has no code, and rows without one are no repeats of one line.
    for (Row row : reference)
        if (row.value(col::str_num).is_null()) row[kc::pst] = 0;
    p.put(reference);
}

}  // namespace

// The list is built on the first call and shared by later ones. `closing` serves two forms, and
// 0503137 has three blocks told apart by the suffixes _d, _r and _i. The final true stands on
// exactly the three blocks whose functions take their rows through alone: cash_flows, reports_114
// and balance_120.
const std::vector<Block>& budget_blocks() {
    static const std::vector<Block> blocks{
        {{{u"0503110"_s}}, Gate::not_monthly, closing},
        // The consolidated report's certificate stands in the tree as 0503310; the own report sends its own 0503110.
        {{{u"0503310"_s}}, Gate::consolidated, closing},
        {{{u"0503121"_s}}, Gate::quarterly, results},
        {{{u"0503130"_s}}, Gate::not_monthly, balance_130},
        {{{u"0503230"_s}}, Gate::not_monthly, balance_230},
        {{{u"0503128"_s}}, Gate::not_monthly, obligations},
        {{{u"0503138"_s}}, Gate::not_monthly, obligations_138},
        {{{u"0503324"_s}}, Gate::any, targeted_funds},
        {{{u"0503123"_s}}, Gate::not_monthly, cash_flows, true},
        {{{u"0503114"_s, {}, u"_d"_s}}, Gate::not_monthly, reports_114, true},
        {{{u"0503137"_s, {}, u"_d"_s}}, Gate::not_monthly, income_137},
        {{{u"0503137"_s, {}, u"_r"_s}}, Gate::not_monthly, expenses_137},
        {{{u"0503137"_s, {}, u"_i"_s}}, Gate::not_monthly, sources_137},
        {{{u"0503120"_s}}, Gate::not_monthly, balance_120, true},
    };
    return blocks;
}

}  // namespace zelmina::krista

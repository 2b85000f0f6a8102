#include <map>
#include <ranges>
#include <set>

#include "delivery/demo/activity.h"
#include "delivery/demo/balance_changes.h"
#include "delivery/demo/books.h"
#include "delivery/demo/turnover_file.h"
#include "delivery/starter_tables.h"
#include "support/tables.h"

namespace zelmina::demo {
namespace {

constexpr TextColumn nd{u"nd"}, nk{u"nk"};
constexpr AmountColumn gsum{u"gsum"};

const TwoYears& years() {
    static const TwoYears books = municipality_books(2026);
    return books;
}

// Debit less credit of the accounts that begin so, read from the rows as a filler reads them.
Decimal balance(const Table& rows, const QString& accounts) {
    const auto on = [&](const TextColumn& side) {
        return rows.sum(gsum, [&](ConstRow row) { return row[side].size() == 9 && row[side].startsWith(accounts); });
    };
    return on(nd) - on(nk);
}

// A closing entry of the year takes an account to the result of past years, in either chart.
bool is_closing(ConstRow row) {
    const auto closes = [&](const TextColumn& side, const TextColumn& other) {
        return row[side].size() == 9 && row[side].mid(1).startsWith(u"40130") && !row[other].isEmpty();
    };
    return closes(nd, nk) || closes(nk, nd);
}

Table before_closing(const Table& rows) {
    return rows.filter([](ConstRow row) { return !is_closing(row); });
}

Table opening_of(const Table& rows) {
    return rows.filter([](ConstRow row) { return row[nd].isEmpty() || row[nk].isEmpty(); });
}

TEST(Ledger, ClosesTheYearIntoOpeningBalances) {
    const Analytics phone{{BudgetCode::Kind::expense, u"901"_s, u"01049900000110244"_s, u"221"_s}, {u"Связь"_s}};
    Ledger ledger(2025);
    ledger.post(QDate(2025, 1, 1), u"150115221"_s, u"150113221"_s, 900'00, phone, {});
    ledger.post(QDate(2025, 5, 1), u"140120221"_s, u"130221730"_s, 700'50, phone, {});
    ledger.post(QDate(2025, 6, 1), u"130221830"_s, u"130405221"_s, 500'00, phone, {});

    EXPECT_THAT(lines_of(turnover_rows({library, ledger}, 5), {nd, nk, gsum}),
                ElementsAre("150115221|150113221|900", "140120221|130221730|700.5"));
    EXPECT_THAT(lines_of(turnover_rows({library, ledger.next_year()}, 1).sorted_by({nd}),
                         {nd, nk, gsum, TextColumn(u"cst1"), TextColumn(u"n_org_k")}),
                ElementsAre("|130221000|200.5|9900000110|Связь", "140130000||200.5||"));
}

// On the last day of the year the incomes and expenses, the settlements with the financial body and the internal
// settlements go to the result of past years, each under its own account; a payable stays. The result opens the next
// year once: 1 000 received and sent to the budget, 500 that the budget paid, 700.50 spent and 120 handed within the
// chapter leave 1 000 - 1 000 + 500 - 700.50 - 120 = -320.50, a debit.
TEST(Ledger, ClosesTheYearsSettlementsAndResultsIntoThatOfPastYears) {
    const Analytics phone{{BudgetCode::Kind::expense, u"901"_s, u"01049900000110244"_s, u"221"_s}, {u"Связь"_s}};
    const Analytics fee{{BudgetCode::Kind::income, u"901"_s, u"11302995050000130"_s, u"130"_s}};
    Ledger ledger(2025);
    ledger.post(QDate(2025, 3, 1), u"121002130"_s, u"140110130"_s, 1'000'00, fee, {});
    ledger.post(QDate(2025, 5, 1), u"140120221"_s, u"130221730"_s, 700'50, phone, {});
    ledger.post(QDate(2025, 6, 1), u"130221830"_s, u"130405221"_s, 500'00, phone, {});
    ledger.post(QDate(2025, 7, 1), u"130404310"_s, u"110134410"_s, 120'00, {}, {});
    ledger.close_the_year();

    const Table december = turnover_rows({library, ledger}, 12);
    EXPECT_THAT(lines_of(december.filter(is_closing).sorted_by({nd, nk}), {nd, nk, gsum}),
                ElementsAre("130405221|140130000|500", "140110130|140130000|1000", "140130000|121002130|1000",
                            "140130000|130404310|120", "140130000|140120221|700.5"));
    for (const QString& account : {u"121002"_s, u"130404"_s, u"130405"_s, u"140110"_s, u"140120"_s})
        EXPECT_EQ(balance(december, account), 0) << account.toStdString();
    EXPECT_EQ(balance(december, u"130221"_s), Decimal::scaled(-20050, 2));
    const Table opening = turnover_rows({library, ledger.next_year()}, 1);
    EXPECT_THAT(lines_of(opening.filter(
                             [](ConstRow row) { return row[nd].startsWith(u"1401") || row[nk].startsWith(u"1401"); }),
                         {nd, nk, gsum}),
                ElementsAre("140130000||320.5"));
}

// An institution closes the year in the books of each kind of support, and closes only its incomes and expenses: what
// it received and paid went through its own account, which keeps what is left. Under the task 1 000 of subsidy less
// 700.50 spent leave 1 000 - 700.50 = 299.50 on 4 401 30 and on its account; of its earnings 250 less 80 leave
// 250 - 80 = 170 on 2 401 30. Each kind opens its next year with its own result, a credit.
TEST(Ledger, ClosesEachOfAnInstitutionsKindsOfSupportOnItsOwn) {
    const Analytics income{{BudgetCode::Kind::income, {}, u"00000000000000130"_s, u"131"_s}, {u"Заказчик"_s}};
    const Analytics phone{{BudgetCode::Kind::expense, u"901"_s, u"08010220100590244"_s, u"221"_s}, {u"Связь"_s}};
    const struct {
        QChar kind;
        Kopecks earned, spent;
        std::vector<std::string> closing;
        Decimal left;
        std::string opening;
    } kinds[] = {
        {u'4',
         1'000'00,
         700'50,
         {"440110131|440130000|1000", "440130000|440120221|700.5"},
         Decimal::scaled(299'50, 2),
         "|440130000|299.5"},
        {u'2', 250'00, 80'00, {"240110131|240130000|250", "240130000|240120221|80"}, Decimal(170), "|240130000|170"}};
    for (const auto& [kind, earned, spent, closing, left, opening] : kinds) {
        SCOPED_TRACE(QString(kind).toStdString());
        Ledger ledger(2025, kind);
        ledger.post(QDate(2025, 3, 1), u"120531560"_s, u"140110131"_s, earned, income, {});
        ledger.post(QDate(2025, 3, 2), u"121002131"_s, u"120531660"_s, earned, income, {});
        ledger.post(QDate(2025, 5, 1), u"140120221"_s, u"130221730"_s, spent, phone, {});
        ledger.post(QDate(2025, 6, 1), u"130221830"_s, u"130405221"_s, spent, phone, {});
        ledger.close_the_year();

        const Table december = turnover_rows({culture_house, ledger}, 12);
        EXPECT_THAT(lines_of(december.filter(is_closing).sorted_by({nd, nk}), {nd, nk, gsum}),
                    testing::ElementsAreArray(closing));
        const QString of_kind(kind);
        EXPECT_EQ(balance(december, of_kind + u"40110"_s), 0);
        EXPECT_EQ(balance(december, of_kind + u"40120"_s), 0);
        EXPECT_EQ(balance(december, of_kind + u"40130"_s), -left);
        EXPECT_EQ(balance(december, of_kind + u"20111"_s), left);
        const Table next = turnover_rows({culture_house, ledger.next_year()}, 1);
        EXPECT_THAT(
            lines_of(next.filter([](ConstRow row) { return row[nk].mid(1).startsWith(u"401"); }), {nd, nk, gsum}),
            ElementsAre(opening));
    }
}

// The cash flows find a budget credit lent or returned by the КОСГУ that stands beside the source's code.
TEST(Ledger, NamesTheKosguOfABudgetsOperationWithASource) {
    const Analytics lent{{BudgetCode::Kind::source, u"992"_s, u"01060502050000540"_s, u"540"_s}, {u"Поселение"_s}};
    Ledger ledger(2025);
    ledger.post(QDate(2025, 4, 14), u"120711540"_s, u"130405540"_s, 400'000'00, lent, {});

    EXPECT_THAT(lines_of(turnover_rows({financial_body, ledger}, 4),
                         {nd, nk, TextColumn(u"ist"), TextColumn(u"st"), TextColumn(u"ist1"), TextColumn(u"st1")}),
                ElementsAre("120711540|130405540|01060502050000540|540|01060502050000540|540"));
}

TEST(Ledger, KeepsAnInstitutionsBooksInTheInstitutionsChart) {
    const Analytics phone{{BudgetCode::Kind::expense, u"901"_s, u"08010220100590244"_s, u"221"_s}, {u"Связь"_s}};
    Ledger ledger(2025, u'4');
    ledger.post(QDate(2025, 1, 1), u"150315221"_s, u"150313221"_s, 900'00, phone, {});
    ledger.post(QDate(2025, 1, 1), u"150115221"_s, u"150113221"_s, 900'00, phone, {});  // it has no limits
    ledger.post(QDate(2025, 5, 1), u"140120221"_s, u"130221730"_s, 700'50, phone, {});
    ledger.post(QDate(2025, 6, 1), u"130221830"_s, u"130405221"_s, 500'00, phone, {});
    ledger.post(QDate(2025, 6, 1), u"121"_s, {}, 300'00, {}, {});  // fixed assets in use, off the balance

    // What leaves the account is counted off the balance too, and not carried into the next year; the assets in use
    // are. Off-balance accounts take the institution's kind of activity, as its other accounts do.
    EXPECT_THAT(lines_of(turnover_rows({culture_house, ledger}, 6), {nd, nk, gsum}),
                ElementsAre("450410221|450610221|900", "440120221|430221730|700.5", "418||500", "421||300",
                            "430221830|420111610|500"));
    EXPECT_EQ(ledger.balance(u"130221"_s, phone), -200'50);
    EXPECT_THAT(lines_of(turnover_rows({culture_house, ledger.next_year()}, 1).sorted_by({nd}), {nd, nk, gsum}),
                ElementsAre("|420111000|500", "|430221000|200.5", "421||300", "440130000||700.5"));
}

// A deposit lies with a bank, on an account of its own, which the file names on the deposit's rows. What moves between
// it and the treasury, its placement and the interest that the bank pays, the treasury's statement lists: those rows
// name the personal account.
TEST(Ledger, NamesTheBankAccountOnWhichADepositLies) {
    constexpr TextColumn bchet{u"bchet"};
    Ledger ledger(2025, u'2');
    keep_on_deposit(ledger, 50'000'00);
    // Placed in March, and the quarter's interest, 2 per cent of it, accrued and received (off the balance too); the
    // plan of the year's interest, four quarters' 1 000.00 and 4 per cent to spare, is in whole thousands.
    EXPECT_THAT(lines_of(turnover_rows({sports_school, ledger}, 3).sorted_by({nd, nk}), {nd, nk, gsum, bchet}),
                ElementsAre("217||1000|30983000110", "220111510|220524660|1000|30983000110",
                            "220122510|220111610|50000|30983000110", "220524560|240110124|1000|30983000110",
                            "250710124|250410124|5000|30983000110"));
    // The next year opens with the deposit on its own account, and the treasury's cash that paid it and received four
    // quarters' interest, each under its own code, on the personal account.
    EXPECT_THAT(
        lines_of(turnover_rows({sports_school, ledger.next_year()}, 1).sorted_by({nd, nk}), {nd, nk, gsum, bchet}),
        ElementsAre("|220111000|50000|30983000110", "|240130000|4000|30983000110", "220111000||4000|30983000110",
                    "220122000||50000|41906810300000000086"));
}

// The December that each institution hands over holds, under each kind of support, no incomes and expenses of the
// year but its result of past years: what it opened the year with on 401 30 and what the year earned less what it
// spent, both read before the closing entries. The next January opens with that result, in either turn of the years.
TEST(DemoBooks, CloseEachInstitutionsYearIntoTheResultOfPastYearsOfEachKind) {
    const Municipality next_year = following_year(years().this_year);
    const std::pair<const Municipality*, const Municipality*> turns[] = {{&years().last_year, &years().this_year},
                                                                         {&years().this_year, &next_year}};
    for (const auto& [before, after] : turns) {
        for (const Organisation& institution : institutions) {
            for (const QChar kind : {u'4', u'2'}) {
                SCOPED_TRACE(institution.name.toString().toStdString() + ' ' + QString(kind).toStdString() + ' ' +
                             std::to_string(ledger_of(*before, institution, kind).year()));
                const Table december = turnover_rows({institution, ledger_of(*before, institution, kind)}, 12);
                const QString of_kind(kind);
                const Decimal earned = balance(before_closing(december), of_kind + u"40110"_s),
                              spent = balance(before_closing(december), of_kind + u"40120"_s);
                EXPECT_LT(earned, 0);
                EXPECT_GT(spent, 0);
                EXPECT_EQ(balance(december, of_kind + u"40110"_s), 0);
                EXPECT_EQ(balance(december, of_kind + u"40120"_s), 0);
                const Decimal result = balance(december, of_kind + u"40130"_s);
                EXPECT_EQ(result, balance(opening_of(december), of_kind + u"40130"_s) + earned + spent);
                // The closing entries touch nothing but these accounts.
                for (ConstRow row : december.filter(is_closing)) {
                    const QString other = row[nd].mid(1).startsWith(u"40130") ? row[nk] : row[nd];
                    EXPECT_TRUE(other.startsWith(of_kind + u"40110"_s) || other.startsWith(of_kind + u"40120"_s))
                        << other.toStdString();
                }
                const Table january = opening_of(turnover_rows({institution, ledger_of(*after, institution, kind)}, 1));
                EXPECT_EQ(balance(january, of_kind + u"40130"_s), result);
            }
        }
    }
}

// An account of another kind of activity in an institution's file would give it that kind in the directory.
TEST(DemoBooks, KeepEachInstitutionsAccountsUnderItsOwnKinds) {
    for (const Books& books : years().this_year) {
        const QString kind = books.ledger.kind();
        if (kind == u"1") continue;
        for (ConstRow row : turnover_rows(books, 1)) {
            for (const TextColumn& side : {nd, nk}) {
                EXPECT_TRUE(row[side].isEmpty() || row[side].startsWith(kind)) << row[side].toStdString();
            }
        }
    }
}

// An institution plans each of its incomes, the interest of a deposit and the fees of paid sections among them: what
// its account receives of an income's КОСГУ in the year is within the forecast of that КОСГУ, or its report on the
// plan shows the execution above the plan.
TEST(DemoBooks, ForecastEveryIncomeThatAnInstitutionReceives) {
    for (const Municipality* year : {&years().last_year, &years().this_year}) {
        for (const Books& books : *year) {
            if (books.ledger.kind() == u'1') continue;
            std::map<QString, Kopecks> forecast, received;
            for (const Posting& posting : books.ledger.postings()) {
                const Side& debit = posting.debit;
                if (debit.account.mid(1, 5) == u"50710") forecast[debit.account.right(3)] += posting.amount;
                if (debit.account.mid(1) == u"20111510" && debit.analytics.code.kind == BudgetCode::Kind::income)
                    received[debit.analytics.code.kosgu] += posting.amount;
            }
            for (const auto& [kosgu, amount] : received) {
                EXPECT_LE(amount, forecast[kosgu]) << books.organisation.inn.toString().toStdString() << " "
                                                   << books.ledger.kind().toLatin1() << " " << kosgu.toStdString();
            }
        }
    }
}

// Each year opens where the year before closed, and the next one too, whose January the demo's folders hold.
TEST(DemoBooks, BalanceAndContinueLastYear) {
    const Municipality next_year = following_year(years().this_year);
    const struct {
        const Municipality& before;
        const Municipality& after;
        bool stock_taken;  // the school's stock-take found stores at the start of the year
    } turns[] = {{years().last_year, years().this_year, true}, {years().this_year, next_year, false}};
    for (const auto& [before, after, stock_taken] : turns) {
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t n = 0; n < after.size(); ++n) {
            const Table last_december = turnover_rows(before[n], 12);
            const Table opening = opening_of(turnover_rows(after[n], 1));
            const QString kind = after[n].ledger.kind();
            EXPECT_EQ(after[n].ledger.year(), before[n].ledger.year() + 1);
            EXPECT_NE(balance(opening.filter([&](ConstRow row) { return row[nd].startsWith(kind); }), kind), 0) << n;
            EXPECT_EQ(balance(opening, kind), 0) << n;
            EXPECT_EQ(balance(opening, u"3"_s), 0) << n;
            const bool found_stores = stock_taken && after[n].organisation.id == school.id && kind == u"1";
            for (const QString& group :
                 {u"101"_s, u"104"_s, u"105"_s, u"201"_s, u"202"_s, u"205"_s, u"301"_s, u"302"_s}) {
                const Decimal found = found_stores && group == u"105" ? Decimal::scaled(stores_found, 2) : Decimal();
                EXPECT_EQ(balance(opening, kind + group), balance(last_december, kind + group) + found)
                    << n << ' ' << group.toStdString();
            }
        }
    }
}

// A counterparty's INN names it alone, in either year's books, and is no INN of an organisation of the directories
// under another name: the tax office, a supplier and a settlement's administration each keep their own.
TEST(DemoBooks, NameEachCounterpartyByAnInnOfItsOwn) {
    std::map<QString, std::set<QString>> names;
    for (const Organisation& organisation : organisations) names[organisation.inn.toString()].insert(u"*"_s);
    for (const Organisation& one : {financial_body, culture_house, sports_school, tax_service})
        names[one.inn.toString()].insert(u"*"_s);
    for (const Settlement& settlement : settlements) names[settlement.inn.toString()].insert(u"*"_s);
    std::map<QString, std::set<QString>> parties;
    for (const Municipality* year : {&years().last_year, &years().this_year}) {
        for (const Books& books : *year) {
            for (const Posting& posting : books.ledger.postings()) {
                for (const Side* side : {&posting.debit, &posting.credit}) {
                    const Counterparty& party = side->analytics.party;
                    if (!party.inn.isEmpty() && party.chapter.isEmpty()) parties[party.inn].insert(party.name);
                }
            }
        }
    }
    ASSERT_FALSE(parties.empty());
    for (const auto& [inn, named] : parties) {
        EXPECT_EQ(named.size(), 1u) << inn.toStdString();
        EXPECT_FALSE(names.contains(inn)) << inn.toStdString() << " " << named.begin()->toStdString();
    }
}

TEST(DemoBooks, PayWithinObligationsAndLimitsEveryMonth) {
    for (const Books& books : years().this_year) {
        for (int month = 1; month <= 12; ++month) {
            for (const Table& line :
                 turnover_rows(books, month).group_by({col::cst, TextColumn(u"cstv"), TextColumn(u"st")})) {
                if (line.front()[col::cst].isEmpty()) continue;
                SCOPED_TRACE(testing::PrintToString(line.select({nd, nk, gsum})));
                EXPECT_LE(balance(line, u"150113"_s), 0);  // limits are left,
                EXPECT_LE(balance(line, u"150211"_s), 0);  // and so are obligations not yet due
                EXPECT_LE(balance(line, u"150212"_s), balance(line, u"130405"_s));
            }
        }
    }
}

TEST(DemoBooks, OrganisationsAgreeWithEachOtherAndWithTheBudget) {
    const auto december_of = [](const Organisation& whose, QChar kind = u'1') {
        return turnover_rows({whose, ledger_of(years().this_year, whose, kind)}, 12);
    };
    Table all = december_of(administration);
    for (std::size_t n = 1; n < organisations.size(); ++n) all.append(december_of(organisations[n]));
    const Table finance = december_of(financial_body);
    const Table treasury = december_of(budget);

    // The year's end closes their settlements with the financial body and with each other; before, they agree.
    for (const Table* books : std::array<const Table*, 2>{&all, &finance}) {
        for (const QString& account : {u"121002"_s, u"130404"_s, u"130405"_s, u"140110"_s, u"140120"_s})
            EXPECT_EQ(balance(*books, account), 0) << account.toStdString();
    }
    EXPECT_EQ(balance(before_closing(all), u"130404"_s), 0);
    EXPECT_EQ(balance(all, u"150114"_s), -balance(all, u"150115"_s));
    EXPECT_EQ(balance(all, u"150312"_s), -300'000);    // the reserve fund
    EXPECT_EQ(balance(all, u"130113"_s), -1'200'000);  // twice 1 500 000 borrowed and 900 000 repaid
    EXPECT_EQ(balance(treasury, u"140220"_s),
              -balance(before_closing(all), u"130405"_s) - balance(before_closing(finance), u"130405"_s));

    // What the founder has paid of the subsidies, each institution has received on its own account.
    for (const Organisation& institution : institutions) {
        const Decimal paid = all.sum(gsum, [&](ConstRow row) {
            return row[nk] == u"130405241" && row[TextColumn(u"inn_d")] == institution.inn;
        });
        const Decimal received = december_of(institution, u'4').sum(gsum, [](ConstRow row) {
            return row[nd] == u"420111510" && row[nk] == u"420531660";
        });
        EXPECT_GT(paid, 0);
        EXPECT_EQ(received, paid);
    }
    for (int month = 1; month <= 12; ++month) {
        EXPECT_GT(balance(turnover_rows(years().this_year.back(), month), u"120211"_s), 0) << month;
        for (const Organisation& institution : institutions) {
            const Table rows = turnover_rows({institution, ledger_of(years().this_year, institution, u'4')}, month);
            EXPECT_GT(balance(rows, u"420111"_s), 0) << "an institution never pays more than it has";
        }
    }
}

QSet<QString> detail_keys(QStringView name, const std::function<QString(ConstRow)>& key) {
    QSet<QString> keys;
    for (ConstRow row : starter_table(name)) {
        if (!row[col::calc_mark]) keys << key(row);
    }
    return keys;
}

TEST(DemoBooks, UseOnlyAccountsAndCodesThatTheClassifiersAdmit) {
    const auto whole_code = [](ConstRow row) { return row[col::kod].mid(3); };
    const auto codes = detail_keys(u"dohod", whole_code) + detail_keys(u"ist_fin", whole_code);
    const auto accounts = detail_keys(u"pbchet", [](ConstRow row) { return row[col::chet].mid(1); });
    const auto by_kosgu =
        detail_keys(u"pril5", [](ConstRow row) { return row[TextColumn(u"vid710")] + row[col::eco_st]; });
    const auto by_subsection = detail_keys(u"pril6", [](ConstRow row) { return row[col::rasd] + row[col::vid]; });
    const auto restricted = detail_keys(u"pril6", [](ConstRow row) { return row[col::rasd]; });

    QSet<QString> refused;
    const auto require = [&](const QSet<QString>& known, const QString& key) {
        if (!known.contains(key)) refused << key;
    };
    // The institutions' chart, whose starter set names its accounts without the КОСГУ.
    const auto institutions_accounts = detail_keys(u"pbchet1", [](ConstRow row) { return row[col::chet].mid(1); });
    for (const Books& books :
         years().this_year | std::views::filter([](const Books& books) { return books.ledger.kind() != u'1'; })) {
        for (const Posting& posting : books.ledger.postings()) {
            for (const Side& side : {posting.debit, posting.credit}) {
                if (side.account.size() == 9) require(institutions_accounts, side.account.mid(1, 5) + u"000"_s);
            }
        }
    }
    // The institutions' income codes, which are their КОСГУ alone, are not among the delivered classifiers yet.
    for (const Books& books :
         years().this_year | std::views::filter([](const Books& books) { return books.ledger.kind() == u'1'; })) {
        for (const Posting& posting : books.ledger.postings()) {
            for (const Side& side : {posting.debit, posting.credit}) {
                const QString& account = side.account;
                const BudgetCode& code = side.analytics.code;
                if (account.size() == 9)
                    require(accounts, account[1] == u'5' ? account.mid(1, 5) + u"000"_s : account.mid(1));
                if (code.kind == BudgetCode::Kind::expense) {
                    require(by_kosgu, code.expense_kind() + code.kosgu);
                    // A subsection without a row admits every expense kind.
                    if (restricted.contains(code.subsection()))
                        require(by_subsection, code.subsection() + code.expense_kind());
                } else if (code.kind != BudgetCode::Kind::none) {
                    require(codes, code.code);
                }
            }
        }
    }
    EXPECT_THAT(refused.values(), IsEmpty());
}

// What a budget's books received under each income code and paid under each code of expenses from the start of the
// year through the month.
std::map<QString, Kopecks> executed_in_books(const Ledger& books, int month) {
    std::map<QString, Kopecks> executed;
    for (const Posting& posting : books.postings()) {
        if (posting.date.month() > month) continue;
        if (posting.credit.account.startsWith(u"140210"))
            executed[posting.credit.analytics.code.code] += posting.amount;
        if (posting.debit.account.startsWith(u"140220")) executed[posting.debit.analytics.code.code] += posting.amount;
    }
    return executed;
}

// A settlement's reports of a month say what its books executed by the month's end. By the end of March the rural
// settlement has received a quarter of its taxes (1 187 500 / 4 and 296 400 / 4), three months of the region's
// dotation (2 400 000 / 12 x 3) and the district's transfer whole, and paid a quarter of its wages (1 480 000 / 4).
TEST(DemoBooks, ASettlementsBooksExecuteWhatItsReportsOfTheMonthSay) {
    const std::map<QString, Kopecks> march =
        executed_in_books(ledger_of(years().this_year, budget_of(settlements[0])), 3);
    EXPECT_EQ(march.at(u"10102010010000110"_s), roubles(296'875));
    EXPECT_EQ(march.at(u"10601030100000110"_s), roubles(74'100));
    EXPECT_EQ(march.at(u"20215001100000150"_s), roubles(600'000));
    EXPECT_EQ(march.at(u"20240014100000150"_s), roubles(350'000));
    EXPECT_EQ(march.at(u"01049100000110121"_s), roubles(370'000));
    for (const Settlement& settlement : settlements) {
        for (const int month : {3, 12}) {
            SCOPED_TRACE(std::to_string(settlement.id) + " " + std::to_string(month));
            const std::map<QString, Kopecks> books =
                executed_in_books(ledger_of(years().this_year, budget_of(settlement)), month);
            for (const BudgetLine& income : settlement_incomes) {
                const QString code = income.code.toString().replace(u"XX"_s, settlement.budget_kind.toString());
                EXPECT_EQ(books.at(code), roubles(executed_by(income, month) * settlement.size)) << code.toStdString();
            }
            for (const ExpenseLine& expense : settlement_expenses) {
                const QString code = expense.rasd.toString() + expense.cst.toString() + expense.vid.toString();
                EXPECT_EQ(books.at(code), roubles(executed_by(expense, month) * settlement.size)) << code.toStdString();
            }
        }
    }
}

TEST(DemoBooks, BusyBooksHoldAsManyPostingsAsAsked) {
    const Table rows = turnover_rows(busy_books(2026, 5000), 12, Detail::documents);
    EXPECT_THAT(rows.size(), testing::AllOf(testing::Ge(5000u), testing::Lt(5010u)));
}

}  // namespace
}  // namespace zelmina::demo

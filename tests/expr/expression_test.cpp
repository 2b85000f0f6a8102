/*
 * Checks the expression language by evaluating source texts against one table row, a set of named
 * values and a fixed clock, then comparing the printed results. The case tables pair a source with
 * its expected text and depend on the values in the fixture, so a change there changes the
 * expected results. The same tables later serve as seeds for random mutation, where the outcome
 * must be a value or an error that quotes the source.
 */
#include "expr/expression.h"

#include <random>

#include "base/clock.h"
#include "expr/functions.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using Cases = std::vector<std::pair<QString, std::string>>;

// Texts are shown in brackets, so that their blanks count.
const Cases conditions{
    {"subs(kod,1,3)==allt(mainobject.kppp)", ".T."},
    {R"(AT("40201900",ndnk)=0)", ".T."},
    {R"((subs(ndnk,7,3)#"510" or empt(korrch)))", ".T."},
    {R"((subs(ndnk,7,3)#"510" and SUBSTR(ndnk,7,3)#"610"))", ".F."},
    {"(suma>=0 or prizmy=1)", ".T."},
    {"SUMA<0.AND.MainObject.KPPP='182'.and..not.prizmy=2.or..f.", ".T."},
    {"not suma>0 and !.F.", ".T."},
    {".t. or .t. and .f.", ".T."},
    {"kod=[1821] or '1821'=kod or kod=''", ".F."},
    {"kod='18210102 ' and kod==allt(kod) and korrch=''", ".T."},
    {"1!=2 and 1<>2 and 1<=1 and 1=<2 and 2=>1 and 2>1", ".T."},
    {"'ё'<'А' and 'z'<'ё' and ' a'<>'a'", ".T."},
    {"'101'$kod and '2  '$kod", ".T."},
    {"''$kod or korrch$kod", ".F."},
    {"inlist(kod,'1','18210102') and between(suma,-12.5,0) and !between(1,2,3)", ".T."},
    {"like('182*02',kod) and like('*1?2',kod) and like('*2?',kod) and like('*','')", ".T."},
    {"like('182',kod) or like('*3*',kod) or like('?','')", ".F."},
};

// An unknown operand leaves the result unknown unless the other one settles it: null and .f. is
// .F., null or .t. is .T. A null condition in iif takes the last branch, and inlist answers null
// when nothing matched but the list held a null.
const Cases nulls{
    {"voc_adm and .t.", "null"},  {"voc_adm and .f.", ".F."},
    {"voc_adm or .t.", ".T."},    {"voc_adm or .f.", "null"},
    {"not voc_adm", "null"},      {".NULL.=null", "null"},
    {"len(.null.)+1", "null"},    {"isnull(voc_adm) and !empty(voc_adm) and nvl(voc_adm,.t.) and nvl(.t.,.f.)", ".T."},
    {"iif(voc_adm,1,2)", "2"},    {"inlist(1,null,1)", ".T."},
    {"inlist(1,null,2)", "null"},
};

// suma is -12.50 here. Halves round away from zero (-13 + 1.01 + 1300 = 1288.01), and a remainder
// takes the sign of the divisor (2*10 - 2 = 18). The 1/0 cases pass because iif and or skip the
// part they don't need.
const Cases numbers{
    {"2+3*4-10/4-1", "10.5"},
    {"-(1+2)*-suma", "-37.5"},
    {".1+.2=0.3 and 999999999999999.98+.01=999999999999999.99", ".T."},
    {"-7%3*10+mod(7,-3)", "18"},
    {"round(suma,0)+round(1.005,2)+round(1250,-2)", "1288.01"},
    {"int(suma)+abs(suma)", "0.5"},
    {"min(3,1,2)*10+max(3,5,4)", "15"},
    {"val(' 12.5x')+val('x')", "12.5"},
    {"iif(prizmy=1,0,1/0)", "0"},
    {"prizmy=1 or 1/0=1", ".T."},
    {"oborot.suma+m.suma", "87.5"},
};

// kod is padded to 10 characters with two blanks, which + keeps in place and - moves behind the
// second text. Its ones stand at 1, 4 and 6, so the at and rat calls give 4, 6, 1, 0 and 0. str
// drops decimals its width cannot hold: 123.456 in 5 places is 123.5.
const Cases texts{
    {"kod", "[18210102  ]"},
    {"kod+note+'|'", "[18210102  Итог|]"},
    {"kod-'x'", "[18210102x  ]"},
    {"len(kod)*100+len(trim(kod))", "1008"},
    {"subs(kod,7)+subs(kod,0,2)+subs(kod,11)+subs(kod,2,-1)", "[02  ]"},
    {"left(kod,2)+righ(kod,3)+left(kod,-1)+right('ab',5)", "[182  ab]"},
    {"ltrim(' a ')+rtrim(' b ')+alltrim(' c ')", "[a  bc]"},
    {"str(at('1',kod,2),1)+str(rat('1',kod),1)+str(rat('1',kod,3),1)+str(rat('1',kod,4),1)+str(at('',kod),1)",
     "[46100]"},
    {"upper(note)+lower(note)", "[ИТОГитог]"},
    {"str(suma)+str(suma,7,2)+str(123.456,5,3)", "[       -13 -12.50123.5]"},
    {"padl(7,3,'0')+padr('ab',3)+padl('abcd',2)", "[007ab ab]"},
    {"strtran('a-b-c-d','-')+strt('a-b-c-d','-','++',2,1)+strtran('a','','x')", "[abcda-b++c-da]"},
    {"chrtran('a.b,c','.,','/')", "[a/bc]"},
    {"repl('ab',2)+spac(2)+space(-1)", "[abab  ]"},
    {R"("it's"+'"'+['"])", R"([it's"'"])"},
};

// A number moves a date by days but a date with time by seconds: saved is 00:00:30, so saved-60
// falls before data. An impossible date from ctod is empty, and an empty date sorts before a real
// one.
const Cases dates{
    {"date()", "15/04/2026"},
    {"1+data+1", "02/03/2026"},
    {"date()-data", "46"},
    {"year(data)*10000+mont(data)*100+day(data)", "20260228"},
    {"dtoc(data)+dtos(data)+dtoc(data,1)", "[28/02/20262026022820260228]"},
    {"dtoc({})+dtos({  /  /  })+str(year({}+1),1)", "[  /  /            0]"},
    {"data={^2026-02-28} and data={28.02.26} and data=ctod('28/02/2026') and data=date(2026,2,28)", ".T."},
    {"empty(ctod('29/02/2026')) and {}<data", ".T."},
    {"saved>data and saved<data+1 and saved-60<data and day(saved)=28", ".T."},
};

class Expressions : public testing::Test {
protected:
    Expressions() {
        rows.set_name("OBOROT.DBF");
        names.clock = &clock;
    }

    // Brackets tell a text from a number or date that looks the same.
    std::string shown(const QString& source) const {
        const Value value = Expression(source).evaluate(rows.front(), names);
        if (value.is_null()) return "null";
        return (value.kind() == Value::Kind::text ? "[" + value.to_string() + "]" : value.to_string()).toStdString();
    }

    void expect(const Cases& cases) const {
        for (const auto& [source, result] : cases) EXPECT_EQ(shown(source), result) << source.toStdString();
    }

    Table rows =
        table_of({text_field(col::kod, 10), text_field(ColumnName(u"ndnk"), 12), text_field(ColumnName(u"korrch"), 5),
                  amount_field(ColumnName(u"suma")), logical_field(ColumnName(u"voc_adm")),
                  date_field(ColumnName(u"data")), memo_field(ColumnName(u"note"))},
                 {"18210102|120111510||-12.50|NULL|2026-02-28|Итог"});
    const FixedClock clock{{{2026, 4, 15}, {12, 0}}};
    // suma is also a column: the bare name reads the column's -12.50, and m.suma reads this 100.
    Names names{
        {"prizmy", 1}, {"MainObject.kppp", "182 "}, {"suma", 100}, {"saved", QDateTime({2026, 2, 28}, {0, 0, 30})}};
};

TEST_F(Expressions, Conditions) {
    // Texts compare without their trailing blanks but not by prefix, so kod equals '18210102 ' and
    // not '1821'. And binds tighter than or, and not applies to the whole comparison after it.
    expect(conditions);
}

TEST_F(Expressions, NullSpreadsAndPassesNoTest) {
    expect(nulls);
    // An unknown condition and its negation both fail to hold, so negating a filter does not bring
    // back the rows with null.
    EXPECT_FALSE(Expression("voc_adm").holds(rows.front()));
    EXPECT_FALSE(Expression("!voc_adm").holds(rows.front()));
    EXPECT_TRUE(Expression("voc_adm or suma<0").holds(rows.front()));
}

TEST_F(Expressions, Numbers) {
    expect(numbers);
}

TEST_F(Expressions, Texts) {
    expect(texts);
}

TEST_F(Expressions, Dates) {
    expect(dates);
}

TEST_F(Expressions, AnErrorQuotesTheTextAndThePosition) {
    // Positions count from 1 and go one past the end when something is missing: suma> has 5
    // characters and gives 6. A wrong argument count is reported even after .f. and, where the
    // call would not be evaluated.
    const Cases cases{
        {"", "1. Пропущено значение"},
        {"suma>", "6. Пропущено значение"},
        {"(suma>0", "8. Нет закрывающей скобки"},
        {"suma 1", "6. Лишнее «1»"},
        {"kod='182", "5. Нет закрывающего знака '"},
        {"&kod", "1. Недопустимый знак «&»"},
        {"data={^2026-02-30}", "6. Неверная дата"},
        {"1+filetostr('a')", "3. Неизвестная функция filetostr"},
        {"sub(kod,1)", "1. Неизвестная функция sub"},
        {".f. and subs(kod)", "9. Неверное число аргументов функции SUBSTR"},
        {"1+Summa", "3. Неизвестное имя Summa"},
        {"kod=mainobject.kod", "5. Неизвестное имя mainobject.kod"},
        {".t. and kod=182", "12. Несоответствие типа данных: «18210102» и «182»"},
        {"1=len(suma)", "3. Несоответствие типа данных"},
        {".t. and suma", "9. Несоответствие типа данных"},
        {"kod", "1. Несоответствие типа данных"},
        {"1+1/0", "4. Деление на ноль"},
        {"str(1000,3)", "1. Число 1000 не помещается"},
        {"data+9999999", "5. Неверная дата"},
        {"repl(space(60000),60000)", "1. Слишком длинная строка"},
    };
    for (const auto& [source, error] : cases) {
        EXPECT_THAT(error_of([&] { Expression(source).holds(rows.front(), names); }),
                    testing::StartsWith("Ошибка в выражении «" + source.toStdString() + "», позиция " + error));
    }
}

TEST_F(Expressions, AbsurdNestingIsRefusedButALongListIsNot) {
    for (const char* piece : {"(", "-", "not ", "abs(", "1+"}) {
        const std::string error = error_of([&] { Expression(QString(piece).repeated(20'000) + "1"); });
        EXPECT_TRUE(error.ends_with("Слишком глубокая вложенность.")) << piece;
    }
    // suma is -12.50, so the 5,000 comparisons with 1 fail and the last one has to be reached.
    EXPECT_EQ(shown(QString("suma=1 or ").repeated(5'000) + "suma<0"), ".T.");
}

TEST_F(Expressions, OneExpressionServesTablesOfAnyLayout) {
    const Expression expression("kod+str(SUMA,3)+left(oborot.kod,m.prizmy)");
    Table other = table_of({amount_field(col::plan), text_field(col::kod, 2)}, {"1|A"});
    other.set_name("oborot");
    EXPECT_EQ(expression.evaluate(rows.front(), names), Value("18210102  -131"));
    // This table has no suma, so the name falls back to the 100 in names, and kod is padded to its
    // 2 characters.
    EXPECT_EQ(expression.evaluate(other.front(), names), Value("A 100A"));
    // kod is listed once though used twice, and prizmy is left out because m. refers to names.
    EXPECT_EQ(expression.columns(), (Columns{col::kod, ColumnName(u"suma")}));
}

TEST_F(Expressions, FunctionsAreCalledByNameAndAddedTo) {
    const Value arguments[] = {"18210102", 1, 3};
    EXPECT_EQ(find_function(u"Subs")->call(arguments), Value("182"));
    EXPECT_THROW(find_function(u"len")->call(arguments), Error);

    std::vector<Function> extra{{"TWICE", 1, 1, [](const Arguments& a) { return a.number(0) * 2; }}};
    const Expression expression("twic(prizmy)+1", extra);
    // The expression must go on working without the list it was built with, and it reads prizmy
    // when evaluated: 4*2+1 = 9.
    extra.clear();
    names.set("PRIZMY", 4);
    EXPECT_EQ(expression.evaluate(names), Value(9));
}

TEST_F(Expressions, AnyArgumentsGiveAValueOrAnError) {
    const Value odd[] = {
        {}, true,    0,   -1,           2,       INT_MAX,        INT_MIN,     Decimal(LLONG_MAX), 0.5_dec,
        "", "ab ab", "*", "31/12/9999", QDate(), QDate(1, 1, 1), QDateTime(), clock.now()};
    // The fixed seed repeats the same calls in each run, so a failure can be reproduced.
    std::mt19937 random(2026);
    for (const Function& function : builtin_functions()) {
        int answered = 0;
        for (int round = 0; round < 1500; ++round) {
            // The count runs from the minimum to the maximum, capped at 5: for 2 to 3 arguments it
            // is 2 + random % 2. The range holds for minimums up to 5.
            const int most = std::min(function.max_arguments, 5);
            std::vector<Value> arguments(function.min_arguments + random() % (most - function.min_arguments + 1));
            for (Value& argument : arguments) argument = odd[random() % std::size(odd)];
            answered += error_of([&] { function.call(arguments); }) == "no error";
        }
        EXPECT_GT(answered, 0) << function.name.toStdString();
    }
}

TEST_F(Expressions, MutatedTextsGiveAValueOrAnErrorThatQuotesThem) {
    QStringList seeds;
    for (const Cases& cases : {conditions, nulls, numbers, texts, dates}) {
        for (const auto& [source, result] : cases) seeds << source;
    }
    // Among these are unclosed brackets, numbers at the 32-bit limits, the %1 that QString::arg
    // replaces, a null character and a lone surrogate.
    const QStringList splinters =
        QString(
            "( ) , . ' [ { } - + * / % $ ! 0 2147483647 -2147483648 9999999999999999999999999999 .null. saved m. я %1")
            .split(u' ') +
        QStringList{QChar(0), QChar(0xD800), QString(40, u'x')};
    std::mt19937 random(2026);
    const auto any_of = [&](const QStringList& list) { return list[random() % list.size()]; };

    int answered = 0;
    for (int round = 0; round < 20'000; ++round) {
        QString source = any_of(seeds);
        for (int changes = 1 + random() % 3; changes > 0; --changes) {
            const qsizetype place = random() % (source.size() + 1);
            // A quarter of the changes insert another whole source, a quarter nothing and half a
            // splinter. The next line also drops up to two characters after the place.
            const QString piece = random() % 4 == 0 ? any_of(seeds) : random() % 3 == 0 ? "" : any_of(splinters);
            source = source.first(place) + piece + source.mid(place + random() % 3);
        }
        // Error alone is caught, so an exception of another type fails the test.
        try {
            shown(source);
            ++answered;
        } catch (const Error& error) {
            ASSERT_TRUE(error.message().startsWith("Ошибка в выражении «")) << source.toStdString();
        }
    }
    EXPECT_GT(answered, 1'000);
}

}  // namespace
}  // namespace zelmina

// A consolidated amount that an exclusion has driven below zero is listed beside the exclusion and beside what the
// members' reports hold on that line.

#include "control/checks/each_check.h"

namespace zelmina::checks {
namespace {

// Both are shared by exclusions_372() and exclusions_369(), whose tables carry the excluded
// amounts under these two names.
constexpr AmountColumn f_1250{u"f_1250"}, f_125{u"f_125"};  // excluded at the start of the year, and at the end

// A line counts as overdrawn when its amount is below zero and something was excluded from it.
// With an amount of -30 and an exclusion of 50 the row is taken; with -30 and no exclusion it is
// passed over, since the exclusion cannot have caused it. Zero is not overdrawn.
RowTest overdrawn(const AmountColumn& amount, const AmountColumn& excluded) {
    // Captured by value: the test outlives this call, so it must hold its own copies of the two
    // columns.
    return [=](ConstRow row) { return row[amount] < 0 && row[excluded] != 0; };
}

// Adds one amount and its exclusion, and leaves the other amounts of the row out. It is therefore
// called once for each pair, and a row that is overdrawn in both pairs gives each amount once.
void add_overdrawn(Tally& lines, const Table& rows, const AmountColumn& amount, const AmountColumn& excluded) {
    lines.add(rows.filter(overdrawn(amount, excluded)), {amount, excluded});
}

// For the forms whose title and message differ only in the form number. The page is passed
// separately because it does not follow from the number: form 169 has the page "q169_125". The
// result is that of report() and goes back unchanged as the answer of the check.
bool report_overdrawn(ControlRun& run, const Tally& lines, int form, const QString& page,
                      const std::vector<ListedColumn>& columns) {
    return report(run, lines.sums(),
                  {.page = page,
                   .title = u"Обнаружено несоответствие по исключениям в ф.0503%1"_s.arg(form),
                   .columns = columns,
                   .message = u"В отчетах ф.%1 обнаружено несоответствие по исключениям "_s.arg(form)});
}

}  // namespace

bool exclusions_168(ControlRun& run) {
    constexpr AmountColumn ckor5{u"ckor5"}, ckor6{u"ckor6"};
    const Table own = own_rows(run, u"g_268");
    // Members' sums need columns of their own beside the form's, so c(50) stands for their column
    // 5 and c(80) for their column 8. Neither is a column of the form itself.
    Tally lines({code_field(str_voc)}, {c(5), c(50), ckor5, c(8), c(80), ckor6}, {col::chet});
    // The pairs are judged apart. A row with -10 in column 5 after an exclusion of 40, and 5 in
    // column 8, is listed for column 5 only, and its 5 is not brought into the tally.
    add_overdrawn(lines, own, c(5), ckor5);
    add_overdrawn(lines, own, c(8), ckor6);
    // The members' amounts come last, once the tally holds the overdrawn lines they are to stand
    // beside. In each pair the first column receives and the second is read.
    lines.add_to_known(members_rows(run, u"g_268"), {{c(50), c(5)}, {c(80), c(8)}});
    return report_overdrawn(run, lines, 168, "q168_168",
                            {{str_voc, "Кoд строки"},
                             {col::chet, "Код счета"},
                             {c(5), "гр.5 Поступило"},
                             {c(50), "Сумма гр.5 из отчетов"},
                             {ckor5, "Искл. гр.5 по ф.125,"},
                             {c(8), "гр.8 Выбыло"},
                             {c(80), "Сумма гр.8 из отчетов"},
                             {ckor6, "Искл. гр.8 по ф.125"}});
}

bool exclusions_121(ControlRun& run) {
    constexpr AmountColumn b_125{u"b_125"};
    constexpr TextColumn str_kod{u"str_kod"};
    // The line number alone is the key; the KOSGU code stands outside the key fields and is there
    // to be shown.
    Tally lines({integer_field(col::str_num)}, {c(4), c(40), b_125}, {str_kod});
    add_overdrawn(lines, own_rows(run, u"k_121"), c(4), b_125);
    lines.add_to_known(members_rows(run, u"k_121"), {{c(40), c(4)}});
    return report_overdrawn(run, lines, 121, "q121_121",
                            {{col::str_num, "Кoд строки"},
                             {str_kod, "Код по КОСГУ"},
                             {c(4), "гр.4"},
                             {c(40), "Сумма гр.4 из отчетов"},
                             {b_125, "Искл. ф.125"}});
}

bool exclusions_110(ControlRun& run) {
    // Static, so that the lambda below can use them without a capture.
    static constexpr AmountColumn ckorbd{u"ckorbd"}, ckorbk{u"ckorbk"};
    // A balance that has gone below zero may stand on the other side.
    const auto is_overdrawn = [](ConstRow row) {
        // Called once for debit and once for credit with the balances swapped. If 40 was excluded
        // from the debit, a debit of 0 beside a credit of 15 is overdrawn just as a debit of -25
        // is. A debit of 5 is not, whatever the credit.
        const auto side = [](Decimal balance, Decimal opposite, Decimal excluded) {
            return excluded != 0 && (balance < 0 || (balance == 0 && opposite > 0));
        };
        return side(row[c(2)], row[c(3)], row[ckorbd]) || side(row[c(3)], row[c(2)], row[ckorbk]);
    };
    // Only the organisation's own rows depend on this choice of table; the members' rows below are
    // read from kgr_110 in either case.
    const Table own = own_rows(run, run.innmy == run.context.kppp() ? u"kgr_110" : u"k_110");
    Tally lines({integer_field(col::rasdel), code_field(col::chet), code_field(col::kod)},
                {c(2), c(3), c(20), c(30), ckorbd, ckorbk});
    // One test covers both sides, so a row enters once with both balances and both exclusions,
    // even when a single side is overdrawn. Adding it side by side would count it twice, as each
    // side needs both balances.
    lines.add(own.filter(is_overdrawn), {c(2), c(3), ckorbd, ckorbk});
    lines.add_to_known(members_rows(run, u"kgr_110"), {{c(20), c(2)}, {c(30), c(3)}});
    return report_overdrawn(run, lines, 110, "q110_110",
                            {{col::rasdel, "Раздел"},
                             {col::chet, "Код счета"},
                             {col::kod, "Код по БК"},
                             {c(2), "гр.2 Ост. по деб"},
                             {c(3), "гр.3 Ост по кред"},
                             {c(20), "Сумма гр.2 из отчетов"},
                             {c(30), "Сумма гр.3 из отчетов"},
                             {ckorbd, "Искл. ф.125 дебет"},
                             {ckorbk, "Искл. ф.125 кредит"}});
}

bool exclusions_169(ControlRun& run) {
    constexpr AmountColumn ckor55{u"ckor55"}, ckor77{u"ckor77"};
    // Detail rows only, here and for the members below: a total line would repeat amounts that its
    // details already bring.
    const Table own = details(run, u"g_169");
    Tally lines({code_field(dk), integer_field(rasdell), code_field(col::kod), code_field(kodbk)},
                {c(55), c(50), ckor55, c(77), c(70), ckor77});
    add_overdrawn(lines, own, c(55), ckor55);
    add_overdrawn(lines, own, c(77), ckor77);
    // Columns 55 and 77 are read from the members too, and are kept under 50 and 70 so that they
    // do not mix with the form's own.
    lines.add_to_known(members_rows(run, u"g_169").filter(is_detail), {{c(50), c(55)}, {c(70), c(77)}});
    return report_overdrawn(run, lines, 169, "q169_125",
                            {{dk, "Вид задолж"},
                             {rasdell, "Раздел"},
                             {col::kod, "Кoд счета"},
                             {kodbk, "Код БК"},
                             {c(55), "гр.5 Увеличение зад"},
                             {c(50), "Сумма гр.5 из отчетов"},
                             {ckor55, "Искл. ф.125 гр.5,"},
                             {c(77), "гр.7 Уменьшение зад"},
                             {c(70), "Сумма гр.7 из отчетов"},
                             {ckor77, "Искл. ф.125 гр.7"}});
}

bool exclusions_372(ControlRun& run) {
    // Two tables feed one tally. Rows of both that share a section and an account meet on one
    // listed line.
    const Table debts = own_rows(run, u"g_372"), analytics = own_rows(run, u"g3_372");
    Tally lines({integer_field(rasdeln), code_field(col::chet)}, {c(2), c(20), f_1250, c(3), c(30), f_125});
    add_overdrawn(lines, debts, c(2), f_1250);
    add_overdrawn(lines, debts, c(3), f_125);
    // The analytics hold in columns 5 and 6 what the debts hold in 2 and 3. They are tested on
    // their own columns and then moved, so -5 in column 5 arrives in c(2).
    lines.add(analytics.filter(overdrawn(c(5), f_1250)), {{c(2), c(5)}, f_1250});
    lines.add(analytics.filter(overdrawn(c(6), f_125)), {{c(3), c(6)}, f_125});
    // The members' two tables are mapped in the same way as the form's own, columns 5 and 6 of the
    // analytics joining 2 and 3, so that the sums stay comparable.
    lines.add_to_known(members_rows(run, u"g_172").filter(is_detail), {{c(20), c(2)}, {c(30), c(3)}});
    lines.add_to_known(members_rows(run, u"g3_172").filter(is_detail), {{c(20), c(5)}, {c(30), c(6)}});
    return report(run, lines.sums(),
                  {.page = "q372u372",
                   .title = "Обнаружено превышение сумм исключений над суммой по видам бюджетов в ф.0503372",
                   .columns = {{rasdeln, "Раздел"},
                               {col::chet, "Код счета"},
                               {c(2), "Гр.2 НГ"},
                               {c(20), "Гр.2 из отчетов"},
                               {f_1250, "Искл по ф.125 НГ,"},
                               {c(3), "Гр.3 КГ"},
                               {c(30), "Гр.3 из отчетов"},
                               {f_125, "Искл по ф.125 КГ"}},
                   .message = "В отчете ф.372 обнаружено превышение сумм исключений над суммой по видам бюджетов  "});
}

bool exclusions_369(ControlRun& run) {
    // Each moment has its own exclusion: column 2 is judged by f_1250 and column 4 by f_125, never
    // crosswise.
    const RowTest at_start = overdrawn(c(2), f_1250), at_end = overdrawn(c(4), f_125);
    Tally lines({code_field(dk), code_field(col::kod)}, {c(2), c(4), c(20), c(40), f_1250, f_125});
    // A row overdrawn at either moment is added whole and once. With -10 at the start after an
    // exclusion of 30, and 7 at the end, the 7 is listed as well, unlike in the checks that use
    // add_overdrawn().
    lines.add(details(run, u"g_369").filter([&](ConstRow row) { return at_start(row) || at_end(row); }),
              {c(2), c(4), f_1250, f_125});
    // The end of the period is column 4 in the form but column 9 in the members' 169, hence the
    // uneven pair.
    lines.add_to_known(members_rows(run, u"g_169").filter(is_detail), {{c(20), c(2)}, {c(40), c(9)}});
    return report(run, lines.sums(),
                  {.page = "q369u369",
                   .title = "Обнаружено превышение сумм исключений над суммой из отчетов в ф.0503369",
                   .columns = {{dk, "Вид задолж"},
                               {col::kod, "Код счета"},
                               {c(2), "Гр.2 начало года"},
                               {c(20), "Гр.2 из отчетов"},
                               {f_1250, "Искл по ф.125 НГ,"},
                               {c(4), "Гр.4 конец периода"},
                               {c(40), "Гр.9 из отчетов"},
                               {f_125, "Искл по ф.125 КП"}},
                   .message = "В отчете ф.369 обнаружено превышение сумм исключений над суммой из отчетов  "});
}

}  // namespace zelmina::checks

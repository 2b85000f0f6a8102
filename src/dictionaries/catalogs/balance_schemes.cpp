// Schemes of the balances, of their off-balance references and of the changes of the opening balance.

#include "dictionaries/catalogs/scheme_terms.h"

namespace zelmina::catalogs {
namespace {

// The shared head of templ_balspr and templ_730s, which each append columns of their own after it,
// so a change here reaches both references. templ_320s does not use it: there the account number
// is read-only and a line has neither a control mark nor a condition.
CatalogColumns off_balance_line() {
    return {
        text(u"chet", u"Номер забаланс. счета", 40),
        balance_line_name(),
        line_code(),
        sign_rule(30),
        control_mark(),
        number(u"str_num0", u"Код строки прошлого года", 50).read_only(),
        line_mask(),
        text(u"usl", u"Условие расчета", 310),
    };
}

CatalogOption quarter_balances_option() {
    return option(u"voc_ost", u"Вкл. остатки из кварт. отчета").kept();
}

CatalogOption print_all_option() {
    return option(u"voc_prn", u"Включить в печать все счета").kept();
}

// `sources` are the columns that name the lines of other balances which a line is summed from.
Catalog budget_balance(const QString& table, const CatalogColumns& sources = {}) {
    // `sources` is spliced in after the previous year's line code and before the sign rule. Left
    // at its default it is empty and adds nothing, as for templ30, templ230 and templ40. Fields
    // not named here, such as the key and the totals switch, keep the defaults of Catalog.
    return {
        .table = table,
        .columns = in_order({
            balance_line_name(),
            account(440),
            line_code(),
            text(u"str_num0", u"Код строки прошлого года", 90).read_only(),
            sources,
            sign_rule(30),
            line_mask(),
            totals_targets(5),
        }),
        .options = {quarter_balances_option(), print_all_option()},
    };
}

// Adds two read-only columns to the common budget balance, so a line of templ20 shows its source
// lines in the other two forms without letting the user change them.
Catalog templ_120() {
    const CatalogColumns sources{
        number(u"itog130", u"Код строки из ф.0503130", 50).read_only(),
        number(u"itog140", u"Код строки из ф.0503140", 50).read_only(),
    };
    return budget_balance("templ20", sources);
}

// The balance of receipts and disposals offers no choice of what is printed: its field stays, as a plain one.
Catalog templ_140() {
    // Starts from the common balance and edits the result. The hidden check lands at the very end,
    // after the totals targets, because the column list is already built by then. The options are
    // replaced as a whole, so an option added to budget_balance does not reach templ40 unless it
    // is repeated here.
    Catalog catalog = budget_balance("templ40");
    catalog.columns.push_back(hidden_check(u"voc_prn"));
    catalog.options = {quarter_balances_option()};
    return catalog;
}

// Serves templ730 and templ830, which differ in the table name alone. The first six columns are
// fixed and form one unbroken leading run; a column that is not fixed, put among them, would end
// the frozen part there. Unlike the budget balance, a line has separate accounts to add and to
// subtract.
Catalog institution_balance(const QString& table) {
    return {
        .table = table,
        .columns = in_order({
            balance_line_name().fixed(),
            text(u"chet", u"Код счета (+)", 210).fixed(),
            text(u"chetm", u"Код счета (-)", 210).fixed(),
            text(u"str_kod", u"Код строки", 50).fixed().read_only(),
            calculation_code().fixed(),
            text(u"str_num0", u"Код строки прошлого года", 90).fixed().read_only(),
            sign_rule(30),
            control_mark(),
            line_mask(36),
            text(u"gr1", u"ВФО гр.3,7", 36),
            text(u"gr2", u"ВФО гр.4,8", 36),
            text(u"gr3", u"ВФО гр.5,9", 36),
            totals_targets(6),
            posting_factors(),
            text(u"usl", u"Условие расчёта", 80),
        }),
        .options = {print_all_option(), quarter_balances_option()},
    };
}

// Two masks with similar names stand side by side here: `maska` for the database and `mask` for
// columns 6 and 19 and the corrections. They are separate fields and must not be swapped.
Catalog templ_320() {
    return {
        .table = "templ320",
        .columns = in_order({
            balance_line_name().fixed(),
            account(70).fixed().read_only(),
            line_code().fixed(),
            text(u"str_kod", u"Код (конс.)", 50),
            text(u"maska", u"Маска по БД", 37),
            text(u"mask", u"Маска гр.6,19; коррект.", 56),
            sign_rule(),
            totals_targets(5),
        }),
        .options = {print_all_option()},
    };
}

Catalog templ_balspr() {
    return {
        .table = "templs20",
        .columns = in_order({
            off_balance_line(),
            totals_targets(3),
            text(u"imot", u"Номер формы баланса", 100),
        }),
        .options =
            {
                // Carried from a line 999 alone, which the reference does not have: an update brings the delivered
                // value.
                option(u"voc_kons", u"Включить для конс. отчета").kept_per({col::str_num}, equals(col::str_num, 999)),
                quarter_balances_option(),
            },
        .totals_switch = false,
    };
}

Catalog templ_320s() {
    return {
        .table = "temps320",
        .columns = in_order({
            text(u"chet", u"Номер забаланс. счета", 70).read_only(),
            balance_line_name(),
            line_code(),
            sign_rule(),
            line_mask(70).read_only(),
            totals_targets(3),
        }),
        .totals_switch = false,
    };
}

Catalog templ_730s() {
    return {
        .table = "temps730",
        .columns = in_order({
            off_balance_line(),
            text(u"gr1", u"ВФО гр.4,8", 50),
            text(u"gr2", u"ВФО гр.5,9", 50),
            text(u"gr3", u"ВФО гр.6,10", 50),
            totals_targets(3),
        }),
        .options =
            {
                option(u"voc_kons", u"Включить для конс. отчета").kept(),
                quarter_balances_option(),
            },
        .totals_switch = false,
    };
}

// The previous year's line code can be edited here, while the balances above show it read-only.
// voc_kons has no rule for an update, unlike the option of the same name in templ_730s.
Catalog templ_173() {
    return {
        .table = "templ73",
        .columns = in_order({
            text(u"bal_name", u"Наименование", 300).fixed(),
            account(80).fixed().read_only(),
            line_code().fixed(),
            sign_rule(),
            text(u"str_num0", u"Код строки из баланса прошлого года", 50),
            line_mask(),
            totals_targets(5),
            check(u"voc_173_2", u"В раздел 2 формы", 54),
        }),
        .options = {option(u"voc_kons", u"Гр.1-3 из суммы отчетов")},
        .totals_switch = false,
    };
}

Catalog templ_773() {
    return {
        .table = "templ773",
        .columns = in_order({
            text(u"bal_name", u"Наименование", 450).fixed(),
            account(90).fixed(),
            text(u"str_kod", u"Код строки", 50).fixed().read_only(),
            calculation_code().fixed(),
            text(u"str_num0", u"Код строки из баланса прошлого года", 50),
            sign_rule(),
            text(u"maska", u"Маска 1 разд.", 50),
            text(u"maska2", u"Маска 2 разд.", 50),
            totals_targets(6),
            check(u"voc_173_2", u"В раздел 2 формы", 54),
        }),
        .options = {option(u"voc_kons", u"Гр.1-3  из суммы отчетов")},
        .totals_switch = false,
    };
}

}  // namespace

// Only this function is visible outside the file, as the builders sit in an unnamed namespace, so
// a scheme written above but left out of this list is never handed out. Each call builds the list
// anew, and the caller may change what it gets.
Catalogs balance_schemes() {
    return {
        templ_120(),
        budget_balance("templ30"),
        budget_balance("templ230"),
        templ_140(),
        institution_balance("templ730"),
        institution_balance("templ830"),
        templ_320(),
        templ_balspr(),
        templ_320s(),
        templ_730s(),
        templ_173(),
        templ_773(),
    };
}

}  // namespace zelmina::catalogs

// Schemes of the budget execution reports.

#include "dictionaries/account_rules.h"
#include "dictionaries/catalogs/terms.h"

namespace zelmina::catalogs {
namespace {

constexpr IntColumn str_voc{u"str_voc"};  // printed line code

Catalog templ_127() {
    const Columns line{col::rasdel, str_voc};
    return {
        .table = "templ27",
        .columns =
            CatalogColumns{
                text(u"k_name", u"Наименование показателя", 350),
                number(u"str_voc", u"Код строки", 50).read_only(),
                number(u"str_num", u"Код строки расчёт", 50).read_only(),
                text(u"chet", u"Код счета", 200),
                text(u"maska", u"Маска", 50).kept_per(line, equals(col::rasdel, 9)),
                text(u"maska1", u"Маска для 0503127b", 50).kept_per(line, equals(col::rasdel, 9)),
                number(u"rasdel", u"Раздел", 35),
                check(u"voc_plan", u"Выполнять расчёт плана", 50).kept_per(line),
                check(u"it_gr9", u"Расчёт гр.9 по вертикали", 50).kept_per(line),
                hidden_check(u"voc_itog").kept_per({col::rasdel}),
                hidden_check(u"voc_adm1").kept_per({col::rasdel}),
            } +
            totals_targets(5),
        .options = subtotal_boxes() + chapter_boxes() +
                   Options{
                       option(u"voc_all", u"Расчет плана по доходам в полном объеме")
                           .kept()
                           .runs(write_income_plan_conditions),
                       option(u"voc_pol4", u"Гр.4 не обнулять при печати и экспорте").kept(),
                       option(u"voc_plbo", u"Включить план из БО УФиНП").kept(),
                       option(u"voc_117", u"Включить план по доходам из ф.0503117").kept(),
                       option(u"voc_otkl", u"Расчет отклонения при превыш. исполнения").kept(),
                       option(u"voc_adm", u"Включить АДБ(ИФДБ),ГРБС").kept(),
                       option(u"voc_kodp", u"Включить подвид доходов").kept(),
                       option(u"voc_lim", u"Выполнить расчет ЛБО(Гр.5)").kept(),
                   },
        .totals_switch = false,
    };
}

}  // namespace

Catalogs execution_schemes() {
    return {templ_127()};
}

}  // namespace zelmina::catalogs

/*
 * Merges a fixed table of programmes into the content's statya1 and answers from the same table
 * why a programme's spending fell short. Both functions look a programme up by cst, so a row added
 * to the table reaches the two at once. Rows already in statya1 are updated and the others
 * appended, so a second run adds no duplicates.
 */
#include "delivery/demo/programmes.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

namespace {

constexpr struct {
    QStringView cst, name;
    bool reported;
    // shortfall_reason returns this without looking at reported, so it has to stay empty where
    // reported is false.
    QStringView shortfall;
} programmes[]{
    {u"0110100000", u"Подпрограмма «Развитие общего образования»", false, {}},
    {u"0110200000", u"Подпрограмма «Организация бесплатного горячего питания обучающихся»", true,
     u"Питание оплачено по фактическому числу дней посещения: пропуски занятий обучающимися по болезни"},
    {u"0210100000", u"Подпрограмма «Библиотечное обслуживание населения»", false, {}},
    {u"0220100000", u"Подпрограмма «Культурно-досуговая деятельность»", false, {}},
    {u"0310100000", u"Подпрограмма «Развитие детско-юношеского спорта»", false, {}},
    {u"0320100000", u"Подпрограмма «Социальная поддержка семей с детьми»", true,
     u"Выплаты произведены по заявлениям получателей: число обратившихся меньше планового"},
};

}  // namespace

void list_programmes(YearContent& content) {
    Table& statya1 = content[u"statya1"];
    for (const auto& listed : programmes) {
        const QStringView cst = listed.cst;
        // Trimmed, since a stored code padded with spaces would otherwise not match and would gain
        // a second row.
        auto row = statya1.find([&](ConstRow entry) { return entry[TextColumn(u"cst")].trimmed() == cst; });
        if (!row) {
            row = statya1.append();
            // The size already counts the appended row, so the first row of an empty table gets 1.
            row->set(ColumnName(u"id"), int(statya1.size()));
            row->set(ColumnName(u"cst"), cst.toString());
            row->set(ColumnName(u"show_flag"), true);
        }
        row->set(ColumnName(u"k_name"), listed.name.toString());
        row->set(ColumnName(u"voc_fed"), listed.reported);
    }
    // The form takes the programmes' names from here; the option is the first row's.
    statya1.fill(ColumnName(u"voc_166"), true);
}

QStringView shortfall_reason(QStringView programme) {
    for (const auto& listed : programmes) {
        // An exact match, with no trimming. The result views a string literal, so it stays valid
        // after the return.
        if (listed.cst == programme) return listed.shortfall;
    }
    return {};
}

}  // namespace zelmina::demo

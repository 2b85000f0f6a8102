// The two charts of accounts, and the rules by which postings feed the forms.

#include "dictionaries/account_rules.h"
#include "dictionaries/catalogs/terms.h"

namespace zelmina::catalogs {
namespace {

constexpr FlagColumn show_flag{u"show_flag"};    // the account enters the closing certificate
constexpr FlagColumn show_flag2{u"show_flag2"};  // it enters the report on receivables and payables
constexpr TextColumn bch{u"bch"};                // a rule's account
constexpr TextColumn dk{u"dk"};                  // its side

// Both charts share this frame and differ in their columns and in the captions of the two filters.
// The filters tick by `show_flag` and `show_flag2`, so the given columns must include both. Rows
// are reduced to one per account before they are shown, which matches the key.
Catalog chart(const QString& table, CatalogColumns columns, QStringView closing_filter, QStringView debts_filter) {
    return {
        .table = table,
        .key = {col::chet},
        .order = {col::chet},
        .columns = std::move(columns),
        .options = {action(closing_filter).shows_ticked(show_flag), action(debts_filter).shows_ticked(show_flag2)},
        .arrange = [](Table rows, const YearFolder&) { return rows.distinct({col::chet}); },
    };
}

// Only `show_flag4` has a keep rule, matched by account; the other marks have none, so a user's
// change to them is not carried into a newly delivered table.
Catalog voc_chet() {
    return chart("pbchet",
                 {
                     number(u"rasdel", u"Раздел", 50).fixed(),
                     number(u"rasdel0", u"Раздел для экспорта в TXT", 50).fixed(),
                     text(u"chet", u"Код счета", 80).fixed().read_only(),
                     text(u"kosgu", u"КОСГУ", 50).fixed().read_only(),
                     pick_mark(),
                     text(u"ch_name", u"Наименование", 350),
                     check(u"show_flag", u"Включить в схему ф.0503110", 100),
                     check(u"show_flag2", u"Включить в схему ф.0503169", 100),
                     check(u"show_flag3", u"В разрезе дебиторов / кредиторов", 100),
                     check(u"show_flag4", u"Ф.0503171 конс.без группировки", 100).kept_per({col::chet}),
                 },
                 u"Показать отмеченные для ф.0503110", u"Показать отмеченные для ф.0503169");
}

// Here the kept mark is `show_flag3`, unlike in the other chart. `show_flag` and `show_flag2` keep
// their column names but stand for other forms, as their captions say.
Catalog voc_chet1() {
    return chart("pbchet1",
                 {
                     number(u"rasdel", u"Раздел", 50),
                     text(u"chet", u"Код счета", 80).read_only(),
                     text(u"kosgu", u"КОСГУ", 90).fixed().read_only(),
                     pick_mark(),
                     text(u"ch_name", u"Наименование", 350),
                     check(u"show_flag", u"Включить в схему ф.0503710", 100),
                     text(u"vfo710", u"Маска ф.0503710", 50),
                     check(u"show_flag2", u"Включить в схему ф.0503769", 100),
                     check(u"show_flag3", u"В разрезе дебиторов / кредиторов", 100).kept_per({col::chet}),
                 },
                 u"Показать отмеченные для ф.0503710", u"Показать отмеченные для ф.0503769");
}

// Each section of a form has a rule column "f..." and a condition column "u...".
CatalogColumns section_columns() {
    // The first text of a pair becomes part of the stored column name, the second only of the
    // caption. The pair "1271b", "127.1" gives `f1271b` captioned "ф_127.1" and `u1271b` captioned
    // "у_127.1". Changing a first text therefore detaches the column from the stored data, and
    // from account_rules.cpp, which writes `u123`, `u1243` and `u1271b`.
    constexpr std::pair<QStringView, QStringView> sections[] = {
        {u"121", u"121"},       {u"123", u"123"},       {u"125", u"125"},       {u"178", u"178"},
        {u"127b", u"127"},      {u"1271b", u"127.1"},   {u"1272b", u"127.2"},   {u"1273b", u"127.3"},
        {u"124", u"124"},       {u"1241", u"124.1"},    {u"1242", u"124.2"},    {u"1243", u"124.3"},
        {u"130", u"130"},       {u"140", u"140"},       {u"1282", u"128.r"},    {u"128", u"128.r-"},
        {u"1283", u"128.i"},    {u"12830", u"128.3"},   {u"1841", u"184.1"},    {u"1843", u"184.3"},
        {u"168", u"168"},       {u"169", u"169"},       {u"127bn1", u"127b.1"}, {u"127bn2", u"127b.2"},
        {u"127bn3", u"127b.3"}, {u"128bn2", u"128b.r"},
    };
    // Collected apart so that all rule columns come before all condition columns, both in the
    // order of `sections`.
    CatalogColumns rules, conditions;
    for (const auto& [suffix, caption] : sections) {
        rules.push_back(number(u"f%1"_s.arg(suffix), u"ф_%1"_s.arg(caption), 50));
        conditions.push_back(text(u"u%1"_s.arg(suffix), u"у_%1"_s.arg(caption), 50));
    }
    return rules + conditions;
}

// The rules of all sections of the form that the current column belongs to.
Columns rules_of_same_form(const Table& rows, const ColumnName& current) {
    // Starts from the columns that the table really has and keeps those that begin with "f" and
    // share their first four characters with the current one. From `f1271b` the prefix is "f127",
    // which keeps `f127b`, `f1272b` and `f127bn1` but not `f1282`. A current column that does not
    // begin with "f" gives an empty list.
    Columns rules = rows.columns();
    std::erase_if(rules, [&](const ColumnName& column) {
        return !column.view().startsWith(u'f') || column.view().left(4) != current.view().left(4);
    });
    return rules;
}

// An account may have one rule for each side, so the key needs both `bch` and `dk`, and both are
// read-only in the grid. The settings are kept without a key, because all rows hold them alike and
// the first old row is enough. The condition columns have no keep rule, so after an update the
// conditions that depend on `voc_sput` have to be written again from the kept option.
Catalog voc_dk() {
    const CatalogColumns account{
        text(u"dk", u"Дебет / кредит", 50).fixed().read_only(),
        text(u"bch", u"Код счета", 80).fixed().read_only(),
        text(u"im", u"Наименование", 200),
    };
    return {
        .table = "ndnk",
        .key = {bch, dk},
        .order = {bch, dk},
        .columns = account + section_columns(),
        .options =
            {
                option(u"voc_adm1", u"Учитывать Адм. в приложении 1").kept(),
                option(u"voc_324", u"Расчет приложения 1 по сч.20551").kept(),
                option(u"voc_sum", u"Перенос сумм в приложении 1").kept(),
                option(u"voc_sput", u"Учитывать средства в пути в ИФДБ").kept().runs(write_transit_conditions),
                option(u"voc_dbo", u"Принятые БО = Денежные БО").kept(),
                option(u"voc_lim", u"Годовые лимиты БО").kept(),
                action(u"Показать только заполненные строки").shows_filled(rules_of_same_form),
            },
        .totals_switch = false,
    };
}

}  // namespace

// A new catalog function takes effect only once it is listed here.
Catalogs accounts() {
    return {voc_chet(), voc_chet1(), voc_dk()};
}

}  // namespace zelmina::catalogs

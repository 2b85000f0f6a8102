#include "calc/totals/fixed_totals.h"

#include "app/codes.h"
#include "base/error.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr TextColumn chet{u"chet"}, kod{u"kod"}, section_text{u"rasdel"}, line_text{u"str_num"};
constexpr QStringView grand_total = u"Итого";

AmountColumn c(int number) {
    return AmountColumn(ColumnName(u"c"_s + QString::number(number)));
}

Columns numbered(int from, int to) {
    Columns columns;
    for (int k = from; k <= to; ++k) columns.push_back(c(k));
    return columns;
}

Error no_scheme() {
    return Error(u"Выполните в Сервисе Обновление схем отчетов"_s, u"Возврат"_s);
}

// One total row of the amounts over the rows that pass the test, with everything else empty.
Row append_total(Table& rows, const Table& over, const Columns& amounts, const RowTest& test) {
    std::vector<Decimal> sums;
    for (const ColumnName& amount : amounts) sums.push_back(over.sum(amount, test));
    const Row total = rows.append();
    for (std::size_t k = 0; k < amounts.size(); ++k) total.set(amounts[k], sums[k]);
    total[col::calc_mark] = true;
    return total;
}

Table by_accounts(Table rows, int last) {
    const Columns amounts = numbered(2, last);
    const RowTest is_total = [](ConstRow row) { return row[chet].trimmed() == grand_total; };
    const Table details = rows.filter([&](ConstRow row) { return !is_total(row); });
    rows.erase_if(is_total);
    append_total(rows, details, amounts, {})[chet] = grand_total.toString();
    return rows;
}

// Text of a section: "1" to "4".
QString section_of(ConstRow row) {
    return row.value(section_text).to_string().trimmed();
}

struct SectionScheme {
    QString scheme;
    Columns amounts;
    bool leaves_out_0800;  // section 4 sums only the rows whose code is not "0800"
};

Table by_sections(Table rows, const YearFolder& folder, const SectionScheme& how, bool cuts_result) {
    if (!folder.has(how.scheme)) throw no_scheme();
    const Table scheme = folder.read(how.scheme);
    if (!scheme.has(col::rasdel)) throw no_scheme();
    const auto line_of = [&](int section) -> std::optional<ConstRow> {
        return scheme.find([&](ConstRow line) {
            return line[col::rasdel] == section && (section != 4 || !line.has(kod) || line[kod].trimmed().isEmpty());
        });
    };

    const Table details = rows.filter([](ConstRow row) { return !row[col::calc_mark]; });
    rows.erase_if([](ConstRow row) { return row[col::calc_mark]; });
    Table totals = rows.structure();
    std::map<int, std::size_t> of_section;
    for (const int section : {1, 2, 3, 4}) {
        Row total = section == 3 ? totals.append() : append_total(totals, details, how.amounts, [&](ConstRow row) {
            return section_of(row) == QString::number(section) &&
                   !(section == 4 && how.leaves_out_0800 && row[kod].trimmed() == u"0800");
        });
        if (section == 3) {
            const ConstRow first = totals[of_section[1]], second = totals[of_section[2]];
            for (const ColumnName& amount : how.amounts)
                total.set(amount, Decimal(first[AmountColumn(amount)] - second[AmountColumn(amount)]));
            if (cuts_result) {
                total.set(c(3), Decimal(0));
                total.set(c(4), Decimal(0));
            }
            total[col::calc_mark] = true;
        }
        total.set(section_text, QString::number(section));
        if (total.has(kod)) total.set(kod, QString());
        if (const auto line = line_of(section)) {
            total.set(line_text, str_templ(int((*line)[col::str_num])));
            total.set(col::k_name, (*line)[col::k_name]);
        }
        of_section[section] = total.index();
    }
    rows.append(totals);
    return rows;
}

Decimal percent(const Decimal& part, const Decimal& whole) {
    return whole == 0 ? Decimal(0) : (part * 100 / whole).rounded(2);
}

void shares(Table& rows) {
    for (Row row : rows) {
        row[c(6)] = percent(row[c(5)], row[c(3)]);
        row[c(8)] = percent(row[c(7)], row[c(4)]);
    }
    for (const char16_t* section : {u"1", u"2", u"4"}) {
        const auto total = rows.find([&](ConstRow row) { return row[col::calc_mark] && section_of(row) == section; });
        if (!total) continue;
        const Decimal t3 = (*total)[c(3)], t5 = (*total)[c(5)], t4 = (*total)[c(4)], t7 = (*total)[c(7)];
        for (Row row : rows) {
            if (section_of(row) != section) continue;
            row[c(9)] = percent(row[c(3)], t3);
            row[c(10)] = percent(row[c(5)], t5);
            row[c(11)] = percent(row[c(4)], t4);
            row[c(12)] = percent(row[c(7)], t7);
        }
    }
}

// Whether section 3 of an organisation's table leaves out the result of execution: for one with a full INN whose
// scheme does not show the result's line.
bool cuts_result(const YearFolder& folder, QStringView inn) {
    if (inn.trimmed().size() <= 8) return false;
    const Table lines = folder.has(u"templ27") ? folder.read(u"templ27") : Table();
    const auto line = lines.find([](ConstRow row) { return row[col::str_num] == 4500000; });
    const QString maska = line ? (*line).get(col::maska).value_or("") : QString();
    return !maska.trimmed().startsWith(u'9');
}

Table sorted_by_section(const Table& rows) {
    return rows.sorted_by([](ConstRow row) {
        return Key{section_of(row), row[kod], row.value(line_text).to_string()};
    });
}

}  // namespace

std::optional<FixedLayout> fixed_layout_of(QStringView kind) {
    using enum FixedLayout;
    static const std::vector<std::pair<QStringView, FixedLayout>> kinds{{u"qsprav20", accounts_16},
                                                                        {u"qsprav30", accounts_12},
                                                                        {u"qsprav40", accounts_12},
                                                                        {u"q172", one_total},
                                                                        {u"q372", one_total},
                                                                        {u"q164", by_section},
                                                                        {u"q179", by_section_with_shares},
                                                                        {u"q379", by_section_of_budget}};
    for (const auto& [name, layout] : kinds) {
        if (kind.compare(name, Qt::CaseInsensitive) == 0) return layout;
    }
    return std::nullopt;
}

Table total_fixed_layout(Table rows, FixedLayout layout, const YearFolder& folder, QStringView inn) {
    if (rows.empty()) return rows;
    switch (layout) {
        case FixedLayout::accounts_16: return by_accounts(std::move(rows), 17);
        case FixedLayout::accounts_12:
            for (Row row : rows) {
                for (const auto& [to, from] : std::initializer_list<std::pair<int, int>>{
                         {6, 3}, {7, 2}, {8, 5}, {9, 4}, {10, 2}, {11, 3}, {12, 4}, {13, 5}})
                    row[c(to)] = row[c(from)];
            }
            return by_accounts(std::move(rows), 13);
        case FixedLayout::one_total: {
            const Table details = rows.filter([](ConstRow row) { return !row[col::calc_mark]; });
            rows.erase_if([](ConstRow row) { return row[kod].trimmed() == grand_total; });
            const Row total = append_total(rows, details, {c(2), c(3)}, {});
            total.set(col::rasdel, 3);
            total[kod] = grand_total.toString();
            total.set(line_text, u"0"_s);
            return rows;
        }
        case FixedLayout::by_section:
            return sorted_by_section(by_sections(std::move(rows), folder, {"templ64", numbered(2, 4), false}, false));
        case FixedLayout::by_section_with_shares:
        case FixedLayout::by_section_of_budget: {
            if (!folder.has(u"templ79")) throw no_scheme();
            const bool cuts = layout == FixedLayout::by_section_with_shares && cuts_result(folder, inn);
            Table totalled = by_sections(std::move(rows), folder, {"templ79", numbered(3, 12), true}, cuts);
            shares(totalled);
            return sorted_by_section(totalled);
        }
    }
    return rows;
}

}  // namespace zelmina

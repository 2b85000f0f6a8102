#include "reports/institutions/closing/closing.h"

#include <map>

#include "base/error.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/scheme_rules.h"
#include "expr/expression.h"

namespace zelmina::closing {
namespace {

using namespace post;
using col::c;

constexpr TextColumn usl00{u"usl00"};
constexpr TextColumn vfo710{u"vfo710"};

constexpr Caption shown[] = {
    {c[2], u"2.Остаток на 1 января: деятельность с целевыми средствами по дебету"},
    {c[3], u"3.Остаток на 1 января: деятельность с целевыми средствами по кредиту"},
    {c[4], u"4.Остаток на 1 января: деятельность по ГМЗ, ПДД по дебету"},
    {c[5], u"5.Остаток на 1 января: деятельность по ГМЗ, ПДД по кредиту"},
    {c[6], u"6.Заключительные записи: деятельность с целевыми средствами по дебету "},
    {c[7], u"7.Заключительные записи: деятельность с целевыми средствами по кредиту "},
    {c[8], u"8.Заключительные записи: деятельность по ГМЗ, ПДД по дебету "},
    {c[9], u"9.Заключительные записи: деятельность по ГМЗ, ПДД по кредиту "},
    {c[10], u"10.Заключительные записи по сч.040130000: деятельность с целевыми средствами по дебету "},
    {c[11], u"11.Заключительные записи по сч.040130000: деятельность с целевыми средствами по кредиту "},
    {c[12], u"12.Заключительные записи по сч.040130000: деятельность по ГМЗ, ПДД по дебету "},
    {c[13], u"13.Заключительные записи по сч.040130000: деятельность по ГМЗ, ПДД по кредиту "},
};

Fields line_fields() {
    Fields fields{integer_field(col::org_id), integer_field(col::month_n),  integer_field(col::rasds),
                  integer_field(col::rasdel), integer_field(col::str_num),  text_field(col::chet, 9),
                  text_field(col::kod, 20),   logical_field(col::calc_mark)};
    for (const ColumnName& amount : amounts()) fields.push_back(amount_field(AmountColumn(amount)));
    return fields;
}

QString padded(const QString& text, int width) {
    return text.trimmed().rightJustified(width, u'0', true);
}

// The code of a side of a posting in a section of the form.
QString code_of(ConstRow posting, const PostingSide& side, int section) {
    const QString administrator = slice(posting[side.administrator], 1, 3);
    switch (section) {
        case 1: return administrator + padded(posting[side.income], 17);
        case 2:
            return administrator + slice(posting[side.section], 1, 4) + slice(posting[side.article], 1, 10) +
                   slice(posting[side.kind], 1, 3);
        case 3: return administrator + posting[side.source].trimmed();
        default: return {};
    }
}

bool is_part_one(ConstRow line) {
    return line[col::rasds] == 1;
}

}  // namespace

std::span<const Caption> captions() {
    return shown;
}

const Columns& amounts() {
    static const Columns all = [] {
        Columns columns;
        for (int at = 2; at <= 17; ++at) columns.push_back(c[at]);
        return columns;
    }();
    return all;
}

QString total_account(const QString& account) {
    static const QStringList by_first_kosgu_digit{u"40110"_s, u"40120"_s, u"40210"_s, u"40220"_s};
    return by_first_kosgu_digit.contains(slice(account, 2, 5)) ? slice(account, 1, 7) + u"00"_s
                                                               : slice(account, 1, 6) + u"000"_s;
}

Table from_postings(const Table& postings, const QString& inn, const Table& scheme) {
    const Table lines = scheme.filter(is_part_one);
    std::map<int, Expression> conditions;
    for (ConstRow line : lines) {
        const QString condition = line[usl00].trimmed();
        if (condition.isEmpty()) continue;
        try {
            conditions.emplace(int(line.index()), Expression(condition));
        } catch (const Error& error) {
            throw Error(QString("Схема templ710, строка %1: %2").arg(line[col::str_num]).arg(error.what()));
        }
    }

    Table found(line_fields());
    found.add_column(text_field(rasd769, 4));
    for (ConstRow posting : postings) {
        if (posting[col::inn].trimmed() != inn || !usl33(posting)) continue;
        if (posting[nd].contains(u"40130") || posting[nk].contains(u"40130")) continue;
        for (const PostingSide& side : both_sides) {
            const QString account = posting[side.account];
            if (account.size() < 6) continue;
            for (ConstRow line : lines) {
                // The scheme's line stands for its synthetic account under every kind of support.
                if (slice(line[col::chet], 2, 5) != slice(account, 2, 5)) continue;
                const QString kind = slice(account, 1, 1);
                const bool targeted = line[scheme_col::gr1].contains(kind), task = line[scheme_col::gr2].contains(kind);
                if (!targeted && !task) continue;
                const int section = line[col::rasdel];
                Row row = found.append({{col::rasds, 1},
                                        {col::rasdel, section},
                                        {col::str_num, line[col::str_num]},
                                        {col::chet, slice(account, 1, 9)},
                                        {col::kod, code_of(posting, side, section)},
                                        {rasd769, posting[rasd769]}});
                const Decimal amount = posting[gsum];
                if (targeted) row[side.is_debit() ? c[2] : c[3]] = amount;
                if (task) row[side.is_debit() ? c[4] : c[5]] = amount;
                if (const auto condition = conditions.find(int(line.index())); condition != conditions.end()) {
                    bool holds = false;
                    try {
                        holds = condition->second.holds(row, {});
                    } catch (const Error& error) {
                        throw Error(QString("Схема templ710, строка %1: %2").arg(line[col::str_num]).arg(error.what()));
                    }
                    if (!holds) found.erase(row.index());
                }
            }
        }
    }
    for (Row row : found) {
        // An administrator alone is no code; a row of a coded section without one has nothing to show.
        if (row[col::kod].trimmed().size() <= 3) row[col::kod] = QString();
        if (row[col::rasdel] != 0 && row[col::kod].isEmpty()) {
            for (const ColumnName& amount : amounts()) row[AmountColumn(amount)] = Decimal();
        }
        if (row[col::rasdel] != 0 && !row[col::kod].isEmpty()) {
            const QString section = row[rasd769].trimmed().isEmpty() ? u"0000"_s : slice(row[rasd769], 1, 4);
            const QString code = row[col::kod].leftJustified(20, u'0');
            const QString own = slice(code, 4, 4);
            const QString part = row[col::rasdel] == 2 && own != u"0000" ? own : section;
            row[col::kod] = slice(code, 1, 3) + part + u"0000000000"_s + slice(code, 18, 3);
        }
    }
    found.erase_if([](ConstRow row) {
        return std::ranges::all_of(amounts(), [&](const ColumnName& amount) { return row[AmountColumn(amount)] == 0; });
    });
    return found.without({rasd769}).sum_by({col::rasds, col::rasdel, col::str_num, col::chet, col::kod}, amounts());
}

Table totalled(const Table& rows, const Table& scheme, const Table& chart, bool nets) {
    const Table lines = scheme.filter(is_part_one);
    Table details(line_fields());
    const auto synthetic = [](ConstRow row) { return slice(row[col::chet], 2, 5); };
    for (ConstRow row : rows) {
        if (row[col::calc_mark] || row[col::rasdel] == 9) continue;
        Row detail = details.append(row);
        if (nets) {
            for (const auto& [debit, credit, more, less] :
                 {std::array{c[2], c[3], c[14], c[15]}, std::array{c[4], c[5], c[16], c[17]}}) {
                if (detail[debit] != 0 && detail[credit] != 0 && detail[debit] > detail[credit]) {
                    detail[debit] = detail[debit] - detail[credit];
                    detail[more] = detail[more] - detail[less];
                    detail[credit] = Decimal();
                    detail[less] = Decimal();
                } else {
                    detail[credit] = detail[credit] - detail[debit];
                    detail[less] = detail[less] - detail[more];
                    detail[debit] = Decimal();
                    detail[more] = Decimal();
                }
            }
        }
        // The year closes each balance by its opposite entry, and each on account 040130000 as it stands.
        detail[c[6]] = detail[c[3]];
        detail[c[7]] = detail[c[2]];
        detail[c[8]] = detail[c[5]];
        detail[c[9]] = detail[c[4]];
        detail[c[10]] = detail[c[2]];
        detail[c[11]] = detail[c[3]];
        detail[c[12]] = detail[c[4]];
        detail[c[13]] = detail[c[5]];
    }

    std::map<std::pair<int, QString>, ConstRow> scheme_line;
    for (ConstRow line : lines) scheme_line.emplace(std::pair{int(line[col::rasdel]), synthetic(line)}, line);
    std::vector<QString> masks(details.size(), u"9999"_s);
    for (Row detail : details) {
        const auto line = scheme_line.find({int(detail[col::rasdel]), synthetic(detail)});
        if (line == scheme_line.end()) continue;
        detail[col::str_num] = line->second[col::str_num];
        const QString mask = line->second[col::maska].trimmed();
        if (!mask.isEmpty()) masks[detail.index()] = mask.leftJustified(4, u'9');
    }

    // The chart admits an account, and the kinds of support that it has.
    std::map<QString, QString> admitted;
    for (ConstRow account : chart) {
        if (!account[col::show_flag]) continue;
        const QString kinds = chart.has(vfo710) ? account[vfo710].trimmed() : QString();
        admitted.emplace(slice(account[col::chet], 2, 8), kinds.isEmpty() ? u"9999"_s : kinds.leftJustified(4, u'9'));
    }
    const auto is_admitted = [&](ConstRow row) {
        if (row[col::rasdel] == 0) return true;
        const auto kinds = admitted.find(slice(row[col::chet], 2, 8));
        const qsizetype position = QStringView(u"2456").indexOf(slice(row[col::chet], 1, 1));
        return kinds != admitted.end() && (position < 0 || kinds->second[position] == u'9');
    };
    for (Row detail : details) {
        const QString& mask = masks[detail.index()];
        for (int position = 0; position < 4; ++position) {
            if (mask[position] == u'9') continue;
            for (const int column : {2, 6, 10}) detail[c[column + position]] = Decimal();
        }
    }
    details = details.filter(is_admitted);

    // Account totals over the lines that are shown and have a balance.
    Table result = details.structure();
    std::map<std::tuple<int, int, QString>, std::size_t> totals;
    const auto has_balance = [](ConstRow row) {
        return row[c[2]] != 0 || row[c[3]] != 0 || row[c[4]] != 0 || row[c[5]] != 0;
    };
    for (ConstRow detail : details) {
        result.append(detail);
        const int section = detail[col::rasdel];
        const bool totalled_line =
            (section >= 1 && section <= 3) || (section == 0 && slice(detail[col::chet], 7, 3) != u"000");
        if (!totalled_line || !has_balance(detail)) continue;
        const auto key = std::tuple{section, int(detail[col::str_num]), total_account(detail[col::chet])};
        auto [at, added] = totals.emplace(key, 0);
        if (added) {
            at->second = result
                             .append({{col::rasds, 1},
                                      {col::rasdel, section},
                                      {col::str_num, std::get<1>(key)},
                                      {col::chet, std::get<2>(key)},
                                      {col::calc_mark, true}})
                             .index();
        }
        Row total = result[at->second];
        for (const ColumnName& amount : amounts()) {
            total[AmountColumn(amount)] = total[AmountColumn(amount)] + detail[AmountColumn(amount)];
        }
    }
    result.erase_if([&](ConstRow row) { return row[col::calc_mark] && !is_admitted(row); });

    // The grand total is of the lines as they are shown.
    const auto section_nine = lines.find(equals(col::rasdel, 9));
    Row grand = result.append({{col::rasds, 1},
                               {col::rasdel, 9},
                               {col::str_num, section_nine ? int((*section_nine)[col::str_num]) : 0},
                               {col::chet, section_nine ? (*section_nine)[col::chet].trimmed() : QString()},
                               {col::calc_mark, true}});
    for (ConstRow row : result) {
        if (row[col::calc_mark]) continue;
        for (const ColumnName& amount : amounts())
            grand[AmountColumn(amount)] = grand[AmountColumn(amount)] + row[AmountColumn(amount)];
    }
    return result.sorted_by({col::rasdel, col::str_num, col::chet, col::kod});
}

}  // namespace zelmina::closing

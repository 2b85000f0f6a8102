#include "ui/operational_data/statement_columns.h"

#include "service/operational_data.h"

namespace zelmina {
namespace {

using namespace post;

constexpr int code_width = 170, expense_width = 200;

GridColumn computed(const TextColumn& column, const QString& caption, int width,
                    std::function<QString(ConstRow)> text) {
    return {.column = column, .caption = caption, .width = width, .computed = [text](ConstRow row) {
                return Value(text(row));
            }};
}

GridColumn whole_code(const PostingSide& side, const TextColumn& code, const QString& caption) {
    return computed(code, caption, code_width, [=](ConstRow row) {
        return row[code].isEmpty() ? QString() : row[side.administrator] + row[code];
    });
}

GridColumns code_columns(const PostingSide& side) {
    const auto expense = [side](ConstRow row) {
        QStringList parts{row[side.section], row[side.article], row[side.kind].left(3), row[side.kosgu]};
        // Without a section the administrator tells nothing of an expense, yet the rest of the code still shows.
        if (!row[side.section].isEmpty()) parts.prepend(row[side.administrator]);
        return parts.join(u' ').simplified();
    };
    const auto transfer = [side](ConstRow row) {
        return QStringList{row[side.transfer], row[side.transfer_code], row[side.transfer2]}.join(u' ').simplified();
    };
    GridColumns columns{whole_code(side, side.income, side.is_debit() ? "Дебет: Код доходов" : "Кредит: Код доходов"),
                        computed(side.section, "Код расходов", expense_width, expense),
                        whole_code(side, side.source, "Код ИФДБ"),
                        computed(side.transfer, "Код МБТ", code_width, transfer)};
    if (side.is_debit()) return columns;
    columns.insert(columns.begin() + 1, computed(rasd769, "Код расходов для доходов (769)", 110, [](ConstRow row) {
                       return has_code(row, &PostingSide::income) ? row[rasd769] : QString();
                   }));
    return columns;
}

}  // namespace

GridColumns statement_columns(bool is_error_list, int report_month) {
    GridColumns columns{{nd, "Дебет"}, {nk, "Кредит"}, {gsum, "Сумма"}};
    for (const PostingSide& side : both_sides) std::ranges::copy(code_columns(side), std::back_inserter(columns));
    columns.insert(columns.end(), {{dopkod, "Фед.код цели"},
                                   {n_org, "Контрагент"},
                                   {n_org_d, "Контрагент по дебету"},
                                   {n_org_k, "Контрагент по кредиту"},
                                   {bo_next, "Начисление за декабрь"},
                                   {col_p1, "Возврат дебиторки прошлых лет"},
                                   {nd0, "№ док."},
                                   {dd0, "Дата док."},
                                   {dv, "Дата выписки"},
                                   {pri, "Примечания"},
                                   {bchet, "Бюджетный счет"},
                                   {nbank, "К-признак лиц.счета"},
                                   {col::ved, "Код ППП"},
                                   {okato, "ОКАТО"},
                                   {prik, "№ приказа"},
                                   {col::inn, "ИНН"}});
    if (is_error_list) {
        columns.push_back({soo_erro, "Сообщение об ошибке"});
        for (GridColumn& column : columns) {
            column.colour = [](ConstRow row) { return row[soo_erro].isEmpty() ? QColor() : colour::error; };
        }
    } else {
        const auto mark_other_month = [month = month_text(report_month)](ConstRow row) {
            return row[mes] == month ? QColor() : colour::error;
        };
        columns.insert(columns.begin(), {.column = mes, .caption = "Месяц", .colour = mark_other_month});
    }
    return columns;
}

}  // namespace zelmina

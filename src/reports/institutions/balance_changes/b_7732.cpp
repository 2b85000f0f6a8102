// 0503773 part 2: the reasons of the changes of an institution's balance currency.

#include "reports/budget/f173/f173.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

class b_7732 : public f_1732 {
public:
    using f_1732::f_1732;

private:
    FormDescription describe() const override;
    Table first_part_rows() const override {
        return folder().read(u"g_773", {.organisations = {{org_id()}}, .month = month()});
    }
    Message nothing_to_explain() const override { return {"Нет данныx для расчета в гр.4 ф.0503773", "Возврат"}; }
    // The institution's chart tells its financial results apart by five digits, the rest by four.
    QString group_of(const QString& account) const override {
        return account.mid(1, 3) == u"401" ? account.left(5) + "0000" : f_1732::group_of(account);
    }
};

const ReportClass<b_7732> registered("b_7732");

FormDescription b_7732::describe() const {
    FormDescription form = f_1732::describe();
    form.prints.front().templ_name = "f2_773";
    form.prints.front().title = "СВЕДЕНИЯ ОБ ИЗМЕНЕНИИ ОСТАТКОВ ВАЛЮТЫ БАЛАНСА УЧРЕЖДЕНИЯ. Причины изменений";
    form.prints.front().header = PrintTemplate::Header::institution;
    return form;
}

}  // namespace
}  // namespace zelmina

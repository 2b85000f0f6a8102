// 0503125 by hand: a new report, new rows, and the pickers of counterparties, accounts and codes.

#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f125/f125.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f125 {
namespace {

using namespace account_part;

constexpr TextColumn soz_korr{u"soz_korr"};  // the correspondent account of rows made from the monetary settlements
constexpr FlagColumn rep_kosgu{u"rep_kosgu"};

// A dictionary to choose from, and what a row takes of the entry chosen.
struct Picker {
    PickRequest request;
    std::function<void(Row row, ConstRow entry)> take;
};

using Sources = std::vector<std::pair<TextColumn, TextColumn>>;

// Only into the columns that the account has.
void take_party(Row row, ConstRow entry, ConstRow account, const Sources& sources) {
    for (const auto& [field, source] : sources) {
        const Descriptor& descriptor = *std::ranges::find(descriptors, field, &Descriptor::field);
        if (account[descriptor.present]) row[field] = entry[source].trimmed().left(field == kod_ppp ? 3 : 254);
    }
}

class Pickers {
public:
    Pickers(const f_125& report, bool replacing)
        : report_(report), folder_(report.context().folder()), account_(report.account()), replacing_(replacing) {}

    std::optional<Picker> of(const ColumnName& column, int section) const {
        if (one_of(column, inn1251, kod_ppp1, okato1)) {
            return organisations({{inn1251, col::inn}, {kod_ppp1, kod_ppp}, {okato1, okato}});
        }
        if (one_of(column, col::k_name, inn125, kod_ppp, okato, vidb)) {
            const bool by_name = column == col::k_name && report_.context().OrgType() != OrganisationType::budgets;
            return by_name || report_.option(voc_inn) ? counterparties() : chapters();
        }
        if ((column == col::chet && report_.covers_every_kosgu()) || column == korrch) {
            return accounts(TextColumn(column), offered_accounts(column, report_.account_code()));
        }
        if (column != col::kod) return std::nullopt;
        return section == 2 ? expense_codes() : income_or_source_codes(section_classifier(section).form_voc);
    }

private:
    Picker organisations(const Sources& sources) const {
        return {{.form_voc = "FVoc_Org", .filter = equals(col::plat_mark, report_.organisation().plat_mark)},
                [=, account = account_](Row row, ConstRow entry) { take_party(row, entry, account, sources); }};
    }

    Picker counterparties() const {
        Picker picker = organisations({{col::k_name, col::full_name},
                                       {kod_ppp, kod_ppp},
                                       {okato, okato},
                                       {vidb, TextColumn(u"inn_sort")},
                                       {inn125, col::inn}});
        const Lookup chapters(folder_.read(u"ved_cl"), [](ConstRow chapter) { return chapter[col::ved].left(3); });
        picker.take = [chapters, take = picker.take](Row row, ConstRow entry) {
            take(row, entry);
            const auto chapter = row[kod_ppp].isEmpty() ? std::nullopt : chapters.find({row[kod_ppp]});
            if (chapter && row[vidb].isEmpty()) row[vidb] = (*chapter)[vidb];
        };
        return picker;
    }

    Picker chapters() const {
        return {{.form_voc = "FVoc_Ved"}, [account = account_](Row row, ConstRow entry) {
                    take_party(row, entry, account,
                               {{col::k_name, col::ved_name},
                                {kod_ppp, col::ved},
                                {okato, okato},
                                {vidb, vidb},
                                {inn125, col::inn}});
                }};
    }

    Picker accounts(const TextColumn& column, const RowTest& offered) const {
        return {{.form_voc = "FVoc_Chet", .filter = offered},
                [column, kind = report_.account_code().left(1)](Row row, ConstRow entry) {
                    row[column] = kind + of_any_kind(entry[col::chet]);
                }};
    }

    // An expense code ends in its kind, so the КОСГУ is the one that the dictionary keeps beside it.
    Picker expense_codes() const {
        const QString group = account_[scheme_col::filtt].trimmed();
        const bool keeps_administrator = report_.option(scheme_col::voc_adm);
        const Lookup kinds(folder_.read(u"pril5").filter(equals(col::eco_st, group)),
                           {account_[kod_korrch] ? col::vid : col::vid110});
        const auto is_offered = [=](ConstRow code) {
            return (group.isEmpty() || kinds.contains({code[col::vid]})) &&
                   (keeps_administrator || code[col::ved] == u"000");
        };
        return {settlement_code_request(account_, "FVoc_Ras_cl", is_offered), [*this](Row row, ConstRow code) {
                    row[col::kod] = expense_code(code);
                    take_kosgu(row, code, code[col::eco_st]);
                }};
    }

    Picker income_or_source_codes(const QString& form_voc) const {
        const RowTest is_offered = offered_income_or_source_codes(account_, report_.option(scheme_col::voc_adm),
                                                                  report_.option(scheme_col::voc_kodp));
        return {settlement_code_request(account_, form_voc, is_offered), [*this](Row row, ConstRow entry) {
                    row[col::kod] = entry[col::kod];
                    take_kosgu(row, entry, slice(entry[col::kod], 18, 3));
                }};
    }

    // A new row takes the КОСГУ when the user has ticked it; a replaced code brings it unless it is a group.
    void take_kosgu(Row row, ConstRow entry, const QString& kosgu) const {
        const auto is_group = [&](ConstRow article) {
            return is_total(article) && article[TextColumn(u"st")] == kosgu;
        };
        const bool is_wanted = replacing_ ? !folder_.read(u"tspgs").any(is_group) : entry.get(rep_kosgu) == true;
        if (!is_wanted || is_blank(kosgu)) return;
        for (const auto& [takes, column] : {std::pair{kod_chet, col::chet}, {kod_korrch, korrch}}) {
            if (account_[takes] && !row[column].isEmpty()) row[column] = with_kosgu(row[column], kosgu);
        }
    }

    const f_125& report_;
    const YearFolder& folder_;
    ConstRow account_;
    bool replacing_;
};

}  // namespace

Table f_125::in_each_section(ConstRow row) const {
    Table copies = rows().structure();
    for (const int section : section_digits(account()[col::rasdel])) {
        const Row copy = copies.append(row);
        copy[col::rasdel] = section;
        copy[col::str_num] = account()[col::str_num];
        if (copy[col::chet].isEmpty()) copy[col::chet] = account_code();
    }
    return copies;
}

void f_125::new_templ() {
    if (offer_monetary_settlements() || offer_earlier_report()) return run_totals();
    if (!rows().empty()) return;

    const Organisation& own = organisation();
    Table first = rows().structure();
    first.append({{inn1251, own.inn.size() == 10 ? own.inn : QString()}, {kod_ppp1, own.kod_ppp}, {okato1, own.okato}});
    set_rows(in_each_section(first.front()));
}

// What was paid or received is, on some accounts, also what was accrued.
bool f_125::offer_monetary_settlements() {
    const QString correspondent = account()[soz_korr].trimmed();
    if (correspondent.isEmpty()) return false;

    // Balances have no correspondent account, and are not copied even where they count as monetary.
    Table conditions = scheme();
    for (Row line : conditions) line[v_chet] = QString(line[v_chet]).remove(u"or empt(korrch)"_s, Qt::CaseInsensitive);
    Table monetary = saved_section(form().param_str).filter(is_detail).without({col::id});
    monetary = monetary.filter(settlement_condition(context(), conditions, monetary_line));
    if (monetary.empty()) return false;

    const bool with_amounts = description().carry_over.keeps_amounts;
    const QString offer = with_amounts ? "Выполнить перенос данных со счета " : "Выполнить перенос схемы счета ";
    if (!dialogs().confirm({offer + monetary.front()[col::chet] + "?"})) return false;

    monetary.fill(col::chet, account_code());
    monetary.fill(korrch, correspondent);
    monetary.fill(col::str_num, account()[col::str_num]);
    if (!with_amounts) clear_amounts(monetary);
    Table all = rows();
    all.append(monetary);
    set_rows(all);
    return true;
}

bool f_125::offer_earlier_report() {
    const std::optional<int> earlier = earlier_month();
    if (!earlier) return false;
    const QString offer = description().carry_over.keeps_amounts ? "Выполнить перенос данных из отчета на "
                                                                 : "Выполнить перенос схемы  из отчета на ";
    if (!dialogs().confirm({offer + date_text(context().report_date(*earlier)) + "г.?"})) return false;
    set_rows(carried_from(*earlier));
    return true;
}

void f_125::newstr(std::optional<std::size_t> current, const Columns& copied) {
    Table model = rows().structure();
    model.append();
    if (current) model[0].assign(rows()[*current], copied + Columns{col::chet});

    Table all = rows();
    const std::size_t first = current ? *current + 1 : all.size();
    for (ConstRow row : in_each_section(model.front())) all.insert(first + row.index()).assign(row);
    set_rows(all);
    focus(first);
}

CodePicker f_125::picker(const ColumnName& column) const {
    const auto offer = [this, column](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (!current) return std::nullopt;
        if (is_total(*current)) return PickOffer{.refusal = Message{"Выберите неитоговую строку", "Прерывание"}};
        const int own = (*current)[col::rasdel];
        const int section = serves_section(account()[col::rasdel], own) ? own : 0;
        if (column == col::kod && section == 0) {
            return PickOffer{.refusal = Message{"Нет в схеме раздела БК", "Прерывание"}};
        }
        std::optional<Picker> picker = Pickers(*this, replaces).of(column, section);
        if (!picker) return std::nullopt;

        PickRequest& request = picker->request;
        if (replaces) request.replaced_code = current->value(column).to_string();
        if (!folder().read(context().forms().at(request.form_voc).param_str).any(request.filter)) request.filter = {};
        // A row is a copy of the current one in the section that the code belongs to.
        return PickOffer{.request = request,
                         .take = [model = *current, section, take = picker->take](Row row, ConstRow entry) {
                             row.assign(model);
                             row[col::rasdel] = section;
                             take(row, entry);
                         }};
    };
    return {.offer = offer, .added = CodePicker::Added::after_current, .cleared = {debit, credit, col::id}};
}

}  // namespace zelmina::f125

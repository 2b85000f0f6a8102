// 0503725 by hand: the pickers of counterparties, subdivisions, accounts and codes.

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "reports/institutions/f725/f725.h"
#include "table/lookup.h"

namespace zelmina::f725 {
namespace {

using namespace account_part;

constexpr FlagColumn rep_kosgu{u"rep_kosgu"};  // the user wants the code's КОСГУ in the accounts

// A dictionary to choose from, and what a row takes of the entry chosen.
struct Picker {
    PickRequest request;
    std::function<void(Row row, ConstRow entry)> take;
};

class Pickers {
public:
    Pickers(const b_725& report, bool replacing)
        : report_(report), folder_(report.context().folder()), account_(report.account()), replacing_(replacing) {}

    std::optional<Picker> of(const ColumnName& column, int section) const {
        const bool of_budgets = report_.context().OrgType() == OrganisationType::budgets;
        if (column == col::k_name || (column == kod_ppp && of_budgets)) return organisations();
        if (column == kod_ppp) return subdivisions();
        if ((column == col::chet && report_.covers_every_kosgu()) || column == korrch) {
            return accounts(TextColumn(column), offered_accounts(column, report_.account_code()));
        }
        if (column != col::kod) return std::nullopt;
        if (section == 2) return expense_codes();
        return income_or_source_codes(section_classifier(section).form_voc);
    }

private:
    // Only into the columns that the account shows.
    void take_party(Row row, const QString& name, const QString& subdivision) const {
        if (account_[has_name]) row[col::k_name] = name.trimmed();
        if (account_[has_subdivision]) row[kod_ppp] = subdivision.trimmed();
    }

    // The budget element of the subdivision, as the classifier of chapters has it.
    void take_element(Row row) const {
        if (row[kod_ppp].isEmpty() || (!replacing_ && !row[vidb].isEmpty())) return;
        const Lookup chapters(folder_.read(u"ved_cl"), trimmed(col::ved));
        const auto chapter = chapters.find({row[kod_ppp]});
        row[vidb] = chapter ? (*chapter)[vidb] : QString();
    }

    Picker organisations() const {
        return {{.form_voc = "FVoc_Org", .filter = equals(col::plat_mark, report_.organisation().plat_mark)},
                [*this](Row row, ConstRow entry) {
                    take_party(row, entry[col::full_name], entry[kod_ppp]);
                    take_element(row);
                }};
    }

    Picker subdivisions() const {
        return {{.form_voc = "FVoc_Ved"},
                [*this](Row row, ConstRow entry) { take_party(row, entry[col::ved_name], entry[col::ved]); }};
    }

    Picker accounts(const TextColumn& column, const RowTest& offered) const {
        return {{.form_voc = "FVoc_Chet1", .filter = offered},
                [column, kind = report_.account_code().left(1)](Row row, ConstRow entry) {
                    row[column] = kind + entry[col::chet].mid(1);
                }};
    }

    Picker expense_codes() const {
        const QString groups = account_[scheme_col::filtt].trimmed();
        const bool keeps_administrator = report_.option(scheme_col::voc_adm);
        const auto is_offered = [=](ConstRow code) {
            return (groups.isEmpty() || occurs(slice(code[col::eco_st], 1, 3), groups)) &&
                   (keeps_administrator || code[col::ved] == u"000");
        };
        return {settlement_code_request(account_, "FVoc_Ras_cl", is_offered), [*this](Row row, ConstRow code) {
                    row[col::kod] = slice(code[col::ved], 1, 3) + slice(code[col::rasd], 1, 4) +
                                    slice(code[col::cst], 1, 7) + slice(code[col::vid], 1, 3) +
                                    slice(code[col::eco_st], 1, 3);
                    take_kosgu(row, code);
                }};
    }

    Picker income_or_source_codes(const QString& form_voc) const {
        const RowTest is_offered = offered_income_or_source_codes(account_, report_.option(scheme_col::voc_adm),
                                                                  report_.option(scheme_col::voc_kodp));
        return {settlement_code_request(account_, form_voc, is_offered), [*this](Row row, ConstRow entry) {
                    row[col::kod] = entry[col::kod];
                    take_kosgu(row, entry);
                }};
    }

    // A replaced code brings its КОСГУ into the accounts that the scheme names and the row has; an added one, where
    // the user has ticked it.
    void take_kosgu(Row row, ConstRow entry) const {
        if (!replacing_ && entry.get(rep_kosgu) != true) return;
        const QString kosgu = slice(row[col::kod], 18, 3);
        for (const auto& [takes, column] : {std::pair{kod_chet, col::chet}, {kod_korrch, korrch}}) {
            if (account_[takes] && (!replacing_ || !row[column].isEmpty())) {
                row[column] = with_kosgu(row[column], kosgu);
            }
        }
    }

    const b_725& report_;
    const YearFolder& folder_;
    ConstRow account_;
    bool replacing_;
};

}  // namespace

CodePicker b_725::picker(const ColumnName& column) const {
    const auto offer = [this, column](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (!current || is_total(*current)) return std::nullopt;
        const int own = (*current)[col::rasdel];
        const int section = serves_section(account()[col::rasdel], own) ? own : 0;
        if (column.name().contains(u"kod") && section == 0) {
            return PickOffer{.refusal = Message{"Нет в схеме раздела БК", "Прерывание"}};
        }
        std::optional<Picker> picker = Pickers(*this, replaces).of(column, section);
        if (!picker) return std::nullopt;

        PickRequest& request = picker->request;
        if (replaces) request.replaced_code = current->value(column).to_string();
        const QString& dictionary = context().forms().at(request.form_voc).param_str;
        if (!folder().read(dictionary).any(request.filter)) request.filter = {};
        // An added row is a copy of the current one.
        return PickOffer{.request = request, .take = [model = *current, take = picker->take](Row row, ConstRow entry) {
                             row.assign(model);
                             take(row, entry);
                         }};
    };
    return {.offer = offer, .added = CodePicker::Added::at_end, .cleared = {debit, credit, col::id}};
}

}  // namespace zelmina::f725

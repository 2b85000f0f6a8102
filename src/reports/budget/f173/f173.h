#pragma once

// 0503173, the changes of the balance's currency, and the reasons of those booked under reason 01. The consolidated
// 0503373 of a budget shows them by the kind of the members' budgets in the same way.

#include <set>

#include "app/organisations.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

class f_173 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;

protected:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The balance lines with this year's opening balance in column 2 and last year's closing in column 1.
    Table balance_lines() const;
    // The balance that they are read from, this year's and last December's: its tables, summed, the columns of the
    // report's kind of support, the kind under which the organisation keeps it, and how `str_num0` writes lines.
    struct Balances {
        QStringList tables;
        AmountColumn opening, closing;
        QString plat_mark;
        int code_width = 3;
        // A line of last December's balance that counts with its sign reversed, where its meaning changed in the year.
        std::optional<int> reversed_last_year;
    };
    virtual Balances balances() const;
    // The digit of the kind of support of a row's organisation.
    QString kind_of(int org_id, const Organisations& directory, const SupportKinds& kinds) const;
    // What a line of that organisation blocks of its amounts `c1` to `c9`, by the scheme's mask: one of its letters
    // for all of them.
    virtual QString mask_of(const QString& mask, int org_id, const Organisations& directory,
                            const SupportKinds& kinds) const;
    // Whether the control line goes only when it has no amount at all, or already when its balances and their change
    // (`c1` to `c3`) are nought, whatever its reasons hold: the reasons of assets and liabilities differ by line.
    virtual bool control_line_by_balances() const { return false; }
    // Whether a calculation keeps the reasons entered on a line, or gives every line afresh what the balances say.
    virtual bool keeps_entered_reasons() const { return true; }
    // What a consolidating organisation without the sum of the forms takes of its members' lines beside its own
    // balances: their changes and the reasons of them, or the reasons alone.
    virtual Columns members_changes() const;
    // Whether the print, which shows the change and not the balances, leaves out the lines without a change while the
    // rows of zeros are hidden.
    virtual bool prints_changes_only() const { return true; }
    // The amounts that the totals sum and for which a line is saved: the balances, the change and its reasons, and
    // what a form adds to them.
    virtual Columns totalled() const;
    // How many of the scheme's links `itog1`, `itog2` ... the totals follow.
    virtual int link_passes() const { return 5; }
};

class f_1732 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;

protected:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The rows of part 1 whose changes under reason 01 are explained, and what is said when there are none.
    virtual Table first_part_rows() const;
    // The group of accounts that an entry explains: the kind of support and the synthetic account, "010100000".
    virtual QString group_of(const QString& account) const;
    // The lines of part 1 that a calculation puts into one entry: those of one group of accounts.
    virtual QString calculated_group_of(const QString& account) const { return group_of(account); }
    // Whether the totals put an entry typed with a whole account under its group, with the group's other entries.
    virtual bool merges_into_groups() const { return false; }
    // Whether a calculation keeps what was entered for a group of accounts, or makes the entries afresh from part 1.
    virtual bool keeps_entries() const { return true; }
    // The line that shows what the totals of assets and of liabilities leave between them.
    virtual int deviation_line() const { return 999; }
    // Whether a consolidation that finds no entry of the members empties the form, or leaves it as it stands and
    // says that there is nothing to explain.
    virtual bool empties_without_members() const { return false; }
    // The order of the entries that a calculation and the totals give: by section, then by account, so that each
    // section's total, whose label begins with a blank, stands above its entries.
    virtual Columns entry_order() const;
    // The "x" of "данныx" is the Latin letter, as the message has always been written.
    virtual Message nothing_to_explain() const { return {"Нет данныx для расчета в гр.4 ф.0503173", "Возврат"}; }
    // How many of the scheme's links `itog1`, `itog2` ... the totals follow.
    virtual int link_passes() const { return 5; }

    std::set<QString> reason_codes() const;
    // Adds the total row of each section that has amounts.
    void add_total_rows(Table& rows) const;
    // A text written "01 // reason" is parted into its code and its reason, where the code is one of the classifier.
    void split_reasons(Table& rows, const std::set<QString>& codes) const;
};

}  // namespace zelmina

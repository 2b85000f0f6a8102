#pragma once

#include <QString>
#include <vector>

#include "app/organisation_types.h"

namespace zelmina {

class Table;
class YearFolder;

// A row of `org`: one INN with one kind of financial support. The INN, the kind and `krn` are trimmed.
struct Organisation {
    int id = 0;   // the org_id of report tables
    QString inn;  // for a consolidating organisation, the code of the budget or of the chief administrator
    QString plat_mark;
    QString org_name, full_name;
    QString krn;  // its code in the accounting program's plans; "0" and "-" are marks, see below
    QString inn_sort, tipu, tipuk, inn_kontr, kod_ppp, okato, lic_ch;
    bool exp_kr = false;
    bool iskl_ras = false;  // исключить расчёт: its forms are not calculated
    int sv_id = 0;
    QString innsv;  // its budget level or consolidated INN: the `inn` of the row `sv_id` of `org_sv`

    bool in_consolidation() const { return krn != u"0"; }
    bool listed() const { return krn != u"-"; }
};

// The directory as it stood when it was read; empty when the folder has none.
class Organisations {
public:
    explicit Organisations(const YearFolder& folder);
    // Only these, for work that is repeated for each of hundreds of organisations.
    Organisations(const YearFolder& folder, const std::vector<int>& ids);

    const std::vector<Organisation>& all() const& { return all_; }
    std::vector<Organisation> all() && { return std::move(all_); }

    // The first match, or null. It points into the directory, so a temporary cannot be asked.
    const Organisation* find(int id) const&;
    const Organisation* find(QStringView inn, QStringView plat_mark) const&;
    void find(auto&&...) && = delete;

    // Throws when there is none.
    Organisation at(int id) const;
    std::vector<Organisation> with_inn(QStringView inn) const;

private:
    Organisations(const YearFolder& folder, const Table& rows);

    std::vector<Organisation> all_;
};

// A row of `org_vbd`: a kind of financial support.
struct SupportKind {
    QString plat_mark;
    QString vbd;   // вид бюджетной деятельности: the kind's digit, first in its account codes
    QString vbdi;  // the account digits admitted for it
    QString vbdp;
    QString ot_form, ot_form1;  // the forms made for it
    QString k_name, v_bch, i_bch;

    // Whether the code or key of a form occurs in the two lists.
    bool makes(QStringView form) const;
};

// The kinds in table order; "БД", "ПДД" ... without form lists when the folder has no `org_vbd`.
class SupportKinds {
public:
    explicit SupportKinds(const YearFolder& folder);

    const std::vector<SupportKind>& all() const& { return all_; }
    std::vector<SupportKind> all() && { return std::move(all_); }

    const SupportKind* find(QStringView plat_mark) const&;
    void find(QStringView) && = delete;

    // Both are empty for a kind that is not known.
    QString vbd(QStringView plat_mark) const;
    QString plat_mark(Funding funding) const;
    // The name of budget activity.
    QString b_plat_mark() const { return plat_mark(Funding::budget); }

private:
    std::vector<SupportKind> all_;
};

// The section and subsection of expenses that the directory gives the organisation (`rasd` of the row `rasd_id` of
// `rasdel`), trimmed; empty when it gives none.
QString section_of_expenses(const YearFolder& folder, int org_id);
// The same, of the directory and of `rasdel` already read.
QString section_of_expenses(const Table& directory, const Table& sections, int org_id);

}  // namespace zelmina

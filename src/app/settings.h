#pragma once

// The three one-row settings tables of a year folder. data/tables/settings says what each column means.

#include <QStringList>
#include <functional>

#include "app/organisation_types.h"

namespace zelmina {

class Names;
class YearFolder;

// Working parameters.
struct Membase {
    int month_bas = 1;
    int god_bas = ZELMINA_YEAR;
    QString puthpg_bas;  // путь прошлого года: last year's folder
    int isklpg_bas = 1;  // 1: last year's folder is not asked for
    int orgtyp_bas = 1;  // an OrganisationType
    int vidbud_bas = 0;  // вид бюджета: a position in budget_kinds(), from 1; see budget_level()
    QString vemof8_bas;
    int contf8_bas = 0;
    QString vemo8_bas;  // folder of the accounting program's plan tables
    int regim_bas = 0;
    int copyd_bas = 1;   // unread: the daily copy is made for the clients whose right says so
    int dataot_bas = 1;  // printed headers carry 1 the day of printing, 2 the report date
    int zapot_bas = 1;   // 1: a start with an INN and a month calculates that INN's forms
    int prover_bas = 1;  // 1: the daily copy is followed by a check of the tables, for the clients with that right
    int standp_bas = 0;  // 1: print without merged cells; unread, since prints keep their templates' cells

    OrganisationType type() const { return OrganisationType(orgtyp_bas); }
    BudgetLevel budget_level() const { return zelmina::budget_level(type(), vidbud_bas); }
    void set_type(OrganisationType type, BudgetLevel level = BudgetLevel::none) {
        orgtyp_bas = int(type);
        vidbud_bas = budget_kind(type, level);
    }

    friend bool operator==(const Membase&, const Membase&) = default;
};

// The user's own organisation.
struct Membud {
    QString name_bud, inn_bud, kodb_bud, lich_bud, kodra_bud, okpo_bud, okato_bud, ved_bud;
    QString ruk_bud, buh_bud, fin_bud;  // руководитель, бухгалтер, финансист: who signs
    QString ruk_cb, buh_cb;             // who signs for the centralised accounting office
    QString ruk_, buh_, fin_, rukcb_, buhcb_;

    // The job titles above, or the usual ones where they are empty.
    QString ruk_title() const;
    QString buh_title() const;
    QString fin_title() const;
    QString rukcb_title() const;
    QString buhcb_title() const;

    // The name without its line breaks (and the control characters 1 and 2 that older versions left in it), trimmed.
    // A break between two words leaves one blank, so that they do not run together.
    QString one_line_name() const;

    friend bool operator==(const Membud&, const Membud&) = default;
};

// The founder and the centralised accounting office.
struct Membux {
    QString name1_bux, name2_bux, okato_bux, okpo_bux, ved_bux, name3_bux, name4_bux, ogrn_bux, inn_bux, kpp_bux;
    QString podp1_bux, podp2_bux, podp3_bux, podp4_bux, podp5_bux;  // подписи: the signature block

    friend bool operator==(const Membux&, const Membux&) = default;
};

struct Settings {
    Membase qmembase;
    Membud qmembud;
    Membux qmembux;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// A missing table or column leaves the defaults above. A damaged table throws; or, when `on_damage` is given, it is
// told the problem and that table's defaults are left.
Settings load_settings(const YearFolder& folder, const std::function<void(const QString&)>& on_damage = {});

// The same settings with every text trimmed of its surrounding blanks.
Settings trimmed(Settings settings);

// Rewrites the three rows in one transaction. Tables and columns that the folder lacks are added, except the job
// titles of `membud`, and the accounting office's columns of a table that has its `ruk_cb`.
void save_settings(YearFolder& folder, const Settings& settings);

// Lets expressions name every column: "qmembase.god_bas".
void add_names(Names& names, const Settings& settings);

// The names of organisation types 1 to 5, and of the budget kinds 1, 2 ... of a type.
QStringList organisation_types();
QStringList budget_kinds(int organisation_type);

// A value of `zelmina.ini` in the working folder, which holds what is set once for an installation; or empty.
QString installation_setting(const QString& work_dir, const QString& key);

}  // namespace zelmina

#pragma once

#include <memory>

#include "app/settings.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/station.h"

namespace zelmina {

class FormList;
class StationClaims;

// Where this copy of the program runs, and who is at it. The dialogs and the clock must outlive it.
struct Workplace {
    Dialogs* dialogs = nullptr;
    const Clock* clock = nullptr;
    Station station = {};
    QString WorkDir = {};     // the working folder: archives, print templates
    QString TmpDir = {};      // this copy's own folder
    QString dfoxusf = {};     // the folder of the turnover files that a calculation reads
    QString dfoxusf_0 = {};   // `res`, where the accounting program puts them: `dfoxusf` as set at start
    int zets = 0;             // not 0: every user has a folder of their own, for printed workbooks too
    QString own_folder = {};  // with `zets`, the name of the user's folders: "АннаК_26"
};

// What the register allows the client. A folder without a register allows everything.
struct Rights {
    bool vkl_read = false;  // only views
    bool vkl_ras = true;    // may calculate at start,
    QString smeta_inn;      // for these INNs; empty for all

    bool may_calculate(QStringView inn) const;
};

// What every routine is handed: the open year folder, its settings and forms, and the workplace.
// A copy is cheap and works on the same folder, so a caller may hand down one with other settings.
class Context {
public:
    // Builds the form list.
    Context(std::shared_ptr<YearFolder> folder, Settings settings, Workplace workplace);

    Settings settings;
    Workplace workplace;
    Rights rights;

    YearFolder& folder() const { return *folder_; }
    // Last year's folder, read-only; null when the settings name none or it is not there.
    const YearFolder* last_year() const;

    // Its rows last until the list is next changed.
    const FormList& forms() const { return *forms_; }
    // After the settings, the composition of forms or the kinds of support have changed.
    void rebuild_forms();
    // Decides anew which forms are shown and exported, by the statuses that the list now holds.
    void update_formlist();

    // What the station works on, shared by the copies (app/session.h).
    StationClaims& claims() const { return *claims_; }

    Dialogs& dialogs() const { return *workplace.dialogs; }
    const Clock& clock() const { return *workplace.clock; }
    const Station& station() const { return workplace.station; }

    const QString& BasePath() const;
    const QString& WorkDir() const { return workplace.WorkDir; }
    const QString& TmpDir() const { return workplace.TmpDir; }
    // Where printed workbooks go; it may not exist yet. On a shared installation each user has a sub-folder of the
    // one folder of reports, which another copy of the program that the user runs shares.
    QString reports_folder() const;

    int ReportMonth() const { return settings.qmembase.month_bas; }
    int year() const { return settings.qmembase.god_bas; }
    OrganisationType OrgType() const { return settings.qmembase.type(); }
    BudgetLevel budget_level() const { return settings.qmembase.budget_level(); }
    // Budgets, or the financial body of a city district, whose report is the sum of other budgets' reports.
    bool consolidates_budgets() const {
        return OrgType() == OrganisationType::budgets ||
               (OrgType() == OrganisationType::financial_body && budget_level() == BudgetLevel::city_district);
    }
    QString inn() const { return settings.qmembud.inn_bud.trimmed(); }
    QString KodB() const { return settings.qmembud.kodb_bud.trimmed(); }  // budget code
    QString kppp() const { return settings.qmembud.ved_bud.trimmed(); }   // code of the chief administrator
    QString lic_ch() const { return settings.qmembud.lich_bud.trimmed(); }
    QString okpo() const { return settings.qmembud.okpo_bud.trimmed(); }
    QString okat() const { return settings.qmembud.okato_bud.trimmed(); }
    // The name as one line: the box may break it into lines, a header and a directory row may not.
    QString OrgName() const { return settings.qmembud.one_line_name(); }

    // The first day after a month of the report year: the date as of which its reports are made.
    QDate report_date(int month) const { return QDate(year(), month, 1).addMonths(1); }

    // The INN of the organisation whose forms are the sums of the others': KodB for a financial body and for
    // budgets, kppp for an administrator of either level, empty for a recipient.
    QString consolidating_inn() const;
    bool is_consolidating(QStringView inn) const;
    // A financial body's folder may hold the reports of a budget of its territory other than its own (a settlement's,
    // whose execution it organises) under that budget's code. No organisation's INN and no chief administrator's code
    // is as long as a budget's code.
    bool is_another_budget(QStringView inn) const;

    // For expressions: "mainobject.kppp", "qmembase.god_bas" ..., and the clock.
    Names names() const;

private:
    std::shared_ptr<YearFolder> folder_;
    std::shared_ptr<const FormList> forms_;
    std::shared_ptr<StationClaims> claims_;
    mutable std::shared_ptr<const YearFolder> last_year_;
    mutable QString last_year_path_;
};

}  // namespace zelmina

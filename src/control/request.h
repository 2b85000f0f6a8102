#pragma once

#include <vector>

#include "app/organisations.h"

namespace zelmina {

enum class ControlPeriod { monthly = 1, quarterly, annual, half_yearly };

// The longest period that ends with the month.
constexpr ControlPeriod period_ending_in(int month) {
    if (month == 12) return ControlPeriod::annual;
    if (month == 6) return ControlPeriod::half_yearly;
    return month % 3 == 0 ? ControlPeriod::quarterly : ControlPeriod::monthly;
}

enum class ControlCaller { control_window, export_window };

// A row of the export's list of forms.
struct ExportedForm {
    QString ei_alias;  // "f127_d"
    bool exp_inc = false;
};

// What a control run is asked to test.
struct ControlRequest {
    ControlPeriod period = ControlPeriod::monthly;
    std::vector<Organisation> chosen = {};
    int idmy = 0;  // the id of the one chosen organisation; 0 when all of `chosen` take part
    ControlCaller caller = ControlCaller::control_window;
    // A formula that names a listed form of which no part is exported is left out.
    std::vector<ExportedForm> exported = {};
    int shown_month = 0;  // the month of the main window; 0 when it is the report month
};

}  // namespace zelmina

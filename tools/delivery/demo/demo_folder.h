#pragma once

#include <QString>
#include <array>

#include "delivery/demo/municipality.h"

namespace zelmina::demo {

// Who works in one of the demo's working folders. Each keeps its own year folders and turnover files; reports
// travel between them in packages, as they would: the recipients' to their chief administrator, and its
// consolidated ones to the financial body.
// The district's financial body works in two folders: in one it executes the district's budget, in the other it
// consolidates the budgets of the district's territory (its own and the settlements') from their reports.
enum class Role { chief_administrator, financial_body, school, library, culture_house, sports_school, budgets };

inline constexpr std::array roles{Role::chief_administrator, Role::financial_body, Role::school, Role::library,
                                  Role::culture_house,       Role::sports_school,  Role::budgets};

// The last month of the first quarter. Its reports travel between the roles as December's do: the administration's
// package to the financial body, and the district's and the settlements' budgets' to the body that consolidates them.
inline constexpr int first_quarter = 3;

// The one that a demo opens with when nobody says otherwise.
inline constexpr Role first_role = Role::chief_administrator;

// The name of its working folder in the demo's folder: "chief", "finance", "school" ...
QString folder_of(Role role);

// Whose settings it has.
const Organisation& organisation_of(Role role);

// Writes into the demo's folder a working folder for each role, each with its two year folders and its turnover files.
//
// The settings are those of December. No report is saved yet. res/ holds a file for each organisation whose books
// the role keeps, with all twelve months, res/<last year>/ those of last December, and res/<next year>/ those of
// next January, for the next year opened in the folder: the chief administrator keeps
// the books of the chapter's four organisations, the financial body its own and the district's budget's, with those
// of the settlements' budgets that their administrations send it, and every other
// role its own; the body that consolidates the budgets keeps none. The directory holds the organisations whose
// reports the role makes or receives.
void write_demo(const QString& demo_folder, int year);

}  // namespace zelmina::demo

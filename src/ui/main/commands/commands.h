#pragma once

// What the main window opens beside its report. Each is called as a command: it may throw, and the window is
// refreshed afterwards.

#include "ui/main/main_window.h"

namespace zelmina {

void print_report(MainWindow& window);
// An explanatory-note workbook; `anew` first deletes the one that was built before.
void open_workbook(MainWindow& window, const FormRow& form, bool anew);
void show_help(MainWindow& window);
void open_manual(MainWindow& window);

void show_operational_data(MainWindow& window);
// For the INN of the command line.
void calculate_at_start(MainWindow& window);

void open_control(MainWindow& window);
void export_reports(MainWindow& window);
void import_reports(MainWindow& window);

// True when the settings were applied.
bool open_settings(MainWindow& window);
void open_journal(MainWindow& window);

}  // namespace zelmina

#pragma once

// A Криста export: the saved forms of one month sent to the budget system of Криста, one XML file for each
// description of a fixed list. The run prepares the tables of the pages from the saved rows, writes them into a
// data folder made afresh for it, writes each description's file from them and removes the folder:
//
//     KristaRequest request{.forms = {u"0503725"_s, u"0503769"_s}, .facial_account = u"01234"_s, .month = 12,
//                           .year = 2026, .report_folder = out, .driver = KristaDriver::institutions};
//     const KristaRunResult result = run_krista_export(context, request);
//
// The preparation is all or nothing: a table that a chosen form needs and the year folder lacks, or a condition
// that cannot be worked out, throws before any file is written. A description that fails is reported and the
// others are still written.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "table/table.h"

namespace zelmina {

class Context;

// Which node of the tree of forms the export is made for: some forms go only with the quarterly reports.
enum class KristaChoice {
    monthly,    // only 0503324
    quarterly,  // every form
    one_form,   // every form but 0503121
};

// Which list of descriptions is written.
enum class KristaDriver {
    budget,        // the budget's forms, the own or the consolidated set
    institutions,  // the institutions' forms, a file for each kind of support
};

struct KristaRequest {
    std::vector<QString> forms;           // the `form_num` of each chosen form: "0503121", "b_0503730", "0503128_r" ...
    bool consolidated = false;            // the budget's consolidated report: the 03xx forms and 0503310
    bool accounts_from_directory = true;  // each row under its organisation's facial account, or all under ours
    int grouping = 1;                     // 1 rows, 2 sums by account and level, 3 sums under our account
    QString facial_account;               // ours: every caption's, and part of every file's name
    int month = 1;
    int year = 0;
    QString report_date;  // as the files spell it
    QString region;       // the district's code
    int org_level = 0;
    QString report_folder;  // where the files go
    QString template_path;  // the year folder's XmlTmplt.xml when empty
    KristaChoice chosen = KristaChoice::quarterly;
    KristaDriver driver = KristaDriver::budget;
    // Further conditions on the rows of the month, over their columns and their organisation's (`lic_ch`,
    // `exp_kr`, `sv_id`, `plat_mark`): an expression or empty, with or without a leading "and".
    QString condition;         // most forms
    QString condition_125;     // besides it in 0503164, instead of it in the consolidated forms
    QString condition_1250;    // instead of it in 0503173, 0503178, 0503168 and 0503169
    QString condition_1251;    // in the forms of 0503182, 0503382 and 0503314, and the second copies of 0503369/368
    int organisation = 0;      // the `org_id` whose 0503123 and 0503120 are sent
    int organisation_114 = 0;  // the one whose 0503114 is sent
    QString regions;           // a table of facial accounts (`lic_ch`) and their districts (`reg`) for 0503137
    std::array<QString, 4> empty_codes;  // for lines 10, 200, 450 and 500 without a code in 0503182 and 0503382
};

struct KristaRunResult {
    std::vector<QString> written;       // the files, in the order of the descriptions
    std::vector<QString> failures;      // what went wrong with the descriptions, each message once
    std::vector<QString> without_rows;  // the chosen forms that had nothing to send, in the order of the request
    // The chosen forms with rows none of whose tables went into a file: no description that was written names
    // them (the other report's forms, or a description that failed), in the order of the request.
    std::vector<QString> unsent;
    // The chosen forms some of whose rows went into no file because their kind of support has no file of its own
    // in the list (an organisation whose kind the directory of kinds lacks, or a kind that the list does not send),
    // in the order of the request.
    std::vector<QString> unsent_kinds;
};

// The chosen forms that the run sends nothing of, a line for each reason followed by its forms: those that no
// preparation takes, those that do not go from the node of the tree that the export is made for, and those that
// go only with the budget's consolidated report (0503310).
std::vector<QString> krista_passed_over(const KristaRequest& request);

// The line that names the chosen forms which had nothing to send, with what may have kept their rows back under
// the run's choice of accounts and grouping. The directory is named only where a form's rows go under their
// organisations' accounts, and our missing account only where rows go under it and are not summed under it: the
// consolidated forms and those of one organisation are sent under ours whatever the directory holds.
QString krista_without_rows(const std::vector<QString>& forms, const KristaRequest& run);

// The line that names the chosen forms whose rows went into no file; after failures of the run, whose messages come
// before it, their files may be among those that failed.
QString krista_unsent(const std::vector<QString>& forms, bool after_failures = false);
// The line that names the chosen forms some of whose rows went into no file for their kind of support.
QString krista_unsent_kinds(const std::vector<QString>& forms);

// The tables of the pages, each named by its file's stem, from the tables of the year folder that `table`
// gives (none when absent). Throws and gives nothing when a chosen form's table is missing.
struct KristaSources {
    std::function<std::optional<Table>(const QString& name)> table;
    int organisation_type = 1;  // 1 to 5
    QString second_kind;        // the kind of support whose digit is 2
};
// What is prepared: those tables, the name of each with the form that made it, and the chosen forms whose tables
// all came out empty.
struct KristaPrepared {
    std::vector<Table> tables;
    std::vector<std::pair<QString, QString>> made;  // a form and the name of a table that it made
    std::vector<QString> without_rows;
};
KristaPrepared prepare_krista(const KristaSources& sources, const KristaRequest& request);

// The descriptions that the driver writes, in order, each with the number of its caption (none for most) and
// the kind of support whose rows it takes (none: every row).
struct KristaDescription {
    QString file;
    std::optional<int> caption_number;
    std::optional<int> kind;
};
std::vector<KristaDescription> krista_descriptions(const KristaRequest& request, int organisation_type);

// Whether some form of the preparation takes the rows of a form, known by its key in the form list ("0503121",
// "b_0503730") or, for a form kept by accounts, by its number ("0503725").
bool krista_prepares(QStringView form_num);

KristaRunResult run_krista_export(const Context& context, const KristaRequest& request);

// Runs the requests in turn, their files and messages together. A request that fails as a whole (a table that its
// forms need is missing, a condition cannot be worked out) is told among the failures, and the files that the
// others wrote are still named.
KristaRunResult run_krista_exports(const Context& context, const std::vector<KristaRequest>& requests);

}  // namespace zelmina

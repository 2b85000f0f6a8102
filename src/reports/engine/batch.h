#pragma once

#include "calc/postings/staged_rows.h"
#include "reports/engine/creport.h"

namespace zelmina {

struct BatchRequest {
    int month = 0;
    Caller caller = Caller::batch;
    std::vector<int> gid = {};  // only these organisations,
    QString ginn = {};          // and only of this INN
    bool calcform = false;      // forms that allow it are calculated first; otherwise only saved ones are taken

    // Only this form, of every organisation that has saved it, whether or not its kind of support makes the form.
    std::optional<FormRow> open_form = {};
    QString gform = {};  // or only the forms whose group or code occurs in this text

    // What a calculation of all forms has made. A report takes its rows there, and is saved with its totals or not
    // at all; the first report saved keeps the copy of the postings with it.
    const StagedRows* calculated = nullptr;

    bool others_asked = false;  // the caller has asked already whether to go on while other stations are at work
};

struct BatchResult {
    bool declined = false;  // the user would not go on while other stations are at work
    QString text;           // what was saved, and what could not be
    Outcome told;           // what the reports had to say, each thing once
};

// глобальный пересчёт итогов: totals and saves many reports, each in its own transaction. One that is refused or
// fails is listed apart, with the reason, and stays as it was; the run goes on.
BatchResult glob_itog(Context& context, const BatchRequest& request);

// The month's forms of one organisation calculated from its turnover file and saved with their totals, as the
// start-up of `zelm26 INN MONTH` makes them. False, with nothing saved, when its forms could not be calculated.
bool calculate_and_save_month(Context& context, const Organisation& organisation, int month);

}  // namespace zelmina

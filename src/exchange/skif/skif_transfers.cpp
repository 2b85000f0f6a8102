/*
 * Sends a transfer to its run and reduces the outcome to one bool. The three annual transfers
 * share `run_annual` and differ in the preparation and the kind of file they hand it, while
 * `per_form` has a run of its own and succeeds when its result is not empty. Inside `run_annual`
 * the start steps supply what the source is built from, the preparation fills the vector, and the
 * tables are then stored in that order.
 */
#include "exchange/skif/skif_transfers.h"

#include <functional>

#include "app/context.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "exchange/skif/accounting_run.h"
#include "exchange/skif/per_form_run.h"
#include "exchange/skif/skif3_run.h"
#include "exchange/skif/skif_files.h"
#include "exchange/skif/terminal_run.h"

namespace zelmina::skif {
namespace {

using Preparation = std::function<void(SkifSource&, std::vector<Table>&)>;

// A transfer into one annual file: its start steps, then its tables, all in memory, then the file from a data folder
// of its own. A question answered no stops it without a word; a failure is shown.
bool run_annual(const Context& context, SkifSettings& settings, Transfer transfer, AnnualFile file,
                const Preparation& prepare) {
    try {
        const std::optional<SkifStart> start = skif_start(context, settings, transfer);
        if (!start) return false;
        SkifSource source(context, *start);
        std::vector<Table> tables;
        prepare(source, tables);
        // Created after the preparation, so a run that stops or fails while making its tables has
        // not yet opened a data folder.
        const SkifData data(context);
        for (const Table& table : tables) data.put(table);
        return write_annual_file(context, settings, SkifDates::of(context), data, file);
    } catch (const Stopped&) {
        // Whoever throws `Stopped` has already told the user, as `Maker::require` does, so no
        // second message appears.
        return false;
    } catch (const Error& failure) {
        context.dialogs().inform({.text = failure.message(), .title = u"Ошибка"_s, .icon = Icon::error});
        return false;
    }
}

}  // namespace

bool run_transfer(const Context& context, SkifSettings& settings, Transfer transfer) {
    switch (transfer) {
        case Transfer::per_form: return !run_per_form(context, settings).empty();
        case Transfer::terminal:
            return run_annual(
                context, settings, transfer, AnnualFile::budget,
                [&](SkifSource& source, std::vector<Table>& made) { prepare_terminal(source, settings, made); });
        case Transfer::accounting:
            return run_annual(context, settings, transfer, AnnualFile::institutions, prepare_accounting);
        case Transfer::skif3:
            return run_annual(
                context, settings, transfer, AnnualFile::budget,
                [&](SkifSource& source, std::vector<Table>& made) { prepare_skif3(source, settings, made); });
    }
    return false;
}

}  // namespace zelmina::skif

/*
 * Fills a folder with data, opens a session on it and gives back the context. That context is
 * handed the addresses of the dialogs and the clock, so both must outlive it.
 */
#include "quiet_station.h"

#include "app/session.h"
#include "delivery/unattended.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

// The demo's station is that of its first role, the chief administrator.
Context open_new(const QString& folder, Edition edition, Dialogs& dialogs, const Clock& clock) {
    write_data(folder, edition);
    const QString path = working_folders_in(folder, edition).front();
    // Not durable, so that waiting for the disk does not blur the times.
    const auto year = std::make_shared<YearFolder>(year_folder_in(path), YearFolder::Options{.durable = false});
    const QString postings = postings_folder_in(path);
    Context context(year, load_settings(*year),
                    {.dialogs = &dialogs,
                     .clock = &clock,
                     .station = {"PC", "user"},
                     .WorkDir = path,
                     .TmpDir = path,
                     .dfoxusf = postings,
                     .dfoxusf_0 = postings});
    Session(context).open();
    return context;
}

}  // namespace

// The context is built from the other three members, so it has to be declared after them.
QuietStation::QuietStation(Edition edition)
    : dialogs_(std::make_unique<Unattended>(Answer::yes)),
      context_(open_new(folder_.path(), edition, *dialogs_, clock_)) {}

QuietStation::~QuietStation() = default;

}  // namespace zelmina::bench

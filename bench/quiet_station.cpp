#include "quiet_station.h"

#include "app/session.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

class Nobody : public Dialogs {
    void inform(const Message&) override {}
    Answer ask(const Question&) override { return Answer::yes; }
    void notice(const QString&) override {}
    void list(const Listing&) override {}
    std::optional<Table> pick_codes(const PickRequest&) override { return std::nullopt; }
    std::optional<QString> choose_path(const PathRequest&) override { return std::nullopt; }
    void begin_progress(const QString&, int, bool) override {}
    bool show_progress(int, const QString&) override { return true; }
    void end_progress() override {}
};

Context open_new(const QString& path, Edition edition, Dialogs& dialogs, const Clock& clock) {
    write_data(path, edition);
    const auto year = std::make_shared<YearFolder>(year_folder_in(path), YearFolder::Options{.durable = false});
    Context context(year, load_settings(*year),
                    {&dialogs, &clock, {"PC", "user"}, path, path, postings_folder_in(path)});
    Session(context).open();
    return context;
}

}  // namespace

QuietStation::QuietStation(Edition edition)
    : dialogs_(std::make_unique<Nobody>()), context_(open_new(folder_.path(), edition, *dialogs_, clock_)) {}

QuietStation::~QuietStation() = default;

}  // namespace zelmina::bench

#pragma once

// A Context over a private copy of a working folder, with scripted dialogs and a clock that stands still:
//
//     DemoContext demo;
//     demo.context.settings.qmembase.month_bas = 3;
//     demo.dialogs.will_answer("Продолжить", Answer::yes);
//     work(demo.context);
//     EXPECT_THAT(lines_of(demo.folder().read(u"protocol"), ...), ...);
//
// DemoContext finance(demo::Role::financial_body) works in the working folder of another of the demo's roles.
//
// It is all in this header, so that the tests of the layers below `app` need not link it.

#include <optional>

#include "app/context.h"
#include "app/session.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "support/folders.h"
#include "support/scripted_dialogs.h"
#include "support/tables.h"

namespace zelmina {

template <class Files>
struct TestContext {
    TestContext() = default;
    template <class... Arguments>
    explicit TestContext(Arguments&&... arguments) : files(std::forward<Arguments>(arguments)...) {}

    Files files;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(ZELMINA_YEAR, 4, 10), QTime(9, 30))};
    Context context = station("PC1", "anna");

    YearFolder& folder() const { return context.folder(); }

    // One more station on the same year folder, with its session open. It shares the dialogs and the clock.
    Context station(const QString& machine, const QString& user) {
        const auto year = std::make_shared<YearFolder>(files.year_path(), YearFolder::Options{.durable = false});
        Context opened(year, load_settings(*year),
                       {.dialogs = &dialogs,
                        .clock = &clock,
                        .station = {machine, user},
                        .WorkDir = files.path(),
                        .TmpDir = make_folder(files.postings_path() + u'/' + machine),
                        .dfoxusf = files.postings_path(),
                        .dfoxusf_0 = files.postings_path()});
        Session(opened).open();
        return opened;
    }

    // Replaces all the rows of a table: put(u"org", {col::id, col::inn}, {"1|7700000001"}).
    void put(QStringView table, const Columns& columns, const Lines& lines) const {
        const Table rows = rows_of(folder().structure(table), columns, lines).select(columns);
        folder().transact([&](Transaction& change) { change.replace(table, {}, rows); });
    }

    // The sections and kinds of expenses that go together (`pril6`), or with none the year folder without that table;
    // and no message told yet.
    void lay_section_kind_pairs(const std::optional<Lines>& pairs) {
        if (pairs) {
            put(u"pril6", {col::rasd, col::vid}, *pairs);
        } else {
            folder().transact([](Transaction& change) { change.drop(u"pril6"); });
        }
        dialogs.messages.clear();
    }
};

using StarterContext = TestContext<StarterFolder>;
using DemoContext = TestContext<DemoFolder>;

}  // namespace zelmina

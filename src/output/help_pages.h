#pragma once

// The context help: a page of `forminfo` for each thing that the user may be looking at. Keys ignore case.

#include <QString>
#include <optional>

namespace zelmina {

class YearFolder;

struct HelpPage {
    QString link;         // the key
    QString info = {};    // rich text: Markdown as delivered, HTML once a user has saved it
    QString header = {};  // the key of the page about the window's buttons
};

std::optional<HelpPage> find_help(const YearFolder& folder, const QString& key);
// A page that is missing is added, empty. Nothing when the folder has no help table.
std::optional<HelpPage> open_help(YearFolder& folder, const QString& key);
// False when there is no such page.
bool save_help(YearFolder& folder, const HelpPage& page);

}  // namespace zelmina

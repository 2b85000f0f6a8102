/*
 * Finds, adds and saves the pages of `forminfo`, comparing keys trimmed and in upper case on both
 * sides, so that " f_160" and "F_160" reach the same page.
 */
#include "output/help_pages.h"

#include "app/lookups.h"

namespace zelmina {
namespace {

constexpr auto forminfo = u"forminfo";
constexpr TextColumn link{u"link"}, info{u"info"}, header{u"header"};

QString as_key(const QString& text) {
    return text.trimmed().toUpper();
}

Selection pages_of(const QString& key) {
    return {.where = [wanted = as_key(key)](ConstRow row) { return as_key(row[link]) == wanted; }};
}

}  // namespace

std::optional<HelpPage> find_help(const YearFolder& folder, const QString& key) {
    const Table pages = read_if_present(folder, forminfo, pages_of(key));
    if (pages.empty()) return std::nullopt;
    return HelpPage{as_key(key), pages.front()[info], pages.front()[header].trimmed()};
}

std::optional<HelpPage> open_help(YearFolder& folder, const QString& key) {
    if (!folder.has(forminfo)) return std::nullopt;
    if (const auto page = find_help(folder, key)) return page;

    Table added = folder.structure(forminfo);
    const QString stored = added.append({{link, as_key(key)}})[link];  // a very long key is cut
    // The page is sought again inside the transaction, since it may have been added after the
    // first look. The key as stored is used, because a longer one would not match a row that holds
    // the cut one.
    folder.transact([&](Transaction& change) {
        if (!find_help(folder, stored)) change.append(forminfo, added);
    });
    return find_help(folder, stored);
}

bool save_help(YearFolder& folder, const HelpPage& page) {
    std::size_t saved = 0;
    if (!folder.has(forminfo)) return false;
    folder.transact([&](Transaction& change) {
        // The count of updated rows tells a saved page from a missing one; nothing is added here.
        saved = change.update(forminfo, pages_of(page.link), [&](Row row) {
            row[info] = page.info;
            row[header] = page.header;
        });
    });
    return saved > 0;
}

}  // namespace zelmina

#pragma once

#include <QIcon>

namespace zelmina {

enum class Glyph {
    program,
    save,
    remove,
    create,
    open,
    edit,
    copy,
    paste,
    cut,
    refresh,
    print,
    excel,
    manual,
    journal,
    scheme,
    calculator,
    calendar,
    filter,
    find,
    sum,
    sort,
    ascending,
    descending,
    pin,
    plus,
    minus,
    select_all,
    clear,
    help,
    close,
    total,
    undo,
    folder,
    form,
    dictionary,
    settings,
};

// Drawn from outlines, so that it is sharp at any size.
QIcon icon(Glyph glyph);

}  // namespace zelmina

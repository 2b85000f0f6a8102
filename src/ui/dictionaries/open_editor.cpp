/*
 * Runs one editor session: opens the DictionaryEditor, shows its window until it is closed,
 * releases it and, for a pick, then hands back what was picked.
 */
#include "ui/dictionaries/open_editor.h"

#include "ui/common/messages.h"
#include "ui/dictionaries/editor_window.h"

namespace zelmina {
namespace {

void run(DictionaryEditor& editor, QWidget* parent) {
    run_command(parent, [&] {
        editor.open();
        editor.offer_clean_up();
    });
    EditorWindow(editor, parent).exec();
    // exec() returns only when the window has closed, so nothing is released under it.
    run_command(parent, [&] { editor.release(); });
}

}  // namespace

void open_editor(Context& context, const EditorRequest& request, QWidget* parent) {
    DictionaryEditor editor(context, request);
    run(editor, parent);
}

std::optional<Table> pick_codes(Context& context, const PickRequest& request, QWidget* parent) {
    DictionaryEditor editor(context, request);
    run(editor, parent);
    return editor.picked();
}

}  // namespace zelmina

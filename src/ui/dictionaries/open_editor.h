#pragma once

#include "dictionaries/editor.h"

class QWidget;

namespace zelmina {

// Both show the editor's window and wait until it is closed. They throw when it cannot be opened.
// The context's form list may have been built anew meanwhile.
void open_editor(Context& context, const EditorRequest& request, QWidget* parent);
std::optional<Table> pick_codes(Context& context, const PickRequest& request, QWidget* parent);

}  // namespace zelmina

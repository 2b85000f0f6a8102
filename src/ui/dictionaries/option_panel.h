#pragma once

#include <QWidget>

#include "dictionaries/editor.h"

class QCheckBox;

namespace zelmina {

// The check boxes above the editor's grid: the table's options, some of them in frames, and the two view switches.
class OptionPanel : public QWidget {
public:
    explicit OptionPanel(const DictionaryEditor& editor);

    std::function<void(std::size_t option, bool on)> on_option;
    std::function<void(bool on)> on_totals;
    std::function<void(bool on)> on_deleted;

    // Shows what the editor holds, which after a failure is not what was clicked.
    void refresh();

private:
    QCheckBox* add_switch(const QString& caption, const std::function<void(bool)>& handler);

    const DictionaryEditor& editor_;
    std::vector<QCheckBox*> options_;
};

}  // namespace zelmina

#pragma once

// The buttons of the page "Установки и функции". Each says what then becomes of the settings form.

#include "service/settings_editor.h"

namespace zelmina {

class ServiceCommands {
public:
    // `show_sessions` lets the user look at the open sessions and strike off those that are no longer running.
    // `month` is the one shown in the main window.
    ServiceCommands(SettingsEditor& editor, int month, std::function<void()> show_sessions);

    // True when no other session is open; otherwise the user has been told to close them.
    bool protocol() const;

    FormFate back_up(const QString& target_folder) const;
    FormFate restore(const QString& archive);
    // These two act once for each opening of the form.
    FormFate correct_structure();
    FormFate update_schemes();
    bool may_correct_structure() const { return may_correct_structure_; }
    bool may_update_schemes() const { return may_update_schemes_; }
    FormFate check_tables() const;
    // `key_given` asks for the access key.
    void remove_duplicates(const std::function<bool()>& key_given) const;
    void clean_up() const;

private:
    // Empty after telling the user why not.
    std::shared_ptr<YearFolder::ExclusiveUse> take_folder() const;
    // `farewell` shows while the session ends.
    FormFate end_for_update(const QString& farewell) const;

    SettingsEditor& editor_;
    Context& context_;
    int month_;
    std::function<void()> show_sessions_;
    bool may_correct_structure_ = true;
    bool may_update_schemes_ = true;
};

}  // namespace zelmina

#pragma once

// The settings form without its window. Edits, and even the choice of another year folder, stay here until apply().

#include "service/startup.h"
#include "storage/year_folder.h"

namespace zelmina {

// What becomes of the form after a command.
enum class FormFate {
    stays,
    closes,
    quits,  // the program ends, and then starts SettingsEditor::successor() when there is one
};

class SettingsEditor {
public:
    static constexpr int first_year = 2012;

    explicit SettingsEditor(Run& run);

    Settings draft;

    Run& run() const { return run_; }
    Context& context() const { return run_.context; }
    // The folder that the draft belongs to.
    YearFolder& folder() const { return other_folder_ ? *other_folder_ : context().folder(); }
    bool is_switched() const { return other_folder_ != nullptr; }
    int latest_year() const { return context().clock().today().year() + 1; }

    // These two may switch the folder, and then take its settings for the draft.
    FormFate choose_container();
    // The year after the report year gets its folder made; another year without one is refused.
    FormFate choose_year(int year);

    void choose_last_year();
    void choose_finance_base();
    void choose_plan_base();

    enum class LastYear { look_for, as_set };
    // Checks the draft, stores it, and makes it and its folder those of the running program.
    FormFate apply(LastYear last_year = LastYear::look_for);
    // Drops the draft. After a switch of folder the program ends, so that its next start opens the folder of the
    // last apply(); a folder whose database has gone keeps the form open.
    FormFate cancel();

    // Whether apply() has stored the draft, which then holds for the running program.
    bool applied() const { return applied_; }

    const QString& successor() const { return successor_; }
    void set_successor(const QString& program) { successor_ = program; }

private:
    // The button that takes the choice is captioned as the choice that it makes.
    std::optional<QString> ask_container(const QString& title, const QString& start, const QString& button) const;
    FormFate switch_to(const QString& path);
    bool check_draft(LastYear last_year);
    bool settle_last_year(LastYear last_year);
    void move_to_folder();
    bool hands_over_to_other_program(int former_year);

    Run& run_;
    std::shared_ptr<YearFolder> other_folder_;
    int folder_year_;  // the report year that the folder had when it was chosen
    QString successor_;
    bool applied_ = false;
};

}  // namespace zelmina

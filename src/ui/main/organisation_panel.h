#pragma once

#include <QWidget>

#include "ui/main/organisation_choice.h"

class QComboBox;
class QLineEdit;
class QTabBar;
class QToolButton;
class QTreeWidget;

namespace zelmina {

// The tabs of the kinds of support and the list of organisations. Its signals are the user's wishes: the window
// decides, and calls set_tab() and set_organisation() with what holds. Those emit nothing.
class OrganisationPanel : public QWidget {
    Q_OBJECT

public:
    OrganisationPanel(const Context& context, QWidget* parent = nullptr);

    // Reads the directory again; the tab and the organisation stay if they still exist.
    void reload();

    const std::vector<Organisation>& listed() const { return listed_; }
    int tab() const { return tab_; }
    // The kinds of support and "все", the last.
    int tab_count() const { return int(kinds_.size()) + 1; }
    int tab_of(const QString& plat_mark) const;
    // Null on the tab "все".
    const SupportKind* kind() const { return tab_ < int(kinds_.size()) ? &kinds_[tab_] : nullptr; }
    const Organisation* organisation() const;
    // The first that the list shows with this INN, or 0.
    int shown_with_inn(const QString& inn) const;
    std::set<int> selected() const;
    const QString& filter_text() const { return filter_.text; }

    void set_tab(int tab);
    void set_organisation(int id);
    void set_multiple(bool multiple);
    // These organisations get a "+" and come first; nothing switches the marking off.
    void set_marked(std::optional<std::set<int>> ids);
    // While it is held, a filter may not hide the chosen organisation.
    void hold_organisation(bool held) { held_ = held; }
    void clear_filter();

Q_SIGNALS:
    void tab_wanted(int tab);
    void organisation_wanted(int id);
    // The chosen organisation clicked once more: nothing changes but what the window says of it.
    void organisation_clicked_again();
    void clearing_wanted();
    void marking_wanted(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_list();
    QLayout* create_filter();
    void show_tab(int tab);
    void fill_list();
    void change_filter();
    void select_shown();
    bool is_multiple() const;

    const Context& context_;
    std::vector<SupportKind> kinds_;
    std::vector<Organisation> listed_;
    std::set<int> marked_;
    OrganisationFilter filter_;
    int tab_ = 0;
    int org_id_ = 0;
    bool held_ = false;
    QTabBar* tabs_;
    QTreeWidget* list_;
    QLineEdit* filter_text_;
    QComboBox* filter_column_;
    QToolButton* marking_;
};

}  // namespace zelmina

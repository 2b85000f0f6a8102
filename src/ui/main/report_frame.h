#pragma once

#include <QWidget>

#include "reports/engine/consolidation.h"
#include "ui/grid/grid.h"
#include "ui/main/window_state.h"

class QLabel;

namespace zelmina {

class ConsolidationBar;
class ElementSwitch;
class ViewBar;

// Hosts the one open report and shows it: one organisation's rows for entry, or a consolidation.
// Every member but open(), report() and describe() needs an open report.
class ReportFrame : public QWidget {
    Q_OBJECT

public:
    explicit ReportFrame(QWidget* parent = nullptr);
    ~ReportFrame() override;

    // A report that cannot be loaded is not kept.
    void open(std::unique_ptr<creport> report);
    void close_report();
    creport* report() const { return report_.get(); }

    // Shows the saved report for entry. After an Error the former one is still there.
    void load(const Scope& scope);
    // Shows the consolidation of the scope's members. False, with the reason told, when there is none.
    bool consolidate(const Scope& scope, Layout layout);
    // After the user has edited the scheme or a dictionary.
    void reread_scheme();

    // Runs a command on the report, shows its rows in roubles and tells the user what it has to say.
    Outcome run(const std::function<Outcome(creport&)>& command);
    void show_all_rows();
    // The "0.00" and "Ит" switches on; the filters that the user set stay.
    void show_zero_and_total_rows();

    void add_codes();
    void add_row();
    void remove_row();
    // Marks the columns whose values a new row takes from the current one.
    void mark_copied_columns(bool on);
    bool marks_copied_columns() const { return !copied_.empty(); }
    // Switching it off brings back the removed row under the cursor.
    void show_removed_rows(bool on);
    bool shows_removed_rows() const { return with_removed_; }

    Grid& grid() const { return *grid_; }
    ViewBar& view_bar() const { return *view_bar_; }
    ConsolidationBar& consolidation_bar() const { return *consolidation_bar_; }
    ElementSwitch& element_switch() const { return *element_switch_; }
    // The rows that the user sees, in their order.
    Table shown_rows() const;
    // The report's row under the cursor, while the grid shows the report's own rows.
    std::optional<std::size_t> report_row() const;
    QString status_text() const;

    void describe(WindowState& state) const;
    void follow(const WindowState& state, const QString& subtitle);

    // True when the amount was taken, by the calculator.
    std::function<bool(const Decimal&)> on_amount_clicked;

Q_SIGNALS:
    // By something that the user did inside the frame.
    void changed();

private:
    void lay_out();
    static Outcome with_pending_applied(creport& report, Outcome loaded);
    void show_entry(const Outcome& outcome);
    void show_entry_columns();
    void show_entry_rows();
    Table entry_rows() const;
    void filter_rows();
    void switch_zero_rows();
    void show_consolidation(Consolidation shown, bool is_cross);
    bool is_removed(std::size_t row) const;
    std::optional<std::size_t> current_row() const;
    bool double_click(std::size_t row, const GridColumn& column);
    bool switch_copy_mark(const GridColumn& column);
    void follow_filters();
    void follow_element();

    std::unique_ptr<creport> report_;
    ReportColumns columns_;
    std::optional<Table> consolidated_;
    bool is_cross_ = false;
    bool editing_ = false;
    bool with_removed_ = false;
    std::optional<std::pair<std::size_t, ColumnName>> unlocked_;  // a cell of a total line opened for entry
    std::map<QString, bool> copied_;

    QLabel* title_;
    QLabel* subtitle_;
    Grid* grid_;
    ViewBar* view_bar_;
    ConsolidationBar* consolidation_bar_;
    ElementSwitch* element_switch_;
};

}  // namespace zelmina

#pragma once

#include "ui/grid/grid.h"

namespace zelmina {

class ExportRun;

// The page "Список форм": the run's forms with their ticks, and its hints under them.
class ExportList : public Grid {
public:
    explicit ExportList(ExportRun& run, QWidget* parent = nullptr);

    // Shows the forms that are due: all of them, or only the ticked ones.
    void show_forms(bool lists_all);
    void clear_listed_ticks();

private:
    bool is_listed(std::size_t form) const;
    Table list_rows() const;

    ExportRun& run_;
    bool lists_all_ = true;
    bool shows_results_ = false;
};

}  // namespace zelmina

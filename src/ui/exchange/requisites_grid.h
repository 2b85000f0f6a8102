#pragma once

#include "exchange/requisites_table.h"
#include "ui/grid/grid.h"

namespace zelmina {

// The page "Настройки" of the exchange package.
class RequisitesGrid : public Grid {
public:
    RequisitesGrid(const Context& context, RequisitesTable::Owner owner, QWidget* parent = nullptr);

    const RequisitesTable& requisites() const { return requisites_; }

private:
    void offer_mail_program();

    const Context& context_;
    RequisitesTable requisites_;
    std::optional<std::size_t> entered_row_;
};

}  // namespace zelmina

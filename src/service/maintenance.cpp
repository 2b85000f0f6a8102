#include "service/maintenance.h"

#include "base/error.h"

namespace zelmina {

void correct_structure(YearFolder&, const Workplace&, int) {
    throw not_available("Корректировка структуры");
}

void ed_pr(const Context&, const Client&) {
    throw not_available("Ежедневное резервное копирование");
}

}  // namespace zelmina

// Sorting the employee database: TERVA.KEY reordered by one of the five orders
// (rules/sort_orders.h); TERVA.EMP is not touched. The new key file is written beside the
// old one and renamed into place, so a sort stopped at any point leaves the old order or the
// new one.
#pragma once
#include <cstdint>

#include "rules/sort_engine.h"
#include "files/employee_pack.h"

namespace employees {

// The sort without a window: TERVA.KEY open read/write, deny all, for its duration. On any
// status but Success the key file is as it was.
SortStatus sortKeyFile(int order, const files::PackProbe& probe = {});

}  // namespace employees

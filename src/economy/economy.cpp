#include "economy/economy.h"

#include "economy/money_disp.h"

namespace gu {

void registerEconomyComponents(ComponentRegistry& r) {
  r.add<MoneyDisp>("MoneyDisp");
}

}  // namespace gu

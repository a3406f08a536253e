#include "economy/economy.h"

#include "economy/banners.h"
#include "economy/hint.h"
#include "economy/money_disp.h"
#include "economy/money_get.h"
#include "economy/picture_words.h"
#include "platform/ads/second_banner.h"

namespace gu {

void registerEconomyComponents(ComponentRegistry& r) {
  r.add<MoneyDisp>("MoneyDisp");
  r.add<MoneyGet_Open>("MoneyGet_Open");
  r.add<MoneyGet_Close>("MoneyGet_Close");
  r.add<Hint_Open>("Hint_Open");
  r.add<Hint_Close>("Hint_Close");
  r.add<Picture_Words>("Picture_Words");
  r.add<Banner_Ad>("Banner_Ad");
  r.add<Banner_Hide>("Banner_Hide");
  r.add<Banner_Hide02>("Banner_Hide02");
  r.add<Banner_Hide3>("Banner_Hide3");
  // The second advertising client's banner view, a component as its SDK would provide.
  r.add<SecondAdBanner>("SecondAdBanner");
}

}  // namespace gu

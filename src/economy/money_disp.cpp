#include "economy/money_disp.h"

#include "platform/core/engine.h"
#include "state/inisial.h"
#include "state/objects.h"

namespace gu {

void MoneyDisp::setUp() {
  obj_cnt05 = find("money10000");
  obj_cnt04 = find("money1000");
  obj_cnt03 = find("money100");
  obj_cnt02 = find("money10");
  obj_cnt01 = find("money1");
  img_cnt05 = imageOf(obj_cnt05);
  img_cnt04 = imageOf(obj_cnt04);
  img_cnt03 = imageOf(obj_cnt03);
  img_cnt02 = imageOf(obj_cnt02);
  img_cnt01 = imageOf(obj_cnt01);
  engine().releaseUnusedAssets();
  func_MoneyDisp();
}

void MoneyDisp::frame() {
  if (Inisial::all_money != now_money) {
    now_money = Inisial::all_money;
    func_MoneyDisp();
  }
}

void MoneyDisp::func_MoneyDisp() {
  drawDigits(Inisial::all_money, {img_cnt05, img_cnt04, img_cnt03, img_cnt02, img_cnt01}, digits);
}

void MoneyDisp::lookups(Lookups& l) {
  for (const char* name : {"money10000", "money1000", "money100", "money10", "money1"})
    l.object(name);
}

}  // namespace gu

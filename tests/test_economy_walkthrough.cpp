// Stage 1 with too few coins, played as a player would: the banana is refused, a coin video
// pays for it, and the stage is won.
#include <gtest/gtest.h>

#include <iostream>

#include "platform/ads/offline_ads.h"
#include "session/script.h"
#include "session/session.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;
const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";

TEST(EconomyWalkthrough, NinetyNineCoinsThenACoinVideoBuysTheBananaAndWinsStageOne) {
  struct Case {
    const char* why;
    bool first, second;  // which clients have a video
    int videos;
    int coins;  // after the videos
  };
  const Case cases[] = {
      {"both clients: one press plays both videos", true, true, 2, 99 + 2000},
      {"the second client only", false, true, 1, 99 + 1000},
      {"the first client only", true, false, 1, 99 + 1000},
  };
  for (const Case& c : cases) {
    // A new session for each case, and the static numbers written again below, so one case's coins
    // and stage do not reach the next.
    Session h({kAssets, ""});
    OfflineAds& ads = *offlineAds(h.engine());
    runScript(h,
              std::string("ads fill first ") + (c.first ? "yes" : "no") + "\nads fill second " +
                  (c.second ? "yes" : "no"),
              std::cerr);
    I::stage = 1;
    I::end_stage = 1;
    // One coin short of the banana's price of 100.
    I::all_money = 99;
    h.scene("stage01");
    h.wait(ads.config().loadDelay + 0.1);

    h.tap(Target::tag("banana"));
    ASSERT_NE(h.engine().find("Error_Popup"), nullptr) << c.why << ": 99 coins are not enough";
    h.tap(Target::name("ErrorClose_Btn"));
    // The unlock after a close takes about half a second; a sooner press would still meet the
    // lock.
    h.wait(0.6);

    h.tap(Target::name("Coin_Btn"));
    int watched = 0;
    // The bound of 3 is one more than the most videos a case expects, so an extra one is counted
    // and an endless run still stops.
    while (ads.coversGame() && watched < 3) {
      h.wait(ads.config().videoLength + 0.1);
      h.tap(Target::name("Ad_Close"));
      ++watched;
    }
    EXPECT_EQ(watched, c.videos) << c.why;
    // The first client pays half a second after its video closes, so the coins are counted after
    // that.
    h.wait(0.6);
    EXPECT_EQ(I::all_money, c.coins) << c.why;
    ASSERT_NE(h.engine().find("CoinGet_Popup"), nullptr) << c.why;
    h.tap(Target::name("CoinClose_Btn"));
    h.wait(0.6);

    h.tap(Target::tag("banana"));
    ASSERT_NE(h.engine().find("Get_Popup"), nullptr) << c.why << ": bought this time";
    h.tap(Target::name("GetClose_Btn"));
    h.wait(0.6);
    h.drag(Target::name("item01"), Target::name("bba"));
    h.wait(1.5 + 1.0 + 0.1);
    EXPECT_NE(h.engine().find("clear"), nullptr) << c.why;
    EXPECT_EQ(I::stage, 2) << c.why;
    // Taking away what was left after the 100 for the banana leaves the reward, 100 for each whole
    // second on the clock. With 2099 coins, 1999 is subtracted.
    EXPECT_EQ(I::all_money - (c.coins - 100), int(I::second) * 100) << c.why << ": the reward";
  }
}

}  // namespace
}  // namespace gu::test

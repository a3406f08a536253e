#include "platform/ads/ads.h"

namespace gu {

namespace {
class NoInterstitial final : public Interstitial {
 public:
  void load() override {}
  bool isLoaded() const override { return false; }
  void show() override {}
};
}  // namespace

std::unique_ptr<Interstitial> NoFirstAdClient::createInterstitial(const std::string&) {
  return std::make_unique<NoInterstitial>();
}

}  // namespace gu

#pragma once
// The two advertising clients the game talks to, as interfaces. The game never knows which
// network (if any) is behind them; the offline implementations show house adverts.
#include <memory>
#include <string>

namespace gu {

// A full-screen advert of the first client, created per ad-unit identifier.
class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual void load() = 0;  // with a default ad request
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class FirstAdClient {
 public:
  virtual ~FirstAdClient() = default;
  virtual void initialise(const std::string& applicationId) = 0;
  virtual std::unique_ptr<Interstitial> createInterstitial(const std::string& adUnitId) = 0;
};

class SecondAdClient {
 public:
  virtual ~SecondAdClient() = default;
  // The one interstitial of the program.
  virtual void loadInterstitial(const std::string& apiKey, const std::string& spotId) = 0;
  virtual void showInterstitial() = 0;
};

// Clients that never have an advert: what the game gets when no advertising is wired in.
class NoFirstAdClient final : public FirstAdClient {
 public:
  void initialise(const std::string&) override {}
  std::unique_ptr<Interstitial> createInterstitial(const std::string&) override;
};

class NoSecondAdClient final : public SecondAdClient {
 public:
  void loadInterstitial(const std::string&, const std::string&) override {}
  void showInterstitial() override {}
};

}  // namespace gu

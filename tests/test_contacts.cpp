// Trigger contacts in a crowded scene: the engine only compares colliders whose extents meet, and
// the events it gives must be those of comparing every pair, in the same order, frame by frame.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/physics/collider.h"
#include "support.h"

namespace gu::test {
namespace {

// Writes "<object>.enter:<other>" or "<object>.stay:<other>" for every contact it hears of.
class ContactProbe : public Component {
 public:
  void triggerEnter(Collider& other) override { note("enter:" + other.object->name()); }
  void triggerStay(Collider& other) override { note("stay:" + other.object->name()); }

 private:
  void note(const std::string& what) { engine().log().write(object().name() + "." + what); }
};

const ComponentRegistry& registry() {
  static ComponentRegistry r = [] {
    ComponentRegistry x;
    x.add<ContactProbe>("ContactProbe");
    return x;
  }();
  return r;
}

using Lines = std::vector<std::string>;

// What comparing every pair of shown colliders in scene order gives: each overlapping pair with
// a trigger in it, the trigger (the earlier one of two triggers) first, both objects hearing.
Lines everyPair(const Scene& scene, std::set<std::pair<const Collider*, const Collider*>>& before) {
  std::vector<Collider*> shown;
  for (auto& o : scene.objects())
    if (o->collider() && o->shownInHierarchy()) shown.push_back(o->collider());
  std::set<std::pair<const Collider*, const Collider*>> now;
  Lines lines;
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      Collider* a = shown[i];
      Collider* b = shown[j];
      if ((!a->trigger && !b->trigger) || !a->overlaps(*b)) continue;
      now.insert({a, b});
      std::string kind = before.count({a, b}) ? "stay:" : "enter:";
      Collider* trigger = a->trigger ? a : b;
      Collider* other = a->trigger ? b : a;
      lines.push_back(trigger->object->name() + "." + kind + other->object->name());
      lines.push_back(other->object->name() + "." + kind + trigger->object->name());
    }
  before = now;
  return lines;
}

std::string crowdedScene(std::mt19937& random, int objects) {
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  Json list = Json::array();
  for (int i = 0; i < objects; ++i) {
    Json o = {{"name", "c" + std::to_string(i)},
              {"position", {uniform(-6, 6), uniform(-4, 4)}},
              {"components", Json::array({{{"type", "ContactProbe"}}})}};
    Json collider = i % 3 ? Json{{"box", {uniform(0.2f, 2), uniform(0.2f, 2)}}}
                          : Json{{"circle", uniform(0.1f, 1)}};
    collider["trigger"] = i % 4 == 0;
    o["collider"] = collider;
    list.push_back(o);
  }
  return Json{{"objects", list}}.dump();
}

TEST(Contacts, ACrowdedSceneHearsWhatComparingEveryPairGivesFrameByFrame) {
  struct Case {
    const char* movement;
    float drift;    // how far an object moves along x in a frame, at most
    bool anywhere;  // it jumps to any place instead, so last frame's order is no help
  };
  const Case cases[] = {
      {"everything drifts", 0.4f, false},
      {"everything jumps anywhere every frame", 0, true},
  };
  for (const Case& c : cases) {
    std::mt19937 random(11);
    TempAssets a;
    a.file("scenes/crowd.json", crowdedScene(random, 120));
    TestEngine t(a, registry());
    t.engine->loadScene("crowd");
    std::set<std::pair<const Collider*, const Collider*>> before;
    std::vector<GameObject*> objects;
    for (int frame = 0; frame < 40; ++frame) {
      t.log.clear();
      t.step();
      if (frame == 0)
        for (auto& o : t.engine->scene()->objects()) objects.push_back(o.get());
      ASSERT_EQ(t.log.lines(), everyPair(*t.engine->scene(), before))
          << c.movement << ", frame " << frame;
      // A few objects come and go, so contacts enter, stay and end.
      for (size_t i = 0; i < objects.size(); ++i) {
        Vec3 p = objects[i]->position();
        auto uniform = [&](float lo, float hi) {
          return std::uniform_real_distribution<float>(lo, hi)(random);
        };
        if (c.anywhere)
          objects[i]->setPosition({uniform(-6, 6), uniform(-4, 4), p.z});
        else
          objects[i]->setPosition({p.x + uniform(-c.drift, c.drift), p.y, p.z});
        if (i % 17 == size_t(frame) % 17) objects[i]->hide();
        if (i % 17 == size_t(frame + 8) % 17) objects[i]->show();
      }
    }
    EXPECT_GT(before.size(), 10u) << c.movement << ": crowded enough to test anything";
  }
}

TEST(Contacts, EdgesThatJustTouchAcrossOrDownAreAContact) {
  struct Case {
    const char* other;  // the solid box's position
    bool touching;
    const char* why;
  };
  const Case cases[] = {
      {"[1, 0]", true, "its left edge on the trigger's right edge"},
      {"[-1, 0]", true, "its right edge on the trigger's left edge"},
      {"[0, 1]", true, "stacked on top, same x"},
      {"[1.25, 0]", false, "a quarter unit apart"},
  };
  for (const Case& c : cases) {
    TempAssets a;
    a.file("scenes/s.json", std::string(R"({"objects": [
        {"name": "zone", "collider": {"box": [1, 1], "trigger": true},
         "components": [{"type": "ContactProbe"}]},
        {"name": "box", "position": )") +
                                c.other + R"(, "collider": {"box": [1, 1]}}]})");
    TestEngine t(a, registry());
    t.engine->loadScene("s");
    t.step();
    EXPECT_EQ(t.log.lines(), c.touching ? Lines{"zone.enter:box"} : Lines{}) << c.why;
  }
}

}  // namespace
}  // namespace gu::test

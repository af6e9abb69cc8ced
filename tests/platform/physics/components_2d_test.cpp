#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace engine::physicstest {
namespace {

class Physics2DComponentsTest : public SceneTest {};

TEST_F(Physics2DComponentsTest, CarBodyPassingCoinsEntersEachOncePerEntryOnBothSides) {
  std::vector<ContactLog*> coins;
  for (int i = 0; i < 2; ++i) {
    GameObject* coin = Object("Coin", {4.0f + 4.0f * i, 1, 0}, "Coin");
    auto* c = coin->AddComponent<CircleCollider2D>();
    c->isTrigger = true;
    coins.push_back(coin->AddComponent<ContactLog>());
  }
  GameObject* car = Object("Car", {0, 0, 0}, "Player");
  auto* rb = car->AddComponent<Rigidbody2D>();
  rb->velocity = {10, 0};
  GameObject* wing = Object("Wing", {0, 0, 0.6f}, "PlayerWing", car);
  wing->AddComponent<BoxCollider2D>()->size = {1, 0.5f};
  car->AddComponent<CircleCollider2D>();
  auto* carLog = car->AddComponent<ContactLog>();
  Frames(150);  // 3 s at 10 units per second: past both coins
  EXPECT_NEAR(car->transform()->position().x, 30.0f, 0.01f);
  // Each coin meets the body's circle and its wing: two entries each, both reported.
  for (ContactLog* coin : coins) {
    std::vector<std::string> seen = coin->seen;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"Trigger2D:Player", "Trigger2D:PlayerWing"}));
  }
  EXPECT_EQ(carLog->seen.size(), 4u);  // its own circle twice, and its wing twice via the body
}

TEST_F(Physics2DComponentsTest, CoinMovedByItsTransformIsEnteredAgainAfterLeaving) {
  GameObject* coin = Object("Coin", {0, 0, 0}, "Coin");
  coin->AddComponent<CircleCollider2D>()->isTrigger = true;
  auto* log = coin->AddComponent<ContactLog>();
  GameObject* car = Object("Car", {0, 0, 0}, "Player");
  car->AddComponent<Rigidbody2D>();
  car->AddComponent<CircleCollider2D>();
  Frames(3);
  coin->transform()->SetPosition({0, 0, 5});  // drifts away
  Frames(3);
  coin->transform()->SetPosition({0.2f, 3, 0});  // height does not matter in the plane
  Frames(3);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"Trigger2D:Player", "Trigger2D:Player"}));
}

}  // namespace
}  // namespace engine::physicstest

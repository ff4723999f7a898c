// GameObject::Get finds a component by its class without the language's run-time type
// information (the browser build has none): by the class itself, or by a base it declares.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"

namespace turf {
namespace {

class Vehicle : public Component {
 public:
  using FoundAs = ComponentClasses<Vehicle>;
};
class Car final : public Vehicle {
 public:
  std::string_view TypeName() const override { return "Car"; }
};
class Boat final : public Vehicle {
 public:
  std::string_view TypeName() const override { return "Boat"; }
};
// A base found as itself that derives from another: it names both.
class Truck : public Vehicle {
 public:
  using FoundAs = ComponentClasses<Truck, Vehicle>;
};
class Lorry final : public Truck {
 public:
  std::string_view TypeName() const override { return "Lorry"; }
};
class Sign final : public Component {
 public:
  std::string_view TypeName() const override { return "Sign"; }
};

class ComponentLookupTest : public ::testing::Test {
 protected:
  // One object holding the components `build` adds, in a scene of its own.
  template <class Build>
  GameObject& ObjectWith(Build build) {
    engine_ = std::make_unique<Engine>(Services{&store_, &random_, &log_, &ads_},
                                       [&](int, Scene& scene) { object_ = scene.AddRoot("O"); });
    engine_->StartRun();
    build(*object_);
    return *object_;
  }

 private:
  PreferenceStore store_;
  Random random_{1};
  DebugLog log_;
  Advertising ads_;
  std::unique_ptr<Engine> engine_;
  GameObject* object_ = nullptr;
};

TEST_F(ComponentLookupTest, FindsTheClassItselfAndNoSiblingOrUnrelatedClass) {
  Sign* sign = nullptr;
  Boat* boat = nullptr;
  GameObject& o = ObjectWith([&](GameObject& g) {
    sign = g.Add<Sign>();
    boat = g.Add<Boat>();
  });
  EXPECT_EQ(o.Get<Sign>(), sign);
  EXPECT_EQ(o.Get<Boat>(), boat);
  EXPECT_EQ(o.Get<Car>(), nullptr);
  EXPECT_EQ(o.Get<Lorry>(), nullptr);
  EXPECT_EQ(o.Get<Truck>(), nullptr);
}

TEST_F(ComponentLookupTest, FindsTheFirstOfTheDerivedClassesWhenAskedForTheirBase) {
  Sign* sign = nullptr;
  Car* car = nullptr;
  GameObject& o = ObjectWith([&](GameObject& g) {
    sign = g.Add<Sign>();
    car = g.Add<Car>();
    g.Add<Boat>();
  });
  Vehicle* vehicle = o.Get<Vehicle>();
  ASSERT_EQ(vehicle, car);
  EXPECT_EQ(vehicle->TypeName(), "Car");
}

TEST_F(ComponentLookupTest, FindsAClassThroughEveryBaseItIsFoundAs) {
  Lorry* lorry = nullptr;
  GameObject& o = ObjectWith([&](GameObject& g) { lorry = g.Add<Lorry>(); });
  EXPECT_EQ(o.Get<Lorry>(), lorry);
  EXPECT_EQ(o.Get<Truck>(), lorry);
  EXPECT_EQ(o.Get<Vehicle>(), lorry);
  EXPECT_EQ(o.Get<Car>(), nullptr);
}

}  // namespace
}  // namespace turf

#pragma once

#include <cstdint>
#include <vector>

#include "platform/Picture.h"
#include "platform/Singleton.h"

namespace turf {

// The panels of the loading screen's list (`allpanels`) by their index in it: what `screennum`
// holds and `setscreen` takes. The back button steps down this order. The scenes' screen table
// (scenes/Screens.h) gives each its panel, title and back target.
enum Screen : std::int32_t {
  kHomeScreen = 0,        // the world map
  kContinentsScreen = 1,  // the continent maps
  kTerritoryScreen = 2,   // the territory pages
  kBattleScreen = 3,      // the click battle
  kVictoryScreen = 4,     // after a won battle
};

class FillBar;
class GameObject;
class PictureElement;

// The loading screen: each time it is shown it picks a picture, fills its bar in twelve steps
// of 0.4 s and then routes: it shows the panel at `screennum`, or the name entry while no name
// has been given. It is also the gameplay scene's singleton that holds the next-panel index.
class Loading : public Singleton<Loading> {
 public:
  static constexpr float kStepSeconds = 0.4f;
  static constexpr float kStep = 0.1f;
  static constexpr float kRouteAt = 1.2f;
  static constexpr int kPictureChoices = 3;

  // The loading screen's fields, in declaration order: the scene's elements and lists, then the
  // working values of the picture choice.
  FillBar* loadingbar = nullptr;
  float waittime = 0.0f;
  GameObject* askforname = nullptr;
  GameObject* backBtn = nullptr;
  std::vector<GameObject*> ContinentMaps;
  std::int32_t screennum = kHomeScreen;
  std::vector<GameObject*> allpanels;
  std::vector<Picture> loadingimgs;
  void DescribeFields(FieldList& f) const override;

 private:
  std::int32_t rnd = 0;
  std::int32_t lastnum = 0;

 public:
  void setscreen(int num);
  void MapActive(int myInt);
  void DescribeOperations(OperationList& ops) override {
    ops.Add("setscreen", this, &Loading::setscreen);
    ops.Add("MapActive", this, &Loading::MapActive);
  }

  std::string_view TypeName() const override { return "Loading"; }

 protected:
  void OnCreated() override;
  void OnFirstActive() override { waittime = 0.0f; }
  void OnShown() override;

 private:
  void ChoosePicture();
  Routine Run();
  void Step();
  void Route();

  PictureElement* picture_ = nullptr;
};

}  // namespace turf

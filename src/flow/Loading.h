#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace turf {

class FillBar;
class GameObject;
class PictureElement;

// The loading screen: each time it is shown it picks a picture, fills its bar in twelve steps
// of 0.4 s and then routes: it shows the panel at `screennum`, or the name entry while no name
// has been given. It is also the gameplay scene's singleton that holds the next-panel index.
class Loading : public Component {
 public:
  static Loading* instance;
  static constexpr float kStepSeconds = 0.4f;
  static constexpr float kStep = 0.1f;
  static constexpr float kRouteAt = 1.2f;
  static constexpr int kPictureChoices = 3;

  FillBar* loadingbar = nullptr;
  float waittime = 0.0f;
  GameObject* askforname = nullptr;
  GameObject* backBtn = nullptr;
  std::vector<GameObject*> ContinentMaps;
  std::int32_t screennum = 0;
  std::vector<GameObject*> allpanels;
  std::vector<Picture> loadingimgs;

  void setscreen(int num) { screennum = num; }
  void MapActive(int myInt);

  ~Loading() override;
  std::string_view TypeName() const override { return "Loading"; }
  bool IsRegisteredInstance() const override { return instance == this; }
  void DescribeFields(FieldList& f) const override;
  void DescribeOperations(OperationList& ops) override;

 protected:
  void OnCreated() override;
  void OnFirstActive() override { waittime = 0.0f; }
  void OnShown() override;

 private:
  void ChoosePicture();
  Routine Run();
  void Step();
  void Route();

  std::int32_t rnd = 0;
  std::int32_t lastnum = 0;
  PictureElement* picture_ = nullptr;
};

}  // namespace turf

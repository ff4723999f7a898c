#pragma once

#include <array>

#include "flow/Loading.h"
#include "platform/Geometry.h"
#include "scenes/Screens.h"
#include "territories/Territories.h"

namespace turf {

class Button;
class GameObject;
class Label;
class Loading;
class Scene;
class TopBar;

// Builds scene `index` (0 splash, 1 gameplay); the engine's SceneBuilder.
void BuildScene(int index, Scene& scene);
void BuildSplashScene(Scene& scene);
void BuildGameplayScene(Scene& scene);

// What the screens of the gameplay scene share while it is being built.
struct GameplayContext {
  Scene& scene;
  // The panel list `allpanels`, one panel per row of the screen table, indexed by Screen. Each
  // starts hidden, with a background and its title.
  std::array<GameObject*, screens::kScreenCount> panels{};
  // Full-screen layer above the panel list and below the loading screen, for screens that
  // live outside the list (preparation, battle lost).
  GameObject* overlays = nullptr;
  GameObject* loadingObject = nullptr;
  Loading* loading = nullptr;
  GameObject* topBar = nullptr;

  // Filled by the territory screens for the battle screens: the six territory pages, first
  // territories of North America, South America, Europe, then the second territories; and the
  // place on each page kept free for its battle control.
  std::array<GameObject*, territory::kTerritories> territoryPages{};
  Rect battleControlRect{};
};

// Adds the loading screen's routing to `screen` to the button's actions
// ("Loading.setscreen(n)"): one action, and one copy of its code, for every control that routes.
Button& RouteTo(Button& button, Loading& loading, Screen screen);

// The territory screens: world map, continent maps, territory pages.
void BuildTerritoryScreens(GameplayContext& context);
// The battle screens: preparation (on an overlay), click battle, victory, battle lost.
void BuildBattleScreens(GameplayContext& context);

}  // namespace turf

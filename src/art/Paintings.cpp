/*
 * Finds the recipe for a picture name by comparing it with the known names in turn, and paints a
 * new canvas on each call.
 */
#include "art/Paintings.h"

#include "art/PaintingRecipes.h"
#include "scenes/Art.h"

namespace turf::render {

std::optional<Canvas> PaintPicture(std::string_view name) {
  using namespace recipes;
  if (name == art::kSplash) return Splash();
  // One index serves three name lists, so each needs at least three entries: 1 gives loading
  // variant 1, or continent 1's backdrop or alley.
  for (int i = 0; i < 3; ++i) {
    if (name == art::kLoading[i]) return LoadingStreet(i);
    if (name == art::kBackdrop[i]) return ContinentBackdrop(i);
    if (name == art::kBattle[i]) return BattleAlley(i);
  }
  if (name == art::kTick) return Tick(true);
  if (name == art::kNotYet) return Tick(false);
  if (name == art::kTabOpen) return Tab(true);
  if (name == art::kTabClosed) return Tab(false);
  if (name == art::kStar) return Star();
  if (name == art::kWorld) return World();
  if (name == art::kVictory) return Victory();
  if (name == art::kDefeat) return Defeat();
  if (name == art::kIcon) return Icon(256);
  return std::nullopt;
}

}  // namespace turf::render

// Text the player must read stays readable on what is painted under it: a contrast of at least
// 4.5 to 1 (the usual rule for body text) between the label's colour and every pixel beneath
// its box, as the pictures are painted and the panels between are blended over them.
#include "../support/Contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../support/GameFixture.h"
#include "art/Paintings.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "scenes/Art.h"

namespace turf::render {
namespace {

using turf::testing::Contrast;
using turf::testing::Over;

// The lowest contrast between `text` and the picture's pixels under `box`, where the picture
// is drawn stretched over `picture` and `veil` (if any) is blended between them.
double WorstContrast(std::string_view name, const Rect& picture, const Rect& box, Color text,
                     Color veil = kClear) {
  const auto canvas = PaintPicture(name);
  if (!canvas) return 0;
  double worst = 1e9;
  for (float y = box.y; y < box.y + box.h; y += 2) {
    for (float x = box.x; x < box.x + box.w; x += 2) {
      const int px = static_cast<int>((x - picture.x) / picture.w * canvas->width());
      const int py = static_cast<int>((y - picture.y) / picture.h * canvas->height());
      if (px < 0 || py < 0 || px >= canvas->width() || py >= canvas->height()) continue;
      const Color under = Over(veil, canvas->At(px, py));
      worst = std::min(worst, Contrast(text, under));
    }
  }
  return worst;
}

class ContrastTest : public turf::testing::GameFixture {};

TEST_F(ContrastTest, TheOpenAndTheClosedTabsLabelsAreReadable) {
  PlayFirstRun();
  store().SetInt("MySelection", 0);
  store().SetInt("Continent", 0);
  Object("Gameplay/Panels/World").SetShown(false);
  Object("Gameplay/Panels/Territory").SetShown(true);
  Frames(1);
  const std::string page = "Gameplay/Panels/Territory/NorthAmerica1/";
  for (const char* tab : {"productbtn", "deliverybtn"}) {  // open, then closed
    const Label& label = Get<Label>(page + tab + "/Text");
    const Rect r = Object(page + tab).AbsoluteRect();
    const std::string_view face = Get<PictureElement>(page + tab).picture.name;
    // The letters' band: the middle of the tab, where a caption of this size sits.
    const Rect band{r.x + 20, r.y + r.h / 2 - label.size / 3, r.w - 40, label.size * 2 / 3};
    EXPECT_GE(WorstContrast(face, r, band, label.color), 4.5) << tab << " on " << face;
  }
}

TEST_F(ContrastTest, TheBossNameIsReadableOnEveryBattleBackdrop) {
  PlayFirstRun();
  const GameObject& header = Object("Gameplay/Panels/Battle/Header");
  const Label& name = Get<Label>("Gameplay/Panels/Battle/Header/bossName");
  const Rect nameBox = Object("Gameplay/Panels/Battle/Header/bossName").AbsoluteRect();
  for (int continent = 0; continent < 3; ++continent) {
    const GameObject& env = Object("Gameplay/Panels/Battle/Env" + std::to_string(continent));
    const Rect backdrop = env.AbsoluteRect();
    const Color veil = header.Get<Panel>()->color;
    EXPECT_GE(WorstContrast(art::kBattle[continent], backdrop, nameBox, name.color, veil), 4.5)
        << "battle backdrop " << continent;
  }
}

}  // namespace
}  // namespace turf::render

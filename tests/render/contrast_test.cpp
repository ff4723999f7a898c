// Text the player must read stays readable on what is painted under it: a contrast of at least
// 4.5 to 1 (the usual rule for body text) between the label's colour and every pixel beneath
// its box, as the pictures are painted and the panels between are blended over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../support/GameFixture.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "render/Paintings.h"
#include "scenes/Art.h"

namespace turf::render {
namespace {

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(Color a, Color b) {
  const double la = Luminance(a) + 0.05;
  const double lb = Luminance(b) + 0.05;
  return std::max(la, lb) / std::min(la, lb);
}
Color Over(Color top, Color under) {
  const double a = top.a / 255.0;
  auto mix = [a](std::uint8_t t, std::uint8_t u) {
    return static_cast<std::uint8_t>(std::lrint(t * a + u * (1 - a)));
  };
  return Color{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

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
  Object("Gameplay/Panels/Panel0World").SetShown(false);
  Object("Gameplay/Panels/Panel2Territory").SetShown(true);
  Frames(1);
  const std::string page = "Gameplay/Panels/Panel2Territory/NorthAmerica1/";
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
  const GameObject& header = Object("Gameplay/Panels/Panel3Battle/Header");
  const Label& name = Get<Label>("Gameplay/Panels/Panel3Battle/Header/bossName");
  const Rect nameBox = Object("Gameplay/Panels/Panel3Battle/Header/bossName").AbsoluteRect();
  for (int continent = 0; continent < 3; ++continent) {
    const GameObject& env = Object("Gameplay/Panels/Panel3Battle/Env" + std::to_string(continent));
    const Rect backdrop = env.AbsoluteRect();
    const Color veil = header.Get<Panel>()->color;
    EXPECT_GE(WorstContrast(art::kBattle[continent], backdrop, nameBox, name.color, veil), 4.5)
        << "battle backdrop " << continent;
  }
}

}  // namespace
}  // namespace turf::render

/*
 * Paints the game's pictures by name and checks properties of the pixels rather than exact images:
 * enough colours, something opaque, no two alike, the right proportions. The canvas tests then
 * check the drawing primitives by reading single pixels back.
 */
#include "art/Paintings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scenes/Art.h"

namespace turf::render {
namespace {

// Ten single names plus three sets of three make 19; a picture missing from this list is not
// covered by the test that walks it.
std::vector<std::string_view> AllPictureNames() {
  std::vector<std::string_view> names = {art::kSplash,    art::kTick, art::kNotYet, art::kTabOpen,
                                         art::kTabClosed, art::kStar, art::kWorld,  art::kVictory,
                                         art::kDefeat,    art::kIcon};
  for (int i = 0; i < 3; ++i) {
    names.push_back(art::kLoading[i]);
    names.push_back(art::kBackdrop[i]);
    names.push_back(art::kBattle[i]);
  }
  return names;
}

// A cheap fingerprint of what a picture shows.
std::uint64_t Fingerprint(const Canvas& c) {
  std::uint64_t h = 1469598103934665603ULL;
  const std::size_t bytes = static_cast<std::size_t>(c.pitch() * c.height());
  // Only every 97th byte is read, so pictures that differ solely in the skipped bytes would count
  // as equal.
  for (std::size_t i = 0; i < bytes; i += 97) h = (h ^ c.data()[i]) * 1099511628211ULL;
  // Shifts bind tighter than ^, so the width goes into the upper 32 bits and the height into the
  // lower ones; equal samples at different sizes still differ.
  return h ^ static_cast<std::uint64_t>(c.width()) << 32 ^ static_cast<std::uint64_t>(c.height());
}

TEST(PaintingsTest, EveryPictureOfTheGameIsPaintedAndTheyAllDiffer) {
  std::set<std::uint64_t> seen;
  for (std::string_view name : AllPictureNames()) {
    const std::optional<Canvas> canvas = PaintPicture(name);
    ASSERT_TRUE(canvas.has_value()) << name;
    std::set<std::uint32_t> colours;
    int opaque = 0;
    // A step of 3 both ways looks at about one pixel in nine.
    for (int y = 0; y < canvas->height(); y += 3) {
      for (int x = 0; x < canvas->width(); x += 3) {
        const Color c = canvas->At(x, y);
        // Alpha is left out of the packed value: 1, 2, 3 becomes 0x010203 whatever the opacity.
        colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        if (c.a == 255) ++opaque;
      }
    }
    EXPECT_GT(colours.size(), 8u) << name << " is nearly flat";
    EXPECT_GT(opaque, 0) << name << " is invisible";
    EXPECT_TRUE(seen.insert(Fingerprint(*canvas)).second) << name << " repeats another picture";
  }
}

TEST(PaintingsTest, FullScreenPicturesKeepThePortraitShape) {
  for (std::string_view name :
       {art::kSplash, art::kLoading[0], art::kBackdrop[1], art::kBattle[2]}) {
    const Canvas c = *PaintPicture(name);
    // Multiplying across keeps the 9:16 check exact in integers: 1080 by 1920 gives 17280 on both
    // sides.
    EXPECT_EQ(c.width() * 16, c.height() * 9) << name;
  }
}

TEST(PaintingsTest, UnknownNamesHaveNoPainting) {
  EXPECT_FALSE(PaintPicture("").has_value());
  EXPECT_FALSE(PaintPicture("territory_bonus_2").has_value());
}

TEST(CanvasTest, ShapesCoverTheirAreaWithSoftEdgesOnly) {
  Canvas c(40, 40);
  c.FillCircle(20, 20, 10, Color{255, 0, 0, 255});
  EXPECT_EQ(c.At(20, 20).a, 255);
  EXPECT_EQ(c.At(20, 20).r, 255);
  EXPECT_EQ(c.At(2, 2).a, 0);                // well outside: untouched
  const std::uint8_t edge = c.At(29, 20).a;  // the pixel the rim passes through
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);

  // Half-transparent paint over an opaque colour mixes the two.
  Canvas m(4, 4);
  m.Fill(Color{0, 0, 200, 255});
  m.FillRect(0, 0, 4, 4, Color{200, 0, 0, 128});
  // 128/255 is about 0.502, so red comes to about 100.4 and blue to 99.6; the tolerance of 2
  // leaves room for rounding.
  EXPECT_NEAR(m.At(1, 1).r, 100, 2);
  EXPECT_NEAR(m.At(1, 1).b, 100, 2);
  EXPECT_EQ(m.At(1, 1).a, 255);
}

}  // namespace
}  // namespace turf::render

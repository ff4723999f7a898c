// Where each part of an element goes: both painters lay elements out through these.
#include <gtest/gtest.h>

#include "render/ElementLayout.h"

namespace turf::render {
namespace {

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
  EXPECT_FLOAT_EQ(got.w, want.w) << what;
  EXPECT_FLOAT_EQ(got.h, want.h) << what;
}

TEST(ElementLayoutTest, TextKeepsItsSizeUnlessTooWideAndSitsAsItsAlignmentSays) {
  const Rect box{100, 200, 300, 60};
  const struct {
    const char* what;
    float w, h;
    Label::Align align;
    Rect want;
  } cases[] = {
      {"centred", 100, 20, Label::Align::Center, Rect{200, 220, 100, 20}},
      {"left", 100, 20, Label::Align::Left, Rect{100, 220, 100, 20}},
      {"right", 100, 20, Label::Align::Right, Rect{300, 220, 100, 20}},
      // Twice as wide as the box: squeezed to its width, at half the height.
      {"squeezed", 600, 40, Label::Align::Left, Rect{100, 220, 300, 20}},
      // On whole pixels: 101 wide leaves 99.5 on the left, rounded.
      {"rounded", 101, 21, Label::Align::Center, Rect{200, 220, 101, 21}},
  };
  for (const auto& c : cases) ExpectRect(PlaceText(c.w, c.h, box, c.align), c.want, c.what);
}

TEST(ElementLayoutTest, AFillBarFillsFromItsStartingSide) {
  const Rect r{10, 20, 200, 100};
  ExpectRect(FilledPart(r, 0.25f, FillBar::Direction::LeftToRight), Rect{10, 20, 50, 100},
             "left to right");
  ExpectRect(FilledPart(r, 0.25f, FillBar::Direction::BottomToTop), Rect{10, 95, 200, 25},
             "bottom to top");
}

TEST(ElementLayoutTest, TheCaretFollowsTheTextOrStartsTheBox) {
  const Rect input{0, 0, 400, 100};
  const float scale = 0.5f;
  const Rect box = InputTextBox(input, scale);
  ExpectRect(box, Rect{kInputPadding * scale, 0, 400 - 2 * kInputPadding * scale, 100}, "box");
  const Rect empty = CaretRect(input, box, nullptr, scale);
  EXPECT_FLOAT_EQ(empty.x, box.x);
  EXPECT_FLOAT_EQ(empty.h, 60);
  EXPECT_FLOAT_EQ(empty.y, 20);
  EXPECT_FLOAT_EQ(empty.w, 2);  // never thinner than two pixels
  const Rect text{box.x, 30, 120, 40};
  EXPECT_FLOAT_EQ(CaretRect(input, box, &text, scale).x, box.x + 120 + 2 * scale);
  EXPECT_EQ(PlaceholderColor(Color{200, 100, 50, 255}).a, 153);
}

}  // namespace
}  // namespace turf::render

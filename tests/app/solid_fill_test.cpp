#include <SDL.h>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/SolidFill.h"

namespace turf::app::testing {
namespace {

// Both outputs start from the same noise, so a pixel left alone is told from one written.
void Speckle(SDL_Renderer* renderer, int width, int height) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5),
                             static_cast<Uint8>(x ^ y), 255);
      SDL_RenderDrawPoint(renderer, x, y);
    }
  }
}

TEST(SolidFillTest, WritesWhatTheRenderersOwnFillingWritesAndNothingOutsideTheClip) {
  OffscreenTarget copied{600, 120};
  OffscreenTarget filled{600, 120};
  Speckle(copied.renderer(), 600, 120);
  Speckle(filled.renderer(), 600, 120);
  const Color teal{20, 180, 170, 255};
  // Wider and taller than a strip, and cut by the clipping on three sides.
  const SDL_Rect clip{30, 12, 520, 90};
  const SDL_Rect rect{7, 3, 580, 110};

  SolidFills solid(copied.renderer());
  SDL_RenderSetClipRect(copied.renderer(), &clip);
  ASSERT_TRUE(solid.Fill(rect.x, rect.y, rect.w, rect.h, teal));
  // Again in another colour and back: strips are kept per colour.
  ASSERT_TRUE(solid.Fill(100, 40, 20, 20, Color{250, 10, 10, 255}));
  ASSERT_TRUE(solid.Fill(100, 40, 20, 20, teal));
  SDL_RenderFlush(copied.renderer());

  SDL_RenderSetClipRect(filled.renderer(), &clip);
  SDL_SetRenderDrawBlendMode(filled.renderer(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(filled.renderer(), teal.r, teal.g, teal.b, 255);
  SDL_RenderFillRect(filled.renderer(), &rect);
  SDL_RenderFlush(filled.renderer());

  EXPECT_EQ(copied.PixelsDifferingFrom(filled, 0), 0);
  const Color inside = copied.At(40, 20);
  EXPECT_EQ(inside.r, teal.r);
  EXPECT_EQ(inside.g, teal.g);
  EXPECT_EQ(inside.b, teal.b);
}

}  // namespace
}  // namespace turf::app::testing

/*
 * Exercises the art library's size-fitted picture copies through a software renderer. The tests
 * ask for copies by picture name and pixel size, then check three things: which names get a copy,
 * that repeated requests reuse it within a bound, and that drawing it matches scaling the full
 * picture.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "scenes/Art.h"

namespace turf::app::testing {
namespace {

std::pair<int, int> SizeOf(SDL_Texture* texture) {
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  return {w, h};
}

TEST(ArtLibraryTest, OpaquePicturesAreMadeOnceAtTheSizeTheyCover) {
  OffscreenTarget target{360, 640};
  ArtLibrary& art = target.art();
  EXPECT_TRUE(art.Opaque(art::kBackdrop[0]));
  EXPECT_FALSE(art.Opaque(art::kStar));
  EXPECT_FALSE(art.Opaque("no_such_picture"));

  SDL_Texture* fitted = art.Fitted(art::kBackdrop[0], 450, 800);
  ASSERT_NE(fitted, nullptr);
  EXPECT_EQ(SizeOf(fitted), std::make_pair(450, 800));
  // Starts as the mode the test must not find, so a query that fails and leaves it untouched
  // cannot pass.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(fitted, &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
  const auto made = art.texturesCreated();
  EXPECT_EQ(art.Fitted(art::kBackdrop[0], 450, 800), fitted);
  EXPECT_EQ(art.texturesCreated(), made);

  // Pictures with transparency are blended as painted; they get no copy.
  EXPECT_EQ(art.Fitted(art::kStar, 100, 100), nullptr);
  EXPECT_EQ(art.Fitted("no_such_picture", 100, 100), nullptr);
}

TEST(ArtLibraryTest, FittedCopiesAreBoundedAndTheOneInUseIsKept) {
  OffscreenTarget target{360, 640};
  ArtLibrary& art = target.art();
  SDL_Texture* inUse = art.Fitted(art::kBackdrop[0], 360, 640);
  // Widths 100 to 109 make ten distinct sizes; asking for the first copy again after each keeps it
  // in recent use while the others compete for room.
  for (int i = 0; i < 10; ++i) {
    art.Fitted(art::kBackdrop[1], 100 + i, 200);
    EXPECT_EQ(art.Fitted(art::kBackdrop[0], 360, 640), inUse);
  }
  EXPECT_LE(art.fittedCopies(), ArtLibrary::kMaxFitted);
  art.ForgetFitted();
  EXPECT_EQ(art.fittedCopies(), 0u);
}

TEST(ArtLibraryTest, AFittedCopyShowsThePictureAsAScaledDrawingWould) {
  OffscreenTarget fitted{360, 640};
  OffscreenTarget scaled{360, 640};
  SDL_Texture* copy = fitted.art().Fitted(art::kSplash, 360, 640);
  ASSERT_NE(copy, nullptr);
  // The copy already has the target's 360 x 640 size, so it lands pixel for pixel, while the other
  // target's renderer does the scaling.
  SDL_RenderCopy(fitted.renderer(), copy, nullptr, nullptr);
  SDL_RenderFlush(fitted.renderer());
  SDL_RenderCopy(scaled.renderer(), scaled.art().Get(art::kSplash), nullptr, nullptr);
  SDL_RenderFlush(scaled.renderer());
  EXPECT_EQ(fitted.PixelsDifferingFrom(scaled, 2), 0);
}

}  // namespace
}  // namespace turf::app::testing

/*
 * Checks how a surface is cut into rectangles around its inked columns, and that drawing only
 * those rectangles gives the same picture as drawing the whole texture. The first test compares
 * the rectangles with a table of layouts; the second draws both ways over identical speckled
 * targets and compares their pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "AppTestSupport.h"
#include "app/InkedParts.h"

namespace turf::app::testing {
namespace {

// A white surface, transparent but for the given boxes, whose alpha ramps so that partly
// covered pixels are among them (as at a glyph's edges).
SDL_Surface* Inked(int w, int h, const std::vector<SDL_Rect>& boxes) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
  for (const SDL_Rect& box : boxes) {
    for (int y = box.y; y < box.y + box.h; ++y) {
      for (int x = box.x; x < box.x + box.w; ++x) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        // Alpha runs from 40 to 255 and never reaches 0, so every pixel inside a box counts as ink
        // and the expected rectangles can match the boxes exactly.
        row[x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(40 + (x * 37 + y) % 216));
      }
    }
  }
  return s;
}

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(InkedPartsTest, FindsEachRunOfInkedColumnsAsTallAsItsInk) {
  struct Case {
    const char* what;
    std::vector<SDL_Rect> ink;
    int most;
    std::vector<SDL_Rect> parts;
  };
  // Touching boxes cover columns 2 to 5 and 6 to 8, giving one part 7 wide, and rows 2 to 11,
  // giving height 10. In the last case the gaps are 6 columns and 1 column, so the second and
  // third boxes join: columns 10 to 17, rows 1 to 14.
  const std::vector<Case> cases = {
      {"no ink", {}, 4, {}},
      {"one glyph", {{3, 5, 6, 7}}, 4, {{3, 5, 6, 7}}},
      {"touching glyphs are one run", {{2, 2, 4, 3}, {6, 8, 3, 4}}, 4, {{2, 2, 7, 10}}},
      {"apart, each its own height",
       {{1, 2, 3, 4}, {10, 6, 2, 9}, {20, 1, 5, 2}},
       4,
       {{1, 2, 3, 4}, {10, 6, 2, 9}, {20, 1, 5, 2}}},
      {"too many: the nearest joined",
       {{1, 2, 3, 4}, {10, 6, 2, 9}, {13, 1, 5, 2}},
       2,
       {{1, 2, 3, 4}, {10, 1, 8, 14}}},
  };
  for (const Case& c : cases) {
    SDL_Surface* s = Inked(30, 16, c.ink);
    std::vector<SDL_Rect> parts(static_cast<std::size_t>(c.most));
    const int count = InkedParts(*s, parts.data(), c.most);
    // Freed before the assertion, which leaves the test at once when it fails.
    SDL_FreeSurface(s);
    ASSERT_EQ(count, static_cast<int>(c.parts.size())) << c.what;
    for (int i = 0; i < count; ++i) EXPECT_TRUE(Same(parts[i], c.parts[i])) << c.what << " " << i;
  }
}

// Speckled, so a pixel written is told from one left alone.
void Speckle(SDL_Renderer* renderer, int width, int height) {
  // Without blending, each point replaces what was there, alpha included, so both targets start
  // out identical.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5),
                             static_cast<Uint8>(x ^ y), static_cast<Uint8>(255 - x));
      SDL_RenderDrawPoint(renderer, x, y);
    }
  }
}

TEST(InkedPartsTest, CopyingTheInkedPartsAloneWritesWhatTheWholeTextureWrites) {
  SDL_Surface* s = Inked(60, 30, {{2, 4, 9, 20}, {15, 9, 12, 14}, {40, 2, 17, 25}});
  // Room for two parts with three boxes forces a join: the 4-column gap closes before the
  // 13-column one, so one part also carries transparent pixels, which must leave the speckles
  // alone.
  SDL_Rect parts[2];
  const int count = InkedParts(*s, parts, 2);
  for (const Color tint : {Color{245, 238, 220, 255}, Color{180, 60, 90, 200}}) {
    OffscreenTarget whole{90, 50};
    OffscreenTarget inked{90, 50};
    Speckle(whole.renderer(), 90, 50);
    Speckle(inked.renderer(), 90, 50);
    for (OffscreenTarget* target : {&whole, &inked}) {
      // A texture belongs to the renderer that made it, so each target needs its own.
      SDL_Texture* t = SDL_CreateTextureFromSurface(target->renderer(), s);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(t, tint.a);
      if (target == &whole) {
        const SDL_Rect at{13, 11, 60, 30};
        SDL_RenderCopy(target->renderer(), t, nullptr, &at);
      } else {
        for (int i = 0; i < count; ++i) {
          // Source and destination have equal size, both shifted by the part's offset, so nothing
          // is scaled and each pixel lands where the whole copy puts it.
          const SDL_Rect at{13 + parts[i].x, 11 + parts[i].y, parts[i].w, parts[i].h};
          SDL_RenderCopy(target->renderer(), t, &parts[i], &at);
        }
      }
      SDL_RenderFlush(target->renderer());
      SDL_DestroyTexture(t);
    }
    EXPECT_EQ(inked.PixelsDifferingFrom(whole, 0), 0) << int{tint.a};
  }
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace turf::app::testing

#pragma once

#include "art/Canvas.h"

// The recipes behind PaintPicture, one per kind of picture. Full-screen pictures are painted at
// half the reference resolution (360 x 640); the window scales them with smoothing, and
// painting a quarter of the pixels keeps the first use of each picture quick.
namespace turf::render::recipes {

inline constexpr int kScreenW = 360;
inline constexpr int kScreenH = 640;

// Scenery: the city at night.
Canvas Splash();
Canvas LoadingStreet(int variant);
Canvas ContinentBackdrop(int continent);
Canvas BattleAlley(int continent);
Canvas Victory();
Canvas Defeat();

// Emblems: small marks and the map.
Canvas Tick(bool done);
Canvas Tab(bool open);
Canvas Star();
Canvas World();
Canvas Icon(int size);
// The icon for launchers that cut it to a shape of their own: full bleed, its picture in the
// middle.
Canvas MaskableIcon(int size);

// Shared by the scenery: a row of buildings standing on `baseY`, with lit windows.
void Skyline(Canvas& c, float baseY, float minHeight, float maxHeight, Color body, Color window,
             unsigned seed, float litShare);
// Scattered stars in the band y0..y1.
void Stars(Canvas& c, float y0, float y1, int count, unsigned seed);

}  // namespace turf::render::recipes

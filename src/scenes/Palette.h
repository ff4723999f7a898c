#pragma once

#include "platform/Geometry.h"

// One palette for the whole game: night-time city, brass and neon.
namespace turf::palette {

inline constexpr Color kNight{18, 16, 26, 255};
inline constexpr Color kPanel{32, 28, 44, 255};
inline constexpr Color kPanelLight{48, 42, 64, 255};
inline constexpr Color kShade{8, 6, 12, 215};
inline constexpr Color kBrass{224, 176, 64, 255};
inline constexpr Color kBrassDark{150, 110, 36, 255};
inline constexpr Color kBrassDeep{112, 80, 24, 255};
// A brass button under light text: dark enough for 4.5:1 in its own look and when hovered.
inline constexpr Color kBrassButton{128, 91, 26, 255};
inline constexpr Color kBrassButtonHover{140, 100, 30, 255};
inline constexpr Color kNeon{236, 72, 120, 255};
inline constexpr Color kMint{80, 210, 160, 255};
inline constexpr Color kText{245, 238, 224, 255};
inline constexpr Color kTextDim{170, 160, 150, 255};
inline constexpr Color kBarBack{12, 10, 18, 255};
inline constexpr Color kButton{86, 44, 96, 255};
inline constexpr Color kButtonHover{112, 60, 124, 255};
inline constexpr Color kButtonPressed{60, 30, 70, 255};
inline constexpr Color kButtonDisabled{50, 46, 58, 200};
inline constexpr Color kDanger{190, 40, 50, 255};
// The cards that hold each block of a screen: the panel colour, a little see-through.
inline constexpr Color kCard{kPanel.r, kPanel.g, kPanel.b, 232};

}  // namespace turf::palette

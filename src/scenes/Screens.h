#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "flow/Loading.h"

// The gameplay screens of the loading screen's panel list, one row each, in list order. The
// indexes are the rules' own (flow/Loading.h names them, since the rules below the scenes
// write them); the rest is how the scene builds and names each panel and where back leads.
namespace turf::screens {

struct ScreenRow {
  Screen index;            // its place in `allpanels`, what `screennum` holds to show it
  std::string_view title;  // the panel's object name and the title it shows
  std::string_view path;   // the panel's object path in the gameplay scene
  // Where `TopBar.ClosePanel` leads from it. The rules decide this (TopBar.cpp, a layer below,
  // which cannot read this table); the row writes it down so nothing above has to work it out
  // again, and tests/screens_test.cpp holds the two together.
  Screen back;
  // Whether a routing to it shows the back button (Loading.cpp decides, the same way).
  bool backOffered;
};

// Where the panel list hangs in the gameplay scene: each panel's path is this, a slash and its
// title.
inline constexpr std::string_view kPanelListPath = "Gameplay/Panels";

inline constexpr std::array<ScreenRow, 5> kScreens{{
    {kHomeScreen, "World", "Gameplay/Panels/World", kHomeScreen, false},
    {kContinentsScreen, "Continent", "Gameplay/Panels/Continent", kHomeScreen, true},
    {kTerritoryScreen, "Territory", "Gameplay/Panels/Territory", kContinentsScreen, true},
    // A battle left halfway would tick on behind the loading screen, so back is not offered;
    // ClosePanel still steps down, as it does from any index above home.
    {kBattleScreen, "Battle", "Gameplay/Panels/Battle", kTerritoryScreen, false},
    {kVictoryScreen, "Victory", "Gameplay/Panels/Victory", kHomeScreen, true},
}};

inline constexpr std::size_t kScreenCount = kScreens.size();

constexpr const ScreenRow& Row(Screen screen) {
  return kScreens[static_cast<std::size_t>(screen)];
}

// The panel's object path; a literal, so its data() ends in a zero.
constexpr std::string_view PanelPath(Screen screen) {
  return Row(screen).path;
}

namespace detail {

constexpr bool RowsAreInListOrder() {
  for (std::size_t i = 0; i < kScreens.size(); ++i) {
    if (static_cast<std::size_t>(kScreens[i].index) != i) return false;
  }
  return true;
}

constexpr bool PathsAreListAndTitle() {
  for (const ScreenRow& row : kScreens) {
    const std::string_view path = row.path;
    if (!path.starts_with(kPanelListPath) ||
        path.size() != kPanelListPath.size() + 1 + row.title.size() ||
        path[kPanelListPath.size()] != '/' || !path.ends_with(row.title)) {
      return false;
    }
  }
  return true;
}

// Panels are found by path and, in the scripts, by name: two panels of one title would make
// both ambiguous.
constexpr bool TitlesAreDistinct() {
  for (std::size_t i = 0; i < kScreens.size(); ++i) {
    for (std::size_t j = i + 1; j < kScreens.size(); ++j) {
      if (kScreens[i].title == kScreens[j].title) return false;
    }
  }
  return true;
}

constexpr bool BackStaysInTheList() {
  for (const ScreenRow& row : kScreens) {
    if (row.back < 0 || static_cast<std::size_t>(row.back) >= kScreens.size()) return false;
  }
  return true;
}

}  // namespace detail

static_assert(detail::RowsAreInListOrder(), "row i of the screen table is panel i");
static_assert(detail::PathsAreListAndTitle(), "a panel's path is the list's and its title");
static_assert(detail::TitlesAreDistinct(), "two panels share a title");
static_assert(detail::BackStaysInTheList(), "back leads outside the panel list");

}  // namespace turf::screens

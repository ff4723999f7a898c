/*
 * Feeds hand-built SDL events to HidesGame and compares its three possible answers: true when the
 * game goes out of view, false when it is back, and no value when the event says nothing about
 * that.
 */
#include <gtest/gtest.h>

#include "app/WindowPause.h"

namespace turf::app::testing {
namespace {

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Of(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(WindowPauseTest, HidingAndShowingTheWindowPauseAndResumeTheGame) {
  struct Case {
    SDL_Event event;
    // An empty optional is not equal to false, so an event that should be ignored fails the test
    // if it is answered as a resume.
    std::optional<bool> hides;
  };
  const Case cases[] = {
      {Window(SDL_WINDOWEVENT_MINIMIZED), true},
      {Window(SDL_WINDOWEVENT_HIDDEN), true},
      {Of(SDL_APP_WILLENTERBACKGROUND), true},
      {Of(SDL_APP_DIDENTERBACKGROUND), true},
      {Window(SDL_WINDOWEVENT_RESTORED), false},
      {Window(SDL_WINDOWEVENT_SHOWN), false},
      {Window(SDL_WINDOWEVENT_MAXIMIZED), false},
      {Window(SDL_WINDOWEVENT_EXPOSED), false},
      {Window(SDL_WINDOWEVENT_FOCUS_GAINED), false},
      {Of(SDL_APP_DIDENTERFOREGROUND), false},
      // Losing the keyboard's focus leaves the game in view: it plays on.
      {Window(SDL_WINDOWEVENT_FOCUS_LOST), std::nullopt},
      {Window(SDL_WINDOWEVENT_SIZE_CHANGED), std::nullopt},
      {Of(SDL_MOUSEBUTTONDOWN), std::nullopt},
  };
  for (const Case& c : cases) {
    // The message gives type and window code as numbers, since all window events share one type.
    EXPECT_EQ(HidesGame(c.event), c.hides)
        << "event " << c.event.type << "/" << int{c.event.window.event};
  }
}

}  // namespace
}  // namespace turf::app::testing

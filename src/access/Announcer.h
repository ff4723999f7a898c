#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "access/AccessibleFrame.h"

namespace turf {
class Engine;
}  // namespace turf

namespace turf::render {

// One thing to tell a player who cannot see it change. The balance changes many times a
// second while the player earns: a front end says it at most once a second, the latest value.
struct Announcement {
  bool balance = false;
  std::string text;

  bool operator==(const Announcement& other) const = default;
};

// What a sighted player sees change, told in words: the balance, a level bought, the
// countdowns at 10, 5, 3, 2 and 1 seconds, a battle's result, a conquest, and the heading of
// a screen a routing opens. What the rules did comes from the frame's outcomes, as the rest of
// the feedback's does (a refused purchase, which shows nothing, tells nothing either); the
// headings and countdowns are read off the accessible description. It changes nothing.
class Announcer {
 public:
  // Takes note of what the frame just run did; called after every frame, since the outcomes
  // last only until the next one.
  void Hear(const Engine& engine);
  // Called after a frame whose description changed (anything it tells changes the screen),
  // with that frame's accessible description: what to say since the last call. Hears the
  // last frame first when Hear was not called for it. The first call only takes note of how
  // things stand.
  void Update(const Engine& engine, const AccessibleFrame& frame, std::vector<Announcement>& out);

 private:
  struct Countdown {
    const void* element = nullptr;
    std::string text;
  };

  bool started_ = false;
  std::uint64_t heardFrame_ = ~std::uint64_t{0};
  bool balanceMoved_ = false;
  std::vector<std::string> pending_;  // what the rules did since the last Update
  std::vector<Countdown> countdowns_;
  std::string heading_;
};

// The countdown's words for a label's text, when it is one of the moments told ("10s" at 10,
// 5, 3, 2 and 1): "10 seconds left"; else empty.
std::string CountdownWords(const std::string& text);

}  // namespace turf::render

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Geometry.h"

namespace turf {

class Component;
class GameObject;
class GameSession;

// Reads automation commands, one per line, and plays them on a game session on a virtual
// clock, answering in JSON lines. The headless runner and the desktop program's --script mode
// share it.
class ScriptRunner {
 public:
  // Called after every frame the runner runs (the desktop program draws there).
  using FrameHook = std::function<void()>;
  // A command the host adds (the desktop program's `screenshot`); returns false when it does
  // not know the command.
  using ExtraCommand =
      std::function<bool(std::string_view command, std::string_view rest, nlohmann::json& reply)>;

  // A touch this far outside a control still reaches it, in reference units: 8 points on a
  // 390-point-wide phone. A host with a real screen sets the engine's own after this.
  static constexpr float kTouchSlop = 15;

  ScriptRunner(GameSession& session, std::ostream& out, double fps = 60.0);

  // The frame's height for a screen of the shape "WxH" (`--frame 720x1560`), as a front end's
  // viewport would make it; none when the text is no such shape.
  static std::optional<float> FrameHeightFor(std::string_view shape);

  void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }
  void SetExtraCommand(ExtraCommand command) { extra_ = std::move(command); }

  // Runs one line (1-based `lineNumber` for messages). Returns false when it gave an error.
  bool RunLine(std::string_view line, int lineNumber);
  // Runs every line of a stream; returns the number of lines that gave an error.
  int RunStream(std::istream& in);

  void RunFrames(std::uint64_t count);
  // The longest `frames` or `wait` a line may ask for: a simulated day.
  static constexpr double kLongestRunSeconds = 24.0 * 60.0 * 60.0;
  double frameSeconds() const { return frameSeconds_; }

  // Shared with tests and tools: JSON views of the game.
  static nlohmann::json ObjectState(const GameObject& object);
  static nlohmann::json ElementState(const Component& element);
  // Where `object` is drawn, in reference coordinates: each object at its parent's origin plus
  // its own offset, neither scaled nor clipped by its parents.
  static Rect DrawnRect(const GameObject& object);
  // Where a finger aims at `object`: the centre of the part of its drawn rectangle that lies on
  // the screen; none when no part does.
  static std::optional<std::array<float, 2>> AimAt(const GameObject& object);
  nlohmann::json StoreJson() const;
  nlohmann::json StateJson() const;

 private:
  void Emit(const nlohmann::json& j);
  bool Error(int line, const std::string& message, nlohmann::json extra = nullptr);
  bool Press(std::string_view selector, int line);
  bool Tap(std::string_view rest, int line);
  bool Back(std::string_view rest, int line);
  bool TapOn(std::string_view selector, int line);
  // Delivers a touch at (x, y) and runs one frame; returns the path of what it reached.
  nlohmann::json TouchAt(float x, float y);
  bool Type(std::string_view rest, int line);
  bool Call(std::string_view rest, int line);
  bool Get(std::string_view rest, int line);
  bool Dump(std::string_view rest, int line);

  GameSession& session_;
  std::ostream& out_;
  double frameSeconds_;
  FrameHook frameHook_;
  ExtraCommand extra_;
};

}  // namespace turf

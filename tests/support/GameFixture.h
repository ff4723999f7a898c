#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "flow/Loading.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/TextInput.h"
#include "scenes/GameSession.h"

namespace turf::testing {

// A whole game on an in-memory store at 60 frames a second, with shortcuts to reach its
// objects by path ("Gameplay/TopBar/backBtn") and to play it frame by frame.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override { StartGame(); }

  void StartGame(std::uint32_t seed = 1) {
    session.reset();
    auto owned = std::make_unique<PreferenceStore>();
    session = std::make_unique<GameSession>(std::move(owned), seed);
  }

  Engine& engine() { return session->engine(); }
  PreferenceStore& store() { return session->store(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().RunFrame(kFrame);
  }
  // Runs frames until at least `seconds` of game time have passed.
  void Seconds(double seconds) {
    const double until = engine().gameTime() + seconds - 1e-9;
    while (engine().gameTime() < until) Frames(1);
  }

  GameObject& Object(std::string_view path) {
    GameObject* o = engine().FindObject(path);
    if (o == nullptr) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  template <class T>
  T& Get(std::string_view path) {
    T* t = Object(path).Get<T>();
    if (t == nullptr) throw std::runtime_error("no such element on " + std::string(path));
    return *t;
  }
  bool Active(std::string_view path) { return Object(path).active(); }

  // Presses a button as a control would: delivered at the next frame's input step.
  void Press(std::string_view path) {
    engine().QueuePress(Get<Button>(path));
    Frames(1);
  }

  // From the start of a run to the gameplay scene (the splash's two seconds).
  void ToGameplay() {
    while (engine().sceneIndex() != 1) Frames(1);
  }

  // Types a name and confirms it on the name-entry panel.
  void EnterName(std::string_view name) {
    auto& input = Get<TextInput>("Gameplay/AskForName/Dialog/nametxt");
    input.Clear();
    input.Type(name);
    Press("Gameplay/AskForName/Dialog/confirmBtn");
  }

  // A new player's first minute: splash, first loading run, a name, the welcome, home.
  void PlayFirstRun(std::string_view name = "Tony") {
    ToGameplay();
    Seconds(4.8);
    EnterName(name);
    Seconds(2.0);
    Press("Gameplay/WelcomeMessages/welcomepanel/continueBtn");
    Seconds(4.8);
  }

  std::unique_ptr<GameSession> session;
};

}  // namespace turf::testing

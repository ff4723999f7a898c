/*
 * Builds the splash scene from two roots, the full-screen picture with its texts and the manager
 * object that carries game state and music, and picks which scene to build by index.
 */
#include "flow/PlayBgAudio.h"
#include "flow/Splash.h"
#include "platform/AudioPlayer.h"
#include "platform/GameObject.h"
#include "scenes/Art.h"
#include "scenes/Layout.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/Tuning.h"
#include "state/GameManager.h"

namespace turf {

void BuildSplashScene(Scene& scene) {
  scene.SetName("Splash");
  GameObject* splash = scene.AddRoot("SplashScreen");
  layout::FillScreen(splash);
  auto* panel = splash->Add<Panel>();
  panel->color = palette::kNight;
  panel->picture = layout::PictureNamed(art::kSplash);
  splash->Add<Splash>();
  // These rectangles are not full-size, so Node sets no anchor for them; Pin does.
  layout::Pin(Anchor::Centre, layout::MakeLabel(splash, "Title", Rect{0, 820, 720, 110},
                                                "TURF EMPIRE", 88, palette::kBrass));
  layout::Pin(Anchor::Centre, layout::MakeLabel(splash, "Tagline", Rect{0, 940, 720, 50},
                                                "Every city has a boss.", 34, palette::kTextDim));

  // The game manager's object survives the load of the gameplay scene; the music player on it
  // therefore plays on there.
  GameObject* manager = scene.AddRoot("GameManager");
  auto* gameManager = manager->Add<GameManager>();
  gameManager->startingStrength = tuning::kStartingStrength;
  // Runs after startingStrength is assigned, so the reset already has the tuned value to work
  // with.
  gameManager->ResetStrength();
  manager->Add<PlayBgAudio>();
  auto* music = manager->Add<AudioPlayer>();
  music->clip = std::string(art::kThemeClip);
  music->loop = true;
  // The clip and looping are set up, but the player starts disabled.
  music->SetEnabled(false);
}

void BuildScene(int index, Scene& scene) {
  // Any index but 0, even a negative one, builds the gameplay scene.
  if (index == 0) {
    BuildSplashScene(scene);
  } else {
    BuildGameplayScene(scene);
  }
}

}  // namespace turf

#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

#include "flow/AskForName.h"
#include "flow/Loading.h"
#include "flow/MessageOne.h"
#include "flow/TopBar.h"
#include "flow/WelcomeLoad.h"
#include "flow/WelcomeMessages.h"
#include "platform/GameObject.h"
#include "scenes/Art.h"
#include "scenes/FocusOnShow.h"
#include "scenes/Layout.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/Screens.h"
#include "scenes/SoundSwitch.h"
#include "scenes/Texts.h"
#include "scenes/Tuning.h"
#include "state/GameManager.h"
#include "territories/Territories.h"

namespace turf {

namespace {

using layout::MakeBar;
using layout::MakeButton;
using layout::MakeLabel;
using layout::MakePanel;
using layout::Node;
using layout::Pin;

using layout::kFullScreen;
using layout::kTopBarHeight;

// A small count as the screens write it in a sentence ("three"); a larger one in digits.
std::string CountWord(std::size_t count) {
  constexpr std::array<std::string_view, 11> kWords{
      "no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
  return count < kWords.size() ? std::string(kWords[count]) : std::to_string(count);
}

// The same at the start of a sentence ("Six").
std::string CapitalCountWord(std::size_t count) {
  std::string word = CountWord(count);
  word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

void BuildPanelList(GameplayContext& c) {
  GameObject* list = c.scene.AddRoot("Panels");
  layout::FillScreen(list);
  for (const screens::ScreenRow& screen : screens::kScreens) {
    GameObject* panel = MakePanel(list, screen.title, kFullScreen, palette::kNight, false);
    MakeLabel(panel, "Title", Rect{0, kTopBarHeight + 10, 720, 70}, screen.title, 52,
              palette::kBrass);
    c.panels[screen.index] = panel;
  }
  c.overlays = c.scene.AddRoot("Overlays");
  layout::FillScreen(c.overlays);
}

void BuildLoadingScreen(GameplayContext& c) {
  GameObject* screen = c.scene.AddRoot("Loading");
  layout::FillScreen(screen);
  // The backing panel blocks taps to the panels while a loading run is under way.
  screen->Add<Panel>()->color = palette::kNight;
  auto* picture = screen->Add<PictureElement>();
  picture->picture = layout::PictureNamed(art::kLoading[1]);
  c.loading = screen->Add<Loading>();
  c.loadingObject = screen;
  for (auto name : art::kLoading) c.loading->loadingimgs.push_back(layout::PictureNamed(name));
  // The bar and its caption at the foot of the picture, however tall the screen.
  Pin(Anchor::Bottom, MakePanel(screen, "BarFrame", Rect{90, 1096, 540, 48}, palette::kBrassDark));
  c.loading->loadingbar =
      Pin(Anchor::Bottom, MakeBar(screen, "loadingbar", Rect{96, 1102, 528, 36}, palette::kBrass));
  Pin(Anchor::Bottom, MakeLabel(screen, "Caption", Rect{0, 1160, 720, 50}, "Loading the streets...",
                                32, palette::kText));
  c.loading->screennum = kHomeScreen;
}

void BuildTopBar(GameplayContext& c, TopBar*& topBar, GameObject*& backButton) {
  GameObject* bar = c.scene.AddRoot("TopBar");
  bar->rect = Rect{0, 0, kReferenceWidth, kTopBarHeight};
  bar->Add<Panel>()->color = palette::kPanel;
  topBar = bar->Add<TopBar>();
  topBar->loading = c.loadingObject;
  c.topBar = bar;

  // Every control of the bar is a finger's size (layout::kSmallestControl); +1, tapped some
  // thousands of times a game, is the largest, nearly the bar's whole height.
  Button* back = MakeButton(bar, "backBtn", Rect{12, 12, 150, 112}, "< Back", 30, false);
  back->On("TopBar.ClosePanel", [topBar] { topBar->ClosePanel(); });
  c.scene.AddBackButton(back);
  backButton = &back->gameObject();

  // Beside back, which leaves its place free on the home panel.
  Button* soundButton = MakeButton(bar, "soundBtn", Rect{172, 12, 150, 112}, "", 28);
  soundButton->color = palette::kPanelLight;
  auto* sound = bar->Find("soundBtn")->Add<SoundSwitch>();
  sound->caption = MakeLabel(&soundButton->gameObject(), "Text", Rect{0, 0, 150, 112},
                             texts::kSoundOn, 28, palette::kText);
  soundButton->On("SoundSwitch.Toggle", [sound] { sound->Toggle(); });

  MakeLabel(bar, "MoneySign", Rect{326, 12, 36, 112}, "$", 44, palette::kBrass,
            Label::Align::Right);
  topBar->totalMoney = MakeLabel(bar, "totalMoney", Rect{366, 12, 170, 112}, "0", 44,
                                 palette::kText, Label::Align::Left);
  Button* earn = MakeButton(bar, "earnBtn", Rect{542, 6, 172, 124}, "+1", 48);
  earn->color = palette::kBrassButton;
  // Its own colour when hovered and pressed too, a shade lighter and darker: it stays "+1".
  earn->hoverColor = palette::kBrassButtonHover;
  earn->pressedColor = palette::kBrassDeep;
  const TapCue* earnCue = layout::Cue(earn);
  // Closed until a boss is named, with the look of a Buy that cannot be made.
  earn->disabledColor = earnCue->closedColor;
  topBar->earnBtn = earn;
  topBar->earnCaption = earnCue->caption;
  topBar->closedCaption = earnCue->closedTextColor;
  if (GameManager* manager = GameManager::instance; manager != nullptr) {
    earn->On("GameManager.EarnMoney", [manager] { manager->EarnMoney(); });
  }
}

void BuildNameEntry(GameplayContext& c, GameObject*& nameEntry, GameObject*& welcome) {
  // Drawn above the top bar: nothing else can be touched before a boss is named.
  GameObject* root = c.scene.AddRoot("AskForName");
  layout::FillScreen(root);
  nameEntry =
      Pin(Anchor::Centre, MakePanel(root, "Dialog", Rect{60, 380, 600, 520}, palette::kPanel));
  root->Add<Panel>()->color = palette::kShade;
  root->SetShown(false);
  auto* ask = root->Add<AskForName>();
  ask->startingMoney = tuning::kStartingMoney;

  MakeLabel(nameEntry, "Title", Rect{0, 30, 600, 70}, "Name your boss", 50, palette::kBrass);
  MakeLabel(nameEntry, "Hint", Rect{0, 100, 600, 44},
            "At least " + CountWord(AskForName::kShortestName) + " characters.", 28,
            palette::kTextDim);
  auto* input = Node(nameEntry, "nametxt", Rect{50, 166, 500, 100})->Add<TextInput>();
  input->limit = 20;
  input->placeholder = "Your name";
  input->color = palette::kBarBack;
  input->textColor = palette::kText;
  ask->nametxt = input;
  root->Add<FocusOnShow>()->input = input;

  Button* confirm = MakeButton(nameEntry, "confirmBtn", Rect{150, 284, 300, 100}, "Confirm", 38);
  confirm->On("AskForName.checkname", [ask] { ask->checkname(); });
  input->confirm = confirm;

  GameObject* invalid =
      MakePanel(nameEntry, "inavlidname", Rect{30, 400, 540, 90}, palette::kDanger, false);
  MakeLabel(invalid, "Text", Rect{0, 0, 540, 90}, "That name is too short.", 32, palette::kText);
  ask->inavlidname = invalid;

  // The welcome messages: the bar fills for two seconds, then the greeting.
  welcome = c.scene.AddRoot("WelcomeMessages");
  layout::FillScreen(welcome);
  welcome->Add<Panel>()->color = palette::kNight;
  welcome->Add<WelcomeMessages>();
  welcome->SetShown(false);
  ask->welcomeMessages = welcome;

  GameObject* barObject =
      Pin(Anchor::Centre, Node(welcome, "WelcomeLoad", Rect{110, 700, 500, 44}));
  auto* bar = barObject->Add<FillBar>();
  bar->back = palette::kBarBack;
  bar->front = palette::kMint;
  auto* welcomeLoad = barObject->Add<WelcomeLoad>();
  welcomeLoad->loadingbar = bar;
  Pin(Anchor::Centre, MakeLabel(welcome, "Setting", Rect{0, 620, 720, 60},
                                "Setting up your operation...", 34, palette::kText));

  GameObject* panel =
      Pin(Anchor::Centre,
          MakePanel(welcome, "welcomepanel", Rect{60, 360, 600, 560}, palette::kPanel, false));
  welcomeLoad->welcomepanel = panel;
  auto* greeting = MakeLabel(panel, "greeting", Rect{0, 60, 600, 80}, "", 52, palette::kBrass);
  greeting->gameObject().Add<MessageOne>()->bossname = greeting;
  MakeLabel(panel, "Line1", Rect{0, 170, 600, 50}, "Welcome to the family.", 34, palette::kText);
  // Set by the name check: the grant when it was made, or the balance the save already held.
  ask->grantLine = MakeLabel(panel, "Line2", Rect{0, 230, 600, 50}, "", 30, palette::kTextDim);
  ask->grantedText = "Here is " + std::to_string(tuning::kStartingMoney) + " to get you started.";
  ask->keptText = "You start with the money you already have.";
  MakeLabel(panel, "Line3", Rect{0, 280, 600, 50},
            CapitalCountWord(territory::kTerritories) + " territories are waiting.", 30,
            palette::kTextDim);
  Button* onward = MakeButton(panel, "continueBtn", Rect{150, 420, 300, 100}, "Let's go", 38);
  onward->Hide(*root).Hide(*welcome).Show(*c.loadingObject);
  c.loading->askforname = root;
}

}  // namespace

Button& RouteTo(Button& button, Loading& loading, Screen screen) {
  return button.On(ActionName("Loading.setscreen", screen),
                   [&loading, screen] { loading.setscreen(screen); });
}

void BuildGameplayScene(Scene& scene) {
  scene.SetName("Gameplay");
  // Roots from bottom to top: panel list, overlays, loading screen, top bar (above the loading
  // screen so back stays reachable during a run), name entry, welcome messages.
  GameplayContext c{scene};
  BuildPanelList(c);
  BuildLoadingScreen(c);
  TopBar* topBar = nullptr;
  GameObject* backButton = nullptr;
  BuildTopBar(c, topBar, backButton);
  GameObject* nameEntry = nullptr;
  GameObject* welcome = nullptr;
  BuildNameEntry(c, nameEntry, welcome);
  c.loading->backBtn = backButton;
  // The back key leaves the game only from the world map, and only while nothing lies over it.
  scene.SetHome(c.panels[kHomeScreen]);
  for (GameObject* panel : c.panels) c.loading->allpanels.push_back(panel);

  BuildTerritoryScreens(c);
  BuildBattleScreens(c);
}

}  // namespace turf

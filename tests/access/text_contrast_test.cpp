// Every text of every screen is readable on what is painted under it: each frame the game
// shows (the feedback drawn over it included) is painted in software at the reference size,
// and each text's colour is measured against every pixel beneath the band its letters take.
// The bar is 4.5:1, or 3:1 for large text (24 CSS px, or 18.66 bold, on a phone 360 CSS px
// wide, where a reference unit is half a CSS px); and no text is below 12 CSS px there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Contrast.h"
#include "../support/GameFixture.h"
#include "art/Canvas.h"
#include "art/Paintings.h"
#include "feedback/FeedbackWatch.h"
#include "platform/Button.h"
#include "platform/DrawnFrame.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "render/ElementLayout.h"

namespace turf::render {
namespace {

// CSS px per reference unit on a phone 360 CSS px wide.
constexpr double kPhoneScale = 360.0 / 720.0;
constexpr double kSmallestCssPx = 12;
// The share of a text's band that may lie on specks of another colour.
constexpr double kSpecks = 0.02;

using turf::testing::Contrast;
using turf::testing::Over;

// Paints a frame's shapes and pictures in software, one reference unit a pixel, as the
// painters place them, and measures each text against what lies under it when it is drawn.
class ContrastPainter {
 public:
  ContrastPainter() : canvas_(720, 1280) {}

  // One line per text below its bar.
  std::vector<std::string> Check(const DrawnFrame& frame, const std::string& screen) {
    canvas_.Fill(kLetterbox);
    std::vector<std::string> faults;
    for (const DrawnItem& item : frame.items) {
      const Rect& r = item.rect;
      switch (item.kind()) {
        case ElementKind::Panel: {
          const auto& panel = item.as<ElementKind::Panel>();
          if (panel.color.visible()) Shape(r, panel.cornerRadius, panel.color);
          Picture(panel.picture, r);
          break;
        }
        case ElementKind::Picture:
          Picture(item.as<ElementKind::Picture>().picture, r);
          break;
        case ElementKind::Fill: {
          const auto& bar = item.as<ElementKind::Fill>();
          canvas_.FillRect(r.x, r.y, r.w, r.h, bar.back);
          if (bar.fill > 0) {
            const Rect f = FilledPart(r, bar.fill, bar.direction);
            canvas_.FillRect(f.x, f.y, f.w, f.h, bar.front);
          }
          break;
        }
        case ElementKind::Button:
          Shape(r, kButtonCorner, item.as<ElementKind::Button>().color);
          break;
        case ElementKind::Input: {
          const auto& input = item.as<ElementKind::Input>();
          Shape(r, kInputCorner, input.color);
          const bool empty = input.text.empty();
          const std::string_view text = empty ? input.placeholder : input.text;
          if (!text.empty()) {
            Measure(InputTextBox(r, 1), text, input.size, false, Label::Align::Left,
                    empty ? PlaceholderColor(input.textColor) : input.textColor, screen, faults);
          }
          break;
        }
        case ElementKind::Label: {
          const auto& label = item.as<ElementKind::Label>();
          if (label.text.empty()) break;
          Measure(r, label.text, label.size, label.bold, label.align, label.color, screen, faults);
          // A caption is read on its button's other looks too: hovered and pressed.
          const GameObject* parent =
              item.element != nullptr && item.element->elementKind() == ElementKind::Label
                  ? item.element->gameObject().parent()
                  : nullptr;
          const Button* button = parent != nullptr ? parent->Get<Button>() : nullptr;
          if (button != nullptr && button->pressable) {
            for (const Color look : {button->hoverColor, button->pressedColor}) {
              Shape(r, kButtonCorner, look);
              Measure(r, label.text, label.size, label.bold, label.align, label.color,
                      screen + " (hovered or pressed)", faults);
            }
          }
          break;
        }
        case ElementKind::Audio:
          break;
      }
    }
    return faults;
  }

 private:
  void Shape(const Rect& r, float corner, Color color) {
    if (corner > 0) {
      canvas_.FillRoundedRect(r.x, r.y, r.w, r.h, corner, color);
    } else {
      canvas_.FillRect(r.x, r.y, r.w, r.h, color);
    }
  }
  void Picture(std::string_view name, const Rect& r) {
    if (name.empty() || r.w <= 0 || r.h <= 0) return;
    auto found = pictures_.find(std::string(name));
    if (found == pictures_.end()) found = pictures_.emplace(name, PaintPicture(name)).first;
    if (!found->second) return;
    const Canvas& picture = *found->second;
    for (int y = std::max(0, static_cast<int>(r.y));
         y < std::min(1280, static_cast<int>(r.y + r.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.x));
           x < std::min(720, static_cast<int>(r.x + r.w)); ++x) {
        const int px =
            std::clamp(static_cast<int>((x - r.x) / r.w * picture.width()), 0, picture.width() - 1);
        const int py = std::clamp(static_cast<int>((y - r.y) / r.h * picture.height()), 0,
                                  picture.height() - 1);
        canvas_.Blend(x, y, picture.At(px, py), 1);
      }
    }
  }

  // The band the letters take: about 0.58 of the size a character across (DejaVu Sans'
  // average), the middle 0.7 of the size upright, placed as the painters place a line.
  void Measure(const Rect& box, std::string_view text, float size, bool bold, Label::Align align,
               Color color, const std::string& screen, std::vector<std::string>& faults) {
    std::size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const float width = std::min(box.w, 0.58f * size * static_cast<float>(characters));
    const Rect band = PlaceText(width, 0.7f * size, box, align);
    // Every pixel's contrast under the band; the text is held to the pixels it stands on
    // nearly everywhere: a speck (a star, one lit window) under a letter or two leaves it
    // readable, a band of them does not.
    std::vector<std::pair<double, Color>> seen;
    for (int y = static_cast<int>(band.y); y < static_cast<int>(band.y + band.h); ++y) {
      for (int x = static_cast<int>(band.x); x < static_cast<int>(band.x + band.w); ++x) {
        if (x < 0 || y < 0 || x >= 720 || y >= 1280) continue;
        const Color back = canvas_.At(x, y);
        seen.emplace_back(Contrast(Over(color, back), back), back);
      }
    }
    if (seen.empty()) return;
    const auto at = seen.begin() + static_cast<std::ptrdiff_t>(seen.size() * kSpecks);
    std::nth_element(seen.begin(), at, seen.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    const double worst = at->first;
    const Color under = at->second;
    const double css = size * kPhoneScale;
    const bool large = css >= 24 || (bold && css >= 18.66);
    const double bar = large ? 3.0 : 4.5;
    std::ostringstream line;
    if (worst < bar) {
      line << screen << ": \"" << text << "\" " << worst << ":1 (needs " << bar << ") colour "
           << int(color.r) << "," << int(color.g) << "," << int(color.b) << "," << int(color.a)
           << " on " << int(under.r) << "," << int(under.g) << "," << int(under.b);
      faults.push_back(line.str());
    }
    if (css < kSmallestCssPx) {
      std::ostringstream small;
      small << screen << ": \"" << text << "\" is " << css << " CSS px";
      faults.push_back(small.str());
    }
  }

  Canvas canvas_;
  std::map<std::string, std::optional<Canvas>, std::less<>> pictures_;
};

class TextContrastTest : public turf::testing::GameFixture {
 protected:
  // The frame as it stands, with the feedback drawn over it.
  void Look(const std::string& screen) {
    DescribeFrame(engine(), Pointer{}, frame);
    watch.Overlays(engine().gameTime(), overlays);
    frame.items.insert(frame.items.end(), overlays.begin(), overlays.end());
    const std::vector<std::string> found = painter.Check(frame, screen);
    faults.insert(faults.end(), found.begin(), found.end());
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      watch.Update(engine());
    }
  }
  void Wait(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60))); }
  void Tap(const std::string& path) {
    Press(path);
    watch.Update(engine());
  }

  DrawnFrame frame;
  std::vector<DrawnItem> overlays;
  FeedbackWatch watch;
  ContrastPainter painter;
  std::vector<std::string> faults;
};

TEST_F(TextContrastTest, EveryTextOfEveryScreenIsReadableOnWhatIsUnderIt) {
  const std::string page = "Gameplay/Panels/Territory/NorthAmerica1/";
  Wait(1);
  Look("splash");
  ToGameplay();
  Wait(1);
  Look("loading");
  Wait(3.8);
  Look("name entry");
  Get<TextInput>("Gameplay/AskForName/Dialog/nametxt").Type("Tony");
  Look("name entry, typed");
  Tap("Gameplay/AskForName/Dialog/confirmBtn");
  Wait(2);
  Look("welcome");
  Tap("Gameplay/WelcomeMessages/welcomepanel/continueBtn");
  Wait(4.8);
  Look("home");
  Tap("Gameplay/TopBar/earnBtn");
  Step(6);
  Look("home, +1 rising");
  Tap("Gameplay/TopBar/soundBtn");
  Look("home, sound off");
  Tap("Gameplay/Panels/World/NorthAmerica/openBtn");
  Wait(4.8);
  Look("continent");
  Tap("Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn");
  Wait(4.8);
  Look("territory, product");
  // Every level bought until the money runs out: MAX and "Need $" captions, a refusal.
  for (const char* tab : {"productbtn", "deliverybtn", "securitybtn"}) {
    Tap(page + tab);
    Wait(0.5);
    Look(std::string("territory, ") + tab);
  }
  for (int round = 0; round < 6; ++round) {
    for (const char* tab : {"producttab", "deliverytab", "securitytab"}) {
      Object(page + "producttab").SetShown(false);
      Object(page + "deliverytab").SetShown(false);
      Object(page + "securitytab").SetShown(false);
      Object(page + tab).SetShown(true);
      Step(1);
      for (const auto& child : Object(page + tab).children()) {
        if (child->Find("buyBtn") == nullptr) continue;
        Tap(page + tab + "/" + child->name() + "/buyBtn");
        Step(3);
      }
      Look(std::string("territory, buying in ") + tab);
    }
  }
  Wait(1.5);
  Look("territory, after buying");
  Tap(page + "battleBtn");
  Look("briefing");
  Tap("Gameplay/Overlays/Briefing/Card/startBtn");
  Wait(1);
  Look("preparation");
  Wait(10);
  Wait(4.8);
  Look("battle");
  Tap("Gameplay/Panels/Battle/fightBtn");
  Step(2);
  Look("battle, a hit");
  Wait(12);
  Look("after the battle");

  std::string unexpected;
  for (const std::string& f : faults) unexpected += f + "\n";
  EXPECT_EQ(unexpected, "") << "texts below their bar";
}

}  // namespace
}  // namespace turf::render

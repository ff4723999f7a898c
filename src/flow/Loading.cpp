#include "flow/Loading.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/ListEntry.h"
#include "platform/PictureElement.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

void Loading::OnCreated() {
  Register();
  picture_ = gameObject().Get<PictureElement>();
}

void Loading::OnShown() {
  ChoosePicture();
  StartRoutine(Run());
}

void Loading::ChoosePicture() {
  // Never the same picture twice in a row; lastnum starts at 0, so the first run of the game
  // never shows picture 0.
  do {
    rnd = engine().random().Range(0, kPictureChoices);
  } while (rnd == lastnum);
  lastnum = rnd;
  if (picture_ != nullptr && rnd < static_cast<int>(loadingimgs.size())) {
    picture_->picture = loadingimgs[rnd];
  }
}

Routine Loading::Run() {
  // The loop tests before every wait; the routing resets waittime, and hiding the loading
  // screen ends the routine at the wait that follows.
  while (waittime <= kRouteAt) {
    co_await WaitSeconds{kStepSeconds};
    Step();
  }
}

void Loading::Step() {
  waittime += kStep;
  loadingbar->SetFill(waittime);
  if (waittime >= kRouteAt) Route();
}

void Loading::Route() {
  gameObject().SetShown(false);
  if (store().GetInt(keys::kFirstTime) != 0) {
    for (GameObject* panel : allpanels) panel->SetShown(false);
    // The game's own writers keep screennum inside the list; a stray value from outside
    // (a tool, a future control) must not index past it.
    const int last = static_cast<int>(allpanels.size()) - 1;
    allpanels[std::clamp(screennum, static_cast<int>(kHomeScreen), last)]->SetShown(true);
  } else {
    askforname->SetShown(true);
  }
  // Back is offered on neither the home panel, which has nowhere further back, nor the click
  // battle: a battle left halfway would tick on behind the loading screen and hand its
  // remaining time to the next one. A battle ends by itself, into the victory panel or the
  // battle-lost panel, which has its own way on.
  backBtn->SetShown(screennum != kHomeScreen && screennum != kBattleScreen);
  waittime = 0.0f;
  loadingbar->SetFill(0.0f);
}

void Loading::setscreen(int num) {
  screennum = num;
}

void Loading::MapActive(int myInt) {
  ShowOnly(ContinentMaps, myInt);
  store().SetInt(keys::kMySelection, myInt);
}

void Loading::DescribeFields(FieldList& f) const {
  f.Add("loadingbar", loadingbar);
  f.Add("waittime", waittime);
  f.Add("askforname", askforname);
  f.Add("backBtn", backBtn);
  f.Add("ContinentMaps", ContinentMaps);
  f.Add("screennum", screennum);
  f.Add("allpanels", allpanels);
  f.Add("loadingimgs", loadingimgs);
  f.Add("rnd", rnd);
  f.Add("lastnum", lastnum);
}

}  // namespace turf

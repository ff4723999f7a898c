#include "battle/ClickScript.h"

#include <utility>

#include "flow/Loading.h"
#include "platform/Engine.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
#include "platform/PreferenceStore.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace turf {

void ClickScript::Clicking() {
  meterReduceTimer = 0.0f;
  curMeter += incMeter;
  Report(Outcome(Outcome::Kind::Hit));
}

void ClickScript::OnShown() {
  curMeter = static_cast<float>(GameManager::instance->preparationpoints);
  bossName->SetText(store().GetString(keys::kMyName));
  // The first frame of a battle is drawn before its first tick: it must already show this
  // battle's meter and time, not what the last tick of the previous battle wrote.
  ImageChange();
  SetResults();
  ShowTime();
}

void ClickScript::FixedTick(float step) {
  // The order matters: the meter bar is drawn before the clamp, the countdown's end is acted
  // on one tick after it ran out, and a drain shows in the labels only on the next tick.
  ImageChange();
  MaxMinValue();
  SetTime(step);
  SetResults();
  ReduceMeter();
  LoseIfEmpty();
}

void ClickScript::ImageChange() {
  clickMeter->SetFill(curMeter / maxMeter);
}

void ClickScript::MaxMinValue() {
  if (curMeter < 0.0f) {
    curMeter = 0.0f;
  } else if (curMeter > maxMeter) {
    curMeter = maxMeter;
  }
}

void ClickScript::SetTime(float step) {
  if (timeleft <= 0.0f) {
    if (curMeter >= winningMeter) {
      if (!store().Contains(keys::kFirstVictory)) store().SetInt(keys::kFirstVictory, 1);
      loadingscreen->SetShown(true);
      Loading::instance->screennum = kVictoryScreen;
      Report(Outcome(Outcome::Kind::BattleWon));
    } else {
      battlelostpanel->SetShown(true);
      battlepanel->SetShown(false);
      Loading::instance->screennum = kHomeScreen;
      Report(Outcome(Outcome::Kind::BattleLost));
    }
    timeleft = battleSeconds;
    battlepanel->SetShown(false);
  }
  // Also on the tick that ended the battle, so the next battle starts one step short of the
  // full time.
  timeleft -= step;
  ShowTime();
}

void ClickScript::ShowTime() {
  showtime = RoundTiesEven(timeleft);
  timelefttxt->SetText(NumberText(showtime, "s"));
  timeleftimg->SetFill(timeleft / battleSeconds);
}

void ClickScript::SetResults() {
  curmeterint = RoundTiesEven(curMeter);
  fillpercent->SetText(NumberText(curmeterint, "%"));
  battlepoints->SetFill(curMeter / meterScale);
}

void ClickScript::ReduceMeter() {
  // An interval below 1 has no drain schedule; it must not divide by zero either.
  if (interval < 1 || engine().frameCount() % static_cast<std::uint64_t>(interval) != 0) return;
  meterReduceTimer += 1.0f;
  if (meterReduceTimer > timeBetweenClicks) curMeter -= decMeter;
}

void ClickScript::LoseIfEmpty() {
  // A meter drained to nothing loses at once, whatever time is left.
  if (curMeter > 0.0f) return;
  Report(Outcome(Outcome::Kind::BattleLost));
  battlelostpanel->SetShown(true);
  Loading::instance->screennum = kHomeScreen;
  timeleft = battleSeconds;
  battlepanel->SetShown(false);
}

void ClickScript::DescribeFields(FieldList& f) const {
  f.Add("clickMeter", clickMeter);
  f.Add("curMeter", curMeter);
  f.Add("maxMeter", maxMeter);
  f.Add("incMeter", incMeter);
  f.Add("decMeter", decMeter);
  f.Add("meterReduceTimer", meterReduceTimer);
  f.Add("timeBetweenClicks", timeBetweenClicks);
  f.Add("interval", interval);
  f.Add("fillpercent", fillpercent);
  f.Add("curmeterint", curmeterint);
  f.Add("timeleft", timeleft);
  f.Add("loadingscreen", loadingscreen);
  f.Add("showtime", showtime);
  f.Add("timelefttxt", timelefttxt);
  f.Add("timeleftimg", timeleftimg);
  f.Add("battlepoints", battlepoints);
  f.Add("bossName", bossName);
  f.Add("battlelostpanel", battlelostpanel);
  f.Add("battlepanel", battlepanel);
}

}  // namespace turf

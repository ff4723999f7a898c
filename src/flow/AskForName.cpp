/*
 * Takes the typed name and, if it is long enough, stores it, settles the starting balance and
 * reports the name; a shorter one only shows inavlidname and leaves the store untouched.
 */
#include "flow/AskForName.h"

#include <string>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/TextInput.h"
#include "platform/Utf8.h"
#include "state/SaveKeys.h"

namespace turf {

void AskForName::checkname() {
  const std::string name = nametxt->text();
  if (Utf16Length(name) < kShortestName) {
    inavlidname->SetShown(true);
    return;
  }
  welcomeMessages->SetShown(true);
  store().SetInt(keys::kFirstTime, 1);
  store().SetString(keys::kMyName, name);
  // Asks whether the key exists, not what it holds: a stored balance of 0 is kept, and confirming
  // again grants nothing.
  const bool granted = !store().Contains(keys::kCurrentMoney);
  if (granted) store().SetInt(keys::kCurrentMoney, startingMoney);
  if (grantLine != nullptr) grantLine->SetText(granted ? grantedText : keptText);
  Outcome confirmed(Outcome::Kind::NameConfirmed);
  confirmed.name = name;
  Report(std::move(confirmed));
}

void AskForName::DescribeFields(FieldList& f) const {
  f.Add("nametxt", nametxt);
  f.Add("inavlidname", inavlidname);
  f.Add("welcomeMessages", welcomeMessages);
}

}  // namespace turf

#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PreferenceStore.h"

namespace turf::web {

// The page's storage as the save uses it: text items by name (names below kItemPrefix, the
// prefix left out). Set answers "" when the item was stored, else why not (full, blocked).
class ItemStorage {
 public:
  virtual ~ItemStorage() = default;
  virtual std::string Set(std::string_view name, std::string_view text) = 0;
};

// The save's items, each write whole. One item per key (SavedValue.h) and beside them a
// journal, "~journal": the values of the latest write and its sequence number. A write first
// stores the journal, in one item, then the items themselves; a start reads the items and lays
// the journal over them (and stores what it holds where an item lags behind). A browser that
// dies between two items of one write, or a storage full after the journal, therefore leaves a
// save whole: either the write's journal with all its values, or the previous one, never half.
// The journal stays after it is applied, holding the latest write: its sequence number tells
// a copy of the save elsewhere (the page's IndexedDB mirror) which of the two is newer.
//
// An item the game cannot read is left as it is until a write goes over it; then, once, it is
// first copied to "~kept/<key>" (an existing copy is never replaced), so nothing a player or
// an older build left in storage is lost to a set. Keys of the game never begin with '~'.
class SavedItems {
 public:
  using Values = std::vector<std::pair<std::string, StoredValue>>;
  using Items = std::vector<std::pair<std::string, std::string>>;

  static constexpr std::string_view kJournal = "~journal";
  static constexpr std::string_view kKeptPrefix = "~kept/";

  explicit SavedItems(ItemStorage& storage) : storage_(storage) {}

  // Every item storage holds at the start (any order); answers the save they make.
  Values Load(const Items& items);
  // The items Load skipped because they hold no value of the game, each with why.
  const std::vector<std::string>& skipped() const { return skipped_; }

  // All or nothing: false (with why) only when the journal could not be stored, and then
  // storage is as it was. Once the journal is stored the write is kept whatever happens to the
  // items after it: those that could not be stored are carried in the next journal.
  bool Write(const Values& values, std::string& error);

  // The sequence number of the latest write storage holds (0 before the first).
  std::uint64_t sequence() const { return sequence_; }

  // The journal's text and what it holds, for those who read storage outside the game (the
  // page, the tests). Parse answers false for text that is no journal.
  static std::string EncodeJournal(std::uint64_t sequence, const Items& entries);
  static bool ParseJournal(std::string_view text, std::uint64_t& sequence, Items& entries);

 private:
  // Before `name` is written over: its copy, when what it holds cannot be read.
  bool KeepBeforeOverwrite(const std::string& name, std::string& error);
  // Stores the journal's entries as items; those that fail wait in pending_.
  void Apply();

  ItemStorage& storage_;
  std::uint64_t sequence_ = 0;
  Items pending_;                                  // the journal's entries not yet in items
  std::map<std::string, std::string> unreadable_;  // name -> the text it holds
  std::set<std::string> kept_;                     // names with a copy under kKeptPrefix
  std::vector<std::string> skipped_;
};

}  // namespace turf::web

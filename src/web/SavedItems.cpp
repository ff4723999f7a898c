#include "web/SavedItems.h"

#include <algorithm>
#include <charconv>

#include "platform/Utf8.h"
#include "web/SavedValue.h"

namespace turf::web {

namespace {

// A decimal number at the front of `text`, which is moved past it.
template <typename Number>
bool TakeNumber(std::string_view& text, Number& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

// "<sequence>" and then, per entry, "\n<key bytes> <text bytes>\n<key><text>". Lengths in
// bytes of UTF-8, which the page hands back unchanged as the text is valid UTF-8 (Write makes
// it so), so a key or a value may hold any character, a newline or a NUL included.
std::string SavedItems::EncodeJournal(std::uint64_t sequence, const Items& entries) {
  std::string out = std::to_string(sequence);
  for (const auto& [key, text] : entries) {
    out += '\n';
    out += std::to_string(key.size());
    out += ' ';
    out += std::to_string(text.size());
    out += '\n';
    out += key;
    out += text;
  }
  return out;
}

bool SavedItems::ParseJournal(std::string_view text, std::uint64_t& sequence, Items& entries) {
  entries.clear();
  if (!TakeNumber(text, sequence)) return false;
  while (!text.empty()) {
    std::size_t keyLength = 0;
    std::size_t textLength = 0;
    if (!TakeChar(text, '\n') || !TakeNumber(text, keyLength) || !TakeChar(text, ' ') ||
        !TakeNumber(text, textLength) || !TakeChar(text, '\n') || text.size() < keyLength ||
        text.size() - keyLength < textLength) {
      entries.clear();
      return false;
    }
    entries.emplace_back(std::string(text.substr(0, keyLength)),
                         std::string(text.substr(keyLength, textLength)));
    text.remove_prefix(keyLength + textLength);
  }
  return true;
}

SavedItems::Values SavedItems::Load(const Items& items) {
  std::map<std::string, std::string> texts;
  for (const auto& [name, text] : items) {
    if (name.starts_with(kKeptPrefix)) {
      kept_.insert(name.substr(kKeptPrefix.size()));
    } else {
      texts.insert_or_assign(name, text);
    }
  }

  // The journal: the latest write, newer than any item it names.
  std::map<std::string, std::string> newest;
  if (auto journal = texts.extract(std::string(kJournal))) {
    Items entries;
    std::string why;
    const bool whole = ParseJournal(journal.mapped(), sequence_, entries) &&
                       std::all_of(entries.begin(), entries.end(), [&](const auto& e) {
                         return DecodeValue(e.second, why).has_value();
                       });
    if (whole) {
      for (auto& [key, text] : entries) {
        const auto stored = texts.find(key);
        if (stored == texts.end() || stored->second != text) pending_.emplace_back(key, text);
        newest.insert_or_assign(key, std::move(text));
      }
    } else {
      sequence_ = 0;
      unreadable_.emplace(kJournal, journal.mapped());
      skipped_.push_back("\"" + std::string(kJournal) + "\": not a journal of the game");
    }
  }

  Values out;
  for (auto& [key, text] : texts) {
    std::string why;
    if (newest.contains(key)) {
      // Laid over by the journal; what the item holds matters only if it cannot be read.
      if (!DecodeValue(text, why)) unreadable_.emplace(key, text);
      continue;
    }
    if (auto value = DecodeValue(text, why)) {
      out.emplace_back(key, std::move(*value));
    } else {
      unreadable_.emplace(key, text);
      skipped_.push_back("\"" + key + "\": " + why);
    }
  }
  for (const auto& [key, text] : newest) {
    std::string why;
    out.emplace_back(key, *DecodeValue(text, why));
  }
  for (const auto& entry : pending_) {
    std::string ignored;
    if (!KeepBeforeOverwrite(entry.first, ignored)) return out;  // applied at the next write
  }
  Apply();
  return out;
}

bool SavedItems::KeepBeforeOverwrite(const std::string& name, std::string& error) {
  const auto it = unreadable_.find(name);
  if (it == unreadable_.end() || kept_.contains(name)) return true;
  const std::string why = storage_.Set(std::string(kKeptPrefix) + name, it->second);
  if (!why.empty()) {
    error = "could not keep a copy of the unreadable item \"" + name + "\" (" + why + ")";
    return false;
  }
  kept_.insert(name);
  return true;
}

bool SavedItems::Write(const Values& values, std::string& error) {
  // What an earlier journal holds and its items do not yet, then this write's values (newer).
  Items entries;
  entries.reserve(pending_.size() + values.size());
  for (const auto& entry : pending_) {
    const bool rewritten = std::any_of(values.begin(), values.end(), [&](const auto& v) {
      return SanitizeUtf8(v.first) == entry.first;
    });
    if (!rewritten) entries.push_back(entry);
  }
  for (const auto& [key, value] : values) {
    entries.emplace_back(SanitizeUtf8(key), SanitizeUtf8(EncodeValue(value)));
  }

  const std::string journal(kJournal);
  if (!KeepBeforeOverwrite(journal, error)) return false;
  for (const auto& entry : entries) {
    if (!KeepBeforeOverwrite(entry.first, error)) return false;
  }
  const std::uint64_t next = sequence_ + 1;
  const std::string why = storage_.Set(journal, EncodeJournal(next, entries));
  if (!why.empty()) {
    error = why;
    return false;
  }
  unreadable_.erase(journal);
  sequence_ = next;
  pending_ = std::move(entries);
  Apply();
  return true;
}

void SavedItems::Apply() {
  std::size_t stored = 0;
  for (; stored < pending_.size(); ++stored) {
    const auto& [key, text] = pending_[stored];
    if (!storage_.Set(key, text).empty()) break;
    unreadable_.erase(key);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(stored));
}

}  // namespace turf::web

#include "web/LocalStorageBackend.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "web/SavedValue.h"

namespace {

// Text between JavaScript and the module goes as UTF-8 bytes with a length, so a NUL in a key
// or a value survives. A lone surrogate in stored text becomes U+FFFD on the way in.
// clang-format off
EM_JS(int, turf_storage_open, (const char* prefix), {
  return turfPage.storage.open(UTF8ToString(prefix));
});

// Item `index` of those open() found: part 0 its key (prefix removed), part 1 its text. The
// bytes are the caller's to free.
EM_JS(char*, turf_storage_item, (int index, int part, int* length), {
  const text = turfPage.storage.item(index, part);
  const bytes = new TextEncoder().encode(text);
  const at = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, at);
  HEAP32[length >> 2] = bytes.length;
  return at;
});

// Writes one item; "" when it was stored, else why not. The answer is the caller's to free.
EM_JS(char*, turf_storage_set,
      (const char* key, int keyLength, const char* text, int textLength), {
  const decode = (at, n) => turfPage.utf8(HEAPU8, at, n);
  const why = turfPage.storage.set(decode(key, keyLength), decode(text, textLength));
  const bytes = new TextEncoder().encode(why);
  const at = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, at);
  HEAPU8[at + bytes.length] = 0;
  return at;
});
// clang-format on

struct FreeBytes {
  void operator()(char* p) const { std::free(p); }
};
using Bytes = std::unique_ptr<char, FreeBytes>;

std::string TakeItem(int index, int part) {
  int length = 0;
  Bytes bytes(turf_storage_item(index, part, &length));
  return std::string(bytes.get(), static_cast<std::size_t>(length));
}

}  // namespace

namespace turf::web {

bool LocalStorageBackend::Open() {
  const std::string prefix(kItemPrefix);
  const int count = turf_storage_open(prefix.c_str());
  if (count < 0) {
    openProblem_ = TakeItem(-1, 0);
    return false;
  }
  SavedItems::Items found;
  found.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) found.emplace_back(TakeItem(i, 0), TakeItem(i, 1));
  loaded_ = items_.Load(found);
  return true;
}

std::vector<std::pair<std::string, StoredValue>> LocalStorageBackend::LoadAll() {
  return std::move(loaded_);
}

bool LocalStorageBackend::Write(const std::vector<std::pair<std::string, StoredValue>>& values,
                                std::string& error) {
  return items_.Write(values, error);
}

std::string LocalStorageBackend::Set(std::string_view name, std::string_view text) {
  Bytes why(turf_storage_set(name.data(), static_cast<int>(name.size()), text.data(),
                             static_cast<int>(text.size())));
  return why.get();
}

}  // namespace turf::web

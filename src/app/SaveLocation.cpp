/*
 * Picks the save's folder and opens the database in it. SaveFolder reports failure as an empty
 * string, which must be checked before OpenGameSave: joined to an empty folder, the file name
 * alone is a path in the working directory.
 */
#include "app/SaveLocation.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace turf::app {

std::string SaveFolder(const std::string& chosen, std::string& error) {
  if (chosen.empty()) {
    char* pref = SDL_GetPrefPath("turf-empire", "turf-empire");
    if (pref == nullptr) {
      error = std::string("cannot find a folder for the save: ") + SDL_GetError();
      return {};
    }
    std::string folder(pref);
    SDL_free(pref);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(chosen, ec)) {
    fs::create_directories(chosen, ec);
    // Only a folder made here has its permissions set; one that already existed keeps its own.
    if (!ec) fs::permissions(chosen, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  if (ec || !fs::is_directory(chosen)) {
    error = "cannot use " + chosen + " as the save folder" + (ec ? ": " + ec.message() : "");
    return {};
  }
  return chosen;
}

SaveOpenResult OpenGameSave(const std::string& folder) {
  return OpenSaveFile((std::filesystem::path(folder) / "save.db").string());
}

}  // namespace turf::app

#pragma once

#include <string>

#include "feedback/SoundSwitchWatch.h"

namespace turf::app {

// The program's own settings in a small text file beside the save (settings.txt, lines of
// `name=value`), apart from the game's save, which holds only the game's keys. Without a
// folder (the measuring mode plays on no save) the settings live for the run only. A file that
// cannot be read is taken as the defaults; one that cannot be written is left as it is.
class SettingsFile : public render::SettingsStore {
 public:
  // `folder` empty: nothing is read or written.
  explicit SettingsFile(std::string folder);

  bool muted() const override { return muted_; }
  void SetMuted(bool muted) override;
  // From the command line (--reduced-motion), for this run: not written to the file.
  bool reducedMotion() const override { return reducedMotion_; }
  void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }

  const std::string& path() const { return path_; }

 private:
  void Write() const;

  std::string path_;
  bool muted_ = false;
  bool reducedMotion_ = false;
};

}  // namespace turf::app

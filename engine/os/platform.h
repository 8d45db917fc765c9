#pragma once

#include <string>
#include <vector>

namespace engine {

// What the game asks of the system beyond drawing and sound.
class Platform {
 public:
  // Opens an address in the system's browser or store. Every address asked
  // for is logged and kept in the run's URL log; a headless run only records
  // it. Only http, https, market and mailto addresses are handed on: an
  // address from downloaded data must not start a local file or program.
  // Returns whether the address was handed on (or, headless, recorded).
  static bool OpenURL(const std::string& url);
  // The addresses opened (or recorded) in this run, oldest first.
  static const std::vector<std::string>& OpenedURLs();
  static void ClearURLLog();

  // Puts text on the system clipboard; a headless run only keeps it, for
  // ClipboardText(). False (with a log line) when the system refused it.
  static bool SetClipboardText(const std::string& text);
  // The text last put on the clipboard in this run.
  static const std::string& ClipboardText();

  // The app's own package identifier (the setting "app.identifier").
  static std::string PackageIdentifier();
};

}  // namespace engine

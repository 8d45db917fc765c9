// Any bytes as a served page, through our litehtml container: it is refused
// with the reason or read, laid out, painted and its links and pictures
// listed, never crashing, recursing without bound or taking all memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/html_layout.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetThreshold(engine::LogLevel::Off);
  // The fonts of the main build, when run_fuzz.sh names them.
  if (const char* assets = std::getenv("TWINSPOT_FUZZ_ASSETS")) engine::Resources::SetRoot(assets);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the width, as different screens would.
  const int width = 64 + data[0] * 4;
  const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);
  engine::HtmlLayout layout;
  engine::HtmlLayout::Style style;
  if (!layout.Load(html, "http://127.0.0.1/policy/", style).ok()) return 0;
  const int h = layout.Layout(width);
  if (h > 0) (void)layout.Paint(0, std::min(h, 512), engine::Color{1, 1, 1, 1});
  (void)layout.Links();
  (void)layout.LinkAt(width / 2, h / 2);
  for (const std::string& url : layout.WantedImages()) layout.SetImage(url, nullptr);
  return 0;
}

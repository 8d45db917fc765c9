/*
 * Copies a rectangle of the back buffer to an X11 window through GLX_MESA_copy_sub_buffer. Find
 * checks the context, rasteriser, window system and extension in turn and builds an object only
 * when all of them pass, so Show uses the native handles without testing them. Built without SDL's
 * X11 driver, Find gives null and Show false.
 */
#include "engine/backend/partial_present.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace engine {

// The display and window are borrowed from SDL and are not released here, so the SDL window must
// outlive this object.
struct PartialPresent::Native {
#if defined(SDL_VIDEO_DRIVER_X11)
  using CopySubBuffer = void (*)(Display*, Window, int, int, int, int);
  Display* display = nullptr;
  Window window = 0;
  CopySubBuffer copy = nullptr;
#endif
};

PartialPresent::PartialPresent(std::unique_ptr<Native> native, std::string rasteriser)
    : native_(std::move(native)), rasteriser_(std::move(rasteriser)) {}

// Defined here because unique_ptr needs the complete Native to delete it.
PartialPresent::~PartialPresent() = default;

namespace {

// Rasterisers that shade on the processor: there a pixel not drawn is CPU saved.
bool OnTheProcessor(const char* renderer) {
  // A substring match, so a name with details after it, such as "llvmpipe (LLVM ...)", still
  // counts.
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(renderer, name)) return true;
  return false;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own handler ends the program; a refused copy is counted instead.
int gRefused = 0;
int CountRefusal(Display*, XErrorEvent*) {
  ++gRefused;
  return 0;
}
#endif

// Whole words only: one extension's name may begin another's.
bool HasExtension(const char* list, const char* name) {
  // Looking for "GLX_a" in "GLX_a_b GLX_a", the first hit is followed by '_' and passed over; the
  // second ends the list and matches.
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

}  // namespace

std::unique_ptr<PartialPresent> PartialPresent::Find(SDL_Window* window, std::string* why) {
  auto fail = [&](const char* reason) -> std::unique_ptr<PartialPresent> {
    if (why) *why = reason;
    return nullptr;
  };
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!window || !SDL_GL_GetCurrentContext()) return fail("no OpenGL context");
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kRenderer = 0x1F01;  // GL_RENDERER
  const char* renderer = getString ? reinterpret_cast<const char*>(getString(kRenderer)) : nullptr;
  if (!renderer) return fail("the rasteriser has no name");
  if (!OnTheProcessor(renderer)) return fail("the rasteriser runs on a GPU");
  SDL_SysWMinfo info;
  // SDL reads the version the caller fills in and fails the query without it.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return fail("not an X11 window");
  using QueryExtensions = const char* (*)(Display*, int);
  auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  const char* extensions =
      query ? query(info.info.x11.display, DefaultScreen(info.info.x11.display)) : nullptr;
  // The extension list decides, since a GLX lookup may return an address even for a function the
  // display does not support.
  if (!extensions || !HasExtension(extensions, "GLX_MESA_copy_sub_buffer"))
    return fail("the window system cannot show part of the back buffer");
  auto native = std::make_unique<Native>();
  native->display = info.info.x11.display;
  native->window = info.info.x11.window;
  native->copy = reinterpret_cast<Native::CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  if (!native->copy) return fail("the window system cannot show part of the back buffer");
  return std::make_unique<PartialPresent>(std::move(native), renderer);
#else
  (void)window;
  return fail("not an X11 window");
#endif
}

// With windowHeight 640, y 100 and h 50, the copy starts 490 rows from the bottom.
bool PartialPresent::Show(int x, int y, int w, int h, int windowHeight) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Nothing to copy counts as shown; false would make the backend give up partial presents.
  if (w <= 0 || h <= 0) return true;
  gRefused = 0;
  auto previous = XSetErrorHandler(CountRefusal);
  // The copy counts rows from the bottom, as OpenGL does; it flushes OpenGL itself.
  native_->copy(native_->display, native_->window, x, windowHeight - (y + h), w, h);
  // Refusals arrive with the reply, while the counting handler is still in place.
  XSync(native_->display, False);
  // The error handler is shared by the whole process, so the earlier one goes back once the sync
  // is done.
  XSetErrorHandler(previous);
  return gRefused == 0;
#else
  (void)x, (void)y, (void)w, (void)h, (void)windowHeight;
  return false;
#endif
}

}  // namespace engine

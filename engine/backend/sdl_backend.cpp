#include "engine/backend/sdl_backend.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/backend/dialog_overlay.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "engine/input/text_entry.h"
#include "engine/render/atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Posts the wait's semaphore for every event SDL queues, from whichever thread.
int WakeOnEvent(void* sem, SDL_Event*) {
  SDL_SemPost(static_cast<SDL_sem*>(sem));
  return 0;
}

}  // namespace

SdlBackend::~SdlBackend() {
  if (watching_) SDL_DelEventWatch(WakeOnEvent, wake_);
  if (wake_) SDL_DestroySemaphore(wake_);
  Graphics::ClearRenderer();
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (frame_) SDL_FreeSurface(frame_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Status SdlBackend::Init(const BackendConfig& config, World&) {
  headless_ = config.headless;
  width_ = config.width > 0 ? config.width : 960;
  height_ = config.height > 0 ? config.height : 640;
  if (headless_) setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Touch comes as finger events; mouse events made from touches would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Software drawing goes to the window's own surface, not through an OpenGL
  // texture of it (a software GL doubles the work and the memory); the
  // environment can still ask for the other.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Status::Error(std::string("cannot start video: ") + SDL_GetError());
  sdlStarted_ = true;

  if (headless_) {
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame_) return Status::Error(std::string("cannot make the frame: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(frame_);
    if (!renderer_) return Status::Error(std::string("cannot make a renderer: ") + SDL_GetError());
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow("twinspot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (!window_) return Status::Error(std::string("cannot open a window: ") + SDL_GetError());
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = forced && SDL_strcasecmp(forced, "software") == 0;
    if (!software)
      renderer_ = SDL_CreateRenderer(
          window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    accelerated_ = renderer_ != nullptr;
    if (!renderer_) {
      if (!software)
        Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
      if (auto err = MakeWindowSurfaceRenderer(); !err.ok()) return err;
    } else {
      SDL_GetRendererOutputSize(renderer_, &width_, &height_);
      std::string why;
      partialPresent_ = PartialPresent::Find(window_, &why);
      Log::Info(partialPresent_
                    ? "changed parts of frames can be shown (" + partialPresent_->rasteriser() + ")"
                    : "whole frames are swapped in: " + why);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Log::Info(std::string("renderer ") + (info.name ? info.name : "?") + " " + std::to_string(width_) + "x" +
              std::to_string(height_));
  }
  Graphics::SetRenderer(renderer_, width_, height_);
  // Drivers without an event wait of their own (the dummy one, headless or
  // not) would have SDL_WaitEventTimeout poll every millisecond.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (headless_ || !driver || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0) {
    wake_ = SDL_CreateSemaphore(0);
    if (wake_) {
      SDL_AddEventWatch(WakeOnEvent, wake_);
      watching_ = true;
    }
  }
  wakeEvent_ = SDL_RegisterEvents(1);
  memory_.Invalidate();
  exposed_ = true;
  // SDL starts text input with the video system; it waits for a field here.
  SDL_StopTextInput();
  textInput_ = false;
  return Status::Ok();
}

Status SdlBackend::MakeTarget() {
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!target_) return Status::Error(std::string("cannot make the frame texture: ") + SDL_GetError());
  return Status::Ok();
}

Status SdlBackend::MakeWindowSurfaceRenderer() {
  if (renderer_) {
    Graphics::ClearRenderer();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return Status::Error(std::string("cannot draw into the window: ") + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface);
  if (!renderer_) return Status::Error(std::string("cannot make a renderer: ") + SDL_GetError());
  windowSurface_ = true;
  width_ = surface->w;
  height_ = surface->h;
  memory_.Invalidate();
  return Status::Ok();
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN) {
        exposed_ = true;
        memory_.Invalidate();
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && windowSurface_) {
        // The window's surface goes with its old size; so do the textures made for it.
        exposed_ = true;
        if (auto err = MakeWindowSurfaceRenderer(); !err.ok()) {
          Log::Error(err.error());
        } else {
          Graphics::SetRenderer(renderer_, width_, height_);
        }
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_) {
        exposed_ = true;
        swapDue_ = partialPresent_ != nullptr;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (w > 0 && h > 0 && (w != width_ || h != height_)) {
          width_ = w;
          height_ = h;
          if (target_) {
            SDL_DestroyTexture(target_);
            target_ = nullptr;
          }
          Graphics::SetScreenSize(width_, height_);
        }
      }
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        Input::QueueBack();
      // Editing keys matter only while a field has the focus (an IME eats
      // the ones it uses while it composes).
      if (textInput_ && e.key.keysym.sym == SDLK_BACKSPACE) Input::QueueErase();
      if (textInput_ && !e.key.repeat &&
          (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
        Input::QueueSubmit();
      break;
    case SDL_TEXTINPUT:
      Input::QueueText(e.text.text);
      break;
    case SDL_TEXTEDITING:
      Input::QueueComposition(e.edit.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::QueuePress(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::QueueRelease(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        Input::QueueMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      // A trackpad's pinch arrives as ctrl+wheel.
      if (SDL_GetModState() & KMOD_CTRL) {
        Input::QueueZoom(static_cast<float>(mx), static_cast<float>(my), std::pow(1.1f, e.wheel.preciseY));
        break;
      }
      // One notch moves content by about three lines; SDL's y is positive away from the user.
      Input::QueueWheel(static_cast<float>(mx), static_cast<float>(my), -e.wheel.preciseY * 48.0f);
      break;
    }
    // Every finger goes in with its id; the input layer follows the first for
    // taps and the first two for gestures. SDL's multi-gesture events are not
    // used: the same fingers already arrive here.
    case SDL_FINGERDOWN:
      Input::QueuePress(e.tfinger.x * width_, e.tfinger.y * height_,
                        static_cast<long long>(e.tfinger.fingerId));
      break;
    case SDL_FINGERMOTION:
      Input::QueueMove(e.tfinger.x * width_, e.tfinger.y * height_,
                       static_cast<long long>(e.tfinger.fingerId));
      break;
    case SDL_FINGERUP:
      Input::QueueRelease(e.tfinger.x * width_, e.tfinger.y * height_,
                          static_cast<long long>(e.tfinger.fingerId));
      break;
    default:
      break;
  }
}

// The system's text input (IME, on-screen keyboard) runs only while a field
// has the focus, with the IME's window placed at the field.
void SdlBackend::FollowTextFocus() {
  const std::optional<Rect> field = TextEntry::focused();
  if (field) {
    SDL_Rect r{static_cast<int>(field->x), static_cast<int>(field->y), static_cast<int>(field->width),
               static_cast<int>(field->height)};
    if (!textInput_ || !textRect_ || *textRect_ != *field) SDL_SetTextInputRect(&r);
    if (!textInput_) SDL_StartTextInput();
    textInput_ = true;
    textRect_ = field;
  } else if (textInput_) {
    SDL_StopTextInput();
    textInput_ = false;
    textRect_.reset();
  }
}

void SdlBackend::BeginFrame(World&) {
  FollowTextFocus();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void SdlBackend::SetPartialRedraw(bool on) {
  partial_ = on;
  memory_.Invalidate();
}

bool SdlBackend::DrawFrame(World& world) {
  // Dialogs are drawn over the frame in one piece: while one is open, or just
  // after one closed, the frame is drawn whole.
  const int dialogs = DialogOverlay::Get().count();
  if (dialogs > 0 || dialogsShown_ > 0) memory_.Invalidate();
  dialogsShown_ = dialogs;
  // Partial frames need the target to keep the last frame's pixels, which
  // only the software renderer's surfaces do; the accelerated one still
  // learns from it whether anything changed.
  FrameMemory* memory = partial_ || accelerated_ ? &memory_ : nullptr;
  if (!memory) memory_.Invalidate();
  // A swapped back buffer keeps nothing between frames: a changed frame is drawn whole.
  if (accelerated_) memory_.SetWholeFrames(!showingParts_ || !partial_);
  // The software renderer's pixels, so a fade blends straight into them.
  SDL_Surface* pixels = headless_ ? frame_ : windowSurface_ ? SDL_GetWindowSurface(window_) : nullptr;
  const bool drew = SpriteRenderer::RenderWorld(world, renderer_, memory, pixels).drew;
  if (dialogs > 0) DialogOverlay::Get().Draw(renderer_, width_, height_);
  return drew || !memory;
}

bool SdlBackend::Render(World& world) {
  if (!renderer_) return false;
  const bool wasExposed = exposed_;
  exposed_ = false;
  if (wasExposed) memory_.Invalidate();
  const bool parts = partialPresent_ && Settings::Get().GetBool("render.partialPresent", true);
  // The back buffer holds the last frame only if it was not swapped.
  if (parts != showingParts_) memory_.Invalidate();
  showingParts_ = parts;
  if (headless_) {
    const bool drew = DrawFrame(world);
    if (!drew && drawn_) return false;
    SDL_RenderFlush(renderer_);
  } else if (windowSurface_) {
    const bool drew = DrawFrame(world);
    if (!drew && drawn_) return false;
    SDL_RenderFlush(renderer_);
    const auto& damage = memory_.damage();
    if (!partial_ || memory_.lastWasFull()) {
      SDL_UpdateWindowSurface(window_);
    } else if (!damage.empty()) {
      std::vector<SDL_Rect> rects;
      rects.reserve(damage.size());
      for (const auto& d : damage) rects.push_back({d.x0, d.y0, d.width(), d.height()});
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
  } else if (showingParts_ && !swapDue_) {
    // Into the back buffer, which is never swapped: it keeps the frame, and
    // only what changed is drawn and shown.
    const bool drew = DrawFrame(world);
    if (!drew && drawn_) return false;
    SDL_RenderFlush(renderer_);
    // One rectangle around the changes: the back buffer is right everywhere.
    const FrameMemory::Area shown = memory_.damageBound();
    if (!partialPresent_->Show(shown.x0, shown.y0, shown.width(), shown.height(), height_)) {
      Log::Warning("the window refused a part of the frame: whole frames are swapped in from now on");
      partialPresent_.reset();
      showingParts_ = false;
      exposed_ = true;  // the next frame is drawn whole and swapped in
    }
  } else {
    // Straight into the back buffer; a frame like the last is not shown again.
    const bool drew = DrawFrame(world);
    if (!drew && drawn_) return false;
    SDL_RenderPresent(renderer_);
    if (swapDue_) {
      // The swap made the back buffer the window's new size, and left nothing in it.
      swapDue_ = false;
      memory_.Invalidate();
    }
  }
  lastWorld_ = &world;
  drawn_ = true;
  return true;
}

void SdlBackend::Wake() {
  SDL_Event e{};
  e.type = wakeEvent_ != static_cast<unsigned int>(-1) && wakeEvent_ != 0
               ? wakeEvent_
               : static_cast<Uint32>(SDL_USEREVENT);
  SDL_PushEvent(&e);
}

void SdlBackend::WaitForEvent(double timeoutSeconds) {
  const int ms = timeoutSeconds < 0 ? -1 : static_cast<int>(std::min(timeoutSeconds * 1000.0 + 0.999, 3.6e6));
  if (wake_) {
    // The dummy driver's SDL_WaitEventTimeout would poll every millisecond;
    // the event watch posts this semaphore instead.
    while (SDL_SemTryWait(wake_) == 0) {
    }
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    if (ms < 0) {
      SDL_SemWait(wake_);
    } else if (ms > 0) {
      SDL_SemWaitTimeout(wake_, static_cast<Uint32>(ms));
    }
    return;
  }
  SDL_Event e;
  const int got = ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms);
  if (got) HandleEvent(e);
}

Status SdlBackend::SaveScreenshot(const std::string& path) {
  if (!renderer_) return Status::Error("no renderer");
  if (!drawn_) return Status::Error("nothing drawn yet");
  // Read as RGB: the frame is opaque whatever the blending left in its alpha.
  const int pitch = width_ * 3;
  std::vector<uint8_t> rgb(static_cast<size_t>(pitch) * static_cast<size_t>(height_));
  const bool onTarget = !headless_ && !windowSurface_;
  if (onTarget) {
    // The back buffer is gone once shown: the frame is drawn again into a
    // texture that keeps it.
    if (!target_) {
      if (auto err = MakeTarget(); !err.ok()) return err;
    }
    SDL_SetRenderTarget(renderer_, target_);
    if (lastWorld_) {
      memory_.Invalidate();
      (void)DrawFrame(*lastWorld_);
      memory_.Invalidate();
    }
  }
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), pitch);
  if (onTarget) SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) return Status::Error(std::string("cannot read the frame: ") + SDL_GetError());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGB;
  // 8-bit samples: the stride in samples is the stride in bytes.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), pitch, nullptr)) {
    Status err = Status::Error("cannot write " + path + ": " + image.message);
    png_image_free(&image);
    return err;
  }
  return Status::Ok();
}

std::unique_ptr<PlatformBackend> CreatePlatformBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace engine

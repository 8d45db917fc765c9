/*
 * Draws a stack of modal dialogs over the game and turns input into button choices or text typed
 * in a prompt. Open cleans a request and pushes it on open_; the last entry is the top dialog, the
 * one that receives input and may hold the text focus. LayoutOf computes each dialog's rectangles
 * for the current screen size, and Handle, Draw and the lookup functions all read that one layout,
 * so hit areas match what is painted. Cards and buttons are painted on the CPU once and kept as
 * textures. A choice ends in Close, which removes the dialog before calling its callback.
 */
#include "engine/backend/dialog_overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/text.h"
#include "engine/input/text_entry.h"
#include "engine/render/fonts.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr const char* kFont = "wqy-microhei";

struct Rgba {
  Uint8 r, g, b, a = 255;
};

// The game's look: a cream card with a dark brown outline, sunny keys, a green
// button for the last (going-on) choice and orange for the others.
constexpr Rgba kPanel{255, 248, 230};
constexpr Rgba kInk{92, 64, 51};
constexpr Rgba kMessageInk{70, 50, 40};
constexpr Rgba kField{255, 255, 255};
constexpr Rgba kKey{255, 224, 150};
constexpr Rgba kKeyShadow{214, 170, 84};
constexpr Rgba kGo{102, 187, 74};
constexpr Rgba kGoShadow{64, 138, 44};
constexpr Rgba kOther{245, 160, 60};
constexpr Rgba kOtherShadow{196, 112, 26};
constexpr Rgba kWhite{255, 255, 255};

// Gives 0 for a missing font, an empty string or a failed measurement, so callers can use the
// result without checking.
int TextWidth(TTF_Font* f, const std::string& s) {
  int w = 0, h = 0;
  if (!f || s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::vector<std::string> Wrap(TTF_Font* f, const std::string& text, int maxWidth) {
  return text::WrapLines(text, maxWidth, [f](const std::string& s) { return TextWidth(f, s); });
}

// --- painting on the CPU ---------------------------------------------------

SDL_Surface* NewSurface(int w, int h) {
  // Cleared to zero, which is fully transparent in ARGB8888, so the corners outside a rounded
  // shape stay see-through. Sizes are raised to at least 1. The result may be null; the paint
  // functions and Tex::From accept that.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0);
  return s;
}

// Source-over blending with straight (not premultiplied) alpha. Since the destination may itself
// be transparent, the colours are weighted by alpha and divided by the resulting alpha. On an
// empty pixel with coverage 0.5 and an opaque colour, oa is 0.5 and the colour comes out unchanged
// at half alpha, so edges get no dark fringe.
void Over(Uint32& dst, Rgba c, float coverage) {
  const float sa = c.a / 255.0f * coverage;
  // Also keeps the division by oa in mix away from zero, as oa is never less than sa.
  if (sa <= 0) return;
  const float da = static_cast<float>(dst >> 24) / 255.0f;
  const float oa = sa + da * (1 - sa);
  auto mix = [&](Uint8 s, Uint32 d) {
    return static_cast<Uint32>(std::lround((s * sa + static_cast<float>(d) * da * (1 - sa)) / oa));
  };
  const Uint32 r = mix(c.r, (dst >> 16) & 0xFF), g = mix(c.g, (dst >> 8) & 0xFF), b = mix(c.b, dst & 0xFF);
  dst = (static_cast<Uint32>(std::lround(oa * 255)) << 24) | (r << 16) | (g << 8) | b;
}

// A rounded rectangle with an outline, anti-aliased, painted over the surface.
void PaintRounded(SDL_Surface* s, float x, float y, float w, float h, float radius, Rgba fill, Rgba outline,
                  float outlineWidth) {
  if (!s || w <= 0 || h <= 0) return;
  // A radius above half the shorter side would make the straight edges negative in length; at the
  // limit the shape becomes a pill.
  radius = std::min({radius, w / 2, h / 2});
  const float cx = x + w / 2, cy = y + h / 2;
  const int x0 = std::max(0, static_cast<int>(std::floor(x))),
            x1 = std::min(s->w, static_cast<int>(std::ceil(x + w)));
  const int y0 = std::max(0, static_cast<int>(std::floor(y))),
            y1 = std::min(s->h, static_cast<int>(std::ceil(y + h)));
  for (int py = y0; py < y1; ++py) {
    // Rows are found through pitch, which is in bytes and may exceed width times four. The surface
    // must be 32-bit ARGB, as NewSurface makes it.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch);
    for (int px = x0; px < x1; ++px) {
      // The rectangle is folded into one quadrant around its centre and shrunk by the radius. The
      // distance d then comes out negative inside, zero on the edge and positive outside, measured
      // in pixels from the pixel's centre.
      const float qx = std::fabs(px + 0.5f - cx) - (w / 2 - radius);
      const float qy = std::fabs(py + 0.5f - cy) - (h / 2 - radius);
      const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
      const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cover <= 0) continue;
      // The fill's share against the outline. With an outline 5 wide, a pixel at d = -2 gets 0 and
      // is pure outline, one at -5 gets 0.5 and is an even mix, and one at -6 gets 1 and is pure
      // fill.
      const float inner = std::clamp(0.5f - (d + outlineWidth), 0.0f, 1.0f);
      // Most of a card is plain opaque fill: written straight, no blend.
      if (cover >= 1 && inner >= 1 && fill.a == 255) {
        row[px] = 0xFF000000u | (Uint32{fill.r} << 16) | (Uint32{fill.g} << 8) | fill.b;
        continue;
      }
      const Rgba c{static_cast<Uint8>(std::lround(outline.r + (fill.r - outline.r) * inner)),
                   static_cast<Uint8>(std::lround(outline.g + (fill.g - outline.g) * inner)),
                   static_cast<Uint8>(std::lround(outline.b + (fill.b - outline.b) * inner)), 255};
      Over(row[px], c, cover);
    }
  }
}

// One line of text blended onto the surface; x is its left edge, or its centre when centred.
void PaintText(SDL_Surface* s, TTF_Font* f, const std::string& text, Rgba colour, int x, int y,
               bool centred) {
  if (!s || !f || text.empty()) return;
  SDL_Surface* t = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
  if (!t) return;
  SDL_Rect at{centred ? x - t->w / 2 : x, y, t->w, t->h};
  SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(t, nullptr, s, &at);
  SDL_FreeSurface(t);
}

// A texture made for the renderer of its generation.
struct Tex {
  SDL_Texture* texture = nullptr;
  unsigned long long generation = 0;
  int w = 0, h = 0;
  Tex() = default;
  Tex(const Tex&) = delete;
  Tex& operator=(const Tex&) = delete;
  ~Tex() { Reset(); }
  void Reset() {
    // Destroying a renderer frees its textures too, so a texture of an older generation is already
    // gone and its pointer is only dropped.
    if (texture && generation == Graphics::generation() && Graphics::renderer()) SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  bool fresh() const { return texture && generation == Graphics::generation(); }
  // Takes over the surface and frees it, even when the texture cannot be made. Reset has to come
  // first, because it judges the old texture by the generation stored with it. A null surface
  // leaves no texture, which the drawing code checks for.
  void From(SDL_Renderer* r, SDL_Surface* s) {
    Reset();
    if (!s) return;
    texture = SDL_CreateTextureFromSurface(r, s);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    generation = Graphics::generation();
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
  }
};

SDL_Rect Px(const Rect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

// Takes the first sign the font really has, as a missing glyph would not show as a delete key.
// Without a font the plain \"<\" remains.
const char* DeleteLabel(TTF_Font* f) {
  if (f && TTF_GlyphIsProvided32(f, 0x232B)) return "\xE2\x8C\xAB";  // erase to the left
  if (f && TTF_GlyphIsProvided32(f, 0x2190)) return "\xE2\x86\x90";  // left arrow
  return "<";
}

}  // namespace

// The geometry of one dialog for one screen size; screenW and screenH record which size, so
// LayoutOf can tell when it is out of date. Caption and message tops are relative to the panel
// because that text is painted into the panel's own surface, while the other rectangles are
// compared directly with pointer positions.
struct DialogOverlay::Layout {
  int screenW = 0, screenH = 0;
  float u = 1;  // pixels per design unit
  Rect panel;   // screen pixels
  int captionPx = 0, messagePx = 0, fieldPx = 0, keyPx = 0, buttonPx = 0;
  int captionSkip = 0, messageSkip = 0;
  std::vector<std::string> captionLines, messageLines;
  float captionY = 0, messageY = 0;  // panel-relative tops
  Rect field;                        // screen pixels, as are the rects below
  struct Key {
    std::string id, label;
    Rect rect;
  };
  std::vector<Key> keys;
  std::vector<Rect> buttons;
};

// An open dialog with its input state and cached textures. field holds committed text only;
// composition is what the input method is still working on and is shown after it. typedFor is the
// string that the typed texture was rendered from.
struct DialogOverlay::Dialog {
  unsigned long long id = 0;
  Request request;
  text::TextField field{DialogOverlay::kMaxFieldChars};
  std::string composition;
  int pressed = -1;  // a button index, or kKeyBase + key index
  std::unique_ptr<Layout> layout;
  Tex panel;
  std::vector<std::unique_ptr<Tex>> keys, buttons;
  Tex typed;
  std::string typedFor;
};

namespace {
// Lets one int name either a button or a key, so button indices must stay below it. Key \"3\" is
// the third key, index 2, and is stored as 102.
constexpr int kKeyBase = 100;
}

DialogOverlay::DialogOverlay() = default;
// Defined here, after Layout and Dialog are complete, since destroying the unique_ptrs that own
// them needs the full types.
DialogOverlay::~DialogOverlay() = default;

DialogOverlay& DialogOverlay::Get() {
  static DialogOverlay overlay;
  return overlay;
}

void DialogOverlay::Install() {
  Input::SetModalFilter([](const Input::Event& e) { return DialogOverlay::Get().Handle(e); });
}

Status DialogOverlay::Open(Request request) {
  Redraw::Mark();
  // Checked before anything is changed, so a refused request leaves the stack and the focus as
  // they were.
  if (open_.size() >= static_cast<size_t>(kMaxOpen))
    return Status::Error("too many dialogs open (" + std::to_string(kMaxOpen) + ")");
  if (request.buttons.size() > static_cast<size_t>(kMaxButtons)) {
    Log::Warning("dialog \"" + request.caption + "\": only the first " + std::to_string(kMaxButtons) +
                 " buttons are shown");
    request.buttons.resize(kMaxButtons);
  }
  // Tested after the surplus buttons are cut. Without a button or the Back event, the player would
  // have no way to close the dialog.
  if (request.buttons.empty() && !request.cancellable)
    return Status::Error("a dialog needs a button or must be cancellable");
  request.caption = text::Clean(request.caption, kMaxCaptionBytes, false);
  request.message = text::Clean(request.message, kMaxMessageBytes, true);
  for (auto& b : request.buttons) b = text::Clean(b, kMaxLabelBytes, false);
  auto d = std::make_unique<Dialog>();
  d->id = nextId_++;
  d->request = std::move(request);
  open_.push_back(std::move(d));
  FollowFocus();
  return Status::Ok();
}

// Drops the dialogs without calling their callbacks, unlike Close.
void DialogOverlay::Clear() {
  Redraw::Mark();
  open_.clear();
  FollowFocus();
}

std::optional<std::string> DialogOverlay::topCaption() const {
  if (open_.empty()) return std::nullopt;
  return open_.back()->request.caption;
}

std::optional<std::string> DialogOverlay::topMessage() const {
  if (open_.empty()) return std::nullopt;
  return open_.back()->request.message;
}

// Committed text only: a composition still in progress is not included.
std::optional<std::string> DialogOverlay::topText() const {
  if (open_.empty() || !open_.back()->request.prompt) return std::nullopt;
  return open_.back()->field.text();
}

// Brings the text focus in line with the top dialog and must run after each change to open_. A
// plain dialog opened over a prompt takes the focus away, and closing it gives the focus back to
// the prompt. ownsFocus_ keeps this from blurring a focus that was set elsewhere.
void DialogOverlay::FollowFocus() {
  if (!open_.empty() && open_.back()->request.prompt) {
    TextEntry::Focus(LayoutOf(*open_.back()).field);
    ownsFocus_ = true;
  } else if (ownsFocus_) {
    TextEntry::Blur();
    ownsFocus_ = false;
  }
}

DialogOverlay::Layout& DialogOverlay::LayoutOf(Dialog& d) const {
  const int W = Screen::width(), H = Screen::height();
  // The returned reference lasts until the screen size changes or the dialog is destroyed; after
  // that it must be fetched again.
  if (d.layout && d.layout->screenW == W && d.layout->screenH == H) return *d.layout;
  auto L = std::make_unique<Layout>();
  L->screenW = W;
  L->screenH = H;
  const Request& s = d.request;
  // Sized by the screen's short side in landscape, by its width in portrait.
  const float base = std::min(W / 700.0f, H / 640.0f);
  // Shrink until the card fits; past half size the message is cut instead.
  for (float k = 1.0f;; k -= 0.1f) {
    // On a 1280 x 720 screen base is min(1.83, 1.125) = 1.125, so the first try has a 41 px
    // caption on a card 697.5 px wide. Each further try takes off a tenth of base, and the floor
    // of 0.5 also absorbs rounding in the repeated subtraction.
    const float u = base * std::max(k, 0.5f);
    L->u = u;
    const float pad = 24 * u, gap = 16 * u;
    const float pw = std::min(W * 0.94f, 620 * u);
    const int inner = static_cast<int>(pw - 2 * pad);
    L->captionPx = std::max(8, static_cast<int>(std::lround(36 * u)));
    L->messagePx = std::max(8, static_cast<int>(std::lround(28 * u)));
    L->fieldPx = std::max(8, static_cast<int>(std::lround(34 * u)));
    L->keyPx = std::max(8, static_cast<int>(std::lround(34 * u)));
    L->buttonPx = std::max(8, static_cast<int>(std::lround(32 * u)));
    TTF_Font* cf = Fonts::Open(kFont, L->captionPx);
    TTF_Font* mf = Fonts::Open(kFont, L->messagePx);
    L->captionSkip = cf ? TTF_FontLineSkip(cf) : L->captionPx;
    L->messageSkip = mf ? TTF_FontLineSkip(mf) : L->messagePx;
    L->captionLines = s.caption.empty() ? std::vector<std::string>{} : Wrap(cf, s.caption, inner);
    L->messageLines = s.message.empty() ? std::vector<std::string>{} : Wrap(mf, s.message, inner);
    // A key is a tenth of a wide screen's height at least: a grown-up's finger.
    const float fieldH = 56 * u, keyH = 64 * u, keyGap = 8 * u, buttonH = 76 * u;
    // The height of everything but the message. It does not shrink when message lines are cut, so
    // it decides how much room they get.
    const float fixed = pad + (s.prompt ? fieldH + gap + 4 * keyH + 3 * keyGap + gap : 0) +
                        (s.buttons.empty() ? 0 : buttonH) + pad +
                        (L->captionLines.empty() ? 0 : L->captionLines.size() * L->captionSkip + gap);
    float height = fixed + L->messageLines.size() * L->messageSkip + (L->messageLines.empty() ? 0 : gap);
    if (height > H * 0.96f && k <= 0.5f) {
      // At least one message line is kept, even when the fixed parts alone fill the screen; the
      // max on the line skip avoids dividing by zero.
      const int room = std::max(1, static_cast<int>((H * 0.96f - fixed - gap) / std::max(1, L->messageSkip)));
      if (static_cast<int>(L->messageLines.size()) > room) {
        L->messageLines.resize(static_cast<size_t>(room));
        L->messageLines.back() += "\xE2\x80\xA6";
      }
      height = fixed + L->messageLines.size() * L->messageSkip + gap;
    }
    if (height <= H * 0.96f || k <= 0.5f) {
      // Position and size are rounded to whole pixels so that the panel texture, created at this
      // size, is copied without scaling. A card taller than the screen starts at the top edge
      // instead of above it.
      L->panel = {std::round((W - pw) / 2), std::round(std::max(0.0f, (H - height) / 2)), std::round(pw),
                  std::round(height)};
      float y = pad;
      if (!L->captionLines.empty()) {
        L->captionY = y;
        y += L->captionLines.size() * L->captionSkip + gap;
      }
      if (!L->messageLines.empty()) {
        L->messageY = y;
        y += L->messageLines.size() * L->messageSkip + gap;
      }
      const float left = L->panel.x + pad;
      if (s.prompt) {
        L->field = {left, L->panel.y + y, static_cast<float>(inner), fieldH};
        y += fieldH + gap;
        // With u = 1 the inner width is 572, so a third would be 185 px and the cap of 150
        // applies. The grid is then 466 px wide and starts 77 px into the 620 px card.
        const float keyW = std::min((inner - 2 * keyGap) / 3, 150 * u);
        const float gridLeft = L->panel.x + (pw - (3 * keyW + 2 * keyGap)) / 2;
        const char* ids[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "del"};
        for (int i = 0; i < 12; ++i) {
          // The empty id leaves a hole at the bottom left so that \"0\" sits in the middle. The
          // hole gets no entry, so positions in keys differ from grid positions after \"9\": \"0\"
          // is index 9 and \"del\" index 10.
          if (!*ids[i]) continue;
          const Rect r{gridLeft + (i % 3) * (keyW + keyGap), L->panel.y + y + (i / 3) * (keyH + keyGap), keyW,
                       keyH};
          TTF_Font* kf = Fonts::Open(kFont, L->keyPx);
          L->keys.push_back({ids[i], std::string(ids[i]) == "del" ? DeleteLabel(kf) : ids[i], r});
        }
        y += 4 * keyH + 3 * keyGap + gap;
      }
      if (!s.buttons.empty()) {
        // Big targets, but a lone button need not span the card.
        const size_t n = s.buttons.size();
        // With u = 1, two buttons get 278 px each, while a single one stops at the 300 px cap and
        // is centred. n is at least 1 here, which keeps the unsigned n - 1 from wrapping around.
        const float bw = std::min((inner - (n - 1) * gap) / n, 300 * u);
        const float rowLeft = L->panel.x + (pw - (n * bw + (n - 1) * gap)) / 2;
        for (size_t i = 0; i < n; ++i)
          L->buttons.push_back({rowLeft + i * (bw + gap), L->panel.y + y, bw, buttonH});
      }
      break;
    }
  }
  d.layout = std::move(L);
  // Textures painted for the old size are dropped along with the old layout; an unset panel makes
  // Draw paint the panel, keys and buttons again.
  d.panel.Reset();
  d.keys.clear();
  d.buttons.clear();
  // A marker that differs from ordinary typed text, so Draw's comparison fails and the entry is
  // rendered again at the new font size.
  d.typedFor = "\x01";
  return *d.layout;
}

// Computes the layout if needed, so button and key positions can be asked for before the dialog
// has first been drawn.
const DialogOverlay::Layout* DialogOverlay::TopLayout() const {
  if (open_.empty()) return nullptr;
  return &LayoutOf(*open_.back());
}

// Labels are compared with the cleaned ones stored by Open, and of two equal labels the first is
// found. The layout holds one rectangle per button in the same order, so the index fits both.
std::optional<Rect> DialogOverlay::ButtonRect(const std::string& label) const {
  const Layout* L = TopLayout();
  if (!L) return std::nullopt;
  const auto& b = open_.back()->request.buttons;
  for (size_t i = 0; i < b.size(); ++i)
    if (b[i] == label) return L->buttons[i];
  return std::nullopt;
}

std::optional<Rect> DialogOverlay::KeyRect(const std::string& key) const {
  const Layout* L = TopLayout();
  if (!L) return std::nullopt;
  for (const auto& k : L->keys)
    if (k.id == key) return k.rect;
  return std::nullopt;
}

// Works out how to choose a label by input: the centre of its button in screen pixels, or, for an
// empty label on a cancellable dialog, the Back event. A button whose own label is empty is
// preferred over Back.
Result<DialogOverlay::Aim> DialogOverlay::AimAt(const std::string& label, bool withText) const {
  if (open_.empty()) return Status::Error("no dialog is open");
  const Dialog& d = *open_.back();
  if (withText && !d.request.prompt) {
    return Status::Error("dialog \"" + d.request.caption + "\" has no text field");
  }
  Aim aim;
  if (auto r = ButtonRect(label)) {
    aim.point = Vec3{r->x + r->width / 2, r->y + r->height / 2, 0};
  } else if (label.empty() && d.request.cancellable) {
    aim.back = true;
  } else {
    return Status::Error("dialog \"" + d.request.caption + "\" has no button \"" + label + "\"");
  }
  return aim;
}

void DialogOverlay::Close(size_t index, const std::string& label, bool dismissed) {
  Redraw::Mark();
  // The dialog is moved out of the stack and kept alive until this function returns. Handle passes
  // a label that is a reference into the dialog's own request, and the callback may open or clear
  // dialogs, so both need it to outlive its place in open_. The index must be valid.
  std::unique_ptr<Dialog> d = std::move(open_[index]);
  open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(index));
  FollowFocus();
  Log::Info("dialog \"" + d->request.caption +
            "\": " + (dismissed ? std::string("dismissed") : "\"" + label + "\""));
  // A dismissed prompt reports no text: nothing was submitted.
  if (d->request.callback) d->request.callback(label, dismissed ? std::string() : d->field.text());
}

// Gives true for every event while a dialog is open, even one that changes nothing, and false when
// none is. After a call to Close, d and L refer to a destroyed dialog and must not be used.
bool DialogOverlay::Handle(const Input::Event& e) {
  if (open_.empty()) return false;
  Dialog& d = *open_.back();
  const Layout& L = LayoutOf(d);
  auto hit = [&](float x, float y) {
    for (size_t i = 0; i < L.buttons.size(); ++i)
      if (L.buttons[i].Contains(x, y)) return static_cast<int>(i);
    for (size_t i = 0; i < L.keys.size(); ++i)
      if (L.keys[i].rect.Contains(x, y)) return kKeyBase + static_cast<int>(i);
    return -1;
  };
  switch (e.kind) {
    case Input::EventKind::Press:
      // Nothing is triggered yet. A press beside the buttons and keys stores -1, so the release
      // that follows does nothing.
      d.pressed = hit(e.x, e.y);
      return true;
    case Input::EventKind::Release: {
      const int was = d.pressed;
      d.pressed = -1;
      // Acts only when the release lands on the same piece as the press, so sliding off a button
      // before letting go cancels it.
      if (was < 0 || hit(e.x, e.y) != was) return true;
      if (was >= kKeyBase) {
        const std::string& id = L.keys[static_cast<size_t>(was - kKeyBase)].id;
        d.composition.clear();
        if (id == "del") {
          d.field.Backspace();
        } else {
          d.field.Insert(id);
        }
      } else {
        Close(open_.size() - 1, d.request.buttons[static_cast<size_t>(was)], false);
      }
      return true;
    }
    case Input::EventKind::Move:
    case Input::EventKind::Wheel:
    case Input::EventKind::Zoom:
      return true;
    case Input::EventKind::Back:
      // An empty label with dismissed set tells Close to report no text. A dialog that is not
      // cancellable still swallows the event.
      if (d.request.cancellable) Close(open_.size() - 1, "", true);
      return true;
    case Input::EventKind::Text:
      if (d.request.prompt) {
        d.composition.clear();
        d.field.Insert(e.text);
      }
      return true;
    case Input::EventKind::Composition:
      // Each composition event replaces the previous one. The limit is in bytes, and a UTF-8
      // character takes up to four of them.
      if (d.request.prompt) d.composition = text::Clean(e.text, 4 * kMaxFieldChars, false);
      return true;
    case Input::EventKind::Erase:
      // While text is being composed, an erase leaves the committed text alone.
      if (d.request.prompt && d.composition.empty()) d.field.Backspace();
      return true;
    case Input::EventKind::Submit:
      // Counts as choosing the last button, the one painted green; without buttons nothing
      // happens.
      if (!d.request.buttons.empty()) Close(open_.size() - 1, d.request.buttons.back(), false);
      return true;
  }
  return true;
}

void DialogOverlay::Draw(SDL_Renderer* r, int width, int height) {
  if (!r || open_.empty()) return;
  FollowFocus();  // the field moves with the screen's size
  // Runs from the oldest dialog to the top one. Each lays its own dark veil over the whole screen
  // first, so the game and the dialogs beneath get darker with every dialog above them.
  for (auto& dp : open_) {
    Dialog& d = *dp;
    const Layout& L = LayoutOf(d);
    const float u = L.u;
    // Set again for each dialog, because drawing a prompt's caret leaves blending switched off.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 20, 12, 6, 120);
    SDL_Rect all{0, 0, width, height};
    SDL_RenderFillRect(r, &all);

    if (!d.panel.fresh()) {
      SDL_Surface* s = NewSurface(static_cast<int>(L.panel.width), static_cast<int>(L.panel.height));
      PaintRounded(s, 0, 0, L.panel.width, L.panel.height, 30 * u, kPanel, kInk, 5 * u);
      TTF_Font* cf = Fonts::Open(kFont, L.captionPx);
      TTF_Font* mf = Fonts::Open(kFont, L.messagePx);
      const int cx = static_cast<int>(L.panel.width / 2);
      for (size_t i = 0; i < L.captionLines.size(); ++i)
        PaintText(s, cf, L.captionLines[i], kInk, cx, static_cast<int>(L.captionY + i * L.captionSkip), true);
      // A lone line is centred; a paragraph reads better from the left.
      const bool centre = L.messageLines.size() <= 1;
      const int left = static_cast<int>(28 * u);
      for (size_t i = 0; i < L.messageLines.size(); ++i)
        PaintText(s, mf, L.messageLines[i], kMessageInk, centre ? cx : left,
                  static_cast<int>(L.messageY + i * L.messageSkip), centre);
      if (d.request.prompt)
        PaintRounded(s, L.field.x - L.panel.x, L.field.y - L.panel.y, L.field.width, L.field.height, 16 * u,
                     kField, kInk, 3 * u);
      d.panel.From(r, s);
      auto button = [&](const Rect& rect, const std::string& label, Rgba fill, Rgba shadow, Rgba ink,
                        int px) {
        // The shadow shape is painted lower by this much and the face over it, leaving a strip of
        // shadow along the bottom. Both fit inside the button's rectangle because each is shorter
        // by the same amount.
        const float drop = 6 * u;
        SDL_Surface* b =
            NewSurface(static_cast<int>(std::ceil(rect.width)), static_cast<int>(std::ceil(rect.height)));
        PaintRounded(b, 0, drop, rect.width, rect.height - drop, 20 * u, shadow, kInk, 3 * u);
        PaintRounded(b, 0, 0, rect.width, rect.height - drop, 20 * u, fill, kInk, 3 * u);
        TTF_Font* f = Fonts::Open(kFont, px);
        const int th = f ? TTF_FontHeight(f) : px;
        PaintText(b, f, label, ink, static_cast<int>(rect.width / 2),
                  static_cast<int>((rect.height - drop - th) / 2), true);
        auto t = std::make_unique<Tex>();
        t->From(r, b);
        return t;
      };
      for (const auto& k : L.keys) d.keys.push_back(button(k.rect, k.label, kKey, kKeyShadow, kInk, L.keyPx));
      for (size_t i = 0; i < L.buttons.size(); ++i) {
        const bool go = i + 1 == L.buttons.size();
        d.buttons.push_back(button(L.buttons[i], d.request.buttons[i], go ? kGo : kOther,
                                   go ? kGoShadow : kOtherShadow, kWhite, L.buttonPx));
      }
    }
    SDL_Rect pr = Px(L.panel);
    if (d.panel.texture) SDL_RenderCopy(r, d.panel.texture, nullptr, &pr);
    // Only the top dialog gets input, so only it shows a pressed piece or a caret.
    const bool top = &d == open_.back().get();
    auto drawPiece = [&](Tex& t, const Rect& rect, bool pressed) {
      if (!t.texture) return;
      SDL_Rect at{static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)), t.w, t.h};
      // Pressed: sink onto the shadow and darken a little.
      if (pressed) at.y += static_cast<int>(std::lround(4 * u));
      const Uint8 m = pressed ? 215 : 255;
      // The colour modulation stays with a texture between frames, so the full 255 has to be set
      // again once the press ends.
      SDL_SetTextureColorMod(t.texture, m, m, m);
      SDL_RenderCopy(r, t.texture, nullptr, &at);
    };
    for (size_t i = 0; i < d.keys.size(); ++i)
      drawPiece(*d.keys[i], L.keys[i].rect, top && d.pressed == kKeyBase + static_cast<int>(i));
    for (size_t i = 0; i < d.buttons.size(); ++i)
      drawPiece(*d.buttons[i], L.buttons[i], top && d.pressed == static_cast<int>(i));

    if (d.request.prompt) {
      TTF_Font* f = Fonts::Open(kFont, L.fieldPx);
      // The composition follows the committed text in a single texture, which is rendered again
      // only when the joined string or the renderer changes.
      const std::string shown = d.field.text() + d.composition;
      if (d.typedFor != shown || !d.typed.fresh()) {
        d.typedFor = shown;
        d.typed.Reset();
        if (f && !shown.empty())
          d.typed.From(r, TTF_RenderUTF8_Blended(f, shown.c_str(), SDL_Color{kInk.r, kInk.g, kInk.b, 255}));
      }
      const int padX = static_cast<int>(std::lround(16 * u));
      const int room = static_cast<int>(L.field.width) - 2 * padX;
      const int fieldX = static_cast<int>(std::lround(L.field.x)) + padX;
      const int th = f ? TTF_FontHeight(f) : L.fieldPx;
      const int ty = static_cast<int>(std::lround(L.field.y + (L.field.height - th) / 2));
      int shownW = 0;
      if (d.typed.texture) {
        // A long entry shows its end, where the caret is.
        shownW = std::min(d.typed.w, room);
        // For text 500 px wide in 400 px of room, the copy starts 100 px into the texture, so the
        // newest characters stay visible.
        SDL_Rect src{d.typed.w - shownW, 0, shownW, d.typed.h};
        SDL_Rect dst{fieldX, ty, shownW, d.typed.h};
        SDL_SetTextureColorMod(d.typed.texture, 255, 255, 255);
        SDL_RenderCopy(r, d.typed.texture, &src, &dst);
      }
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, kInk.r, kInk.g, kInk.b, 255);
      if (!d.composition.empty()) {
        // The IME's text still being composed is underlined.
        const int compW = std::min(TextWidth(f, d.composition), shownW);
        // The composition is the tail of the shown text, so its underline is measured back from
        // the right end: 60 px of composition in 200 px shown starts at 140. Capping it at shownW
        // keeps the line inside the field.
        SDL_Rect line{fieldX + shownW - compW, ty + th, compW,
                      std::max(1, static_cast<int>(std::lround(2 * u)))};
        SDL_RenderFillRect(r, &line);
      }
      if (top) {
        SDL_Rect caret{fieldX + shownW + 1, ty + th / 8, std::max(2, static_cast<int>(std::lround(3 * u))),
                       th * 3 / 4};
        SDL_RenderFillRect(r, &caret);
      }
    }
  }
}

}  // namespace engine

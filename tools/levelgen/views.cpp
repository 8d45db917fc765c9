// The pictures as children see them: with each colour-vision deficiency, and
// on the smallest phone; and whether each difference stays in sight there.
#include <lcms2.h>

#include <algorithm>
#include <cmath>

#include "tools/levelgen/scene.h"
#include "tools/levelgen/verifier.h"

namespace levelgen {
namespace {

using Colour = std::array<double, 3>;

// CIEDE2000 distance that counts as clearly different. 1 is just noticeable
// between touching patches; the two pictures stand apart and a child compares
// them from memory, glance by glance, which takes several times that. 12 is
// well past the 5 to 6 at which designers call two swatches plainly different,
// yet a red that keeps its lightness and turns green under deuteranopia stays
// far below it.
constexpr double kSeenDeltaE = 12;
// "Most of" the changed region must be seen clearly.
constexpr double kSeenShare = 0.5;
// Below this a normal eye sees no change at all: the soft edge of an unchanged
// outline, rounding in the drawing.
constexpr double kChangedDeltaE = 2;
// A clear change of shape is a moved outline. Our ink line (L* 22) stands
// 35 or more in lightness alone from every fill (L* 57 and up), in every view;
// a colour change that fails the test above never comes near that. 25 leaves
// room for darker grounds and the phone's blur. Outlines and the lines inside
// a thing are a tenth or more of every shape change of ours.
constexpr double kOutlineLightness = 25;
constexpr double kOutlineShare = 0.08;

constexpr double kPhoneScale = static_cast<double>(kPhonePixelsPerUnit) / kPixelsPerUnit;

const std::array<double, 256>& DecodeTable() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

double DecodeOne(double v) {
  v = std::clamp(v, 0.0, 1.0);
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Colour Decode(art::Rgb c) { return {DecodeOne(c.r), DecodeOne(c.g), DecodeOne(c.b)}; }

Colour Decode(uint32_t px) {
  const auto& t = DecodeTable();
  return {t[(px >> 16) & 0xff], t[(px >> 8) & 0xff], t[px & 0xff]};
}

// Back to 8 bits, rounded as the sRGB curve would: the linear values halfway
// between neighbouring codes, found once.
uint32_t Encode(const Colour& linear) {
  static const std::array<double, 255> halfway = [] {
    std::array<double, 255> t{};
    for (int i = 0; i < 255; ++i) t[i] = DecodeOne((i + 0.5) / 255.0);
    return t;
  }();
  uint32_t out = 0;
  for (double v : linear)
    out = (out << 8) |
          static_cast<uint32_t>(std::upper_bound(halfway.begin(), halfway.end(), v) - halfway.begin());
  return out;
}

// Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

Colour Simulate(const Colour& c, View view) {
  const Matrix* m = view == View::kProtanopia     ? &kProtanopia
                    : view == View::kDeuteranopia ? &kDeuteranopia
                    : view == View::kTritanopia   ? &kTritanopia
                                                  : nullptr;
  if (!m) return c;
  Colour out{};
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp((*m)[i][0] * c[0] + (*m)[i][1] * c[1] + (*m)[i][2] * c[2], 0.0, 1.0);
  return out;
}

Colour LabOf(const Colour& c) {
  static const cmsCIEXYZ kD65{0.95047, 1.0, 1.08883};
  const cmsCIEXYZ xyz{0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2],
                      0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2],
                      0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]};
  cmsCIELab lab;
  cmsXYZ2Lab(&kD65, &lab, &xyz);
  return {lab.L, lab.a, lab.b};
}

double DeltaE(const Colour& a, const Colour& b) {
  const cmsCIELab x{a[0], a[1], a[2]}, y{b[0], b[1], b[2]};
  return cmsCIE2000DeltaE(&x, &y, 1, 1, 1);
}

}  // namespace

const char* ViewName(View view) {
  switch (view) {
    case View::kNormal:
      return "normal";
    case View::kProtanopia:
      return "protanopia";
    case View::kDeuteranopia:
      return "deuteranopia";
    case View::kTritanopia:
      return "tritanopia";
    case View::kPhone:
      return "phone";
  }
  return "normal";
}

double Lightness(art::Rgb c) { return LabOf(Decode(c))[0]; }

double SeenDistance(art::Rgb a, art::Rgb b, View view) {
  return DeltaE(LabOf(Simulate(Decode(a), view)), LabOf(Simulate(Decode(b), view)));
}

bool SeenChange::Passes() const { return clearShare >= kSeenShare || outlineShare >= kOutlineShare; }

PairViews::Pixels PairViews::Read(const art::Surface& s) {
  Pixels out{s.Width(), s.Height(), std::vector<uint32_t>(static_cast<size_t>(s.Width()) * s.Height())};
  if (!s.Valid()) return out;
  cairo_surface_flush(s.Raw());
  const unsigned char* data = cairo_image_surface_get_data(s.Raw());
  const int stride = cairo_image_surface_get_stride(s.Raw());
  for (int y = 0; y < s.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < s.Width(); ++x) out.px[static_cast<size_t>(y) * s.Width() + x] = row[x] & 0xffffff;
  }
  return out;
}

// The picture over the phone's pixels, each the area-weighted mean of the
// source pixels it covers, mixed in linear light as the screen's light mixes
// in the eye, and back to the 8 bits a screen shows. The renderer samples the
// nearest pixel today, which drops one row and column in six but never two
// side by side; every line we draw is wider than two pixels, so the mean is
// the stricter test, and it stays right when filtering is switched on.
// Only the phone pixels of `part` are made: differences are all that is looked at.
PairViews::Pixels PairViews::OnPhone(const Pixels& in, const BoxPx& part) {
  const int w = PhoneSize(in.w), h = PhoneSize(in.h);
  const int x0 = std::clamp(part.x, 0, w), y0 = std::clamp(part.y, 0, h);
  const int x1 = std::clamp(part.x + part.w, x0, w), y1 = std::clamp(part.y + part.h, y0, h);
  struct Tap {
    int from = 0;
    std::vector<double> weight;
  };
  const auto tap = [](int i, int src, int dst) {
    const double step = static_cast<double>(src) / dst;
    const double a = i * step, b = std::min<double>(src, (i + 1) * step);
    Tap t;
    t.from = static_cast<int>(a);
    for (int k = t.from; k < src && k < b; ++k)
      t.weight.push_back((std::min<double>(b, k + 1) - std::max<double>(a, k)) / (b - a));
    return t;
  };
  std::vector<Tap> tx;
  for (int x = x0; x < x1; ++x) tx.push_back(tap(x, in.w, w));
  Pixels out{x1 - x0, y1 - y0, std::vector<uint32_t>(static_cast<size_t>(x1 - x0) * (y1 - y0))};
  for (int y = y0; y < y1; ++y) {
    const Tap ty = tap(y, in.h, h);
    for (int x = x0; x < x1; ++x) {
      const Tap& t = tx[x - x0];
      Colour o{};
      for (size_t j = 0; j < ty.weight.size(); ++j) {
        const uint32_t* row = &in.px[static_cast<size_t>(ty.from + j) * in.w + t.from];
        for (size_t k = 0; k < t.weight.size(); ++k) {
          const Colour c = Decode(row[k]);
          const double wt = ty.weight[j] * t.weight[k];
          for (int i = 0; i < 3; ++i) o[i] += wt * c[i];
        }
      }
      out.px[static_cast<size_t>(y - y0) * out.w + (x - x0)] = Encode(o);
    }
  }
  return out;
}

int PairViews::PhoneSize(int sourcePx) {
  return std::max(1, static_cast<int>(std::lround(sourcePx * kPhoneScale)));
}

PairViews::PairViews(const art::Surface& left, const art::Surface& right)
    : left_(Read(left)), right_(Read(right)) {}

const std::array<double, 3>& PairViews::LabIn(uint32_t pixel, View view) {
  auto& cache = lab_[static_cast<size_t>(view)];
  auto it = cache.find(pixel);
  if (it == cache.end()) it = cache.emplace(pixel, LabOf(Simulate(Decode(pixel), view))).first;
  return it->second;
}

SeenChange PairViews::See(const BoxPx& box, View view) {
  if (left_.w != right_.w || left_.h != right_.h || left_.w == 0) return {};
  const Pixels* a = &left_;
  const Pixels* b = &right_;
  BoxPx r = box;
  Pixels phoneA, phoneB;
  if (view == View::kPhone) {
    // The phone's pixels that the box touches.
    const double sx = static_cast<double>(PhoneSize(left_.w)) / left_.w;
    const double sy = static_cast<double>(PhoneSize(left_.h)) / left_.h;
    const int x = static_cast<int>(std::floor(box.x * sx)), y = static_cast<int>(std::floor(box.y * sy));
    const BoxPx touched{x, y, static_cast<int>(std::ceil((box.x + box.w) * sx)) - x,
                        static_cast<int>(std::ceil((box.y + box.h) * sy)) - y};
    phoneA = OnPhone(left_, touched);
    phoneB = OnPhone(right_, touched);
    a = &phoneA;
    b = &phoneB;
    r = {0, 0, phoneA.w, phoneA.h};
  }
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = std::min(a->w, r.x + r.w), y1 = std::min(a->h, r.y + r.h);
  // Bit 0: changed at all; 1: clearly different; 2: an outline's lightness step.
  auto& judged = judged_[static_cast<size_t>(view)];
  long changed = 0, clear = 0, outline = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t pa = a->px[static_cast<size_t>(y) * a->w + x],
                     pb = b->px[static_cast<size_t>(y) * b->w + x];
      if (pa == pb) continue;
      const uint64_t key = (uint64_t{pa} << 32) | pb;
      auto it = judged.find(key);
      if (it == judged.end()) {
        uint8_t bits = 0;
        if (DeltaE(LabIn(pa, View::kNormal), LabIn(pb, View::kNormal)) >= kChangedDeltaE) {
          const auto& la = LabIn(pa, view);
          const auto& lb = LabIn(pb, view);
          bits = 1 | (DeltaE(la, lb) >= kSeenDeltaE ? 2 : 0) |
                 (std::abs(la[0] - lb[0]) >= kOutlineLightness ? 4 : 0);
        }
        it = judged.emplace(key, bits).first;
      }
      changed += it->second & 1;
      clear += (it->second >> 1) & 1;
      outline += (it->second >> 2) & 1;
    }
  }
  if (changed == 0) return {};
  return {static_cast<double>(clear) / changed, static_cast<double>(outline) / changed};
}

art::Surface SeeAs(const art::Surface& picture, View view) {
  PairViews views(picture, picture);
  const std::vector<uint32_t> px = views.Shown(view);
  const bool phone = view == View::kPhone;
  const int w = phone ? PairViews::PhoneSize(picture.Width()) : picture.Width();
  const int h = phone ? PairViews::PhoneSize(picture.Height()) : picture.Height();
  art::Surface out(w, h);
  cairo_surface_flush(out.Raw());
  unsigned char* data = cairo_image_surface_get_data(out.Raw());
  const int stride = cairo_image_surface_get_stride(out.Raw());
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) row[x] = 0xff000000u | px[static_cast<size_t>(y) * w + x];
  }
  cairo_surface_mark_dirty(out.Raw());
  return out;
}

std::vector<uint32_t> PairViews::Shown(View view) const {
  if (view == View::kPhone) return OnPhone(left_, {0, 0, PhoneSize(left_.w), PhoneSize(left_.h)}).px;
  std::vector<uint32_t> out(left_.px.size());
  std::unordered_map<uint32_t, uint32_t> seen;
  for (size_t i = 0; i < out.size(); ++i) {
    auto it = seen.find(left_.px[i]);
    if (it == seen.end()) it = seen.emplace(left_.px[i], Encode(Simulate(Decode(left_.px[i]), view))).first;
    out[i] = it->second;
  }
  return out;
}

}  // namespace levelgen

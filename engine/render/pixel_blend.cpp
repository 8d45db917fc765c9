/*
 * Blends one colour at a fixed alpha over a rectangle of src and writes the result to dst. Apply
 * works out a 16-bit share for each byte of a pixel once, then runs every row through the same
 * integer formula, 16 bytes at a time with SSE2 and the rest singly. Both paths must give equal
 * results, or the last pixels of a row would differ from the others.
 */
#include "engine/render/pixel_blend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

bool ByteMask(Uint32 mask) {
  return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
}

// Expects a mask ByteMask accepts. 0xFF0000 takes two shifts and gives 2, which is the byte's
// place in memory on a little-endian machine.
int ByteOf(Uint32 mask) {
  int k = 0;
  while (mask > 0xFFu) {
    mask >>= 8;
    ++k;
  }
  return k;
}

}  // namespace

// The alpha mask is not tested, so formats with an unused fourth byte pass too.
bool PixelBlend::Supports(const SDL_Surface* s) {
  if (!s || !s->format || s->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat& f = *s->format;
  return ByteMask(f.Rmask) && ByteMask(f.Gmask) && ByteMask(f.Bmask) && f.Rmask != f.Gmask &&
         f.Gmask != f.Bmask && f.Rmask != f.Bmask;
}

// src is read with dst's byte layout, so both need the same format. Pixels outside the clipped
// rectangle are not written.
void PixelBlend::Apply(const SDL_Surface* src, SDL_Surface* dst, const SDL_Rect& rect) const {
  if (!src || !dst || !Supports(dst) || src->w != dst->w || src->h != dst->h) return;
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.w, dst->w), y1 = std::min(rect.y + rect.h, dst->h);
  if (x1 <= x0 || y1 <= y0) return;
  // a over 256 so that the lanes shift instead of divide; 255 becomes 256.
  const int a256 = a + (a >> 7);
  // The two weights add up to 256: an a of 128 gives 129 and keep 127, 255 gives keep 0 and the
  // pure colour, and 0 leaves the bytes as they were.
  const uint16_t keep = static_cast<uint16_t>(256 - a256);
  // Per byte of a pixel in memory order: the colour's share, the alpha byte
  // (or the unused one) lifted to opaque as SDL's blend does.
  uint16_t add[4];
  // All four start as the opaque share; the three colour bytes are then overwritten, leaving it in
  // the fourth.
  for (int k = 0; k < 4; ++k) add[k] = static_cast<uint16_t>(255 * a256);
  const SDL_PixelFormat& f = *dst->format;
  add[ByteOf(f.Rmask)] = static_cast<uint16_t>(r * a256);
  add[ByteOf(f.Gmask)] = static_cast<uint16_t>(g * a256);
  add[ByteOf(f.Bmask)] = static_cast<uint16_t>(b * a256);
  const int bytes = (x1 - x0) * 4;
  for (int y = y0; y < y1; ++y) {
    const auto* in = static_cast<const uint8_t*>(src->pixels) + y * src->pitch + x0 * 4;
    auto* out = static_cast<uint8_t*>(dst->pixels) + y * dst->pitch + x0 * 4;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Shares above 32767 turn negative as short, but the low 16 bits that multiply and add work on
    // are the same.
    const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i c =
        _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]), static_cast<short>(add[2]),
                       static_cast<short>(add[3]), static_cast<short>(add[0]), static_cast<short>(add[1]),
                       static_cast<short>(add[2]), static_cast<short>(add[3]));
    // Five pixels are 20 bytes: one pass here, and i stays at 16 for the byte loop to do the last
    // four.
    for (; i + 16 <= bytes; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      __m128i lo = _mm_unpacklo_epi8(v, zero);
      __m128i hi = _mm_unpackhi_epi8(v, zero);
      // The shift must be the logical one, since sums reach 65280 and an arithmetic shift would
      // smear the top bit.
      lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, k), c), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, k), c), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Lanes of 16 bits: byte * keep + share stays within 255 * 256.
    for (; i < bytes; ++i) out[i] = static_cast<uint8_t>((in[i] * keep + add[i & 3]) >> 8);
  }
}

}  // namespace engine

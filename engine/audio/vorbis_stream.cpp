/*
 * Decodes an Ogg Vorbis file packet by packet and converts it to the caller's format, rate and
 * channel count. Decode feeds the SDL converter, and samples leave it in one of three ways: Fill
 * writes straight to a buffer, ReadToEnd collects the whole file, and Pump fills a ring that Read
 * empties from another thread. All three draw on the same decoder, converter and ended_ flag, so a
 * stream should be used in one way only. The ring is lock-free and relies on there being one
 * thread in Pump and one in Read.
 */
#include "engine/audio/vorbis_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/os/file_access.h"

namespace engine {
namespace {

// One decoder call's worth: about 23 ms of mono at 44.1 kHz.
constexpr int kPacketBytes = 4096;

// The decoder reads through an SDL stream, which also opens files inside the
// Android package.
size_t ReadRw(void* out, size_t size, size_t count, void* rw) {
  return SDL_RWread(static_cast<SDL_RWops*>(rw), out, size, count);
}
// vorbisfile expects 0 for success, as from fseek, while SDL returns the new position.
int SeekRw(void* rw, ogg_int64_t offset, int whence) {
  const int from = whence == SEEK_CUR ? RW_SEEK_CUR : whence == SEEK_END ? RW_SEEK_END : RW_SEEK_SET;
  return SDL_RWseek(static_cast<SDL_RWops*>(rw), offset, from) < 0 ? -1 : 0;
}
int CloseRw(void* rw) { return SDL_RWclose(static_cast<SDL_RWops*>(rw)); }
long TellRw(void* rw) { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(rw))); }

}  // namespace

// Once opened, the decoder owns the SDL stream and ov_clear closes it through CloseRw; `open`
// keeps the destructor from clearing a decoder that never opened.
struct VorbisStream::File {
  OggVorbis_File vf{};
  bool open = false;
  ~File() {
    if (open) ov_clear(&vf);
  }
  // False when the file cannot be opened or is no Ogg Vorbis file.
  bool Open(const std::string& path) {
    SDL_RWops* rw = FileAccess::OpenRead(path);
    if (rw == nullptr) return false;
    const ov_callbacks callbacks{&ReadRw, &SeekRw, &CloseRw, &TellRw};
    if (ov_open_callbacks(rw, &vf, nullptr, 0, callbacks) != 0) {
      // On failure the decoder leaves the stream to its opener.
      SDL_RWclose(rw);
      return false;
    }
    open = true;
    return true;
  }
};

std::optional<VorbisStream::Info> VorbisStream::Probe(const std::string& path) {
  File f;
  if (!f.Open(path)) return std::nullopt;
  const vorbis_info* vi = ov_info(&f.vf, -1);
  const ogg_int64_t frames = ov_pcm_total(&f.vf, -1);
  if (!vi || vi->channels <= 0 || vi->rate <= 0 || frames <= 0) return std::nullopt;
  Info info;
  info.rate = static_cast<int>(vi->rate);
  info.channels = vi->channels;
  info.frames = frames;
  info.seconds = static_cast<double>(frames) / static_cast<double>(vi->rate);
  return info;
}

Result<std::unique_ptr<VorbisStream>> VorbisStream::Open(const std::string& path, int rate,
                                                         SDL_AudioFormat format, int channels, bool loop) {
  std::unique_ptr<VorbisStream> s(new VorbisStream());
  s->file_ = std::make_unique<File>();
  if (!s->file_->Open(path)) return Status::Error("not an Ogg Vorbis file");
  const vorbis_info* vi = ov_info(&s->file_->vf, -1);
  // Vorbis allows up to 255 channels; the converter takes what SDL can mix.
  if (!vi || vi->channels <= 0 || vi->channels > 8 || vi->rate <= 0 || vi->rate > 384000)
    return Status::Error("unsupported channel count or rate");
  // The converter is set up for this layout for good; Decode compares each section with it.
  s->sourceChannels_ = vi->channels;
  s->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(vi->channels), static_cast<int>(vi->rate),
                                   format, static_cast<Uint8>(channels), rate);
  if (!s->convert_) return Status::Error(SDL_GetError());
  s->loop_ = loop;
  s->packet_.resize(kPacketBytes);
  return s;
}

VorbisStream::~VorbisStream() {
  if (convert_) SDL_FreeAudioStream(convert_);
}

// Puts one packet into the converter; false means no more will come and the caller should flush.
bool VorbisStream::Decode() {
  bool rewound = false;
  for (;;) {
    int section = 0;
    // Asks for signed 16-bit samples in the machine's byte order, which is the AUDIO_S16SYS the
    // converter was created with.
    const long n = ov_read(&file_->vf, packet_.data(), static_cast<int>(packet_.size()),
                           SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
    if (n == OV_HOLE) continue;  // a gap in the data: what follows still plays
    const vorbis_info* vi = n > 0 ? ov_info(&file_->vf, section) : nullptr;
    if (n > 0 && vi && vi->channels == sourceChannels_) {
      SDL_AudioStreamPut(convert_, packet_.data(), static_cast<int>(n));
      return true;
    }
    // The end, a read error, or a chained part in another layout: a loop
    // starts over (the converter keeps its state, so the seam is sample-exact),
    // once per call so a file that decodes to nothing cannot spin here.
    if (loop_ && !rewound && ov_pcm_seek(&file_->vf, 0) == 0) {
      rewound = true;
      loops_.fetch_add(1, std::memory_order_acq_rel);
      continue;
    }
    return false;
  }
}

void VorbisStream::Fill(uint8_t* out, int bytes) {
  int have = 0;
  while (have < bytes) {
    const int got = SDL_AudioStreamGet(convert_, out + have, bytes - have);
    if (got > 0) {
      have += got;
      continue;
    }
    // Tested after the converter has run dry, so the samples released by the flush are taken on
    // one more pass before the loop ends.
    if (ended_) break;
    if (!Decode()) {
      // The converter holds back a few samples for its filter; let them out.
      SDL_AudioStreamFlush(convert_);
      ended_ = true;
    }
  }
  if (have < bytes) std::memset(out + have, 0, static_cast<size_t>(bytes - have));
  if (ended_ && SDL_AudioStreamAvailable(convert_) == 0) finished_.store(true, std::memory_order_release);
}

// Moves the decoder only: what the converter or the ring already holds still comes out first, so
// seek before decoding. At 48000 Hz with 96000 frames, 2.5 s is frame 120000, which becomes 24000
// in a loop and the last frame, 95999, otherwise.
bool VorbisStream::Seek(double seconds) {
  const vorbis_info* vi = ov_info(&file_->vf, -1);
  const ogg_int64_t total = ov_pcm_total(&file_->vf, -1);
  if (!vi || total <= 0 || !std::isfinite(seconds) || seconds < 0) return false;
  auto frame = static_cast<ogg_int64_t>(seconds * static_cast<double>(vi->rate));
  if (loop_) frame %= total;
  if (frame >= total) frame = total - 1;
  return ov_pcm_seek(&file_->vf, frame) == 0;
}

size_t VorbisStream::Pump() {
  if (const int ms = pumpDelayMs_.load(std::memory_order_acquire); ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  // Read touches the ring only once written_ has moved, so it cannot meet the buffer before it is
  // allocated.
  if (ring_.empty()) ring_.assign(kRingBytes, 0);
  size_t added = 0;
  for (;;) {
    // Both counters only grow; their difference is the bytes held and the remainder is the place
    // in the ring. In a 16-byte ring with 28 written and 20 read, 8 bytes are free at offset 12: 4
    // go in there and 4 at offset 0 on the next pass.
    const size_t w = written_.load(std::memory_order_relaxed);
    const size_t space = ring_.size() - (w - read_.load(std::memory_order_acquire));
    if (space < 4) break;
    const size_t at = w % ring_.size();
    // Whole frames only, and not past the ring's end: the rest goes in next time round.
    const size_t room = std::min(space, ring_.size() - at) & ~static_cast<size_t>(3);
    const int got = SDL_AudioStreamGet(convert_, ring_.data() + at, static_cast<int>(room));
    if (got > 0) {
      // Stored after the samples are in place; the release pairs with the acquire in Read, which
      // then sees them complete.
      written_.store(w + static_cast<size_t>(got), std::memory_order_release);
      added += static_cast<size_t>(got);
      continue;
    }
    if (ended_) {
      // Set only when the flushed converter is empty. If the ring fills up first, a later call
      // gets here.
      endedInRing_.store(true, std::memory_order_release);
      break;
    }
    if (!Decode()) {
      SDL_AudioStreamFlush(convert_);
      ended_ = true;
    }
  }
  return added;
}

// An ended stream counts as full because there is nothing left to pump. So does a ring not yet
// allocated, so the first Pump must not wait for this to turn false.
bool VorbisStream::ringFull() const {
  if (endedInRing_.load(std::memory_order_acquire)) return true;
  return ring_.size() - (written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire)) <
         4096;
}

// Returns what the ring has, which may be less than asked; the rest of `out` is left untouched.
int VorbisStream::Read(uint8_t* out, int bytes) {
  const size_t r = read_.load(std::memory_order_relaxed);
  const size_t have = written_.load(std::memory_order_acquire) - r;
  const size_t n = std::min(have, static_cast<size_t>(std::max(bytes, 0)));
  if (n > 0) {
    const size_t at = r % ring_.size();
    const size_t first = std::min(n, ring_.size() - at);
    std::memcpy(out, ring_.data() + at, first);
    std::memcpy(out + first, ring_.data(), n - first);
    read_.store(r + n, std::memory_order_release);
  }
  // written_ is loaded again after the end flag: Pump may have added its last bytes and set the
  // flag since `have` was taken, and those must still be played.
  if (n == have && endedInRing_.load(std::memory_order_acquire) &&
      written_.load(std::memory_order_acquire) == r + n)
    finished_.store(true, std::memory_order_release);
  return static_cast<int>(n);
}

Result<std::vector<uint8_t>> VorbisStream::ReadToEnd() {
  // Decode rewinds a loop instead of reporting an end, so the loop below would not stop.
  if (loop_) return Status::Error("a looping stream has no end");
  std::vector<uint8_t> out;
  auto drain = [&] {
    const int n = SDL_AudioStreamAvailable(convert_);
    if (n <= 0) return;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n));
    const int got = SDL_AudioStreamGet(convert_, out.data() + at, n);
    out.resize(at + static_cast<size_t>(std::max(got, 0)));
  };
  while (!ended_) {
    drain();
    if (!Decode()) {
      SDL_AudioStreamFlush(convert_);
      ended_ = true;
    }
  }
  // Takes the tail that the flush released.
  drain();
  finished_.store(true, std::memory_order_release);
  if (out.empty()) return Status::Error("no samples");
  return out;
}

}  // namespace engine

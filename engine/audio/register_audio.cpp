/*
 * Passes the registry on to AudioSource, whose Register does the work.
 */
#include "engine/audio/register_audio.h"

#include "engine/audio/audio_source.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) { AudioSource::Register(r); }

}  // namespace engine

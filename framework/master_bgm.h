// The screens' music lookup through the master Bgms table.
#pragma once

#include <string>

#include "engine/media/audio_clip.h"
#include "engine/task/task.h"

namespace core {

// The clip of a music track by name: the address of the first master Bgm row whose file is
// the name (null for a row without an address); without a row (or before the master sync),
// "Bgm/" + name + ".wav". The clip comes out of the counting and belongs to the caller.
engine::Task<engine::media::AudioClipPtr> LoadMasterBgmAudioClip(std::string name, bool showError);

// Installs LoadMasterBgmAudioClip as AudioHooks' loadBgmAudioClip.
void InstallMasterBgmLookup();

}  // namespace core

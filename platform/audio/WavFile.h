#pragma once
// 16-bit PCM WAV files, mono or stereo: the music cache and the listening tool write them, any player
// reads them. Reading takes back only what Write produces (PCM, 16 bits, one or two channels).
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"

namespace WavFile {

// False (with `error` set) when the file cannot be written. Samples are clamped to [-1, 1].
bool Write(const std::filesystem::path& path, const AudioClip& clip, std::string& error);
// Null (with `error` set) when the file is missing, short or not of the form above; the clip is named
// `name`.
ClipRef Read(const std::filesystem::path& path, const std::string& name, std::string& error);

}  // namespace WavFile

/*
 * Converts clips to and from a WAV file with a fixed 44-byte header followed by little-endian
 * 16-bit samples. Write builds the whole file in memory and stores it in one go; Read loads the
 * whole file and looks for each field at the offset where Write puts it, so the two must change
 * together. Both scale by 32767, so full scale comes back as exactly 1 or -1.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include <fmt/format.h>

namespace WavFile {
namespace {

// Bytes are split by hand, low one first, so the file is the same on any host: 0x1234 is stored as
// 34 12.
void Put16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}
uint16_t Get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool Write(const std::filesystem::path& path, const AudioClip& clip, std::string& error) {
    const uint16_t channels = static_cast<uint16_t>(clip.channels());
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate());
    // The sample count covers all channels: one second of stereo at 48000 Hz is 96000 samples, or
    // 192000 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples().size() * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes, hence 36 rather than 44.
    Put32(bytes, 36 + dataBytes);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, channels);
    Put32(bytes, rate);
    // Bytes per second, then bytes per frame: 192000 and 4 for stereo at 48000 Hz.
    Put32(bytes, rate * channels * 2);
    Put16(bytes, static_cast<uint16_t>(channels * 2));
    Put16(bytes, 16);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    Put32(bytes, dataBytes);
    for (float s : clip.samples()) {
        // NaN passes through clamp and has no meaningful integer value, so non-finite samples are
        // written as silence.
        const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        Put16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush pushes buffered bytes out now, so a failure at that point is still reported.
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        error = fmt::format("{} cannot be written", path.string());
        return false;
    }
    return true;
}

ClipRef Read(const std::filesystem::path& path, const std::string& name, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{} cannot be opened", path.string());
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bad = [&](const char* why) {
        error = fmt::format("{}: {}", path.string(), why);
        return nullptr;
    };
    // The size test comes first because it makes every header offset used below readable.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return bad("not a WAV file");
    const unsigned char* p = bytes.data();
    // The format block must be exactly 16 bytes long; extended headers are refused, since they
    // would shift the data.
    if (std::memcmp(p + 12, "fmt ", 4) != 0 || Get32(p + 16) != 16 || Get16(p + 20) != 1 ||
        Get16(p + 34) != 16)
        return bad("not 16-bit PCM");
    const int channels = Get16(p + 22);
    const int rate = static_cast<int>(Get32(p + 24));
    // A rate too large for int turns negative in the cast and fails the lower bound.
    if ((channels != 1 && channels != 2) || rate < 8000 || rate > 192000)
        return bad("unexpected channels or rate");
    if (std::memcmp(p + 36, "data", 4) != 0) return bad("no data chunk where expected");
    const uint32_t dataBytes = Get32(p + 40);
    // The data must hold whole frames and fit in the file; bytes after it are ignored.
    if (dataBytes % (2u * static_cast<uint32_t>(channels)) != 0 || bytes.size() - 44 < dataBytes)
        return bad("the data is cut short");
    std::vector<float> samples(dataBytes / 2);
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = static_cast<float>(static_cast<int16_t>(Get16(p + 44 + 2 * k))) / 32767.0f;
    return std::make_shared<AudioClip>(name, rate, std::move(samples), channels);
}

}  // namespace WavFile

// brawnix-listen: renders every music loop and every sound effect of the game to WAV files and prints how
// long and how loud each is, so a change to a recipe or a score can be heard and measured without
// playing. Music comes from the sound font (and, listed apart, from the recipe stand-ins); effects from
// their recipes, one file per clip variant, and a name that plays several items at once also as the mix of
// their first clips at their item volumes. Finally a burst of 20 simultaneous punches goes through the
// game's mixer to show the master limiter at work.
//
//   brawnix-listen [--out DIR] [--only TEXT] [--no-music] [--soundfont FILE] [--sounds DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/sounds/AudioListFile.h"
#include "content/sounds/GameMusic.h"
#include "content/sounds/GameSounds.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/MusicRenderer.h"
#include "platform/audio/SoundFontSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/runtime/Log.h"

namespace {

struct Figures {
    double seconds = 0.0;
    double peakDb = -INFINITY;
    double rmsDb = -INFINITY;
};

double Db(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -INFINITY;
}

Figures Measure(const AudioClip& clip) {
    double peak = 0.0, energy = 0.0;
    for (float s : clip.samples()) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
        energy += static_cast<double>(s) * s;
    }
    const double rms =
        clip.samples().empty() ? 0.0 : std::sqrt(energy / static_cast<double>(clip.samples().size()));
    return {clip.length(), Db(peak), Db(rms)};
}

std::string FileName(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return text;
}

class Table {
public:
    explicit Table(std::filesystem::path out) : folder(std::move(out)) {}

    void Row(const std::string& kind, const std::string& item, const AudioClip& clip,
             const std::string& file) {
        std::string error;
        if (!WavFile::Write(folder / (file + ".wav"), clip, error))
            std::fprintf(stderr, "brawnix-listen: %s\n", error.c_str());
        const Figures f = Measure(clip);
        std::printf("| %-8s | %-18s | %-24s | %7.2f | %7.1f | %7.1f |%s\n", kind.c_str(), item.c_str(),
                    file.c_str(), f.seconds, f.peakDb, f.rmsDb, f.peakDb >= -0.1 ? " CLIPS" : "");
        worstPeak = std::max(worstPeak, f.peakDb);
    }
    double worstPeak = -INFINITY;

private:
    std::filesystem::path folder;
};

// The clips mixed as they would sound started together, each at its gain; mono unless one is stereo.
ClipRef MixTogether(const std::string& name, const std::vector<std::pair<ClipRef, float>>& parts) {
    int rate = 48000, channels = 1, frames = 0;
    for (const auto& [clip, gain] : parts) {
        rate = clip->sampleRate();
        channels = std::max(channels, clip->channels());
        frames = std::max(frames, clip->frames());
    }
    std::vector<float> out(static_cast<size_t>(frames * channels), 0.0f);
    for (const auto& [clip, gain] : parts) {
        for (int i = 0; i < clip->frames(); ++i) {
            for (int c = 0; c < channels; ++c) {
                const int from = clip->channels() == 1 ? i : 2 * i + c;
                out[static_cast<size_t>(i * channels + c)] +=
                    gain * clip->samples()[static_cast<size_t>(from)];
            }
        }
    }
    return std::make_shared<AudioClip>(name, rate, std::move(out), channels);
}

// 20 punches started in the same instant, through the game's mixer and its master limiter.
ClipRef PunchBurst(const std::vector<AudioItem>& items) {
    AudioMixer mixer(48000);
    int started = 0;
    for (int round = 0; started < 20; ++round) {
        bool any = false;
        for (const AudioItem& item : items) {
            if (item.name != "Punch" || item.clip.empty()) continue;
            any = true;
            VoiceParams p;
            p.left = p.right = item.volume * 0.9f;  // the default effects setting
            mixer.Start(item.clip[static_cast<size_t>(round) % item.clip.size()], p);
            if (++started == 20) break;
        }
        if (!any) return nullptr;
    }
    std::vector<float> out(2 * 48000, 0.0f);
    mixer.Mix(out.data(), 48000);
    return std::make_shared<AudioClip>("burst", 48000, std::move(out), 2);
}

int Usage() {
    std::fputs(
        "usage: brawnix-listen [--out DIR] [--only TEXT] [--no-music] [--soundfont FILE] [--sounds DIR]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "listen";
    std::filesystem::path font = SoundFontSynth::kDefaultSoundFont;
    std::filesystem::path sounds = GameSounds::Folder();
    std::string only;
    bool music = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--out" && (v = value())) {
            out = v;
        } else if (arg == "--only" && (v = value())) {
            only = v;
        } else if (arg == "--soundfont" && (v = value())) {
            font = v;
        } else if (arg == "--sounds" && (v = value())) {
            sounds = v;
        } else if (arg == "--no-music") {
            music = false;
        } else {
            return Usage();
        }
    }
    if (sounds.empty()) {
        std::fputs("brawnix-listen: the sound recipes are not installed; pass --sounds DIR\n", stderr);
        return 1;
    }
    Log::SetConsoleLevel(LogLevel::Warning);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    ClipLibrary library;
    for (const char* file : {"effects.json", "music.json"})
        library.LoadFile(sounds / file);
    const std::vector<AudioItem> items = AudioListFile::Load(sounds / "AudioList.json", library);
    auto wanted = [&](const std::string& name) {
        return only.empty() || name.find(only) != std::string::npos;
    };

    Table table(out);
    std::puts("| kind     | item               | file                     | seconds | peak dB |  RMS dB |");
    std::puts("|----------|--------------------|--------------------------|---------|---------|---------|");
    if (music) {
        std::vector<MusicJob> jobs = GameMusic::ReadScores(sounds / "scores");
        std::map<std::string, std::string> itemOf;  // clip name -> music item name
        for (const AudioItem& item : items)
            if (item.loop && !item.clip.empty()) itemOf[item.clip.front()->name()] = item.name;
        for (const MusicJob& job : jobs) {
            const std::string item = itemOf.count(job.score.name) ? itemOf[job.score.name] : job.score.name;
            if (!wanted(item) && !wanted(job.score.name)) continue;
            SoundFontSynth::Result r = SoundFontSynth::Render(job.score, font, library.sampleRate());
            if (!r.clip) {
                std::fprintf(stderr, "brawnix-listen: %s: %s\n", job.score.name.c_str(), r.error.c_str());
                continue;
            }
            table.Row("music", item, *r.clip, job.score.name);
            if (ClipRef standIn = library.Find(job.score.name))
                table.Row("stand-in", item, *standIn, job.score.name + "-recipe");
        }
    }
    std::set<std::string> musicClips;
    for (const MusicJob& job : GameMusic::ReadScores(sounds / "scores"))
        musicClips.insert(job.score.name);
    std::map<std::string, int> seen;
    for (const AudioItem& item : items) {
        if (!item.clip.empty() && musicClips.count(item.clip.front()->name())) continue;  // listed above
        if (!wanted(item.name)) continue;
        for (const ClipRef& clip : item.clip)
            table.Row("effect", item.name, *clip, clip->name());
        ++seen[item.name];
    }
    for (const auto& [name, count] : seen) {
        if (count < 2) continue;
        std::vector<std::pair<ClipRef, float>> parts;
        for (const AudioItem& item : items)
            if (item.name == name && !item.clip.empty()) parts.emplace_back(item.clip.front(), item.volume);
        table.Row("layered", name, *MixTogether(name, parts), FileName(name) + "-layered");
    }
    if (wanted("Punch"))
        if (ClipRef burst = PunchBurst(items)) table.Row("mix", "20 x Punch", *burst, "punch-burst");
    std::printf("\n%s: loudest peak %.1f dBFS\n", out.string().c_str(), table.worstPeak);
    return 0;
}

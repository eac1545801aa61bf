/*
 * Chooses whether the music is rendered from a sound font and, if so, starts that work. Start goes
 * through its conditions in turn (rendering wanted, a sounds folder, a font file, at least one
 * usable score) and returns early at the first that fails, leaving the recipe loops to play.
 * ReadScores supplies the jobs, which are then moved into the world's MusicRenderer.
 */
#include "content/sounds/GameMusic.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ScoreJson.h"
#include "platform/audio/SoundFontSynth.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace GameMusic {

namespace {
// Each renders to the recipe clip of the same name that the sound list's music items play.
constexpr const char* kScores[] = {"BGMHub.json", "BGMArena.json", "BGMCrowd.json"};
}  // namespace

std::vector<MusicJob> ReadScores(const std::filesystem::path& folder) {
    std::vector<MusicJob> jobs;
    for (const char* file : kScores) {
        const std::filesystem::path path = folder / file;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Log::Error("[audio] {}: cannot be read; that music plays from the recipe synthesiser",
                       path.string());
            // Only this score is skipped; the others still become jobs.
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<DataError> errors;
        std::optional<MusicScore> score = ScoreJson::Parse(text.str(), path.string(), errors);
        for (const DataError& e : errors)
            Log::Error("[audio] {}", e.Text());
        // Errors and a score are handled apart: the errors are logged in either case, and a job is
        // made whenever Parse returned a score.
        if (score) jobs.push_back({std::move(*score), text.str()});
    }
    return jobs;
}

void Start(World& world, const Options& options, const std::filesystem::path& soundsFolder) {
    if (!options.render) {
        Log::Debug("[audio] music from the recipe synthesiser (nobody listens to this run)");
        return;
    }
    if (soundsFolder.empty()) return;  // GameSounds says the recipes are missing
    const std::filesystem::path font =
        options.soundFont.empty() ? SoundFontSynth::kDefaultSoundFont : options.soundFont;
    // With an error code the file check returns false on a failure instead of throwing, so an
    // unreadable path ends in the warning as well.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(font, ec)) {
        Log::Warning(
            "[audio] no General MIDI sound font at {} (Debian package timgm6mb-soundfont); the music plays "
            "from the recipe synthesiser instead",
            font.string());
        return;
    }
    std::vector<MusicJob> jobs = ReadScores(soundsFolder / "scores");
    if (jobs.empty()) return;
    Log::Debug("[audio] rendering {} music loops with {} in the background", jobs.size(), font.string());
    MusicRenderer::Options render;
    render.soundFont = font;
    render.cacheFolder = options.cacheFolder;
    // Taken from the clip library, so the loops are rendered at the rate it works with.
    render.sampleRate = AudioSystem::Of(world).clips().sampleRate();
    MusicRenderer::Of(world).Start(std::move(jobs), render);
}

}  // namespace GameMusic

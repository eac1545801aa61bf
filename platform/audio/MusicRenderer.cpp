/*
 * Turns queued scores into clips on one worker thread and hands them to the world in LateStep.
 * Start fills `queue` and Work takes jobs from its front; Run, called with no lock held, reads a
 * matching cache file or else renders the score and stores the result. Each outcome goes both to
 * `history`, which keeps it, and to `finished`, which LateStep empties. `mutex` guards the queue,
 * both lists and `working`; `cancel` is atomic because the destructor sets it without the lock
 * while a render may be using it.
 */
#include "platform/audio/MusicRenderer.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundFontSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

// Bumped when rendering changes in a way the inputs do not show, so old cache files are not reused.
constexpr const char* kRenderVersion = "score-render 1";

// FNV-1a, chained: the hash so far goes in as `h`, so several texts build one key and their order
// matters.
uint64_t Fnv(uint64_t h, std::string_view text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

// The cache files of this score other than `keep`.
void RemoveStale(const std::filesystem::path& folder, const std::string& name, const std::string& keep) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        // The length test protects scores whose names merely begin alike: for "theme" the kept
        // name has 26 characters, so "theme-night-<hash>.wav" with 32 is left alone although it
        // also starts with "theme-".
        if (file == keep || file.size() != keep.size() || file.rfind(name + "-", 0) != 0) continue;
        if (entry.path().extension() != ".wav") continue;
        std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace

MusicRenderer& MusicRenderer::Of(World& world) {
    if (auto* r = world.GetSystem<MusicRenderer>()) return *r;
    return world.AddSystem<MusicRenderer>();
}

MusicRenderer::~MusicRenderer() {
    // Set before the join, so the worker drops what is still queued instead of working through it.
    // It is not set back: a cancelled renderer takes no more jobs.
    cancel = true;
    if (worker.joinable()) worker.join();
}

std::string MusicRenderer::CacheName(const MusicJob& job, const std::filesystem::path& soundFont,
                                     int sampleRate) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(soundFont, ec);
    const auto stamp = std::filesystem::last_write_time(soundFont, ec).time_since_epoch().count();
    uint64_t h = 0xCBF29CE484222325ull;
    h = Fnv(h, kRenderVersion);
    h = Fnv(h, job.score.name);
    h = Fnv(h, job.text);
    // Size and write time stand in for the sound font's content, which would be slow to hash. The
    // bars keep neighbouring numbers from running together into the same text.
    h = Fnv(h, fmt::format("|{}|{}|{}|{}", soundFont.string(), ec ? 0 : size, stamp, sampleRate));
    return fmt::format("{}-{:016x}.wav", job.score.name, h);
}

void MusicRenderer::Start(std::vector<MusicJob> jobs, Options options) {
    std::lock_guard lock(mutex);
    for (MusicJob& job : jobs)
        queue.emplace_back(std::move(job), options);
    // A running worker finds the new jobs by itself: it decides to stop under this same mutex, so
    // a job cannot slip in between its last look at the queue and `working` turning false.
    if (working || queue.empty()) return;
    // Joining with the mutex held cannot deadlock, since a worker that has cleared `working` does
    // not lock again. Without the join, assigning to a joinable thread would end the program.
    if (worker.joinable()) worker.join();  // a previous run that has ended
    working = true;
    worker = std::thread([this] { Work(); });
}

bool MusicRenderer::busy() const {
    std::lock_guard lock(mutex);
    return working;
}

// Returns at once when nothing runs. Results are in `history` by then, but their clips reach the
// library only with the next LateStep.
void MusicRenderer::Wait() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return !working; });
}

std::vector<MusicRenderer::Outcome> MusicRenderer::outcomes() const {
    std::lock_guard lock(mutex);
    return history;
}

void MusicRenderer::Work() {
    for (;;) {
        std::pair<MusicJob, Options> next;
        {
            std::lock_guard lock(mutex);
            if (queue.empty() || cancel) {
                queue.clear();
                working = false;
                idle.notify_all();
                return;
            }
            next = std::move(queue.front());
            queue.erase(queue.begin());
        }
        // Run may take seconds, so it works without the lock and Start, busy and outcomes stay
        // responsive meanwhile.
        Outcome outcome = Run(next.first, next.second);
        std::lock_guard lock(mutex);
        history.push_back(outcome);
        finished.push_back(std::move(outcome));
    }
}

MusicRenderer::Outcome MusicRenderer::Run(const MusicJob& job, const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    Outcome outcome;
    outcome.name = job.score.name;
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };

    std::filesystem::path cached;
    std::string fileName;
    if (!options.cacheFolder.empty()) {
        fileName = CacheName(job, options.soundFont, options.sampleRate);
        cached = options.cacheFolder / fileName;
        std::error_code ec;
        if (std::filesystem::exists(cached, ec)) {
            std::string why;
            ClipRef clip = WavFile::Read(cached, job.score.name, why);
            // The expected length to the frame: 4 bars of 4 beats at 120 beats per minute last 8
            // s, so 384000 frames at 48000 Hz. A file of any other length is not accepted as this
            // loop.
            const int64_t frames = std::llround(job.score.LoopSeconds() * options.sampleRate);
            if (clip && clip->channels() == 2 && clip->sampleRate() == options.sampleRate &&
                clip->frames() == frames) {
                outcome.clip = std::move(clip);
                outcome.fromCache = true;
                outcome.seconds = elapsed();
                return outcome;
            }
            // A damaged or foreign file: rendered again and overwritten.
            outcome.cacheProblem =
                why.empty() ? fmt::format("{} does not hold this loop; rendered again", cached.string())
                            : why + "; rendered again";
        }
    }

    SoundFontSynth::Result rendered =
        SoundFontSynth::Render(job.score, options.soundFont, options.sampleRate, &cancel);
    outcome.seconds = elapsed();
    if (!rendered.clip) {
        outcome.error = rendered.error;
        return outcome;
    }
    outcome.clip = rendered.clip;
    // From here on a failure costs only the cache file: the clip is already in the outcome and is
    // still delivered.
    if (!cached.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.cacheFolder, ec);
        // Written aside and moved into place, so a run cut short never leaves half a file under the name.
        const std::filesystem::path partial = cached.string() + ".part";
        std::string why;
        if (!WavFile::Write(partial, *rendered.clip, why)) {
            outcome.cacheProblem = why;
            std::filesystem::remove(partial, ec);
        } else {
            std::filesystem::rename(partial, cached, ec);
            if (ec) {
                outcome.cacheProblem = fmt::format("{} cannot be written: {}", cached.string(), ec.message());
                std::filesystem::remove(partial, ec);
            } else {
                // Done only once the new file is in place, so a failed write leaves the older
                // files where they were.
                RemoveStale(options.cacheFolder, job.score.name, fileName);
            }
        }
    }
    return outcome;
}

void MusicRenderer::LateStep(World& world) {
    std::vector<Outcome> done;
    {
        std::lock_guard lock(mutex);
        if (finished.empty()) return;
        // The swap empties `finished` under the lock, so each outcome is delivered once and the
        // worker is not held up by the logging and library calls below.
        done.swap(finished);
    }
    ClipLibrary& clips = AudioSystem::Of(world).clips();
    for (Outcome& o : done) {
        if (!o.cacheProblem.empty()) Log::Warning("[audio] music cache: {}", o.cacheProblem);
        if (!o.clip) {
            Log::Warning("[audio] music \"{}\" could not be rendered ({}); its synthesised stand-in plays",
                         o.name, o.error);
            continue;
        }
        Log::Debug("[audio] music \"{}\" ready: a {:.1f} s loop {} in {:.2f} s", o.name, o.clip->length(),
                   o.fromCache ? "read from the cache" : "rendered", o.seconds);
        clips.Replace(o.clip);
    }
}

#pragma once
// Renders music scores off the main thread, so the first frames never wait for them. One worker takes
// the scores in the order given; each finished loop is put into the world's clip library at the end of a
// frame (replacing a clip of the same name: the stand-in that played until then) and logged with how long
// it took. With a cache folder, a loop is kept there as "<name>-<hash>.wav", the hash taken over the
// score's text, the sound font and the rate: a later start reads it back instead of rendering, and a
// changed score renders anew (the stale file is removed).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicScore.h"
#include "platform/runtime/WorldSystem.h"

struct MusicJob {
    MusicScore score;
    std::string text;  // what the score was read from: part of the cache key
};

class MusicRenderer : public WorldSystem {
public:
    struct Options {
        std::filesystem::path soundFont;
        std::filesystem::path cacheFolder;  // empty: no cache
        int sampleRate = 48000;
    };
    // How one score went.
    struct Outcome {
        std::string name;
        ClipRef clip;  // null when it failed
        bool fromCache = false;
        double seconds = 0.0;      // spent on it (rendering or reading)
        std::string error;         // why there is no clip
        std::string cacheProblem;  // the loop is fine, but could not be kept
    };

    // The world's renderer, made on first use.
    static MusicRenderer& Of(World& world);
    ~MusicRenderer() override;

    // Queues the scores; a worker starts if none runs.
    void Start(std::vector<MusicJob> jobs, Options options);
    bool busy() const;
    // Blocks until every queued score is done (tools and tests; the game never waits).
    void Wait();
    // What finished so far, in order, including what LateStep already delivered.
    std::vector<Outcome> outcomes() const;

    // The cache file name of a score: "<name>-<16 hex digits>.wav".
    static std::string CacheName(const MusicJob& job, const std::filesystem::path& soundFont, int sampleRate);

    void LateStep(World& world) override;

private:
    void Work();
    Outcome Run(const MusicJob& job, const Options& options);

    mutable std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::pair<MusicJob, Options>> queue;
    std::vector<Outcome> finished;  // waiting for LateStep
    std::vector<Outcome> history;
    bool working = false;
    std::atomic<bool> cancel{false};
    std::thread worker;
};

// brawnix-leaderboard-load: simulated players against a running server on loopback, for a fixed time at a
// fixed request rate. Each player signs in anonymously, then pushes io kills and battle royale wins one at
// a time and reads pages and its own entry. The schedule is open-loop (requests are due at fixed times,
// latency counts from when a request was due), it stops by itself, and at the end every player's entries
// are read back: a score below the last one the server acknowledged is a lost write.
//
//   brawnix-leaderboard-load --port N [--players 500] [--seconds 60] [--rate 2000] [--workers 32]
//
// Prints one JSON line of results; exits 1 on any error or lost write.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    int players = 500;
    double seconds = 60;
    double rate = 2000;
    int workers = 32;
};

struct Player {
    std::string token;
    int64_t ackedIO = 0, sentIO = 0;
    int64_t ackedRoyal = 0, sentRoyal = 0;
};

struct WorkerResult {
    std::vector<double> latenciesMs;
    int64_t errors = 0;
    int64_t transportErrors = 0;
    std::map<int, int64_t> statuses;
};

Json Metadata(int64_t io, int64_t royal) {
    return Json{{"customName", "load"},
                {"Country", "us"},
                {"idHair", "1"},
                {"idShirt", "1"},
                {"idShoes", "0"},
                {"idPant", "1"},
                {"idHand", "1"},
                {"scoreIO", std::to_string(io)},
                {"scoreBattleRoyal", std::to_string(royal)},
                {"scoreSlapking", "0"}};
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        std::string value = argv[i + 1];
        if (flag == "--host")
            options.host = value;
        else if (flag == "--port")
            options.port = std::stoi(value);
        else if (flag == "--players")
            options.players = std::stoi(value);
        else if (flag == "--seconds")
            options.seconds = std::stod(value);
        else if (flag == "--rate")
            options.rate = std::stod(value);
        else if (flag == "--workers")
            options.workers = std::stoi(value);
        else
            return false;
    }
    return argc % 2 == 1 && options.port > 0 && options.players > 0 && options.seconds > 0 &&
           options.rate > 0 && options.workers > 0 && options.seconds <= 3600;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t index = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[index];
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs(
            "usage: brawnix-leaderboard-load --port N [--host H] [--players 500] [--seconds 60] "
            "[--rate 2000] [--workers 32]\n",
            stderr);
        return 2;
    }
    int workers = std::min(options.workers, options.players);
    std::vector<Player> players(static_cast<size_t>(options.players));

    // Sign-in, spread over the workers; each worker owns the players p with p % workers == its index, so
    // one player's requests never overlap and "the last acknowledged score" is well defined.
    std::atomic<int64_t> signInFailures = 0;
    auto forEachWorker = [&](auto&& body) {
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w)
            threads.emplace_back([&, w] { body(w); });
        for (auto& thread : threads)
            thread.join();
    };
    forEachWorker([&](int w) {
        httplib::Client client(options.host, options.port);
        client.set_read_timeout(10, 0);
        for (size_t p = static_cast<size_t>(w); p < players.size(); p += static_cast<size_t>(workers)) {
            auto result = client.Post("/v1/auth/anonymous", "{}", "application/json");
            // A connection the server closed just as we sent is what a real client retries.
            if (!result) result = client.Post("/v1/auth/anonymous", "{}", "application/json");
            if (!result || result->status != 201) {
                if (!result)
                    std::fprintf(stderr, "sign-in failed: %s\n", httplib::to_string(result.error()).c_str());
                ++signInFailures;
                continue;
            }
            players[p].token = Json::parse(result->body)["token"];
        }
    });

    std::vector<WorkerResult> results(static_cast<size_t>(workers));
    auto start = Clock::now() + std::chrono::milliseconds(100);
    auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    double perWorkerRate = options.rate / workers;
    forEachWorker([&](int w) {
        WorkerResult& result = results[static_cast<size_t>(w)];
        httplib::Client client(options.host, options.port);
        client.set_read_timeout(10, 0);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        std::mt19937 random(static_cast<unsigned>(w) * 7919u + 1);
        std::vector<size_t> own;
        for (size_t p = static_cast<size_t>(w); p < players.size(); p += static_cast<size_t>(workers))
            if (!players[p].token.empty()) own.push_back(p);
        if (own.empty()) return;
        // Start each worker at its own phase, so the workers' requests interleave evenly.
        auto interval = std::chrono::duration<double>(1.0 / perWorkerRate);
        auto due = start +
                   std::chrono::duration_cast<Clock::duration>(interval * (static_cast<double>(w) / workers));
        for (int64_t n = 0; due < end; ++n) {
            std::this_thread::sleep_until(due);
            Player& player = players[own[static_cast<size_t>(n) % own.size()]];
            httplib::Headers auth = {{"Authorization", "Bearer " + player.token}};
            int action = static_cast<int>(random() % 100);
            httplib::Result reply{nullptr, httplib::Error::Unknown};
            int64_t* acked = nullptr;
            int64_t value = 0;
            if (action < 45) {  // an io kill
                value = ++player.sentIO;
                acked = &player.ackedIO;
                reply = client.Post(
                    "/v1/leaderboards/IO/scores", auth,
                    Json{{"score", value}, {"metadata", Metadata(value, player.sentRoyal)}}.dump(),
                    "application/json");
            } else if (action < 55) {  // a battle royale win
                value = ++player.sentRoyal;
                acked = &player.ackedRoyal;
                reply =
                    client.Post("/v1/leaderboards/BattleRoyal/scores", auth,
                                Json{{"score", value}, {"metadata", Metadata(player.sentIO, value)}}.dump(),
                                "application/json");
            } else if (action < 90) {  // a page of the rankings screen
                std::string path = "/v1/leaderboards/" + std::string(action < 80 ? "IO" : "BattleRoyal") +
                                   "/scores?limit=100&offset=" + std::to_string(100 * (random() % 5));
                reply = client.Get(path.c_str(), auth);
            } else {  // the player's own row
                reply = client.Get("/v1/leaderboards/IO/scores/me", auth);
            }
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - due).count();
            result.latenciesMs.push_back(ms);
            if (!reply) {
                ++result.transportErrors;
                ++result.errors;
            } else {
                ++result.statuses[reply->status];
                // The own row is 404 until the first io push lands: that is an answer, not an error.
                bool fine =
                    reply->status == 200 || (reply->status == 404 && action >= 90 && player.ackedIO == 0);
                if (!fine) ++result.errors;
                if (reply->status == 200 && acked) *acked = value;
            }
            due += std::chrono::duration_cast<Clock::duration>(interval);
        }
    });
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    // Read every entry back.
    std::atomic<int64_t> lostWrites = 0, checkFailures = 0;
    forEachWorker([&](int w) {
        httplib::Client client(options.host, options.port);
        client.set_read_timeout(10, 0);
        for (size_t p = static_cast<size_t>(w); p < players.size(); p += static_cast<size_t>(workers)) {
            Player& player = players[p];
            if (player.token.empty()) continue;
            httplib::Headers auth = {{"Authorization", "Bearer " + player.token}};
            for (auto [board, acked, sent] :
                 {std::tuple{"IO", player.ackedIO, player.sentIO},
                  std::tuple{"BattleRoyal", player.ackedRoyal, player.sentRoyal}}) {
                if (sent == 0) continue;
                auto reply =
                    client.Get(("/v1/leaderboards/" + std::string(board) + "/scores/me").c_str(), auth);
                if (!reply || (reply->status != 200 && reply->status != 404)) {
                    ++checkFailures;
                    continue;
                }
                int64_t stored = reply->status == 200 ? Json::parse(reply->body)["score"].get<int64_t>() : 0;
                // A push that timed out may still have landed, so anything up to the last one sent is fine.
                if (stored < acked || stored > sent) ++lostWrites;
            }
        }
    });

    std::vector<double> latencies;
    int64_t errors = 0, transportErrors = 0;
    std::map<int, int64_t> statuses;
    for (const auto& result : results) {
        latencies.insert(latencies.end(), result.latenciesMs.begin(), result.latenciesMs.end());
        errors += result.errors;
        transportErrors += result.transportErrors;
        for (auto [status, count] : result.statuses)
            statuses[status] += count;
    }
    std::sort(latencies.begin(), latencies.end());
    auto round2 = [](double v) { return std::round(v * 100) / 100; };
    Json statusCounts = Json::object();
    for (auto [status, count] : statuses)
        statusCounts[std::to_string(status)] = count;
    Json report{{"players", options.players},
                {"seconds", round2(elapsed)},
                {"targetRate", options.rate},
                {"requests", latencies.size()},
                {"requestsPerSecond", round2(static_cast<double>(latencies.size()) / elapsed)},
                {"p50ms", round2(Percentile(latencies, 0.50))},
                {"p99ms", round2(Percentile(latencies, 0.99))},
                {"maxms", round2(latencies.empty() ? 0 : latencies.back())},
                {"errors", errors},
                {"transportErrors", transportErrors},
                {"signInFailures", signInFailures.load()},
                {"lostWrites", lostWrites.load()},
                {"checkFailures", checkFailures.load()},
                {"statuses", statusCounts}};
    std::puts(report.dump().c_str());
    bool clean = errors == 0 && lostWrites == 0 && signInFailures == 0 && checkFailures == 0;
    return clean ? 0 : 1;
}

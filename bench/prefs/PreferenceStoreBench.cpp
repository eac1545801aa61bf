// Per-access cost of the preference store as game code sees it (through the PlayerPrefs facade), with a
// realistic number of keys loaded. Nothing here touches the disk: writes only mark keys dirty.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

struct Fixture {
    PreferenceStore store;  // memory only: the cost measured is the in-memory path
    std::vector<std::string> keys;
    Fixture() {
        for (int i = 0; i < 400; ++i) {
            keys.push_back("isUnlockedItemShopSkins" + std::to_string(i));
            store.SetInt(keys.back(), i);
        }
        store.SetInt("shards", 10);
        store.SetFloat("timeInVipZoneRemainingArms", 30.0f);
        store.SetString("money", "1234567.25");
        PlayerPrefs::Bind(&store);
    }
    ~Fixture() { PlayerPrefs::Bind(nullptr); }
};

void BM_GetInt(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("shards", 0));
}
BENCHMARK(BM_GetInt);

void BM_GetIntMissing(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("isUnlockedWeightArms9", 0));
}
BENCHMARK(BM_GetIntMissing);

void BM_GetFloat(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefs::GetFloat("timeInVipZoneRemainingArms", 0.0f));
}
BENCHMARK(BM_GetFloat);

void BM_GetString(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefs::GetString("money", "0"));
}
BENCHMARK(BM_GetString);

void BM_SetInt(benchmark::State& state) {
    Fixture f;
    int v = 0;
    for (auto _ : state)
        PlayerPrefs::SetInt("shards", ++v);
}
BENCHMARK(BM_SetInt);

void BM_SetFloat(benchmark::State& state) {
    Fixture f;
    float v = 0.0f;
    for (auto _ : state)
        PlayerPrefs::SetFloat("timeInVipZoneRemainingArms", v += 0.016f);
}
BENCHMARK(BM_SetFloat);

void BM_SetString(benchmark::State& state) {
    Fixture f;
    const std::string values[2] = {"1234567.25", "1234568.5"};
    int i = 0;
    for (auto _ : state)
        PlayerPrefs::SetString("money", values[++i & 1]);
}
BENCHMARK(BM_SetString);

}  // namespace

// The saved state on damaged data, in two forms. An input that starts like an SQLite file is taken as a
// damaged save file: the store opens it (or sets it aside and starts over), every key reads back as some
// value of its type, and a write still reaches a file. Any other input is lines of "key=text", stored as
// texts and read back through the saved amounts (money, gems, experience): each reads a finite number,
// and an accepted text parses to the same number its own written form does.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "FuzzSupport.h"
#include "core/PrefDouble.h"
#include "core/SavedKeys.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";

void CheckAmount(const PrefDouble& amount) {
    const double value = amount.Get();
    Fuzz::Check(std::isfinite(value), "a saved amount reads as a number that is not finite");
    double again = 0;
    Fuzz::Check(PrefDouble::TryParse(PrefDouble::ToText(value), again) && again == value,
                "a saved amount's written form does not read back to the same number");
}

void SaveFile(std::string_view image) {
    const std::filesystem::path folder = Fuzz::Scratch() / "save";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
    }
    PreferenceStore store(file);
    store.ForEach([&](std::string_view key, const PrefValue& value) {
        Fuzz::Check(
            value.type == PrefType::Int || value.type == PrefType::Float || value.type == PrefType::Text,
            "a saved key holds a value of no type");
        Fuzz::Check(store.HasKey(key), "a listed key is missing");
        if (value.type == PrefType::Float) store.GetFloat(key);
        if (value.type == PrefType::Text) store.GetString(key);
    });
    PlayerPrefs::Bind(&store);
    for (auto key : {SavedKeys::Money, SavedKeys::Gems, SavedKeys::ExpCurrent})
        CheckAmount(PrefDouble(key, "0"));
    store.SetInt("fuzzWrite", 1);
    store.Flush();
    PlayerPrefs::Bind(nullptr);
}

void SavedTexts(std::string_view text) {
    PreferenceStore store;  // in memory
    PlayerPrefs::Bind(&store);
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key(line.substr(0, equals));
        store.SetString(key, line.substr(equals + 1));
        CheckAmount(PrefDouble(key, "0"));
        double value = 0;
        if (PrefDouble::TryParse(line.substr(equals + 1), value))
            Fuzz::Check(std::isfinite(value), "an accepted amount text is not a finite number");
    }
    PlayerPrefs::Bind(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = Fuzz::Text(data, size);
    if (input.size() >= sizeof kSqliteHeader &&
        std::memcmp(input.data(), kSqliteHeader, sizeof kSqliteHeader) == 0)
        SaveFile(input);
    else
        SavedTexts(input);
    return 0;
}

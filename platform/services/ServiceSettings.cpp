/*
 * Turns a JSON file into a ServiceSettings whose fields hold either a checked value or their
 * default. Load starts from the defaults, writes them out when no file exists, and otherwise
 * parses the file and wraps each part in a Section. A Section overwrites a field only after its
 * value passes the checks, and remembers the keys asked for so that leftovers can be reported at
 * the end. Broken input therefore costs log lines and never stops the load.
 */
#include "platform/services/ServiceSettings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/runtime/Log.h"

namespace {

using nlohmann::json;

// The key names must match those Load asks for, or the file written on first run would bring
// unknown-setting warnings on the next.
json ToJson(const ServiceSettings& s) {
    return {
        {"ads",
         {{"fillRate", s.adFillRate},
          {"loadDelaySeconds", s.adLoadDelaySeconds},
          {"interstitialSeconds", s.interstitialSeconds},
          {"interstitialCloseAfterSeconds", s.interstitialCloseAfterSeconds},
          {"rewardedSeconds", s.rewardedSeconds},
          {"appOpenSeconds", s.appOpenSeconds},
          {"mediationSdkKey", s.mediationSdkKey},
          {"appOpenAdUnitId", s.adUnits.appOpen},
          {"bannerAdUnitId", s.adUnits.banner},
          {"interId", s.adUnits.interstitial},
          {"rewardID", s.adUnits.rewarded}}},
        {"remoteConfig", {{"file", s.remoteConfigFile}, {"url", s.remoteConfigUrl}}},
        {"probeUrl", s.probeUrl},
        {"leaderboard",
         {{"url", s.leaderboardUrl},
          {"idIO", s.leaderboardIds[0]},
          {"idBattleRoyal", s.leaderboardIds[1]},
          {"idSlapking", s.leaderboardIds[2]},
          {"testAccounts", s.testAccounts},
          {"testAccountTool", s.testAccountTool}}},
    };
}

// How a text setting is checked. Problem holds the test for each rule, and Section::Text decides
// from the rule whether values may be logged.
enum class TextRule {
    Any,       // a path: any text of sane length
    Id,        // an advert unit id: not empty, printable, no spaces
    Secret,    // printable, no spaces, never written to the log
    HttpUrl,   // empty, or an http(s) address without spaces
    Password,  // a secret the leaderboard service takes as a password: 8..128 printable bytes
    BoardId,   // a leaderboard id: 1..64 of letters, digits, '_' and '-' (it becomes part of a request path)
};

// Lengths count bytes, as std::string::size does, so a non-ASCII letter uses up more than one.
constexpr size_t kMaxIdLength = 128;
constexpr size_t kMaxTextLength = 4096;

// Bytes are read as unsigned char so that UTF-8 bytes from 0x80 up pass. As signed values they
// would be negative, fall below 0x20 and be refused.
bool Printable(const std::string& text, bool spaces) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f || (!spaces && c == ' ')) return false;
    return true;
}

// Why the text breaks its rule; empty when it keeps it.
std::string Problem(const std::string& text, TextRule rule) {
    switch (rule) {
        case TextRule::Any:
            if (text.size() > kMaxTextLength) return "is longer than " + std::to_string(kMaxTextLength);
            if (!Printable(text, true)) return "holds control characters";
            return {};
        case TextRule::Id:
            // Only this test sets Id apart from Secret: an empty secret is accepted, an empty id
            // is not.
            if (text.empty()) return "is empty";
            [[fallthrough]];
        case TextRule::Secret:
            if (text.size() > kMaxIdLength) return "is longer than " + std::to_string(kMaxIdLength);
            if (!Printable(text, false)) return "holds spaces or control characters";
            return {};
        case TextRule::Password:
            if (text.size() < 8 || text.size() > 128) return "is not 8..128 bytes long";
            if (!Printable(text, false)) return "holds spaces or control characters";
            return {};
        case TextRule::BoardId:
            if (text.empty() || text.size() > 64) return "is not 1..64 characters long";
            // std::isalnum is undefined for negative values, hence the unsigned char.
            for (unsigned char c : text)
                if (!std::isalnum(c) && c != '_' && c != '-')
                    return "holds characters other than letters, digits, '_' and '-'";
            return {};
        case TextRule::HttpUrl:
            if (text.empty()) return {};
            // rfind at position 0 matches only the start of the text. Case counts, so an
            // upper-case scheme is refused.
            if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0)
                return "is not an http or https address";
            if (text.size() > kMaxTextLength) return "is longer than " + std::to_string(kMaxTextLength);
            if (!Printable(text, false)) return "holds spaces or control characters";
            return {};
    }
    return {};
}

// Reads one section of the file. Every value is checked; a bad one is logged with its default, which stays.
class Section {
public:
    // Keeps a reference to the file name and a pointer into the parsed JSON, so both must outlive
    // the Section. A null object stands for an absent section: each read then leaves its default
    // in place.
    Section(const std::string& file, std::string name, const json* object)
        : file(file), name(std::move(name)), object(object) {}

    // The bounds are inclusive. Whole numbers are accepted too, so 1 works as well as 1.0.
    void Number(const char* key, float& out, float min, float max) {
        const json* value = Take(key);
        if (!value) return;
        if (!value->is_number()) {
            // out has not been touched yet, so it still holds the default that the log line names.
            Bad(key, "is not a number", json(out).dump());
            return;
        }
        const double number = value->get<double>();
        // Tested as a double, before narrowing, so 1e300 is refused instead of overflowing a
        // float. The negated form would refuse a NaN as well. A fillRate of 1.5 fails number <=
        // max and leaves 1.0 in place.
        if (!(number >= min && number <= max)) {
            Bad(key, fmt::format("{} is outside {}..{}", value->dump(), min, max), json(out).dump());
            return;
        }
        out = static_cast<float>(number);
    }

    void Flag(const char* key, bool& out) {
        const json* value = Take(key);
        if (!value) return;
        if (!value->is_boolean()) {
            Bad(key, "is not true or false", json(out).dump());
            return;
        }
        out = value->get<bool>();
    }

    void Whole(const char* key, int& out, int min, int max) {
        const json* value = Take(key);
        if (!value) return;
        // The parser stores 100.0 as a floating-point number, so it is refused here just as 100.5
        // is.
        if (!value->is_number_integer()) {
            Bad(key, "is not a whole number", json(out).dump());
            return;
        }
        // Read as 64 bits so that 4294967297 fails the range test; cut to a 32-bit int first, it
        // would become 1 and pass.
        const int64_t number = value->get<int64_t>();
        if (number < min || number > max) {
            Bad(key, fmt::format("{} is outside {}..{}", number, min, max), json(out).dump());
            return;
        }
        out = static_cast<int>(number);
    }

    void Text(const char* key, std::string& out, TextRule rule) {
        const json* value = Take(key);
        if (!value) return;
        // For these two rules neither the refused value nor the default goes into the message,
        // only the kind of problem.
        const bool secret = rule == TextRule::Secret || rule == TextRule::Password;
        const std::string shown = secret ? "the default" : json(out).dump();
        if (!value->is_string()) {
            Bad(key, "is not a text", shown);
            return;
        }
        std::string text = value->get<std::string>();
        // Checked on a local copy, so a refused text never reaches out. An empty problem means
        // that the text is accepted.
        if (std::string problem = Problem(text, rule); !problem.empty()) {
            Bad(key, secret ? problem : json(text).dump() + " " + problem, shown);
            return;
        }
        out = std::move(text);
    }

    // A key read elsewhere (a nested section).
    void Known(const char* key) { read.insert(key); }

    // Keys nobody read are typing mistakes worth a line.
    void ReportUnknownKeys() const {
        // Call this after the section's last read: a key whose read comes later would be reported
        // as unknown. An absent section has no keys to report.
        if (!object) return;
        for (const auto& [key, value] : object->items()) {
            if (!read.count(key))
                Log::Warning("[services] {}: unknown setting {} ignored", file, Path(key.c_str()));
        }
    }

private:
    // Finds the value for a key, or null when the key or the whole section is absent. The pointer
    // leads into the parsed document and is valid only while that lives unchanged.
    const json* Take(const char* key) {
        // Noted before the lookup and whatever the value turns out to be, so a bad value is logged
        // once and not again as an unknown setting.
        read.insert(key);
        if (!object) return nullptr;
        auto it = object->find(key);
        return it == object->end() ? nullptr : &*it;
    }
    // Gives "ads.fillRate" for a key in the ads section, and the bare key when the section has no
    // name.
    std::string Path(const char* key) const { return name.empty() ? key : name + "." + key; }
    void Bad(const char* key, const std::string& problem, const std::string& fallback) const {
        Log::Warning("[services] {}: {} {}; using {}", file, Path(key), problem, fallback);
    }

    const std::string& file;
    std::string name;
    const json* object;
    std::set<std::string> read;
};

// The named member of the root when it is an object; a value of another kind is logged and skipped.
const json* Object(const json& root, const char* key, const std::string& file) {
    auto it = root.find(key);
    // An absent section is fine and is not logged; its settings simply keep their defaults.
    if (it == root.end()) return nullptr;
    if (!it->is_object()) {
        Log::Warning("[services] {}: \"{}\" must be an object, found {}; using its defaults", file, key,
                     it->type_name());
        return nullptr;
    }
    return &*it;
}

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& saveFolder) {
    ServiceSettings s;
    // Without a folder nothing is read or written.
    if (saveFolder.empty()) return s;
    std::filesystem::path path = saveFolder / kFileName;
    std::error_code ec;
    // The error_code form returns false on failure instead of throwing, so a path that cannot be
    // examined is handled like a missing file.
    if (!std::filesystem::exists(path, ec)) {
        std::ofstream out(path);
        // A failed write is not an error here: the same defaults are returned either way, and the
        // next run tries again.
        if (out) out << ToJson(s).dump(2) << "\n";
        return s;
    }
    const std::string name = path.string();
    std::ifstream in(path);
    if (!in) {
        Log::Warning("[services] {} cannot be read; using default service settings", name);
        return s;
    }
    json j;
    // Parsing throws on malformed text, an empty file included. No field of s has been changed by
    // then, so the catch returns plain defaults.
    try {
        j = json::parse(in);
    } catch (const json::exception& e) {
        Log::Warning("[services] {} cannot be read as JSON ({}); using default service settings", name,
                     e.what());
        return s;
    }
    // Valid JSON may still be a list or a bare number, which has no named members to look up.
    if (!j.is_object()) {
        Log::Warning("[services] {} is not a JSON object; using default service settings", name);
        return s;
    }

    // Bounds keep the local adverts usable: an advert that never ends or can never be closed blocks play.
    Section ads(name, "ads", Object(j, "ads", name));
    ads.Number("fillRate", s.adFillRate, 0.0f, 1.0f);
    ads.Number("loadDelaySeconds", s.adLoadDelaySeconds, 0.0f, 60.0f);
    ads.Number("interstitialSeconds", s.interstitialSeconds, 0.0f, 120.0f);
    ads.Number("interstitialCloseAfterSeconds", s.interstitialCloseAfterSeconds, 0.0f, 30.0f);
    ads.Number("rewardedSeconds", s.rewardedSeconds, 0.0f, 120.0f);
    ads.Number("appOpenSeconds", s.appOpenSeconds, 0.0f, 30.0f);
    ads.Text("mediationSdkKey", s.mediationSdkKey, TextRule::Secret);
    ads.Text("appOpenAdUnitId", s.adUnits.appOpen, TextRule::Id);
    ads.Text("bannerAdUnitId", s.adUnits.banner, TextRule::Id);
    ads.Text("interId", s.adUnits.interstitial, TextRule::Id);
    ads.Text("rewardID", s.adUnits.rewarded, TextRule::Id);
    ads.ReportUnknownKeys();

    Section remote(name, "remoteConfig", Object(j, "remoteConfig", name));
    remote.Text("file", s.remoteConfigFile, TextRule::Any);
    remote.Text("url", s.remoteConfigUrl, TextRule::HttpUrl);
    remote.ReportUnknownKeys();

    Section board(name, "leaderboard", Object(j, "leaderboard", name));
    board.Text("url", s.leaderboardUrl, TextRule::HttpUrl);
    board.Text("idIO", s.leaderboardIds[0], TextRule::BoardId);
    board.Text("idBattleRoyal", s.leaderboardIds[1], TextRule::BoardId);
    board.Text("idSlapking", s.leaderboardIds[2], TextRule::BoardId);
    board.Whole("testAccounts", s.testAccounts, 0, 1000);
    board.Flag("testAccountTool", s.testAccountTool);
    // ToJson does not write this key, so it is present only in a file where someone has added it.
    board.Text("testAccountPassword", s.testAccountPassword, TextRule::Password);
    board.ReportUnknownKeys();

    Section top(name, "", &j);
    top.Text("probeUrl", s.probeUrl, TextRule::HttpUrl);
    // These sections were read through their own Section objects. Without the marks, the root
    // would report all three as unknown settings.
    top.Known("ads");
    top.Known("remoteConfig");
    top.Known("leaderboard");
    top.ReportUnknownKeys();
    return s;
}

// An explicit probeUrl wins, then the leaderboard server's address; with neither, the result is
// empty.
std::string ServiceSettings::EffectiveProbeUrl() const {
    if (!probeUrl.empty()) return probeUrl;
    if (leaderboardUrl.empty()) return {};
    std::string base = leaderboardUrl;
    // Trailing slashes go first, so "host//" gives "host/v1/health" and not "host///v1/health".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/v1/health";
}

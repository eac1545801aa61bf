#include "content/sounds/AudioListFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/runtime/Log.h"

namespace AudioListFile {

namespace {
using json = nlohmann::json;

void Fault(std::string_view source, const std::string& where, const std::string& problem) {
    Log::Error("[audio] " + std::string(source) + ": " + where + ": " + problem);
}

template <class T>
void ReadNumber(const json& entry, const char* key, T& out, std::string_view source,
                const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end()) return;
    if (it->is_number()) {
        out = it->get<T>();
        if (out >= 0) return;
        Fault(source, where, std::string(key) + ": must not be negative");
    } else {
        Fault(source, where, std::string(key) + ": expected a number");
    }
    out = key == std::string_view("volume") ? 1.0f : 0.0f;
}
}  // namespace

std::vector<AudioItem> Parse(std::string_view jsonText, std::string_view source, const ClipLibrary& clips) {
    std::vector<AudioItem> items;
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("items") || !root["items"].is_array()) {
        Fault(source, "items", "expected an object with an \"items\" array");
        return items;
    }
    const json& list = root["items"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        std::string where = "items[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            Fault(source, where, "expected an object with a text \"name\"; left out");
            continue;
        }
        AudioItem item;
        item.name = entry["name"].get<std::string>();
        where += " (" + item.name + ")";
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "name" && it.key() != "volume" && it.key() != "MinTimeBetweenCall" &&
                it.key() != "loop" && it.key() != "clip")
                Fault(source, where, it.key() + ": unknown field");
        ReadNumber(entry, "volume", item.volume, source, where);
        ReadNumber(entry, "MinTimeBetweenCall", item.MinTimeBetweenCall, source, where);
        if (auto it = entry.find("loop"); it != entry.end()) {
            if (it->is_boolean())
                item.loop = it->get<bool>();
            else
                Fault(source, where, "loop: expected true or false");
        }
        if (auto it = entry.find("clip"); it != entry.end() && it->is_array()) {
            for (const json& clipName : *it) {
                if (!clipName.is_string()) {
                    Fault(source, where, "clip: expected clip names");
                    continue;
                }
                std::string name = clipName.get<std::string>();
                if (ClipRef clip = clips.Find(name))
                    item.clip.push_back(std::move(clip));
                else
                    Fault(source, where, "clip: no clip named \"" + name + "\"");
            }
        } else {
            Fault(source, where, "clip: expected a list of clip names");
        }
        if (item.clip.empty()) Fault(source, where, "no clip; the item plays nothing");
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<AudioItem> Load(const std::filesystem::path& path, const ClipLibrary& clips) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("[audio] " + path.string() + ": cannot be read; the game plays no sound");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), clips);
}

}  // namespace AudioListFile

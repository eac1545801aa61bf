/*
 * Turns the text of a sound list into AudioItem values, going on after a fault so that one pass
 * reports as many as it can. Load reads the file and hands its text to Parse, which walks the rows
 * of "items" and has ReadClips resolve the clip names of each. The clips are looked up in the
 * library passed in, so it must be filled before either entry point is called. Faults gather in
 * one JsonFaults object and are logged after the walk.
 */
#include "content/sounds/AudioListFile.h"

#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonReader.h"
#include "platform/runtime/Log.h"

namespace AudioListFile {

namespace {

// Clip names: each is looked up on its own, so one bad name leaves the item its other clips.
std::vector<ClipRef> ReadClips(const JsonReader& item, const ClipLibrary& clips) {
    std::vector<ClipRef> out;
    const nlohmann::json* list = item.Find("clip");
    if (!list || !list->is_array()) {
        item.Fail("clip", "expected a list of clip names");
        return out;
    }
    for (size_t k = 0; k < list->size(); ++k) {
        const nlohmann::json& name = (*list)[k];
        if (!name.is_string()) {
            item.Fail("clip", "entry " + std::to_string(k) + ": expected a clip name, found " +
                                  JsonReader::KindOf(name));
        } else if (ClipRef clip = clips.Find(name.get<std::string>())) {
            out.push_back(std::move(clip));
        } else {
            item.Fail("clip", "no clip named \"" + name.get<std::string>() + "\"");
        }
    }
    return out;
}

}  // namespace

std::vector<AudioItem> Parse(std::string_view jsonText, std::string_view source, const ClipLibrary& clips) {
    std::vector<AudioItem> items;
    JsonFaults faults(JsonFaults::Mode::Gather);
    if (std::optional<JsonDocument> document = JsonDocument::Parse(jsonText, std::string(source), faults)) {
        const JsonReader root(*document, faults);
        for (JsonReader& entry : root.Rows("items")) {
            // A bad name shows only as a new entry in the fault list, so the count is compared
            // before and after the read.
            const size_t before = faults.count();
            AudioItem item;
            item.name = entry.String("name", false);
            if (faults.count() != before) continue;  // an item without a name is left out
            // From here on the row carries the item's name, so later faults can be traced to it.
            entry.Rename(entry.row() + " (" + item.name + ")");
            // A bad value keeps the item's default; the item keeps what is good.
            entry.Read("volume", item.volume, 0);
            entry.Read("MinTimeBetweenCall", item.MinTimeBetweenCall, 0);
            entry.Read("loop", item.loop);
            entry.Read("duck", item.duck, 0, 1);
            item.clip = ReadClips(entry, clips);
            entry.CheckKnown();
            // The item is still added. A missing "clip" list gives two faults, one from ReadClips
            // and this one; an empty list gives only this one.
            if (item.clip.empty()) entry.Fail("", "no clip; the item plays nothing");
            items.push_back(std::move(item));
        }
        root.CheckKnown();
    }
    for (const DataError& e : faults.list())
        Log::Error("[audio] {}", e.Text());
    return items;
}

std::vector<AudioItem> Load(const std::filesystem::path& path, const ClipLibrary& clips) {
    JsonFaults faults(JsonFaults::Mode::Gather);
    std::optional<std::string> text = JsonDocument::ReadText(path, path.string(), faults);
    // No text means an empty list, and front() counts on ReadText having recorded why.
    if (!text) {
        Log::Error("[audio] {}; the game plays no sound", faults.list().front().Text());
        return {};
    }
    return Parse(*text, path.string(), clips);
}

}  // namespace AudioListFile

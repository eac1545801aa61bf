#include "platform/audio/RecipeJson.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/audio/NoteName.h"
#include "platform/audio/RecipeValidator.h"

using nlohmann::json;

namespace RecipeJson {
namespace {

template <typename E>
struct EnumName {
    E value;
    const char* name;
};
constexpr EnumName<LayerKind> kKinds[] = {{LayerKind::Tone, "tone"}, {LayerKind::Noise, "noise"}};
constexpr EnumName<Waveform> kWaves[] = {{Waveform::Sine, "sine"},
                                         {Waveform::Square, "square"},
                                         {Waveform::Saw, "saw"},
                                         {Waveform::Triangle, "triangle"}};
constexpr EnumName<NoiseColor> kNoises[] = {{NoiseColor::White, "white"}, {NoiseColor::Pink, "pink"}};
constexpr EnumName<SweepCurve> kCurves[] = {{SweepCurve::Linear, "linear"},
                                            {SweepCurve::Exponential, "exponential"}};

template <typename E, size_t N>
const char* NameOf(const EnumName<E> (&table)[N], E value) {
    for (const auto& e : table) {
        if (e.value == value) return e.name;
    }
    return "?";
}

const char* TypeName(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

// Reads the keys of one JSON object, reporting wrong types and, at Finish, keys nobody asked for.
class Reader {
public:
    Reader(const json& object, const std::string& recipe, std::string path, std::vector<RecipeError>& errors)
        : object(object), recipe(recipe), path(std::move(path)), errors(errors) {}

    std::string Field(const std::string& key) const { return path.empty() ? key : path + "." + key; }
    void Fail(const std::string& field, const std::string& message) const {
        errors.push_back({recipe, field, message});
    }

    const json* Get(const char* key) {
        seen.insert(key);
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    void Number(const char* key, float& out) {
        if (const json* v = Get(key)) {
            if (v->is_number()) {
                out = v->get<float>();
            } else {
                Fail(Field(key), std::string("expected a number, got ") + TypeName(*v));
            }
        }
    }
    void Integer(const char* key, int& out) {
        if (const json* v = Get(key)) {
            if (v->is_number_integer()) {
                out = v->get<int>();
            } else {
                Fail(Field(key), std::string("expected a whole number, got ") + TypeName(*v));
            }
        }
    }
    void Seed(const char* key, uint32_t& out) {
        if (const json* v = Get(key)) {
            if (v->is_number_unsigned() && v->get<uint64_t>() <= 0xFFFFFFFFull) {
                out = v->get<uint32_t>();
            } else {
                Fail(Field(key), "expected a whole number in [0, 4294967295]");
            }
        }
    }
    bool Text(const char* key, std::string& out) {
        if (const json* v = Get(key)) {
            if (v->is_string()) {
                out = v->get<std::string>();
                return true;
            }
            Fail(Field(key), std::string("expected a string, got ") + TypeName(*v));
        }
        return false;
    }
    template <typename E, size_t N>
    void Enum(const char* key, const EnumName<E> (&table)[N], E& out) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_string()) {
            Fail(Field(key), std::string("expected a string, got ") + TypeName(*v));
            return;
        }
        std::string name = v->get<std::string>();
        std::string choices;
        for (const auto& e : table) {
            if (name == e.name) {
                out = e.value;
                return;
            }
            choices += (choices.empty() ? "" : ", ") + std::string(e.name);
        }
        Fail(Field(key), "unknown value \"" + name + "\" (expected one of " + choices + ")");
    }
    const json* Object(const char* key) {
        const json* v = Get(key);
        if (v && !v->is_object()) {
            Fail(Field(key), std::string("expected an object, got ") + TypeName(*v));
            return nullptr;
        }
        return v;
    }
    const json* Array(const char* key) {
        const json* v = Get(key);
        if (v && !v->is_array()) {
            Fail(Field(key), std::string("expected an array, got ") + TypeName(*v));
            return nullptr;
        }
        return v;
    }

    void Finish() const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!seen.contains(it.key())) Fail(Field(it.key()), "unknown field");
        }
    }

private:
    const json& object;
    const std::string& recipe;
    std::string path;
    std::vector<RecipeError>& errors;
    std::set<std::string, std::less<>> seen;
};

std::string Index(const std::string& path, const char* key, size_t i) {
    return (path.empty() ? std::string(key) : path + "." + key) + "[" + std::to_string(i) + "]";
}

void ReadEnvelope(const json& j, const std::string& recipe, const std::string& path, Envelope& e,
                  std::vector<RecipeError>& errors) {
    Reader r(j, recipe, path, errors);
    r.Number("attack", e.attack);
    r.Number("decay", e.decay);
    r.Number("sustain", e.sustain);
    r.Number("hold", e.hold);
    r.Number("release", e.release);
    r.Finish();
}

SoundLayer ReadLayer(const json& j, const std::string& recipe, const std::string& path,
                     std::vector<RecipeError>& errors) {
    SoundLayer layer;
    if (!j.is_object()) {
        errors.push_back({recipe, path, std::string("expected an object, got ") + TypeName(j)});
        return layer;
    }
    Reader r(j, recipe, path, errors);
    if (!r.Get("type")) {
        r.Fail(r.Field("type"), "missing (expected \"tone\" or \"noise\")");
    } else {
        r.Enum("type", kKinds, layer.kind);
    }
    r.Enum("wave", kWaves, layer.wave);
    r.Enum("noise", kNoises, layer.noise);
    r.Number("frequency", layer.frequency);
    if (const json* s = r.Object("sweep")) {
        PitchSweep sweep;
        Reader sr(*s, recipe, r.Field("sweep"), errors);
        sr.Number("from", sweep.from);
        sr.Number("to", sweep.to);
        sr.Enum("curve", kCurves, sweep.curve);
        sr.Number("time", sweep.time);
        sr.Finish();
        layer.sweep = sweep;
    }
    r.Number("duty", layer.duty);
    r.Number("ratio", layer.ratio);
    if (const json* e = r.Object("envelope"))
        ReadEnvelope(*e, recipe, r.Field("envelope"), layer.envelope, errors);
    if (const json* lp = r.Object("lowPass")) {
        LowPass lowPass;
        Reader lr(*lp, recipe, r.Field("lowPass"), errors);
        lr.Number("cutoff", lowPass.cutoff);
        float end = 0.0f;
        if (lr.Get("cutoffEnd")) {
            lr.Number("cutoffEnd", end);
            lowPass.cutoffEnd = end;
        }
        lr.Finish();
        layer.lowPass = lowPass;
    }
    r.Number("gain", layer.gain);
    r.Number("delay", layer.delay);
    r.Finish();
    if (layer.kind == LayerKind::Noise) {
        for (const char* toneOnly : {"wave", "frequency", "sweep", "duty"}) {
            if (j.contains(toneOnly)) r.Fail(r.Field(toneOnly), "applies to tone layers only");
        }
    } else if (j.contains("noise")) {
        r.Fail(r.Field("noise"), "applies to noise layers only");
    }
    return layer;
}

std::vector<SoundLayer> ReadLayers(Reader& r, const std::string& recipe, const std::string& path,
                                   std::vector<RecipeError>& errors) {
    std::vector<SoundLayer> layers;
    if (const json* list = r.Array("layers")) {
        for (size_t i = 0; i < list->size(); ++i)
            layers.push_back(ReadLayer((*list)[i], recipe, Index(path, "layers", i), errors));
    }
    return layers;
}

// The label errors carry: the name when it is usable, else the recipe's place in the file.
std::string Label(const json& j, const std::string& place) {
    if (j.is_object()) {
        auto it = j.find("name");
        if (it != j.end() && it->is_string() && !it->get<std::string>().empty())
            return it->get<std::string>();
    }
    return place;
}

bool Append(std::vector<RecipeError>& to, std::vector<RecipeError> from) {
    bool any = !from.empty();
    for (RecipeError& e : from)
        to.push_back(std::move(e));
    return any;
}

std::optional<SoundRecipe> ReadSound(const json& j, const std::string& place,
                                     std::vector<RecipeError>& errors) {
    const std::string label = Label(j, place);
    if (!j.is_object()) {
        errors.push_back({label, "", std::string("expected a recipe object, got ") + TypeName(j)});
        return std::nullopt;
    }
    std::vector<RecipeError> found;
    SoundRecipe recipe;
    Reader r(j, label, "", found);
    if (!r.Text("name", recipe.name) && !j.contains("name")) r.Fail("name", "missing");
    r.Number("gain", recipe.gain);
    r.Seed("seed", recipe.seed);
    recipe.layers = ReadLayers(r, label, "", found);
    r.Finish();
    if (found.empty()) found = RecipeValidator::Check(recipe);
    if (Append(errors, std::move(found))) return std::nullopt;
    return recipe;
}

bool ReadPitch(const json& v, const std::string& recipe, const std::string& field, float& out,
               std::vector<RecipeError>& errors) {
    if (v.is_number()) {
        out = v.get<float>();
        return true;
    }
    if (v.is_string()) {
        if (auto f = NoteName::Frequency(v.get<std::string>())) {
            out = *f;
            return true;
        }
        errors.push_back(
            {recipe, field,
             "unknown note \"" + v.get<std::string>() + "\" (expected a name such as C4, F#3, Bb2)"});
        return false;
    }
    errors.push_back({recipe, field, std::string("expected a note name or a frequency, got ") + TypeName(v)});
    return false;
}

MusicNote ReadNote(const json& j, const std::string& recipe, const std::string& path,
                   std::vector<RecipeError>& errors) {
    MusicNote note;
    if (!j.is_object()) {
        errors.push_back({recipe, path, std::string("expected an object, got ") + TypeName(j)});
        return note;
    }
    Reader r(j, recipe, path, errors);
    if (!r.Get("beat")) r.Fail(r.Field("beat"), "missing");
    r.Number("beat", note.beat);
    r.Number("length", note.length);
    r.Number("velocity", note.velocity);
    const json* pitch = r.Get("pitch");
    const json* chord = r.Array("chord");
    if (pitch && chord) r.Fail(r.Field("chord"), "a note has either a pitch or a chord, not both");
    float f = 0.0f;
    if (pitch && ReadPitch(*pitch, recipe, r.Field("pitch"), f, errors)) note.frequencies.push_back(f);
    if (chord) {
        if (chord->empty()) r.Fail(r.Field("chord"), "must hold at least one pitch");
        for (size_t i = 0; i < chord->size(); ++i) {
            if (ReadPitch((*chord)[i], recipe, Index(path, "chord", i), f, errors))
                note.frequencies.push_back(f);
        }
    }
    r.Finish();
    return note;
}

std::optional<MusicRecipe> ReadMusic(const json& j, const std::string& place,
                                     std::vector<RecipeError>& errors) {
    const std::string label = Label(j, place);
    if (!j.is_object()) {
        errors.push_back({label, "", std::string("expected a recipe object, got ") + TypeName(j)});
        return std::nullopt;
    }
    std::vector<RecipeError> found;
    MusicRecipe recipe;
    Reader r(j, label, "", found);
    if (!r.Text("name", recipe.name) && !j.contains("name")) r.Fail("name", "missing");
    r.Number("tempo", recipe.tempo);
    r.Integer("beatsPerBar", recipe.beatsPerBar);
    r.Integer("bars", recipe.bars);
    r.Number("gain", recipe.gain);
    r.Seed("seed", recipe.seed);
    if (const json* tracks = r.Array("tracks")) {
        for (size_t t = 0; t < tracks->size(); ++t) {
            const json& tj = (*tracks)[t];
            const std::string at = Index("", "tracks", t);
            if (!tj.is_object()) {
                found.push_back({label, at, std::string("expected an object, got ") + TypeName(tj)});
                continue;
            }
            MusicTrack track;
            Reader tr(tj, label, at, found);
            tr.Text("name", track.name);
            tr.Number("gain", track.gain);
            track.layers = ReadLayers(tr, label, at, found);
            if (const json* notes = tr.Array("notes")) {
                for (size_t n = 0; n < notes->size(); ++n) {
                    track.notes.push_back(ReadNote((*notes)[n], label, Index(at, "notes", n), found));
                }
            }
            tr.Finish();
            recipe.tracks.push_back(std::move(track));
        }
    }
    r.Finish();
    if (found.empty()) found = RecipeValidator::Check(recipe);
    if (Append(errors, std::move(found))) return std::nullopt;
    return recipe;
}

std::optional<json> ParseText(std::string_view text, const std::string& label,
                              std::vector<RecipeError>& errors) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's message carries the line and column.
        errors.push_back({label, "", std::string("invalid JSON: ") + e.what()});
    }
    return std::nullopt;
}

json LayerJson(const SoundLayer& l) {
    json j;
    j["type"] = NameOf(kKinds, l.kind);
    if (l.kind == LayerKind::Tone) {
        j["wave"] = NameOf(kWaves, l.wave);
        // Written even under a sweep, so a recipe survives a write and a read unchanged.
        j["frequency"] = l.frequency;
        if (l.sweep) {
            j["sweep"] = {{"from", l.sweep->from},
                          {"to", l.sweep->to},
                          {"curve", NameOf(kCurves, l.sweep->curve)},
                          {"time", l.sweep->time}};
        }
        if (l.wave == Waveform::Square) j["duty"] = l.duty;
    } else {
        j["noise"] = NameOf(kNoises, l.noise);
    }
    if (l.ratio != 1.0f) j["ratio"] = l.ratio;
    const Envelope& e = l.envelope;
    j["envelope"] = {{"attack", e.attack},
                     {"decay", e.decay},
                     {"sustain", e.sustain},
                     {"hold", e.hold},
                     {"release", e.release}};
    if (l.lowPass) {
        j["lowPass"] = {{"cutoff", l.lowPass->cutoff}};
        if (l.lowPass->cutoffEnd) j["lowPass"]["cutoffEnd"] = *l.lowPass->cutoffEnd;
    }
    j["gain"] = l.gain;
    j["delay"] = l.delay;
    return j;
}

json LayersJson(const std::vector<SoundLayer>& layers) {
    json list = json::array();
    for (const SoundLayer& l : layers)
        list.push_back(LayerJson(l));
    return list;
}

json SoundJson(const SoundRecipe& r) {
    json j = {{"name", r.name}, {"gain", r.gain}};
    if (r.seed != 0) j["seed"] = r.seed;
    j["layers"] = LayersJson(r.layers);
    return j;
}

json MusicJson(const MusicRecipe& r) {
    json j = {{"name", r.name},
              {"tempo", r.tempo},
              {"beatsPerBar", r.beatsPerBar},
              {"bars", r.bars},
              {"gain", r.gain}};
    if (r.seed != 0) j["seed"] = r.seed;
    json tracks = json::array();
    for (const MusicTrack& t : r.tracks) {
        json tj = {{"name", t.name}, {"gain", t.gain}, {"layers", LayersJson(t.layers)}};
        json notes = json::array();
        for (const MusicNote& n : t.notes) {
            json nj = {{"beat", n.beat}, {"length", n.length}};
            if (n.velocity != 1.0f) nj["velocity"] = n.velocity;
            if (n.frequencies.size() == 1) nj["pitch"] = n.frequencies[0];
            if (n.frequencies.size() > 1) nj["chord"] = n.frequencies;
            notes.push_back(std::move(nj));
        }
        tj["notes"] = std::move(notes);
        tracks.push_back(std::move(tj));
    }
    j["tracks"] = std::move(tracks);
    return j;
}

}  // namespace

RecipeSet Parse(std::string_view text) {
    RecipeSet set;
    std::optional<json> j = ParseText(text, "", set.errors);
    if (!j) return set;
    if (!j->is_object()) {
        set.errors.push_back(
            {"", "", std::string("expected an object with \"sounds\" and \"music\", got ") + TypeName(*j)});
        return set;
    }
    const std::string none;
    Reader top(*j, none, "", set.errors);
    std::set<std::string, std::less<>> names;
    auto unique = [&](const std::string& name) {
        if (names.insert(name).second) return true;
        set.errors.push_back({name, "name", "defined twice; the first is kept"});
        return false;
    };
    if (const json* sounds = top.Array("sounds")) {
        for (size_t i = 0; i < sounds->size(); ++i) {
            auto recipe = ReadSound((*sounds)[i], Index("", "sounds", i), set.errors);
            if (recipe && unique(recipe->name)) set.sounds.push_back(std::move(*recipe));
        }
    }
    if (const json* music = top.Array("music")) {
        for (size_t i = 0; i < music->size(); ++i) {
            auto recipe = ReadMusic((*music)[i], Index("", "music", i), set.errors);
            if (recipe && unique(recipe->name)) set.music.push_back(std::move(*recipe));
        }
    }
    top.Finish();
    return set;
}

std::optional<SoundRecipe> ParseSound(std::string_view text, std::vector<RecipeError>& errors) {
    std::optional<json> j = ParseText(text, "sound", errors);
    return j ? ReadSound(*j, "sound", errors) : std::nullopt;
}

std::optional<MusicRecipe> ParseMusic(std::string_view text, std::vector<RecipeError>& errors) {
    std::optional<json> j = ParseText(text, "music", errors);
    return j ? ReadMusic(*j, "music", errors) : std::nullopt;
}

std::string Write(const SoundRecipe& recipe) {
    return SoundJson(recipe).dump(2);
}
std::string Write(const MusicRecipe& recipe) {
    return MusicJson(recipe).dump(2);
}

std::string Write(const RecipeSet& recipes) {
    json sounds = json::array();
    for (const SoundRecipe& r : recipes.sounds)
        sounds.push_back(SoundJson(r));
    json music = json::array();
    for (const MusicRecipe& r : recipes.music)
        music.push_back(MusicJson(r));
    return json{{"sounds", std::move(sounds)}, {"music", std::move(music)}}.dump(2);
}

}  // namespace RecipeJson

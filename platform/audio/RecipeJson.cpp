/*
 * Converts sound and music recipes between JSON text and structs. Reading goes top down through
 * JsonReader, with faults gathered in one JsonFaults so that a single pass can report many of
 * them; a recipe is kept only if reading it and then checking it with RecipeValidator added none.
 * Parse reads a whole set, ParseSound and ParseMusic a single object, and all three share
 * ReadSound and ReadMusic. Writing mirrors this with the *Json functions, so a new field has to be
 * added on both sides.
 */
#include "platform/audio/RecipeJson.h"

#include <array>
#include <cmath>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/audio/NoteName.h"
#include "platform/audio/RecipeValidator.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonReader.h"

using nlohmann::json;

namespace RecipeJson {
namespace {

// One row of a table that pairs an enum value with its spelling in JSON. The same tables serve
// reading and writing, so changing a spelling makes existing recipe files unreadable.
template <typename E>
struct EnumName {
    E value;
    std::string_view name;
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
std::string NameOf(const EnumName<E> (&table)[N], E value) {
    for (const auto& e : table) {
        if (e.value == value) return std::string(e.name);
    }
    // Reached only by a value without a row: a new enum value needs one in its table, or it is
    // written as "?" and cannot be read back.
    return "?";
}

template <typename E, size_t N>
void ReadEnum(const JsonReader& r, std::string_view field, const EnumName<E> (&table)[N], E& out) {
    // An absent field leaves `out` at the default its struct gave it.
    if (!r.Has(field)) return;
    std::array<std::string_view, N> names;
    for (size_t k = 0; k < N; ++k)
        names[k] = table[k].name;
    // Pick answers with an index into `names`, which was filled in table order, so the same index
    // finds the value.
    if (std::optional<size_t> k = r.Pick(field, names)) out = table[*k].value;
}

void ReadEnvelope(const JsonReader& r, Envelope& e) {
    r.Read("attack", e.attack);
    r.Read("decay", e.decay);
    r.Read("sustain", e.sustain);
    r.Read("hold", e.hold);
    r.Read("release", e.release);
    r.CheckKnown();
}

// Builds one layer and keeps going after a fault, so several mistakes in a layer show up together.
// The half-read layer it may return does no harm: the fault count makes ReadSound or ReadMusic
// drop the whole recipe.
SoundLayer ReadLayer(const JsonReader& r) {
    SoundLayer layer;
    if (!r.Has("type")) {
        r.Fail("type", "missing (expected \"tone\" or \"noise\")");
    } else {
        ReadEnum(r, "type", kKinds, layer.kind);
    }
    ReadEnum(r, "wave", kWaves, layer.wave);
    ReadEnum(r, "noise", kNoises, layer.noise);
    r.Read("frequency", layer.frequency);
    if (r.Has("sweep")) {
        const JsonReader s = r.Part("sweep");
        PitchSweep sweep;
        s.Read("from", sweep.from);
        s.Read("to", sweep.to);
        ReadEnum(s, "curve", kCurves, sweep.curve);
        s.Read("time", sweep.time);
        s.CheckKnown();
        // Assigned whenever the object is present, even an empty one: its presence is what turns
        // the sweep on. The two filters below work the same way.
        layer.sweep = sweep;
    }
    r.Read("duty", layer.duty);
    r.Read("ratio", layer.ratio);
    if (r.Has("envelope")) ReadEnvelope(r.Part("envelope"), layer.envelope);
    if (r.Has("lowPass")) {
        const JsonReader lp = r.Part("lowPass");
        LowPass lowPass;
        lp.Read("cutoff", lowPass.cutoff);
        // Read through a local because `cutoffEnd` is optional: it stays unset unless the field
        // was really read, which keeps "no end given" apart from an end of 0.
        float end = 0.0f;
        if (lp.Read("cutoffEnd", end)) lowPass.cutoffEnd = end;
        lp.CheckKnown();
        layer.lowPass = lowPass;
    }
    if (r.Has("highPass")) {
        const JsonReader hp = r.Part("highPass");
        HighPass highPass;
        hp.Read("cutoff", highPass.cutoff);
        hp.CheckKnown();
        layer.highPass = highPass;
    }
    r.Read("gain", layer.gain);
    r.Read("delay", layer.delay);
    r.CheckKnown();
    // Fields of the other kind are refused rather than ignored, since LayerJson writes only those
    // of the layer's own kind and the rest would vanish on the next save.
    if (layer.kind == LayerKind::Noise) {
        for (const char* toneOnly : {"wave", "frequency", "sweep", "duty"}) {
            if (r.Has(toneOnly)) r.Fail(toneOnly, "applies to tone layers only");
        }
    } else if (r.Has("noise")) {
        r.Fail("noise", "applies to noise layers only");
    }
    return layer;
}

// A missing "layers" gives an empty list and no fault here; whether a recipe may have none is left
// to the validator.
std::vector<SoundLayer> ReadLayers(const JsonReader& r) {
    std::vector<SoundLayer> layers;
    if (r.Has("layers")) {
        for (const JsonReader& layer : r.Parts("layers"))
            layers.push_back(ReadLayer(layer));
    }
    return layers;
}

// Errors name a recipe by its name when it has a usable one, else by its place in the file.
void Label(JsonReader& r) {
    const json* name = r.Find("name");
    if (name && name->is_string() && !name->empty()) r.Rename(name->get<std::string>());
}

// The faults of a recipe read without any, checked.
template <typename Recipe>
bool Checked(const Recipe& recipe, const std::string& source, JsonFaults& faults) {
    // `faults` is shared by all recipes of a document, so success means that the count did not
    // grow, not that it is zero.
    const size_t before = faults.count();
    // The validator knows only the recipe; In adds the source the text came from.
    for (const DataError& e : RecipeValidator::Check(recipe))
        faults.Add(e.In(source));
    return faults.count() == before;
}

// Returns a recipe only when it is free of faults; otherwise they are in r.faults() and the caller
// goes on with the next one.
std::optional<SoundRecipe> ReadSound(const JsonReader& r) {
    const size_t before = r.faults().count();
    SoundRecipe recipe;
    recipe.name = r.String("name");
    r.Read("gain", recipe.gain);
    r.Read("seed", recipe.seed);
    recipe.layers = ReadLayers(r);
    r.CheckKnown();
    // The order matters: the validator runs only on a recipe that read without faults, so a field
    // that could not be read is not reported a second time for the value left in its place.
    if (r.faults().count() != before || !Checked(recipe, r.source(), r.faults())) return std::nullopt;
    return recipe;
}

// A pitch: a frequency, or a note name.
std::optional<float> ReadPitch(const JsonReader& r, const std::string& field, const json& v) {
    if (v.is_number()) {
        // Taken as a double so that the range can be tested before narrowing: 1e39 is a valid
        // double but lies beyond the largest float, about 3.4e38, and converting it would be
        // undefined. Sign and zero are not judged here.
        const double hz = v.get<double>();
        if (std::isfinite(hz) && std::fabs(hz) <= std::numeric_limits<float>::max())
            return static_cast<float>(hz);
        r.Fail(field, "frequency " + v.dump() + " is too large");
        return std::nullopt;
    }
    if (v.is_string()) {
        if (std::optional<float> f = NoteName::Frequency(v.get<std::string>())) return f;
        r.Fail(field, "unknown note \"" + v.get<std::string>() + "\" (expected a name such as C4, F#3, Bb2)");
        return std::nullopt;
    }
    r.Fail(field, std::string("expected a note name or a frequency, found ") + JsonReader::KindOf(v));
    return std::nullopt;
}

// Without a pitch or a chord `frequencies` stays empty, which is a legal note: an unpitched hit.
MusicNote ReadNote(const JsonReader& r) {
    MusicNote note;
    note.beat = r.Float("beat");
    r.Read("length", note.length);
    r.Read("velocity", note.velocity);
    const json* pitch = r.Find("pitch");
    const json* chord = r.Find("chord");
    // Both are still read below, so bad names inside them are reported too; the mixed list goes no
    // further because of this fault.
    if (pitch && chord) r.Fail("chord", "a note has either a pitch or a chord, not both");
    if (pitch) {
        if (std::optional<float> f = ReadPitch(r, "pitch", *pitch)) note.frequencies.push_back(*f);
    }
    if (chord && !chord->is_array()) {
        r.Fail("chord", std::string("expected an array, found ") + JsonReader::KindOf(*chord));
    } else if (chord) {
        // An empty chord would end up as the same empty list as an unpitched hit, so it has to be
        // caught here, while the two can still be told apart.
        if (chord->empty()) r.Fail("chord", "must hold at least one pitch");
        for (size_t i = 0; i < chord->size(); ++i) {
            // The index goes into the field path, so a bad second pitch is reported at "chord[1]".
            if (std::optional<float> f = ReadPitch(r, "chord[" + std::to_string(i) + "]", (*chord)[i]))
                note.frequencies.push_back(*f);
        }
    }
    r.CheckKnown();
    return note;
}

// Works like ReadSound, one level deeper: faults in tracks, layers and notes count against the
// whole recipe, so one bad note drops the loop rather than playing it with a gap.
std::optional<MusicRecipe> ReadMusic(const JsonReader& r) {
    const size_t before = r.faults().count();
    MusicRecipe recipe;
    recipe.name = r.String("name");
    r.Read("tempo", recipe.tempo);
    r.Read("beatsPerBar", recipe.beatsPerBar);
    r.Read("bars", recipe.bars);
    r.Read("gain", recipe.gain);
    r.Read("seed", recipe.seed);
    if (r.Has("tracks")) {
        for (const JsonReader& t : r.Parts("tracks")) {
            MusicTrack track;
            // Track names, unlike recipe names, are not checked for duplicates while reading.
            t.Read("name", track.name);
            t.Read("gain", track.gain);
            track.layers = ReadLayers(t);
            if (t.Has("notes")) {
                for (const JsonReader& n : t.Parts("notes"))
                    track.notes.push_back(ReadNote(n));
            }
            t.CheckKnown();
            recipe.tracks.push_back(std::move(track));
        }
    }
    r.CheckKnown();
    if (r.faults().count() != before || !Checked(recipe, r.source(), r.faults())) return std::nullopt;
    return recipe;
}

// The counterpart of ReadLayer. It writes "wave" and its companions for tones and "noise" for
// noise, which is the split ReadLayer insists on.
json LayerJson(const SoundLayer& l) {
    json j;
    j["type"] = NameOf(kKinds, l.kind);
    if (l.kind == LayerKind::Tone) {
        j["wave"] = NameOf(kWaves, l.wave);
        // Written even under a sweep, so a recipe survives a write and a read unchanged.
        j["frequency"] = l.frequency;
        if (l.sweep) {
            // A braced list made up of pairs that start with a string becomes a JSON object in
            // this library, not an array; the other braced values here rely on that as well.
            j["sweep"] = {{"from", l.sweep->from},
                          {"to", l.sweep->to},
                          {"curve", NameOf(kCurves, l.sweep->curve)},
                          {"time", l.sweep->time}};
        }
        if (l.wave == Waveform::Square) j["duty"] = l.duty;
    } else {
        j["noise"] = NameOf(kNoises, l.noise);
    }
    // Left out at its default of 1 to keep files short; reading then leaves the default in place.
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
    if (l.highPass) j["highPass"] = {{"cutoff", l.highPass->cutoff}};
    j["gain"] = l.gain;
    j["delay"] = l.delay;
    return j;
}

json LayersJson(const std::vector<SoundLayer>& layers) {
    // Starts as an explicit array: a plain `json` would be null when there are no layers, and
    // would be written as null instead of [].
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
    // Seed 0 asks for one derived from the name, which is also what a missing field means, so
    // nothing is lost by leaving it out.
    if (r.seed != 0) j["seed"] = r.seed;
    json tracks = json::array();
    for (const MusicTrack& t : r.tracks) {
        json tj = {{"name", t.name}, {"gain", t.gain}, {"layers", LayersJson(t.layers)}};
        json notes = json::array();
        for (const MusicNote& n : t.notes) {
            json nj = {{"beat", n.beat}, {"length", n.length}};
            if (n.velocity != 1.0f) nj["velocity"] = n.velocity;
            // One frequency becomes "pitch", several a "chord", none neither field, matching the
            // three cases of ReadNote. They are written in Hz, so a note authored as "A4" comes
            // back as 440.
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

// Returns what could be read together with the faults of the rest. Text that does not parse as
// JSON gives an empty set with errors, so callers have to look at `errors` and not only at the
// lists.
RecipeSet Parse(std::string_view text, std::string_view source) {
    RecipeSet set;
    JsonFaults faults(JsonFaults::Mode::Gather);
    std::optional<JsonDocument> document = JsonDocument::Parse(text, std::string(source), faults);
    if (document) {
        const JsonReader top(*document, faults);
        // One set of names for both lists: a music loop called like a sound read before it is
        // refused too.
        std::set<std::string, std::less<>> names;
        auto unique = [&](JsonReader& r, const std::string& name) {
            if (names.insert(name).second) return true;
            r.Fail("name", "defined twice; the first is kept");
            return false;
        };
        if (top.Has("sounds")) {
            for (JsonReader& r : top.Rows("sounds")) {
                // Done before reading, so the faults found in the recipe already carry its name.
                Label(r);
                std::optional<SoundRecipe> recipe = ReadSound(r);
                // The name is claimed only after a clean read, so a faulty recipe does not block a
                // later one of the same name.
                if (recipe && unique(r, recipe->name)) set.sounds.push_back(std::move(*recipe));
            }
        }
        if (top.Has("music")) {
            for (JsonReader& r : top.Rows("music")) {
                Label(r);
                std::optional<MusicRecipe> recipe = ReadMusic(r);
                if (recipe && unique(r, recipe->name)) set.music.push_back(std::move(*recipe));
            }
        }
        // Comes after both lists have been asked for, so that they count as known and only other
        // top-level fields are reported.
        top.CheckKnown();
    }
    set.errors = faults.Take();
    return set;
}

namespace {

// A single recipe object: its faults carry the kind as their source ("sound: field ...").
template <typename Recipe, typename Read>
std::optional<Recipe> ParseOne(std::string_view text, const char* kind, std::vector<DataError>& errors,
                               Read read) {
    // Gathers in a list of its own and then appends, so errors the caller already holds are kept.
    // An empty result means that at least one step failed; nothing is thrown back for the caller
    // to catch here.
    JsonFaults faults(JsonFaults::Mode::Gather);
    std::optional<Recipe> recipe;
    if (std::optional<JsonDocument> document = JsonDocument::Parse(text, kind, faults)) {
        JsonReader r(*document, faults);
        if (r.valid()) recipe = read(r);
    }
    for (DataError& e : faults.Take())
        errors.push_back(std::move(e));
    return recipe;
}

}  // namespace

std::optional<SoundRecipe> ParseSound(std::string_view text, std::vector<DataError>& errors) {
    return ParseOne<SoundRecipe>(text, "sound", errors, [](const JsonReader& r) { return ReadSound(r); });
}

std::optional<MusicRecipe> ParseMusic(std::string_view text, std::vector<DataError>& errors) {
    return ParseOne<MusicRecipe>(text, "music", errors, [](const JsonReader& r) { return ReadMusic(r); });
}

std::string Write(const SoundRecipe& recipe) {
    // The 2 is the indent. dump throws on a string that is not valid UTF-8, so names have to be
    // UTF-8 by the time they get here.
    return SoundJson(recipe).dump(2);
}
std::string Write(const MusicRecipe& recipe) {
    return MusicJson(recipe).dump(2);
}

std::string Write(const RecipeSet& recipes) {
    // Both lists are written even when empty, as []. `errors` is left out: it describes a reading,
    // not the recipes.
    json sounds = json::array();
    for (const SoundRecipe& r : recipes.sounds)
        sounds.push_back(SoundJson(r));
    json music = json::array();
    for (const MusicRecipe& r : recipes.music)
        music.push_back(MusicJson(r));
    return json{{"sounds", std::move(sounds)}, {"music", std::move(music)}}.dump(2);
}

}  // namespace RecipeJson

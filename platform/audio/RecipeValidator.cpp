/*
 * Checks a recipe field by field and returns the faults found; an empty list means the recipe
 * passed. Each Check overload binds a Checker to its own error vector and sends its fields through
 * it, so the layers of a sound and the layers of a music track are held to the same limits. Single
 * fields are tested before the lengths that combine them. The recipe itself is left unchanged.
 */
#include "platform/audio/RecipeValidator.h"

#include <algorithm>
#include <string>

namespace RecipeValidator {
namespace {

// Collects the faults of one recipe. It holds a reference to the caller's vector, so that vector
// must outlive the checker, and the caller can look at it between checks to decide whether to go
// on.
class Checker {
public:
    Checker(std::string recipe, std::vector<DataError>& errors) : recipe(std::move(recipe)), errors(errors) {}

    // The first DataError argument stays empty because the checker is given only the recipe's
    // name, not where the recipe came from.
    void Fail(const std::string& field, const std::string& message) {
        errors.emplace_back("", recipe, field, message);
    }

    // Written so a NaN fails too.
    void Range(const std::string& field, float value, float lo, float hi) {
        if (!(value >= lo && value <= hi)) {
            Fail(field, "must be within [" + Number(lo) + ", " + Number(hi) + "], got " + Number(value));
        }
    }
    // Zero is refused and hi itself is accepted. The test is negated so that NaN fails here as
    // well, and infinity fails against hi.
    void Positive(const std::string& field, float value, float hi) {
        if (!(value > 0.0f && value <= hi)) {
            Fail(field, "must be above 0 and at most " + Number(hi) + ", got " + Number(value));
        }
    }

    // at is the path prefix: with "layers[1]" a bad gain is reported as "layers[1].gain". Checking
    // goes on after a fault, so one call can report several.
    void Layer(const std::string& at, const SoundLayer& layer) {
        Range(at + ".gain", layer.gain, 0.0f, 16.0f);
        Range(at + ".delay", layer.delay, 0.0f, kMaxSoundSeconds);
        const Envelope& e = layer.envelope;
        Range(at + ".envelope.attack", e.attack, 0.0f, kMaxSoundSeconds);
        Range(at + ".envelope.decay", e.decay, 0.0f, kMaxSoundSeconds);
        Range(at + ".envelope.sustain", e.sustain, 0.0f, 1.0f);
        Range(at + ".envelope.hold", e.hold, 0.0f, kMaxSoundSeconds);
        Range(at + ".envelope.release", e.release, 0.0f, kMaxSoundSeconds);
        Positive(at + ".ratio", layer.ratio, 64.0f);
        // Frequency and sweep matter only to tone layers, and duty only to a square wave. A layer
        // kind that starts to use one of them needs its check added here.
        if (layer.kind == LayerKind::Tone) {
            Positive(at + ".frequency", layer.frequency, 20000.0f);
            if (layer.wave == Waveform::Square && !(layer.duty > 0.0f && layer.duty < 1.0f)) {
                Fail(at + ".duty", "must be between 0 and 1 (exclusive), got " + Number(layer.duty));
            }
            if (layer.sweep) {
                Positive(at + ".sweep.from", layer.sweep->from, 20000.0f);
                Positive(at + ".sweep.to", layer.sweep->to, 20000.0f);
                Range(at + ".sweep.time", layer.sweep->time, 0.0f, kMaxSoundSeconds);
            }
        }
        if (layer.lowPass) {
            Positive(at + ".lowPass.cutoff", layer.lowPass->cutoff, 24000.0f);
            if (layer.lowPass->cutoffEnd)
                Positive(at + ".lowPass.cutoffEnd", *layer.lowPass->cutoffEnd, 24000.0f);
        }
        if (layer.highPass) {
            Positive(at + ".highPass.cutoff", layer.highPass->cutoff, 24000.0f);
        }
    }

    // std::to_string writes six decimals, so 0.5 arrives as "0.500000" and is cut to "0.5", while
    // 30 becomes "30." and then "30". Text without a point, such as "nan" or "inf", is left as it
    // is.
    static std::string Number(float v) {
        std::string s = std::to_string(v);
        if (s.find('.') != std::string::npos) {
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
        }
        return s;
    }

private:
    std::string recipe;
    std::vector<DataError>& errors;
};

std::string Index(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// gate is the time before the release starts. With delay 0, gate 0.082 and release 0.05 the layer
// lasts 0.132 s.
float LayerSeconds(const SoundLayer& l, float gate) {
    return l.delay + gate + l.envelope.release;
}

}  // namespace

std::vector<DataError> Check(const SoundRecipe& recipe) {
    std::vector<DataError> errors;
    Checker c(recipe.name, errors);
    if (recipe.name.empty()) c.Fail("name", "must not be empty");
    c.Range("gain", recipe.gain, 0.0f, 16.0f);
    if (recipe.layers.empty()) c.Fail("layers", "must hold at least one layer");
    float seconds = 0.0f;
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const SoundLayer& l = recipe.layers[i];
        c.Layer(Index("layers", i), l);
        // A sound has no note length, so the gate is attack, decay and hold together. The layers
        // overlap, so the longest one sets the length, not their sum.
        seconds = std::max(seconds, LayerSeconds(l, l.envelope.attack + l.envelope.decay + l.envelope.hold));
    }
    // Fields that pass alone can still be too long together: an attack of 20 s and a release of 20
    // s are each allowed but make 40 s. This is tested only when no field has failed.
    if (errors.empty() && seconds > kMaxSoundSeconds) {
        c.Fail("layers", "the sound lasts " + Checker::Number(seconds) + " s, more than the " +
                             Checker::Number(kMaxSoundSeconds) + " s a sound may last");
    }
    return errors;
}

std::vector<DataError> Check(const MusicRecipe& recipe) {
    std::vector<DataError> errors;
    Checker c(recipe.name, errors);
    if (recipe.name.empty()) c.Fail("name", "must not be empty");
    c.Positive("tempo", recipe.tempo, 400.0f);
    if (recipe.beatsPerBar < 1 || recipe.beatsPerBar > 32) {
        c.Fail("beatsPerBar", "must be within [1, 32], got " + std::to_string(recipe.beatsPerBar));
    }
    if (recipe.bars < 1 || recipe.bars > 256) {
        c.Fail("bars", "must be within [1, 256], got " + std::to_string(recipe.bars));
    }
    c.Range("gain", recipe.gain, 0.0f, 16.0f);
    // The timing helpers below are called only once tempo, beatsPerBar and bars are in range.
    // Track faults therefore show up only after these fields are right.
    if (!errors.empty()) return errors;
    if (recipe.LoopSeconds() > kMaxMusicSeconds) {
        c.Fail("bars", "the loop lasts " + Checker::Number(recipe.LoopSeconds()) + " s, more than " +
                           Checker::Number(kMaxMusicSeconds) + " s");
    }
    if (recipe.tracks.empty()) c.Fail("tracks", "must hold at least one track");
    float loopBeats = recipe.LoopBeats();
    for (size_t t = 0; t < recipe.tracks.size(); ++t) {
        const MusicTrack& track = recipe.tracks[t];
        std::string at = Index("tracks", t);
        c.Range(at + ".gain", track.gain, 0.0f, 16.0f);
        if (track.layers.empty()) c.Fail(at + ".layers", "must hold at least one layer");
        for (size_t i = 0; i < track.layers.size(); ++i)
            c.Layer(Index(at + ".layers", i), track.layers[i]);
        for (size_t n = 0; n < track.notes.size(); ++n) {
            const MusicNote& note = track.notes[n];
            std::string nat = Index(at + ".notes", n);
            // The end is excluded: in a loop of 16 beats, 15.5 passes and 16 fails.
            if (!(note.beat >= 0.0f && note.beat < loopBeats)) {
                c.Fail(nat + ".beat", "must lie inside the loop [0, " + Checker::Number(loopBeats) +
                                          "), got " + Checker::Number(note.beat));
            }
            c.Positive(nat + ".length", note.length, loopBeats);
            c.Range(nat + ".velocity", note.velocity, 0.0f, 4.0f);
            // A note without frequencies passes, as there is nothing to test.
            for (size_t f = 0; f < note.frequencies.size(); ++f) {
                c.Positive(Index(nat + ".pitch", f), note.frequencies[f], 20000.0f);
            }
            for (size_t i = 0; i < track.layers.size(); ++i) {
                const SoundLayer& l = track.layers[i];
                // Here the note's length is the gate, in place of the envelope times. At 0.5 s a
                // beat, a length of 4 with no delay and a release of 1 s rings for 3 s. Each layer
                // that rings too long gets its own fault.
                float seconds = LayerSeconds(l, note.length * recipe.SecondsPerBeat());
                if (seconds > kMaxSoundSeconds) {
                    c.Fail(nat + ".length", "with layer " + std::to_string(i) + " the note rings " +
                                                Checker::Number(seconds) + " s, more than " +
                                                Checker::Number(kMaxSoundSeconds) + " s");
                }
            }
        }
    }
    return errors;
}

}  // namespace RecipeValidator

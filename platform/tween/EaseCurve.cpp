/*
 * Evaluates a keyed curve with cubic Hermite pieces, holding the end values outside the keys. The
 * constructors and AddKey keep keyList sorted by time, which the binary search in Evaluate depends
 * on.
 */
#include "platform/tween/EaseCurve.h"

#include <algorithm>
#include <cmath>

namespace {

bool Earlier(const EaseCurve::Key& a, const EaseCurve::Key& b) {
    return a.time < b.time;
}

}  // namespace

EaseCurve::EaseCurve(std::initializer_list<Key> keys) : EaseCurve(std::vector<Key>(keys)) {}

EaseCurve::EaseCurve(std::vector<Key> keys) : keyList(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given; AddKey likewise inserts after its
    // equals.
    std::stable_sort(keyList.begin(), keyList.end(), Earlier);
}

EaseCurve EaseCurve::Linear() {
    return EaseCurve{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
}

EaseCurve EaseCurve::EaseInOut() {
    return EaseCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

void EaseCurve::AddKey(Key key) {
    keyList.insert(std::upper_bound(keyList.begin(), keyList.end(), key, Earlier), key);
}

float EaseCurve::Evaluate(float time) const {
    if (keyList.empty()) return 0.0f;
    // The negated test also sends a NaN time to the first value.
    if (!(time > keyList.front().time)) return keyList.front().value;
    if (time >= keyList.back().time) return keyList.back().value;
    // The two exits above guarantee a key on each side, so next and next - 1 are both valid.
    auto next = std::upper_bound(keyList.begin(), keyList.end(), Key{time, 0, 0, 0}, Earlier);
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    float u = (time - a.time) / span;
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h10 = u3 - 2.0f * u2 + u;
    float h01 = -2.0f * u3 + 3.0f * u2;
    float h11 = u3 - u2;
    // Infinite tangents mark a step: the segment holds its first value.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    // Tangents are slopes per unit of time; span scales them to u's 0..1 range.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

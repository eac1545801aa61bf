#pragma once
// An authored easing curve: keyframes (time, value, in and out tangents) joined by cubic Hermite segments.
// Outside the first and last key it holds their values. Used where a tween's ease is designed by hand.
#include <initializer_list>
#include <vector>

class EaseCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    EaseCurve() = default;
    // Keys are sorted by time.
    EaseCurve(std::initializer_list<Key> keys);
    explicit EaseCurve(std::vector<Key> keys);

    // The straight line from (0, 0) to (1, 1).
    static EaseCurve Linear();
    // Flat at both ends: (0, 0) to (1, 1) with zero tangents.
    static EaseCurve EaseInOut();

    void AddKey(Key key);
    const std::vector<Key>& keys() const { return keyList; }
    // 0 without keys.
    float Evaluate(float time) const;

private:
    std::vector<Key> keyList;
};

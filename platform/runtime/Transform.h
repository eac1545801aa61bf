#pragma once
// Position, rotation and scale of an object, relative to its parent. World values are derived and cached.
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

class Transform : public Component {
public:
    Transform() = default;

    // Local space.
    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(Vector3 s);
    // Degrees, each read back in [0, 360).
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World space.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns so that forward points along the direction (up kept as close to worldUp as possible).
    void SetForward(Vector3 direction);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    // Rotation only (no scale).
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    // Position and scale, no translation.
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    // Hierarchy.
    Transform* parent() const { return parentTransform; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return childList; }
    // A direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view nameOrPath) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Differs from every value read before whenever this transform or an ancestor moved since; lets
    // dependants cache world values.
    uint64_t version() const {
        if (!versionSeen) MarkVersionSeen();
        return changeVersion;
    }
    // Grows whenever any transform's version changes (in any world): while it stays the same, every
    // version read before still holds, so a scan for moved transforms can be skipped.
    static uint64_t ChangeCount() { return changeCount; }
    // Asks the cache for what a position or version read touches, without reading it: for walks over many
    // transforms, a few steps ahead.
    void Prefetch() const {
        __builtin_prefetch(&localPos);
        __builtin_prefetch(&dirty);
    }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void MarkVersionSeen() const;

    Vector3 localPos{};
    Quaternion localRot{};
    Vector3 localScl{1, 1, 1};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;
    mutable Matrix4x4 worldMatrix;
    mutable Quaternion worldRot;
    // Two facts let a move stop at a subtree already marked: a dirty transform has only dirty descendants
    // (cleaning one cleans its ancestors), and a transform whose version was read has only read ancestors.
    mutable bool dirty = true;
    mutable bool versionSeen = false;
    uint64_t changeVersion = 1;
    static inline uint64_t changeCount = 0;
};

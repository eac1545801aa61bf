/*
 * Stores a pose relative to a parent and derives the world values on demand. Setters write local
 * values and call MarkDirty, which flags the subtree; the next world read goes through
 * localToWorldMatrix, which rebuilds and caches the result. World setters convert into the
 * parent's space and then use the local setters, so the caches are flagged the same way. Parent
 * and child hold raw pointers to each other, and both sides must change together.
 */
#include "platform/runtime/Transform.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

// Example: a reader holds version 5 and a move makes it 6; a second move before any read returns
// early at 6, which still differs from 5. If a position was read in between, dirty is false and
// the version goes on to 7.
void Transform::MarkDirty() {
    // Dirty with an unread version: so is its whole subtree, and no one can tell one more bump apart.
    if (dirty && !versionSeen) return;
    dirty = true;
    versionSeen = false;
    ++changeVersion;
    ++changeCount;
    for (Transform* c : childList)
        c->MarkDirty();
}

// Stops at the first ancestor already marked, since that one's ancestors were marked before it.
void Transform::MarkVersionSeen() const {
    for (const Transform* t = this; t && !t->versionSeen; t = t->parentTransform)
        t->versionSeen = true;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPos = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Kept at unit length so that rounding in repeated Rotate calls does not build up.
    localRot = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScl = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty) {
        Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
        if (parentTransform) {
            // The recursion cleans the ancestors first. Rotation is composed separately because
            // the matrix also carries scale.
            worldMatrix = parentTransform->localToWorldMatrix() * local;
            worldRot = (parentTransform->rotation() * localRot).normalized();
        } else {
            worldMatrix = local;
            worldRot = localRot;
        }
        dirty = false;
    }
    return worldMatrix;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

Quaternion Transform::rotation() const {
    localToWorldMatrix();
    return worldRot;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // Solves parent * local = q for local.
    SetLocalRotation(parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies axis by axis and ignores rotation between levels: parent (2, 1, 1) and child (1, 3,
// 1) give (2, 3, 1).
Vector3 Transform::lossyScale() const {
    Vector3 s = localScl;
    for (Transform* t = parentTransform; t; t = t->parentTransform)
        s = Vector3::Scale(s, t->localScl);
    return s;
}

void Transform::SetForward(Vector3 direction) {
    // A vector shorter than 1e-6 gives no heading, so the rotation stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRot * r);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    // Refuse cycles: a transform cannot go below itself.
    for (Transform* t = newParent; t; t = t->parentTransform)
        if (t == this) return;
    // World values are read before the links change, while the old parent still defines them.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parentTransform) {
        auto& sib = parentTransform->childList;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parentTransform = newParent;
    if (newParent) newParent->childList.push_back(this);
    if (worldPositionStays) {
        if (newParent) {
            Vector3 ps = newParent->lossyScale();
            // Divides out the new parent's scale: world 3 under parent 2 gives local 1.5. An axis
            // where the parent has scale 0 takes the world value, avoiding a division by zero.
            localScl = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                        ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localScl = ws;
        }
        MarkDirty();
        SetRotation(wr);
        SetPosition(wp);
    } else {
        MarkDirty();
    }
    // Told last, when links and pose are final.
    if (GameObject* go = gameObject()) go->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return childList[index];
}

// Takes the first child matching each part and does not backtrack: with two children "a", "a/b"
// looks only in the first. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->childList)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform)
        t = t->parentTransform;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& sib = parentTransform->childList;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& sib = parentTransform->childList;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The range is that of the list without this transform: moving A to 2 in [A, B, C] gives [B,
    // C, A], and larger values end there too.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parentTransform) SetSiblingIndex(static_cast<int>(parentTransform->childList.size()));
}

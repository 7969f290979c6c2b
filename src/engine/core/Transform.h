// Frostpath engine: position, rotation and scale of a game object, and its place in the hierarchy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fp {

class Scene;

class Transform final : public Component {
    FP_TYPE(Transform, Component)
public:
    // Local pose, relative to the parent.
    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) { _localPosition = p; Touch(); }
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) { _localRotation = glm::normalize(q); Touch(); }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) { _localScale = s; Touch(); }
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // World pose.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    void SetForward(const Vector3& forward);

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& up = math::Up());
    void LookAt(const Transform& target, const Vector3& up = math::Up()) { LookAt(target.Position(), up); }
    // Turns about an axis through a world point, moving the position along the circle.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

    // Hierarchy. A parent of null makes the object a root of its scene.
    Transform* Parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // A descendant by path of names joined with '/', e.g. "Panel/Close Button".
    Transform* Find(std::string_view path) const;

    // Grows whenever this transform's or an ancestor's pose or parent changes, so systems that
    // mirror world poses (physics) can skip the ones that stayed put without recomputing them.
    uint64_t HierarchyChangeCount() const {
        uint64_t n = 0;
        for (const Transform* t = this; t; t = t->_parent) n = std::max(n, t->_stamp);
        return n;
    }

    // The newest change stamp of any transform: equal values mean nothing moved in between.
    static uint64_t LatestChangeStamp() { return s_lastStamp; }

    // The transforms whose own pose or parent changed since the last call, each once, for the
    // one system that mirrors poses (physics), so it need not look at what stayed put; their
    // descendants moved with them. False when more changed than the list keeps: look at
    // everything then. Destroyed transforms leave the list.
    static bool TakeChanged(std::vector<Transform*>& out);
    static constexpr size_t kChangedListLimit = 4096;

    ~Transform() override;

    static void Describe(TypeBuilder<Transform>&) {}

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    void AttachTo(Transform* parent, int index);
    // Makes the object the last root of scene.
    void JoinRoots(Scene& scene);

    // The hierarchy and the places in lists first, within the first two cache lines: destruction
    // reads them of every object, and what follows (the changed round, the pose) never.
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // Where this transform sat in its parent's children (or its scene's roots) when it joined;
    // removal looks there first and searches only when the list has shifted since.
    uint32_t _siblingHint = 0;
    uint32_t _changedIndex = 0;
    uint64_t _changedRound = 0;
    uint64_t _stamp = 0;
    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
    void Touch() {
        _stamp = ++s_lastStamp;
        if (_changedRound != s_changedRound) NoteChanged();
    }
    void NoteChanged();
    // Stamps come from one counter, so the newest change anywhere up the chain is the largest.
    static inline uint64_t s_lastStamp = 0;
    // The changed list of TakeChanged: this transform is in it when _changedRound is the
    // current round, at _changedIndex.
    static inline std::vector<Transform*> s_changed;
    static inline uint64_t s_changedRound = 1;
    static inline bool s_changedOverflow = false;
};

} // namespace fp

/*
 * Stores a local pose per object and works out world values on demand by walking up the parents,
 * so nothing has to be invalidated when an ancestor moves. World setters convert into the parent's
 * space and store the local result. Pose changes end in Touch(), which stamps the transform and,
 * through NoteChanged, puts it in a shared list that TakeChanged empties. Reparenting detaches
 * first and then joins a new list, keeping the parent pointer, child list, scene and root list in
 * step.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace fp {

Vector3 Transform::LocalEulerAngles() const { return math::EulerAngles(_localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& d) { _localRotation = math::Euler(d); Touch(); }

Transform::~Transform() {
    // The list holds only live transforms (one going takes itself out, and a new round empties
    // it), so finding this one at its index is proof enough that it was changed this round; the
    // round itself sits in a line destruction otherwise never reads.
    if (_changedIndex < s_changed.size() && s_changed[_changedIndex] == this) s_changed[_changedIndex] = nullptr;
}

void Transform::NoteChanged() {
    // Marked before the limit check, so a transform that finds the list full does not come back
    // here on each further Touch() this round.
    _changedRound = s_changedRound;
    if (s_changed.size() >= kChangedListLimit) {
        s_changedOverflow = true;
        return;
    }
    _changedIndex = static_cast<uint32_t>(s_changed.size());
    s_changed.push_back(this);
}

bool Transform::TakeChanged(std::vector<Transform*>& out) {
    out.clear();
    const bool complete = !s_changedOverflow;
    // After an overflow out stays empty and the result is false. Otherwise the null slots left by
    // destroyed transforms are skipped.
    if (complete)
        for (Transform* t : s_changed)
            if (t) out.push_back(t);
    s_changed.clear();
    s_changedOverflow = false;
    // Advancing the round makes each stored _changedRound stale, so the next Touch() lists its
    // transform again without visiting them all here.
    ++s_changedRound;
    return complete;
}

Quaternion Transform::Rotation() const {
    Quaternion q = _localRotation;
    // Ancestors multiply on the left, giving root * ... * parent * local, so the local rotation is
    // applied first.
    for (const Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    // Undoing the parent's world rotation leaves the local part. Normalizing keeps rounding errors
    // from building up over repeated sets.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * q : q);
    Touch();
}

Vector3 Transform::EulerAngles() const { return math::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(math::Euler(d)); }

Matrix4 Transform::LocalToWorldMatrix() const {
    // Read right to left: scale, then rotate, then translate. With scale 2, no rotation and
    // position (5,0,0), the local point (1,0,0) lands at (7,0,0) in the parent's space.
    Matrix4 local = glm::translate(Matrix4(1), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Matrix4(1), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(const Vector3& p) {
    // _localPosition lives in the parent's space, so the world point goes through the parent's
    // inverse matrix, not this transform's own.
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    // Scales multiply per axis and rotations are ignored, so under a rotated parent with uneven
    // scale this is only an approximation of the true world scale.
    for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return Vector3(LocalToWorldMatrix() * Vector4(local, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& world) const { return Vector3(WorldToLocalMatrix() * Vector4(world, 1)); }
// Directions use rotation alone: unlike TransformPoint, position and scale have no effect and the
// length is kept.
Vector3 Transform::TransformDirection(const Vector3& local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

Vector3 Transform::Forward() const { return Rotation() * math::Forward(); }
Vector3 Transform::Right() const { return Rotation() * math::Right(); }
Vector3 Transform::Up() const { return Rotation() * math::Up(); }
void Transform::SetForward(const Vector3& forward) { SetRotation(math::LookRotation(forward)); }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion q = math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, multiplying on the right about the
    // object's own axes.
    if (worldSpace) SetRotation(q * Rotation());
    else { _localRotation = glm::normalize(_localRotation * q); Touch(); }
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 dir = target - Position();
    // Closer than about 1e-6 units there is no usable direction, so the current rotation stays.
    if (math::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, up));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = math::AngleAxis(degrees, axis);
    // The offset from the point is rotated and added back. Half a turn about the up axis through
    // (1,0,0) takes (3,0,0) to (-1,0,0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // Each pass consumes one name and goes down one level; an empty path returns this transform.
    // The first live child with a matching name is taken without backtracking, so a later sibling
    // of the same name is not tried if the rest of the path fails.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->_children)
            if (c->GetGameObject().Alive() && c->GetGameObject().Name() == part) { next = c; break; }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A root's siblings are its scene's root objects.
static std::vector<GameObject*>* RootList(const Transform& t) {
    // Null means the object has a parent or belongs to no scene.
    if (t.Parent()) return nullptr;
    Scene* s = t.GetGameObject().GetScene();
    return s ? &const_cast<std::vector<GameObject*>&>(s->RootObjects()) : nullptr;
}

int Transform::SiblingIndex() const {
    if (_parent) {
        auto& c = _parent->_children;
        return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    auto* roots = RootList(*this);
    if (!roots) return 0;
    return static_cast<int>(std::find(roots->begin(), roots->end(), &GetGameObject()) - roots->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [this, index](auto& list, auto* item) {
        const size_t at = engine_detail::SiblingPosition(list, item, _siblingHint);
        // A position equal to the list size means the item was not found, and the list is left
        // alone.
        if (at == list.size()) return;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        // The index counts places after the removal. Moving A to 2 in [A, B, C] first leaves [B,
        // C], then gives [B, C, A].
        const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
        _siblingHint = static_cast<uint32_t>(clamped);
    };
    if (_parent) { move(_parent->_children, this); return; }
    if (auto* roots = RootList(*this)) move(*roots, &GetGameObject());
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the object out of its parent's children or its scene's roots. The caller has to follow
// with AttachTo or JoinRoots, or the object ends up in neither list.
void Transform::DetachFromParent() {
    // A list holds each member once, so removing the one found is removing every copy.
    auto remove = [hint = _siblingHint](auto& list, auto* item) {
        const size_t at = engine_detail::SiblingPosition(list, item, hint);
        if (at < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    };
    if (_parent) {
        remove(_parent->_children, this);
        _parent = nullptr;
        Touch();
    } else if (Scene* s = GetGameObject()._scene) {
        remove(s->_roots, &GetGameObject());
        GetGameObject()._scene = nullptr;
    }
}

void Transform::AttachTo(Transform* parent, int index) {
    _parent = parent;
    Touch();
    auto& c = parent->_children;
    // A negative index, or one past the end, appends.
    if (index < 0 || index > static_cast<int>(c.size())) index = static_cast<int>(c.size());
    _siblingHint = static_cast<uint32_t>(index);
    c.insert(c.begin() + index, this);
}

void Transform::JoinRoots(Scene& scene) {
    GameObject& g = GetGameObject();
    g._scene = &scene;
    _siblingHint = static_cast<uint32_t>(scene._roots.size());
    scene._roots.push_back(&g);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Such a parent would close a loop, and the walks up the parents would never end. IsChildOf
    // also counts the transform itself, so parenting to itself is refused too.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot parent '{}' under its own descendant", GetGameObject().Name());
        return;
    }
    // World pose and scene are read before detaching, since DetachFromParent clears the parent or
    // scene they are derived from.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    Scene* oldScene = GetGameObject().GetScene();
    DetachFromParent();
    if (parent) {
        AttachTo(parent, -1);
    } else {
        Scene* s = oldScene ? oldScene : Engine::Current().ActiveScene();
        GetGameObject()._scene = s;
        if (s) JoinRoots(*s);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
        // Dividing by the new parent's scale restores the world scale: 6 under a parent of 2
        // becomes 3. An axis on which the parent is 0 gets 0 to avoid the division.
        _localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0, ps.z != 0 ? worldScale.z / ps.z : 0);
        Touch();
    }
    if (!Engine::Current().Loading()) Engine::Current().RefreshActive(GetGameObject());
}

} // namespace fp

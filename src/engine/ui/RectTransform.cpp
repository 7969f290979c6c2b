/*
 * Computes an interface rectangle from its anchors, pivot and size, and keeps its anchored
 * position and its Transform's local position in agreement. Sync climbs to the outermost rectangle
 * and settles each level on the way back down, so a parent is placed before its children. The last
 * agreed pair is kept in mutable fields, which is how a later pass tells which side changed. World
 * corners and screen bounds are read after such a sync.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace fp {

FP_REGISTER(RectTransform);

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? match::Find<RectTransform>(parent->GetGameObject()) : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    // The parent's GetRect asks for its own parent's size in turn, so this climbs the whole chain
    // and costs more with depth.
    return parent ? parent->GetRect().Size() : Vector2{0.0f, 0.0f};
}

Rect RectTransform::GetRect() const { return RectInParent(ParentSize()); }

Rect RectTransform::RectInParent(const Vector2& parentSize) const {
    // With a parent 800 wide, anchors 0 and 1 and sizeDelta -20, the width is 780; a pivot of 0.5
    // then puts min.x at -390.
    const Vector2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    const Vector2 min = -size * pivot;
    return {min, min + size};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    // Solves RectInParent for sizeDelta: size 500 in a parent of 800 with anchors 0.25 and 0.75
    // gives 500 - 400 = 100.
    sizeDelta[axis] = size - ParentSize()[axis] * (anchorMax[axis] - anchorMin[axis]);
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    const Vector2 boxMin = pr.min + pr.Size() * anchorMin;
    const Vector2 boxMax = pr.min + pr.Size() * anchorMax;
    return boxMin + (boxMax - boxMin) * pivot;
}

void RectTransform::SyncSelf() const {
    // Roots (canvases, world-space widgets) are placed by their Transform alone.
    if (const RectTransform* parent = ParentRect()) SyncInParent(parent->GetRect());
}

void RectTransform::SyncInParent(const Rect& parentRect) const {
    auto* self = const_cast<RectTransform*>(this);
    Transform& t = GetTransform();
    const Vector3 local = t.LocalPosition();
    const Vector2 reference = AnchorReference(parentRect);
    // Whoever changed last wins: a new anchored position moves the Transform; a Transform
    // moved by code (and an anchored position left alone) becomes the new anchored position.
    const bool transformMoved = _synced ? anchoredPosition == _syncedAnchored && Vector2(local) != _syncedLocal
                                        : anchoredPosition == Vector2{0.0f} && Vector2(local) != Vector2{0.0f};
    // If the Transform went from 10 to 30 and the reference is 5, the anchored position becomes
    // 25. When both sides changed, the anchored position wins.
    if (transformMoved) self->anchoredPosition = Vector2(local) - reference;
    const Vector2 placed = reference + anchoredPosition;
    if (Vector2(local) != placed) t.SetLocalPosition({placed.x, placed.y, local.z});
    _syncedLocal = placed;
    _syncedAnchored = anchoredPosition;
    _synced = true;
}

// Top-down from the outermost rectangle, the root canvas fitted to the screen first; by
// recursion rather than a list of the chain, so a sync allocates nothing.
void RectTransform::Sync() const {
    if (const RectTransform* parent = ParentRect()) {
        parent->Sync();
    } else if (Canvas* root = match::Find<Canvas>(GetGameObject()); root && root->IsRootCanvas()) {
        root->FitToScreen();
    }
    SyncSelf();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    // ScreenPointToWorldPointInRectangle takes corners 1 and 3 as the edges leaving corner 0, so
    // this order must hold.
    return {t.TransformPoint({r.min.x, r.min.y, 0.0f}), t.TransformPoint({r.min.x, r.max.y, 0.0f}),
            t.TransformPoint({r.max.x, r.max.y, 0.0f}), t.TransformPoint({r.max.x, r.min.y, 0.0f})};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = GetWorldCorners();
    Rect r{Vector2(corners[0]), Vector2(corners[0])};
    // All four corners count because rotation can make any of them the extreme.
    for (const Vector3& c : corners) {
        r.min = glm::min(r.min, Vector2(c));
        r.max = glm::max(r.max, Vector2(c));
    }
    return r;
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

} // namespace fp

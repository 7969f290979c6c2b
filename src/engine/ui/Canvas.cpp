/*
 * Works out how a tree of canvases scales, sorts and fits the screen, and what the objects in it
 * may show and receive. Scale and order are not cached: each query climbs the parent transforms
 * again, so a reparented canvas or an edited field counts at the next call. Awake makes sure of a
 * rectangle and an event system before the first fit, while enabling and disabling keep the event
 * system's registry and a shared revision counter in step. UiState::Of makes a similar climb from
 * an object to fold groups, canvases and raycasters into one result.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(Canvas);
FP_REGISTER(CanvasRaycaster);
FP_REGISTER(CanvasGroup);
FP_REGISTER(RectMask2D);

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("scaleMode", &Canvas::scaleMode)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Starts at the parent object, so a canvas is never found as its own parent; an object without a
// parent gives null.
Canvas* ParentCanvas(const Component& c) {
    Transform* parent = c.GetTransform().Parent();
    return parent ? match::FindInParent<Canvas>(parent->GetGameObject()) : nullptr;
}
} // namespace

bool Canvas::IsRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas* Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(*c)) c = p;
    return const_cast<Canvas*>(c);
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    // Goes one level deep at most, since the root's own RootCanvas is itself.
    if (root != this) return root->ScaleFactor();
    // Zero or a negative factor counts as 1, as FitToScreen divides by the result.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blending the logarithms keeps a wider and a taller screen of the same area at one scale.
    const float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For a 3840x1080 screen and a 1920x1080 reference the logarithms are 1 and 0: match 0 gives
    // scale 2, match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// Climbs until a canvas overrides sorting or the root is reached; the root's sortingOrder counts
// with or without the flag.
int Canvas::SortOrder() const {
    if (overrideSorting) return sortingOrder;
    Canvas* parent = ParentCanvas(*this);
    return parent ? parent->SortOrder() : sortingOrder;
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas()) return;
    auto* rect = match::Find<RectTransform>(GetGameObject());
    if (!rect) return;
    const float scale = ScaleFactor();
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
    // With both anchors on one point, sizeDelta is the whole size: 3840x2160 at scale 2 gives
    // 1920x1080.
    rect->sizeDelta = Screen::Size() / scale;
    // Written only when they differ: every write is a move the physics and the layout would
    // otherwise see each frame.
    Transform& t = GetTransform();
    const Vector3 centre{Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f};
    if (t.Position() != centre) t.SetPosition(centre);
    if (t.Rotation() != Quaternion{1, 0, 0, 0}) t.SetRotation(Quaternion{1, 0, 0, 0});
    if (t.LocalScale() != Vector3{scale, scale, scale}) t.SetLocalScale({scale, scale, scale});
}

void Canvas::Awake() {
    // Must come before FitToScreen, which returns early without a RectTransform.
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
    if (Engine* engine = Engine::TryCurrent()) engine->GetOrAddSystem<EventSystem>();
    FitToScreen();
}

namespace {
uint64_t enabledRevision = 0;
} // namespace

uint64_t Canvas::EnabledRevision() { return enabledRevision; }

void Canvas::OnEnable() {
    ++enabledRevision;
    if (Engine* engine = Engine::TryCurrent()) engine->GetOrAddSystem<EventSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    ++enabledRevision;
    // Looks the system up without adding it, so disabling a canvas never creates one.
    if (Engine* engine = Engine::TryCurrent())
        if (auto* events = engine->GetSystem<EventSystem>()) events->RemoveCanvas(*this);
}

UiState UiState::Of(const GameObject& object) {
    UiState s;
    bool groupsApply = true;
    bool raycasterFound = false;
    bool raycasterOn = true;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& g = t->GetGameObject();
        if (groupsApply) {
            for (CanvasGroup* group : g.GetComponents<CanvasGroup>()) {
                if (!group->Enabled()) continue;
                s.alpha *= group->alpha;
                s.interactable = s.interactable && group->interactable;
                s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
                // Takes effect from the next object up; other groups on this same object still
                // apply. With alpha 0.5 here and 0.5 above, the result is 0.25, or 0.5 when this
                // is set.
                if (group->ignoreParentGroups) groupsApply = false;
            }
        }
        if (auto* canvas = g.GetComponent<Canvas>(); canvas && !canvas->Enabled()) s.visible = false;
        // Only the nearest raycaster decides, even when it is disabled and one further up is
        // enabled.
        if (!raycasterFound) {
            if (auto* raycaster = g.GetComponent<CanvasRaycaster>()) {
                raycasterFound = true;
                raycasterOn = raycaster->Enabled();
            }
        }
    }
    // blocksRaycasts is not folded in here, so a caller has to test it separately.
    s.receivesPointer = s.visible && raycasterOn;
    return s;
}

} // namespace fp

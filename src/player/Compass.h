// Frostpath: the heading strip at the top of the screen. It scrolls with the player's yaw and
// carries markers for quest goals, tutorial goals and fixed points: each slides along the strip
// by the signed angle to its target, shrinks and fades with distance, and sticks to the strip's
// edge when its target is behind the player.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"
#include "player/MarkerTypes.h"

#include <string>
#include <vector>

namespace fp {

class Image;
class RawImage;
class RectTransform;
class Text;
class Transform;

// One marker icon on the strip.
class Marker : public Component {
    FP_TYPE(Marker, Component)
public:
    // Shows the icon of `type` and remembers where the target stands now.
    void Init(MarkerTypes type, Transform* target);
    // The target's ground-plane position (x, z); once the target is gone, where it stood at Init.
    Vector2 Position() const;
    Image* GetImage() const { return _icon.Get(); }
    MarkerTypes MarkerType() const { return _type; }

    static void Describe(TypeBuilder<Marker>& t);

private:
    Handle<Image> _icon;
    std::vector<std::string> _iconsCollection; // one sprite per MarkerTypes value, in value order
    Handle<Transform> _targetTransform;
    Vector3 _lastTargetPos{0};
    MarkerTypes _type = MarkerTypes::QuestPoint;
};

class Compass : public Component, public IPausable {
    FP_TYPE(Compass, Component)
public:
    // Strip pixels per degree: the strip shows half a turn.
    static constexpr float VisibleDegrees = 180.0f;

    static inline Event<Vector3, std::string> OnDescriptionClick;

    Marker* CreateMarker(MarkerTypes type, Transform* target);
    void DeleteQuestMarker(Marker* marker);
    // Bound to the compass panel: asks the description panel to explain the compass.
    void OnNavigationPanelClick();

    const std::vector<Handle<Marker>>& Markers() const { return _questMarkers; }

    // The strip's placement rules, for a player at `player` facing `forward` (ground plane x, z).
    // Degrees from the direction to the target round to the facing; positive to the right.
    static float SignedAngle(Vector2 from, Vector2 to);
    static float MarkerX(Vector2 player, Vector2 forward, Vector2 target, float unit);
    // Scale and opacity at ground distance `distance`.
    struct Look {
        float scale;
        float alpha;
    };
    Look LookAt(float distance) const;
    // The x of an icon beyond the strip's half-width is pinned to that edge.
    float Pinned(float x) const;

    void Pause() override { _isActive = false; }
    void Resume() override { _isActive = true; }

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<Compass>& t);

private:
    void UpdateCompass();
    void PlaceMarker(Marker& marker, Vector2 player, Vector2 forward);
    void ScrollStrip(float yaw);

    Handle<Marker> _markerTemplate; // an inactive marker under the strip, copied for each new one
    Handle<RawImage> _compassImage;
    float _anglePanelController = 0;
    float _maxDistance = 200;
    float _hideMarkerPosition = 300;
    float _imageMaxScale = 1, _imageMinScale = 0.5f;
    float _imageMaxAlpha = 1, _imageMinAlpha = 0.4f;
    // The heading labels drawn on the strip (N, NE, E, ...), one every 360 / count degrees.
    std::vector<Handle<Text>> _headingLabels;
    std::vector<Handle<Marker>> _questMarkers;
    // The x of the strip's texture rectangle (half a turn wide, full height): scrolls with the yaw.
    float _stripRectX = 0;
    float _compassUnit = 0;
    bool _isActive = true;
};

// A fixed marker for the object it sits on, for the scene's lifetime.
class PredefinedCompassPoint : public Component {
    FP_TYPE(PredefinedCompassPoint, Component)
public:
    static constexpr float DelayBeforeInit = 0.5f;

    void Start() override;
    static void Describe(TypeBuilder<PredefinedCompassPoint>& t);

private:
    // Retries every DelayBeforeInit until a compass exists.
    void InitMarker();

    MarkerTypes _type = MarkerTypes::Area;
    Handle<Marker> _marker;
};

} // namespace fp

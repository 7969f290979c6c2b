/*
 * Tilts a model to the ground in two steps at different rates. CastGroundRay turns _look to the
 * slope at intervals, and Update copies that rotation to the model every frame while the player is
 * within reach. Start finds the player and, a second later, takes the interval and the reach from
 * the quality setting; until then the fields' own values hold.
 */
#include "wildlife/AIGroundNormalHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "foundation/Settings.h"
#include "player/PlayerManager.h"

#include <glm/gtx/norm.hpp>
#include <glm/gtx/quaternion.hpp>

#include <stdexcept>

namespace fp {

FP_REGISTER(AIGroundNormalHandler);

void AIGroundNormalHandler::Describe(TypeBuilder<AIGroundNormalHandler>& t) {
    t.Field("_model", &AIGroundNormalHandler::_model)
        .Field("_raycastPoint", &AIGroundNormalHandler::_raycastPoint)
        .Field("_look", &AIGroundNormalHandler::_look)
        .Field("_layer", &AIGroundNormalHandler::_layer)
        .Field("_updateDelay", &AIGroundNormalHandler::_updateDelay)
        .Field("_distanceToUpdate", &AIGroundNormalHandler::_distanceToUpdate);
}

// The reach is a squared distance: 250000 at Low is 500 units, 800000 at Ultra about 894. A value
// outside the four throws with both outputs untouched.
void AIGroundNormalHandler::QualitySettings(QualityTypes quality, float* updateDelay, float* distanceToUpdate) {
    switch (quality) {
    case QualityTypes::Low: *updateDelay = 1.0f, *distanceToUpdate = 250000; return;
    case QualityTypes::Middle: *updateDelay = 0.75f, *distanceToUpdate = 500000; return;
    case QualityTypes::High: *updateDelay = 0.5f, *distanceToUpdate = 700000; return;
    case QualityTypes::Ultra: *updateDelay = 0.33f, *distanceToUpdate = 800000; return;
    }
    throw std::out_of_range("quality");
}

void AIGroundNormalHandler::Start() {
    if (PlayerManager* player = PlayerManager::Instance()) _player = &player->GetTransform();
    Invoke("ReadQuality", QualityReadDelay, [this] {
        if (const Settings* settings = Settings::Instance()) QualitySettings(settings->Data.Quality, &_updateDelay, &_distanceToUpdate);
    });
}

void AIGroundNormalHandler::Update() {
    Transform* player = _player.Get();
    Transform* model = _model.Get();
    Transform* look = _look.Get();
    if (!player || !model || !look) return;
    // Out of reach the timer stands still too, so no ray falls due.
    if (glm::length2(GetTransform().Position() - player->Position()) > _distanceToUpdate) return;
    _updateTimer += Time::deltaTime();
    // Our models share the body's axes, so the slope's rotation applies as it is.
    model->SetRotation(look->Rotation());
    // A new tilt reaches the model on the next frame, as the copy above has already been made.
    if (_updateTimer >= _updateDelay) {
        _updateTimer = 0;
        CastGroundRay();
    }
}

void AIGroundNormalHandler::CastGroundRay() {
    Transform* look = _look.Get();
    const Transform* origin = _raycastPoint.Get();
    if (!look || !origin) return;
    RaycastHit hit;
    // On a miss _look keeps its last place and rotation.
    if (!Physics::Raycast(origin->Position(), {0, -1, 0}, hit, GroundRayLength, _layer, QueryTriggerInteraction::Ignore)) return;
    look->SetPosition(hit.point);
    const Vector3 up = glm::normalize(GetTransform().Up());
    // The shortest turn from the body's up to the slope's normal goes on top of the body's
    // rotation, so the heading carries over. For an upright body on level ground it is no turn at
    // all.
    look->SetRotation(glm::rotation(up, glm::normalize(hit.normal)) * GetTransform().Rotation());
}

} // namespace fp

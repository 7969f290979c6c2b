// Frostpath: a tree that falls away from the player when felled, knocks down standing trees
// it lands on, sinks out of sight and stands again after its restore hours.
#pragma once

#include "engine/core/Event.h"
#include "world/BreakableObject.h"

#include <vector>

namespace fp {

class AudioSource;
class Rigidbody;

class Tree : public BreakableObject {
    FP_TYPE(Tree, BreakableObject)
public:
    static constexpr float BreakForcePower = 18000;
    static constexpr float HitOffset = 0.02f;
    static constexpr float DelayToCheckFell = 1.0f;
    static constexpr float DelayBetweenFellCheck = 0.15f;
    static constexpr float FellForceLimit = 1.15f;
    static constexpr int DefaultLayer = 0;
    static constexpr int BreakableLayer = 9; // the layer named "Breakable"

    Handle<Rigidbody> _trunkBody;
    Handle<GameObject> _treeObjectToUncutLayer;
    std::vector<Handle<GameObject>> _lods;
    Handle<AudioSource> _fallTreeSource;
    Handle<AudioSource> _fellTreeSource;

    void GetHit(const Vector3& forcePos, float damage) override;
    // The torque that turns a trunk over away from a player standing at `player`.
    static Vector3 FallTorque(const Vector3& trunk, const Vector3& player);
    // A felled trunk touched this tree: it falls too and the player gets its wood.
    void KnockDownBy(const Vector3& at);

    void CheckFellTree();
    void DisablePhysic();
    void ChangeLayerToUnbreakable();
    void HideTree();

    static inline Event<> OnHitTree;
    static inline Event<> OnBreakTree;

    static void Describe(TypeBuilder<Tree>& t);

protected:
    void Create() override;
    void Break() override;
    void Loss() override;
    void OnLoadRestored() override;
    void OnLoadDestroyed() override;

private:
    // A restored or destroyed tree drops whatever falling, sinking and hiding was still due.
    void CancelPendingSteps();
    void SwitchSource(AudioSource* source);

    Handle<Transform> _trunkDefaultParent;
    Vector3 _trunkDefaultPosition{0};
    Vector3 _trunkDefaultRotation{0};
};

// On a tree's trunk: the trunk's side of a felled tree landing on a standing one.
class FallingTree : public Component {
    FP_TYPE(FallingTree, Component)
public:
    Handle<Tree> _tree;
    Tree* GetTree() const { return _tree.Get(); }
    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    static void Describe(TypeBuilder<FallingTree>& t);
};

// On a tree's root: the standing tree's side of a felled tree landing on it.
class TreeCatcher : public Component {
    FP_TYPE(TreeCatcher, Component)
public:
    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    static void Describe(TypeBuilder<TreeCatcher>&) {}

private:
    Handle<Tree> _tree;
};

} // namespace fp

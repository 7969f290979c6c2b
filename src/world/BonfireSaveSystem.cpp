/*
 * Keeps a scene's bonfires in one list and stores it as numbered records plus a count.
 * BonfireSaveSystem is the front that fires and save steps call; it passes the calls on to the
 * BonfiresManager made in AfterInit and does nothing while there is none. Adding or removing a
 * fire saves the list at once. Loading makes fires from the template, and they add themselves back
 * to the list.
 */
#include "world/BonfireSaveSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"
#include "foundation/SaveSystem.h"
#include "world/Bonfire.h"
#include "world/BonfiresManager.h"

#include <algorithm>

#include <fmt/format.h>

namespace fp {

FP_REGISTER(BonfireSaveSystem);
FP_REGISTER(BonfiresManager);
// This object and the one below are not read again here; constructing them is their whole use.
static const SaveSystem::SceneInstance slot{"BonfireSaveSystem", &BonfireSaveSystem::ClearInstance};

// On a scene's first visit its starting bonfires become their stored state.
static const SaveParticipant bonfires{
    SingletonSteps<BonfireSaveSystem>("Bonfire", SaveOrder::Bonfires, OnFirstVisit::Store, [] { DeleteSceneRecords(BonfiresManager::Suffix); })};

void BonfireSaveSystem::Describe(TypeBuilder<BonfireSaveSystem>& t) {
    t.Field("_bonfireTemplate", &BonfireSaveSystem::_bonfireTemplate);
}

void BonfireSaveSystem::AfterInit() {
    GameObject* holder = Engine::Current().CreateObject("Bonfires Manager");
    auto* manager = holder->AddComponent<BonfiresManager>();
    // Bonfire::Awake builds the same key from its scene's name to see whether a list is stored, so
    // the two must stay alike.
    manager->Init(_bonfireTemplate, SceneManager::ActiveSceneName() + BonfiresManager::Suffix);
    _bonfireManager = Handle<BonfiresManager>(manager);
}

void BonfireSaveSystem::Save() {
    if (auto* m = _bonfireManager.Get()) m->SaveBonfires();
}

void BonfireSaveSystem::Load() {
    if (auto* m = _bonfireManager.Get()) m->LoadBonfires();
}

void BonfireSaveSystem::Add(Bonfire* bonfire) {
    if (auto* m = _bonfireManager.Get()) m->Add(bonfire);
}

void BonfireSaveSystem::Remove(Bonfire* bonfire) {
    if (auto* m = _bonfireManager.Get()) m->Remove(bonfire);
}

// --- The list -----------------------------------------------------------------------------------

void BonfiresManager::Describe(TypeBuilder<BonfiresManager>& t) {
    t.Field("_bonfireTemplate", &BonfiresManager::_bonfireTemplate).Field("_bonfires", &BonfiresManager::_bonfires)
        .Field("_saveFilename", &BonfiresManager::_saveFilename);
}

void BonfiresManager::Init(std::string bonfireTemplate, std::string saveFilename) {
    _bonfireTemplate = std::move(bonfireTemplate);
    _saveFilename = std::move(saveFilename);
}

std::string BonfiresManager::RecordKey(const std::string& countKey, int index) { return SceneListRecordKey(countKey, index); }

void BonfiresManager::Add(Bonfire* bonfire) {
    if (!bonfire) return;
    if (std::none_of(_bonfires.begin(), _bonfires.end(), [&](const Handle<Bonfire>& b) { return b.Get() == bonfire; }))
        _bonfires.emplace_back(bonfire);
    SaveBonfires();
}

void BonfiresManager::Remove(Bonfire* bonfire) {
    std::erase_if(_bonfires, [&](const Handle<Bonfire>& b) { return b.Get() == bonfire; });
    SaveBonfires();
}

void BonfiresManager::SaveBonfires() {
    // A bonfire destroyed with its part of the scene is no longer one of the scene's fires.
    std::erase_if(_bonfires, [](const Handle<Bonfire>& b) { return !b; });
    // Every fire that wakes saves the list, all of them in a scene's first frame: the store
    // encodes and writes them on its own thread, in order.
    for (int i = 0; i < static_cast<int>(_bonfires.size()); ++i) GameRecords::SaveLater(RecordKey(_saveFilename, i), _bonfires[i]->StampForSave());
    // The count goes last, after the records it covers. An empty list is stored too: the record of
    // 0 still makes placed fires stand down in Awake. When three fires become two, the count also
    // keeps the old third record from being loaded.
    GameRecords::SaveJsonLater(_saveFilename, Json(static_cast<int>(_bonfires.size())));
}

void BonfiresManager::LoadBonfires() {
    const std::optional<int> stored = LoadSceneListCount(_saveFilename, MaxBonfires, "Bonfire");
    if (!stored) return;
    const int count = *stored;
    _bonfires.clear();
    // OnPreloadBonfire calls Add, which saves the list while this loop runs. The count was read
    // beforehand, so the 1 stored after the first fire does not end the loop, and a save writes
    // indexes no higher than i, whose records have already been read.
    for (int i = 0; i < count; ++i) {
        const auto record = GameRecords::Load<Bonfire::BonfireData>(RecordKey(_saveFilename, i), Bonfire::BonfireData{});
        GameObject* g = Engine::Current().Instantiate(_bonfireTemplate);
        Bonfire* bonfire = g ? g->GetComponent<Bonfire>() : nullptr;
        if (!bonfire) {
            Log::Error("Bonfire template '{}' makes no bonfire; saved bonfire {} is skipped", _bonfireTemplate, i);
            if (g) Object::Destroy(g);
            continue;
        }
        bonfire->OnPreloadBonfire(record);
    }
}

} // namespace fp

/*
 * Holds the list of declared save participants and the helpers for per-scene records, whose keys
 * are made by plain joining.
 */
#include "foundation/SaveParticipant.h"

#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace fp {

namespace {
// A function-local static exists from the first call, so participants in other .cpp files can
// register in whatever order those files are initialised.
std::vector<const SaveParticipant*>& Registered() {
    static std::vector<const SaveParticipant*> participants;
    return participants;
}
} // namespace

SaveParticipant::SaveParticipant(SaveSteps steps) : _steps(std::move(steps)) { Registered().push_back(this); }

const std::vector<const SaveParticipant*>& SaveParticipant::All() { return Registered(); }

void DeleteSceneRecords(std::string_view kind) {
    for (Initializer::SceneNames scene : Initializer::AllScenes) GameRecords::DeleteIfExists(std::string(EnumName(scene)) + std::string(kind));
}

// Index 7 under "SCENE_01Bonfire" gives "SCENE_01Bonfire0007".
std::string SceneListRecordKey(std::string_view countKey, int index) { return fmt::format("{}{:04d}", countKey, index); }

std::optional<int> LoadSceneListCount(std::string_view countKey, int maxCount, std::string_view what) {
    if (!GameRecords::Exists(countKey)) return std::nullopt;
    Json stored;
    if (!GameRecords::LoadJson(countKey, stored)) return std::nullopt;
    // Compared as long long, so a number past the range of int is refused here rather than cut
    // down by the int read below.
    if (!stored.is_number_integer() || stored.get<long long>() < 0 || stored.get<long long>() > maxCount) {
        Log::Error("{} count under '{}' is not a count ({}); none is loaded", what, countKey, stored.dump());
        return std::nullopt;
    }
    return stored.get<int>();
}

} // namespace fp

#include "foundation/SaveParticipant.h"

#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"

namespace fp {

namespace {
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

} // namespace fp

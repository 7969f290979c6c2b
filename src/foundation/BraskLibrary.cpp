// Delayed switches: each waits its delay once, then performs one action on a target that still exists.
#include "foundation/BraskLibrary.h"

#include "foundation/BraskLibraryFrame.h"

namespace fp {

Routine BraskLibrary::Activate(Handle<GameObject> g, float time) {
    return brask::DelayedAction(g, time, [](GameObject& o) { o.SetActive(true); });
}

Routine BraskLibrary::Deactivate(Handle<GameObject> g, float time) {
    return brask::DelayedAction(g, time, [](GameObject& o) { o.SetActive(false); });
}

Routine BraskLibrary::ChangeActiveState(Handle<GameObject> g, float time, bool state) {
    return brask::DelayedAction(g, time, [state](GameObject& o) { o.SetActive(state); });
}

} // namespace fp

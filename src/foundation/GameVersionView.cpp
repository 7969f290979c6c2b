/*
 * Fills in the version label when it starts, and offers the toggle as a method registered by name.
 */
#include "foundation/GameVersionView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace fp {

FP_REGISTER(GameVersionView);
FP_REGISTER(HideGameVersion);

void GameVersionView::Describe(TypeBuilder<GameVersionView>& t) { t.Field("_versionText", &GameVersionView::_versionText); }

void GameVersionView::Start() {
    if (Text* text = _versionText.Get()) text->SetText(std::string("v. ") + ApplicationVersion);
}

void HideGameVersion::Describe(TypeBuilder<HideGameVersion>& t) {
    t.Field("_hideVersion", &HideGameVersion::_hideVersion);
    t.Method("ChangeVisibilityVersion", &HideGameVersion::ChangeVisibilityVersion);
}

void HideGameVersion::ChangeVisibilityVersion() {
    // The flag holds what this press passes to SetActive: false first, then true. It flips even
    // when no label is set.
    if (GameVersionView* label = _hideVersion.Get()) label->GetGameObject().SetActive(_versionHiden);
    _versionHiden = !_versionHiden;
}

} // namespace fp

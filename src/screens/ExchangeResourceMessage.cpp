/*
 * Fills one popup with an icon and a signed count, shows it, then times its fade and its return to
 * the pool. Since the same object is used again, each showing has to undo what the last one left
 * behind.
 */
#include "screens/ExchangeResourceMessage.h"

#include "engine/pool/ObjectPool.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(ExchangeResourceMessage);

void ExchangeResourceMessage::Describe(TypeBuilder<ExchangeResourceMessage>& t) {
    t.Field("_itemIcon", &ExchangeResourceMessage::_itemIcon)
        .Field("_itemCount", &ExchangeResourceMessage::_itemCount)
        .Field("_positiveColor", &ExchangeResourceMessage::_positiveColor)
        .Field("_negativeColor", &ExchangeResourceMessage::_negativeColor);
}

void ExchangeResourceMessage::TryToShowMessage(const std::string& icon, int count) {
    if (Image* image = _itemIcon.Get()) {
        image->sprite = icon;
        // The last fade left the icon's alpha at zero, so a reused popup needs its full colour
        // back.
        image->color = Color::White();
    }
    if (Text* label = _itemCount.Get()) {
        label->color = count < 0 ? _negativeColor : _positiveColor;
        // A negative number brings its own minus sign, so only the other branch adds one: -3 gives
        // "-3", 3 gives "+3" and 0 gives "+0" in the positive colour.
        label->SetText(count < 0 ? fmt::format("{}", count) : fmt::format("+{}", count));
    }
    ShowMessage(0);
    // A fade still pending from an earlier showing would dim this one too soon.
    CancelInvoke("FadeContent");
    Invoke("FadeContent", _showTime, [this] { FadeContent(); });
    ObjectPool& pool = ObjectPool::Get();
    if (pool.IsPooled(GetGameObject())) pool.Return(GetGameObject(), ReturnToPoolDelay);
}

void ExchangeResourceMessage::FadeContent() {
    if (Image* image = _itemIcon.Get()) StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(image), 0, _hideTime));
    if (Text* label = _itemCount.Get()) StartRoutine(BraskLibrary::TextAlphaToValue(Handle<Text>(label), _hideTime, 0));
}

} // namespace fp

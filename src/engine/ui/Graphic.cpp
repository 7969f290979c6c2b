/*
 * Holds what images and texts share with layout and hit testing: their rectangle, their drawn
 * alpha and an estimate of their size. Hit tests start from the rectangle, and an image may add an
 * alpha check. A text with a key copies its string from the localization table and remembers the
 * table's revision, so repeated Relocalize calls cost little until the table changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/runner/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace fp {

FP_REGISTER(Image);
FP_REGISTER(Text);

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    // An existing RectTransform is kept.
    if (!GetRectTransform()) GetGameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

Color Graphic::DrawnColor() const {
    Color c = color;
    c.a *= UiState::Of(GetGameObject()).alpha;
    return c;
}

bool Graphic::HitsScreenPoint(const Vector2& screen) const {
    const RectTransform* rect = GetRectTransform();
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screen, nullptr);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::_fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

bool Image::HitsScreenPoint(const Vector2& screen) const {
    if (!Graphic::HitsScreenPoint(screen)) return false;
    // Compares the widget's drawn alpha, not the sprite's pixels: a colour alpha of 0.8 under a
    // group alpha of 0.5 gives 0.4, which misses a threshold of 0.5.
    return alphaHitTestMinimumThreshold <= 0.0f || DrawnColor().a >= alphaHitTestMinimumThreshold;
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("key", &Text::key).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment).Field("lineSpacing", &Text::lineSpacing)
        .Field("backing", &Text::backing);
}

void Text::Awake() {
    Graphic::Awake();
    Relocalize();
}

void Text::SetKey(std::string_view localizationKey) {
    key = localizationKey;
    // Without this reset an unchanged table would make Relocalize skip the new key. It relies on
    // the table's revision not being 0.
    _readRevision = 0;
    Relocalize();
}

void Text::SetText(std::string plain) {
    key.clear();
    text = std::move(plain);
}

void Text::Relocalize() {
    if (key.empty()) return;
    if (!Services::Installed()) {
        // No table (a bare test engine): the key itself shows, as for a key the table lacks.
        text = key;
        return;
    }
    const Localization& table = Services::Localization();
    if (_readRevision == table.Revision()) return;
    _readRevision = table.Revision();
    text = table.Get(key);
}

Vector2 Text::PreferredSize() const {
    int lines = 1, longest = 0, current = 0;
    for (unsigned char ch : text) {
        if (ch == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // Continuation bytes have the top bits 10 and are skipped, so a two-byte letter counts
        // once.
        if ((ch & 0xC0) != 0x80) longest = std::max(longest, ++current); // count characters, not UTF-8 bytes
    }
    const float size = static_cast<float>(std::max(fontSize, 0));
    // "Hello" over "Hi" at size 20 with line spacing 1 gives 5 * 20 * 0.5 = 50 wide and 2 * 20 *
    // 1.2 = 48 high. An empty text is still one line high.
    return {longest * size * 0.5f, lines * size * 1.2f * lineSpacing};
}

} // namespace fp

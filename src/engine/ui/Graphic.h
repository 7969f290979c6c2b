// Frostpath engine: widgets that draw something: images and texts.
//
// A graphic with raycastTarget set is what pointers hit; the object that handles the event is
// found from the hit graphic upwards. A transparent colour still catches pointers (invisible
// touch areas rely on it); an image can ask for a minimum visible alpha instead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fp {

class Canvas;
class RectTransform;

class Graphic : public Component {
    FP_TYPE(Graphic, Component)
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;
    // The colour as drawn: the colour's alpha times the canvas groups' alpha above.
    Color DrawnColor() const;
    // Whether a pointer at this screen position hits the graphic, ignoring what covers it.
    virtual bool HitsScreenPoint(const Vector2& screen) const;
    // The size the graphic would like in a layout (zero: no preference).
    virtual Vector2 PreferredSize() const { return {0.0f, 0.0f}; }

    // Gives the object a RectTransform when the layout left it out.
    void Awake() override;

    static void Describe(TypeBuilder<Graphic>& t);
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
    FP_TYPE(Image, Graphic)
public:
    std::string sprite;  // a sprite name in content; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // 0: every pointer hit counts; above 0, only where the drawn alpha reaches it.
    float alphaHitTestMinimumThreshold = 0.0f;

    // The filled fraction of a Filled image, always within 0 to 1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    bool HitsScreenPoint(const Vector2& screen) const override;

    static void Describe(TypeBuilder<Image>& t);

private:
    float _fillAmount = 1.0f;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text is either set directly or from a localization key. A keyed text follows the language:
// it reads its key's text when it wakes, when the key is set, and when the interface lays out
// after the table changed, so a language switch shows in the frame it happens.
class Text : public Graphic {
    FP_TYPE(Text, Graphic)
public:
    std::string text;
    // The localization key the text shows; empty for a text set directly.
    std::string key;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    // A panel drawn behind the laid-out text (not the whole rectangle), so a label reads on
    // snow; clear by default. Nothing is drawn while the text is empty.
    Color backing{0, 0, 0, 0};

    // An estimate from the character count (no font metrics here): half the font size per
    // character of the longest line, 1.2 font sizes per line.
    Vector2 PreferredSize() const override;

    // Shows the key's text in the current language now, and keeps following it.
    void SetKey(std::string_view localizationKey);
    // A plain text: drops the key, so a language change leaves it alone.
    void SetText(std::string plain);
    // Re-reads a keyed text when the localization table changed since it last read it.
    void Relocalize();

    void Awake() override;

    static void Describe(TypeBuilder<Text>& t);

private:
    uint64_t _readRevision = 0;
};

} // namespace fp

FP_ENUM_NAMES(fp::ImageType, Simple, Sliced, Tiled, Filled)
FP_ENUM_NAMES(fp::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
FP_ENUM_NAMES(fp::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight)

// Frostpath: the inventory's reader of quest notes: the note item's header, text and picture over
// a dimmed window. Each opening counts as a note read for the inventory's notes badge.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fp {

class GameObject;
class Image;
class Slot;
class Text;

class InventoryNoteView : public Component {
    FP_TYPE(InventoryNoteView, Component)
public:
    static constexpr float BackgroundAlpha = 0.8f;
    static constexpr float AnimationTime = 0.2f;
    // The backdrop is switched off a little after its fade has ended.
    static constexpr float SwitchOffDelay = 0.22f;

    // A quest note was opened for reading.
    static inline Event<> OnReadingNote;

    // Ignored while open, or for a cell whose item is no quest note.
    void TryToShowNote(const Slot& slot);
    void HidePanel();
    // The reader's close button: the press clicks once.
    void CloseButtonClick();
    bool IsOpen() const { return _isOpen; }
    // A quest note: an item of the Note category that is a quest item.
    static bool IsQuestNote(const Slot& slot);

    void Start() override;
    static void Describe(TypeBuilder<InventoryNoteView>& t);

    Handle<Image> _background;
    Handle<GameObject> _notePanel;
    Handle<Text> _headerText;
    Handle<Text> _descriptionText;
    Handle<Image> _icon;
    Handle<Text> _closeButtonText;

private:
    bool _isOpen = false;
};

} // namespace fp

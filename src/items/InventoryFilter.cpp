/*
 * Holds the chosen category tab and decides which cells pass it. Start connects the button on each
 * tab image to FilterButtonClick with that image's index, which stores the tab, recolours the
 * images and raises OnFilterChange. The inventory answers that event with a refresh that asks
 * Passes about its cells, so the stored tab has to be up to date before the event goes out.
 */
#include "items/InventoryFilter.h"

#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/VibrateSystem.h"
#include "screens/SoundSystem.h"

namespace fp {

FP_REGISTER(InventoryFilter);

void InventoryFilter::Describe(TypeBuilder<InventoryFilter>& t) {
    t.Field("_buttonImages", &InventoryFilter::_buttonImages)
        .Field("_chooseColor", &InventoryFilter::_chooseColor)
        .Field("_normalColor", &InventoryFilter::_normalColor)
        .Field("_allButtonText", &InventoryFilter::_allButtonText)
        .Field("_weaponButtonText", &InventoryFilter::_weaponButtonText)
        .Field("_foodButtonText", &InventoryFilter::_foodButtonText)
        .Field("_clothesButtonText", &InventoryFilter::_clothesButtonText)
        .Field("_otherButtonText", &InventoryFilter::_otherButtonText)
        .Field("_notesButtonText", &InventoryFilter::_notesButtonText)
        .Field("_currentFilterType", &InventoryFilter::_currentFilterType);
}

void InventoryFilter::Start() {
    const std::pair<const Handle<Text>*, LocalizationIDs> labels[] = {
        {&_allButtonText, LocalizationIDs::Inventory_FilterAll},         {&_weaponButtonText, LocalizationIDs::Inventory_FilterWeaponsTools},
        {&_foodButtonText, LocalizationIDs::Inventory_FilterFood},       {&_clothesButtonText, LocalizationIDs::Inventory_FilterClothesRepair},
        {&_otherButtonText, LocalizationIDs::Inventory_FilterOther},     {&_notesButtonText, LocalizationIDs::Inventory_FilterNotes}};
    for (const auto& [label, key] : labels)
        if (Text* text = label->Get()) text->SetText(Localize(key));
    // Content binds calls without arguments, so each tab's button is told its number here.
    _tabClicks.Reset();
    for (size_t i = 0; i < _buttonImages.size(); ++i)
        if (Button* button = _buttonImages[i] ? _buttonImages[i]->GetComponent<Button>() : nullptr)
            _tabClicks.Add(button->onClick, [this, i] { FilterButtonClick(static_cast<int>(i)); });
    // The tab is a described field, so it may start as something other than All; colouring here
    // highlights it before the first click.
    ColourTabs();
}

void InventoryFilter::ColourTabs() {
    for (size_t i = 0; i < _buttonImages.size(); ++i)
        if (Image* image = _buttonImages[i].Get())
            image->color = static_cast<int>(i) == static_cast<int>(_currentFilterType) ? _chooseColor : _normalColor;
}

bool InventoryFilter::Shows(FilterButtonType tab, ItemFilterType category) {
    using C = ItemFilterType;
    switch (tab) {
    // Notes are kept out of All, so the Notes tab is the one place where they show.
    case FilterButtonType::All: return category != C::Note;
    case FilterButtonType::Tools: return category == C::Instrument || category == C::Weapon || category == C::Ammunition;
    case FilterButtonType::Food: return category == C::Food || category == C::Aid;
    case FilterButtonType::Clothes: return category == C::Cloth || category == C::Repair || category == C::ClothesMaterials;
    case FilterButtonType::Other: return category == C::Other;
    case FilterButtonType::Notes: return category == C::Note;
    }
    // Reached by a tab value outside the enum, which then shows nothing.
    return false;
}

void InventoryFilter::FilterButtonClick(int buttonNum) {
    const float now = Time::time();
    // One delay covers all the tabs. After a click at 10.0, one at 10.15 is dropped because 0.15
    // is below 0.2, and one at 10.25 is taken. The start value of minus the delay lets a click at
    // time 0 through.
    if (now - _lastFilterTime < FilterClickTimeDelay) return;
    // Checked before the cast, and before the time is stored, so a number outside the tabs neither
    // changes the filter nor starts the delay.
    if (buttonNum < 0 || buttonNum > static_cast<int>(FilterButtonType::Notes)) return;
    _lastFilterTime = now;
    _currentFilterType = static_cast<FilterButtonType>(buttonNum);
    ColourTabs();
    OnFilterChange.Raise();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    // With fewer images than tabs the filter still changes; just the pop is skipped.
    if (static_cast<size_t>(buttonNum) < _buttonImages.size())
        if (Image* chosen = _buttonImages[static_cast<size_t>(buttonNum)].Get())
            StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&chosen->GetTransform()), TabPopTime, true));
}

bool InventoryFilter::Passes(const SlotPtr& cell) const {
    // The order matters: the item is read only once the cell is known to exist and to be filled.
    return cell && cell->HasItem() && Shows(_currentFilterType, cell->GetItem()->ItemType);
}

} // namespace fp

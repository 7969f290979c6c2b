// Frostpath: one ingredient counter of a craft row: the ingredient's icon and "have/need" in the
// colour of whether the backpack has enough. Counters come from the object pool and go back to
// it when their row is filled again.
#pragma once

#include "engine/core/GameObject.h"

namespace fp {

class Image;
class Item;
class Text;

class ReceiptResourceItem : public Component {
    FP_TYPE(ReceiptResourceItem, Component)
public:
    // The pool's template of a counter.
    static constexpr const char* TemplateName = "Receipt Resource";

    void Init(const Item& item, int currentCount, int totalCount);
    void UpdateCounters(int currentCount);
    bool IsOpen() const { return _currentCount >= _totalCount; }
    int TotalCount() const { return _totalCount; }
    int CurrentCount() const { return _currentCount; }

    static void Describe(TypeBuilder<ReceiptResourceItem>& t);

private:
    Handle<Image> _resourceIcon;
    Handle<Text> _resourceCounter;
    Color _enoughResourceColor{0.55f, 0.9f, 0.45f, 1};
    Color _notEnoughResourceColor{0.95f, 0.35f, 0.3f, 1};
    int _totalCount = 0;
    int _currentCount = 0;
};

} // namespace fp

// Frostpath engine: designer data assets (items, recipes, needs, spawn rules, settings...).
// Assets are shared and read-only at run time, except the saved data assets that carry state
// through the save cycle.
#pragma once

#include "engine/core/TypeInfo.h"

namespace fp {

class Asset : public Object {
    FP_TYPE(Asset, Object)
public:
    // Runs once all assets are loaded and their references resolved.
    virtual void OnLoaded() {}
    // The file it came from, for messages.
    const std::string& SourceFile() const { return _source; }

private:
    friend class Content;
    std::string _source;
};

} // namespace fp

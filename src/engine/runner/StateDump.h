// Frostpath engine: the state dump, a JSON picture of a running game that scenario tests read.
//
//   {"frame", "time", "scenes" (active first), "language", "preferences" (key to value),
//    "objects": [{"path", "active", "activeInHierarchy", "layer", "position",
//                 "components": [{"type", "enabled", "fields"}]}],
//    "assets": [{"type", "name", "fields"}]}
//
// Objects come depth-first in hierarchy order, each component with every registered field, so a
// test can check any designer-visible value without the game exposing it.
#pragma once

#include "engine/core/Engine.h"

#include <filesystem>

namespace fp {

Json DumpState(Engine& engine);
// Written atomically, so a test polling the file never reads half of it. False (logged) on failure.
bool WriteStateDump(Engine& engine, const std::filesystem::path& file);

} // namespace fp

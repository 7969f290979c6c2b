// Load added to a booted scene for the benchmarks that measure how costs grow with it.
#pragma once

namespace fp {
class Engine;
}

namespace fp::bench {

// Static props (boxes on the ground) and trigger zones spread over the scene, the load the
// coming forests, bonfires and story objects add. The spread puts seven props on the scene's
// origin, where the player starts, so the player stands inside them; a clear radius moves the
// props and zones that would land within it outward along x, for the cost of props the player
// does not touch.
void AddStaticPropsAndZones(Engine& engine, int props, int zones, float clearRadius = 0.0f);

} // namespace fp::bench

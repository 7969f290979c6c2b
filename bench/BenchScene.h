// Load added to a booted scene for the benchmarks that measure how costs grow with it.
#pragma once

namespace fp {
class Engine;
}

namespace fp::bench {

// Static props (boxes on the ground) and trigger zones spread over the scene, the load the
// coming forests, bonfires and story objects add.
void AddStaticPropsAndZones(Engine& engine, int props, int zones);

} // namespace fp::bench

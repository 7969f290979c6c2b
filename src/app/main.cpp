#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main() {
    fp::Engine engine;
    engine.RunFrames(10, 1.0f / 60);
    fp::Log::Info("ran {} frames", engine.GetClock().frameCount);
    return 0;
}

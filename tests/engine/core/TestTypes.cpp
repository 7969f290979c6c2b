/*
 * Registers the test types with the engine and holds the shared journal, emptied by each new
 * fixture.
 */
#include "engine/core/TestTypes.h"

namespace fp::test {

FP_REGISTER(Probe);
FP_REGISTER(TestItem);

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

EngineFixture::EngineFixture() : engine(EngineOptions{std::string(FROSTPATH_TEST_DATA) + "/content"}) { Journal().clear(); }

} // namespace fp::test

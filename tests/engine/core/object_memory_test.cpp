#include "engine/core/ObjectMemory.h"
#include "engine/core/PointerMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

using namespace fp;

// Blocks of every size, some freed and taken again in between, must never overlap and must keep
// what was written into them; each is aligned as the general heap's would be.
TEST(ObjectMemory, LiveBlocksKeepTheirBytesWhileOthersComeAndGo) {
    struct Live {
        unsigned char* block;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    std::mt19937 random(7);
    const std::size_t sizes[] = {1, 15, 16, 17, 24, 100, 512, 1000, ObjectMemory::kLargestPooled, ObjectMemory::kLargestPooled + 1, 5000};
    for (int round = 0; round < 4000; ++round) {
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t at = random() % live.size();
            ObjectMemory::Free(live[at].block, live[at].size);
            live[at] = live.back();
            live.pop_back();
            continue;
        }
        const std::size_t size = sizes[random() % std::size(sizes)];
        auto* block = static_cast<unsigned char*>(ObjectMemory::Allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        const auto fill = static_cast<unsigned char>(round);
        std::memset(block, fill, size);
        live.push_back({block, size, fill});
    }
    for (const Live& l : live) {
        for (std::size_t i = 0; i < l.size; ++i) ASSERT_EQ(l.block[i], l.fill) << "a block of " << l.size << " bytes was overwritten";
        ObjectMemory::Free(l.block, l.size);
    }
}

// Removal pulls later keys of a probe run back into the hole; a mistake there loses keys that
// share a run, which only shows with many keys close together and removals in mixed order.
TEST(PointerMap, AgreesWithAReferenceMapThroughMixedAddsAndRemovals) {
    PointerMap map;
    std::map<const void*, uint32_t> expected;
    std::vector<char> storage(4096);
    std::mt19937 random(11);
    for (uint32_t step = 0; step < 20000; ++step) {
        // Neighbouring addresses, 8 or 16 apart, as owners in an array or objects in a run are.
        const void* key = &storage[(random() % 512) * (step % 2 ? 8 : 16) % storage.size()];
        if (random() % 3 == 0) {
            map.Erase(key);
            expected.erase(key);
        } else {
            const auto [value, added] = map.TryEmplace(key, step);
            const bool expectedAdded = expected.try_emplace(key, step).second;
            ASSERT_EQ(added, expectedAdded);
            ASSERT_EQ(*value, expected[key]);
        }
        ASSERT_EQ(map.Size(), expected.size());
    }
    for (std::size_t i = 0; i < storage.size(); i += 8) {
        const uint32_t* found = map.Find(&storage[i]);
        const auto it = expected.find(&storage[i]);
        ASSERT_EQ(found != nullptr, it != expected.end()) << i;
        if (found) {
            EXPECT_EQ(*found, it->second);
        }
    }
}

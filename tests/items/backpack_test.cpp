// The backpack's rules on their own: where units go, stacking, removal and its gaps, weight.
#include "items/Backpack.h"
#include "items/ItemKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fp {
namespace {

struct Kinds {
    Consumable wood, stone;
    Tool axe;
    Kinds() {
        wood.Weight = 1, wood.IsStackable = true;
        stone.Weight = 2, stone.IsStackable = true;
        axe.Weight = 1.5f, axe.IsStackable = false;
    }
};

// A row of cells written as "w3 . a1": an item letter and its units, "." an empty cell.
struct Row {
    Kinds& k;
    Item* Of(char c) const {
        switch (c) {
        case 'w': return &k.wood;
        case 's': return &k.stone;
        case 'a': return &k.axe;
        }
        return nullptr;
    }
    char Letter(const Item* item) const { return item == &k.wood ? 'w' : item == &k.stone ? 's' : item == &k.axe ? 'a' : '?'; }
    Backpack Make(const std::string& text) const {
        std::vector<std::string> words;
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find(' ', at), text.size());
            words.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        Backpack b(static_cast<int>(words.size()));
        for (size_t i = 0; i < words.size(); ++i)
            if (words[i] != ".") b.Cells()[i] = std::make_shared<Slot>(Of(words[i][0]), std::stoi(words[i].substr(1)));
        return b;
    }
    std::string Show(const Backpack& b) const {
        std::string out;
        for (const SlotPtr& cell : b.Cells()) {
            if (!out.empty()) out += ' ';
            out += cell->HasItem() ? Letter(cell->GetItem()) + std::to_string(cell->Quantity()) : ".";
        }
        return out;
    }
};

struct BackpackRules : ::testing::Test {
    Kinds k;
    Row row{k};
};

TEST_F(BackpackRules, AddingFindsTheStackOrTheFirstEmptyCell) {
    struct Case { const char* before; char item; int count; int cell; const char* after; };
    const Case cases[] = {
        {". . .", 'w', 2, 0, "w2 . ."},            // into an empty backpack
        {"s1 w2 .", 'w', 3, 1, "s1 w5 ."},         // joins its stack, wherever it is
        {". w2 .", 'w', 1, 1, ". w3 ."},           // the stack before an earlier gap
        {"s1 . w2", 's', 4, 0, "s5 . w2"},
        {"w9999 .", 'w', 1, 0, "w10000 ."},        // a stack has no limit
        {"a1 . .", 'a', 2, 1, "a1 a2 ."},          // a tool never stacks: a new cell with the whole count
        {"w1 . s1", 's', 1, 2, "w1 . s2"},
        {"w1 . s1", 'a', 1, 1, "w1 a1 s1"},        // a gap is filled first
        {"a1 s1", 'a', 1, Backpack::NoCell, "a1 s1"}, // full: nothing stored
        {"a1 s1", 'w', 5, Backpack::NoCell, "a1 s1"},
        {"a1 s1", 's', 5, 1, "a1 s6"},             // full, but the stack takes it
        {"w1 .", 'w', 0, Backpack::NoCell, "w1 ."}, // no units, no add
        {"w1 .", 'w', -2, Backpack::NoCell, "w1 ."},
    };
    for (const Case& c : cases) {
        Backpack b = row.Make(c.before);
        Item* item = row.Of(c.item);
        if (c.count > 0) {
            EXPECT_EQ(b.CellFor(item), c.cell) << c.before << " + " << c.item; // asking stores nothing
        }
        EXPECT_EQ(b.Add(item, c.count), c.cell) << c.before << " + " << c.item << c.count;
        EXPECT_EQ(row.Show(b), c.after) << c.before << " + " << c.item << c.count;
    }
}

TEST_F(BackpackRules, ANewCellTakesTheConditionGivenAndAStackKeepsItsOwn) {
    Backpack b(2);
    b.Add(&k.axe, 1, 40);
    b.Add(&k.wood, 1, 70);
    b.Add(&k.wood, 1, 10);
    EXPECT_EQ(b.Cells()[0]->Condition(), 40);
    EXPECT_EQ(b.Cells()[1]->Condition(), 70);
    EXPECT_EQ(b.Add(nullptr, 1), Backpack::NoCell);
}

TEST_F(BackpackRules, RemovalTakesFromTheFirstCellHoldingTheItemOnly) {
    struct Case { const char* before; char item; int count; bool taken; const char* after; int left; };
    const Case cases[] = {
        {"w5 s1", 'w', 2, true, "w3 s1", 3},
        {"w5 s1", 'w', 5, true, ". s1", 0},        // emptied: a gap stays until gaps are closed
        {"w5 s1", 'w', 6, false, "w5 s1", 5},
        {"a1 a5", 'a', 2, false, "a1 a5", 6},      // six axes in all, but the first cell has one
        {"a1 a5", 'a', 1, true, ". a5", 5},
        {"w2 . w4", 'w', 3, false, "w2 . w4", 6},  // never across stacks
        {"s1 .", 'w', 1, false, "s1 .", 0},        // not carried
        {"w2 .", 'w', 0, false, "w2 .", 2},        // a count below 1 is refused
        {"w2 .", 'w', -3, false, "w2 .", 2},       // rather than adding units
    };
    for (const Case& c : cases) {
        Backpack b = row.Make(c.before);
        EXPECT_EQ(b.Remove(row.Of(c.item), c.count), c.taken) << c.before << " - " << c.item << c.count;
        EXPECT_EQ(row.Show(b), c.after) << c.before << " - " << c.item << c.count;
        EXPECT_EQ(b.Count(row.Of(c.item)), c.left) << c.before << " - " << c.item << c.count;
    }
    EXPECT_FALSE(Backpack(1).Remove(nullptr, 1));
}

TEST_F(BackpackRules, GapsCloseInOrderAndLaterAddsFillTheEnd) {
    struct Case { const char* before; int firstGap; const char* closed; int length; };
    const Case cases[] = {
        {"w1 . s1 . a1", 1, "w1 s1 a1 . .", 5},
        {". . w1", 0, "w1 . .", 3},
        {"w1 s1 . .", Backpack::NoCell, "w1 s1 . .", 2}, // empty cells at the end are no gaps
        {". . .", Backpack::NoCell, ". . .", 0},
        {"w1 s1", Backpack::NoCell, "w1 s1", 2},
    };
    for (const Case& c : cases) {
        Backpack b = row.Make(c.before);
        EXPECT_EQ(Backpack::FirstGap(b.Cells()), c.firstGap) << c.before;
        EXPECT_EQ(b.OccupiedLength(), c.length) << c.before;
        b.CloseGaps();
        EXPECT_EQ(row.Show(b), c.closed) << c.before;
    }

    // A removal leaves a gap that the next add of another item fills; after closing, adds go after the stacks.
    Backpack b = row.Make("w2 s1 a1 .");
    b.Remove(&k.stone, 1);
    EXPECT_EQ(b.Add(&k.axe, 1), 1);
    EXPECT_EQ(row.Show(b), "w2 a1 a1 .");
    b.Remove(&k.axe, 1);
    b.CloseGaps();
    EXPECT_EQ(row.Show(b), "w2 a1 . .");
    EXPECT_EQ(b.Add(&k.stone, 3), 2);
    EXPECT_EQ(row.Show(b), "w2 a1 s3 .");

    // Closing moves the very cells, so a mirror of one keeps pointing at it.
    Backpack m = row.Make("w1 . s1");
    const SlotPtr stone = m.Cells()[2];
    m.CloseGaps();
    EXPECT_EQ(m.Cells()[1], stone);
}

TEST_F(BackpackRules, MissingCellsCountAsEmpty) {
    std::vector<SlotPtr> cells{nullptr, std::make_shared<Slot>(&k.wood, 1), nullptr};
    EXPECT_EQ(Backpack::FirstGap(cells), 0);
    Backpack::CloseGaps(cells);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->GetItem(), &k.wood);
    EXPECT_TRUE(cells[2] && !cells[2]->HasItem()); // the closed gap comes back as a real empty cell
}

TEST_F(BackpackRules, LaterStacksOfOneItemJoinTheEarliest) {
    struct Case { const char* before; const char* merged; };
    const Case cases[] = {
        {"w2 s1 w4", "w6 s1 ."},
        {"w1 w1 w1", "w3 . ."},
        {"s1 w2 s3 w4", "s4 w6 . ."},
        {"a1 a1", "a1 a1"}, // tools stay apart
    };
    for (const Case& c : cases) {
        Backpack b = row.Make(c.before);
        b.MergeStacks();
        EXPECT_EQ(row.Show(b), c.merged) << c.before;
    }
}

TEST_F(BackpackRules, TakingFromAStackEmptiesItOnlyWhenTheCountCoversIt) {
    struct Case { const char* before; int count; bool whole; const char* after; };
    const Case cases[] = {
        {"w5 .", 2, false, "w3 ."},
        {"w5 .", 5, true, ". ."},
        {"w5 .", 9, true, ". ."},
        {"w1 .", 1, true, ". ."}, // a single unit always goes
        {"a1 .", 1, true, ". ."},
        {"w1 .", 0, false, "w1 ."}, // a count below 1 takes nothing
        {"w5 .", -2, false, "w5 ."},
    };
    for (const Case& c : cases) {
        Backpack b = row.Make(c.before);
        const SlotPtr stack = b.Cells()[0];
        EXPECT_EQ(Backpack::TakesWholeStack(*stack, c.count), c.whole) << c.before << " - " << c.count;
        EXPECT_EQ(b.TakeFromStack(stack, c.count), c.whole) << c.before << " - " << c.count;
        EXPECT_EQ(row.Show(b), c.after) << c.before << " - " << c.count;
        EXPECT_EQ(b.Cells()[0], stack); // emptied in place, so its mirrors can be found
    }
    // A stack the backpack does not hold is left alone when it would empty.
    Backpack b = row.Make("w2 .");
    const SlotPtr elsewhere = std::make_shared<Slot>(&k.wood, 1);
    EXPECT_TRUE(b.TakeFromStack(elsewhere, 1));
    EXPECT_TRUE(elsewhere->HasItem());
    EXPECT_EQ(row.Show(b), "w2 .");
}

TEST_F(BackpackRules, WeightIsWhatTheCellsHoldEvenAfterTheyAreRewritten) {
    struct Case { const char* cells; float weight; };
    for (const Case c : {Case{". .", 0}, Case{"w3 .", 3}, Case{"w3 s2 a2", 3 + 4 + 3}, Case{". a1 .", 1.5f}}) {
        EXPECT_FLOAT_EQ(row.Make(c.cells).Weight(), c.weight) << c.cells;
    }
    Backpack b = row.Make("w3 s2 .");
    b.Add(&k.axe, 1);
    b.Remove(&k.wood, 2);
    EXPECT_FLOAT_EQ(b.Weight(), 1 + 4 + 1.5f);
    b.Cells()[1] = std::make_shared<Slot>(&k.stone, 10); // as a drag or a load rewrites a cell
    EXPECT_FLOAT_EQ(b.Weight(), 1 + 20 + 1.5f);
    b.Cells()[0]->Clear();
    EXPECT_FLOAT_EQ(b.Weight(), 20 + 1.5f);

    struct Fit { int count; float limit; bool fits; };
    for (const Fit f : {Fit{4, 30, true}, Fit{5, 30, false}, Fit{0, 21.5f, true}, Fit{1, 23.5f, true}, Fit{1, 23.4f, false}})
        EXPECT_EQ(b.WeightFits(&k.stone, f.count, f.limit), f.fits) << f.count << " under " << f.limit;
    EXPECT_FALSE(b.WeightFits(nullptr, 0, 100));
}

} // namespace
} // namespace fp

// The rows' merge sort against the standard library's stable sort over
// random, ordered, reversed and nearly ordered rows with ties; rows already
// in order ask for no buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "kwt/table/row_sort.h"

namespace {

Row rowWith(uint32_t key, uint32_t id)
{
    Row r = {nullptr, nullptr, id, key, 1, 0};
    return r;
}

TEST(RowSort, EqualsAStableSortAndTakesNoBufferForRowsInOrder)
{
    auto byKey = [](const Row& a, const Row& b) { return a.slot < b.slot; }; // the key rides in slot
    std::mt19937 random(5);
    for (uint32_t round = 0; round < 200; ++round) {
        const uint32_t n = round < 20 ? round : random() % 2000;
        const uint32_t shape = round % 4; // random, ordered, reversed, ordered with a few swaps
        std::vector<Row> rows;
        for (uint32_t i = 0; i < n; ++i)
            rows.push_back(rowWith(random() % (n / 4 + 1), i));
        if (shape == 1 || shape == 3)
            std::stable_sort(rows.begin(), rows.end(), byKey);
        if (shape == 2)
            std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.slot > b.slot; });
        if (shape == 3 && n > 1) {
            for (int k = 0; k < 3; ++k)
                std::swap(rows[random() % n], rows[random() % n]);
        }
        std::vector<Row> expected = rows;
        std::stable_sort(expected.begin(), expected.end(), byKey);
        const bool wasInOrder = std::is_sorted(rows.begin(), rows.end(), byKey);
        std::vector<Row> buffer(n);
        uint32_t asked = 0;
        sortRows(
            rows.data(), n,
            [&]() {
                ++asked;
                return buffer.data();
            },
            byKey);
        for (uint32_t i = 0; i < n; ++i) {
            ASSERT_EQ(expected[i].slot, rows[i].slot) << "round " << round << " row " << i;
            ASSERT_EQ(expected[i].id, rows[i].id) << "round " << round << " row " << i << ": ties keep their order";
        }
        if (wasInOrder) {
            EXPECT_EQ(0u, asked) << "round " << round;
        } else if (n > 16) {
            EXPECT_GE(1u, asked) << "round " << round;
        }
    }
}

} // namespace

/*
 * Checks that a ComponentList keeps the order of adding while items leave, come back or are
 * destroyed. An item carries its own Place, which Add ties to the list and Remove takes in place
 * of the item. The tie has to be undone from whichever end goes first, the item or the list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ComponentList.h"

namespace {
struct Listed {
    int id;
    engine::ComponentList<Listed>::Place place;
};

std::vector<int> Ids(engine::ComponentList<Listed>& list) {
    std::vector<int> ids;
    for (Listed* item : list.Items()) ids.push_back(item->id);
    return ids;
}
}  // namespace

TEST(ComponentList, KeepsTheOrderOfAddingAcrossRemovalsAndReAdding) {
    engine::ComponentList<Listed> list;
    Listed a{1}, b{2}, c{3}, d{4};
    for (Listed* item : {&a, &b, &c, &d}) list.Add(*item, item->place);
    list.Remove(b.place);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 4}));
    list.Remove(a.place);
    // An item added again goes to the end and not back to its old position, hence 3, 4, 2.
    list.Add(b, b.place);
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 4, 2}));
    // Places follow the closing of holes: removing after it takes the right one.
    list.Remove(d.place);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2}));
    EXPECT_FALSE(d.place.Listed());
    EXPECT_TRUE(c.place.Listed());
}

TEST(ComponentList, RemovingWhatIsNotListedChangesNothing) {
    engine::ComponentList<Listed> list, other;
    Listed a{1}, b{2};
    list.Add(a, a.place);
    other.Add(b, b.place);
    // b's place belongs to `other`, so asking `list` to remove it must leave both lists alone, the
    // second time too.
    list.Remove(b.place);
    list.Remove(b.place);
    EXPECT_EQ(Ids(list), (std::vector<int>{1}));
    EXPECT_EQ(Ids(other), (std::vector<int>{2}));
}

TEST(ComponentList, AComponentThatGoesWhileListedLeavesTheList) {
    engine::ComponentList<Listed> list;
    Listed a{1};
    {
        Listed gone{2};
        // Added ahead of a, so its destruction at the end of the block leaves the gap in front of
        // an item that stays.
        list.Add(gone, gone.place);
        list.Add(a, a.place);
    }
    EXPECT_EQ(Ids(list), (std::vector<int>{1}));
    Listed kept{3};
    auto outlived = std::make_unique<engine::ComponentList<Listed>>();
    outlived->Add(kept, kept.place);
    outlived.reset();
    EXPECT_FALSE(kept.place.Listed()) << "a list that goes first lets its components go";
}

TEST(ComponentList, HolesClosedAsAComponentIsAddedKeepTheOrder) {
    engine::ComponentList<Listed> list;
    // The list holds pointers to the items, so each is allocated by itself and keeps its address
    // while the vector grows.
    std::vector<std::unique_ptr<Listed>> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(std::make_unique<Listed>());
        items.back()->id = i;
        list.Add(*items.back(), items.back()->place);
    }
    // Leaves 90 to 99 behind a long run of holes; with the late item that makes 11, from 90 to
    // 100.
    for (int i = 0; i < 90; ++i) list.Remove(items[i]->place);
    Listed late{100};
    list.Add(late, late.place);
    EXPECT_EQ(list.Size(), 11u);
    const std::vector<int> ids = Ids(list);
    ASSERT_EQ(ids.size(), 11u);
    EXPECT_EQ(ids.front(), 90);
    EXPECT_EQ(ids.back(), 100);
}

/*
 * Sends one component that has a field of each kind through the JSON reader, the tape recorder,
 * the tape player and the JSON collector, and checks that its values come out unchanged.
 * ReadAndReplay fills one component from a document while a tape is recorded, then plays that tape
 * into a second component; Collect turns either one back into JSON to compare. The two object
 * lists match index by index, so a reference recorded against one list can be played into the
 * other. Compile-time checks cover the guard that makes a visitor handle every kind.
 */
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldTapePlayer.h"
#include "engine/assets/FieldTapeRecorder.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/tuning/JsonFieldCollector.h"
#include "support/TestWorld.h"

using nlohmann::json;

namespace {
// A visitor's cases must cover every field kind; one left out does not compile. The check that
// enforces it must see the gap.
constexpr auto everyKind = engine::FieldCases{
    []<class T>(const engine::ValueField<T>&) {},
    [](const engine::ColorField&) {},
    [](const engine::EnumField&) {},
    [](const engine::ReferenceField&) {},
    [](const engine::ReferenceListField&) {},
    [](const engine::NestedField&) {},
    [](const engine::NestedListField&) {},
};
constexpr auto everyKindButColour = engine::FieldCases{
    []<class T>(const engine::ValueField<T>&) {},
    [](const engine::EnumField&) {},
    [](const engine::ReferenceField&) {},
    [](const engine::ReferenceListField&) {},
    [](const engine::NestedField&) {},
    [](const engine::NestedListField&) {},
};
// Both directions are asserted: a check that was always true would pass the first line, and only
// the second would expose it.
static_assert(engine::CoversEveryKind<decltype(everyKind)>::value);
static_assert(!engine::CoversEveryKind<decltype(everyKindButColour)>::value);

enum class Mode { First, Second, Third };
// The names follow the order of the enumerators, so "Third" at index 2 reads as Mode::Third.
constexpr std::array<std::string_view, 3> ModeNames = {"First", "Second", "Third"};

struct Stop {
    float wait = 1.0f;
};

// One field of every kind.
class EveryKind : public engine::Component {
public:
    bool _flag = false;
    int _count = 0;
    int64_t _money = 0;
    float _speed = 0.0f;
    std::string _label;
    glm::vec2 _size{0.0f};
    glm::vec3 _offset{0.0f};
    std::vector<float> _weights;
    glm::vec4 _tint{1.0f};
    Mode _mode = Mode::First;
    engine::Ref<engine::SceneObject> _target;
    std::vector<engine::Ref<engine::SceneObject>> _targets;
    Stop _group;
    // The default has two entries, with waits 1 and 2, so a list that was wrongly emptied by the
    // replay differs from it.
    std::vector<Stop> _stops{Stop{}, Stop{2.0f}};

    // Each visitor in these tests walks this one list, so a field added here is read, recorded,
    // played and collected without further code.
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_flag", _flag);
        v.Field("_count", _count);
        v.Field("_money", _money);
        v.Field("_speed", _speed);
        v.Field("_label", _label);
        v.Field("_size", _size);
        v.Field("_offset", _offset);
        v.Field("_weights", _weights);
        v.Color("_tint", _tint);
        v.Enum("_mode", _mode, ModeNames);
        v.Reference("_target", _target);
        v.ReferenceList("_targets", _targets);
        // A group's callback gets only the visitor and must capture the component; a list's
        // callback is handed the entry as well and needs no capture.
        v.Nested("_group", [this](engine::FieldVisitor& g) { g.Field("wait", _group.wait); });
        v.NestedList("_stops", _stops,
                     [](engine::FieldVisitor& s, Stop& stop) { s.Field("wait", stop.wait); });
    }
};

// Which kinds a Reflect asked for, by their place in FieldRef.
class KindsSeen final : public engine::FieldVisitor {
public:
    // A set, because a kind used by two fields must count once when the size is compared with the
    // number of kinds.
    std::set<size_t> kinds;
    void Visit(std::string_view, const engine::FieldRef& field, const engine::FieldOptions&) override {
        kinds.insert(field.index());
    }
};

json Collect(EveryKind& component) {
    engine::JsonFieldCollector collector;
    component.Reflect(collector);
    return collector.Values();
}

// Gives the recorder an object's position in the list; a null or unlisted target gives -1.
int IndexIn(const std::vector<engine::SceneObject*>& objects, const engine::SceneObject* target) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] == target) return static_cast<int>(i);
    return -1;
}

class FieldKindsTest : public TestWorld {
protected:
    // Objects are made in pairs of the same name, so index i means the same object in both lists.
    FieldKindsTest() {
        for (const char* name : {"a", "b", "c"}) {
            originals.push_back(&Make(name));
            copies.push_back(&Make(name));
        }
    }

    // Reads source into original through a recorder, then plays the tape into copy.
    void ReadAndReplay(const json& source) {
        // The ids in these documents are simply indices into originals, 0 to 2. Any other id
        // resolves to null.
        engine::JsonFieldReader reader(source, "kinds.json / object 'kinds' / EveryKind", [this](int64_t id) {
            return id >= 0 && id < 3 ? originals[static_cast<size_t>(id)] : nullptr;
        });
        // The recorder wraps the reader, so one Reflect both fills original from the JSON and
        // writes the tape. IndexIn replaces pointers by indices, which lets the tape be played
        // against other objects.
        engine::FieldTapeRecorder recorder(
            reader, tape, [this](const engine::SceneObject* o) { return IndexIn(originals, o); });
        original.Reflect(recorder);
        // Must follow Reflect, since a key counts as used only once a field has asked for it.
        reader.CheckAllKeysUsed();
        // The player gets copies where the recorder used originals: index 2 on the tape becomes
        // copies[2].
        engine::FieldTapePlayer player(tape, copies);
        copy.Reflect(player);
    }

    std::vector<engine::SceneObject*> originals, copies;
    engine::FieldTape tape;
    EveryKind original, copy;
};
}  // namespace

TEST_F(FieldKindsTest, TheFixtureHasAFieldOfEveryKind) {
    KindsSeen seen;
    original.Reflect(seen);
    EXPECT_EQ(seen.kinds.size(), std::variant_size_v<engine::FieldRef>)
        << "a field kind was added: give EveryKind a field of it";
}

// What the file says comes out of the collector the same (the tuning panel saves in that form),
// both from the component read from the file and from the copy played from its tape.
TEST_F(FieldKindsTest, EveryKindSurvivesReaderRecorderPlayerAndCollector) {
    struct Row {
        const char* field;
        json value;
    };
    // Several values are picked to show a loss. The _count is the lowest int, written as a
    // subtraction because 2147483648 is no int literal. A _speed of 0.07 has no exact float, so
    // widening it plainly to double would give about 0.0700000003 and fail the comparison.
    const std::vector<Row> rows = {
        {"_flag", true},
        {"_count", -2147483647 - 1},
        {"_money", 9007199254740993},  // 2^53 + 1: not a double
        {"_speed", 0.07},
        {"_label", "Field 2"},
        {"_size", {1.5, -2}},
        {"_offset", {0, 12, 0.25}},
        {"_weights", {0.1, 0.2, 0.7}},
        {"_tint", "#FF800080"},
        {"_mode", "Third"},
        {"_group", {{"wait", 2.5}}},
        {"_stops", json::array({{{"wait", 0.5}}, {{"wait", 3}}})},
    };
    // References are left out of the rows and checked by pointer below. The list repeats 1 and is
    // unsorted, so both order and duplicates must survive.
    json source = {{"_target", 2}, {"_targets", {1, 0, 1}}};
    for (const Row& row : rows) source[row.field] = row.value;

    ReadAndReplay(source);

    const json read = Collect(original), played = Collect(copy);
    for (const Row& row : rows) {
        EXPECT_EQ(read[row.field], row.value) << row.field << " as read";
        EXPECT_EQ(played[row.field], row.value) << row.field << " as played";
    }
    // Compared as a 64-bit integer as well, because the JSON library compares an integer with a
    // double as doubles, where 2^53 + 1 and 2^53 are equal.
    EXPECT_EQ(copy._money, int64_t{9007199254740993});
    EXPECT_EQ(copy._target.Get(), copies[2]) << "a reference goes to the copy's object";
    ASSERT_EQ(copy._targets.size(), 3u);
    EXPECT_EQ(copy._targets[0].Get(), copies[1]);
    EXPECT_EQ(copy._targets[1].Get(), copies[0]);
    EXPECT_EQ(copy._targets[2].Get(), copies[1]);
}

// Groups the file leaves out are recorded as absent, so the copy keeps its own defaults rather than
// an empty list.
TEST_F(FieldKindsTest, AFileThatSaysNothingLeavesTheCopyAtItsDefaults) {
    ReadAndReplay(json::object());
    EveryKind defaults;
    // Compares against a component that never met a visitor before, so each field of the copy must
    // still hold its initial value.
    EXPECT_EQ(Collect(copy), Collect(defaults));
    EXPECT_EQ(copy._stops.size(), 2u);
    EXPECT_FALSE(copy._target);
}

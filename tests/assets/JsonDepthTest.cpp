/*
 * Tests the limits on how deep JSON may nest and how deep scene objects may hang below each other.
 * Depth is measured both on raw text and on a parsed value, and the loader tests check that a file
 * and a ready-made document are each refused with one short error. Nested makes the deep input,
 * SceneWithField wraps it in a scene, and ErrorOf turns the result of a load into text to compare.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/JsonDepth.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "support/TestTempDir.h"
#include "support/TestWorld.h"

using nlohmann::json;

namespace {
// Nested(2, "5") gives [[5]], which has depth 2: a plain value inside adds no level.
std::string Nested(int depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

// Catches LoadError alone; any other exception passes through and fails the test.
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const engine::LoadError& error) {
        return error.what();
    }
    return "no error";
}

// A scene whose one component holds value in a field.
std::string SceneWithField(const std::string& value) {
    // The value is pasted in as JSON text, so it must be valid JSON by itself.
    return R"({"objects": [{"id": 1, "name": "Deep", "components": [{"type": "Deep", "_value": )" + value +
           "}]}]}";
}

class JsonDepthTest : public TestWorld {};
}  // namespace

TEST(JsonTextDepth, CountsListsAndObjectsButNotBracketsInTexts) {
    // Brackets in texts and keys must not count, and an escaped quote must not end a text. The
    // case [[]][[[]]] shows that the result is the deepest point, 3, not the sum or the first
    // group's 2; the count does not ask for valid JSON.
    const std::pair<std::string, int> cases[] = {
        {"5", 0},
        {"[]", 1},
        {R"({"a": [{"b": []}]})", 4},
        {R"(["[[[[", "\"[[[", {"k]]": "{{"}])", 2},
        {"[[]][[[]]]", 3},
        {Nested(100), 100},
    };
    for (const auto& [text, depth] : cases) EXPECT_EQ(engine::JsonTextDepth(text), depth) << text;
    // The count stops once past the limit, so a huge text is not read to its end.
    EXPECT_EQ(engine::JsonTextDepth(Nested(100000), 100), 101);
}

TEST(JsonTextDepth, ParsedValueIsMeasuredTheSameWayWithoutRecursion) {
    // The deepest path is object, list, object, list, list, which makes 5; the branch under "c"
    // reaches only 2.
    EXPECT_EQ(engine::JsonValueDepth(json::parse(R"({"a": [1, {"b": [[]]}], "c": {}})")), 5);
    // One call per level could exhaust the stack at this depth. The result is again the limit plus
    // one, not the real depth.
    EXPECT_EQ(engine::JsonValueDepth(json::parse(Nested(100000)), 100), 101);
}

TEST_F(JsonDepthTest, FileNestingTooDeepIsOneLineBeforeItIsParsed) {
    const std::string path = TestTempDir() + "/deep.scene.json";
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the loader opens it.
    std::ofstream(path) << SceneWithField(Nested(100000));
    EXPECT_EQ(ErrorOf([&] { engine::SceneLoader::ReadJsonFile(path); }),
              path + ": lists and objects nested more than 100 levels deep");
    // At the limit the file is read (the scene's own nesting counts: 5 levels around the field).
    std::ofstream(path, std::ios::trunc) << SceneWithField(Nested(95));
    EXPECT_EQ(ErrorOf([&] { engine::SceneLoader::ReadJsonFile(path); }), "no error");
    // 96 lists and the 5 levels around them make 101, the first depth that is refused.
    std::ofstream(path, std::ios::trunc) << SceneWithField(Nested(96));
    EXPECT_NE(ErrorOf([&] { engine::SceneLoader::ReadJsonFile(path); }), "no error");
}

TEST_F(JsonDepthTest, DocumentNestingTooDeepIsRejectedBeforeAnyFieldIsRead) {
    // Built from a document made elsewhere (a tool, a test): the field's error message would print it.
    json document = json::parse(SceneWithField(Nested(100000)));
    EXPECT_EQ(ErrorOf([&] { engine::SceneLoader::Build(*scene, document, "deep.json"); }),
              "deep.json: lists and objects nested more than 100 levels deep");
    EXPECT_EQ(scene->ObjectCount(), 0u);
}

TEST_F(JsonDepthTest, ObjectsNestedBeyondTheLimitAreOneLineAndQuickToReject) {
    // Object i + 1 has object i as its parent, so the chain is as deep as it is long. Reversed,
    // each child stands before its parent, and depths cannot be settled in one pass in file order.
    auto chain = [](int length, bool reversed) {
        json objects = json::array();
        for (int i = 0; i < length; ++i) {
            json object = {{"id", i + 1}, {"name", "Link " + std::to_string(i + 1)}};
            if (i > 0) object["parent"] = i;
            objects.push_back(object);
        }
        if (reversed) std::reverse(objects.begin(), objects.end());
        return json{{"objects", objects}};
    };
    EXPECT_EQ(ErrorOf([&] { engine::SceneLoader::Build(*scene, chain(128, false), "chain.json"); }),
              "no error");
    // Climbing from each of the 80000 objects to its root would take about 3.2 billion steps, so a
    // slow check would show as a very long test.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "children first" : "parents first");
        const std::string error =
            ErrorOf([&] { engine::SceneLoader::Build(*scene, chain(80000, reversed), "chain.json"); });
        EXPECT_NE(error.find(": nested more than 128 objects deep"), std::string::npos) << error;
    }
    // A hangs under C, C under B and B under A, so there is no root. The error must speak of the
    // cycle, not of depth, though following the parents would pass 128 steps too.
    json cycle = {{"objects",
                   {{{"id", 1}, {"name", "A"}, {"parent", 3}},
                    {{"id", 2}, {"name", "B"}, {"parent", 1}},
                    {{"id", 3}, {"name", "C"}, {"parent", 2}}}}};
    EXPECT_NE(ErrorOf([&] { engine::SceneLoader::Build(*scene, cycle, "cycle.json"); }).find("makes a cycle"),
              std::string::npos);
}

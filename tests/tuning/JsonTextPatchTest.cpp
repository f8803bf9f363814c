/*
 * Checks that setting one member edits JSON as text: the new value is spliced in and the spacing,
 * line breaks and number spellings around it stay as they were. Each case patches a fresh copy and
 * compares the whole text, for edits that succeed and for paths that must be refused.
 */
#include <gtest/gtest.h>

#include "engine/tuning/JsonTextPatch.h"

using engine::JsonPath;
using engine::JsonTextPatch;

TEST(JsonTextPatch, SetsMembersTouchingOnlyTheirOwnBytes) {
    struct Case {
        const char* what;
        std::string text;
        JsonPath path;
        std::string key;
        nlohmann::json value;
        std::string expected;
    };
    // A path mixes member names with array indexes, and an empty path means the root. Only the
    // last object on a path is missing in the "ov" case, and it is created together with its first
    // member.
    const std::vector<Case> cases = {
        {"replaces a value in place",
         "{\"a\": [ {\"x\": 1,  \"y\": 2} ]}",
         {std::string("a"), size_t{0}},
         "y",
         7,
         "{\"a\": [ {\"x\": 1,  \"y\": 7} ]}"},
        {"appends a member to an object",
         "{\"a\": {\"x\": 1}\n}",
         {std::string("a")},
         "y",
         "s",
         "{\"a\": {\"x\": 1, \"y\": \"s\"}\n}"},
        {"fills an empty object", "{\"a\": { }}", {std::string("a")}, "y", true, "{\"a\": { \"y\": true}}"},
        {"creates a missing object in its parent",
         "{\"o\": {\"t\": 1}}",
         {std::string("o"), std::string("ov")},
         "k",
         2.5,
         "{\"o\": {\"t\": 1, \"ov\": {\"k\": 2.5}}}"},
        {"skips brackets and quotes inside strings",
         "{\"s\": \"}]\\\"{\", \"y\": 1}",
         {},
         "y",
         3,
         "{\"s\": \"}]\\\"{\", \"y\": 3}"},
        {"picks the right array element",
         "[{\"y\": 1},\n {\"y\": 2}]",
         {size_t{1}},
         "y",
         9,
         "[{\"y\": 1},\n {\"y\": 9}]"},
    };
    for (const Case& c : cases) {
        JsonTextPatch patch(c.text);
        EXPECT_EQ(patch.SetMember(c.path, c.key, c.value).Error(), "") << c.what;
        EXPECT_EQ(patch.Text(), c.expected) << c.what;
    }
}

TEST(JsonTextPatch, PathThroughANonContainerIsRefusedAndChangesNothing) {
    const std::string text = "{\"a\": 1, \"b\": [2]}";
    struct Case {
        JsonPath path;
        const char* says;
    };
    // In turn: an index into the number 1, a path that ends at that number, and index 3 of an
    // array holding one element. None of these may be mended by creating an object.
    const Case cases[] = {
        {{std::string("a"), size_t{0}}, "json patch: no object at the path to \"k\""},
        {{std::string("a")}, "json patch: \"k\" is not in an object"},
        {{std::string("b"), size_t{3}}, "json patch: no object at the path to \"k\""},
    };
    for (const Case& c : cases) {
        JsonTextPatch patch(text);
        EXPECT_EQ(patch.SetMember(c.path, "k", 1).Error(), c.says);
        EXPECT_EQ(patch.Text(), text);
    }
}

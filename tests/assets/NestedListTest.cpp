/*
 * Checks how a JSON list of objects becomes a vector of structs that can hold further vectors of
 * the same struct. A test component keeps such a list with one default entry; the fixture wraps
 * the given JSON in a scene of one object, builds it and hands back either the component or the
 * text of the load error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "support/StartUpTypes.h"
#include "support/TestWorld.h"

using nlohmann::json;

namespace {
struct Stop {
    std::string name;
    float seconds = 1.0f;
    // A vector of the struct being defined is allowed since C++17, as long as the struct is
    // complete before the vector's members are used.
    std::vector<Stop> branches;
};

// Hands itself on as the reader of the entries in branches, so each level is held to the same
// rules as the top one.
void ReflectStop(engine::FieldVisitor& v, Stop& stop) {
    v.Field("name", stop.name, {.required = true});
    v.Field("seconds", stop.seconds, {.min = 0});
    v.NestedList("branches", stop.branches, ReflectStop);
}

class Route : public engine::Component {
public:
    // The default entry lets a test tell a list that was emptied or replaced from one that was
    // left alone.
    std::vector<Stop> _stops{Stop{"default"}};
    void Reflect(engine::FieldVisitor& v) override { v.NestedList("_stops", _stops, ReflectStop); }
};

const bool RouteRegistered = RegisterAtStartUp<Route>("Route");

class NestedListTest : public TestWorld {
protected:
    static json RouteScene(json stops) {
        return {{"objects",
                 {{{"id", 1}, {"name", "Route"}, {"components", {{{"type", "Route"}, {"_stops", stops}}}}}}}};
    }
    Route& Load(json stops) {
        // The scene has a single object, so element 0 is the one with the Route. The reference is
        // good only while that object lives.
        return *engine::SceneLoader::Build(*scene, RouteScene(stops), "route.json")[0]->GetComponent<Route>();
    }
    std::string ErrorOf(json stops) {
        try {
            Load(stops);
        } catch (const engine::LoadError& error) {
            return error.what();
        }
        return "no error";
    }
};
}  // namespace

TEST_F(NestedListTest, EntriesReplaceTheDefaultsAndNestInsideEachOther) {
    Route& route = Load(json::array(
        {{{"name", "gate"}, {"seconds", 2.5}},
         {{"name", "wheel"},
          {"branches", json::array({{{"name", "left"}}, {{"name", "right"}, {"seconds", 0}}})}}}));
    ASSERT_EQ(route._stops.size(), 2u);
    EXPECT_EQ(route._stops[0].name, "gate");
    EXPECT_EQ(route._stops[0].seconds, 2.5f);
    EXPECT_EQ(route._stops[1].seconds, 1.0f) << "a field the entry leaves out keeps its default";
    ASSERT_EQ(route._stops[1].branches.size(), 2u);
    EXPECT_EQ(route._stops[1].branches[1].name, "right");
    // The lower bound of seconds belongs to the range: this entry gave exactly 0 and was taken.
    EXPECT_EQ(route._stops[1].branches[1].seconds, 0.0f);
}

TEST_F(NestedListTest, AnEmptyListEmptiesAndAMissingOneKeepsTheDefaults) {
    EXPECT_TRUE(Load(json::array())._stops.empty());
    json noList = {{"objects", {{{"id", 1}, {"name", "Route"}, {"components", {{{"type", "Route"}}}}}}}};
    Route& kept = *engine::SceneLoader::Build(*scene, noList, "route.json")[0]->GetComponent<Route>();
    ASSERT_EQ(kept._stops.size(), 1u);
    EXPECT_EQ(kept._stops[0].name, "default");
}

TEST_F(NestedListTest, ErrorsNameTheEntryAndTheField) {
    struct Case {
        json stops;
        std::string expected;
    };
    // Indexes count from 0 and the path grows with each level: in the last row entry 0 has a
    // branch 0 whose seconds is -1, below the minimum of 0, hence "_stops[0] / branches[0] /
    // seconds".
    const Case cases[] = {
        {json::object(), "_stops: expected a list"},
        {json::array({1}), "_stops: expected every entry to be an object"},
        {json::array({{{"name", "a"}}, {{"seconds", 1}}}), "_stops[1] / name: missing required field"},
        {json::array({{{"name", "a"}, {"secs", 1}}}), "_stops[0] / secs: unknown field"},
        {json::array({{{"name", "a"}, {"branches", json::array({{{"name", "b"}, {"seconds", -1}}})}}}),
         "_stops[0] / branches[0] / seconds: expected a number >= 0"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.stops);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("route.json: object 'Route' / Route"), std::string::npos) << error;
    }
}

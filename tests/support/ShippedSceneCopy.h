#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The shipped main scene's document, for a test to edit and run.
nlohmann::json ReadShippedScene();

// Writes scene as NAME.scene.json in the test's temp folder with a copy of the shipped scene's
// navigation bake beside it: the ground is the same, so the bake serves and the mesh is not built
// again. Returns the scene's path.
std::string WriteBesideShippedBake(const nlohmann::json& scene, const std::string& name);

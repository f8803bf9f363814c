#pragma once

#include "engine/core/Component.h"

// Hides an object tree on start by switching off the renderers on its object and its active
// descendants. The objects stay active; renderers under inactive objects are left as they are.
class DisableRenderersOnStart : public engine::Component {
public:
    void Start() override;
};

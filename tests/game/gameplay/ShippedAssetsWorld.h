#pragma once
// What a check of shipped documents needs: the game's types, and an asset store over the
// assets folder (then the build's generated one) whose pictures decode in a tiny offscreen
// renderer.

#include <gtest/gtest.h>

#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/EngineAssets.h"
#include "engine/runtime/EngineTypes.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/toolkit/RegisterToolkitTypes.h"

namespace gameplay_test {

struct ShippedAssetsWorld {
    ShippedAssetsWorld() : store(HW_ASSETS_DIR) {
        hw::RegisterEngineTypes(registry);
        RegisterToolkitTypes(registry);
        RegisterGameplayTypes(registry);
        hw::RenderSettings rs;
        rs.headless = true;
        rs.screenWidth = rs.screenHeight = 8;
        ready = device.Init(rs);
        EXPECT_TRUE(ready) << "no offscreen renderer";
        hw::RegisterEngineLoaders(store, &device, {hw::DefaultGeneratedDir()});
    }

    hw::TypeRegistry registry;
    hw::RenderDevice device;
    hw::AssetStore store;
    bool ready = false;
};

}  // namespace gameplay_test

/*
 * Turns short lists of part lengths and flags into a road that a test can lay without a scene
 * file. A PartSpec list goes through SectionTemplate, which makes each part with PartUnder; Level
 * gathers the templates into one level, and Road points a road master at it. Road does not call
 * Create, so a test can still change settings before laying the track and then look at it through
 * SectionZ and PartOf. The shared twin parts and the object pool are static, so both are emptied
 * around each test.
 */
#pragma once

// Builds road sections, road parts and road masters in code for the track tests.

#include <string>
#include <vector>

#include "core/render/MeshRenderer.h"
#include "support/PhysicsFixture.h"
#include "track/ComplexRoadMaster.h"
#include "track/ComplexRoadPart.h"
#include "track/HintObject.h"
#include "track/LevelMaster.h"
#include "track/RoadPart.h"
#include "track/pool/ObjectPool.h"

namespace sizeway::testing {

/// How one road part of a section template is made.
struct PartSpec {
    float length = 10;
    RoadPartType type = RoadPartType::Empty;
    bool hint = false;
    bool twin = false;
    bool stub = false;
};

class TrackFixture : public PhysicsFixture {
  protected:
    void SetUp() override {
        ComplexRoadMaster::ClearSharedTwinRoadParts();
        ObjectPool::Clear();
    }
    void TearDown() override {
        // The base teardown goes first, so anything it still hands to the shared twin parts or the
        // pool is cleared afterwards.
        PhysicsFixture::TearDown();
        ComplexRoadMaster::ClearSharedTwinRoadParts();
        ObjectPool::Clear();
    }

    /// A section template whose parts lie end to end from its origin; with `storeLength` the
    /// template stores the sum of their lengths as its totalLength.
    GameObject& SectionTemplate(const std::string& name, const std::vector<PartSpec>& parts,
                                bool storeLength = true) {
        GameObject& root = scene.CreateTemplate(name);
        auto& section = root.AddComponent<ComplexRoadPart>();
        // Start of the next part, and the section's length once the loop ends: lengths 10 and 7.5
        // put the parts at 0 and 10 and leave z at 17.5.
        float z = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            RoadPart& part = PartUnder(root, name + "/" + std::to_string(i), parts[i]);
            part.GetTransform().SetLocalPosition({0, 0, z});
            section.roadParts.emplace_back(&part);
            z += parts[i].length;
        }
        if (storeLength) section.totalLength = z;
        return root;
    }
    GameObject& PlainSection(const std::string& name, const std::vector<float>& lengths) {
        std::vector<PartSpec> parts;
        // Just the length is given; type and flags keep PartSpec's defaults, so these are Empty
        // parts without hint, twin or stub.
        for (float length : lengths) parts.push_back({length});
        return SectionTemplate(name, parts);
    }

    /// A road part under `parent` with the pieces `planned` asks for.
    RoadPart& PartUnder(GameObject& parent, const std::string& name, const PartSpec& planned) {
        GameObject& object = scene.CreateObject(name, &parent.GetTransform());
        auto& part = object.AddComponent<RoadPart>();
        part.roadLength = planned.length;
        part.roadPartType = planned.type;
        part.isTwinRoad = planned.twin;
        if (planned.twin) {
            part.visualObj = &scene.CreateObject(name + " visual", &object.GetTransform());
        }
        if (planned.stub)
            part.stubObj = &scene.CreateObject(name + " stub", &object.GetTransform());
        if (planned.hint) {
            GameObject& marker = scene.CreateObject(name + " hint", &object.GetTransform());
            marker.AddComponent<MeshRenderer>();
            part.hintObject = &marker.AddComponent<HintObject>();
            // The marker starts hidden, so a test that finds it active knows it was switched on
            // later.
            marker.SetActive(false);
        }
        return part;
    }

    /// A level sequence holding one level made of `templates`.
    LevelMaster& Level(const std::vector<GameObject*>& templates) {
        auto& level = scene.CreateObject("Level").AddComponent<LevelMaster>();
        // Qualified because inside this class the plain name Level means the method.
        sizeway::Level only;
        only.name = "Test";
        for (GameObject* templ : templates) only.complexRoadParts.emplace_back(templ);
        level.levels = {only};
        return level;
    }

    ComplexRoadMaster& Road(LevelMaster& level, RoadType type = RoadType::Player,
                            const std::string& name = "Road") {
        auto& road = scene.CreateObject(name).AddComponent<ComplexRoadMaster>();
        road.levelMaster = &level;
        road.roadType = type;
        return road;
    }

    // `index` counts from 0 in _complexRoadParts; at() throws for a section that isn't there
    // instead of reading past the end.
    static float SectionZ(const ComplexRoadMaster& road, std::size_t index) {
        return road._complexRoadParts.at(index)->GetLocalPos().z;
    }
    static RoadPart* PartOf(const ComplexRoadMaster& road, std::size_t section, std::size_t part) {
        return road._complexRoadParts.at(section)->roadParts.at(part).Get();
    }
};

}  // namespace sizeway::testing

// Every registered type is found under the plain class name a scene writes, with the base its
// class declares: a type declared in a header and defined in its source file must come out as
// the inline form did.

#include "game/GameRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object/TypeInfo.h"
#include "core/physics/CapsuleCollider.h"
#include "core/render/Material.h"
#include "flow/GameMaster.h"
#include "runners/HumanPlayer.h"
#include "tutorial/TutorialMaster.h"

namespace sizeway {
namespace {

std::string BaseName(const TypeInfo& type) { return type.base ? type.base->name : "(none)"; }

TEST(GameRegistryTest, EveryTypeIsFoundByItsPlainNameAndCreatesItsOwnKind) {
    const TypeRegistry& types = AllTypes();
    ASSERT_FALSE(types.All().empty());
    for (const TypeInfo* type : types.All()) {
        SCOPED_TRACE(type->name);
        EXPECT_EQ(std::string(type->name).find("::"), std::string::npos);
        EXPECT_EQ(types.Find(type->name), type);
        if (type->create) {
            EXPECT_EQ(&type->create()->GetType(), type);
        }
    }
}

TEST(GameRegistryTest, TypesDeclaredInHeadersKeepTheirNamesAndBases) {
    struct Case {
        const TypeInfo& type;
        const char* name;
        const char* base;
    };
    const Case cases[] = {
        {GameMaster::StaticType(), "GameMaster", "TutorialRace"},
        {TutorialMaster::StaticType(), "TutorialMaster", "TutorialStageStarter"},
        {HumanPlayer::StaticType(), "HumanPlayer", "BasePlayer"},
        {CapsuleCollider::StaticType(), "CapsuleCollider", "Collider"},
        {Material::StaticType(), "Material", "(none)"},
        {Material::NamedFloat::StaticType(), "NamedFloat", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type.name, std::string(c.name));
        EXPECT_EQ(BaseName(c.type), c.base);
    }
}

}  // namespace
}  // namespace sizeway

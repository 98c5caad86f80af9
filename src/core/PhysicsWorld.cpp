#include "core/PhysicsWorld.h"

namespace sizeway {

void PhysicsWorld::Step(float step) { (void)step; (void)scene_; }

}  // namespace sizeway

#pragma once

// Level reports toward the analytics services. Stand-in: holds only the operations the game
// controller uses; the reports themselves come with the services subsystem.

#include "core/Reflection.h"

namespace sizeway {

class AnalyticsAndStats : public Component {
  public:
    SIZEWAY_COMPONENT(AnalyticsAndStats, Component)

    virtual void Init(int currentLevel) { (void)currentLevel; }
    virtual void StartLevel() {}
    virtual void LevelFailed() {}
    virtual void LevelCompleted() {}
};

}  // namespace sizeway

/*
 * Starts the attribution client with the configured token and environment, then sends the install
 * and session events through it. SetClient has to come before Initialize: without a client nothing
 * is started or sent, though the adapter is still marked as initialised. Level and custom reports
 * end in a log line and never reach the client.
 */
#include "services/AttributionManager.h"

#include "core/base/Log.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(AttributionManager)

void AttributionManager::Describe(TypeBuilder<AttributionManager>& type) {
    type.Field("appToken", &AttributionManager::appToken);
    type.Field("environment", &AttributionManager::environment);
    type.Field("installEventName", &AttributionManager::installEventName);
    type.Field("sessionEventName", &AttributionManager::sessionEventName);
    type.Field("eventParameterName", &AttributionManager::eventParameterName);
}

void AttributionManager::NotImplemented(const char* operation) {
    // The std::string wrapper is needed because two character pointers cannot be joined with +.
    Log::Write(std::string("AttributionManager: ") + operation + " is not implemented");
}

void AttributionManager::Initialize() {
    if (client_) client_->Start({{"appToken", appToken}, {"environment", environment}});
    SetIsInitialized(true);
}

void AttributionManager::SendStandardEvent(const std::string& eventName) {
    // Does not check the initialised flag; AnalyticsManager::Initialize keeps the order by
    // initialising the adapters before it sends the launch reports.
    if (client_) client_->SendEvent(eventName, {{eventParameterName, ""}});
}

void AttributionManager::ApplicationInstalled() {
    SendStandardEvent(installEventName);
}

void AttributionManager::ApplicationSession() {
    SendStandardEvent(sessionEventName);
}

void AttributionManager::LevelStarted(const std::string&) {
    NotImplemented("LevelStarted");
}

void AttributionManager::LevelPassed(const std::string&, int) {
    NotImplemented("LevelPassed");
}

void AttributionManager::LevelFailed(const std::string&, int) {
    NotImplemented("LevelFailed");
}

void AttributionManager::CustomEvent(const std::string&) {
    NotImplemented("CustomEvent");
}

void AttributionManager::CustomEvent(const std::string&, float) {
    NotImplemented("CustomEvent");
}

}  // namespace sizeway

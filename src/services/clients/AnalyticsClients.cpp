/*
 * Fills the empty client slots with clients that each record into a file of their own, and keeps
 * any client set beforehand.
 */
#include "services/clients/AnalyticsClients.h"

namespace sizeway {

namespace {
std::filesystem::path ServiceFile(const std::filesystem::path& directory, const char* service) {
    // Appending to an empty path would give the relative path events.jsonl, which is not empty, so
    // recording would go to the working directory instead of staying off.
    if (directory.empty()) return {};
    return directory / (std::string(service) + ".jsonl");
}
}  // namespace

void AnalyticsClients::FillWithFileClients(const std::filesystem::path& directory) {
    if (!events) events = std::make_unique<EventServiceClient>(ServiceFile(directory, "events"));
    if (!progression)
        progression =
            std::make_unique<ProgressionServiceClient>(ServiceFile(directory, "progression"));
    if (!attribution)
        attribution =
            std::make_unique<AttributionServiceClient>(ServiceFile(directory, "attribution"));
    if (!social) social = std::make_unique<SocialAppEventsClient>(ServiceFile(directory, "social"));
}

}  // namespace sizeway

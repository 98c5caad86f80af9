#include "services/clients/AnalyticsClients.h"

#include "services/clients/FileAttributionServiceClient.h"
#include "services/clients/FileEventServiceClient.h"
#include "services/clients/FileProgressionServiceClient.h"
#include "services/clients/FileSocialAppEventsClient.h"

namespace sizeway {

namespace {
std::filesystem::path ServiceFile(const std::filesystem::path& directory, const char* service) {
    if (directory.empty()) return {};
    return directory / (std::string(service) + ".jsonl");
}
}  // namespace

void AnalyticsClients::FillWithFileClients(const std::filesystem::path& directory) {
    if (!events)
        events = std::make_unique<FileEventServiceClient>(ServiceFile(directory, "events"));
    if (!progression)
        progression =
            std::make_unique<FileProgressionServiceClient>(ServiceFile(directory, "progression"));
    if (!attribution)
        attribution =
            std::make_unique<FileAttributionServiceClient>(ServiceFile(directory, "attribution"));
    if (!social)
        social = std::make_unique<FileSocialAppEventsClient>(ServiceFile(directory, "social"));
}

}  // namespace sizeway

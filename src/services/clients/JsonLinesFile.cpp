#include "services/clients/JsonLinesFile.h"

#include <fstream>
#include <system_error>

#include "core/Log.h"

namespace sizeway {

void JsonLinesFile::Append(const nlohmann::json& object) {
    if (file_.empty()) return;
    std::error_code error;
    if (!file_.parent_path().empty())
        std::filesystem::create_directories(file_.parent_path(), error);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (out) out << object.dump() << '\n';
    if (out && !error) return;
    if (failed_) return;
    failed_ = true;
    Log::Write("Analytics record " + file_.string() + ": cannot be written" +
               (error ? " (" + error.message() + ")" : std::string()));
}

}  // namespace sizeway

#include "services/clients/JsonLinesFile.h"

#include <system_error>

#include "core/Log.h"
#include "core/Storage.h"

namespace sizeway {

void JsonLinesFile::Append(const nlohmann::json& object) {
    if (file_.empty()) return;
    std::error_code directoryError;
    if (!file_.parent_path().empty())
        std::filesystem::create_directories(file_.parent_path(), directoryError);
    // Unbuffered, so a full disk or a file size limit is seen here and not lost in a stream.
    std::string error;
    if (AppendToFile(file_,
                     object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                     &error)) {
        return;
    }
    if (failed_) return;
    failed_ = true;
    if (directoryError) error += " (" + directoryError.message() + ")";
    Log::Write("Analytics record " + file_.string() + ": cannot be written, " + error +
               "; further failures of this file are not logged");
}

}  // namespace sizeway

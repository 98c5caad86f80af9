/*
 * Writes each report as one JSON line: the start through AppendNamed, the others member by member
 * in the file's buffer, which EndLine appends.
 */
#include "services/clients/ProgressionServiceClient.h"

namespace sizeway {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return "unknown";
}

void ProgressionServiceClient::Initialize() {
    file_.AppendNamed("initialize");
}

void ProgressionServiceClient::ProgressionEvent(ProgressionStatus status,
                                                const std::string& levelName,
                                                std::optional<int> score) {
    // Written member by member in key order, as the object {"name", "status", "level",
    // "score"?} is: every race ends with a few of these.
    file_.BeginLine();
    file_.Member("level", levelName);
    file_.Member("name", "progression");
    // Without a score the member is left out, so a reported score of 0 stays distinct from none.
    if (score) file_.Member("score", static_cast<long long>(*score));
    file_.Member("status", ProgressionStatusName(status));
    file_.EndLine();
}

void ProgressionServiceClient::CustomEvent(const std::string& eventName,
                                           std::optional<float> value) {
    file_.BeginLine();
    file_.Member("name", eventName);
    // Widening keeps the float's exact value, so 0.1f is written as 0.10000000149011612, while
    // 2.5f stays 2.5.
    if (value) file_.Member("value", static_cast<double>(*value));
    file_.EndLine();
}

}  // namespace sizeway

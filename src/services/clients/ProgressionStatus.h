#pragma once

namespace sizeway {

/// The stage of a level a progression event reports.
enum class ProgressionStatus { Start, Complete, Fail };

inline const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

}  // namespace sizeway

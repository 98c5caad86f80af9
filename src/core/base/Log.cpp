/*
 * Routes each line to one process-wide sink, falling back to stdout while that sink is empty. A
 * capture swaps its own sink in and puts the old one back on destruction, so nested captures must
 * end in reverse order of creation.
 */
#include "core/base/Log.h"

#include <algorithm>
#include <cstdio>

namespace sizeway {

namespace {

// Built on first use, so logging during another file's static initialization already finds a
// constructed sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

void WriteToStdout(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

void Log::Write(std::string_view line) {
    // A copy, so a sink that replaces the sink while it runs does not destroy itself.
    Sink sink = CurrentSink();
    if (!sink) {
        WriteToStdout(line);
        return;
    }
    sink(line);
}

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

Log::Sink Log::Exchange(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture()
    : previous_(Log::Exchange([this](std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace sizeway

#include "core/audio/WavFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/io/Storage.h"

namespace sizeway {

namespace {

// Enough for a few seconds' worth of frames per write call, and small beside the run.
constexpr std::size_t kBufferBytes = 64 * 1024;
// The header's size fields: the RIFF chunk's and the data chunk's.
constexpr off_t kRiffSizeAt = 4;
constexpr off_t kDataSizeAt = 40;

void Put16(std::vector<char>& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::vector<char>& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xffff));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

void PutText(std::vector<char>& out, const char* text) {
    out.insert(out.end(), text, text + std::strlen(text));
}

// Writes everything, retrying short writes and interrupted calls; 0 or an errno value.
int WriteAll(int fd, const char* data, std::size_t size, off_t at = -1) {
    while (size > 0) {
        const ssize_t written = at < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, at);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
        if (at >= 0) at += written;
    }
    return 0;
}

int WriteSize(int fd, uint64_t value, off_t at) {
    std::vector<char> bytes;
    Put32(bytes, static_cast<uint32_t>(value));
    return WriteAll(fd, bytes.data(), bytes.size(), at);
}

// A name beside `path` that nothing holds yet, created exclusively (never through a link), so
// no file of the user's is ever written over before the sound is whole. -1 with errno set.
int CreateTemporary(const std::string& path, std::string& name) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const std::string stem = path + "." + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem;
        if (attempt > 0) name.append("-").append(std::to_string(attempt));
        name.append(".tmp");
        const int fd = ::open(name.c_str(), kFlags, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

WavFileWriter::WavFileWriter(std::string path, int sampleRate, int channels, uint64_t maxDataBytes)
    : path_(std::move(path)),
      sampleRate_(sampleRate),
      channels_(channels),
      maxDataBytes_(std::min(maxDataBytes, kMaxDataBytes)) {}

WavFileWriter::~WavFileWriter() {
    Abandon();
}

void WavFileWriter::Abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
}

bool WavFileWriter::Fail(const std::string& what, int errnoValue) {
    if (error_.empty())
        error_ = path_ + ": " + what + (errnoValue ? std::strerror(errnoValue) : "");
    return false;
}

bool WavFileWriter::Open(std::string& error) {
    fd_ = CreateTemporary(path_, temporary_);
    if (fd_ < 0) {
        const int reason = errno;
        Fail("cannot create a file beside it to write the sound in: ", reason);
        error = error_;
        return false;
    }
    buffer_.reserve(kBufferBytes);
    // The sizes stay 0 until Finish knows them.
    PutText(buffer_, "RIFF");
    Put32(buffer_, 0);
    PutText(buffer_, "WAVEfmt ");
    Put32(buffer_, 16);
    Put16(buffer_, 1);  // integer PCM
    Put16(buffer_, static_cast<uint16_t>(channels_));
    Put32(buffer_, static_cast<uint32_t>(sampleRate_));
    Put32(buffer_, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    Put16(buffer_, static_cast<uint16_t>(channels_ * 2));
    Put16(buffer_, 16);
    PutText(buffer_, "data");
    Put32(buffer_, 0);
    if (Flush()) return true;
    error = error_;
    return false;
}

bool WavFileWriter::Flush() {
    if (int result = WriteAll(fd_, buffer_.data(), buffer_.size())) {
        return Fail("cannot write " + temporary_ + ": ", result);
    }
    buffer_.clear();
    return true;
}

bool WavFileWriter::Append(const float* samples, std::size_t count) {
    if (fd_ < 0 || !error_.empty()) return false;
    if (count > (maxDataBytes_ - dataBytes_) / 2) {
        // The sizes in the header are 32-bit: one sample more and they would wrap.
        return Fail("the sound grew past the " + std::to_string(maxDataBytes_) +
                        " bytes one WAV file can hold",
                    0);
    }
    while (count > 0) {
        const std::size_t at = buffer_.size();
        const std::size_t n = std::min(count, (kBufferBytes - at) / 2);
        buffer_.resize(at + 2 * n);
        char* out = buffer_.data() + at;
        for (std::size_t i = 0; i < n; ++i) {
            const float sample = samples[i];
            const float clipped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
            const auto value =
                static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767)));
            out[2 * i] = static_cast<char>(value & 0xff);
            out[2 * i + 1] = static_cast<char>(value >> 8);
        }
        dataBytes_ += 2 * static_cast<uint64_t>(n);
        samples += n;
        count -= n;
        if (buffer_.size() >= kBufferBytes && !Flush()) return false;
    }
    return true;
}

void WavFileWriter::Complete() {
    if (!Flush()) return;
    int result = WriteSize(fd_, 36 + dataBytes_, kRiffSizeAt);
    if (!result) result = WriteSize(fd_, dataBytes_, kDataSizeAt);
    if (!result && DurableWrites() && ::fsync(fd_) != 0) result = errno;
    if (result) {
        Fail("cannot write " + temporary_ + ": ", result);
        return;
    }
    // Closed before the rename: a delayed write error shows up here, and a file that is not
    // whole never takes the path.
    const int closed = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    const int renamed = closed || ::rename(temporary_.c_str(), path_.c_str()) == 0 ? 0 : errno;
    if (closed) Fail("cannot write " + temporary_ + ": ", closed);
    if (renamed) Fail("cannot put " + temporary_ + " in its place: ", renamed);
    if (!error_.empty()) ::unlink(temporary_.c_str());
}

bool WavFileWriter::Finish(std::string& error) {
    if (fd_ < 0 && error_.empty()) Fail("the sound file was never opened", 0);
    if (error_.empty()) Complete();
    if (error_.empty()) return true;
    Abandon();
    error = error_;
    return false;
}

}  // namespace sizeway

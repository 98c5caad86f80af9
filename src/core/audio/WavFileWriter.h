#pragma once

// Writes a 16-bit PCM WAV file while the sound is being made, so a run of any length holds one
// block of it in memory: the header goes first with placeholder sizes, each block is appended,
// and the sizes are written into the header at the end. Everything goes to a temporary file
// beside the target, renamed over it only once the file is whole: a failed or abandoned write
// leaves whatever was at the path as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sizeway {

class WavFileWriter {
  public:
    /// The most sample bytes a WAV file can hold (just under 4 GiB): its sizes are 32-bit, and
    /// the RIFF size counts 36 bytes of header besides the samples. Whole 16-bit samples.
    static constexpr uint64_t kMaxDataBytes = (0xffffffffull - 36) & ~uint64_t{1};

    /// The most frames of `channels` 16-bit samples a WAV file can hold.
    static constexpr uint64_t MaxFrames(int channels) {
        return kMaxDataBytes / (2 * static_cast<uint64_t>(channels));
    }

    /// Writes to `path` once finished; `maxDataBytes` below kMaxDataBytes lets a test reach the
    /// limit without gigabytes of sound.
    WavFileWriter(std::string path, int sampleRate, int channels,
                  uint64_t maxDataBytes = kMaxDataBytes);
    /// Removes the temporary file unless Finish has put it in place.
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    /// Creates the temporary file beside the path and writes the header; false with `error` set.
    bool Open(std::string& error);
    /// Appends `count` interleaved samples, clipped to [-1, 1]. False once a write has failed or
    /// the samples would pass the limit: the first failure is kept for Finish, and later appends
    /// write nothing.
    bool Append(const float* samples, std::size_t count);
    /// Writes the sizes, flushes the file and renames it over the path; false with `error` set
    /// to the first failure, the temporary file removed and the path untouched.
    bool Finish(std::string& error);
    /// Sample bytes appended so far.
    uint64_t DataBytes() const { return dataBytes_; }

  private:
    bool Fail(const std::string& what, int errnoValue);
    bool Flush();
    void Complete();
    void Abandon();

    std::string path_;
    std::string temporary_;
    int sampleRate_;
    int channels_;
    uint64_t maxDataBytes_;
    uint64_t dataBytes_ = 0;
    int fd_ = -1;
    std::string error_;
    std::vector<char> buffer_;
};

}  // namespace sizeway

/*
 * Moves 16-bit PCM sound between WAV files and float samples. Writing goes through WavFileWriter;
 * reading loads the whole file into a string, checks the RIFF and WAVE marks, then walks the
 * chunks until the first data chunk. The format chunk has to come before the data, and the inner
 * readers give only a reason, to which ReadWav adds the path.
 */
#include "core/audio/WavFile.h"

#include <fstream>
#include <iterator>

#include "core/audio/WavFileWriter.h"

namespace sizeway {

namespace {

// Little-endian: starts at the highest byte and shifts down to the lowest, so bytes 0x44 0xAC give
// 0xAC44. It checks no bounds; callers make sure the bytes exist.
uint32_t Get(const std::string& in, std::size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              int channels, std::string& error) {
    WavFileWriter writer(path, sampleRate, channels);
    if (!writer.Open(error)) return false;
    // The result can be dropped because the writer keeps its first failure and Finish reports it.
    writer.Append(samples.data(), samples.size());
    return writer.Finish(error);
}

namespace {

// Reads the format chunk's body at `body`; false, with the reason, unless it is 16-bit PCM.
bool ReadFormatChunk(const std::string& in, std::size_t body, WavData& wav, std::string& problem) {
    if (Get(in, body, 2) != 1 || Get(in, body + 14, 2) != 16) {
        problem = "only 16-bit integer PCM is read";
        return false;
    }
    wav.channels = static_cast<int>(Get(in, body + 2, 2));
    wav.sampleRate = static_cast<int>(Get(in, body + 4, 4));
    return true;
}

void ReadDataChunk(const std::string& in, std::size_t body, uint32_t size, WavData& wav) {
    // An odd last byte is dropped. Dividing by 32768 maps -32768 to exactly -1 and 32767 to just
    // under 1.
    wav.samples.resize(size / 2);
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<int16_t>(Get(in, body + 2 * i, 2)) / 32768.0f;
    }
}

// Walks the chunks of a RIFF WAVE file's bytes; false, with the reason, if it holds no sound
// this reader takes.
bool ReadChunks(const std::string& in, WavData& wav, std::string& problem) {
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= in.size();) {
        const std::string id = in.substr(at, 4);
        const uint32_t size = Get(in, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // adding a huge size to body might.
        if (size > in.size() - body) {
            problem = "chunk \"" + id + "\" runs past the end of the file";
            return false;
        }
        if (id == "fmt " && size >= 16) {
            if (!ReadFormatChunk(in, body, wav, problem)) return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                problem = "data before the format chunk";
                return false;
            }
            ReadDataChunk(in, body, size, wav);
            return true;
        }
        // Chunks start at even offsets: a size of 5 is followed by one pad byte that the size does
        // not count.
        at = body + size + (size & 1);
    }
    problem = "no data chunk";
    return false;
}

}  // namespace

bool ReadWav(const std::string& path, WavData& wav, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    const std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0) {
        error = path + ": not a RIFF WAVE file";
        return false;
    }
    std::string problem;
    if (ReadChunks(in, wav, problem)) return true;
    error = path + ": " + problem;
    return false;
}

}  // namespace sizeway

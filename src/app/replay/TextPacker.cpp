#include "app/replay/TextPacker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/replay/RangeDecoder.h"
#include "app/replay/RangeEncoder.h"

namespace sizeway {

namespace {

constexpr int kMaxStretch = 2047;

// 1 / (1 + e^(-x / 256)) in 12 bits, from a table of 33 points: integers only, so that every
// platform codes with the very same probabilities.
int Squash(int x) {
    static constexpr int kPoints[33] = {1,    2,    3,    6,    10,   16,   27,   45,   73,
                                        120,  194,  310,  488,  747,  1101, 1546, 2047, 2549,
                                        2994, 3348, 3607, 3785, 3901, 3975, 4022, 4050, 4068,
                                        4079, 4085, 4089, 4092, 4093, 4094};
    if (x > kMaxStretch) return kProbabilityOne - 1;
    if (x < -kMaxStretch) return 1;
    const int weight = x & 127;
    const int at = (x >> 7) + 16;
    return (kPoints[at] * (128 - weight) + kPoints[at + 1] * weight + 64) >> 7;
}

// The inverse of Squash: ln(p / (1 - p)) × 256 of a 12-bit probability.
class StretchTable {
  public:
    StretchTable() {
        int next = 0;
        for (int x = -kMaxStretch; x <= kMaxStretch; ++x) {
            const int p = Squash(x);
            for (; next <= p; ++next) values_[static_cast<std::size_t>(next)] = x;
        }
        for (; next < kProbabilityOne; ++next)
            values_[static_cast<std::size_t>(next)] = kMaxStretch;
    }
    int operator()(int p) const { return values_[static_cast<std::size_t>(p)]; }

  private:
    std::array<int, kProbabilityOne> values_{};
};

int Stretch(int p) {
    static const StretchTable table;
    return table(p);
}

// A bit's chance in one context, learnt fast while the context is new: the first bit seen moves
// it two thirds of the way, the next two fifths, two sevenths ... down to a thirty-second.
struct Counter {
    std::uint16_t zero = kEvenOdds;
    std::uint8_t seen = 0;

    void Learn(int bit) {
        static constexpr int kLimit = 30;
        const int target = bit ? 0 : kProbabilityOne;
        const int step = (target - zero) * 2 / (2 * seen + 3);
        zero = static_cast<std::uint16_t>(std::clamp(zero + step, 32, kProbabilityOne - 32));
        if (seen < kLimit) ++seen;
    }
};

// The chances of the next bit from the bytes before it, mixed; the same steps code and decode.
class TextModel {
  public:
    TextModel() {
        for (auto& table : tables_) table.assign(std::size_t{1} << kTableBits, Counter{});
        for (auto& set : weights_) set.fill(kStartWeight);
    }

    template <class Coder>
    int Byte(Coder& coder, int byte) {
        int partial = 1;
        for (int i = 7; i >= 0; --i) {
            const int bit = CodeBit(coder, partial, (byte >> i) & 1);
            partial = partial << 1 | bit;
        }
        const int value = partial & 0xFF;
        history_ = history_ << 8 | static_cast<std::uint64_t>(value);
        return value;
    }

  private:
    // The bytes before a bit that its contexts look at: none, one, two, three, four and six.
    static constexpr std::array<int, 6> kOrders = {0, 1, 2, 3, 4, 6};
    static constexpr int kModels = static_cast<int>(kOrders.size());
    static constexpr int kInputs = kModels + 1;
    static constexpr int kTableBits = 16;
    static constexpr std::int32_t kStartWeight = (1 << 16) / 3;
    static constexpr std::int32_t kMaxWeight = 1 << 24;
    static constexpr int kBias = 256;
    static constexpr int kRate = 4;

    std::size_t Slot(int model, int partial) const {
        const int order = kOrders[static_cast<std::size_t>(model)];
        const std::uint64_t mask = order == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * order);
        std::uint64_t hash =
            (history_ & mask) * 0x9E3779B97F4A7C15u + static_cast<std::uint64_t>(model);
        hash = (hash ^ (hash >> 29)) + static_cast<std::uint64_t>(partial) * 0xBF58476D1CE4E5B9u;
        hash *= 0x94D049BB133111EBu;
        return static_cast<std::size_t>((hash ^ (hash >> 31)) >> (64 - kTableBits));
    }

    template <class Coder>
    int CodeBit(Coder& coder, int partial, int bit) {
        std::array<Counter*, kModels> counters{};
        std::array<int, kInputs> inputs{};
        for (int model = 0; model < kModels; ++model) {
            counters[model] = &tables_[model][Slot(model, partial)];
            inputs[model] = Stretch(kProbabilityOne - counters[model]->zero);
        }
        inputs[kModels] = kBias;
        // One set of weights for each bit of the byte.
        auto& weights = weights_[static_cast<std::size_t>(Depth(partial))];
        std::int64_t dot = 0;
        for (int i = 0; i < kInputs; ++i) dot += std::int64_t{weights[i]} * inputs[i];
        const int one = std::clamp(Squash(static_cast<int>(dot >> 16)), 1, kProbabilityOne - 1);
        bit = coder.Fixed(kProbabilityOne - one, bit);
        const int error = ((bit << kProbabilityBits) - one) * kRate;
        // Bounded, so that no run of bits however long can carry a weight out of its range.
        for (int i = 0; i < kInputs; ++i)
            weights[i] =
                std::clamp(weights[i] + ((inputs[i] * error) >> 10), -kMaxWeight, kMaxWeight);
        for (Counter* counter : counters) counter->Learn(bit);
        return bit;
    }

    static int Depth(int partial) {
        int depth = 0;
        for (; partial > 1; partial >>= 1) ++depth;
        return depth;
    }

    std::array<std::vector<Counter>, kModels> tables_;
    std::array<std::array<std::int32_t, kInputs>, 8> weights_{};
    std::uint64_t history_ = 0;
};

// Learns from bytes without coding them.
struct Learner {
    int Fixed(int, int bit) { return bit; }
};

// What a head usually holds, learnt before every head is coded, so that even the first save a
// head holds costs little more than what sets it apart. It is part of the packed form: changed,
// it would change what every packed head means.
using std::string_view_literals::operator""sv;
constexpr std::string_view kPrimer =
    "/assets/scene.json\0assets/scene.json\0perfect\0novice\0random\0idle\0script:\0"
    "\nprefs.jsonJ{\n  \"FirstLaunch\": {\n    \"i\": 0\n  },\n  \"SessionCount\": {\n"
    "    \"i\": 1\n  }\n}\n\tsave.json"
    "{\"playerSaveLoadData\":{\"coins\":0,\"level\":0,\"currentWearHat\":\"\"},"
    "\"hatSaveLoadData\":[{\"name\":\"Cap\",\"progress\":0,\"isOpened\":false},"
    "{\"name\":\"TopHat\",\"progress\":0,\"isOpened\":false},"
    "{\"name\":\"Crown\",\"progress\":0,\"isOpened\":false},"
    "{\"name\":\"PartyCone\",\"progress\":0,\"isOpened\":false},"
    "{\"name\":\"Viking\",\"progress\":0,\"isOpened\":false},"
    "{\"name\":\"Chef\",\"progress\":0,\"isOpened\":false},"
    "{\"name\":\"Propeller\",\"progress\":0,\"isOpened\":false},"
    "{\"name\":\"Halo\",\"progress\":0,\"isOpened\":false},"
    "{\"name\":\"Wizard\",\"progress\":0,\"isOpened\":false}]}"sv;

std::unique_ptr<TextModel> PrimedModel() {
    auto model = std::make_unique<TextModel>();
    Learner learner;
    for (char c : kPrimer) model->Byte(learner, static_cast<std::uint8_t>(c));
    return model;
}

}  // namespace

std::string TextPacker::Pack(std::string_view bytes) {
    RangeEncoder encoder;
    const auto model = PrimedModel();
    for (char c : bytes) model->Byte(encoder, static_cast<std::uint8_t>(c));
    return encoder.Finish();
}

bool TextPacker::Unpack(std::string_view packed, std::size_t size, std::string& bytes) {
    bytes.clear();
    RangeDecoder decoder(packed);
    const auto model = PrimedModel();
    for (std::size_t i = 0; i < size && decoder.Within(); ++i)
        bytes.push_back(static_cast<char>(model->Byte(decoder, 0)));
    return decoder.Whole();
}

}  // namespace sizeway

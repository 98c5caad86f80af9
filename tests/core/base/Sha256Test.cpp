#include "core/base/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace sizeway {
namespace {

// Messages on both sides of the padding's edges: 55 bytes still fit the length in their block,
// 56 need a second block, 64 fill one exactly; the long one crosses many blocks.
struct Case {
    const char* name;
    std::string message;
    const char* digest;
};

const Case kCases[] = {
    {"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"FiftySixBytes", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"FiftyFiveBytes", std::string(55, 'a'),
     "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"SixtyFourBytes", std::string(64, 'a'),
     "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {"AMillionAs", std::string(1000000, 'a'),
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256Test, KnownDigests) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sha256::Hex(c.message), c.digest);
    }
}

TEST(Sha256Test, PiecesGiveTheDigestOfTheWholeAndFinishStartsAnew) {
    const std::string message(1000, 'a');
    for (std::size_t piece : {1u, 7u, 63u, 64u, 65u, 999u}) {
        SCOPED_TRACE(piece);
        Sha256 sha;
        for (std::size_t at = 0; at < message.size(); at += piece)
            sha.Add(message.substr(at, piece));
        EXPECT_EQ(Sha256::Hex(sha.Finish()), Sha256::Hex(message));
        sha.Add("abc");
        EXPECT_EQ(Sha256::Hex(sha.Finish()), kCases[1].digest);
    }
}

}  // namespace
}  // namespace sizeway

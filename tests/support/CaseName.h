#pragma once

// The name gtest shows for one case of a table of cases: the case's `name`, with every character
// a test name may not hold turned into '_'. Pass it as INSTANTIATE_TEST_SUITE_P's last argument.

#include <cctype>
#include <string>

namespace sizeway::testing {

struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    }
};

}  // namespace sizeway::testing

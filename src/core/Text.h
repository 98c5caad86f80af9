#pragma once

// A text label drawn in its RectTransform.

#include <string>

#include "core/Graphic.h"

namespace sizeway {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

inline const EnumInfo& DescribeEnum(TextAnchor*) {
    static const EnumInfo info{"TextAnchor",
                               {{"UpperLeft", 0},
                                {"UpperCenter", 1},
                                {"UpperRight", 2},
                                {"MiddleLeft", 3},
                                {"MiddleCenter", 4},
                                {"MiddleRight", 5},
                                {"LowerLeft", 6},
                                {"LowerCenter", 7},
                                {"LowerRight", 8}}};
    return info;
}

class Text : public Graphic {
  public:
    SIZEWAY_DECLARE_COMPONENT(Text, Graphic)

    /// The string shown.
    std::string text;
    /// Height of a line in canvas units.
    int fontSize = 14;
    /// Where the text sits in its rectangle.
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void Describe(TypeBuilder<Text>& type);
};

}  // namespace sizeway

#pragma once

// A text label drawn in its RectTransform.

#include <string>

#include "core/reflect/EnumList.h"
#include "core/ui/Graphic.h"

namespace sizeway {

#define SIZEWAY_TEXT_ANCHOR_MEMBERS(X) \
    X(UpperLeft, 0)                    \
    X(UpperCenter, 1)                  \
    X(UpperRight, 2)                   \
    X(MiddleLeft, 3)                   \
    X(MiddleCenter, 4)                 \
    X(MiddleRight, 5)                  \
    X(LowerLeft, 6)                    \
    X(LowerCenter, 7)                  \
    X(LowerRight, 8)
SIZEWAY_ENUM(TextAnchor, int, SIZEWAY_TEXT_ANCHOR_MEMBERS)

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

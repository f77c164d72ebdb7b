#pragma once

#include <QRect>

namespace vandrel::ui {

// The windows were designed in twips.  At 15 twips a pixel they keep the size
// they had on a 96-dpi screen; Qt scales device-independent pixels on denser
// screens.
inline constexpr int TwipsPerPixel = 15;

constexpr int px(int twips)
{
    return twips / TwipsPerPixel;
}

constexpr QRect pxRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

} // namespace vandrel::ui

#include "vcl/Placement.h"

#include "vcl/FormDescription.h"

#include <algorithm>
#include <limits>

TPeerRect CentredOn(const TPeerRect& Area, int Width, int Height)
{
    // In 64 bits: a monitor far out on the desktop plus a large window
    // must not overflow.
    const auto Centre = [](int Start, int Extent, int Size) {
        // On an area 1920 wide from 0, a width of 400 gives 760; 2000 gives -40, raised to 0.
        const long long Centred = Start + (static_cast<long long>(Extent) - Size) / 2;
        return static_cast<int>(std::max<long long>(Centred, Start));
    };
    return {Centre(Area.Left, Area.Width, Width), Centre(Area.Top, Area.Height, Height), Width, Height};
}

// The division drops the remainder: 144 gives 1, and 72 gives 0, raised to 1.
int LayoutScale(int ScreenPixelsPerInch) { return std::max(1, ScreenPixelsPerInch / 96); }

int ScaleThatFits(int Scale, int Length, int AreaLength)
{
    if (Length <= 0)
        return std::max(1, Scale);
    return std::max(1, std::min(Scale, AreaLength / Length));
}

int ScaledLength(int Length, int Scale)
{
    // Widened first, so the range check sees the true product.
    const long long Scaled = static_cast<long long>(Length) * Scale;
    if (Scaled < std::numeric_limits<int>::min() || Scaled > std::numeric_limits<int>::max())
        InvalidPropertyValue();
    return static_cast<int>(Scaled);
}

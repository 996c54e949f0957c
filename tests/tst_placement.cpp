// Where a form opens and at what scale it is drawn: the rules every
// backend shares (vcl/Placement.h), as a plain program that runs wherever
// the program does, Windows under Wine included.

#include "tests/support/PlainTest.h"

#include "vcl/FormDescription.h"
#include "vcl/Placement.h"

#include <climits>

int main()
{
    struct PlaceRow {
        const char* Name;
        TPeerRect Area;
        int Width, Height;
        int Left, Top;
    };
    const PlaceRow Places[] = {
        {"centred on a screen", {0, 0, 1024, 768}, 430, 205, 297, 281},
        {"centred on a primary monitor right of another", {1920, 0, 1920, 1080}, 430, 205, 2665, 437},
        {"centred on a work area below a panel", {0, 32, 1024, 736}, 430, 205, 297, 297},
        {"centred on a monitor left of the origin", {-1280, -200, 1280, 1024}, 430, 205, -855, 209},
        {"wider and taller than the screen: left edge and title bar on it", {0, 0, 320, 200}, 430, 205, 0, 0},
        {"wider only", {100, 50, 400, 600}, 430, 205, 100, 247},
        {"taller only", {100, 50, 800, 150}, 430, 205, 285, 50},
        {"as large as the screen", {10, 20, 430, 205}, 430, 205, 10, 20},
        {"far out on the desktop, no overflow", {INT_MAX - 1000, 0, 1000, 1000}, 430, 205, INT_MAX - 715, 397},
    };
    for (const PlaceRow& Row : Places)
        Case(std::string("place: ") + Row.Name, [&Row] {
            const TPeerRect Place = CentredOn(Row.Area, Row.Width, Row.Height);
            if (Place.Left != Row.Left || Place.Top != Row.Top || Place.Width != Row.Width ||
                Place.Height != Row.Height)
                return Text("at %d,%d %dx%d, expected %d,%d %dx%d", Place.Left, Place.Top, Place.Width,
                            Place.Height, Row.Left, Row.Top, Row.Width, Row.Height);
            return std::string();
        });

    struct ScaleRow {
        int Density;
        int Scale;
    };
    const ScaleRow Scales[] = {{0, 1},   {72, 1},  {96, 1},  {120, 1}, {144, 1}, {168, 1},
                               {191, 1}, {192, 2}, {240, 2}, {287, 2}, {288, 3}, {384, 4}};
    for (const ScaleRow& Row : Scales)
        Case(Text("scale at %d dpi", Row.Density), [&Row] {
            const int Scale = LayoutScale(Row.Density);
            return Scale == Row.Scale ? std::string() : Text("%d, expected %d", Scale, Row.Scale);
        });

    // The window is 430 x 205 at 1x; on a small monitor, or at a density
    // no screen has, the factor steps down to the largest that fits.
    struct FitRow {
        int Scale, Length, AreaLength;
        int Fitting;
    };
    const FitRow Fits[] = {{3, 430, 1920, 3}, {3, 430, 1290, 3}, {3, 430, 1289, 2}, {3, 430, 1280, 2},
                           {104, 430, 1024, 2}, {22369621, 205, 768, 3}, {2, 430, 320, 1}, {2, 430, 0, 1},
                           {2, 430, -1, 1},  {1, 430, 320, 1},   {5, 0, 100, 5}};
    for (const FitRow& Row : Fits)
        Case(Text("factor up to %d for %d pixels in %d", Row.Scale, Row.Length, Row.AreaLength), [&Row] {
            const int Scale = ScaleThatFits(Row.Scale, Row.Length, Row.AreaLength);
            return Scale == Row.Fitting ? std::string() : Text("%d, expected %d", Scale, Row.Fitting);
        });

    Case("a length scaled past what an int holds is an invalid value", [] {
        try {
            ScaledLength(INT_MAX / 2 + 1, 2);
        } catch (const EReadError& E) {
            return std::string(E.Message.c_str()) == "Invalid property value" ? std::string() : E.Message.c_str();
        }
        return std::string("it was scaled");
    });
    Case("a negative length scales", [] {
        return ScaledLength(-11, 3) == -33 ? std::string() : Text("%d", ScaledLength(-11, 3));
    });
    return Finish();
}

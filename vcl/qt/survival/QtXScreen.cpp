#include "vcl/qt/survival/QtXScreen.h"

#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

const char* VisualClassName(std::uint8_t Class)
{
    switch (Class) {
    case XCB_VISUAL_CLASS_STATIC_GRAY:
        return "StaticGray";
    case XCB_VISUAL_CLASS_GRAY_SCALE:
        return "GrayScale";
    case XCB_VISUAL_CLASS_STATIC_COLOR:
        return "StaticColor";
    case XCB_VISUAL_CLASS_PSEUDO_COLOR:
        return "PseudoColor";
    case XCB_VISUAL_CLASS_TRUE_COLOR:
        return "TrueColor";
    case XCB_VISUAL_CLASS_DIRECT_COLOR:
        return "DirectColor";
    }
    return "unknown";
}

// The screen of Qt's connection that the display name picks (".1" in
// ":0.1"), as Qt's own connection picked it.
const xcb_screen_t* ChosenScreen(xcb_connection_t* Connection, const char* DisplayName)
{
    char* Host = nullptr;
    int Display = 0;
    int Number = 0;
    if (xcb_parse_display(DisplayName, &Host, &Display, &Number))
        std::free(Host);
    else
        Number = 0;
    xcb_screen_iterator_t Screens = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    for (; Screens.rem > 0; xcb_screen_next(&Screens), --Number)
        if (Number == 0)
            return Screens.data;
    return nullptr;
}

const xcb_visualtype_t* RootVisual(const xcb_screen_t& Screen)
{
    for (xcb_depth_iterator_t Depths = xcb_screen_allowed_depths_iterator(&Screen); Depths.rem > 0;
         xcb_depth_next(&Depths))
        for (xcb_visualtype_iterator_t Visuals = xcb_depth_visuals_iterator(Depths.data); Visuals.rem > 0;
             xcb_visualtype_next(&Visuals))
            if (Visuals.data->visual_id == Screen.root_visual)
                return Visuals.data;
    return nullptr;
}

}  // namespace

QString UnusableXScreen(const char* DisplayName)
{
    const auto* X = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!X || !X->connection())
        return {};
    const xcb_screen_t* Screen = ChosenScreen(X->connection(), DisplayName);
    const xcb_visualtype_t* Visual = Screen ? RootVisual(*Screen) : nullptr;
    if (!Visual)
        return {};
    if (Screen->root_depth >= 15 && Visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
        return {};
    return QStringLiteral("the X screen's colour is %1-bit %2; the window needs TrueColor of 15 bits or more")
        .arg(Screen->root_depth)
        .arg(QLatin1String(VisualClassName(Visual->_class)));
}

#include "vcl/win32/Win32Peer.h"

namespace {

HWND Parking = nullptr;

}  // namespace

void CreateParkingWindow()
{
    if (Parking)
        return;
    Parking = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    if (!Parking)
        throw Exception("Cannot create the application's windows");
}

HWND ParkingWindow() { return Parking; }

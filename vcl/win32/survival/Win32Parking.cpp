#include "vcl/win32/Win32Peer.h"

HWND ParkingWindow()
{
    static HWND Parking = nullptr;
    if (!Parking) {
        Parking = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
        if (!Parking)
            throw Exception("Cannot create the application's windows");
    }
    return Parking;
}

// What the Windows program's file itself says, read as Windows reads it:
// the time its header is stamped with, and the settings of its manifest.
// Wine honours neither: it lays out a program without the density
// declaration the same, and never shows a link time.
//
//   tst_win32_image PROGRAM.exe

#include "tests/support/PlainTest.h"
#include "tests/support/win32/WindowHelpers.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring Widened(const char* Text)
{
    std::wstring Wide(std::strlen(Text) + 1, L'\0');
    Wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, Text, -1, Wide.data(),
                                                             static_cast<int>(Wide.size()))) - 1);
    return Wide;
}

std::vector<unsigned char> Contents(const char* Path)
{
    std::vector<unsigned char> Bytes;
    if (FILE* File = std::fopen(Path, "rb")) {
        unsigned char Block[65536];
        std::size_t Read;
        while ((Read = std::fread(Block, 1, sizeof Block, File)) > 0)
            Bytes.insert(Bytes.end(), Block, Block + Read);
        std::fclose(File);
    }
    return Bytes;
}

// The header's time stamp, or nothing where the file is no program.
bool LinkTimeStamp(const std::vector<unsigned char>& Image, DWORD& Stamp)
{
    IMAGE_DOS_HEADER Dos;
    if (Image.size() < sizeof Dos)
        return false;
    std::memcpy(&Dos, Image.data(), sizeof Dos);
    const auto At = static_cast<std::size_t>(Dos.e_lfanew);
    if (Dos.e_magic != IMAGE_DOS_SIGNATURE || Image.size() < At + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER))
        return false;
    DWORD Signature;
    std::memcpy(&Signature, Image.data() + At, sizeof Signature);
    IMAGE_FILE_HEADER File;
    std::memcpy(&File, Image.data() + At + sizeof Signature, sizeof File);
    Stamp = File.TimeDateStamp;
    return Signature == IMAGE_NT_SIGNATURE;
}

// A setting of the program's manifest as Windows reads it, through an
// activation context made from the program; empty where it has none.
std::wstring ManifestSetting(const std::wstring& Program, const wchar_t* Namespace, const wchar_t* Name)
{
    ACTCTXW Context{};
    Context.cbSize = sizeof Context;
    Context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    Context.lpSource = Program.c_str();
    Context.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    const HANDLE Made = CreateActCtxW(&Context);
    if (Made == INVALID_HANDLE_VALUE)
        return L"";
    wchar_t Value[64] = L"";
    SIZE_T Written = 0;
    if (!QueryActCtxSettingsW(0, Made, Namespace, Name, Value, std::size(Value), &Written))
        Value[0] = L'\0';
    ReleaseActCtx(Made);
    return Value;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM.exe\n", argv[0]);
        return 2;
    }
    const std::wstring Program = Widened(argv[1]);

    Case("the header carries no time of linking, so that the same sources link to the same bytes", [&] {
        DWORD Stamp = 0;
        if (!LinkTimeStamp(Contents(argv[1]), Stamp))
            return std::string("not a Windows program");
        return Stamp == 0 ? std::string() : Text("stamped %lu", static_cast<unsigned long>(Stamp));
    });

    // Aware of the system's density, by the settings of both the Windows
    // that read only the first and those that read the second first.
    struct Setting {
        const wchar_t* Namespace;
        const wchar_t* Name;
        const wchar_t* Value;
    };
    const Setting Settings[] = {
        {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", L"true"},
        {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness", L"system"},
    };
    for (const Setting& Wanted : Settings)
        Case("the manifest declares " + Utf8(Wanted.Name) + " " + Utf8(Wanted.Value), [&] {
            const std::wstring Value = ManifestSetting(Program, Wanted.Namespace, Wanted.Name);
            return Value == Wanted.Value ? std::string() : "it says '" + Utf8(Value) + "'";
        });
    return Finish();
}

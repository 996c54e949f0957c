// From starting the program to the first paint of its window with every
// caption drawn, on the X display the benchmark runs on: our own cost
// beyond the one-second calibration, beside that of a bare Qt window with
// the same controls that loads its font database in a thread during its
// own second. On the machine's fonts, and on a set of 1000 faces whose
// font cache is made afresh for every start, as after a font package has
// been installed.

#include "Benchmarks.h"
#include "FormLayout.h"
#include "Launch.h"

#include <benchmark/benchmark.h>

#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double CalibrationSeconds = 1.0;
constexpr int FacesInSet = 1000;

// A window or damage that went while we looked at it is no fault of the
// benchmark's: the next event says what became of it.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The brightness of a pixel of the image, 0 to 255.
int Brightness(XImage* Image, int X, int Y)
{
    const unsigned long Pixel = XGetPixel(Image, X, Y);
    const auto Channel = [Pixel](unsigned long Mask) {
        if (Mask == 0)
            return 0.0;
        int Shift = 0;
        while (!((Mask >> Shift) & 1))
            ++Shift;
        return static_cast<double>((Pixel & Mask) >> Shift) * 255.0 / static_cast<double>(Mask >> Shift);
    };
    return static_cast<int>(0.299 * Channel(Image->red_mask) + 0.587 * Channel(Image->green_mask) +
                            0.114 * Channel(Image->blue_mask));
}

// Whether the rectangle holds ink: a pixel much darker than the window's
// light face, as only the captions' black text is.
bool HasInk(XImage* Image, int Left, int Top, int Width, int Height)
{
    for (int Y = std::max(Top, 0); Y < std::min(Top + Height, Image->height); ++Y)
        for (int X = std::max(Left, 0); X < std::min(Left + Width, Image->width); ++X)
            if (Brightness(Image, X, Y) < 100)
                return true;
    return false;
}

// Whether every control's caption has been drawn: ink in each label's
// place and in the middle of each button, inside its frame.
bool AllCaptionsDrawn(Display* X, Window W)
{
    XWindowAttributes Attributes{};
    if (!XGetWindowAttributes(X, W, &Attributes))
        return false;
    const int Scale = std::max(Attributes.width / FormLayout::Width, 1);
    XImage* Image = XGetImage(X, W, 0, 0, Attributes.width, Attributes.height, AllPlanes, ZPixmap);
    if (!Image)
        return false;
    bool Drawn = true;
    for (const FormLayout::Control& Control : FormLayout::Controls) {
        const int Inset = std::strcmp(Control.Class, "TButton") == 0 ? 5 : 0;
        Drawn = Drawn && HasInk(Image, (Control.Left + Inset) * Scale, (Control.Top + Inset) * Scale,
                                (Control.Width - 2 * Inset) * Scale, (Control.Height - 2 * Inset) * Scale);
    }
    XDestroyImage(Image);
    return Drawn;
}

struct Painted {
    double Seconds = 0;  // from starting it to its first paint with every caption
    const char* Fault = nullptr;
};

// Starts the program and watches every window it makes from its creation
// on, so that no paint is missed, until its window shows every caption;
// then closes it as a window manager would.
Painted PaintOnce(Display* X, const Command& Launched)
{
    Painted Result;
    std::map<Window, Damage> Watched;
    Window Shown = 0;
    StartedProgram Program(Launched);
    if (!Program.Running()) {
        Result.Fault = "cannot start the program";
        return Result;
    }
    int DamageEvent = 0, DamageError = 0;
    XDamageQueryExtension(X, &DamageEvent, &DamageError);
    const double Deadline = Program.StartedAt() + 30;
    while (!Result.Seconds && MonotonicSeconds() < Deadline) {
        while (!Result.Seconds && XPending(X)) {
            XEvent Event;
            XNextEvent(X, &Event);
            if (Event.type == CreateNotify && Event.xcreatewindow.parent == DefaultRootWindow(X)) {
                Watched[Event.xcreatewindow.window] =
                    XDamageCreate(X, Event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (Event.type == MapNotify && !Shown && Watched.count(Event.xmap.window) &&
                       IsProgramWindow(X, Event.xmap.window)) {
                Shown = Event.xmap.window;
            } else if (Event.type == DamageEvent + XDamageNotify) {
                const auto& Damaged = reinterpret_cast<const XDamageNotifyEvent&>(Event);
                XDamageSubtract(X, Damaged.damage, None, None);
                if (Shown && Damaged.drawable == Shown && AllCaptionsDrawn(X, Shown))
                    Result.Seconds = MonotonicSeconds() - Program.StartedAt();
            } else if (Event.type == DestroyNotify) {
                Watched.erase(Event.xdestroywindow.window);
            }
        }
        if (!Result.Seconds)
            AwaitX(X);
    }
    if (!Shown) {
        Result.Fault = "the window did not appear";
        return Result;
    }
    if (!Result.Seconds) {
        Result.Fault = "the window did not show every caption";
        return Result;
    }
    for (const auto& [Watching, Damaged] : Watched)
        XDamageDestroy(X, Damaged);
    XSync(X, False);
    if (!Program.CloseAndEnd(X, Shown))
        Result.Fault = "the program did not end with status 0";
    return Result;
}

// A fontconfig configuration of its own, in a temporary folder: the faces
// of the machine's fonts linked in under new names, over and over, until
// there are FacesInSet of them, and a cache folder emptied before each
// start, so that each program starts as the first after a font package
// was installed.
class FaceSet {
public:
    FaceSet()
    {
        char Template[] = "/tmp/expendtime-faces-XXXXXX";
        if (!mkdtemp(Template))
            return;
        Folder = Template;
        std::filesystem::create_directories(Folder / "fonts");
        std::filesystem::create_directories(Folder / "cache");
        std::map<std::string, int> FacesPerFile = MachineFaces();
        int Faces = 0;
        for (int Copy = 0; Faces < FacesInSet && !FacesPerFile.empty(); ++Copy) {
            for (const auto& [File, Count] : FacesPerFile) {
                if (Faces >= FacesInSet)
                    break;
                const std::filesystem::path Original(File);
                std::error_code Failed;
                std::filesystem::create_symlink(
                    Original, Folder / "fonts" / (std::to_string(Copy) + "-" + Original.filename().string()), Failed);
                if (!Failed)
                    Faces += Count;
            }
        }
        std::ofstream(Folder / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
            << "  <dir>" << (Folder / "fonts").string() << "</dir>\n"
            << "  <cachedir>" << (Folder / "cache").string() << "</cachedir>\n"
            << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
        Made = Faces >= FacesInSet;
    }
    ~FaceSet()
    {
        std::error_code Ignored;
        if (!Folder.empty())
            std::filesystem::remove_all(Folder, Ignored);
    }
    FaceSet(const FaceSet&) = delete;
    FaceSet& operator=(const FaceSet&) = delete;

    bool Ready() const { return Made; }
    std::string Setting() const { return "FONTCONFIG_FILE=" + (Folder / "fonts.conf").string(); }

    // Empties the cache, as a new font package leaves it for the folder.
    void ForgetCache() const
    {
        std::error_code Ignored;
        for (const auto& Entry : std::filesystem::directory_iterator(Folder / "cache", Ignored))
            std::filesystem::remove_all(Entry.path(), Ignored);
    }

private:
    // Each font file fontconfig knows on this machine, with its faces.
    static std::map<std::string, int> MachineFaces()
    {
        std::map<std::string, int> Faces;
        FcPattern* Any = FcPatternCreate();
        FcObjectSet* Files = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        FcFontSet* Listed = Any && Files ? FcFontList(nullptr, Any, Files) : nullptr;
        for (int Index = 0; Listed && Index < Listed->nfont; ++Index) {
            FcChar8* File = nullptr;
            if (FcPatternGetString(Listed->fonts[Index], FC_FILE, 0, &File) == FcResultMatch)
                ++Faces[reinterpret_cast<const char*>(File)];
        }
        if (Listed)
            FcFontSetDestroy(Listed);
        if (Files)
            FcObjectSetDestroy(Files);
        if (Any)
            FcPatternDestroy(Any);
        return Faces;
    }

    std::filesystem::path Folder;
    bool Made = false;
};

double LoadAverage()
{
    double Load = 0;
    if (FILE* Average = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(Average, "%lf", &Load) != 1)
            Load = 0;
        std::fclose(Average);
    }
    return Load;
}

// The program and the bare window started by turns, each round in the
// other order from the last, so that a drift of the machine falls on
// both; on a set of 1000 faces with a fresh cache where ManyFaces.
void FirstPaint(benchmark::State& State, const Command& Program, const Command& Bare, bool ManyFaces)
{
    Display* X = BenchmarkDisplay();
    int DamageEvent = 0, DamageError = 0;
    if (!X || !XDamageQueryExtension(X, &DamageEvent, &DamageError)) {
        State.SkipWithError("no X display with the DAMAGE extension (run it through scripts/bench.sh)");
        return;
    }
    const auto PreviousHandler = XSetErrorHandler(IgnoreXError);
    std::unique_ptr<FaceSet> Faces;
    Command Commands[] = {Program, Bare};
    if (ManyFaces) {
        Faces = std::make_unique<FaceSet>();
        if (!Faces->Ready()) {
            State.SkipWithError("cannot make a set of 1000 faces from the machine's fonts");
            XSetErrorHandler(PreviousHandler);
            return;
        }
        for (Command& Each : Commands)
            Each.Settings.push_back(Faces->Setting());
    }
    std::vector<double> Cost[2], CostRatio, Load;
    int Round = 0;
    for (auto _ : State) {
        Painted Launched[2];
        for (int Turn = 0; Turn < 2; ++Turn) {
            const int Which = (Round + Turn) % 2;
            if (Faces)
                Faces->ForgetCache();
            Launched[Which] = PaintOnce(X, Commands[Which]);
        }
        ++Round;
        const char* Fault = Launched[0].Fault ? Launched[0].Fault : Launched[1].Fault;
        if (Fault) {
            State.SkipWithError(Fault);
            break;
        }
        State.SetIterationTime(Launched[0].Seconds);
        for (int Which = 0; Which < 2; ++Which)
            Cost[Which].push_back((Launched[Which].Seconds - CalibrationSeconds) * 1e3);
        CostRatio.push_back(Cost[0].back() / Cost[1].back());
        Load.push_back(LoadAverage());
    }
    ReportSpread(State, "own_cost_ms", Cost[0]);
    ReportSpread(State, "bare_cost_ms", Cost[1]);
    ReportSpread(State, "cost_ratio", CostRatio);
    ReportSpread(State, "load", Load);
    // What the server still has to say of the windows watched goes by the
    // same handler.
    XSync(X, False);
    XSetErrorHandler(PreviousHandler);
}

}  // namespace

void RegisterFirstPaint(const BenchOptions& Options)
{
    if (Options.Program.empty())
        return;
    const Command Program{Options.Program};
    const Command Bare{Options.HelperFolder + "/bench_bare_window", "--fonts-in-thread"};
    for (const bool ManyFaces : {false, true})
        benchmark::RegisterBenchmark(ManyFaces ? "first paint/program beside a bare Qt window, 1000 faces, fresh cache"
                                               : "first paint/program beside a bare Qt window, the machine's fonts",
                                     FirstPaint, Program, Bare, ManyFaces)
            ->Iterations(Options.Short ? 1 : 9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

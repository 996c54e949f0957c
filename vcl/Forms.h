#pragma once

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Published.h"

#include <memory>
#include <vector>

// poDesktopCenter: centred on the primary monitor when first shown.
enum class TPosition { poDesigned, poDesktopCenter };

class TFormPeer;

// A top-level window. Its Left, Top, Width and Height are its outer
// rectangle on the desktop, frame included. Its description is in pixels
// of 96 per inch, read at the whole scale the primary monitor's density
// calls for (LayoutScale): 1 up to 144 pixels per inch, 2 at 192; a
// smaller one where the window would not fit on the monitor's work area.
class TForm : public TControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    int LayoutScale() const override { return FScale; }

    TNotifyEvent OnCreate;

    // The first time, placed as Position says; the first control in tab
    // order takes the focus.
    void Show();
    void Close();
    bool Visible() const;

    bool ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value) override;
    TNotifyEvent* FindEvent(const AnsiString& EventName) override;
    void Loaded() override;

    // Fires OnCreate; the description has been read by then.
    void DoCreate();

private:
    TFormPeer& FormPeer();
    const TFormPeer& FormPeer() const;
    void FitScale(int Length, int AreaLength);
    bool ReadFontProperty(const AnsiString& PropertyName, const TPropertyValue& Value);
    void ApplyAppearance();
    std::vector<TControl*> ControlsInTabOrder();
    void PlaceOnDesktop();
    void WindowClosed();

    TPosition FPosition = TPosition::poDesigned;
    TColor FColor = TColor::clBtnFace;
    TFont FFont;
    int FScale = 1;
    bool FFontHeightRead = false;
    bool FPlaced = false;
};

// Builds a constructed form from the description its class publishes,
// carried in the program as the resource of the class's name in capitals,
// then fires OnCreate. A missing resource raises EResNotFound; anything in
// the description the form or its controls do not know, EReadError.
void InitializeForm(TForm& Form, const TPublishedTable& Published);

// A new form of a class that publishes `Published`, made and loaded, and
// owned by Owner, which deletes it with itself.
template <class TFormClass>
TFormClass* NewForm(TComponent& Owner, const TPublishedTable& Published = TFormClass::Published)
{
    auto Form = std::make_unique<TFormClass>(&Owner);
    InitializeForm(*Form, Published);
    return Form.release();
}

// The same with no owner: the pointer returned deletes it.
template <class TFormClass>
std::unique_ptr<TFormClass> NewForm(const TPublishedTable& Published = TFormClass::Published)
{
    auto Form = std::make_unique<TFormClass>(nullptr);
    InitializeForm(*Form, Published);
    return Form;
}

class TApplicationPeer;

// The one application object: it owns the forms, runs the message loop
// and shows the exceptions that reach it.
class TApplication : public TComponent {
public:
    TApplication(int& Argc, char** Argv);
    ~TApplication() override;

    // Opens the connection to the window system.
    void Initialize();

    // Creates a form owned by the application; the first one becomes the
    // main window. Reference points to the form while it is created, and
    // is cleared again when creating it raises.
    template <class TFormClass>
    void CreateForm(TFormClass*& Reference)
    {
        Reference = nullptr;
        auto Form = std::make_unique<TFormClass>(this);
        Reference = Form.get();
        try {
            InitializeForm(*Form, TFormClass::Published);
        } catch (...) {
            Reference = nullptr;
            throw;
        }
        FormCreated(*Form.release());
    }

    // Shows the main window and dispatches messages until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    TForm* MainForm() const { return FMainForm; }

    // The message loop's handling: EAbort passes silently, anything else
    // is shown.
    void HandleException(Exception* E);
    // The error box, captioned with the application's title (the
    // executable's name): the message, with a full stop when it ends in a
    // character that sorts after one.
    void ShowException(Exception* E);

private:
    friend class TForm;
    // The application's answer, among its hooks, to whether a window may
    // be made.
    friend bool ApplicationInitialized();
    void FormCreated(TForm& Form);
    void FormDestroyed(TForm& Form);

    int& FArgc;
    char** FArgv;
    std::unique_ptr<TApplicationPeer> FPeer;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
};

extern TApplication* Application;

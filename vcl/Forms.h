#pragma once

#include "vcl/Controls.h"

#include <functional>
#include <memory>
#include <vector>

enum class TPosition { poDesigned, poDesktopCenter };

enum class TFontCharset { ANSI_CHARSET, DEFAULT_CHARSET };

struct TFont {
    AnsiString Name = "Tahoma";
    int Height = -11;  // negative: the characters' height in pixels
    TColor Color = TColor::clWindowText;
    TFontCharset Charset = TFontCharset::DEFAULT_CHARSET;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// A top-level window. Its Left, Top, Width and Height are its outer
// rectangle on the desktop, frame included; its controls are laid out in
// pixels and never rescaled for the screen's density.
class TForm : public TControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TPosition Position() const { return FPosition; }
    TColor Color() const { return FColor; }
    const TFont& Font() const { return FFont; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    int TextHeight() const { return FTextHeight; }

    TNotifyEvent OnCreate;

    void Show();
    void Close();
    bool Visible() const;

    bool ReadProperty(const AnsiString& Name, const TPropertyValue& Value) override;
    TNotifyEvent* FindEvent(const AnsiString& Name) override;
    void Loaded() override;

    // Fires OnCreate; the description has been read by then.
    void DoCreate();

    // The window system closed the window, or Close did.
    void WindowClosed();
    // The window system told the window its frame, so its outer size can
    // be made the one asked for.
    void FrameKnown();

protected:
    void ApplyBounds() override;
    void ApplyCaption() override;

private:
    bool ReadFontProperty(const AnsiString& Name, const TPropertyValue& Value);
    void ApplyAppearance();
    void ApplyTabOrder();
    void PlaceOnDesktop();

    TPosition FPosition = TPosition::poDesigned;
    TColor FColor = TColor::clBtnFace;
    TFont FFont;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FPlaced = false;
};

// What a form class publishes to its window description: its class name,
// which names the description, its controls by member name and its
// handlers by method name, in declaration order.
struct TPublishedField {
    AnsiString Name;
    std::function<bool(TForm& Form, TComponent& Control)> Bind;  // false: not of the field's class
};

struct TPublishedMethod {
    AnsiString Name;
    std::function<TNotifyEvent(TForm& Form)> Bind;
};

struct TPublishedTable {
    AnsiString ClassName;
    std::vector<TPublishedField> Fields;
    std::vector<TPublishedMethod> Methods;
};

template <class TFormClass, class TControlClass>
TPublishedField PublishedField(const char* Name, TControlClass* TFormClass::*Member)
{
    return {Name, [Member](TForm& Form, TComponent& Control) {
                auto* Typed = dynamic_cast<TControlClass*>(&Control);
                if (!Typed)
                    return false;
                dynamic_cast<TFormClass&>(Form).*Member = Typed;
                return true;
            }};
}

template <class TFormClass>
TPublishedMethod PublishedMethod(const char* Name, void (TFormClass::*Method)(TObject*))
{
    return {Name, [Method](TForm& Form) -> TNotifyEvent {
                auto& Typed = dynamic_cast<TFormClass&>(Form);
                return [&Typed, Method](TObject* Sender) { (Typed.*Method)(Sender); };
            }};
}

// Builds a constructed form from the description its class publishes,
// carried in the program as the resource of the class's name in capitals:
// creates the controls, sets their properties, binds members and events,
// then fires OnCreate. A missing resource raises EResNotFound; anything in
// the description the form or its controls do not know, EReadError.
void LoadForm(TForm& Form, const TPublishedTable& Published);

// A new form of a class that publishes `Published`, made and loaded.
template <class TFormClass>
TFormClass* NewForm(TComponent* Owner, const TPublishedTable& Published = TFormClass::Published)
{
    auto Form = std::make_unique<TFormClass>(Owner);
    LoadForm(*Form, Published);
    return Form.release();
}

struct TApplicationPeer;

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
            LoadForm(*Form, TFormClass::Published);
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
    void FormCreated(TForm& Form);
    void FormDestroyed(TForm& Form);

    int& FArgc;
    char** FArgv;
    std::unique_ptr<TApplicationPeer> FPeer;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
};

extern TApplication* Application;

// The process around the program's entry function: it makes the
// application object, runs Entry, destroys the application and its forms,
// and returns what Entry returned.
int RunProcess(int Argc, char** Argv, int (*Entry)());

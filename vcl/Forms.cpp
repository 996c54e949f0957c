#include "vcl/Forms.h"

#include "vcl/QtPeer.h"
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TApplication* Application = nullptr;

namespace {

// The form's window. It tells the form when the window system closes it,
// and when the frame around it first becomes known.
class FormWidget final : public QWidget {
public:
    explicit FormWidget(TForm& AForm) : Form(AForm) {}

protected:
    void closeEvent(QCloseEvent* Event) override
    {
        QWidget::closeEvent(Event);
        Form.WindowClosed();
    }

    // Once, when the window manager first puts its frame around the
    // window, and only while the window still has the size the form gave
    // it: a size asked for on the command line (-qwindowgeometry), and
    // later changes of the frame (maximising, a new theme), belong to the
    // user and the window manager.
    bool event(QEvent* Event) override
    {
        const bool Handled = QWidget::event(Event);
        const QEvent::Type Type = Event->type();
        if (!FrameSettled && (Type == QEvent::Show || Type == QEvent::Move || Type == QEvent::Resize) &&
            frameGeometry().size() != size()) {
            FrameSettled = true;
            if (size() == QSize(Form.Width(), Form.Height()) &&
                !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                Form.FrameKnown();
        }
        return Handled;
    }

private:
    TForm& Form;
    bool FrameSettled = false;
};

std::unique_ptr<TControlPeer> NewFormPeer(TForm& Form)
{
    RequireInitializedApplication();
    return std::make_unique<TControlPeer>(new FormWidget(Form));
}

QColor SystemColor(TColor Color)
{
    const QPalette System = QApplication::palette();
    switch (Color) {
    case TColor::clBtnFace:
        return System.color(QPalette::Button);
    case TColor::clWindowText:
        return System.color(QPalette::WindowText);
    }
    return {};
}

TColor ColorNamed(const AnsiString& Name)
{
    if (Name == "clBtnFace")
        return TColor::clBtnFace;
    if (Name == "clWindowText")
        return TColor::clWindowText;
    InvalidPropertyValue();
}

std::vector<TButton*> ButtonsInTabOrder(const TForm& Form)
{
    std::vector<TButton*> Buttons;
    for (int Index = 0; Index < Form.ComponentCount(); ++Index)
        if (auto* Button = dynamic_cast<TButton*>(Form.Components(Index)); Button && Button->Parent() == &Form)
            Buttons.push_back(Button);
    std::stable_sort(Buttons.begin(), Buttons.end(),
                     [](const TButton* A, const TButton* B) { return A->TabOrder() < B->TabOrder(); });
    return Buttons;
}

// Qt's platform plugin aborts the process when it finds no display; say
// so as an ordinary error instead, while it can still be shown.
bool DisplayAvailable(int Argc, char** Argv)
{
    if (std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        return true;
    for (int Index = 1; Index < Argc; ++Index)
        if (std::strcmp(Argv[Index], "-platform") == 0)
            return true;
    return false;
}

}  // namespace

void RequireInitializedApplication()
{
    if (!Application || !QApplication::instance())
        throw Exception("Windows cannot be created before the application is initialized");
}

void DispatchEvent(const TNotifyEvent& Event, TObject* Sender)
{
    if (!Event)
        return;
    try {
        Event(Sender);
    } catch (Exception& E) {
        Application->HandleException(&E);
    } catch (...) {
        Exception Unknown("");
        Application->HandleException(&Unknown);
    }
}

TForm::TForm(TComponent* AOwner) : TControl(AOwner, NewFormPeer(*this)) {}

TForm::~TForm()
{
    if (Application)
        Application->FormDestroyed(*this);
}

void TForm::Show()
{
    if (!FPlaced) {
        FPlaced = true;
        PlaceOnDesktop();
    }
    Peer().Widget->show();
    const std::vector<TButton*> Buttons = ButtonsInTabOrder(*this);
    if (!Buttons.empty())
        Buttons.front()->Peer().Widget->setFocus();
}

void TForm::Close() { Peer().Widget->close(); }

bool TForm::Visible() const { return Peer().Widget->isVisible(); }

bool TForm::ReadProperty(const AnsiString& Name, const TPropertyValue& Value)
{
    if (Name == "Color") {
        FColor = ColorNamed(Value.AsIdentifier());
        ApplyAppearance();
    } else if (Name == "Position") {
        const AnsiString Word = Value.AsIdentifier();
        if (Word == "poDesigned")
            FPosition = TPosition::poDesigned;
        else if (Word == "poDesktopCenter")
            FPosition = TPosition::poDesktopCenter;
        else
            InvalidPropertyValue();
    } else if (Name == "Scaled") {
        // This layer never rescales a form for the screen's density.
        if (Value.AsBoolean())
            throw EReadError("Scaled forms are not supported");
    } else if (Name == "OldCreateOrder") {
        // OnCreate always fires once the whole construction has finished.
        if (Value.AsBoolean())
            throw EReadError("OldCreateOrder is not supported");
    } else if (Name == "PixelsPerInch") {
        FPixelsPerInch = Value.AsInteger();
    } else if (Name == "TextHeight") {
        FTextHeight = Value.AsInteger();
    } else if (ReadFontProperty(Name, Value)) {
        // Applied at once, so that the controls read after it measure
        // their captions in it.
        ApplyAppearance();
    } else {
        return TControl::ReadProperty(Name, Value);
    }
    return true;
}

bool TForm::ReadFontProperty(const AnsiString& Name, const TPropertyValue& Value)
{
    if (Name == "Font.Name") {
        FFont.Name = Value.AsString();
    } else if (Name == "Font.Height") {
        const int Height = Value.AsInteger();
        if (Height == 0)
            InvalidPropertyValue();
        FFont.Height = Height;
    } else if (Name == "Font.Color") {
        FFont.Color = ColorNamed(Value.AsIdentifier());
    } else if (Name == "Font.Charset") {
        const AnsiString Word = Value.AsIdentifier();
        if (Word == "ANSI_CHARSET")
            FFont.Charset = TFontCharset::ANSI_CHARSET;
        else if (Word == "DEFAULT_CHARSET")
            FFont.Charset = TFontCharset::DEFAULT_CHARSET;
        else
            InvalidPropertyValue();
    } else if (Name == "Font.Style") {
        TFont Styled = FFont;
        Styled.Bold = Styled.Italic = Styled.Underline = Styled.StrikeOut = false;
        for (const AnsiString& Style : Value.AsSet()) {
            if (Style == "fsBold")
                Styled.Bold = true;
            else if (Style == "fsItalic")
                Styled.Italic = true;
            else if (Style == "fsUnderline")
                Styled.Underline = true;
            else if (Style == "fsStrikeOut")
                Styled.StrikeOut = true;
            else
                InvalidPropertyValue();
        }
        FFont = Styled;
    } else {
        return false;
    }
    return true;
}

TNotifyEvent* TForm::FindEvent(const AnsiString& Name) { return Name == "OnCreate" ? &OnCreate : nullptr; }

void TForm::Loaded()
{
    TControl::Loaded();
    const std::vector<TButton*> Buttons = ButtonsInTabOrder(*this);
    for (std::size_t Index = 1; Index < Buttons.size(); ++Index)
        QWidget::setTabOrder(Buttons[Index - 1]->Peer().Widget, Buttons[Index]->Peer().Widget);
}

void TForm::DoCreate() { DispatchEvent(OnCreate, this); }

void TForm::WindowClosed()
{
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

void TForm::FrameKnown() { ApplyBounds(); }

void TForm::ApplyBounds()
{
    // Qt sizes a window by its inside and places it by its frame; the
    // frame is known only once the window manager has put one around it.
    QWidget* Window = Peer().Widget;
    const QSize Frame = Window->frameGeometry().size() - Window->geometry().size();
    Window->resize(std::max(Width() - Frame.width(), 1), std::max(Height() - Frame.height(), 1));
    Window->move(Left(), Top());
}

void TForm::ApplyCaption() { Peer().Widget->setWindowTitle(ToQString(Caption())); }

void TForm::ApplyAppearance()
{
    QWidget* Window = Peer().Widget;
    QPalette Palette = Window->palette();
    Palette.setColor(QPalette::Window, SystemColor(FColor));
    Palette.setColor(QPalette::WindowText, SystemColor(FFont.Color));
    Window->setPalette(Palette);
    Window->setAutoFillBackground(true);

    QFont Font(ToQString(FFont.Name));
    Font.setStyleHint(QFont::SansSerif);
    // A negative height is the characters' own height; a positive one,
    // the cell's, which Qt has no notion of, so it is taken as the same.
    Font.setPixelSize(std::abs(FFont.Height));
    Font.setBold(FFont.Bold);
    Font.setItalic(FFont.Italic);
    Font.setUnderline(FFont.Underline);
    Font.setStrikeOut(FFont.StrikeOut);
    Window->setFont(Font);
}

void TForm::PlaceOnDesktop()
{
    if (FPosition != TPosition::poDesktopCenter)
        return;
    const QRect Desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    SetBounds(Desktop.left() + (Desktop.width() - Width()) / 2, Desktop.top() + (Desktop.height() - Height()) / 2,
              Width(), Height());
}

struct TApplicationPeer {
    std::unique_ptr<QApplication> Qt;
};

TApplication::TApplication(int& Argc, char** Argv)
    : TComponent(nullptr), FArgc(Argc), FArgv(Argv), FPeer(std::make_unique<TApplicationPeer>())
{
    if (Application) {
        std::fputs("Only one application object may exist\n", stderr);
        std::abort();
    }
    Application = this;
}

TApplication::~TApplication()
{
    // The forms' widgets must go while Qt is still there.
    DestroyComponents();
    FPeer.reset();
    Application = nullptr;
}

void TApplication::Initialize()
{
    if (FPeer->Qt)
        return;
    if (!DisplayAvailable(FArgc, FArgv))
        throw Exception("Cannot open a window: no display was found (DISPLAY is not set)");
    // Forms are laid out in device pixels; Qt must not scale them.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    FPeer->Qt = std::make_unique<QApplication>(FArgc, FArgv);
    // The main window ends the run, not the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    // Windows show the application's icon, where the program carries one.
    const QString Icon = QStringLiteral(":/icons/MAINICON");
    if (QFile::exists(Icon))
        QApplication::setWindowIcon(QIcon(Icon));
}

void TApplication::Run()
{
    if (!FMainForm || FTerminated)
        return;
    FMainForm->Show();
    QApplication::exec();
}

void TApplication::Terminate()
{
    FTerminated = true;
    QCoreApplication::quit();
}

void TApplication::HandleException(Exception* E)
{
    if (dynamic_cast<EAbort*>(E))
        return;
    ShowException(E);
}

void TApplication::ShowException(Exception* E)
{
    AnsiString Text = E->Message;
    if (!Text.IsEmpty() && static_cast<unsigned char>(Text.c_str()[Text.Length() - 1]) > '.')
        Text = Text + ".";
    if (!FPeer->Qt) {
        // Without a window system the box cannot open; the message still
        // has to reach the person who started the program.
        std::fprintf(stderr, "%s: %s\n", FArgc > 0 ? FArgv[0] : "", Text.c_str());
        return;
    }
    QMessageBox Box(QMessageBox::Critical, QCoreApplication::applicationName(), ToQString(Text), QMessageBox::Ok,
                    QApplication::activeWindow());
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

void TApplication::FormCreated(TForm& Form)
{
    if (!FMainForm)
        FMainForm = &Form;
}

void TApplication::FormDestroyed(TForm& Form)
{
    if (FMainForm == &Form)
        FMainForm = nullptr;
}

int RunProcess(int Argc, char** Argv, int (*Entry)())
{
    TApplication Instance(Argc, Argv);
    return Entry();
}

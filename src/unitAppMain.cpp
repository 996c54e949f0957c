#include "unitAppMain.h"

#include "vcl/Windows.h"

TForm1* Form1 = nullptr;

const TPublishedTable TForm1::Published{
    "TForm1",
    {
        PublishedField("Label1", &TForm1::Label1),
        PublishedField("Button1", &TForm1::Button1),
        PublishedField("Button2", &TForm1::Button2),
        PublishedField("Label2", &TForm1::Label2),
        PublishedField("Button3", &TForm1::Button3),
        PublishedField("Label3", &TForm1::Label3),
        PublishedField("Button4", &TForm1::Button4),
    },
    {
        PublishedMethod("Button1Click", &TForm1::Button1Click),
        PublishedMethod("FormCreate", &TForm1::FormCreate),
        PublishedMethod("Button2Click", &TForm1::Button2Click),
        PublishedMethod("Button4Click", &TForm1::Button4Click),
        PublishedMethod("Button3Click", &TForm1::Button3Click),
    },
};

namespace {

// "걸린시간은 %.08f 초 입니다." ("the time taken is ... seconds") in CP949.
const char ResultFormat[] = "\xb0\xc9\xb8\xb0\xbd\xc3\xb0\xa3\xc0\xba %.08f \xc3\xca \xc0\xd4\xb4\xcf\xb4\xd9.";

const int LoopPasses = 10000000;

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

void TForm1::FormCreate(TObject*) { Meter.Calibrate(); }

void TForm1::Button1Click(TObject*)
{
    Meter.Start();
    Sleep(1000);
    Meter.Stop();
    ShowSeconds(Label1);
}

// The loop counter and the scratch value live in memory, read and written
// on every pass, so that the loop measured is the loop as written and no
// optimiser can shorten it or keep it in a register.
void TForm1::Button2Click(TObject*)
{
    volatile int i;
    [[maybe_unused]] volatile int Scratch;  // written, never read, as measured
    Meter.Start();
    i = 0;
    // The bound holds at 0, so it is tested only after each pass.
    do {
        Scratch = i + 1;
        i = i + 1;
    } while (i < LoopPasses);
    Meter.Stop();
    ShowSeconds(Label2);
}

void TForm1::Button3Click(TObject*)
{
    volatile int i;
    [[maybe_unused]] volatile int Scratch;  // written, never read, as measured
    // Cleared before the bracket, where Button2Click clears its counter
    // inside it: so the program was written, and each times what it did.
    i = 0;
    Meter.Start();
    while (i < LoopPasses) {
        i = i + 1;
        Scratch = i + 1;
    }
    Meter.Stop();
    ShowSeconds(Label3);
}

void TForm1::Button4Click(TObject*) { Close(); }

void TForm1::ShowSeconds(TLabel* ResultLabel) { ResultLabel->SetCaption(ResultText(Meter.Seconds())); }

AnsiString ResultText(double Seconds)
{
    AnsiString Text;
    Text.sprintf(ResultFormat, Seconds);
    return Text;
}

#pragma once

#include "Unitcommon.h"
#include "Unitzexpendtime.h"

#include "vcl/Classes.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TForm1 : public TForm {
public:  // published: bound by name from the window description
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label2 = nullptr;
    TButton* Button3 = nullptr;
    TLabel* Label3 = nullptr;
    TButton* Button4 = nullptr;
    void Button1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button3Click(TObject* Sender);

    static const TPublishedTable Published;

public:
    ExpendTime Meter;

    explicit TForm1(TComponent* Owner);

private:
    void ShowSeconds(TLabel* ResultLabel);
};

extern TForm1* Form1;

// The sentence a timed command shows: "걸린시간은 1.00123457 초 입니다.",
// in CP949, with eight decimals and always "." as the decimal point.
AnsiString ResultText(double Seconds);

#pragma once

// A small form for the tests, described by the resource TPROBEFORM: one
// label and four buttons whose clicks are logged and then do whatever the
// test asks of them.

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <functional>
#include <string>
#include <vector>

class TProbeForm : public TForm {
public:
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);

    static const TPublishedTable Published;

    explicit TProbeForm(TComponent* Owner) : TForm(Owner) {}

    std::vector<std::string> Clicks;
    std::function<void()> Actions[4];

private:
    void Clicked(int Button);
};

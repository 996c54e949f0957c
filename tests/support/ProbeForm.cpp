/*
 * Ties the form's controls and click handlers to the names its resource uses, and sends every
 * handler through one function that logs the click and then runs the test's action.
 */
#include "ProbeForm.h"

const TPublishedTable TProbeForm::Published{
    "TProbeForm",
    {
        PublishedField("Label1", &TProbeForm::Label1),
        PublishedField("Button1", &TProbeForm::Button1),
        PublishedField("Button2", &TProbeForm::Button2),
        PublishedField("Button3", &TProbeForm::Button3),
        PublishedField("Button4", &TProbeForm::Button4),
    },
    {
        PublishedMethod("Button1Click", &TProbeForm::Button1Click),
        PublishedMethod("Button2Click", &TProbeForm::Button2Click),
        PublishedMethod("Button3Click", &TProbeForm::Button3Click),
        PublishedMethod("Button4Click", &TProbeForm::Button4Click),
    },
};

void TProbeForm::Button1Click(TObject*) { Clicked(1); }
void TProbeForm::Button2Click(TObject*) { Clicked(2); }
void TProbeForm::Button3Click(TObject*) { Clicked(3); }
void TProbeForm::Button4Click(TObject*) { Clicked(4); }

void TProbeForm::Clicked(int Button)
{
    // Logged first, so an action already finds its own click in the list.
    Clicks.push_back("Button" + std::to_string(Button));
    // Buttons count from 1, actions from 0; calling an empty std::function would throw.
    if (Actions[Button - 1])
        Actions[Button - 1]();
}

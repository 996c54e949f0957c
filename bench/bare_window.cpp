// The bare alternative a person would write with Qt 6 alone: a window of
// the program's size with its four buttons and three labels at their
// places (taken from the program's window description when this is
// built), that waits one second before it shows, as the program does while
// it calibrates, its labels sized to their text. With --fixed-sizes, the
// minimal window: its labels at the fixed size the description gives
// them, so that nothing measures text before the window is up. With
// --fonts-in-thread, the bare window as one who knows where its start-up
// goes would write it: its font database loaded in a thread during its
// second. The start-up benchmarks run them beside the program.

#include "FormLayout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <chrono>
#include <cstring>
#include <thread>

int main(int argc, char** argv)
{
    QApplication Application(argc, argv);
    QWidget Window;
    Window.setWindowTitle("Form1");
    const bool FixedSizes = argc > 1 && std::strcmp(argv[1], "--fixed-sizes") == 0;
    const bool FontsInThread = argc > 1 && std::strcmp(argv[1], "--fonts-in-thread") == 0;
    Window.resize(FormLayout::Width, FormLayout::Height);
    for (const FormLayout::Control& Control : FormLayout::Controls) {
        if (std::strcmp(Control.Class, "TButton") == 0) {
            auto* Button = new QPushButton(Control.Caption, &Window);
            Button->setGeometry(Control.Left, Control.Top, Control.Width, Control.Height);
            if (std::strcmp(Control.Name, "Button4") == 0)
                QObject::connect(Button, &QPushButton::clicked, &Window, &QWidget::close);
        } else if (FixedSizes) {
            (new QLabel(Control.Caption, &Window))->setGeometry(Control.Left, Control.Top, Control.Width, Control.Height);
        } else {
            (new QLabel(Control.Caption, &Window))->move(Control.Left, Control.Top);
        }
    }
    std::thread Fonts;
    if (FontsInThread)
        Fonts = std::thread([] { QFontDatabase::families(); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (Fonts.joinable())
        Fonts.join();
    Window.show();
    return Application.exec();
}

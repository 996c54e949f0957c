// The bare alternative a person would write with Qt 6 alone: a window of
// the program's size with its four buttons and three labels at their
// places, that waits one second before it shows, as the program does while
// it calibrates, its labels sized to their text. With --fixed-sizes, the
// minimal window: its labels at the fixed size of the program's design
// (12 x 13), so that nothing measures text before the window is up. The
// start-up benchmark runs both beside the program.

#include <QApplication>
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
    Window.resize(430, 205);
    const struct {
        const char* Caption;
        int Left, Top, Width, Height;
    } Buttons[] = {{"sleep 1000", 6, 9, 124, 25},
                   {"for lool 10000000", 6, 42, 124, 25},
                   {"while loop 10000000", 6, 75, 124, 25},
                   {"Close", 318, 135, 75, 25}};
    for (const auto& B : Buttons)
        (new QPushButton(B.Caption, &Window))->setGeometry(B.Left, B.Top, B.Width, B.Height);
    QObject::connect(Window.findChildren<QPushButton*>().last(), &QPushButton::clicked, &Window, &QWidget::close);
    const bool FixedSizes = argc > 1 && std::strcmp(argv[1], "--fixed-sizes") == 0;
    for (const int Top : {15, 48, 81}) {
        auto* Label = new QLabel("...", &Window);
        if (FixedSizes)
            Label->setGeometry(144, Top, 12, 13);
        else
            Label->move(144, Top);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Window.show();
    return Application.exec();
}

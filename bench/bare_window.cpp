// The bare alternative a person would write with Qt 6 alone: a window of
// the program's size with its four buttons and three labels at their
// places, that waits one second before it shows, as the program does while
// it calibrates. The start-up benchmark runs it beside the program.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <chrono>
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
    for (const int Top : {15, 48, 81})
        (new QLabel("...", &Window))->move(144, Top);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Window.show();
    return Application.exec();
}

#pragma once

// Answers the application's error boxes while a test runs: each box that
// opens is read as a person would read it, then closed with its OK button.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

struct TErrorBoxSeen {
    QString Title;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    int OtherVisibleWindows = 0;
    // On the screen: the box's inside and its frame, its OK button and its
    // text, the primary monitor's work area, and the text's height at the
    // width it was given, against the height it is shown in.
    QRect Inside, Frame, Ok, TextPlace, Area;
    int TextNeeds = 0, TextShown = 0;
    bool ClosedByOk = false;
};

class TErrorBoxes {
public:
    TErrorBoxes()
    {
        QObject::connect(&Poll, &QTimer::timeout, [this] { AnswerOpenBox(); });
        Poll.start(10);
    }

    QList<TErrorBoxSeen> Seen;

private:
    void AnswerOpenBox()
    {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box || !Box->isVisible())
            return;
        TErrorBoxSeen Entry{Box->windowTitle(), Box->text(), Box->textFormat(), Box->icon(),
                            int(Box->buttons().size()), 0, {}, {}, {}, {}, {}, 0, 0, false};
        for (QWidget* Window : QApplication::topLevelWidgets())
            if (Window != Box && Window->isVisible())
                ++Entry.OtherVisibleWindows;
        const auto OnScreen = [](const QWidget* Widget) { return QRect(Widget->mapToGlobal(QPoint()), Widget->size()); };
        Entry.Inside = Box->geometry();
        Entry.Frame = Box->frameGeometry();
        Entry.Ok = OnScreen(Box->button(QMessageBox::Ok));
        Entry.Area = QGuiApplication::primaryScreen()->availableGeometry();
        if (const auto* Label = Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            Entry.TextPlace = OnScreen(Label);
            Entry.TextNeeds = Label->heightForWidth(Label->width());
            Entry.TextShown = Label->height();
        }
        QTest::mouseClick(Box->button(QMessageBox::Ok), Qt::LeftButton);
        // A box whose button cannot be clicked is closed all the same, so
        // that the test goes on to say so instead of waiting for ever.
        Entry.ClosedByOk = !Box->isVisible();
        if (!Entry.ClosedByOk)
            Box->reject();
        Seen << Entry;
    }

    QTimer Poll;
};

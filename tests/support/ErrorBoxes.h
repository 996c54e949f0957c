#pragma once

// Answers the application's error boxes while a test runs: each box that
// opens is read as a person would read it, then closed with its OK button.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

struct TErrorBoxSeen {
    QString Title;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    int OtherVisibleWindows = 0;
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
        TErrorBoxSeen Entry{Box->windowTitle(), Box->text(), Box->textFormat(), Box->icon(), int(Box->buttons().size()), 0};
        for (QWidget* Window : QApplication::topLevelWidgets())
            if (Window != Box && Window->isVisible())
                ++Entry.OtherVisibleWindows;
        Seen << Entry;
        QTest::mouseClick(Box->button(QMessageBox::Ok), Qt::LeftButton);
    }

    QTimer Poll;
};

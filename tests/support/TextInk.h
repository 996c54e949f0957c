#pragma once

// Where a control's text leaves ink, letter by letter, read from the
// control as it draws itself: a face that loads but draws nothing, or
// draws only some letters, shows here as letters with no ink.

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <cmath>

// The pixels Text changes in a label or button, against the control drawn
// without text; transparent elsewhere, a null image where it draws none.
inline QImage TextPixels(QWidget* Control, const QString& Text)
{
    auto* Label = qobject_cast<QLabel*>(Control);
    auto* Button = qobject_cast<QAbstractButton*>(Control);
    const auto SetText = [&](const QString& Shown) {
        if (Label)
            Label->setText(Shown);
        else if (Button)
            Button->setText(Shown);
    };
    const QString Before = Label ? Label->text() : Button ? Button->text() : QString();
    SetText(Text);
    const QImage With = Control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SetText(QString());
    const QImage Without = Control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SetText(Before);
    QImage Pixels(With.size(), QImage::Format_ARGB32);
    Pixels.fill(Qt::transparent);
    bool Any = false;
    for (int Y = 0; Y < With.height(); ++Y)
        for (int X = 0; X < With.width(); ++X)
            if (With.pixel(X, Y) != Without.pixel(X, Y)) {
                Pixels.setPixel(X, Y, With.pixel(X, Y));
                Any = true;
            }
    return Any ? Pixels : QImage();
}

// The letters of Text, set in Font from Left, with no ink in their own
// columns of Pixels (as TextPixels gives them); spaces have none to show.
inline QString LettersWithoutInk(const QImage& Pixels, qreal Left, const QFont& Font, const QString& Text)
{
    const QFontMetricsF Metrics(Font);
    QString Missing;
    for (qsizetype Index = 0; Index < Text.size(); ++Index) {
        if (Text[Index].isSpace())
            continue;
        const int From = static_cast<int>(std::floor(Left + Metrics.horizontalAdvance(Text.left(Index))));
        const int To = static_cast<int>(std::ceil(Left + Metrics.horizontalAdvance(Text.left(Index + 1))));
        bool Inked = false;
        for (int X = std::max(From, 0); X < std::min(To, Pixels.width()) && !Inked; ++X)
            for (int Y = 0; Y < Pixels.height() && !Inked; ++Y)
                Inked = qAlpha(Pixels.pixel(X, Y)) != 0;
        if (!Inked)
            Missing += Text[Index];
    }
    return Missing;
}

// The same for a label's own text, set from the left of its contents.
inline QString LabelLettersWithoutInk(QLabel* Label)
{
    return LettersWithoutInk(TextPixels(Label, Label->text()), Label->contentsRect().left(), Label->font(),
                             Label->text());
}

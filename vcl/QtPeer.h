#pragma once

// The layer's private view of its controls' Qt side, for its own files and
// for tests.

#include "vcl/Classes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

struct TControlPeer {
    explicit TControlPeer(QWidget* AWidget) : Widget(AWidget) {}
    ~TControlPeer() { delete Widget.data(); }
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;

    // Guarded: a parent widget deletes its children before their controls go.
    QPointer<QWidget> Widget;
};

// The program's text is CP949; Qt's is Unicode.
QString ToQString(const AnsiString& Text);

// Runs a program's handler on behalf of Qt. Nothing the handler throws may
// pass into Qt's event dispatch: an exception goes to the application
// object, which shows it, and the loop carries on.
void DispatchEvent(const TNotifyEvent& Event, TObject* Sender);

// Widgets need Qt's application object: raises Exception before
// TApplication::Initialize, where Qt itself would abort the process.
void RequireInitializedApplication();

#pragma once

// The Qt side of the layer's peers, for the backend's own files and for
// tests, which read what a person sees in the widgets themselves.

#include "vcl/Peers.h"
#include "vcl/SysUtils.h"
#include "vcl/qt/QtFontsAhead.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// The program's text is CP949; Qt's is Unicode.
QString ToQString(const AnsiString& Text);

// Owns a peer's widget. Guarded: a parent widget deletes its children
// before their controls go.
class QtWidgetHolder {
public:
    explicit QtWidgetHolder(QWidget* AWidget) : Widget(AWidget) {}
    virtual ~QtWidgetHolder() { delete Widget.data(); }
    QtWidgetHolder(const QtWidgetHolder&) = delete;
    QtWidgetHolder& operator=(const QtWidgetHolder&) = delete;

    QPointer<QWidget> Widget;
};

// The widget behind a peer of this backend.
QWidget* WidgetOfPeer(TControlPeer& Peer);

// What every peer does the same way with its widget.
template <class TPeerInterface>
class QtWidgetPeer : public TPeerInterface, public QtWidgetHolder {
public:
    explicit QtWidgetPeer(QWidget* AWidget) : QtWidgetHolder(AWidget) {}

    void SetName(const AnsiString& Name) override { Widget->setObjectName(ToQString(Name)); }
    void SetBounds(const TPeerRect& Bounds) override
    {
        Widget->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
    }
    void SetParent(TControlPeer* Parent) override
    {
        Widget->setParent(Parent ? WidgetOfPeer(*Parent) : nullptr);
    }
    void SetFocusable(bool Focusable) override { Widget->setFocusPolicy(Focusable ? Qt::StrongFocus : Qt::NoFocus); }
    void SetFocus() override { Widget->setFocus(); }
    TPeerSize FittingSize() const override
    {
        AwaitFontsAhead();
        const QSize Fitting = Widget->sizeHint();
        return {Fitting.width(), Fitting.height()};
    }
};

// The status the process ends with when its window goes while it is up.
constexpr int LostWindowStatus = 2;

// From here on, the window system going away (its connection breaking,
// or another client destroying one of the application's windows) is said
// in one line on standard error and ends the process with
// LostWindowStatus.
void WatchForLostWindows(const char* ProgramName);

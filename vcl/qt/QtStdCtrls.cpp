#include "vcl/qt/QtPeer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

class QtLabelPeer final : public QtWidgetPeer<TControlPeer> {
public:
    QtLabelPeer() : QtWidgetPeer(new QLabel)
    {
        // Captions are plain text: a result or message never turns into markup.
        Label()->setTextFormat(Qt::PlainText);
        Label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    void SetCaption(const AnsiString& Caption) override { Label()->setText(ToQString(Caption)); }

private:
    QLabel* Label() const { return static_cast<QLabel*>(Widget.data()); }
};

// Qt's button clicks again on every repeat of a held Enter, each click
// a whole measurement queued behind the last; a held key is one press,
// as it is for Space.
class PushButton final : public QPushButton {
protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        if (Event->isAutoRepeat() && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
            Event->accept();
            return;
        }
        QPushButton::keyPressEvent(Event);
    }
};

class QtButtonPeer final : public QtWidgetPeer<TButtonPeer> {
public:
    QtButtonPeer() : QtWidgetPeer(new PushButton)
    {
        // Enter presses the focused button, as on the platform, not only Space.
        Button()->setAutoDefault(true);
        QObject::connect(Button(), &QPushButton::clicked, [this] { OnClick(); });
    }

    void SetCaption(const AnsiString& Caption) override { Button()->setText(ToQString(Caption)); }

private:
    QPushButton* Button() const { return static_cast<QPushButton*>(Widget.data()); }
};

}  // namespace

std::unique_ptr<TControlPeer> NewLabelPeer()
{
    RequireInitializedApplication();
    return std::make_unique<QtLabelPeer>();
}

std::unique_ptr<TButtonPeer> NewButtonPeer()
{
    RequireInitializedApplication();
    return std::make_unique<QtButtonPeer>();
}

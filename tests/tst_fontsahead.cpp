// The fonts a window's first paint needs, readied in the Qt backend's own
// thread from the moment its form has been read: on a machine of many
// faces whose font cache is not made yet, so that the thread is still at
// work when the test goes on. Each function in a process of its own, on a
// set of fonts it makes itself: copies of Liberation and DejaVu under new
// names, with an empty cache.

#include "TestMain.h"
#include "Widgets.h"

#include "vcl/FormReader.h"
#include "vcl/StdCtrls.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// How many faces the set holds at least: enough that the thread is still
// at work when the test goes on.
constexpr int WantedFaces = 1000;

// A fontconfig configuration of its own for the process: the faces of the
// tests' Liberation and DejaVu packages, linked in again and again under
// new names until there are WantedFaces of them (a fresh Debian has fewer
// DejaVu files than a desktop), and a cache folder of its own, empty.
class ManyFaces {
public:
    ManyFaces()
    {
        const QDir Fonts(Folder.filePath(QStringLiteral("fonts")));
        QDir().mkpath(Fonts.path());
        QFileInfoList Files;
        for (const char* Package : {"liberation2", "dejavu"})
            Files += QDir(QStringLiteral("/usr/share/fonts/truetype/%1").arg(QLatin1String(Package)))
                         .entryInfoList({QStringLiteral("*.ttf")}, QDir::Files);
        // A round that links nothing ends it: the folder cannot take links.
        for (int Copy = 0, Before = -1; Linked > Before && Linked < WantedFaces; ++Copy) {
            Before = Linked;
            for (const QFileInfo& File : Files)
                Linked += QFile::link(File.filePath(), Fonts.filePath(QStringLiteral("%1-%2").arg(Copy).arg(File.fileName())));
        }
        QFile Configuration(Folder.filePath(QStringLiteral("fonts.conf")));
        if (!Configuration.open(QIODevice::WriteOnly))
            return;
        Configuration.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                           "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                                .arg(Fonts.path(), Folder.filePath(QStringLiteral("cache")))
                                .toUtf8());
        setenv("FONTCONFIG_FILE", qPrintable(Configuration.fileName()), 1);
    }

    // Faces in the set: none where the packages are missing.
    int Count() const { return Linked; }

private:
    QTemporaryDir Folder;
    int Linked = 0;
};

const ManyFaces* Faces = nullptr;

// A form in Tahoma, which the set has not, whose label's size is given:
// nothing measures text while it is read, as in the program's window.
class TTahomaForm : public TForm {
public:
    using TForm::TForm;
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    static const TPublishedTable Published;
};

const TPublishedTable TTahomaForm::Published{
    "TTahomaForm",
    {PublishedField("Label1", &TTahomaForm::Label1), PublishedField("Button1", &TTahomaForm::Button1)},
    {},
};

std::unique_ptr<TTahomaForm> TahomaForm()
{
    auto Form = std::make_unique<TTahomaForm>(nullptr);
    ReadComponent(*Form, R"(object TahomaForm: TTahomaForm
  Width = 300
  Height = 100
  Font.Height = -11
  Font.Name = 'Tahoma'
  object Label1: TLabel
    Left = 144
    Top = 15
    Width = 12
    Height = 13
    Caption = 'while loop 10000000'
  end
  object Button1: TButton
    Left = 6
    Top = 9
    Width = 124
    Height = 25
    Caption = 'sleep 1000'
  end
end
)",
                  TTahomaForm::Published);
    return Form;
}

}  // namespace

class TestFontsAhead : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY2(Faces->Count() >= WantedFaces,
                 "the tests' fonts are missing (fonts-liberation2 and fonts-dejavu-core, scripts/packages/tests.list)");
    }

    // The application goes as soon as the form has been read: Qt must not
    // go while the thread still fills its font database. The verdict is the
    // process's status, read by the run of each function apart.
    void endsWhileItsFontsLoad() { TahomaForm(); }

    // Shown before the thread is done, the window waits for it and is
    // drawn in the stand-in chosen for Tahoma, its labels fitted in it.
    void showsItsChosenFaceAtOnce()
    {
        const std::unique_ptr<TTahomaForm> Form = TahomaForm();
        Form->Show();
        QWidget* Window = WidgetOf(Form.get());
        const QList<QWidget*> Controls = Window->findChildren<QWidget*>();
        QVERIFY(!Controls.isEmpty());
        for (QWidget* Control : Controls) {
            QCOMPARE(QFontInfo(Control->font()).family(), QStringLiteral("Liberation Sans"));
            if (auto* Text = qobject_cast<QLabel*>(Control))
                QVERIFY(Text->width() >= QFontMetrics(Text->font()).horizontalAdvance(Text->text()));
        }
        Form->Close();
    }
};

int main(int argc, char** argv)
{
    if (argc == 1)
        return RunEachTestFunctionApart(argv[0]);
    const ManyFaces Set;
    Faces = &Set;
    return RunTests<TestFontsAhead>(argc, argv);
}

#include "tst_fontsahead.moc"

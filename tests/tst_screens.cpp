#include "unitAppMain.h"

#include "TestEntry.h"
#include "Widgets.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

// The window on screens of every kind: densities, several monitors, a
// screen smaller than the window, and Qt's own scaling set by the user;
// those the conformance table holds every backend to (96, 120 and 192
// dpi, the primary monitor right of another, a screen smaller than the
// window) are its rows (tests/conformance/).
// Each screen is a configuration of Qt's offscreen platform, so each row
// is a process of its own; they all start at once and are read in turn.
namespace {

struct TMonitor {
    QRect Area;
    int Density;
};

struct TScreenCase {
    const char* Name;
    std::vector<TMonitor> Monitors;  // the first is the primary one
    QByteArrayList Environment;
    // What the window looks like there.
    QRect Frame;
    int FontPixels;
    QRect CloseButton;
    QPoint FirstLabel;
    double DevicePixelRatio;
};

const QRect Close1x(318, 135, 75, 25);

const std::vector<TScreenCase> Cases = {
    {"144 dpi", {{{0, 0, 1024, 768}, 144}}, {}, {297, 281, 430, 205}, 11, Close1x, {144, 15}, 1},
    {"288 dpi", {{{0, 0, 3840, 2160}, 288}},
     {},
     {1275, 772, 1290, 615},
     33,
     {954, 405, 225, 75},
     {432, 45},
     1},
    // Centred on the primary monitor, not across the join of the two.
    {"two monitors, primary left",
     {{{0, 0, 1920, 1080}, 96}, {{1920, 0, 1920, 1080}, 96}},
     {},
     {745, 437, 430, 205},
     11,
     Close1x,
     {144, 15},
     1},
    {"small screen right of the primary",
     {{{0, 0, 1024, 768}, 96}, {{1024, 0, 320, 200}, 96}},
     {},
     {297, 281, 430, 205},
     11,
     Close1x,
     {144, 15},
     1},
    {"small primary right of another",
     {{{1024, 100, 320, 200}, 96}, {{0, 0, 1024, 768}, 96}},
     {},
     {1024, 100, 430, 205},
     11,
     Close1x,
     {144, 15},
     1},
    // Qt's own variables win: Qt scales, in its own units.
    {"192 dpi, Qt's scaling asked for",
     {{{0, 0, 1920, 1080}, 192}},
     {"QT_ENABLE_HIGHDPI_SCALING=1"},
     {265, 167, 430, 205},
     11,
     Close1x,
     {144, 15},
     2},
    // Switched off by the user: drawn one to one, with no factor of ours.
    {"192 dpi, Qt's scaling switched off",
     {{{0, 0, 1920, 1080}, 192}},
     {"QT_ENABLE_HIGHDPI_SCALING=0"},
     {745, 437, 430, 205},
     11,
     Close1x,
     {144, 15},
     1},
    {"96 dpi, Qt's scale factor asked for",
     {{{0, 0, 1920, 1080}, 96}},
     {"QT_SCALE_FACTOR=2"},
     {265, 167, 430, 205},
     11,
     Close1x,
     {144, 15},
     2},
};

QByteArray ScreenConfiguration(const std::vector<TMonitor>& Monitors)
{
    QJsonArray Screens;
    int Index = 0;
    for (const TMonitor& Monitor : Monitors)
        Screens.append(QJsonObject{{"name", QStringLiteral("monitor%1").arg(++Index)},
                                   {"x", Monitor.Area.x()},
                                   {"y", Monitor.Area.y()},
                                   {"width", Monitor.Area.width()},
                                   {"height", Monitor.Area.height()},
                                   {"logicalDpi", Monitor.Density},
                                   {"logicalBaseDpi", 96},
                                   {"dpr", 1}});
    return QJsonDocument(QJsonObject{{"screens", Screens}}).toJson();
}

// In the row's own process: the program's window, shown, as numbers.
int ReportWindow(int Argc, char** Argv)
{
    TApplication ScreenApplication(Argc, Argv);
    ScreenApplication.Initialize();
    const std::unique_ptr<TForm1> Form = NewForm<TForm1>();
    Form->Show();
    QWidget* Window = WidgetOf(Form.get());
    if (!QTest::qWaitForWindowExposed(Window))
        return 1;
    const QRect Frame = Window->frameGeometry();
    const QRect Close = WidgetOf(Form->Button4)->geometry();
    const QPoint Label = WidgetOf(Form->Label1)->pos();
    std::printf("%d %d %d %d %d %d %d %d %d %d %d %g\n", Frame.x(), Frame.y(), Frame.width(), Frame.height(),
                Window->font().pixelSize(), Close.x(), Close.y(), Close.width(), Close.height(), Label.x(),
                Label.y(), Window->devicePixelRatioF());
    return 0;
}

}  // namespace

class TestScreens : public QObject {
    Q_OBJECT

    QTemporaryDir Folder;
    std::map<QString, std::unique_ptr<QProcess>> Runs;

private slots:
    void initTestCase()
    {
        QVERIFY(Folder.isValid());
        int Index = 0;
        for (const TScreenCase& Case : Cases) {
            const QString File = Folder.filePath(QStringLiteral("screen%1.json").arg(++Index));
            QFile Configuration(File);
            QVERIFY(Configuration.open(QIODevice::WriteOnly));
            Configuration.write(ScreenConfiguration(Case.Monitors));
            Configuration.close();
            QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
            for (const char* Name : {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                     "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"})
                Environment.remove(Name);
            Environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + File);
            for (const QByteArray& Setting : Case.Environment)
                Environment.insert(QString(Setting.left(Setting.indexOf('='))),
                                   QString(Setting.mid(Setting.indexOf('=') + 1)));
            auto Run = std::make_unique<QProcess>();
            Run->setProcessEnvironment(Environment);
            Run->start(QCoreApplication::applicationFilePath(), {"--report-window"});
            Runs[Case.Name] = std::move(Run);
        }
    }

    void windowOnScreen_data()
    {
        QTest::addColumn<QString>("name");
        for (const TScreenCase& Case : Cases)
            QTest::newRow(Case.Name) << QString(Case.Name);
    }

    void windowOnScreen()
    {
        QFETCH(QString, name);
        const TScreenCase& Case =
            *std::find_if(Cases.begin(), Cases.end(), [&](const TScreenCase& C) { return name == C.Name; });
        QProcess& Run = *Runs.at(name);
        QVERIFY(Run.waitForFinished(60000));
        const QString Errors = Run.readAllStandardError();
        QVERIFY2(Run.exitStatus() == QProcess::NormalExit && Run.exitCode() == 0, qPrintable(Errors));
        const QStringList Seen = QString(Run.readAllStandardOutput()).simplified().split(' ');
        QCOMPARE(Seen.size(), 12);
        QList<int> N;
        for (int Index = 0; Index < 11; ++Index)
            N << Seen[Index].toInt();
        QCOMPARE(QRect(N[0], N[1], N[2], N[3]), Case.Frame);
        QCOMPARE(N[4], Case.FontPixels);
        QCOMPARE(QRect(N[5], N[6], N[7], N[8]), Case.CloseButton);
        QCOMPARE(QPoint(N[9], N[10]), Case.FirstLabel);
        QCOMPARE(Seen[11].toDouble(), Case.DevicePixelRatio);
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--report-window") == 0)
        return ReportWindow(argc, argv);
    OnTheOffscreenPlatformWhenByHand();
    QApplication Tests(argc, argv);
    TestScreens Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_screens.moc"

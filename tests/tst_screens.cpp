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
    // Three times the window does not fit on the screen: twice does.
    {"288 dpi on a small screen",
     {{{0, 0, 1280, 720}, 288}},
     {},
     {210, 155, 860, 410},
     22,
     {636, 270, 150, 50},
     {288, 30},
     1},
    // Densities no screen has: the largest factor the screen holds.
    {"10000 dpi", {{{0, 0, 1024, 768}, 10000}}, {}, {82, 179, 860, 410}, 22, {636, 270, 150, 50}, {288, 30}, 1},
    {"100000 dpi", {{{0, 0, 1024, 768}, 100000}}, {}, {82, 179, 860, 410}, 22, {636, 270, 150, 50}, {288, 30}, 1},
    {"2147483647 dpi",
     {{{0, 0, 1920, 1080}, 2147483647}},
     {},
     {100, 130, 1720, 820},
     44,
     {1272, 540, 300, 100},
     {576, 60},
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
    {"96 dpi, Qt's scale factor 1",
     {{{0, 0, 1920, 1080}, 96}},
     {"QT_SCALE_FACTOR=1"},
     {745, 437, 430, 205},
     11,
     Close1x,
     {144, 15},
     1},
    // A font density below the screen's does not take Qt below 1x.
    {"96 dpi, Qt's font density 48",
     {{{0, 0, 1920, 1080}, 96}},
     {"QT_FONT_DPI=48"},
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

// Qt's scaling variables set to what no screen can be drawn at: one line
// naming the variable, status 1, before any window.
struct TRefusedCase {
    const char* Name;
    QByteArray Setting;
    const char* Said;
};

const std::vector<TRefusedCase> Refused = {
    {"factor 0", "QT_SCALE_FACTOR=0", "QT_SCALE_FACTOR is \"0\", not a number above 0."},
    {"negative factor", "QT_SCALE_FACTOR=-2", "QT_SCALE_FACTOR is \"-2\", not a number above 0."},
    {"factor not a number", "QT_SCALE_FACTOR=big", "QT_SCALE_FACTOR is \"big\", not a number above 0."},
    {"infinite factor", "QT_SCALE_FACTOR=inf", "QT_SCALE_FACTOR is \"inf\", not a number above 0."},
    {"factor no screen holds", "QT_SCALE_FACTOR=1e9",
     "Qt's scaling (QT_SCALE_FACTOR=1e9) makes the window 430000000000 x 205000000000 pixels, larger than the "
     "screen's work area."},
    {"factor larger than the screen", "QT_SCALE_FACTOR=3",
     "Qt's scaling (QT_SCALE_FACTOR=3) makes the window 1290 x 615 pixels, larger than the screen's work area."},
    // Below 1x Qt draws only part of each control, and at a hundredth
    // nothing legible; at 1 itself it draws the whole window (above).
    {"factor too small to draw", "QT_SCALE_FACTOR=1e-5",
     "Qt's scaling (QT_SCALE_FACTOR=1e-5) makes the window 0.0043 x 0.0021 pixels, smaller than at 1x, where Qt "
     "draws only part of each control."},
    {"factor of a hundredth", "QT_SCALE_FACTOR=0.01",
     "Qt's scaling (QT_SCALE_FACTOR=0.01) makes the window 4 x 2 pixels, smaller than at 1x, where Qt draws only "
     "part of each control."},
    {"factor just below 1", "QT_SCALE_FACTOR=0.9",
     "Qt's scaling (QT_SCALE_FACTOR=0.9) makes the window 387 x 185 pixels, smaller than at 1x, where Qt draws "
     "only part of each control."},
    {"screen factor below 1", "QT_SCREEN_SCALE_FACTORS=0.5",
     "Qt's scaling (QT_SCREEN_SCALE_FACTORS=0.5) makes the window 215 x 103 pixels, smaller than at 1x, where Qt "
     "draws only part of each control."},
    {"screen factor 0", "QT_SCREEN_SCALE_FACTORS=0",
     "QT_SCREEN_SCALE_FACTORS is \"0\", not numbers above 0 (one a screen, each FACTOR or SCREEN=FACTOR, "
     "separated by \";\")."},
    {"named screen's factor negative", "QT_SCREEN_SCALE_FACTORS=monitor1=-2",
     "QT_SCREEN_SCALE_FACTORS is \"monitor1=-2\", not numbers above 0 (one a screen, each FACTOR or "
     "SCREEN=FACTOR, separated by \";\")."},
    {"screen factor no screen holds", "QT_SCREEN_SCALE_FACTORS=1e9",
     "Qt's scaling (QT_SCREEN_SCALE_FACTORS=1e9) makes the window 430000000000 x 205000000000 pixels, larger than "
     "the screen's work area."},
    {"font density 0", "QT_FONT_DPI=0", "QT_FONT_DPI is \"0\", not a whole number above 0."},
    {"font density negative", "QT_FONT_DPI=-2", "QT_FONT_DPI is \"-2\", not a whole number above 0."},
    {"font density not a number", "QT_FONT_DPI=high", "QT_FONT_DPI is \"high\", not a whole number above 0."},
    {"font density no screen holds", "QT_FONT_DPI=10000",
     "Qt's scaling (QT_FONT_DPI=10000) makes the window 44792 x 21354 pixels, larger than the screen's work area."},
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

    // The row's process, on its screen, with its settings.
    void Start(const QString& Name, const std::vector<TMonitor>& Monitors, const QByteArrayList& Settings)
    {
        const QString File = Folder.filePath(QStringLiteral("screen%1.json").arg(Runs.size()));
        QFile Configuration(File);
        QVERIFY(Configuration.open(QIODevice::WriteOnly));
        Configuration.write(ScreenConfiguration(Monitors));
        Configuration.close();
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        for (const char* Name : {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"})
            Environment.remove(Name);
        Environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + File);
        // A runtime folder, so that Qt has nothing to say of its own.
        Environment.insert("XDG_RUNTIME_DIR", Folder.path());
        for (const QByteArray& Setting : Settings)
            Environment.insert(QString(Setting.left(Setting.indexOf('='))),
                               QString(Setting.mid(Setting.indexOf('=') + 1)));
        auto Run = std::make_unique<QProcess>();
        Run->setProcessEnvironment(Environment);
        Run->start(QCoreApplication::applicationFilePath(), {"--report-window"});
        Runs[Name] = std::move(Run);
    }

    template <class TRow>
    static void RowsOf(const std::vector<TRow>& Table)
    {
        QTest::addColumn<int>("row");
        for (std::size_t Row = 0; Row < Table.size(); ++Row)
            QTest::newRow(Table[Row].Name) << int(Row);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(Folder.isValid());
        for (const TScreenCase& Case : Cases)
            Start(Case.Name, Case.Monitors, Case.Environment);
        for (const TRefusedCase& Case : Refused)
            Start(Case.Name, {{{0, 0, 1024, 768}, 96}}, {Case.Setting});
    }

    void windowOnScreen_data() { RowsOf(Cases); }

    void windowOnScreen()
    {
        QFETCH(int, row);
        const TScreenCase& Case = Cases[std::size_t(row)];
        QProcess& Run = *Runs.at(Case.Name);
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

    void scalingRefused_data() { RowsOf(Refused); }

    void scalingRefused()
    {
        QFETCH(int, row);
        const TRefusedCase& Case = Refused[std::size_t(row)];
        QProcess& Run = *Runs.at(Case.Name);
        QVERIFY(Run.waitForFinished(60000));
        const QString Errors = Run.readAllStandardError();
        QVERIFY2(Run.exitStatus() == QProcess::NormalExit && Run.exitCode() == 1,
                 qPrintable(QStringLiteral("status %1, it said: %2").arg(Run.exitCode()).arg(Errors)));
        QCOMPARE(Errors, QStringLiteral("%1: Cannot open a window: %2\n")
                             .arg(QCoreApplication::applicationFilePath(), QString::fromUtf8(Case.Said)));
        QVERIFY(Run.readAllStandardOutput().isEmpty());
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

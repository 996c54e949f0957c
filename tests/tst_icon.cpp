// The Windows program's icon (res/MAINICON.ico) is the application's own
// picture (res/MAINICON.xpm), pixel for pixel.
//
//   tst_icon MAINICON.xpm MAINICON.ico

#include "support/TestEntry.h"

#include <QImage>
#include <QTest>

#include <cstdio>
#include <utility>

class IconTest : public QObject {
    Q_OBJECT

public:
    IconTest(QString APicturePath, QString AIconPath) : PicturePath(std::move(APicturePath)), IconPath(std::move(AIconPath)) {}

private slots:
    void icoMatchesXpm()
    {
        const QImage Picture = QImage(PicturePath).convertToFormat(QImage::Format_ARGB32);
        const QImage Icon = QImage(IconPath).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!Picture.isNull(), "the XPM cannot be read");
        QVERIFY2(!Icon.isNull(), "the ICO cannot be read");
        QCOMPARE(Icon.size(), QSize(32, 32));
        QCOMPARE(Icon.size(), Picture.size());
        for (int Y = 0; Y < Picture.height(); ++Y)
            for (int X = 0; X < Picture.width(); ++X) {
                const QRgb Want = Picture.pixel(X, Y);
                const QRgb Got = Icon.pixel(X, Y);
                // A transparent pixel's colour is never seen.
                const bool Same = qAlpha(Want) == qAlpha(Got) && (qAlpha(Want) == 0 || Want == Got);
                QVERIFY2(Same, qPrintable(QStringLiteral("pixel %1,%2: %3 in the XPM, %4 in the ICO")
                                              .arg(X)
                                              .arg(Y)
                                              .arg(Want, 8, 16, QLatin1Char('0'))
                                              .arg(Got, 8, 16, QLatin1Char('0'))));
            }
    }

private:
    QString PicturePath;
    QString IconPath;
};

int main(int argc, char** argv)
{
    if (argc != 3)
        NeedsItsTestEntry(argv[0], "the icons to compare as its arguments (ICON.xpm ICON.ico)");
    QCoreApplication Application(argc, argv);
    IconTest Test(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    return QTest::qExec(&Test, 1, argv);
}
#include "tst_icon.moc"

#include "unitAppMain.h"

#include "Widgets.h"

#include "TestMain.h"

#include <clocale>
#include <cstdio>

class TestResultText : public QObject {
    Q_OBJECT

private slots:
    // The test runs under a locale that writes "1,5"; the sentence must not.
    void theLocaleWritesDecimalCommas()
    {
        char Written[16];
        std::snprintf(Written, sizeof Written, "%.1f", 1.5);
        QVERIFY2(QByteArray(Written) == "1,5",
                 "the test needs a locale with a decimal comma (LC_ALL=de_DE.UTF-8 with its LOCPATH), which its "
                 "test entry makes: run it as ctest -R '^tst_resulttext$' in the build folder");
    }

    void sentence_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rounded to eight decimals") << 1.0012345678 << u"걸린시간은 1.00123457 초 입니다."_qs;
        QTest::newRow("leading zero") << 0.012345678 << u"걸린시간은 0.01234568 초 입니다."_qs;
        QTest::newRow("negative") << -0.5 << u"걸린시간은 -0.50000000 초 입니다."_qs;
        QTest::newRow("padded with zeros") << 2.0 << u"걸린시간은 2.00000000 초 입니다."_qs;
        // Doubles of this size lie about 0.00000006 apart, so the last decimals shown are those of
        // the stored value.
        QTest::newRow("large") << 490072807.68674296 << u"걸린시간은 490072807.68674296 초 입니다."_qs;
        QTest::newRow("rounds up into the units") << 0.999999996 << u"걸린시간은 1.00000000 초 입니다."_qs;
    }

    void sentence()
    {
        QFETCH(double, seconds);
        QFETCH(QString, shown);
        QCOMPARE(ToQString(ResultText(seconds)), shown);
    }

    // What the window shows of 8-bit text: CP949 as Unicode, and a
    // replacement character for each byte that is not CP949.
    void shownAsUnicode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("sleep 1000") << "sleep 1000";
        QTest::newRow("Hangul") << QByteArray("\xbf\xc0\xb7\xf9") << u"오류"_qs;
        // Only the bad byte is replaced; decoding resumes at the next one, so the pair after it
        // still reads as one character.
        QTest::newRow("byte that starts nothing") << QByteArray("\x80\xbf\xc0") << u"\ufffd오"_qs;
        QTest::newRow("character cut short") << QByteArray("ab\xbf") << u"ab\ufffd"_qs;
        QTest::newRow("empty") << QByteArray("") << "";
    }

    void shownAsUnicode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // The length is passed along, so the bytes need no terminator to mark their end.
        QCOMPARE(ToQString(AnsiString(bytes.constData(), static_cast<std::size_t>(bytes.size()))), shown);
    }
};

VCL_TEST_MAIN(TestResultText)
#include "tst_resulttext.moc"

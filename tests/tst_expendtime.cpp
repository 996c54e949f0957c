#include "Unitzexpendtime.h"

#include "vcl/SysUtils.h"
#include "vcl/Windows.h"

#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <limits>
#include <sys/time.h>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t ElapsedMilliseconds(Clock::time_point Since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Since).count();
}

void IgnoreAlarm(int) {}

}  // namespace

class TestExpendTime : public QObject {
    Q_OBJECT

private slots:
    void startsAtZero()
    {
        const ExpendTime Meter;
        QCOMPARE(Meter.TicksPerSecond, 0);
        QCOMPARE(Meter.StartCount, 0);
        QCOMPARE(Meter.StopCount, 0);
    }

    void calibrateReturnsWhatItKeepsAndLeavesTheCounts()
    {
        ExpendTime Meter;
        Meter.StartCount = 11;
        Meter.StopCount = 22;
        const std::int64_t Returned = Meter.Calibrate();
        QVERIFY(Returned > 0);
        QCOMPARE(Meter.TicksPerSecond, Returned);
        QCOMPARE(Meter.StartCount, 11);
        QCOMPARE(Meter.StopCount, 22);
    }

    void aSecondAfterCalibrationReadsAboutOne()
    {
        ExpendTime Meter;
        Meter.Calibrate();
        Meter.Start();
        Sleep(1000);
        Meter.Stop();
        // Both intervals are the same precise sleep; a busy machine can
        // still stretch either one a little.
        const double Seconds = Meter.Seconds();
        QVERIFY2(Seconds > 0.95 && Seconds < 1.05, QByteArray::number(Seconds, 'f', 8));
    }

    void secondsFromCounts_data()
    {
        QTest::addColumn<qint64>("ticksPerSecond");
        QTest::addColumn<qint64>("startCount");
        QTest::addColumn<qint64>("stopCount");
        QTest::addColumn<double>("seconds");

        const qint64 Max = std::numeric_limits<qint64>::max();
        const qint64 Min = std::numeric_limits<qint64>::min();
        QTest::newRow("half a second") << qint64(2'000'000'000) << qint64(5'000'000'000) << qint64(6'000'000'000)
                                       << 0.5;
        // Start taken again without a Stop: the older Stop is the smaller count.
        QTest::newRow("stop before start is negative")
            << qint64(1'000'000) << qint64(3'000'000) << qint64(1'000'000) << -2.0;
        QTest::newRow("counts wrap around 2^63") << qint64(4) << Max << Min << 0.25;
        QTest::newRow("counts read as negative") << qint64(1000) << qint64(-1500) << qint64(-500) << 1.0;
        // Both beyond 2^53: converted to double first, the counts would
        // round and the quotient end two units off in its last place.
        QTest::newRow("exact beyond 2^53")
            << qint64(8951128085) << qint64(0) << qint64(4386704472579608934) << 490072807.68674296;
    }

    void secondsFromCounts()
    {
        QFETCH(qint64, ticksPerSecond);
        QFETCH(qint64, startCount);
        QFETCH(qint64, stopCount);
        QFETCH(double, seconds);
        ExpendTime Meter;
        Meter.TicksPerSecond = ticksPerSecond;
        Meter.StartCount = startCount;
        Meter.StopCount = stopCount;
        QCOMPARE(Meter.Seconds(), seconds);
    }

    void secondsBeforeCalibrationRaises_data()
    {
        QTest::addColumn<qint64>("stopCount");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("an interval") << qint64(100) << QByteArray("Floating point division by zero");
        QTest::newRow("no interval") << qint64(0) << QByteArray("Invalid floating point operation");
    }

    void secondsBeforeCalibrationRaises()
    {
        QFETCH(qint64, stopCount);
        QFETCH(QByteArray, message);
        ExpendTime Meter;
        Meter.StopCount = stopCount;
        try {
            Meter.Seconds();
            QFAIL("Seconds divided by zero without raising");
        } catch (const EMathError& E) {
            QCOMPARE(QByteArray(E.Message.c_str()), message);
        }
    }

    void sleepNeverEndsEarly_data()
    {
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("0 ms") << 0;
        QTest::newRow("1 ms") << 1;
        QTest::newRow("30 ms") << 30;
    }

    void sleepNeverEndsEarly()
    {
        QFETCH(int, milliseconds);
        const Clock::time_point Started = Clock::now();
        Sleep(static_cast<std::uint32_t>(milliseconds));
        QVERIFY(ElapsedMilliseconds(Started) >= milliseconds);
    }

    void sleepOutlastsSignals()
    {
        struct sigaction Action {};
        Action.sa_handler = IgnoreAlarm;  // no SA_RESTART: the signal cuts a plain nanosleep short
        struct sigaction Previous {};
        QCOMPARE(sigaction(SIGALRM, &Action, &Previous), 0);
        const itimerval EveryFiveMilliseconds{{0, 5000}, {0, 5000}};
        QCOMPARE(setitimer(ITIMER_REAL, &EveryFiveMilliseconds, nullptr), 0);

        const Clock::time_point Started = Clock::now();
        Sleep(100);
        const std::int64_t Slept = ElapsedMilliseconds(Started);

        const itimerval Off{};
        setitimer(ITIMER_REAL, &Off, nullptr);
        sigaction(SIGALRM, &Previous, nullptr);
        QVERIFY2(Slept >= 100, QByteArray::number(Slept));
    }
};

QTEST_APPLESS_MAIN(TestExpendTime)
#include "tst_expendtime.moc"

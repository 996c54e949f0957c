// The loops the program measures, checked in the machine code the compiler
// made of them: a deterministic check, not a timing. Each timed handler
// has its two counter readings; a loop handler has no call between them
// and exactly one loop there, which reads and writes its counter in memory,
// writes the scratch value in memory, counts by one, and ends at
// 10,000,000.

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Instruction {
    quint64 Address = 0;
    QString Mnemonic;
    QStringList Operands;  // AT&T order: sources first, destination last
};

// Splits on the commas between operands, not those inside parentheses.
QStringList SplitOperands(const QString& Text)
{
    QStringList Operands;
    QString Current;
    int Depth = 0;
    for (const QChar C : Text) {
        if (C == '(')
            ++Depth;
        else if (C == ')')
            --Depth;
        if (C == ',' && Depth == 0) {
            Operands << Current.trimmed();
            Current.clear();
        } else {
            Current += C;
        }
    }
    if (!Current.trimmed().isEmpty())
        Operands << Current.trimmed();
    return Operands;
}

QList<Instruction> DisassembleOne(const QString& Object, const QString& Symbol, QString& Error)
{
    QProcess Objdump;
    Objdump.start("objdump", {"-d", "-C", "--no-show-raw-insn", Object});
    if (!Objdump.waitForFinished(60000) || Objdump.exitCode() != 0) {
        Error = "objdump failed on " + Object + ": " + Objdump.readAllStandardError();
        return {};
    }
    const QStringList Lines = QString::fromUtf8(Objdump.readAllStandardOutput()).split('\n');
    const QString Header = "<" + Symbol + ">:";
    const QRegularExpression Line(R"(^\s*([0-9a-f]+):\s+(\S+)\s*([^#<]*))");
    QList<Instruction> Code;
    bool Inside = false;
    for (const QString& Text : Lines) {
        if (Text.endsWith(Header)) {
            Inside = true;
            continue;
        }
        if (!Inside)
            continue;
        if (Text.trimmed().isEmpty())
            break;
        const QRegularExpressionMatch Match = Line.match(Text);
        if (Match.hasMatch())
            Code.append({Match.captured(1).toULongLong(nullptr, 16), Match.captured(2),
                         SplitOperands(Match.captured(3).trimmed())});
    }
    return Code;
}

// The function, from whichever of the objects (apart by ":") holds it.
QList<Instruction> Disassemble(const QString& Objects, const QString& Symbol, QString& Error)
{
    for (const QString& Object : Objects.split(':', Qt::SkipEmptyParts)) {
        const QList<Instruction> Code = DisassembleOne(Object, Symbol, Error);
        if (!Error.isEmpty() || !Code.isEmpty())
            return Code;
    }
    Error = "no function " + Symbol + " in " + Objects;
    return {};
}

bool IsMemory(const QString& Operand) { return Operand.contains('('); }
bool IsStoreTo(const Instruction& I, const QString& Place)
{
    return I.Mnemonic.startsWith("mov") && I.Operands.size() == 2 && I.Operands[1] == Place;
}
bool IsLoadFrom(const Instruction& I, const QString& Place)
{
    return I.Mnemonic.startsWith("mov") && I.Operands.size() == 2 && I.Operands[0] == Place &&
           !IsMemory(I.Operands[1]);
}

enum class Workload { Sleep, ForLoop, WhileLoop };

// Empty when the code is as the program needs it; otherwise what is wrong.
QString Check(const QList<Instruction>& Code, Workload Kind)
{
    QList<int> Readings;
    for (int Index = 0; Index < Code.size(); ++Index)
        if (Code[Index].Mnemonic == "rdtsc" || Code[Index].Mnemonic == "rdtscp")
            Readings << Index;
    if (Readings.size() != 2)
        return QString("%1 counter readings, not 2").arg(Readings.size());
    const int First = Readings[0];
    const int Second = Readings[1];
    const QList<Instruction> Interval = Code.mid(First + 1, Second - First - 1);

    int Calls = 0;
    for (const Instruction& I : Interval)
        Calls += I.Mnemonic.startsWith("call");
    if (Kind == Workload::Sleep)
        return Calls == 1 ? QString() : QString("%1 calls between the readings, not the one sleep").arg(Calls);
    if (Calls != 0)
        return QString("%1 calls between the readings").arg(Calls);

    // The loop: the one branch back to an instruction inside the interval.
    int LoopStart = -1;
    int LoopEnd = -1;
    for (int Index = 0; Index < Interval.size(); ++Index) {
        const Instruction& I = Interval[Index];
        if (!I.Mnemonic.startsWith('j') || I.Operands.isEmpty())
            continue;
        const quint64 Target = I.Operands[0].toULongLong(nullptr, 16);
        if (Target > I.Address || Target <= Code[First].Address)
            continue;
        if (LoopEnd >= 0)
            return "more than one loop between the readings";
        LoopEnd = Index;
        for (int Start = 0; Start <= Index; ++Start)
            if (Interval[Start].Address == Target)
                LoopStart = Start;
    }
    if (LoopEnd < 0 || LoopStart < 0)
        return "no loop between the readings";
    const QList<Instruction> Body = Interval.mid(LoopStart, LoopEnd - LoopStart + 1);

    // The counter: the place in memory the body both loads and stores.
    QString Counter;
    for (const Instruction& Store : Body)
        if (Store.Mnemonic.startsWith("mov") && Store.Operands.size() == 2 && IsMemory(Store.Operands[1]))
            for (const Instruction& Load : Body)
                if (IsLoadFrom(Load, Store.Operands[1]))
                    Counter = Store.Operands[1];
    if (Counter.isEmpty())
        return "the loop counter is not read and written in memory on every pass";
    int CounterStore = -1;
    int ScratchStore = -1;
    for (int Index = 0; Index < Body.size(); ++Index) {
        const Instruction& I = Body[Index];
        if (IsStoreTo(I, Counter))
            CounterStore = Index;
        else if (I.Mnemonic.startsWith("mov") && I.Operands.size() == 2 && IsMemory(I.Operands[1]))
            ScratchStore = Index;
    }
    if (ScratchStore < 0)
        return "the scratch value is not written in memory on every pass";
    if ((Kind == Workload::ForLoop) != (ScratchStore < CounterStore))
        return "the two assignments are not in the order written";

    bool CountsByOne = false;
    bool EndsAtTheBound = false;
    for (const Instruction& I : Body) {
        CountsByOne |= (I.Mnemonic.startsWith("add") && I.Operands.value(0) == "$0x1") || I.Mnemonic.startsWith("inc");
        EndsAtTheBound |= I.Mnemonic.startsWith("cmp") &&
                          (I.Operands.value(0) == "$0x98967f" || I.Operands.value(0) == "$0x989680");
    }
    if (!CountsByOne)
        return "the counter does not count by one";
    if (!EndsAtTheBound)
        return "the loop does not end at 10,000,000";

    // Where the counter is cleared: inside the interval for the for-loop,
    // before it for the while-loop.
    const auto ClearsCounter = [&](const Instruction& I) {
        return IsStoreTo(I, Counter) && I.Operands[0] == "$0x0";
    };
    const bool ClearedInside = std::any_of(Interval.begin(), Interval.begin() + LoopStart, ClearsCounter);
    const bool ClearedBefore = std::any_of(Code.begin(), Code.begin() + First, ClearsCounter);
    if (Kind == Workload::ForLoop && !ClearedInside)
        return "the for-loop's counter is not cleared inside the interval";
    if (Kind == Workload::WhileLoop && !(ClearedBefore && !ClearedInside))
        return "the while-loop's counter is not cleared before the interval";
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(Workload)

class TestWorkloads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
#if !defined(__x86_64__) && !defined(__i386__)
        QSKIP("the check reads x86 machine code");
#endif
    }

    void compiledHandlersStayHonest_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Workload>("kind");
        const QStringList Objects = qEnvironmentVariable("HANDLER_OBJECTS").split('|', Qt::SkipEmptyParts);
        QVERIFY2(!Objects.isEmpty(), "HANDLER_OBJECTS names no object files");
        for (const QString& Entry : Objects) {
            const QString Label = Entry.section('=', 0, 0);
            const QString Objects = Entry.section('=', 1);
            QTest::addRow("%s sleep", qPrintable(Label)) << Objects << "TForm1::Button1Click(TObject*)" << Workload::Sleep;
            QTest::addRow("%s for-loop", qPrintable(Label)) << Objects << "TForm1::Button2Click(TObject*)"
                                                           << Workload::ForLoop;
            QTest::addRow("%s while-loop", qPrintable(Label)) << Objects << "TForm1::Button3Click(TObject*)"
                                                             << Workload::WhileLoop;
        }
    }

    void compiledHandlersStayHonest()
    {
        QFETCH(QString, objects);
        QFETCH(QString, symbol);
        QFETCH(Workload, kind);
        QString Error;
        const QList<Instruction> Code = Disassemble(objects, symbol, Error);
        QVERIFY2(Error.isEmpty(), qPrintable(Error));
        const QString Fault = Check(Code, kind);
        QVERIFY2(Fault.isEmpty(), qPrintable(Fault));
    }

    void faultyWorkloadsAreCaught_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Workload>("kind");
        QTest::addColumn<QString>("fault");
        QTest::newRow("counter in a register") << "LoopInRegister(ExpendTime&)" << Workload::ForLoop
                                               << "no loop between the readings";
        QTest::newRow("loop outside the interval") << "LoopBeforeStart(ExpendTime&)" << Workload::ForLoop
                                                   << "no loop between the readings";
        QTest::newRow("shortened") << "LoopShortened(ExpendTime&)" << Workload::ForLoop
                                   << "the loop does not end at 10,000,000";
        QTest::newRow("scratch dropped") << "LoopWithoutScratch(ExpendTime&)" << Workload::ForLoop
                                         << "the scratch value is not written in memory on every pass";
        QTest::newRow("while-loop cleared inside") << "WhileClearedInside(ExpendTime&)" << Workload::WhileLoop
                                                   << "the while-loop's counter is not cleared before the interval";
        QTest::newRow("for-loop order swapped") << "WhileClearedInside(ExpendTime&)" << Workload::ForLoop
                                                << "the two assignments are not in the order written";
        QTest::newRow("call inside") << "CallInside(ExpendTime&)" << Workload::ForLoop
                                     << "1 calls between the readings";
    }

    void faultyWorkloadsAreCaught()
    {
        QFETCH(QString, symbol);
        QFETCH(Workload, kind);
        QFETCH(QString, fault);
        QString Error;
        const QList<Instruction> Code = Disassemble(qEnvironmentVariable("FAULTY_OBJECT"), symbol, Error);
        QVERIFY2(Error.isEmpty(), qPrintable(Error));
        QCOMPARE(Check(Code, kind), fault);
    }
};

QTEST_APPLESS_MAIN(TestWorkloads)
#include "tst_workloads.moc"

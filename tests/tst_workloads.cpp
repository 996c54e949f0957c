// The loops the program measures, checked in the machine code the compiler
// made of them: a deterministic check, not a timing. Each timed handler
// has its two counter readings; a loop handler has no call between them
// and exactly one loop there, which reads and writes its counter in memory
// and, followed value by value through one pass, stores the counter plus
// one into it and into the scratch value in the order written, goes on
// exactly while the counter is below 10,000,000 (the compare read with the
// jump after it), tests the while-loop's bound before its first pass, and
// lies within one 64-byte line.

#include "support/TestEntry.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Instruction {
    quint64 Address = 0;
    QString Mnemonic;
    QStringList Operands;  // AT&T order: sources first, destination last
    QString Symbol;        // what a call or jump names: "clock_gettime", "Sleep(unsigned int)"
};

// A symbol as objdump names it, without "@plt" or an offset, nor the
// "__imp_" of a call through a Windows import.
QString BareSymbol(QString Name)
{
    static const QRegularExpression Offset(R"((@plt)?[+-]0x[0-9a-f]+$)");
    Name.remove(Offset);
    Name = Name.remove("@plt").trimmed();
    return Name.startsWith("__imp_") ? Name.mid(6) : Name;
}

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

// A register's name whatever part of it is used: %eax, %rax, %al -> "a".
QString RegisterName(QString Name)
{
    Name.remove('%');
    static const QRegularExpression Numbered(R"(^r(\d+)[dwb]?$)");
    if (const QRegularExpressionMatch Match = Numbered.match(Name); Match.hasMatch())
        return "r" + Match.captured(1);
    if (Name.size() == 3 && (Name[0] == 'r' || Name[0] == 'e'))
        Name = Name.mid(1);
    if (Name.endsWith('l') || Name.endsWith('h') || Name.endsWith('x'))
        Name.chop(1);
    return Name;
}

bool IsRegister(const QString& Operand) { return Operand.startsWith('%'); }

// Gives an indirect call ("call *%esi") the name of what its register was
// loaded with: how Windows' programs call an imported function, such as
// the performance counter, through its import slot.
void NameIndirectCalls(QList<Instruction>& Code, const QMap<quint64, QString>& Slots)
{
    static const QRegularExpression Address(R"(^0x([0-9a-f]+)$)");
    QMap<QString, QString> Loaded;
    for (Instruction& I : Code) {
        const QString Destination = I.Operands.value(I.Operands.size() - 1);
        if (I.Mnemonic.startsWith("call")) {
            if (I.Symbol.isEmpty() && Destination.startsWith("*%"))
                I.Symbol = Loaded.value(RegisterName(Destination.mid(1)));
        } else if (IsRegister(Destination)) {
            QString Name = I.Symbol;
            if (const QRegularExpressionMatch Match = Address.match(I.Operands.value(0));
                Name.isEmpty() && I.Operands.size() == 2 && Match.hasMatch())
                Name = Slots.value(Match.captured(1).toULongLong(nullptr, 16));
            if (I.Mnemonic.startsWith("mov") && !Name.isEmpty())
                Loaded[RegisterName(Destination)] = Name;
            else
                Loaded.remove(RegisterName(Destination));
        }
    }
}

// What objdump prints for the file, or empty with the error set. The
// objdump of the target's tool chain where the environment names one
// (OBJDUMP): mingw's reads Windows' PE files.
QString RunObjdump(const QStringList& Arguments, QString& Error)
{
    QProcess Objdump;
    const QString Program = qEnvironmentVariable("OBJDUMP", "objdump");
    Objdump.start(Program, Arguments);
    if (!Objdump.waitForFinished(60000) || Objdump.exitCode() != 0) {
        Error = Program + " failed on " + Arguments.last() + ": " + Objdump.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(Objdump.readAllStandardOutput());
}

// Where a PE program's import slots lie, by the names of the functions
// they hold ("__imp__QueryPerformanceCounter@4"): a 32-bit program loads a
// slot by its bare address, which objdump does not name. Empty for other
// files.
QMap<quint64, QString> ImportSlots(const QString& Object, QString& Error)
{
    QMap<quint64, QString> Slots;
    const QString Headers = RunObjdump({"-h", Object}, Error);
    if (!Headers.contains("file format pei-"))
        return Slots;
    // Section number (from 1) to address.
    QMap<int, quint64> Sections;
    static const QRegularExpression Section(R"(^\s*(\d+)\s+\S+\s+[0-9a-f]+\s+([0-9a-f]+)\s)");
    for (const QString& Text : Headers.split('\n'))
        if (const QRegularExpressionMatch Match = Section.match(Text); Match.hasMatch())
            Sections[Match.captured(1).toInt() + 1] = Match.captured(2).toULongLong(nullptr, 16);
    static const QRegularExpression Import(R"(\(sec\s+(\d+)\).*\s0x([0-9a-f]+)\s+(_?_imp_\S+)$)");
    for (const QString& Text : RunObjdump({"-t", Object}, Error).split('\n'))
        if (const QRegularExpressionMatch Match = Import.match(Text); Match.hasMatch())
            Slots[Sections.value(Match.captured(1).toInt()) + Match.captured(2).toULongLong(nullptr, 16)] =
                Match.captured(3);
    return Slots;
}

// A relocation's type, as ELF (R_X86_64_PLT32) or COFF (IMAGE_REL_AMD64_REL32,
// dir32, DISP32) names it.
bool IsRelocation(const QString& Word)
{
    static const QRegularExpression Type(R"(^(R_|IMAGE_REL_|dir32$|DISP32$|rva32$|secrel32$))");
    return Type.match(Word).hasMatch();
}

QList<Instruction> DisassembleOne(const QString& Object, const QString& Symbol, QString& Error)
{
    // With relocations, so that calls in an object file name their target.
    const QString Output = RunObjdump({"-d", "-r", "-C", "--no-show-raw-insn", Object}, Error);
    if (!Error.isEmpty())
        return {};
    const QStringList Lines = Output.split('\n');
    const QString Header = "<" + Symbol + ">:";
    // A named place comes after the operands, or after "# address" where
    // the operand is relative to the instruction.
    const QRegularExpression Line(R"(^\s*([0-9a-f]+):\s+(\S+)\s*([^#<]*)(?:#\s*[0-9a-f]+\s*)?(<([^>]*)>)?)");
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
        if (!Match.hasMatch())
            continue;
        if (IsRelocation(Match.captured(2))) {
            // A relocation: the symbol the instruction before it refers to.
            if (!Code.isEmpty())
                Code.last().Symbol = BareSymbol(Match.captured(3));
            continue;
        }
        Code.append({Match.captured(1).toULongLong(nullptr, 16), Match.captured(2),
                     SplitOperands(Match.captured(3).trimmed()), BareSymbol(Match.captured(5))});
    }
    if (!Code.isEmpty())
        NameIndirectCalls(Code, ImportSlots(Object, Error));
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

// A call that reads the system's clock: clock_gettime, or Windows'
// performance counter through its import slot (named "__imp_QueryPerformanceCounter",
// or "_imp__QueryPerformanceCounter@4" on 32-bit x86, with or without the
// "__imp_").
bool IsClockRead(const QString& Symbol)
{
    static const QRegularExpression Clock(R"(^(clock_gettime|(_?_imp_)?_?QueryPerformanceCounter(@4)?)$)");
    return Clock.match(Symbol).hasMatch();
}

enum class Workload { Sleep, ForLoop, WhileLoop };

// What a register holds during one pass of the loop: the counter as it
// stood after that many stores to it this pass, plus a constant.
struct Value {
    int Version = -1;  // -1: anything else
    int Offset = 0;
    bool operator==(const Value&) const = default;
};

// A conditional jump's condition, as "l", "le", "g" or "ge" for the signed
// ones; another word for the others.
QString Condition(const QString& Mnemonic)
{
    static const QMap<QString, QString> Synonyms{{"nge", "l"}, {"ng", "le"}, {"nle", "g"}, {"nl", "ge"}};
    const QString Name = Mnemonic.mid(1);
    return Synonyms.value(Name, Name);
}

QString Negated(const QString& Condition)
{
    static const QMap<QString, QString> Negations{{"l", "ge"}, {"ge", "l"}, {"le", "g"}, {"g", "le"}};
    return Negations.value(Condition, "unsigned");
}

bool IsConditionalJump(const Instruction& I) { return I.Mnemonic.startsWith('j') && !I.Mnemonic.startsWith("jmp"); }

// Whether "compare Subject with $Constant, then a jump on Condition to
// Target" goes on exactly while the subject is below 10,000,000, signed.
// Empty when so; otherwise what is wrong.
QString CheckBound(const QString& Constant, const QString& JumpCondition, bool JumpGoesOn)
{
    const QString GoesOnWhile = JumpGoesOn ? JumpCondition : Negated(JumpCondition);
    if ((GoesOnWhile == "l" && Constant == "$0x989680") || (GoesOnWhile == "le" && Constant == "$0x98967f"))
        return {};
    return QString("the loop goes on while the counter is %1 %2, not below 10,000,000 (signed)")
        .arg(GoesOnWhile, Constant);
}

// What the passes of the check found so far, each pass adding its part.
struct Findings {
    int First = -1;  // the counter readings, in the code
    int Second = -1;
    QList<Instruction> Interval;  // between them
    int LoopStart = -1;           // the loop, in the interval
    int LoopEnd = -1;
    QList<Instruction> Body;
    quint64 BodyStart = 0;
    quint64 BodyEnd = 0;  // just after the loop's last instruction
    QString Counter;      // its place in memory
    // One pass followed through the body:
    int CounterStores = 0;
    int ScratchStores = 0;
    bool ScratchBeforeCounter = false;
    int CounterStoreIndex = -1;  // in the body
    int Compare = -1;            // the compare of the counter with a constant, in the body

    // What was found, as far as the passes came.
    QString Summary(const QList<Instruction>& Code) const
    {
        QStringList Parts;
        if (Second >= 0)
            Parts << QString("readings at 0x%1 and 0x%2").arg(Code[First].Address, 0, 16).arg(Code[Second].Address, 0, 16);
        if (!Body.isEmpty())
            Parts << QString("loop 0x%1-0x%2").arg(BodyStart, 0, 16).arg(BodyEnd - 1, 0, 16);
        if (!Counter.isEmpty())
            Parts << "counter " + Counter;
        if (CounterStoreIndex >= 0)
            Parts << QString("%1 counter and %2 scratch stores a pass, the scratch %3")
                         .arg(CounterStores)
                         .arg(ScratchStores)
                         .arg(ScratchBeforeCounter ? "first" : "second");
        if (Compare >= 0)
            Parts << QString("bound compared at 0x%1").arg(Body[Compare].Address, 0, 16);
        return Parts.isEmpty() ? "nothing" : Parts.join("; ");
    }
};

// Each pass answers what is wrong, or nothing, and fills in what it found.
using Pass = QString (*)(const QList<Instruction>& Code, Workload Kind, Findings& Found);

// The interval: between the two counter readings.
QString FindInterval(const QList<Instruction>& Code, Workload, Findings& Found)
{
    QList<int> Readings;
    for (int Index = 0; Index < Code.size(); ++Index)
        if (Code[Index].Mnemonic == "rdtsc" || Code[Index].Mnemonic == "rdtscp")
            Readings << Index;
    if (Readings.size() != 2)
        return QString("%1 counter readings, not 2").arg(Readings.size());
    Found.First = Readings[0];
    Found.Second = Readings[1];
    Found.Interval = Code.mid(Found.First + 1, Found.Second - Found.First - 1);
    return {};
}

// The sleep is one nap and, inline, the reference clock it waits out its
// last stretch on (Linux's or Windows'); the loops call nothing.
QString CheckCalls(const QList<Instruction>&, Workload Kind, Findings& Found)
{
    int Calls = 0;
    int Naps = 0;
    int Others = 0;
    for (const Instruction& I : Found.Interval) {
        if (!I.Mnemonic.startsWith("call"))
            continue;
        ++Calls;
        if (I.Symbol.startsWith("NapUntilShortlyBefore("))
            ++Naps;
        else if (!IsClockRead(I.Symbol))
            ++Others;
    }
    if (Kind == Workload::Sleep)
        return Naps == 1 && Others == 0
                   ? QString()
                   : QString("%1 naps and %2 other calls between the readings, not the one sleep").arg(Naps).arg(Others);
    return Calls == 0 ? QString() : QString("%1 calls between the readings").arg(Calls);
}

// The loop: the one branch back to an instruction inside the interval.
QString FindLoop(const QList<Instruction>& Code, Workload, Findings& Found)
{
    const QList<Instruction>& Interval = Found.Interval;
    for (int Index = 0; Index < Interval.size(); ++Index) {
        const Instruction& I = Interval[Index];
        if (!I.Mnemonic.startsWith('j') || I.Operands.isEmpty())
            continue;
        const quint64 Target = I.Operands[0].toULongLong(nullptr, 16);
        if (Target > I.Address || Target <= Code[Found.First].Address)
            continue;
        if (Found.LoopEnd >= 0)
            return "more than one loop between the readings";
        Found.LoopEnd = Index;
        for (int Start = 0; Start <= Index; ++Start)
            if (Interval[Start].Address == Target)
                Found.LoopStart = Start;
    }
    if (Found.LoopEnd < 0 || Found.LoopStart < 0)
        return "no loop between the readings";
    Found.Body = Interval.mid(Found.LoopStart, Found.LoopEnd - Found.LoopStart + 1);
    Found.BodyStart = Found.Body.first().Address;
    Found.BodyEnd = Code[Found.First + 1 + Found.LoopEnd + 1].Address;
    return {};
}

// The counter: the place in memory the body both loads and stores.
QString FindCounter(const QList<Instruction>&, Workload, Findings& Found)
{
    for (const Instruction& Store : Found.Body)
        if (Store.Mnemonic.startsWith("mov") && Store.Operands.size() == 2 && IsMemory(Store.Operands[1]))
            for (const Instruction& Load : Found.Body)
                if (IsLoadFrom(Load, Store.Operands[1]))
                    Found.Counter = Store.Operands[1];
    return Found.Counter.isEmpty() ? "the loop counter is not read and written in memory on every pass" : QString();
}

// One pass, followed value by value: what each store writes, and what the
// bound is compared with.
QString FollowOnePass(const QList<Instruction>&, Workload, Findings& Found)
{
    const QString& Counter = Found.Counter;
    QMap<QString, Value> Registers;
    int Version = 0;
    for (int Index = 0; Index < Found.Body.size(); ++Index) {
        const Instruction& I = Found.Body[Index];
        const QString Source = I.Operands.value(0);
        const QString Destination = I.Operands.value(I.Operands.size() - 1);
        const QString Target = IsRegister(Destination) ? RegisterName(Destination) : QString();
        if (I.Mnemonic.startsWith("mov") && I.Operands.size() == 2) {
            const Value Stored = IsRegister(Source) ? Registers.value(RegisterName(Source)) : Value{};
            if (Destination == Counter) {
                ++Found.CounterStores;
                Found.CounterStoreIndex = Index;
                if (Stored != Value{Version, 1})
                    return "the counter is not written as itself plus one";
                ++Version;
            } else if (IsMemory(Destination)) {
                ++Found.ScratchStores;
                Found.ScratchBeforeCounter = Found.CounterStores == 0;
                if (Stored != Value{Version, 1})
                    return "the scratch value is not written as the counter plus one";
            } else if (Source == Counter) {
                Registers[Target] = {Version, 0};
            } else if (IsRegister(Source)) {
                Registers[Target] = Registers.value(RegisterName(Source));
            } else {
                Registers[Target] = {};
            }
        } else if (I.Mnemonic.startsWith("add") || I.Mnemonic.startsWith("sub") || I.Mnemonic.startsWith("inc")) {
            // A constant step keeps what the register holds; any other
            // makes it unknown.
            const bool Increment = I.Mnemonic.startsWith("inc");
            const bool Constant = Increment || Source.startsWith('$');
            const int Step = Increment ? 1 : Source.mid(1).toInt(nullptr, 16);
            Value& Changed = Registers[Target];
            if (Changed.Version >= 0 && Constant)
                Changed.Offset += I.Mnemonic.startsWith("sub") ? -Step : Step;
            else
                Changed = {};
        } else if (I.Mnemonic.startsWith("lea") && I.Operands.size() == 2) {
            static const QRegularExpression Displaced(R"(^(-?0x[0-9a-f]+)?\((%\w+)\)$)");
            const QRegularExpressionMatch Match = Displaced.match(Source);
            Value Result;
            if (Match.hasMatch() && Registers.value(RegisterName(Match.captured(2))).Version >= 0) {
                Result = Registers.value(RegisterName(Match.captured(2)));
                Result.Offset += Match.captured(1).isEmpty() ? 0 : Match.captured(1).toInt(nullptr, 16);
            }
            Registers[Target] = Result;
        } else if (I.Mnemonic.startsWith("cmp") && I.Operands.size() == 2 && Source.startsWith('$')) {
            const Value Compared = Destination == Counter ? Value{Version, 0} : Registers.value(RegisterName(Destination));
            if (Compared == Value{Version, 0})
                Found.Compare = Index;
        } else if (!Target.isEmpty()) {
            Registers[Target] = {};
        }
    }
    return {};
}

// Each of the two assignments once a pass, in the order written.
QString CheckStores(const QList<Instruction>&, Workload Kind, Findings& Found)
{
    if (Found.ScratchStores != 1)
        return Found.ScratchStores == 0 ? "the scratch value is not written in memory on every pass"
                                        : "the scratch value is written more than once a pass";
    if (Found.CounterStores != 1)
        return "the counter is written more than once a pass";
    if ((Kind == Workload::ForLoop) != Found.ScratchBeforeCounter)
        return "the two assignments are not in the order written";
    return {};
}

// Whether the while-loop, tested at the bottom of its body, is also tested
// before its first pass: a compare of the counter, or of a register loaded
// from it, with the jump after it past the loop.
bool TestedBeforeTheFirstPass(const Findings& Found)
{
    QMap<QString, bool> HoldsCounter;
    bool TestedFirst = false;
    for (int Index = 0; Index + 1 < Found.LoopStart; ++Index) {
        const Instruction& I = Found.Interval[Index];
        const Instruction& Next = Found.Interval[Index + 1];
        const QString Destination = I.Operands.value(I.Operands.size() - 1);
        if (I.Mnemonic.startsWith("cmp") && I.Operands.size() == 2 && I.Operands[0].startsWith('$') &&
            (Destination == Found.Counter || HoldsCounter.value(RegisterName(Destination))) &&
            IsConditionalJump(Next)) {
            const quint64 Target = Next.Operands.value(0).toULongLong(nullptr, 16);
            TestedFirst = Target >= Found.BodyEnd && CheckBound(I.Operands[0], Condition(Next.Mnemonic), false).isEmpty();
        } else if (IsRegister(Destination)) {
            HoldsCounter[RegisterName(Destination)] = IsLoadFrom(I, Found.Counter);
        }
    }
    return TestedFirst;
}

// The bound: the compare of the counter and the jump that follows it,
// back into the loop or out of it; tested after each pass for the
// for-loop, before each pass for the while-loop (at the top of its body,
// or at the bottom and before the first pass too).
QString CheckTheBound(const QList<Instruction>&, Workload Kind, Findings& Found)
{
    const QList<Instruction>& Body = Found.Body;
    if (Found.Compare < 0 || Found.Compare + 1 >= Body.size() || !IsConditionalJump(Body[Found.Compare + 1]))
        return "the loop does not end at 10,000,000";
    const Instruction& Jump = Body[Found.Compare + 1];
    const quint64 JumpTarget = Jump.Operands.value(0).toULongLong(nullptr, 16);
    const bool JumpGoesOn = JumpTarget >= Found.BodyStart && JumpTarget < Found.BodyEnd;
    if (const QString Wrong = CheckBound(Body[Found.Compare].Operands[0], Condition(Jump.Mnemonic), JumpGoesOn);
        !Wrong.isEmpty())
        return Wrong;
    const bool TestedAfterThePass = Found.Compare > Found.CounterStoreIndex;
    if (Kind == Workload::ForLoop && TestedAfterThePass)
        return {};
    if (Kind == Workload::ForLoop)
        return "the for-loop's bound is tested before its pass";
    if (TestedAfterThePass && !TestedBeforeTheFirstPass(Found))
        return "the while-loop's bound is not tested before its first pass";
    return {};
}

// Where the counter is cleared, and where the loop lies: cleared inside
// the interval for the for-loop, before it for the while-loop; every pass
// runs from one 64-byte line, wherever the binary is.
QString CheckThePlacement(const QList<Instruction>& Code, Workload Kind, Findings& Found)
{
    const auto ClearsCounter = [&](const Instruction& I) {
        return IsStoreTo(I, Found.Counter) && I.Operands[0] == "$0x0";
    };
    const bool ClearedInside =
        std::any_of(Found.Interval.begin(), Found.Interval.begin() + Found.LoopStart, ClearsCounter);
    const bool ClearedBefore = std::any_of(Code.begin(), Code.begin() + Found.First, ClearsCounter);
    if (Kind == Workload::ForLoop && !ClearedInside)
        return "the for-loop's counter is not cleared inside the interval";
    if (Kind == Workload::WhileLoop && !(ClearedBefore && !ClearedInside))
        return "the while-loop's counter is not cleared before the interval";
    if (Found.BodyStart / 64 != (Found.BodyEnd - 1) / 64)
        return QString("the loop (0x%1-0x%2) straddles a 64-byte line")
            .arg(Found.BodyStart, 0, 16)
            .arg(Found.BodyEnd - 1, 0, 16);
    return {};
}

struct Verdict {
    QString Fault;  // empty when the code is as the program needs it
    QString Found;  // what the passes found, as far as they came
};

Verdict Check(const QList<Instruction>& Code, Workload Kind)
{
    static const Pass Passes[] = {FindInterval,  CheckCalls,  FindLoop,      FindCounter,
                                  FollowOnePass, CheckStores, CheckTheBound, CheckThePlacement};
    // The sleep is checked as far as its calls; the loops through every pass.
    const std::size_t Count = Kind == Workload::Sleep ? 2 : std::size(Passes);
    Findings Found;
    QString Fault;
    for (std::size_t Index = 0; Index < Count && Fault.isEmpty(); ++Index)
        Fault = Passes[Index](Code, Kind, Found);
    return {Fault, Found.Summary(Code)};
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
        const Verdict Checked = Check(Code, kind);
        QVERIFY2(Checked.Fault.isEmpty(), qPrintable(Checked.Fault + " (found: " + Checked.Found + ")"));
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
                                   << "the loop goes on while the counter is le $0x4c4b3f, not below 10,000,000 "
                                      "(signed)";
        QTest::newRow("while-loop bound <=") << "WhileBoundInclusive(ExpendTime&)" << Workload::WhileLoop
                                             << "the loop goes on while the counter is le $0x989680, not below "
                                                "10,000,000 (signed)";
        QTest::newRow("bound unsigned") << "LoopBoundUnsigned(ExpendTime&)" << Workload::ForLoop
                                        << "the loop goes on while the counter is be $0x98967f, not below "
                                           "10,000,000 (signed)";
        QTest::newRow("while-loop tested after the pass") << "WhileAsDoWhile(ExpendTime&)" << Workload::WhileLoop
                                                          << "the while-loop's bound is not tested before its first "
                                                             "pass";
        QTest::newRow("scratch dropped") << "LoopWithoutScratch(ExpendTime&)" << Workload::ForLoop
                                         << "the scratch value is not written in memory on every pass";
        QTest::newRow("scratch is i") << "ScratchIsCounter(ExpendTime&)" << Workload::ForLoop
                                      << "the scratch value is not written as the counter plus one";
        QTest::newRow("scratch is i + 2") << "ScratchPlusTwo(ExpendTime&)" << Workload::WhileLoop
                                          << "the scratch value is not written as the counter plus one";
        QTest::newRow("scratch from the old i") << "ScratchFromOldCounter(ExpendTime&)" << Workload::WhileLoop
                                                << "the scratch value is not written as the counter plus one";
        QTest::newRow("counts by two") << "CountsByTwo(ExpendTime&)" << Workload::ForLoop
                                       << "the counter is not written as itself plus one";
        QTest::newRow("while-loop cleared inside") << "WhileClearedInside(ExpendTime&)" << Workload::WhileLoop
                                                   << "the while-loop's counter is not cleared before the interval";
        QTest::newRow("for-loop order swapped") << "WhileClearedInside(ExpendTime&)" << Workload::ForLoop
                                                << "the two assignments are not in the order written";
        QTest::newRow("call inside") << "CallInside(ExpendTime&)" << Workload::ForLoop
                                     << "1 calls between the readings";
        QTest::newRow("sleep outside the interval") << "SleepBeforeStart(ExpendTime&)" << Workload::Sleep
                                                    << "0 naps and 0 other calls between the readings, not the one "
                                                       "sleep";
        QTest::newRow("a call beside the sleep") << "SleepAndMore(ExpendTime&)" << Workload::Sleep
                                                 << "1 naps and 1 other calls between the readings, not the one "
                                                    "sleep";
        QTest::newRow("straddling a line") << "LoopStraddlingALine(ExpendTime&)" << Workload::ForLoop
                                           << "";
    }

    void faultyWorkloadsAreCaught()
    {
        QFETCH(QString, symbol);
        QFETCH(Workload, kind);
        QFETCH(QString, fault);
        QString Error;
        const QList<Instruction> Code = Disassemble(qEnvironmentVariable("FAULTY_OBJECT"), symbol, Error);
        QVERIFY2(Error.isEmpty(), qPrintable(Error));
        const Verdict Checked = Check(Code, kind);
        const QByteArray Found = (Checked.Fault + " (found: " + Checked.Found + ")").toUtf8();
        // Where the loop lies differs from build to build: only the kind
        // of fault is compared.
        if (fault.isEmpty())
            QVERIFY2(Checked.Fault.contains("straddles a 64-byte line"), Found.constData());
        else
            QVERIFY2(Checked.Fault == fault, Found.constData());
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("HANDLER_OBJECTS") || qEnvironmentVariableIsEmpty("FAULTY_OBJECT"))
        NeedsItsTestEntry(argv[0], "the object files to check, named in HANDLER_OBJECTS and FAULTY_OBJECT");
    TestWorkloads Test;
    return QTest::qExec(&Test, argc, argv);
}
#include "tst_workloads.moc"

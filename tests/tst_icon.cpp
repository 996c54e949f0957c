// The Windows program's icon (res/MAINICON.ico) is the application's own
// picture (res/MAINICON.xpm): at its own 32 x 32 in sixteen colours, 4 bits
// a pixel in the standard palette, and larger in true colour, each pixel
// for pixel; and it is what convert_icon writes from the picture.
//
//   tst_icon MAINICON.xpm MAINICON.ico WRITTEN.ico

#include "support/TestEntry.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The sixteen colours of the standard palette, in its order.
constexpr std::array<QRgb, 16> StandardPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

std::uint32_t Read(const QByteArray& Bytes, qsizetype At, int Width)
{
    std::uint32_t Value = 0;
    for (int Byte = Width - 1; Byte >= 0; --Byte)
        Value = Value << 8 | static_cast<std::uint8_t>(Bytes.at(At + Byte));
    return Value;
}

// One image of an icon file as its directory and its own header say.
struct IconImage {
    int Size = 0;
    int BitsPerPixel = 0;
    std::vector<QRgb> Palette;
    QImage Pixels;  // ARGB32
    QString Fault;  // empty where it could be read
};

// A device-independent bitmap of an icon: colour rows, then the mask's,
// both from the bottom up, each padded to whole 32-bit words.
IconImage ReadBitmap(const QByteArray& Bytes, int Size)
{
    IconImage Image;
    Image.Size = Size;
    if (Bytes.size() < 40 || Read(Bytes, 0, 4) != 40)
        return Image.Fault = QStringLiteral("no bitmap header"), Image;
    const int Width = static_cast<int>(Read(Bytes, 4, 4));
    const int Height = static_cast<int>(Read(Bytes, 8, 4)) / 2;
    Image.BitsPerPixel = static_cast<int>(Read(Bytes, 14, 2));
    if (Width != Size || Height != Size || (Image.BitsPerPixel != 4 && Image.BitsPerPixel != 32))
        return Image.Fault = QStringLiteral("a %1 x %2 bitmap of %3 bits").arg(Width).arg(Height).arg(Image.BitsPerPixel),
               Image;
    qsizetype At = 40;
    if (Image.BitsPerPixel == 4)
        for (int Index = 0; Index < 16; ++Index, At += 4)
            Image.Palette.push_back(Read(Bytes, At, 4) & 0xFFFFFF);
    const qsizetype ColourRow = (Size * Image.BitsPerPixel + 31) / 32 * 4;
    const qsizetype MaskRow = (Size + 31) / 32 * 4;
    if (Bytes.size() < At + Size * (ColourRow + MaskRow))
        return Image.Fault = QStringLiteral("the bitmap is cut short"), Image;
    Image.Pixels = QImage(Size, Size, QImage::Format_ARGB32);
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X) {
            const qsizetype Row = At + (Size - 1 - Y) * ColourRow;
            QRgb Colour = 0;
            if (Image.BitsPerPixel == 4) {
                const auto Pair = static_cast<std::uint8_t>(Bytes.at(Row + X / 2));
                Colour = qRgb(0, 0, 0) | Image.Palette[X % 2 == 0 ? Pair >> 4 : Pair & 0xF];
            } else {
                Colour = Read(Bytes, Row + X * 4, 4);
            }
            const auto Mask = static_cast<std::uint8_t>(Bytes.at(At + Size * ColourRow + (Size - 1 - Y) * MaskRow + X / 8));
            const bool Transparent = (Mask & (0x80 >> (X % 8))) != 0;
            Image.Pixels.setPixel(X, Y, Transparent ? 0 : Colour);
        }
    return Image;
}

std::vector<IconImage> ReadIcon(const QByteArray& Bytes)
{
    std::vector<IconImage> Images;
    if (Bytes.size() < 6 || Read(Bytes, 0, 2) != 0 || Read(Bytes, 2, 2) != 1)
        return Images;
    const int Count = static_cast<int>(Read(Bytes, 4, 2));
    for (int Index = 0; Index < Count; ++Index) {
        const qsizetype Entry = 6 + 16 * Index;
        if (Bytes.size() < Entry + 16)
            return {};
        const int Size = Read(Bytes, Entry, 1) == 0 ? 256 : static_cast<int>(Read(Bytes, Entry, 1));
        const QByteArray Data = Bytes.mid(Read(Bytes, Entry + 12, 4), Read(Bytes, Entry + 8, 4));
        if (Data.startsWith("\x89PNG")) {
            IconImage Image;
            Image.Size = Size;
            Image.BitsPerPixel = 32;
            Image.Pixels = QImage::fromData(Data, "PNG").convertToFormat(QImage::Format_ARGB32);
            if (Image.Pixels.size() != QSize(Size, Size))
                Image.Fault = QStringLiteral("the PNG is not %1 x %1").arg(Size);
            Images.push_back(Image);
        } else {
            Images.push_back(ReadBitmap(Data, Size));
        }
    }
    return Images;
}

// Where the image differs from the picture drawn at Scale pixels a pixel;
// empty where it does not. A transparent pixel's colour is never seen.
QString Difference(const QImage& Picture, const QImage& Image, int Scale)
{
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
            const QRgb Want = Picture.pixel(X / Scale, Y / Scale);
            const QRgb Got = Image.pixel(X, Y);
            if (qAlpha(Want) != qAlpha(Got) || (qAlpha(Want) != 0 && Want != Got))
                return QStringLiteral("pixel %1,%2: %3 in the XPM, %4 in the ICO")
                    .arg(X)
                    .arg(Y)
                    .arg(Want, 8, 16, QLatin1Char('0'))
                    .arg(Got, 8, 16, QLatin1Char('0'));
        }
    return {};
}

QByteArray Contents(const QString& Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

}  // namespace

class IconTest : public QObject {
    Q_OBJECT

public:
    IconTest(QString APicturePath, QString AIconPath, QString AWrittenPath)
        : PicturePath(std::move(APicturePath)), IconPath(std::move(AIconPath)), WrittenPath(std::move(AWrittenPath))
    {
    }

private slots:
    void sixteenColoursAtItsOwnSize()
    {
        const QImage Picture = QImage(PicturePath).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!Picture.isNull(), "the XPM cannot be read");
        QCOMPARE(Picture.size(), QSize(32, 32));
        int Found = 0;
        for (const IconImage& Image : ReadIcon(Contents(IconPath))) {
            if (Image.Size != 32)
                continue;
            ++Found;
            QVERIFY2(Image.Fault.isEmpty(), qPrintable(Image.Fault));
            QCOMPARE(Image.BitsPerPixel, 4);
            QVERIFY2(Image.Palette == std::vector<QRgb>(StandardPalette.begin(), StandardPalette.end()),
                     "the palette is not the standard sixteen colours in their order");
            const QString Differs = Difference(Picture, Image.Pixels, 1);
            QVERIFY2(Differs.isEmpty(), qPrintable(Differs));
        }
        QCOMPARE(Found, 1);
    }

    // Each larger image is the picture's pixels, each drawn as a square.
    void largerInTrueColour()
    {
        const QImage Picture = QImage(PicturePath).convertToFormat(QImage::Format_ARGB32);
        std::vector<int> Sizes;
        for (const IconImage& Image : ReadIcon(Contents(IconPath))) {
            if (Image.Size <= 32)
                continue;
            Sizes.push_back(Image.Size);
            QVERIFY2(Image.Fault.isEmpty(), qPrintable(Image.Fault));
            QCOMPARE(Image.BitsPerPixel, 32);
            QCOMPARE(Image.Size % 32, 0);
            const QString Differs = Difference(Picture, Image.Pixels, Image.Size / 32);
            QVERIFY2(Differs.isEmpty(), qPrintable(QStringLiteral("at %1: ").arg(Image.Size) + Differs));
        }
        QVERIFY2(Sizes == std::vector<int>({64, 256}), "the larger images are not 64 and 256 pixels wide");
    }

    void whatTheConverterWrites()
    {
        const QByteArray Kept = Contents(IconPath);
        QVERIFY2(!Kept.isEmpty(), "the ICO cannot be read");
        QVERIFY2(Kept == Contents(WrittenPath),
                 "res/MAINICON.ico is not what convert_icon writes from res/MAINICON.xpm: copy the build's "
                 "res/MAINICON.ico over it");
    }

private:
    QString PicturePath;
    QString IconPath;
    QString WrittenPath;
};

int main(int argc, char** argv)
{
    if (argc != 4)
        NeedsItsTestEntry(argv[0], "the icons to compare as its arguments (ICON.xpm ICON.ico WRITTEN.ico)");
    QCoreApplication Application(argc, argv);
    IconTest Test(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    return QTest::qExec(&Test, 1, argv);
}
#include "tst_icon.moc"

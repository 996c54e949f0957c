// Writes the application icon out in another format, named by the output
// file's suffix: a PNG for the desktop's icon theme, which not every
// desktop reads in XPM, at the size given (the icon's own by default); an
// SVG of its pixels, for a theme's scalable icons; or the ICO that the
// Windows program carries (res/MAINICON.ico): the picture at its own 32 x 32
// in sixteen colours, 4 bits a pixel in the standard palette, as the icon
// was first made, and at 64 and 256 in true colour for the shells that
// show larger icons, all from the same pixels.
//
//   convert_icon MAINICON.xpm expendtime.png [SIZE]
//   convert_icon MAINICON.xpm expendtime.svg
//   convert_icon MAINICON.xpm MAINICON.ico

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The icon is drawn in whole pixels: a whole multiple of its size keeps
// them sharp, any other size is smoothed.
QImage Scaled(const QImage& Icon, int Size)
{
    if (Size == Icon.width() && Size == Icon.height())
        return Icon;
    const bool Whole = Size > Icon.width() && Size % Icon.width() == 0 && Size % Icon.height() == 0;
    return Icon.scaled(Size, Size, Qt::IgnoreAspectRatio, Whole ? Qt::FastTransformation : Qt::SmoothTransformation);
}

// One rectangle per run of like pixels in a row; transparent ones left out.
bool WriteSvg(const QImage& Source, const QString& File)
{
    const QImage Icon = Source.convertToFormat(QImage::Format_ARGB32);
    QFile Output(File);
    if (!Output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream Svg(&Output);
    Svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Icon.width() << "\" height=\"" << Icon.height()
        << "\" viewBox=\"0 0 " << Icon.width() << ' ' << Icon.height() << "\" shape-rendering=\"crispEdges\">\n";
    for (int Y = 0; Y < Icon.height(); ++Y)
        for (int X = 0; X < Icon.width();) {
            const QRgb Pixel = Icon.pixel(X, Y);
            int Run = 1;
            while (X + Run < Icon.width() && Icon.pixel(X + Run, Y) == Pixel)
                ++Run;
            if (qAlpha(Pixel) != 0) {
                Svg << "<rect x=\"" << X << "\" y=\"" << Y << "\" width=\"" << Run << "\" height=\"1\" fill=\""
                    << QColor(Pixel).name(QColor::HexRgb) << '"';
                if (qAlpha(Pixel) != 255)
                    Svg << " fill-opacity=\"" << QString::number(qAlpha(Pixel) / 255.0, 'f', 3) << '"';
                Svg << "/>\n";
            }
            X += Run;
        }
    Svg << "</svg>\n";
    Svg.flush();
    return Svg.status() == QTextStream::Ok && Output.error() == QFileDevice::NoError;
}

// The sixteen colours of the standard palette, in its order.
constexpr std::array<QRgb, 16> StandardPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

void Put16(QByteArray& Bytes, unsigned Value)
{
    Bytes.append(static_cast<char>(Value & 0xFF));
    Bytes.append(static_cast<char>((Value >> 8) & 0xFF));
}

void Put32(QByteArray& Bytes, std::uint32_t Value)
{
    Put16(Bytes, Value & 0xFFFF);
    Put16(Bytes, Value >> 16);
}

// A row of an icon's bitmap, padded to whole 32-bit words.
void PutRow(QByteArray& Bytes, const std::vector<std::uint8_t>& Row)
{
    for (const std::uint8_t Byte : Row)
        Bytes.append(static_cast<char>(Byte));
    for (std::size_t Pad = Row.size(); Pad % 4 != 0; ++Pad)
        Bytes.append('\0');
}

// An icon image as a device-independent bitmap: its header (twice the
// height, for the colour and the mask), the palette if any, the colour
// rows and the transparency mask's rows, both from the bottom up. Empty
// where a pixel's colour is not in the standard palette.
QByteArray IconBitmap(const QImage& Icon, int BitsPerPixel)
{
    QByteArray Bytes;
    Put32(Bytes, 40);
    Put32(Bytes, static_cast<std::uint32_t>(Icon.width()));
    Put32(Bytes, static_cast<std::uint32_t>(Icon.height() * 2));
    Put16(Bytes, 1);
    Put16(Bytes, static_cast<unsigned>(BitsPerPixel));
    for (int Field = 0; Field < 6; ++Field)
        Put32(Bytes, 0);
    if (BitsPerPixel == 4)
        for (const QRgb Colour : StandardPalette)
            Put32(Bytes, Colour);
    for (int Y = Icon.height() - 1; Y >= 0; --Y) {
        std::vector<std::uint8_t> Row;
        for (int X = 0; X < Icon.width(); ++X) {
            const QRgb Pixel = Icon.pixel(X, Y);
            if (BitsPerPixel == 32) {
                for (const int Channel : {qBlue(Pixel), qGreen(Pixel), qRed(Pixel), qAlpha(Pixel)})
                    Row.push_back(static_cast<std::uint8_t>(Channel));
                continue;
            }
            std::size_t Index = 0;
            if (qAlpha(Pixel) != 0) {
                while (Index < StandardPalette.size() && StandardPalette[Index] != (Pixel & 0xFFFFFF))
                    ++Index;
                if (qAlpha(Pixel) != 255 || Index == StandardPalette.size())
                    return {};
            }
            if (X % 2 == 0)
                Row.push_back(static_cast<std::uint8_t>(Index << 4));
            else
                Row.back() = static_cast<std::uint8_t>(Row.back() | Index);
        }
        PutRow(Bytes, Row);
    }
    for (int Y = Icon.height() - 1; Y >= 0; --Y) {
        std::vector<std::uint8_t> Row(static_cast<std::size_t>((Icon.width() + 7) / 8), 0);
        for (int X = 0; X < Icon.width(); ++X)
            if (qAlpha(Icon.pixel(X, Y)) == 0)
                Row[static_cast<std::size_t>(X / 8)] |= static_cast<std::uint8_t>(0x80 >> (X % 8));
        PutRow(Bytes, Row);
    }
    return Bytes;
}

QByteArray PngOf(const QImage& Icon)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    return Icon.save(&Buffer, "PNG") ? Bytes : QByteArray();
}

// The icon's own size in the standard palette, then the larger ones in
// true colour; the largest as a PNG, as the shells that take it read it.
bool WriteIco(const QImage& Source, const QString& File)
{
    const QImage Icon = Source.convertToFormat(QImage::Format_ARGB32);
    if (Icon.width() != 32 || Icon.height() != 32) {
        std::fprintf(stderr, "the icon is %d x %d, not 32 x 32\n", Icon.width(), Icon.height());
        return false;
    }
    struct Image {
        int Size;
        int BitsPerPixel;
        QByteArray Bytes;
    };
    std::vector<Image> Images{{Icon.width(), 4, IconBitmap(Icon, 4)},
                              {64, 32, IconBitmap(Scaled(Icon, 64), 32)},
                              {256, 32, PngOf(Scaled(Icon, 256))}};
    QByteArray Bytes;
    Put16(Bytes, 0);
    Put16(Bytes, 1);
    Put16(Bytes, static_cast<unsigned>(Images.size()));
    std::uint32_t Offset = 6 + 16 * static_cast<std::uint32_t>(Images.size());
    for (const Image& Each : Images) {
        if (Each.Bytes.isEmpty()) {
            std::fprintf(stderr, "the icon has colours outside the standard sixteen\n");
            return false;
        }
        // A size of 256 is written as 0.
        Bytes.append(static_cast<char>(Each.Size % 256));
        Bytes.append(static_cast<char>(Each.Size % 256));
        Bytes.append(static_cast<char>(Each.BitsPerPixel == 4 ? 16 : 0));
        Bytes.append('\0');
        Put16(Bytes, 1);
        Put16(Bytes, static_cast<unsigned>(Each.BitsPerPixel));
        Put32(Bytes, static_cast<std::uint32_t>(Each.Bytes.size()));
        Put32(Bytes, Offset);
        Offset += static_cast<std::uint32_t>(Each.Bytes.size());
    }
    for (const Image& Each : Images)
        Bytes.append(Each.Bytes);
    QFile Output(File);
    return Output.open(QIODevice::WriteOnly | QIODevice::Truncate) && Output.write(Bytes) == Bytes.size() &&
           Output.flush();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.xpm ICON.png [SIZE] | ICON.svg | ICON.ico\n", argv[0]);
        return 2;
    }
    const QImage Icon(QString::fromLocal8Bit(argv[1]));
    const QString Output = QString::fromLocal8Bit(argv[2]);
    const int Size = argc == 4 ? std::atoi(argv[3]) : Icon.width();
    if (Size <= 0 || Size > 4096) {
        std::fprintf(stderr, "%s: the size %s is not one from 1 to 4096\n", argv[0], argv[3]);
        return 2;
    }
    const bool Written = !Icon.isNull() && (Output.endsWith(QLatin1String(".svg"))   ? WriteSvg(Icon, Output)
                                            : Output.endsWith(QLatin1String(".ico")) ? WriteIco(Icon, Output)
                                                                                     : Scaled(Icon, Size).save(Output));
    if (!Written) {
        std::fprintf(stderr, "%s: cannot convert %s to %s\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    return 0;
}

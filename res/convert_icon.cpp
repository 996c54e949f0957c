// Writes the application icon out in another format, named by the output
// file's suffix: a PNG for the desktop's icon theme, which not every
// desktop reads in XPM, at the size given (the icon's own by default); an
// SVG of its pixels, for a theme's scalable icons; or the ICO that the
// Windows program carries.
//
//   convert_icon MAINICON.xpm expendtime.png [SIZE]
//   convert_icon MAINICON.xpm expendtime.svg
//   convert_icon MAINICON.xpm MAINICON.ico

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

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
    const bool Written = !Icon.isNull() && (Output.endsWith(QLatin1String(".svg"))
                                                ? WriteSvg(Icon, Output)
                                                : Scaled(Icon, Size).save(Output));
    if (!Written) {
        std::fprintf(stderr, "%s: cannot convert %s to %s\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    return 0;
}

// Writes the application icon out in another format, named by the output
// file's suffix: a PNG for the desktop's icon theme, which not every
// desktop reads in XPM, or the ICO that the Windows program carries.
//
//   convert_icon MAINICON.xpm expendtime.png
//   convert_icon MAINICON.xpm MAINICON.ico

#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.xpm ICON.png|ICON.ico\n", argv[0]);
        return 2;
    }
    const QImage Icon(QString::fromLocal8Bit(argv[1]));
    if (Icon.isNull() || !Icon.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "%s: cannot convert %s to %s\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    return 0;
}

#include "vcl/qt/QtFonts.h"

#include "vcl/qt/QtPeer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Stand-ins for a face that is not installed, nearest to Tahoma first,
// measured at 11 pixels against Tahoma's captions in the window: the faces
// with Arial's metrics are within a pixel of each caption's width, one
// pixel shorter in line; Verdana's (Tahoma is its narrower sibling) have
// Tahoma's line and are some 15% wider; Helvetica's have Arial's widths
// and a line three pixels taller.
const char* const SubstituteFamilies[] = {
    "Arial", "Liberation Sans", "Arimo", "Verdana", "DejaVu Sans", "Bitstream Vera Sans",
    "Nimbus Sans", "Nimbus Sans L", "Helvetica",
};

// Whether the face sets its letters on one width, as a terminal's does.
// Asked of the letters, not of the font's own claim: some monospace faces
// do not say that they are.
bool Monospaced(const QFont& Face)
{
    const QFontMetrics Metrics(Face);
    return Metrics.horizontalAdvance(QLatin1Char('i')) == Metrics.horizontalAdvance(QLatin1Char('M'));
}

// The line a face designed for the description's font has at PixelSize:
// Tahoma's 13 at 11 pixels.
int DesignedLine(int PixelSize) { return (PixelSize * 13 + 5) / 11; }

QFont FaceAt(const QString& Family, int PixelSize)
{
    QFont Face(Family);
    Face.setPixelSize(PixelSize);
    return Face;
}

// What fontconfig answers for the desktop's sans-serif face, as a family
// the font database knows.
QString DesktopSansSerif(int PixelSize)
{
    QFont Face(QStringLiteral("sans-serif"));
    Face.setStyleHint(QFont::SansSerif);
    Face.setPixelSize(PixelSize);
    return QFontInfo(Face).family();
}

// The kind of face fontconfig's rules take a family for: the first of
// the generic families its substitutions add to the name. A name its rules
// do not know is taken for a sans-serif face, as fontconfig takes it.
QFont::StyleHint KindOf(const QString& Family)
{
    FcPattern* Pattern = FcPatternCreate();
    if (!Pattern)
        return QFont::SansSerif;
    const QByteArray Name = Family.toUtf8();
    FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.constData()));
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    QFont::StyleHint Kind = QFont::SansSerif;
    FcChar8* Value = nullptr;
    for (int Index = 0; FcPatternGetString(Pattern, FC_FAMILY, Index, &Value) == FcResultMatch; ++Index) {
        const QByteArray Generic(reinterpret_cast<const char*>(Value));
        if (Generic == "sans-serif")
            break;
        if (Generic == "serif" || Generic == "monospace") {
            Kind = Generic == "serif" ? QFont::Serif : QFont::Monospace;
            break;
        }
    }
    FcPatternDestroy(Pattern);
    return Kind;
}

QString Choose(const QString& Name, int PixelSize)
{
    // A serif or monospace face that is missing is left to fontconfig,
    // which has stand-ins of those kinds for the usual names; the list
    // here is of sans-serif faces, Tahoma's kind.
    if (QFontDatabase::hasFamily(Name) || KindOf(Name) != QFont::SansSerif)
        return Name;
    for (const char* Family : SubstituteFamilies) {
        const QString Candidate = QString::fromLatin1(Family);
        if (QFontDatabase::hasFamily(Candidate) && !Monospaced(FaceAt(Candidate, PixelSize)))
            return Candidate;
    }
    const QString Desktop = DesktopSansSerif(PixelSize);
    if (!Desktop.isEmpty() && !Monospaced(FaceAt(Desktop, PixelSize)))
        return Desktop;
    // Rare: a machine with none of the faces above, whose desktop face is
    // a monospace one. Every family with Latin letters is looked at once.
    QString Nearest;
    int NearestDistance = std::numeric_limits<int>::max();
    for (const QString& Family : QFontDatabase::families(QFontDatabase::Latin)) {
        const QFont Face = FaceAt(Family, PixelSize);
        if (QFontDatabase::isPrivateFamily(Family) || Monospaced(Face))
            continue;
        const int Distance = std::abs(QFontMetrics(Face).height() - DesignedLine(PixelSize));
        if (Distance < NearestDistance) {
            Nearest = Family;
            NearestDistance = Distance;
        }
    }
    return Nearest.isEmpty() ? Desktop : Nearest;
}

// A negative height is the characters' own height; a positive one, the
// cell's, which Qt has no notion of, so it is taken as the same.
int PixelSizeOf(const TFont& Font) { return std::max(std::abs(Font.Height), 1); }

QString FamilyFor(const AnsiString& Name, int PixelSize)
{
    // Made once per face and size, for every window of the process.
    static QHash<QString, QString> Chosen;
    const QString Named = ToQString(Name);
    const QString Key = Named + QLatin1Char('/') + QString::number(PixelSize);
    const auto Found = Chosen.constFind(Key);
    if (Found != Chosen.constEnd())
        return *Found;
    return *Chosen.insert(Key, Choose(Named, PixelSize));
}

QFont FontIn(const QString& Family, QFont::StyleHint Kind, const TFont& Font)
{
    QFont Face(Family);
    Face.setStyleHint(Kind);
    Face.setPixelSize(PixelSizeOf(Font));
    Face.setBold(Font.Bold);
    Face.setItalic(Font.Italic);
    Face.setUnderline(Font.Underline);
    Face.setStrikeOut(Font.StrikeOut);
    return Face;
}

}  // namespace

QFont QtFontOf(const TFont& Font)
{
    return FontIn(FamilyFor(Font.Name, PixelSizeOf(Font)), KindOf(ToQString(Font.Name)), Font);
}

// Asking fontconfig for the face's kind would load its configuration.
QFont QtFontAsNamed(const TFont& Font) { return FontIn(ToQString(Font.Name), QFont::AnyStyle, Font); }

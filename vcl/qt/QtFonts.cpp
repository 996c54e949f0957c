#include "vcl/qt/QtFonts.h"

#include "vcl/qt/QtPeer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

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

// The letters, figures and signs of Latin text, which a window's captions
// and results are written in here; other scripts fall back to faces that
// have them, as fontconfig has them fall back.
const QString& BasicLatin()
{
    static const QString Letters = [] {
        QString Text;
        for (char16_t Code = u'!'; Code <= u'~'; ++Code)
            Text += QChar(Code);
        return Text;
    }();
    return Letters;
}

// Whether the face's file loads and has a glyph for each of those that
// loads with its outline: a file cut short can keep its names and its map
// of characters and lose every outline, and text in it is drawn blank.
bool DrawsLatin(const QFont& Face)
{
    const QRawFont Raw = QRawFont::fromFont(Face);
    if (!Raw.isValid())
        return false;
    const QString& Letters = BasicLatin();
    const QList<quint32> Glyphs = Raw.glyphIndexesForString(Letters);
    if (Glyphs.size() != Letters.size())
        return false;
    // A glyph that does not load has no extent; one that does has ink.
    return std::none_of(Glyphs.begin(), Glyphs.end(),
                        [&](quint32 Glyph) { return Glyph == 0 || Raw.boundingRect(Glyph).isEmpty(); });
}

QFont FaceAt(const QString& Family, int PixelSize)
{
    QFont Face(Family);
    Face.setPixelSize(PixelSize);
    return Face;
}

// A face to stand in for a sans-serif one: installed, drawing, proportional.
bool Stands(const QString& Family, int PixelSize)
{
    if (!QFontDatabase::hasFamily(Family))
        return false;
    const QFont Face = FaceAt(Family, PixelSize);
    return !Monospaced(Face) && DrawsLatin(Face);
}

// The generic families fontconfig's rules add to the name, in order.
QList<QByteArray> GenericsOf(const QString& Family)
{
    QList<QByteArray> Generics;
    FcPattern* Pattern = FcPatternCreate();
    if (!Pattern)
        return Generics;
    const QByteArray Name = Family.toUtf8();
    FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.constData()));
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcChar8* Value = nullptr;
    for (int Index = 0; FcPatternGetString(Pattern, FC_FAMILY, Index, &Value) == FcResultMatch; ++Index) {
        const QByteArray Generic(reinterpret_cast<const char*>(Value));
        if (Generic == "sans-serif" || Generic == "serif" || Generic == "monospace")
            Generics.append(Generic);
    }
    FcPatternDestroy(Pattern);
    return Generics;
}

// The kind of face fontconfig's rules take a family for. A name its rules
// do not know is taken for a sans-serif face, as fontconfig takes it; so
// is one they know as sans-serif that a user's rule sends to another kind
// (Tahoma to monospace): the face that rule gives is held to the test of
// a stand-in like any other.
QFont::StyleHint KindOf(const QString& Family)
{
    const QList<QByteArray> Generics = GenericsOf(Family);
    if (Generics.isEmpty() || Generics.contains("sans-serif"))
        return QFont::SansSerif;
    return Generics.first() == "serif" ? QFont::Serif : QFont::Monospace;
}

// Whether fontconfig's own record of the face, read without opening its
// file, leaves it a candidate: not a face that says it is monospace, and
// one that has Latin letters.
bool MayStand(FcPattern* Font)
{
    int Spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(Font, FC_SPACING, 0, &Spacing) == FcResultMatch && Spacing != FC_PROPORTIONAL)
        return false;
    FcCharSet* Characters = nullptr;
    if (FcPatternGetCharSet(Font, FC_CHARSET, 0, &Characters) != FcResultMatch)
        return false;
    const QString& Letters = BasicLatin();
    return std::all_of(Letters.begin(), Letters.end(),
                       [&](QChar Letter) { return FcCharSetHasChar(Characters, Letter.unicode()); });
}

// The installed faces fontconfig would draw sans-serif text in, in its
// order of preference, the desktop's own first, as families: the first
// that stands in wins. Fontconfig's records are read from its cache; only
// the faces that pass them are opened, one at a time, however many
// families are installed.
QString SansSerifStandIn(int PixelSize)
{
    FcPattern* Pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!Pattern)
        return QString();
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult Result = FcResultNoMatch;
    FcFontSet* Fonts = FcFontSort(nullptr, Pattern, FcFalse, nullptr, &Result);
    FcPatternDestroy(Pattern);
    if (!Fonts)
        return QString();
    QString Chosen;
    QSet<QString> Seen;
    for (int Index = 0; Index < Fonts->nfont && Chosen.isEmpty(); ++Index) {
        FcChar8* Value = nullptr;
        if (FcPatternGetString(Fonts->fonts[Index], FC_FAMILY, 0, &Value) != FcResultMatch)
            continue;
        const QString Family = QString::fromUtf8(reinterpret_cast<const char*>(Value));
        if (Seen.contains(Family) || !MayStand(Fonts->fonts[Index]))
            continue;
        Seen.insert(Family);
        if (KindOf(Family) == QFont::SansSerif && !QFontDatabase::isPrivateFamily(Family) && Stands(Family, PixelSize))
            Chosen = Family;
    }
    FcFontSetDestroy(Fonts);
    return Chosen;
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

QString Choose(const QString& Name, int PixelSize)
{
    // A serif or monospace face is left to fontconfig, which has
    // stand-ins of those kinds for the usual names; the list here is of
    // sans-serif faces, Tahoma's kind.
    if (KindOf(Name) != QFont::SansSerif || Stands(Name, PixelSize))
        return Name;
    for (const char* Family : SubstituteFamilies) {
        const QString Candidate = QString::fromLatin1(Family);
        if (Stands(Candidate, PixelSize))
            return Candidate;
    }
    const QString Desktop = SansSerifStandIn(PixelSize);
    // Where no proportional face is installed, the desktop's, monospace
    // as it is.
    return Desktop.isEmpty() ? DesktopSansSerif(PixelSize) : Desktop;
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

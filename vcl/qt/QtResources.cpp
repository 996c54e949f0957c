#include "vcl/Resources.h"

#include <QFile>

bool FindResource(const AnsiString& Name, AnsiString& Contents)
{
    // Only the program's own resources, compiled in by Qt's resource system.
    QFile Resource(QStringLiteral(":/forms/") + QString::fromLatin1(Name.c_str()));
    if (!Resource.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Bytes = Resource.readAll();
    Contents = AnsiString(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
    return true;
}

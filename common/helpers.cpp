/*
 * Keeps named values in INI files in the user's configuration folder: a key picks its file through
 * fichierRegistre, QSettings reads or writes the value there, and a failed write is logged, with
 * RegistreNonEcrit giving the French message that names the same file.
 */
#include "common/helpers.h"

#include "common/paths.h"
#include "common/report.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

bool FichierExiste(const QString& chemin)
{
    // An empty path is answered without asking the disk.
    if (chemin.isEmpty())
        return false;
    const QFileInfo info(chemin);
    return info.exists() && !info.isDir();
}

QString fichierRegistre(const QString& cle)
{
    // "Software\ZLV" and "SOFTWARE\ZLV" are one key: the last component,
    // upper-cased, names the INI file in the user's configuration folder.
    QString name = cle.section(u'\\', -1, -1, QString::SectionSkipEmpty).toUpper();
    // A key with no component, such as "" or "\\", falls back to the ZLV file.
    name = paths::component(name.isEmpty() ? QStringLiteral("ZLV") : name);
    return paths::join(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                       {name + QStringLiteral(".ini")});
}

std::optional<QString> LireRegistre(const QString& cle, const QString& nomValeur)
{
    QSettings settings(fichierRegistre(cle), QSettings::IniFormat);
    const QVariant value = settings.value(nomValeur);
    // An absent value gives nothing, which a caller can tell from an empty text.
    if (!value.isValid())
        return std::nullopt;
    QString text = value.toString();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    // The value is cut at its first NUL: "ab\0cd" reads as "ab".
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool EcrireRegistre(const QString& cle, const QString& nomValeur, const QString& valeur)
{
    const QString fichier = fichierRegistre(cle);
    QSettings settings(fichier, QSettings::IniFormat);
    settings.setValue(nomValeur, valeur);
    // Writing now makes status() report this write, while the settings object still exists to tell
    // it.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    report::detail(QStringLiteral("fichier de réglages %1 non écrit (état QSettings %2)").arg(fichier, QString::number(int(settings.status()))));
    return false;
}

QString RegistreNonEcrit(const QString& cle, const QString& consequence)
{
    return QStringLiteral("Le réglage n'a pas pu être enregistré dans le fichier %1 : %2")
        .arg(QDir::toNativeSeparators(fichierRegistre(cle)), consequence);
}

#include "photographer/shoot/outils_hot.h"

#include "common/database.h"
#include "common/dialogs.h"
#include "common/files.h"
#include "common/helpers.h"
#include "common/paths.h"
#include "common/report.h"
#include "photographer/data/base.h"
#include "photographer/data/etat.h"
#include "photographer/shoot/camera_files.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <unistd.h>

namespace outils_hot {

namespace {

// Removes the files of the watched folder that aRetirer picks; says which ones stayed.
void retirer(const std::function<bool(const camera_files::Entry&)>& aRetirer)
{
    if (etat::DossierHot.isEmpty())
        return;
    QStringList restes;
    for (const camera_files::Entry& fichier : camera_files::list(etat::DossierHot)) {
        if (aRetirer(fichier) && !camera_files::remove(fichier.rawPath))
            restes << fichier.name();
    }
    if (!restes.isEmpty())
        dialogs::message(QStringLiteral("Ces fichiers n'ont pas pu être supprimés du dossier %1 :\n%2")
                             .arg(QDir::toNativeSeparators(etat::DossierHot), restes.join(u'\n')),
                         dialogs::Icon::Exclamation);
}

} // namespace

QString refusDemarrage()
{
    // A camera file that cannot be removed after its filing would hold up the
    // folder: the capture does not start on a folder it cannot empty.
    if (!etat::DossierHot.isEmpty() && ::access(QFile::encodeName(etat::DossierHot).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Le dossier de réception des photos %1 n'est pas accessible en écriture : "
                              "la prise de vues ne peut pas commencer.")
            .arg(QDir::toNativeSeparators(etat::DossierHot));
    // A filing that cannot be recorded would be refused after the camera file was taken: no file is
    // taken at all, so that none waits to reach whoever is marked once the base is writable again.
    try {
        if (base::db().readOnly())
            return QStringLiteral("La base de données %1 est en lecture seule : la prise de vues ne peut pas "
                                  "commencer, aucune photo ne serait enregistrée. Les photos déposées restent dans "
                                  "le dossier de réception. Rendez ce fichier modifiable, puis redémarrez Zelvantis.")
                .arg(QDir::toNativeSeparators(base::cheminBase()));
    } catch (const db::Error& error) {
        return report::logged(error);
    }
    return {};
}

void purger()
{
    if (dialogs::message(QStringLiteral("ATTENTION, toutes les photos en attente dans le hotfolder seront supprimées "
                                        "définitivement..."),
                         dialogs::Icon::None, dialogs::Buttons::OkCancel, QStringLiteral("Purge du Hotfolder"))
        != dialogs::Answer::Ok)
        return;
    retirer([](const camera_files::Entry&) { return true; });
}

void nettoyer()
{
    retirer([](const camera_files::Entry& fichier) { return fichier.name().endsWith(u".tmp", Qt::CaseInsensitive); });
}

QString photoTest()
{
    return paths::join(paths::programDir(), {QStringLiteral("test.jpg")});
}

QString copierPhotoTest()
{
    const QString source = photoTest();
    if (!FichierExiste(source))
        return QStringLiteral("La photo de test %1 est introuvable.").arg(QDir::toNativeSeparators(source));
    // The capture ignores the hidden name the copy is written under, so it never sees half a file.
    const QString cible = paths::join(etat::DossierHot, {QStringLiteral("test.jpg")});
    if (!files::copyWhole(source, cible).isEmpty())
        return QStringLiteral("La photo de test n'a pas pu être copiée dans %1.").arg(QDir::toNativeSeparators(cible));
    return {};
}

} // namespace outils_hot

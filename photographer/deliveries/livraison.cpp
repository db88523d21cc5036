#include "photographer/deliveries/livraison.h"

#include "common/files.h"
#include "common/paths.h"
#include "common/report.h"
#include "common/ui/form.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace livraison {

QString racineAGraver()
{
    return paths::join(paths::desktop(), {QStringLiteral("A Graver")});
}

QString racineLabo()
{
    return paths::join(paths::desktop(), {QStringLiteral("labo")});
}

QString refusNom(const QString& nomEtab)
{
    const QString refus = paths::componentRefusal(nomEtab);
    if (refus.isEmpty())
        return {};
    return QStringLiteral("L'établissement « %1 » ne peut pas être livré : %2").arg(nomEtab, refus);
}

QStringList fichiersVisibles(const QString& dossier)
{
    const QFileInfoList entrees = QDir(dossier).entryInfoList(QDir::Files, QDir::Name);
    QStringList noms;
    noms.reserve(entrees.size());
    for (const QFileInfo& entree : entrees)
        noms.append(entree.fileName());
    return noms;
}

namespace {

// What the workers of one delivery tell the thread that waits for them.
struct Suivi {
    std::mutex garde;
    std::condition_variable changement;
    int faites = 0; // work done
    int actifs = 0; // workers still at it
};

// Tells `apres`, on the calling thread (the only one that may touch a
// window), the number done as it grows, until no worker is left.
void suivre(Suivi& suivi, const std::function<void(int)>& apres)
{
    for (int dites = 0;;) {
        std::unique_lock verrou(suivi.garde);
        suivi.changement.wait(verrou, [&] { return suivi.faites > dites || suivi.actifs == 0; });
        const int faites = suivi.faites;
        const bool fini = suivi.actifs == 0;
        verrou.unlock();
        if (apres && faites > dites)
            apres(faites);
        dites = faites;
        if (fini)
            return;
    }
}

} // namespace

void enParallele(std::size_t nombre, const std::function<bool(std::size_t)>& travail,
                 const std::function<void(int)>& apres)
{
    std::atomic<std::size_t> suivant{0};
    std::atomic<bool> arret{false};
    Suivi suivi;
    const auto ouvrier = [&] {
        for (std::size_t i = suivant++; i < nombre && !arret; i = suivant++) {
            const bool fait = travail(i);
            const std::lock_guard verrou(suivi.garde);
            if (fait)
                ++suivi.faites;
            else
                arret = true;
            suivi.changement.notify_one();
        }
        const std::lock_guard verrou(suivi.garde);
        --suivi.actifs;
        suivi.changement.notify_one();
    };
    // Beyond four, the disk's writeback sets the pace, not the processor.
    const int ouvriers = int(std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 4, nombre}));
    // Counted before the first starts: one that ends at once must not cut the others short.
    suivi.actifs = ouvriers;
    std::vector<std::thread> fils;
    for (int k = 0; k < ouvriers; ++k)
        fils.emplace_back(ouvrier);
    suivre(suivi, apres);
    for (std::thread& fil : fils)
        fil.join();
}

QString copier(const std::vector<Copie>& copies, const std::function<void(int)>& apres,
               std::vector<digest::Fingerprint>* empreintes, const std::function<QString(std::size_t)>& choisir)
{
    if (empreintes)
        empreintes->assign(copies.size(), {});
    std::vector<QString> erreurs(copies.size());
    enParallele(
        copies.size(),
        [&](std::size_t i) {
            const QString source = choisir ? choisir(i) : copies[i].source;
            if (source.isEmpty())
                return true;
            erreurs[i] = files::copyWhole(source, copies[i].cible, files::Sync::InBuiltFolder,
                                          empreintes ? &(*empreintes)[i] : nullptr);
            return erreurs[i].isEmpty();
        },
        apres);
    const auto premiere = std::find_if(erreurs.cbegin(), erreurs.cend(), [](const QString& e) { return !e.isEmpty(); });
    return premiere == erreurs.cend() ? QString() : *premiere;
}

QString creerDossier(const QString& dossier)
{
    if (paths::ensureFolder(dossier))
        return {};
    return QStringLiteral("Le dossier « %1 » n'a pas pu être créé.").arg(QDir::toNativeSeparators(dossier));
}

QString construireAPart(const QString& livre, const std::function<QString(const QString&)>& construire)
{
    // What stands in the way is named as it is on the disk: it may be hidden.
    if (QString erreur = files::startBuildingAside(livre); !erreur.isEmpty())
        return erreur;
    const QString chantier = files::builtAsideFor(livre);
    QString erreur = construire(chantier);
    if (erreur.isEmpty() && !files::syncFileSystem(chantier))
        erreur = QStringLiteral("Le dossier « %1 » n'a pas pu être écrit entièrement sur le disque.")
                     .arg(QDir::toNativeSeparators(livre));
    if (erreur.isEmpty())
        erreur = files::replaceFolder(livre);
    files::dropBuiltAside(livre);
    return nomLivre(erreur, chantier, livre);
}

QString nomLivre(QString message, const QString& travail, const QString& livre)
{
    return message.replace(QDir::toNativeSeparators(travail), QDir::toNativeSeparators(livre));
}

QString ecritureImpossible(const QString& fichier, const QString& detail)
{
    report::detail(detail);
    return QStringLiteral("Le fichier « %1 » n'a pas pu être écrit.").arg(QDir::toNativeSeparators(fichier));
}

void finirProgramme()
{
    // A form's unload may show another (the shooting screen shows the main
    // window): go round until none is left.
    for (int passe = 0; passe < 4 && Form::loadedCount() > 0; ++passe) {
        for (QWidget* fenetre : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<Form*>(fenetre); form && !form->isUnloaded())
                form->unload();
        }
    }
}

} // namespace livraison

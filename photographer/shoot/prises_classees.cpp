#include "photographer/shoot/prises_classees.h"

#include "common/report.h"
#include "photographer/data/base.h"
#include "photographer/data/etat.h"

#include <QMultiHash>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using identite_prise::Identite;

namespace {

// The key of a filed shot's head in the index: its size, then a digest it may be stored with.
QByteArray cleTete(qint64 taille, const QByteArray& empreinte)
{
    return QByteArray::number(taille) + ':' + empreinte;
}

QString texte(const std::optional<exif::CaptureTime>& prise)
{
    return prise ? QStringLiteral("%1.%2").arg(prise->seconds).arg(prise->nanoseconds, 9, 10, QLatin1Char('0'))
                 : QString();
}

std::optional<exif::CaptureTime> moment(const QString& texte)
{
    const qsizetype point = texte.indexOf(u'.');
    bool secondes = false, fraction = false;
    const exif::CaptureTime prise{texte.left(point).toLongLong(&secondes), texte.mid(point + 1).toInt(&fraction)};
    if (point < 0 || !secondes || !fraction)
        return std::nullopt;
    return prise;
}

// How surely a camera file is a shot filed: by its very bytes, by the most of them, by the camera's data.
int rang(PrisesClassees::Envoi envoi)
{
    switch (envoi) {
    case PrisesClassees::Envoi::Nouveau:
        return 0;
    case PrisesClassees::Envoi::Reecrite:
        return 1;
    case PrisesClassees::Envoi::PlusLong:
        return 2;
    case PrisesClassees::Envoi::Identique:
        return 3;
    }
    return 0;
}

// At most the first `taille` bytes of the file open as fd; fewer when it ends before, nothing when
// it cannot be read.
QByteArray debut(int fd, qint64 taille)
{
    QByteArray octets(static_cast<qsizetype>(taille), Qt::Uninitialized);
    qsizetype lus = 0;
    while (lus < octets.size()) {
        const ssize_t got = ::pread(fd, octets.data() + lus, size_t(octets.size() - lus), off_t(lus));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        lus += got;
    }
    octets.truncate(lus);
    return octets;
}

} // namespace

// The shots filed, indexed so that a camera file is compared with those it may be alone: its head
// narrows the search (a shot filed whose head it does not begin with is not one it begins with),
// and all the bytes decide.
class PrisesClassees::Registre {
public:
    std::vector<Prise> prises; // in the order they were filed

    void ajouter(Prise prise)
    {
        const size_t indice = prises.size();
        parTete_.insert(cleTete(prise.identite.tete.size, prise.identite.tete.digest), indice);
        taillesTete_.insert(prise.identite.tete.size);
        if (const QByteArray cle = identite_prise::declenchement(prise.identite); !cle.isEmpty())
            parDeclenchement_.insert(cle, indice);
        prises.push_back(std::move(prise));
    }

    // What content of that size is, from its first kTete bytes, what its camera data name
    // (identite_prise::declenchement) and whether it begins with all the bytes of a shot filed.
    Reconnue reconnaitre(qint64 taille, QByteArrayView tete, const QByteArray& declenchement,
                         const std::function<bool(const digest::Fingerprint&)>& commencePar) const
    {
        std::vector<size_t> possibles;
        for (const qint64 longueur : taillesTete_) {
            if (longueur > taille || longueur > tete.size())
                break;
            for (const QByteArray& empreinte : digest::storedDigestsOf(tete.first(longueur))) {
                const QList<size_t> trouvees = parTete_.values(cleTete(longueur, empreinte));
                possibles.insert(possibles.end(), trouvees.begin(), trouvees.end());
            }
        }
        if (!declenchement.isEmpty()) {
            const QList<size_t> trouvees = parDeclenchement_.values(declenchement);
            possibles.insert(possibles.end(), trouvees.begin(), trouvees.end());
        }
        std::sort(possibles.begin(), possibles.end());
        possibles.erase(std::unique(possibles.begin(), possibles.end()), possibles.end());
        // Its very bytes first, then the most of them, then the same shot rewritten; the latest filed
        // among equals, as it is the student's picture now.
        Reconnue trouvee;
        for (const size_t indice : possibles) {
            const Prise& prise = prises[indice];
            Envoi envoi = Envoi::Nouveau;
            if (prise.identite.octets.size <= taille && commencePar(prise.identite.octets))
                envoi = prise.identite.octets.size == taille ? Envoi::Identique : Envoi::PlusLong;
            else if (!declenchement.isEmpty() && identite_prise::declenchement(prise.identite) == declenchement)
                envoi = Envoi::Reecrite;
            else
                continue;
            if (rang(envoi) > rang(trouvee.envoi)
                || (envoi == trouvee.envoi
                    && (envoi != Envoi::PlusLong || prise.identite.octets.size >= trouvee.prise.identite.octets.size)))
                trouvee = {envoi, prise};
        }
        return trouvee;
    }

    Reconnue reconnaitre(const QByteArray& rawPath) const
    {
        if (prises.empty())
            return {};
        // Never waits for a writer's lease: the shot is then not whole, and is looked at again. A link
        // is followed, as the filing reads the file: both must find the same shot, or it is looked at
        // again without end.
        const int fd = ::open(rawPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return {};
        struct stat info {};
        Reconnue trouvee;
        if (::fstat(fd, &info) == 0) {
            const Identite appareil =
                identite_prise::parLAppareil(exif::cameraOf(fd), rawPath.mid(rawPath.lastIndexOf('/') + 1));
            trouvee = reconnaitre(qint64(info.st_size), debut(fd, identite_prise::kTete),
                                  identite_prise::declenchement(appareil),
                                  [fd](const digest::Fingerprint& prise) { return digest::begins(fd, prise); });
        }
        ::close(fd);
        return trouvee;
    }

private:
    QMultiHash<QByteArray, size_t> parTete_; // cleTete
    QMultiHash<QByteArray, size_t> parDeclenchement_;
    std::set<qint64> taillesTete_;
};

void PrisesClassees::inscrire(db::Database& base, const QString& codeEtab, const Prise& prise)
{
    const Identite& i = prise.identite;
    base.insert(QStringLiteral("INSERT INTO PrisesClassees (CodeEtablissement, CdeEleves, Nom, Prenom, Appareil, "
                               "Compteur, PriseDeVue, Taille, Empreinte, TailleTete, EmpreinteTete) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {codeEtab, prise.cdeEleve, prise.nom, prise.prenom, QString::fromLatin1(i.appareil.toPercentEncoding()),
                 QString::fromLatin1(i.compteur), texte(i.prise), QString::number(i.octets.size),
                 QString::fromLatin1(i.octets.digest), QString::number(i.tete.size), QString::fromLatin1(i.tete.digest)});
}

void PrisesClassees::aJour()
{
    if (!registre_ || codeEtab_ != etat::CodeEtabEnCours) {
        registre_ = std::make_shared<const Registre>();
        codeEtab_ = etat::CodeEtabEnCours;
        derniere_ = 0;
        avantSeance_ = -1;
    }
    const db::Rows lignes = base::db().query(
        QStringLiteral("SELECT CdePrise, CdeEleves, Nom, Prenom, Appareil, Compteur, PriseDeVue, Taille, Empreinte, "
                       "TailleTete, EmpreinteTete FROM PrisesClassees WHERE CodeEtablissement = ? AND CdePrise > ? "
                       "ORDER BY CdePrise"),
        {codeEtab_, derniere_});
    if (avantSeance_ < 0)
        avantSeance_ = lignes.empty() ? derniere_ : lignes.back()[u"CdePrise"].toLongLong();
    if (lignes.empty())
        return;
    // The watched folder may be reading the index it holds: a new one takes its place.
    auto registre = std::make_shared<Registre>(*registre_);
    for (const db::Row& ligne : lignes) {
        Prise prise;
        prise.cle = ligne[u"CdePrise"].toLongLong();
        prise.cdeEleve = ligne[u"CdeEleves"];
        prise.nom = ligne[u"Nom"];
        prise.prenom = ligne[u"Prenom"];
        prise.identite = {QByteArray::fromPercentEncoding(ligne[u"Appareil"].toLatin1()), ligne[u"Compteur"].toLatin1(),
                          moment(ligne[u"PriseDeVue"]),
                          {ligne[u"Taille"].toLongLong(), ligne[u"Empreinte"].toLatin1()},
                          {ligne[u"TailleTete"].toLongLong(), ligne[u"EmpreinteTete"].toLatin1()}};
        derniere_ = prise.cle;
        registre->ajouter(std::move(prise));
    }
    registre_ = std::move(registre);
}

PrisesClassees::Reconnue PrisesClassees::reconnaitre(QByteArrayView octets, const QByteArray& nom) const
{
    if (!registre_ || registre_->prises.empty())
        return {};
    return registre_->reconnaitre(
        octets.size(), octets.first(std::min<qsizetype>(octets.size(), identite_prise::kTete)),
        identite_prise::declenchement(identite_prise::parLAppareil(exif::cameraOf(octets), nom)),
        [octets](const digest::Fingerprint& prise) { return digest::matches(octets.first(prise.size), prise); });
}

PrisesClassees::Reconnue PrisesClassees::reconnaitre(const QByteArray& rawPath) const
{
    return registre_ ? registre_->reconnaitre(rawPath) : Reconnue{};
}

capture::WatchedFolder::Filed PrisesClassees::pourLeDossier()
{
    try {
        aJour();
    } catch (const db::Error& error) {
        report::logged(error);
    }
    capture::WatchedFolder::Filed filed;
    if (!registre_)
        return filed;
    for (const Prise& prise : registre_->prises) {
        if (prise.cle > avantSeance_ && prise.identite.prise)
            filed.noteFiled(prise.identite.appareil, *prise.identite.prise);
    }
    filed.resent = [registre = registre_](const capture::WatchedFolder::Candidate& fichier) {
        return registre->reconnaitre(fichier.file.rawPath).envoi != Envoi::Nouveau;
    };
    return filed;
}

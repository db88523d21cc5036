#include "tests/photographer/shoot/seance_reelle.h"

namespace {

const exif_jpeg::Body kBoitier{"Zelcam", "Z9", "1111"};
const exif_jpeg::Body kAutre{"Zelcam", "Z6", "2222"};

// IMG_0101.JPG...
QString nomDe(const QString& prefixe, int numero)
{
    return QStringLiteral("%1%2.JPG").arg(prefixe).arg(numero, 4, 10, QChar(u'0'));
}

TEST_F(SeanceReelle, UneCarteCopieeLentementPendantLaConnexionGardeLaPlaceDeSonPremierFichier)
{
    // Tethered shots every 3 s, renamed in and dated by a camera 2 minutes behind; from the 4th
    // second, a card copied with cp -p a file every 1.5 s, its shots 30 s apart: of the same body an
    // hour ago, or of another whose clock is half an hour ahead.
    const struct {
        const char* quoi;
        exif_jpeg::Body corps;
        QString prefixe;
        qint64 horlogeCarte; // its first shot, by its clock, from now
    } cas[] = {{"one body", kBoitier, QStringLiteral("IMG_"), -3600},
               {"two bodies, the card's clock ahead", kAutre, QStringLiteral("DSC_"), 1800}};
    int premier = 0, serie = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        ++serie;
        repondeur_->nommes.clear();
        lignes_.clear();
        ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"), premier);
        QString connexion, copie;
        QStringList enConnexion, lot;
        for (int i = 1; i <= 4; ++i) {
            const QString nom = nomDe(QStringLiteral("IMG_"), 100 * serie + i);
            poser(aCote(), nom, photo(serie * 10 + i, horloge(-120 + 3 * i), kBoitier), horloge(0));
            enConnexion << nom;
            connexion += QStringLiteral("sleep 3; connexion %1\n").arg(nom);
            const QString copiee = nomDe(c.prefixe, 10 * serie + i);
            const QDateTime prise = horloge(c.horlogeCarte + 30 * i);
            poser(carte(), copiee, photo(serie * 10 + 5 + i, prise, c.corps), prise);
            lot << copiee;
            copie += QStringLiteral("cp -p \"$CARTE/%1\" \"$HOT/%1\"; arrive %1; sleep 1.5\n").arg(copiee);
        }
        lancer(QStringLiteral("( %1 ) &\n( sleep 4; %2 ) &\nwait\n").arg(connexion, copie));
        ASSERT_TRUE(laisserTourner(form, 90));
        // The tethered shots landed before the card's first file, the whole card, then the others.
        const QStringList arrivage = arrivees();
        const qsizetype debut = arrivage.indexOf(lot.front());
        QStringList attendus;
        for (qsizetype k = 0; k < arrivage.size(); ++k) {
            if (enConnexion.contains(arrivage[k]) && k < debut)
                attendus << arrivage[k];
        }
        attendus << lot;
        for (qsizetype k = debut; k < arrivage.size(); ++k) {
            if (enConnexion.contains(arrivage[k]))
                attendus << arrivage[k];
        }
        verifier(attendus, premier);
        // Asked about, the card alone is named; the line that says a copy goes on names its files.
        for (const QString& nomme : repondeur_->nommes.keys())
            EXPECT_TRUE(lot.contains(nomme)) << nomme.toStdString();
        for (const QString& ligne : std::as_const(lignes_)) {
            if (ligne.contains(QStringLiteral("vient d'une copie"))) {
                EXPECT_TRUE(lot.contains(ligne.section(u'«', 1).section(u'»', 0, 0).trimmed())) << ligne.toStdString();
            }
        }
        premier += int(attendus.size());
        form.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SeanceReelle, UnOutilQuiReecritChaquePriseDesSonArriveeNeDecalePersonne)
{
    // A tool that adds a copyright to each shot as it lands: written aside under NAME_exiftool_tmp,
    // dated now, renamed over the name, before or after a look saw the shot.
    const struct {
        const char* quoi;
        bool carte;   // copied with cp -p 0.3 s apart, shot an hour ago; else tethered 20 ms apart
        double apres; // seconds from a shot's landing to its rewrite: every other one 0.05 s when tethered
    } cas[] = {{"tethered 20 ms apart", false, 0.45}, {"a card", true, 0.5}};
    int premier = 0, serie = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        ++serie;
        ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"), premier);
        QStringList noms;
        QString script;
        for (int i = 1; i <= 6; ++i) {
            const QString nom = nomDe(QStringLiteral("IMG_"), 100 * serie + i);
            const QDateTime prise = horloge(c.carte ? -3600 + 20 * i : -120 + i);
            poser(c.carte ? carte() : aCote(), nom, photo(serie * 10 + i, prise, kBoitier), c.carte ? prise : horloge(0));
            Sandbox::writeFile(paths::join(aCote(), {nom + QStringLiteral(".outil")}), photo(serie * 10 + i, prise, kBoitier, 400));
            octets_[nom] = photo(serie * 10 + i, prise, kBoitier, 400);
            noms << nom;
            const QString livrer = c.carte ? QStringLiteral("cp -p \"$CARTE/%1\" \"$HOT/%1\"; arrive %1")
                                           : QStringLiteral("connexion %1");
            script += livrer.arg(nom)
                    + QStringLiteral("; ( sleep %2; cp \"$ACOTE/%1.outil\" \"$HOT/%1_exiftool_tmp\"; "
                                     "mv -f \"$HOT/%1_exiftool_tmp\" \"$HOT/%1\" ) & sleep %3\n")
                          .arg(nom)
                          .arg(c.carte || i % 2 == 0 ? c.apres : 0.05)
                          .arg(c.carte ? 0.3 : 0.02);
        }
        lancer(script + QStringLiteral("wait\n"));
        ASSERT_TRUE(laisserTourner(form, 60));
        verifier(noms, premier);
        premier += int(noms.size());
        form.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

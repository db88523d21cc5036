/*
 * Tests that PrisesClassees recognises a file as a shot already filed for the open establishment,
 * and that questions_prise turns that recognition into per-file lines and a question. A file can
 * match by all its bytes, by the camera's counter and capture time, or by a digest from an earlier
 * build. The PrisesConnues fixture registers an establishment and records filed shots straight
 * into the database through PrisesClassees::inscrire. It also writes candidate files into the
 * hotfolder. A PrisesClassees loads the shots filed so far when it is built, and sees later ones
 * only after aJour or pourLeDossier re-reads them.
 */
#include "photographer/shoot/prises_classees.h"
#include "photographer/shoot/questions_prise.h"

#include "tests/photographer/shoot/exif_jpeg.h"
#include "tests/photographer/support/photographe_fixture.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using capture::WatchedFolder;
using Envoi = PrisesClassees::Envoi;

class PrisesConnues : public PhotographeFixture {
protected:
    // Opens a fresh establishment and makes it the current one. classee's default code is read
    // from etat::CodeEtabEnCours at each call, so this must run before any shot is recorded.
    PrisesConnues()
    {
        etat::NomEtabEnCours = QStringLiteral("Ecole Test");
        etat::CodeEtabEnCours = ajouterEtablissement(etat::NomEtabEnCours);
    }

    // Records the shot as its filing does, for the student of that key.
    static void classee(const QByteArray& octets, const QByteArray& nom, const QString& cle,
                        const QString& code = etat::CodeEtabEnCours)
    {
        // Builds the record from the bytes, the camera name and their fingerprint. The student's
        // surname is "NOM" followed by the key, so key "7" shows as "NOM7 Prénom" in the questions
        // below.
        PrisesClassees::inscrire(base(), code,
                                 {0, identite_prise::de(octets, nom, digest::fingerprint(octets)), cle,
                                  QStringLiteral("NOM%1").arg(cle), QStringLiteral("Prénom")});
    }

    // A camera file of the watched folder holding octets, as the watched folder answers it.
    static WatchedFolder::Candidate fichier(const QByteArray& nom, const QByteArray& octets,
                                            std::optional<exif::CaptureTime> prise = std::nullopt)
    {
        // The candidate's file record keeps the encoded path and the size. A nullopt capture time
        // is what the questions render as "(sans heure de prise de vues)".
        const QString chemin = Sandbox::writeFile(paths::onDrive({QStringLiteral("hotfolder"), QString::fromLatin1(nom)}),
                                                  octets);
        WatchedFolder::Candidate candidat;
        candidat.file = {QFile::encodeName(chemin), octets.size(), {}};
        candidat.captured = prise;
        return candidat;
    }

    // Bytes that no camera writes alike: a fixed header shared by a burst's frames, then each one's own.
    static QByteArray octets(char graine, qsizetype taille)
    {
        // Qt::Uninitialized skips the fill because the loop writes every index. The seed takes
        // part in every byte, so two seeds give differing contents at any size.
        QByteArray resultat(taille, Qt::Uninitialized);
        for (qsizetype i = 0; i < taille; ++i)
            resultat[i] = char((i * 131 + graine * 7 + i / 97) % 251);
        return resultat;
    }

    static QByteArray prise(const QByteArray& quand, qsizetype bourrage = 0)
    {
        // bourrage grows the EXIF by that many bytes, as a tool rewriting it would, while keeping
        // the same capture time.
        return exif_jpeg::withCaptureTime(exif_jpeg::cameraFile(), "2026:03:09 " + quand, "", bourrage);
    }
};

// Each case is recognised twice: from bytes in memory and from the written file. The two answers
// must agree, and the watched folder's resent filter must hold back every case that is not
// Nouveau.
TEST_F(PrisesConnues, UnFichierEstUnePriseClasseeParTousSesOctetsOuParLesDonneesDeLAppareil)
{
    // Two frames of a burst whose first 4 KiB are one fixed header: the larger filed first.
    const QByteArray entete = octets('h', identite_prise::kTete + 1900);
    // The header is kTete+1900 bytes, so both frames share their whole identity head and differ
    // only further on and in size.
    const QByteArray grande = entete + octets('g', 4000), petite = entete + octets('p', 1500);
    classee(grande, "IMG_0001.JPG", QStringLiteral("2"));
    classee(petite, "IMG_0002.JPG", QStringLiteral("1"));
    // A shot with the camera's capture time and counter.
    const QByteArray avecHeure = prise("14:30:05");
    classee(avecHeure, "IMG_0042.JPG", QStringLiteral("3"));
    // A shot recorded with the digest of an earlier build.
    const QByteArray ancienne = octets('a', 9000);
    // Hashes with BLAKE2b-256 and returns hex, the form the earlier build's records hold.
    const auto blake = [](QByteArrayView b) { return QCryptographicHash::hash(b, QCryptographicHash::Blake2b_256).toHex(); };
    // Only the size-and-digest of all bytes and of the first kTete bytes are filled; the other
    // identity fields stay empty. Recognition therefore has to work from those two alone.
    PrisesClassees::inscrire(base(), etat::CodeEtabEnCours,
                             {0,
                              {{}, {}, {}, {ancienne.size(), blake(ancienne)},
                               {identite_prise::kTete, blake(ancienne.first(identite_prise::kTete))}},
                              QStringLiteral("4"), QStringLiteral("NOM4"), QStringLiteral("Prénom")});
    // Another establishment's shot is not this one's.
    const QByteArray autre = octets('o', 7000);
    // Filed under another establishment's code, which this PrisesClassees does not load, so the
    // case expects Nouveau.
    classee(autre, "IMG_0100.JPG", QStringLiteral("9"), ajouterEtablissement(QStringLiteral("Autre")));

    PrisesClassees prises;
    prises.aJour();
    QByteArray nouvelle = grande;
    // Changes one byte 100 from the end. Size and head stay those of grande, so only the full
    // digest differs, and the case expects Nouveau.
    nouvelle[nouvelle.size() - 100] = 'z';
    // The table is ordered so growth and shrinkage contrast. A filed shot followed by more bytes
    // is PlusLong, but a filed shot cut short is Nouveau.
    const struct {
        const char* quoi;
        QByteArray nom, octets;
        Envoi envoi;
        QString eleve;
    } cas[] = {
        {"the larger of two sharing their head, sent again", "IMG_0001.JPG", grande, Envoi::Identique, "2"},
        {"the smaller, renamed", "copie.jpg", petite, Envoi::Identique, "1"},
        {"the smaller followed by more (an upload resumed)", "IMG_0002.JPG", petite + "suite", Envoi::PlusLong, "1"},
        {"the larger followed by more", "IMG_0001.JPG", grande + "suite", Envoi::PlusLong, "2"},
        {"another frame of the burst", "IMG_0003.JPG", entete + octets('n', 2000), Envoi::Nouveau, {}},
        {"the larger with one byte changed", "IMG_0001.JPG", nouvelle, Envoi::Nouveau, {}},
        {"the larger cut short", "IMG_0001.JPG", grande.left(grande.size() - 10), Envoi::Nouveau, {}},
        {"a shot rewritten by a tool (its EXIF grown)", "IMG_0042.JPG", prise("14:30:05", 300), Envoi::Reecrite, "3"},
        {"the shot before the tool rewrote it", "IMG_0042.JPG", avecHeure, Envoi::Identique, "3"},
        {"the counter again on another card", "IMG_0042.JPG", prise("15:02:11", 300), Envoi::Nouveau, {}},
        {"the capture time under another counter", "IMG_0043.JPG", prise("14:30:05", 300), Envoi::Nouveau, {}},
        {"recorded with the earlier digest", "IMG_0077.JPG", ancienne, Envoi::Identique, "4"},
        {"another establishment's", "IMG_0100.JPG", autre, Envoi::Nouveau, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // From the bytes read, as when it is filed, and from the file, as for a question.
        const PrisesClassees::Reconnue lue = prises.reconnaitre(c.octets, c.nom);
        // The path overload reads the file itself, as the questions do before filing.
        const PrisesClassees::Reconnue vue = prises.reconnaitre(fichier(c.nom, c.octets).file.rawPath);
        EXPECT_EQ(lue.envoi, c.envoi);
        EXPECT_EQ(lue.prise.cdeEleve, c.eleve);
        EXPECT_TRUE(vue.memeQue(lue));
        // Reecrite and PlusLong count as resent as well as Identique.
        EXPECT_EQ(prises.pourLeDossier().resent(fichier(c.nom, c.octets)), c.envoi != Envoi::Nouveau);
    }
}

TEST_F(PrisesConnues, CeQueLaBaseARetenuDepuisEstConnuAuTourSuivant)
{
    const QByteArray hier = prise("09:00:00"), aujourdhui = prise("14:30:05");
    classee(hier, "IMG_0001.JPG", QStringLiteral("1"));
    PrisesClassees prises;
    // latest holds only shots filed after this object was built, so hier, filed earlier, leaves it
    // empty.
    WatchedFolder::Filed filed = prises.pourLeDossier();
    EXPECT_TRUE(filed.latest.isEmpty()) << "a shot filed before the screen opened is no shot of this shoot";
    EXPECT_EQ(prises.reconnaitre(hier, "IMG_0001.JPG").envoi, Envoi::Identique) << "but it is known";

    // Filed meanwhile, by this screen or by the settling of a filing cut short.
    classee(aujourdhui, "IMG_0002.JPG", QStringLiteral("2"));
    // Recorded after construction and not yet re-read, so it is still unknown.
    EXPECT_EQ(prises.reconnaitre(aujourdhui, "IMG_0002.JPG").envoi, Envoi::Nouveau);
    // pourLeDossier re-reads the database, which both fills latest and makes aujourdhui known.
    filed = prises.pourLeDossier();
    EXPECT_EQ(prises.reconnaitre(aujourdhui, "IMG_0002.JPG").prise.cdeEleve, QStringLiteral("2"));
    ASSERT_EQ(filed.latest.size(), 1);
    // The one entry is aujourdhui's capture time, the value that the "14:30:05" EXIF date gives.
    EXPECT_EQ(filed.latest.begin().value(), (exif::CaptureTime{1773066605, 0}));

    // Another establishment open: its own shots only.
    etat::CodeEtabEnCours = ajouterEtablissement(QStringLiteral("Autre"));
    // aJour reloads for the new current code, dropping the first establishment's shots.
    prises.aJour();
    EXPECT_EQ(prises.reconnaitre(hier, "IMG_0001.JPG").envoi, Envoi::Nouveau);
}

TEST_F(PrisesConnues, LesQuestionsNommentChaqueFichierEtLElevePourQuiIlIrait)
{
    const std::vector<roster::Eleve> eleves{{"1", "3A", "ALPHA", "Anne", {}}, {"2", "3A", "BRAVO", "Bob", {}},
                                            {"3", "3A", "CHARLIE", "Chloé", {}}};
    // deja is one byte longer than the head, so deja+"suite" keeps its head and grows past its
    // filed size. ailleurs belongs to key "7", a student absent from eleves.
    const QByteArray deja = octets('d', identite_prise::kTete + 1), ailleurs = octets('e', 5000);
    classee(deja, "IMG_0009.JPG", eleves[0].cle);
    classee(ailleurs, "IMG_0008.JPG", QStringLiteral("7"));
    PrisesClassees prises;
    prises.aJour();

    // Starting at index 1, the first new file goes to BRAVO. deja returns to ALPHA without using a
    // turn, so the next new file gets CHARLIE. ailleurs+"suite" is Ailleurs and deja+"suite" is
    // Remplace. The last new file finds no student left.
    const std::vector<questions_prise::Ligne> lignes = questions_prise::lignes(
        {fichier("IMG_0010.JPG", octets('f', 10), exif::CaptureTime{1773066600, 0}), fichier("IMG_0009.JPG", deja),
         fichier("IMG_0011.JPG", octets('g', 10)), fichier("IMG_0008.JPG", ailleurs + "suite"),
         fichier("IMG_0013.JPG", deja + "suite"), fichier("IMG_0012.JPG", octets('h', 10))},
        eleves, 1, prises);
    ASSERT_EQ(lignes.size(), 6u);
    EXPECT_EQ(lignes[0].eleve, "BRAVO Bob") << "from the student marked";
    EXPECT_EQ(lignes[1].eleve, "ALPHA Anne") << "a shot filed already goes back to its student";
    EXPECT_EQ(lignes[1].deja, questions_prise::Ligne::Deja::Identique);
    EXPECT_EQ(lignes[2].eleve, "CHARLIE Chloé") << "and takes nobody's turn";
    EXPECT_EQ(lignes[3].deja, questions_prise::Ligne::Deja::Ailleurs);
    EXPECT_EQ(lignes[4].deja, questions_prise::Ligne::Deja::Remplace);
    EXPECT_EQ(lignes[5].eleve, "") << "past the end of the class";

    // Each expected line joins the name, the capture time or its absence, and the fate the line
    // carries. The set-aside files add the closing note about "photos non classées".
    const QString question = questions_prise::auDepart(lignes);
    for (const QString& ligne :
         {QStringLiteral("IMG_0010.JPG (prise le 09/03/2026 à 14:30:00) → BRAVO Bob"),
          QStringLiteral("IMG_0009.JPG (sans heure de prise de vues) → déjà classée pour ALPHA Anne : pas classée de "
                         "nouveau"),
          QStringLiteral("IMG_0011.JPG (sans heure de prise de vues) → CHARLIE Chloé"),
          QStringLiteral("IMG_0008.JPG (sans heure de prise de vues) → déjà classée pour NOM7 Prénom, qui n'est pas sur "
                         "la planche : mise de côté"),
          QStringLiteral("IMG_0013.JPG (sans heure de prise de vues) → déjà classée pour ALPHA Anne : remplace sa photo"),
          QStringLiteral("IMG_0012.JPG (sans heure de prise de vues) → pour la classe suivante"),
          QStringLiteral("mises de côté dans les photos non classées")})
        EXPECT_TRUE(question.contains(ligne)) << question.toStdString() << "\n" << ligne.toStdString();
}

} // namespace
